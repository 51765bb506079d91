// Templates, display names, display states and the text pieces, on the demo game converted by
// the converter.
#include <gtest/gtest.h>

#include <string>

#include "converter/script/expr.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "tests/runtime/text/textgame.h"

namespace {

// Checks the text built for messages and menus: filled templates, names with icon tags and ruby,
// display states, required item lists, numbers, play time and whole descriptions. The tests build
// small records with named() or take them from the loaded game, then compare the marked-up strings
// exactly. What the text functions read besides their arguments sits in the globals gamestate and
// gamedb, so a test sets the digit grouping, the dictionary or the play time there before it asks
// for a text.
SNMICEX named(const char *name, int16_t icon, const char *reading = nullptr)
{
    SNMICEX r;
    r.names.add(name);
    if (reading)
        r.names.add(reading);
    r.icon = icon;
    return r;
}

// The digit group size lives in flag word 7. The flags are resized only when there are fewer than
// eight words, so a longer array keeps its length.
void setgroupsize(int n)
{
    if (gamestate.flags.count() < 8)
        gamestate.flags.resize(8);
    gamestate.flags.at(7) = n;
}

class TEXTPIECES : public TEXTGAME {};

} // namespace

TEST_F(TEXTPIECES, FillTemplateTable)
{
    setgroupsize(3);
    // The third name itself holds placeholders, to show in which order the template's steps run.
    // Icon -1 means no icon tag, so only the hero's name brings one.
    SNMICEX hero = named("勇者", 12), slime = named("スライム", -1), sly = named("%[m]と%[s]%[n]", -1);
    struct {
        const char *text;
        const SNMIC *actor, *second;
        int64_t number;
        const char *want;
    } rows[] = {
        {"%[m]は%[n]ゴールド", &hero, nullptr, 1234567, "%o[12]勇者は1,234,567ゴールド"},
        {"%[mn]が%[s]と%[sn]", &hero, &slime, 0, "勇者がスライムとスライム"},
        {"%[m]%[s]%[n]", nullptr, nullptr, -5, "-5"},
        {"置き換えなし", &hero, &slime, 1, "置き換えなし"},
        {"", &hero, &slime, 1, ""},
        // The actor's name goes in first; the later steps fill what it brought along.
        {"%[m]!", &sly, &hero, 42, "%[m]と%o[12]勇者42!"},
        {"%[n]%[n]", nullptr, nullptr, 1000, "1,0001,000"},
    };
    for (auto &r : rows) {
        // A fresh template for each row keeps the actor or number of one row out of the next. Null
        // records fill in as empty text, which leaves just "-5" in the third row.
        MSGTEMPLATE t;
        t.text = r.text;
        t.actor = r.actor;
        t.second = r.second;
        t.number = r.number;
        EXPECT_STREQ(filltemplate(t).c_str(), r.want) << r.text;
    }
    MSGTEMPLATE none;
    EXPECT_STREQ(filltemplate(none).c_str(), "");
    // Group size 0 turns the separators off, so the same 1234567 that gave "1,234,567" above comes
    // out as bare digits.
    setgroupsize(0);
    MSGTEMPLATE plain;
    plain.text = "%[n]";
    plain.number = 1234567;
    EXPECT_STREQ(filltemplate(plain).c_str(), "1234567");
}

TEST_F(TEXTPIECES, GroupSizeNeedsEightFlagWords)
{
    // Seven words end at index 6, so word 7 does not exist and the size must come back as 0
    // instead of being read past the end.
    gamestate.flags.resize(7);
    EXPECT_EQ(groupsize(), 0);
    setgroupsize(4);
    EXPECT_EQ(groupsize(), 4);
    EXPECT_STREQ(numbertext(12345678).c_str(), "1234,5678");
}

