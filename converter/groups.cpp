/*
 * Parses enemy groups and parties. Each record parser reads the head, its own fields and the tail,
 * and uses the context from the head for its reports. The member lists go to parsegroupmember, one
 * call per enemy, and to parseformation, one call per party; these two split private copies, so
 * the text they are given stays whole. Enemies named by a group are marked as used on the way.
 */
#include "converter/groups.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/typelist.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/base/sstr.h"


namespace {


} // namespace

bool parseenemygroup(SENEMYGROUP &group, char *&cursor)
{
    SSTR context;
    // Without a usable head the rest of the line is not parsed, and the result is still true.
    if (!readrecordhead(group, cursor, "敵グループ", context))
        return true;
    const char *c = context.c_str();
    parseevref(group.event1, nullptr, nextorempty(cursor, ",;"), c);
    parseevref(group.event2, nullptr, nextorempty(cursor, ",;"), c);
    // The old list is cleared only when the field exists; a line that ends earlier leaves the
    // enemies as they were.
    if (char *members = nextfield(cursor, ",;")) {
        char *mc = skipparen(members);
        group.enemies.clear();
        while (char *text = nextfield(mc, ",;)")) {
            SENEMYENTRY entry;
            parsegroupmember(entry, text, c);
            group.enemies.add(entry);
        }
    }
    return readrecordtail(group, cursor, c);
}

// Splits "name(key=value,...)" at the first inner "(": the head names the battler and the rest
// holds the options. "abc(x=40,q=3)" sets x to 40 and q to 3 and leaves the other values at their
// defaults. One bracket around the whole entry is skipped first.
void parsegroupmember(SENEMYENTRY &entry, const char *text, const char *context)
{
    std::string copy(text ? text : "");
    char *cursor = text ? skipparen(copy.data()) : nullptr;
    char *head = splitfield(cursor, "(");
    int16_t ref[2];
    parsebattlerref(ref, head, context);
    entry.kind = ref[0];
    entry.id = ref[1];
    // Only kind 0 refers to the enemy list, so the id of any other kind must not be marked there.
    if (entry.kind == 0)
        markused(DATATYPE_ENEMY, entry.id);
    const std::string ctx = std::string(context ? context : "") + "「" + (head ? head : "") + "」";
    const char *c = ctx.c_str();
    // Defaults for options that the text does not name; they have to be set before the loop, which
    // overwrites them.
    entry.x = 0;
    entry.y = 0;
    entry.gdpos = 2;
    entry.subgrp = -1;
    entry.q = 1;
    entry.downefc = -2;
    while (char *option = nextfield(cursor, ",)")) {
        // Nothing between two separators (an empty "()" or the closing bracket of an entry
        // written in brackets) names no option.
        if (!*option)
            continue;
        // Both cuts are made at "=", so the value ends at a second "=" if there is one.
        char *key = splitorempty(option, "=");
        char *value = splitorempty(option, "=");
        // Keys are compared exactly, including case. downefc is the one option whose value is a
        // name and not a number, so its reports also carry the file of the list it is looked up
        // in.
        if (!std::strcmp(key, "x"))
            entry.x = int16_t(parseint(value, 0, c));
        else if (!std::strcmp(key, "y"))
            entry.y = int16_t(parseint(value, 0, c));
        else if (!std::strcmp(key, "gdpos"))
            entry.gdpos = int16_t(parseint(value, 0, c));
        else if (!std::strcmp(key, "subgrp"))
            entry.subgrp = int16_t(parseint(value, 0, c));
        else if (!std::strcmp(key, "q"))
            entry.q = uint8_t(parseint(value, 0, c));
        else if (!std::strcmp(key, "downefc"))
            entry.downefc = findkeyspecial(typekeys(DATATYPE_DOWN), ",", value, nullptr,
                                           (ctx + consttable.entry(DATATYPE_DOWN).file.c_str()).c_str());
        else
            reportundefined("指定子", key, c);
    }
}

// The cast is not checked at run time; it holds as long as the list creates SPARTY records.
bool loadpartydefs(SPARTYDEFS &parties)
{
    return loadtypelist(parties, DATATYPE_PARTY, [](SVOID &record, char *&cursor) {
        parseparty(static_cast<SPARTY &>(record), cursor);
    });
}

bool parseparty(SPARTY &party, char *&cursor)
{
    SSTR context;
    if (!readrecordhead(party, cursor, "パーティ情報", context))
        return true;
    const char *c = context.c_str();
    parseformation(party.formation, nextorempty(cursor, ",)"), c);
    party.resetleader();
    // Money is parsed and stored with 64 bits, so it must not go through parseint like the other
    // numbers.
    party.partyc.set64(SPARTY_C::MONEY, parseint64(splitorempty(cursor, ",)"), 0, c));
    parsekeytable(party.bag, nextorempty(cursor, ",)"), -1, typekeys(DATATYPE_ITEM), nullptr, &useditems, warnduplicates, c);
    return readrecordtail(party, cursor, c);
}

// Replaces the whole formation; a null text leaves it empty. Each slot is a bracketed group of the
// member name, x, y and two place values, and absent numbers become 0.
void parseformation(SFORMATION &formation, const char *text, const char *context)
{
    std::string copy(text ? text : "");
    char *cursor = text ? skipparen(copy.data()) : nullptr;
    const std::string cellctx = std::string(context ? context : "") + "：セル指定";
    formation.clear();
    while (char *slottext = nextfield(cursor, ",)")) {
        char *sc = skipparen(slottext);
        SFORMSLOT slot;
        char *name = splitfield(sc, ",)");
        slot.member = int16_t(findkey(typekeys(DATATYPE_MEMBER), ",", name, context));
        slot.x = int16_t(parseint(splitorempty(sc, ",)"), 0, context));
        slot.y = int16_t(parseint(splitorempty(sc, ",)"), 0, context));
        slot.placea = int16_t(parseint(splitorempty(sc, ",)"), 0, context));
        slot.placeb = int16_t(parseint(splitorempty(sc, ",)"), 0, context));
        checkrest(sc, cellctx.c_str());
        // A member can stand in one slot only, and the first slot keeps it. Slots for A, B and A
        // again end up as A, B and -1: the third is still added with its position, so the slot
        // numbers do not shift. Slots that already hold -1 are not compared, so there may be
        // several of them.
        if (slot.member >= 0)
            for (const SFORMSLOT &earlier : formation.items)
                if (earlier.member == slot.member) {
                    slot.member = -1;
                    break;
                }
        formation.add(slot);
    }
}
