#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/data/gamedb.h"
#include "runtime/rules/statgrant.h"
#include "runtime/rules/statmerge.h"
#include "rulesfixture.h"

namespace {

class StatMerge : public RULESGAME {};

} // namespace

TEST_F(StatMerge, MainStatusGrowsWithinTheBlocksLevels)
{
    // f(L) = L; str grows with exponent 1, vit with 2, both at half the block's growth factor.
    gamedb.base.expA = 1;
    gamedb.base.expB = 1;
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::GROWTH, 1);
    gamedb.stats.at(1)->statinfoc.setreal(SSTATINFO::GROWTH, 2);
    SJSKSTAT block;
    block.main.set(0, 10);
    block.main.set(1, -3);
    block.statc.setreal(SJSKSTAT_C::LEVELRATE, 0.5);
    block.statc.set16(SJSKSTAT_C::LEVELA, 2);
    const struct {
        int16_t lowest, highest;
        int level;
        int32_t str, vit;
    } rows[] = {
        {0, 0, 8, 20, -12},  // c = 4: 10 x 4^0.5, -3 x 4
        {0, 0, 3, 13, -5},   // c = 1.5: 12.25 and -4.5, away from zero
        {0, 4, 8, 15, -6},   // held at level 4: c = 2
        {3, 4, 1, 13, -5},   // raised to level 3
        {0, 0, -1, 10, -3},  // a negative level takes the block as it is
        {0, 0, 0, 0, 0},     // level 0 grows like the others: f(0) = 0
        {0, 1, 8, 8, -2},    // held at level 1: c = 0.5, 7.07 and -1.5 away from zero
        {0, 4, 4, 15, -6},   // at the highest level itself
        {1, 0, 0, 8, -2},    // level 0 raised to a lowest level of 1
        {3, 4, 3, 13, -5},   // at the lowest level itself
        {0, 0, 2, 10, -3},   // the reference level: c = 1
    };
    for (const auto &r : rows) {
        block.statc.set16(SJSKSTAT_C::LEVELB, r.lowest);
        block.statc.set16(SJSKSTAT_C::LEVELC, r.highest);
        SMAINSTATUS m = mainstatus(block, r.level);
        EXPECT_EQ(m.get(0), r.str) << r.level;
        EXPECT_EQ(m.get(1), r.vit) << r.level;
    }
    // Without a growth factor the block does not grow at any level.
    block.statc.setreal(SJSKSTAT_C::LEVELRATE, 0);
    for (int level : {0, 1, 8}) {
        EXPECT_EQ(mainstatus(block, level).get(0), 10) << level;
        EXPECT_EQ(mainstatus(block, level).get(1), -3) << level;
    }
}

TEST_F(StatMerge, SkillsUpToTheirRequiredLevel)
{
    // An entry comes with a required level of 0 or less, or one up to the level; every entry
    // with a negative level; never one without a skill.
    SJSKILLLIST other;
    for (auto [skill, required] : {std::pair<int16_t, int16_t>{0, 0}, {1, 3}, {2, 4}, {3, -1}, {-1, 0}}) {
        SSKILLUSE e;
        e.skill = skill;
        e.level = required;
        other.items.push_back(e);
    }
    const struct {
        int level;
        std::vector<int16_t> skills;
    } rows[] = {
        {0, {0, 3}}, {2, {0, 3}}, {3, {0, 1, 3}}, {4, {0, 1, 2, 3}}, {-1, {0, 1, 2, 3}},
    };
    for (const auto &r : rows) {
        SJSKILLLIST list;
        EXPECT_TRUE(addallskills(list, other, r.level, true)) << r.level;
        std::vector<int16_t> got;
        for (const SSKILLUSE &e : list.items)
            got.push_back(e.skill);
        EXPECT_EQ(got, r.skills) << r.level;
    }
}

// An effect's granted block is merged with every skill level: its stats as they stand, however
// the block would grow, and its skills whatever level they ask for.
TEST_F(StatMerge, AGrantedBlockMergesWithEverySkillLevel)
{
    gamedb.base.expA = 1;
    gamedb.base.expB = 1;
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::GROWTH, 1);
    SJSKSTAT granted;
    granted.main.set(0, 10);
    granted.statc.setreal(SJSKSTAT_C::LEVELRATE, 0.5);
    granted.statc.set16(SJSKSTAT_C::LEVELA, 2);
    SSKILLUSE e;
    e.skill = 2;
    e.level = 5;
    granted.skilluse.items.push_back(e);
    SJSKSTAT into;
    mergegranted(into, granted);
    EXPECT_EQ(into.main.get(0), 10);
    ASSERT_EQ(into.skilluse.items.size(), 1u);
    EXPECT_EQ(into.skilluse.items[0].skill, 2);
}

// Every stat of a main status is kept within the bounds of its stat record, each on its own.
TEST_F(StatMerge, ClampKeepsEachStatWithinItsBounds)
{
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::LOWER, 0);
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::UPPER, 100);
    gamedb.stats.at(1)->statinfoc.setreal(SSTATINFO::LOWER, -20);
    gamedb.stats.at(1)->statinfoc.setreal(SSTATINFO::UPPER, -10);
    // A stat past the status is no part of it: the clamp does not add it at its lower bound.
    gamedb.stats.at(3)->statinfoc.setreal(SSTATINFO::LOWER, 5);
    const struct {
        int32_t str, vit, strafter, vitafter;
    } rows[] = {
        {-5, -30, 0, -20}, {0, -20, 0, -20},   {1, -19, 1, -19},    {50, -15, 50, -15},
        {99, -11, 99, -11}, {100, -10, 100, -10}, {101, -9, 100, -10}, {5000, 7, 100, -10},
    };
    for (const auto &r : rows) {
        SMAINSTATUS m;
        m.set(0, r.str);
        m.set(1, r.vit);
        m.set(2, 123456);
        clampstatus(m);
        EXPECT_EQ(m.get(0), r.strafter) << r.str;
        EXPECT_EQ(m.get(1), r.vitafter) << r.vit;
        EXPECT_EQ(m.get(2), 123456);
        EXPECT_EQ(m.count(), 3);
    }
}

// Applied, the key → skill table of the other block goes in key by key, key 0 like any other: a
// new key is added, a held key takes the other's skill; free pairs (key below 0) add nothing. A
// test alone leaves the table.
TEST_F(StatMerge, KeySkillTableMergesEveryKeyFromZero)
{
    SJSKSTAT other;
    other.skillpairs.add(SSRCIND{0, 5});
    other.skillpairs.add(SSRCIND{3, 7});
    other.skillpairs.add(SSRCIND{-1, 9});
    SJSKSTAT block;
    block.skillpairs.add(SSRCIND{3, 1});
    mergestats(block, other, 1, false);
    EXPECT_EQ(block.skillpairs.findvalue(0), -1);
    EXPECT_EQ(block.skillpairs.findvalue(3), 1);
    mergestats(block, other, 1, true);
    EXPECT_EQ(block.skillpairs.findvalue(0), 5);
    EXPECT_EQ(block.skillpairs.findvalue(3), 7);
    EXPECT_EQ(block.skillpairs.findvalue(-1), -1);
}
