/*
 * Moves the member table between memory and the stored form of the data file's member section.
 * Both load paths fetch the whole section into a buffer and decode it from cursor 0. load()
 * replaces the shared table through read(), while loadinitial() decodes into temporary records and
 * leaves the table alone.
 */
#include "core/data/memberlist.h"

#include <algorithm>

#include "core/data/sections.h"
#include "core/data/serial.h"

SMEMBERLIST members;

void SMEMBERLIST::resize(int n)
{
    n = std::clamp(n, 0, int(omra::ser::MAXCOUNT));
    table.resize(size_t(n));
    // Only null entries are filled, so members that were already there keep their state and their
    // address.
    for (auto &m : table)
        if (!m)
            m = std::make_unique<CMEMBER>();
}

void SMEMBERLIST::write(SBUFFER &dst) const
{
    omra::ser::writecount(dst, table.size());
    for (size_t i = 0; i < table.size() && i < omra::ser::MAXCOUNT; i++)
        table[i]->write(dst);
}

void SMEMBERLIST::read(const SBUFFER &src, uint32_t &cursor)
{
    omra::ser::COUNTREADER c(src, cursor, 1);
    table.clear();
    while (c.next()) {
        table.push_back(std::make_unique<CMEMBER>());
        table.back()->read(src, cursor);
    }
    c.finish();
}

bool SMEMBERLIST::load()
{
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_MEMBERS, -1);
    // Tested before read(), which clears the table first.
    if (buffer.empty())
        return false;
    uint32_t cursor = 0;
    read(buffer, cursor);
    return true;
}

bool SMEMBERLIST::loadinitial(CMEMBER &member, int n)
{
    if (n < 0)
        return false;
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_MEMBERS, -1);
    if (buffer.empty())
        return false;
    uint32_t cursor = 0;
    omra::ser::COUNTREADER c(buffer, cursor, 1);
    if (n >= c.count())
        return false;
    // The records have no offset table: each one before n is read to find where n starts.
    auto record = std::make_unique<CMEMBER>();
    // For n = 2 the records 0, 1 and 2 are decoded and the last one stays in record.
    for (int i = 0; i <= n; i++) {
        record = std::make_unique<CMEMBER>();
        record->read(buffer, cursor);
    }
    SBUFFER bytes;
    record->write(bytes);
    uint32_t at = 0;
    member.read(bytes, at);
    return true;
}
