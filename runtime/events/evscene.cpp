/*
 * Finds the scene tasks, map number and flags behind a field or battle through the function table
 * evscene. A null object or an unset entry gives null, or -1 for the map number, so callers must
 * check the result.
 */
#include "runtime/events/evscene.h"

#include "runtime/host/host.h"
#include "runtime/host/task.h"

SEVSCENE evscene;

CFLBTBASE *fieldscene(CFIELD *field)
{
    return field && evscene.fieldtask ? evscene.fieldtask(field) : nullptr;
}

CFLBTBASE *battlescene(CBATTLE *battle)
{
    return battle && evscene.battletask ? evscene.battletask(battle) : nullptr;
}

// The battle comes before the field, and the root task is the last resort; the result is null when
// the root is not a CFLBTBASE.
CFLBTBASE *eventscene(CFIELD *field, CBATTLE *battle)
{
    if (CFLBTBASE *b = battlescene(battle))
        return b;
    if (CFLBTBASE *f = fieldscene(field))
        return f;
    return dynamic_cast<CFLBTBASE *>(game);
}

int16_t fieldmap(const CFIELD *field)
{
    return field && evscene.mapnumber ? evscene.mapnumber(field) : int16_t(-1);
}

SLONGVECTOR *fieldmapflags(CFIELD *field)
{
    return field && evscene.mapflags ? evscene.mapflags(field) : nullptr;
}

SLONGVECTOR *battleflags(CBATTLE *battle)
{
    return battle && evscene.battleflags ? evscene.battleflags(battle) : nullptr;
}
