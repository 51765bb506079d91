// The opening's logo: it falls, bounces on its spring and rests at 176 base units, then ends.
#include <gtest/gtest.h>

#include <iterator>

#include "runtime/game/opening.h"
#include "runtime/host/texture.h"

TEST(OPENING, LandsAtRestThenEndsFiftyFourStepsLater)
{
    COPENING o(nullptr);
    EXPECT_EQ(o.position, -1280);
    EXPECT_EQ(o.speed, 4);
    EXPECT_TRUE(o.coverparents);
    // The trajectory worked out from the fall and the spring: gravity 8 a step below 176 base
    // units, the spring's pull an eighth of the distance (in tenths) above, damped by 8.
    const struct {
        int step, position, speed;
    } points[] = {{1, -1268, 12},   {10, -800, 84}, {27, 1852, 220}, // first step past 176
                  {31, 2321, 18},   {35, 1863, -170},                // its highest point, back
                  {50, 93, -62},    {80, 1936, 161}, {177, 1768, 0}}; // at rest
    int steps = 0;
    size_t next = 0;
    bool passedrest = false;
    while (!o.landed() && steps < 2000) {
        EXPECT_EQ(o.step(), 1);
        ++steps;
        if (next < std::size(points) && points[next].step == steps) {
            EXPECT_EQ(o.position, points[next].position) << steps;
            EXPECT_EQ(o.speed, points[next].speed) << steps;
            ++next;
        }
        passedrest |= o.position / o.divisor > 176;
        EXPECT_LT(o.position / o.divisor, 304);
    }
    ASSERT_TRUE(o.landed());
    EXPECT_EQ(steps, 177);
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
