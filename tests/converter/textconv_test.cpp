// Text conversion: escapes and reference codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/textconv.h"
#include "core/base/report.h"
#include "cvdtype.h"
#include "cvfixture.h"

namespace {

using V = std::vector<std::string>;

// One row: the text as converttext gets it, and the result wanted. Both are C++ literals, so each
// backslash of the game text is written twice here.
struct ESCAPECASE {
    const char *text;
    const char *expected;
};

class Escapes : public ::testing::TestWithParam<ESCAPECASE> {};

TEST_P(Escapes, Convert)
{
    REPORTCAPTURE capture;
    // The null arguments stand for the two name lists and the report context, which escapes alone
    // do not need.
    EXPECT_EQ(std::string(converttext(GetParam().text, nullptr, nullptr, nullptr).c_str()), GetParam().expected);
    EXPECT_TRUE(capture.reports.empty());
}

// Traced by hand, "a\\\\b" is the four characters a, two backslashes, b, and gives a, one
// backslash, b. An unlisted letter, as in "a\\qb", is dropped while its backslash stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Escapes,
    ::testing::Values(ESCAPECASE{"Hello\\+ world\\n", "Hello, world\n"}, ESCAPECASE{"50\\-60", "50#60"},
                      ESCAPECASE{"a\\\\b", "a\\b"}, ESCAPECASE{"a\\qb", "a\\b"}, ESCAPECASE{"a\\*b", "a;b"},
                      ESCAPECASE{"a\\_b", "a b"}, ESCAPECASE{"\\r", "\r"}, ESCAPECASE{"\\{x\\}", "(x)"},
                      // A doubled backslash makes one that is not read again.
                      ESCAPECASE{"\\\\n", "\\n"}, ESCAPECASE{"\\\\\\n", "\\\n"},
                      // A backslash at the very end stays as written.
                      ESCAPECASE{"end\\", "end\\"}, ESCAPECASE{"\\", "\\"},
                      // ソ (83 5C) is no backslash; an escape after it still works.
                      ESCAPECASE{"ソn", "ソn"}, ESCAPECASE{"ソ\\n", "ソ\n"},
                      // An unlisted two-byte character after a backslash is dropped whole.
                      ESCAPECASE{"a\\あb", "a\\b"}, ESCAPECASE{"", ""}));

// Fixture with small key lists whose names have known places, so a test can state the index a
// reference must become.
class References : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("t_info/skill.txt", "Cure\nHeal\nWind\nFire\n");
        game.write("t_info/flag.txt", "f0\nf1\nf2\nf3\nf4\nf5\nf6\nf7\nf8\nGold\n");
        game.write("t_info/btlflag.txt", "b0\nboss\n");
        // A type's names come either from a file, one per line, or from an inline "*(a,b)" list.
        // Counted from 0, Fire is 3, Gold 9, ic2 2 and kana 1.
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {8, {"t_info/skill.txt", ""}},
                          {34, {"t_info/flag.txt", ""}},
                          {18, {"*(ic0,ic1,ic2)", ""}},
                          {2, {"*(n0,kana)", ""}}});
        // The files above have to be written before the table and then the key lists are loaded
        // from them.
        loadconsttable();
        initkeylists();
    }
    // consttable outlives the fixture, so it is emptied to keep these names out of later tests.
    void TearDown() override { consttable.clear(); }
    // "first" holds the names for %evm and "second" those for %eva, each name closed by a comma.
    // The result is copied into a std::string before the converted text goes away.
    std::string conv(const char *text, const char *first = nullptr, const char *second = nullptr,
                     const char *context = "ctx")
    {
        return converttext(text, first, second, context).c_str();
    }
    TEMPGAME game;
};

