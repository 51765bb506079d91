#include "runtime/host/winstyle.h"

#include "runtime/host/basesettings.h"

SWINSTYLE::SWINSTYLE()
{
    for (auto &c : head.colours)
        c = -2;
    head.greyalpha = -2;
    head.tiling = -2;
    for (auto &c : head.cursors)
        c = -2;
    head.frame = -2;
    head.background = -2;
}

void SWINSTYLE::copy(const SWINSTYLE &s) { copyhead(s.head); }

void SWINSTYLE::copyhead(const SWINSTYLEHEAD &source)
{
    head = source;
    loadskin();
    loadcursors();
}

// The pictures behind the ids are resolved by the display's part of the style.
void SWINSTYLE::loadcursors() {}
void SWINSTYLE::loadskin() {}
void SWINSTYLE::tick() {}

uint32_t SWINSTYLE::blendcolour(uint32_t c) const
{
    uint32_t a = static_cast<uint8_t>(head.greyalpha);
    uint32_t base = static_cast<uint32_t>(head.colours[5]);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t b = (base >> shift) & 0xFF;
        uint32_t t = (c >> shift) & 0xFF;
        out |= ((b * a + t * (255 - a)) / 255) << shift;
    }
    return out;
}

SWINSTYLE defaultwinstyle()
{
    SWINSTYLE s;
    s.copyhead(basesettings().winstyle);
    return s;
}
