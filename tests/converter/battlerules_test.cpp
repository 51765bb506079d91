// Battle-rule records of the base settings: option, multiplier and penetration settings with
// the curve and its test table, critical and block tables, standing positions, escape rates;
// and the small files of section 0: system texts, usable-when records, battle flags.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "converter/baseloaders.h"
#include "converter/battlerules.h"
#include "converter/consttable.h"
#include "converter/progress.h"
#include "core/base/report.h"
#include "core/data/basesettings.h"
#include "core/data/battletables.h"
#include "core/data/dbrecords.h"
#include "core/data/gamedb.h"
#include "cvdtype.h"
#include "cvfixture.h"
#include "tests/support/logfile.h"

namespace {

using V = std::vector<std::string>;

V loglines(const TEMPGAME &game) { return logmessages(game.read("log.txt")); }

class BattleRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        writedtype(game, {{0, {TYPENAMES, ""}}, {29, {"*(stand,hurt,fall)", ""}}});
        REPORTCAPTURE quiet;
        loadconsttable();
    }
    void TearDown() override { consttable.clear(); }
    char *&line(const std::string &text)
    {
        buf = text;
        cursor = buf.data();
        return cursor;
    }
    TEMPGAME game;
    std::string buf;
    char *cursor = nullptr;
};

TEST_F(BattleRules, RateOptions)
{
    struct CASE {
        const char *text;
        int16_t first, second;
        int32_t limit;
        int16_t rate;
        V reports;
    };
    const CASE cases[] = {
        {"2,inf,3,0.5", 2, 3, 100000000, 1800, {}},
        {"0,max,16,1", 0, 16, 99999999, 3600, {}},
        {",,,", 0, 0, 100000000, 0, {}},
        // One past either end of each range still passes; two past it is reported.
        {"17,100000000,-1,1.0003", 17, -1, 100000000, 3601, {}},
        {"-1,-1,17,0", -1, 17, -1, 0, {}},
        // The rate's lower end: "min" is 0, "-inf" and one below 0 pass as -1, further below is reported.
        {"0,0,0,min", 0, 0, 0, 0, {}},
        {"0,0,0,-inf", 0, 0, 0, -1, {}},
        {"0,0,0,-0.0003", 0, 0, 0, -1, {}},
        {"0,0,0,-0.001", 0, 0, 0, 0, {"c：下限「0」に満たない値「-3」が指定されています。"}},
        {"0,100000001,0,0", 0, 0, 99999999, 0, {"c：上限「99999999」を超える値「100000001」が指定されています。"}},
        {"-2,-2,18,0", 0, 16, 0, 0,
         {"c：下限「0」に満たない値「-2」が指定されています。", "c：下限「0」に満たない値「-2」が指定されています。",
          "c：上限「16」を超える値「18」が指定されています。"}},
        {"20,5,-3,2", 16, 0, 5, 3600,
         {"c：上限「16」を超える値「20」が指定されています。", "c：下限「0」に満たない値「-3」が指定されています。",
          "c：上限「3600」を超える値「7200」が指定されています。"}},
    };
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        SRATEOPTS o;
        o.limit = -7;
        char *last = parserateopts(o, line(c.text), "c");
        EXPECT_EQ(o.first, c.first) << c.text;
        EXPECT_EQ(o.second, c.second) << c.text;
        EXPECT_EQ(o.limit, c.limit) << c.text;
        EXPECT_EQ(o.rate, c.rate) << c.text;
        EXPECT_EQ(capture.texts(), c.reports) << c.text;
        EXPECT_EQ(last != nullptr, std::string(c.text) != ",,,") << c.text; // an empty last field is absent
        // The result is the last field read: the rate.
        if (last) {
            EXPECT_EQ(std::string(last), std::string(c.text).substr(std::string(c.text).rfind(',') + 1)) << c.text;
        }
    }
    // Fields that are not there stay as they were; the result tells that the line ended.
    SRATEOPTS o;
    o.limit = -7;
    o.rate = 5;
    EXPECT_EQ(parserateopts(o, line("4"), "c"), nullptr);
    EXPECT_EQ(o.first, 4);
    EXPECT_EQ(o.limit, -7);
    EXPECT_EQ(o.rate, 5);
    // Fields that are there but empty take their defaults, the rate its 0 too.
    o.first = 9;
    o.second = 9;
    o.rate = 5;
    EXPECT_NE(parserateopts(o, line("0,0,0,,"), "c"), nullptr);
    EXPECT_EQ(o.rate, 0);
    EXPECT_NE(parserateopts(o, line(",,,,"), "c"), nullptr);
    EXPECT_EQ(o.first, 0);
    EXPECT_EQ(o.second, 0);
    EXPECT_EQ(o.limit, 100000000);
    EXPECT_EQ(o.rate, 0);
}

