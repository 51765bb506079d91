/*
 * Checks and changes the entries of a member's equipment and job tables, exchanging items with the
 * bag of the current party. equip and unequipitem both ask fitsslot before they store a new id,
 * and an emptied slot keeps its entry with the value -1.
 */
#include "runtime/rules/equipment.h"

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"

namespace {

constexpr int KNOWNITEM = 7;

SITEMBAG *partybag()
{
    SPARTY *party = parties.at(gamestate.party);
    return party ? &party->bag : nullptr;
}

} // namespace

// Negative slots are not tested here; both callers in this file rule them out first.
bool fitsslot(const CMEMBER &member, int slot, int16_t id, int kind)
{
    if (id < 0 || slot >= slottypecount(kind) || !canequipslot(slot, id, kind))
        return false;
    if (kind != SLOTITEM)
        return true;
    const SITEMINFO *item = gamedb.items.at(id);
    return item && item->equip && matchcondset(item->equip->jobsets, member.jobs) < 0;
}

bool equip(CMEMBER &member, int slot, int16_t id, int flags, int kind)
{
    if (kind != SLOTITEM && kind != SLOTJOB)
        return false;
    if (slot < 0 || (id >= 0 && !fitsslot(member, slot, id, kind)))
        return false;
    SSRCINDARRAY &table = kind == SLOTJOB ? member.jobs : member.equipment;
    if (kind == SLOTITEM && (flags & 0x01)) {
        SITEMBAG *bag = partybag();
        // The new item is taken before anything else changes, so a refusal leaves the slot and the
        // old item alone.
        if (id >= 0 && (!bag || bag->removeone(id, true) == 0))
            return false;
        int16_t old = table.findvalue(int16_t(slot));
        if (old >= 0) {
            if (bag)
                bag->addone(old);
            gamestate.addzuk(KNOWNITEM, old);
        }
    }
    int16_t i = table.findoradd(int16_t(slot));
    table[i] = SSRCIND{int16_t(slot), id};
    if (flags & 0x02)
        recalc(member);
    return true;
}

// The item taken out is not added to the bag, and the member is not recalculated; a caller that
// needs either must do it. With the item in two slots, mode 1 and count 1 empty only the first and
// return 1.
int unequipitem(CMEMBER &member, int16_t item, int mode, int count, int16_t replacement)
{
    int matches = 0;
    for (SSRCIND &e : member.equipment.items) {
        if (mode != 0 && matches >= count)
            break;
        if (e.key < 0 || e.value != item || item < 0)
            continue;
        matches++;
        if (mode == 1) {
            e.value = -1;
        } else if (mode == 2) {
            if (fitsslot(member, e.key, replacement, SLOTITEM)) {
                e.value = replacement;
            } else {
                e.value = -1;
                if (SITEMBAG *bag = partybag())
                    bag->addone(replacement);
            }
        }
    }
    return matches;
}
