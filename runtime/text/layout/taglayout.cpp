/*
 * Walks a marked-up text once from its first byte, carrying column, line, colour and speed along,
 * and draws as it goes if there is a canvas. run takes one tag, break or character at a time:
 * colour and speed tags only change state, breaks go to linebreak, and what the typewriter limit
 * counts goes to counted, which wraps, draws and advances. Ruby goes to rubychar, which has an
 * anchor of its own and leaves the main column alone. For centred or right-aligned drawing,
 * textwidth starts a second walk without a canvas to measure a line, so realign has to run before
 * the line's first glyph.
 */
#include "runtime/text/layout/taglayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/sjis.h"
#include "core/base/sstr.h"

namespace {

// Bytes of the character at p: 0 at the NUL, -1 for a lead byte cut off by the NUL (which
// ends the text: nothing behind the terminator is ever read), else 1 or 2.
int charbytes(const char *p)
{
    if (!*p)
        return 0;
    if (sjislead((unsigned char)*p))
        return p[1] ? 2 : -1;
    return 1;
}

bool isdigit07(const char *p, int n) { return n == 1 && *p >= '0' && *p <= '7'; }

// Passed to counted for an icon: its two bytes give the icon two cells and let it wrap like a
// full-width character. The space itself is not drawn, since an icon number of 0 or more is queued
// instead.
const char fullspace[] = "　";

struct ICONAT {
    int32_t number, x, y;
};

// One walk over the text; the state of the layout lives here.
class TAGWALK {
public:
    TAGWALK(const char *text, const TAGPARAMS &p, STAGCANVAS *canvas) : t(text), p(p), canvas(canvas)
    {
        colour = p.colour;
        lineheight = 16 + p.gap;
    }

    TAGLAYOUT run();

private:
    const char *t;
    const TAGPARAMS &p;
    STAGCANVAS *canvas;
    size_t pos = 0;
    int32_t column = 0, line = 0;
    uint32_t colour;
    uint8_t speed = 1;
    int32_t shown = 0, widest = 0, used = 0;
    int32_t endcolumn = 0, endline = 0;
    int32_t half = 0; // half the pixel width of the current line, for alignment
    bool ruby = false, anchored = false;
    int32_t anchorcolumn = 0, anchorline = 0; // in 4-pixel units
    int32_t lineheight;
    bool pagefull = false;
    std::string copy;
    size_t inserted = 0;
    std::vector<ICONAT> icons;

    bool drawing() const { return canvas != nullptr; }
    // half is half the line's width, so align 1 subtracts nothing, 0 subtracts half and -1 the
    // whole width. A line of 10 cells is 80 pixels wide and half is 40, so it starts at p.x, p.x -
    // 40 or p.x - 80.
    int32_t linex() const { return p.x + (p.align - 1) * half; }
    // Measures the line from this byte without the typewriter limit, so an aligned line keeps its
    // place while its characters appear one by one. The measuring walk has no canvas and so starts
    // no further measurement.
    void realign(size_t from)
    {
        if (drawing() && p.align != 1)
            half = textwidth(t + from, p.wrap, p.flags, p.gap);
    }
    bool overpage() const { return p.pagelines != 0 && line - p.firstline >= p.pagelines; }
    int32_t shadow() const { return (p.flags & TAG_SHADOW) ? int32_t(canvas->stylecolour(5)) : -1; }

