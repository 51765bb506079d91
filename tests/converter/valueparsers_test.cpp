// Shared value parsers: id lists, tables, flags, colours, directions, music, battler and event
// references, transitions and the count checks.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "converter/consttable.h"
#include "converter/lines/linecursor.h"
#include "converter/positionalreaders.h"
#include "converter/progress.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/base/report.h"
#include "core/data/basesettings.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"
#include "cvdtype.h"
#include "cvfixture.h"

namespace {

using IDS = std::vector<int16_t>;

// A null groups means that no group names exist; reports is the number of messages the text must
// cause.
struct IDCASE {
    const char *text;
    const char *groups;
    IDS expected;
    size_t reports;
};

class IdList : public ::testing::TestWithParam<IDCASE> {};

TEST_P(IdList, Ids)
{
    REPORTCAPTURE capture;
    // Starts with two ids that no row expects, so a parser that appended, or that left the list
    // alone on empty or null text, would fail.
    SINDEXARRAY out{9, 9};
    // A name's id is its position in the comma-ended key list: a is 0, b is 1, c is 2 and d is 3.
    parseidlist(out, GetParam().text, "a,b,c,d,", GetParam().groups, "ctx");
    EXPECT_EQ(out.ids(), GetParam().expected) << GetParam().text;
    EXPECT_EQ(capture.reports.size(), GetParam().reports) << GetParam().text;
}

// "<d" goes on from the id before it: "(a,<d)" gives 0, then 1 to 3. An end that is not behind the
// start adds nothing, as in "(c,<a)". An empty item gives -1 without a message, an unknown name is
// reported and dropped, and a group name is replaced by its members, so "(g,b)" gives 0, 2 and
// then 1. With no id before it, "<b" gives just 1.
INSTANTIATE_TEST_SUITE_P(Table, IdList,
                         ::testing::Values(IDCASE{"(a,<d)", nullptr, {0, 1, 2, 3}, 0},
                                           IDCASE{"(c,<a)", nullptr, {2}, 0}, IDCASE{"(,a)", nullptr, {-1, 0}, 0},
                                           IDCASE{"", nullptr, {}, 0}, IDCASE{nullptr, nullptr, {}, 0},
                                           IDCASE{"b, d", nullptr, {1, 3}, 0}, IDCASE{"(x,a)", nullptr, {0}, 1},
                                           IDCASE{"(g,b)", "g(a,c),", {0, 2, 1}, 0},
                                           IDCASE{"(zz,b)", "g(a,c),", {1}, 1},
                                           // A range first in the list, a range to the last id
                                           // itself, an empty range end.
                                           IDCASE{"(<b,d)", nullptr, {1, 3}, 0},
                                           IDCASE{"(b,<b)", nullptr, {1}, 0},
                                           IDCASE{"(b,<)", nullptr, {1}, 0}));

TEST(ValueParsers, IdListsAndFixedAndNumbers)
{
    REPORTCAPTURE capture;
    SINDEXCOMBIARRAY lists;
    // The semicolon parts the lists and the comma the ids inside one list.
    parseidlists(lists, "(a,b;d)", "a,b,c,d,", nullptr, "ctx");
    ASSERT_EQ(lists.count(), 2);
    EXPECT_EQ(lists.at(0)->ids(), (IDS{0, 1}));
    EXPECT_EQ(lists.at(1)->ids(), (IDS{3}));

    SINDEXARRAY fixed;
    // Positions count here, so the unknown "x" is reported but still takes a place as -1, unlike
    // in parseidlist, which drops it. The empty item gives -1 too, without a message.
    parseidfixed(fixed, "(b,,x,a)", "a,b,", nullptr, "ctx");
    EXPECT_EQ(fixed.ids(), (IDS{1, -1, -1, 0}));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctx：キー「x」が見つかりません。");
    // With a tracker every name found is marked used, the first key (index 0) too.
    SUSAGETRACKER tracker;
    // The tracker holds the ids not used yet, and marking one takes it out: after "c" and "a" just
    // the 1 of "b" is left.
    for (int16_t i : {0, 1, 2})
        tracker.add(i);
    parseidfixed(fixed, "(c,,a)", "a,b,c,", &tracker, "ctx");
    EXPECT_EQ(fixed.ids(), (IDS{2, -1, 0}));
    EXPECT_EQ(tracker.ids(), (IDS{1}));

    SINDEXCOMBI numbers;
    // "*self" is replaced by the 7 passed in, and negative numbers are taken as written.
    parsenumberlist(numbers, "(3,*self,-2)", 7, 0, "ctx");
    EXPECT_EQ(numbers.ids(), (IDS{3, 7, -2}));
}
// Every part of a list of id lists is a list of its own, an empty part too.
TEST(ValueParsers, IdListsKeepAnEmptyPart)
{
    REPORTCAPTURE capture;
    SINDEXCOMBIARRAY lists;
    parseidlists(lists, "(c;;a,b)", "a,b,c,", nullptr, "ctx");
    ASSERT_EQ(lists.count(), 3);
    EXPECT_EQ(lists.at(0)->ids(), (IDS{2}));
    // A part with nothing in it has no ids at all, not the -1 that an empty item beside another
    // one gets.
    EXPECT_EQ(lists.at(1)->ids(), IDS{});
    EXPECT_EQ(lists.at(2)->ids(), (IDS{0, 1}));
    EXPECT_TRUE(capture.reports.empty());
}


TEST(ValueParsers, ValueVectorTrimsTrailingZeros)
{
    SLONGVECTOR v;
    int32_t count = 0;
    // Zeros behind the last other value are not stored, but count still tells how many were
    // written: one value kept out of three.
    parsevaluevector(v, "(1,0,0)", 100, 0, 0, 1, "ctx", &count);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{1}));
    EXPECT_EQ(count, 3);
    // The zeros in front of the 5 must stay, since a value is known by its position. The vector is
    // reused, so this also shows that the old content is replaced.
    parsevaluevector(v, "(0,0,5)", 100, 0, 0, 1, "ctx", nullptr);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{0, 0, 5}));
}

