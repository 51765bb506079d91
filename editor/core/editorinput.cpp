// The editor's input: pointer, keys, menu commands, scroll bars and the file commands.
#include "editor/core/editor.h"

#include "editor/core/mapio.h"

#include <algorithm>
#include <cstdio>

const char *const EDITORTITLE = "omratiler マップエディタ";
const char *const PALETTETITLE = "パレット";
const char *const PENTITLE = "ペンタイプ";

std::string helptext()
{
    static const char *const lines[] = {
        "－基本操作－",
        "左クリック：描画処理",
        "右クリック：スポイト（現在の位置の色を現在の色にする）",
        "→↓←↑：マップ視点の移動",
        "PgUp/PgDn：レイヤー移動",
        "０（ゼロ）：視点をマップの左上隅に移動（現在の場所がわからなくなった場合に）",
        "５：中心の設定",
        "６・４・２・８：マップのサイズの変更。それぞれ、右枠、左枠、下枠、上枠の位置を設定。",
        "",
        "－描画モード－",
        "Ｃ（変色）：同レイヤーにおいて、現在位置の色と同じ色のものを全て現在の色に変更。",
        "Ｖ（参照レイヤーへの整合）：refレイヤー（Home/Endで変更）における現在位置の色と、現在のレイヤーにおける現在位置の色とが一致する個所を、全て現在の色に塗り潰す。",
        "境界補正無し：自動境界補正機能を使わずに描画。",
        "Ｑ（コピー）：一度押して始点を設定し、もう一度押して終点を決定と同時に保存。保存するのは現レイヤーの情報のみ。クリップボードは使いません。",
        "塗り潰しとコピペは未だテストが不十分かもしれませんので一応用心してください。",
        "",
        "－処理－",
        "Ｒ（現在のレイヤーをクリア）：クリアには現在の色を使用。",
        "戻す：一度のみ。「やり直し」兼。",
    };
    std::string text;
    for (const char *l : lines) {
        // The separator goes between lines only. The test relies on the first entry not being
        // empty.
        if (!text.empty())
            text += "\r\n";
        text += l;
    }
    return text;
}

namespace {

// Saturates instead of wrapping round, so scrolling past the 16-bit limit stops there and does not
// jump to the opposite end.
int16_t clamp16(int v) { return int16_t(std::clamp(v, int(INT16_MIN), int(INT16_MAX))); }

} // namespace

SCELLPOS CEDITOR::cellat(int px, int py) const
{
    // zoom is a reduction factor: a cell is 32 / zoom pixels wide. At zoom 2 with viewx 3, pixel
    // 50 gives 100 / 32 = 3 and so column 6.
    return {viewx + (px * zoom) / CELL, viewy + (py * zoom) / CELL};
}

SCELLPOS CEDITOR::pointercell() const { return cellat(pointerx, pointery); }

// Finds the border handle within 4 pixels of the point, or 0. A handle is a sum of edge bits, 1
// right, 2 left, 4 bottom, 8 top, so 6 is the bottom-left corner. Corners stand first in the list
// and win over the edge middles when a small map brings them close together.
int CEDITOR::handleat(int px, int py) const
{
    int cs = cellsize();
    int lx = (map.left() - viewx) * cs, rx = (map.right() - viewx) * cs;
    int ty = (map.top() - viewy) * cs, by = (map.bottom() - viewy) * cs;
    int mx = (lx + rx) / 2, my = (ty + by) / 2;
    const struct {
        int x, y, handle;
    } points[] = {{rx, by, 5}, {lx, by, 6}, {rx, ty, 9}, {lx, ty, 10}, {rx, my, 1}, {lx, my, 2}, {mx, by, 4}, {mx, ty, 8}};
    for (auto &p : points)
        if (std::abs(px - p.x) <= 4 && std::abs(py - p.y) <= 4)
            return p.handle;
    return 0;
}

