// The battle's entries of the event layer's scene table that the battler commands use: the
// battlers themselves, their results, refilling an enemy from a record and queued actions.
#include "core/data/battler.h"
#include "core/data/memberlist.h"
#include "runtime/battle/applyaction.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/events/evworld.h"
#include "runtime/rules/recalc.h"

namespace {

CBCHARA *battlerat(CBATTLE *battle, int i) { return battle ? battle->battlerat(i) : nullptr; }

void showbattlerresult(CBATTLE *battle, CBCHARA *battler)
{
    if (!battle || !battler || battle->indexof(battler) < 0)
        return;
    showresult(*battle, *battler);
    battle->checksides();
}

bool setenemy(CBATTLE *battle, int i, int16_t kind, int16_t id, bool merge, int16_t parameter)
{
    CBCHARA *b = battle ? battle->battlerat(i) : nullptr;
    if (!b || b->ismember)
        return false;
    const int64_t exp = b->bchc.get64(SBCHLOAD_C::EXP);
    const int64_t money = b->bchc.get64(SBCHLOAD_C::MONEY);
    const SDROPLIST drops = b->drops;
    if (kind == 0 && id >= 0 && battleseams.setenemy) {
        battleseams.setenemy(*b, id, parameter);
    } else if (kind == 1 && members.at(id)) {
        // A copy of the party member as it stands now.
        const CMEMBER &m = *members.at(id);
        b->copyrecord(m);
        b->stats = m.current;
        recalc(*b);
        recoverall(*b);
        b->points2 = b->points;
        b->side = 1;
    } else {
        return false;
    }
    if (merge) {
        b->bchc.set64(SBCHLOAD_C::EXP, b->bchc.get64(SBCHLOAD_C::EXP) + exp);
        b->bchc.set64(SBCHLOAD_C::MONEY, b->bchc.get64(SBCHLOAD_C::MONEY) + money);
        SDROPLIST added = b->drops;
        b->drops = drops;
        b->drops.append(added);
    }
    battle->state(i).sourcekind = kind;
    battle->state(i).sourceid = id;
    return true;
}

void queueaction(CBATTLE *battle, int16_t battler, int16_t skill, int16_t target, uint8_t flag1, uint8_t flag2)
{
    if (battle)
        battle->queueaction(battler, skill, target, flag1, flag2);
}

void battlerhidden(CBATTLE *battle, int i)
{
    if (battle && battle->battlerat(i))
        battle->state(i).view.shown = 0;
}

void battlerappears(CBATTLE *battle, int i)
{
    if (!battle || !battle->battlerat(i))
        return;
    SBCHARAVIEW &view = battle->state(i).view;
    view.shown = 0;
    view.sprite.base = 0xFFFF;
}

} // namespace

void installbattlerworld()
{
    evworld.battlerat = battlerat;
    evworld.showbattlerresult = showbattlerresult;
    evworld.setenemy = setenemy;
    evworld.queueaction = queueaction;
    evworld.battlerhidden = battlerhidden;
    evworld.battlerappears = battlerappears;
}
