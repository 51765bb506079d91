/*
 * Holds a borrowed pointer to the party view, null until set.
 */
#include "runtime/rules/battlerset.h"

namespace {
const SBATTLERSET *partyview = nullptr;
}

void setcurrentparty(const SBATTLERSET *party)
{
    partyview = party;
}

const SBATTLERSET *currentparty()
{
    return partyview;
}
