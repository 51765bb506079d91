#include "runtime/host/scrpictures.h"

#include <cstring>

#include "core/base/sbuffer.h"

namespace {
void put16(uint8_t *p, int16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
void put32(uint8_t *p, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int16_t get16(const uint8_t *p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
int32_t get32(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
} // namespace

SSCRPICTURE::SSCRPICTURE()
{
    // An idle animation: no base picture, no one-shot, no action, zoom 1.0.
    std::memset(anim, 0, sizeof anim);
    put16(anim + 0, -1);
    put16(anim + 2, -2);
    put16(anim + 20, -1);
    const double one = 1.0;
    uint64_t bits;
    std::memcpy(&bits, &one, 8);
    for (int i = 0; i < 8; ++i)
        anim[32 + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void SSCRPICTURE::setbasepicture(int16_t id) { put16(anim, id); }

void SSCRPICTURE::tobytes(uint8_t *p) const
{
    std::memset(p, 0, SIZE);
    put32(p + 4, x);
    put32(p + 8, y);
    put16(p + 12, vx);
    put16(p + 14, vy);
    put16(p + 16, alpha);
    p[18] = static_cast<uint8_t>(dalpha);
    put16(p + 20, zoomx);
    put16(p + 22, zoomy);
    put16(p + 24, dzoomx);
    put16(p + 26, dzoomy);
    put16(p + 28, angle);
    put16(p + 30, dangle);
    p[32] = wrapx;
    p[33] = wrapy;
    put16(p + 34, category);
    std::memcpy(p + 40, anim, sizeof anim);
    put16(p + 80, static_cast<int16_t>(timeunits));
}

void SSCRPICTURE::frombytes(const uint8_t *p)
{
    x = get32(p + 4);
    y = get32(p + 8);
    vx = get16(p + 12);
    vy = get16(p + 14);
    alpha = get16(p + 16);
    dalpha = static_cast<int8_t>(p[18]);
    zoomx = get16(p + 20);
    zoomy = get16(p + 22);
    dzoomx = get16(p + 24);
    dzoomy = get16(p + 26);
    angle = get16(p + 28);
    dangle = get16(p + 30);
    wrapx = p[32];
    wrapy = p[33];
    category = get16(p + 34);
    std::memcpy(anim, p + 40, sizeof anim);
    timeunits = static_cast<uint16_t>(get16(p + 80));
}

SSCRPICTURE *SSCRPICTURES::create(int n)
{
    if (n < 0 || n > 0x7FFE)
        return nullptr;
    if (n >= count())
        slots.resize(n + 1);
    if (!slots[n])
        slots[n] = std::make_unique<SSCRPICTURE>();
    return slots[n].get();
}

int SSCRPICTURES::trim()
{
    int keep = 0;
    for (int i = count() - 1; i >= 0; --i)
        if (slots[i] && slots[i]->category >= 0 && slots[i]->basepicture() >= 0) {
            keep = i + 1;
            break;
        }
    slots.resize(keep);
    return keep;
}

void SSCRPICTURES::write(SBUFFER &target) const
{
    SBUFFER block;
    block.adddata(static_cast<uint32_t>(count()), 2);
    for (const auto &slot : slots)
        block.adddata(slot ? 1 : 0, 4);
    uint8_t raw[SSCRPICTURE::SIZE];
    for (const auto &slot : slots)
        if (slot) {
            slot->tobytes(raw);
            block.addbytes(raw, sizeof raw);
        }
    block.write(target);
}

void SSCRPICTURES::read(const SBUFFER &source, uint32_t &cursor)
{
    clear();
    SBUFFER block;
    block.read(source, cursor);
    uint32_t at = 0;
    if (block.len() < 2)
        return;
    uint32_t n = block.readdata(2, at);
    if (n > 0x7FFF || (block.len() - at) / 4 < n)
        return;
    std::vector<uint32_t> present(n);
    for (auto &p : present)
        p = block.readdata(4, at);
    slots.resize(n);
    uint8_t raw[SSCRPICTURE::SIZE];
    for (uint32_t i = 0; i < n; ++i) {
        if (!present[i])
            continue;
        if (block.len() - at < SSCRPICTURE::SIZE)
            break;
        block.readdata2(raw, sizeof raw, at);
        create(static_cast<int>(i))->frombytes(raw);
    }
}
