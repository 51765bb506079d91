/*
 * Writes the description sections that show or compare stat blocks, with the small text helpers
 * they share. stattext leads: it takes an old and a new block and runs through stats, resistances,
 * conditions, slot permissions and skills, appending to one description. With DESC_VALUES the
 * sections show what the new block holds; without it they show the change from old to new, a
 * missing block counting as zeros in the stats and tables. Lines that go under a heading are
 * gathered first, so that an empty section leaves no heading behind.
 */
#include "runtime/text/descsections.h"

#include <cmath>
#include <cstring>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/battler.h"
#include "core/data/namedrecords.h"
#include "core/data/statblock.h"
#include "core/data/tables.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/statmerge.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

// Offsets into the base settings block, to be read with basetext. They lie on the 25-byte grid of
// labels that starts at 548: 573 is label 1 and 998 is label 18. A value off that grid would give
// empty text.
enum {
    TEXT_LEVEL = 573,
    TEXT_RESISTSUFFIX = 598,
    TEXT_ATTACKSUFFIX = 623,
    TEXT_SLOTALLOWED = 648,
    TEXT_RANGEALL = 998,
    TEXT_RANGEONE = 1023,
    TEXT_RANGEGROUP = 1048,
    TEXT_RANGEEVERY = 1073,
    TEXT_PREFIXB3 = 1098,
    TEXT_PREFIXB4 = 1123,
    TEXT_PREFIXB5 = 1148,
    TEXT_RANGEB6 = 1173,
    TEXT_RANGEB7 = 1198,
};

// The line feed goes only between existing text and the new lines, so a description never starts
// with an empty line because of it.
void onnewline(SSTR &d, const SSTR &lines)
{
    if (d.notempty())
        d += "\n";
    d += lines;
}

// Table values of 10000 and more are plus infinity, below -9999 minus infinity.
int32_t tablevalue(int32_t v)
{
    if (v >= SSRCSHORTARRAY::INFINITE)
        return INFINITEPOINTS;
    if (v < -SSRCSHORTARRAY::LIMIT)
        return -INFINITEPOINTS;
    return v;
}

// Crossing into or out of an infinite range counts as an infinite change, since plain subtraction
// would show a large but finite number: 50 to 10000 is plus infinity, 10000 to 50 minus infinity,
// -10000 to 50 plus infinity. When both values lie in the same range the subtraction applies, so
// an infinity that stays gives no change.
int32_t tabledifference(int32_t oldv, int32_t newv)
{
    if (newv >= 10000 && oldv <= 9999)
        return INFINITEPOINTS;
    if ((newv < -9999 && oldv >= -9999) || (oldv > 9999 && newv < 10000))
        return -INFINITEPOINTS;
    if (oldv < -9999 && newv >= -9999)
        return INFINITEPOINTS;
    return newv - oldv;
}

SSTR sysmsgname(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? displayname(*m) : SSTR("");
}

} // namespace

namespace {

// The 25-byte text that starts at the offset of the base settings block, none for an offset
// where no text starts.
const char *basetextat(const SGAMEDB_C &b, int offset)
{
    // Gives the index of the text within a run, or -1. With start 548, offset 598 gives 50 / 25 =
    // 2, while 600 is refused because it points inside a text. Testing against the start first
    // keeps negative distances out of the division.
    auto inrun = [offset](int start, int count) {
        return offset >= start && (offset - start) % 25 == 0 && (offset - start) / 25 < count ? (offset - start) / 25
                                                                                              : -1;
    };
    if (int k = inrun(548, SGAMEDB_C::labelcount); k >= 0)
        return b.labels[k];
    if (int k = inrun(2486, 7); k >= 0)
        return b.navtexts[k];
    // The value kinds are 80-byte records: a label and a keyword each.
    for (int i = 0; i < 2; i++) {
        // With i 0 and 1 the labels are at 2664 and 2744, and the keywords 25 bytes further on at
        // 2689 and 2769.
        if (offset == 2664 + 80 * i)
            return b.atkrates[i].name1;
        if (offset == 2689 + 80 * i)
            return b.atkrates[i].name2;
        if (offset == 2824 + 80 * i)
            return b.penrates[i].name;
    }
    if (offset == 2992)
        return b.escaperate.name;
    if (offset == 3088)
        return b.moneykeeprate.name;
    return nullptr;
}

} // namespace

