// The transitions as drawn: the blinds' bars at a few progress points.
#include <gtest/gtest.h>

#include "runtime/host/drawing.h"
#include "runtime/host/fades.h"

TEST(FADEDRAW, BlindsOpenHalfAndClosed)
{
    const SRECT area{0, 0, 100, 50};
    struct CASE {
        double f;
        float firstright, secondleft;
    };
    // Two vertical strips of 50: each bar covers f / 2 of its strip from either side.
    for (const CASE &c : {CASE{0.0, 0.0f, 50.0f}, CASE{0.5, 12.5f, 37.5f}, CASE{1.0, 25.0f, 25.0f}}) {
        SVERTEXLIST list;
        blindbars(list, c.f, 2, 0, 0x000000, area);
        ASSERT_EQ(list.count(), 4 * 6) << c.f;
        EXPECT_FLOAT_EQ(list.at(1).x, c.firstright) << c.f;  // top-right of the first bar
        EXPECT_FLOAT_EQ(list.at(6).x, c.secondleft) << c.f;  // top-left of the second bar
    }
    // No strips either way: nothing, and nothing divided by zero.
    SVERTEXLIST none;
    blindbars(none, 0.5, 0, 0, 0, area);
    EXPECT_EQ(none.count(), 0);
}

TEST(FADEDRAW, ZoomRectangleFollowsTheIntegerRule)
{
    const SRECT t{0, 0, 512, 512};
    struct CASE {
        int32_t cx, cy, n, p, strength;
        SRECT z;
    };
    // o = n + 1, r = o + p x strength / 16, each division truncating as it comes.
    const CASE cases[] = {
        {200, 300, 32, 16, 32, SRECT{99, 148, 358, 407}}, // r = 65
        {256, 256, 10, 5, 7, SRECT{40, 40, 472, 472}},    // r = 11 + 35 / 16 = 13
        {256, 256, 10, 0, 7, SRECT{0, 0, 512, 512}},      // no progress: the whole texture
        {200, 300, 1, 1, -16, SRECT{-200, -300, 824, 724}}, // r = 2 - 1 = 1: twice the texture
    };
    for (const CASE &c : cases) {
        SRECT z{};
        ASSERT_TRUE(zoomrect(c.cx, c.cy, t, c.n, c.p, c.strength, z)) << c.p;
        EXPECT_EQ(z, c.z) << c.cx << " " << c.p;
    }
    SRECT z{};
    EXPECT_FALSE(zoomrect(256, 256, t, 10, -1, 7, z)); // fading in past its start
    EXPECT_FALSE(zoomrect(256, 256, t, 10, 4, -80, z)); // r = 11 - 20: nothing to divide by
    EXPECT_FALSE(zoomrect(256, 256, t, 0, 1, -16, z));  // r = 1 - 1 = 0
    EXPECT_FALSE(zoomrect(256, 256, t, 0, 2, -16, z));  // r = 1 - 2 = -1
}
