/*
 * Converts party, enemy-group and visual-effect records to and from their stored bytes. Fixed-size
 * entries use put() and get() at set offsets inside SIZE bytes, while whole records write their
 * named part, then their blocks and lists, one after another. Offsets and order are the data
 * format: both halves of a pair have to agree, and changing them makes existing data unreadable.
 */
#include "core/data/partyrecords.h"

using namespace omra;

void SFORMSLOT::put(uint8_t *p) const
{
    ser::put16(p, uint16_t(x));
    ser::put16(p + 2, uint16_t(y));
    ser::put16(p + 4, uint16_t(placea));
    ser::put16(p + 6, uint16_t(placeb));
    ser::put16(p + 8, uint16_t(member));
}

void SFORMSLOT::get(const uint8_t *p)
{
    x = ser::get16(p);
    y = ser::get16(p + 2);
    placea = ser::get16(p + 4);
    placeb = ser::get16(p + 6);
    member = ser::get16(p + 8);
}

void SFORMATION::read(const SBUFFER &src, uint32_t &cursor)
{
    SFLATARRAY<SFORMSLOT>::read(src, cursor);
    if (items.empty())
        items.assign(1, SFORMSLOT{0, 0, 0, 0, 0});
}

void SPARTY::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    partyc.writeblock(dst);
    formation.write(dst);
    bag.write(dst);
}

void SPARTY::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    partyc.readblock(src, cursor);
    formation.read(src, cursor);
    bag.read(src, cursor);
}

// Members -1, -1, 6 give leader 2. With no member at all the leader is slot 0, although that slot
// is empty or absent.
void SPARTY::resetleader()
{
    int leader = 0;
    for (int i = 0; i < formation.count(); i++) {
        if (formation[i].member >= 0) {
            leader = i;
            break;
        }
    }
    partyc.set16(SPARTY_C::LEADER, leader);
}

void SENEMYENTRY::put(uint8_t *p) const
{
    ser::put16(p, uint16_t(x));
    ser::put16(p + 2, uint16_t(y));
    ser::put16(p + 4, uint16_t(gdpos));
    ser::put16(p + 6, uint16_t(subgrp));
    ser::put16(p + 8, uint16_t(kind));
    ser::put16(p + 10, uint16_t(id));
    // q takes one byte; byte 13 belongs to no field and is not written here, so downefc starts at
    // 14 and ends the 16 bytes.
    ser::put8(p + 12, q);
    ser::put16(p + 14, uint16_t(downefc));
}

void SENEMYENTRY::get(const uint8_t *p)
{
    x = ser::get16(p);
    y = ser::get16(p + 2);
    gdpos = ser::get16(p + 4);
    subgrp = ser::get16(p + 6);
    kind = ser::get16(p + 8);
    id = ser::get16(p + 10);
    q = p[12];
    downefc = ser::get16(p + 14);
}

void SENEMYGROUP::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    enemies.write(dst);
    event1.write(dst);
    event2.write(dst);
}

void SENEMYGROUP::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    enemies.read(src, cursor);
    event1.read(src, cursor);
    event2.read(src, cursor);
}

void SSUBEFFECT::put(uint8_t *p) const
{
    ser::put16(p, uint16_t(effect));
    ser::put16(p + 2, uint16_t(start));
    ser::put16(p + 4, uint16_t(end));
    ser::put16(p + 6, uint16_t(layer));
}

void SSUBEFFECT::get(const uint8_t *p)
{
    effect = ser::get16(p);
    start = ser::get16(p + 2);
    end = ser::get16(p + 4);
    layer = ser::get16(p + 6);
}

void SEFCLOAD::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    efcc.writeblock(dst);
    subeffects.write(dst);
}

void SEFCLOAD::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    // Calls the block's own read(), which passes the gaps between its fields to readblock();
    // writing needs no such list.
    efcc.read(src, cursor);
    subeffects.read(src, cursor);
}
