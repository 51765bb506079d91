#include "runtime/host/winstyle.h"

#include "runtime/host/basesettings.h"

void SWINSTYLE::headfrombytes(const uint8_t *p)
{
    for (int i = 0; i < 6; ++i)
        colour[i] = static_cast<uint32_t>(p[4 * i]) | (static_cast<uint32_t>(p[4 * i + 1]) << 8) |
                    (static_cast<uint32_t>(p[4 * i + 2]) << 16) | (static_cast<uint32_t>(p[4 * i + 3]) << 24);
    greyalpha = static_cast<int8_t>(p[24]);
    tiling = static_cast<int8_t>(p[25]);
    auto u16 = [p](int o) { return static_cast<uint16_t>(p[o] | (p[o + 1] << 8)); };
    for (int i = 0; i < 3; ++i)
        cursor[i] = u16(26 + 2 * i);
    frame = u16(32);
    background = u16(34);
}

void SWINSTYLE::headtobytes(uint8_t *p) const
{
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 4; ++b)
            p[4 * i + b] = static_cast<uint8_t>(colour[i] >> (8 * b));
    p[24] = static_cast<uint8_t>(greyalpha);
    p[25] = static_cast<uint8_t>(tiling);
    auto w16 = [p](int o, uint16_t v) {
        p[o] = static_cast<uint8_t>(v);
        p[o + 1] = static_cast<uint8_t>(v >> 8);
    };
    for (int i = 0; i < 3; ++i)
        w16(26 + 2 * i, cursor[i]);
    w16(32, frame);
    w16(34, background);
}

void SWINSTYLE::copy(const SWINSTYLE &s)
{
    uint8_t head[HEADSIZE];
    s.headtobytes(head);
    copyhead(head);
}

void SWINSTYLE::copyhead(const uint8_t *head)
{
    headfrombytes(head);
    loadskin();
    loadcursors();
}

// The pictures behind the ids are resolved by the display's part of the style.
void SWINSTYLE::loadcursors() {}
void SWINSTYLE::loadskin() {}
void SWINSTYLE::tick() {}

uint32_t SWINSTYLE::blendcolour(uint32_t c) const
{
    uint32_t a = static_cast<uint8_t>(greyalpha);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t base = (colour[5] >> shift) & 0xFF;
        uint32_t top = (c >> shift) & 0xFF;
        out |= ((base * a + top * (255 - a)) / 255) << shift;
    }
    return out;
}

SWINSTYLE defaultwinstyle()
{
    SWINSTYLE s;
    s.copyhead(baseblock() + BASE_WINSTYLE);
    return s;
}
