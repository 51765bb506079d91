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
