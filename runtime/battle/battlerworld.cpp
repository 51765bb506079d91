// The battle's entries of the event layer's scene table that the battler commands use: the
// battlers themselves and their sprites, their results, refilling an enemy from a record and queued
// actions.
#include "core/data/battler.h"
#include "core/data/memberlist.h"
#include "runtime/battle/applyaction.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/enemyload.h"
#include "runtime/script/evworld.h"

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
    if (!b || b->ismember || b->owner)
        return false;
    if (!(kind == 0 && id >= 0) && !(kind == 1 && members.at(id)))
        return false;
    // The enemy loading: merging over a present battler keeps what it would give.
    ::setenemy(*b, kind, id, merge, parameter);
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
    // Not visible and without a picture, but still counted as shown: the next pose update plays
    // the re-appear motion.
    SBCHARAVIEW &view = battle->state(i).view;
    view.visible = 0;
    view.sprite.base = 0xFFFF;
}

SANIPLAYER *battlerplayer(CBATTLE *battle, const CBCHARA *battler)
{
    const int i = battle && battler ? battle->indexof(battler) : -1;
    return i >= 0 && size_t(i) < battle->states.size() ? &battle->state(i).view.sprite : nullptr;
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
    evworld.battlerplayer = battlerplayer;
}
