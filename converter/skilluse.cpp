/*
 * Parses automatic skill-use rules from definition text into SSKILLUSE entries. parseskilllist
 * cuts the text into entries, parseskillusewithvalue splits each into use and level, and
 * parseskilluse reads the skill name and its options, passing a "cdp" option on to parsecdprange.
 * The parsers share a cursor that each split moves forward, so fields have to be taken in text
 * order.
 */
#include "converter/skilluse.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/statblock.h"

namespace {

// A report context extended by a label.
CONTEXTTEXT withlabel(const char *context, const char *label) { return CONTEXTTEXT(context, label); }

} // namespace

void parsecdprange(SCDPRANGE &out, const char *text, const char *context)
{
    // The splitting works on this local copy, so the caller's text stays unchanged. A null text
    // keeps a null cursor, and every part then comes out empty.
    std::string copy(text ? text : "");
    char *cursor = text ? copy.data() : nullptr;
    char *kind = splitorempty(cursor, ":");
    out.kind = int16_t(findkey(consttable.entry(DATATYPE_CDP).keys.c_str(), ",", kind, context));
    char *range = splitorempty(cursor, ":");
    // "-" is the separator, so a bound cannot carry a minus sign: "a:-50" has an empty first bound
    // and 50 as the second.
    char *first = splitorempty(range, "-");
    out.first = parsebounded(first, 3600, 0, -1, 3600, context);
    char *second = splitorempty(range, "-");
    out.second = parsebounded(second, 3600, 0, -1, 3600, context);
}

void parseskilluse(SSKILLUSE &entry, char *&cursor, const char *context)
{
    const CONTEXTTEXT ctx = withlabel(context, "使用技指定");
    const char *c = ctx.c_str();
    char *name = splitorempty(cursor, "(");
    // Resets the whole entry, so a reused one keeps nothing from an earlier use, its level
    // included.
    entry = SSKILLUSE();
    entry.skill = findkeyspecial(consttable.entry(DATATYPE_SKILL).keys.c_str(), ",", name, &usedskills, c);
    // An empty name is only reported; its options are still read.
    if (!*name)
        cvreport(std::string(ctx.c_str()) + "：空白の技が指定されています。", CAPTION_ERROR);
    // These values hold for options that are absent. An option that is present brings its own
    // fallback: priority1 is 1 without "pri", but "pri" passes 0.
    entry.priority1 = 1;
    entry.priority2 = 0;
    entry.frequency = 1;
    entry.target1 = 1;
    entry.target2 = 0;
    entry.flags = 3;
    entry.turn1 = 1;
    entry.turn2 = 0;
    entry.turnrange1 = 0;
    entry.turnrange2 = NOTURNLIMIT;
    entry.count = 1;
    entry.pointkind = -1;
    entry.pointbound1 = 0;
    entry.pointbound2 = 0;
    entry.level = 0;
    while (char *option = splitfield(cursor, ",)")) {
        // An empty "()" names no option.
        if (!*option)
            continue;
        // For "a(pri=2+1,count=3)" the loop sees "pri" with "2+1", giving priorities 2 and 1, and
        // then "count" with "3".
        char *key = splitorempty(option, "=");
        char *value = splitorempty(option, "=");
        if (!std::strcmp(key, "pri")) {
            entry.priority1 = uint8_t(parseint(splitorempty(value, "+"), 0, c));
            entry.priority2 = uint8_t(parseint(splitorempty(value, "+"), 0, c));
        } else if (!std::strcmp(key, "freq")) {
            entry.frequency = uint8_t(parseint(splitorempty(value, ","), 1, c));
        } else if (!std::strcmp(key, "tgn")) {
            entry.target1 = uint8_t(parseint(splitorempty(value, "-"), 1, c));
            entry.target2 = uint8_t(parseint(splitorempty(value, "-"), 0, c));
        } else if (!std::strcmp(key, "turn")) {
            entry.turn1 = parseint(splitorempty(value, "+"), 1, c);
            entry.turn2 = parseint(splitorempty(value, "+"), 0, c);
        } else if (!std::strcmp(key, "turnrg")) {
            entry.turnrange1 = parseint(splitorempty(value, "-"), 0, c);
            entry.turnrange2 = parseint(splitorempty(value, "-"), NOTURNLIMIT, c);
        } else if (!std::strcmp(key, "cdp")) {
            SCDPRANGE range;
            parsecdprange(range, value, c);
            entry.pointkind = range.kind;
            // The bounds go in crosswise, the second one first, in the same order as
            // SCDPRANGE::store lays them out.
            entry.pointbound1 = range.second;
            entry.pointbound2 = range.first;
        } else if (!std::strcmp(key, "flag")) {
            // Replaces the default 3 as a whole; the named flags are not added to it.
            entry.flags = uint8_t(parseflags("alone,group,atenctr,noatenctr,nusatenctr", value, "|", c));
        } else if (!std::strcmp(key, "count")) {
            entry.count = int16_t(parseint(splitorempty(value, ","), 1, c));
        } else {
            reportundefined("技補助情報", key, c);
        }
    }
}

void parseskillusewithvalue(SSKILLUSE &entry, char *&cursor, const char *context)
{
    // Respects brackets, so the commas between options do not end the use: "a(pri=2+1,count=3),5"
    // leaves "5" for the level.
    char *use = nextorempty(cursor, ",)");
    parseskilluse(entry, use, context);
    // Has to follow parseskilluse, which sets the level to 0.
    entry.level = int16_t(parseint(splitorempty(cursor, ",)"), 0, context));
}

void parseskilllist(SJSKILLLIST &list, char *&cursor, const char *context)
{
    while (char *field = nextfield(cursor, ",;)")) {
        // Steps into "(use, level)". In "(a,3);b" the first entry gets level 3, and the bare "b"
        // finds no level field and gets 0.
        char *entrycursor = skipparen(field);
        SSKILLUSE entry;
        parseskillusewithvalue(entry, entrycursor, context);
        list.add(entry);
    }
}
