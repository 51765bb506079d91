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

// Opening the input says whether it has a keyboard: 1 with one, 0 without (and then nothing is
// read).
TEST_F(KEYSTEST, OpeningTheInputSaysWhetherItHasAKeyboard)
{
    closeinput();
    EXPECT_EQ(openinput(&keyboard), 1);
    closeinput();
    EXPECT_EQ(openinput(nullptr), 0);
    EXPECT_EQ(pollkeyboard(), 0);
}

// Only the high bit of a key byte tells that the key is down; a button is 0x80 while any of its
// keys has it, whatever the other bits of the bytes.
TEST(KEYSTATEBITS, OnlyTheHighBitOfAKeyByteCounts)
{
    struct CASE {
        uint8_t arrow, pad; // the bytes of Right's two keys
        uint8_t button;
    };
    const CASE cases[] = {{0x7F, 0x00, 0x00}, {0x01, 0x01, 0x00}, {0xFF, 0x00, 0x80}, {0x81, 0x7F, 0x80},
                          {0x00, 0xC0, 0x80}, {0x80, 0x80, 0x80}};
    for (const CASE &c : cases) {
        SKEYSTATE k;
        k.clear();
        uint8_t keys[256] = {};
        keys[0xCD] = c.arrow;
        keys[0x4D] = c.pad;
        k.update(keys);
        EXPECT_EQ(k[KEY_RIGHT], c.button) << std::hex << int(c.arrow) << " " << int(c.pad);
        EXPECT_EQ(k[KEY_ANYHELD], c.button ? 1 : 0) << std::hex << int(c.arrow) << " " << int(c.pad);
        EXPECT_EQ(k[KEY_FIRSTPRESS], c.button ? 1 : 0) << std::hex << int(c.arrow) << " " << int(c.pad);
    }
}

// The derived entries by value while Right is held and after it is let go: first press and fire are 1 (not just
// nonzero), and the repeat counter climbs to 20, then drops by 8 at each repeat.
TEST_F(KEYSTEST, HeldKeyEntriesTakeTheirValues)
{
    struct ROW {
        int step;
        uint8_t firstpress, fire, repeat;
    };
    const ROW rows[] = {{1, 1, 1, 0},  {2, 0, 0, 1},   {20, 0, 0, 19}, {21, 0, 0, 20},
                        {22, 0, 1, 12}, {23, 0, 0, 13}, {30, 0, 0, 20}, {31, 0, 1, 12}};
    keyboard.press(0xCD);
    size_t next = 0;
    for (int s = 1; s <= 31; ++s) {
        step();
        EXPECT_EQ(keystate[KEY_ANYHELD], 1) << s;
        if (next < std::size(rows) && rows[next].step == s) {
            EXPECT_EQ(keystate[KEY_FIRSTPRESS], rows[next].firstpress) << s;
            EXPECT_EQ(keystate[KEY_FIRE], rows[next].fire) << s;
            EXPECT_EQ(keystate[KEY_REPEAT], rows[next].repeat) << s;
            ++next;
        }
    }
    EXPECT_EQ(next, std::size(rows));
    // Let go: nothing held, nothing fires, and the counter keeps its value until the next press.
    keyboard.clear();
    for (int s = 0; s < 3; ++s) {
        step();
        EXPECT_EQ(keystate[KEY_ANYHELD], 0);
        EXPECT_EQ(keystate[KEY_FIRE], 0);
        EXPECT_EQ(keystate[KEY_FIRSTPRESS], 0);
        EXPECT_EQ(keystate[KEY_REPEAT], 12);
    }
}

} // namespace
