/*
 * Loads four kinds of small settings: system texts, usable-when records, battle flags and common
 * events. The loaders fill what the caller passes in, while the starting battle flags go to the
 * shared initbtlflags. parseustime handles one line for loadustimes. In loadcommonevents the flag
 * list is read first, then the switches, and the event file is compiled last.
 */
#include "converter/lines/loadlines.h"
#include "converter/baseloaders.h"

#include <string>

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/lines/scanner.h"
#include "converter/positionalreaders.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/script/eventfile.h"
#include "converter/script/expr.h"
#include "converter/textconv.h"
#include "converter/lines/linereader.h"
#include "converter/valueparsers.h"
#include "core/data/gamedb.h"

SLONGVECTOR initbtlflags;

// A short file ends the load at the first missing line: with 10 lines, texts 0 to 9 are replaced
// and the later ones keep their content.
void loadsysmsg(SGAMEDB &db)
{
    const char *file = "t_info/sysmsg.txt";
    SFGETSTK reader;
    if (!openreport(reader, file))
        return;
    for (int i = 0; i < SGAMEDB::systextcount; i++) {
        if (!reader.nextline()) {
            cvreport(std::string(file) + "：指定が不足しています。", CAPTION_ERROR);
            return;
        }
        char *f = splitfield(reader.cursor, ",");
        db.systexts[i] = converttext(f ? f : "", nullptr, nullptr, file);
    }
    // One read past the last expected text shows whether lines are left over; they only cause a
    // warning.
    if (reader.nextline())
        cvreport(std::string(file) + "：指定が多過ぎます。", CAPTION_WARNING);
}

bool parseustime(SUSTIME &record, char *&cursor)
{
    char *key = nextfield(cursor);
    std::string context = std::string("使用可能時情報「") + (key ? key : "") + "」";
    if (char *name = nextfield(cursor))
        record.name = name;
    // The old condition is cleared only when this field is there; a line without it leaves the
    // record's condition as it was.
    if (char *condition = nextfield(cursor)) {
        record.condition.clear();
        // Section 0 is built before any map, so no map flag names are known yet.
        compileexpr(record.condition, condition, "", nullptr, context);
    }
    if (char *message = nextfield(cursor))
        record.message = converttext(message, nullptr, nullptr, context.c_str());
    readbyte(cursor, record.flags, 0, context.c_str());
    return checkrest(cursor, context.c_str()) >= 0;
}

bool loadustimes(SUSTIMEARRAY &records)
{
    return loadlinefile("t_info/ustime.txt", records.records,
                        [&](int32_t k, char *&cursor) { parseustime(records.records[size_t(k)], cursor); });
}

void loadcommonevents(SGAMEDB &db)
{
    setprogress("コモンイベント情報を解読中…");
    // Both readers below are handed this one vector, so it is emptied once, before them.
    initbtlflags.clear();
    {
        SFGETSTK reader;
        if (openreport(reader, "t_info/btlflag.txt"))
            readflaglist(reader, initbtlflags, 0, "t_info/btlflag.txt");
    }
    {
        // Battle switches name battle flags, so their names come from the battle-flag list.
        SFGETSTK reader;
        if (openreport(reader, "t_info/evflagsw.txt"))
            readswitches(reader, keybtlflag.c_str(), initbtlflags, 4, "t_info/evflagsw.txt");
    }
    const SCONSTENTRY &events = consttable.entry(DATATYPE_COMMONEVENT);
    // Emptied even when no event file is named, so no events of an earlier load remain.
    db.commonevents.clear();
    if (events.file.notempty())
        compileeventfile(events.file.c_str(), db.commonevents, nullptr, nullptr);
}
