/*
 * A root task runs its fade, timers and events in that order and, when none of them holds the
 * step, opens a covering child on Decide, which Cancel ends.
 */
#include "tests/runtime/host/standinroot.h"

#include "runtime/host/keys.h"

CHOSTROOT::CHOSTROOT() { winstyle = defaultwinstyle(); }

void CHOSTROOT::pretick() { ticktimers(); }

int CHOSTROOT::step()
{
    if (stepfade(nullptr))
        return 1;
    // A timer's event, then the running and queued events, hold the screen as on the field.
    if (firetimers(nullptr, nullptr) || runevents(nullptr, nullptr))
        return 1;
    if (keystate.firstpress() && keystate.down(KEY_DECIDE)) {
        attachchild(std::make_unique<CHOSTSCREEN>(this), CHILD_FIELD);
        ++opened;
        // Zero asks for another round, so the new child ticks within the same step.
        return 0;
    }
    return 1;
}

void CHOSTROOT::childended() { ++closed; }

void CHOSTROOT::draw()
{
    backlayers.draw(view.viewx, view.viewy);
    drawscene(nullptr);
}

CHOSTSCREEN::CHOSTSCREEN(const CESSENCE *creator) : CESSENCE(creator) { coverparents = 1; }

int CHOSTSCREEN::step()
{
    if (keystate.firstpress() && keystate.down(KEY_CANCEL)) {
        finish(0);
    }
    return 1;
}