TEST_F(References, NamesBecomeIndexes)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(conv("use %sk[*Fire] now"), "use %sk[3] now");
    // "evf:" sends the lookup to the flag list instead of the skills, and the prefix stays in the
    // output.
    EXPECT_EQ(conv("%sk[evf:*Gold]"), "%sk[evf:9]");
    EXPECT_EQ(conv("%sk[*Fire]%sk[*Fire]"), "%sk[3]%sk[3]");
    EXPECT_EQ(conv("%ev[*Gold] %evh[*f2] %evb[*boss]"), "%ev[9] %evh[2] %evb[1]");
    EXPECT_EQ(conv("%evm[*door] %eva[*who]", "x,door,", "who,"), "%evm[1] %eva[0]");
    EXPECT_EQ(conv("%o[*ic2].sn[*kana]"), "%o[2].sn[1]");
    EXPECT_EQ(conv("%sk[*Fire"), "%sk[*Fire"); // no closing bracket: left alone
    // Without the "*" the bracket holds no name to look up, so the text is kept.
    EXPECT_EQ(conv("%sk[Fire]"), "%sk[Fire]");
    EXPECT_EQ(conv("\\{%sk[*Fire]\\}"), "(%sk[3])");
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(References, UnknownNamesGiveMinusOne)
{
    REPORTCAPTURE capture;
    // The report names the context, the code and the missing key.
    EXPECT_EQ(conv("%sk[*Nothing]"), "%sk[-1]");
    EXPECT_EQ(capture.texts(), V{"ctx：%sk：キー「Nothing」が見つかりません。"});
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    capture.clear();
    // With a null context the index is still -1, but nothing is reported.
    EXPECT_EQ(conv("%evm[*door]", nullptr, nullptr, nullptr), "%evm[-1]");
    EXPECT_EQ(conv("%sk[*]", nullptr, nullptr, nullptr), "%sk[-1]");
    EXPECT_TRUE(capture.reports.empty());
    // The name is sought among the flags, yet the report still carries the code %sk.
    EXPECT_EQ(conv("%sk[evf:*None]"), "%sk[evf:-1]");
    EXPECT_EQ(capture.texts(), V{"ctx：%sk：キー「None」が見つかりません。"});
}
// ゾ is 83 5D: its second byte is no "]", so a name holding it is read whole.
TEST_F(References, ANameWithALookAlikeBracketIsReadWhole)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(conv("%evm[*ゾ]%eva[*aゾb]", "x,ゾ,", "aゾb,"), "%evm[1]%eva[0]");
    EXPECT_TRUE(capture.reports.empty());
}


// Every code against a game whose key lists share no name: a code that looked in another list
// would find nothing there.
TEST(ReferenceCodes, EachCodeLooksUpItsOwnKeyList)
{
    TEMPGAME game;
    std::map<int, DTYPELINE> lines = {{0, {TYPENAMES, ""}}};
    // Type 8, for example, gets a8, b8 and n8, so its third name has index 2 and occurs in no
    // other list.
    for (int type = 1; type < 40; type++) {
        std::string t = std::to_string(type);
        lines[type] = {"*(a" + t + ",b" + t + ",n" + t + ")", ""};
    }
    writedtype(game, lines);
    game.write("t_info/btlflag.txt", "b0\nb1\nboss\n");
    loadconsttable();
    initkeylists();
    struct ROW {
        const char *code;
        const char *name; // the third name of the code's list
    } rows[] = {
        {"%o", "n18"},      {"%ev", "n34"},    {"%evm", "first"}, {"%evb", "boss"},   {"%eva", "second"},
        {"%evh", "n34"},    {"%str", "n35"},   {"%sysm", "n1"},   {"%dtp", "nams"},   {"%nams", "n2"},
        {"%mem", "n3"},     {"%pty", "n4"},    {"%ene", "n5"},    {"%eng", "n6"},     {"%it", "n7"},
        {"%sk", "n8"},      {"%job", "n9"},    {"%cond", "n10"},  {"%elem", "n11"},   {"%stat", "n12"},
        {"%cdp", "n13"},    {"%eqt", "n14"},   {"%jbt", "n15"},   {"%music", "n16"},  {"%sound", "n17"},
        {"%face", "n19"},   {"%fcp", "n20"},   {"%bcp", "n21"},   {"%efp", "n22"},    {"%efc", "n26"},
        {"%btf", "n27"},    {"%map", "n28"},   {"%act", "n29"},   {"%blrgn", "n31"},  {".sn", "n2"},
    };
    for (const ROW &r : rows) {
        REPORTCAPTURE capture;
        std::string code = r.code;
        // For %sk this builds "<%sk[*n8]%sk[evf:*n34]>", which must become "<%sk[2]%sk[evf:2]>".
        // The angle brackets show that the text around the codes survives.
        std::string text = "<" + code + "[*" + r.name + "]" + code + "[evf:*n34]>";
        EXPECT_EQ(std::string(converttext(text.c_str(), "x,y,first,", "p,q,second,", "ctx").c_str()),
                  "<" + code + "[2]" + code + "[evf:2]>");
        EXPECT_TRUE(capture.reports.empty()) << code << ": " << ::testing::PrintToString(capture.texts());
    }
    // This test has no fixture to clear the shared table for it.
    consttable.clear();
}

// An absent text stays absent; a text with nothing to convert is copied.
TEST(TextConversion, AbsentAndPlainTexts)
{
    EXPECT_EQ(converttext(nullptr, nullptr, nullptr, "ctx").get(), nullptr);
    EXPECT_STREQ(converttext("plain [*x]", nullptr, nullptr, "ctx").c_str(), "plain [*x]");
}

TEST_F(References, ReplaceCodeAlone)
{
    // replacecode edits the string in place and takes its names from the list passed in: "two" is
    // second, hence 1.
    std::string text = "a%x[*two]b%x[*one]";
    replacecode("%x", "one,two,", text, nullptr);
    EXPECT_EQ(text, "a%x[1]b%x[0]");
}

} // namespace
