// The pictures of the three windows, composed in our own pixel buffers.
#include "editor/core/editor.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0, CYAN = 0x00FFFF, MAGENTA = 0xFF00FF;

// Wraps a into 0 to b - 1 for negative a too, where plain % would give a negative result: with a =
// -1 and b = 4 it gives (-1 + 4) % 4 = 3. b must be above zero, which paint checks before it draws
// the grid.
int floormod(int a, int b) { return ((a % b) + b) % b; }

} // namespace

// Draws one cell value at pixel (sx, sy). EMPTY and numbers past the end of the sheet both show
// the empty-cell picture, so a map that uses more tiles than the sheet holds can still be drawn.
void CEDITOR::drawcell(SPIXMAP &target, int sx, int sy, uint16_t value, bool transparentzero)
{
    // paint asks for this only above layer 0 of a composite, so there 0 lets the lower layers
    // show, while on layer 0 or a single layer it is drawn as tile 0.
    if (transparentzero && value == 0)
        return;
    int cs = cellsize();
    if (value != CMAP::EMPTY && value < tiles.tilecount) {
        const SPIXMAP &t = tiles.tile(value);
        if (zoom == 1)
            target.blit(sx, sy, t);
        else
            target.stretch(sx, sy, cs, cs, t);
    } else {
        emptycell.drawscaled(target, sx, sy, zoom);
    }
}

// Works in two stages: drawn holds the bare cells and is kept between calls, frame is a fresh copy
// with the overlays on top. The returned reference is to frame, which the next call overwrites.
const SPIXMAP &CEDITOR::paint(int cw, int ch)
{
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    // create wipes both buffers, so the cells remembered in viewcache are no longer on the picture
    // and all must be drawn again.
    if (cw != drawn.width || ch != drawn.height) {
        drawn.create(cw, ch);
        frame.create(cw, ch);
        fullredraw = true;
    }
    int cs = cellsize();
    // Cells needed to cover the window, rounded up, plus one spare. With zoom 2 and cw = 3 * CELL
    // this is (6 * CELL + CELL - 1) / CELL + 1 = 7 columns.
    int cols = (zoom * cw + CELL - 1) / CELL + 1, rows = (zoom * ch + CELL - 1) / CELL + 1;
    bool cachevalid = !fullredraw && cachedw == cols && cachedh == rows && viewcache.layers == map.layers;
    int l0 = composite ? 0 : layer, l1 = composite ? map.layers - 1 : layer;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            int x = viewx + i, y = viewy + j;
            bool redraw = !cachevalid;
            // The cache is indexed by place on the screen, not by map position. After a scroll
            // each place is compared with the value that has moved there, so runs of equal tiles
            // need no redraw.
            for (int l = l0; l <= l1 && !redraw; ++l)
                redraw = viewcache.getcell(i, j, l) != map.getcell(x, y, l);
            if (!redraw)
                continue;
            // One changed layer means drawing the whole stack again from the bottom, because the
            // upper layers have painted over the lower ones.
            drawn.fillrect(i * cs, j * cs, cs, cs, BLACK);
            for (int l = l0; l <= l1; ++l)
                drawcell(drawn, i * cs, j * cs, map.getcell(x, y, l), composite && l > 0);
        }
    // Overlays go on the copy alone. On drawn they would stay behind in unchanged cells, and the
    // XOR grid would switch itself off on every second paint.
    frame = drawn;

    // 1. the grid, dotted and inverted
    if (grid && gridw > 0 && gridh > 0) {
        // Lines follow map coordinates, so the grid scrolls with the map: with viewx = -3 and
        // gridw = 4 they fall at i = 3, 7 and so on.
        for (int i = 0; i < cols; ++i)
            if (floormod(i + viewx, gridw) == 0)
                frame.dottedvline(i * cs, 0, ch, WHITE, ROP::XOR);
        for (int j = 0; j < rows; ++j)
            if (floormod(j + viewy, gridh) == 0)
                frame.dottedhline(0, cw, j * cs, WHITE, ROP::XOR);
    }
    // 2. the frame under the pointer and the one on (0, 0)
    SCELLPOS p = pointercell();
    selframe.drawscaled(frame, (p.x - viewx) * cs, (p.y - viewy) * cs, zoom);
    cursorframe.drawscaled(frame, -viewx * cs, -viewy * cs, zoom);
    // 3. the pending selection
    if (selecting) {
        // The + 1 makes the far edge exclusive, so both corner cells are included whichever way
        // the drag went: from 5 back to 2 gives x1 = 2, x2 = 6, four cells.
        int x1 = std::min(selstart.x, p.x), x2 = std::max(selstart.x, p.x) + 1;
        int y1 = std::min(selstart.y, p.y), y2 = std::max(selstart.y, p.y) + 1;
        int px = (x1 - viewx) * cs, py = (y1 - viewy) * cs, w = (x2 - x1) * cs, h = (y2 - y1) * cs;
        frame.outline(px, py, w, h, BLACK);
        frame.outline(px + 1, py + 1, w - 2, h - 2, CYAN);
    }
    // 4. the map's outline while a border is dragged
    if (borderdrag) {
        // A border lies between cells, so the pointer is rounded to the nearest cell line, not to
        // the cell it is over. At zoom 1 the result steps from 0 to 1 at pointerx = CELL / 2.
        int bx = (pointerx * zoom + CELL / 2) / CELL + viewx;
        int by = (pointery * zoom + CELL / 2) / CELL + viewy;
        int minx = map.left(), maxx = map.right(), miny = map.top(), maxy = map.bottom();
        // borderdrag is a set of bits: 1 right, 2 left, 4 bottom, 8 top. A corner sets two of
        // them, so 5 moves the right and bottom borders together.
        if (borderdrag & 1) maxx = bx;
        if (borderdrag & 2) minx = bx;
        if (borderdrag & 4) maxy = by;
        if (borderdrag & 8) miny = by;
        // Sorted because a border may be dragged past the opposite one, and outline draws nothing
        // for a negative size.
        int x1 = (std::min(minx, maxx) - viewx) * cs, x2 = (std::max(minx, maxx) - viewx) * cs;
        int y1 = (std::min(miny, maxy) - viewy) * cs, y2 = (std::max(miny, maxy) - viewy) * cs;
        frame.outline(x1, y1, x2 - x1 + 1, y2 - y1 + 1, MAGENTA);
        frame.outline(x1 + 1, y1 + 1, x2 - x1 - 1, y2 - y1 - 1, MAGENTA);
    }
    // 5. the border handles
    {
        int lx = (map.left() - viewx) * cs, rx = (map.right() - viewx) * cs;
        int ty = (map.top() - viewy) * cs, by = (map.bottom() - viewy) * cs;
        int mx = (lx + rx) / 2, my = (ty + by) / 2;
        // The handle numbers are sums of the borderdrag bits, such as 9 = 1 + 8 for the top right
        // corner, and must agree with what handleat returns for the highlight to match.
        const struct {
            int x, y, handle;
        } points[] = {{rx, by, 5}, {lx, by, 6}, {rx, ty, 9}, {lx, ty, 10}, {rx, my, 1}, {lx, my, 2}, {mx, by, 4}, {mx, ty, 8}};
        // During a drag the held handle stays lit even when the pointer has left it.
        int hot = borderdrag ? borderdrag : handleat(pointerx, pointery);
        for (auto &h : points) {
            frame.fillrect(h.x - 4, h.y - 4, 8, 8, BLACK);
            frame.fillrect(h.x - 3, h.y - 3, 6, 6, WHITE);
            if (h.handle == hot)
                frame.outline(h.x - 5, h.y - 5, 10, 10, MAGENTA);
        }
    }

    // Remember what is shown, so that the next paint redraws only changed cells.
    viewcache = CMAP(cols, rows, map.layers, CMAP::EMPTY);
    // Every layer is recorded, though only l0 to l1 were drawn. A matching value therefore does
    // not prove that its layer is on the screen, and a switch of layer or composite has to set
    // fullredraw.
    for (int l = 0; l < map.layers; ++l)
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                viewcache.setcell(i, j, l, map.getcell(viewx + i, viewy + j, l));
    cachedw = cols;
    cachedh = rows;
    fullredraw = false;
    return frame;
}

