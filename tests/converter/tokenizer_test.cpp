// The token cursor: bracket-aware fields, Shift-JIS second bytes, defaults and warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/tokenizer.h"
#include "core/base/report.h"

namespace {

// All fields of text cut by toknext (or toksplit), up to the default (null).
std::vector<std::string> fields(std::string text, const char *seps, bool bracketaware = true)
{
    // The cutters work on writable characters, so text is taken by value and a literal passed in
    // is copied first.
    SSCTOK tok;
    toksetpos(tok, text.data());
    std::vector<std::string> out;
    // The bound turns a cursor that never reaches its end into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 100; guard++) {
        // The null default tells the end of the text from an empty field: "a,,b" gives "a", "",
        // "b" and then null.
        char *f = bracketaware ? toknext(tok, seps, BLANKS, nullptr, nullptr) : toksplitornull(tok, seps, BLANKS);
        if (!f)
            break;
        out.push_back(f);
    }
    return out;
}

using V = std::vector<std::string>;

// With bracketaware set toknext cuts the text, otherwise toksplitornull, to which a bracket is a
// plain character.
struct FIELDCASE {
    const char *text;
    const char *seps;
    bool bracketaware;
    V expected;
};

class TokenFields : public ::testing::TestWithParam<FIELDCASE> {};

TEST_P(TokenFields, CutsAsExpected)
{
    const FIELDCASE &c = GetParam();
    REPORTCAPTURE capture;
    EXPECT_EQ(fields(c.text, c.seps, c.bracketaware), c.expected) << c.text;
    EXPECT_TRUE(capture.reports.empty());
}

// A separator at the very end opens no further field ("a," gives one), but two in a row keep the
// empty field between them. In "(x" the bracket is itself a separator, so it ends an empty field,
// opens no level and causes no warning. In the last row 81 79 is one two-byte character, so the
// lone byte 81 finds no match.
INSTANTIATE_TEST_SUITE_P(
    Table, TokenFields,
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

TEST(Tokenizer, NextGivesDefaultAndFoundSeparator)
{
    std::string text = "a;b";
    SSCTOK tok;
    toksetpos(tok, text.data());
    // Starts with a value that toknext must overwrite: with the separator that ended the field, or
    // with 0 when the end of the text did.
    char found = 'x';
    char def[] = "DEF";
    EXPECT_STREQ(toknext(tok, ",;", BLANKS, def, &found), "a");
    EXPECT_EQ(found, ';');
    EXPECT_STREQ(toknext(tok, ",;", BLANKS, def, &found), "b");
    EXPECT_EQ(found, 0);
    // Both sides are char pointers, so this compares addresses: the caller's own default comes
    // back, not a copy of it.
    EXPECT_EQ(toknext(tok, ",;", BLANKS, def, &found), def);
    EXPECT_EQ(tok.cursor, nullptr);
    EXPECT_STREQ(toksplitorempty(tok, ","), "");
}

struct BRACKETCASE {
    const char *text;
    const char *warning;
};

class TokenBrackets : public ::testing::TestWithParam<BRACKETCASE> {};

TEST_P(TokenBrackets, UnbalancedBracketsWarnAndKeepTheRestTogether)
{
    const BRACKETCASE &c = GetParam();
    REPORTCAPTURE capture;
    // The comma stands at level 1 in "a(b,c" and at level -1 in "a)b,c"; neither is level 0, so
    // nothing is cut.
    EXPECT_EQ(fields(c.text, ","), V{c.text});
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, c.warning);
    EXPECT_EQ(capture.reports[0].caption, "警告");
}

// The number closing the warning is the count of opening brackets minus the closing ones.
INSTANTIATE_TEST_SUITE_P(Table, TokenBrackets,
                         ::testing::Values(BRACKETCASE{"a(b,c", "a(b,c：かっこの閉じ忘れがあります(1)"},
                                           BRACKETCASE{"a)b,c", "a)b,c：かっこの閉じ忘れがあります(-1)"},
                                           BRACKETCASE{"((x", "((x：かっこの閉じ忘れがあります(2)"}));