TEST_F(TEXTPIECES, NameVariants)
{
    SNMICEX r = named("剣", 3, "けん");
    SNMICEX bare = named("盾", int16_t(0x8000));
    EXPECT_STREQ(icontag(3).c_str(), "%o[3]");
    EXPECT_STREQ(icontag(-1).c_str(), "");
    // Icon 0 is an icon; only the high bit means none.
    EXPECT_STREQ(icontag(0).c_str(), "%o[0]");
    EXPECT_STREQ(icontag(0x7FFF).c_str(), "%o[32767]");
    EXPECT_STREQ(icontag(int16_t(0x8000)).c_str(), "");
    EXPECT_STREQ(displayname(r).c_str(), "%o[3]剣");
    EXPECT_STREQ(displayname(bare).c_str(), "盾");
    EXPECT_STREQ(rubyname(r).c_str(), "%rs剣%rcけん%re");
    EXPECT_STREQ(iconrubyname(r).c_str(), "%o[3]%rs剣%rcけん%re");
    // The index is the kind: name, icon tag, icon with name, ruby name, icon with ruby name.
    const char *kinds[] = {"剣", "%o[3]", "%o[3]剣", "%rs剣%rcけん%re", "%o[3]%rs剣%rcけん%re"};
    for (int k = 0; k <= 4; k++)
        EXPECT_STREQ(namevariant(r, k, 0).c_str(), kinds[k]) << k;
    // A kind outside 0 to 4 gives the plain name at the index in the last argument: 1 is the
    // reading, 2 lies past the end and gives empty text. A negative index gives empty text even
    // for kind 0.
    EXPECT_STREQ(namevariant(r, 9, 1).c_str(), "けん");
    EXPECT_STREQ(namevariant(r, 9, 2).c_str(), "");
    EXPECT_STREQ(namevariant(r, 0, -1).c_str(), "");
    r.text = "100%%";
    SEXPANDENV none;
    // Kinds below 5 go the way of namevariant and leave the record's text alone; kind 5 asks for
    // that text.
    EXPECT_STREQ(recordtext(r, 2, 0, 0, none).c_str(), "%o[3]剣");
    // The record's own text, expanded with the caller's flags (1: "%%" becomes "%") unless
    // flag 2 keeps it as it is.
    EXPECT_STREQ(recordtext(r, 5, 0, 1, none).c_str(), "100%");
    EXPECT_STREQ(recordtext(r, 5, 0, 0, none).c_str(), "100%%");
    // 3 is flags 1 and 2 together, and flag 2 wins: the text stays unexpanded.
    EXPECT_STREQ(recordtext(r, 5, 0, 3, none).c_str(), "100%%");
    EXPECT_STREQ(recordtext(SNMIC(), 5, 0, 1, none).c_str(), "");
    // ... and in the caller's context: its selected value.
    r.text = "%num[s]";
    SEXPANDENV chosen;
    chosen.selected = 42;
    EXPECT_STREQ(recordtext(r, 5, 0, 0, chosen).c_str(), "42");
    // An item's own text named in a message sees the message's context.
    SSTR kept = gamedb.items.at(0)->text;
    // This changes the shared game data, so the old text is kept and put back right after the
    // expansion.
    gamedb.items.at(0)->text = "%num[s]個";
    SSTR out;
    expandmessage(out, "%it[0].com", chosen);
    gamedb.items.at(0)->text = kept;
    EXPECT_STREQ(out.c_str(), "42個");
    // A full-width character counts as two: limit 5 holds two of them (4), and a third would need
    // 6. It is dropped whole, not split, and the icon survives the cut.
    SNMICEX cut = cutname(named("あいうえ", 1), 5);
    EXPECT_STREQ(cut.getname().c_str(), "あい");
    EXPECT_EQ(cut.icon, 1);
}

TEST_F(TEXTPIECES, MoneyNameTakesTheCurrencyMessage)
{
    setgroupsize(3);
    const SNMICEX *m = getsysmsg(55);
    ASSERT_NE(m, nullptr);
    SNMICEX money = moneyname(1234567);
    EXPECT_EQ(money.getname(), (SSTR("1,234,567") + m->getname()));
    EXPECT_EQ(money.icon, m->icon);
}

