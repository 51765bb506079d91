// The scanner under the line cursor and the text operations of the line reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/lines/linereader.h"
#include "core/base/report.h"

namespace {

TEST(Tokenizer, SplitFieldsModes)
{
    const char *text = "  ab,c";
    char found = 0;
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
// With a non-zero mode the first character outside the set ends the field, but only at depth 0:
// a "(" of the set opens a bracket whose inside is passed.
TEST(Tokenizer, SplitFieldsModeOneCountsBrackets)
{
    REPORTCAPTURE capture;
    const char *text = "(a)b";
    char found = 0;
    int depth = 9;
    EXPECT_EQ(splitfieldsquiet(text, "(", 1, &found, &depth), text + 3);
    EXPECT_EQ(found, 'b');
    EXPECT_EQ(depth, 0);
    const char *open = "((a";
    EXPECT_EQ(splitfieldsquiet(open, "(", 1, nullptr, &depth), open + 3);
    EXPECT_EQ(depth, 2);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(splitfields(open, "(", 1, nullptr), open + 3);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"((a：かっこの閉じ忘れがあります(2)"});
}


TEST(Tokenizer, SplitFieldsFindsWhatCvcharinFinds)
{
    // Sets of one-byte characters (short and long), with a two-byte character, and ending in a
    // lone lead byte; texts whose second bytes look like separators (ソ is 83 5C, 表 is 95 5C),
    // also behind the first and last lead bytes of both ranges (81, 9F, E0, FC) and behind the
    // bytes just outside them.
    const char *sets[] = {",", "\\|", " \t\n,)", "、,", "\x83", "+-*/,;:=", "", nullptr};
    const char *texts[] = {"ソ\\表|x",
                           "a、b,c",
                           "x\x83",
                           "\x83\\y",
                           "ab c d",
                           "ソ,表",
                           "\x81\\a\x9f|b\xe0\\c\xfc|d",
                           "\x80\\e\xa0|f\xdf\\g\xfd|h"};
    for (const char *set : sets)
        for (const char *text : texts)
            for (int mode : {0, 1}) {
                const char *expect = text;
                while (*expect && (mode == 0 ? !cvcharin(expect, set) : cvcharin(expect, set)))
                    expect += cvcharlen(expect);
                EXPECT_EQ(splitfields(text, set, mode, nullptr), expect)
                    << (set ? set : "(null)") << " in " << text << " mode " << mode;
            }
}

TEST(Tokenizer, BracketAwareCutStopsOnlyAtDepthZero)
{
    // Nested and unbalanced brackets (a close before its open counts below 0), two-byte
    // characters and separators inside brackets; the end and the depth left are compared with a
    // walk one character at a time.
    const char *sets[] = {",", ",)", "、,", "=("};
    const char *texts[] = {"(a,b),c",   "((a,b),(c)),d", "a),b,(c,d", "(ソ,表),x", "(\x83", "((a,b",
                           "x(y,z)w,v", "(a、b)、c",     "f(=)=g",    ")),(,",     ""};
    for (const char *set : sets)
        for (const char *text : texts) {
            const char *expect = text;
            int depth = 0;
            while (*expect && !(depth == 0 && cvcharin(expect, set))) {
                if (*expect == '(')
                    depth++;
                else if (*expect == ')')
                    depth--;
                expect += cvcharlen(expect);
            }
            int got = 0;
            EXPECT_EQ(splitfieldsquiet(text, set, 0, nullptr, &got), expect) << set << " in " << text;
            EXPECT_EQ(got, *expect ? 0 : depth) << set << " in " << text;
            if (depth == 0 || *expect) {
                EXPECT_EQ(splitfields(text, set, 0, nullptr), expect) << set << " in " << text;
            }
        }
}

TEST(Tokenizer, FindFirstAndSkipCharsFindWhatCvcharinFinds)
{
    // The blank set (skipped inline), sets with a two-byte character or a lone lead byte, and
    // texts with brackets (findfirst looks through them) and look-alike second bytes. Two sets
    // of seven bytes that differ only in the last one are two sets.
    const char *sets[] = {BLANKS, ",", ",)", "\\|", " \t\n,)", "、,", "\x83", "+-*/,;:=", "", nullptr,
                          "abcdefg", "abcdefi"};
    const char *texts[] = {"ソ\\表|x",
                           "a、b,c",
                           "x\x83",
                           "\x83\\y",
                           " \t\nab c",
                           "(a,b),c",
                           "ソ,表",
                           "",
                           "\x81\\a\x9f|b\xe0\\c\xfc|d",
                           "\x80\\e\xa0|f\xdf\\g\xfd|h",
                           "xiyg"};
    for (const char *set : sets)
        for (const char *text : texts) {
            const char *first = text;
            while (*first && !cvcharin(first, set))
                first += cvcharlen(first);
            EXPECT_EQ(findfirst(text, set), first) << (set ? set : "(null)") << " in " << text;
            const char *skipped = text;
            while (*skipped && cvcharin(skipped, set))
                skipped += cvcharlen(skipped);
            EXPECT_EQ(skipchars(text, set), skipped) << (set ? set : "(null)") << " in " << text;
        }
}

TEST(Tokenizer, TrimBetweenSetbytesAndRealText)
{
    SSTR s("  ab c \n");
    trim(s, BLANKS);
    EXPECT_STREQ(s.c_str(), "ab c");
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
    SSTR out2("keep");
    EXPECT_FALSE(between(SSTR("x%sk[*Fire"), "%sk[*", "]", out2));
    EXPECT_STREQ(out2.c_str(), "keep");
    EXPECT_FALSE(between(SSTR(), "a", "b", out2));

    SSTR b("abcdef");
    setbytes(b, "XYZ", 2); // raised to the current length, stopped at the NUL
    EXPECT_STREQ(b.c_str(), "XYZ");
    SSTR c;
    setbytes(c, "hello", 3);
    EXPECT_STREQ(c.c_str(), "hel");
    setbytes(c, nullptr, 3);
    EXPECT_STREQ(c.c_str(), "hel");

    EXPECT_STREQ((SSTR("v=") + 1.5).c_str(), "v=1.500000");
}

} // namespace
