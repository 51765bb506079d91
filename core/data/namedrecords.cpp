/*
 * Serialises the small records that larger ones are built from and fills parameter blocks with
 * their defaults. A write() appends its fields in a fixed order, and the matching read() takes
 * them in the same order through the caller's cursor, so the two have to change together. Derived
 * records run their base's part first. The battle parameters start out with negative markers, and
 * resolvemainfade() replaces those of the main fade with the map's values.
 */
#include "core/data/namedrecords.h"

#include "core/data/mapinfo.h"
#include <algorithm>

#include <cstring>

using namespace omra;

bool SEQUATION::operator==(const SEQUATION &o) const
{
    // Lengths are compared first, so memcmp stays within both buffers; it is skipped for two empty
    // ones, whose data() need not point anywhere.
    return len() == o.len() && (len() == 0 || std::memcmp(data(), o.data(), len()) == 0);
}

// ---- SNMIC / SNMICEX ----

SNMIC &SNMIC::operator=(const SNMIC &o)
{
    if (this != &o) {
        names = o.names;
        icon = o.icon;
    }
    return *this;
}

void SNMIC::write(SBUFFER &dst) const
{
    names.write(dst);
    ser::write16(dst, icon);
}

void SNMIC::read(const SBUFFER &src, uint32_t &cursor)
{
    names.read(src, cursor);
    icon = ser::read16(src, cursor);
}

SNMICEX &SNMICEX::operator=(const SNMICEX &o)
{
    if (this != &o)
        assign(o);
    return *this;
}

// Copies the named part only, so the fields a derived record adds stay as they are. operator= goes
// through here too.
void SNMICEX::assign(const SNMICEX &source)
{
    if (this == &source)
        return;
    names = source.names;
    icon = source.icon;
    text = source.text;
    equation = source.equation;
}

void SNMICEX::write(SBUFFER &dst) const
{
    SNMIC::write(dst);
    text.write(dst);
    equation.write(dst);
}

void SNMICEX::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMIC::read(src, cursor);
    text.read(src, cursor);
    equation.read(src, cursor);
}

void SMSCINFO::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    file.write(dst);
}

void SMSCINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    file.read(src, cursor);
}

// ---- SEVREF ----

void SEVREF::write(SBUFFER &dst) const
{
    ser::write16(dst, kind);
    ser::write16(dst, index);
    args.write(dst);
}

void SEVREF::read(const SBUFFER &src, uint32_t &cursor)
{
    kind = ser::read16(src, cursor);
    index = ser::read16(src, cursor);
    args.read(src, cursor);
}

// ---- SEQLIST ----

const SEQENTRY *SEQLIST::find(int16_t kind) const
{
    for (auto &e : entries)
        if (e.kind == kind)
            return &e;
    return nullptr;
}

void SEQLIST::write(SBUFFER &dst) const
{
    // The count and the loop use the same capped n, so the stored count matches the entries that
    // follow it; entries past the cap are not stored.
    size_t n = std::min(entries.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++) {
        ser::write16(dst, entries[i].kind);
        entries[i].equation.write(dst);
    }
}

void SEQLIST::read(const SBUFFER &src, uint32_t &cursor)
{
    entries.clear();
    // An entry takes at least 6 bytes: the 16-bit kind and the 4-byte length of an empty equation.
    ser::COUNTREADER c(src, cursor, 6);
    while (c.next()) {
        auto &e = entries.emplace_back();
        e.kind = ser::read16(src, cursor);
        e.equation.read(src, cursor);
    }
    c.finish();
}

// ---- parameter blocks ----

void resetcmdparams(uint8_t *block)
{
    ser::put16(block + 0, 255);
    ser::put8(block + 2, 0);
    ser::put32(block + 4, uint32_t(-1));
    ser::put16(block + 8, uint16_t(-1));
    ser::put8(block + 10, 255);
    ser::put16(block + 12, 0);
    ser::put16(block + 14, uint16_t(-1));
}

void SBTLPARAM_C::reset()
{
    // Clears the gaps between the fields too, since the setters below touch only their own bytes.
    zero();
    set16(GROUP, -5);
    // Screen transition: markers that take the default fades.
    set16(4, 253);
    set8(6, 0);
    set8(7, 0);
    set32(8, -3);
    set16(12, -3);
    set8(14, 253);
    set8(15, 0);
    set16(16, 0);
    set16(18, -3);
    // Also clears STRIKE, which is the byte at offset 20.
    set32(20, 0);
    for (size_t m : {size_t(MUSIC1), size_t(MUSIC2), size_t(MUSIC3)}) {
        set16(m, -5);
        // The mode lies 4 bytes after the music number, behind 2 reserved bytes: offsets 28, 36
        // and 44.
        set32(m + 4, 2);
    }
    set16(FADEVALUE, -10);
    set32(FADECOLOUR, -10);
    set16(DOWNEFC, -2);
}

void SBTLPARAM_C::read(const SBUFFER &src, uint32_t &cursor)
{
    // Each pair is the offset and length of a gap that holds no field, such as bytes 2-3 between
    // GROUP and TRANSITION.
    readblock(src, cursor, {{2, 2}, {26, 2}, {34, 2}, {42, 2}, {50, 2}, {58, 2}});
}

void SBTLPARAM::reset()
{
    block.reset();
    backlayers.setsingle(-5);
    frontlayers.setsingle(-5);
}

void SBTLPARAM::write(SBUFFER &dst) const
{
    block.writeblock(dst);
    backlayers.write(dst);
    frontlayers.write(dst);
    condlist.write(dst);
    battleflags.write(dst);
}

void SBTLPARAM::read(const SBUFFER &src, uint32_t &cursor)
{
    block.read(src, cursor);
    backlayers.read(src, cursor);
    frontlayers.read(src, cursor);
    condlist.read(src, cursor);
    battleflags.read(src, cursor);
}

void SBTLPARAM::resolvemainfade(const CFLDMAPINFO_C &map)
{
    // Colour and strength are resolved separately, so one may come from the map while the other
    // keeps its own value. With a strength of -10 and a btlmainfadedepth of 40 the block gets 40;
    // a strength of 12 stays 12.
    const int32_t colour = block.get32(SBTLPARAM_C::FADECOLOUR);
    const int16_t strength = block.get16(SBTLPARAM_C::FADEVALUE);
    if (colour == -10 || colour == -5)
        block.set32(SBTLPARAM_C::FADECOLOUR, colour == -10 ? map.btlmainfadecolour : map.mainfadecolour);
    if (strength == -10 || strength == -5)
        block.set16(SBTLPARAM_C::FADEVALUE, strength == -10 ? map.btlmainfadedepth : map.mainfadedepth);
}
