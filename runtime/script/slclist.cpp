/*
 * Builds the rows of a selection list and draws them. The adders put together a main record and
 * pass it on to addcell, which stores a copy, so a caller gets a pointer to the stored cell and
 * not to what it passed in. Cells keep symbolic label colours (-1 to -6); these are turned into
 * the window style's colours only when a cell is drawn. Widths are counted in half-width cells of
 * 8 pixels.
 */
#include "runtime/script/slclist.h"

#include "core/base/report.h"
#include "core/data/gamestate.h"
#include "runtime/host/drawing.h"
#include "runtime/host/names.h"
#include "runtime/host/winstyle.h"

SSLCCELL *SSLCLIST::addcell(const SNMICEX &main, const SNMICEX *sub, uint8_t flags, int32_t colour, int16_t id,
                            int16_t sound, int32_t subcolour, uint8_t subalign)
{
    SSLCCELL cell;
    cell.set(main, sub, flags, colour, id, sound, subcolour, subalign);
    // The count before the copy is the index of the new cell. If the count has not grown, nothing
    // was added and the result is null, so callers must check it.
    int16_t before = count();
    addcopy(&cell);
    return count() > before ? at(before) : nullptr;
}

SSLCCELL *SSLCLIST::addtext(const char *label, int16_t icon, const char *help, const SNMICEX *sub, uint8_t flags,
                            int32_t colour, int16_t id, int16_t sound, int32_t subcolour, uint8_t subalign)
{
    SNMICEX main;
    main.names.add(label ? label : "");
    main.icon = icon;
    main.text = help;
    return addcell(main, sub, flags, colour, id, sound, subcolour, subalign);
}

SSLCCELL *SSLCLIST::addnamed(const SNMIC &record, const char *help, const SNMICEX *sub, uint8_t flags,
                             int32_t colour, int16_t id, int16_t sound, int32_t subcolour, uint8_t subalign)
{
    SSTR name = record.getname();
    return addtext(name.c_str(), record.icon, help, sub, flags, colour, id, sound, subcolour, subalign);
}

// A missing message still adds a cell, with a blank label. The id formula keeps commands apart
// from line ids, which start at 0: n 0 gives -2 and n 3 gives -5.
SSLCCELL *SSLCLIST::addcommand(int n)
{
    SNMICEX main;
    if (const SNMICEX *m = getsysmsg(n))
        main.assign(*m);
    return addcell(main, nullptr, 3, COLOUR_T3, int16_t(-n - 2), CELLSOUND_DECIDE, COLOUR_LABEL, 2);
}

void SSLCLIST::setlines(const char *text, int n)
{
    clear();
    if (n <= 0) {
        writelog("選択ダイアログ：最大項目数に非正の値が指定されました");
        n = 1;
    }
    const char *p = text ? text : "";
    for (int i = 0; i < n; i++) {
        const char *end = p;
        while (*end && *end != '\n')
            end++;
        SSTR line(p, size_t(end - p));
        addtext(line.c_str(), -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(i));
        // At the end of the text p stays on the terminator, so the remaining rounds add empty
        // cells: "A\nB" with n 3 gives A, B and an empty cell. Lines beyond n are dropped.
        p = *end ? end + 1 : end;
    }
}

int32_t cellwidth(const SSLCCELL &cell)
{
    // The separating cell counts only when there is a second record: a label of 10 with a second
    // record of 5 needs 10 + 5 + 1 + 2 = 18, without it 12.
    int32_t d = namewidth(cell.sub);
    return namewidth(cell) + d + (d ? 1 : 0) + 2;
}

namespace {
// Maps -1 to entry 0 and -5 to entry 4 of the style's colours; other values, -6 included, pass
// through unchanged.
int32_t stylecolour(int32_t colour, const SWINSTYLE &style)
{
    return colour <= -1 && colour >= -5 ? style.head.colours[-colour - 1] : colour;
}
} // namespace

int32_t resolvecellcolour(const SSLCCELL &cell, int32_t colour, const SWINSTYLE &style)
{
    if (colour == COLOUR_LABEL)
        colour = cell.colour == COLOUR_LABEL ? COLOUR_LABEL : stylecolour(cell.colour, style);
    else
        colour = stylecolour(colour, style);
    // The blend comes last because it works on an actual colour, not on a symbolic one.
    if (!(cell.flags & 2))
        colour = int32_t(style.blendcolour(uint32_t(colour)));
    return colour;
}

void drawcell(const SSLCCELL &cell, int32_t x, int32_t y, int32_t width, bool highlighted, const SWINSTYLE &style)
{
    // The bar is filled before the names so that they are drawn over it.
    if (highlighted)
        fillrect(uint32_t(style.head.colours[2]), 128, SRECT{x, y, x + 8 * width, y + 16}, 0);
    int32_t d = namewidth(cell.sub);
    SNMIC label;
    label.names.add(cell.getname().c_str());
    label.icon = cell.icon;
    if (width >= 0) {
        // What is left for the label after 2 cells for an icon and the second record with its gap:
        // width 20, an icon and a second record of 5 leave 20 - 2 - 6 = 12. A negative remainder
        // is raised to 0 before the cut.
        int32_t room = width - (cell.icon >= 0 ? 2 : 0) - (d > 0 ? d + 1 : 0);
        SSTR name = cell.getname();
        name.truncate(room > 0 ? room : 0);
        label.names.clear();
        label.names.add(name.c_str());
    }
    int32_t shadow = style.head.colours[5];
    drawname(label, x, y, resolvecellcolour(cell, cell.colour, style), shadow);
    if (d > 0) {
        // Alignment 2 ends the second record at the right edge; otherwise it follows the label, as
        // cut above, after one cell.
        int32_t sx = cell.subalign == 2 ? x + 8 * width - 8 * d : x + 8 * namewidth(label) + 8;
        drawname(cell.sub, sx, y, resolvecellcolour(cell, cell.subcolour, style), shadow);
    }
}

void markrect(const SRECT &r, bool cross, const SWINSTYLE &style)
{
    if (cross) {
        uint32_t argb = makeargb(255, uint32_t(style.head.colours[0]));
        SVERTEXLIST list;
        list.addvertex(float(r.left), float(r.top), 0, argb, 0, 0);
        list.addvertex(float(r.right), float(r.bottom), 0, argb, 0, 0);
        list.addvertex(float(r.right), float(r.top), 0, argb, 0, 0);
        list.addvertex(float(r.left), float(r.bottom), 0, argb, 0, 0);
        drawlines(list);
        return;
    }
    uint32_t c = uint32_t(style.head.colours[2]);
    fillrect(c, 255, SRECT{r.left, r.top, r.right, r.top + 2}, 0);
    fillrect(c, 255, SRECT{r.left, r.bottom - 2, r.right, r.bottom}, 0);
    fillrect(c, 255, SRECT{r.left, r.top, r.left + 2, r.bottom}, 0);
    fillrect(c, 255, SRECT{r.right - 2, r.top, r.right, r.bottom}, 0);
}
