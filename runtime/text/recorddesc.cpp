/*
 * Writes the multi-line descriptions of items, skills and jobs. Each describe function starts with
 * describenames, which sets the title and lists the further names, then appends its sections to
 * the same description and ends with the record's own text. Items and skills share describeeffect,
 * which in turn closes with costtext. Title and description are optional pointers, and a null
 * description stops the work once the title is done.
 */
#include "runtime/text/recorddesc.h"

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/equation.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

// The MSG_ numbers go to getsysmsg, the TEXT_ numbers to basetext, and the DATATYPE_ numbers to
// gamedb.datatype and the visibility checks.
constexpr int MSG_USABLEWHEN = 69, MSG_TARGET = 70, MSG_STATS = 72, MSG_COST = 73;
constexpr int MSG_EQUIPPERS = 64, MSG_PRICE = 65, MSG_STACK = 66, MSG_CURRENCY = 55;
constexpr int TEXT_HELD = 923, TEXT_NOTFORSALE = 898, TEXT_OWNITEM = 823;
constexpr int CDPFLAG_COSTSHOWN = 4;
constexpr int DATATYPE_EQTYPE = 14, DATATYPE_JOBTYPE = 15, DATATYPE_ELEMENT = 11;

// A missing system message gives an empty text, so a heading made from it still appears, with
// nothing between its quotes.
SSTR msgdisplay(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? displayname(*m) : SSTR("");
}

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

// How many of an item the party's members wear.
int32_t equippedcount(const SPARTY &party, int16_t item)
{
    // Counts equipment slots, not members: one member wearing the item in two slots adds 2.
    // Formation places without a member and slots with a negative key are skipped.
    int32_t n = 0;
    for (int i = 0; i < party.formation.count(); i++)
        if (const CMEMBER *m = members.at(party.slotmember(i)))
            for (int k = 0; k < m->equipment.count(); k++)
                if (m->equipment[k].key >= 0 && m->equipment[k].value == item)
                    n++;
    return n;
}

// Marks a section that came out empty. It must run on the section's own text before that is joined
// to the description, which already holds the heading.
void endwithdash(SSTR &description)
{
    if (!description.notempty())
        description = "－";
}

} // namespace

SSTR helditemtext(const SPARTY &party, int16_t item)
{
    SSTR text = basetext(TEXT_HELD) + ":" + SSTR(int32_t(party.bag.get(item)));
    // The equipped count is added for items that have equipment data, so 3 held and 2 worn reads
    // as the base text followed by ":3 E:2".
    const SITEMINFO *r = item >= 0 ? gamedb.items.at(item) : nullptr;
    if (r && r->equip)
        text += SSTR(" E:") + SSTR(equippedcount(party, item));
    return text;
}

SSTR costeqtext(const SKOUKA2 &cost, int16_t pointkind)
{
    SSTR text;
    // A point kind the effect does not cost leaves the text empty.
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
        // A point kind is listed when its record exists, its flag asks for costs to be shown, and
        // the effect has an entry for it.
        if (!p || !(p->cdpc.get8(SCDPINFO::FLAGS) & CDPFLAG_COSTSHOWN) || !cost.costs.find(int16_t(k)))
            continue;
        lines.addwithsep("\n", (p->getname() + " " + costeqtext(cost, int16_t(k))).c_str());
    }
    for (const SSRCSHORT &e : cost.costitems.slots()) {
        const SITEMINFO *r = e.key >= 0 ? gamedb.items.at(e.key) : nullptr;
        if (!r)
            continue;
        // The comparison is by address, so the owner must be the record held in gamedb.items for
        // an item that uses itself up to get the special wording. A null owner matches nothing,
        // because r is not null here.
        SSTR line = owner == r ? basetext(TEXT_OWNITEM) : displayname(*r);
        // A count of 1 is left unsaid; 2 or more follows the name.
        if (e.value >= 2)
            line += SSTR(" ") + SSTR(int32_t(e.value));
        lines.addwithsep("\n", line.c_str());
    }
    endwithdash(lines);
    description += "\n";
    description += lines;
}

void describeeffect(const SSKILLINFO0 &effect, const SNMICEX *owner, SSTR &description)
{
    addheading(description, msgdisplay(MSG_USABLEWHEN).c_str());
    SSTR words;
    // Ids outside the table are passed over before indexing, and an entry whose flags are zero
    // adds no word.
    for (int16_t id : effect.skillids.ids())
        if (id >= 0 && id < gamedb.ustimes.count()) {
            const SUSTIME &u = gamedb.ustimes.records[size_t(id)];
            if (u.flags)
                addword(words, u.message.c_str());
        }
    endwithdash(words);
    description += "\n";
    description += words;
    SKOUKA1::HEAD h = effect.head();
    // Other kinds get no target section at all, not even a dash.
    if (h.kind >= 1 && h.kind <= 3) {
        addheading(description, msgdisplay(MSG_TARGET).c_str());
        SSTR target = targettext(h.targets);
        // The count is written from 2 up, so 3 gives "×3" after the target words.
        if (h.count >= 2)
            addword(target, (SSTR("×") + SSTR(int32_t(h.count))).c_str());
        description += "\n";
        description += target;
    }
    if (effect.doping)
        addheading(description, msgdisplay(MSG_STATS).c_str());
    // Element values are shown when bit 0x100 of flag word 4 is set; a missing word reads as 0 and
    // hides them.
    if ((gamestate.flags.count() > 4 ? gamestate.flags.get(4) : 0) & 0x100) {
        SSTR lines;
        // A negative key becomes a null record, which visiblerecord passes through as null. A
        // placeholder record lends its name to the line, but the value is still the real one.
        for (const SSRCSHORT &e : effect.elements.slots())
            if (const SNMICEX *r = visiblerecord(e.key >= 0 ? gamedb.elements.at(e.key) : nullptr, DATATYPE_ELEMENT,
                                                 e.key))
                lines.addwithsep("\n", (displayname(*r) + " " + SSTR(int32_t(e.value))).c_str());
        // The heading waits until at least one line exists, so a section of hidden elements leaves
        // no trace.
        if (lines.notempty()) {
            addheading(description, typedisplay(DATATYPE_ELEMENT).c_str());
            description += "\n";
            description += lines;
        }
    }
    costtext(effect, owner, description);
}

void describeitem(const SITEMINFO &item, int16_t id, SSTR *description, SSTR *title)
{
    describenames(item, description, title);
    const SPARTY *party = gamestate.party >= 0 ? parties.at(gamestate.party) : nullptr;
    // This must follow describenames, which assigns the title and would wipe out the held count.
    if (title && party)
        *title += SSTR("\n(") + helditemtext(*party, id) + ")";
    if (!description)
        return;
    SSTR &d = *description;
    // The item passes itself as owner so that costtext can recognise it among the cost items.
    if (item.effect)
        describeeffect(*item.effect, &item, d);
    if (item.equip)
        idlisttext(d, gamedb.eqtypes, typedisplay(DATATYPE_EQTYPE).c_str(), item.equip->slots, DATATYPE_EQTYPE);
    addheading(d, msgdisplay(MSG_PRICE).c_str());
    int64_t price = item.itemc.get64(SITEMINFO_C::PRICE);
    d += "\n";
    // A negative price means not for sale; 0 is still printed as a number with the currency word.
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
    // A skill is not an item, so there is no owner to match in the cost list.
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
    adddescription(job, *description);
    // The dash appears when names, job types and text have all added nothing.
    endwithdash(*description);
}