TEST_F(TEXTPIECES, DisplayStatesByConditionAndDictionary)
{
    // Items keep a dictionary set for this test; skills keep none.
    const int withset = 7, without = 8;
    // Restores the type's dictionary slot when the test leaves its scope, also when an ASSERT
    // returns early. The old value must therefore be stored before the slot is changed.
    struct SLOT {
        SDTPINFO *type;
        int16_t kept;
        ~SLOT() { type->dictslot = kept; }
    };
    ASSERT_NE(gamedb.datatypes.at(withset), nullptr);
    ASSERT_NE(gamedb.datatypes.at(without), nullptr);
    SLOT a{gamedb.datatypes.at(withset), gamedb.datatypes.at(withset)->dictslot};
    SLOT b{gamedb.datatypes.at(without), gamedb.datatypes.at(without)->dictslot};
    b.type->dictslot = -1;
    SNMICEX r = named("物", -1);
    // Compiles the value as the record's condition. The old code is cleared first so that only the
    // new value counts.
    auto condition = [&r](int64_t value) {
        r.equation.clear();
        compileexpr(r.equation, std::to_string(value).c_str(), nullptr, nullptr, "test");
    };
    // Id 4 is in the dictionary and id 5 is not. Conditions 1 and 2 give 3 for a known id or a
    // type without a set, else 1 or 2 themselves; 7 acts like 1. Only the low 16 bits matter:
    // 0x10000 gives 0 and 0x10003 gives 3.
    struct {
        int32_t condition;
        int type, id, state;
    } rows[] = {
        {0, withset, 4, 0},       {0, without, 4, 0},       {3, withset, 5, 3},      {2, withset, 4, 3},
        {2, withset, 5, 2},       {2, without, 5, 3},       {1, withset, 4, 3},      {1, withset, 5, 1},
        {1, without, 5, 3},       {7, withset, 5, 1},       {0x10000, withset, 4, 0}, {0x10003, withset, 5, 3},
    };
    // The dictionary's slot 0 keeps a set like any other slot; the last slot taken stays for what follows.
    for (int16_t slot : {int16_t(0), int16_t(9)}) {
        // The slot comes before addzuk, which is told only the type, so that id 4 lands in the set
        // the rows then look up.
        a.type->dictslot = slot;
        gamestate.addzuk(withset, 4);
        for (auto &row : rows) {
            condition(row.condition);
            EXPECT_EQ(displaystate(r, row.type, row.id), row.state)
                << slot << " " << row.condition << " " << row.type << " " << row.id;
        }
    }
    condition(2);
    // State 2 puts system message 43 in the record's place, state 3 shows the record itself and
    // state 1 gives null.
    EXPECT_EQ(visiblerecord(&r, withset, 5), getsysmsg(43));
    EXPECT_EQ(visiblerecord(&r, withset, 4), &r);
    condition(1);
    EXPECT_EQ(visiblerecord(&r, withset, 5), nullptr);
    EXPECT_EQ(visiblerecord(nullptr, withset, 4), nullptr);
    // No value code at all: the value 0 hides the record.
    r.equation.clear();
    EXPECT_EQ(displaystate(r, withset, 4), 0);
}

TEST_F(TEXTPIECES, RequiredItemsNameTheFirstShortItem)
{
    ASSERT_GE(gamedb.items.count(), 2);
    gamedb.systexts[36] = "%[s]が足りない";
    // Each entry is an item index and a count: two of item 1 are required, against one or five
    // held.
    SSRCSHORTARRAY required{{1, 2}}, held{{1, 1}}, plenty{{1, 5}};
    SSTR out("前");
    // Without a held list the check passes, and a passing check leaves the output untouched.
    EXPECT_TRUE(hasrequireditems(required, nullptr, &out));
    EXPECT_TRUE(hasrequireditems(required, &plenty, &out));
    EXPECT_STREQ(out.c_str(), "前");
    // The output may be null when only the answer is wanted. Otherwise the message is appended on
    // a new line after what is already there.
    EXPECT_FALSE(hasrequireditems(required, &held, nullptr));
    EXPECT_FALSE(hasrequireditems(required, &held, &out));
    EXPECT_EQ(out, SSTR("前\n") + displayname(*gamedb.items.at(1)) + "が足りない");
}

