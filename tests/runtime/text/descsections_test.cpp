// Description sections on the demo game converted by the converter: chances, before-and-after
// values, words of a target range, id lists, resistances with their infinities and condition
// changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "core/data/statblock.h"
#include "core/data/tables.h"
#include "runtime/text/descrates.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "tests/runtime/text/textgame.h"

namespace {

class DESCSECTIONS : public TEXTGAME {
protected:
    void SetUp() override
    {
        TEXTGAME::SetUp();
        std::memcpy(savedlabels, gamedb.base.labels, sizeof savedlabels);
    }
    void TearDown() override { std::memcpy(gamedb.base.labels, savedlabels, sizeof savedlabels); }
    static void label(int offset, const char *text)
    {
        char *l = gamedb.base.labels[(offset - 548) / 25];
        std::memset(l, 0, 25);
        std::strncpy(l, text, 24);
    }
    static bool has(const SSTR &text, const SSTR &part)
    {
        return std::string(text.c_str()).find(part.c_str()) != std::string::npos;
    }
    static SSTR name(const SNMICEX *r) { return r ? displayname(*r) : SSTR(""); }
    char savedlabels[SGAMEDB_C::labelcount][25];
};

} // namespace

TEST_F(DESCSECTIONS, ChanceTexts)
{
    EXPECT_STREQ(chancetext(75, 2).c_str(), "12.5%×2");
    EXPECT_STREQ(chancetext(0, 5).c_str(), "0%");
    EXPECT_STREQ(chancetext(5, 0).c_str(), "0%");
    EXPECT_STREQ(chancetext(600, 1).c_str(), "100.0%×1");
    EXPECT_STREQ(chancetext(1, 3).c_str(), "0.2%×3");
}

TEST_F(DESCSECTIONS, ArrowTexts)
{
    struct {
        int32_t before, after;
        bool always;
        const char *want;
    } rows[] = {
        {0, 30, true, "0 ⇒ 30"}, {0, 30, false, "0 ⇒ 30"}, {12, 12, false, "12"},
        {0, 0, false, ""},       {0, 0, true, "0"},        {5, 100000000, false, "5 ⇒ ∞"},
    };
    for (auto &r : rows) {
        SSTR d;
        arrowtext(d, r.before, r.after, r.always);
        EXPECT_STREQ(d.c_str(), r.want) << r.before << " " << r.after;
    }
}

TEST_F(DESCSECTIONS, WordsBreakOnceTheWholeDescriptionIsLong)
{
    SSTR d;
    addword(d, "ab");
    EXPECT_STREQ(d.c_str(), "ab");
    SSTR thirty(std::string(30, 'x').c_str());
    d = thirty;
    addword(d, "ab");
    EXPECT_EQ(d, thirty + " ab");
    d = thirty;
    addword(d, "abc");
    EXPECT_EQ(d, thirty + "\nabc");
    // The whole description counts, not its last line.
    addword(d, "z");
    EXPECT_EQ(d, thirty + "\nabc\nz");
}

TEST_F(DESCSECTIONS, TargetRangeWords)
{
    const char *texts[] = {"全", "単", "群", "皆", "P3", "P4", "P5", "B6", "B7"};
    for (int k = 0; k < 9; k++)
        label(998 + 25 * k, texts[k]);
    struct {
        uint8_t range;
        const char *want;
    } rows[] = {
        {0x00, "全"},     {0x01, "単"},       {0x02, "群"},      {0x04, "皆"},       {0x08, "P3全"},
        {0x09, "単"},     {0x11, "P4単"},     {0x13, "群"},      {0x22, "P5群"},     {0x24, "皆"},
        {0x30, "P5全"},   {0x40, "B6 全"},    {0x80, "全 B7"},   {0xC9, "B6 単 B7"},
        {0x0A, "群"},     {0x0C, "皆"},       {0x14, "皆"},      {0x18, "P4全"},     {0x28, "P5全"},
        {0x21, "P5単"},   {0x38, "P5全"},     {0x1C, "皆"},      {0x03, "群"},       {0x07, "皆"},
    };
    for (auto &r : rows)
        EXPECT_STREQ(targettext(r.range).c_str(), r.want) << int(r.range);
    EXPECT_STREQ(basetext(548 + 25 * 56).c_str(), "");
    EXPECT_STREQ(basetext(549).c_str(), "");
    EXPECT_STREQ(basetext(998).c_str(), "全");
}

