#include "runtime/rules/recalc.h"

#include "core/data/battler.h"

void recalc(CMEMBER &member)
{
    member.current = member.stats;
}

void recalc(CBCHARA &battler)
{
    if (battler.ismember && battler.owner) {
        recalc(*battler.owner);
        return;
    }
    battler.current = battler.stats;
}
