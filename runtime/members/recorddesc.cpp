/*
 * Builds the titles and descriptions of items, skills, jobs, conditions, enemies, parties and
 * enemy groups. The record functions begin with describenames, except that enemies go whole to
 * describebattler, and then append sections: a heading followed by label lines or a list of words.
 * Items with an effect and skills share describeeffect, which closes with costtext. Bits of the
 * game state's flag word 4 decide which of the optional effect sections appear. Without a
 * description to fill, the functions stop after the names and title.
 */
#include "runtime/members/recorddesc.h"

#include <algorithm>
#include <cinttypes>

#include "core/base/numeric.h"
#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/members/memberexp.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/numbertext.h"
#include "runtime/rules/partyrules.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/statmerge.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/descrates.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

// The MSG_ numbers index the system messages and go through getsysmsg, the TEXT_ numbers go to
// basetext. The two number spaces are separate, so a constant of one can't serve in the other.
constexpr int MSG_USABLEWHEN = 69, MSG_TARGET = 70, MSG_STATS = 72, MSG_COST = 73;
constexpr int MSG_EQUIPPERS = 64, MSG_PRICE = 65, MSG_STACK = 66, MSG_CURRENCY = 55;
constexpr int TEXT_HELD = 923, TEXT_EQUIPPED = 973, TEXT_NOTFORSALE = 898, TEXT_OWNITEM = 823;
constexpr int CDPFLAG_COSTSHOWN = 4;

SSTR msgdisplay(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? displayname(*m) : SSTR("");
}

// Takes the plain getname where msgdisplay takes displayname; the currency behind a price is
// worded this way. A missing message gives an empty string, so callers can join the result without
// a test.
SSTR msgname0(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? m->getname() : SSTR("");
}

SSTR typedisplay(int type)
{
    const SDTPINFO *t = gamedb.datatype(type);
    return t ? displayname(*t) : SSTR("");
}

// A negative kind stands for no point kind and is caught before the table is asked; it gives an
// empty name.
SSTR pointname(int16_t kind)
{
    const SCDPINFO *p = kind >= 0 ? gamedb.cdps.at(kind) : nullptr;
    return p ? p->getname() : SSTR("");
}

SSTR eqvalue(double rate)
{
    SSTR t;
    eqvaluetext(t, rate);
    return t;
}

void bonusline(SSTR &d, const SSTR &label, int32_t amount, int32_t rate1, int32_t rate2)
{
    // An empty text means there is nothing to state, and the label is then left out as well.
    // Callers can therefore pass each bonus without testing it first.
    SSTR text = bonustext(amount, rate1, rate2);
    if (text.notempty())
        addlabelvalue(d, label.c_str(), text.c_str());
}

// The damage-equation set's line.
void eqsetline(SSTR &d, const SKOUKA0 &k)
{
    // A set number below 0 or past the end of the table shows a dash, so the line itself is
    // present in either case.
    int16_t set = k.k0c.get16(SKOUKA0_C::KEY);
    SSTR name = set >= 0 && set < gamedb.dmgeqsets.count() ? SSTR(gamedb.dmgeqsets.sets[size_t(set)].name, 24)
                                                            : SSTR("－");
    addlabelvalue(d, msgdisplay(75).c_str(), name.c_str());
}

// A bonus table is in use when it has rows.
bool labelsenabled(const SDMGLABELS &l) { return l.rowcount() > 0; }

