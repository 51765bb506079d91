#include <gtest/gtest.h>

#include <cmath>

#include "core/base/numeric.h"
#include "runtime/rules/condchanges.h"
#include "runtime/rules/gamenumber.h"
#include "rulesfixture.h"

namespace {

class CondChanges : public RULESGAME {};

} // namespace

TEST_F(CondChanges, ResistanceFactor)
{
    EXPECT_DOUBLE_EQ(condresistance(1, 4), std::pow(2.0, -0.5));
    EXPECT_EQ(condresistance(0, 4), 1);
    EXPECT_EQ(condresistance(-2, 8), 4);
    EXPECT_EQ(condresistance(-10000, 8), -1);
    EXPECT_EQ(condresistance(10000, 8), 0);
}

TEST_F(CondChanges, Successes)
{
    uint64_t before = randdrawcount();
    EXPECT_EQ(condsuccesses(1, 1, 0, 3, 0), 3);      // no defence
    EXPECT_EQ(condsuccesses(1, -1, 5, 3, 0), 3);     // no resistance at all
    EXPECT_EQ(condsuccesses(GAMEINF, 1, 5, 2, 0), 2);
    EXPECT_EQ(condsuccesses(0, 1, 5, 4, 2), 4);      // the estimate
    EXPECT_EQ(randdrawcount(), before);
    // Seed 1: the first random01 is 1678874814 / 2^31, about 0.782.
    setrandseed(1);
    EXPECT_EQ(condsuccesses(1, std::pow(2.0, -0.5), 1, 3, 0), 0);
    EXPECT_EQ(randdrawcount() - before, 3u);
    setrandseed(1);
    double first = random01(), second = random01();
    setrandseed(1);
    // Power 2: 1.41 beats 0.78, then 0.71 against the second draw.
    int32_t expected = 1 + (std::sqrt(0.5) > second ? 1 : 0);
    int32_t n = condsuccesses(2, std::sqrt(0.5), 1, 2, 0);
    EXPECT_GT(2 * std::sqrt(0.5), first);
    EXPECT_EQ(n, expected);
    // Only a rate below 0 is sure: a rate of 0 rolls, and 0 beats no draw, whatever the power.
    for (uint32_t seed : {1u, 2u, 3u}) {
        setrandseed(seed);
        uint64_t drawn = randdrawcount();
        EXPECT_EQ(condsuccesses(1000000, 0, 1, 3, 0), 0) << seed;
        EXPECT_EQ(randdrawcount() - drawn, 3u) << seed;  // one random01
    }
}

