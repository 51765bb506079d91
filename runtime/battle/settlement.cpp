/*
 * Applies what a turn left pending on a battler and starts the common events tied to its defeat or
 * to the battle's start. Those events go through the host with the battler's index.
 */
#include "runtime/battle/settlement.h"

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battlerview.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"

namespace {

bool knockedout(const CBCHARA &b) { return hascondflag(effectiveconds(b), CONDKNOCKOUT); }

void rundefeat(const CBCHARA &b, int index, SSETTLEHOST &host)
{
    for (int16_t id : b.current.events2.ids())
        host.runcommonevent(id, index);
}

// Event flag word 4 bit 0x8000: no pose pictures at battle start.
constexpr int32_t SWITCH_NOSTARTPOSE = 0x8000;

} // namespace

void settle(CBCHARA &b, int index, SSETTLEHOST &host)
{
    if (!b.present)
        return;
    uint8_t escape = b.result.dmgc.getu8(SDMG::ESCAPE);
    // An escape returns before applyresult, so the pending result is neither applied nor cleared
    // here.
    if (escape) {
        if (b.side != 0)
            b.present = 0;
        else
            host.setescape(escape);
        return;
    }
    // Read before the result is applied, so that the defeat events run only on the change to
    // knocked out, not again for a battler already down.
    bool before = knockedout(b);
    applyresult(b, b.result, 1);
    b.result.clear();
    if (!before && knockedout(b))
        rundefeat(b, index, host);
}

void sidedefeated(CBCHARA &b, int index, SSETTLEHOST &host)
{
    SCOND conds = effectiveconds(b);
    // Knocked out battlers are left out because settle runs their events at the knockout.
    if (!hascondflag(conds, CONDKNOCKOUT) && hascondflag(conds, CONDOUT2))
        rundefeat(b, index, host);
}

void runstartevents(CBCHARA &b, SBCHARAVIEW &v, int index, int16_t enemy, SSETTLEHOST &host)
{
    for (int16_t id : b.current.events1.ids())
        host.runcommonevent(id, index);
    if (enemy >= 0)
        gamestate.addzuk(5, enemy);
    if (b.side != 0)
        v.balloontime = gamedb.base.namedisplay[0];
    // Only the pose depends on being shown; the steps above run regardless.
    if (!v.shown)
        return;
    int16_t pose = findpicture(b.current.pictures.battlepics, gamedb.base.startaction[0], false);
    if (pose < 0 || hascondflag(b.conds2, CONDNOPOSE) || (gamestate.flags.get(4) & SWITCH_NOSTARTPOSE))
        return;
    v.sprite.setpict(uint16_t(pose), gamedb.base.startaction[1]);
}
