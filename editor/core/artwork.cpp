/*
 * Paints the editor's frames and icons from rectangles, outlines and stepped lines, so no picture
 * is loaded here. framestrip() and penstrip() each build one pixmap divided into 32 x 32 cells,
 * and makeartwork() calls both and cuts the cells into separate images for its caller. The cell
 * positions bind them together: moving a cell in a strip means changing its cut as well.
 * programicon() stands apart and shares only the pencil drawing.
 */
#include "editor/core/artwork.h"

#include <cstdlib>

namespace {

// Bresenham's line for every direction, stamping a thick x thick square at each point. The square
// starts thick / 2 before the point, so thickness 4 at x 8 covers 6 to 9. Both ends are drawn, and
// equal ends give one square.
void line(SPIXMAP &p, int x1, int y1, int x2, int y2, uint32_t c, int thick = 1)
{
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        p.fillrect(x1 - thick / 2, y1 - thick / 2, thick, thick, c);
        if (x1 == x2 && y1 == y2)
            break;
        // e2 is taken once, before either step, because the first step changes err and the second
        // test needs the old value.
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
}

// A frame drawn as an image/mask pair: the image is white where the cell shows through.
void frame(SPIXMAP &strip, int x0, uint32_t colour, bool corners)
{
    // shape holds only 0 or 1: where the frame has a pixel. The colours come in the last loop.
    SPIXMAP shape(32, 32, 0);
    if (corners) {
        // Three nested angles in each corner make arms three pixels thick and at most ten long.
        for (int k = 0; k < 3; ++k) {
            shape.fillrect(k, k, 10 - k, 1, 1);
            shape.fillrect(k, k, 1, 10 - k, 1);
            shape.fillrect(22 + k, k, 10 - k, 1, 1);
            shape.fillrect(31 - k, k, 1, 10 - k, 1);
            shape.fillrect(k, 31 - k, 10 - k, 1, 1);
            shape.fillrect(k, 22 + k, 1, 10 - k, 1);
            shape.fillrect(22 + k, 31 - k, 10 - k, 1, 1);
            shape.fillrect(31 - k, 22 + k, 1, 10 - k, 1);
        }
    } else {
        shape.outline(0, 0, 32, 32, 1);
        shape.outline(1, 1, 30, 30, 1);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The pair fits an AND with the image followed by an OR with the mask: white then 0
            // keeps the pixel underneath, the colour twice gives the colour.
            bool on = shape.get(x, y);
            strip.set(x0 + x, y, on ? colour : 0xFFFFFF);
            strip.set(x0 + 32 + x, y, on ? colour : 0);
        }
}

void pencil(SPIXMAP &p, int ox, int oy)
{
    line(p, ox + 8, oy + 24, ox + 24, oy + 8, 0x203060, 4);
    line(p, ox + 6, oy + 26, ox + 8, oy + 24, 0x000000, 2);
}

} // namespace

SPIXMAP framestrip()
{
    SPIXMAP s(160, 32, 0);
    frame(s, 0, 0xFFD000, false);
    frame(s, 64, 0x00C8FF, true);
    // A checkerboard of 8-pixel squares, crossed out by the two lines that follow.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            s.set(128 + x, y, ((x / 8 + y / 8) & 1) ? 0x505058 : 0x383840);
    line(s, 128 + 4, 4, 128 + 27, 27, 0x707078);
    line(s, 128 + 27, 4, 128 + 4, 27, 0x707078);
    return s;
}

