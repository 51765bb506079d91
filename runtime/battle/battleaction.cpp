/*
 * Builds the action a battler performs from a skill or item record and its effect definition. The
 * effect is copied first, the optional prepare hook then works on it, and the hit sources are
 * filled in last.
 */
#include "runtime/battle/battleaction.h"

#include "core/data/battler.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"

SBTLKOUKA::SBTLKOUKA(const SNMIC &record, const SSKILLINFO0 &definition, CBCHARA *actor)
    : SNMIC(record), caster(actor)
{
    SKOUKA0::copy(definition);
    k1a = definition.k1a;
    k1b = definition.k1b;
    pairs = definition.pairs;
    costitems = definition.costitems;
    costs = definition.costs;
    // The event of the effect and its arguments follow the action up.
    followup = SEVREF(definition.value1, definition.value2);
    followupargs = definition.args;
    if (battleseams.prepare)
        battleseams.prepare(*this, definition);
    int16_t self = -1;
    if (actor)
        if (CBATTLE *battle = dynamic_cast<CBATTLE *>(actor->battle))
            self = int16_t(battle->indexof(actor));
    // Runs after the prepare hook, so a count of 3 gives three equal sources; -1 means no battle.
    for (int c = 0; c < targetcount(); ++c)
        sources.add(self);
}

SBTLKOUKA::SBTLKOUKA(const SBTLKOUKA &o)
    : SNMIC(o), SKOUKA2(o), caster(o.caster), targets(o.targets), sources(o.sources), followup(o.followup),
      followupargs(o.followupargs)
{
}
