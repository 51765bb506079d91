/*
 * Saves and loads the info records of the game database as one unbroken byte stream: the
 * named-record base first, then each class's own members. Nothing written here names a field, so
 * each read takes the members in exactly the order its write put them, moving the shared cursor
 * past each one. Optional parts are announced by presence words and repeated ones by a count. An
 * item builds its parts from those words, and a condition nests a list of passive effects that
 * write and read themselves.
 */
#include "core/data/infoclasses.h"

#include <algorithm>

using namespace omra;

void SACTINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    ids.write(dst);
}

void SACTINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    ids.read(src, cursor);
}

void SCDPINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    cdpc.writeblock(dst);
}

void SCDPINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    cdpc.readblock(src, cursor);
}

void SDOWNEFC::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    downc.writeblock(dst);
}

void SDOWNEFC::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    downc.readblock(src, cursor);
}

void SDTPINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    // Stored in 16 bits, so the -1 of a type without a dictionary set comes back unchanged.
    ser::write16(dst, dictslot);
}

void SDTPINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    dictslot = ser::read16(src, cursor);
}

void SELEMINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    elemc.writeblock(dst);
}

void SELEMINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    elemc.readblock(src, cursor);
}

void SSTATINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    statinfoc.writeblock(dst);
}

void SSTATINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    statinfoc.readblock(src, cursor);
}

void SJTYPE::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    jtypec.writeblock(dst);
    // A complete named record of its own, stored after the 2-byte block and not merged with the
    // base part.
    second.write(dst);
}

void SJTYPE::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    jtypec.readblock(src, cursor);
    second.read(src, cursor);
}

void SJOBINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    stats.write(dst);
    ids.write(dst);
}

void SJOBINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    stats.read(src, cursor);
    ids.read(src, cursor);
}

// ---- items ----

void SITEMEQUIP::write(SBUFFER &dst) const
{
    // The slots go first although jobsets is declared first; read depends on this order.
    slots.write(dst);
    jobsets.write(dst);
    stats.write(dst);
}

void SITEMEQUIP::read(const SBUFFER &src, uint32_t &cursor)
{
    slots.read(src, cursor);
    jobsets.read(src, cursor);
    stats.read(src, cursor);
}

void SITEMINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    itemc.writeblock(dst);
    // Both presence words precede both parts: an item with only an equipment part stores 0, then
    // 1, then that part.
    ser::write32(dst, effect ? 1 : 0);
    ser::write32(dst, equip ? 1 : 0);
    if (effect)
        effect->write(dst);
    if (equip)
        equip->write(dst);
}

void SITEMINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    itemc.readblock(src, cursor);
    bool haseffect = ser::read32(src, cursor) != 0;
    bool hasequip = ser::read32(src, cursor) != 0;
    // Parts kept from an earlier read are dropped, so a stored item without a part ends with a
    // null pointer.
    effect.reset();
    equip.reset();
    if (haseffect) {
        effect.reset(new SSKILLINFO0);
        effect->read(src, cursor);
    }
    if (hasequip) {
        equip.reset(new SITEMEQUIP);
        equip->read(src, cursor);
    }
}

// ---- conditions ----

void SRECOIL::put(uint8_t *p) const
{
    ser::put16(p, uint16_t(cdp1));
    ser::put16(p + 2, uint16_t(cdp2));
    ser::put32(p + 4, uint32_t(value));
}

void SRECOIL::get(const uint8_t *p)
{
    cdp1 = ser::get16(p);
    cdp2 = ser::get16(p + 2);
    value = ser::get32(p + 4);
}

void SPASSIVE::reset()
{
    passc.zero();
    // Zeroing alone would leave skill id 0 at both places; -1 in SKILL (2) and FIELDSKILL (6)
    // means none.
    passc.set16(2, -1);
    passc.set16(6, -1);
    elements.clear();
    recoil1.clear();
    recoil2.clear();
}

void SPASSIVE::write(SBUFFER &dst) const
{
    passc.writeblock(dst);
    elements.write(dst);
    recoil1.write(dst);
    recoil2.write(dst);
}

void SPASSIVE::read(const SBUFFER &src, uint32_t &cursor)
{
    passc.readblock(src, cursor);
    elements.read(src, cursor);
    recoil1.read(src, cursor);
    recoil2.read(src, cursor);
}

void SPASSIVELIST::resize(int n)
{
    // Growing adds entries in their reset state, shrinking drops them from the end, and a negative
    // n empties the list.
    if (n < 0)
        n = 0;
    if (size_t(n) > ser::MAXCOUNT)
        n = int(ser::MAXCOUNT);
    entries.resize(size_t(n));
}

void SPASSIVELIST::append(const SPASSIVELIST &o)
{
    // The copy is needed because o may be this very list, and pushing into entries while walking
    // it would invalidate the loop. Once MAXCOUNT is reached, the remaining copies are silently
    // dropped.
    std::vector<SPASSIVE> copies = o.entries;
    for (SPASSIVE &e : copies)
        if (entries.size() < ser::MAXCOUNT)
            entries.push_back(std::move(e));
}

void SPASSIVELIST::write(SBUFFER &dst) const
{
    size_t n = std::min(entries.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++)
        entries[i].write(dst);
}

void SPASSIVELIST::read(const SBUFFER &src, uint32_t &cursor)
{
    // The least one entry can take: the 12-byte block plus 2 bytes for each of its three lists, 18
    // in all.
    ser::COUNTREADER c(src, cursor, 12 + 2 + 2 + 2);
    int n = 0;
    while (c.next()) {
        // Old entries are overwritten in place and new ones added only past the old end. With 5
        // old entries and 3 stored, the first three are read anew and the resize below removes the
        // other two.
        if (size_t(n) == entries.size())
            entries.emplace_back();
        entries[size_t(n++)].read(src, cursor);
    }
    resize(n);
    c.finish();
}

// The stored order is not the order of declaration: statmult, t1 to t3 and the passives come
// before ida and condtable. A new member needs the same place here and in read.
void SCONDINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    condc.writeblock(dst);
    statmult.write(dst);
    t1.write(dst);
    t2.write(dst);
    t3.write(dst);
    passives.write(dst);
    ida.write(dst);
    condtable.write(dst);
    idb.write(dst);
    pairs.write(dst);
    event.write(dst);
}

void SCONDINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    condc.readblock(src, cursor);
    statmult.read(src, cursor);
    t1.read(src, cursor);
    t2.read(src, cursor);
    t3.read(src, cursor);
    passives.read(src, cursor);
    ida.read(src, cursor);
    condtable.read(src, cursor);
    idb.read(src, cursor);
    pairs.read(src, cursor);
    event.read(src, cursor);
}