// The amounts, rates and keywords of an attack, a recovery or an effect on conditions.
void detailedamounts(SSTR &d, const SSKILLINFO0 &e)
{
    // The places of e.basic have fixed meanings, and the rate that belongs to place i lies at
    // offset 4 * i of sk0body: place 5, the block bonus, goes with get32(20). A change of one has
    // to keep the other in step.
    const auto &k = e.k0c;
    const auto &r1 = e.sk0body;
    addheading(d, msgdisplay(71).c_str());
    eqsetline(d, e);
    SSTR base = basetext(2664);
    for (int p = 0; p < gamedb.cdps.count(); p++)
        bonusline(d, base + "(" + pointname(int16_t(p)) + ")", e.basicpoints.get(p), e.skillpoints.get(p),
                  e.points1.get(p));
    const SDTPINFO *condtype = gamedb.datatype(10);
    bonusline(d, base + "(" + (condtype ? condtype->getname() : SSTR("")) + ")", e.basic[0], r1.get32(0),
              k.get32(SKOUKA0_C::AMOUNT1));
    bonusline(d, basetext(2744), e.basic[1], r1.get32(4), 0);
    bonusline(d, basetext(2824), e.basic[2], r1.get32(8), 0);
    bonusline(d, basetext(2904), e.basic[3], r1.get32(12), 0);
    // A game without rows in the critical table shows no critical bonus, even if the effect
    // carries a value for it; the block table below is treated alike.
    if (labelsenabled(gamedb.critical))
        bonusline(d, SSTR(gamedb.critical.name1, 24), e.basic[4], r1.get32(16), 0);
    if (labelsenabled(gamedb.block))
        bonusline(d, SSTR(gamedb.block.name1, 24), e.basic[5], r1.get32(20), 0);
    addlabelvalue(d, msgdisplay(77).c_str(), eqvalue(k.get16(SKOUKA0_C::VALUE12)).c_str());
    addlabelvalue(d, msgdisplay(78).c_str(), SSTR(int32_t(k.get8(SKOUKA0_C::VALUE14))).c_str());
    // The position value means nothing in a game that defines no positions, so its line is left
    // out there.
    if (gamedb.positions.count() > 0)
        addlabelvalue(d, msgdisplay(76).c_str(), eqvalue(int16_t(k.get16(SKOUKA0_C::AMOUNT2))).c_str());
    // The transfer entries: source and target point kinds in the first word, the rate in the second.
    SFLATARRAY<SRECOIL> transfers;
    // The pairs are repacked as SRECOIL entries so that transfertext, which also words the
    // transfers of conditions, can print them.
    for (int i = 0; i < e.pairs.count(); i++) {
        SRECOIL t;
        // With a = 0x00020001 the source is kind 1 and the target kind 2. The cast to int16_t
        // turns a half of 0xFFFF into -1, and the unsigned shift keeps a negative word from
        // smearing its sign.
        t.cdp1 = int16_t(e.pairs[i].a & 0xFFFF);
        t.cdp2 = int16_t(uint32_t(e.pairs[i].a) >> 16);
        t.value = e.pairs[i].b;
        transfers.add(t);
    }
    transfertext(transfers, d, 0);
    uint16_t flags = k.get16(SKOUKA0_C::FLAGS);
    SSTR words;
    // Indexed by the bit number. -1 and -2 aren't base texts but stand for the second names of the
    // critical and block tables: flags 0x0D (bits 0, 2 and 3) give text 2689, then the critical
    // word, then the block word. Bits from 9 up are ignored.
    const int keywordtexts[9] = {2689, 2769, -1, -2, 698, 723, 748, 773, 798};
    for (int b = 0; b < 9; b++) {
        if (!(flags & (1 << b)))
            continue;
        int t = keywordtexts[b];
        SSTR word = t == -1 ? SSTR(gamedb.critical.name2, 24) : t == -2 ? SSTR(gamedb.block.name2, 24) : basetext(t);
        addword(words, word.c_str());
    }
    if (words.notempty()) {
        d += "\n";
        d += words;
    }
}

// Leaves any existing text alone; only a text that is still empty becomes the dash. It serves both
// single sections and whole descriptions.
void endwithdash(SSTR &description)
{
    if (!description.notempty())
        description = "－";
}

} // namespace

SSTR helditemtext(const SPARTY &party, int16_t item)
{
    SSTR text = basetext(TEXT_HELD) + ":" + SSTR(int32_t(party.bag.get(item)));
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    // Only equipment gets the second count. It is taken from the formation, apart from the bag's:
    // 3 in the bag and 2 worn read as 3 held and 2 equipped, not 5 held.
    if (r && r->equip)
        text += SSTR(" ") + basetext(TEXT_EQUIPPED) + ":" + SSTR(equippedcount(party.formation, item));
    return text;
}