// Every base text a description names, against the demo's base settings.
TEST_F(DESCSECTIONS, BaseTextsAtEveryOffsetTheDescriptionsRead)
{
    struct {
        int offset;
        const char *want;
    } rows[] = {
        {548, "ファイル"}, {573, "Ｌｖ"},   {698, "反撃無視"}, {898, "非売品"}, {923, "所持"},  {973, "装備中"},
        {2586, "ナビ4"},  {2611, "ナビ5"}, {2664, "攻撃"},     {2689, "防御"},  {2744, "命中"}, {2769, "回避"},
        {2824, "貫通"},   {2904, "守備"},  {2992, "逃走"},     {3088, "守銭"},  {2665, ""},     {2714, ""},
    };
    for (auto &r : rows)
        EXPECT_STREQ(basetext(r.offset).c_str(), r.want) << r.offset;
    // A text that fills its 25 bytes without an end is cut to its 24.
    char kept[25];
    std::memcpy(kept, gamedb.base.labels[0], 25);
    std::memset(gamedb.base.labels[0], 'A', 25);
    EXPECT_EQ(basetext(548), SSTR(std::string(24, 'A').c_str()));
    std::memcpy(gamedb.base.labels[0], kept, 25);
}

TEST_F(DESCSECTIONS, IdListShowsMetEntriesUnderAHeading)
{
    ASSERT_GE(gamedb.items.count(), 3);
    SDTPINFO *items = gamedb.datatypes.at(7);
    ASSERT_NE(items, nullptr);
    int16_t kept = items->dictslot;
    items->dictslot = 9;
    gamestate.addzuk(7, 0);
    gamestate.addzuk(7, 1);
    SSTR d("前");
    idlisttext(d, gamedb.items, "品", SINDEXARRAY{0, 2}, 7);
    EXPECT_EQ(d, SSTR("前\n%ct3《品》%ct1\n") + gamedb.items.at(0)->getname());
    SSTR none;
    idlisttext(none, gamedb.items, "品", SINDEXARRAY{2}, 7);
    EXPECT_STREQ(none.c_str(), "");
    items->dictslot = kept;
}

TEST_F(DESCSECTIONS, ResistanceDifferencesWithInfinities)
{
    ASSERT_GE(gamedb.conds.count(), 2);
    label(598, "耐性");
    label(623, "攻撃");
    SSTR c0 = name(gamedb.conds.at(0)), c1 = name(gamedb.conds.at(1));
    SSRCSHORTARRAY newt{{0, 10000}, {1, 5}}, oldt{{0, 50}, {1, 5}};
    SSTR d;
    resisttext(d, &newt, &oldt, nullptr, nullptr, 10, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + c0 + "耐性%ct1 %ctu+∞%cd");
    // With the battler's own table its value comes first.
    SSRCSHORTARRAY current{{0, 20}};
    d.clear();
    resisttext(d, &newt, &oldt, &current, nullptr, 10, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + c0 + "耐性%ct1 20%ctu+∞%cd");
    // Heading, no suffix; falling from infinity and a plain difference.
    SSRCSHORTARRAY high{{0, 10000}, {1, 30}}, low{{0, 20}, {1, -10000}};
    d = "前";
    resisttext(d, &low, &high, nullptr, nullptr, 10, DESC_HEADING, 0);
    EXPECT_EQ(d, SSTR("前\n%ct3《") + name(getsysmsg(59)) + "》%ct1\n%ct3" + c0 + "%ct1 %ctd-∞%cd\n%ct3" + c1 +
                     "%ct1 %ctd-∞%cd");
    d.clear();
    SSRCSHORTARRAY neg{{1, -10000}}, back{{1, 0}};
    resisttext(d, &back, &neg, nullptr, nullptr, 10, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + c1 + "耐性%ct1 %ctu+∞%cd");
    d.clear();
    SSRCSHORTARRAY a{{1, 10}}, b{{1, 25}};
    resisttext(d, &b, &a, nullptr, nullptr, 10, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + c1 + "耐性%ct1 %ctu+15%cd");
    // No difference: no line.
    d.clear();
    resisttext(d, &a, &a, nullptr, nullptr, 10, DESC_HEADING, 0);
    EXPECT_STREQ(d.c_str(), "");
    // An absent table counts as 0 in every entry: only the old table's value goes, and an entry
    // that is 0 there too makes no line; the same with the old table absent.
    SSRCSHORTARRAY only{{1, 5}};
    d.clear();
    resisttext(d, nullptr, &only, nullptr, nullptr, 10, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + c1 + "耐性%ct1 %ctd-5%cd");
    d.clear();
    resisttext(d, &only, nullptr, nullptr, nullptr, 10, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + c1 + "耐性%ct1 %ctu+5%cd");
}