    void linebreak(bool page);
    // Returns false when the tag was cut off by the end of the text.
    bool colourtag(size_t &q);
    void rubychar(const char *ch, int n);
    // A counted item with glyph ch of n bytes (null: nothing to show), starting at byte start.
    void counted(size_t start, const char *ch, int n, int32_t icon);
};

void TAGWALK::linebreak(bool page)
{
    column = 0;
    if (page && p.pagelines > 0) {
        int64_t n = p.pagelines;
        line = int32_t(n * ((int64_t(line) + n) / n));
    } else {
        line++;
    }
    realign(pos);
    // Returns before endcolumn and endline change, so they keep the place reached on this page and
    // not the start of the next.
    if (overpage()) {
        pagefull = true;
        return;
    }
    endcolumn = 0;
    endline = line;
    used = std::max(used, line - p.firstline + 1);
}

bool TAGWALK::colourtag(size_t &q)
{
    if (t[q] == 'r')
        q++;
    if (t[q] == 'd') {
        colour = p.colour;
        q++;
    } else if (t[q] == 't') {
        q++;
        int n = charbytes(t + q);
        if (n <= 0)
            return false;
        int i = 0;
        if (n == 1) {
            switch (t[q]) {
            case '2': i = 1; break;
            case '3': i = 2; break;
            case 'u': i = 3; break;
            case 'd': i = 4; break;
            default: i = 0; break;
            }
        }
        if (drawing())
            colour = canvas->stylecolour(i);
        q += size_t(n);
    } else {
        uint32_t c = 0;
        for (int k = 0; k < 3; k++) {
            int n = charbytes(t + q);
            if (n <= 0)
                return false;
            // A digit gives 0 to 224 in steps of 32 and any other character 255, the first in the
            // lowest byte: "%c70x" gives 224, 0 and 255, that is 0xFF00E0.
            uint32_t v = isdigit07(t + q, n) ? uint32_t(t[q] - '0') * 32 : 255;
            c |= v << (8 * k);
            q += size_t(n);
        }
        colour = c;
    }
    if (t[q] == 'w') {
        if (drawing())
            colour = canvas->faded(colour);
        q++;
    }
    return true;
}

void TAGWALK::rubychar(const char *ch, int n)
{
    // Ruby columns are 4 pixels wide, hence twice the wrap width. At wrap 10 a two-byte character
    // at column 19 gives 19 + 2 - 1 = 20 and moves down, while a one-byte character still fits.
    // Ruby changes neither shown nor widest.
    if (p.wrap != 0 && anchorcolumn + n - 1 >= 2 * p.wrap) {
        anchorcolumn = 0;
        anchorline++;
    }
    if (drawing() && line >= p.firstline)
        canvas->glyph(linex() + 4 * anchorcolumn, p.y - 8 + lineheight * (anchorline - p.firstline), ch, n, colour,
                      shadow(), 4, 8);
    anchorcolumn += n;
}

void TAGWALK::counted(size_t start, const char *ch, int n, int32_t icon)
{
    // An item with nothing to show still uses up a typewriter step, but takes no cell and cannot
    // wrap.
    if (!ch) {
        shown++;
        return;
    }
    if (p.wrap != 0 && column + n - 1 >= p.wrap) {
        line++;
        column = 0;
        if (p.wrapped) {
            // start is an offset in the original text, while copy has grown by one byte per
            // earlier wrap, hence the sum. For a tag, start is its "%", so the break does not
            // split the tag.
            copy.insert(start + inserted, 1, '\n');
            inserted++;
        }
        realign(start);
    }
    if (overpage()) {
        pagefull = true;
        return;
    }
    if (drawing() && line >= p.firstline) {
        int32_t gx = linex() + 8 * column, gy = p.y + lineheight * (line - p.firstline);
        if (icon >= 0)
            icons.push_back({icon, gx, gy});
        else
            canvas->glyph(gx, gy, ch, n, colour, shadow(), 8, 16);
    }
    column += n;
    endcolumn = column;
    endline = line;
    widest = std::max(widest, column);
    used = std::max(used, line - p.firstline + 1);
    shown++;
}

TAGLAYOUT TAGWALK::run()
{
    if (p.wrapped)
        copy = t;
    if (drawing() && p.align != 1)
        half = textwidth(t, p.wrap, p.flags, p.gap);
    bool rubyon = (p.flags & TAG_RUBY) != 0;
    bool cut = false;
    while (t[pos] && !pagefull && !cut) {
        // Checked before anything is read, so tags behind the last counted item wait for the next
        // step: with limit 2, "ab%s3" stops at the "%", keeps the old speed and does not yet count
        // as finished.
        if (uint32_t(shown) >= p.limit)
            break;
        char c = t[pos];
        if (c == '\n' || c == '\r') {
            pos++;
            linebreak(c == '\r');
            continue;
        }
        size_t start = pos;
        if (c == '%') {
            char k = t[pos + 1];
            if (k == 'c') {
                size_t q = pos + 2;
                if (!colourtag(q)) {
                    cut = true;
                    break;
                }
                pos = q;
                continue;
            }
            if (k == 's') {
                size_t q = pos + 2;
                int n = charbytes(t + q);
                if (n <= 0) {
                    cut = true;
                    break;
                }
                speed = isdigit07(t + q, n) ? uint8_t(1 << (t[q] - '0')) : 1;
                pos = q + size_t(n);
                continue;
            }
            if (k == 'r') {
                size_t q = pos + 2;
                int n = charbytes(t + q);
                if (n <= 0) {
                    cut = true;
                    break;
                }
                char which = n == 1 ? t[q] : 0;
                pos = q + size_t(n);
                // With ruby on, "%rsAB%rcxy%re" puts x at pixel 0 and y at pixel 4 above "AB" and
                // counts 2 items. With ruby off it reads "AB(xy)" and counts 7, because "%rs" is
                // then an item without width.
                if (rubyon) {
                    if (which == 's') {
                        anchorcolumn = 2 * column;
                        anchorline = line;
                        anchored = true;
                    } else if (which == 'c') {
                        // Ruby with no start mark of its own sits over what follows it.
                        if (!anchored) {
                            anchorcolumn = 2 * column;
                            anchorline = line;
                        }
                        ruby = true;
                    } else {
                        ruby = false;
                        anchored = false;
                    }
                } else if (which == 's') {
                    counted(start, nullptr, 0, -1);
                } else {
                    counted(start, which == 'c' ? "(" : ")", 1, -1);
                }
                continue;
            }
            if (k == '%') {
                pos += 2;
                if (ruby)
                    rubychar("%", 1);
                else
                    counted(start, "%", 1, -1);
                continue;
            }
            if (!ruby && k == 'o' && t[pos + 2] == '[') {
                size_t q = pos + 3;
                int64_t number = -1;
                while (t[q] && t[q] != ']') {
                    // Steps by whole characters, because the second byte of a Shift-JIS character
                    // can be "]". Digits are gathered even with other characters between them.
                    int n = charbytes(t + q);
                    if (n < 0)
                        break;
                    if (n == 1 && t[q] >= '0' && t[q] <= '9')
                        number = std::min<int64_t>((number < 0 ? 0 : number) * 10 + (t[q] - '0'), 0xFFFF);
                    q += size_t(n);
                }
                if (t[q] != ']') {
                    cut = true;
                    break;
                }
                pos = q + 1;
                if (number < 0)
                    counted(start, nullptr, 0, -1);
                else
                    counted(start, fullspace, 2, int32_t(number));
                continue;
            }
        }
        int n = charbytes(t + pos);
        if (n < 0) {
            cut = true;
            break;
        }
        if (ruby) {
            rubychar(t + pos, n);
            pos += size_t(n);
            continue;
        }
        counted(start, t + pos, n, -1);
        if (!pagefull)
            pos += size_t(n);
    }
    // Only the typewriter limit leaves this false; a tag cut off by the end of the text counts as
    // finished too.
    bool finished = pagefull || cut || !t[pos];
    if (drawing())
        for (const ICONAT &i : icons)
            canvas->icon(i.number, i.x, i.y);
    if (finished) {
        if ((p.flags & TAG_ENDCURSOR) && drawing()) {
            int32_t col = endcolumn, ln = endline, h = half;
            // At wrap 20 an end column of 19 sends the cursor to the start of the next line, which
            // is taken as empty, so its half width is 0.
            if (endcolumn + 1 >= p.wrap) {
                col = 0;
                ln++;
                h = 0;
            }
            canvas->endcursor(p.x + (p.align - 1) * h + 8 * col + 8, p.y + lineheight * (ln - p.firstline) + 8,
                              (p.flags & TAG_ANIMATE) ? 1 : 0);
        }
        speed = 0;
    }
    if (p.wrapped)
        *p.wrapped = copy.c_str();
    TAGLAYOUT r;
    r.speed = speed;
    r.shown = shown;
    r.widest = widest;
    r.lines = used;
    return r;
}

} // namespace