TEST(ValueParsers, KeyedVector)
{
    REPORTCAPTURE capture;
    SLONGVECTOR v;
    // Both ";" and "," part the entries, and a value lands at the index of its key: c puts 4 at
    // index 2, a puts 2 at index 0, and the unnamed b between them is filled with 0. The entry
    // without a key and the unknown "zz" cause one message apiece.
    parsekeyedvector(v, "(c:4;a:2,:3,zz:1)", "a,b,c,", 100, 0, 0, 1, "ctx", false);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{2, 0, 4}));
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].text, "ctx：キーが指定されていません。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

TEST(ValueParsers, KeyedVectorReadsTheValueOfEveryEntry)
{
    // An entry without key or with an unknown key stores nothing, but its value is still read
    // and reported like any other.
    REPORTCAPTURE capture;
    SLONGVECTOR v;
    // The 100 is the upper limit, so the 200 breaks it even though "zz" has no place to store it.
    // Just b is stored, at index 1 behind a filling 0.
    parsekeyedvector(v, "(:abc, zz:200, b:2)", "a,b,c,", 100, 0, 0, 1, "ctx", false);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{0, 2}));
    using V = std::vector<std::string>;
    // The order is part of the check: entries are read from left to right, and within one the
    // complaint about the key comes before that about the value.
    EXPECT_EQ(capture.texts(), (V{"ctx：キーが指定されていません。", "ctx：非数値「abc」が指定されています。",
                                  "ctx：キー「zz」が見つかりません。",
                                  "ctx：上限「100」を超える値「200」が指定されています。"}));
}
// An empty item of a number list or a value vector takes the caller's default.
TEST(ValueParsers, EmptyItemsTakeTheDefault)
{
    REPORTCAPTURE capture;
    SINDEXCOMBI numbers;
    // The empty item takes the 9, the last number passed, and "*self" takes the 7 before it.
    parsenumberlist(numbers, "(,*self,4)", 7, 9, "ctx");
    EXPECT_EQ(numbers.ids(), (IDS{9, 7, 4}));
    SLONGVECTOR v;
    // The 3 is the default here. It fills the first place, where a plain 0 would be hard to tell
    // from a filled gap.
    parsevaluevector(v, "(,5)", 100, 0, 3, 1, "ctx", nullptr);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{3, 5}));
    EXPECT_TRUE(capture.reports.empty());
}

// A keyed vector reads its values scaled only when asked to.
TEST(ValueParsers, KeyedVectorScaledOrWhole)
{
    REPORTCAPTURE capture;
    SLONGVECTOR v;
    // With the last argument true the factor 600 applies before the fraction is lost: 0.5 gives
    // 300 at index 1 and 2 gives 1200 at index 0.
    parsekeyedvector(v, "(b:0.5, a:2)", "a,b,", 6000, 0, 0, 600, "ctx", true);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{1200, 300}));
    parsekeyedvector(v, "(b:0.5, a:2)", "a,b,", 6000, 0, 0, 600, "ctx", false);
    // Read as a whole number 0.5 becomes 0, and as the last value it is then trimmed, so one
    // element is left.
    EXPECT_EQ(v.values(), (std::vector<int32_t>{2}));
    EXPECT_TRUE(capture.reports.empty());
}


// Copies the slots in use out of a key table, in slot order; a negative key marks a slot that
// holds nothing. Tests can then compare the entries without regard to free slots.
std::vector<SSRCSHORT> live(const SSRCSHORTARRAY &t)
{
    std::vector<SSRCSHORT> out;
    for (const SSRCSHORT &p : t.slots())
        if (p.key >= 0)
            out.push_back(p);
    return out;
}