// Entries shown only once met: a resistance line needs its entry in the dictionary of its own data
// type (conditions 10, elements 11), not in another type's.
TEST_F(DESCSECTIONS, ResistanceLinesNeedTheirOwnTypesDictionary)
{
    ASSERT_GE(gamedb.conds.count(), 1);
    ASSERT_GE(gamedb.elements.count(), 1);
    label(598, "耐性");
    SSTR c0 = name(gamedb.conds.at(0)), e0 = name(gamedb.elements.at(0));
    auto savedcondition = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 1; };
    int16_t kept[3];
    for (int t : {9, 10, 11}) {
        ASSERT_NE(gamedb.datatypes.at(t), nullptr) << t;
        kept[t - 9] = gamedb.datatypes.at(t)->dictslot;
        gamedb.datatypes.at(t)->dictslot = int16_t(30 + t);
    }
    SSRCSHORTARRAY newt{{0, 5}};
    const struct {
        int type; // the dictionary entry 0 is put in, -1 none
        const char *conds, *elements;
    } rows[] = {
        {-1, "", ""}, {9, "", ""}, {10, "c", ""}, {11, "", "e"},
    };
    for (const auto &r : rows) {
        gamestate.reset();
        if (r.type >= 0)
            gamestate.addzuk(r.type, 0);
        SSTR c, e;
        resisttext(c, &newt, nullptr, nullptr, nullptr, 10, 0, 0);
        resisttext(e, &newt, nullptr, nullptr, nullptr, 11, 0, 0);
        EXPECT_EQ(c, *r.conds ? SSTR("%ct3") + c0 + "耐性%ct1 %ctu+5%cd" : SSTR()) << r.type;
        EXPECT_EQ(e, *r.elements ? SSTR("%ct3") + e0 + "耐性%ct1 %ctu+5%cd" : SSTR()) << r.type;
    }
    for (int t : {9, 10, 11})
        gamedb.datatypes.at(t)->dictslot = kept[t - 9];
    displaycondition = savedcondition;
}


// Differences at the bounds of the infinities: 10000 or more is plus infinity, below -9999
// minus infinity; crossing into or out of one is an infinite change, any other change (also
// between two values on the same side) its plain amount.
TEST_F(DESCSECTIONS, ResistanceDifferencesAtTheInfinityBounds)
{
    ASSERT_GE(gamedb.conds.count(), 2);
    gamestate.flags.set(7, 3);
    label(598, "耐性");
    SSTR line = SSTR("%ct3") + name(gamedb.conds.at(1)) + "耐性%ct1 ";
    struct ROW {
        int16_t oldvalue, newvalue;
        const char *delta; // "" for no line
    } rows[] = {
        {50, 9999, "%ctu+9,949%cd"},     {50, 10000, "%ctu+∞%cd"},       {9999, 10000, "%ctu+∞%cd"},
        {10000, 10000, ""},              {10000, 12000, "%ctu+2,000%cd"}, {10000, 9999, "%ctd-∞%cd"},
        {9999, 9998, "%ctd-1%cd"},       {0, -9999, "%ctd-9,999%cd"},    {0, -10000, "%ctd-∞%cd"},
        {-9999, -10000, "%ctd-∞%cd"},    {-10000, -12000, "%ctd-2,000%cd"}, {-10000, -9999, "%ctu+∞%cd"},
        {-9999, -9998, "%ctu+1%cd"},     {-10000, 10000, "%ctu+∞%cd"},   {10000, -10000, "%ctd-∞%cd"},
    };
    for (const ROW &r : rows) {
        SSRCSHORTARRAY oldt{{1, r.oldvalue}}, newt{{1, r.newvalue}};
        SSTR d;
        resisttext(d, &newt, &oldt, nullptr, nullptr, 10, 0, 0);
        EXPECT_STREQ(d.c_str(), (*r.delta ? line + r.delta : SSTR("")).c_str()) << r.oldvalue << " to " << r.newvalue;
    }
}

