// The battle's entries of the event layer's scene table and of the message tags' sources.
#include "core/data/battler.h"
#include "runtime/battle/battle.h"
#include "runtime/events/evworld.h"
#include "runtime/events/msgexpand.h"
#include "runtime/rules/conditions.h"

namespace {

CFLBTBASE *battletask(CBATTLE *battle) { return battle; }
SLONGVECTOR *battleflagwords(CBATTLE *battle) { return battle ? &battle->flags : nullptr; }
uint8_t *battleresult(CBATTLE *battle) { return battle ? reinterpret_cast<uint8_t *>(&battle->outcome) : nullptr; }
int battlercount(CBATTLE *battle) { return battle ? battle->battlercount() : 0; }

bool battler(CBATTLE *battle, int i, uint8_t *side, int16_t *sourcekind, int16_t *sourceid)
{
    CBCHARA *b = battle ? battle->battlerat(i) : nullptr;
    if (!b)
        return false;
    if (side)
        *side = b->side;
    if (sourcekind)
        *sourcekind = battle->state(i).sourcekind;
    if (sourceid)
        *sourceid = battle->state(i).sourceid;
    return true;
}

int16_t actiontarget(CBATTLE *battle, int i)
{
    if (!battle || !battle->battlerat(i))
        return -1;
    const SBTLSTATE &s = battle->state(i);
    if (s.action && s.action->targets.count() > 0)
        return s.action->targets[0];
    return s.lasttarget;
}

bool battlerstate(CBATTLE *battle, int i, int level)
{
    CBCHARA *b = battle ? battle->battlerat(i) : nullptr;
    return b && teststate(*b, level);
}

int16_t memberbattler(CBATTLE *battle, int member)
{
    // Members take the first places of the list, in table order.
    return battle && member >= 0 && battle->battlerat(member) && battle->battlerat(member)->side == 0 &&
                   member < battle->battlercount() - int(battle->enemies.size())
               ? int16_t(member)
               : int16_t(-1);
}

bool controllossdraw(CBATTLE *battle, int actor)
{
    CBCHARA *b = battle ? battle->battlerat(actor) : nullptr;
    return b && roll600(controlloss(effectiveconds(*b)));
}

const SNMIC *battlername(CBATTLE *battle, int index)
{
    CBCHARA *b = battle ? battle->battlerat(index) : nullptr;
    return b ? static_cast<const SBCHLOAD *>(b) : nullptr;
}

const SNMIC *soleenemy(CBATTLE *battle) { return battle ? battle->soleenemy() : nullptr; }

} // namespace

void installbattleworld()
{
    installbattlerworld();
    evworld.battletask = battletask;
    evworld.battleflags = battleflagwords;
    evworld.battleresult = battleresult;
    evworld.battlercount = battlercount;
    evworld.battler = battler;
    evworld.actiontarget = actiontarget;
    evworld.teststate = battlerstate;
    evworld.memberbattler = memberbattler;
    evworld.controllossdraw = controllossdraw;
    expandsources.battler = battlername;
    expandsources.soleenemy = soleenemy;
}
