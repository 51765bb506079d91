/*
 * Parses a battler definition from one field cursor into an action pattern, a stat block, two
 * rewards and a drop list. parsebattler calls the part parsers in field order, and parsestatblock
 * does the same one level down for pictures, events, status, level influence, type flags and
 * skills. Bracketed parts are cut out as one field and then split with a cursor of their own.
 * Names become ids through key lists, and the parsers of events, skill pairs and drops also pass
 * on shared trackers that record what is used.
 */
#include "converter/battlerdef.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/skilluse.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/statblock.h"

namespace {

// A report context extended by a label.
CONTEXTTEXT withlabel(const char *context, const char *label) { return CONTEXTTEXT(context, label); }

// The context of lookups among the definitions of a type: the context and the type's file.
CONTEXTTEXT filecontext(const char *context, int type)
{
    return CONTEXTTEXT(context, consttable.entry(type).file.c_str());
}

// "amount+spread" into two 64-bit values; a negative spread is reported and becomes 0.
void parsereward(char *field, int64_t &amount, int64_t &spread, const char *context)
{
    // From "500+50" the first call takes 500 and leaves 50 for the second, the spread; both
    // outputs are set whatever the field holds.
    amount = parseint64(splitorempty(field, "+"), 0, context);
    spread = parseint64(splitorempty(field, "+"), 0, context);
    if (spread < 0) {
        cvreport(withlabel(context, "：獲得経験値＆ゴールドの分散値に負の値は指定できません。"), CAPTION_ERROR);
        spread = 0;
    }
}

// "(type=flags, ...)": flags by job type or equipment type.
void parsetypeflags(SSRCVALARRAY &table, char *field, int type, const char *context)
{
    char *cursor = skipparen(field);
    while (char *entry = nextfield(cursor, ",)")) {
        int32_t key = findkey(typekeys(type), ",", nextorempty(entry, "="), context);
        uint32_t flags =
            parseflags("dsp,enab,chab,bcab,undsp,unenab,unchab,unbcab,noblank,", nextorempty(entry, "="), "|", context);
        // Checked only now, so the flag words have been parsed even when the type name is unknown;
        // such an entry is then dropped.
        if (key < 0)
            continue;
        table.setvalue(int16_t(key), int32_t(flags));
    }
}

} // namespace

void parsebattler(SBCHLOAD &battler, char *&cursor, const char *context)
{
    // An empty pattern field leaves the pattern values of the record as they are.
    char *pattern = nextorempty(cursor, ",)");
    if (*pattern) {
        // Only a leading "(" is dropped: a list written without brackets keeps its first
        // character, and a two-byte character is never cut in half.
        char *pc = skipparen(pattern);
        parseactionpattern(battler.bchc, pc, context);
    }
    parsestatblock(battler.stats, cursor, context);
    // Shared by both rewards; parsereward sets both on each call, so nothing of the first carries
    // over.
    int64_t amount, spread;
    parsereward(splitorempty(cursor, ",)"), amount, spread, context);
    battler.bchc.set64(SBCHLOAD_C::EXP, amount);
    battler.bchc.set64(SBCHLOAD_C::EXPSPREAD, spread);
    parsereward(splitorempty(cursor, ",)"), amount, spread, context);
    battler.bchc.set64(SBCHLOAD_C::MONEY, amount);
    battler.bchc.set64(SBCHLOAD_C::MONEYSPREAD, spread);
    char *drops = nextorempty(cursor, ",)");
    if (*drops) {
        char *dc = skipparen(drops);
        parsedroplist(battler.drops, dc, context);
    }
}

void parseactionpattern(SBCHLOAD_C &block, char *&cursor, const char *context)
{
    uint32_t flags = parseflags("conc,rsttrn,atenctr,atenctr2,atenelm", splitorempty(cursor, ",)"), "|", context);
    block.set8(SBCHLOAD_C::PATTERNFLAGS, int32_t(flags));
    block.set16(SBCHLOAD_C::PATTERNVALUE, parseint(splitorempty(cursor, ",)"), 0, context));
    block.set8(SBCHLOAD_C::PATTERNVALUE2, parseint(splitorempty(cursor, ",)"), 0, context));
    checkrest(cursor, withlabel(context, "行動パターン設定").c_str());
}

