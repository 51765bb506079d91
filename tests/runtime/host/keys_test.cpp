#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "runtime/host/keys.h"

namespace {

class KEYSTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        keystate.clear();
        openinput(&keyboard);
    }
    void TearDown() override { closeinput(); }
    // One step: poll and update, as the host does.
    void step()
    {
        pollkeyboard();
        keystate.update();
    }
    omra::SFAKEKEYBOARD keyboard;
};

TEST_F(KEYSTEST, HeldKeyFiresAtPressThenAfter21StepsThenEvery9)
{
    keyboard.press(0xCD); // right arrow
    std::vector<int> fired;
    for (int s = 1; s <= 40; ++s) {
        step();
        EXPECT_TRUE(keystate.down(KEY_RIGHT));
        if (keystate.fire())
            fired.push_back(s);
        EXPECT_EQ(keystate.firstpress(), s == 1) << "step " << s;
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 22, 31, 40}));
}

TEST_F(KEYSTEST, SecondKeyWhileHeldNeitherFirstPressNorRestart)
{
    keyboard.press(0xCD);
    for (int s = 0; s < 5; ++s)
        step();
    keyboard.press(0x2C); // Z
    step();
    EXPECT_TRUE(keystate.down(KEY_DECIDE));
    EXPECT_FALSE(keystate.firstpress());
    EXPECT_FALSE(keystate.fire());
    EXPECT_EQ(keystate[KEY_REPEAT], 5);
}

TEST_F(KEYSTEST, ReleaseAndPressAgainStartsTheRepeatOver)
{
    keyboard.press(0xCD);
    for (int s = 0; s < 25; ++s)
        step();
    keyboard.clear();
    step();
    EXPECT_FALSE(keystate[KEY_ANYHELD]);
    EXPECT_FALSE(keystate.fire());
    keyboard.press(0xCB);
    step();
    EXPECT_TRUE(keystate.firstpress());
    EXPECT_TRUE(keystate.fire());
    EXPECT_EQ(keystate[KEY_REPEAT], 0);
}

TEST_F(KEYSTEST, ScanCodesFoldIntoButtons)
{
    struct CASE {
        uint8_t scancode;
        int button;
    };
    const CASE cases[] = {
        {0xCD, KEY_RIGHT}, {0x4D, KEY_RIGHT}, {0xCB, KEY_LEFT},   {0x4B, KEY_LEFT},   {0xD0, KEY_DOWN},
        {0x50, KEY_DOWN},  {0xC8, KEY_UP},    {0x48, KEY_UP},     {0x9C, KEY_DECIDE}, {0x1C, KEY_DECIDE},
        {0x2C, KEY_DECIDE}, {0x39, KEY_DECIDE}, {0x52, KEY_CANCEL}, {0x0E, KEY_CANCEL}, {0x2D, KEY_CANCEL},
        {0x4C, KEY_EXTRA1}, {0x2E, KEY_EXTRA1}, {0x4F, KEY_EXTRA2}, {0x1E, KEY_EXTRA2}, {0x51, KEY_EXTRA3},
        {0x1F, KEY_EXTRA3}, {0x47, KEY_EXTRA4}, {0x20, KEY_EXTRA4}, {0x49, KEY_EXTRA5}, {0x21, KEY_EXTRA5},
        {0x01, KEY_ESC},   {0x3D, KEY_F3},    {0x3E, KEY_F4},     {0x40, KEY_F6},     {0x41, KEY_F7},
        {0x42, KEY_F8},    {0x58, KEY_F9},    {0x43, KEY_F9},
    };
    for (const auto &c : cases) {
        keystate.clear();
        keyboard.clear();
        keyboard.press(c.scancode);
        step();
        for (int b = 0; b < KEY_BUTTONS; ++b)
            EXPECT_EQ(keystate[b], b == c.button ? 0x80 : 0) << std::hex << int(c.scancode) << " button " << b;
        EXPECT_EQ(keybutton(c.scancode), c.button);
    }
    // Keys of no button change nothing.
    keystate.clear();
    keyboard.clear();
    keyboard.press(0x10); // Q
    step();
    EXPECT_FALSE(keystate[KEY_ANYHELD]);
    EXPECT_EQ(keybutton(0x10), -1);
}

// The entries by index: readers step through neighbouring buttons by number.
TEST(KEYSTATEINDEX, EachEntryHasItsIndex)
{
    struct CASE {
        int entry, index;
    };
    const CASE cases[] = {
        {KEY_RIGHT, 0},   {KEY_LEFT, 1},    {KEY_DOWN, 2},    {KEY_UP, 3},          {KEY_DECIDE, 4},
        {KEY_CANCEL, 5},  {KEY_EXTRA1, 6},  {KEY_EXTRA2, 7},  {KEY_EXTRA3, 8},      {KEY_EXTRA4, 9},
        {KEY_EXTRA5, 10}, {KEY_ESC, 11},    {KEY_F3, 12},     {KEY_F4, 13},         {KEY_F6, 14},
        {KEY_F7, 15},     {KEY_F8, 16},     {KEY_F9, 17},     {KEY_FIRSTPRESS, 18}, {KEY_REPEAT, 19},
        {KEY_FIRE, 20},   {KEY_ANYHELD, 21},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.entry, c.index) << c.index;
}

TEST_F(KEYSTEST, FocusLossReleasesEveryKey)
{
    keyboard.press(0xCD);
    step();
    ASSERT_TRUE(keystate.down(KEY_RIGHT));
    keyboard.focused = false;
    EXPECT_EQ(pollkeyboard(), 0);
    keystate.update();
    EXPECT_FALSE(keystate.down(KEY_RIGHT));
    EXPECT_FALSE(keystate[KEY_ANYHELD]);
    // Coming back with the key still down is a new first press.
    keyboard.focused = true;
    step();
    EXPECT_TRUE(keystate.firstpress());
}

TEST_F(KEYSTEST, NoKeyboardReadsNothing)
{
    closeinput();
    EXPECT_EQ(pollkeyboard(), 0);
    keystate.update();
    EXPECT_FALSE(keystate[KEY_ANYHELD]);
}

} // namespace
