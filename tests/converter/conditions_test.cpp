// Status conditions: the condition line into its record, passive effects and their rulings,
// and the condition list read back through the record classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/conditions.h"
#include "converter/effectspec.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/base/report.h"
#include "core/data/infoclasses.h"
#include "infolistfixture.h"
#include "tests/support/longlists.h"

namespace {

class Conditions : public INFOLISTTEST {};

const char *GOODLINE =
    "psn, Poison, , star, idle:3, cast, , 2, mah|nsav, ((ctr, al1, 1, , , fire, 300, flame:2)), 5, mp:7, (1.5, 2), "
    "(sleep), (flame:2), (frost), 0.5, ev0(1), 10, -5, , hp:0.25-0.5, (bad), 4((sleep:2,stun)), (poison(sleep)), "
    "30:2, :5, , inf, (both), 9, , Poisoned";

std::string badline()
{
    std::string line = "slp, Sleep, , , zz:4";
    for (int i = 0; i < 26; i++)
        line += ",";
    return line + ",,Asleep";
}

TEST_F(Conditions, ListLinesIntoRecordsAndBackThroughTheLayout)
{
    twostats();
    game.write("t_info/cond.txt", std::string(GOODLINE) + "\n" + badline() + "\n, , ,\n");
    REPORTCAPTURE capture;
    SCONDINFOARRAY list;
    ASSERT_TRUE(loadlist(list, "t_info/cond.txt", 0, loadcondition));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"t_info/cond.txt「slp」：キー「zz」が見つかりません。"}));
    EXPECT_TRUE(std::find(usedskills.ids().begin(), usedskills.ids().end(), 0) == usedskills.ids().end());

    GOLD w;
    w.i16(3);
    named(w, "Poison", 1, "Poisoned", "-1");
    w.i16(0).u8(3).u8(0).i16(1).u8(0).u8(0).i16(-1).u8(0xFF).u8(0); // forced actions
    w.u8(2).zeros(3).i32(0x104).i16(1).zeros(2).i32(7).i16(5);      // 12 to 29
    w.i16(10).i16(0).i16(60).i16(1800).zeros(2);                      // timings, rate
    w.i16(0).zeros(2).i32(1800).i32(900);                             // point range
    w.i16(4).i16(30).i16(600).i16(600).i16(2).i16(5).i16(1).i16(10000).u8(9).zeros(3);
    w.i16(2).i32(5400).i32(7200);                                     // status multipliers
    w.i16(1).i16(1).i16(1);                                           // T1
    w.i16(1).i16(0).i16(2);                                           // T2
    w.i16(1).i16(1).i16(1);                                           // T3
    w.i16(1);                                                         // one passive effect
    w.i16(4).i16(0).i16(300).i16(-1).i16(0).u8(1).u8(1);              // its block
    w.i16(1).i16(0).i16(2).i16(0).i16(0);                             // elements, two recoil lists
    w.i16(2).i16(0).i16(2);                                           // id set A
    w.i16(2).i16(1).i16(2).i16(2).i16(1);                             // condition table
    w.i16(2).i16(0).i16(1);                                           // id set B
    w.i16(1).i16(0).i16(1);                                           // pairs
    w.i16(0).i16(0).i16(1).i64(1);                                    // event

    named(w, "Sleep", -1, "Asleep", "-1");
    w.i16(-1).u8(0xFF).u8(0).i16(-1).u8(0xFF).u8(0).i16(-1).u8(0xFF).u8(0);
    w.u8(0).zeros(3).i32(0).i16(-1).zeros(2).i32(0).i16(-1);
    w.i16(60).i16(60).i16(60).i16(3600).zeros(2);
    w.i16(-1).zeros(2).i32(-1).i32(-1);
    w.i16(0).i16(600).i16(600).i16(600).i16(1).i16(1).i16(1).i16(0).u8(0).zeros(3);
    w.i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(-1).i16(-1).i16(0);

    w.emptynamed().zeros(72); // a line without identifier stays as constructed
    w.i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(-1).i16(-1).i16(0);
    EXPECT_EQ(written(list), w.list());

    SBUFFER b;
    list.write(b);
    SCONDINFOARRAY back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(written(back), w.list());
}

