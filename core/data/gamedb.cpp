/*
 * Holds the one game database and moves it between memory and section 0 of the data file. load
 * clears the object, fetches and pads the section and hands it to readparts, which runs the parts
 * in stored order and stops when the real data is used up. write puts out the same parts in the
 * same order, so the two must be changed together. The info lists go through one pointer array
 * from infolists, and while they are read the global record limits are filled in for the readers
 * that follow.
 */
#include "core/data/gamedb.h"

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/data/recordlimits.h"
#include "core/data/sections.h"

#include <cstring>
#include <functional>

SGAMEDB gamedb;

namespace {

// Data types of the info lists, in their stored order.
constexpr int infolisttypes[SGAMEDB::infolistcount] = {0, 1, 2, 13, 12, 15, 14, 29, 30, 31, 11, 10, 8, 7, 9};

} // namespace

void SMENUDEF::write(SBUFFER &target) const
{
    target.adddata(margin, 1);
    target.adddata(linegap, 1);
    target.adddata((uint32_t)frames, 2);
    opened.write(target);
    closed.write(target);
}

void SMENUDEF::read(const SBUFFER &source, uint32_t &cursor)
{
    margin = (uint8_t)source.readdata(1, cursor);
    linegap = (uint8_t)source.readdata(1, cursor);
    // The cast brings the sign back: -1 is stored as 0xFFFF and becomes -1 again.
    frames = (int16_t)source.readdata(2, cursor);
    opened.read(source, cursor);
    closed.read(source, cursor);
}

SGAMEDB::SGAMEDB() { base.reset(); }

void SGAMEDB::infolists(SVOIDARRAY *out[infolistcount])
{
    // Entry i must serve the data type in infolisttypes[i]; the fourth, cdps, goes with type 13.
    // Moving an entry also changes the stored order, since write and readparts walk this array.
    SVOIDARRAY *lists[infolistcount] = {&datatypes, &sysmsgs, &namelists, &cdps,        &stats,
                                        &jobtypes,  &eqtypes, &actions,   &downeffects, &battleregions,
                                        &elements,  &conds,   &skills,    &items,       &jobs};
    std::memcpy(out, lists, sizeof lists);
}

SVOIDARRAY *SGAMEDB::infolist(int type)
{
    // A type number is not a position: type 12 is found at index 4 and gives stats, while type 3
    // is not in the table and gives null.
    SVOIDARRAY *lists[infolistcount];
    infolists(lists);
    for (int i = 0; i < infolistcount; ++i)
        if (infolisttypes[i] == type)
            return lists[i];
    return nullptr;
}

// The cast only shares the lookup, which takes addresses and changes no member.
const SVOIDARRAY *SGAMEDB::infolist(int type) const { return const_cast<SGAMEDB *>(this)->infolist(type); }

const SDTPINFO *SGAMEDB::datatype(int type) const { return static_cast<const SDTPINFO *>(datatypes.get(type)); }

void SGAMEDB::settitle(const char *text)
{
    // Zeroing first leaves nothing of a longer old title behind and keeps the last of the 100
    // bytes as terminator, since strnlen stops at 99.
    std::memset(title, 0, sizeof title);
    if (text)
        std::memcpy(title, text, strnlen(text, titlelength));
}

void SGAMEDB::clear()
{
    base.reset();
    settitle(nullptr);
    titlepictures.clear();
    titlemenu = SMENUDEF();
    fieldmenu = SMENUDEF();
    battlemenu = SMENUDEF();
    for (SEVREF &e : generalevents)
        e = SEVREF();
    for (SEVREF &e : keyevents)
        e = SEVREF();
    battlestartevent = SEVREF();
    battleendevent = SEVREF();
    commonskills.clear();
    fixedconds.clear();
    gaugeequation.clear();
    critical.clear();
    block.clear();
    positions.clear();
    SVOIDARRAY *lists[infolistcount];
    infolists(lists);
    for (SVOIDARRAY *l : lists)
        l->resize(0);
    jobmixer.entries.clear();
    commonevents.clear();
    mvpatterns.clear();
    dmgeqsets.sets.clear();
    ustimes.records.clear();
    for (SSTR &t : systexts)
        t.clear();
    // The limits live outside this object. Left alone, they would still hold the sizes of the
    // lists just emptied.
    recordlimits() = SRECORDLIMITS();
}

bool SGAMEDB::load()
{
    // Clearing comes first, so a failed load never leaves the previous content. A section that is
    // cut short still leaves the parts read before the cut.
    clear();
    SBUFFER buffer;
    // A failed load has been reported by the loader. An empty section is said to be unreadable
    // here once: reading it would only add one report per field.
    if (!buffer.loadsection(getdatafilepath(), SECTION_BASE, -1))
        return false;
    if (buffer.empty()) {
        report3(getdatafilepath(), "が読み出せません。", nullptr, "エラー");
        return false;
    }
    // Zeros behind the section let a cut section read as empty parts instead of making one
    // report per field; a read that went into them is reported once below.
    const uint32_t end = buffer.len();
    buffer.resize(end + loadpadding);
    uint32_t cursor = 0;
    // The parts must use up exactly the real section. With end at 1000, a last part that starts at
    // 990 and stops at 1004 lets readparts return true, but it has read padding, so the load
    // fails; a cursor below 1000 would mean bytes left over.
    if (readparts(buffer, cursor, end) && cursor == end)
        return true;
    report3(getdatafilepath(), "が読み出せません。", nullptr, "エラー");
    return false;
}