TEST_F(TEXTPIECES, NumberAndLineTexts)
{
    // Must come before the table, since its texts are built while the rows are initialised.
    setgroupsize(3);
    struct {
        SSTR got;
        const char *want;
    } rows[] = {
        {numbertext(100000000), "∞"},
        {numbertext(-100000000), "-∞"},
        {numbertext(99999999), "99,999,999"},
        {numbertext(-1234), "-1,234"},
        {fractiontext(1500, 100000000), "1,500/∞"},
        {anglequote("道具"), "《道具》"},
        {bracketlabel("力", nullptr), "［力］"},
        {bracketlabel("力", "12"), "［力：12］"},
        {colourdelta(3, "x"), "%ctux%cd"},
        {colourdelta(-3, "x"), "%ctdx%cd"},
        {colourdelta(0, "x"), "x%cd"},
    };
    for (auto &r : rows)
        EXPECT_STREQ(r.got.c_str(), r.want);
    SSTR d;
    // Appends to its output, hence the clear before each case. The sign picks the opening tag;
    // zero gets none, yet the closing tag is still written.
    signeddelta(d, 5);
    EXPECT_STREQ(d.c_str(), "%ctu+5%cd");
    d.clear();
    signeddelta(d, -5);
    EXPECT_STREQ(d.c_str(), "%ctd-5%cd");
    d.clear();
    signeddelta(d, 0);
    EXPECT_STREQ(d.c_str(), "0%cd");
    d.clear();
    signeddelta(d, 100000000);
    EXPECT_STREQ(d.c_str(), "%ctu+∞%cd");
    d.clear();
    addheading(d, "見出し");
    EXPECT_STREQ(d.c_str(), "%ct3《見出し》%ct1");
    // No clear here: the output already holds the heading, so the label starts on a new line.
    addlabelvalue(d, "力", "12");
    EXPECT_STREQ(d.c_str(), "%ct3《見出し》%ct1\n%ct3力%ct1 12");
}

TEST_F(TEXTPIECES, PlayTimeTexts)
{
    // A tick is 10 ms: 123456 ticks are 1234 whole seconds, or 20 minutes 34 seconds. Fractions
    // are cut off, not rounded.
    struct {
        uint32_t ticks;
        const char *want;
    } rows[] = {
        {0, "000:00:00"},
        {123456, "000:20:34"},
        {359640000, "999:00:00"},
        // Each unit at its last tick and at the next one: 99 and 100 ticks are 990 and 1,000 ms.
        {99, "000:00:00"},
        {100, "000:00:01"},
        {5999, "000:00:59"},
        {6000, "000:01:00"},
        {359999, "000:59:59"},
        {360000, "001:00:00"},
        {3599999, "009:59:59"},
        {3600000, "010:00:00"},
        // Past what 32-bit milliseconds hold: the hours keep counting.
        {4000000000u, "11111:06:40"},
    };
    char b[32];
    for (auto &r : rows) {
        formatplaytime(b, sizeof b, r.ticks);
        EXPECT_STREQ(b, r.want) << r.ticks;
    }
    // Four bytes hold three characters and the terminator, so the text is cut short but still
    // ended.
    formatplaytime(b, 4, 359640000);
    EXPECT_STREQ(b, "999");
    gamestate.playtime = 359640000;
    EXPECT_STREQ(playtimetext().c_str(), "999:00:00");
}

TEST_F(TEXTPIECES, DescribeNamesAndText)
{
    // Entry 1 of the name lists labels the record's second name, so the list is filled up to index
    // 2 if the game has fewer.
    while (gamedb.namelists.count() < 3)
        *static_cast<SNMICEX *>(gamedb.namelists.atgrow(gamedb.namelists.count())) = named("読み", 2);
    SNMICEX r = named("剣", 3, "けん");
    // Neither this empty name nor the one after it leaves a line in the expected description.
    r.names.add("");
    r.names.add("余り");
    r.text = "あいうえおかきくけこさしすせそ";
    SSTR d, title;
    describe(r, &d, &title);
    EXPECT_STREQ(title.c_str(), "［%o[3]剣］");
    const SNMICEX *heading = getsysmsg(56);
    ASSERT_NE(heading, nullptr);
    // The text has 15 full-width characters and wraps after 12, leaving three for the last line.
    SSTR want = SSTR("%ct3") + displayname(*gamedb.namelists.at(1)) + "%ct1 けん\n%ct3《" + displayname(*heading) +
                "》%ct1\nあいうえおかきくけこさし\nすせそ";
    EXPECT_EQ(d, want);
    // No text: no heading either; no description output: the title alone.
    r.text = "";
    SSTR only;
    adddescription(r, only);
    EXPECT_STREQ(only.c_str(), "");
    // The title still holds the earlier result and comes out the same, so it is replaced, not
    // appended to.
    describenames(r, nullptr, &title);
    EXPECT_STREQ(title.c_str(), "［%o[3]剣］");
    // The text is expanded before it is wrapped.
    r.text = "%tm";
    gamestate.playtime = 359640000;
    adddescription(r, only);
    EXPECT_EQ(only, SSTR("%ct3《") + displayname(*heading) + "》%ct1\n999:00:00");
}
