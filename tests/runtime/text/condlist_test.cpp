// The condition list window: a line per announced condition held, or the "none" message.
#include <gtest/gtest.h>

#include <string>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/tables.h"
#include "runtime/host/winstyle.h"
#include "runtime/text/condlist.h"

TEST(CondList, OneLinePerAnnouncedCondition)
{
    gamedb.clear();
    gamestate.reset();
    for (const char *n : {"poison", "sleep", "hidden"}) {
        SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
        c->names.add(n);
        c->names.add(n);
        if (std::string(n) != "hidden")
            c->condc.set8(SCONDINFO::FLAGS2, 0x10);
    }
    SNMICEX *none = static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(42));
    none->names.add("none");
    none->names.add("none");
    SWINSTYLE style;
    SCOND empty, two, hidden;
    two.set(0, 3);
    two.set(1, 10000);
    hidden.set(2, 1);
    SRECT r0 = drawcondlist(empty, 10, 20, style, 0);
    SRECT r2 = drawcondlist(two, 10, 20, style, 0);
    // The "none" line alone, and the same for a held condition that is not announced.
    EXPECT_EQ(drawcondlist(hidden, 10, 20, style, 0), r0);
    // Two lines of 16 pixels where there was one.
    EXPECT_EQ((r2.bottom - r2.top) - (r0.bottom - r0.top), 16);
    EXPECT_EQ(r2.left, r0.left);
    EXPECT_EQ(r2.top, r0.top);
    gamedb.clear();
}
