#include "runtime/battle/battleseams.h"

#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "runtime/battle/battle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"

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

// Estimates only (best-case applications into the trial), so neither battler changes.
void estimatebothsides(const CBCHARA &actor, const CBCHARA &target, const SBTLKOUKA &effect, SDMG &trial)
{
    CBCHARA &hit = const_cast<CBCHARA &>(target);
    CBCHARA &attacker = const_cast<CBCHARA &>(actor);
    estimatetriggers(trial, hit, attacker, effect, 0);
    estimatetriggers(trial, hit, attacker, effect, 1);
}
bool allowskill(CBCHARA &, const SSKILLINFO &, int) { return true; }

void paycostplain(CBCHARA &battler, const SBTLKOUKA &action, SITEMBAG *bag)
{
    for (const SEQENTRY &e : action.costs.entries) {
        if (e.kind < 0)
            continue;
        double cost = evalequation(e.equation, &battler);
        paycost(battler.points, e.kind, cdpmax(battler, e.kind), int32_t(cost));
    }
    if (bag)
        bag->removebag(action.costitems);
}

void setenemyplain(CBCHARA &battler, int16_t id, int16_t parameter)
{
    (void)parameter;
    SBCHLOAD record(id);
    battler.copyrecord(record);
    recalc(battler);
    recoverall(battler);
    battler.points2 = battler.points;
    battler.side = 1;
}

void settleplain(CBCHARA &battler)
{
    uint8_t escape = battler.result.dmgc.getu8(SDMG::ESCAPE);
    if (escape) {
        if (battler.side != 0)
            battler.present = 0;
        else if (CBATTLE *battle = dynamic_cast<CBATTLE *>(battler.battle))
            battle->escaped = int8_t(escape);
    }
    applyresult(battler, battler.result, 1);
    battler.result.clear();
    battler.points2 = battler.points;
}

void nodefeat(CBCHARA &) {}

} // namespace

SBATTLESEAMS defaultbattleseams()
{
    SBATTLESEAMS s;
    s.prepare = prepareaction;
    s.apply = applyeffect;
    s.checkaction = mayact;
    s.simulatetriggers = estimatebothsides;
    s.startskill = allowskill;
    s.paycost = paycostplain;
    s.setenemy = setenemyplain;
    s.settle = settleplain;
    s.sidedefeated = nodefeat;
    s.battlemenu = openbattlemenu;
    return s;
}

SBATTLESEAMS battleseams = defaultbattleseams();