TEST(KeyTable, SumsAndWarnsOnDuplicates)
{
    const char *keys = "fire,ice,bolt,";
    REPORTCAPTURE capture;
    SSRCSHORTARRAY t;
    // The same key twice is added up, 3 + 2 = 5. The 0 before the context keeps the duplicate
    // silent; the 1 in the next call brings the warning but leaves the sum as it is.
    parsekeytable(t, "(fire:3, fire:2)", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(t.get(0), 5);
    EXPECT_TRUE(capture.reports.empty());

    SSRCSHORTARRAY w;
    parsekeytable(w, "(fire:3, fire:2)", -1, keys, nullptr, nullptr, 1, "ctx");
    EXPECT_EQ(w.get(0), 5);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctx：項目「fire」が複数指定されています。");
    EXPECT_EQ(capture.reports[0].caption, "警告");
    capture.clear();

    SSRCSHORTARRAY a;
    // A key without a value counts as 1, so "ice" gives the pair of key 1 and value 1.
    parsekeytable(a, "ice", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(live(a), (std::vector<SSRCSHORT>{{1, 1}}));
    SSRCSHORTARRAY b;
    // A sum of 0 is no entry: 2 and -2 cancel out and no slot stays in use.
    parsekeytable(b, "fire:2, fire:-2", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_TRUE(live(b).empty());
    SSRCSHORTARRAY c;
    // The two words stand one apart, 10000 for "inf" and 9999 for "max", so infinity stays
    // distinct from the largest finite value.
    parsekeytable(c, "bolt:inf,ice:max", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(c.get(2), 10000);
    EXPECT_EQ(c.get(1), 9999);
    // Entries are separated by ";" as well as by ",".
    SSRCSHORTARRAY semi;
    parsekeytable(semi, "(fire:3;ice:2,bolt)", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(semi.get(0), 3);
    EXPECT_EQ(semi.get(1), 2);
    EXPECT_EQ(semi.get(2), 1);
    EXPECT_TRUE(capture.reports.empty());

    SSRCSHORTARRAY d;
    // A value may stand in brackets instead of behind a colon. The "x" behind them is reported,
    // yet the 3 already read is kept.
    parsekeytable(d, "fire(3)x", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(d.get(0), 3);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctx：項目「fire」の指定が不正です。");
}

TEST(KeyTable, ValuesBeyondTheLargestFiniteValueSaturateAtIt)
{
    // Only "inf" (10000) stands for infinity: a larger written value is a finite value that the
    // saturated sum holds at 9999 (or -9999).
    const char *keys = "fire,ice,bolt,";
    REPORTCAPTURE capture;
    SSRCSHORTARRAY t;
    // The 70000 does not fit 16 bits; cut down first it would be 4464. The expected 9999 therefore
    // shows that the limit is applied before the value is narrowed.
    parsekeytable(t, "(fire:12000, ice:-12000, bolt:70000)", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(t.get(0), 9999);
    EXPECT_EQ(t.get(1), -9999);
    EXPECT_EQ(t.get(2), 9999);
    SSRCSHORTARRAY inf;
    // Exactly 10000 written as a number is the same as "inf", and -10000 is its negative
    // counterpart; neither is pulled down to 9999.
    parsekeytable(inf, "fire:10000, ice:-10000", -1, keys, nullptr, nullptr, 0, "ctx");
    EXPECT_EQ(inf.get(0), 10000);
    EXPECT_EQ(inf.get(1), -10000);
    // A group's factor: every product above 9999 is held at 9999.
    SSRCSHORTARRAY g;
    // The factor multiplies each member's own value: fire has 1 and gives 12000, ice has -1 and
    // gives -12000, and both are then held at the limit.
    parsekeytable(g, "grp:12000", -1, keys, "grp(fire, ice:-1),", nullptr, 0, "ctx");
    EXPECT_EQ(g.get(0), 9999);
    EXPECT_EQ(g.get(1), -9999);
    EXPECT_TRUE(capture.reports.empty());
}

TEST(KeyTable, GroupsAreScaledAndAdded)
{
    REPORTCAPTURE capture;
    SSRCSHORTARRAY t;
    // The factor 2 meets the group's own values: fire without a value is 1 and gives 2, ice is 3
    // and gives 6. The bolt outside the group keeps its 1.
    parsekeytable(t, "(grp:2,bolt)", -1, "fire,ice,bolt,", "grp(fire, ice:3),", nullptr, 0, "ctx");
    EXPECT_EQ(t.get(0), 2);
    EXPECT_EQ(t.get(1), 6);
    EXPECT_EQ(t.get(2), 1);
    EXPECT_TRUE(capture.reports.empty());
    // A name that is neither a key nor a group causes one message.
    parsekeytable(t, "nogroup", -1, "fire,ice,bolt,", "grp(fire),", nullptr, 0, "ctx");
    EXPECT_EQ(capture.reports.size(), 1u);
}
// With a tracker every key left with a value is marked used, the first key (index 0) too; the
// self value and a key whose values cancel out are not.
TEST(KeyTable, TrackerMarksEveryKeyWithAValueButSelf)
{
    SUSAGETRACKER tracker;
    for (int16_t i : {0, 1, 2, 3})
        tracker.add(i);
    REPORTCAPTURE capture;
    SSRCSHORTARRAY t;
    // The 1 behind the text is the index that "*self" stands for, so ice gets the 3. The two winds
    // add up to 0.
    parsekeytable(t, "(fire:2, *self:3, wind:1, wind:-1, bolt)", 1, "fire,ice,bolt,wind,", nullptr, &tracker, 0, "ctx");
    EXPECT_EQ(t.get(0), 2);
    EXPECT_EQ(t.get(1), 3);
    EXPECT_EQ(t.get(2), 1);
    EXPECT_EQ(t.get(3), 0);
    // What is left in the tracker was not marked: 1 was reached through "*self" and 3 ended
    // without a value.
    EXPECT_EQ(tracker.ids(), (IDS{1, 3}));
    EXPECT_TRUE(capture.reports.empty());
}

// A word's bit is its index modulo 32; blanks in front of a word are skipped, and a word not in
// the list is reported whole.
TEST(ValueParsers, FlagBitsOfLongWordLists)
{
    std::string words;
    // Two words more than a 32-bit mask has bits, so that w32 and w33 must wrap around.
    for (int i = 0; i < 34; i++)
        words += "w" + std::to_string(i) + ",";
    REPORTCAPTURE capture;
    struct CASE {
        const char *text;
        uint32_t mask;
    };
    // w32 gives bit 32 - 32 = 0 and shares it with w0; w33 gives bit 1. Bit 31 is the top one,
    // which is why its mask is written as unsigned. In "w30|w33" 0x40000000 and 0x2 are joined.
    for (const CASE &c : {CASE{"w0", 0x1}, CASE{"w31", 0x80000000u}, CASE{"w32", 0x1}, CASE{"w33", 0x2},
                          CASE{"w30|w33", 0x40000002u}, CASE{"w1| w2", 0x6}})
        EXPECT_EQ(parseflags(words.c_str(), c.text, "|", "ctx"), c.mask) << c.text;
    EXPECT_TRUE(capture.reports.empty());
    // The unknown word adds no bit, and the known one beside it still counts.
    EXPECT_EQ(parseflags(words.c_str(), "w1|zz", "|", "ctx"), 0x2u);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctx：キー「zz」が見つかりません。"});
}


// cond chooses the reader: true for parsecondflags, false for parsetargetflags. The two have word
// lists of their own, so the same bit means different words.
struct FLAGCASE {
    const char *text;
    bool cond;
    uint32_t expected;
};

class Flags : public ::testing::TestWithParam<FLAGCASE> {};

TEST_P(Flags, Mask)
{
    const FLAGCASE &c = GetParam();
    EXPECT_EQ(c.cond ? parsecondflags(c.text, "ctx") : parsetargetflags(c.text, "ctx"), c.expected) << c.text;
}

// The bits of joined words are combined: snf1 is 0x1 and nsav 0x100, together 0x101; slf is 0x40
// and cnc 0x80, together 0xC0. An unknown word such as "zz" leaves the mask of the others alone.
INSTANTIATE_TEST_SUITE_P(Table, Flags,
                         ::testing::Values(FLAGCASE{"snf1|nsav", true, 0x101}, FLAGCASE{"", true, 0},
                                           FLAGCASE{"mah|tpk", true, 0x84}, FLAGCASE{"slf|cnc", false, 0xC0},
                                           FLAGCASE{"al1", false, 1}, FLAGCASE{"rd3|zz", false, 0x20}));

// Every flag word alone, so that two words giving each other's bit fail a row.
INSTANTIATE_TEST_SUITE_P(EveryWord, Flags,
                         ::testing::Values(FLAGCASE{"snf1", true, 0x1}, FLAGCASE{"snf2", true, 0x2},
                                           FLAGCASE{"mah", true, 0x4}, FLAGCASE{"nra", true, 0x8},
                                           FLAGCASE{"dst", true, 0x10}, FLAGCASE{"nds", true, 0x20},
                                           FLAGCASE{"stp", true, 0x40}, FLAGCASE{"tpk", true, 0x80},
                                           FLAGCASE{"nsav", true, 0x100}, FLAGCASE{"al1", false, 0x1},
                                           FLAGCASE{"al2", false, 0x2}, FLAGCASE{"al3", false, 0x4},
                                           FLAGCASE{"rd1", false, 0x8}, FLAGCASE{"rd2", false, 0x10},
                                           FLAGCASE{"rd3", false, 0x20}, FLAGCASE{"slf", false, 0x40},
                                           FLAGCASE{"cnc", false, 0x80}));

TEST(ValueParsers, EveryColourAndDirectionWord)
{
    struct CASE {
        const char *text;
        int32_t value;
    };
    // The six digits are red, green, blue, but the value holds red in the lowest byte, so 0000FF
    // becomes 0xFF0000. Words give negative numbers, which no six-digit colour can. The words t2
    // and nochange share -2.
    for (const CASE &c : {CASE{"", -1}, CASE{"t1", -1}, CASE{"t2", -2}, CASE{"t3", -3}, CASE{"tu", -4},
                          CASE{"td", -5}, CASE{"same", -6}, CASE{"def", -10}, CASE{"nochange", -2},
                          CASE{"0000FF", 0xFF0000}})
        EXPECT_EQ(parsetextcolour(c.text), c.value) << "text colour " << c.text;
    // The empty text differs between the two readers: -1 for a text colour, -5 here. The words def
    // and nochange give the same in both.
    for (const CASE &c : {CASE{"", -5}, CASE{"def", -10}, CASE{"nochange", -2}, CASE{"00FF00", 0x00FF00}})
        EXPECT_EQ(parsecolourvalue(c.text), c.value) << "colour " << c.text;
    REPORTCAPTURE capture;
    // The eight words lie 6 apart, from r at 0 over d at 12 and l at 24 to ru at 42. A number is
    // taken as it is, and the empty text gives -1.
    for (const CASE &c : {CASE{"r", 0}, CASE{"rd", 6}, CASE{"d", 12}, CASE{"ld", 18}, CASE{"l", 24}, CASE{"lu", 30},
                          CASE{"u", 36}, CASE{"ru", 42}, CASE{"0", 0}, CASE{"47", 47}, CASE{"", -1}})
        EXPECT_EQ(parsedirection(c.text, "ctx"), c.value) << "direction " << c.text;
    EXPECT_TRUE(capture.reports.empty());
}

// The two numbers of voltex and blind, each defaulting to 0.
TEST(ValueParsers, TransitionParameters)
{
    struct CASE {
        const char *text;
        int kind, param1, param2;
    };
    for (const CASE &c : {CASE{"type=voltex(3,4)", 4, 3, 4}, CASE{"type=blind(5,6)", 5, 5, 6},
                          CASE{"type=voltex(,)", 4, 0, 0}, CASE{"type=blind(,7)", 5, 0, 7},
                          CASE{"type=voltex(8,)", 4, 8, 0}}) {
        REPORTCAPTURE capture;
        STRANSITION t;
        // Preset to 9 so that an expected 0 proves the empty number was written and not just left
        // over.
        t.param1 = t.param2 = 9;
        parsetransition(t, c.text, "ctx");
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.param1, c.param1) << c.text;
        EXPECT_EQ(t.param2, c.param2) << c.text;
    }
}

// The bracketed numbers of voltex and blind are checked under the mode's own name.
TEST(ValueParsers, TransitionParameterSurplusNamesTheMode)
{
    const std::string surplus = "のデータが過剰です。不備が有る可能性が有ります。";
    // Both pairs must have one type for the list to compile; std::pair deduces const char * from
    // the literals, although their lengths differ. The message is the context, the mode's name and
    // the common ending.
    for (const auto &[text, expected] : {std::pair{"type=voltex(3,4,5)", "ctxvoltexモード" + surplus},
                                         std::pair{"type=blind(5,6,7)", "ctxblindモード" + surplus}}) {
        // Created anew for each text, so messages of the first row cannot count for the second.
        REPORTCAPTURE capture;
        STRANSITION t;
        parsetransition(t, text, "ctx");
        EXPECT_EQ(capture.texts(), std::vector<std::string>{expected}) << text;
    }
}
// voltex and blind with one number: the second is missing, reported under the mode's name.
TEST(ValueParsers, TransitionParameterMissingNamesTheMode)
{
    const std::string missing = "のデータが不足しています。";
    for (const auto &[text, kind, expected] : {std::tuple{"type=voltex(3)", 4, "ctxvoltexモード" + missing},
                                               std::tuple{"type=blind(2)", 5, "ctxblindモード" + missing}}) {
        REPORTCAPTURE capture;
        STRANSITION t;
        // The missing second number must end as 0, which a fresh value could hide; the 9 makes the
        // write visible.
        t.param2 = 9;
        parsetransition(t, text, "ctx");
        EXPECT_EQ(t.kind, kind) << text;
        EXPECT_EQ(t.param2, 0) << text;
        EXPECT_EQ(capture.texts(), std::vector<std::string>{expected}) << text;
    }
}


TEST(ValueParsers, EveryTransitionWord)
{
    // Each row names one key, and a 9 in the other columns means that the field must stay
    // untouched. The settings words give 255, 254 and 253 for kind and rotcode, but -1, -2 and -3
    // for colour, strength and duration. A rot word also sets rotation to 0, while a number sets
    // rotcode to 0 and goes into rotation. So "rot=7" expects 0 and 7.
    struct CASE {
        const char *text;
        int kind, colour, strength, rotcode, rotation, duration;
    } cases[] = {
        {"type=fade", 1, 9, 9, 9, 9, 9},        {"type=zoom", 2, 9, 9, 9, 9, 9},
        {"type=mosaic", 3, 9, 9, 9, 9, 9},      {"type=voltex(1,2)", 4, 9, 9, 9, 9, 9},
        {"type=blind(1,2)", 5, 9, 9, 9, 9, 9},  {"type=flash", 6, 9, 9, 9, 9, 9},
        {"type=circle", 7, 9, 9, 9, 9, 9},      {"type=holcircle", 8, 9, 9, 9, 9, 9},
        {"type=def", 255, 9, 9, 9, 9, 9},       {"type=btdefo", 254, 9, 9, 9, 9, 9},
        {"type=btdefi", 253, 9, 9, 9, 9, 9},    {"color=", 9, -1, 9, 9, 9, 9},
        {"color=def", 9, -1, 9, 9, 9, 9},       {"color=btdefo", 9, -2, 9, 9, 9, 9},
        {"color=btdefi", 9, -3, 9, 9, 9, 9},    {"color=nochange", 9, -2, 9, 9, 9, 9},
        {"color=FF0000", 9, 0xFF, 9, 9, 9, 9},  {"dep=", 9, 9, -1, 9, 9, 9},
        {"dep=def", 9, 9, -1, 9, 9, 9},         {"dep=btdefo", 9, 9, -2, 9, 9, 9},
        {"dep=btdefi", 9, 9, -3, 9, 9, 9},      {"dep=5", 9, 9, 5, 9, 9, 9},
        {"rot=", 9, 9, 9, 255, 0, 9},           {"rot=def", 9, 9, 9, 255, 0, 9},
        {"rot=btdefo", 9, 9, 9, 254, 0, 9},     {"rot=btdefi", 9, 9, 9, 253, 0, 9},
        {"rot=7", 9, 9, 9, 0, 7, 9},            {"wait=", 9, 9, 9, 9, 9, -1},
        {"wait=def", 9, 9, 9, 9, 9, -1},        {"wait=btdefo", 9, 9, 9, 9, 9, -2},
        {"wait=btdefi", 9, 9, 9, 9, 9, -3},     {"wait=1", 9, 9, 9, 9, 9, 1},
    };
    // A new transition for each row keeps the rows independent, so a failure points to the one
    // word printed with it.
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        STRANSITION t;
        // Fields the text does not name keep what they held: 9 everywhere.
        t.kind = t.rotcode = 9;
        t.colour = t.strength = t.rotation = t.duration = 9;
        parsetransition(t, c.text, "ctx");
        EXPECT_TRUE(capture.reports.empty()) << c.text;
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.colour, c.colour) << c.text;
        EXPECT_EQ(t.strength, c.strength) << c.text;
        EXPECT_EQ(t.rotcode, c.rotcode) << c.text;
        EXPECT_EQ(t.rotation, c.rotation) << c.text;
        EXPECT_EQ(t.duration, c.duration) << c.text;
    }
}

TEST(ValueParsers, ColoursAndDirections)
{
    // Three different bytes show the swap: FF, 80, 00 are read as red, green, blue and stored as
    // 00, 80, FF from the top.
    EXPECT_EQ(parsetextcolour("FF8000"), 0x000080FF);
    EXPECT_EQ(parsetextcolour("same"), -6);
    EXPECT_EQ(parsetextcolour(""), -1);
    EXPECT_EQ(parsetextcolour("tu"), -4);
    EXPECT_EQ(parsetextcolour("def"), -10);
    EXPECT_EQ(parsecolourvalue(""), -5);
    EXPECT_EQ(parsecolourvalue("nochange"), -2);
    // Eight digits with just the highest of 32 bits set give -1 and not a colour.
    EXPECT_EQ(parsecolour("80000000"), -1);
    EXPECT_EQ(parsecolour("123456"), 0x563412);
    // The zero in front of each digit must survive the swap: 0B, 0D, 0F turn into 0F, 0D, 0B.
    EXPECT_EQ(parsecolour("0B0D0F"), 0x0F0D0B);
    EXPECT_EQ(parsedirection("lu", "ctx"), 30);
    EXPECT_EQ(parsedirection("ru", "ctx"), 42);
    // A number need not be one of the steps of 6 that the words give.
    EXPECT_EQ(parsedirection("7", "ctx"), 7);
    EXPECT_EQ(parsedirection("", "ctx"), -1);
}

TEST(ValueParsers, CheckRestAndCountCheck)
{
    REPORTCAPTURE capture;
    std::string s = "a,b";
    // splitfield takes the pointer by reference and moves it on, so the calls must run in this
    // order on one writable buffer.
    char *cur = s.data();
    splitfield(cur, ",");
    splitfield(cur, ",");
    // Two fields read from two: nothing is missing and nothing is left. It takes one more read,
    // which finds no field, to turn the answer from 0 into -1.
    EXPECT_EQ(checkrest(cur, "ctx"), 0);
    EXPECT_EQ(splitfield(cur, ","), nullptr);
    EXPECT_EQ(checkrest(cur, "ctx"), -1);
    std::string t = "a,b,c";
    cur = t.data();
    splitfield(cur, ",");
    splitfield(cur, ",");
    // The "c" is still unread, so the answer is 1 and the surplus message follows.
    EXPECT_EQ(checkrest(cur, "ctx"), 1);
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"ctxのデータが不足しています。", "ctxのデータが過剰です。不備が有る可能性が有ります。"}));
    capture.clear();
    // warnlevel is shared with other tests, so it is put back below; the checks in between do not
    // abort, so that line is reached.
    uint8_t old = warnlevel;
    warnlevel = 0;
    // Too few is reported even at level 0. Too many stays silent at level 0 and is reported at
    // level 1, and an exact count gives nothing, so the four calls leave two messages.
    countcheck(2, 3, "項目", "ctx");
    countcheck(4, 3, "項目", "ctx");
    warnlevel = 1;
    countcheck(4, 3, "項目", "ctx");
    countcheck(3, 3, "項目", "ctx");
    warnlevel = old;
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：項目が不足しています", "ctx：項目が過剰です"}));
}
// Blanks behind the last field are no surplus.
TEST(ValueParsers, CheckRestPassesTrailingBlanks)
{
    REPORTCAPTURE capture;
    std::string s = "a,b, \t";
    char *cur = s.data();
    splitfield(cur, ",");
    splitfield(cur, ",");
    // After the "b" a blank and a tab are still unread, and they count as nothing.
    EXPECT_EQ(checkrest(cur, "ctx"), 0);
    EXPECT_TRUE(capture.reports.empty());
}


TEST(ValueParsers, Transition)
{
    REPORTCAPTURE capture;
    STRANSITION t;
    // Gives the fields that the text below does not name a known value; the colour must still be
    // -1 afterwards.
    t.setdefault(-1);
    // The outer brackets are dropped, and the comma inside voltex(3,4) does not end the type
    // entry. The wait of 0 is reported and stored as 1.
    parsetransition(t, "(type=voltex(3,4),wait=0)", "ctx");
    EXPECT_EQ(t.kind, 4);
    EXPECT_EQ(t.param1, 3);
    EXPECT_EQ(t.param2, 4);
    EXPECT_EQ(t.duration, 1);
    EXPECT_EQ(t.colour, -1);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctxウェイトに0は指定できません");
    capture.clear();

    // The same object is read into again. A value given as a number sets rotcode to 0, and the
    // words btdefi and btdefo give -3 and -2 where the field is a plain number.
    parsetransition(t, "type=fade,color=0000FF,dep=btdefi,rot=12,wait=btdefo", "ctx");
    EXPECT_EQ(t.kind, 1);
    EXPECT_EQ(t.colour, 0xFF0000);
    EXPECT_EQ(t.strength, -3);
    EXPECT_EQ(t.rotcode, 0);
    EXPECT_EQ(t.rotation, 12);
    EXPECT_EQ(t.duration, -2);
    // The rotation of 12 from the text before must go back to 0 once a word is given, or rotcode
    // and rotation would contradict each other.
    parsetransition(t, "rot=btdefi,type=btdefo", "ctx");
    EXPECT_EQ(t.rotcode, 253);
    EXPECT_EQ(t.rotation, 0);
    EXPECT_EQ(t.kind, 254);
    EXPECT_TRUE(capture.reports.empty());
    // An unknown type falls back to 255, the value of "def"; the kind was 254 before, so the
    // change shows. The unknown key is reported and has no other effect checked here.
    parsetransition(t, "type=spin,foo=1", "ctx");
    EXPECT_EQ(t.kind, 255);
    EXPECT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：タイプ「spin」は定義されていません。",
                                                         "ctx：キー「foo」は定義されていません。"}));
    capture.clear();

    // "+" is a number with the integer reader's default, 0 for each of them: a wait of 0 is
    // reported and stored as 1.
    parsetransition(t, "dep=+,rot=+,wait=+", "ctx");
    EXPECT_EQ(t.strength, 0);
    EXPECT_EQ(t.rotcode, 0);
    EXPECT_EQ(t.rotation, 0);
    EXPECT_EQ(t.duration, 1);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctxウェイトに0は指定できません"});
}

