// Move-point lists: where a warp leads, for the events and the map references.
#include "core/data/gamestate.h"
#include "core/data/pictrecords.h"
#include "core/data/sections.h"
#include "runtime/field/field.h"
#include "runtime/script/expreval.h"

// The dictionary of move-point lists.
static constexpr int WARPTYPE = 32;

bool CFIELD::loadwarp(int id, SWARPPOS &out)
{
    out = SWARPPOS();
    if (!loadrecord(out, SECTION_MOVEPOINTS, id))
        return false;
    gamestate.addzuk(WARPTYPE, int16_t(id));
    return true;
}

int findentry(const SWARPPOS &list, int16_t key, SEVRUNNER *context, CFIELD *field, CBATTLE *battle)
{
    for (size_t i = 0; i < list.entries.size(); i++) {
        const SWARPENTRY &e = list.entries[i];
        if (e.target != key)
            continue;
        // An empty condition always holds.
        if (!e.condition.empty() && evalexpr(e.condition, context, field, battle, nullptr) == 0)
            return -1;
        return int(i);
    }
    return -1;
}