std::vector<std::string> CEDITOR::statuslines() const
{
    SCELLPOS p = pointercell();
    uint16_t v = map.getcell(p.x, p.y, layer);
    char b[5][128];
    std::snprintf(b[0], sizeof b[0], "カーソル位置: (%d, %d)", p.x, p.y);
    std::snprintf(b[1], sizeof b[1], "画面位置: (%d, %d)", viewx, viewy);
    std::snprintf(b[2], sizeof b[2], "サイズ: %d×%d", int(map.width), int(map.height));
    std::snprintf(b[3], sizeof b[3], "レイヤー: %d/%d (参照:%d)", layer, int(map.layers), reflayer);
    // EMPTY is shown as -1, since 0 is a real tile number.
    std::snprintf(b[4], sizeof b[4], "カーソル位置のパレット: %d", v == CMAP::EMPTY ? -1 : int(v));
    return {b[0], b[1], b[2], b[3], b[4]};
}

// Rounds up so that a partly filled last row counts: 10 tiles at 4 per row give (10 + 3) / 4 = 3.
// Without a row width the result is 0, which also avoids the division.
int CEDITOR::paletterows() const
{
    int per = tiles.tilesperrow;
    return per > 0 ? (tiles.tilecount + per - 1) / per : 0;
}

int CEDITOR::palettevisiblerows() const { return std::min(16, paletterows()); }

