#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "core/base/numeric.h"
#include "runtime/battle/applyaction.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effectuse.h"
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

// The whole value goes only when the hit changes the condition held at zero: a point value with
// such a condition that the hit leaves alone, or one without any, drains what the hit took.
TEST_F(ApplyAction, OnlyAChangedConditionAtZeroDrainsTheWholeValue)
{
    const struct {
        int16_t zerocond;
        bool knocks;
        int32_t drained;
    } cases[] = {{0, false, 50}, {-1, true, 50}, {0, true, 70}};
    for (const auto &c : cases) {
        gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, c.zerocond);
        knockout = c.knocks;
        caster->result.clear();
        target->result.clear();
        target->points.set(2, 70);
        applyaction(*battle, *target, drain);
        EXPECT_EQ(caster->result.points.get(2), c.drained) << c.zerocond << " " << c.knocks;
    }
}

TEST_F(ApplyAction, ADrainMovesFromItsSourceToItsDestination)
{
    // An entry holds the target's point value drained in its low half and the caster's point
    // value it goes to in its high half. The hit takes 50 of the target's 30 hp.
    const struct {
        int16_t source, destination;
        int32_t rate;
        std::vector<int32_t> caster; // the caster's result: mp, sp, hp
    } cases[] = {
        {2, 0, -3600, {30, 0, 0}},  // hp into mp, no more than the target had
        {2, 1, -1800, {0, 15, 0}},  // half of it into sp
        {2, 0, 3600, {-30, 0, 0}},  // a positive rate takes from the caster
        {0, 2, -3600, {0, 0, 0}},   // the hit took no mp: nothing to drain
        {-1, 0, -7, {7, 0, 0}},     // no source: a fixed amount
    };
    for (const auto &c : cases) {
        caster->result.clear();
        target->result.clear();
        drain.pairs.clear();
        drain.pairs.add(SVALPAIR{int32_t(uint32_t(uint16_t(c.source)) | uint32_t(uint16_t(c.destination)) << 16),
                                 c.rate});
        applyaction(*battle, *target, drain);
        const SCDPOINT &got = caster->result.points;
        EXPECT_EQ((std::vector<int32_t>{got.get(0), got.get(1), got.get(2)}), c.caster)
            << c.source << " to " << c.destination;
        EXPECT_EQ(target->result.points.get(2), -50);
    }
}

// A drain with nothing to take draws no random number: neither when the hit took none of its
// source nor when its rate is 0. One that takes draws once.
TEST_F(ApplyAction, ADrainOfNothingDrawsNoRandomNumber)
{
    auto draws = [&](bool entry, int16_t source, int32_t rate) {
        caster->result.clear();
        target->result.clear();
        drain.pairs.clear();
        if (entry)
            drain.pairs.add(SVALPAIR{int32_t(uint32_t(uint16_t(source))), rate});
        const uint64_t before = randdrawcount();
        applyaction(*battle, *target, drain);
        return randdrawcount() - before;
    };
    const uint64_t none = draws(false, 0, 0);
    EXPECT_EQ(draws(true, 0, -3600), none); // the hit took no mp
    EXPECT_EQ(draws(true, 2, 0), none);     // a rate of 0
    EXPECT_EQ(draws(true, 2, -3600), none + 1);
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
    // The other way round: the caster gains its vit and loses the target's str.
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::STAT2, 1);
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::STAT3, 0);
    setstats(*caster, {0, 2, 0, 0, 0});
    setstats(*target, {5, 0, 0, 0, 0});
    caster->result.clear();
    target->result.clear();
    applyaction(*battle, *target, drain);
    EXPECT_EQ(caster->result.points.get(2), -3);
}