// A passive-effect list and a recoil list hold at most 32767 entries (their counts are 16 bits):
// the entries behind are not read.
TEST_F(Conditions, PassiveAndRecoilListsStopAtTheLargestCount)
{
    for (int n : {32767, 32768}) {
        REPORTCAPTURE capture;
        SPASSIVELIST passives;
        parsepassivelist(passives, bracketedrepeat("(sea, , , , , )", n).c_str(), "ctx");
        EXPECT_EQ(passives.entries.size(), 32767u) << n;
        SFLATARRAY<SRECOIL> recoil;
        parserecoil(recoil, bracketedrepeat("(hp:mp:1)", n).c_str(), "ctx");
        EXPECT_EQ(recoil.count(), 32767) << n;
        EXPECT_TRUE(capture.reports.empty()) << n << ": " << capture.texts()[0];
    }
    // An entry behind the last one kept is not looked at: its unknown name is not reported.
    struct BEHIND {
        const char *kept, *behind;
        bool passive;
    };
    for (const BEHIND &k :
         {BEHIND{"(sea, , , , , )", "(zz, , , , , )", true}, BEHIND{"(hp:mp:1)", "(zz:mp:1)", false}}) {
        std::string text = bracketedrepeat(k.kept, 32767);
        text.insert(text.size() - 1, std::string(", ") + k.behind);
        REPORTCAPTURE capture;
        SPASSIVELIST passives;
        SFLATARRAY<SRECOIL> recoil;
        if (k.passive)
            parsepassivelist(passives, text.c_str(), "ctx");
        else
            parserecoil(recoil, text.c_str(), "ctx");
        EXPECT_TRUE(capture.reports.empty()) << k.behind << ": " << capture.texts()[0];
    }
}

TEST_F(Conditions, PassiveFieldsFollowTheTriggerFlags)
{
    struct CASE {
        const char *text;
        int16_t skill, chance, skill2, chance2;
        int16_t elements;
    } cases[] = {
        // sea alone has neither skill nor chance, but still takes an element table.
        {"(sea, , , , , flame)", -1, 0, -1, 0, 1},
        // dok reads skill, chance, second skill and, when found, its chance; no element table.
        {"(dok, , , , , fire, 100, ice, 200)", 0, 100, 1, 200, 0},
        {"(dok, , , , , fire, , )", 0, 600, -1, 0, 0},
        // The first skill of the list is found too: its chance is read.
        {"(dok, , , , , ice, 100, fire, 200)", 1, 100, 0, 200, 0},
        {"(dok, , , , , ice, 100, fire, )", 1, 100, 0, 600, 0},
        // ref has a chance but no skill.
        {"(ref, , , , , 50, frost)", -1, 50, -1, 0, 1},
        // dok with target flags reads the element table too.
        {"(dok, al2, , , , bolt, 1, heal, , frost)", 3, 1, 2, 600, 1},
        // ... and so does dok with additional activations, or with either recoil list.
        {"(dok, , 1, , , bolt, 1, , frost)", 3, 1, -1, 0, 1},
        {"(dok, , , ((hp:mp:1)), , bolt, 1, , frost)", 3, 1, -1, 0, 1},
        {"(dok, , , , ((hp:mp:1)), bolt, 1, , frost)", 3, 1, -1, 0, 1},
        // Every other trigger with a skill reads skill, chance and the element table.
        {"(ctr, , , , , heal, 7, frost)", 2, 7, -1, 0, 1},
        {"(rct, , , , , heal, 7, frost)", 2, 7, -1, 0, 1},
        {"(flw, , , , , heal, 7, frost)", 2, 7, -1, 0, 1},
        {"(rfl, , , , , heal, 7, frost)", 2, 7, -1, 0, 1},
        // ref and rfc have a chance and no skill.
        {"(rfc, , , , , 8, frost)", -1, 8, -1, 0, 1},
        // The chance defaults to 600 also when its field is empty.
        {"(ref, , , , , , frost)", -1, 600, -1, 0, 1},
    };
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        SPASSIVE p;
        parsepassive(p, c.text, "ctx");
        EXPECT_TRUE(capture.reports.empty()) << c.text << ": " << capture.texts()[0];
        EXPECT_EQ(p.passc.get16(2), c.skill) << c.text;
        EXPECT_EQ(p.passc.get16(4), c.chance) << c.text;
        EXPECT_EQ(p.passc.get16(6), c.skill2) << c.text;
        EXPECT_EQ(p.passc.get16(8), c.chance2) << c.text;
        EXPECT_EQ(p.elements.count(), c.elements) << c.text;
    }
    // Each trigger word gives its own bit.
    const char *triggers[] = {"sea", "dok", "ctr", "rct", "flw", "rfl", "ref", "rfc"};
    for (int bit = 0; bit < 8; bit++) {
        REPORTCAPTURE capture;
        SPASSIVE p;
        parsepassive(p, (std::string("(") + triggers[bit] + ")").c_str(), "ctx");
        EXPECT_EQ(p.passc.get16(0), 1 << bit) << triggers[bit];
    }
    // Trigger words joined by "|" set each their bit, neighbours together and all eight at once.
    for (const auto &[words, bits] : {std::pair{"sea|ref", 0x41}, std::pair{"dok|ctr", 0x06},
                                      std::pair{"rfl|rct|rfc", 0xA8},
                                      std::pair{"sea|dok|ctr|rct|flw|rfl|ref|rfc", 0xFF}}) {
        REPORTCAPTURE capture;
        SPASSIVE p;
        parsepassive(p, (std::string("(") + words + ")").c_str(), "ctx");
        EXPECT_EQ(p.passc.get16(0), bits) << words;
    }
    // Additional activations are never negative and stay within their signed byte: rows under, at
    // and over 0 and 127, each reported only when it is cut.
    struct EXTRA {
        const char *text;
        int stored;
        size_t reports;
    };
    const EXTRA extras[] = {{"(sea, , -2, , , )", 0, 1},   {"(sea, , -1, , , )", 0, 1},
                            {"(sea, , 0, , , )", 0, 0},    {"(sea, , 1, , , )", 1, 0},
                            {"(sea, , 4, , , )", 4, 0},    {"(sea, , 126, , , )", 126, 0},
                            {"(sea, , 127, , , )", 127, 0}, {"(sea, , 128, , , )", 127, 1},
                            {"(sea, , 200, , , )", 127, 1}, {"(sea, , , , , )", 0, 0}};
    for (const EXTRA &k : extras) {
        REPORTCAPTURE capture;
        SPASSIVE p;
        parsepassive(p, k.text, "ctx");
        EXPECT_EQ(p.passc.get8(11), k.stored) << k.text;
        EXPECT_EQ(capture.reports.size(), k.reports) << k.text;
    }
    // An empty text leaves the entry as created.
    SPASSIVE fresh;
    parsepassive(fresh, "", "ctx");
    EXPECT_EQ(fresh.passc, SPASSIVE().passc);
    parsepassive(fresh, nullptr, "ctx");
    EXPECT_EQ(fresh.passc, SPASSIVE().passc);
}

