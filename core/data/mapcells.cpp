/*
 * Converts map positions and event cells to and from the byte stream. The plain numbers of a
 * struct are listed once, with their byte offsets, in its fields template, which serves both toraw
 * and fromraw. The list writes a count and then its cells; each cell writes its position part, its
 * own plain block and its lists, and reading repeats that order with one shared cursor.
 */
#include "core/data/mapcells.h"

#include "core/base/fieldlist.h"
#include "core/data/serial.h"

#include <algorithm>
#include <cstring>

template <class SELF, class IO> void SPOSINFO0_C::fields(SELF &r, IO &io)
{
    io(0, r.flags);
    io(1, r.priority);
    io(2, r.height);
}

void SPOSINFO0_C::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SPOSINFO0_C::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

void SPOSINFO0::write(SBUFFER &target) const
{
    uint8_t raw[SPOSINFO0_C::size];
    pos.toraw(raw);
    target.addbytes(raw, sizeof raw);
    regions.write(target);
    event.write(target);
}

void SPOSINFO0::read(const SBUFFER &source, uint32_t &cursor)
{
    // Starts zeroed, so any byte the read leaves untouched counts as 0.
    uint8_t raw[SPOSINFO0_C::size] = {};
    source.readdata2(raw, sizeof raw, cursor);
    pos.fromraw(raw);
    regions.read(source, cursor);
    event.read(source, cursor);
}

// The offsets are the stored layout; blh is a single byte at 10, so byte 11 belongs to no field.
template <class SELF, class IO> void SMAPCELL_C::fields(SELF &r, IO &io)
{
    io(0, r.encount);
    io(2, r.ani);
    io(4, r.ans);
    io(6, r.anw);
    io(8, r.bdtype);
    io(10, r.blh);
}

void SMAPCELL_C::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SMAPCELL_C::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

void SMAPCELL::write(SBUFFER &target) const
{
    SPOSINFO0::write(target);
    uint8_t raw[SMAPCELL_C::size];
    cell.toraw(raw);
    target.addbytes(raw, sizeof raw);
    pictures.write(target);
    enemygroups.write(target);
    groupref.write(target);
    conds.write(target);
    battlefields.write(target);
    battlefieldref.write(target);
    bdmodes.write(target);
}

void SMAPCELL::read(const SBUFFER &source, uint32_t &cursor)
{
    SPOSINFO0::read(source, cursor);
    uint8_t raw[SMAPCELL_C::size] = {};
    source.readdata2(raw, sizeof raw, cursor);
    cell.fromraw(raw);
    pictures.read(source, cursor);
    enemygroups.read(source, cursor);
    groupref.read(source, cursor);
    conds.read(source, cursor);
    battlefields.read(source, cursor);
    battlefieldref.read(source, cursor);
    bdmodes.read(source, cursor);
}

// Clamped before the cast, because a negative n turned into size_t would ask for an enormous
// vector.
void SMAPCELLLIST::resize(int n) { cells.resize((size_t)std::clamp<int>(n, 0, (int)omra::ser::MAXCOUNT)); }

void SMAPCELLLIST::write(SBUFFER &target) const
{
    omra::ser::writecount(target, cells.size());
    for (size_t i = 0; i < cells.size() && i < omra::ser::MAXCOUNT; ++i)
        cells[i].write(target);
}

void SMAPCELLLIST::read(const SBUFFER &source, uint32_t &cursor)
{
    // SMAPCELL::minsize is 38 here: 12 for the position part, 12 for the plain block and 2 for
    // each of the seven lists.
    omra::ser::COUNTREADER c(source, cursor, SMAPCELL::minsize);
    cells.clear();
    while (c.next())
        cells.emplace_back().read(source, cursor);
    c.finish();
}
