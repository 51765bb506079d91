#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/base/sjis.h"
#include "core/base/sstr.h"

namespace {

std::string textof(const SSTR &s)
{
    return s.get() ? std::string(s.get()) : std::string("<none>");
}

} // namespace

// The build turns UTF-8 literals into Shift-JIS bytes; every text test below relies on it.
TEST(SStr, LiteralsAreShiftJis)
{
    const char *text = "エラー";
    ASSERT_EQ(std::strlen(text), 6u);
    EXPECT_EQ((unsigned char)text[0], 0x83);
    EXPECT_EQ((unsigned char)text[1], 0x47);
    EXPECT_EQ(std::string("ソ"), "\x83\x5C");
}

TEST(SStr, NoTextEqualsEmptyText)
{
    SSTR none;
    SSTR empty("");
    SSTR letter("a");
    EXPECT_TRUE(none == empty);
    EXPECT_TRUE(empty == none);
    EXPECT_TRUE(none == (const char *)nullptr);
    EXPECT_TRUE(none == "");
    EXPECT_TRUE(empty == (const char *)nullptr);
    EXPECT_FALSE(letter == none);
    EXPECT_FALSE(none == letter);
    EXPECT_TRUE(letter == "a");
    EXPECT_FALSE(letter == "ab");
    EXPECT_FALSE(none.notempty());
    EXPECT_FALSE(empty.notempty());
    EXPECT_TRUE(letter.notempty());
    EXPECT_EQ(none.length(), 0u);
    EXPECT_EQ(SSTR("表示").length(), 4u);
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_STREQ(none.c_str(), "");
}

TEST(SStr, NumbersAndConcatenation)
{
    EXPECT_EQ(textof(SSTR((int32_t)-12)), "-12");
    EXPECT_EQ(textof(SSTR((int64_t)9999999999999999LL)), "9999999999999999");
    SSTR none;
    EXPECT_EQ(textof(none + "a"), "a");
    EXPECT_EQ(textof(SSTR("x") + 5 + (int64_t)-6), "x5-6");
    SSTR s;
    s += (const char *)nullptr;
    EXPECT_EQ(s.get(), nullptr);
    s += "ab";
    s += SSTR("c");
    s += 7;
    s += s;
    EXPECT_EQ(textof(s), "abc7abc7");
    SSTR c;
    c.addchar('z');
    c.addmbchar("表x");
    c.addmbchar("yz");
    EXPECT_EQ(textof(c), "z表y");
}

TEST(SStr, Separators)
{
    SSTR s;
    s.addsep(",");
    EXPECT_EQ(s.get(), nullptr);
    s.addwithsep("、", "剣");
    EXPECT_EQ(textof(s), "剣");
    s.addwithsep("、", "盾");
    EXPECT_EQ(textof(s), "剣、盾");
    s.addwithsep("、", "");
    s.addwithsep("、", nullptr);
    EXPECT_EQ(textof(s), "剣、盾");
    s.addsep("/");
    EXPECT_EQ(textof(s), "剣、盾/");

    SSTR lines;
    addline(&lines, "one");
    addline(&lines, "");
    addline(&lines, "two");
    addline(nullptr, "three");
    EXPECT_EQ(textof(lines), "one\ntwo");
}

TEST(SStr, TruncateKeepsWholeCharacters)
{
    struct Case {
        const char *text;
        int n;
        const char *expect; // null for no text
    };
    const Case cases[] = {
        {"アイウ", 1, nullptr},
        {"アイウ", 3, "ア"},
        {"アイウ", 4, "アイ"},
        {"アイウ", 10, "アイウ"},
        {"アイウ", 6, "アイウ"},
        {"アイウ", -1, "アイウ"},
        {"abc", 0, nullptr},
        {"aソb", 2, "a"},
        {"aソb", 3, "aソ"},
        {"", 0, ""},
    };
    for (const Case &c : cases) {
        SSTR s(c.text);
        s.truncate(c.n);
        if (c.expect)
            EXPECT_EQ(textof(s), c.expect) << c.text << " " << c.n;
        else
            EXPECT_EQ(s.get(), nullptr) << c.text << " " << c.n;
    }
    SSTR orig("アイウ");
    EXPECT_EQ(textof(orig.left(4)), "アイ");
    EXPECT_EQ(textof(orig), "アイウ");
}