void SGAMEDB::write(SBUFFER &target) const
{
    target.addstring(title);
    titlepictures.write(target);
    uint8_t raw[SGAMEDB_C::size];
    base.toraw(raw);
    target.addbytes(raw, sizeof raw);
    titlemenu.write(target);
    fieldmenu.write(target);
    battlemenu.write(target);
    // Only the first seven general events stand here. The eighth is stored behind the key events,
    // and readparts follows the same split.
    for (int i = 0; i < 7; ++i)
        generalevents[i].write(target);
    for (const SEVREF &e : keyevents)
        e.write(target);
    generalevents[7].write(target);
    battlestartevent.write(target);
    battleendevent.write(target);
    critical.write(target);
    block.write(target);
    positions.write(target);
    for (const SSTR &t : systexts)
        t.write(target);
    fixedconds.write(target);
    commonskills.write(target);
    SVOIDARRAY *lists[infolistcount];
    const_cast<SGAMEDB *>(this)->infolists(lists);
    for (const SVOIDARRAY *l : lists)
        l->write(target);
    jobmixer.write(target);
    commonevents.write(target);
    mvpatterns.write(target);
    dmgeqsets.write(target);
    ustimes.write(target);
    gaugeequation.write(target);
}

// No padding is added here, and unlike load this does not ask that the cursor stop exactly at the
// end.
bool SGAMEDB::read(const SBUFFER &source, uint32_t &cursor) { return readparts(source, cursor, source.len()); }

bool SGAMEDB::readparts(const SBUFFER &source, uint32_t &cursor, uint32_t end)
{
    SVOIDARRAY *lists[infolistcount];
    infolists(lists);
    // The parts are closures over one cursor, so the loop at the end can test for remaining data
    // between any two of them. Inside a part there is no such test.
    const std::function<void()> parts[] = {
        [&] { settitle(source.readstring(cursor)); },
        [&] { titlepictures.read(source, cursor); },
        [&] {
            uint8_t raw[SGAMEDB_C::size];
            // The block starts with the present settings, so bytes that a short buffer does not
            // supply keep them.
            base.toraw(raw);
            source.readdata2(raw, sizeof raw, cursor);
            base.fromraw(raw);
        },
        [&] { titlemenu.read(source, cursor); },
        [&] { fieldmenu.read(source, cursor); },
        [&] { battlemenu.read(source, cursor); },
        [&] {
            for (int i = 0; i < 7; ++i)
                generalevents[i].read(source, cursor);
        },
        [&] {
            for (SEVREF &e : keyevents)
                e.read(source, cursor);
        },
        [&] {
            generalevents[7].read(source, cursor);
            battlestartevent.read(source, cursor);
            battleendevent.read(source, cursor);
        },
        [&] { critical.read(source, cursor); },
        [&] { block.read(source, cursor); },
        [&] { positions.read(source, cursor); },
        [&] {
            for (SSTR &t : systexts)
                t.read(source, cursor);
        },
        [&] { fixedconds.read(source, cursor); },
        [&] { commonskills.read(source, cursor); },
        [&] {
            // The record readers check saved ids against the sizes of the lists read so far;
            // a list not read yet keeps every id.
            SRECORDLIMITS &lim = recordlimits();
            lim = SRECORDLIMITS();
            // Each limit is set only after its list has been read, so the stored order decides
            // what is checked. Items are read before the job limit exists, while jobs are read
            // with the limits of conditions, both type lists and items in force. The parts after
            // this one have all five.
            for (SVOIDARRAY *l : lists) {
                l->read(source, cursor);
                if (l == &conds)
                    lim.conds = conds.count();
                else if (l == &jobtypes)
                    lim.jobtypes = jobtypes.count();
                else if (l == &jobs)
                    lim.jobs = jobs.count();
                else if (l == &eqtypes)
                    lim.eqtypes = eqtypes.count();
                else if (l == &items)
                    lim.items = items.count();
            }
        },
        [&] { jobmixer.read(source, cursor); },
        [&] { commonevents.read(source, cursor); },
        [&] { mvpatterns.read(source, cursor); },
        [&] { dmgeqsets.read(source, cursor); },
        [&] { ustimes.read(source, cursor); },
        [&] { gaugeequation.read(source, cursor); },
    };
    for (const auto &part : parts) {
        if (cursor >= end)
            return false;
        part();
    }
    return true;
}
