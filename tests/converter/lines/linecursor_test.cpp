// The line cursor: bracket-aware fields, Shift-JIS second bytes, ends and warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "core/base/report.h"

namespace {

// All fields of text cut by nextfield (or splitfield), up to the end (null).
std::vector<std::string> fields(std::string text, const char *seps, bool bracketaware = true)
{
    // The text comes in by value, so the cursor walks a writable copy of its own, and push_back
    // turns each field into a string before that copy goes away.
    char *cursor = text.data();
    std::vector<std::string> out;
    // The guard stops after 100 fields, so a cursor that never came to its end would give a wrong
    // list rather than hang the test.
    for (int guard = 0; guard < 100; guard++) {
        char *f = bracketaware ? nextfield(cursor, seps) : splitfield(cursor, seps);
        // Only null ends the list. An empty field does not, which is how "a,,b" can give an empty
        // string in the middle.
        if (!f)
            break;
        out.push_back(f);
    }
    return out;
}

using V = std::vector<std::string>;

// One cut to try: bracketaware picks nextfield when true and splitfield when false, with the same
// text and separators.
struct FIELDCASE {
    const char *text;
    const char *seps;
    bool bracketaware;
    V expected;
};

class LineCursorFields : public ::testing::TestWithParam<FIELDCASE> {};

TEST_P(LineCursorFields, CutsAsExpected)
{
    const FIELDCASE &c = GetParam();
    REPORTCAPTURE capture;
    EXPECT_EQ(fields(c.text, c.seps, c.bracketaware), c.expected) << c.text;
    // Rows of this table must cut without a warning, so texts with unbalanced brackets belong in
    // the BRACKETCASE table instead.
    EXPECT_TRUE(capture.reports.empty());
}

// Leading blanks of a field are dropped and trailing ones kept, so "a, b ,c" gives "b " in the
// middle. In "a(b,c)d,e" the ")" is a separator too, but at depth 1 it closes the bracket, and the
// first cut is the comma behind "d". In "(x" the "(" stands at depth 0 and is in the set, so it
// cuts and leaves an empty first field.
INSTANTIATE_TEST_SUITE_P(
    Table, LineCursorFields,
    ::testing::Values(FIELDCASE{"a, b ,c", ",", true, V{"a", "b ", "c"}},
                      FIELDCASE{"a,,b", ",", true, V{"a", "", "b"}},
                      FIELDCASE{"a,", ",", true, V{"a"}},
                      FIELDCASE{"f(x,y),z", ",", true, V{"f(x,y)", "z"}},
                      FIELDCASE{"a(b,c)d,e", ",)", true, V{"a(b,c)d", "e"}},
                      FIELDCASE{"fire:3", "(:", true, V{"fire", "3"}},
                      FIELDCASE{"(x", "(:", true, V{"", "x"}},
                      FIELDCASE{"a(b,c)", ",", false, V{"a(b", "c)"}},
                      FIELDCASE{"  \t\n", ",", true, V{}},
                      FIELDCASE{"", ",", true, V{}},
                      // ポ is 83 7C: its second byte is no "|".
                      FIELDCASE{"ポ|x", "|", true, V{"ポ", "x"}},
                      FIELDCASE{"aポb", "|", false, V{"aポb"}},
                      // ソ is 83 5C: its second byte is no backslash.
                      FIELDCASE{"ソ\\x", "\\", true, V{"ソ", "x"}},
                      FIELDCASE{"表\\", "\\", false, V{"表"}},
                      // A two-byte separator is matched as a whole character.
                      FIELDCASE{"a・b", "・", true, V{"a", "b"}},
                      FIELDCASE{"a・b", "・", false, V{"a", "b"}},
                      FIELDCASE{"x\x81y", "\x81", true, V{"x\x81y"}}));

TEST(LineCursor, NextGivesFoundSeparatorThenNullOrEmpty)
{
    std::string text = "a;b";
    char *cursor = text.data();
    // The start value is neither a separator nor 0, so the checks below can only pass if nextfield
    // writes to it.
    char found = 'x';
    EXPECT_STREQ(nextfield(cursor, ",;", &found), "a");
    EXPECT_EQ(found, ';');
    EXPECT_STREQ(nextfield(cursor, ",;", &found), "b");
    // The last field ends at the end of the text and not at a separator, which is told by 0.
    EXPECT_EQ(found, 0);
    EXPECT_EQ(nextfield(cursor, ",;", &found), nullptr);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(cursor, nullptr);
    // From here on the cursor is null: the "orempty" forms turn that into an empty text, while
    // splitfield passes the null on.
    EXPECT_STREQ(nextorempty(cursor, ","), "");
    EXPECT_STREQ(splitorempty(cursor, ","), "");
    EXPECT_EQ(splitfield(cursor, ","), nullptr);
}

TEST(LineCursor, TextLeftAndCopies)
{
    EXPECT_FALSE(textleft(nullptr));
    EXPECT_FALSE(textleft(" \t"));
    EXPECT_TRUE(textleft(" x"));
    EXPECT_TRUE(isempty(nullptr));
    EXPECT_TRUE(isempty(""));
    // A blank counts as content for isempty but not for textleft, so the two are not opposites.
    EXPECT_FALSE(isempty(" "));

    const char *text = " (a, b)";
    LINECOPY line(text);
    // Passing the blank and the "(" first matters: left in place, the bracket would put the comma
    // at depth 1 and "a, b" would stay in one piece.
    line.skipopen();
    EXPECT_STREQ(nextfield(line.cursor, ",)"), "a");
    EXPECT_STREQ(nextfield(line.cursor, ",)"), "b");
    EXPECT_EQ(nextfield(line.cursor, ",)"), nullptr);
    // The cuts were made in the copy held by line, so the source text still has its comma and
    // brackets.
    EXPECT_STREQ(text, " (a, b)");
    LINECOPY none(nullptr);
    none.skipopen();
    EXPECT_EQ(none.cursor, nullptr);
}

struct BRACKETCASE {
    const char *text;
    const char *warning;
};

class LineCursorBrackets : public ::testing::TestWithParam<BRACKETCASE> {};

TEST_P(LineCursorBrackets, UnbalancedBracketsWarnAndKeepTheRestTogether)
{
    const BRACKETCASE &c = GetParam();
    REPORTCAPTURE capture;
    EXPECT_EQ(fields(c.text, ","), V{c.text});
    // fields calls nextfield again after the whole text was returned, and that last call must not
    // warn a second time.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, c.warning);
    EXPECT_EQ(capture.reports[0].caption, "警告");
}

// The number at the end of a warning is the depth left: "((x" opens two and gives 2, "a)b,c"
// closes one too many and gives -1. At either depth the comma does not cut.
INSTANTIATE_TEST_SUITE_P(Table, LineCursorBrackets,
                         ::testing::Values(BRACKETCASE{"a(b,c", "a(b,c：かっこの閉じ忘れがあります(1)"},
                                           BRACKETCASE{"a)b,c", "a)b,c：かっこの閉じ忘れがあります(-1)"},
                                           BRACKETCASE{"((x", "((x：かっこの閉じ忘れがあります(2)"}));

TEST(LineCursor, CopyFieldLeavesTextAndStopsOnSeparator)
{
    std::string text = " f(a,b),c";
    char *cursor = text.data();
    std::string t = copyfield(cursor, ",");
    EXPECT_EQ(t, "f(a,b)");
    EXPECT_EQ(text, " f(a,b),c");
    ASSERT_NE(cursor, nullptr);
    // Unlike nextfield, which goes on behind the separator, copyfield leaves the cursor on it, so
    // the caller can still see which one ended the field.
    EXPECT_EQ(*cursor, ',');

    std::string blanks = "   ";
    cursor = blanks.data();
    EXPECT_EQ(copyfield(cursor, ","), "");
    EXPECT_EQ(cursor, nullptr);
}

// The empty text given for a missing field is empty every time, even after a caller wrote into
// the one it was given before.
TEST(LineCursor, AMissingFieldIsEmptyAfterAWriteIntoTheLastOne)
{
    char *cursor = nullptr;
    *nextorempty(cursor, ",") = 'x';
    // What was written through one function is read back through the other, so a buffer shared by
    // the two would show the "x" here.
    EXPECT_STREQ(splitorempty(cursor, ","), "");
    *splitorempty(cursor, ",") = 'y';
    EXPECT_STREQ(nextorempty(cursor, ","), "");
}

} // namespace
