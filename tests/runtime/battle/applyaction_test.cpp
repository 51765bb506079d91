#include <gtest/gtest.h>

#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "core/base/numeric.h"
#include "runtime/battle/applyaction.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"
#include "battlefixture.h"

namespace {

// hp (point value 2) takes 50 from every hit; with knockout the hit also adds sleep (0), the
// condition held at zero.
bool knockout = false;
void takefifty(const SBTLKOUKA &, CBCHARA &, SDMG &r, int)
{
    addclamped(r.points, 2, 99999999, -99999999, -50, true);
    if (knockout)
        r.conds.set(0, 1);
}

class ApplyAction : public BATTLEGAME {
protected:
    void SetUp() override
    {
        BATTLEGAME::SetUp();
        knockout = false;
        battleseams.apply = takefifty;
        gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, 0);
        caster = &add(0);
        target = &add(1);
        target->points.set(2, 30);
        drain.caster = caster;
        // Every point taken from hp goes back to the caster's hp.
        drain.pairs.add(SVALPAIR{2 | (2 << 16), -3600});
    }
    CBCHARA *caster = nullptr, *target = nullptr;
    SBTLKOUKA drain;
};

} // namespace

TEST_F(ApplyAction, ADrainTakesNoMoreThanTheTargetHad)
{
    applyaction(*battle, *target, drain);
    EXPECT_EQ(target->result.points.get(2), -50);
    EXPECT_EQ(caster->result.points.get(2), 30);
}

TEST_F(ApplyAction, AKnockOutDrainsTheWholeValue)
{
    knockout = true;
    target->points.set(2, 70);
    applyaction(*battle, *target, drain);
    // 50 were taken, but the knock-out takes the target's whole 70.
    EXPECT_EQ(caster->result.points.get(2), 70);
}

TEST_F(ApplyAction, NoCounterFlagOrAFallenTargetStopsTheCasterSide)
{
    drain.k0c.set16(SKOUKA0_C::FLAGS, EFFECTNOCOUNTER);
    applyaction(*battle, *target, drain);
    EXPECT_EQ(target->result.points.get(2), -50);
    EXPECT_EQ(caster->result.points.get(2), 0);

    drain.k0c.set16(SKOUKA0_C::FLAGS, 0);
    target->result.clear();
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    target->conds.set(1, 1);
    applyaction(*battle, *target, drain);
    EXPECT_EQ(target->result.points.get(2), -50);
    EXPECT_EQ(caster->result.points.get(2), 0);
}

TEST_F(ApplyAction, GainsAndLossesPerHit)
{
    // hp: the caster gains its str and loses the target's vit per hit.
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::STAT2, 0);
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::STAT3, 1);
    setstats(*caster, {7, 0, 0, 0, 0});
    setstats(*target, {0, 3, 0, 0, 0});
    drain.pairs.clear();
    applyaction(*battle, *target, drain);
    EXPECT_EQ(caster->result.points.get(2), 4);
}

TEST_F(ApplyAction, AFallenBattlerShowsNothing)
{
    int shown = 0;
    static int *counter;
    counter = &shown;
    battleseams.showresult = [](CBATTLE &, CBCHARA &, const SDMG &) { ++*counter; };
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    target->result.points.set(2, -5);
    showresult(*battle, *target);
    EXPECT_EQ(shown, 1);
    target->conds.set(1, 1);
    showresult(*battle, *target);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(target->result.dmgc.getu16(SDMG::FLAGS), 0);
    // Nothing changed: nothing shows.
    caster->result.clear();
    showresult(*battle, *caster);
    EXPECT_EQ(shown, 1);
}

namespace {

class Rewards : public BATTLEGAME {
protected:
    void SetUp() override
    {
        BATTLEGAME::SetUp();
        parties.atgrow(0);
        gamestate.party = 0;
        gamedb.base.expgain.rate = gamedb.base.moneygain.rate = 6000;
        gamedb.base.expgain.rate2 = gamedb.base.moneygain.rate2 = 6000;
    }
    void TearDown() override
    {
        parties.clear();
        BATTLEGAME::TearDown();
    }
    CBCHARA &enemy(int64_t exp, int64_t money)
    {
        CBCHARA &e = add(1);
        e.bchc.set64(SBCHLOAD_C::EXP, exp);
        e.bchc.set64(SBCHLOAD_C::MONEY, money);
        return e;
    }
};

} // namespace

TEST_F(Rewards, EscapeRatesHalveAndTruncate)
{
    enemy(101, 31);
    gamedb.base.expgain.rate2 = 3000;
    SREWARD granted;
    battlerewards(nullptr, 3, *battle, 1, &granted);
    EXPECT_EQ(granted.exp, 50);
    EXPECT_EQ(granted.money, 31);
    EXPECT_EQ(parties.at(0)->money(), 31);
    // A sure escape with the experience flags' bit 1: no experience.
    gamedb.base.expgain.flags = 2;
    battlerewards(nullptr, 3, *battle, 3 | 8, &granted);
    EXPECT_EQ(granted.exp, 0);
    // Kinds 2 and 4 grant nothing.
    battlerewards(nullptr, 2, *battle, 0, &granted);
    EXPECT_EQ(parties.at(0)->money(), 62);
}

TEST_F(Rewards, WonRewardsWithRatesAndDrops)
{
    for (int i = 0; i < 2; ++i)
        gamedb.items.atgrow(i)->itemc.set16(SITEMINFO_C::STACKLIMIT, 99);
    CBCHARA &e = enemy(10, 7);
    e.drops.add(SDROP{0, 2, 600});
    e.drops.add(SDROP{1, 1, 0});
    gamedb.base.expgain.rate = 9000;
    SREWARD granted;
    battlerewards(nullptr, 1, *battle, 0, &granted);
    EXPECT_EQ(granted.exp, 15);
    EXPECT_EQ(granted.items.get(0), 2);
    EXPECT_EQ(granted.items.get(1), 0);
    // Absent enemies and the party give nothing.
    e.present = 0;
    add(0).bchc.set64(SBCHLOAD_C::EXP, 1000);
    battlerewards(nullptr, 1, *battle, 0, &granted);
    EXPECT_EQ(granted.exp, 0);
}

TEST_F(Rewards, ANegativeRewardTakes)
{
    parties.at(0)->addmoney(100);
    enemy(-40, -40);
    gamedb.base.expgain.rate = 9000;
    SREWARD granted;
    battlerewards(nullptr, 1, *battle, 0, &granted);
    EXPECT_EQ(granted.exp, -60);
    EXPECT_EQ(granted.money, -40);
    EXPECT_EQ(parties.at(0)->money(), 60);
    // A negative rate turns the amount round.
    gamedb.base.expgain.rate = -3000;
    gamedb.base.moneygain.rate = -6000;
    battlerewards(nullptr, 1, *battle, 0, &granted);
    EXPECT_EQ(granted.exp, 20);
    EXPECT_EQ(granted.money, 40);
    EXPECT_EQ(parties.at(0)->money(), 100);
}

TEST_F(Rewards, ABattleWithoutAnyoneBuildsAndEnds)
{
    // No party, no members, no enemies: nothing divides by an empty formation.
    setrandseed(5);
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, -1);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    CBATTLE empty(nullptr, nullptr, param);
    EXPECT_EQ(empty.battlercount(), 0);
    EXPECT_EQ(empty.checkend(), 2);
}