SSTR basetext(int offset)
{
    const char *text = basetextat(gamedb.base, offset);
    // The length of 24 leaves out the last byte of the 25-byte field. An offset where no text
    // starts gives an empty string.
    return text ? SSTR(text, 24) : SSTR("");
}

// The limit is tested against the whole text so far, not its last line: a length of 20 plus a word
// of 12 makes 32 and stays on the line, a word of 13 starts a new one. Once the text is 33 long,
// each further word gets its own line. A null word counts as empty.
void addword(SSTR &description, const char *word)
{
    if (description.notempty())
        description += description.length() + std::strlen(word ? word : "") < 33 ? " " : "\n";
    description += word ? word : "";
}

// The chance counts in 600ths: chance 300 with count 2 gives "50.0%×2". If either is 0 the result
// is a plain "0%" without a count.
SSTR chancetext(int32_t chance, int32_t count)
{
    if (chance == 0 || count == 0)
        return SSTR("0%");
    return strformatreal("%.1f%%", double(chance) * 100.0 / 600.0) + "×" + count;
}

// An unchanged value is written once, and an unchanged 0 only with always: 3 and 3 give "3", 3 and
// 5 give "3 ⇒ 5", 0 and 0 give nothing unless always is set. Callers use the empty result to skip
// a line.
void arrowtext(SSTR &description, int32_t before, int32_t after, bool always)
{
    bool written = false;
    if (before != 0 || always) {
        description += numbertext(before);
        written = true;
    }
    if (after != before) {
        // A change from 0 needs its starting value in front of the arrow; written prevents a
        // second one when always has already put it there.
        if (before == 0 && !written)
            description += "0";
        description += " ⇒ ";
        description += numbertext(after);
    }
}

// Bits 0 to 2 choose the range word and the highest one set wins; with none of them TEXT_RANGEALL
// is used. Bits 3 to 5 choose at most one prefix, and each gives way to certain range bits. So
// 0x21 (bits 5 and 0) reads as the bit 5 prefix with TEXT_RANGEONE, while 0x12 (bits 4 and 1) is
// TEXT_RANGEGROUP without a prefix. The words of bits 6 and 7 stand before and after.
SSTR targettext(uint8_t range)
{
    auto bit = [range](int b) { return (range >> b) & 1; };
    SSTR words;
    if (bit(6))
        addword(words, basetext(TEXT_RANGEB6).c_str());
    SSTR word;
    if (bit(5) && !bit(2))
        word = basetext(TEXT_PREFIXB5);
    else if (bit(4) && !bit(1) && !bit(2))
        word = basetext(TEXT_PREFIXB4);
    else if (bit(3) && !bit(0) && !bit(1) && !bit(2))
        word = basetext(TEXT_PREFIXB3);
    else
        word = "";
    word += basetext(bit(2) ? TEXT_RANGEEVERY : bit(1) ? TEXT_RANGEGROUP : bit(0) ? TEXT_RANGEONE : TEXT_RANGEALL);
    addword(words, word.c_str());
    if (bit(7))
        addword(words, basetext(TEXT_RANGEB7).c_str());
    return words;
}

// Walks the table and not the id set, so the words come in table order and ids outside the table
// are ignored. Ids that inzuk does not confirm are left out, and if no word remains there is no
// heading either.
void idlisttext(SSTR &description, const SVOIDARRAY &table, const char *heading, const SINDEXARRAY &ids, int type)
{
    SSTR words;
    bool any = false;
    for (int i = 0; i < table.count(); i++) {
        // The table is a general array, so the cast checks that the entry really is a named
        // record; a null entry fails it too.
        const SNMIC *r = dynamic_cast<const SNMIC *>(table.get(i));
        if (!r || !ids.contains(int16_t(i)) || !gamestate.inzuk(type, i))
            continue;
        addword(words, r->getname().c_str());
        any = true;
    }
    if (!any)
        return;
    addheading(description, heading ? heading : "");
    description += "\n";
    description += words;
}

