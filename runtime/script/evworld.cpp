/*
 * Holds the evworld table and wraps some of its entries, so that a missing scene or an unfilled
 * entry reads as null or -1.
 */
#include "runtime/script/evworld.h"

#include "runtime/host/host.h"
#include "runtime/host/task.h"

SEVWORLD evworld;

CFLBTBASE *fieldscene(CFIELD *field)
{
    return field && evworld.fieldtask ? evworld.fieldtask(field) : nullptr;
}

CFLBTBASE *battlescene(CBATTLE *battle)
{
    return battle && evworld.battletask ? evworld.battletask(battle) : nullptr;
}

CFLBTBASE *eventscene(CFIELD *field, CBATTLE *battle)
{
    // A battle without a scene falls through to the field; the last cast gives null when game is
    // null or of another type.
    if (CFLBTBASE *b = battlescene(battle))
        return b;
    if (CFLBTBASE *f = fieldscene(field))
        return f;
    return dynamic_cast<CFLBTBASE *>(game);
}

int16_t fieldmap(const CFIELD *field)
{
    return field && evworld.mapnumber ? evworld.mapnumber(field) : int16_t(-1);
}

SLONGVECTOR *fieldmapflags(CFIELD *field)
{
    return field && evworld.mapflags ? evworld.mapflags(field) : nullptr;
}

SLONGVECTOR *battleflags(CBATTLE *battle)
{
    return battle && evworld.battleflags ? evworld.battleflags(battle) : nullptr;
}