void CEDITOR::leftdown(int px, int py)
{
    if (!focus) { // the first click after losing the focus only brings it back, release and all
        focus = true;
        focusclick = true;
        return;
    }
    focusclick = false;
    pointerx = px;
    pointery = py;
    // Handles take precedence over the tool. Only the handle is remembered here; the map is
    // resized when the button is released.
    if (int h = handleat(px, py)) {
        borderdrag = h;
        return;
    }
    SCELLPOS c = pointercell();
    switch (pen) {
    case CMD_PEN:
    case CMD_BRUSH:
    case CMD_NOCORRECT:
        // Saved once at the press and not in pointermove(), so that undo takes back the whole
        // stroke and not just its last cell.
        pushundo();
        drawing = true;
        if (pen == CMD_PEN)
            penstroke(c.x, c.y);
        else if (pen == CMD_BRUSH)
            brushstroke(c.x, c.y);
        else
            plainstroke(c.x, c.y);
        break;
    case CMD_FILL: floodfill(c.x, c.y); break;
    case CMD_RECOLOUR: recolour(c.x, c.y); break;
    case CMD_ALIGN: alignref(c.x, c.y); break;
    case CMD_PASTE: pasteclip(c.x, c.y); break;
    // These tools need two corners: the press sets the first and leftup() supplies the second.
    case CMD_COPY:
    case CMD_RECT:
    case CMD_PALETTEPASTE: selectstart(c.x, c.y); break;
    case CMD_INSCOLUMN: insertcolumn(c.x); break;
    case CMD_DELCOLUMN: deletecolumn(c.x); break;
    case CMD_INSROW: insertrow(c.y); break;
    case CMD_DELROW: deleterow(c.y); break;
    default: break;
    }
}

void CEDITOR::pointermove(int px, int py)
{
    // Without the focus even the pointer position stays as it was, so keys go on using the last
    // cell seen.
    if (!focus)
        return;
    pointerx = px;
    pointery = py;
    SCELLPOS c = pointercell();
    // The pen is looked at again on each move, so choosing a tool that does not draw strokes stops
    // the painting even while drawing is set.
    if (drawing && !borderdrag) {
        if (pen == CMD_PEN)
            penstroke(c.x, c.y);
        else if (pen == CMD_BRUSH)
            brushstroke(c.x, c.y);
        else if (pen == CMD_NOCORRECT)
            plainstroke(c.x, c.y);
    }
    // Picking goes on while the right button is held. Empty cells are passed over, so the current
    // tile stays a real one.
    if (picking) {
        uint16_t v = map.getcell(c.x, c.y, layer);
        if (v != CMAP::EMPTY)
            tile = v;
    }
}

void CEDITOR::leftup(int px, int py)
{
    if (!focus)
        return;
    if (focusclick) { // a pending selection does not end on the click that brought the focus back
        focusclick = false;
        return;
    }
    pointerx = px;
    pointery = py;
    drawing = false;
    if (borderdrag) {
        int bx = (px * zoom + CELL / 2) / CELL + viewx;
        int by = (py * zoom + CELL / 2) / CELL + viewy;
        int minx = map.left(), maxx = map.right(), miny = map.top(), maxy = map.bottom();
        // Each bit moves one edge, so a corner handle moves two, and the edges without a bit keep
        // their present place.
        if (borderdrag & 1) maxx = bx;
        if (borderdrag & 2) minx = bx;
        if (borderdrag & 4) maxy = by;
        if (borderdrag & 8) miny = by;
        borderdrag = 0;
        resizemap(minx, miny, maxx, maxy);
        return;
    }
    // A selection begun with the Q key while another tool is chosen matches none of these and
    // stays open until Q is released.
    if (selecting) {
        SCELLPOS c = pointercell();
        if (pen == CMD_COPY)
            copyend(c.x, c.y);
        else if (pen == CMD_PALETTEPASTE)
            palettepasteend(c.x, c.y);
        else if (pen == CMD_RECT)
            rectend(c.x, c.y);
    }
}

// The right button first cancels: a border drag, which is then never applied, or else an open
// selection. Only when neither is pending does it pick the tile under the pointer.
void CEDITOR::rightdown(int px, int py)
{
    pointerx = px;
    pointery = py;
    if (borderdrag) {
        borderdrag = 0;
        drawing = false;
        return;
    }
    if (selecting) {
        selecting = false;
        return;
    }
    picking = true;
    SCELLPOS c = pointercell();
    uint16_t v = map.getcell(c.x, c.y, layer);
    if (v != CMAP::EMPTY)
        tile = v;
}

