/*
 * A small root task that opens a child screen on decide and counts screens opened and ended; the
 * screen marks itself done on cancel.
 */
#include "runtime/host/hostroot.h"

#include "runtime/host/keys.h"

CHOSTROOT::CHOSTROOT() { winstyle = defaultwinstyle(); }

int CHOSTROOT::step()
{
    stepfade(nullptr);
    if (keystate.firstpress() && keystate.down(KEY_DECIDE)) {
        attachchild(new CHOSTSCREEN(this), 1);
        ++opened;
        return 0;
    }
    return 1;
}

void CHOSTROOT::childended() { ++closed; }

CHOSTSCREEN::CHOSTSCREEN(const CESSENCE *creator) : CESSENCE(creator) { coverparents = 1; }

int CHOSTSCREEN::step()
{
    // A first press needs every button up the step before, so cancel added while decide is held
    // does nothing.
    if (keystate.firstpress() && keystate.down(KEY_CANCEL)) {
        result = 0;
        done = 1;
    }
    return 1;
}
