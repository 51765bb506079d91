// The opening's logo: it falls, bounces on its spring and rests at 176 base units, then ends.
#include <gtest/gtest.h>

#include "runtime/game/opening.h"
#include "runtime/host/texture.h"

TEST(OPENING, LandsAtRestThenEndsFiftyFourStepsLater)
{
    COPENING o(nullptr);
    EXPECT_EQ(o.position, -1280);
    EXPECT_EQ(o.speed, 4);
    EXPECT_TRUE(o.coverparents);
    int steps = 0;
    bool passedrest = false;
    while (!o.landed() && steps < 2000) {
        EXPECT_EQ(o.step(), 1);
        ++steps;
        passedrest |= o.position / o.divisor > 176;
        EXPECT_LT(o.position / o.divisor, 304);
    }
    ASSERT_TRUE(o.landed());
    EXPECT_TRUE(passedrest); // it bounced before resting
    EXPECT_EQ(o.position / o.divisor, 176);
    EXPECT_EQ(o.speed, 0);
    EXPECT_EQ(o.counter, 0);
    int after = 0;
    while (!o.isdone() && after < 100) {
        o.step();
        ++after;
        EXPECT_EQ(o.position / o.divisor, 176); // it stays at rest
    }
    EXPECT_EQ(after, 54);
}

TEST(OPENING, RampWithoutWidthOrTextureDrawsNothing)
{
    SCHARTEX none;
    // No texture, no width, a single strip: nothing is drawn and nothing divides by zero.
    drawramp(nullptr, 0, 0, 0, 10, 10, 0, 0, 288, 64, 255, 0);
    drawramp(&none, 0, 0, 0, 0, 10, 0, 0, 288, 64, 255, 0);
    drawramp(&none, 0, 0, 0, 1, 10, 0, 0, 288, 64, 255, 0);
    SUCCEED();
}
