// Key scripts: what they hold step by step, and which files are taken as one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"
#include "tests/support/limitedchild.h"
#include "tests/support/tempfolder.h"

namespace {

// The logical buttons held in the next step of the script.
uint32_t nextbuttons(SKEYSCRIPT &s)
{
    uint8_t keys[omra::KEYCOUNT];
    s.poll(keys);
    uint32_t held = 0;
    for (int b = 0; b < KEY_BUTTONS; ++b)
        if (keys[buttonkeys(b)[0]] & 0x80)
            held |= 1u << b;
    return held;
}

} // namespace

TEST(KeyScript, EachStepHoldsTheKeysOfItsLine)
{
    SKEYSCRIPT s;
    std::string error;
    ASSERT_TRUE(s.parse("# a comment\n2 -\n1 decide\n\n3 right+cancel\n1 left\n", error)) << error;
    EXPECT_EQ(s.length(), 7);
    const uint32_t decide = 1u << keynamebutton("decide"), right = 1u << keynamebutton("right"),
                   cancel = 1u << keynamebutton("cancel"), left = 1u << keynamebutton("left");
    const uint32_t expected[] = {0, 0, decide, right | cancel, right | cancel, right | cancel, left, 0, 0};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.finished(), i >= 7);
        EXPECT_EQ(nextbuttons(s), expected[i]);
    }
    // Parsed again, it starts from its first step.
    ASSERT_TRUE(s.parse("1 up\n", error));
    EXPECT_FALSE(s.finished());
    EXPECT_EQ(nextbuttons(s), 1u << keynamebutton("up"));
}

// Every button has its name in a script, and a step holding it reads as that button down and
// no other.
TEST(KeyScript, EveryButtonHasItsName)
{
    const struct {
        const char *name;
        int button;
    } rows[] = {
        {"right", KEY_RIGHT},   {"left", KEY_LEFT},     {"down", KEY_DOWN},     {"up", KEY_UP},
        {"decide", KEY_DECIDE}, {"cancel", KEY_CANCEL}, {"extra1", KEY_EXTRA1}, {"extra2", KEY_EXTRA2},
        {"extra3", KEY_EXTRA3}, {"extra4", KEY_EXTRA4}, {"extra5", KEY_EXTRA5}, {"esc", KEY_ESC},
        {"f3", KEY_F3},         {"f4", KEY_F4},         {"f6", KEY_F6},         {"f7", KEY_F7},
        {"f8", KEY_F8},         {"f9", KEY_F9},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(keynamebutton(r.name), r.button) << r.name;
        SKEYSCRIPT s;
        std::string error;
        ASSERT_TRUE(s.parse(std::string("1 ") + r.name + "\n", error)) << error;
        uint8_t keys[omra::KEYCOUNT];
        s.poll(keys);
        SKEYSTATE state;
        state.update(keys);
        for (int b = 0; b < KEY_BUTTONS; ++b)
            EXPECT_EQ(state.down(b), b == r.button) << r.name << " " << b;
    }
    for (const char *other : {"", "f12", "F3", "Decide", "extra6", "extra0", "f5"})
        EXPECT_EQ(keynamebutton(other), -1) << other;
}