TEST(SStr, ChopRemovesTheLastCharacter)
{
    SSTR s("abソ");
    s.chop();
    EXPECT_EQ(textof(s), "ab");
    SSTR one("a");
    one.chop();
    EXPECT_EQ(one.get(), nullptr);
    SSTR none;
    none.chop();
    EXPECT_EQ(none.get(), nullptr);
    SSTR empty("");
    empty.chop();
    EXPECT_EQ(textof(empty), "");
}

TEST(SStr, ReplaceCountsAndWholeCharacters)
{
    struct Case {
        const char *text, *pattern, *replacement;
        int count;
        const char *expect;
    };
    const Case cases[] = {
        {"%[m]と%[m]", "%[m]", "勇者", -1, "勇者と勇者"},
        {"%[m]と%[m]", "%[m]", "勇者", 1, "勇者と%[m]"},
        {"%[m]と%[m]", "%[m]", "勇者", 0, "%[m]と%[m]"},
        {"axb", "x", "xx", -1, "axxb"},
        {"aaa", "a", nullptr, 2, "a"},
        {"abc", "", "z", -1, "abc"},
        // The second byte of ソ is 5C: a backslash pattern must not match inside it.
        {"ソ\\n", "\\", "/", -1, "ソ/n"},
        // 表 is 95 5C; "\x5C\x95" would straddle two characters.
        {"表表", "\x5C\x95", "X", -1, "表表"},
        // The count is a signed byte: 256 is 0 and 384 is -128 (all).
        {"xax", "x", "y", 256, "xax"},
        {"xax", "x", "y", 384, "yay"},
        {"xxx", "x", "y", 257, "yxx"},
    };
    for (const Case &c : cases) {
        SSTR s(c.text);
        s.replace(c.pattern, c.replacement, c.count);
        EXPECT_EQ(textof(s), c.expect) << c.text;
    }
    SSTR none;
    none.replace("a", "b", -1);
    EXPECT_EQ(textof(none), "");
}

// Growing past the bound keeps the whole characters up to it and is reported once a run: rows at
// the bound and on either side, a two-byte character across it, a lead byte left waiting by the
// text before, and a text already at the bound.
TEST(SStr, GrowingStopsAtTheBoundOnAWholeCharacter)
{
    const size_t M = SSTRMAXLENGTH;
    ASSERT_EQ(M, size_t(1) << 20);
    struct Case {
        size_t have;        // bytes of 'a' first
        const char *before; // then these
        const char *more;   // appended
        size_t length;      // what is kept
        bool cut;
    };
    const Case cases[] = {
        {M - 2, "", "a", M - 1, false},             // one under
        {M - 1, "", "a", M, false},                 // at the bound
        {M - 1, "", "ab", M, true},                 // one over: "a" is kept
        {M, "", "a", M, true},                      // already at the bound
        {M - 2, "", "あ", M, false},                // a two-byte character ends at the bound
        {M - 1, "", "あ", M - 1, true},             // it would straddle it: none of it
        {M - 2, "", "aあ", M - 1, true},            // "a" kept, あ left out
        {M - 3, "\x82", "\x82\x82\x82", M - 1, true}, // pairs (82 82)(82 82): the second is cut
        {M - 4, "\x82", "\x82\x82\x82", M, false},
        {0, "", "", 0, false},
    };
    for (const Case &c : cases) {
        REPORTCAPTURE capture;
        rearmtextbound();
        SSTR s((std::string(c.have, 'a') + c.before).c_str());
        s += c.more;
        EXPECT_EQ(s.length(), c.length) << c.have << " " << c.more;
        std::string whole = std::string(c.have, 'a') + c.before + c.more;
        EXPECT_EQ(std::string(s.c_str()), whole.substr(0, c.length)) << c.have << " " << c.more;
        ASSERT_EQ(capture.reports.size(), c.cut ? 1u : 0u) << c.have << " " << c.more;
        if (c.cut) {
            EXPECT_EQ(capture.reports[0].text, "文字列が上限の1048576バイトを超えました。上限までで切り詰めます。");
            EXPECT_EQ(capture.reports[0].caption, "警告");
        }
    }
}