TEST_F(BattleRules, AttackRateCountsItsFields)
{
    REPORTCAPTURE capture;
    SATKRATE r;
    EXPECT_TRUE(parseatkrate(r, line("Atk,Def,7,2.5,1,inf,2,0.25"), "c"));
    EXPECT_STREQ(r.name1, "Atk");
    EXPECT_STREQ(r.name2, "Def");
    EXPECT_EQ(r.value, 7);
    EXPECT_EQ(r.multiplier, 2.5);
    EXPECT_EQ(r.opts.rate, 900);
    EXPECT_FALSE(parseatkrate(r, line("Atk,Def,7"), "c"));
    EXPECT_FALSE(parseatkrate(r, line("Atk,Def,7,2.5,1,inf,2,0.25,9"), "c"));
    EXPECT_EQ(capture.texts(), (V{"c：攻撃or命中倍率設定のデータが不足しています。",
                                  "c：攻撃or命中倍率設定のデータが過剰です。不備が有る可能性が有ります。"}));
    // The integer left empty is 0; so is the penetration setting's integer (field 6).
    capture.clear();
    r.value = 9;
    EXPECT_TRUE(parseatkrate(r, line("Atk,Def,,2.5,1,inf,2,0.25"), "c"));
    EXPECT_EQ(r.value, 0);
    SPENRATE p;
    p.selector = 9;
    EXPECT_TRUE(parsepenrate(p, line("Pen,0,1,0,1,,1,max,2,0.5,0,0,0"), "c"));
    EXPECT_EQ(p.selector, 0);
    EXPECT_EQ(capture.texts(), V{});
    // A penetration line with fields missing, or one too many, is not exact either.
    EXPECT_FALSE(parsepenrate(p, line("Pen,0,1"), "c"));
    EXPECT_FALSE(parsepenrate(p, line("Pen,0,1,0,1,,1,max,2,0.5,0,0,0,9"), "c"));
    EXPECT_EQ(capture.texts(), (V{"c：貫通or命中設定のデータが不足しています。",
                                  "c：貫通or命中設定のデータが過剰です。不備が有る可能性が有ります。"}));
}

TEST_F(BattleRules, PenetrationCurves)
{
    SPENRATE r;
    r.mode = 5;
    r.p = 2;
    r.q = 0.5;
    r.scale = 1;
    EXPECT_EQ(r.curve(0.5), 0);
    EXPECT_EQ(r.curve(1), 0.5);
    EXPECT_EQ(r.curve(1.5), 1);
    r.scale = 2;
    EXPECT_EQ(r.curve(0.5), 0.5);
    r = SPENRATE();
    r.mode = 0;
    r.p = 1;
    r.q = 0;
    r.scale = 1;
    EXPECT_DOUBLE_EQ(r.curve(2), 0.5);
    EXPECT_EQ(r.curve(100000000), 1);
    EXPECT_EQ(r.curve(0), 0);
    // Without a scale every ratio but the sure one gives 0.
    r.scale = 0;
    EXPECT_EQ(r.curve(2), 0);
    EXPECT_EQ(r.curve(100000000), 1);
    // Mode 3 meets 1/3 at the joint from both sides.
    r = SPENRATE();
    r.mode = 3;
    r.p = 2;
    r.q = 0.2;
    r.scale = 1;
    const double c = std::pow(1.5 * 0.8, 0.5);
    EXPECT_NEAR(r.curve(c * 0.999999), 1.0 / 3, 1e-5);
    EXPECT_NEAR(r.curve(c), 1.0 / 3, 1e-9);
    // Mode 1, mode 2 below and at 1, an unknown mode, and results kept inside 0 to 1.
    r.mode = 1;
    r.q = 0.5;
    r.p = 1;
    EXPECT_DOUBLE_EQ(r.curve(1), 0.5);
    r.mode = 2;
    EXPECT_DOUBLE_EQ(r.curve(0.5), 0.25);
    EXPECT_DOUBLE_EQ(r.curve(1), 0.5);
    r.mode = 9;
    EXPECT_EQ(r.curve(3), 0.5);
    r.q = 7;
    EXPECT_EQ(r.curve(3), 1);
    r.mode = 4;
    r.p = 1; // k infinite: no real value, no chance
    r.q = 0.5;
    EXPECT_GE(r.curve(0.1), 0);
    EXPECT_LE(r.curve(0.1), 1);
}

