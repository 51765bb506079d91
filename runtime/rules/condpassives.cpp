/*
 * Turns the passive entries of a battler's active conditions into effects on an action, a battle
 * turn or a field step. The walks go through eachactivecond, so pairs without a record or with a
 * level of 0 or less contribute nothing, and those that concern an action also weigh its attack
 * elements. Results go back to the caller as bits, sums, drain lists or a seal table, are queued
 * on the battle, or are applied at once. The bits of the trigger word select the roles of an
 * entry, and one entry can have several.
 */
#include "runtime/rules/condpassives.h"

#include <vector>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/skillrecords.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/pointvalues.h"

int32_t triggerflags(const SCOND &table)
{
    int32_t f = 0;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        for (const SPASSIVE &e : info.passives.entries)
            f |= e.passc.get16(SPASSIVE::TRIGGER);
    });
    return f;
}

// Only a non-zero value counts, not its sign or size: an action with element 3 at 50 passes an
// entry that holds element 3 at -20.
bool passiveelementtest(const SPASSIVE &entry, const SSRCSHORTARRAY &attackelems)
{
    // An entry without elements passes for every action; the trigger functions further down
    // exclude such entries before they call this.
    if (entry.elements.count() == 0)
        return true;
    for (const SSRCSHORT &e : attackelems.slots())
        if (e.key >= 0 && e.value != 0 && entry.elements.get(e.key) != 0)
            return true;
    return false;
}

namespace {

template <class F>
void eachpassing(const SCOND &table, const SSRCSHORTARRAY &attackelems, F f)
{
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        for (const SPASSIVE &e : info.passives.entries)
            if (passiveelementtest(e, attackelems))
                f(e);
    });
}

void appenddrains(SFLATARRAY<SRECOIL> &drains, const SFLATARRAY<SRECOIL> &more)
{
    for (const SRECOIL &r : more.items)
        drains.add(r);
}

} // namespace

uint8_t scopebits(const SCOND &table, const SSRCSHORTARRAY &attackelems)
{
    uint8_t bits = 0;
    eachpassing(table, attackelems, [&](const SPASSIVE &e) { bits |= e.passc.getu8(SPASSIVE::SCOPE); });
    return bits;
}

int32_t repeatbonus(const SCOND &table, const SSRCSHORTARRAY &attackelems)
{
    int32_t sum = 0;
    eachpassing(table, attackelems, [&](const SPASSIVE &e) {
        // Read as a signed byte; a negative bonus is skipped and does not reduce the sum.
        int8_t b = e.passc.get8(SPASSIVE::REPEAT);
        if (b > 0)
            sum += b;
    });
    // The cap applies once, after adding: bonuses of 100 and 60 return 127, not 160.
    return sum < 127 ? sum : 127;
}

void adddrains(const SCOND &table, const SSRCSHORTARRAY &attackelems, SFLATARRAY<SRECOIL> &drains)
{
    eachpassing(table, attackelems, [&](const SPASSIVE &e) { appenddrains(drains, e.recoil1); });
}

void addtargetdrains(const SCOND &table, const SSRCSHORTARRAY &attackelems, SFLATARRAY<SRECOIL> &drains)
{
    eachpassing(table, attackelems, [&](const SPASSIVE &e) { appenddrains(drains, e.recoil2); });
}

SSRCSHORTARRAY sealtable(const SCOND &table)
{
    SSRCSHORTARRAY sum;
    const int16_t limit = gamedb.base.resistlimit;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        // Entries are chosen by trigger bit 0x01 alone; the action's elements come in only when
        // sealsaction computes the factor.
        for (const SPASSIVE &e : info.passives.entries)
            if (e.passc.get16(SPASSIVE::TRIGGER) & 0x01)
                sum.addtable(e.elements, limit, (int16_t)-limit, true);
    });
    return sum;
}

bool sealsaction(const SCOND &table, const SSRCSHORTARRAY &attackelems)
{
    // Only a factor of exactly 0 seals; an action with any remaining factor still goes ahead.
    return elementfactor(sealtable(table), attackelems) == 0;
}

void turnpassives(CBCHARA &battler)
{
    // Without a battle there is no queue to take the skills.
    if (!battler.battle)
        return;
    eachactivecond(effectiveconds(battler), [&](const SSRCSHORT &, const SCONDINFO &info) {
        for (const SPASSIVE &e : info.passives.entries) {
            int16_t skill = e.passc.get16(SPASSIVE::SKILL);
            // fieldcondeffects tests the same trigger bit but reads its own skill and chance
            // fields, so one entry can act both in battle and on the field.
            if (!(e.passc.get16(SPASSIVE::TRIGGER) & 0x02) || skill < 0)
                continue;
            // Each entry rolls for itself: a chance of 150 passes about one time in four, 600
            // always, and 0 or less never.
            if (roll600(e.passc.get16(SPASSIVE::CHANCE)))
                battler.battle->queueaction(battler, skill, battler);
        }
    });
}