int CEDITOR::palettecolumns() const { return std::clamp(tiles.tilesperrow, 0, MAXPALETTECOLUMNS); }

void CEDITOR::palettesize(int &w, int &h) const
{
    w = palettecolumns() * CELL;
    h = palettevisiblerows() * CELL;
}

const SPIXMAP &CEDITOR::paintpalette()
{
    int w, h;
    palettesize(w, h);
    palette.create(w, h);
    int per = tiles.tilesperrow;
    for (int r = 0; r < palettevisiblerows(); ++r)
        for (int c = 0; c < palettecolumns(); ++c) {
            // Numbering uses the sheet's full row width even when fewer columns are shown. With 8
            // per row, palettescroll 2, r = 1 and c = 3 the tile is (2 + 1) * 8 + 3 = 27.
            int n = (palettescroll + r) * per + c;
            if (n < tiles.tilecount)
                palette.blit(c * CELL, r * CELL, tiles.tile(n));
            else
                emptycell.draw(palette, c * CELL, r * CELL);
        }
    if (per > 0) {
        // A tile scrolled out of view gives a row outside the picture, and the drawing clips it
        // away.
        selframe.draw(palette, (tile % per) * CELL, (tile / per - palettescroll) * CELL);
        if (palettepointer >= 0)
            cursorframe.draw(palette, (palettepointer % per) * CELL, (palettepointer / per - palettescroll) * CELL);
    }
    return palette;
}

void CEDITOR::palettepoint(int px, int py)
{
    int per = tiles.tilesperrow;
    // The signs are tested before dividing because division truncates towards zero, so a point
    // just left of the palette would count as column 0. The result may lie past the last tile;
    // paletteclick checks for that.
    palettepointer = per > 0 && px >= 0 && py >= 0 && px < palettecolumns() * CELL
                         ? (palettescroll + py / CELL) * per + px / CELL
                         : -1;
}

void CEDITOR::paletteclick(int px, int py)
{
    palettepoint(px, py);
    if (palettepointer >= 0 && palettepointer < tiles.tilecount)
        tile = uint16_t(palettepointer);
}

void CEDITOR::palettekey(EDKEY k)
{
    int count = tiles.tilecount;
    switch (k) {
    case EDKEY::UP:
        palettescroll = std::max(0, palettescroll - 1);
        break;
    case EDKEY::DOWN:
        // Stops once the last row is visible: 20 rows with 16 shown scroll to 4 at most.
        if (palettescroll + palettevisiblerows() < paletterows())
            ++palettescroll;
        break;
    case EDKEY::NUM4:
        // Adding count before the 1 is taken off keeps the sum from going negative, so tile 0 of
        // 10 steps back to 9.
        if (count > 0)
            tile = uint16_t((tile + count - 1) % count);
        break;
    case EDKEY::NUM6:
        if (count > 0)
            tile = uint16_t((tile + 1) % count);
        break;
    default: break;
    }
}

void CEDITOR::palettewheel(bool forward) { palettekey(forward ? EDKEY::UP : EDKEY::DOWN); }

int CEDITOR::pencommand(int icon)
{
    // Icons run row by row in a 4 x 4 square, in the same order as penicons. A 0 marks a place
    // without a command, which penclick refuses.
    static const int ids[16] = {CMD_PEN, CMD_BRUSH, CMD_NOCORRECT, CMD_FILL, CMD_RECOLOUR, CMD_ALIGN, 0, 0,
                                CMD_RECT, CMD_COPY, CMD_PASTE, CMD_PALETTEPASTE, CMD_INSCOLUMN, CMD_DELCOLUMN, CMD_INSROW, CMD_DELROW};
    return icon >= 0 && icon < 16 ? ids[icon] : 0;
}

const SPIXMAP &CEDITOR::paintpens()
{
    pens.create(4 * CELL, 4 * CELL);
    for (int i = 0; i < 16; ++i) {
        int x = (i % 4) * CELL, y = (i / 4) * CELL;
        penicons[size_t(i)].draw(pens, x, y);
        if (pencommand(i) == pen)
            selframe.draw(pens, x, y);
        if (i == penpointer)
            cursorframe.draw(pens, x, y);
    }
    return pens;
}

void CEDITOR::penpoint(int px, int py)
{
    // The icon index is column plus four times the row: px = 2 * CELL, py = 3 * CELL gives 14.
    // Outside the square it is -1, which pencommand turns into 0.
    penpointer = px >= 0 && py >= 0 && px < 4 * CELL && py < 4 * CELL ? px / CELL + 4 * (py / CELL) : -1;
}

// Returns true only when a command was chosen; otherwise pen keeps its value, though penpointer
// has moved.
bool CEDITOR::penclick(int px, int py)
{
    penpoint(px, py);
    int id = pencommand(penpointer);
    if (!id)
        return false;
    pen = id;
    return true;
}