// Every mode at its bounds: ratio 0, the game's infinity, a real infinity (the ratio against a
// value of 0) and the ratios on either side of each joint.
TEST_F(BattleRules, PenetrationCurveAtItsBounds)
{
    const double INF = std::numeric_limits<double>::infinity();
    struct ROW {
        int mode;
        double p, q, scale, x, expected;
    };
    const ROW rows[] = {
        // 1 - (1 - Q) * (1/x)^P with P 2, Q 0.5
        {0, 2, 0.5, 1, 0, 0},
        {0, 2, 0.5, 1, 100000000, 1},
        {0, 2, 0.5, 1, INF, 1},      // 1 - 0.5 * 0
        {0, 2, 0.5, 1, 2, 0.875},    // 1 - 0.5 * 0.25
        // 1 / (1 + (1/Q - 1) * (1/x)^P), 1/Q - 1 = 1
        {1, 2, 0.5, 1, 0, 0},
        {1, 2, 0.5, 1, INF, 1},      // 1 / (1 + 0)
        {1, 2, 0.5, 1, 2, 0.8},      // 1 / (1 + 0.25)
        // Q * x^P below 1, Q at 1, mode 0 above
        {2, 2, 0.5, 1, 0, 0},
        {2, 2, 0.5, 1, 0.9, 0.405},  // 0.5 * 0.81
        {2, 2, 0.5, 1, 1, 0.5},
        {2, 2, 0.5, 1, 1.25, 0.68},  // 1 - 0.5 * 0.64
        {2, 2, 0.5, 1, INF, 1},
        // t = 0.8, c = 1.5 t = 1.2: x^2 / (6.75 * 0.64) below c, 1 - 0.8 / x from c on
        {3, 1, 0.2, 1, 0, 0},
        {3, 1, 0.2, 1, 0.6, 1.0 / 12}, // 0.36 / 4.32
        {3, 1, 0.2, 1, 1.2, 1.0 / 3},
        {3, 1, 0.2, 1, 2.4, 2.0 / 3},  // 1 - 0.8 / 2.4
        {3, 1, 0.2, 1, INF, 1},
        // t = 0.5, k = 0.5, joint t / (1 - k) = 1: k * ((1 - k - t/x) / (P k) + 1)^P below, 1 - t/x from it on
        {4, 3, 0.5, 1, 0, 0},
        {4, 3, 0.5, 1, 0.5, 4.0 / 27}, // 0.5 * ((0.5 - 1) / 1.5 + 1)^3 = 0.5 * (2/3)^3
        {4, 3, 0.5, 1, 1, 0.5},        // 1 - 0.5
        {4, 3, 0.5, 1, 2, 0.75},       // 1 - 0.25
        {4, 3, 0.5, 1, INF, 1},
        // 0 below 1, Q at 1, 1 above
        {5, 2, 0.5, 1, 0, 0},
        {5, 2, 0.5, 1, std::nextafter(1.0, 0.0), 0},
        {5, 2, 0.5, 1, 1, 0.5},
        {5, 2, 0.5, 1, std::nextafter(1.0, 2.0), 1},
        {5, 2, 0.5, 1, INF, 1},
        {5, 2, 0.5, 2, 0.5, 0.5}, // scaled to 1
        // Any other mode is Q, at a real infinity too; 0 and the game's infinity come first.
        {6, 2, 0.5, 1, 0, 0},
        {6, 2, 0.5, 1, 2, 0.5},
        {6, 2, 0.5, 1, INF, 0.5},
        {6, 2, 0.5, 1, 100000000, 1},
        {6, 2, 0.5, 0.5, 200000000, 0.5}, // scaled to 100,000,000 only after the sure-success test
        {255, 2, 0.25, 1, INF, 0.25},
        // Clamped to 0 to 1.
        {6, 2, 7, 1, 2, 1},
        {6, 2, -1, 1, 2, 0},
    };
    for (const ROW &row : rows) {
        SPENRATE r;
        r.mode = uint8_t(row.mode);
        r.p = row.p;
        r.q = row.q;
        r.scale = row.scale;
        EXPECT_NEAR(r.curve(row.x), row.expected, 1e-12)
            << "mode " << row.mode << " P " << row.p << " Q " << row.q << " scale " << row.scale << " x " << row.x;
    }
}

