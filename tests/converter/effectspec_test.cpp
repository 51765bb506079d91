// Effect specifications: fields into the effect's blocks and vectors, basic effects, recoil
// lists, doping and the zero-degree check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/effectspec.h"
#include "converter/progress.h"
#include "core/base/report.h"
#include "core/data/infoclasses.h"
#include "core/data/skillrecords.h"
#include "infolistfixture.h"

namespace {

class EffectSpec : public INFOLISTTEST {};

TEST_F(EffectSpec, EveryFieldLandsInItsPlaceAndWritesTheLayout)
{
    REPORTCAPTURE capture;
    SKOUKA0 e;
    parseeffectspec(e,
                    "((hp:10, 5, 6, 7, 8, 9, inf), (mp:0.5), 0.25, (hp:2), magic, (poison:2), 3, (frost:-1), 1, 0.5, "
                    "7x, ng|nact, )",
                    "ctx");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    GOLD w;
    w.i16(1).zeros(2).i32(900).i32(3600).i16(1800).u8(7).u8(0).i16(0x401).i16(3); // the 20-byte block
    w.i32(5).i32(6).i32(9).i32(100000000).i32(7).i32(8);                          // V1 V2 V5 V6 V3 V4
    w.i16(1).i32(10);                                                              // basic points
    w.i16(2).i32(0).i32(1800);                                                     // point changes
    w.i16(1).i32(7200);                                                            // multipliers
    w.i16(1).i16(0).i16(2);                                                        // conditions
    w.i16(1).i16(1).i16(-1);                                                       // elements
    w.u8(0).i16(-1).i16(-1).i16(0);                                                // no doping, no event
    EXPECT_EQ(written(e), w.list());

    SBUFFER b;
    e.write(b);
    SKOUKA0 back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(written(back), w.list());
}

TEST_F(EffectSpec, DefaultsOfAnEmptySpecification)
{
    REPORTCAPTURE capture;
    SKOUKA0 e;
    parseeffectspec(e, "(,,,,,,,,,,,,)", "ctx");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(e.k0c.get16(SKOUKA0_C::STACKING), 1);
    EXPECT_EQ(e.k0c.get16(SKOUKA0_C::KEY), 0);
    EXPECT_EQ(e.k0c.get32(SKOUKA0_C::AMOUNT1), 0);
    EXPECT_EQ(e.points2.count(), 0);
    EXPECT_EQ(e.doping, nullptr);
    // A multiplier without value takes 3600.
    SKOUKA0 m;
    parseeffectspec(m, "(,,,(mp),,,,,,,,,)", "ctx");
    EXPECT_EQ(m.points2.values(), (std::vector<int32_t>{0, 3600}));
}

// Values A and B are bounded from 0 to 99999999 and rate C from 0 to 1, each in 1/3600: rows at
// each end, past it and at the infinite ends that pass.
TEST_F(EffectSpec, BoundedValuesAtAndPastTheirEnds)
{
    struct CASE {
        int field; // 3 value A, 9 value B, 10 rate C
        const char *text;
        int32_t stored;
        size_t reports;
    };
    const CASE cases[] = {
        {3, "", 0, 0},        {3, "0", 0, 0},        {3, "-inf", -1, 0},     {3, "-0.5", 0, 1},
        {3, "inf", 100000000, 0}, {3, "0.25", 900, 0}, {3, "1", 3600, 0},  {9, "", 0, 0},       {9, "-inf", -1, 0},
        {9, "-0.5", 0, 1},    {9, "inf", 100000000, 0}, {9, "1", 3600, 0},   {10, "", 0, 0},
        {10, "0", 0, 0},      {10, "0.5", 1800, 0},  {10, "1", 3600, 0},     {10, "max", 3600, 0},
        {10, "inf", 3601, 0}, {10, "2", 3600, 1},    {10, "-inf", -1, 0},    {10, "-0.5", 0, 1},
    };
    for (const CASE &c : cases) {
        std::string text = "(";
        for (int k = 1; k <= 13; k++)
            text += (k > 1 ? "," : "") + std::string(k == c.field ? c.text : "");
        text += ")";
        REPORTCAPTURE capture;
        SKOUKA0 e;
        parseeffectspec(e, text.c_str(), "ctx");
        const int32_t stored = c.field == 3   ? e.k0c.get32(SKOUKA0_C::AMOUNT1)
                               : c.field == 9 ? e.k0c.get32(SKOUKA0_C::AMOUNT2)
                                              : e.k0c.get16(SKOUKA0_C::VALUE12);
        EXPECT_EQ(stored, c.stored) << text;
        EXPECT_EQ(capture.reports.size(), c.reports) << text;
    }
}

// Point changes are in 1/3600 and default to 0 for a point value named without a value; integer D
// is the field's leading decimal digits.
TEST_F(EffectSpec, PointChangesAndIntegerD)
{
    REPORTCAPTURE capture;
    SKOUKA0 e;
    parseeffectspec(e, "(,(hp:1, mp),,,,,,,,,19,,)", "ctx");
    EXPECT_TRUE(capture.reports.empty()) << capture.texts()[0];
    EXPECT_EQ(e.points1.values(), (std::vector<int32_t>{3600}));
    EXPECT_EQ(e.k0c.getu8(SKOUKA0_C::VALUE14), 19);
    for (auto [text, value] : {std::pair{"", 0}, std::pair{"x", 0}, std::pair{"7x", 7}, std::pair{"10", 10}}) {
        SKOUKA0 d;
        parseeffectspec(d, (std::string("(,,,,,,,,,,") + text + ",,)").c_str(), "ctx");
        EXPECT_EQ(d.k0c.getu8(SKOUKA0_C::VALUE14), value) << text;
    }
}

TEST_F(EffectSpec, EveryFlagWordSetsItsOwnBit)
{
    const char *words[] = {"ng", "ne", "nac", "nbl", "nc", "sk", "nsk", "nmh", "nsnf", "nddm", "nact"};
    std::string all;
    for (int bit = 0; bit < 11; bit++) {
        REPORTCAPTURE capture;
        SKOUKA0 e;
        parseeffectspec(e, (std::string("(,,,,,,,,,,,") + words[bit] + ",)").c_str(), "ctx");
        EXPECT_TRUE(capture.reports.empty()) << words[bit];
        EXPECT_EQ(e.k0c.get16(SKOUKA0_C::FLAGS), 1 << bit) << words[bit];
        all += std::string(all.empty() ? "" : "|") + words[bit];
    }
    SKOUKA0 e;
    parseeffectspec(e, ("(,,,,,,,,,,," + all + ",)").c_str(), "ctx");
    EXPECT_EQ(e.k0c.get16(SKOUKA0_C::FLAGS), 0x7FF);
}

// The condition stacking degree is stored as written, 1 when empty; 0 or less is warned of and
// kept.
TEST_F(EffectSpec, StackingDegreeIsKeptAsWritten)
{
    const struct {
        const char *text;
        int16_t stored;
        bool warned;
    } rows[] = {{"", 1, false}, {"2", 2, false}, {"1", 1, false}, {"0", 0, true}, {"-2", -2, true}};
    for (const auto &r : rows) {
        REPORTCAPTURE capture;
        SKOUKA0 e;
        parseeffectspec(e, (std::string("(,,,,,,") + r.text + ",,,,,,)").c_str(), "ctx");
        EXPECT_EQ(e.k0c.get16(SKOUKA0_C::STACKING), r.stored) << r.text;
        EXPECT_EQ(capture.texts(), r.warned ? std::vector<std::string>{"ctx効果指定：状態重複度に０以下が指定されています。"}
                                            : std::vector<std::string>{})
            << r.text;
    }
}

// A specification may stop after any field: its last field ends at the closing bracket and keeps
// its value, the fields not written take their defaults, and the count check reports the rest as
// missing.
TEST_F(EffectSpec, ASpecificationCutShortKeepsItsLastField)
{
    const struct {
        int field; // 3 value A, 7 stacking degree, 9 value B, 10 rate C, 11 integer D
        const char *text;
        int32_t stored;
    } rows[] = {{3, "0.25", 900}, {7, "3", 3}, {9, "1", 3600}, {10, "0.5", 1800}, {11, "7", 7}};
    for (const auto &r : rows) {
        std::string text = "(" + std::string(r.field - 1, ',') + r.text + ")";
        REPORTCAPTURE capture;
        SKOUKA0 e;
        parseeffectspec(e, text.c_str(), "ctx");
        const int32_t stored = r.field == 3    ? e.k0c.get32(SKOUKA0_C::AMOUNT1)
                               : r.field == 7  ? e.k0c.get16(SKOUKA0_C::STACKING)
                               : r.field == 9  ? e.k0c.get32(SKOUKA0_C::AMOUNT2)
                               : r.field == 10 ? e.k0c.get16(SKOUKA0_C::VALUE12)
                                               : e.k0c.get8(SKOUKA0_C::VALUE14);
        EXPECT_EQ(stored, r.stored) << text;
        EXPECT_EQ(capture.texts(), std::vector<std::string>{"ctx効果指定のデータが不足しています。"}) << text;
        if (r.field < 7) {
            EXPECT_EQ(e.k0c.get16(SKOUKA0_C::STACKING), 1) << text;
        }
    }
}

TEST_F(EffectSpec, DopingCreatesAStatBlock)
{
    REPORTCAPTURE capture;
    SKOUKA0 e;
    e.doping.reset(new SJSKSTAT);
    parseeffectspec(e, "(,,,,,,,,,,,,)", "ctx");
    EXPECT_NE(e.doping, nullptr); // an empty doping field leaves what was there
    SKOUKA0 f;
    parseeffectspec(f, "(,,,,,,,,,,,,())", "ctx");
    EXPECT_NE(f.doping, nullptr);
}

TEST_F(EffectSpec, BasicEffectScaledAndCounted)
{
    REPORTCAPTURE capture;
    int32_t block[6] = {};
    SLONGVECTOR points;
    EXPECT_EQ(parsebasiceffect(block, points, "(hp:0.5, 1, 2, 3, 4, 5, inf)", "ctx", true), 0);
    EXPECT_EQ(points.values(), (std::vector<int32_t>{1800}));
    EXPECT_EQ(block[0], 3600);
    EXPECT_EQ(block[1], 7200);
    EXPECT_EQ(block[4], 10800);
    EXPECT_EQ(block[5], 14400);
    EXPECT_EQ(block[2], 18000);
    EXPECT_EQ(block[3], 100000000);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(parsebasiceffect(block, points, "(, 1)", "ctx", false), -1);
    EXPECT_EQ(parsebasiceffect(block, points, "(, 1, 2, 3, 4, 5, 6, 7)", "ctx", false), 1);
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"ctx：基本効果指定のデータが不足しています。",
                                        "ctx：基本効果指定のデータが過剰です。不備が有る可能性が有ります。"}));
    // Each value is bounded from 0 to 99999999; one past a bound is its infinite end, two past it
    // is reported and cut.
    capture.clear();
    EXPECT_EQ(parsebasiceffect(block, points, "(hp:1, 0, -1, -2, 99999999, 100000000, 100000001)", "ctx", false), 0);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], -1);
    EXPECT_EQ(block[4], 0);
    EXPECT_EQ(block[5], 99999999);
    EXPECT_EQ(block[2], 100000000);
    EXPECT_EQ(block[3], 99999999);
    EXPECT_EQ(capture.reports.size(), 2u);
}

