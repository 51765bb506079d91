#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/base/numeric.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/pointvalues.h"
#include "rulesfixture.h"

namespace {

class PointValues : public RULESGAME {
protected:
    void SetUp() override
    {
        RULESGAME::SetUp();
        // hp (2) has its maximum in vit (1) and knock-out (sleep, 0) at zero; mp (0) by str (0).
        gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
        gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, 0);
        gamedb.cdps.at(0)->cdpc.set16(SCDPINFO::MAXSTAT, 0);
        cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    }
};

} // namespace

TEST(PointAddLimited, Table)
{
    const int32_t INF = 100000000, MAX = 99999999;
    const struct {
        int32_t v, upper, lower, delta;
        bool changes;
        int32_t after;
    } cases[] = {
        {95, 100, 0, 10, true, 100},
        {100, 100, 0, 10, false, 100},
        {-5, 100, 0, -1, false, -5},
        {5, 100, 0, -10, true, 0},
        {5, 100, -50, -100, true, -50},
        {INF, INF, 0, -10, false, INF},
        {-INF, INF, 0, 10, false, -INF},
        {50, 100, 0, 0, false, 50},
        {MAX - 1, INF, 0, 10, true, MAX},
        {MAX, INF, 0, 10, true, MAX + 10},      // at 99,999,999 with an infinite upper bound
        {-MAX + 1, INF, -INF, -10, true, -MAX},
        {0, INF, -MAX, -2000000000, true, -MAX},
        {10, 5, 0, 1, false, 10},
        {0, 100, 0, -10, false, 0},             // already at the lower bound
        {-MAX, INF, -MAX, -10, false, -MAX},    // at a lower bound of -99,999,999
    };
    for (const auto &c : cases) {
        int32_t v = c.v;
        EXPECT_EQ(pointaddlimited(&v, c.upper, c.lower, c.delta, false), c.changes) << c.v << " " << c.delta;
        EXPECT_EQ(v, c.v);
        EXPECT_EQ(pointaddlimited(&v, c.upper, c.lower, c.delta, true), c.changes);
        EXPECT_EQ(v, c.after) << c.v << " " << c.delta;
    }
    SCDPOINT points;
    EXPECT_TRUE(addclamped(points, 3, 100, 0, 7, true));
    EXPECT_EQ(points.get(3), 7);
    EXPECT_FALSE(addclamped(points, -1, 100, 0, 7, true));
}

TEST_F(PointValues, MaximumFollowsTheStatUnderConditions)
{
    CBCHARA b;
    setstats(b, {30, 100});
    EXPECT_EQ(cdpmax(b, 2), 100);
    EXPECT_EQ(cdpmax(b, 0), 30); // stat 0 is a maximum stat like any other
    EXPECT_EQ(cdpmax(b, 1), 99999999);
    EXPECT_EQ(cdpmax(b, 9), 99999999);
    cond(1).statmult.set(0, 3600);
    cond(1).statmult.set(1, 1801);
    b.conds.set(1, 1);
    EXPECT_EQ(cdpmax(b, 2), 51); // the ceiling of 50.03
}

TEST_F(PointValues, MaximumOfAnInfiniteStat)
{
    // A stat bounded by "inf" and "-inf" reaches 100,000,000 and its negative; the maximum is its ceiling.
    gamedb.stats.at(1)->statinfoc.setreal(SSTATINFO::UPPER, 100000000);
    gamedb.stats.at(1)->statinfoc.setreal(SSTATINFO::LOWER, -100000000);
    const struct {
        int32_t stat, max;
    } cases[] = {
        {100000000, 100000000},
        {99999999, 99999999},
        {-99999999, -99999999},
        {-100000000, -100000000},
    };
    for (const auto &c : cases) {
        CBCHARA b;
        setstats(b, {0, c.stat});
        EXPECT_EQ(cdpmax(b, 2), c.max) << c.stat;
    }
}

TEST_F(PointValues, ApplyResultAtTheLargestFiniteValue)
{
    // Point value 1 has no maximum stat (99,999,999); a rate above 3600 lifts the upper limit past it.
    const struct {
        int32_t rate;
        bool changes;
        int32_t after;
    } cases[] = {
        {0, false, 99999999},
        {3600, false, 99999999},
        {3601, true, 100000009},
        {7200, true, 100000009},
    };
    for (const auto &c : cases) {
        CBCHARA b;
        setstats(b, {0, 100});
        b.points.set(1, 99999999);
        SDMG r;
        r.points.set(1, 10);
        r.points2.set(1, c.rate);
        EXPECT_EQ(applyresult(b, r, 1), c.changes) << c.rate;
        EXPECT_EQ(b.points.get(1), c.after) << c.rate;
    }
}