TEST_F(DESCSECTIONS, ResistanceValuesAndElements)
{
    ASSERT_GE(gamedb.elements.count(), 1);
    label(598, "耐性");
    label(623, "攻撃");
    SSTR e0 = name(gamedb.elements.at(0));
    SSRCSHORTARRAY newt{{0, 30}}, computed{{0, 45}};
    SSTR d;
    resisttext(d, &newt, nullptr, nullptr, nullptr, 11, DESC_VALUES, 1);
    EXPECT_EQ(d, SSTR("%ct3") + e0 + "攻撃%ct1 30");
    d.clear();
    resisttext(d, &newt, nullptr, nullptr, &computed, 11, DESC_VALUES, 0);
    EXPECT_EQ(d, SSTR("%ct3") + e0 + "耐性%ct1 30 ⇒ 45");
    d.clear();
    resisttext(d, &newt, nullptr, nullptr, &computed, 11, DESC_VALUES | DESC_HEADING, 1);
    EXPECT_EQ(d, SSTR("%ct3《") + name(getsysmsg(61)) + "》%ct1\n%ct3" + e0 + "%ct1 30 ⇒ 45");
    // Value mode needs a new table.
    d.clear();
    resisttext(d, nullptr, &newt, nullptr, &computed, 11, DESC_VALUES, 0);
    EXPECT_STREQ(d.c_str(), "");
    // Hidden entries give no line: an empty value code has the value 0.
    SEQUATION kept = gamedb.elements.at(0)->equation;
    gamedb.elements.at(0)->equation.clear();
    resisttext(d, &newt, nullptr, nullptr, nullptr, 11, DESC_VALUES, 0);
    gamedb.elements.at(0)->equation = kept;
    EXPECT_STREQ(d.c_str(), "");
}

// The stat block's three resistance sections, each from its own table with its own entries and
// heading, in this order: conditions, element resistances, attack elements.
TEST_F(DESCSECTIONS, StatBlockResistanceSectionsInOrder)
{
    ASSERT_GE(gamedb.conds.count(), 1);
    ASSERT_GE(gamedb.elements.count(), 1);
    SSTR c0 = name(gamedb.conds.at(0)), e0 = name(gamedb.elements.at(0));
    SJSKSTAT block;
    block.condtable.set(0, 5);
    block.elemtable.set(0, 6);
    block.elemtable2.set(0, 7);
    SSTR d;
    stattext(d, nullptr, &block, -1, nullptr, DESC_HEADING);
    EXPECT_EQ(d, SSTR("%ct3《") + name(getsysmsg(59)) + "》%ct1\n%ct3" + c0 + "%ct1 %ctu+5%cd\n%ct3《" +
                     name(getsysmsg(60)) + "》%ct1\n%ct3" + e0 + "%ct1 %ctu+6%cd\n%ct3《" + name(getsysmsg(61)) +
                     "》%ct1\n%ct3" + e0 + "%ct1 %ctu+7%cd");
}

// With a battler, a stat shows its value under the rules (the demo's attack stops at 999) and a
// changed resistance shows the battler's own value before the change.
TEST_F(DESCSECTIONS, BattlerValuesInComparisonsAndLists)
{
    label(598, "耐性");
    ASSERT_GE(gamedb.conds.count(), 2);
    SSTR atk = name(gamedb.stats.at(2)), c1 = name(gamedb.conds.at(1));
    CBCHARA b;
    b.current.main.set(2, 1500);
    b.current.condtable.set(1, 20);
    SJSKSTAT block;
    block.main.set(2, 5);
    block.condtable.set(1, 30);
    SSTR d;
    stattext(d, nullptr, &block, -1, &b, 0);
    EXPECT_TRUE(has(d, SSTR("%ct3") + atk + "%ct1 999%ctu+5%cd")) << d.c_str();
    EXPECT_TRUE(has(d, SSTR("%ct3") + c1 + "耐性%ct1 20%ctu+30%cd")) << d.c_str();
    // The battler's own block as a value list.
    d.clear();
    stattext(d, nullptr, &b.current, -2, &b, DESC_VALUES);
    EXPECT_TRUE(has(d, SSTR("%ct3") + atk + "%ct1 1500 ⇒ 999")) << d.c_str();
    // Each resistance list of the value list shows the battler's own table of its kind.
    ASSERT_GE(gamedb.elements.count(), 1);
    SSTR e0 = name(gamedb.elements.at(0));
    label(598, "耐性");
    label(623, "攻撃");
    b.current.elemtable.set(0, 30);
    b.current.elemtable2.set(0, 40);
    d.clear();
    stattext(d, nullptr, &b.current, -2, &b, DESC_VALUES);
    EXPECT_TRUE(has(d, SSTR("%ct3") + c1 + "耐性%ct1 20\n")) << d.c_str();
    EXPECT_TRUE(has(d, SSTR("%ct3") + e0 + "耐性%ct1 30\n")) << d.c_str();
    EXPECT_TRUE(has(d, SSTR("%ct3") + e0 + "攻撃%ct1 40")) << d.c_str();
    EXPECT_FALSE(has(d, "⇒ 20")) << d.c_str();
    EXPECT_FALSE(has(d, "30 ⇒")) << d.c_str();
    EXPECT_FALSE(has(d, "40 ⇒")) << d.c_str();
}