void CEDITOR::rightup() { picking = false; }

void CEDITOR::wheel(bool forward)
{
    viewy = clamp16(viewy + (forward ? -1 : 1));
    // The thumb counts from the map's top edge and viewy in map coordinates, which start at
    // -originy; adding the origin converts one to the other.
    vthumb = viewy + map.originy;
}

EDACTION CEDITOR::key(EDKEY k, bool pressed)
{
    SCELLPOS c = pointercell();
    // Q is the only key whose release matters: pressing it sets the first corner and letting go
    // copies up to the pointer.
    if (!pressed) {
        if (k == EDKEY::Q && selecting)
            copyend(c.x, c.y);
        return EDACTION::NONE;
    }
    // At least 1, so that the remainders below never divide by zero on a map without layers.
    int n = std::max(1, int(map.layers));
    switch (k) {
    case EDKEY::PAGEUP: layer = (layer + 1) % n; fullredraw = true; break;
    // Adding n - 1 steps back without going negative: from layer 0 of 3, (0 + 2) % 3 is 2.
    case EDKEY::PAGEDOWN: layer = (layer + n - 1) % n; fullredraw = true; break;
    case EDKEY::HOME: reflayer = (reflayer + 1) % n; break;
    case EDKEY::END: reflayer = (reflayer + n - 1) % n; break;
    case EDKEY::LEFT: viewx = clamp16(viewx - 1); break;
    case EDKEY::RIGHT: viewx = clamp16(viewx + 1); break;
    case EDKEY::UP: viewy = clamp16(viewy - 1); break;
    case EDKEY::DOWN: viewy = clamp16(viewy + 1); break;
    case EDKEY::INSERT: addlayerend(); break;
    case EDKEY::DELETE: deletelastlayer(); break;
    case EDKEY::C: recolour(c.x, c.y); break;
    case EDKEY::P: floodfill(c.x, c.y); break;
    case EDKEY::V: alignref(c.x, c.y); break;
    case EDKEY::W: pasteclip(c.x, c.y); break;
    case EDKEY::Q:
        // A held key may repeat its press; without this test each repeat would move the first
        // corner along with the pointer.
        if (!selecting)
            selectstart(c.x, c.y);
        break;
    case EDKEY::R: clearlayer(); break;
    // L reports an action of its own, so the caller can tell it from the menu's OPENDIALOG.
    case EDKEY::L: return EDACTION::OPENDIALOGKEY;
    case EDKEY::S: return EDACTION::SAVEDIALOG;
    case EDKEY::Y: composite = !composite; fullredraw = true; break;
    case EDKEY::NUM0: viewx = -map.originx; viewy = -map.originy; break;
    case EDKEY::NUM4: resizemap(c.x, map.top(), map.right(), map.bottom()); break;
    // Right and bottom bounds are exclusive, hence the + 1: with the pointer on column 5 the bound
    // is 6 and column 5 stays as the last one. Left and top bounds take the pointer's cell as it
    // is.
    case EDKEY::NUM6: resizemap(map.left(), map.top(), c.x + 1, map.bottom()); break;
    case EDKEY::NUM8: resizemap(map.left(), c.y, map.right(), map.bottom()); break;
    case EDKEY::NUM2: resizemap(map.left(), map.top(), map.right(), c.y + 1); break;
    case EDKEY::NUM7: resizemap(c.x, c.y, map.right(), map.bottom()); break;
    case EDKEY::NUM9: resizemap(map.left(), c.y, c.x + 1, map.bottom()); break;
    case EDKEY::NUM1: resizemap(c.x, map.top(), map.right(), c.y + 1); break;
    case EDKEY::NUM3: resizemap(map.left(), map.top(), c.x + 1, c.y + 1); break;
    case EDKEY::NUM5: {
        // The pointer's cell becomes (0, 0); the view follows so the same cells stay on screen.
        // An origin that would put an edge of the map past the 16-bit coordinates is not taken.
        int ox = map.originx + c.x, oy = map.originy + c.y;
        // The left edge is -ox and the right edge width - ox, and both have to fit. With width 20,
        // origin 2 and the pointer on column 3, ox is 5 and the columns -2 to 17 become -5 to 14.
        if (ox < map.width - INT16_MAX || ox > INT16_MAX || oy < map.height - INT16_MAX || oy > INT16_MAX)
            break;
        map.originx = int16_t(ox);
        map.originy = int16_t(oy);
        viewx = clamp16(viewx - c.x);
        viewy = clamp16(viewy - c.y);
        fullredraw = true;
        break;
    }
    }
    return EDACTION::NONE;
}