// A passive-effect list is emptied first: an absent or empty text leaves it empty.
TEST_F(Conditions, AbsentOrEmptyPassiveListLeavesItEmpty)
{
    for (const char *text : {static_cast<const char *>(nullptr), ""}) {
        REPORTCAPTURE capture;
        SPASSIVELIST passives;
        parsepassivelist(passives, "((sea, , , , , ), (sea, , , , , ))", "ctx");
        ASSERT_EQ(passives.entries.size(), 2u);
        parsepassivelist(passives, text, "ctx");
        EXPECT_TRUE(passives.entries.empty()) << (text ? "empty" : "absent");
        EXPECT_TRUE(capture.reports.empty());
    }
}

// Every field of a passive entry ends at "," or ")": closed by the bracket they read the same.
TEST_F(Conditions, PassiveFieldsClosedByABracketReadAsWithAComma)
{
    const std::pair<const char *, const char *> cases[] = {
        {"(ctr, al1, 1, ((hp:mp:1)), ((mp:hp:2)), heal, 7, frost)",
         "(ctr)al1)1)((hp:mp:1)))((mp:hp:2)))heal)7)frost)"},
        {"(dok, , , , , fire, 100, ice, 200)", "(dok)))))fire)100)ice)200)"},
    };
    for (const auto &[comma, bracket] : cases) {
        REPORTCAPTURE capture;
        SPASSIVE a, b;
        parsepassive(a, comma, "ctx");
        parsepassive(b, bracket, "ctx");
        EXPECT_TRUE(capture.reports.empty()) << bracket << ": " << capture.texts()[0];
        EXPECT_EQ(written(b), written(a)) << bracket;
    }
}