void parsestatblock(SJSKSTAT &stats, char *&cursor, const char *context)
{
    const CONTEXTTEXT ctx = withlabel(context, "：技＆ステータス指定");
    const char *c = ctx.c_str();
    parsepictureset(stats.pictures, cursor, c);
    char *down = splitorempty(cursor, ",");
    stats.statc.set16(SJSKSTAT_C::DOWNEFC, findkey(typekeys(DATATYPE_DOWN), ",", down, filecontext(c, 30).c_str()));
    const CONTEXTTEXT eventctx = filecontext(c, 33);
    parseidsused(stats.events1, typekeys(DATATYPE_COMMONEVENT), nextorempty(cursor, ","), &usedevents,
                 eventctx.c_str());
    parseidsused(stats.events2, typekeys(DATATYPE_COMMONEVENT), nextorempty(cursor, ","), &usedevents,
                 eventctx.c_str());
    parseidsused(stats.events3, typekeys(DATATYPE_COMMONEVENT), nextorempty(cursor, ","), &usedevents,
                 eventctx.c_str());
    // An empty field still counts in the field order, but its parser is not called and that part
    // of stats keeps its content; the same holds for the level influence, type flags and skill use
    // below.
    char *status = nextorempty(cursor, ",)");
    if (*status)
        parsestatuspart(stats, status, c);
    char *influence = nextorempty(cursor, ",)");
    if (*influence)
        parselevelinfluence(stats.statc, influence, withlabel(c, "レベル影響情報").c_str());
    char *jobtypes = nextorempty(cursor, ",");
    if (*jobtypes)
        parsetypeflags(stats.jbtflags, jobtypes, 15, c);
    char *eqtypes = nextorempty(cursor, ",");
    if (*eqtypes)
        parsetypeflags(stats.eqtflags, eqtypes, 14, c);
    parseidlist(stats.skills, nextorempty(cursor, ",)"), typekeys(DATATYPE_SKILL), nullptr, c);
    parsepairs(stats.skillpairs, nextorempty(cursor, ",)"), keydskflag.c_str(), typekeys(DATATYPE_SKILL), &usedskills,
               c);
    char *uses = nextorempty(cursor, ",)");
    if (*uses) {
        char *uc = skipparen(uses);
        parseskilllist(stats.skilluse, uc, c);
    }
}

void parsepictureset(SPICSET &set, char *&cursor, const char *context)
{
    // The walking and battle pictures each have a speed field behind them, the face pictures have
    // none. An empty speed field still sets its target, to -3.
    parseactions(set.walkpics, nextorempty(cursor, ",)"), typekeys(DATATYPE_WALKPIC),
                 withlabel(context, "：移動画像").c_str());
    parsespeed(nextorempty(cursor, ",)"), set.walkspeed, withlabel(context, "：移動画像速度").c_str());
    parseactions(set.battlepics, nextorempty(cursor, ",)"), typekeys(DATATYPE_BATTLEPIC),
                 withlabel(context, "：戦闘画像").c_str());
    parsespeed(nextorempty(cursor, ",)"), set.battlespeed, withlabel(context, "：戦闘画像速度").c_str());
    parseactions(set.facepics, nextorempty(cursor, ",)"), typekeys(DATATYPE_FACE),
                 withlabel(context, "：顔画像").c_str());
}

void parseactions(SSRCINDARRAY &table, const char *text, const char *keys, const char *context)
{
    if (!text || !*text)
        return;
    // The splitters cut the text in place, so they work on a copy and the caller's const text
    // stays whole.
    std::string copy(text);
    char *cursor = skipparen(copy.data());
    while (char *entry = splitfield(cursor, ",)")) {
        int32_t action = findkey(typekeys(DATATYPE_ACTION), ",", splitorempty(entry, "="), context);
        char *word = splitorempty(entry, "=");
        int32_t picture;
        // No entry is made, so one that the table already has for this action stays in force.
        if (!*word || !std::strcmp(word, "*nochange"))
            continue;
        // Picture ids share the field with two codes: -1 for no picture and -2 for a reset.
        if (!std::strcmp(word, "*none"))
            picture = -1;
        else if (!std::strcmp(word, "*reset"))
            picture = -2;
        else
            picture = findkey(keys, ",", word, context);
        if (action < 0)
            continue;
        // An action named again reuses its slot, so the last picture given wins.
        int16_t slot = table.findoradd(int16_t(action));
        table[slot] = SSRCIND{int16_t(action), int16_t(picture)};
    }
}

void parsespeed(const char *text, int16_t &out, const char *context)
{
    // -3 stands for no change and is the result for null, empty and "*nochange"; "*reset" gives -2
    // and "120" gives 120.
    out = -3;
    if (!text || !*text || !std::strcmp(text, "*nochange"))
        return;
    if (!std::strcmp(text, "*reset"))
        out = -2;
    else
        out = int16_t(parseint(text, -1, context));
}

void parsestatuspart(SEXSTATUS &status, const char *text, const char *context)
{
    const CONTEXTTEXT ctx = withlabel(context, "ステータス情報");
    const char *c = ctx.c_str();
    std::string copy(text ? text : "");
    char *cursor = text ? skipparen(copy.data()) : nullptr;
    int32_t given = 0;
    parsevaluevector(status.main, nextorempty(cursor, ",)"), 99999999, -99999999, 0, 1, c, &given);
    // Compares the number of values given with the stats of the database, so the stat list has to
    // be loaded before a battler is parsed.
    countcheck(given, gamedb.stats.count(), "ステータスデータ", c);
    parseconds(status.condtable, nextorempty(cursor, ",)"), c);
    parseelems(status.elemtable, nextorempty(cursor, ",)"), c);
    parseelems(status.elemtable2, nextorempty(cursor, ",)"), c);
    parseconds(status.conds, nextorempty(cursor, ",)"), c);
    checkrest(cursor, c);
}