SSTR costeqtext(const SKOUKA2 &cost, int16_t pointkind)
{
    SSTR text;
    // A point kind without an equation gives an empty text. costtext tests for the entry first, so
    // it doesn't print a point name with nothing behind it.
    if (const SEQENTRY *e = cost.costs.find(pointkind))
        equationtext(e->equation, text);
    return text;
}

void costtext(const SKOUKA2 &cost, const SNMICEX *owner, SSTR &description)
{
    addheading(description, msgdisplay(MSG_COST).c_str());
    SSTR lines;
    for (int k = 0; k < gamedb.cdps.count(); k++) {
        const SCDPINFO *p = gamedb.cdps.at(k);
        // A point kind is passed over when it has no record, isn't flagged to be shown among
        // costs, or costs nothing here.
        if (!p || !(p->cdpc.get8(SCDPINFO::FLAGS) & CDPFLAG_COSTSHOWN) || !cost.costs.find(int16_t(k)))
            continue;
        lines.addwithsep("\n", (p->getname() + " " + costeqtext(cost, int16_t(k))).c_str());
    }
    for (const SSRCSHORT &e : cost.costitems.slots()) {
        const SITEMINFO *r = e.key >= 0 ? gamedb.items.at(e.key) : nullptr;
        if (!r)
            continue;
        // An item that consumes itself gets a general wording instead of its own name. The test
        // compares addresses, so owner has to be the record in the item table, not a copy of it. A
        // null owner matches no item.
        SSTR line = owner == r ? basetext(TEXT_OWNITEM) : displayname(*r);
        // A single piece is listed without a number; from 2 on the count follows the name.
        if (e.value >= 2)
            line += SSTR(" ") + SSTR(int32_t(e.value));
        lines.addwithsep("\n", line.c_str());
    }
    // Applied to the lines before they are joined to the description, so an effect without costs
    // shows a dash under the cost heading.
    endwithdash(lines);
    description += "\n";
    description += lines;
}

// The sections come in a fixed order: when it is usable, target, amounts, condition changes,
// stats, elements, cost. The first and the last have their heading in any case; those between
// depend on the kind, the switches and the data present.
void describeeffect(const SSKILLINFO0 &effect, const SNMICEX *owner, SSTR &description)
{
    addheading(description, msgdisplay(MSG_USABLEWHEN).c_str());
    SSTR words;
    for (int16_t id : effect.skillids.ids())
        if (id >= 0 && id < gamedb.ustimes.count()) {
            const SUSTIME &u = gamedb.ustimes.records[size_t(id)];
            // A use time whose flags are 0 adds no word, and if none adds one the section shows a
            // dash.
            if (u.flags)
                addword(words, u.message.c_str());
        }
    endwithdash(words);
    description += "\n";
    description += words;
    // The kind decides how the effect is read. Kinds 1 to 3 have targets, amounts and condition
    // changes; kind 4 uses the first two places of the same arrays under labels of its own; other
    // kinds show none of these.
    SKOUKA1::HEAD h = effect.head();
    if (h.kind >= 1 && h.kind <= 3) {
        addheading(description, msgdisplay(MSG_TARGET).c_str());
        SSTR target = targettext(h.targets);
        // A repeat count is added only from 2 on, so 3 reads as ×3 and a single use shows nothing.
        if (h.count >= 2)
            addword(target, (SSTR("×") + SSTR(int32_t(h.count))).c_str());
        description += "\n";
        description += target;
    }
    // 0x200 shows the amounts, 0x80 the condition changes and 0x100 the elements. If the flag
    // words don't reach index 4 the value is 0 and these sections stay hidden.
    int32_t switches = gamestate.flags.count() > 4 ? gamestate.flags.get(4) : 0;
    if (h.kind >= 1 && h.kind <= 3) {
        if (switches & 0x200)
            detailedamounts(description, effect);
        if ((switches & 0x80) && effect.condchanges.count() > 0) {
            addheading(description, typedisplay(10).c_str());
            for (const SSRCSHORT &c : effect.condchanges.slots())
                if (const SNMICEX *r = visiblerecord(c.key >= 0 ? gamedb.conds.at(c.key) : nullptr, 10, c.key)) {
                    SSTR level;
                    condlisttext(level, c.value);
                    description += "\n";
                    description += displayname(*r) + level;
                }
            int16_t count = effect.k0c.get16(SKOUKA0_C::STACKING);
            if (count >= 1)
                addlabelvalue(description, msgdisplay(79).c_str(), SSTR(int32_t(count)).c_str());
        }
    } else if (h.kind == 4 && (switches & 0x200)) {
        addheading(description, msgdisplay(71).c_str());
        eqsetline(description, effect);
        bonusline(description, basetext(2992), effect.basic[0], effect.sk0body.get32(0), 0);
        bonusline(description, basetext(3088), effect.basic[1], effect.sk0body.get32(4), 0);
    }
    if (effect.doping) {
        addheading(description, msgdisplay(MSG_STATS).c_str());
        stattext(description, nullptr, effect.doping.get(), -1, nullptr, 0);
    }
    // The heading stands for any element, shown or not, like the condition list's.
    if ((switches & 0x100) && effect.elements.count() > 0) {
        addheading(description, typedisplay(DATATYPE_ELEM).c_str());
        for (const SSRCSHORT &e : effect.elements.slots())
            if (const SNMICEX *r = visiblerecord(e.key >= 0 ? gamedb.elements.at(e.key) : nullptr, DATATYPE_ELEM,
                                                 e.key)) {
                description += "\n";
                description += displayname(*r) + " " + SSTR(int32_t(e.value));
            }
    }
    costtext(effect, owner, description);
}

