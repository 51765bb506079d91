#include "runtime/rules/effectuse.h"

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/skillrecords.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"

int32_t cdpcost(const SCOST &cost, const CBCHARA &battler, int16_t cdp)
{
    const SEQENTRY *entry = cost.costs.find(cdp);
    return entry ? roundtozero(evalequation(entry->equation, &battler)) : 0;
}

void paycost(const SCOST &cost, CBCHARA *battler, SITEMBAG *bag)
{
    if (battler) {
        for (int16_t i = 0; i < gamedb.cdps.count(); ++i) {
            int32_t c = cdpcost(cost, *battler, i);
            if (c != 0)
                paycost(battler->points, i, cdpmax(*battler, i), c);
        }
    }
    if (bag)
        bag->removebag(cost.costitems);
}

bool applyone(const SKOUKA2 &effect, CBCHARA &battler, int mode)
{
    SDMG result;
    apply(effect, result, battler, 2);
    const bool changed = applyresult(battler, result, 0);
    if (mode != 0) {
        result.clear();
        apply(effect, result, battler, 0);
        applyresult(battler, result, 1);
    }
    return changed;
}