TEST_F(PointValues, ApplyResultWithRateCap)
{
    CBCHARA b;
    setstats(b, {0, 100});
    b.points.set(2, 10);
    SDMG r;
    r.points.set(2, 80);
    r.points2.set(2, 1800);
    EXPECT_TRUE(applyresult(b, r, 0));
    EXPECT_EQ(b.points.get(2), 10);
    EXPECT_TRUE(applyresult(b, r, 1));
    EXPECT_EQ(b.points.get(2), 50); // recovery fills only half of the maximum
    EXPECT_FALSE(applyresult(b, r, 1));
    // Point value 0 takes its change like the others, within its own maximum (str).
    b.current.main.set(0, 30);
    b.points.set(0, 10);
    SDMG mp;
    mp.points.set(0, 50);
    EXPECT_TRUE(applyresult(b, mp, 0));
    EXPECT_EQ(b.points.get(0), 10);
    EXPECT_TRUE(applyresult(b, mp, 1));
    EXPECT_EQ(b.points.get(0), 30);
}

// The own conditions come out of an applied result sorted by ascending id, whether the result
// changes them or only point values.
TEST_F(PointValues, AppliedConditionsAreSortedByAscendingId)
{
    CBCHARA b;
    setstats(b, {0, 100});
    SDMG r;
    r.conds.set(4, 1);
    r.conds.set(1, 2);
    EXPECT_TRUE(applyresult(b, r, 1));
    EXPECT_EQ(b.conds, (SCOND{{1, 2}, {4, 1}}));
    b.conds = SCOND{{5, 1}, {3, 3}};
    b.points.set(2, 10);
    SDMG heal;
    heal.points.set(2, 5);
    EXPECT_TRUE(applyresult(b, heal, 1));
    EXPECT_EQ(b.conds, (SCOND{{3, 3}, {5, 1}}));
}

// Whether a result lowers some point value and whether it raises one: none, a loss, a gain, both,
// and point value 0 like the others.
TEST_F(PointValues, AnyLossAndAnyGain)
{
    const struct {
        std::vector<std::pair<int16_t, int32_t>> deltas;
        bool loss, gain;
    } rows[] = {
        {{}, false, false},         {{{2, -5}}, true, false},         {{{2, 5}}, false, true},
        {{{0, -1}, {2, 3}}, true, true}, {{{0, 7}}, false, true}, {{{1, 0}}, false, false},
        {{{2, 1}}, false, true},    {{{2, -1}}, true, false}, // a single point either way
    };
    for (const auto &r : rows) {
        SDMG result;
        for (auto [cdp, d] : r.deltas)
            result.points.set(cdp, d);
        EXPECT_EQ(anyloss(result), r.loss) << r.deltas.size();
        EXPECT_EQ(anygain(result), r.gain) << r.deltas.size();
    }
}

TEST_F(PointValues, ZeroConditionRules)
{
    CBCHARA b;
    setstats(b, {0, 100});
    b.points.set(2, 10);
    // A loss to 0 adds the zero-condition.
    SDMG hit;
    hit.points.set(2, -30);
    EXPECT_TRUE(applyresult(b, hit, 1));
    EXPECT_EQ(b.points.get(2), 0);
    EXPECT_EQ(b.conds.get(0), 1);
    EXPECT_FALSE(teststate(b, 2));
    // While the zero-condition is held the value takes no change.
    SDMG heal;
    heal.points.set(2, 40);
    EXPECT_FALSE(applyresult(b, heal, 1));
    EXPECT_EQ(b.points.get(2), 0);
    // A value above 0 under a held zero-condition falls to 0.
    b.points.set(2, 5);
    applyresult(b, heal, 1);
    EXPECT_EQ(b.points.get(2), 0);
    // So does every value other than 0, 1 and a negative one included; a test changes nothing.
    for (int32_t v : {1, 2, -3, 99999999}) {
        b.points.set(2, v);
        applyresult(b, heal, 0);
        EXPECT_EQ(b.points.get(2), v) << v;
        applyresult(b, heal, 1);
        EXPECT_EQ(b.points.get(2), 0) << v;
    }
    // A result that removes the zero-condition brings the value back to 1 before its change.
    SDMG revive;
    revive.conds.set(0, -10000);
    revive.points.set(2, 9);
    EXPECT_TRUE(applyresult(b, revive, 1));
    EXPECT_EQ(b.conds.get(0), 0);
    EXPECT_EQ(b.points.get(2), 10);
    EXPECT_TRUE(teststate(b, 2));
}