// A comparison with a battler puts the battler's own value of each table before the change:
// its element resistance before an element resistance, its attack element before an attack
// element.
TEST_F(DESCSECTIONS, ComparisonShowsTheBattlersOwnTableOfEachKind)
{
    ASSERT_GE(gamedb.elements.count(), 1);
    label(598, "耐性");
    label(623, "攻撃");
    SSTR e0 = name(gamedb.elements.at(0));
    CBCHARA b;
    b.current.elemtable.set(0, 30);
    b.current.elemtable2.set(0, 40);
    SJSKSTAT block;
    block.elemtable.set(0, 5);
    block.elemtable2.set(0, 6);
    SSTR d;
    stattext(d, nullptr, &block, -1, &b, 0);
    EXPECT_TRUE(has(d, SSTR("%ct3") + e0 + "耐性%ct1 30%ctu+5%cd\n")) << d.c_str();
    EXPECT_TRUE(has(d, SSTR("%ct3") + e0 + "攻撃%ct1 40%ctu+6%cd")) << d.c_str();
}

TEST_F(DESCSECTIONS, ConditionChanges)
{
    ASSERT_GE(gamedb.conds.count(), 2);
    SSTR c0 = name(gamedb.conds.at(0)), c1 = name(gamedb.conds.at(1));
    SSTR label = getsysmsg(62)->getname(), heading = name(getsysmsg(62));
    SSRCSHORTARRAY oldt{{0, 1}, {5000, 0}}, newt{{1, 2}, {0, 0}};
    SSTR d;
    condchangestext(d, &oldt, &newt, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + label + "%ct1 %ctd-" + c0 + "%cd\n%ct3" + label + "%ct1 %ctu+" + c1 + "%cd");
    d.clear();
    condchangestext(d, &oldt, &newt, 0, DESC_HEADING | DESC_VALUES);
    EXPECT_EQ(d, SSTR("%ct3《") + heading + "》%ct1\n" + c0 + "\n" + c1);
    // Listed as the dictionary allows with mode -2.
    SEQUATION kept0 = gamedb.conds.at(0)->equation, kept1 = gamedb.conds.at(1)->equation;
    gamedb.conds.at(0)->equation.clear();
    gamedb.conds.at(1)->equation.clear();
    d.clear();
    condchangestext(d, &oldt, &newt, -2, 0);
    gamedb.conds.at(0)->equation = kept0;
    gamedb.conds.at(1)->equation = kept1;
    EXPECT_STREQ(d.c_str(), "");
    condchangestext(d, &oldt, &oldt, 0, DESC_HEADING);
    EXPECT_STREQ(d.c_str(), "");
    // An absent table counts as 0 for every id of the other.
    d.clear();
    condchangestext(d, nullptr, &newt, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + label + "%ct1 %ctu+" + c1 + "%cd");
    d.clear();
    condchangestext(d, &oldt, nullptr, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + label + "%ct1 %ctd-" + c0 + "%cd");
}

// Skill lists are compared by their counts; an enemy's description (mode -2) keeps hidden
// skills out.
TEST_F(DESCSECTIONS, SkillChangesByCountAndVisibility)
{
    ASSERT_GE(gamedb.skills.count(), 2);
    SSTR s0 = name(gamedb.skills.at(0)), s1 = name(gamedb.skills.at(1));
    SSTR label = gamedb.datatype(8)->getname();
    SJSKILLLIST oldl, newl;
    SSKILLUSE e;
    e.skill = 0, e.count = 1;
    oldl.add(e);
    e.count = 2;
    newl.add(e);
    e.skill = 1, e.count = 1;
    oldl.add(e);
    newl.add(e);
    SSTR d;
    skillchangestext(d, &oldl, &newl, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + label + "%ct1 %ctu+" + s0 + "%cd");
    d.clear();
    skillchangestext(d, &newl, &oldl, 0, DESC_HEADING | DESC_VALUES);
    EXPECT_EQ(d, SSTR("%ct3《") + name(gamedb.datatype(8)) + "》%ct1\n" + s0);
    SEQUATION kept = gamedb.skills.at(0)->equation;
    gamedb.skills.at(0)->equation.clear();
    d.clear();
    skillchangestext(d, &oldl, &newl, -2, 0);
    SSTR shown;
    skillchangestext(shown, &oldl, &newl, 0, 0);
    gamedb.skills.at(0)->equation = kept;
    EXPECT_STREQ(d.c_str(), "");
    EXPECT_TRUE(shown.notempty());
    // An absent list counts as 0 for every skill of the other.
    d.clear();
    skillchangestext(d, nullptr, &oldl, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + label + "%ct1 %ctu+" + s0 + "%cd\n%ct3" + label + "%ct1 %ctu+" + s1 + "%cd");
    d.clear();
    skillchangestext(d, &oldl, nullptr, 0, 0);
    EXPECT_EQ(d, SSTR("%ct3") + label + "%ct1 %ctd-" + s0 + "%cd\n%ct3" + label + "%ct1 %ctd-" + s1 + "%cd");
}