TEST(SStr, EveryWayOfGrowingIsBoundedAndReportedOnce)
{
    const size_t M = SSTRMAXLENGTH;
    REPORTCAPTURE capture;
    rearmtextbound();
    // Doubling a text onto itself: 2 bytes doubled 19 times is the bound, once more is cut.
    SSTR doubled("ab");
    for (int i = 0; i < 19; i++)
        doubled += doubled;
    EXPECT_EQ(doubled.length(), M);
    EXPECT_TRUE(capture.reports.empty());
    for (int i = 0; i < 2; i++)
        doubled += doubled;
    EXPECT_EQ(doubled.length(), M);
    // A replacement that would double every letter, line joins, single characters.
    SSTR replaced(std::string(M - 1, 'a').c_str());
    replaced.replace("a", "bb", -1);
    EXPECT_EQ(std::string(replaced.c_str()), std::string(M, 'b'));
    SSTR exact(std::string(M / 2, 'a').c_str());
    exact.replace("a", "bb", -1);
    EXPECT_EQ(exact.length(), M);
    SSTR lines(std::string(M, 'a').c_str());
    addline(&lines, "b");
    lines.addchar('c');
    lines.addmbchar("あ");
    lines.addwithsep(",", "d");
    EXPECT_EQ(lines.length(), M);
    // One report for all of them.
    ASSERT_EQ(capture.reports.size(), 1u);
    // Once armed again the next cut is reported again.
    rearmtextbound();
    lines += "e";
    EXPECT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(boundtextlength(lines.c_str(), M), M);
}

TEST(SStr, GroupedAndSignedNumbers)
{
    struct Case {
        int64_t value;
        int n;
        const char *grouped, *signedtext;
    };
    const Case cases[] = {
        {0, 3, "0", "0"},
        {999, 3, "999", "+999"},
        {1000, 3, "1,000", "+1,000"},
        {1234567, 3, "1,234,567", "+1,234,567"},
        {-1000, 3, "-1,000", "-1,000"},
        {-1234567, 3, "-1,234,567", "-1,234,567"},
        {123456789, 4, "1,2345,6789", "+1,2345,6789"},
        {5, 0, "5", "+5"},
        {-5, 3, "-5", "-5"},
        {123456, -2, "123456", "+123456"},
        {12, 1, "1,2", "+1,2"},
        {INT64_MIN, 3, "-9,223,372,036,854,775,808", "-9,223,372,036,854,775,808"},
        {INT64_MAX, 0, "9223372036854775807", "+9223372036854775807"},
        // The group size is a signed byte: a larger value counts by its low byte.
        {1234567, 259, "1,234,567", "+1,234,567"},
        {1234567, 258, "1,23,45,67", "+1,23,45,67"},
        {1234567, 256, "1234567", "+1234567"},
        {1234567, 253, "1234567", "+1234567"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(textof(groupednumber(c.value, c.n)), c.grouped) << c.value << " " << c.n;
        EXPECT_EQ(textof(signednumber(c.value, c.n)), c.signedtext) << c.value << " " << c.n;
    }
}

TEST(SStr, FormattingKeepsToItsSpace)
{
    EXPECT_EQ(textof(strformatint("%05d", 42)), "00042");
    EXPECT_EQ(textof(strformat("%s-%d", "a", 3)), "a-3");
    EXPECT_EQ(textof(strformatreal("%.2f", 1.5)), "1.50");
    EXPECT_EQ(strformatint("%040d", 1).length(), 31u);
    EXPECT_EQ(strformat("%0200d", 1).length(), 99u);
    EXPECT_EQ(strformatreal("%0100.1f", 1.0).length(), 79u);
}

TEST(SStr, Prefixes)
{
    EXPECT_TRUE(beginswith("*sysflag", "*sys"));
    EXPECT_TRUE(beginswith("abc", ""));
    EXPECT_FALSE(beginswith("ab", "abc"));
    const char *cursor = "<map>";
    EXPECT_TRUE(skipprefix(cursor, "<"));
    EXPECT_STREQ(cursor, "map>");
    EXPECT_FALSE(skipprefix(cursor, "x"));
    EXPECT_STREQ(cursor, "map>");
}

TEST(SStr, CopyboundedCutsByBytesAndReports)
{
    REPORTCAPTURE capture;
    char field[5];
    std::memset(field, 'Z', sizeof field);
    SSTR name("名前");
    EXPECT_EQ(copybounded(field, "abcdef", 4, &name), field);
    EXPECT_EQ(std::string(field, 5), std::string("abcd\0", 5));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "名前「abcdef」文字数の限界を超えています");
    EXPECT_EQ(capture.reports[0].caption, "");

    copybounded(field, "abcdef", 4, nullptr);
    EXPECT_EQ(capture.reports.size(), 1u);

    std::memset(field, 'Z', sizeof field);
    copybounded(field, "ab", 4, &name);
    EXPECT_EQ(std::string(field, 5), std::string("ab\0\0\0", 5));
    EXPECT_EQ(capture.reports.size(), 1u);

    // The cut is by bytes, even inside a two-byte character.
    copybounded(field, "アイウ", 3, nullptr);
    EXPECT_EQ(std::string(field, 4), std::string("アイ", 3) + '\0');
}