// Type 10 reads the condition records and any other type the elements; which 1 selects the attack
// wording in place of the resistance one. In value mode the new table stands before the arrow and
// the computed one after it; without a computed table both sides are equal and no arrow appears.
// In a comparison, current is the value put before the change.
void resisttext(SSTR &description, const SSRCSHORTARRAY *newtable, const SSRCSHORTARRAY *oldtable,
                const SSRCSHORTARRAY *current, const SSRCSHORTARRAY *computed, int type, int flags, int which)
{
    bool conds = type == 10;
    const SVOIDARRAY &entries = conds ? static_cast<const SVOIDARRAY &>(gamedb.conds)
                                      : static_cast<const SVOIDARRAY &>(gamedb.elements);
    // Without a heading to say what the values are, the suffix on each name has to do it.
    SSTR suffix = (flags & DESC_HEADING) ? SSTR("") : basetext(which == 1 ? TEXT_ATTACKSUFFIX : TEXT_RESISTSUFFIX);
    SSTR lines;
    for (int i = 0; i < entries.count(); i++) {
        SSTR piece;
        if (!(flags & DESC_VALUES)) {
            int32_t oldv = oldtable ? oldtable->get(int16_t(i)) : 0;
            int32_t newv = newtable ? newtable->get(int16_t(i)) : 0;
            int32_t diff = tabledifference(oldv, newv);
            if (diff != 0) {
                if (current)
                    piece += numbertext(tablevalue(current->get(int16_t(i))));
                signeddelta(piece, diff);
            }
        } else if (newtable) {
            const SSRCSHORTARRAY *shown = computed ? computed : newtable;
            arrowtext(piece, tablevalue(newtable->get(int16_t(i))), tablevalue(shown->get(int16_t(i))), false);
        }
        // Entries that are zero and unchanged, or that do not differ in a comparison, end here
        // without a line.
        if (!piece.notempty())
            continue;
        // An entry with something to show is still dropped when visiblerecord gives no record for
        // it.
        const SNMICEX *r = visiblerecord(static_cast<const SNMICEX *>(entries.get(i)), conds ? 10 : 11, i);
        if (r)
            addlabelvalue(lines, (displayname(*r) + suffix).c_str(), piece.c_str());
    }
    if (!lines.notempty())
        return;
    if (flags & DESC_HEADING)
        addheading(description, sysmsgname(conds ? 59 : which == 1 ? 61 : 60).c_str());
    onnewline(description, lines);
}

void condchangestext(SSTR &description, const SSRCSHORTARRAY *oldtable, const SSRCSHORTARRAY *newtable, int mode,
                     int flags)
{
    // The union of both tables' keys, so that a condition found on one side only is also compared.
    // addunique keeps one found on both from being listed twice.
    SINDEXCOMBI ids;
    if (oldtable)
        ids = oldtable->keys();
    if (newtable) {
        SINDEXCOMBI more = newtable->keys();
        for (int16_t k : more.ids())
            ids.addunique(k);
    }
    SSTR lines;
    const SNMICEX *label = getsysmsg(62);
    for (int16_t id : ids.ids()) {
        int32_t oldv = oldtable ? oldtable->get(id) : 0, newv = newtable ? newtable->get(id) : 0;
        if (id < 0 || oldv == newv)
            continue;
        const SNMICEX *r = gamedb.conds.at(id);
        // Only mode -2 applies the visibility test; other modes show any condition that has a
        // record.
        if (mode == -2)
            r = visiblerecord(r, 10, id);
        if (!r)
            continue;
        SSTR text;
        // In value mode the name alone is shown. In a comparison it gets a sign and the colour of
        // the change: a level going from 0 to 2 gives "+" and the name, and the size of the change
        // is not written.
        if (flags & DESC_VALUES)
            text = displayname(*r);
        else
            text = colourdelta(newv - oldv, (SSTR(newv - oldv > 0 ? "+" : "-") + displayname(*r)).c_str());
        if (flags & DESC_HEADING)
            onnewline(lines, text);
        else
            addlabelvalue(description, label ? label->getname().c_str() : "", text.c_str());
    }
    // Without DESC_HEADING the lines have already gone straight into the description and this
    // string is still empty, so the function ends here.
    if (!lines.notempty())
        return;
    addheading(description, sysmsgname(62).c_str());
    onnewline(description, lines);
}