// Gives each test a small game directory with its name tables loaded: types 3 and 5 hold the two
// sides of battlers, 8 the names behind "sk:", 16 the music and 33 the events. An index is the
// position in its list, so Mage, Bat, Fire, field and door are 1.
class Refs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each name in angle brackets starts an event, so ev has index 0 and door index 1.
        game.write("t_info/ev.txt", "<ev>\na;\n<door>\nb;\n");
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {3, {"*(Hero,Mage)", ""}},
                          {5, {"*(Slime,Bat)", ""}},
                          {8, {"*(Cure,Fire)", ""}},
                          {16, {"*(town,field)", ""}},
                          {33, {"/t_info/ev.txt", ""}}});
        REPORTCAPTURE capture;
        // Reads the files written above, so it has to come after them.
        loadconsttable();
        EXPECT_TRUE(capture.reports.empty());
    }
    // The table is shared beyond this fixture; without the clearing these names would stay for
    // tests that run later.
    void TearDown() override { consttable.clear(); }
    TEMPGAME game;
};

TEST_F(Refs, Music)
{
    REPORTCAPTURE capture;
    EXPECT_EQ(parsemusicref("field", "ctx"), 1);
    // A silent reference and an unknown name both give -1; the message is what tells them apart,
    // as the end of this test shows.
    EXPECT_EQ(parsemusicref("*silent", "ctx"), -1);
    EXPECT_EQ(parsemusicref("", "ctx"), -2);
    EXPECT_EQ(parsemusicref("*lose", "ctx"), -13);
    EXPECT_EQ(parsemusicmode("win", "ctx"), 12);
    EXPECT_EQ(parsemusicmode("", "ctx"), 2);
    EXPECT_EQ(parsemusicmode("-30", "ctx"), -30);
    // One field holds the name and, behind a colon, the mode: town is index 0 and "def" as a mode
    // is 5.
    std::string s = "town:def";
    char *cur = s.data();
    SMUSICSET m;
    parsemusicset(m, cur, "ctx");
    EXPECT_EQ(m.music, 0);
    EXPECT_EQ(m.mode, 5);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(parsemusicref("nothing", "ctx"), -1);
    EXPECT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctx：キー「nothing」が見つかりません。"});
}