namespace {

// The notes of one member who may wear the equipment: the change of its main stat over every
// slot the member may change now, smallest to largest, and "E" when it is worn.
SSTR equipnotes(const CMEMBER &m, const SITEMEQUIP &equip, int16_t id)
{
    SSTR notes;
    // The comparison covers one stat only, the one maxindex picks from the new equipment. A
    // negative index means there is none, and then only the worn mark can appear.
    int16_t k = equip.stats.main.maxindex();
    if (k >= 0) {
        int level = m.memc.get16(SMEMVARIA_C::LEVEL);
        // The new piece and the worn one are both valued at the member's level, so their
        // difference is what this member would see.
        int32_t mine = mainstatus(equip.stats, level).get(k);
        // The limits start crossed, so the first slot counted sets both, and lo <= hi further down
        // proves that at least one slot was counted.
        int32_t lo = INFINITEPOINTS, hi = -INFINITEPOINTS;
        for (int t = 0; t < gamedb.eqtypes.count(); t++) {
            // A slot type counts only if this member can change it and has it enabled; failing
            // either test leaves it out of the range.
            if (!hastypeflags(m, SLOTITEM, t, SLOTCHANGE, SLOTNOCHANGE) ||
                !hastypeflags(m, SLOTITEM, t, SLOTENABLED, SLOTDISABLED))
                continue;
            // An empty slot stays at 0, so the whole value of the new piece is the gain. With 30
            // for the new piece and slots holding 12 and 25 the differences are 18 and 5, and the
            // note runs from 5 to 18.
            int32_t other = 0;
            for (const SSRCIND &e : m.equipment.items)
                if (e.key == t) {
                    const SITEMINFO *r = e.value >= 0 ? gamedb.items.at(e.value) : nullptr;
                    if (r && r->equip)
                        other = mainstatus(r->equip->stats, level).get(k);
                    break;
                }
            lo = std::min(lo, mine - other);
            hi = std::max(hi, mine - other);
        }
        // No slot found leaves no note.
        if (lo <= hi && (lo != 0 || hi != 0)) {
            signeddelta(notes, lo);
            if (hi != lo) {
                notes += "～";
                signeddelta(notes, hi);
            }
        }
    }
    // Independent of the stat note: a piece whose only counted slot already holds it has a
    // difference of 0 and shows just the E.
    if (countequipped(m, id) > 0) {
        if (notes.notempty())
            notes += ",";
        notes += "E";
    }
    return notes;
}

// The members of the current party who may wear the equipment, with their notes.
void equipperstext(SSTR &d, const SITEMEQUIP &equip, int16_t id)
{
    addheading(d, msgdisplay(MSG_EQUIPPERS).c_str());
    SSTR words;
    const SPARTY *party = currentpartyrecord();
    // Without a current party the loop doesn't start, and the section ends in its dash.
    for (int i = 0; party && i < party->formation.count(); i++) {
        // Slot -1 asks about the item without naming a slot, and the null text keeps refusal lines
        // from being built for members who can't wear it.
        const CMEMBER *m = members.at(party->slotmember(i));
        if (!m || !canequip(*m, -1, id, SLOTITEM, nullptr))
            continue;
        SSTR word = m->getname();
        SSTR notes = equipnotes(*m, equip, id);
        if (notes.notempty())
            word += SSTR("(") + notes + ")";
        addword(words, word.c_str());
    }
    d += "\n";
    d += words.notempty() ? words : SSTR("－");
}

} // namespace