TEST_F(Conditions, PassiveSkillsAreMarkedUsedAndRecoilsRead)
{
    REPORTCAPTURE capture;
    SPASSIVELIST list;
    parsepassivelist(list, "((dok, , , ((hp:mp:1)), , heal, , bolt, ), (sea))", "ctx");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.entries[0].recoil1.count(), 1);
    EXPECT_EQ(list.entries[0].recoil1[0], (SRECOIL{0, 1, 3600}));
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0, 1}));
    parsepassivelist(list, "", "ctx");
    EXPECT_EQ(list.count(), 0);
}

// Field 20 without a number in front of its condition table stores -1.
TEST_F(Conditions, ConditionTableWithoutItsNumber)
{
    struct CASE {
        const char *field;
        int16_t number;
        size_t conds;
        SSRCSHORT first; // sleep is condition 1, stun condition 2
    };
    for (const CASE &c : {CASE{"(sleep:2)", -1, 1, {1, 2}}, CASE{"4(sleep:2)", 4, 1, {1, 2}},
                          CASE{"0(stun)", 0, 1, {2, 1}}, CASE{"5((sleep:3,stun))", 5, 2, {1, 3}}}) {
        std::string line = "a, A, , ";
        for (int i = 1; i <= 27; i++)
            line += std::string(",") + (i == 20 ? c.field : "");
        line += ",,t";
        REPORTCAPTURE capture;
        SCONDINFO r;
        char *cursor = line.data();
        loadcondition(r, cursor, "c", 0);
        EXPECT_EQ(r.condc.get16(52), c.number) << c.field;
        ASSERT_EQ(size_t(r.condtable.count()), c.conds) << c.field;
        EXPECT_EQ(r.condtable[0], c.first) << c.field;
        EXPECT_TRUE(capture.reports.empty()) << c.field << ": " << capture.texts()[0];
    }
}

// The point value of field 8 and the point-value range of field 18 end at a "," or at a ")":
// a ")" behind either ends the field, and the next field follows it.
TEST_F(Conditions, PointValueAndRangeEndAtAClosingBracket)
{
    std::string line = "a, A, , ";
    for (int i = 1; i <= 27; i++)
        line += i == 8 ? ",mp:7)" : i == 18 ? ",hp:0.25-0.5)" : i == 9 || i == 19 ? "" : ",";
    line += ",,t";
    REPORTCAPTURE capture;
    SCONDINFO r;
    char *cursor = line.data();
    loadcondition(r, cursor, "c", 0);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(r.condc.get16(20), 1);
    EXPECT_EQ(r.condc.get32(24), 7);
    EXPECT_EQ(r.condc.get16(40), 0);
    EXPECT_EQ(r.condc.get32(44), 1800);
    EXPECT_EQ(r.condc.get32(48), 900);
    EXPECT_EQ(r.text, "t");
}

// The point value of field 8 ends at ":" and so does its value: a third piece is left unread.
TEST_F(Conditions, PointValueSettingEndsAtTheNextColon)
{
    std::string line = "a, A, , ";
    for (int i = 1; i <= 27; i++)
        line += i == 8 ? ",mp:7:9" : ",";
    line += ",,t";
    REPORTCAPTURE capture;
    SCONDINFO r;
    char *cursor = line.data();
    loadcondition(r, cursor, "c", 0);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(r.condc.get16(20), 1);
    EXPECT_EQ(r.condc.get32(24), 7);
}

// A condition or element table belongs to no record: "*self" names nothing in it. The table is
// sorted by key.
TEST_F(Conditions, ConditionAndElementTablesSortedWithoutSelf)
{
    REPORTCAPTURE capture;
    SSRCSHORTARRAY conds;
    parseconds(conds, "(stun, *self:2, poison:3)", "ctx");
    ASSERT_EQ(conds.count(), 2);
    EXPECT_EQ(conds[0], (SSRCSHORT{0, 3}));
    EXPECT_EQ(conds[1], (SSRCSHORT{2, 1}));
    SSRCSHORTARRAY elems;
    parseelems(elems, "(frost:4, *self:2, flame)", "ctx");
    ASSERT_EQ(elems.count(), 2);
    EXPECT_EQ(elems[0], (SSRCSHORT{0, 1}));
    EXPECT_EQ(elems[1], (SSRCSHORT{1, 4}));
}

