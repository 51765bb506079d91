// The caption roll's step arithmetic.
#include <gtest/gtest.h>

#include "runtime/events/caproll.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"

class CaprollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = screenrect;
        screenrect = SRECT{0, 0, 640, 480};
        keystate.clear();
    }
    void TearDown() override
    {
        screenrect = saved;
        keystate.clear();
    }
    SRECT saved;
};

TEST_F(CaprollTest, SplitsLines)
{
    CCAPROLL a(nullptr, "one\ntwo\n", 0, 0, 16, 0, 4, 8);
    ASSERT_EQ(a.textlines.size(), 3u);
    EXPECT_STREQ(a.textlines[1].c_str(), "two");
    EXPECT_FALSE(a.textlines[2].notempty());
    CCAPROLL b(nullptr, "", 0, 0, 16, 0, 4, 8);
    EXPECT_TRUE(b.textlines.empty());
}

TEST_F(CaprollTest, SlotHeight)
{
    CCAPROLL a(nullptr, "x", 0, 0, 16, 0, 4, 8);
    EXPECT_EQ(a.slotheight(), (480 + 32) / 4);
    CCAPROLL b(nullptr, "x", 0, 0, 16, 0, 0, 8); // no lines on screen counts as one
    EXPECT_EQ(b.slotheight(), 480 + 32);
}

TEST_F(CaprollTest, LinesAdvanceBySlot)
{
    CCAPROLL a(nullptr, "a\nb\nc", 0, 0, 16, 0, 4, 50); // slot 128
    a.step();
    a.step();
    EXPECT_EQ(a.current, 0);
    EXPECT_EQ(a.offset, 100);
    a.step();
    EXPECT_EQ(a.current, 1);
    EXPECT_EQ(a.offset, 150 % 128);
}

TEST_F(CaprollTest, OneLineRisesToTheCentreAndWaits)
{
    CCAPROLL a(nullptr, "end", 0, 0, 16, 0, 4, 10);
    // The last line rises while o < centre + font size or o + S <= H.
    for (int i = 0; i < 100; ++i)
        a.step();
    EXPECT_EQ(a.offset, 390);
    EXPECT_FALSE(a.isdone());
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    a.step();
    EXPECT_TRUE(a.isdone());
}

TEST_F(CaprollTest, EmptyTextEndsAtTheFirstAdvanceKey)
{
    CCAPROLL a(nullptr, "", 0, 0, 16, 0, 4, 10);
    a.step();
    EXPECT_FALSE(a.isdone());
    keystate[KEY_EXTRA1] = 0x80;
    a.step();
    EXPECT_TRUE(a.isdone());
}
