/*
 * Fills a member or enemy record by cutting fields off one shared cursor from left to right: head,
 * own fields, battler part, tail. Each cut consumes text, so the statements have to stay in the
 * order of the line's fields. Names in the bracketed lists become indexes through findkey, and the
 * item names found are marked in useditems on the way.
 */
#include "converter/members.h"

#include <string>

#include "converter/battlerdef.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/typelist.h"
#include "converter/usage.h"
#include "core/base/sstr.h"
#include "core/data/gamedb.h"

namespace {

// "(type=name, ...)": pairs of a type of the data type `types` and a name of `names`; an unknown type
// drops the entry, an unknown name is kept as -1. Every name found is marked in tracker.
void parsetypedpairs(SSRCINDARRAY &list, char *field, int types, int names, SUSAGETRACKER *tracker, const char *context)
{
    // With "(a=x,b=y)" the bracket is passed, the loop cuts "a=x" at the comma and "b=y" at the
    // closing bracket, and each entry is then cut at its "=" through its own pointer, which leaves
    // the outer cursor alone.
    char *cursor = skipparen(field);
    while (char *entry = nextfield(cursor, ",)")) {
        int32_t type = findkey(typekeys(types), ",", nextorempty(entry, "="), context);
        int32_t name = findkey(typekeys(names), ",", nextorempty(entry, "="), context);
        // Marked before the type is checked, so a name beside an unknown type still counts as
        // used.
        if (tracker && name >= 0)
            tracker->markused(int16_t(name));
        if (type < 0)
            continue;
        int16_t slot = list.findoradd(int16_t(type));
        list[slot] = SSRCIND{int16_t(type), int16_t(name)};
    }
}

// The experience field: empty, "L<level>" or a number.
int64_t memberexp(const char *field, int16_t level, int16_t maxlevel, int16_t reflevel, const char *context)
{
    // "L12" takes the amount for level 12 whatever the member's own level is; "L" alone gives
    // parseint an empty text and so means level 0.
    int64_t exp;
    if (!*field)
        exp = gamedb.expneeded(level, maxlevel, reflevel);
    else if (*field == 'L' || *field == 'l')
        exp = gamedb.expneeded(int16_t(parseint(field + 1, 0, context)), maxlevel, reflevel);
    else
        exp = parseint64(field, 0, context);
    return exp < 0 ? gamedb.base.expscale : exp;
}

} // namespace

bool loadmemberdefs(SMEMBERDEFS &members)
{
    // The cast holds because SMEMBERDEFS::newitem creates CMEMBER objects. The result of
    // parsemember is dropped here, so a line with missing tail fields does not show in the return
    // value.
    return loadtypelist(members, DATATYPE_MEMBER,
                        [](SVOID &record, char *&cursor) { parsemember(static_cast<CMEMBER &>(record), cursor); });
}

bool parsemember(CMEMBER &member, char *&cursor)
{
    SSTR context;
    if (!readrecordhead(member, cursor, "メンバーデータ", context))
        return true;
    // Points into context, which must stay alive and unchanged until the tail is read.
    const char *c = context.c_str();
    SMEMVARIA_C &memc = member.memc;
    memc.set8(SMEMVARIA_C::DEFVALUE, parseint(splitorempty(cursor, ","), 0, c));
    member.membervalue1 = int16_t(parseint(splitorempty(cursor, ",)"), 0, c));
    member.membervalue2 = int16_t(parseint(splitorempty(cursor, ",)"), 0, c));
    // Cut bracket-aware, since the commas between the pairs would otherwise end the field.
    char *jobs = nextorempty(cursor, ",");
    if (*jobs)
        parsetypedpairs(member.jobs, jobs, 15, 9, nullptr, c);
    char *equipment = nextorempty(cursor, ",");
    if (*equipment)
        parsetypedpairs(member.equipment, equipment, 14, 7, &useditems, c);
    // All three levels are read before the experience field, because memberexp may need each of
    // them.
    int16_t reflevel = int16_t(parseint(splitorempty(cursor, ","), 0, c));
    int16_t maxlevel = int16_t(parseint(splitorempty(cursor, ","), 0, c));
    int16_t level = int16_t(parseint(splitorempty(cursor, ","), 0, c));
    memc.set16(SMEMVARIA_C::REFLEVEL, reflevel);
    memc.set16(SMEMVARIA_C::MAXLEVEL, maxlevel);
    memc.set16(SMEMVARIA_C::LEVEL, level);
    memc.set64(SMEMVARIA_C::EXP, memberexp(splitorempty(cursor, ","), level, maxlevel, reflevel, c));
    parsebattler(member, cursor, c);
    // These four values do not come from the line; they are set for each member that has an
    // identifier.
    memc.set16(SMEMVARIA_C::SKILL, -1);
    memc.set16(SMEMVARIA_C::VALUE18, -1);
    memc.set16(SMEMVARIA_C::VALUE20, -1);
    memc.set16(SMEMVARIA_C::LASTCOMMAND, 0);
    return readrecordtail(member, cursor, c);
}

bool parseenemy(SBCHLOAD &enemy, char *&cursor)
{
    SSTR context;
    if (!readrecordhead(enemy, cursor, "敵キャラ", context))
        return true;
    parsebattler(enemy, cursor, context.c_str());
    return readrecordtail(enemy, cursor, context.c_str());
}
