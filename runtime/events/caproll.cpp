/*
 * Splits a text into lines and scrolls them upwards, a slot at a time. The step moves offset and
 * current, and the draw places the newest line and those before it from these two values alone.
 * After the last line has come to rest, a key ends the task.
 */
#include "runtime/events/caproll.h"

#include <cstring>

#include "runtime/host/glyph.h"
#include "runtime/host/host.h"

CCAPROLL::CCAPROLL(CESSENCE *parent, const char *text, int32_t colour, int32_t outline, int16_t fontsize,
                   int16_t wait, int16_t lines, int16_t speed)
    : CESSENCE(parent), fontsize(fontsize), wait(wait), lines(lines), speed(speed), colour(colour), outline(outline)
{
    if (text && *text) {
        // A newline at the very end leaves one more, empty line: "a\n" gives "a" and "".
        const char *p = text;
        for (;;) {
            const char *n = std::strstr(p, "\n");
            if (!n) {
                textlines.emplace_back(p);
                break;
            }
            textlines.emplace_back(p, size_t(n - p));
            p = n + 1;
        }
    }
}

int CCAPROLL::slotheight() const
{
    int h = screenrect.height() + 2 * fontsize;
    return h / (lines > 0 ? lines : 1);
}

// The remainder is carried into the next slot to keep the motion even: with a slot of 64 and speed
// 5, offset 65 becomes 1 on the next line. The key is asked for only when neither scrolling branch
// applies, which for an empty text is at once.
int CCAPROLL::step()
{
    int H = screenrect.height() + 2 * fontsize, S = slotheight();
    int n = int(textlines.size());
    int centre = (screenrect.top + screenrect.bottom) / 2;
    if (current < n - 1 && offset < H) {
        offset = int16_t(offset + speed);
        if (S > 0 && offset >= S) {
            ++current;
            offset = int16_t(offset % S);
        }
    } else if (n > 0 && current == n - 1 && (offset < centre + fontsize || offset + S <= H)) {
        offset = int16_t(offset + speed);
    } else if (advancekey()) {
        finish();
    }
    return 1;
}

void CCAPROLL::draw()
{
    int S = slotheight(), n = int(textlines.size());
    int centre = (screenrect.top + screenrect.bottom) / 2;
    int mid = (screenrect.left + screenrect.right) / 2;
    for (int i = 0; i < lines && current - i >= 0; ++i) {
        int line = current - i;
        if (line >= n)
            continue;
        const SSTR &t = textlines[size_t(line)];
        if (!t.notempty())
            continue; // an empty line draws nothing
        int y = screenrect.bottom - S * i - offset;
        // The last line stops here while offset still grows, so the lines before it go on moving
        // up.
        if (line == n - 1 && y < centre - fontsize)
            y = centre - fontsize;
        // Each byte counts as one fontsize wide: four bytes at size 16 start 32 left of the
        // middle.
        int x = mid - int(std::strlen(t.c_str())) * fontsize / 2;
        drawtext(x, y, t.c_str(), colour, outline, fontsize, 2 * fontsize, systemface, 2);
    }
}
