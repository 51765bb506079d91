// The caption roll's step arithmetic and where its lines are drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/data/gamedb.h"
#include "runtime/events/caproll.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"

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

// One step at each bound, speed 10 on 640 x 480 with font size 16: H = 512, centre = 240.
// A line before the last moves on while o < H and passes to the next at o >= S; the last keeps
// rising while o < centre + 16 = 256 or o + S <= H.
TEST_F(CaprollTest, OneStepAtEachBound)
{
    const struct {
        int lines, n, current, offset, wantcurrent, wantoffset;
    } cases[] = {
        {4, 3, 0, 117, 0, 127},   // S = 128: one under the slot height
        {4, 3, 0, 118, 1, 0},     // exactly on it
        {4, 3, 0, 119, 1, 1},     // one over
        {4, 3, 1, 0, 1, 10},      // index 0 of the offset
        {4, 3, 0, 511, 1, 521 % 128},
        {4, 3, 0, 512, 0, 512},   // o = H: no longer moves
        {4, 3, 0, 513, 0, 513},
        {4, 3, 2, 383, 2, 393},   // the last line: o + S <= H up to 384
        {4, 3, 2, 384, 2, 394},
        {4, 3, 2, 385, 2, 385},
        {1, 1, 0, 0, 0, 10},      // S = 512: only o < 256 keeps it rising
        {1, 1, 0, 255, 0, 265},
        {1, 1, 0, 256, 0, 256},
        {1, 1, 0, 257, 0, 257},
        {4, 0, 0, 0, 0, 0},       // no lines: nothing rises
        {512, 3, 0, 0, 1, 0},     // S = 1: every step passes to the next line
        {256, 3, 0, 0, 1, 0},     // S = 2
    };
    const char *texts[] = {"", "x", "", "a\nb\nc"};
    for (const auto &t : cases) {
        SCOPED_TRACE(testing::Message() << t.lines << " " << t.n << " " << t.current << " " << t.offset);
        CCAPROLL a(nullptr, texts[t.n], 0, 0, 16, 0, int16_t(t.lines), 10);
        ASSERT_EQ(int(a.textlines.size()), t.n);
        a.current = int16_t(t.current);
        a.offset = int16_t(t.offset);
        a.step();
        EXPECT_EQ(a.current, t.wantcurrent);
        EXPECT_EQ(a.offset, t.wantoffset);
        EXPECT_FALSE(a.isdone());
    }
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

// Line c - i of the L lines on screen is centred across the game area at y = bottom - S i - o;
// the text's last line stops at centre - font size. The roll's frame is the glyph text of those
// lines at those places, in its two colours and outlined.
TEST_F(CaprollTest, LinesStandTheirSlotsAboveTheBottomAndTheLastStopsAtTheCentre)
{
    const int16_t oldw = gamedb.base.screenwidth, oldh = gamedb.base.screenheight;
    if (!openheadlessgame(320, 240))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    const SRECT a = screenrect;
    const int fs = 16, S = (240 + 2 * fs) / 3, mid = (a.left + a.right) / 2, centre = (a.top + a.bottom) / 2;
    CCAPROLL roll(nullptr, "A\nBB\nCCC\nDDDD", 0xFFFFFF, 0x0000FF, fs, 0, 3, 8);
    struct LINE {
        const char *text;
        int y;
    };
    struct CASE {
        int current, offset;
        std::vector<LINE> lines;
    } cases[] = {
        // Three lines on screen, the fourth not yet reached.
        {2, 20, {{"CCC", a.bottom - 20}, {"BB", a.bottom - S - 20}, {"A", a.bottom - 2 * S - 20}}},
        // The last line would stand at bottom - 150, above centre - 16: it stays there.
        {3, 150, {{"DDDD", centre - fs}, {"CCC", a.bottom - S - 150}, {"BB", a.bottom - 2 * S - 150}}},
        // Below that limit it rises with the others.
        {3, 100, {{"DDDD", a.bottom - 100}, {"CCC", a.bottom - S - 100}, {"BB", a.bottom - 2 * S - 100}}},
    };
    const int side = displaydevice()->side();
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.offset);
        roll.current = int16_t(c.current);
        roll.offset = int16_t(c.offset);
        displaydevice()->clear(0xFF000000u, true);
        roll.draw();
        std::vector<uint32_t> drawn = framearea(0, 0, side, side);
        displaydevice()->clear(0xFF000000u, true);
        for (const LINE &l : c.lines)
            drawtext(mid - int(std::strlen(l.text)) * fs / 2, l.y, l.text, 0xFFFFFF, 0x0000FF, fs, 2 * fs, systemface, 2);
        EXPECT_GT(countcolour(0, 0, side, side, 0xFFFFFF), 0);
        EXPECT_TRUE(drawn == framearea(0, 0, side, side));
    }
    releaseframedisplay();
    gamedb.base.screenwidth = oldw;
    gamedb.base.screenheight = oldh;
}