TEST_F(Refs, EveryMusicWord)
{
    struct CASE {
        const char *text;
        int32_t value;
    };
    REPORTCAPTURE capture;
    // Special words start with a star and give negative values, so they cannot meet a table index,
    // which starts at 0.
    for (const CASE &c : {CASE{"*silent", -1}, CASE{"*nochange", -2}, CASE{"", -2}, CASE{"*def", -5},
                          CASE{"*win", -12}, CASE{"*lose", -13}, CASE{"town", 0}, CASE{"field", 1}})
        EXPECT_EQ(parsemusicref(c.text, "ctx"), c.value) << "music " << c.text;
    // Mode words have no star and give the positive counterparts of the references: 2, 5, 12 and
    // 13. Other numbers pass as they are.
    for (const CASE &c : {CASE{"nochange", 2}, CASE{"", 2}, CASE{"def", 5}, CASE{"win", 12}, CASE{"lose", 13},
                          CASE{"0", 0}, CASE{"7", 7}})
        EXPECT_EQ(parsemusicmode(c.text, "ctx"), c.value) << "mode " << c.text;
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(Refs, Battlers)
{
    REPORTCAPTURE capture;
    // The first element is the side, 0 for the names of type 5 and 1 for those of type 3; the
    // second is the index within that side.
    int16_t r[2];
    parsebattlerref(r, "Bat", "ctx");
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 1);
    parsebattlerref(r, "Mage", "ctx");
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 1);
    // The first enemy and the first member (index 0) are found like any other.
    parsebattlerref(r, "Slime", "ctx");
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    parsebattlerref(r, "Hero", "ctx");
    EXPECT_EQ(r[0], 1);
    EXPECT_EQ(r[1], 0);
    // The word for a reset shows in the side as -2; the second element is not checked for it.
    parsebattlerref(r, "*reset", "ctx");
    EXPECT_EQ(r[0], -2);
    EXPECT_TRUE(capture.reports.empty());
    parsebattlerref(r, "Nobody", "ctx");
    EXPECT_EQ(r[0], -1);
    EXPECT_EQ(r[1], -1);
    // The name is missing from both tables but must be reported once, not once for each table.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_NE(capture.reports[0].text.find("ctx敵or味方指定"), std::string::npos);
    EXPECT_EQ(capture.reports[0].text, "ctx敵or味方指定：キー「Nobody」が見つかりません。");
}

