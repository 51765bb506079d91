/*
 * Builds the sections of the converted data from the text definitions and writes each into the
 * buffer it is given. Some builders load one whole object and let it write itself. Others go
 * through recordlist, which scrambles and appends record after record as the lines are read, or
 * through countlist, which has to parse the whole file first because the count stands in front.
 * The section number matters where one builder serves several sections, as with music and
 * pictures.
 */
#include "converter/lines/loadlines.h"
#include "converter/sectionbuilders.h"

#include <string>
#include <vector>

#include "converter/battlefielddefs.h"
#include "converter/bufferops.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/effectdefs.h"
#include "converter/fielddefs.h"
#include "converter/groups.h"
#include "converter/maplist.h"
#include "converter/members.h"
#include "converter/picturedefs.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/smalldefs.h"
#include "converter/lines/linereader.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/fieldchara.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/partyrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/serial.h"
#include "core/data/shoprecords.h"

namespace {

// Record-list form: one fresh record per logical line, appended scrambled.
template <class T, class PARSE> void recordlist(SBUFFER &section, const char *file, PARSE parse)
{
    SFGETSTK reader;
    // A file that cannot be opened leaves the section untouched; unlike countlist, this form
    // writes no count.
    if (!openreport(reader, file))
        return;
    while (reader.nextline()) {
        T record;
        char *cursor = reader.cursor;
        // Each logical line yields a record whatever the parser makes of it, so the order of the
        // records follows the order of the lines.
        parse(record, cursor);
        // The record is written into a buffer of its own first, so that scrambling works on this
        // record alone and not on what the section already holds.
        SBUFFER one;
        record.write(one);
        appendscrambled(one, section);
    }
}

// Count form: all records made first, line k parsed into record k, then the count and each
// record. A file that cannot be opened gives the count 0.
template <class T, class PARSE> void countlist(SBUFFER &section, SFGETSTK &reader, bool opened, PARSE parse)
{
    std::vector<T> records;
    if (opened) {
        const std::string toomany = std::string(progresstext) + "：定義が32767個を超えています。超えた分は無視されます。";
        loadlines(reader, records, MAXRECORDS, toomany.c_str(),
                  [&](int32_t k, char *&cursor) { parse(records[size_t(k)], cursor, k); });
    }
    // The count comes from the vector after loading, so it agrees with the number of records
    // written below.
    omra::ser::writecount(section, records.size());
    for (const T &r : records)
        r.write(section);
}

// The picture type of sections 12 to 17 and 19 (icons to pictures); -1 for another section.
int32_t picturetype(int32_t number)
{
    // 18 lies inside the range but is no picture section, so it needs a test of its own.
    if (number < 12 || number > 19 || number == 18)
        return -1;
    // Section 12 gives the first picture type, 17 the first plus 5 and 19 the first plus 7; the
    // place of 18 stays free in the numbering.
    return DATATYPE_PICTURE_FIRST + (number - 12);
}

} // namespace

void buildmembers(SBUFFER &section, int32_t)
{
    // The whole set is loaded before it is written, because the object writes itself as one block
    // and not line by line.
    SMEMBERDEFS members;
    loadmemberdefs(members);
    members.write(section);
}

void buildparties(SBUFFER &section, int32_t)
{
    SPARTYDEFS parties;
    loadpartydefs(parties);
    parties.write(section);
}

void buildenemies(SBUFFER &section, int32_t)
{
    recordlist<SBCHLOAD>(section, consttable.entry(DATATYPE_ENEMY).file.c_str(),
                         [](SBCHLOAD &r, char *&c) { return parseenemy(r, c); });
}

void buildenemygroups(SBUFFER &section, int32_t)
{
    recordlist<SENEMYGROUP>(section, consttable.entry(DATATYPE_ENEMYGROUP).file.c_str(),
                            [](SENEMYGROUP &r, char *&c) { return parseenemygroup(r, c); });
}

void buildfixedcharas(SBUFFER &section, int32_t)
{
    SFCHARALIST list;
    loadfixedcharas(list);
    list.write(section);
}

void buildinitstate(SBUFFER &section, int32_t)
{
    SEVVARIA state;
    loadinitstate(state);
    state.write(section);
}

void buildeffects(SBUFFER &section, int32_t)
{
    recordlist<SEFCLOAD>(section, consttable.entry(DATATYPE_EFFECT).file.c_str(),
                         [](SEFCLOAD &r, char *&c) { return parseeffect(r, c); });
}