// A gain or loss per hit keeps the caster's result within +-99,999,999: a sum past the bound stops
// at it, one standing at the bound moves no further, and an infinite value stays. Point value 0
// takes its gains and losses like any other.
TEST_F(ApplyAction, GainsAndLossesPerHitStayWithinTheFiniteBounds)
{
    drain.pairs.clear();
    setstats(*caster, {50, 0, 0, 0, 0});
    setstats(*target, {50, 0, 0, 0, 0});
    const struct {
        int16_t cdp;
        bool gain;
        int32_t before, after;
    } cases[] = {
        {2, true, 99999948, 99999998},    {2, true, 99999949, 99999999},    {2, true, 99999990, 99999999},
        {2, true, 99999999, 99999999},    {2, true, 100000000, 100000000},  {2, true, -100000000, -100000000},
        {2, false, -99999948, -99999998}, {2, false, -99999990, -99999999}, {2, false, -99999999, -99999999},
        {2, false, -100000000, -100000000}, {0, true, 7, 57},                {0, false, 7, -43},
    };
    for (const auto &c : cases) {
        for (int16_t i : {int16_t(0), int16_t(2)}) {
            gamedb.cdps.at(i)->cdpc.set16(SCDPINFO::STAT2, i == c.cdp && c.gain ? 0 : -1);
            gamedb.cdps.at(i)->cdpc.set16(SCDPINFO::STAT3, i == c.cdp && !c.gain ? 0 : -1);
        }
        caster->result.clear();
        target->result.clear();
        caster->result.points.set(c.cdp, c.before);
        applyaction(*battle, *target, drain);
        EXPECT_EQ(caster->result.points.get(c.cdp), c.after) << c.cdp << " " << c.gain << " " << c.before;
    }
}

// A drain from point value 0 takes what the hit took of it, as from any other.
TEST_F(ApplyAction, ADrainFromPointValueZeroTakesWhatTheHitTookOfIt)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) {
        addclamped(r.points, 0, 99999999, -99999999, -20, true);
    };
    target->points.set(0, 30);
    drain.pairs.clear();
    drain.pairs.add(SVALPAIR{0 | (2 << 16), -3600});
    applyaction(*battle, *target, drain);
    EXPECT_EQ(target->result.points.get(0), -20);
    EXPECT_EQ(caster->result.points.get(2), 20);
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

TEST_F(ApplyAction, EachPopUpFlagAloneShows)
{
    static int shown;
    battleseams.showresult = [](CBATTLE &, CBCHARA &, const SDMG &) { ++shown; };
    const struct {
        uint16_t flags;
        bool shows;
    } cases[] = {
        {0x0001, true}, {0x0010, true}, {0x0020, true}, {0x0040, true}, {0x0080, true},
        {0x0100, true}, // did nothing this turn
        {0x0002, false}, {0x0000, false},
    };
    for (const auto &c : cases) {
        shown = 0;
        target->result.clear();
        target->result.dmgc.set16(SDMG::FLAGS, c.flags);
        showresult(*battle, *target);
        EXPECT_EQ(shown, c.shows ? 1 : 0) << std::hex << c.flags;
        EXPECT_EQ(target->result.dmgc.getu16(SDMG::FLAGS), c.shows ? c.flags : 0) << std::hex << c.flags;
    }
}

TEST_F(ApplyAction, ARepeatComesBackFreeAndCountersNothing)
{
    // Mute on the target repeats every fire action that hits it.
    cond(1).passives.resize(1);
    SPASSIVE &repeat = cond(1).passives.entries[0];
    repeat.elements.set(1, 1);
    repeat.passc.set16(SPASSIVE::TRIGGER, 0x40);
    repeat.passc.set16(SPASSIVE::CHANCE, 600);
    target->conds.set(1, 1);
    // The caster's fire action costs 5 mp and a potion.
    gamedb.items.atgrow(0)->itemc.set16(SITEMINFO_C::STACKLIMIT, 99);
    battle->state(0).action = std::make_unique<SBTLKOUKA>();
    SBTLKOUKA &fire = *battle->state(0).action;
    fire.caster = caster;
    fire.elements.set(1, 2);
    fire.costitems.additem(0, 1);
    SEQENTRY mp;
    mp.kind = 0;
    static_cast<SEQUATION &>(mp.equation) = compile("5");
    fire.costs.entries.push_back(mp);
    applyaction(*battle, *target, fire);
    ASSERT_NE(battle->reflected, nullptr);
    const SBTLKOUKA &again = *battle->reflected;
    EXPECT_NE(again.effectflags() & EFFECTNOCOUNTER, 0);
    // The action costs; its repeat takes neither points nor items.
    caster->points.set(0, 20);
    SITEMBAG bag;
    bag.additem(0, 3);
    paycost(fire, caster, &bag);
    EXPECT_EQ(caster->points.get(0), 15);
    EXPECT_EQ(bag.get(0), 2);
    paycost(again, caster, &bag);
    EXPECT_EQ(caster->points.get(0), 15);
    EXPECT_EQ(bag.get(0), 2);
}

