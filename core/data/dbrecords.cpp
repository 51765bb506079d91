/*
 * Turns job-mixing entries, damage-equation sets and usable-when records into bytes and back. Each
 * read mirrors its write field by field, because nothing in the stream labels a field and only the
 * cursor says what comes next; a change of order on one side needs the same change on the other.
 * The list classes write a count of at most MAXCOUNT and then that many records. They read them
 * back through a COUNTREADER, which is given the smallest size that one record can have.
 */
#include "core/data/dbrecords.h"

#include <algorithm>

#include <cstring>

using namespace omra;

void SJOBMIX::write(SBUFFER &dst) const
{
    // The value stands before the inherited stat block. The qualified call below is needed: a
    // plain write(dst) would call this method again.
    ser::write16(dst, mixvalue);
    SJSKSTAT::write(dst);
    sets1.write(dst);
    sets2.write(dst);
    condition.write(dst);
}

void SJOBMIX::read(const SBUFFER &src, uint32_t &cursor)
{
    mixvalue = ser::read16(src, cursor);
    SJSKSTAT::read(src, cursor);
    sets1.read(src, cursor);
    sets2.read(src, cursor);
    condition.read(src, cursor);
}

void CJOBMIXER::write(SBUFFER &dst) const
{
    // The capped n drives both the count and the loop, so a longer list loses its tail but the
    // stream stays in step.
    size_t n = std::min(entries.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++)
        entries[i].write(dst);
}

void CJOBMIXER::read(const SBUFFER &src, uint32_t &cursor)
{
    entries.clear();
    // Smallest entry: the value, an empty stat block, two empty arrays and an empty block.
    ser::COUNTREADER c(src, cursor, 2 + 60 + 2 + 2 + 4);
    while (c.next())
        entries.emplace_back().read(src, cursor);
    c.finish();
}

const SDMGEQ *SDMGEQSET::slot(int n) const
{
    // This is the slot numbering, not the stored order: critical is slot 0 here but the ninth
    // equation in write and read.
    const SDMGEQ *slots[13] = {&critical,          &anticritical,   &antiblock,      &block,
                               &conddefence,       &attack[0],      &attack[1],      &antiattack[0],
                               &antiattack[1],     &penetration[0], &penetration[1], &antipenetration[0],
                               &antipenetration[1]};
    return n >= 0 && n < 13 ? slots[n] : nullptr;
}

void SDMGEQSET::setname(const char *text)
{
    // All 25 bytes are zeroed and at most 24 are copied, so a long text, which strncpy leaves
    // without a terminator, still ends in a 0.
    std::memset(name, 0, sizeof name);
    if (text)
        std::strncpy(name, text, NAMELEN);
}

void SDMGEQSET::write(SBUFFER &dst) const
{
    dst.addstring(name);
    // Each equation is stored next to its counterpart, unlike the member order. The table in read
    // must list the same sequence.
    const SDMGEQ *order[] = {&attack[0],          &antiattack[0],  &attack[1],          &antiattack[1], &penetration[0],
                             &antipenetration[0], &penetration[1], &antipenetration[1], &critical,      &anticritical,
                             &antiblock,          &block,          &conddefence};
    for (const SDMGEQ *e : order)
        e->write(dst);
}

void SDMGEQSET::read(const SBUFFER &src, uint32_t &cursor)
{
    setname(src.readstring(cursor));
    SDMGEQ *order[] = {&attack[0],          &antiattack[0],  &attack[1],          &antiattack[1], &penetration[0],
                       &antipenetration[0], &penetration[1], &antipenetration[1], &critical,      &anticritical,
                       &antiblock,          &block,          &conddefence};
    for (SDMGEQ *e : order)
        e->read(src, cursor);
}

void SDMGEQSETARRAY::write(SBUFFER &dst) const
{
    size_t n = std::min(sets.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++)
        sets[i].write(dst);
}

void SDMGEQSETARRAY::read(const SBUFFER &src, uint32_t &cursor)
{
    sets.clear();
    // The smallest set is counted as 1 byte of name and 4 bytes for each of the 13 equations, 53
    // in all.
    ser::COUNTREADER c(src, cursor, 1 + 13 * 4);
    while (c.next())
        sets.emplace_back().read(src, cursor);
    c.finish();
}

void SUSTIME::write(SBUFFER &dst) const
{
    dst.adddata(flags, 1);
    name.write(dst);
    condition.write(dst);
    message.write(dst);
}

void SUSTIME::read(const SBUFFER &src, uint32_t &cursor)
{
    flags = ser::read8(src, cursor);
    name.read(src, cursor);
    condition.read(src, cursor);
    message.read(src, cursor);
}

void SUSTIMEARRAY::write(SBUFFER &dst) const
{
    size_t n = std::min(records.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++)
        records[i].write(dst);
}

void SUSTIMEARRAY::read(const SBUFFER &src, uint32_t &cursor)
{
    records.clear();
    // Flags 1, name 1, condition 4 and message 1 make 7 bytes for the smallest record.
    ser::COUNTREADER c(src, cursor, 1 + 1 + 4 + 1);
    while (c.next())
        records.emplace_back().read(src, cursor);
    c.finish();
}