TEST_F(BattleRules, PenetrationLineAndItsTestTable)
{
    REPORTCAPTURE capture;
    SPENRATE r;
    EXPECT_TRUE(parsepenrate(r, line("Pen,0,1,0,1,3,1,max,2,0.5,1,0.25,0"), "c"));
    EXPECT_STREQ(r.name, "Pen");
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.p, 1);
    EXPECT_EQ(r.scale, 1);
    EXPECT_EQ(r.selector, 3);
    EXPECT_EQ(r.opts.limit, 99999999);
    EXPECT_EQ(capture.texts(), V{});
    EXPECT_EQ(loglines(game), (V{"c：貫通or命中設定：テスト",
                                 "Base:0.00000    Res(Pw):0.00000    Res(Pt):1.00000   ",
                                 "Base:0.25000    Res(Pw):0.00000    Res(Pt):0.75000   ",
                                 "Base:0.50000    Res(Pw):0.00000    Res(Pt):0.50000   ",
                                 "Base:0.75000    Res(Pw):0.00000    Res(Pt):0.25000   ",
                                 "Base:1.00000    Res(Pw):0.00000    Res(Pt):0.00000   "}));
    std::remove("log.txt");
    parsepenrate(r, line("Pen,5,2,0.5,1,0,1,max,2,0.5,1,0.5,1"), "c");
    EXPECT_EQ(loglines(game), (V{"c：貫通or命中設定：テスト", "\t0.00000\t0.00000\t1.00000", "\t0.50000\t0.00000\t1.00000",
                                 "\t1.00000\t0.50000\t0.50000"}));
}

// The curve mode is a bounded value from 0 to 5 and the multipliers are never below 0.
TEST_F(BattleRules, CurveModeAndMultiplierBounds)
{
    struct CASE {
        const char *mode;
        uint8_t stored;
        size_t reports;
    };
    for (const CASE &c : {CASE{"", 0, 0}, CASE{"0", 0, 0}, CASE{"4", 4, 0}, CASE{"5", 5, 0}, CASE{"6", 6, 0},
                          CASE{"7", 5, 1}}) {
        REPORTCAPTURE capture;
        SPENRATE r;
        parsepenrate(r, line(std::string("Pen,") + c.mode + ",1,0,1,3,1,max,2,0.5,0,0,0"), "c");
        EXPECT_EQ(r.mode, c.stored) << c.mode;
        EXPECT_EQ(capture.reports.size(), c.reports) << c.mode;
    }
    struct REAL {
        const char *text;
        double stored;
        size_t reports;
    };
    for (const REAL &c : {REAL{"", 0, 0}, REAL{"0", 0, 0}, REAL{"0.5", 0.5, 0}, REAL{"-0.5", 0, 1}}) {
        REPORTCAPTURE capture;
        SATKRATE a;
        a.multiplier = 9;
        parseatkrate(a, line(std::string("Atk,Def,7,") + c.text + ",1,inf,2,0.25"), "c");
        EXPECT_EQ(a.multiplier, c.stored) << c.text;
        EXPECT_EQ(capture.reports.size(), c.reports) << c.text;
        SPENRATE p;
        p.scale = 9;
        parsepenrate(p, line(std::string("Pen,0,1,0,") + c.text + ",3,1,max,2,0.5,0,0,0"), "c");
        EXPECT_EQ(p.scale, c.stored) << c.text;
    }
}