// The marks already on the target are read once before the walk, so actions queued during this
// call do not block one another. The returned bits hold back later calls only after the caller has
// added them to the target's result.
uint8_t queuecounters(const SCOND &holderconds, CBCHARA &target, CBCHARA &caster, const SSRCSHORTARRAY &attackelems,
                      int side)
{
    // One battler with a battle is enough; with neither, nothing is queued and no marks are
    // returned.
    SBATTLERSET *battle = target.battle ? target.battle : caster.battle;
    const uint16_t repeatbit = side == 0 ? 0x40 : 0x80;
    const uint16_t counterbit = side == 0 ? 0x04 : 0x08;
    // In the follow-up pair side 0 takes the higher bit, the reverse of the other two pairs.
    const uint16_t followbit = side == 0 ? 0x20 : 0x10;
    const uint8_t marks = target.result.dmgc.getu8(SDMG::COUNTERMARKS);
    uint8_t added = 0;
    if (!battle)
        return 0;
    eachactivecond(holderconds, [&](const SSRCSHORT &, const SCONDINFO &info) {
        for (const SPASSIVE &e : info.passives.entries) {
            uint16_t trigger = (uint16_t)e.passc.get16(SPASSIVE::TRIGGER);
            // The count test is needed because passiveelementtest would let an entry without
            // elements through for every action.
            if (e.elements.count() == 0 || !(trigger & (repeatbit | counterbit | followbit)) ||
                !passiveelementtest(e, attackelems))
                continue;
            int16_t skill = e.passc.get16(SPASSIVE::SKILL);
            int16_t chance = e.passc.get16(SPASSIVE::CHANCE);
            // A repeat needs no skill id, as it reuses the action itself. An entry with several
            // bits rolls separately for each of them.
            if ((trigger & repeatbit) && roll600(chance))
                battle->queuerepeat(caster, target);
            if ((trigger & counterbit) && !(marks & 0x01) && skill >= 0 && roll600(chance)) {
                battle->queueaction(target, skill, caster);
                added |= 0x01;
            }
            if ((trigger & followbit) && !(marks & 0x02) && skill >= 0 && roll600(chance)) {
                battle->queueaction(caster, skill, target);
                added |= 0x02;
            }
        }
    });
    return added;
}

// Nothing is rolled here: any chance above 0 counts in full, so 1 weighs as much as 600.
// Follow-ups are not part of the estimate.
void estimatetriggers(const SCOND &holderconds, SDMG &result, CBCHARA &actor, CBCHARA &hit, const SKOUKA2 &effect,
                      int side)
{
    const uint16_t repeatbit = side == 0 ? 0x40 : 0x80;
    const uint16_t counterbit = side == 0 ? 0x04 : 0x08;
    // The entries are gathered first: the applications below may change what the holder holds.
    std::vector<SPASSIVE> entries;
    eachactivecond(holderconds, [&](const SSRCSHORT &, const SCONDINFO &info) {
        for (const SPASSIVE &e : info.passives.entries) {
            uint16_t trigger = (uint16_t)e.passc.get16(SPASSIVE::TRIGGER);
            if (e.elements.count() != 0 && (trigger & (repeatbit | counterbit)) &&
                passiveelementtest(e, effect.elements))
                entries.push_back(e);
        }
    });
    for (const SPASSIVE &e : entries) {
        const uint16_t trigger = (uint16_t)e.passc.get16(SPASSIVE::TRIGGER);
        const int16_t skill = e.passc.get16(SPASSIVE::SKILL);
        const int16_t chance = e.passc.get16(SPASSIVE::CHANCE);
        // A repeated action comes back on the one who used it.
        if ((trigger & repeatbit) && chance > 0)
            for (int32_t n = effectrepeat(effect); n > 0; --n)
                apply(effect, result, actor, 2);
        // The hit battler counters, once until its result is cleared.
        const SSKILLINFO *record = gamedb.skills.at(skill);
        // A skill id without a record adds nothing, and neither does a hit battler that already
        // carries the counter mark.
        if ((trigger & counterbit) && !(hit.result.dmgc.getu8(SDMG::COUNTERMARKS) & 0x01) && skill >= 0 &&
            chance > 0 && record) {
            // The counter is built anew for each entry with the hit battler as its user, and its
            // own repeat count applies, not that of the triggering effect.
            SKOUKA2 counter;
            fromdef(record->skill, counter, &hit);
            for (int32_t n = effectrepeat(counter); n > 0; --n)
                apply(counter, result, actor, 2);
        }
    }
}

bool fieldcondeffects(CBCHARA &battler, const SINDEXARRAY &extraids, SFIELDRESULTVIEW &field)
{
    SCOND conds = effectiveconds(battler);
    // Added after the requirement filter, so the extra conditions act even when the battler does
    // not meet their requirements.
    ensureall(conds, extraids);
    bool changed = false;
    // conds is a copy: what the applications change in the battler's own table does not alter
    // the entries walked here.
    eachactivecond(conds, [&](const SSRCSHORT &, const SCONDINFO &info) {
        for (const SPASSIVE &e : info.passives.entries) {
            int16_t skill = e.passc.get16(SPASSIVE::FIELDSKILL);
            // The roll stands last, so entries without the bit or a field skill use up no random
            // number.
            if (!(e.passc.get16(SPASSIVE::TRIGGER) & 0x02) || skill < 0 ||
                !roll600(e.passc.get16(SPASSIVE::FIELDCHANCE)))
                continue;
            const SSKILLINFO *record = gamedb.skills.at(skill);
            if (!record)
                continue;
            SKOUKA2 effect;
            fromdef(record->skill, effect, &battler);
            gamestate.addzuk(8, skill);
            // A fresh result for each entry keeps one skill's outcome from being applied again
            // with the next.
            SDMG result;
            apply(effect, result, battler, 0);
            // The call must run for every entry; a short-circuiting test on changed would drop the
            // results after the first change.
            changed |= applyfieldresult(battler, result, field);
        }
    });
    return changed;
}