// An enemy's changes (mode -2) list a condition or a skill only once it is in the dictionary of
// its own data type (conditions 10, skills 8), not in a neighbouring type's.
TEST_F(DESCSECTIONS, ChangeLinesOfModeMinusTwoNeedTheirOwnTypesDictionary)
{
    ASSERT_GE(gamedb.conds.count(), 1);
    ASSERT_GE(gamedb.skills.count(), 1);
    SSTR c0 = name(gamedb.conds.at(0)), s0 = name(gamedb.skills.at(0));
    SSTR clabel = getsysmsg(62)->getname(), slabel = gamedb.datatype(8)->getname();
    auto savedcondition = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 1; };
    int16_t kept[5];
    for (int t = 7; t <= 11; t++) {
        ASSERT_NE(gamedb.datatypes.at(t), nullptr) << t;
        kept[t - 7] = gamedb.datatypes.at(t)->dictslot;
        gamedb.datatypes.at(t)->dictslot = int16_t(30 + t);
    }
    SSRCSHORTARRAY newt{{0, 1}};
    SJSKILLLIST newl;
    SSKILLUSE e;
    e.skill = 0, e.count = 1;
    newl.add(e);
    const struct {
        int type; // the dictionary entry 0 is put in, -1 none
        bool cond, skill;
    } rows[] = {{-1, false, false}, {7, false, false}, {8, false, true},
                {9, false, false},  {10, true, false}, {11, false, false}};
    for (const auto &r : rows) {
        gamestate.reset();
        if (r.type >= 0)
            gamestate.addzuk(r.type, 0);
        SSTR c, s;
        condchangestext(c, nullptr, &newt, -2, 0);
        skillchangestext(s, nullptr, &newl, -2, 0);
        EXPECT_EQ(c, r.cond ? SSTR("%ct3") + clabel + "%ct1 %ctu+" + c0 + "%cd" : SSTR()) << r.type;
        EXPECT_EQ(s, r.skill ? SSTR("%ct3") + slabel + "%ct1 %ctu+" + s0 + "%cd" : SSTR()) << r.type;
    }
    for (int t = 7; t <= 11; t++)
        gamedb.datatypes.at(t)->dictslot = kept[t - 7];
    displaycondition = savedcondition;
}

TEST_F(DESCSECTIONS, CampHeading)
{
    EXPECT_STREQ(headingtext("道具", "本文").c_str(), "%ct3【道具】%ct1\n本文");
}

TEST_F(DESCSECTIONS, BonusParts)
{
    label(848, "攻");
    label(873, "魔");
    EXPECT_STREQ(bonustext(10, 0, 0).c_str(), "10");
    EXPECT_STREQ(bonustext(0, 0, 0).c_str(), "");
    EXPECT_STREQ(bonustext(0, 1800, 0).c_str(), "攻×50%");
    EXPECT_STREQ(bonustext(-5, 1800, 3600).c_str(), "-5+攻×50%+魔×100%");
    EXPECT_STREQ(bonustext(0, 0, 900).c_str(), "魔×25%");
}

TEST_F(DESCSECTIONS, TransferLines)
{
    ASSERT_GE(gamedb.cdps.count(), 2);
    SSTR p0 = gamedb.cdps.at(0)->getname(), p1 = gamedb.cdps.at(1)->getname();
    SFLATARRAY<SRECOIL> list;
    SRECOIL a, b;
    a.cdp2 = 0;
    a.value = 1800;
    b.cdp1 = 0;
    b.cdp2 = 1;
    b.value = 900;
    list.items = {a, b};
    SSTR d("前");
    EXPECT_EQ(transfertext(list, d, 1), 2);
    SSTR give = name(getsysmsg(84)), take = name(getsysmsg(83));
    EXPECT_EQ(d, SSTR("前\n%ct3") + give + "(" + p0 + ")%ct1 50%\n%ct3" + give + "(" + p0 + "⇒" + p1 + ")%ct1 25%");
    d.clear();
    list.items = {b};
    EXPECT_EQ(transfertext(list, d, 0), 1);
    EXPECT_EQ(d, SSTR("%ct3") + take + "(" + p0 + "⇒" + p1 + ")%ct1 25%");
    list.items.clear();
    EXPECT_EQ(transfertext(list, d, 0), 0);
}