void describeitem(const SITEMINFO &item, int16_t id, SSTR *description, SSTR *title)
{
    describenames(item, description, title);
    // The party is needed for the counts in the title only; without one the title simply lacks
    // them and the description goes on.
    const SPARTY *party = gamestate.party >= 0 ? parties.at(gamestate.party) : nullptr;
    if (title && party)
        *title += SSTR("\n(") + helditemtext(*party, id) + ")";
    if (!description)
        return;
    SSTR &d = *description;
    if (item.effect)
        describeeffect(*item.effect, &item, d);
    if (item.equip) {
        equipperstext(d, *item.equip, id);
        idlisttext(d, gamedb.eqtypes, typedisplay(DATATYPE_EQTYPE).c_str(), item.equip->slots, DATATYPE_EQTYPE);
        stattext(d, nullptr, &item.equip->stats, -1, nullptr, DESC_HEADING);
    }
    addheading(d, msgdisplay(MSG_PRICE).c_str());
    int64_t price = item.itemc.get64(SITEMINFO_C::PRICE);
    d += "\n";
    // Any negative price means not for sale. A price of 0 is an ordinary price and appears as a
    // number with the currency.
    d += price < 0 ? basetext(TEXT_NOTFORSALE) : groupednumber(price, groupsize()) + msgname0(MSG_CURRENCY);
    addheading(d, msgdisplay(MSG_STACK).c_str());
    d += "\n";
    d += SSTR(int32_t(item.itemc.get16(SITEMINFO_C::STACKLIMIT)));
    adddescription(item, d);
    endwithdash(d);
}

void describeskill(const SSKILLINFO &skill, SSTR *description, SSTR *title)
{
    describenames(skill, description, title);
    if (!description)
        return;
    // The null owner means that no cost item can be taken for the described record, so each is
    // listed under its own name.
    describeeffect(skill.skill, nullptr, *description);
    adddescription(skill, *description);
    endwithdash(*description);
}

void describejob(const SJOBINFO &job, SSTR *description, SSTR *title)
{
    describenames(job, description, title);
    if (!description)
        return;
    idlisttext(*description, gamedb.jobtypes, typedisplay(DATATYPE_JOBTYPE).c_str(), job.ids, DATATYPE_JOBTYPE);
    stattext(*description, nullptr, &job.stats, -1, nullptr, DESC_HEADING);
    adddescription(job, *description);
    endwithdash(*description);
}

namespace {

constexpr int MSG_CONDHEADER = 80, MSG_CONDEFFECT = 81, MSG_CONDELEMENTS = 82, MSG_CONDCHANCES = 85;
constexpr int MSG_MONEY = 55;

SSTR percent(double value) { return strformatreal("%.1f%%", value); }

// Keywords of a flag byte: bit i names the base text at offsets[i].
void flagwords(SSTR &words, int flags, const int (&offsets)[8])
{
    // Flags of 5 (bits 0 and 2) add the texts at offsets[0] and offsets[2], in the order of the
    // bits.
    for (int b = 0; b < 8; b++)
        if (flags & (1 << b))
            addword(words, basetext(offsets[b]).c_str());
}

} // namespace