TEST_F(Refs, EventReferences)
{
    REPORTCAPTURE capture;
    SEVREF e;
    // Without "@" the name is a common event, kind 0. The argument "sk:Fire" is replaced by the
    // index of Fire, so the list is 1 and 1.
    parseevref(e, nullptr, "door(1,sk:Fire)", "ctx");
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.args.values(), (std::vector<int64_t>{1, 1}));
    // Empty brackets still make one argument, which takes the default -1.
    parseevref(e, nullptr, "ev()", "ctx");
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(e.args.values(), (std::vector<int64_t>{-1}));
    // "@" turns to the map events, kind 1, whose names come from the list passed in; m2 is its
    // second name.
    parseevref(e, "m1,m2,", "@m2", "ctx");
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.index, 1);
    EXPECT_TRUE(capture.reports.empty());
    SEVREF f;
    f.kind = 0;
    // A null list means that map events are not allowed here. After the message the kind of 0
    // stays, so the name is looked up among the common events, where door is 1.
    parseevref(f, nullptr, "@door", "ctx");
    ASSERT_GE(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctxマップイベントは指定できません");
    EXPECT_EQ(f.kind, 0);
    EXPECT_EQ(f.index, 1);
    capture.clear();
    // An empty list is not the same as a null one: map events are allowed, but no file names them,
    // and the message differs.
    parseevref(f, "", "@door", "ctx");
    ASSERT_GE(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "ctxマップイベントファイルが指定されていません");
    SEVREF g(3, 4);
    // An empty text leaves the kind that the reference already had.
    parseevref(g, nullptr, "", "ctx");
    EXPECT_EQ(g.kind, 3);
    // A lone sign is a plain number: parseint64 with the default -1.
    parseevref(g, nullptr, "door(+,-)", "ctx");
    EXPECT_EQ(g.kind, 0);
    // The "+" gives the default -1, and the "-" turns that default around to 1.
    EXPECT_EQ(g.args.values(), (std::vector<int64_t>{-1, 1}));
    // After the error a reference that already names a map event keeps its kind, and its name
    // is looked up in the absent list: it names nothing.
    SEVREF h(1, 0);
    parseevref(h, nullptr, "@door", "ctx");
    EXPECT_EQ(h.kind, 1);
    EXPECT_EQ(h.index, -1);
}

