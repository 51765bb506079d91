/*
 * Fills a selection list with the items of a bag and, for some kinds, with worn equipment, then
 * adds the command rows that belong to the kind. The kind number steers each stage: itemusable
 * decides whether an item gets a row at all, enabled whether that row can be chosen. Worn items
 * come first, then the bag in slot order, then the commands. The option switches are read from the
 * game state at each call, so a list reflects them as they were when it was filled.
 */
#include "runtime/members/itemlist.h"

#include <string>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/members/memberexp.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/slclist.h"
#include "runtime/text/msgtemplate.h"

SITEMLISTTESTS itemlisttests;

namespace {

// Option switches of the game (event flag word 4).
enum : int32_t { USEANYINBATTLE = 0x400, SHOWNOSALE = 0x800, EQUIPANY = 0x10000 };
constexpr int TYPEFIXED = 19;  // system text
constexpr int32_t SLOTFIXED = SLOTNOBLANK;

int32_t options() { return gamestate.flags.get(4); }

const SITEMINFO *iteminfo(int16_t item) { return SITEMBAG::validitem(item) ? gamedb.items.at(item) : nullptr; }

CMEMBER *memberof(CBCHARA *holder) { return holder && holder->ismember ? holder->owner : nullptr; }

// No item counts as price 0; a negative price marks an item that kinds 1 and 2 show but do not
// enable.
int64_t priceof(const SITEMINFO *item) { return item ? item->itemc.get64(SITEMINFO_C::PRICE) : 0; }

// item must not be null, as several cases read it directly; itemcell checks that first.
bool enabled(CBCHARA *holder, int kind, int slot, int32_t rate, int16_t id, const SITEMINFO *item)
{
    switch (kind) {
    case 0:
        // A hook in itemlisttests decides when it is set; otherwise having an effect is enough.
        return itemlisttests.usablenow ? itemlisttests.usablenow(id) : item->effect != nullptr;
    case 1:
        return priceof(item) >= 0;
    case 2: {
        const SPARTY *party = currentpartyrecord();
        // The party must also be able to take the money at this rate, not just own a priced item.
        return priceof(item) >= 0 && party && party->canaddmoney(itemprice(id, rate));
    }
    case 3:
        if (!holder)
            return false;
        return itemlisttests.canstartuse ? itemlisttests.canstartuse(*holder, id) : item->effect != nullptr;
    case 4: {
        const CMEMBER *member = memberof(holder);
        return member && canequip(*member, slot, id, SLOTITEM, nullptr);
    }
    case 9:
        return item->itemc.get8(SITEMINFO_C::STORABLE) != 0 && gamestate.items.get(id) != 9999;
    case 10: {
        const SPARTY *party = currentpartyrecord();
        return party && party->bag.room(id) > 0;
    }
    default:
        return true;
    }
}

void itemcell(SSLCLIST &list, CBCHARA *holder, int kind, int slot, int32_t rate, int16_t id, const char *text)
{
    const SITEMINFO *item = iteminfo(id);
    if (!item)
        return;
    SNMICEX sub;
    sub.names.add(text);
    // Bit 2 marks an enabled row: flags are 7 when enabled and 5 when not. Kind 11 skips the test
    // and gets 6.
    uint8_t flags = 4;
    if (kind != 11)
        flags |= 1;
    if (kind == 11 || enabled(holder, kind, slot, rate, id, item))
        flags |= 2;
    list.addcell(*item, &sub, flags, COLOUR_T1, id, CELLSOUND_DECIDE, COLOUR_LABEL, 2);
}

// Rows follow the order of the equipment types, not that of the member's own list, and carry "E"
// where bag items show their count.
void equipmentcells(SSLCLIST &list, CBCHARA *holder, const CMEMBER &member, int kind, int slot, int32_t rate)
{
    for (int t = 0; t < gamedb.eqtypes.count(); t++) {
        for (const SSRCIND &e : member.equipment.items) {
            if (e.key != t)
                continue;
            if (e.value >= 0 && itemusable(kind, slot, e.value, nullptr))
                itemcell(list, holder, kind, slot, rate, e.value, "E");
            // Only the first entry of a type counts, even when it is empty or filtered out.
            break;
        }
    }
}

} // namespace