namespace {

// The battler's stat as shown: its value under its conditions, within the stat's bounds,
// rounded up.
int32_t shownstat(const CBCHARA &battler, int i) { return int32_t(std::ceil(statvalue(battler, int16_t(i)))); }

// A block's stat at a level (a negative level: as stored).
int32_t blockstat(const SJSKSTAT *block, int level, int i)
{
    // A missing block counts as 0, which makes a comparison with no old block show the new block's
    // full stats as gains.
    return block ? mainstatus(*block, level).get(i) : 0;
}

SSTR typename0(int type)
{
    const SDTPINFO *t = gamedb.datatype(type);
    return t ? t->getname() : SSTR("");
}

SSTR typedisplay(int type)
{
    const SDTPINFO *t = gamedb.datatype(type);
    return t ? displayname(*t) : SSTR("");
}

void slotpermissions(SSTR &lines, const SSRCVALARRAY &flags, const SJTYPEARRAY &types)
{
    for (int id = 0; id < flags.count(); id++) {
        int32_t f = flags.valueof(int16_t(id));
        // All three low bits must be set: 7 and 15 list the slot type, 6 does not.
        if ((f & 7) == 7)
            if (const SJTYPE *t = types.at(id))
                addlabelvalue(lines, displayname(*t).c_str(), basetext(TEXT_SLOTALLOWED).c_str());
    }
}

} // namespace

// Works like condchangestext, but on skill lists: the ids of both lists are merged, entries with a
// negative skill are passed over, and a skill is listed when the findskill results of the two
// sides differ. A missing list counts as 0 for each skill.
void skillchangestext(SSTR &description, const SJSKILLLIST *oldlist, const SJSKILLLIST *newlist, int mode,
                      int flags)
{
    SINDEXCOMBI ids;
    for (const SJSKILLLIST *l : {oldlist, newlist})
        if (l)
            for (int i = 0; i < l->count(); i++)
                if ((*l)[i].skill >= 0)
                    ids.addunique((*l)[i].skill);
    SSTR lines;
    SSTR label = typename0(8);
    for (int16_t id : ids.ids()) {
        int32_t oldv = oldlist ? oldlist->findskill(id) : 0;
        int32_t newv = newlist ? newlist->findskill(id) : 0;
        if (oldv == newv)
            continue;
        const SNMICEX *r = gamedb.skills.at(id);
        if (mode == -2)
            r = visiblerecord(r, 8, id);
        if (!r)
            continue;
        SSTR text;
        if (flags & DESC_VALUES)
            text = displayname(*r);
        else
            text = colourdelta(newv - oldv, (SSTR(newv > oldv ? "+" : "-") + displayname(*r)).c_str());
        if (flags & DESC_HEADING)
            onnewline(lines, text);
        else
            addlabelvalue(description, label.c_str(), text.c_str());
    }
    if (!lines.notempty())
        return;
    addheading(description, typedisplay(8).c_str());
    onnewline(description, lines);
}

