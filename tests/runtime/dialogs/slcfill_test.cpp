// Lists filled from the converted demo game by data type, as the records may be listed.
#include "dialogfixture.h"

#include "core/data/gamestate.h"
#include "runtime/dialogs/slclist.h"
#include "runtime/text/msgtemplate.h"
#include "tests/support/fixturegame.h"

namespace {

constexpr int ITEMS = 7;

class SLCFILL : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        ASSERT_TRUE(game.convert()) << game.reporttext();
        // Items and system messages keep dictionaries here (the demo game's have none).
        for (int type : {1, ITEMS})
            if (SDTPINFO *t = gamedb.datatypes.at(type))
                t->dictslot = int16_t(type == ITEMS ? 0 : 1);
        gamestate.reset();
        saved = displaycondition;
        hidden = -1;
        displaycondition = [](const SNMICEX &r) -> int32_t {
            return hidden >= 0 && r.getname() == gamedb.items.at(hidden)->getname() ? 0 : 1;
        };
    }
    void TearDown() override
    {
        displaycondition = saved;
        gamestate.reset();
        DIALOGTEST::TearDown();
    }
    static inline int hidden = -1;
    FIXTUREGAME game;
    DISPLAYCONDITION saved = nullptr;
};

TEST_F(SLCFILL, KnownItemsAreListedUnknownOnesStandInWhenAsked)
{
    ASSERT_GE(gamedb.items.count(), 3);
    gamestate.addzuk(ITEMS, 0);
    gamestate.addzuk(ITEMS, 1);
    gamestate.addzuk(ITEMS, 2);
    hidden = 1;
    SSLCLIST list;
    list.fill(nullptr, ITEMS, 0x44, false);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0)->id, -2);
    EXPECT_EQ(list.at(1)->id, -4);
    EXPECT_EQ(list.at(0)->flags, 7);
    EXPECT_EQ(list.at(0)->colour, COLOUR_T1);
    EXPECT_EQ(list.at(0)->getname(), gamedb.items.at(0)->getname());
    list.clear();
    list.fill(nullptr, ITEMS, 0x10 | 0x20 | 2, false);
    ASSERT_EQ(list.count(), gamedb.items.count() - 1);
    EXPECT_EQ(list.at(0)->flags, 6);
    EXPECT_EQ(list.at(0)->colour, COLOUR_T3);
    EXPECT_EQ(list.at(0)->sound, CELLSOUND_NONE);
    const SSLCCELL *unknown = list.at(2); // item 3: never met
    EXPECT_EQ(unknown->id, 3);
    EXPECT_EQ(unknown->flags, 0);
    EXPECT_EQ(unknown->getname(), gamedb.sysmsgs.at(43)->getname());
}

TEST_F(SLCFILL, FilterLimitsTheIndices)
{
    SINDEXCOMBI only;
    only.add(2);
    SSLCLIST list;
    list.fill(&only, ITEMS, 8, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->id, 2);
}

TEST_F(SLCFILL, SystemMessagesShownAreMet)
{
    SINDEXCOMBI only;
    only.add(5);
    SSLCLIST list;
    list.fill(&only, 1, 0, false); // unknown yet: not listed
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(gamestate.inzuk(1, 5));
    list.fill(&only, 1, 8, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(gamestate.inzuk(1, 5));
    EXPECT_FALSE(gamestate.inzuk(1, 6));
}

TEST_F(SLCFILL, SoundsFromTheirSectionAndTheEnemyCommand)
{
    SSLCLIST list;
    list.fill(nullptr, 17, 4, false);
    EXPECT_GT(list.count(), 0);
    list.clear();
    list.fill(nullptr, 5, 0, true);
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(list.at(list.count() - 1)->id, -41);
    list.clear();
    gamestate.flags.set(4, 0x40000);
    list.fill(nullptr, 5, 0, true);
    EXPECT_EQ(list.at(list.count() - 1)->id, -42);
    list.clear();
    list.fill(nullptr, 99, 0, true);
    EXPECT_EQ(list.count(), 0);
}

} // namespace