TEST(Tokenizer, SplitFieldsModes)
{
    const char *text = "  ab,c";
    char found = 0;
    // Mode 1 stops at the first character outside the set, mode 0 at the first one inside it. The
    // results are pointers into the text: index 2 is the "a", index 4 the comma.
    EXPECT_EQ(splitfields(text, BLANKS, 1, &found), text + 2); // first character not a blank
    EXPECT_EQ(found, 'a');
    EXPECT_EQ(splitfields(text, ",", 0, nullptr), text + 4);
    const char *abc = "abc";
    found = 'q';
    EXPECT_EQ(splitfields(abc, ",", 0, &found), abc + 3); // the NUL; found left alone
    EXPECT_EQ(found, 'q');
    EXPECT_STREQ(skipparen("(x"), "x");
    EXPECT_STREQ(skipparen("x"), "x");
    EXPECT_EQ(skipparen(static_cast<const char *>(nullptr)), nullptr);
}

TEST(Tokenizer, CopyTokenLeavesTextAndStopsOnSeparator)
{
    std::string text = " f(a,b),c";
    SSCTOK tok;
    toksetpos(tok, text.data());
    // The blank in front is skipped and the comma inside the brackets does not end the token, so
    // the cursor stops at the second comma.
    SSTR t = copytoken(tok, ",");
    EXPECT_STREQ(t.c_str(), "f(a,b)");
    EXPECT_EQ(text, " f(a,b),c");
    ASSERT_NE(tok.cursor, nullptr);
    EXPECT_EQ(*tok.cursor, ',');

    std::string blanks = "   ";
    toksetpos(tok, blanks.data());
    EXPECT_STREQ(copytoken(tok, ",").c_str(), "");
    EXPECT_EQ(tok.cursor, nullptr);
}

TEST(Tokenizer, TrimBetweenSetbytesAndRealText)
{
    SSTR s("  ab c \n");
    trim(s, BLANKS);
    EXPECT_STREQ(s.c_str(), "ab c");
    // Trimming blanks away leaves an empty string that still has a buffer, while a string that
    // held null stays null.
    SSTR blanks("   ");
    trim(blanks, BLANKS);
    EXPECT_NE(blanks.get(), nullptr);
    EXPECT_STREQ(blanks.c_str(), "");
    SSTR none;
    trim(none, BLANKS);
    EXPECT_EQ(none.get(), nullptr);
    // A trailing ソ (83 5C) is not cut by a set holding the backslash.
    SSTR so("ソ");
    trim(so, "\\");
    EXPECT_STREQ(so.c_str(), "ソ");

    SSTR out("keep");
    EXPECT_TRUE(between(SSTR("x%sk[*Fire]y"), "%sk[*", "]", out));
    EXPECT_STREQ(out.c_str(), "Fire");
    // The closing mark is absent here, so between answers false and must leave the output as it
    // was.
    SSTR out2("keep");
    EXPECT_FALSE(between(SSTR("x%sk[*Fire"), "%sk[*", "]", out2));
    EXPECT_STREQ(out2.c_str(), "keep");
    EXPECT_FALSE(between(SSTR(), "a", "b", out2));

    SSTR b("abcdef");
    setbytes(b, "XYZ", 2); // raised to the current length, stopped at the NUL
    EXPECT_STREQ(b.c_str(), "XYZ");
    SSTR c;
    // An empty string has no length to raise the 3 to, so three characters are copied.
    setbytes(c, "hello", 3);
    EXPECT_STREQ(c.c_str(), "hel");
    setbytes(c, nullptr, 3);
    EXPECT_STREQ(c.c_str(), "hel");

    EXPECT_STREQ((SSTR("v=") + 1.5).c_str(), "v=1.500000");
}

} // namespace