TAGLAYOUT tagtextlayout(const char *text, const TAGPARAMS &p, STAGCANVAS *canvas)
{
    if (!text) {
        if (p.wrapped)
            p.wrapped->clear();
        return TAGLAYOUT{};
    }
    TAGWALK walk(text, p, canvas);
    return walk.run();
}

int32_t textwidth(const char *text, int32_t wrap, int flags, int8_t gap)
{
    TAGPARAMS p;
    p.wrap = wrap;
    // One line per page stops the walk at the first break or wrap. The flags affect the width:
    // without TAG_RUBY the ruby and its brackets take up cells in the line.
    p.pagelines = 1;
    p.flags = flags;
    p.gap = gap;
    return 4 * tagtextlayout(text, p, nullptr).widest;
}

TAGLAYOUT layouttext(const char *text, uint32_t limit, int32_t wrap, int32_t pagelines, int32_t firstline,
                     int flags)
{
    TAGPARAMS p;
    p.limit = limit;
    p.wrap = wrap;
    p.pagelines = pagelines;
    p.firstline = firstline;
    p.flags = flags;
    return tagtextlayout(text, p, nullptr);
}

int16_t linecount(const char *text)
{
    int n = 1;
    // A null text counts as one line, and a closing "\n" adds an empty one: "a\nb\n" gives 3. "\r"
    // and wrapping are not counted.
    for (const char *c = text; c && *c; c++)
        n += *c == '\n';
    return int16_t(n);
}