// A script written with CRLF line ends, tabs or spaces around its counts, names and "+" reads as
// the same script without them.
TEST(KeyScript, BlanksAndLineEndsAroundTheWordsCountForNothing)
{
    SKEYSCRIPT s;
    std::string error;
    ASSERT_TRUE(s.parse("  2 right + decide \r\n\t1 - \r\n# note \r\n 1 up\t\r\n", error)) << error;
    EXPECT_EQ(s.length(), 4);
    const uint32_t right = 1u << keynamebutton("right"), decide = 1u << keynamebutton("decide"),
                   up = 1u << keynamebutton("up");
    const uint32_t expected[] = {right | decide, right | decide, 0, up, 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(nextbuttons(s), expected[i]) << i;
}

TEST(KeyScript, OnlyARegularFileWithStepsIsAScript)
{
    TEMPFOLDER folder;
    ASSERT_TRUE(writefile("empty.txt", ""));
    ASSERT_TRUE(writefile("comments.txt", "# nothing but a comment\n\n"));
    ASSERT_EQ(mkdir("folder", 0700), 0);
    for (const char *path : {"/dev/zero", "/dev/full", "folder", "empty.txt", "comments.txt", "missing.txt"}) {
        SCOPED_TRACE(path);
        // A device that never ends is read in a child that would run out of memory or time.
        EXPECT_EQ(runlimitedchild([path] {
                      SKEYSCRIPT s;
                      std::string error;
                      return !s.load(path, error) && error.find(path) != std::string::npos ? 0 : 1;
                  }),
                  0)
            << "refused with a message naming it";
    }
    ASSERT_TRUE(writefile("keys.txt", "3 decide\n"));
    SKEYSCRIPT s;
    std::string error;
    EXPECT_TRUE(s.load("keys.txt", error)) << error;
    EXPECT_EQ(s.length(), 3);
}

// A line that is not a step count above 0 followed by keys or "-" is refused with what was
// wrong and its line number, comments and blank lines counted.
TEST(KeyScript, ABadLineIsRefusedWithItsNumberAndWhatWasWrong)
{
    struct CASE {
        const char *text, *error;
    };
    const CASE cases[] = {
        {"decide\n", "key script line 1: expected a step count above 0"},
        {"0 decide\n", "key script line 1: expected a step count above 0"},
        {"# c\n\n3\n", "key script line 3: expected keys or \"-\""},
        {"1 -\n2 jump\n", "key script line 2: unknown key name"},
        {"1 right+jump\n", "key script line 1: unknown key name"},
        {"100000001 decide\n", "key script line 1: step count too large"},
    };
    for (const CASE &c : cases) {
        SKEYSCRIPT s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // The largest count taken.
    SKEYSCRIPT s;
    std::string error;
    EXPECT_TRUE(s.parse("100000000 -\n", error)) << error;
}

// A step count is written in decimal with any of the digits 0 to 9: each count below is taken
// whole and the script holds that many steps.
TEST(KeyScript, StepCountsTakeEveryDecimalDigit)
{
    const struct {
        const char *text;
        int64_t steps;
    } rows[] = {
        {"1 -\n", 1},          {"2 -\n", 2},       {"3 -\n", 3},   {"4 -\n", 4},   {"5 -\n", 5},
        {"6 -\n", 6},          {"7 -\n", 7},       {"8 -\n", 8},   {"9 -\n", 9},   {"10 -\n", 10},
        {"90 decide\n", 90},   {"99 -\n", 99},     {"100 -\n", 100}, {"09 -\n", 9},
        {"12345678 -\n", 12345678}, {"98765432 -\n", 98765432},
        {"9 -\n19 up\n", 28},
    };
    for (const auto &r : rows) {
        SKEYSCRIPT s;
        std::string error;
        EXPECT_TRUE(s.parse(r.text, error)) << r.text << error;
        EXPECT_EQ(s.length(), r.steps) << r.text;
    }
}

// A script file of up to 16 MiB is read; one byte more is refused with a message naming it.
TEST(KeyScript, AScriptFileOfAtMostSixteenMebibytesIsRead)
{
    TEMPFOLDER folder;
    const size_t most = size_t(16) << 20;
    // Steps of one line each, then a comment that pads the file to its size.
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "2 decide\n";
    text += "#";
    std::string atmost = text + std::string(most - text.size(), 'x');
    ASSERT_EQ(atmost.size(), most);
    ASSERT_TRUE(writefile("most.txt", atmost));
    ASSERT_TRUE(writefile("over.txt", atmost + "x"));
    SKEYSCRIPT s;
    std::string error;
    EXPECT_TRUE(s.load("most.txt", error)) << error;
    EXPECT_EQ(s.length(), 2000);
    SKEYSCRIPT t;
    EXPECT_FALSE(t.load("over.txt", error));
    EXPECT_NE(error.find("over.txt"), std::string::npos) << error;
    EXPECT_EQ(t.length(), 0);
}
