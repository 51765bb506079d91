#include "runtime/rules/statgrant.h"

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"

// The members' stat-block merge and recalculation are built beside this; until their headers are
// here, a TEMPORARY stand-in below does the part of them that results need.
#if __has_include("runtime/rules/statmerge.h") && __has_include("runtime/rules/recalc.h")
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#define OMRA_MEMBERSTATS 1
#endif

namespace {

#ifdef OMRA_MEMBERSTATS

bool mergeblock(SJSKSTAT &block, const SJSKSTAT &other, bool apply)
{
    return mergestats(block, other, -1, apply);
}

void recalcmember(CBCHARA &battler)
{
    recalc(battler);
}

#else

// TEMPORARY: stats added, tables added within the resistance limit, conditions taken, skill-use
// entries added; the member's current block becomes its base block.
bool mergeblock(SJSKSTAT &block, const SJSKSTAT &other, bool apply)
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

void recalcmember(CBCHARA &battler)
{
    battler.current = battler.stats;
}

#endif

} // namespace

void mergegranted(SJSKSTAT &into, const SJSKSTAT &granted)
{
    mergeblock(into, granted, true);
}

bool grantmember(CBCHARA &battler, const SJSKSTAT &granted, int mode)
{
    if (!battler.owner)
        return false;
    bool changed = mergeblock(battler.stats, granted, mode == 1);
    if (changed && mode == 1)
        recalcmember(battler);
    return changed;
}