TEST_F(EffectSpec, RecoilScalesOnlyWithAKnownPointValue)
{
    REPORTCAPTURE capture;
    SFLATARRAY<SRECOIL> list;
    parserecoil(list, "((hp:mp:0.5), (zz:hp:7), (mp::2))", "ctx");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list[0], (SRECOIL{0, 1, 1800}));
    EXPECT_EQ(list[1], (SRECOIL{-1, 0, 7})); // unknown first point: a plain integer
    EXPECT_EQ(list[2], (SRECOIL{1, -1, 7200}));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"ctx：反動指定：キー「zz」が見つかりません。"}));
    parserecoil(list, "", "ctx");
    EXPECT_EQ(list.count(), 0);
}

// A recoil value left empty is 0; its bound words are those of a value from -99,999,999 to
// 99,999,999, whether or not the value is scaled.
TEST_F(EffectSpec, RecoilValueDefaultAndBoundWords)
{
    REPORTCAPTURE capture;
    SFLATARRAY<SRECOIL> list;
    parserecoil(list, "((hp:mp:), (zz:hp:), (hp:mp:max), (mp:hp:-max), (zz:mp:inf), (zz:mp:-inf))", "ctx");
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(list[0], (SRECOIL{0, 1, 0}));
    EXPECT_EQ(list[1], (SRECOIL{-1, 0, 0}));
    EXPECT_EQ(list[2], (SRECOIL{0, 1, 99999999}));
    EXPECT_EQ(list[3], (SRECOIL{1, 0, -99999999}));
    EXPECT_EQ(list[4], (SRECOIL{-1, 1, 100000000}));
    EXPECT_EQ(list[5], (SRECOIL{-1, 1, -100000000}));
    EXPECT_EQ(capture.texts(), std::vector<std::string>(3, "ctx：反動指定：キー「zz」が見つかりません。"));
}

