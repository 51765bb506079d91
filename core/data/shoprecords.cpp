/*
 * Turns shop lists and the text-entry screen into bytes and back, handing one buffer and cursor
 * down from each record to its parts. Each read takes its parts in the order the matching write
 * put them, so the two must change together.
 */
#include "core/data/shoprecords.h"

void SSHOPENTRY::write(SBUFFER &target) const
{
    entryc.writeblock(target);
    materials.write(target);
    requirement.write(target);
}

void SSHOPENTRY::read(const SBUFFER &source, uint32_t &cursor)
{
    entryc.read(source, cursor);
    materials.read(source, cursor);
    requirement.read(source, cursor);
}

// The pointer leads into the vector: a later addition or clear() can leave it dangling.
SSHOPENTRY *SSHOPLIST::addentry()
{
    if (entries.size() >= omra::ser::MAXCOUNT)
        return nullptr;
    entries.emplace_back();
    return &entries.back();
}

void SSHOPLIST::clear()
{
    text = SSTR();
    entries.clear();
}

void SSHOPLIST::write(SBUFFER &target) const
{
    text.write(target);
    omra::ser::writecount(target, entries.size());
    for (size_t i = 0; i < entries.size() && i < omra::ser::MAXCOUNT; i++)
        entries[i].write(target);
}

void SSHOPLIST::read(const SBUFFER &source, uint32_t &cursor)
{
    entries.clear();
    text.read(source, cursor);
    omra::ser::COUNTREADER c(source, cursor, SSHOPENTRY::minsize);
    while (c.next())
        entries.emplace_back().read(source, cursor);
    c.finish();
}

void SINPDLG::write(SBUFFER &target) const
{
    rows.write(target);
    // No count goes out for these texts, so TEXTCOUNT is part of the stored form.
    for (const SSTR &t : texts)
        t.write(target);
}

void SINPDLG::read(const SBUFFER &source, uint32_t &cursor)
{
    rows.read(source, cursor);
    for (SSTR &t : texts)
        t.read(source, cursor);
}