// The stat heading notes the base level only for a growing block compared without a level.
TEST_F(DESCSECTIONS, StatHeadingNotesTheBaseLevelOnlyWithoutALevel)
{
    ASSERT_GE(gamedb.stats.count(), 1);
    label(573, "Lv");
    struct ROW {
        int level;
        double rate;
        int flags;
        bool noted;
    } rows[] = {
        {-1, 1.5, DESC_HEADING, true},   {-2, 1.5, DESC_HEADING, true},
        {0, 1.5, DESC_HEADING, false},   {5, 1.5, DESC_HEADING, false},
        {-1, 0, DESC_HEADING, false},    {-1, 1.5, DESC_HEADING | DESC_VALUES, false},
        {-1, 1.5, 0, false},
    };
    for (const ROW &r : rows) {
        SJSKSTAT block;
        block.main.resize(1);
        block.main.at(0) = 7;
        block.statc.setreal(SJSKSTAT_C::LEVELRATE, r.rate);
        block.statc.set16(SJSKSTAT_C::LEVELA, 10);
        SSTR d;
        stattext(d, nullptr, &block, r.level, nullptr, r.flags);
        EXPECT_EQ(has(d, "(at Lv10)"), r.noted) << r.level << " " << r.rate << " " << r.flags << ": " << d.c_str();
        if (r.noted) {
            EXPECT_TRUE(has(d, SSTR("%ct3《") + name(gamedb.datatypes.at(12)) + "(at Lv10)》%ct1")) << d.c_str();
        }
    }
}

// A block that opens slot types lists each type whose entry has all three bits, equipment first.
TEST_F(DESCSECTIONS, SlotPermissionsOfANewBlock)
{
    ASSERT_GE(gamedb.eqtypes.count(), 2);
    ASSERT_GE(gamedb.jobtypes.count(), 1);
    label(648, "可");
    SJSKSTAT block;
    block.eqtflags.setvalue(0, 7);
    block.eqtflags.setvalue(1, 3);
    block.jbtflags.setvalue(0, 15);
    SSTR d;
    stattext(d, nullptr, &block, -1, nullptr, DESC_HEADING);
    EXPECT_EQ(d, SSTR("%ct3《") + name(getsysmsg(63)) + "》%ct1\n%ct3" + name(gamedb.eqtypes.at(0)) + "%ct1 可\n%ct3" +
                     name(gamedb.jobtypes.at(0)) + "%ct1 可");
    // A value list shows no permissions.
    d.clear();
    stattext(d, nullptr, &block, -1, nullptr, DESC_VALUES | DESC_HEADING);
    EXPECT_FALSE(has(d, "可"));
    // The ids read run from 0 to the number of entries less one: a list of one entry for type 1
    // reads type 0 only, and two entries reach type 1.
    SJSKSTAT one;
    one.eqtflags.setvalue(1, 7);
    d.clear();
    stattext(d, nullptr, &one, -1, nullptr, DESC_HEADING);
    EXPECT_FALSE(has(d, "可")) << d.c_str();
    one.eqtflags.setvalue(0, 1);
    d.clear();
    stattext(d, nullptr, &one, -1, nullptr, DESC_HEADING);
    EXPECT_EQ(d, SSTR("%ct3《") + name(getsysmsg(63)) + "》%ct1\n%ct3" + name(gamedb.eqtypes.at(1)) + "%ct1 可");
}

// Table values at the bounds of the infinities as a value list shows them: the block's value, the
// value shown beside it, and the battler's own value before a change; 10000 and more is plus
// infinity, below -9999 minus infinity.
TEST_F(DESCSECTIONS, ResistanceValuesAtTheInfinityBounds)
{
    ASSERT_GE(gamedb.conds.count(), 2);
    gamestate.flags.set(7, 3);
    label(598, "耐性");
    SSTR line = SSTR("%ct3") + name(gamedb.conds.at(1)) + "耐性%ct1 ";
    const struct {
        int16_t value;
        const char *shown;
    } rows[] = {
        {9999, "9,999"}, {10000, "∞"}, {12000, "∞"}, {-9999, "-9,999"}, {-10000, "-∞"}, {-12000, "-∞"}, {1, "1"},
    };
    for (const auto &r : rows) {
        SSRCSHORTARRAY table{{1, r.value}}, five{{1, 5}}, six{{1, 6}};
        SSTR d;
        resisttext(d, &table, nullptr, nullptr, nullptr, 10, DESC_VALUES, 0);
        EXPECT_EQ(d, line + r.shown) << r.value;
        d.clear();
        resisttext(d, &five, nullptr, nullptr, &table, 10, DESC_VALUES, 0);
        EXPECT_EQ(d, line + "5 ⇒ " + r.shown) << r.value;
        d.clear();
        resisttext(d, &six, &five, &table, nullptr, 10, 0, 0);
        EXPECT_EQ(d, line + r.shown + "%ctu+1%cd") << r.value;
    }
}

