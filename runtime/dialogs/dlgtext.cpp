/*
 * Lays plain text out in cells 8 pixels wide, on lines of 16 pixels plus the gap, and frames it on
 * request. One walk over the characters serves both measuring and drawing. The window function
 * measures first, sizes and anchors the frame from that, and walks the text again to draw it once
 * the frame is open. Nothing is kept between calls.
 */
#include "runtime/dialogs/dlgtext.h"

#include <algorithm>

#include "core/base/sjis.h"
#include "runtime/host/glyph.h"
#include "runtime/host/winstyle.h"

SDLGLAYOUT dlgtext(int32_t x, int32_t y, const char *text, uint32_t toshow, int32_t colour, int32_t wrap,
                   int32_t perpage, int32_t first, int8_t, int flags, int8_t gap, const SWINSTYLE &style, int draw)
{
    SDLGLAYOUT out;
    if (!text)
        return out;
    int32_t column = 0, line = 0;
    bool full = false;
    const char *p = text;
    int32_t shadow = (flags & DLGTEXT_SHADOW) ? style.head.colours[5] : -1;
    while (*p) {
        // Stopping before the end leaves speed at 1, which tells the caller that text remains.
        if (out.shown >= toshow)
            break;
        if (*p == '\n' || *p == '\r') {
            column = 0;
            if (*p == '\r' && perpage > 0)
                line = perpage * ((line + 1 + perpage - 1) / perpage);
            else
                line++;
            p++;
            if (perpage > 0 && line - first >= perpage) {
                full = true;
                break;
            }
            out.lines = std::max(out.lines, line - first + 1);
            continue;
        }
        int w = sjischarlen(p);
        // A character must fit whole: at column 9 of 10 a one-cell character stays and a two-cell
        // one wraps.
        if (wrap > 0 && column + w - 1 >= wrap) {
            line++;
            column = 0;
        }
        // Wrapping can also leave the page, so the limit is tested again before the character is
        // taken.
        if (perpage > 0 && line - first >= perpage) {
            full = true;
            break;
        }
        // Lines before the first are walked without being drawn, but they still count in shown and
        // widest.
        if (draw == 1 && line >= first) {
            char glyph[3] = {p[0], w == 2 ? p[1] : '\0', '\0'};
            drawtext(x + 8 * column, y + (16 + gap) * (line - first), glyph, colour, shadow, 8, 16, systemface, 1);
        }
        column += w;
        out.widest = std::max(out.widest, column);
        out.lines = std::max(out.lines, line - first + 1);
        out.shown++;
        p += w;
    }
    if (!*p || full) {
        out.speed = 0;
        if ((flags & DLGTEXT_ENDCURSOR) && draw == 1) {
            int32_t cx = column, cy = line;
            // Without a wrap width, or with fewer than two cells left, the cursor goes to the
            // start of the next line.
            if (wrap == 0 || column + 1 >= wrap) {
                cx = 0;
                cy++;
            }
            style.cursors[2].drawcursor(x + 8 * cx + 8, y + (16 + gap) * (cy - first) + 8, 12,
                                        (flags & DLGTEXT_ANIMATE) != 0);
        }
    }
    return out;
}

SRECT dlgtextwindow(int32_t x, int32_t y, const char *text, uint32_t toshow, int32_t colour, int32_t wrap,
                    int32_t perpage, int32_t first, int8_t align, int flags, int8_t margin, int8_t gap,
                    int32_t mincells, int32_t minlines, int hanchor, int vanchor, int32_t step, int32_t steps,
                    int32_t extrawidth, const SWINSTYLE &style, int draw)
{
    // Measured with the same character limit, so the window grows with the text shown unless the
    // minimum sizes hold it.
    SDLGLAYOUT body = dlgtext(0, 0, text, toshow, colour, wrap, perpage, first, align, flags, gap, style, 0);
    int32_t pw = 8 * std::max(body.widest, mincells);
    int32_t lines = std::max(body.lines, minlines);
    // Two lines with gap 4 take 36 pixels; no lines would give -4, hence the floor of 0.
    int32_t g = std::max(lines * (16 + gap) - gap, 0);
    int32_t b = style.skin.border;
    auto anchor = [&](int32_t &v, int a, int32_t size) {
        if (a == 0)
            v += margin + b;
        else if (a == 2)
            v -= size / 2;
        else if (a == 3)
            v -= size;
        else if (a == 4)
            v -= margin + b + size;
    };
    anchor(x, hanchor, pw);
    anchor(y, vanchor, g);
    SRECT r{x - margin, y - margin, x + margin + pw + extrawidth, y + g + margin};
    // Only the bottom edge moves while opening: a height of 60 at step 3 of 10 is 18.
    if (step >= 0 && step < steps)
        r.bottom = r.top + (r.bottom - r.top) * step / steps;
    if (draw != 1)
        return r;
    if (!(flags & DLGTEXT_NOWINDOW) &&
        !style.skin.drawopening(r, (flags & DLGTEXT_ANIMATE) != 0, style.head.tiling, uint32_t(style.head.colours[5]),
                                step, steps))
        return r;
    // The extra width lies to the left of the text.
    dlgtext(r.left + margin + extrawidth, r.top + margin, text, toshow, colour, wrap, perpage, first, align, flags, gap,
            style, 1);
    return r;
}