void describecond(const SCONDINFO &cond, SSTR *description, SSTR *title)
{
    describenames(cond, description, title);
    if (!description)
        return;
    SSTR &d = *description;
    const auto &c = cond.condc;

    // Header lines.
    static const int headerwords[8] = {1223, 1248, 1273, 1298, 1323, 1348, 1573, 1598};
    SSTR words;
    flagwords(words, c.get8(SCONDINFO::FLAGS), headerwords);
    // Negative means that the condition has no such chance. From 0 up it shows twice: as a word
    // among the keywords here and as a percentage further down.
    int16_t chance = c.get16(SCONDINFO::CONTROLLOSS);
    if (chance >= 0)
        addword(words, basetext(1623).c_str());
    SSTR header = words;
    int16_t costcdp = c.get16(SCONDINFO::COSTCDP);
    if (costcdp >= 0)
        addlabelvalue(header, basetext(1673).c_str(),
                      (pointname(costcdp) + "＞" + SSTR(c.get32(SCONDINFO::COSTLIMIT))).c_str());
    int16_t encounter = c.get16(SCONDINFO::ENCOUNTER);
    // 3600 is the neutral rate and isn't listed; 5400 shows as 150.0%.
    if (encounter != 3600)
        addlabelvalue(header, basetext(1648).c_str(), percent(encounter * 100.0 / 3600).c_str());
    const int factors[3] = {SCONDINFO::EXPFACTOR, SCONDINFO::MONEYFACTOR, SCONDINFO::DROPFACTOR};
    const int factorlabels[3] = {53, 55, 67};
    for (int i = 0; i < 3; i++) {
        // These factors have 60 as their neutral value, unlike the encounter rate: 45 shows as
        // 75.0%, and 60 gives no line.
        int16_t f = c.get16(factors[i]);
        if (f != 60)
            addlabelvalue(header, msgdisplay(factorlabels[i]).c_str(), percent(f * 100.0 / 60).c_str());
    }
    // Chances are kept in 1/600, so 150 shows as 25.0%.
    if (chance >= 0)
        addlabelvalue(header, basetext(1748).c_str(), percent(chance * 100.0 / 600).c_str());
    int16_t reqcdp = c.get16(SCONDINFO::REQCDP);
    if (reqcdp >= 0) {
        SSTR v = pointname(reqcdp);
        // A negative limit is open and prints nothing, but the ～ after the lower one stands
        // regardless. Limits 900 and -1 give 25.0%～, and -1 with 1800 gives ～50.0%.
        for (int at : {SCONDINFO::REQLOWER, SCONDINFO::REQUPPER}) {
            int32_t r = c.get32(size_t(at));
            if (r >= 0)
                v += percent(r * 100.0 / 3600);
            if (at == SCONDINFO::REQLOWER)
                v += "～";
        }
        addlabelvalue(header, basetext(1923).c_str(), v.c_str());
    }
    if (header.notempty()) {
        addheading(d, msgdisplay(MSG_CONDHEADER).c_str());
        d += "\n";
        d += header;
    }

    // The effect entries.
    static const int entrywords[8] = {1373, 1548, 1398, 1423, 1448, 1473, 1498, 1523};
    for (int i = 0; i < cond.passives.count(); i++) {
        const SPASSIVE &e = cond.passives.entries[size_t(i)];
        // The number shown counts from 1 while the entries are indexed from 0.
        addheading(d, (msgdisplay(MSG_CONDEFFECT) + "(" + SSTR(int32_t(i + 1)) + ")").c_str());
        SSTR lines;
        flagwords(lines, e.passc.get8(SPASSIVE::TRIGGER), entrywords);
        transfertext(e.recoil1, lines, 0);
        transfertext(e.recoil2, lines, 1);
        int16_t skill = e.passc.get16(SPASSIVE::SKILL);
        if (const SSKILLINFO *s = skill >= 0 ? gamedb.skills.at(skill) : nullptr)
            addlabelvalue(lines, basetext(1698).c_str(), displayname(*s).c_str());
        int16_t ch = e.passc.get16(SPASSIVE::CHANCE);
        if (ch != 0)
            addlabelvalue(lines, basetext(1723).c_str(), percent(ch * 100.0 / 600).c_str());
        uint8_t range = e.passc.get8(SPASSIVE::SCOPE);
        if (range)
            addlabelvalue(lines, basetext(1773).c_str(), targettext(range).c_str());
        uint8_t count = e.passc.get8(SPASSIVE::REPEAT);
        if (count)
            addlabelvalue(lines, basetext(1798).c_str(), SSTR(int32_t(count)).c_str());
        SSTR pieces;
        for (const SSRCSHORT &el : e.elements.slots())
            if (const SNMICEX *r = visiblerecord(el.key >= 0 ? gamedb.elements.at(el.key) : nullptr, 11, el.key)) {
                // The short array marks unlimited values within its own 16-bit range. They are
                // translated to plus or minus INFINITEPOINTS, the 32-bit form, before numbertext
                // words them; values between are passed on as they are.
                int32_t v = el.value >= SSRCSHORTARRAY::INFINITE ? INFINITEPOINTS
                            : el.value < -SSRCSHORTARRAY::LIMIT  ? -INFINITEPOINTS
                                                                 : el.value;
                addword(pieces, (displayname(*r) + "(" + numbertext(v) + ")").c_str());
            }
        if (pieces.notempty()) {
            // The label gets an empty value because the elements follow on a line of their own.
            addlabelvalue(lines, msgdisplay(MSG_CONDELEMENTS).c_str(), "");
            lines += "\n";
            lines += pieces;
        }
        // An entry with nothing to say keeps its numbered heading, so the numbers still match the
        // entries' places.
        if (lines.notempty()) {
            d += "\n";
            d += lines;
        }
    }

    // Per-stat rates. A condition without a rate vector changes no stat and lists none; one with
    // a vector cuts every stat beyond it to 0.
    SSTR rates;
    for (int i = 0; cond.statmult.count() > 0 && i < gamedb.stats.count(); i++) {
        // With 5 stats and a vector of 3, stats 3 and 4 read as 0 and are listed with 0.0%. A rate
        // of 3600 changes nothing and is passed over.
        int32_t r = i < cond.statmult.count() ? cond.statmult.get(i) : 0;
        if (r == 3600)
            continue;
        if (const SNMICEX *s = visiblerecord(gamedb.stats.at(i), DATATYPE_STAT, i))
            addlabelvalue(rates, displayname(*s).c_str(), percent(r * 100.0 / 3600).c_str());
    }
    if (rates.notempty()) {
        addheading(d, typedisplay(DATATYPE_STAT).c_str());
        d += "\n";
        d += rates;
    }

    resisttext(d, &cond.t1, nullptr, nullptr, nullptr, DATATYPE_COND, DESC_HEADING, 0);
    resisttext(d, &cond.t2, nullptr, nullptr, nullptr, DATATYPE_ELEM, DESC_HEADING, 0);
    resisttext(d, &cond.t3, nullptr, nullptr, nullptr, DATATYPE_ELEM, DESC_HEADING, 1);

    SSTR chances;
    const int chancelabels[3] = {1823, 1848, 1873};
    for (int i = 0; i < 3; i++) {
        // The three chances and their roll counts are 16-bit fields in a row, so i = 2 reads 4
        // bytes past TICKCHANCE and 4 past TICKROLLS. Reordering those fields would pair the wrong
        // labels with them.
        int16_t ch = c.get16(SCONDINFO::TICKCHANCE + 2 * size_t(i));
        if (ch != 0)
            addlabelvalue(chances, basetext(chancelabels[i]).c_str(),
                          chancetext(ch, c.get16(SCONDINFO::TICKROLLS + 2 * size_t(i))).c_str());
    }
    int16_t decay = c.get16(SCONDINFO::DECAY);
    if (decay != 0) {
        SSTR v;
        condlisttext(v, decay);
        addlabelvalue(chances, basetext(1898).c_str(), v.c_str());
    }
    if (chances.notempty()) {
        addheading(d, msgdisplay(MSG_CONDCHANCES).c_str());
        d += "\n";
        d += chances;
    }
    adddescription(cond, d);
}