// The level serves twice: it sets the level at which stats are compared, and it is handed on as
// the mode of the condition and skill sections, where -2 turns on the visibility test. The
// sections are appended in a fixed order, so moving a call moves its text.
void stattext(SSTR &description, const SJSKSTAT *oldblock, const SJSKSTAT *newblock, int level,
              const CBCHARA *battler, int flags)
{
    bool values = flags & DESC_VALUES;
    SSTR lines;
    for (int i = 0; i < gamedb.stats.count(); i++) {
        SSTR piece;
        if (values) {
            // Value mode shows the new block only, so without one there is nothing to list for any
            // stat.
            if (!newblock)
                break;
            int32_t newv = newblock->main.get(i);
            int32_t shown = battler ? shownstat(*battler, i) : newv;
            // The stored value comes first and the battler's value under its conditions second: 40
            // stored and 52 shown give "40 ⇒ 52". The last argument keeps stats of 0 in the list.
            arrowtext(piece, newv, shown, true);
        } else {
            // Both blocks are worked out at the same level, so growth with level is part of the
            // difference.
            int32_t newv = blockstat(newblock, level, i), oldv = blockstat(oldblock, level, i);
            if (newv != oldv) {
                if (battler)
                    piece += numbertext(shownstat(*battler, i));
                signeddelta(piece, newv - oldv);
            }
        }
        if (!piece.notempty())
            continue;
        if (const SNMICEX *r = visiblerecord(gamedb.stats.at(i), 12, i))
            addlabelvalue(lines, displayname(*r).c_str(), piece.c_str());
    }
    if (lines.notempty()) {
        if (flags & DESC_HEADING) {
            SSTR heading = typedisplay(12);
            // Without a level a growing block shows its values at its base level: say so.
            if (!values && level < 0 && newblock && newblock->statc.getreal(SJSKSTAT_C::LEVELRATE) != 0)
                heading += SSTR("(at ") + basetext(TEXT_LEVEL) +
                           SSTR(int32_t(newblock->statc.get16(SJSKSTAT_C::LEVELA))) + ")";
            addheading(description, heading.c_str());
        }
        onnewline(description, lines);
    }
    // The battler's own tables come first in a comparison; its tables under its conditions
    // are what a value list shows.
    SSRCSHORTARRAY computed[3];
    // These tables live until the end of the function because shown points into them during the
    // resisttext calls below.
    if (battler && values) {
        computed[0] = condresists(*battler);
        computed[1] = elemresists(*battler);
        computed[2] = attackelems(*battler);
    }
    const SSRCSHORTARRAY *current[3] = {battler ? &battler->current.condtable : nullptr,
                                        battler ? &battler->current.elemtable : nullptr,
                                        battler ? &battler->current.elemtable2 : nullptr};
    const SSRCSHORTARRAY *shown[3] = {nullptr, nullptr, nullptr};
    if (battler && values)
        shown[0] = &computed[0], shown[1] = &computed[1], shown[2] = &computed[2];
    resisttext(description, newblock ? &newblock->condtable : nullptr, oldblock ? &oldblock->condtable : nullptr,
               current[0], shown[0], 10, flags, 0);
    resisttext(description, newblock ? &newblock->elemtable : nullptr, oldblock ? &oldblock->elemtable : nullptr,
               current[1], shown[1], 11, flags, 0);
    // The final 1 tells this second element table from the one above: it selects the attack suffix
    // and heading.
    resisttext(description, newblock ? &newblock->elemtable2 : nullptr, oldblock ? &oldblock->elemtable2 : nullptr,
               current[2], shown[2], 11, flags, 1);
    condchangestext(description, oldblock ? &oldblock->conds : nullptr, newblock ? &newblock->conds : nullptr, level,
                    flags);
    // Slot permissions appear only when a block is described on its own as a gain, not when two
    // blocks are compared or values are listed.
    if (!values && newblock && !oldblock) {
        SSTR slots;
        slotpermissions(slots, newblock->eqtflags, gamedb.eqtypes);
        slotpermissions(slots, newblock->jbtflags, gamedb.jobtypes);
        if (slots.notempty()) {
            if (flags & DESC_HEADING)
                addheading(description, sysmsgname(63).c_str());
            onnewline(description, slots);
        }
    }
    skillchangestext(description, oldblock ? &oldblock->skilluse : nullptr, newblock ? &newblock->skilluse : nullptr,
                     level, flags);
}

// Title "A" and body "B" give "%ct3【A】%ct1", a line feed and "B"; the second code comes before the
// body so that the title's code does not carry over into it.
SSTR headingtext(const char *title, const char *body)
{
    return SSTR("%ct3【") + title + "】%ct1" + "\n" + body;
}