TEST_F(EffectSpec, ZeroStateChecksValueAV1AndTheSkillsV1)
{
    SKOUKA0 e;
    e.condchanges.set(0, 1);
    struct CASE {
        int32_t a, v1, skillv1;
        uint8_t level;
        bool exempt;
        bool warns;
    } cases[] = {{0, 0, 0, 2, false, true},  {900, 0, 0, 2, false, false}, {0, 5, 0, 2, false, false},
                 {0, 0, 7, 2, false, false}, {0, 0, 0, 1, false, false},   {0, 0, 0, 2, true, false}};
    for (const CASE &c : cases) {
        REPORTCAPTURE capture;
        warnlevel = c.level;
        e.k0c.set32(SKOUKA0_C::AMOUNT1, c.a);
        e.basic[0] = c.v1;
        warnzerostate(e, c.exempt, "ctx", c.skillv1);
        if (c.warns) {
            ASSERT_EQ(capture.reports.size(), 1u);
            EXPECT_EQ(capture.reports[0].text, "ctx：状態変化が設定されているのに、状態効果度が０になっています。");
            EXPECT_EQ(capture.reports[0].caption, "警告");
        } else {
            EXPECT_TRUE(capture.reports.empty()) << c.a << " " << c.v1 << " " << c.skillv1;
        }
    }
    REPORTCAPTURE capture;
    warnlevel = 2;
    SKOUKA0 none;
    warnzerostate(none, false, "ctx");
    EXPECT_TRUE(capture.reports.empty()); // no condition changes
}

// An absent or empty recoil text leaves the list empty.
TEST_F(EffectSpec, AbsentRecoilTextGivesNoRecoil)
{
    REPORTCAPTURE capture;
    for (const char *text : {static_cast<const char *>(nullptr), ""}) {
        SFLATARRAY<SRECOIL> list;
        list.add(SRECOIL{});
        parserecoil(list, text, "ctx");
        EXPECT_EQ(list.count(), 0) << (text ? "empty" : "absent");
    }
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

} // namespace