void describeenemy(const SBCHLOAD &enemy, int16_t id, SSTR *description, SSTR *title)
{
    describebattler(description, title, nullptr, &enemy, id);
}

void describeparty(const SPARTY &party, SSTR *description, SSTR *title)
{
    describenames(party, description, title);
    if (!description)
        return;
    SSTR &d = *description;
    addheading(d, msgdisplay(86).c_str());
    // Follows the order of the formation slots; an empty slot finds no member and leaves no line.
    for (int i = 0; i < party.formation.count(); i++)
        if (const CMEMBER *m = members.at(party.slotmember(i))) {
            d += "\n";
            d += displayname(*m);
        }
    addheading(d, msgdisplay(87).c_str());
    addlabelvalue(d, msgdisplay(MSG_MONEY).c_str(), SSTR(party.money()).c_str());
    // Only pairs with a count above 0 and an existing item record are listed, so empty places of
    // the bag don't show.
    for (const SSRCSHORT &p : party.bag.slots())
        if (const SITEMINFO *r = p.key >= 0 && p.value > 0 ? gamedb.items.at(p.key) : nullptr)
            addlabelvalue(d, displayname(*r).c_str(), SSTR(int32_t(p.value)).c_str());
    adddescription(party, d);
}

void describeenemygroup(const SENEMYGROUP &group, SSTR *description, SSTR *title, const SSRCSHORTARRAY *weights,
                        int16_t key)
{
    describenames(group, description, title);
    if (!description)
        return;
    SSTR &d = *description;
    SSRCSHORTARRAY counts[2];
    for (int i = 0; i < group.enemies.count(); i++) {
        const SENEMYENTRY &e = group.enemies[i];
        // Equal ids are merged into one pair, with a separate array for each kind: enemies 4, 4,
        // 7, 4, 7 become 4 three times and 7 twice. Entries of another kind or with a negative id
        // are left out.
        if (e.kind >= 0 && e.kind <= 1 && e.id >= 0)
            counts[e.kind].addpair({e.id, 1}, SSRCSHORTARRAY::LIMIT, 0, true);
    }
    int64_t exp = 0, money = 0;
    for (int kind = 0; kind < 2; kind++) {
        counts[kind].sort(0);
        for (const SSRCSHORT &p : counts[kind].slots()) {
            if (p.key < 0)
                continue;
            // Enemies come from the enemy records, members from the member table.
            SBCHLOAD enemy;
            const SBCHLOAD *who = nullptr;
            if (kind == 0) {
                // who points into enemy, which is why enemy is declared outside this branch: it
                // has to last until the line and the sums below are done.
                enemy = SBCHLOAD(p.key);
                who = &enemy;
            } else {
                who = members.at(p.key);
            }
            if (!who)
                continue;
            d.addwithsep("\n", (displayname(*who) + " " + SSTR(int32_t(p.value))).c_str());
            // The sums saturate instead of wrapping at the ends of 64 bits. Two enemies worth 150
            // and one worth 40 add up to 340.
            exp = addsat64(exp, mulsat64(p.value, who->bchc.get64(SBCHLOAD_C::EXP)));
            money = addsat64(money, mulsat64(p.value, who->bchc.get64(SBCHLOAD_C::MONEY)));
        }
    }
    d.addwithsep("\n", (SSTR("ex: ") + SSTR(exp)).c_str());
    d.addwithsep("\n", (SSTR("gd: ") + SSTR(money)).c_str());
    if (weights) {
        // The group's own weight is set against the sum of the positive weights: with weights 3, 7
        // and -1 and the key of the first, the line reads 3/10.
        int32_t total = weights->positivesum();
        d.addwithsep("\n", (SSTR("freq: ") + SSTR(int32_t(weights->get(key))) + "/" + SSTR(total)).c_str());
    }
    adddescription(group, d);
    endwithdash(d);
}