TEST_F(PointValues, LowerBounds)
{
    CBCHARA b;
    setstats(b, {0, 100});
    gamedb.cdps.at(2)->cdpc.set32(SCDPINFO::LOWER, -20);
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, -1);
    b.points.set(2, 10);
    SDMG hit;
    hit.points.set(2, -50);
    applyresult(b, hit, 1);
    EXPECT_EQ(b.points.get(2), 0);
    // The second flag 0x100 makes the lower bound binding.
    hit.dmgc.set16(SDMG::FLAGS2, 0x100);
    b.points.set(2, 10);
    applyresult(b, hit, 1);
    EXPECT_EQ(b.points.get(2), -20);
    // So does a condition with flag 0x80 while the value is above the bound.
    hit.dmgc.set16(SDMG::FLAGS2, 0);
    cond(4).condc.set32(SCONDINFO::FLAGS, CONDLOWERBOUND);
    b.conds.set(4, 1);
    b.points.set(2, 10);
    applyresult(b, hit, 1);
    EXPECT_EQ(b.points.get(2), -20);
    // The action gauge has no lower bound but the band.
    gamedb.base.gaugecdp = 1;
    SDMG drain;
    drain.points.set(1, -500);
    applyresult(b, drain, 1);
    EXPECT_EQ(b.points.get(1), -500);
}

TEST_F(PointValues, ConditionLowerBoundOnlyAboveTheBound)
{
    // Under a condition with flag 0x80 the bound holds while the value is above it; a value at or
    // below it falls to 0 as without the condition (a bound above 0 shows which applied).
    CBCHARA b;
    setstats(b, {0, 100});
    gamedb.cdps.at(2)->cdpc.set32(SCDPINFO::LOWER, 5);
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, -1);
    cond(4).condc.set32(SCONDINFO::FLAGS, CONDLOWERBOUND);
    const struct {
        bool lock;
        int32_t v, after;
    } rows[] = {
        {true, 6, 5}, {true, 5, 0}, {true, 4, 0}, {false, 6, 0}, {false, 5, 0},
    };
    for (const auto &r : rows) {
        b.conds = SCOND();
        if (r.lock)
            b.conds.set(4, 1);
        b.points.set(2, r.v);
        SDMG hit;
        hit.points.set(2, -10);
        EXPECT_TRUE(applyresult(b, hit, 1)) << r.lock << " " << r.v;
        EXPECT_EQ(b.points.get(2), r.after) << r.lock << " " << r.v;
    }
}

TEST_F(PointValues, SpeedAndTables)
{
    CBCHARA b;
    setstats(b, {0, 0, 12});
    compileequation(gamedb.gaugeequation, "agi*2+1", "test");
    EXPECT_EQ(battlerspeed(b), 25);
    gamedb.base.resistlimit = 5;
    b.current.elemtable = SSRCSHORTARRAY{{1, 4}};
    cond(2).t2 = SSRCSHORTARRAY{{1, 3}, {2, -1}};
    b.conds.set(2, 1);
    EXPECT_EQ(elemresists(b), (SSRCSHORTARRAY{{1, 5}, {2, -1}}));
    EXPECT_EQ(condresists(b), SSRCSHORTARRAY());
}

TEST_F(PointValues, MemberExperienceAndEquipment)
{
    CMEMBER m;
    cond(1).condc.set16(SCONDINFO::EXPFACTOR, 120);
    m.conds.set(1, 1);
    EXPECT_EQ(scaleexp(m, 100, 60), 200);
    EXPECT_EQ(scaleexp(m, 100, 120), 400);
    EXPECT_EQ(scaleexp(m, 100, 0), 100);
    EXPECT_EQ(scaleexp(m, 9999999999999999LL, 60), 9999999999999999LL);
    // The raised factor is kept at 100: ten times to the power 127/60 is about 131.
    cond(1).condc.set16(SCONDINFO::EXPFACTOR, 600);
    EXPECT_EQ(scaleexp(m, 100, 127), 10000);
    EXPECT_EQ(scaleexp(m, 100, 60), 1000);
    EXPECT_EQ(scaleexp(m, -100, 60), -1000);
    cond(1).condc.set16(SCONDINFO::EXPFACTOR, 0);
    EXPECT_EQ(scaleexp(m, 100, 60), 0);
    m.equipment.add(SSRCIND{0, 7});
    m.equipment.add(SSRCIND{1, 7});
    m.equipment.add(SSRCIND{2, 8});
    m.equipment.add(SSRCIND{3, 0});
    EXPECT_EQ(countequipped(m, 7), 2);
    EXPECT_EQ(countequipped(m, 0), 1); // item 0 is an item like any other
    EXPECT_EQ(countequipped(m, 9), 0);
    EXPECT_EQ(countequipped(m, -1), 0);
}

