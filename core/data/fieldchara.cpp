/*
 * Converts field characters between their members and their stored form. SFCHLOAD_C::fields gives
 * each member its byte offset in the raw block, and both toraw and fromraw run it, so the two
 * directions cannot drift apart. SFCHLOAD puts the position part before that block and the
 * movement regions and picture set behind it, and SFCHARALIST repeats this for each character
 * after a count.
 */
#include "core/data/fieldchara.h"

#include "core/base/fieldlist.h"
#include "core/data/serial.h"

#include <algorithm>
#include <cstring>

// The offsets are the stored layout and must not shift when members are added. Gaps such as byte 5
// and bytes 34 to 39, ahead of the double at 40, belong to no member.
template <class SELF, class IO> void SFCHLOAD_C::fields(SELF &r, IO &io)
{
    io(0, r.x);
    io(2, r.y);
    io(4, r.dir);
    io(6, r.map);
    io(8, r.picture);
    io(10, r.oneshot);
    io(12, r.basetime);
    io(14, r.oneshottime);
    io(16, r.loopcount);
    io(18, r.baseframe);
    io(20, r.oneshotframe);
    io(22, r.actionmode);
    io(24, r.actioncounter);
    io(26, r.actionlength);
    io(28, r.action);
    io(30, r.blinkphase);
    io(32, r.phasespeed);
    io(40, r.zoom);
    io(48, r.id);
    io(50, r.width);
    io(51, r.height);
    io(52, r.partypos);
    io(54, r.member);
    io(56, r.flags);
    io(58, r.mvpat);
    io(60, r.leader);
    io(62, r.carrier);
    io(64, r.visible);
    io(68, r.pc);
    io(72, r.wait);
    io(74, r.subx);
    io(76, r.suby);
    io(78, r.z);
    io(80, r.stepspeed);
    io(82, r.vspeed);
    io(84, r.tmpmvpat);
    io(88, r.tmppc);
    io(92, r.lastmove);
    io(93, r.hurried);
    io(94, r.speed);
    io(96, r.gravity);
    io(98, r.noencounter);
    io(99, r.nostepeffects);
    // The music set has the rest of the block, bytes 100 to 111.
    io.sub(100, r.music);
}

void SFCHLOAD_C::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SFCHLOAD_C::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

void SFCHLOAD::write(SBUFFER &target) const
{
    SPOSINFO0::write(target);
    uint8_t raw[SFCHLOAD_C::size];
    chara.toraw(raw);
    target.addbytes(raw, sizeof raw);
    moveregions.write(target);
    pictures.write(target);
}

void SFCHLOAD::read(const SBUFFER &source, uint32_t &cursor)
{
    SPOSINFO0::read(source, cursor);
    uint8_t raw[SFCHLOAD_C::size];
    SFCHLOAD_C().toraw(raw); // a short block keeps the defaults where nothing was read
    source.readdata2(raw, sizeof raw, cursor);
    chara.fromraw(raw);
    moveregions.read(source, cursor);
    pictures.read(source, cursor);
}

bool SFCHLOAD::operator==(const SFCHLOAD &other) const
{
    // What CFCHARA adds, such as field, index and the forced move, takes no part in the
    // comparison.
    return SPOSINFO0::operator==(other) && chara == other.chara && moveregions == other.moveregions &&
           pictures == other.pictures;
}

// A negative n empties the list and one above MAXCOUNT is cut to it.
void SFCHARALIST::resize(int n) { charas.resize((size_t)std::clamp<int>(n, 0, (int)omra::ser::MAXCOUNT)); }

void SFCHARALIST::write(SBUFFER &target) const
{
    omra::ser::writecount(target, charas.size());
    for (size_t i = 0; i < charas.size() && i < omra::ser::MAXCOUNT; ++i)
        charas[i].write(target);
}

void SFCHARALIST::read(const SBUFFER &source, uint32_t &cursor)
{
    omra::ser::COUNTREADER c(source, cursor, SFCHLOAD::minsize);
    charas.clear();
    // Only the stored part is filled: each new character keeps a null field and index -1.
    while (c.next())
        charas.emplace_back().read(source, cursor);
    c.finish();
}