// The test table is written only when both the largest input and the step are above 0; its rows
// run from 0 in steps up to and including the largest input, in the form the last field picks.
TEST_F(BattleRules, TestTableNeedsALargestInputAndAStepAboveZero)
{
    struct CASE {
        const char *fields;
        V log;
    };
    const std::string head = "c：貫通or命中設定：テスト";
    const std::string zero = "Base:0.00000    Res(Pw):0.00000    Res(Pt):1.00000   ";
    const std::string half = "Base:0.50000    Res(Pw):0.00000    Res(Pt):0.50000   ";
    const CASE cases[] = {
        {"0,0,0", {}},
        {"1,0,0", {}},
        {"1,-0.5,0", {}},
        {"0,0.5,0", {}},
        {"-1,0.5,0", {}},
        {"0.5,0.5,0", {head, zero, half}},
        {"0.5,0.6,0", {head, zero}},
        {"0.5,1,2", {head, "\t0.00000\t0.00000\t1.00000"}},
        // The form left empty is 0 (a surplus field keeps it present).
        {"0.5,1,,x", {head, zero, "c：貫通or命中設定のデータが過剰です。不備が有る可能性が有ります。"}},
    };
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        std::remove("log.txt");
        SPENRATE r;
        parsepenrate(r, line(std::string("Pen,0,1,0,1,3,1,max,2,0.5,") + c.fields), "c");
        EXPECT_EQ(loglines(game), c.log) << c.fields;
        EXPECT_EQ(capture.reports.size(), std::string(c.fields).find('x') == std::string::npos ? 0u : 1u)
            << c.fields;
    }
}

TEST_F(BattleRules, TinyTestStepStopsAfterItsLastRow)
{
    REPORTCAPTURE capture;
    SPENRATE r;
    parsepenrate(r, line("Pen,0,1,0,1,0,1,max,2,0.5,1,0.000001,0"), "c");
    V log = loglines(game);
    size_t rows = 0;
    for (const std::string &l : log)
        rows += l.rfind("Base:", 0) == 0;
    EXPECT_EQ(rows, size_t(MAXTESTROWS));
    EXPECT_EQ(capture.texts(), V{"c：貫通or命中設定：テスト表は10000行までしか出力しません。"});
}

TEST_F(BattleRules, CriticalTableRows)
{
    REPORTCAPTURE capture;
    SDMGLABELS t;
    parsedmglabels(t, line("Crit,Critical,5,2,1,1.5,2.5,3.5,(big,hurt,1,2,3),(huge,fall)"), "c");
    EXPECT_STREQ(t.name1, "Crit");
    EXPECT_EQ(t.value, 5);
    EXPECT_EQ(t.levelbyte, 1);
    EXPECT_EQ(t.values[2], 3.5);
    ASSERT_EQ(t.rowcount(), 2);
    EXPECT_STREQ(t.rows[0].label, "big");
    EXPECT_EQ(t.rows[0].action, 1);
    EXPECT_EQ(t.rows[0].loops, 1);  // offset 30
    EXPECT_EQ(t.rows[0].time, 2);   // offset 32
    EXPECT_EQ(t.rows[0].life, 3);   // offset 26
    EXPECT_EQ(t.rows[1].action, 2);
    // The three values of a row default to -1.
    EXPECT_EQ(t.rows[1].loops, -1);
    EXPECT_EQ(t.rows[1].time, -1);
    EXPECT_EQ(t.rows[1].life, -1);
    EXPECT_EQ(capture.texts(), V{"c：hugeのデータが不足しています。"});
}

// The head's numbers left empty are 0 each.
TEST_F(BattleRules, CriticalTableHeadFieldsLeftEmpty)
{
    REPORTCAPTURE capture;
    SDMGLABELS t;
    t.value = 9;
    t.levelbyte = 9;
    parsedmglabels(t, line("a,b,,0,,,,"), "c");
    EXPECT_EQ(t.value, 0);
    EXPECT_EQ(t.levelbyte, 0);
    EXPECT_EQ(t.rowcount(), 0);
    EXPECT_EQ(t.values[0], 0);
}