// Which triggers answer a hit depends on whose conditions hold them: those of the hit battler
// its counter ("ctr"), follow-up ("rfl") and repeat ("ref"), those of the user its counter
// ("rct"), follow-up ("flw") and repeat ("rfc"). A counter has the hit battler act on the user, a
// follow-up the user act on the hit battler again; either marks the hit battler's result.
TEST_F(ApplyAction, EachTriggerAnswersAHitFromItsOwnSide)
{
    cond(1).passives.resize(1);
    SPASSIVE &entry = cond(1).passives.entries[0];
    entry.elements.set(1, 1);
    entry.passc.set16(SPASSIVE::CHANCE, 600);
    entry.passc.set16(SPASSIVE::SKILL, 0);
    battle->state(0).action = std::make_unique<SBTLKOUKA>();
    SBTLKOUKA &fire = *battle->state(0).action;
    fire.caster = caster;
    fire.elements.set(1, 2);
    struct CASE {
        const char *name;
        bool onuser;     // the user holds the condition, not the hit battler
        uint16_t trigger;
        int16_t actor, aimed; // the queued action's battler and target; -1 none queued
        uint8_t marks;
        bool repeat;
    };
    const CASE cases[] = {
        {"ctr", false, 0x04, 1, 0, 0x01, false},
        {"rfl", false, 0x20, 0, 1, 0x02, false},
        {"ref", false, 0x40, -1, -1, 0, true},
        {"rct", true, 0x08, 1, 0, 0x01, false},
        {"flw", true, 0x10, 0, 1, 0x02, false},
        {"rfc", true, 0x80, -1, -1, 0, true},
        {"rct of the hit battler", false, 0x08, -1, -1, 0, false},
        {"flw of the hit battler", false, 0x10, -1, -1, 0, false},
        {"rfc of the hit battler", false, 0x80, -1, -1, 0, false},
        {"ctr of the user", true, 0x04, -1, -1, 0, false},
        {"rfl of the user", true, 0x20, -1, -1, 0, false},
        {"ref of the user", true, 0x40, -1, -1, 0, false},
    };
    for (const CASE &c : cases) {
        caster->conds.clear();
        target->conds.clear();
        caster->result.clear();
        target->result.clear();
        battle->queue.clear();
        battle->reflected.reset();
        (c.onuser ? caster : target)->conds.set(1, 1);
        entry.passc.set16(SPASSIVE::TRIGGER, int16_t(c.trigger));
        applyaction(*battle, *target, fire);
        if (c.actor >= 0) {
            ASSERT_EQ(battle->queue.size(), 1u) << c.name;
            EXPECT_EQ(battle->queue[0].battler, c.actor) << c.name;
            EXPECT_EQ(battle->queue[0].target, c.aimed) << c.name;
            EXPECT_EQ(battle->queue[0].skill, 0) << c.name;
            // A condition's action is queued plainly: neither flag is set.
            EXPECT_EQ(battle->queue[0].flaga, 0) << c.name;
            EXPECT_EQ(battle->queue[0].flagb, 0) << c.name;
        } else {
            EXPECT_TRUE(battle->queue.empty()) << c.name;
        }
        EXPECT_EQ(target->result.dmgc.getu8(SDMG::COUNTERMARKS), c.marks) << c.name;
        EXPECT_EQ(battle->reflected != nullptr, c.repeat) << c.name;
    }
    battle->reflected.reset();
    battle->queue.clear();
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
    // The party of one member, under condition 5.
    void partyundercondition()
    {
        ::members.clear();
        ::members.resize(1);
        ::members.at(0)->conds.set(5, 1);
        SFORMSLOT slot;
        slot.member = 0;
        parties.at(0)->formation.add(slot);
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

TEST_F(Rewards, AWonBattleCountsEveryDefeatedRecord)
{
    // Enemies from enemy records (kind 0) 0, 0 and 3 and from member 2 (kind 1); two made from no
    // record; an absent one from record 4.
    const struct {
        int16_t kind, id;
        uint8_t present;
    } sources[] = {{0, 0, 1}, {0, 0, 1}, {0, 3, 1}, {1, 2, 1}, {-1, 5, 1}, {0, -1, 1}, {0, 4, 0}};
    for (const auto &c : sources) {
        enemy(0, 0).present = c.present;
        SBTLSTATE &st = battle->state(battle->battlercount() - 1);
        st.sourcekind = c.kind;
        st.sourceid = c.id;
    }
    // An escape counts nothing.
    battlerewards(nullptr, 3, *battle, 1, nullptr);
    for (int k = 0; k < gamestate.bags.count(); ++k)
        for (int id = 0; id < 6; ++id)
            EXPECT_EQ(gamestate.bags.at(k)->get(id), 0) << k << " " << id;
    battlerewards(nullptr, 1, *battle, 0, nullptr);
    ASSERT_GE(gamestate.bags.count(), 2);
    EXPECT_EQ(gamestate.bags.at(0)->get(0), 2);
    EXPECT_EQ(gamestate.bags.at(0)->get(3), 1);
    EXPECT_EQ(gamestate.bags.at(0)->get(4), 0);
    EXPECT_EQ(gamestate.bags.at(0)->get(5), 0);
    EXPECT_EQ(gamestate.bags.at(1)->get(2), 1);
    EXPECT_EQ(gamestate.bags.at(1)->get(0), 0);
}

// A won battle's money is scaled by the product of the party's condition money rates in 1/60,
// rounded up; an escape's money is not.
TEST_F(Rewards, ThePartysConditionsScaleTheMoneyOfAWin)
{
    enemy(0, 41);
    partyundercondition();
    const struct {
        int16_t rate;
        int64_t money;
    } cases[] = {{60, 41}, {120, 82}, {90, 62}, {30, 21}, {180, 123}, {61, 42}};
    for (const auto &c : cases) {
        gamedb.conds.at(5)->condc.set16(SCONDINFO::MONEYFACTOR, c.rate);
        SREWARD won, escaped;
        battlerewards(nullptr, 1, *battle, 0, &won);
        EXPECT_EQ(won.money, c.money) << c.rate;
        battlerewards(nullptr, 3, *battle, 1, &escaped);
        EXPECT_EQ(escaped.money, 41) << c.rate;
    }
    ::members.clear();
}

TEST_F(Rewards, KindsAndTheEscapeFlags)
{
    enemy(101, 41);
    gamedb.base.expgain.rate2 = gamedb.base.moneygain.rate2 = 3000;
    // Escape info: bits 0-2 the escape flag, bit 3 a battle of sure escape. A flag byte's bit 1
    // takes the amount away after a sure escape, its bit 0 after an escape flag of 2.
    struct CASE {
        int kind, info;
        uint8_t expflags, moneyflags;
        int64_t exp, money;
    };
    const CASE cases[] = {
        {1, 0, 0, 0, 101, 41},
        {1, 2 | 8, 3, 3, 101, 41},  // a won battle ignores the escape flags
        {2, 0, 0, 0, 0, 0},
        {4, 0, 0, 0, 0, 0},
        {3, 1, 0, 0, 50, 20},       // the escape rates, truncated
        {3, 1, 1, 1, 50, 20},
        {3, 2, 1, 0, 0, 20},
        {3, 2, 0, 1, 50, 0},
        {3, 3, 1, 1, 50, 20},
        {3, 1 | 8, 2, 0, 0, 20},
        {3, 1 | 8, 0, 2, 50, 0},
        {3, 1, 2, 2, 50, 20},
        {3, 2 | 8, 3, 3, 0, 0},
    };
    for (const CASE &c : cases) {
        gamedb.base.expgain.flags = c.expflags;
        gamedb.base.moneygain.flags = c.moneyflags;
        int64_t before = parties.at(0)->money();
        SREWARD granted;
        battlerewards(nullptr, c.kind, *battle, c.info, &granted);
        EXPECT_EQ(parties.at(0)->money() - before, c.money) << c.kind << " " << c.info;
        if (c.kind == 1 || c.kind == 3) {
            EXPECT_EQ(granted.exp, c.exp) << c.kind << " " << c.info;
            EXPECT_EQ(granted.money, c.money) << c.kind << " " << c.info;
        }
    }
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

// A drop's chance is in 1/600 against a roll of 0 to 599: a chance of 0 never drops, however
// often it is rolled, and one of 600 always does; one of 599 misses on the roll of 599 alone, so
// some of 3000 tries miss, but only a few.
TEST_F(Rewards, ADropOfChanceZeroNeverFallsAndOfSixHundredAlways)
{
    for (int i = 0; i < 3; ++i)
        gamedb.items.atgrow(i)->itemc.set16(SITEMINFO_C::STACKLIMIT, 9999);
    CBCHARA &e = enemy(0, 0);
    for (int k = 0; k < 3000; ++k) {
        e.drops.add(SDROP{0, 1, 0});
        e.drops.add(SDROP{1, 1, 600});
        e.drops.add(SDROP{2, 1, 599});
    }
    setrandseed(11);
    SREWARD granted;
    battlerewards(nullptr, 1, *battle, 0, &granted);
    EXPECT_EQ(granted.items.get(0), 0);
    EXPECT_EQ(granted.items.get(1), 3000);
    EXPECT_LT(granted.items.get(2), 3000);
    EXPECT_GT(granted.items.get(2), 2950);
}

// A won battle records the conditions of each defeated enemy's stat block as known; an escape
// records none, nor does an enemy that is not there.
TEST_F(Rewards, AWinRecordsTheConditionsOfTheDefeatedAsKnown)
{
    gamedb.datatypes.atgrow(10)->dictslot = 5;
    CBCHARA &e = enemy(0, 0);
    e.current.conds.set(2, 1);
    CBCHARA &gone = enemy(0, 0);
    gone.present = 0;
    gone.current.conds.set(3, 1);
    battlerewards(nullptr, 3, *battle, 1, nullptr);
    EXPECT_FALSE(gamestate.inzuk(10, 2));
    battlerewards(nullptr, 1, *battle, 0, nullptr);
    EXPECT_TRUE(gamestate.inzuk(10, 2));
    EXPECT_FALSE(gamestate.inzuk(10, 3));
}

// The experience and money rates round a remaining fraction up; an escape then takes its own
// rates, truncated, from the rounded amounts.
TEST_F(Rewards, TheRatesRoundUpBeforeTheEscapeRates)
{
    enemy(101, 7);
    gamedb.base.expgain.rate = gamedb.base.moneygain.rate = 9000;
    SREWARD won;
    battlerewards(nullptr, 1, *battle, 0, &won);
    EXPECT_EQ(won.exp, 152);
    EXPECT_EQ(won.money, 11);
    gamedb.base.expgain.rate2 = gamedb.base.moneygain.rate2 = 3000;
    SREWARD escaped;
    battlerewards(nullptr, 3, *battle, 1, &escaped);
    EXPECT_EQ(escaped.exp, 76);
    EXPECT_EQ(escaped.money, 5);
}

// Whether a result shows: an absent battler shows nothing; one knocked out before and after the
// result (its conditions as the result leaves them) shows nothing; one the result knocks out or
// brings back shows.
TEST_F(ApplyAction, AResultShowsUnlessTheBattlerIsAbsentOrStaysKnockedOut)
{
    static int shown;
    battleseams.showresult = [](CBATTLE &, CBCHARA &, const SDMG &) { ++shown; };
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    const struct {
        uint8_t present;
        bool outbefore;
        int16_t change; // of the knocked-out condition: 0 none, 1 adds it, -100 lifts it
        bool shows;
    } cases[] = {
        {1, false, 0, true},  {0, false, 0, false}, {1, false, 1, true},
        {1, true, -100, true}, {1, true, 0, false},  {1, true, 1, false},
    };
    for (const auto &c : cases) {
        shown = 0;
        target->present = c.present;
        target->conds.clear();
        if (c.outbefore)
            target->conds.set(1, 1);
        target->result.clear();
        target->result.points.set(2, -5);
        target->result.dmgc.set16(SDMG::FLAGS, 0x0001);
        if (c.change)
            target->result.conds.set(1, c.change);
        showresult(*battle, *target);
        EXPECT_EQ(shown, c.shows ? 1 : 0) << int(c.present) << " " << c.outbefore << " " << c.change;
        EXPECT_EQ(target->result.dmgc.getu16(SDMG::FLAGS), c.shows ? 0x0001 : 0)
            << int(c.present) << " " << c.outbefore << " " << c.change;
    }
    target->present = 1;
}

// An enemy's experience and money each take a random offset within their own range, which a
// range of 0 leaves out.
TEST_F(Rewards, EachRewardSpreadsWithinItsOwnRange)
{
    CBCHARA &e = enemy(100, 50);
    const struct {
        int64_t exprange, moneyrange;
    } cases[] = {{10, 0}, {0, 10}};
    for (const auto &c : cases) {
        e.bchc.set64(SBCHLOAD_C::EXPSPREAD, c.exprange);
        e.bchc.set64(SBCHLOAD_C::MONEYSPREAD, c.moneyrange);
        std::set<int64_t> exps, moneys;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            setrandseed(seed);
            SREWARD granted;
            battlerewards(nullptr, 1, *battle, 0, &granted);
            exps.insert(granted.exp);
            moneys.insert(granted.money);
        }
        EXPECT_GE(*exps.begin(), 100 - c.exprange) << c.exprange;
        EXPECT_LE(*exps.rbegin(), 100 + c.exprange) << c.exprange;
        EXPECT_EQ(exps.size() > 1, c.exprange != 0) << c.exprange;
        EXPECT_GE(*moneys.begin(), 50 - c.moneyrange) << c.moneyrange;
        EXPECT_LE(*moneys.rbegin(), 50 + c.moneyrange) << c.moneyrange;
        EXPECT_EQ(moneys.size() > 1, c.moneyrange != 0) << c.moneyrange;
    }
}

// A drop's chance is multiplied by the party's drop factor, the product of its conditions' drop
// rates in 1/60: twice a chance of 300 always drops, none of it never does.
TEST_F(Rewards, ThePartysConditionsScaleTheDropChances)
{
    gamedb.items.atgrow(0)->itemc.set16(SITEMINFO_C::STACKLIMIT, 9999);
    CBCHARA &e = enemy(0, 0);
    for (int k = 0; k < 1000; ++k)
        e.drops.add(SDROP{0, 1, 300});
    partyundercondition();
    const struct {
        int16_t rate;
        int16_t low, high;
    } cases[] = {{120, 1000, 1000}, {0, 0, 0}, {60, 400, 600}};
    for (const auto &c : cases) {
        gamedb.conds.at(5)->condc.set16(SCONDINFO::DROPFACTOR, c.rate);
        setrandseed(3);
        SREWARD granted;
        battlerewards(nullptr, 1, *battle, 0, &granted);
        EXPECT_GE(granted.items.get(0), c.low) << c.rate;
        EXPECT_LE(granted.items.get(0), c.high) << c.rate;
    }
    ::members.clear();
}

// The count tables grow to hold the source kind counted, no further: enemies from enemy records
// alone (kind 0) leave one table.
TEST_F(Rewards, TheCountTablesGrowToTheKindCountedOnly)
{
    for (int16_t id : {int16_t(3), int16_t(1)}) {
        enemy(0, 0);
        SBTLSTATE &st = battle->state(battle->battlercount() - 1);
        st.sourcekind = 0;
        st.sourceid = id;
    }
    ASSERT_EQ(gamestate.bags.count(), 0);
    battlerewards(nullptr, 1, *battle, 0, nullptr);
    EXPECT_EQ(gamestate.bags.count(), 1);
    EXPECT_EQ(gamestate.bags.at(0)->get(3), 1);
    EXPECT_EQ(gamestate.bags.at(0)->get(1), 1);
}
