// Descriptions of members and enemies: level and experience, the slots, the point values and
// conditions, the stat block, the rewards and the defeat count.
#include "runtime/text/battlerdesc.h"

#include <cinttypes>

#include "core/data/battler.h"
#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/numbertext.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "runtime/text/condlist.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int MSG_CONDITIONS = 10, MSG_POINTS = 13, MSG_POSITION = 54;
constexpr int MSG_LEVEL = 52, MSG_EXP = 53, MSG_MONEY = 55, MSG_EQUIPMENT = 57, MSG_JOBS = 58;
constexpr int MSG_REWARDS = 67, MSG_DEFEATS = 68, MSG_DROPUNKNOWN = 43;
constexpr int32_t BRIEFBIT = 1 << 18;
// The point values a battler's name text lists.
constexpr uint8_t CDP_NAMED = 0x02;

// A message that does not exist gives empty text, so callers can use the result without a null
// check.
SSTR msgdisplay(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? displayname(*m) : SSTR("");
}

// Word 4 exists only when there are at least five words; with fewer it reads as 0, which means not
// brief.
int32_t switchword4() { return gamestate.flags.count() > 4 ? gamestate.flags.get(4) : 0; }

// Null for no battler and for one that is not a member. describebattler relies on this to leave
// out the level, job and equipment sections.
const CMEMBER *memberof(const CBCHARA *b) { return b && b->ismember ? b->owner : nullptr; }

// The lines are gathered in a string of their own first, so that the heading is written only when
// there is at least one reward.
void rewardlines(SSTR &d, const SBCHLOAD &who)
{
    SSTR rewards;
    const auto &b = who.bchc;
    // Each row pairs an amount with its spread and must stay in the order of the labels below.
    const size_t amounts[2][2] = {{SBCHLOAD_C::EXP, SBCHLOAD_C::EXPSPREAD}, {SBCHLOAD_C::MONEY, SBCHLOAD_C::MONEYSPREAD}};
    const int labels[2] = {MSG_EXP, MSG_MONEY};
    for (int i = 0; i < 2; i++) {
        int64_t v = b.get64(amounts[i][0]), spread = b.get64(amounts[i][1]);
        // A spread alone is enough for a line: amount 0 with spread 5 shows "0±5".
        if (v != 0 || spread != 0)
            addlabelvalue(rewards, msgdisplay(labels[i]).c_str(), strformat("%" PRId64 "±%" PRId64, v, spread).c_str());
    }
    for (int i = 0; i < who.drops.count(); i++) {
        const SDROP &drop = who.drops[i];
        // A negative item id marks a drop without an item; it is skipped like an id without a
        // record or an amount of 0.
        const SITEMINFO *r = drop.item >= 0 ? gamedb.items.at(drop.item) : nullptr;
        if (!r || drop.amount == 0)
            continue;
        // An item that inzuk does not confirm appears under the general word of message 43, but
        // its amount and chance are still shown.
        SSTR label = gamestate.inzuk(DATATYPE_ITEM, drop.item) ? displayname(*r) : msgdisplay(MSG_DROPUNKNOWN);
        // Chances count in 600ths: 150 shows as 25.0% and 600 as 100.0%.
        addlabelvalue(rewards, label.c_str(),
                      (SSTR(int32_t(drop.amount)) + "×" + strformatreal("%.1f%%", drop.chance * 100.0 / 600)).c_str());
    }
    if (rewards.notempty()) {
        addheading(d, msgdisplay(MSG_REWARDS).c_str());
        d += "\n";
        d += rewards;
    }
}

} // namespace

// Any kind other than SLOTITEM is read as a job slot. The first entry with the type's key decides;
// if its id has no record, the slot counts as empty.
const SNMICEX *slotinfo(const CMEMBER &member, int type, int kind)
{
    const SJTYPE *t = kind == SLOTITEM ? gamedb.eqtypes.at(type) : gamedb.jobtypes.at(type);
    const SSRCINDARRAY &table = kind == SLOTITEM ? member.equipment : member.jobs;
    for (const SSRCIND &e : table.items)
        if (e.key == type) {
            const SNMICEX *r = kind == SLOTITEM ? static_cast<const SNMICEX *>(gamedb.items.at(e.value))
                                                : static_cast<const SNMICEX *>(gamedb.jobs.at(e.value));
            if (r)
                return r;
            break;
        }
    // An empty slot shows its type's word for nothing.
    return t ? &t->second : nullptr;
}

void slotstext(SSTR &description, const CMEMBER &member, int kind)
{
    int count = kind == SLOTITEM ? gamedb.eqtypes.count() : gamedb.jobtypes.count();
    for (int i = 0; i < count; i++) {
        const SJTYPE *t = kind == SLOTITEM ? gamedb.eqtypes.at(i) : gamedb.jobtypes.at(i);
        // Types without a record, or whose flags for this member do not pass the shown and hidden
        // test, give no line. An empty slot that passes still gets one, through the word slotinfo
        // falls back on.
        if (!t || !hastypeflags(member, kind, i, SLOTSHOWN, SLOTHIDDEN))
            continue;
        const SNMICEX *held = slotinfo(member, i, kind);
        addlabelvalue(description, displayname(*t).c_str(), held ? displayname(*held).c_str() : "");
    }
}

