#include <gtest/gtest.h>

#include "runtime/battle/gauge.h"

TEST(BattleGauge, TheFasterBattlerActsFirstAndTheSlowerCatchesUp)
{
    std::vector<SGAUGESLOT> s{{true, 3, 0}, {true, 2, 0}};
    EXPECT_EQ(gaugestep(s, false), 0);
    EXPECT_EQ(s[0].gauge, 99999999);
    EXPECT_EQ(s[1].gauge, 66666666);
    s[0].gauge -= GAUGEFULL; // A's turn is paid
    EXPECT_EQ(gaugestep(s, false), 1);
    EXPECT_EQ(s[0].gauge, 50000001);
    EXPECT_EQ(s[1].gauge, 100000000);
    s[1].gauge -= GAUGEFULL;
    EXPECT_EQ(gaugestep(s, false), 0);
    EXPECT_EQ(s[0].gauge, 99999999);
}

TEST(BattleGauge, TiesGoToTheLowerIndexAndTheOtherActsWithoutFurtherGain)
{
    std::vector<SGAUGESLOT> s{{true, 1, 0}, {true, 1, 0}};
    EXPECT_EQ(gaugestep(s, false), 0);
    EXPECT_EQ(s[1].gauge, 99999999);
    s[0].gauge -= GAUGEFULL;
    // B is already full: the jump is 0 and B acts at once.
    EXPECT_EQ(gaugestep(s, false), 1);
    EXPECT_EQ(s[1].gauge, 99999999);
    EXPECT_EQ(s[0].gauge, 0);
}

TEST(BattleGauge, SlowAndStoppedSpeeds)
{
    // 0.5 counts as 1 for the jump, but gains ceil(0.5 x m); speed 0 gains nothing.
    std::vector<SGAUGESLOT> s{{true, 0.5, 0}, {true, 0, 5}, {false, 9, 0}};
    EXPECT_EQ(gaugestep(s, false), -1);
    EXPECT_EQ(s[0].gauge, 50000000);
    EXPECT_EQ(s[1].gauge, 5);
    EXPECT_EQ(s[2].gauge, 0);
    // Nobody eligible: nothing changes and nobody acts.
    std::vector<SGAUGESLOT> none{{false, 3, 7}};
    EXPECT_EQ(gaugestep(none, false), -1);
    EXPECT_EQ(none[0].gauge, 7);
}

TEST(BattleGauge, AGaugeAboveFullMovesEveryoneBack)
{
    std::vector<SGAUGESLOT> s{{true, 1, 100000009}, {true, 2, 0}};
    // m = -10: every gauge moves back by ceil(s x m); the overfull one still acts.
    EXPECT_EQ(gaugestep(s, false), 0);
    EXPECT_EQ(s[0].gauge, 99999999);
    EXPECT_EQ(s[1].gauge, -20);
}

TEST(BattleGauge, AnEscapingPartyHoldsTheJumpAtAFullTurn)
{
    std::vector<SGAUGESLOT> s{{true, 1, 0}, {true, 4, 0}};
    EXPECT_EQ(gaugestep(s, true), 0);
    EXPECT_EQ(s[0].gauge, 99999999);
    EXPECT_EQ(s[1].gauge, int32_t(uint32_t(399999996)));
}

TEST(BattleGauge, TurnCounterWraps)
{
    struct { int32_t before, after; } cases[] = {
        {0, 1}, {12252239, 12252240}, {12252240, 6126121}, {6126120, 6126121},
    };
    for (auto c : cases)
        EXPECT_EQ(nextturn(c.before), c.after) << c.before;
}

TEST(BattleGauge, AGainOfFourBillionOrMoreLeavesTheGauge)
{
    // The first battler fills one point away (m = 1) or stands one point over full (m = -1);
    // the second gains ceil(s x m), which wraps in 32 bits below 4,000,000,000 and is dropped
    // from there on.
    const struct {
        int32_t first;
        double speed;
        int32_t second;
    } cases[] = {
        {99999998, 3999999999.0, int32_t(uint32_t(3999999999u))},
        {99999998, 4000000000.0, 0},
        {99999998, 4000000001.0, 0},
        {100000000, 3999999999.0, 294967297},
        {100000000, 4000000000.0, 0},
        {100000000, 4000000001.0, 0},
    };
    for (auto c : cases) {
        std::vector<SGAUGESLOT> s{{true, 1, c.first}, {true, c.speed, 0}};
        EXPECT_EQ(gaugestep(s, false), 0) << c.first << " " << c.speed;
        EXPECT_EQ(s[0].gauge, GAUGEFULL);
        EXPECT_EQ(s[1].gauge, c.second) << c.first << " " << c.speed;
    }
}
