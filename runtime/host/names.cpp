/*
 * Measures and draws a record's name, taking a negative icon number as no icon in both; the 2
 * cells namewidth adds match the 16 pixels drawname moves the text, so change them together.
 */
#include "runtime/host/names.h"

#include "core/data/namedrecords.h"
#include "runtime/host/glyph.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/picture.h"

namespace {
bool hasicon(const SNMIC &r) { return r.icon >= 0; }
} // namespace

int32_t namewidth(const SNMIC &record)
{
    return int32_t(record.getname().length()) + (hasicon(record) ? 2 : 0);
}

void drawname(const SNMIC &record, int32_t x, int32_t y, int32_t colour, int32_t shadow)
{
    if (hasicon(record)) {
        piccategories[PIC_ICON].drawpict(record.icon, 0, 0, x, y, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
        x += 16;
    }
    SSTR name = record.getname();
    drawtext(x, y, name.c_str(), colour, shadow, 8, 16, systemface, 1);
}
