#include "runtime/rules/statgrant.h"

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"

void mergegranted(SJSKSTAT &into, const SJSKSTAT &granted)
{
    mergestats(into, granted, -1, true);
}

bool grantmember(CBCHARA &battler, const SJSKSTAT &granted, int mode)
{
    if (!battler.owner)
        return false;
    bool changed = mergestats(battler.stats, granted, -1, mode == 1);
    if (changed && mode == 1)
        recalc(battler);
    return changed;
}
