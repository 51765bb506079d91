#include "runtime/battle/battleseams.h"

#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "runtime/battle/battle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"

namespace {

void noprepare(SBTLKOUKA &) {}
void noeffect(const SBTLKOUKA &, CBCHARA &, SDMG &, int) {}
bool allowaction(CBCHARA &, const SBTLKOUKA &) { return true; }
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
    s.prepare = noprepare;
    s.apply = noeffect;
    s.checkaction = allowaction;
    s.startskill = allowskill;
    s.paycost = paycostplain;
    s.setenemy = setenemyplain;
    s.settle = settleplain;
    s.sidedefeated = nodefeat;
    s.battlemenu = openbattlemenu;
    return s;
}

SBATTLESEAMS battleseams = defaultbattleseams();
