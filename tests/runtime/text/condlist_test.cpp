// The condition list window: a line per announced condition held, or the "none" message.
#include <gtest/gtest.h>

#include <string>

#include "core/base/sstr.h"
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

TEST(CondList, LinesWithIconsAndLevels)
{
    gamedb.clear();
    gamestate.reset();
    const char *names[3] = {"毒", "眠り", "隠れ"};
    for (int i = 0; i < 3; i++) {
        SCONDINFO *c = gamedb.conds.atgrow(i);
        c->names.add(names[i]);
        c->icon = int16_t(i == 0 ? 5 : -1);
        if (i < 2)
            c->condc.set8(SCONDINFO::FLAGS2, 0x10);
    }
    SNMICEX *none = static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(42));
    none->names.add("異常なし");
    none->icon = 2;
    SCOND held;
    held.set(2, 1);
    held.set(0, 3);
    held.set(1, 10000);
    SSTR text;
    condtext(held, text);
    EXPECT_STREQ(text.c_str(), "\n%o[5]毒 3\n眠り ∞");
    // Level 1 and minus infinity are levels as any other.
    SCOND low;
    low.set(0, 1);
    low.set(1, -10000);
    SSTR lowtext;
    condtext(low, lowtext);
    EXPECT_STREQ(lowtext.c_str(), "\n%o[5]毒 1\n眠り -∞");
    // Nothing announced held: the "none" message with its icon.
    SSTR nothing;
    condtext(SCOND(), nothing);
    EXPECT_STREQ(nothing.c_str(), "\n%o[2]異常なし");
    gamedb.clear();
}

// A condition is announced by bit 0x10 of its second flag byte alone: every other bit set does
// not list it, and that bit among others does.
TEST(CondList, AnnouncedByItsOwnFlagBitAlone)
{
    gamedb.clear();
    gamestate.reset();
    const uint8_t flags[2] = {0xEF, 0xFF};
    const char *names[2] = {"others", "all"};
    for (int i = 0; i < 2; i++) {
        SCONDINFO *c = gamedb.conds.atgrow(i);
        c->names.add(names[i]);
        c->condc.set8(SCONDINFO::FLAGS2, flags[i]);
    }
    SNMICEX *none = static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(42));
    none->names.add("none");
    SCOND held;
    held.set(0, 2);
    SSTR text;
    condtext(held, text);
    EXPECT_STREQ(text.c_str(), "\nnone");
    held.set(1, 4);
    SSTR both;
    condtext(held, both);
    EXPECT_STREQ(both.c_str(), "\nall 4");
    gamedb.clear();
}