// A common event is marked used in the tracker of common events; a map event is not. After the
// map-event error a reference of kind 0 names a common event, and that one is marked.
TEST_F(Refs, CommonEventsAreMarkedUsedMapEventsAreNot)
{
    // The tracker is shared, so it is emptied before use and again at the end; inittracker then
    // fills it with the ids of type 33.
    usedevents.clear();
    inittracker(usedevents, 33);
    ASSERT_EQ(usedevents.ids(), (IDS{0, 1}));
    REPORTCAPTURE capture;
    SEVREF e;
    // The map event has index 0 just like the common event of the same name, so marking it by
    // mistake would take the 0 out.
    parseevref(e, "ev,door,", "@ev", "ctx");
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(usedevents.ids(), (IDS{0, 1}));
    parseevref(e, nullptr, "ev", "ctx");
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.index, 0);
    EXPECT_EQ(usedevents.ids(), (IDS{1}));
    EXPECT_TRUE(capture.reports.empty());
    SEVREF f;
    f.kind = 0;
    parseevref(f, nullptr, "@door", "ctx");
    EXPECT_EQ(f.index, 1);
    // The door, index 1, was the last id left, so the tracker is now empty.
    EXPECT_EQ(usedevents.ids(), IDS{});
    usedevents.clear();
}

