// Selection lists filled from the game data by data type.
#include "runtime/script/slclist.h"

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/sections.h"
#include "runtime/host/music.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/expreval.h"
#include "runtime/text/msgtemplate.h"

namespace {

// Bits of the ff argument, read by addrecord. T2 wins over T3 when both are set, and with neither
// the cell gets colour t1.
enum FILLFLAGS {
    FILL_T2 = 1,
    FILL_T3 = 2,
    FILL_ENABLED = 4,
    FILL_ANYSTATE = 8,
    FILL_PLACEHOLDER = 0x10,
    FILL_SILENT = 0x20,
    FILL_COMMANDIDS = 0x40,
};

bool listed(const SINDEXCOMBI *filter, int index) { return !filter || filter->contains(int16_t(index)); }

// Kinds kept in the game database, by the data type of their table.
bool databasekind(int kind)
{
    return kind == 0 || kind == 1 || kind == 2 || (kind >= 7 && kind <= 15) || (kind >= 29 && kind <= 31);
}

// Kinds read from a section that lists its records after a 16-bit count.
int listedsection(int kind)
{
    if (kind == DATATYPE_MUSIC)
        return SECTION_MUSIC;
    if (kind == DATATYPE_SOUND)
        return SECTION_SOUNDS;
    // Relies on the picture sections lying in the same order as the picture types: the third type
    // reads the third section.
    if (kind >= DATATYPE_PICTURE_FIRST && kind <= DATATYPE_PICTURE_LAST)
        return SECTION_PICTURES_FIRST + kind - DATATYPE_PICTURE_FIRST;
    return -1;
}

// Kinds kept as a record list of the data file.
int recordsection(int kind)
{
    switch (kind) {
    case DATATYPE_ENEMY:
        return SECTION_ENEMIES;
    case DATATYPE_ENEMYGROUP:
        return SECTION_ENEMYGROUPS;
    case DATATYPE_EFFECT:
        return SECTION_EFFECTS;
    case DATATYPE_BATTLEFIELD:
        return SECTION_BATTLEFIELDS;
    case DATATYPE_MAP:
        return SECTION_MAPS;
    case DATATYPE_WARP:
        return SECTION_MOVEPOINTS;
    default:
        return -1;
    }
}

// A move point is offered while it has a first entry whose condition holds.
bool warpopen(const SWARPPOS &point, SEVRUNNER *context)
{
    if (point.entries.empty())
        return false;
    const SEQUATION &c = point.entries.front().condition;
    // Only the first entry's condition counts. Without a runner it is evaluated with no field and
    // no battle.
    return evalexpr(c, context, context ? context->field : nullptr, context ? context->battle : nullptr, nullptr) != 0;
}

} // namespace

// Adds at most one cell, depending on the record's display state. State 3 gives the record's own
// cell, state 2 a placeholder and state 0 nothing. Other states give a cell only through ANYSTATE
// or PLACEHOLDER, and ANYSTATE is tested first, so it wins when both are set.
void SSLCLIST::addrecord(const SNMICEX &record, int index, int kind, int ff)
{
    int state = displaystate(record, kind, index);
    // Command ids run downwards from -2, so index 0 becomes -2 and index 5 becomes -7. This keeps
    // them apart from plain indexes and from -1.
    int16_t id = int16_t((ff & FILL_COMMANDIDS) ? -index - 2 : index);
    if (state == 3 || (state && (ff & FILL_ANYSTATE))) {
        int32_t colour = (ff & FILL_T2) ? COLOUR_T2 : (ff & FILL_T3) ? COLOUR_T3 : COLOUR_T1;
        addcell(record, nullptr, uint8_t(6 | ((ff & FILL_ENABLED) ? 1 : 0)), colour, id,
                int16_t((ff & FILL_SILENT) ? CELLSOUND_NONE : CELLSOUND_DECIDE), COLOUR_LABEL, 2);
        return;
    }
    if (state == 2 || (state && (ff & FILL_PLACEHOLDER))) {
        // Shows the name and icon of system message 43 instead of the record's, or no name when
        // that message is missing. The cell has no flags set, but it keeps the record's id.
        SNMICEX placeholder;
        if (const SNMICEX *m = getsysmsg(43)) {
            placeholder.names.add(m->getname().c_str());
            placeholder.icon = m->icon;
        }
        addcell(placeholder, nullptr, 0, COLOUR_T1, id);
    }
}

