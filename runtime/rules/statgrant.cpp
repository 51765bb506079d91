#include "runtime/rules/statgrant.h"

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"

namespace {

// TEMPORARY stand-in for the members' stat-block merge and recalculation until they are on
// main: stats added, tables added within the resistance limit, conditions taken, skill-use
// entries added; the member's current block becomes its base block.
bool standinmerge(SJSKSTAT &block, const SJSKSTAT &other, bool apply)
{
    bool changed = false;
    SJSKSTAT copy = block;
    SJSKSTAT &into = apply ? block : copy;
    for (int16_t i = 0; i < other.main.count(); ++i) {
        int32_t v = other.main.get(i);
        if (v == 0)
            continue;
        into.main.set(i, roundaway(satadd(into.main.get(i), v, GAMELOW)));
        changed = true;
    }
    const int16_t limit = gamedb.base.resistlimit;
    changed |= into.condtable.addtable(other.condtable, limit, (int16_t)-limit, true);
    changed |= into.elemtable.addtable(other.elemtable, limit, (int16_t)-limit, true);
    changed |= into.elemtable2.addtable(other.elemtable2, limit, (int16_t)-limit, true);
    changed |= addconds(into.conds, other.conds, 1);
    for (const SSKILLUSE &e : other.skilluse.items)
        changed |= into.skilluse.addskill(e, 1, false);
    return changed;
}

void standinrecalc(CBCHARA &battler)
{
    battler.current = battler.stats;
}

} // namespace

void mergegranted(SJSKSTAT &into, const SJSKSTAT &granted)
{
    standinmerge(into, granted, true);
}

bool grantmember(CBCHARA &battler, const SJSKSTAT &granted, int mode)
{
    if (!battler.owner)
        return false;
    bool changed = standinmerge(battler.stats, granted, mode == 1);
    if (changed && mode == 1)
        standinrecalc(battler);
    return changed;
}