void buildbattlefields(SBUFFER &section, int32_t)
{
    recordlist<CBTFLOAD>(section, consttable.entry(DATATYPE_BATTLEFIELD).file.c_str(),
                         [](CBTFLOAD &r, char *&c) { return parsebattlefield(r, c); });
}

// defmapflags is shared state outside this function. It is emptied, filled from the flag list,
// then given the switches, and only after that are the map lines parsed; parsing them earlier
// would start the maps from incomplete flags. If either flag file cannot be opened, its step is
// skipped and the maps are still built.
void buildmaps(SBUFFER &section, int32_t)
{
    // The default map flags first: every map definition starts from them.
    defmapflags.clear();
    static const char *FLAGS = "t_info/defmapflag.txt";
    static const char *SWITCHES = "t_info/evflagsw.txt";
    SFGETS reader;
    if (openreport(reader, FLAGS))
        readflaglist(reader, defmapflags, 0, FLAGS);
    // The same reader moves on to the second file, and the switches are applied to the list that
    // the first file has filled.
    if (openreport(reader, SWITCHES))
        readswitches(reader, keydefmapflag.c_str(), defmapflags, 2, SWITCHES);
    // Closed by hand because the reader stays in scope while recordlist opens the map file with a
    // reader of its own.
    reader.close();
    recordlist<CFLDMAPINFO>(section, consttable.entry(DATATYPE_MAP).file.c_str(),
                            [](CFLDMAPINFO &r, char *&c) { return parsemapinfo(r, c); });
}

void buildmusic(SBUFFER &section, int32_t number)
{
    // Section 11 holds the sounds; any other number is built as music.
    const char *file = consttable.entry(number == 11 ? DATATYPE_SOUND : DATATYPE_MUSIC).file.c_str();
    // A game without music or sounds is normal: no report, and no count either.
    SFGETSTK reader;
    if (!reader.tryopen(file))
        return;
    std::vector<SMSCINFO> records;
    loadlines(reader, records, MAXRECORDS, nullptr,
              [&](int32_t k, char *&cursor) { parsemusicinfo(records[size_t(k)], cursor, file); });
    // A file that opens but defines nothing still writes the count 0, so it differs from a missing
    // file, which leaves the section empty.
    omra::ser::writecount(section, records.size());
    for (const SMSCINFO &record : records)
        record.write(section);
}

void buildpictures(SBUFFER &section, int32_t number)
{
    const int32_t type = picturetype(number);
    // A number that is no picture section writes nothing, not even a count.
    if (type < 0)
        return;
    const char *file = consttable.entry(type).typetext.c_str();
    SFGETSTK reader;
    bool opened = openreport(reader, file);
    // Only section 12 fills in missing icon numbers: the record with k = 4 and no icon of its own
    // gets icon 4.
    const bool icons = number == 12;
    countlist<SANIPICT>(section, reader, opened, [&](SANIPICT &p, char *&c, int32_t k) {
        parsepicture(p, c, file);
        // An icon shows itself unless the line names another.
        if (icons && p.icon < 0)
            p.icon = int16_t(k);
    });
}

void buildframes(SBUFFER &section, int32_t)
{
    SFGETSTK reader;
    // The result is passed on and not tested here, since countlist must still write the count 0
    // when the file cannot be opened.
    bool opened = openreport(reader, consttable.entry(DATATYPE_FRAME).file.c_str());
    countlist<SANIPICT>(section, reader, opened, [](SANIPICT &p, char *&c, int32_t) { parsewindowframe(p, c); });
}

void buildshops(SBUFFER &section, int32_t)
{
    // The path of the shop file is fixed here and does not come from consttable as it does for the
    // other record lists.
    recordlist<SSHOPLIST>(section, "t_info/shop.txt", [](SSHOPLIST &r, char *&c) { return parseshop(r, c); });
}

void buildinputscreen(SBUFFER &section, int32_t)
{
    // A single object without a count or a record list: the section holds exactly one input
    // screen.
    SINPDLG screen;
    loadinputscreen(screen);
    screen.write(section);
}

void buildmovepoints(SBUFFER &section, int32_t)
{
    // The warp positions carry no count in front; each one is appended as a scrambled record of
    // its own.
    recordlist<SWARPPOS>(section, consttable.entry(DATATYPE_WARP).file.c_str(),
                         [](SWARPPOS &r, char *&c) { return parsewarppos(r, c); });
}