// A slot type is opened only by an entry holding all three of bits 0, 1 and 2, of equipment slot
// types and of job slot types alike; any two of them or one alone open nothing.
TEST_F(DESCSECTIONS, SlotPermissionNeedsAllThreeBits)
{
    ASSERT_GE(gamedb.eqtypes.count(), 1);
    ASSERT_GE(gamedb.jobtypes.count(), 1);
    label(648, "可");
    const struct {
        int32_t flags;
        bool open;
    } rows[] = {
        {1, false}, {2, false}, {4, false}, {3, false}, {5, false}, {6, false},
        {8, false}, {7, true},  {15, true}, {-1, true},
    };
    for (const auto &r : rows) {
        SJSKSTAT equipment, jobs;
        equipment.eqtflags.setvalue(0, r.flags);
        jobs.jbtflags.setvalue(0, r.flags);
        SSTR e, j;
        stattext(e, nullptr, &equipment, -1, nullptr, 0);
        stattext(j, nullptr, &jobs, -1, nullptr, 0);
        EXPECT_EQ(e, r.open ? SSTR("%ct3") + name(gamedb.eqtypes.at(0)) + "%ct1 可" : SSTR("")) << r.flags;
        EXPECT_EQ(j, r.open ? SSTR("%ct3") + name(gamedb.jobtypes.at(0)) + "%ct1 可" : SSTR("")) << r.flags;
    }
}

// A value list of another block with a battler puts beside each resistance value of the block the
// battler's own value of that kind: its condition resistance, its element resistance and its
// attack element.
TEST_F(DESCSECTIONS, ValueListShowsTheBattlersTableOfEachKindBesideTheBlocks)
{
    ASSERT_GE(gamedb.conds.count(), 2);
    ASSERT_GE(gamedb.elements.count(), 1);
    label(598, "耐性");
    label(623, "攻撃");
    SSTR c1 = name(gamedb.conds.at(1)), e0 = name(gamedb.elements.at(0));
    CBCHARA b;
    b.current.condtable.set(1, 20);
    b.current.elemtable.set(0, 30);
    b.current.elemtable2.set(0, 40);
    SJSKSTAT block;
    block.condtable.set(1, 25);
    block.elemtable.set(0, 35);
    block.elemtable2.set(0, 45);
    SSTR d;
    stattext(d, nullptr, &block, -2, &b, DESC_VALUES);
    EXPECT_TRUE(has(d, SSTR("%ct3") + c1 + "耐性%ct1 25 ⇒ 20\n")) << d.c_str();
    EXPECT_TRUE(has(d, SSTR("%ct3") + e0 + "耐性%ct1 35 ⇒ 30\n")) << d.c_str();
    EXPECT_TRUE(has(d, SSTR("%ct3") + e0 + "攻撃%ct1 45 ⇒ 40")) << d.c_str();
}

// Stats shown only once met: a stat line needs its stat in the dictionary of the stats' own data
// type (12), not in a neighbouring type's.
TEST_F(DESCSECTIONS, StatLinesNeedTheStatsOwnDictionary)
{
    ASSERT_GE(gamedb.stats.count(), 1);
    SSTR s0 = name(gamedb.stats.at(0));
    auto savedcondition = displaycondition;
    displaycondition = [](const SNMICEX &) -> int32_t { return 1; };
    int16_t kept[3];
    for (int t : {11, 12, 13}) {
        ASSERT_NE(gamedb.datatypes.at(t), nullptr) << t;
        kept[t - 11] = gamedb.datatypes.at(t)->dictslot;
        gamedb.datatypes.at(t)->dictslot = int16_t(30 + t);
    }
    SJSKSTAT block;
    block.main.resize(1);
    block.main.at(0) = 7;
    const struct {
        int type; // the dictionary stat 0 is put in, -1 none
        bool shown;
    } rows[] = {{-1, false}, {11, false}, {12, true}, {13, false}};
    for (const auto &r : rows) {
        gamestate.reset();
        if (r.type >= 0)
            gamestate.addzuk(r.type, 0);
        SSTR d;
        stattext(d, nullptr, &block, -1, nullptr, DESC_VALUES);
        EXPECT_EQ(d, r.shown ? SSTR("%ct3") + s0 + "%ct1 7" : SSTR()) << r.type;
    }
    for (int t : {11, 12, 13})
        gamedb.datatypes.at(t)->dictslot = kept[t - 11];
    displaycondition = savedcondition;
}
