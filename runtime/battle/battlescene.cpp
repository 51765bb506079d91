#include "runtime/battle/battlescene.h"

#include "core/data/battler.h"
#include "runtime/rules/conditions.h"

bool enemiesable(const SBATTLERSET &battlers)
{
    for (int i = 0; i < battlers.battlercount(); i++)
        if (const CBCHARA *b = battlers.battlerat(i))
            // Another side than the party's, able by its turn-start conditions.
            if (matches(*b, 0, -1, 1, 0x0B))
                return true;
    return false;
}