void parselevelinfluence(SJSKSTAT_C &block, const char *text, const char *context)
{
    std::string copy(text ? text : "");
    char *cursor = text ? skipparen(copy.data()) : nullptr;
    double rate = evalarith(splitorempty(cursor, ",)"), context);
    block.setreal(SJSKSTAT_C::LEVELRATE, rate);
    // With a rate of 0 the other three numbers are not read and 1, 0, 1 are stored: "(0)" is
    // complete, while "(0.5,2,1,10)" stores 0.5, 2, 1 and 10. Numbers written behind a zero rate
    // are left for checkrest.
    int32_t a = 1, b = 0, c = 1;
    if (rate != 0) {
        a = parseint(splitorempty(cursor, ",)"), 0, context);
        b = parseint(splitorempty(cursor, ",)"), 0, context);
        c = parseint(splitorempty(cursor, ",)"), -1, context);
    }
    block.set16(SJSKSTAT_C::LEVELA, a);
    block.set16(SJSKSTAT_C::LEVELB, b);
    block.set16(SJSKSTAT_C::LEVELC, c);
    checkrest(cursor, context);
}

void parsedroplist(SDROPLIST &list, char *&cursor, const char *context)
{
    const CONTEXTTEXT ctx = withlabel(context, "ドロップアイテム情報");
    const char *c = ctx.c_str();
    while (char *field = nextfield(cursor, ",;)")) {
        // "herb:2(30)" is cut at "(" first, then its head at ":", giving the name herb, the amount
        // 2 and the chance 30.
        char *head = splitorempty(field, "(");
        char *name = splitorempty(head, ":");
        SDROP drop;
        drop.item = findkeyspecial(typekeys(DATATYPE_ITEM), ",", name, &useditems, c);
        drop.amount = int16_t(parselimit(splitorempty(head, ":"), 1, c));
        int32_t chance = parseint(splitfield(field, ",)"), 0, c);
        // A chance of 0 is reported like a negative one and also becomes 1; the drop still enters
        // the list.
        if (chance <= 0) {
            cvreport(std::string(ctx.c_str()) + "道具「" + name + "」入手率に負の値は指定できません。", CAPTION_ERROR);
            chance = 1;
        }
        drop.chance = int16_t(chance);
        list.add(drop);
    }
}

void parsepairs(SSRCINDARRAY &list, const char *text, const char *keys, const char *values, SUSAGETRACKER *tracker,
                const char *context)
{
    if (!text || !*text)
        return;
    std::string copy(text);
    char *cursor = skipparen(copy.data());
    while (true) {
        // The first entry that comes back empty ends the loop, whatever follows it in the text.
        char *entry = nextorempty(cursor, ",;)");
        if (!*entry)
            break;
        // Both "key(value)" and "key:value" are accepted; the value is looked up before an unknown
        // key drops the pair.
        int32_t key = findkey(keys, ",", nextorempty(entry, "(:"), context);
        int32_t value = findkey(values, ",", splitorempty(entry, ")"), context);
        if (key < 0)
            continue;
        int16_t slot = list.findoradd(int16_t(key));
        list[slot] = SSRCIND{int16_t(key), int16_t(value)};
    }
    // Marking waits until the list is complete, so a value replaced by a later pair with the same
    // key is not marked, while pairs the list still holds from before the call are marked too.
    if (tracker)
        for (const SSRCIND &pair : list.items)
            if (pair.key >= 0)
                tracker->markused(pair.value);
}

void parseidsused(SINDEXARRAY &list, const char *keys, const char *text, SUSAGETRACKER *tracker, const char *context)
{
    parseidlist(list, text, keys, nullptr, context);
    if (tracker)
        for (int16_t id : list.ids())
            if (id >= 0)
                tracker->markused(id);
}

void parsepointconds(SPCOND &target, char *&cursor, const char *context)
{
    // An empty points field leaves target.points alone, while the conditions are parsed even from
    // an empty field.
    char *points = nextorempty(cursor, ",)");
    if (*points)
        parsekeyedvector(target.points, points, typekeys(DATATYPE_CDP), 99999999, -99999999, 0, 1, context, true);
    parseconds(target.conds, nextorempty(cursor, ",)"), context);
}

void parseexpmode(uint8_t mode[2], char *&cursor, const char *context)
{
    const CONTEXTTEXT ctx = withlabel(context, "：経験値分配モード");
    // The line gives the two bytes in reverse: "3,5" sets mode[1] to 3 and mode[0] to 5.
    mode[1] = uint8_t(parseint(splitorempty(cursor, ",)"), 0, ctx.c_str()));
    mode[0] = uint8_t(parseint(splitorempty(cursor, ",)"), 0, ctx.c_str()));
}
