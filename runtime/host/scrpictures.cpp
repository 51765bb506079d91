#include "runtime/host/scrpictures.h"

#include <algorithm>
#include <cstring>

#include "core/base/numeric.h"
#include "core/base/sbuffer.h"
#include "runtime/host/pictureplayer.h"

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

namespace {

// The animation player of a record, from and back to its 40 stored bytes.
SANIPLAYER playerfrom(const uint8_t *p)
{
    SANIPLAYER a;
    a.base = uint16_t(get16(p + 0));
    a.oneshot = uint16_t(get16(p + 2));
    a.basetime = get16(p + 4);
    a.oneshottime = get16(p + 6);
    a.loopcount = get16(p + 8);
    a.baseframe = get16(p + 10);
    a.oneshotframe = get16(p + 12);
    a.actionmode = get16(p + 14);
    a.actioncounter = get16(p + 16);
    a.actionlength = get16(p + 18);
    a.action = get16(p + 20);
    a.phase = get16(p + 22);
    a.phasespeed = get16(p + 24);
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint64_t(p[32 + i]) << (8 * i);
    std::memcpy(&a.zoom, &bits, 8);
    return a;
}

void playerto(const SANIPLAYER &a, uint8_t *p)
{
    const int16_t fields[] = {int16_t(a.base), int16_t(a.oneshot), a.basetime,     a.oneshottime, a.loopcount,
                              a.baseframe,     a.oneshotframe,     a.actionmode,   a.actioncounter,
                              a.actionlength,  a.action,           a.phase,        a.phasespeed};
    for (int i = 0; i < 13; ++i)
        put16(p + 2 * i, fields[i]);
    std::memset(p + 26, 0, 6);
    uint64_t bits;
    std::memcpy(&bits, &a.zoom, 8);
    for (int i = 0; i < 8; ++i)
        p[32 + i] = uint8_t(bits >> (8 * i));
}

int16_t add16(int16_t a, int b) { return int16_t(a + b); }

} // namespace

// The picture a record shows, when it is in use and its picture exists with frames.
static SPICTURE *shownpicture(const SSCRPICTURE &r)
{
    if (r.category < 0 || r.category >= PIC_CATEGORIES)
        return nullptr;
    SPICTURE *p = piccategories[r.category].getpict(uint16_t(r.basepicture()));
    return p && p->hasframes() ? p : nullptr;
}

void SSCRPICTURES::step()
{
    for (auto &slot : slots) {
        if (!slot)
            continue;
        SSCRPICTURE &r = *slot;
        const SPICTURE *p = shownpicture(r);
        if (!p)
            continue;
        r.x += r.vx;
        r.y += r.vy;
        // The wrap takes the frame's size as it stands, in the position's 1/16-pixel units.
        if (r.wrapx)
            r.x = posmod(r.x, p->frames[0].width);
        if (r.wrapy)
            r.y = posmod(r.y, p->frames[0].height);
        if (r.dalpha)
            r.alpha = int16_t(std::clamp(r.alpha + r.dalpha, 0, 255));
        r.zoomx = add16(r.zoomx, r.dzoomx);
        r.zoomy = add16(r.zoomy, r.dzoomy);
        r.angle = add16(r.angle, r.dangle);
        SANIPLAYER a = playerfrom(r.anim);
        a.step(r.timeunits, r.category);
        playerto(a, r.anim);
    }
}