// A condition line "a" whose field k (1 to 27) holds value; every other field is empty.
std::string condwith(int k, const std::string &value)
{
    std::string line = "a, A, , ";
    for (int i = 1; i <= 27; i++)
        line += "," + (i == k ? value : std::string());
    return line + ",,t";
}

// The rate (field 13, in 1/3600 from 0) is held in 16 bits: at most 32767, larger rates are
// reported and held there. The three timings (fields 15 to 17) default to 60 and are never below 0.
TEST_F(Conditions, RateAndTimingBounds)
{
    struct CASE {
        int field;
        const char *value;
        int16_t stored;
        size_t reports;
    };
    const CASE cases[] = {
        {13, "", 3600, 0},         {13, "0", 0, 0},          {13, "-1", 0, 1},
        {13, "9.0625", 32625, 0},  {13, "32767/3600", 32767, 0}, {13, "32768/3600", 32767, 1},
        {13, "10", 32767, 1},      {15, "", 60, 0},          {15, "-1", 0, 0},
        {15, "0", 0, 0},           {15, "1", 1, 0},          {16, "-5", 0, 0},
        {16, "", 60, 0},           {17, "0", 0, 0},          {17, "2", 2, 0},
    };
    for (const CASE &c : cases) {
        std::string line = condwith(c.field, c.value);
        REPORTCAPTURE capture;
        SCONDINFO r;
        char *cursor = line.data();
        loadcondition(r, cursor, "c", 0);
        const size_t at = c.field == 13 ? 36 : size_t(30 + 2 * (c.field - 15));
        EXPECT_EQ(r.condc.get16(at), c.stored) << c.field << ": " << c.value;
        EXPECT_EQ(capture.reports.size(), c.reports) << c.field << ": " << c.value;
    }
}

// The rate's bound words: "max" is 99,999,999 and "inf" one above it, both past the 16-bit top.
TEST_F(Conditions, RateBoundWordsAreHeldAtThe16BitTop)
{
    for (auto [word, value] : {std::pair{"max", "99999999"}, std::pair{"inf", "100000000"}}) {
        std::string line = condwith(13, word);
        REPORTCAPTURE capture;
        SCONDINFO r;
        char *cursor = line.data();
        loadcondition(r, cursor, "c", 0);
        EXPECT_EQ(r.condc.get16(36), 32767) << word;
        EXPECT_EQ(capture.texts(),
                  std::vector<std::string>{std::string("c「a」：上限「32767」を超える値「") + value + "」が指定されています。"})
            << word;
    }
}

TEST_F(Conditions, StatusMultiplierCount)
{
    struct CASE {
        int stats;
        uint8_t level;
        const char *field;
        const char *report;
    } cases[] = {{2, 0, "(1)", "c「a」：ステータスデータが不足しています"},
                  {0, 0, "(1)", nullptr},
                  {0, 1, "(1)", "c「a」：ステータスデータが過剰です"},
                  {2, 1, "(1,2)", nullptr}};
    for (const CASE &c : cases) {
        gamedb.stats.clear();
        if (c.stats)
            gamedb.stats.atgrow(c.stats - 1);
        warnlevel = c.level;
        std::string line = std::string("a, A, , , , , , , , , , , ") + c.field;
        for (int i = 0; i < 20; i++)
            line += ",";
        line += "t";
        REPORTCAPTURE capture;
        SCONDINFO r;
        char *cursor = line.data();
        loadcondition(r, cursor, "c", 0);
        if (c.report) {
            ASSERT_EQ(capture.reports.size(), 1u) << c.field;
            EXPECT_EQ(capture.reports[0].text, c.report);
            EXPECT_EQ(capture.reports[0].caption, "警告");
        } else {
            EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
        }
    }
    // The multipliers are in 1/3600; an entry left empty multiplies by 1.
    gamedb.stats.clear();
    gamedb.stats.atgrow(2);
    warnlevel = 0;
    std::string line = "a, A, , , , , , , , , , , (0.5, , 2)";
    for (int i = 0; i < 20; i++)
        line += ",";
    line += "t";
    SCONDINFO r;
    char *cursor = line.data();
    loadcondition(r, cursor, "c", 0);
    ASSERT_EQ(r.statmult.count(), 3);
    EXPECT_EQ(r.statmult.get(0), 1800);
    EXPECT_EQ(r.statmult.get(1), 3600);
    EXPECT_EQ(r.statmult.get(2), 7200);
}

} // namespace
