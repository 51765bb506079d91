/*
 * Keeps pictures in numbered slots, advances and draws them, and turns them into a save block and
 * back. A slot may be empty, and gaps are kept through trimming and saving so that each record
 * stays under its number. Stepping and drawing both pass over a record whose picture cannot be
 * shown, so such a record also stands still. The animation state lives as bytes in the record and
 * is unpacked into a player for each use.
 */
#include "runtime/host/scrpictures.h"

#include <algorithm>

#include "core/base/fieldlist.h"
#include "core/base/numeric.h"
#include "core/base/sbuffer.h"
#include "runtime/host/pictureplayer.h"

SSCRPICTURE *SSCRPICTURES::create(int n)
{
    // The highest slot is 0x7FFE, so the count never passes 0x7FFF, the most that read accepts.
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
    // Searches from the end: with six slots and records in use at 0 and 3, four slots remain, the
    // empty ones between included.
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
    // Records follow each other without gaps; the presence words tell read which slots they belong
    // to.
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
    // The presence words must fit before anything is allocated: a 10-byte block has room for (10 -
    // 2) / 4 = 2, so a count of 3 leaves the list empty.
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
        // Slots from here on stay empty, but the count remains n.
        if (block.len() - at < SSCRPICTURE::SIZE)
            break;
        block.readdata2(raw, sizeof raw, at);
        create(static_cast<int>(i))->frombytes(raw);
    }
}

namespace {

// The animation player of a record in its 40 stored bytes.
template <class SELF, class IO> void playerfields(SELF &a, IO &io)
{
    // One offset list serves both reading and writing, so the two directions cannot drift apart.
    io(0, a.base);
    io(2, a.oneshot);
    io(4, a.basetime);
    io(6, a.oneshottime);
    io(8, a.loopcount);
    io(10, a.baseframe);
    io(12, a.oneshotframe);
    io(14, a.actionmode);
    io(16, a.actioncounter);
    io(18, a.actionlength);
    io(20, a.action);
    io(22, a.phase);
    io(24, a.phasespeed);
    io(32, a.zoom);
}

} // namespace

SANIPLAYER playerfrom(const uint8_t *p)
{
    SANIPLAYER a;
    omra::FIELDREADER io(p, SSCRPICTURE::ANIMSIZE);
    playerfields(a, io);
    return a;
}

void playerto(const SANIPLAYER &a, uint8_t *p)
{
    omra::FIELDWRITER io(p, SSCRPICTURE::ANIMSIZE);
    playerfields(a, io);
}

namespace {

// The sum is formed as int and cut to 16 bits: 32767 + 1 gives -32768.
int16_t add16(int16_t a, int b) { return int16_t(a + b); }

} // namespace

// The picture a record shows, when it is in use and its picture exists with frames.
static SPICTURE *shownpicture(const SSCRPICTURE &r)
{
    // The range check must come before the category is used as an index.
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
        // The stepped player is a copy, so it has to be packed back or the animation would not
        // advance.
        SANIPLAYER a = playerfrom(r.anim);
        a.step(r.timeunits, r.category);
        playerto(a, r.anim);
    }
}

void SSCRPICTURES::draw() const
{
    const SRECT &a = screenrect;
    for (const auto &slot : slots) {
        if (!slot)
            continue;
        const SSCRPICTURE &r = *slot;
        const SPICTURE *p = shownpicture(r);
        if (!p || r.alpha == 0 || r.zoomx == 0 || r.zoomy == 0)
            continue;
        // The zoom keeps the unscaled box centred where it was.
        const int32_t w = p->frames[0].width, h = p->frames[0].height;
        // A width of 100 at zoom 1500 gives 150, and the box then starts (150 - 100) / 2 = 25
        // pixels further left.
        const int32_t sw = r.zoomx == 1000 ? w : ceildiv(w * r.zoomx, 1000);
        const int32_t sh = r.zoomy == 1000 ? h : ceildiv(h * r.zoomy, 1000);
        const SANIPLAYER an = playerfrom(r.anim);
        p->draw(0, posmod(an.baseframe, p->framesperdir), r.x / 16 + a.left - (sw - w) / 2,
                r.y / 16 + a.top - (sh - h) / 2, 0, 0, 0, r.zoomx / 1000.0, r.zoomy / 1000.0,
                std::clamp(int(r.alpha), 0, 255), 0, r.angle, 0, &a);
    }
}