TEST_F(BattleRules, RowsTheLineDoesNotGiveAreZero)
{
    REPORTCAPTURE capture;
    SDMGLABELS t;
    t.rows.assign(1, SDMGLABELROW{});
    std::strcpy(t.rows[0].label, "old");
    t.rows[0].life = 77;
    parsedmglabels(t, line("a,b,0,3,0,0,0,0,(one,stand,1,1,1)"), "c");
    ASSERT_EQ(t.rowcount(), 3);
    EXPECT_STREQ(t.rows[0].label, "one");
    for (int i = 1; i < 3; i++)
        EXPECT_EQ(t.rows[size_t(i)], SDMGLABELROW{}) << i;
    EXPECT_EQ(capture.texts(), V{"cのデータが不足しています。"});
    // Counts outside the one signed byte are reported and kept inside it.
    capture.clear();
    parsedmglabels(t, line("a,b,0,300,0,0,0,0"), "c");
    EXPECT_EQ(t.rowcount(), 127);
    EXPECT_EQ(capture.texts(),
              (V{"c：上限「127」を超える値「300」が指定されています。", "cのデータが不足しています。"}));
    parsedmglabels(t, line("a,b,0,-4,0,0,0,0"), "c");
    EXPECT_EQ(t.rowcount(), 0);
    // 128 and "inf" pass the bounded reader as its open end, and still give 127 rows; -1 gives none.
    for (const char *count : {"128", "inf", "-1"}) {
        capture.clear();
        parsedmglabels(t, line(std::string("a,b,0,") + count + ",0,0,0,0"), "c");
        EXPECT_EQ(t.rowcount(), count[0] == '-' ? 0 : 127) << count;
        // The rows the line then lacks are reported as missing data.
        EXPECT_EQ(capture.texts(), count[0] == '-' ? V{} : V{"cのデータが不足しています。"}) << count;
    }
}

// Every name of the battle-rule records holds 24 bytes: a 24-byte name is kept whole without a
// report, a 25-byte one is cut to 24 with one report per name.
TEST_F(BattleRules, NamesHoldTwentyFourBytes)
{
    const std::string t24 = "abcdefghijklmnopqrstuvwx";
    for (const std::string &name : {t24, t24 + "y"}) {
        const size_t cut = name.size() > 24 ? 1 : 0;
        {
            REPORTCAPTURE capture;
            SATKRATE r;
            parseatkrate(r, line(name + "," + name + ",7,2.5,1,inf,2,0.25"), "c");
            EXPECT_EQ(std::string(r.name1), t24);
            EXPECT_EQ(std::string(r.name2), t24);
            EXPECT_EQ(capture.reports.size(), 2 * cut) << name;
        }
        {
            REPORTCAPTURE capture;
            SPENRATE r;
            parsepenrate(r, line(name + ",0,1,0,1,3,1,max,2,0.5,0,0,0"), "c");
            EXPECT_EQ(std::string(r.name), t24);
            EXPECT_EQ(capture.reports.size(), cut) << name;
        }
        {
            REPORTCAPTURE capture;
            SDMGLABELS t;
            parsedmglabels(t, line(name + "," + name + ",0,1,0,0,0,0,(" + name + ",stand,1,1,1)"), "c");
            EXPECT_EQ(std::string(t.name1), t24);
            EXPECT_EQ(std::string(t.name2), t24);
            ASSERT_EQ(t.rowcount(), 1);
            EXPECT_EQ(std::string(t.rows[0].label), t24);
            EXPECT_EQ(capture.reports.size(), 3 * cut) << name;
        }
        {
            REPORTCAPTURE capture;
            SESCRATE r;
            parseescrate(r, line(name + ",1,1,2,3,4,5,6,7"), "c");
            EXPECT_EQ(std::string(r.name), t24);
            EXPECT_EQ(capture.reports.size(), cut) << name;
        }
        {
            REPORTCAPTURE capture;
            SSTANDPOS p;
            parsepositions(p, line("1,0,0,0,0," + name), "c");
            EXPECT_EQ(std::string(p.name(0)), t24);
            EXPECT_EQ(capture.reports.size(), cut) << name;
        }
    }
}

