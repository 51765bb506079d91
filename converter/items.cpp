/*
 * Parses the lines of items, jobs and job mixing. An item line carries its use effect and its
 * equipment part as nested fields, each handed to a parser of its own, while job and mixing lines
 * are read straight from the cursor. Names are resolved through key lists, which must be filled
 * beforehand. Items and jobs end with the record tail; a mixing line ends with a check for
 * leftover text.
 */
#include "converter/lines/loadlines.h"
#include "converter/items.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/battlerdef.h"
#include "converter/lines/linecursor.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/script/expr.h"
#include "converter/skills.h"
#include "converter/lines/linereader.h"
#include "converter/valueparsers.h"
#include "core/data/dbrecords.h"
#include "core/data/infoclasses.h"

namespace {


const char *JOBMIXFILE = "t_info/jobmix.txt";

} // namespace

void parseequipment(SITEMEQUIP &equip, const char *text, const char *context)
{
    std::string c = context ? context : "";
    // The text is const but the field reader needs a writable cursor, so the fields are taken from
    // a copy. The separators below include ")" so that a closing bracket ends a field too.
    LINECOPY f(text);
    f.skipopen();
    parseidlist(equip.slots, nextorempty(f.cursor, ",)"), typekeys(DATATYPE_EQTYPE), nullptr, (c + "：装備箇所指定").c_str());
    parseidlists(equip.jobsets, nextorempty(f.cursor, ",)"), typekeys(DATATYPE_JOB), keyjobflag.c_str(), (c + "：可能者指定").c_str());
    parsestatblock(equip.stats, f.cursor, (c + "：性能").c_str());
    checkrest(f.cursor, c.c_str());
}

bool loaditem(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    SITEMINFO &r = static_cast<SITEMINFO &>(record);
    SSTR context;
    if (!readrecordhead(r, cursor, listcontext, context))
        return true;
    const char *ctx = context.c_str();

    char *field = nextorempty(cursor);
    // An empty field and "no_use" mean the same: the item has no effect, and the reset drops one
    // it may have held before.
    if (*field && std::strcmp(field, "no_use")) {
        r.effect.reset(new SSKILLINFO0);
        // The first character, the opening bracket, is stepped over here; the test above ensures
        // that the field has one.
        parseskillspec(*r.effect, field + 1, int16_t(index), (std::string(ctx) + "使用効果情報").c_str());
    } else {
        r.effect.reset();
    }
    field = nextorempty(cursor);
    if (*field && std::strcmp(field, "no_eq")) {
        r.equip.reset(new SITEMEQUIP);
        parseequipment(*r.equip, field, (std::string(ctx) + "：装備情報").c_str());
    } else {
        r.equip.reset();
    }
    // The stack limit is parsed against the range 1 to 9999, which fits the 16-bit member.
    r.itemc.set16(SITEMINFO_C::STACKLIMIT, parseboundedint(nextorempty(cursor), 9999, 1, 0, ctx));
    r.itemc.set8(2, parseint(nextorempty(cursor), 0, ctx));
    r.itemc.set64(8, parseint64(nextorempty(cursor), 0, ctx));
    return readrecordtail(r, cursor, ctx);
}

bool loadjob(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SJOBINFO &r = static_cast<SJOBINFO &>(record);
    SSTR context;
    if (!readrecordhead(r, cursor, listcontext, context))
        return true;
    const char *ctx = context.c_str();
    parseidlist(r.ids, nextorempty(cursor, ","), typekeys(DATATYPE_JOBTYPE), nullptr, ctx);
    // The stat block advances the line's own cursor, so the tail can only be read after it.
    parsestatblock(r.stats, cursor, ctx);
    return readrecordtail(r, cursor, ctx);
}

void parsejobmix(SJOBMIX &entry, char *&cursor, const char *context)
{
    entry.mixvalue = int16_t(findkey(typekeys(DATATYPE_ICON), ",", nextorempty(cursor), context));
    parseidlists(entry.sets1, nextorempty(cursor), typekeys(DATATYPE_JOB), keyjobflag.c_str(), context);
    parseidlists(entry.sets2, nextorempty(cursor), typekeys(DATATYPE_ITEM), nullptr, context);
    char *condition = nextorempty(cursor);
    // Cleared first, so that a line with an empty condition field ends with an empty condition.
    entry.condition.clear();
    // Section 0 is built before any map, so the map's flag names are an empty list.
    if (*condition)
        compileexpr(entry.condition, condition, "", nullptr, context ? context : "");
    parsestatblock(entry, cursor, context);
    checkrest(cursor, context);
}

bool loadjobmixer(CJOBMIXER &mixer)
{
    setprogress("ジョブ合成情報を解読中…");
    // The callback indexes the same array that loadlinefile receives, so entry k must exist by the
    // time line k is parsed.
    return loadlinefile(JOBMIXFILE, mixer.entries, [&](int32_t k, char *&cursor) {
        parsejobmix(mixer.entries[size_t(k)], cursor, JOBMIXFILE);
    });
}
