#include "runtime/battle/battleseams.h"

#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "runtime/battle/actionstart.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/enemyload.h"
#include "runtime/battle/settlement.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/evrunner.h"

namespace {

void prepareaction(SBTLKOUKA &action, const SSKILLINFO0 &definition)
{
    if (action.caster)
        prepare(action, definition, *action.caster);
}

void applyeffect(const SBTLKOUKA &action, CBCHARA &target, SDMG &result, int mode)
{
    apply(action, result, target, mode);
}

bool mayact(CBCHARA &battler, const SBTLKOUKA &action) { return checkaction(battler, action, nullptr); }

// What the hit battler's conditions and then the actor's own would do to the actor. Estimates
// only (best-case applications into the trial), so neither battler changes.
void estimatebothsides(const CBCHARA &actor, const CBCHARA &target, const SBTLKOUKA &effect, SDMG &trial)
{
    CBCHARA &hit = const_cast<CBCHARA &>(target);
    CBCHARA &attacker = const_cast<CBCHARA &>(actor);
    estimatetriggers(effectiveconds(hit), trial, attacker, hit, effect, 0);
    estimatetriggers(effectiveconds(attacker), trial, attacker, hit, effect, 1);
}
bool beginskill(CBCHARA &battler, const SSKILLINFO &skill, int mode)
{
    return beginaction(battler, nullptr, skill, skill.skill, mode) != ACTIONNOTSTARTED;
}

// The first cost entry of each point value, as outside battle.
void payactioncost(CBCHARA &battler, const SBTLKOUKA &action, SITEMBAG *bag) { paycost(action, &battler, bag); }

void setenemyfresh(CBCHARA &battler, int16_t kind, int16_t id, int16_t downaction)
{
    setenemy(battler, kind, id, false, downaction);
}

// The settlement's view of the battle that holds a battler: the party's escape ends the battle,
// defeat events run at once on the battle's event chain with the battler as the actor.
class SBATTLESETTLER : public SSETTLEHOST {
public:
    explicit SBATTLESETTLER(CBATTLE &b) : battle(b) {}
    void setescape(uint8_t value) override { battle.escaped = int8_t(value); }
    void runcommonevent(int16_t id, int battler) override
    {
        SEVCALLER caller(-1, int16_t(battler), -1, -1, -1);
        runeventex(&battle.evchain, SEVSCENE{&battle, battle.field, &battle, nullptr}, SEVREF(0, id), &caller, false,
                   -1, nullptr);
    }
    CBATTLE &battle;
};

void settleinbattle(CBCHARA &battler)
{
    CBATTLE *battle = dynamic_cast<CBATTLE *>(battler.battle);
    if (!battle) {
        // Outside a battle: the result alone.
        applyresult(battler, battler.result, 1);
        battler.result.clear();
        battler.points2 = battler.points;
        return;
    }
    // The values beside the battler follow the settled ones step by step as the battle animates.
    SBATTLESETTLER host(*battle);
    settle(battler, battle->indexof(&battler), host);
}

void defeatinbattle(CBCHARA &battler)
{
    if (CBATTLE *battle = dynamic_cast<CBATTLE *>(battler.battle)) {
        SBATTLESETTLER host(*battle);
        sidedefeated(battler, battle->indexof(&battler), host);
    }
}

} // namespace

SBATTLESEAMS defaultbattleseams()
{
    SBATTLESEAMS s;
    s.prepare = prepareaction;
    s.apply = applyeffect;
    s.checkaction = mayact;
    s.simulatetriggers = estimatebothsides;
    s.startskill = beginskill;
    s.paycost = payactioncost;
    s.setenemy = setenemyfresh;
    s.settle = settleinbattle;
    s.sidedefeated = defeatinbattle;
    s.battlemenu = openbattlemenu;
    return s;
}

SBATTLESEAMS battleseams = defaultbattleseams();