void battlernametext(SSTR &text, const CBCHARA &battler, int flags)
{
    if (!(flags & 0x01))
        text += displayname(battler);
    if (flags & 0x02) {
        if (flags & 0x01)
            addheading(text, msgdisplay(MSG_POINTS).c_str());
        for (int k = 0; k < gamedb.cdps.count(); k++) {
            const SCDPINFO *cdp = gamedb.cdps.at(k);
            // Only point kinds with the CDP_NAMED bit in their flags are listed, in database
            // order, as the current value against the maximum that cdpmax works out for this
            // battler.
            if (!cdp || !(cdp->cdpc.get8(SCDPINFO::FLAGS) & CDP_NAMED))
                continue;
            addlabelvalue(text, displayname(*cdp).c_str(),
                          fractiontext(battler.points.get(k), cdpmax(battler, int16_t(k))).c_str());
        }
    }
    if (gamedb.conds.count() > 0) {
        if (flags & 0x01)
            addheading(text, msgdisplay(MSG_CONDITIONS).c_str());
        // Both bounds are tested before the cast to size_t, which would turn a negative position
        // into a huge index.
        if (gamedb.positions.count() > 0 && battler.standpos >= 0 && battler.standpos < gamedb.positions.count())
            addlabelvalue(text, msgdisplay(MSG_POSITION).c_str(),
                          gamedb.positions.names[size_t(battler.standpos)].data());
        condtext(battler.conds, text);
    }
}

// The record, when given, supplies names, rewards and the closing description, while the battler
// supplies points, conditions and the preferred stat block. With both null hardly anything is
// written beyond a possible defeat count.
void describebattler(SSTR *description, SSTR *title, const CBCHARA *battler, const SBCHLOAD *record,
                     int16_t defeatkey)
{
    bool brief = (switchword4() & BRIEFBIT) != 0;
    const SBCHLOAD *who = record ? record : battler;
    // This runs before the test for a null description so that a caller can ask for the title
    // alone. In brief mode the description is withheld here and only the title is filled.
    if (who)
        describenames(*who, brief ? nullptr : description, title);
    if (!description)
        return;
    SSTR &d = *description;
    const CMEMBER *member = memberof(battler);
    if (!brief) {
        if (member) {
            addlabelvalue(d, msgdisplay(MSG_LEVEL).c_str(), SSTR(int32_t(member->memc.get16(SMEMVARIA_C::LEVEL))).c_str());
            int64_t next = nextlevelexp(*member);
            // A negative figure for the next level replaces the whole "current/next" pair with a
            // dash.
            SSTR exp = next < 0 ? SSTR("－")
                                : groupednumber(member->memc.get64(SMEMVARIA_C::EXP), groupsize()) + "/" +
                                      groupednumber(next, groupsize());
            addlabelvalue(d, msgdisplay(MSG_EXP).c_str(), exp.c_str());
            addheading(d, msgdisplay(MSG_JOBS).c_str());
            slotstext(d, *member, SLOTJOB);
        }
        // Flags 3 leave out the name, which describenames has already handled, and ask for
        // headings and point values.
        if (battler)
            battlernametext(d, *battler, 3);
        if (member) {
            addheading(d, msgdisplay(MSG_EQUIPMENT).c_str());
            slotstext(d, *member, SLOTITEM);
        }
        // The level -2 passed for non-members also acts as the mode of the condition and skill
        // sections, where it limits the names to records that visiblerecord lets through.
        const SJSKSTAT *block = battler ? &battler->stats : record ? &record->stats : nullptr;
        if (block)
            stattext(d, nullptr, block, member ? member->memc.get16(SMEMVARIA_C::LEVEL) : -2, battler,
                     DESC_VALUES | DESC_HEADING);
    }
    if (who)
        rewardlines(d, *who);
    if (brief)
        return;
    // Members have no defeat line. When the first bag does not exist the count shows as 0.
    if (!member && defeatkey >= 0) {
        addheading(d, msgdisplay(MSG_DEFEATS).c_str());
        const SSRCSHORTARRAY *bag = gamestate.bags.count() > 0 ? gamestate.bags.at(0) : nullptr;
        d += "\n";
        d += SSTR(int32_t(bag ? bag->get(defeatkey) : 0));
    }
    if (who)
        adddescription(*who, d);
}

// The member is its own battler, so names and rewards come from it too; the key -1 turns the
// defeat count off.
void describemember(const CMEMBER &member, SSTR *description, SSTR *title)
{
    describebattler(description, title, &member, nullptr, -1);
}