TEST_F(PointValues, FieldResults)
{
    struct FIELD : SFIELDRESULTVIEW {
        int sounds = 0, popups = 0;
        void damagesound() override { ++sounds; }
        void showmemberdamage(CBCHARA &, const SDMG &) override { ++popups; }
    } field;
    CBCHARA b;
    setstats(b, {0, 100});
    b.points.set(2, 50);
    SDMG poison;
    poison.points.set(2, -5);
    EXPECT_TRUE(applyfieldresult(b, poison, field));
    EXPECT_EQ(b.points.get(2), 45);
    EXPECT_EQ(field.sounds, 1);
    EXPECT_EQ(field.popups, 1);
    // A recovery shows without the sound; a silenced loss shows without it too.
    SDMG heal;
    heal.points.set(2, 5);
    applyfieldresult(b, heal, field);
    poison.dmgc.set16(SDMG::FLAGS2, 0x400);
    applyfieldresult(b, poison, field);
    EXPECT_EQ(field.sounds, 1);
    EXPECT_EQ(field.popups, 3);
    // Nothing changes and nothing is to show: no pop-up; a flagged result shows all the same.
    SDMG nothing;
    EXPECT_FALSE(applyfieldresult(b, nothing, field));
    EXPECT_EQ(field.popups, 3);
    nothing.dmgc.set16(SDMG::FLAGS, 0x0001);
    applyfieldresult(b, nothing, field);
    EXPECT_EQ(field.popups, 4);
    // A battler knocked out before shows nothing.
    b.conds.set(0, 1);
    EXPECT_FALSE(applyfieldresult(b, poison, field));
    EXPECT_EQ(field.popups, 4);
}

TEST_F(PointValues, FieldResultsMarkTheirAnnouncements)
{
    struct FIELD : SFIELDRESULTVIEW {
        SDMG shown;
        void damagesound() override {}
        void showmemberdamage(CBCHARA &, const SDMG &r) override { shown = r; }
    } field;
    cond(5).condc.set8(SCONDINFO::FLAGS2, 0x10); // poison is announced
    CBCHARA b;
    SDMG poisoned;
    poisoned.conds.set(5, 2);
    EXPECT_TRUE(applyfieldresult(b, poisoned, field));
    EXPECT_EQ(b.conds.get(5), 2);
    // The pop-up gets the result with the change to announce and its mark.
    EXPECT_EQ(field.shown.dmgc.getu16(SDMG::FLAGS) & 0x0080, 0x0080);
    EXPECT_EQ(field.shown.conds2.get(5), 2);
}

// The field-damage sound comes with a loss of points or with a bad announced condition (result
// flag 0x0020), never with a good one (0x0010) alone, and never when the result is silenced
// (second flag 0x400).
TEST_F(PointValues, FieldDamageSoundForLossesAndBadConditions)
{
    struct FIELD : SFIELDRESULTVIEW {
        int sounds = 0, popups = 0;
        void damagesound() override { ++sounds; }
        void showmemberdamage(CBCHARA &, const SDMG &) override { ++popups; }
    };
    const struct {
        uint16_t flags, flags2;
        int sounds;
    } rows[] = {{0x0020, 0, 1}, {0x0010, 0, 0}, {0x0030, 0, 1}, {0x0020, 0x400, 0}, {0, 0, 0}};
    for (const auto &r : rows) {
        FIELD field;
        CBCHARA b;
        setstats(b, {0, 100});
        b.points.set(2, 50);
        SDMG cursed;
        cursed.conds.set(3, 1);
        cursed.dmgc.set16(SDMG::FLAGS, r.flags);
        cursed.dmgc.set16(SDMG::FLAGS2, r.flags2);
        EXPECT_TRUE(applyfieldresult(b, cursed, field)) << r.flags;
        EXPECT_EQ(field.sounds, r.sounds) << r.flags << " " << r.flags2;
        EXPECT_EQ(field.popups, 1) << r.flags;
    }
}

// The upper limit a result fills a point value to is the ceiling of its maximum times the rate in
// 3600ths (a missing rate is 3600); a maximum of 0 is a limit of 0.
TEST_F(PointValues, ResultUpperLimitIsTheCeilingOfTheMaximumAtItsRate)
{
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, -1);
    const struct {
        int32_t maximum, rate, v, d;
        bool changes;
        int32_t after;
    } rows[] = {
        {10000, 0, 9000, 5000, true, 10000},   {10000, 3600, 9000, 5000, true, 10000},
        {7202, 3600, 7000, 1000, true, 7202},  {101, 1800, 0, 100, true, 51},
        {7, 7200, 0, 100, true, 14},           {1, 1, 0, 5, true, 1},
        {0, 0, 0, 5, false, 0},                {0, 7200, 0, 5, false, 0},
        {100, 0, 100, 5, false, 100},
    };
    for (const auto &r : rows) {
        CBCHARA b;
        setstats(b, {0, r.maximum});
        b.points.set(2, r.v);
        SDMG heal;
        heal.points.set(2, r.d);
        heal.points2.set(2, r.rate);
        EXPECT_EQ(applyresult(b, heal, 1), r.changes) << r.maximum << " " << r.rate;
        EXPECT_EQ(b.points.get(2), r.after) << r.maximum << " " << r.rate;
    }
}