// A negative id is a blank slot and passes for every kind. jobs may be null, which skips the job
// test of kind 4.
bool itemusable(int kind, int slot, int16_t item, const SSRCINDARRAY *jobs)
{
    const SITEMINFO *info = iteminfo(item);
    if (kind == 3)
        return (options() & USEANYINBATTLE) || item < 0 || (info && info->effect);
    if (kind != 4)
        return true;
    if (item >= 0 && !(info && info->equip))
        return false;
    if ((options() & EQUIPANY) || item < 0)
        return true;
    if (!canequipslot(slot, item, SLOTITEM))
        return false;
    // A match with the item's job sets, a result of 0 or more, rules the item out.
    return !jobs || matchcondset(info->equip->jobsets, *jobs) < 0;
}

int64_t itemprice(int16_t item, int32_t rate)
{
    const SITEMINFO *info = iteminfo(item);
    if (!info)
        return 0;
    // rate is a percentage and fractions round up: price 105 at rate 50 gives (5250 + 99) / 100 =
    // 53. The 128-bit product cannot overflow before it is clamped to 64 bits.
    __int128 p = (__int128)priceof(info) * rate + 99;
    p /= 100;
    return p > INT64_MAX ? INT64_MAX : p < INT64_MIN ? INT64_MIN : int64_t(p);
}

// A negative type cannot be changed and a type past the last one can. For a fixed type, a non-null
// text also gets a line naming the member and the type.
bool typechangeable(const CMEMBER &member, int kind, int type, SSTR *text)
{
    if (type < 0)
        return false;
    if (type >= slottypecount(kind) || !hastypeflags(member, kind, type, SLOTFIXED, 0))
        return true;
    if (text) {
        MSGTEMPLATE t;
        t.text = gamedb.systexts[TYPEFIXED];
        t.actor = &member;
        t.second = kind == SLOTITEM ? gamedb.eqtypes.at(type) : gamedb.jobtypes.at(type);
        appendline(*text, filltemplate(t));
    }
    return false;
}

void filllist(const SITEMBAG &bag, SSLCLIST &list, CBCHARA *holder, const SPARTY *party, int kind, int options,
              int slot, int32_t rate)
{
    CMEMBER *member = memberof(holder);
    if (kind == 3 && member)
        equipmentcells(list, holder, *member, kind, slot, rate);
    if (kind == 7 && party)
        for (const SFORMSLOT &s : party->formation.items)
            if (const CMEMBER *m = members.at(s.member))
                equipmentcells(list, holder, *m, kind, slot, rate);
    if (kind == 8)
        for (int i = 0; i < members.count(); i++)
            equipmentcells(list, holder, *members.at(i), kind, slot, rate);

    // Without a member as holder there are no jobs to test, so kind 4 filters by item and slot
    // alone.
    const SSRCINDARRAY *jobs = member ? &member->jobs : nullptr;
    for (const SSRCSHORT &p : bag.slots()) {
        if (!itemusable(kind, slot, p.key, jobs))
            continue;
        // Blank slots keep their place in the list as an empty cell with id -1.
        if (p.key < 0) {
            list.addtext("", -1, nullptr, nullptr, kind != 11 ? 1 : 0, 0, -1, CELLSOUND_DECIDE, COLOUR_LABEL, 2);
            continue;
        }
        // A count of 0 is shown as no text instead of "0".
        std::string count = p.value != 0 ? std::to_string(p.value) : std::string();
        itemcell(list, holder, kind, slot, rate, p.key, count.c_str());
    }

    // The parameter options hides the function of that name, hence the ::.
    const int32_t game = ::options();
    switch (kind) {
    case 0: for (int n : {23, 24, 25}) list.addcommand(n); break;
    case 1: for (int n : {23, 24, 22}) list.addcommand(n); break;
    case 5: for (int n : {23, 22, 25}) list.addcommand(n); break;
    // Bit 0 of options leaves out this command, and likewise those of kinds 9 and 10.
    case 2: if (!(options & 1)) list.addcommand(26); break;
    case 3: list.addcommand(game & USEANYINBATTLE ? 32 : 31); break;
    case 4:
        // Null text: only the answer is wanted here, not the message.
        if (member && typechangeable(*member, SLOTITEM, slot, nullptr))
            list.addcommand(30);
        list.addcommand(game & EQUIPANY ? 32 : 31);
        break;
    case 9: if (!(options & 1)) list.addcommand(34); break;
    case 10: if (!(options & 1)) list.addcommand(33); break;
    default: break;
    }
    // These rows tell which way the switch stands: 28 when it is on, 29 when off.
    if (kind == 1 || kind == 2 || kind == 9 || kind == 10)
        list.addcommand(game & SHOWNOSALE ? 28 : 29);
}
