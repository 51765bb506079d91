/*
 * Connects the tag layout to the host's drawing and builds framed windows and labels on top.
 * drawtagtext packs its arguments into TAGPARAMS and lets tagtextlayout call back into a canvas
 * that holds the window style. drawtextwindow first measures title and body, then sizes and
 * anchors the rectangle, and draws last, so a caller can ask for the rectangle alone. Widths are
 * counted in cells of 8 pixels.
 */
#include "runtime/text/tagtext.h"

#include <algorithm>
#include <cstring>

#include "core/base/sstr.h"
#include "runtime/host/glyph.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/winstyle.h"

namespace {

// Draws through the host with a window style's colours and end cursor.
class SSTYLECANVAS : public STAGCANVAS {
public:
    // The style is kept by reference, so the canvas must not outlive it; drawtagtext makes one for
    // a single call.
    explicit SSTYLECANVAS(const SWINSTYLE &s) : style(s) {}
    void glyph(int32_t x, int32_t y, const char *ch, int bytes, uint32_t colour, int32_t shadow, int cellwidth,
               int cellheight) override
    {
        // ch points at a character of the given byte length, so it is copied out to give drawtext
        // a string that ends there.
        SSTR one(ch, size_t(bytes));
        drawtext(x, y, one.c_str(), int32_t(colour), shadow, cellwidth, cellheight, systemface, 1);
    }
    void icon(int32_t number, int32_t x, int32_t y) override
    {
        piccategories[PIC_ICON].drawpict(number, 0, 0, x, y, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
    }
    void endcursor(int32_t x, int32_t y, int animate) override { style.cursors[2].drawcursor(x, y, 12, animate); }
    // An index outside 0 to 5 falls back to colour 0 instead of reading past the table.
    uint32_t stylecolour(int i) const override { return uint32_t(style.head.colours[i >= 0 && i < 6 ? i : 0]); }
    uint32_t faded(uint32_t colour) const override { return style.blendcolour(colour); }

private:
    const SWINSTYLE &style;
};

} // namespace

TAGLAYOUT drawtagtext(int32_t x, int32_t y, const char *text, uint32_t limit, uint32_t colour, int32_t wrap,
                      int32_t pagelines, int32_t firstline, int8_t align, int flags, int8_t gap, SSTR *wrapped,
                      const SWINSTYLE &style, int draw)
{
    TAGPARAMS p;
    p.x = x;
    p.y = y;
    p.limit = limit;
    p.colour = colour;
    p.wrap = wrap;
    p.pagelines = pagelines;
    p.firstline = firstline;
    p.align = align;
    p.flags = flags;
    p.gap = gap;
    p.wrapped = wrapped;
    SSTYLECANVAS canvas(style);
    // Without a canvas the same walk measures and wraps but draws nothing, which keeps measured
    // and drawn layouts in step.
    return tagtextlayout(text, p, draw == 1 ? &canvas : nullptr);
}

int32_t textwidth(const char *text, int32_t wrap, int flags, int8_t gap, const SWINSTYLE &)
{
    // The shorter argument list picks the overload without a style, so this does not call itself.
    return textwidth(text, wrap, flags, gap);
}

TAGLAYOUT layouttext(const char *text, uint32_t limit, int32_t wrap, int32_t pagelines, int32_t firstline,
                     int flags, const SWINSTYLE &)
{
    return layouttext(text, limit, wrap, pagelines, firstline, flags);
}

SRECT drawtextwindow(const TEXTWINDOWPARAMS &w, const SWINSTYLE &style, int draw)
{
    TAGLAYOUT title = layouttext(w.title, 0xFFFFFFFFu, w.wrap, 0, 0, 0);
    TAGLAYOUT body = layouttext(w.body, 0xFFFFFFFFu, w.wrap, w.pagelines, w.firstline, w.flags);
    int32_t cells = std::max(title.widest, body.widest);
    if (w.mincells != 0 && w.mincells > cells)
        cells = w.mincells;
    int32_t pw = 8 * cells;
    int32_t lineh = 16 + w.gap;
    // n lines have n - 1 gaps between them: 2 lines with gap 4 take 2 * 20 - 4 = 36 pixels.
    int32_t th = title.lines ? title.lines * lineh - w.gap : 0;
    int32_t bodylines = body.lines;
    if (w.minlines != 0 && w.minlines > bodylines)
        bodylines = w.minlines;
    // With no lines the formula would give -gap, hence the floor at 0.
    int32_t bh = std::max(bodylines * lineh - w.gap, 0);
    SPICTURE *pict = nullptr;
    if (w.picture && w.picturecategory >= 0 && w.picturecategory < PIC_CATEGORIES && !(w.picture->base & 0x8000))
        pict = piccategories[w.picturecategory].getpict(w.picture->base);
    // The margin separates the title from what follows, so it is added when there is both a title
    // and a body or picture.
    if (th != 0 && (bh != 0 || pict))
        th += w.margin;
    int32_t g = th + bh;
    if (pict) {
        pw = std::max(pw, pict->width());
        // Picture and body both start below the title, so the taller of the two sets the height.
        g = std::max(g, th + pict->height());
    }
    int32_t border = style.skin.border;
    // With margin 4, border 8, v 100 and size 80, the cases give 112 for 0, 60 for 2, 20 for 3 and
    // 8 for 4; other values leave 100.
    auto anchor = [&](int32_t v, uint8_t a, int32_t size) {
        switch (a) {
        case 0: return v + w.margin + border;
        case 2: return v - size / 2;
        case 3: return v - size;
        case 4: return v - (w.margin + border + size);
        default: return v;
        }
    };
    int32_t x = anchor(w.x, w.hanchor, pw), y = anchor(w.y, w.vanchor, g);
    SRECT r{x - w.margin, y - w.margin, x + w.margin + pw + w.extrawidth, y + g + w.margin};
    // The top stays put while the bottom grows: step 2 of 8 on a height of 80 gives 20. With steps
    // at 0 the condition fails, so there is no division by zero.
    if (w.step >= 0 && w.step < w.steps)
        r.bottom = r.top + (r.bottom - r.top) * w.step / w.steps;
    if (draw != 1)
        return r;
    // When drawopening returns false, the picture and texts are left out for this call.
    if (!(w.flags & TEXTWINDOW_NOBACKGROUND) &&
        !style.skin.drawopening(r, (w.flags & TAG_ANIMATE) ? 1 : 0, style.head.tiling,
                                uint32_t(style.head.colours[5]), w.step, w.steps))
        return r;
    // The x that the texts are aligned on: with pw 80, align 1 adds 0, align 0 adds 40 and align
    // -1 adds 80.
    int32_t cx = r.left + w.margin + w.extrawidth - ((w.align - 1) * pw) / 2, cy = r.top + w.margin;
    // Drawn before the texts, so they lie over the picture where they overlap.
    if (pict)
        pict->draw(w.picturedirection, w.picture->baseframe, cx, cy + th, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
    drawtagtext(cx, cy, w.title, 0xFFFFFFFFu, uint32_t(style.head.colours[2]), w.wrap, 0, 0, w.align, w.flags & 12,
                w.gap, nullptr, style, 1);
    // The mask drops TEXTWINDOW_NOBACKGROUND, which is meant for this function and not for the
    // layout.
    drawtagtext(cx, cy + th, w.body, w.limit, w.colour, w.wrap, w.pagelines, w.firstline, w.align, w.flags & 15,
                w.gap, nullptr, style, 1);
    return r;
}

void drawlabel(int32_t x, int32_t y, const char *text, int32_t mincells, int32_t colour, int32_t shadow, int flags,
               const SWINSTYLE &style)
{
    int32_t length = text ? int32_t(std::strlen(text)) : 0;
    int32_t n = std::max(mincells, length);
    // The box moves left by its full or half width: 10 cells give -80 or -40. LABEL_RIGHT wins
    // when both flags are set.
    int32_t e = (flags & LABEL_RIGHT) ? -8 * n : (flags & LABEL_CENTRE) ? -4 * n : 0;
    style.skin.draw(SRECT{x + e, y, x + e + 8 * n, y + 16}, 0, style.head.tiling, uint32_t(style.head.colours[5]));
    // The free cells go in front of the text: 4 bytes in a 10-cell box shift it by 48 pixels.
    int32_t shift = (flags & LABEL_RIGHTTEXT) ? 8 * (n - length) : 0;
    drawtext(x + e + shift, y, text, colour, shadow, 8, 16, systemface, 1);
}