TEST_F(CondChanges, StoredLevels)
{
    CBCHARA b;
    gamedb.base.condresinfluence = 4;
    // Defence 0 and three tries: an addition of 1 gives level 3.
    SDMG r;
    addcondchanges(r, b, SSRCSHORTARRAY{{5, 1}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(5), 3);
    // Immune to sleep: nothing stored.
    b.current.condtable = SSRCSHORTARRAY{{0, 10000}};
    addcondchanges(r, b, SSRCSHORTARRAY{{0, 1}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(0), 0);
    // Not above what the target holds: nothing stored.
    b.conds.set(1, 5);
    addcondchanges(r, b, SSRCSHORTARRAY{{1, 1}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(1), 0);
    // Equal to what the target holds is not above it either; one level more is.
    b.conds.set(3, 3);
    addcondchanges(r, b, SSRCSHORTARRAY{{3, 1}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(3), 0);
    b.conds.set(3, 2);
    addcondchanges(r, b, SSRCSHORTARRAY{{3, 1}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(3), 3);
    // Removing a condition the target does not hold stores nothing.
    SDMG none;
    addcondchanges(none, b, SSRCSHORTARRAY{{5, -1}}, 1, 0, 3, 0);
    EXPECT_EQ(none.conds.get(5), 0);
    // Condition 0 is a condition like the others once the target is not immune to it.
    SDMG first;
    CBCHARA open;
    addcondchanges(first, open, SSRCSHORTARRAY{{0, 1}}, 1, 0, 2, 0);
    EXPECT_EQ(first.conds.get(0), 2);
    // Removals: a held infinite level only goes with an infinite removal.
    b.conds.set(2, 10000);
    addcondchanges(r, b, SSRCSHORTARRAY{{2, -5}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(2), 0);
    addcondchanges(r, b, SSRCSHORTARRAY{{2, -10000}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(2), -10000);
    addcondchanges(r, b, SSRCSHORTARRAY{{1, -2}}, 1, 0, 3, 0);
    EXPECT_EQ(r.conds.get(1), -6);
    // An announced bad condition sets 0x20 and is recorded for announcing.
    cond(4).condc.set8(SCONDINFO::FLAGS2, 0x10);
    cond(4).condc.set8(SCONDINFO::POLARITY, -1);
    addcondchanges(r, b, SSRCSHORTARRAY{{4, 2}}, 1, 0, 1, 0);
    EXPECT_EQ(r.dmgc.getu16(SDMG::FLAGS) & 0x70, 0x20);
    EXPECT_EQ(r.conds2.get(4), 2);
    // An incoming condition is converted by the target's conditions first.
    cond(3).pairs.add(SSRCIND{0, 1});
    SDMG c;
    CBCHARA d;
    d.conds.set(3, 1);
    addcondchanges(c, d, SSRCSHORTARRAY{{0, 1}}, 1, 0, 1, 0);
    EXPECT_EQ(c.conds.get(0), 0);
    EXPECT_EQ(c.conds.get(1), 1);
}

TEST_F(CondChanges, AnnouncedChangeFlagsByPolarity)
{
    // An announced condition's stored change sets one result flag by its polarity times the
    // change: positive 0x10, negative 0x20, a zero product only for an addition 0x40.
    struct CASE {
        int8_t polarity;
        int16_t change;
        uint16_t flags;
    } cases[] = {
        {1, 2, 0x10}, {-1, 2, 0x20}, {0, 2, 0x40}, {1, -2, 0x20}, {-1, -2, 0x10}, {0, -2, 0x00},
    };
    for (const CASE &k : cases) {
        SCOPED_TRACE(testing::Message() << "polarity " << int(k.polarity) << " change " << k.change);
        cond(4).condc.set8(SCONDINFO::FLAGS2, 0x10);
        cond(4).condc.set8(SCONDINFO::POLARITY, k.polarity);
        CBCHARA b;
        if (k.change < 0)
            b.conds.set(4, 5);
        SDMG r;
        addcondchanges(r, b, SSRCSHORTARRAY{{4, k.change}}, 1, 0, 1, 0);
        EXPECT_EQ(r.dmgc.getu16(SDMG::FLAGS) & 0x70, k.flags);
        // The change sets its polarity's flag and no other.
        EXPECT_EQ(r.dmgc.getu16(SDMG::FLAGS), k.flags);
    }
}

TEST_F(CondChanges, SuccessesTimesTheChangeStopShortOfInfinity)
{
    // n successes of a finite change v store n × v within -9999 and 9999; a change of 10000 or
    // more either way is stored as it is. No defence: every try succeeds.
    const struct {
        int16_t v, own;
        int32_t tries;
        int16_t stored;
    } rows[] = {
        {5000, 0, 2, 9999},    {4999, 0, 2, 9998},    {3333, 0, 3, 9999},   {10000, 0, 3, 10000},
        {-5000, 9999, 2, -9999}, {-4999, 9999, 2, -9998}, {-10000, 10000, 3, -10000},
    };
    for (const auto &r : rows) {
        CBCHARA b;
        if (r.own)
            b.conds.set(5, r.own);
        SDMG result;
        addcondchanges(result, b, SSRCSHORTARRAY{{5, r.v}}, 1, 0, r.tries, 0);
        EXPECT_EQ(result.conds.get(5), r.stored) << r.v << " x " << r.tries;
    }
}