// Carries out what needs no window and hands the rest back as an action, since dialogs and windows
// belong to the program.
EDACTION CEDITOR::command(int id)
{
    switch (id) {
    case CMD_LOAD: return EDACTION::OPENDIALOG;
    case CMD_SAVE: return EDACTION::SAVEDIALOG;
    case CMD_IMAGE: return EDACTION::IMAGEDIALOG;
    case CMD_EXIT: return EDACTION::EXIT;
    case CMD_PALETTEWIN: return EDACTION::TOGGLEPALETTE;
    case CMD_PENWIN: return EDACTION::TOGGLEPEN;
    case CMD_GRIDSET: return EDACTION::GRIDDIALOG;
    case CMD_HELP: return EDACTION::HELP;
    case CMD_GRID: grid = !grid; break;
    case CMD_RESETVIEW: viewx = -map.originx; viewy = -map.originy; break;
    case CMD_COMPOSITE: composite = !composite; fullredraw = true; break;
    case CMD_ZOOM1: zoom = 1; fullredraw = true; break;
    case CMD_ZOOM2: zoom = 2; fullredraw = true; break;
    case CMD_ZOOM4: zoom = 4; fullredraw = true; break;
    case CMD_ZOOM8: zoom = 8; fullredraw = true; break;
    case CMD_PEN: case CMD_BRUSH: case CMD_NOCORRECT: case CMD_FILL: case CMD_RECOLOUR: case CMD_ALIGN:
    case CMD_RECT: case CMD_COPY: case CMD_PASTE: case CMD_PALETTEPASTE:
    case CMD_INSCOLUMN: case CMD_DELCOLUMN: case CMD_INSROW: case CMD_DELROW:
        // The menu id itself serves as the tool's value. Nothing is drawn until the next press in
        // leftdown(), and checked() compares against the same id.
        pen = id;
        break;
    case CMD_CLEARLAYER: clearlayer(); break;
    case CMD_UNDO: undoswap(); break;
    case CMD_ADDLAYEREND: addlayerend(); break;
    case CMD_DELLAYEREND: deletelastlayer(); break;
    case CMD_ADDLAYERHERE: addlayerhere(); break;
    case CMD_DELLAYERHERE: deletelayerhere(); break;
    // Clearing two bits before setting them leaves the other axis alone: horizontal cut with
    // vertical loop is 1 + 8 = 9, and choosing horizontal loop gives 8 + 2 = 10.
    case CMD_HLINK: autotile.edgemode = (autotile.edgemode & ~3) | EDGE_HCONTINUOUS; break;
    case CMD_HCUT: autotile.edgemode = (autotile.edgemode & ~3) | EDGE_HCUT; break;
    case CMD_HLOOP: autotile.edgemode = (autotile.edgemode & ~3) | EDGE_HLOOP; break;
    case CMD_VLINK: autotile.edgemode = (autotile.edgemode & ~12) | EDGE_VCONTINUOUS; break;
    case CMD_VCUT: autotile.edgemode = (autotile.edgemode & ~12) | EDGE_VCUT; break;
    case CMD_VLOOP: autotile.edgemode = (autotile.edgemode & ~12) | EDGE_VLOOP; break;
    default: break;
    }
    return EDACTION::NONE;
}