TEST_F(BattleRules, StandingPositions)
{
    REPORTCAPTURE capture;
    SSTANDPOS p;
    p.setname(4, "stale");
    parsepositions(p, line("4,0.5,1,16,-8,front,back"), "c");
    EXPECT_EQ(p.count(), 4);
    EXPECT_EQ(p.rate1, 1800);
    EXPECT_EQ(p.rate2, 3600);
    EXPECT_EQ(p.spacingx, 16);
    EXPECT_EQ(p.spacingy, -8);
    EXPECT_STREQ(p.name(1), "back");
    EXPECT_STREQ(p.name(2), "");
    EXPECT_STREQ(p.name(3), "");
    EXPECT_EQ(capture.texts(), V{"c：立ち位置情報指定のデータが不足しています。"});
}

// The count lies between 0 and 32767: one past either end passes the bounded reader and is held
// inside the range; two past is reported against the bound.
TEST_F(BattleRules, StandingPositionCountAtItsBounds)
{
    const std::string missing = "c：立ち位置情報指定のデータが不足しています。";
    struct CASE {
        const char *count;
        int16_t stored;
        V texts;
    };
    for (const CASE &c :
         {CASE{"-2", 0, {"c：下限「0」に満たない値「-2」が指定されています。"}}, CASE{"-1", 0, {}}, CASE{"", 0, {}},
          CASE{"0", 0, {}}, CASE{"32767", 32767, {missing}}, CASE{"32768", 32767, {missing}},
          CASE{"32769", 32767, {"c：上限「32767」を超える値「32769」が指定されています。", missing}}}) {
        REPORTCAPTURE capture;
        SSTANDPOS p;
        parsepositions(p, line(std::string(c.count) + ",0,0,0,0"), "c");
        EXPECT_EQ(p.count(), c.stored) << c.count;
        EXPECT_EQ(capture.texts(), c.texts) << c.count;
    }
}

TEST_F(BattleRules, StandingPositionFieldsLeftEmptyAreZero)
{
    REPORTCAPTURE capture;
    SSTANDPOS p;
    p.rate1 = p.rate2 = 7;
    p.spacingx = p.spacingy = 7;
    parsepositions(p, line("1,,,,,front"), "c");
    EXPECT_EQ(p.rate1, 0);
    EXPECT_EQ(p.rate2, 0);
    EXPECT_EQ(p.spacingx, 0);
    EXPECT_EQ(p.spacingy, 0);
    EXPECT_STREQ(p.name(0), "front");
    EXPECT_EQ(capture.texts(), V{});
}

// Only the combination field knows "max" and "min", only the cap knows "inf": anywhere else the
// word is no number, reported, and 0.
TEST_F(BattleRules, EscapeRateWordsBelongToTheirOwnFields)
{
    struct ROW {
        int field;  // 2 to 9, as the line counts them after the name
        const char *word;
        double expected;
        bool reported;
    };
    const ROW rows[] = {
        {2, "max", -1, false}, {2, "min", -2, false}, {2, "inf", 0, true},
        {3, "max", 0, true},   {3, "min", 0, true},   {4, "max", 0, true},  {5, "min", 0, true},
        {6, "inf", 100000000.0, false}, {6, "max", 0, true},
        {7, "max", 0, true},   {8, "min", 0, true},   {9, "max", 0, true},  {9, "min", 0, true},
        {9, "inf", 0, true},
    };
    for (const ROW &row : rows) {
        REPORTCAPTURE capture;
        SESCRATE r;
        std::string text = "Run";
        for (int f = 2; f <= 9; f++)
            text += "," + (f == row.field ? std::string(row.word) : std::to_string(f * 10));
        parseescrate(r, line(text), "c");
        const double values[] = {r.combine, r.value3, r.value4, r.value5, r.cap, r.value7, r.value8, r.value9};
        for (int f = 2; f <= 9; f++)
            EXPECT_EQ(values[f - 2], f == row.field ? row.expected : f * 10) << text << " field " << f;
        EXPECT_EQ(capture.texts(), row.reported ? V{std::string("c：非数値「") + row.word + "」が指定されています。"} : V{})
            << text;
    }
}