SPIXMAP penstrip()
{
    SPIXMAP p(128, 128, 0xD8D8D8);
    // Icons are numbered row by row: icon 9 is column 1, row 2, so it starts at (32, 64).
    auto cell = [](int i, int &ox, int &oy) {
        ox = (i % 4) * 32;
        oy = (i / 4) * 32;
    };
    int ox, oy;
    // Cells 6 and 7 receive nothing beyond this background and border.
    for (int i = 0; i < 16; ++i) {
        cell(i, ox, oy);
        p.outline(ox, oy, 32, 32, 0xA0A0A0);
    }
    cell(0, ox, oy); // pen
    pencil(p, ox, oy);
    cell(1, ox, oy); // brush: a 3 x 3 block
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            p.fillrect(ox + 6 + i * 7, oy + 6 + j * 7, 6, 6, 0x2060C0);
    cell(2, ox, oy); // without correction: a pencil and a square cell
    pencil(p, ox, oy);
    p.outline(ox + 18, oy + 18, 10, 10, 0xC02020);
    cell(3, ox, oy); // fill: a tipped bucket
    p.fillrect(ox + 6, oy + 10, 14, 16, 0x606060);
    p.fillrect(ox + 8, oy + 12, 10, 12, 0x30A0E0);
    p.fillrect(ox + 20, oy + 18, 6, 8, 0x30A0E0);
    cell(4, ox, oy); // recolour: one colour turning into another
    p.fillrect(ox + 4, oy + 8, 10, 10, 0xD03030);
    p.fillrect(ox + 18, oy + 14, 10, 10, 0x30B040);
    line(p, ox + 10, oy + 24, ox + 18, oy + 24, 0x000000);
    cell(5, ox, oy); // align to the reference layer: two layers
    p.fillrect(ox + 4, oy + 14, 18, 12, 0x8080E0);
    p.fillrect(ox + 10, oy + 6, 18, 12, 0xE0C040);
    cell(8, ox, oy); // rectangle
    p.fillrect(ox + 6, oy + 8, 20, 16, 0x40A040);
    p.outline(ox + 6, oy + 8, 20, 16, 0x000000);
    cell(9, ox, oy); // copy
    p.outline(ox + 5, oy + 5, 14, 16, 0x000000);
    // The filled front sheet has to come after the back sheet's outline, to hide the part it
    // overlaps.
    p.fillrect(ox + 12, oy + 11, 14, 16, 0xFFFFFF);
    p.outline(ox + 12, oy + 11, 14, 16, 0x000000);
    cell(10, ox, oy); // paste: a clipboard
    p.fillrect(ox + 7, oy + 6, 18, 22, 0xA07040);
    p.fillrect(ox + 10, oy + 10, 12, 15, 0xFFFFFF);
    p.fillrect(ox + 12, oy + 4, 8, 4, 0x404040);
    cell(11, ox, oy); // palette paste: tiles in a row
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            p.fillrect(ox + 4 + i * 8, oy + 8 + j * 8, 7, 7, (i + j) & 1 ? 0xE08020 : 0x2090E0);
    for (int k = 0; k < 4; ++k) {
        cell(12 + k, ox, oy); // insert / delete a column / row
        // k 0 and 1 are the column icons, 2 and 3 the row icons; an even k inserts and shows a
        // green plus, an odd k deletes and shows a red minus.
        bool column = k < 2;
        if (column)
            p.fillrect(ox + 12, oy + 4, 8, 24, 0x4060A0);
        else
            p.fillrect(ox + 4, oy + 12, 24, 8, 0x4060A0);
        uint32_t sign = k % 2 == 0 ? 0x00A000 : 0xC00000;
        p.fillrect(ox + 20, oy + 4, 9, 3, sign);
        if (k % 2 == 0)
            p.fillrect(ox + 23, oy + 1, 3, 9, sign);
    }
    return p;
}

SPIXMAP programicon()
{
    SPIXMAP p(32, 32, 0x2A7A3A);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x / 8 + y / 8) & 1)
                p.set(x, y, 0x3A9A4A);
    p.fillrect(0, 20, 32, 12, 0x2060C0);
    p.fillrect(8, 22, 16, 2, 0x60A0F0);
    pencil(p, 2, -2);
    // The border goes last so that the water and the pencil cannot cover it.
    p.outline(0, 0, 32, 32, 0x000000);
    return p;
}

void makeartwork(TILEIMG &selframe, TILEIMG &cursorframe, TILEIMG &emptycell, std::vector<TILEIMG> &penicons)
{
    SPIXMAP s = framestrip();
    auto cut = [&s](int x) {
        SPIXMAP out(32, 32);
        out.blit(0, 0, s, x, 0, 32, 32);
        return out;
    };
    selframe = {cut(0), cut(32)};
    cursorframe = {cut(64), cut(96)};
    // The empty cell fills its whole square, so it is given no mask picture.
    emptycell = {cut(128), SPIXMAP()};
    SPIXMAP p = penstrip();
    // Emptied first, so that a second call does not append another sixteen icons. The index in the
    // list equals the cell number in penstrip().
    penicons.clear();
    for (int i = 0; i < 16; ++i) {
        SPIXMAP icon(32, 32);
        icon.blit(0, 0, p, (i % 4) * 32, (i / 4) * 32, 32, 32);
        penicons.push_back({icon, SPIXMAP()});
    }
}