// Appends to the cells already in the list. The kind decides the source: members, parties, a
// record section, a database table or a counted section; an unknown kind adds nothing. The index
// passed on is the position in that source, counted over filtered records too, so ids do not
// depend on the filter.
void SSLCLIST::fill(const SINDEXCOMBI *filter, int kind, int ff, bool command, SEVRUNNER *context)
{
    if (kind == DATATYPE_MEMBER) {
        // Members can always be chosen, whatever the fill flags say.
        for (int i = 0; i < members.count(); i++) {
            // addrecord may add nothing, so the count is compared before the last cell is touched;
            // otherwise the flag would land on an earlier record's cell.
            int before = count();
            if (listed(filter, i))
                addrecord(*members.at(i), i, kind, ff);
            if (count() > before)
                at(count() - 1)->flags |= 1;
        }
    } else if (kind == DATATYPE_PARTY) {
        for (int i = 0; i < parties.count(); i++)
            if (listed(filter, i) && parties.at(i))
                addrecord(*parties.at(i), i, kind, ff);
    } else if (int records = recordsection(kind); records >= 0) {
        SBUFFER section;
        uint32_t cursor = 0;
        // A record cut short is damage in the data file: said once, and not listed.
        DATAFILEREADS datareads;
        section.loadrawsection(getdatafilepath(), records, cursor);
        // The index is bounded because cell ids are 16 bits wide.
        for (int i = 0; cursor < section.len() && i <= INT16_MAX; i++) {
            // Each record is first taken out whole into its own buffer. The section cursor then
            // already stands at the next record, so this one can be skipped or fail to parse
            // without losing the place.
            SBUFFER one;
            if (!readdatarecord(one, section, cursor))
                break;
            one.scramble(); // records are stored scrambled one by one
            if (!listed(filter, i))
                continue;
            uint32_t at = 0;
            SWARPPOS point;
            SNMICEX named;
            if (!(kind == DATATYPE_WARP ? readdatarecord(point, one, at) : readdatarecord(named, one, at)))
                continue;
            int before = count();
            addrecord(kind == DATATYPE_WARP ? point : named, i, kind, ff);
            // A closed move point stays visible, but clearing its flags means it cannot be chosen.
            if (kind == DATATYPE_WARP && count() > before && !warpopen(point, context))
                this->at(count() - 1)->flags = 0;
        }
    } else if (databasekind(kind)) {
        const SVOIDARRAY *table = gamedb.infolist(kind);
        for (int i = 0; table && i < table->count(); i++) {
            // Empty table slots and records of another type give null here and are passed over.
            const auto *r = dynamic_cast<const SNMICEX *>(table->get(i));
            if (!r || !listed(filter, i))
                continue;
            int before = count();
            addrecord(*r, i, kind, ff);
            // Being listed is enough for a system message to be recorded in the game state, even
            // when only its placeholder was added.
            if (kind == DATATYPE_SYSMSG && count() > before)
                gamestate.addzuk(DATATYPE_SYSMSG, i);
        }
    } else if (int section = listedsection(kind); section >= 0) {
        SBUFFER buffer;
        DATAFILEREADS datareads;
        loadsection(&buffer, section, -1);
        uint32_t cursor = 0;
        // A section too short for its count is treated as having no records.
        int16_t n = buffer.len() >= 2 ? int16_t(buffer.readdata(2, cursor)) : 0;
        for (int i = 0; i < n && cursor < buffer.len(); i++) {
            // The record is read before the filter is asked, since reading it is what moves the
            // cursor to the next one.
            SNMICEX r = readas(buffer, kind, cursor);
            if (!listed(filter, i))
                continue;
            // The music playing in place of the map's is listed as in colour t2.
            bool playing = kind == DATATYPE_MUSIC && i == musicoverride.music;
            addrecord(r, i, kind, playing ? ff | FILL_T2 : ff);
        }
    }
    if (!command)
        return;
    // The command cell follows the records. For enemies it depends on bit 0x40000 of flag word 4,
    // and a vector too short to hold that word counts as the bit being clear.
    if (kind == DATATYPE_ENEMY)
        addcommand(gamestate.flags.count() > 4 && (gamestate.flags.get(4) & 0x40000) ? 40 : 39);
    else if (kind == DATATYPE_MUSIC)
        addcommand(37);
}