// Arguments by position: a zero behind the last value is not stored, a zero before a value is;
// numbers in every form, typed references with their sign. An unknown event is reported whole.
TEST_F(Refs, EventArgumentsAndUnknownEvents)
{
    struct CASE {
        const char *text;
        std::vector<int64_t> args;
    };
    // A lone 0 leaves no argument, whereas empty brackets leave a -1. The sign of a typed
    // reference is no plain negation: Fire is 1, but "-sk:Fire" gives -3.
    for (const CASE &c : {CASE{"ev(0)", {}}, CASE{"ev(2,0)", {2}}, CASE{"ev(0,2)", {0, 2}},
                          CASE{"ev(0x10,0b11)", {16, 3}}, CASE{"ev(sk:Fire,-sk:Fire)", {1, -3}},
                          CASE{"ev(-5, 7)", {-5, 7}}}) {
        REPORTCAPTURE capture;
        SEVREF e;
        parseevref(e, nullptr, c.text, "ctx");
        EXPECT_EQ(e.kind, 0) << c.text;
        EXPECT_EQ(e.index, 0) << c.text;
        EXPECT_EQ(e.args.values(), c.args) << c.text;
        EXPECT_TRUE(capture.reports.empty()) << c.text;
    }
    REPORTCAPTURE capture;
    SEVREF e;
    parseevref(e, nullptr, "zz(1)", "ctx");
    EXPECT_EQ(e.index, -1);
    parseevref(e, "m1,", "@zz", "ctx");
    EXPECT_EQ(e.index, -1);
    // The message names the event without its "@" and its arguments, so both calls give the same
    // text.
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：イベント：キー「zz」が見つかりません。",
                                                         "ctx：イベント：キー「zz」が見つかりません。"}));
}


// The positional readers: each converts its next field (cut at the given separators) into the
// member's width; a line with no field left keeps the member and answers false.
TEST_F(Refs, PositionalReaders)
{
    REPORTCAPTURE capture;
    // The semicolon is there for the one call that asks for it as its separator. The other fields
    // are cut at the default one.
    std::string line = "70000, 300, 200, -7, 0.5, Fire, 1/4, 2.5;abcdef, x";
    char *c = line.data();
    int16_t i16 = 0, name = 0, rate = 0;
    int32_t i32 = 0;
    uint8_t byte = 0;
    int8_t sbyte = 0;
    double real = 0;
    // Four characters and the closing NUL, to match the limit of 4 passed to readtext.
    char text[5];
    EXPECT_TRUE(readint16(c, i16, 0, "ctx"));
    // Values too large for the member keep their low bits and are not reported: 70000 gives 4464,
    // 300 gives 44 and 200 as a signed byte gives -56.
    EXPECT_EQ(i16, int16_t(70000 - 65536));
    EXPECT_TRUE(readbyte(c, byte, 0, "ctx"));
    EXPECT_EQ(byte, 300 - 256);
    EXPECT_TRUE(readsbyte(c, sbyte, 0, "ctx"));
    EXPECT_EQ(sbyte, 200 - 256);
    EXPECT_TRUE(readint32(c, i32, 0, "ctx"));
    EXPECT_EQ(i32, -7);
    EXPECT_TRUE(readrate(c, rate, "ctx"));
    // A rate is stored in units of 1/3600, so 0.5 gives 1800.
    EXPECT_EQ(rate, 1800);
    EXPECT_TRUE(readname(c, name, 8, "ctx"));
    EXPECT_EQ(name, 1);
    EXPECT_TRUE(readreal(c, real, "ctx"));
    // A real number may be written as a fraction: 1/4 is 0.25.
    EXPECT_DOUBLE_EQ(real, 0.25);
    EXPECT_TRUE(readreal(c, real, "ctx", ";"));
    EXPECT_DOUBLE_EQ(real, 2.5);
    EXPECT_TRUE(capture.reports.empty());
    // The text is cut to four characters and reported, but the whole field is used up, so the next
    // reader starts at "x".
    EXPECT_TRUE(readtext(c, text, 4, "ctx"));
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctx「abcdef」文字数の限界を超えています"});
    // The "x" is no number, so the default 0 replaces the 4464. The reader still answers true,
    // since there was a field.
    EXPECT_TRUE(readint16(c, i16, 0, "ctx"));
    // The line is used up: every reader keeps its member.
    EXPECT_FALSE(readint16(c, i16, 5, "ctx"));
    EXPECT_FALSE(readint32(c, i32, 5, "ctx"));
    EXPECT_FALSE(readbyte(c, byte, 5, "ctx"));
    EXPECT_FALSE(readsbyte(c, sbyte, 5, "ctx"));
    EXPECT_FALSE(readreal(c, real, "ctx"));
    EXPECT_FALSE(readname(c, name, 8, "ctx"));
    EXPECT_FALSE(readtext(c, text, 4, "ctx"));
    EXPECT_FALSE(readrate(c, rate, "ctx"));
    EXPECT_EQ(i16, 0);
    EXPECT_EQ(i32, -7);
    EXPECT_EQ(byte, 44);
    EXPECT_EQ(sbyte, -56);
    EXPECT_DOUBLE_EQ(real, 2.5);
    EXPECT_EQ(name, 1);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(rate, 1800);
}

} // namespace