bool CEDITOR::checked(int id) const
{
    int h = autotile.edgemode & 3, v = autotile.edgemode & 12;
    switch (id) {
    case CMD_HLINK: return h == EDGE_HCONTINUOUS;
    case CMD_HCUT: return h == EDGE_HCUT;
    case CMD_HLOOP: return h == EDGE_HLOOP;
    case CMD_VLINK: return v == EDGE_VCONTINUOUS;
    case CMD_VCUT: return v == EDGE_VCUT;
    case CMD_VLOOP: return v == EDGE_VLOOP;
    case CMD_GRID: return grid;
    case CMD_COMPOSITE: return composite;
    case CMD_ZOOM1: return zoom == 1;
    case CMD_ZOOM2: return zoom == 2;
    case CMD_ZOOM4: return zoom == 4;
    case CMD_ZOOM8: return zoom == 8;
    // Covers the tool entries. command() puts only tool ids into pen, so an entry without a state
    // does not match through it.
    default: return id == pen;
    }
}

bool CEDITOR::setgrid(int w, int h)
{
    // A spacing of 0 or less is refused before either value changes, so a bad height does not
    // leave a new width behind.
    if (w < 1 || h < 1)
        return false;
    gridw = w;
    gridh = h;
    return true;
}

SSCROLLBAR CEDITOR::hscrollbar(int clientw) const
{
    // At least one cell, so a very narrow window still has a usable page. The maximum is never
    // below the page: 640 pixels show 20 cells, and a map 8 wide then gets 20.
    int visible = std::max(1, clientw / CELL);
    return {-1, std::max(int(map.width), visible), visible, hthumb};
}

SSCROLLBAR CEDITOR::vscrollbar(int clienth) const
{
    int visible = std::max(1, clienth / CELL);
    return {-1, std::max(int(map.height), visible), visible, vthumb};
}

void CEDITOR::scroll(bool vertical, EDSCROLL action, int thumbpos, int clientsize)
{
    // A reference, so the cases below change viewx or viewy directly.
    int &view = vertical ? viewy : viewx;
    int origin = vertical ? map.originy : map.originx;
    int visible = std::max(1, clientsize / CELL);
    switch (action) {
    case EDSCROLL::LINEUP: view = clamp16(view - 1); break;
    case EDSCROLL::LINEDOWN: view = clamp16(view + 1); break;
    case EDSCROLL::PAGEUP: view = clamp16(view - visible); break;
    case EDSCROLL::PAGEDOWN: view = clamp16(view + visible); break;
    // The thumb position counts from the map's edge: with origin 2, position 5 puts the view at 3.
    case EDSCROLL::THUMB: view = clamp16(thumbpos - origin); break;
    }
    (vertical ? vthumb : hthumb) = view + origin;
}

void CEDITOR::openmap(const std::string &ospath, bool keeptitle)
{
    if (ospath.empty())
        return; // cancelled: the map and its undo copy stay
    // Anything but a complete read leaves the undo map, the title marker and the counts alone.
    if (loadmapfile(map, ospath) != MAPLOAD::READ)
        return;
    undo.clear();
    // The first corner was set on the old map and means nothing on the new one.
    selecting = false;
    if (!keeptitle) {
        titlestar = false;
        modcount = 0;
        savedmodcount = 0;
    }
    // The layers were chosen on the old map, and the new one may have fewer.
    clamplayers();
    fullredraw = true;
}

bool CEDITOR::savemap(const std::string &ospath)
{
    // The empty path is tested first, so a cancelled dialog never reaches savemapfile().
    if (ospath.empty() || !savemapfile(map, ospath))
        return false; // the marker and the counts stay: the map is not saved
    titlestar = false;
    modcount = 0;
    savedmodcount = 0;
    return true;
}

int CEDITOR::selectimage(int index)
{
    // The result is only passed back to the caller; the steps below run whatever it is.
    int ok = tiles.loadtilelist(index);
    // autotile keeps its own list of bases, so it has to be renewed with each tile list or strokes
    // would go on using the old groups.
    autotile.bases = tiles.bases;
    // Tile numbers run from 0 to tilecount - 1, so a number beyond the new picture falls back to
    // 0.
    if (tile >= tiles.tilecount)
        tile = 0;
    palettescroll = 0;
    fullredraw = true;
    return ok;
}
