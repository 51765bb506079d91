/*
 * Fills a battler from an enemy record or a party member and brings it into its starting state for
 * a fight. setenemy runs the whole path through loadref, recoverall and resetbattle, and its order
 * matters because each step overwrites or copies what the earlier ones left in the battler.
 */
#include "runtime/battle/enemyload.h"

#include <limits>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/recalc.h"

namespace {

// The turn counter's cycle: a random start lies within one cycle.
constexpr int32_t TURNCYCLE = 12252240;

// Adds two reward amounts, saturating rather than wrapping.
int64_t addreward(int64_t a, int64_t b)
{
    // A sum overflows only when both amounts have the same sign, so the sign of b alone tells
    // which limit applies.
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

void loadenemy(CBCHARA &battler, int16_t n)
{
    SBCHLOAD record(n);
    battler.copyrecord(record);
}

void loadref(CBCHARA &battler, int16_t kind, int16_t id)
{
    if (kind == 0) {
        loadenemy(battler, id);
        return;
    }
    if (kind != 1)
        return;
    const CMEMBER *member = members.at(id);
    // An unknown member, or the battler itself as its own source, leaves everything unchanged.
    if (!member || member == &battler)
        return;
    battler.copyrecord(*member);
    battler.stats = member->current;
    battler.current = member->current;
    battler.points = member->points;
    battler.conds = member->conds;
}

void resetbattle(CBCHARA &battler)
{
    // Zeroed before points2 is copied below, so the displayed counters start at 0 too.
    if (gamedb.base.gaugecdp >= 0)
        battler.points.set(gamedb.base.gaugecdp, 0);
    if (gamedb.base.turncdp >= 0)
        battler.points.set(gamedb.base.turncdp, 0);
    battler.result.clear();
    battler.points2 = battler.points;
    battler.conds2 = battler.conds;
    // The cast gives null without a battle of this type; there is then no turn state to reset.
    CBATTLE *battle = dynamic_cast<CBATTLE *>(battler.battle);
    const int i = battle ? battle->indexof(&battler) : -1;
    if (i < 0)
        return;
    SBTLSTATE &s = battle->state(i);
    s.actionstate = 0;
    s.slot = 0;
    s.extra = 0;
    s.presettarget = -1;
    s.startevents = 0;
    s.action.reset();
    SANIPLAYER sprite;
    const int16_t standing = findpicture(battler.current.pictures.battlepics, 0, true);
    if (standing >= 0)
        sprite.base = uint16_t(standing);
    s.view.sprite = sprite;
}

void setenemy(CBCHARA &battler, int16_t kind, int16_t id, bool merge, int16_t downaction)
{
    const bool keep = merge && battler.present;
    // Rewards and drops are copied out before loadref overwrites them.
    const SBCHLOAD_C kept = battler.bchc;
    const SDROPLIST keptdrops = battler.drops;
    loadref(battler, kind, id);
    if (keep) {
        for (size_t at : {SBCHLOAD_C::EXP, SBCHLOAD_C::EXPSPREAD, SBCHLOAD_C::MONEY, SBCHLOAD_C::MONEYSPREAD})
            battler.bchc.set64(at, addreward(kept.get64(at), battler.bchc.get64(at)));
        SDROPLIST drops;
        drops.copy(keptdrops);
        drops.append(battler.drops);
        battler.drops.copy(drops);
    }
    // Written before the base block is copied to the current one, so both carry it.
    if (downaction != -2)
        battler.stats.statc.set16(SJSKSTAT_C::DOWNEFC, downaction);
    battler.side = 1;
    battler.owner = nullptr;
    battler.current = battler.stats;
    recoverall(battler);
    resetbattle(battler);
    // Drawn after resetbattle, which sets the turn counter to 0.
    if ((battler.bchc.get8(SBCHLOAD_C::PATTERNFLAGS) & ACTRANDOMTURN) && gamedb.base.turncdp >= 0)
        battler.points.set(gamedb.base.turncdp, randvalue() % TURNCYCLE);
}