TEST(SStr, ToFullWidth)
{
    char out[64];
    tofullwidth(out, "12");
    EXPECT_EQ(std::string(out), "\x82\x50\x82\x51");
    tofullwidth(out, "Az 9!");
    EXPECT_EQ(std::string(out), "Ａｚ　９！");
    tofullwidth(out, "ｱｶﾞｿ");
    EXPECT_EQ(std::string(out), "アカ゛ソ");
    tofullwidth(out, "a\tb");
    EXPECT_EQ(std::string(out), "ａ");
    tofullwidth(out, "");
    EXPECT_EQ(std::string(out), "");
}

TEST(SStr, WritesAndReadsItself)
{
    SBUFFER buffer;
    SSTR none;
    none.write(buffer);
    SSTR("表").write(buffer);
    SSTR a, b;
    uint32_t cursor = 0;
    a.read(buffer, cursor);
    b.read(buffer, cursor);
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(textof(a), "");
    EXPECT_EQ(textof(b), "表");
    EXPECT_EQ(cursor, buffer.len());

    SSTR target("old");
    target.copy(b);
    EXPECT_EQ(textof(target), "表");
    target.copy(none);
    EXPECT_EQ(target.get(), nullptr);
}

TEST(Sjis, CharacterHelpers)
{
    EXPECT_EQ(sjischarcount("aアb"), 3u);
    EXPECT_EQ(sjischarcount(nullptr), 0u);
    // A lead byte at the end of a text is a character of its own.
    EXPECT_EQ(sjischarcount("a\x83"), 2u);
    EXPECT_TRUE(sjisendsinbackslash("ab\\", 3));
    EXPECT_FALSE(sjisendsinbackslash("ソ", 2));
    EXPECT_FALSE(sjisendsinbackslash("表", 2));
    EXPECT_TRUE(sjisendsinbackslash("ソ\\", 3));
    EXPECT_FALSE(sjisendsinbackslash("", 0));
    const char *text = "aソ\\";
    EXPECT_EQ(sjisfind(text, "\\"), text + 3);
    EXPECT_EQ(sjisfind(text, ""), nullptr);
}