TEST_F(BattleRules, EscapeRates)
{
    REPORTCAPTURE capture;
    SESCRATE r;
    parseescrate(r, line("Keep,min,1,2,3,inf,5,6,2*4"), "c");
    EXPECT_STREQ(r.name, "Keep");
    EXPECT_EQ(r.combine, -2);
    EXPECT_EQ(r.value3, 1);
    EXPECT_EQ(r.value4, 2);
    EXPECT_EQ(r.cap, 100000000.0);
    EXPECT_EQ(r.value9, 8);
    EXPECT_EQ(capture.texts(), V{});
    r.value9 = 5;
    parseescrate(r, line("Run,1.5"), "c");
    EXPECT_EQ(r.combine, 1.5);
    EXPECT_EQ(r.cap, 0);
    EXPECT_EQ(r.value9, 0);
    EXPECT_EQ(capture.texts(), V{"cのデータが不足しています。"});
}

TEST_F(BattleRules, SystemTexts)
{
    for (int lines : {51, 52, 53}) {
        std::string text;
        for (int i = 0; i < lines; i++)
            text += "msg" + std::to_string(i) + ",ignored\n";
        game.write("t_info/sysmsg.txt", text);
        REPORTCAPTURE capture;
        SGAMEDB db;
        loadsysmsg(db);
        EXPECT_EQ(db.systexts[0], "msg0");
        EXPECT_EQ(db.systexts[50], "msg50");
        EXPECT_EQ(db.systexts[51], lines > 51 ? "msg51" : "") << lines;
        V expected;
        if (lines == 51)
            expected = {"t_info/sysmsg.txt：指定が不足しています。"};
        if (lines == 53)
            expected = {"t_info/sysmsg.txt：指定が多過ぎます。"};
        EXPECT_EQ(capture.texts(), expected) << lines;
        if (!capture.reports.empty()) {
            EXPECT_EQ(capture.reports[0].caption, lines == 51 ? "エラー" : "警告");
        }
    }
}

TEST_F(BattleRules, UsableTimes)
{
    game.write("t_info/ustime.txt", "field,Field,1,Not here,3\nshort,Short\nempty,Empty,1,Msg,,x\n");
    REPORTCAPTURE capture;
    SUSTIMEARRAY records;
    EXPECT_TRUE(loadustimes(records));
    ASSERT_EQ(records.count(), 3);
    // An empty flag field (a surplus field behind it keeps it present) gives the flag byte 0; an
    // absent one leaves it 0 as well.
    EXPECT_EQ(records.records[2].flags, 0);
    EXPECT_EQ(records.records[1].flags, 0);
    EXPECT_EQ(records.records[0].name, "Field");
    EXPECT_EQ(records.records[0].message, "Not here");
    EXPECT_EQ(records.records[0].flags, 3);
    EXPECT_FALSE(records.records[0].condition.empty());
    EXPECT_EQ(records.records[1].name, "Short");
    EXPECT_EQ(capture.texts(), (V{"使用可能時情報「short」のデータが不足しています。",
                                  "使用可能時情報「empty」のデータが過剰です。不備が有る可能性が有ります。"}));
    std::remove("t_info/ustime.txt");
    capture.clear();
    EXPECT_FALSE(loadustimes(records));
    EXPECT_EQ(capture.texts(), V{"t_info/ustime.txtが開けません！"});
}

TEST_F(BattleRules, BattleSwitchesNameBattleFlags)
{
    // The battle flags' key list differs from the event flags': "btm" is battle flag 1 only.
    game.write("t_info/btlflag.txt", "dg,2\nbtm,0\n");
    game.write("t_info/evflagsw.txt", "a,*inbtl:btm,3,1\nb,*inbtl:dg,0,0\nc,btm,4,1\nd,*inbtl:nope,1,1\n");
    game.write("t_info/evf.txt", "zero\nbtm\n");
    writedtype(game, {{0, {TYPENAMES, ""}}, {34, {"t_info/evf.txt", ""}}});
    REPORTCAPTURE capture;
    loadconsttable();
    initkeylists();
    capture.clear();
    SGAMEDB db;
    loadcommonevents(db);
    EXPECT_STREQ(progresstext, "コモンイベント情報を解読中…");
    EXPECT_EQ(initbtlflags.values(), (std::vector<int32_t>{2, 8}));
    EXPECT_EQ(capture.texts(), V{"t_info/evflagsw.txt：スイッチ「d」：キー「nope」が見つかりません。"});
}

} // namespace
