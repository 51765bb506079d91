#include <gtest/gtest.h>

#include <set>

#include "battlefixture.h"
#include "core/base/numeric.h"
#include "core/data/partyrecords.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/battle/gauge.h"
#include "runtime/battle/presentation.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/field/field.h"
#include "runtime/field/fieldworld.h"
#include "runtime/host/keys.h"
#include "runtime/host/screengeometry.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"
#include "tests/support/startseams.h"

namespace {

class Battle : public BATTLEGAME {
protected:
    // Steps the acting battler's turn until it hands the battle back (at most a few steps).
    void runturn(int i)
    {
        battle->acting = int16_t(i);
        for (int k = 0; k < 20 && battle->acting >= 0; ++k)
            battle->stepaction(i);
        EXPECT_EQ(battle->acting, -1);
    }
};

} // namespace

TEST_F(Battle, FindMatchingSearchesRoundTheListOnce)
{
    add(0);
    add(1);
    add(1);
    add(0);
    struct { int start, direction; uint8_t filter; int found; } cases[] = {
        {3, 1, SAMESIDE, 0},    // forward from start + 1 wraps to the front
        {3, 0, SAMESIDE, 3},    // any other direction starts at start itself
        {0, -1, SAMESIDE, 3},   // backward from start - 1 wraps to the back
        {-5, 0, SAMESIDE, 0},   // a negative start counts as 0
        {0, 1, OTHERSIDES, 1},
        {2, -1, OTHERSIDES, 1},
        {1, 1, OTHERSIDES, 2},
        {2, 1, OTHERSIDES, 1},  // past the end, round to index 1
    };
    for (auto c : cases)
        EXPECT_EQ(battle->findmatching(c.start, c.direction, 0, ANYGROUP, 1, c.filter), c.found)
            << c.start << " " << c.direction;
    EXPECT_EQ(battle->findmatching(0, 1, 1, ANYGROUP, 1, OTHERSIDES), 3);
    EXPECT_EQ(battle->countmatching(0, ANYGROUP, 1, SAMESIDE), 2);
    // The start itself comes last when it is the only match.
    battle->battlers[3]->present = 0;
    EXPECT_EQ(battle->findmatching(0, 1, 1, ANYGROUP, 1, OTHERSIDES), 0);
    EXPECT_EQ(battle->findmatching(0, -1, 1, ANYGROUP, 1, OTHERSIDES), 0);
    battle->battlers[3]->present = 1;
    EXPECT_EQ(battle->countmatching(0, ANYGROUP, 1, OTHERSIDES), 2);
    battle->battlers[1]->present = 0;
    EXPECT_EQ(battle->countmatching(0, ANYGROUP, 1, OTHERSIDES), 1);
}

TEST_F(Battle, ABattlerOutsideTheBattleHasNoIndex)
{
    CBCHARA &a = add(0);
    add(1);
    CBCHARA loose;
    battle->battlers.shrink_to_fit();
    EXPECT_EQ(battle->indexof(&a), 0);
    EXPECT_EQ(battle->indexof(battle->battlerat(1)), 1);
    EXPECT_EQ(battle->indexof(&loose), -1);
    EXPECT_EQ(battle->indexof(nullptr), -1);
}

TEST_F(Battle, FindMatchingOnAnEmptyBattle)
{
    EXPECT_EQ(battle->findmatching(0, 1, 0, ANYGROUP, 1, SAMESIDE), -1);
    EXPECT_EQ(battle->countmatching(0, ANYGROUP, 1, SAMESIDE), 0);
    EXPECT_EQ(battle->soleenemy(), nullptr);
}

TEST_F(Battle, TheSoleEnemyOrTheNameForSeveral)
{
    static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(46))->names.add("魔物たち");
    add(0).names.add("勇者");
    CBCHARA &a = add(1);
    a.names.add("スライム");
    CBCHARA &b = add(1);
    b.names.add("ゴブリン");
    const struct {
        bool a, b;
        const char *name; // null: none
    } cases[] = {
        {false, false, nullptr},
        {true, false, "スライム"},
        {false, true, "ゴブリン"},
        {true, true, "魔物たち"},
    };
    for (const auto &c : cases) {
        a.present = c.a;
        b.present = c.b;
        const SNMIC *sole = battle->soleenemy();
        if (!c.name) {
            EXPECT_EQ(sole, nullptr);
        } else {
            ASSERT_NE(sole, nullptr) << c.name;
            EXPECT_STREQ(sole->getname().c_str(), c.name);
        }
    }
}

TEST_F(Battle, RuleTestsTurnsAloneOrGroupAndBlocks)
{
    gamedb.base.turncdp = 0;
    CBCHARA &e = add(1);
    // (skills that wait: an effect of no kind is never usable)
    int16_t a = addskill(3), b = addskill(3);
    auto usable = [&](const SSKILLUSE &r) {
        SJSKILLLIST c;
        int P = 0;
        return ruleusable(*battle, 0, c, r, P, false, 0);
    };
    // "turn" 3 with offset 1: turn counters 1, 4, 7.
    SSKILLUSE periodic = rule(a);
    periodic.turn1 = 3;
    periodic.turn2 = 1;
    for (int t = 0; t < 8; ++t) {
        e.points.set(0, t);
        EXPECT_EQ(usable(periodic), t % 3 == 1) << t;
    }
    e.points.set(0, 0);
    SSKILLUSE never = rule(a);
    never.turn1 = 0;
    EXPECT_FALSE(usable(never));
    SSKILLUSE late = rule(a);
    late.turnrange1 = 2;
    EXPECT_FALSE(usable(late));
    // "turnrg" 2 to 5 holds from its minimum to its maximum, both included.
    SSKILLUSE ranged = rule(a);
    ranged.turnrange1 = 2;
    ranged.turnrange2 = 5;
    const struct {
        int32_t turn;
        bool holds;
    } turns[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}};
    for (const auto &c : turns) {
        e.points.set(0, c.turn);
        EXPECT_EQ(usable(ranged), c.holds) << c.turn;
    }
    // The default range ends at 12,252,240, the highest turn counter.
    for (int32_t t : {12252239, 12252240}) {
        e.points.set(0, t);
        EXPECT_TRUE(usable(rule(a))) << t;
    }
    e.points.set(0, 0);
    SSKILLUSE rare = rule(a);
    rare.frequency = 0;
    EXPECT_FALSE(usable(rare));

    // Alone the rule needs "alone"; with an able ally, "group".
    SSKILLUSE alone = rule(a), group = rule(a);
    alone.flags = RULEALONE;
    group.flags = RULEGROUP;
    EXPECT_TRUE(usable(alone));
    EXPECT_FALSE(usable(group));
    add(1);
    EXPECT_FALSE(usable(alone));
    EXPECT_TRUE(usable(group));

    // A negative count removes the first earlier candidate of its skill; a later rule of the
    // skill is appended again.
    SJSKILLLIST c;
    int P = 0;
    SSKILLUSE block = rule(a);
    block.count = -1;
    ruleusable(*battle, 0, c, rule(a), P, false, 0);
    ruleusable(*battle, 0, c, rule(b), P, false, 0);
    ruleusable(*battle, 0, c, block, P, false, 0);
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c[0].skill, b);
    ruleusable(*battle, 0, c, rule(a), P, false, 0);
    EXPECT_EQ(c.count(), 2);
    // A count of 0 is no block: the rule is appended like any other.
    SSKILLUSE none = rule(a);
    none.count = 0;
    ruleusable(*battle, 0, c, none, P, false, 0);
    ASSERT_EQ(c.count(), 3);
    EXPECT_EQ(c[2].skill, a);
}

TEST_F(Battle, PointValueConditionOfARuleHoldsWithinItsRates)
{
    // hp's maximum is vit, 100: 1080 is 30 and 1800 is 50 in 1/3600 of it.
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
    CBCHARA &e = add(1);
    setstats(e, {0, 100});
    struct CASE {
        int16_t cdp;
        int32_t upper, lower, value;
        bool holds;
    };
    const CASE cases[] = {
        {-1, 1080, 1800, 70, true},      // no point value: always
        {2, 1080, -1, 29, true},
        {2, 1080, -1, 30, true},         // at the upper bound
        {2, 1080, -1, 31, false},
        {2, -1, 1800, 49, false},
        {2, -1, 1800, 50, true},         // at the lower bound
        {2, -1, 1800, 51, true},
        {2, 0, -1, 0, true},             // an upper rate of 0 leaves only 0
        {2, 0, -1, 1, false},
        {2, -1, 0, -5, false},           // a lower rate of 0 needs at least 0
        {2, 1800, 1080, 40, true},       // both
        {2, 1800, 1080, 20, false},
        {2, 1800, 1080, 60, false},
        {2, -1, -1, 100000000, true},    // no bound at all
        {0, 1, -1, 27777, true},         // index 0, mp, without a maximum stat: 99,999,999 / 3600
        {0, 1, -1, 27778, false},
    };
    for (const CASE &c : cases) {
        SSKILLUSE r = rule(0);
        r.pointkind = c.cdp;
        r.pointbound1 = c.upper;
        r.pointbound2 = c.lower;
        e.points.set(c.cdp < 0 ? 2 : c.cdp, c.value);
        EXPECT_EQ(cdpinrange(e, r), c.holds) << c.cdp << " " << c.upper << " " << c.lower << " " << c.value;
    }
}

TEST_F(Battle, UsefulFoeCountsWithinTheRulesMinimumAndMaximum)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    CBCHARA &e = add(1);
    e.points.set(2, 10);
    add(0).points.set(2, 10);
    add(0).points.set(2, 10);
    add(0).points.set(2, 0); // nothing left to lower: no use
    int16_t hit = addskill(2);
    SBTLKOUKA effect(*gamedb.skills.at(hit), gamedb.skills.at(hit)->skill, &e);
    // Two useful foes; controlled, the enemy counts its own side (itself).
    const struct {
        uint8_t minimum, maximum;
        bool controlled, holds;
    } cases[] = {
        {0, 0, false, true},  {1, 0, false, true},  {2, 0, false, true},  {3, 0, false, false},
        {0, 1, false, false}, {1, 1, false, false}, {1, 2, false, true},  {2, 2, false, true},
        {3, 3, false, false}, {1, 0, true, true},   {2, 0, true, false},  {1, 1, true, true},
    };
    for (const auto &c : cases) {
        SSKILLUSE r = rule(hit);
        r.target1 = c.minimum;
        r.target2 = c.maximum;
        EXPECT_EQ(countfoes(*battle, 0, effect, c.controlled, r), c.holds)
            << int(c.minimum) << " " << int(c.maximum) << " " << c.controlled;
    }
    // A foe with 1 left is still worth the hit; with nothing left, or below, it is not.
    for (auto [left, useful] : {std::pair{1, true}, std::pair{2, true}, std::pair{0, false}, std::pair{-1, false}}) {
        battle->battlerat(3)->points.set(2, left);
        EXPECT_EQ(foeuseful(e, *battle->battlerat(3), effect), useful) << left;
    }
    battle->battlerat(3)->points.set(2, 0);
    // With nobody to count, only a minimum of 0 holds.
    for (int i = 1; i < 4; ++i)
        battle->battlers[size_t(i)]->present = 0;
    SSKILLUSE r = rule(hit);
    r.target1 = 0;
    EXPECT_TRUE(countfoes(*battle, 0, effect, false, r));
    r.target1 = 1;
    EXPECT_FALSE(countfoes(*battle, 0, effect, false, r));
}

TEST_F(Battle, RuleTargetKindsEscapeSelfAndTheRest)
{
    // Kind 4 (escape) only for an enemy without any loss of control, a loss of 0 included;
    // kind 3 (self) only when not controlled; kind 7 never; the kinds without a target test pass.
    cond(3).condc.set16(SCONDINFO::CONTROLLOSS, 0);
    CBCHARA &hero = add(0);
    CBCHARA &e = add(1);
    struct CASE {
        uint8_t kind;
        int battler;
        bool lost, controlled, usable;
    };
    const CASE cases[] = {
        {4, 1, false, false, true},
        {4, 1, true, false, false},
        {4, 0, false, false, false},
        {3, 1, false, false, true},
        {3, 1, false, true, false},
        {3, 1, true, false, true},
        {5, 1, false, false, true},
        {6, 1, false, true, true},
        {7, 1, false, false, false},
        {0, 1, false, false, false},      // kind 0 is "none", never usable
    };
    for (const CASE &c : cases) {
        int16_t skill = addskill(c.kind);
        e.conds.clear();
        hero.conds.clear();
        if (c.lost)
            battle->battlerat(c.battler)->conds.set(3, 1);
        SJSKILLLIST candidates;
        int P = 0;
        EXPECT_EQ(ruleusable(*battle, c.battler, candidates, rule(skill), P, c.controlled, 0), c.usable)
            << int(c.kind) << " battler " << c.battler << " lost " << c.lost << " controlled " << c.controlled;
    }
}

// An action of kinds 1 to 3 aimed at the actor alone (flag 0x40, whatever bit 0x80) is chosen only
// when it helps the actor; one that does nothing for it is left, even by a rule that asks for no
// ally at all. Aimed at anyone else, kind 3 passes without that test.
TEST_F(Battle, ASelfActionMustHelpTheActor)
{
    add(0);
    add(1);
    const struct {
        uint8_t kind, flags;
        bool usable;
    } cases[] = {
        {1, 0x40, false}, {2, 0x40, false}, {3, 0x40, false}, {1, 0xC0, false},
        {2, 0xC0, false}, {3, 0xC0, false}, {3, 0x41, true},  {3, 0x00, true},
    };
    for (const auto &c : cases) {
        int16_t skill = addskill(c.kind, c.flags);
        SSKILLUSE r = rule(skill);
        r.target1 = 0;
        SJSKILLLIST candidates;
        int P = 0;
        EXPECT_EQ(ruleusable(*battle, 1, candidates, r, P, false, 0), c.usable)
            << int(c.kind) << " " << int(c.flags);
    }
}

TEST_F(Battle, ThePlayerSteersAMemberWithoutAnyLossOfControl)
{
    cond(3).condc.set16(SCONDINFO::CONTROLLOSS, 0);
    cond(4).condc.set16(SCONDINFO::CONTROLLOSS, 600);
    CMEMBER &m = addmember();
    add(1);
    struct CASE {
        int16_t cond;
        uint8_t memberflags;
        bool steered;
    };
    const CASE cases[] = {
        {-1, 0, true},
        {3, 0, false},     // a control loss of 0 still takes control
        {4, 0, false},
        {-1, 0x08, false}, // the member acts by itself
        {-1, 0x07, true},
    };
    for (const CASE &c : cases) {
        m.conds.clear();
        if (c.cond >= 0)
            m.conds.set(c.cond, 1);
        m.memc.set8(SMEMVARIA_C::DEFVALUE, c.memberflags);
        EXPECT_EQ(battle->playercontrolled(0), c.steered) << c.cond << " " << int(c.memberflags);
    }
    EXPECT_FALSE(battle->playercontrolled(1));
}

// Two rules of weight 1 each share the draw: the roll 0 takes the first and the roll 1 the second.
TEST_F(Battle, RulesOfEqualWeightAreEachDrawn)
{
    CBCHARA &e = add(1);
    int16_t first = addskill(3), second = addskill(3);
    gamedb.skills.at(first)->skill.sethead({first, 0, 0, 3, 0, 1});
    gamedb.skills.at(second)->skill.sethead({second, 0, 0, 3, 0, 1});
    e.current.skilluse.clear();
    e.current.skilluse.add(rule(first));
    e.current.skilluse.add(rule(second));
    int firsts = 0, seconds = 0;
    for (int k = 0; k < 40; ++k) {
        battle->state(0).actionstate = 1;
        choosecommand(*battle, 0);
        ASSERT_EQ(battle->state(0).actionstate, 3);
        firsts += battle->state(0).action->visual() == first;
        seconds += battle->state(0).action->visual() == second;
    }
    EXPECT_EQ(firsts + seconds, 40);
    EXPECT_GT(firsts, 5);
    EXPECT_GT(seconds, 5);
}

TEST_F(Battle, PriorityReachKeepsLowerRulesInTheDraw)
{
    CBCHARA &e = add(1);
    int16_t high = addskill(3), low = addskill(3);
    gamedb.skills.at(high)->skill.sethead({high, 0, 0, 3, 0, 1});
    gamedb.skills.at(low)->skill.sethead({low, 0, 0, 3, 0, 1});
    SSKILLUSE a = rule(high), b = rule(low);
    a.priority1 = 5;
    b.priority1 = 3;
    b.frequency = 250;
    for (uint8_t reach : {uint8_t(2), uint8_t(1)}) {
        b.priority2 = reach;
        e.current.skilluse.clear();
        e.current.skilluse.add(a);
        e.current.skilluse.add(b);
        int lowchosen = 0;
        for (int k = 0; k < 20; ++k) {
            battle->state(0).actionstate = 1;
            choosecommand(*battle, 0);
            ASSERT_EQ(battle->state(0).actionstate, 3);
            lowchosen += battle->state(0).action->visual() == low;
        }
        // 3 + 2 >= 5 keeps the low rule (and its weight wins nearly every draw); 3 + 1 drops it.
        if (reach == 2)
            EXPECT_GT(lowchosen, 15);
        else
            EXPECT_EQ(lowchosen, 0);
    }
    // The highest priority starts at 0: a lone rule of priority 0 and reach 0 is drawn.
    SSKILLUSE zero = rule(high);
    zero.priority1 = 0;
    zero.priority2 = 0;
    e.current.skilluse.clear();
    e.current.skilluse.add(zero);
    battle->state(0).actionstate = 1;
    choosecommand(*battle, 0);
    ASSERT_EQ(battle->state(0).actionstate, 3);
    EXPECT_EQ(battle->state(0).action->visual(), high);
}

TEST_F(Battle, ARuleWhoseSkillNeverStartsEndsTheTurn)
{
    gamedb.base.turncdp = 0;
    CBCHARA &e = add(1);
    e.current.skilluse.add(rule(addskill(0)));
    battleseams.startskill = [](CBCHARA &, const SSKILLINFO &, int mode) { return mode == 0; };
    runturn(0);
    // The turn still counts.
    EXPECT_EQ(e.points.get(0), 1);
}

TEST_F(Battle, ABattlerWithoutRulesLosesItsTurn)
{
    gamedb.base.turncdp = 0;
    CBCHARA &e = add(1);
    runturn(0);
    EXPECT_EQ(e.points.get(0), 1);
}

TEST_F(Battle, TheGaugeRunsForPresentBattlersWhoseConditionsDoNotStopIt)
{
    static_cast<SEQUATION &>(gamedb.gaugeequation) = compile("1");
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDSTOPGAUGE);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    // Absent battlers and those under flag 0x40 take no part; a knocked-out one still does.
    const struct {
        uint8_t side;
        bool present;
        int16_t cond;
        int32_t start, after;
    } cases[] = {
        {0, true, 0, 0, 0},
        {1, false, -1, 0, 0},
        {1, true, 1, 99999000, 99999999}, // 999 short of full: the time skips 999 ticks
        {1, true, -1, 0, 999},
        {0, true, -1, 0, 999},
    };
    // The gauge may be any point value, the first included.
    for (int16_t entry : {int16_t(1), int16_t(0)}) {
        gamedb.base.gaugecdp = entry;
        battle->battlers.clear();
        battle->states.clear();
        own.clear();
        battle->acting = -1;
        for (const auto &c : cases) {
            CBCHARA &b = add(c.side);
            b.present = c.present;
            if (c.cond >= 0)
                b.conds.set(c.cond, 1);
            b.points.set(entry, c.start);
        }
        // Whatever state it was left in, the battler the gauge picks starts at the turn start.
        battle->state(2).actionstate = 7;
        battle->step();
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(battle->battlers[i]->points.get(entry), cases[i].after) << i << " " << entry;
        // The first full gauge in list order acts.
        EXPECT_EQ(battle->acting, 2) << entry;
        EXPECT_EQ(battle->state(2).actionstate, 0) << entry;
    }
}

TEST_F(Battle, ExtraActionsDoNotCountAsTurns)
{
    gamedb.base.turncdp = 0;
    gamedb.base.gaugecdp = 1;
    CBCHARA &e = add(1);
    int16_t wait = addskill(3);
    for (uint8_t extra : {uint8_t(1), uint8_t(0)}) {
        e.points.set(0, 7);
        e.points.set(1, 99999999);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(wait, &e);
        s.actionstate = 3;
        s.extra = extra;
        runturn(0);
        EXPECT_EQ(e.points.get(0), extra ? 7 : 8);
        EXPECT_EQ(e.points.get(1), extra ? 99999999 : 0);
        EXPECT_EQ(s.action, nullptr);
    }
    // The other way round: the gauge in point value 0, the turn counter in 1.
    gamedb.base.turncdp = 1;
    gamedb.base.gaugecdp = 0;
    e.points.set(1, 7);
    e.points.set(0, 99999999);
    SBTLSTATE &s = battle->state(0);
    s.action = skillaction(wait, &e);
    s.actionstate = 3;
    s.extra = 0;
    runturn(0);
    EXPECT_EQ(e.points.get(1), 8);
    EXPECT_EQ(e.points.get(0), 0);
}

TEST_F(Battle, EscapeChance)
{
    add(0);
    CBCHARA &e = add(1);
    setstats(e, {0, 0, 0, 10, 0});
    gamedb.dmgeqsets.sets.resize(1);
    static_cast<SEQUATION &>(gamedb.dmgeqsets.sets[0].antiattack[0]) = compile("atk");
    SESCRATE &T = gamedb.base.escaperate;
    T.combine = 1;
    T.value4 = 1; // p
    T.value8 = 1; // H
    SBTLKOUKA escape;
    escape.k0c.set16(SKOUKA0_C::KEY, 0);
    escape.basic[0] = 20;
    // b / A = 2, so the chance is H - (H - L) / 2 = 0.5.
    EXPECT_EQ(battle->escapechance(escape, 1), 5000);
    escape.basic[0] = 0;
    EXPECT_EQ(battle->escapechance(escape, 1), 0);
    EXPECT_EQ(battle->escapechance(escape, 0), 0);
    battle->flags.set(1, BATTLESUREESCAPE);
    EXPECT_EQ(battle->escapechance(escape, 1), 100000000);
    EXPECT_EQ(battle->escapechance(escape, 0), 2);
    battle->flags.set(1, BATTLENOESCAPE | BATTLESUREESCAPE);
    EXPECT_EQ(battle->escapechance(escape, 1), 0);
    // The minimum M lifts a chance below it: from 1 on the escape always succeeds.
    battle->flags.set(1, 0);
    const struct {
        double minimum;
        int myriad, rolled;
    } minima[] = {{0, 0, 0}, {1, 10000, 1}, {2, 20000, 1}};
    for (const auto &m : minima) {
        T.value9 = m.minimum;
        EXPECT_EQ(battle->escapechance(escape, 1), m.myriad) << m.minimum;
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(battle->escapechance(escape, 0), m.rolled) << m.minimum;
    }
}

TEST_F(Battle, EscapeChanceCombinesTheEnemiesByItsMode)
{
    // Enemies of atk 10 and 40 count; a fallen enemy and the party do not.
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    CBCHARA &hero = add(0);
    setstats(hero, {0, 0, 0, 1000, 1000});
    setstats(add(1), {0, 0, 0, 10, 20});
    setstats(add(1), {0, 0, 0, 40, 80});
    CBCHARA &fallen = add(1);
    setstats(fallen, {0, 0, 0, 1000, 1000});
    fallen.conds.set(0, 1);
    gamedb.dmgeqsets.sets.resize(1);
    // The first test reads equation 7 (anti-attack), the money-keeping test equation 8 (anti-hit).
    static_cast<SEQUATION &>(gamedb.dmgeqsets.sets[0].antiattack[0]) = compile("atk");
    static_cast<SEQUATION &>(gamedb.dmgeqsets.sets[0].antiattack[1]) = compile("def");
    struct CASE {
        double combine, k, M;
        int32_t b;
        int mode;
        int chance; // in 1/10,000
    };
    // With p = 1, H = 1, L = 0 and no factor: chance = 1 - A / b.
    const CASE cases[] = {
        {-1, 0, 0, 80, 1, 5000},      // the largest: A = 40
        // The smallest starts from 0: A = 0 and y infinite, so 1 - 0 plus the factor term, in
        // which infinity times 0 is 1.
        {-2, 0, 0, 80, 1, 20000},
        {1, 0, 0, 80, 1, 3750},       // the sum: A = 50
        {2, 0, 0, 180, 1, 5000},      // (sqrt 10 + sqrt 40)^2 = 90
        {1, 1, 0, 200, 1, 5000},      // count exponent: 50 x 2^1
        {-1, 0, 0.75, 80, 1, 7500},   // the minimum raises the chance
        {-1, 0, 0, 40, 1, 0},         // b = A
        {-1, 0, 0, 0, 1, 0},          // an escape value of 0 is the chance itself
        {-1, 0, 0, 100000000, 1, 100000000},
        {-1, 0, 0, 160, 3, 5000},     // second test: def, the largest 80, the second value
    };
    for (const CASE &c : cases) {
        for (SESCRATE *T : {&gamedb.base.escaperate, &gamedb.base.moneykeeprate}) {
            *T = SESCRATE{};
            T->value4 = 1; // p
            T->value8 = 1; // H
        }
        SESCRATE &T = (c.mode & 2) ? gamedb.base.moneykeeprate : gamedb.base.escaperate;
        T.combine = c.combine;
        T.value3 = c.k;
        T.value9 = c.M;
        SBTLKOUKA escape;
        escape.k0c.set16(SKOUKA0_C::KEY, 0);
        escape.basic[(c.mode & 2) ? 1 : 0] = c.b;
        escape.basic[(c.mode & 2) ? 0 : 1] = 7; // the other test's value is not read
        EXPECT_EQ(battle->escapechance(escape, c.mode), c.chance)
            << c.combine << " k " << c.k << " b " << c.b << " mode " << c.mode;
    }
    // Rolled: a chance of 1 or more always succeeds, 0 never.
    gamedb.base.escaperate = SESCRATE{};
    gamedb.base.escaperate.combine = -1;
    gamedb.base.escaperate.value4 = 1;
    gamedb.base.escaperate.value8 = 1;
    SBTLKOUKA escape;
    escape.k0c.set16(SKOUKA0_C::KEY, 0);
    escape.basic[0] = 100000000;
    EXPECT_EQ(battle->escapechance(escape, 0), 1);
    escape.basic[0] = 40;
    EXPECT_EQ(battle->escapechance(escape, 0), 0);
}

TEST_F(Battle, AnAllyIsWorthHealingBelowItsShareOfTheMaximum)
{
    // hp's maximum is vit, 90: the value must lie below maximum / divisor (1 / divisor > v / m).
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
    CBCHARA &a = add(1);
    setstats(a, {0, 90});
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, 5); };
    SBTLKOUKA heal;
    const struct {
        uint8_t divisor;
        int32_t value;
        bool useful;
    } cases[] = {
        {3, 29, true}, {3, 30, false}, {3, 31, false},
        {2, 44, true}, {2, 45, false},
        {1, 89, true}, {1, 90, false},
        // 1 / 0 is infinite: every value of a positive maximum counts as low, a full one too.
        {0, 1, true}, {0, 90, true}, {0, 95, true},
    };
    for (const auto &c : cases) {
        a.bchc.set8(SBCHLOAD_C::PATTERNVALUE2, c.divisor);
        a.points.set(2, c.value);
        EXPECT_EQ(allyuseful(a, a, heal), c.useful) << int(c.divisor) << " " << c.value;
    }
    // A change that does not raise the value is of no use.
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -5); };
    a.bchc.set8(SBCHLOAD_C::PATTERNVALUE2, 3);
    a.points.set(2, 1);
    EXPECT_FALSE(allyuseful(a, a, heal));
    // A maximum of 1: a value of 0 is low, a value of 1 is not.
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, 5); };
    setstats(a, {0, 1});
    for (auto [value, useful] : {std::pair{0, true}, std::pair{1, false}}) {
        a.points.set(2, value);
        EXPECT_EQ(allyuseful(a, a, heal), useful) << value;
    }
}

// An ally is also worth an action that betters its conditions: one it lacks of a good or neutral
// kind added, a bad one it holds taken away; adding a bad one or taking a good one away is of no
// use. Whether a condition is ever announced has nothing to do with it.
TEST_F(Battle, AnAllyIsWorthAnActionThatBettersItsConditions)
{
    CBCHARA &a = add(1);
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &, int) {};
    cond(1).condc.set8(SCONDINFO::POLARITY, 1);
    cond(2).condc.set8(SCONDINFO::POLARITY, -1);
    cond(3).condc.set8(SCONDINFO::POLARITY, 0);
    const struct {
        int16_t id, change;
        bool held, useful;
    } cases[] = {
        {1, 1, false, true},   // a good one added
        {3, 1, false, true},   // a neutral one added
        {2, 1, false, false},  // a bad one added
        {2, -100, true, true}, // a bad one taken away
        {1, -100, true, false}, // a good one taken away
    };
    for (const auto &c : cases) {
        a.conds.clear();
        if (c.held)
            a.conds.set(c.id, 1);
        SBTLKOUKA act;
        act.condchanges.set(c.id, c.change);
        EXPECT_EQ(allyuseful(a, a, act), c.useful) << c.id << " " << c.change;
    }
}

TEST_F(Battle, AnEscapeGivesThePartyItsEscapeByte)
{
    // Escape values of 0 always fail and of infinity always succeed; the second value is the
    // money-keeping test. 1 escaped, 2 escaped keeping the money, 3 a battle of sure escape.
    const int32_t SURE = 100000000;
    const struct {
        int32_t flags;
        uint8_t side;
        int32_t first, second;
        int8_t escaped;
        bool enemyleft;
    } cases[] = {
        {0, 0, SURE, 0, 1, false},
        {0, 0, SURE, SURE, 2, false},
        {0, 0, 0, SURE, 0, false},
        {BATTLESUREESCAPE, 0, 0, 0, 3, false},
        {BATTLENOESCAPE, 0, SURE, SURE, 0, false},
        {BATTLENOESCAPE | BATTLESUREESCAPE, 0, SURE, SURE, 0, false},
        {0, 1, 0, 0, 0, true},      // an enemy simply leaves
    };
    int16_t flee = addskill(4);
    for (const auto &c : cases) {
        battle->battlers.clear();
        battle->states.clear();
        own.clear();
        battle->escaped = 0;
        battle->flags.set(1, c.flags);
        CBCHARA &a = add(c.side);
        add(c.side == 0 ? 1 : 0);
        add(1);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(flee, &a);
        s.action->basic[0] = c.first;
        s.action->basic[1] = c.second;
        s.actionstate = 9;
        runturn(0);
        EXPECT_EQ(battle->escaped, c.escaped) << c.flags << " " << c.first << " " << c.second;
        EXPECT_EQ(a.present == 0, c.enemyleft) << c.flags;
    }

    // The money-keeping test is rolled, not asked for its chance: with a chance of only 2 in
    // 10,000 the escape keeps nothing, though the chance itself is not 0. One enemy of atk 10
    // against a second escape value of 5 (equation 8 "atk"): y = 5 / 10, and with L = H = 0.0002
    // and q = w0 = 0 the chance is H - 0 + 0.
    battle->battlers.clear();
    battle->states.clear();
    own.clear();
    battle->escaped = 0;
    battle->flags.set(1, 0);
    gamedb.dmgeqsets.sets.resize(1);
    static_cast<SEQUATION &>(gamedb.dmgeqsets.sets[0].antiattack[1]) = compile("atk");
    SESCRATE &T = gamedb.base.moneykeeprate;
    T = SESCRATE();
    T.combine = 1;
    T.value4 = 1;
    T.value7 = 0.0002;
    T.value8 = 0.0002;
    CBCHARA &a = add(0);
    setstats(add(1), {0, 0, 0, 10, 0});
    SBTLSTATE &s = battle->state(0);
    s.action = skillaction(flee, &a);
    s.action->basic[0] = SURE;
    s.action->basic[1] = 5;
    EXPECT_EQ(battle->escapechance(*s.action, 3), 2);
    s.actionstate = 9;
    runturn(0);
    EXPECT_EQ(battle->escaped, 1);
}

TEST_F(Battle, UsefulAllyCountsWithinTheRulesMinimumAndMaximum)
{
    // hp's maximum is vit, 90; with the actor's divisor 3 a value below 30 is worth healing.
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, 5); };
    CBCHARA &e = add(1);
    e.bchc.set8(SBCHLOAD_C::PATTERNVALUE2, 3);
    const struct {
        uint8_t side;
        int32_t hp;
    } battlers[] = {{1, 10}, {1, 20}, {1, 80}, {0, 10}}; // after the actor (10): two more low, one not
    setstats(e, {0, 90});
    e.points.set(2, 10);
    for (const auto &b : battlers) {
        CBCHARA &x = add(b.side);
        setstats(x, {0, 90});
        x.points.set(2, b.hp);
    }
    int16_t heal = addskill(2);
    SBTLKOUKA effect(*gamedb.skills.at(heal), gamedb.skills.at(heal)->skill, &e);
    // Own side: the actor and two allies are low (3); controlled, the other side: one (the hero).
    const struct {
        uint8_t minimum, maximum;
        bool controlled, holds;
    } cases[] = {
        {0, 0, false, true},  {3, 0, false, true},  {4, 0, false, false}, {1, 2, false, false},
        {1, 3, false, true},  {3, 3, false, true},  {1, 4, false, true},  {0, 1, false, false},
        {1, 0, true, true},   {2, 0, true, false},  {1, 1, true, true},   {0, 0, true, true},
    };
    for (const auto &c : cases) {
        SSKILLUSE r = rule(heal);
        r.target1 = c.minimum;
        r.target2 = c.maximum;
        EXPECT_EQ(countallies(*battle, 0, effect, c.controlled, r), c.holds)
            << int(c.minimum) << " " << int(c.maximum) << " " << c.controlled;
    }
    // A rule for an action on the own side (kind 1) follows the count: a minimum of three low
    // holds, of four does not.
    int16_t mend = addskill(1);
    for (uint8_t minimum : {3, 4}) {
        SSKILLUSE r = rule(mend);
        r.target1 = minimum;
        SJSKILLLIST candidates;
        int P = 0;
        EXPECT_EQ(ruleusable(*battle, 0, candidates, r, P, false, 0), minimum == 3) << int(minimum);
    }
    // A knocked-out ally counts only for an effect that lifts the knocked-out condition.
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    battle->battlerat(1)->conds.set(0, 1);
    SSKILLUSE three = rule(heal);
    three.target1 = 3;
    EXPECT_FALSE(countallies(*battle, 0, effect, false, three));
    effect.condchanges.set(0, -100);
    EXPECT_TRUE(countallies(*battle, 0, effect, false, three));
    effect.condchanges = SCOND();
    battle->battlerat(1)->conds = SCOND();
    // With nobody low, only a minimum of 0 holds.
    for (int i = 0; i < battle->battlercount(); ++i)
        battle->battlerat(i)->points.set(2, 80);
    SSKILLUSE r = rule(heal);
    r.target1 = 0;
    EXPECT_TRUE(countallies(*battle, 0, effect, false, r));
    r.target1 = 1;
    EXPECT_FALSE(countallies(*battle, 0, effect, false, r));
}

TEST_F(Battle, AllyUsefulnessWithAMaximumOfZero)
{
    // mp's maximum is str, 0 here: no value counts as low, and nothing divides by it.
    gamedb.cdps.at(0)->cdpc.set16(SCDPINFO::MAXSTAT, 0);
    CBCHARA &a = add(1);
    a.bchc.set8(SBCHLOAD_C::PATTERNVALUE2, 0);
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(0, 5); };
    SBTLKOUKA heal;
    EXPECT_FALSE(allyuseful(a, a, heal));
    gamedb.cdps.at(0)->cdpc.set16(SCDPINFO::MAXSTAT, -1);
    EXPECT_TRUE(allyuseful(a, a, heal));
}

TEST_F(Battle, AnActionPaysTheFirstCostOfEachPointValue)
{
    CBCHARA &a = add(0);
    a.points.set(0, 20);
    a.points.set(2, 20);
    SBTLKOUKA action;
    // mp twice (only the first counts), then hp.
    const std::pair<int16_t, const char *> costs[] = {{0, "3"}, {0, "5"}, {2, "4"}};
    for (auto [cdp, text] : costs) {
        SEQENTRY e;
        e.kind = cdp;
        static_cast<SEQUATION &>(e.equation) = compile(text);
        action.costs.entries.push_back(e);
    }
    battleseams.paycost(a, action, nullptr);
    EXPECT_EQ(a.points.get(0), 17);
    EXPECT_EQ(a.points.get(2), 16);
}

TEST_F(Battle, CarefulEnemiesSkipTargetsTheElementsCannotHurt)
{
    // Fire is of group 1; holy of group 0, which takes no part in the element factor.
    SELEMINFO *fire = gamedb.elements.atgrow(0);
    fire->names.add("fire");
    fire->elemc.set8(0, 1);
    SELEMINFO *holy = gamedb.elements.atgrow(1);
    holy->names.add("holy");
    holy->elemc.set8(0, 0);
    CBCHARA &actor = add(1);
    actor.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTELEMENTS);
    CBCHARA &target = add(0);
    target.points.set(2, 50);
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -10); };
    struct CASE {
        SSRCSHORTARRAY attack, resist;
        bool useful;
    };
    const CASE cases[] = {
        {{{1, 100}}, {{1, 10000}}, true},            // group 0: the resistance changes nothing
        {{{0, 100}}, {{0, 10000}}, false},           // fire on a fire-proof target
        {{{0, 100}, {1, 100}}, {{0, 10000}}, false}, // holy beside it does not help
        {{{0, 100}}, {{0, 1}}, true},                // halved is still of use
    };
    for (const CASE &c : cases) {
        SBTLKOUKA attack;
        attack.elements = c.attack;
        target.current.elemtable = c.resist;
        EXPECT_EQ(foeuseful(actor, target, attack), c.useful) << c.attack.count() << " " << c.resist.get(1);
    }
    // Without "atenelm" the elements are not looked at.
    actor.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, 0);
    SBTLKOUKA attack;
    attack.elements = SSRCSHORTARRAY{{0, 100}};
    target.current.elemtable = SSRCSHORTARRAY{{0, 10000}};
    EXPECT_TRUE(foeuseful(actor, target, attack));
}

TEST_F(Battle, CheckEndOutcomes)
{
    CBCHARA &p = add(0);
    CBCHARA &e = add(1);
    EXPECT_EQ(battle->checkend(), 0);
    e.present = 0;
    EXPECT_EQ(battle->checkend(), 1);
    battle->outcome = 0;
    e.present = 1;
    p.present = 0;
    EXPECT_EQ(battle->checkend(), 2);
    battle->outcome = 0;
    p.present = 1;
    battle->escaped = 1;
    EXPECT_EQ(battle->checkend(), 3);
    battle->outcome = 0;
    battle->escaped = 0;
    battle->menustate = 2;
    EXPECT_EQ(battle->checkend(), 2);
    // Enemy-only: one side left ends it with 4.
    battle->outcome = 0;
    battle->menustate = 0;
    battle->flags.set(1, BATTLEENEMYONLY);
    p.side = 1;
    e.side = 1;
    EXPECT_EQ(battle->checkend(), 4);
}

TEST_F(Battle, EndOutcomesByTheStateOfEachSide)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    CBCHARA &p = add(0);
    CBCHARA &e = add(1);
    // A state: 0 able, 1 knocked out, 2 in the second out state, 3 absent.
    const struct {
        bool enemyonly;
        uint8_t pside, eside;
        int pstate, estate;
        int8_t menu, escaped;
        int8_t outcome;
    } cases[] = {
        {false, 0, 1, 0, 0, 0, 0, 0},
        {false, 0, 1, 0, 3, 0, 0, 1},
        {false, 0, 1, 0, 1, 0, 0, 1},
        {false, 0, 1, 0, 2, 0, 0, 1},
        {false, 0, 1, 1, 0, 0, 0, 2},
        {false, 0, 1, 2, 0, 0, 0, 2},
        {false, 0, 1, 3, 0, 0, 0, 2},
        {false, 0, 1, 1, 1, 0, 0, 2},   // the party is looked at first
        {false, 0, 1, 0, 0, 0, 1, 3},
        {false, 0, 1, 0, 1, 0, 1, 1},   // beaten before escaped
        {false, 0, 1, 0, 0, 2, 0, 2},   // ended from the menu
        {true, 1, 2, 0, 0, 0, 0, 0},
        {true, 1, 1, 0, 0, 0, 0, 4},
        {true, 1, 2, 1, 0, 0, 0, 4},
        {true, 1, 2, 0, 2, 0, 0, 4},
        {true, 1, 2, 1, 1, 0, 0, 4},
        {true, 1, 2, 0, 0, 2, 0, 4},
    };
    for (const auto &c : cases) {
        battle->flags.set(1, c.enemyonly ? BATTLEENEMYONLY : 0);
        battle->outcome = 0;
        battle->menustate = c.menu;
        battle->escaped = c.escaped;
        const std::pair<CBCHARA *, int> states[] = {{&p, c.pstate}, {&e, c.estate}};
        for (auto [b, st] : states) {
            b->conds.clear();
            b->present = st != 3;
            if (st == 1 || st == 2)
                b->conds.set(int16_t(st - 1), 1);
        }
        p.side = c.pside;
        e.side = c.eside;
        EXPECT_EQ(battle->checkend(), c.outcome) << c.enemyonly << " " << c.pstate << " " << c.estate << " "
                                                 << int(c.menu) << " " << int(c.escaped);
    }
}

TEST_F(Battle, QueuedFlagsMarkTheActionAndTakeItsCostAway)
{
    // Flag a sets the effect flag 0x10 ("nc"); flag b empties the costs of the copy only.
    CBCHARA &u = add(1);
    u.points.set(0, 10);
    add(0);
    int16_t skill = addskill(3);
    SEQENTRY cost;
    cost.kind = 0;
    static_cast<SEQUATION &>(cost.equation) = compile("4");
    gamedb.skills.at(skill)->skill.costs.entries.push_back(cost);
    const struct {
        uint8_t a, b;
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto &c : cases) {
        battle->acting = -1;
        battle->state(0).action.reset();
        battle->queueaction(0, skill, -1, c.a, c.b);
        battle->step();
        ASSERT_EQ(battle->acting, 0) << int(c.a) << int(c.b);
        const SBTLKOUKA &action = *battle->state(0).action;
        EXPECT_EQ((action.effectflags() & 0x10) != 0, c.a != 0) << int(c.a) << int(c.b);
        EXPECT_EQ(action.costs.entries.empty(), c.b != 0) << int(c.a) << int(c.b);
        EXPECT_EQ(gamedb.skills.at(skill)->skill.costs.entries.size(), 1u);
        EXPECT_EQ(battle->state(0).extra, 1);
    }
}

TEST_F(Battle, QueuedActionsWithAFallenTargetAreDropped)
{
    CBCHARA &u = add(1);
    add(0).present = 0;
    int16_t skill = addskill(3);
    battle->queueaction(0, skill, 1, 0, 0);
    battle->queueaction(0, skill, -1, 1, 1);
    battle->step();
    EXPECT_EQ(battle->acting, 0);
    EXPECT_TRUE(battle->queue.empty());
    EXPECT_EQ(battle->state(0).extra, 1);
    EXPECT_EQ(battle->state(0).presettarget, -1);
    EXPECT_TRUE(battle->state(0).action->effectflags() & EFFECTNOCOUNTER);
    (void)u;
}

// The first battler of the list is a target like any other: a queued action aimed at it after it
// has left is dropped.
TEST_F(Battle, AQueuedActionOnTheFirstBattlerGoneIsDropped)
{
    add(0).present = 0;
    add(1);
    int16_t skill = addskill(3);
    battle->queueaction(1, skill, 0, 0, 0);
    battle->step();
    EXPECT_EQ(battle->acting, -1);
    EXPECT_TRUE(battle->queue.empty());
    EXPECT_EQ(battle->state(1).extra, 0);
}

// The skill of a queued action and the skill a battler draws from its rules are each recorded as
// used.
TEST_F(Battle, QueuedAndDrawnSkillsAreRecordedAsUsed)
{
    gamedb.datatypes.atgrow(8)->dictslot = 4;
    CBCHARA &e = add(1);
    add(0);
    const int16_t queued = addskill(3), drawn = addskill(3);
    gamedb.skills.at(drawn)->skill.sethead({drawn, 0, 0, 3, 0, 1});
    battle->queueaction(0, queued, -1, 0, 0);
    battle->step();
    ASSERT_EQ(battle->acting, 0);
    EXPECT_TRUE(gamestate.inzuk(8, queued));
    EXPECT_FALSE(gamestate.inzuk(8, drawn));
    e.current.skilluse.clear();
    e.current.skilluse.add(rule(drawn));
    battle->state(0).action.reset();
    battle->state(0).actionstate = 1;
    choosecommand(*battle, 0);
    ASSERT_EQ(battle->state(0).actionstate, 3);
    EXPECT_TRUE(gamestate.inzuk(8, drawn));
}

namespace {

class WATCHER : public CESSENCE {
public:
    explicit WATCHER(CBATTLE *b, bool *seen) : battle(b), seen(seen) {}
    // Reads the battle and its battlers while it goes.
    ~WATCHER() override
    {
        *seen = battle->battlercount() >= 0;
        for (int i = 0; i < battle->battlercount(); ++i)
            *seen = *seen && battle->battlerat(i)->battle == battle && battle->state(i).actionstate < 12;
    }
    int step() override { return 1; }
    void draw() override {}
    CBATTLE *battle;
    bool *seen;
};

} // namespace

TEST_F(Battle, AChildStillOpenEndsBeforeTheBattleGoes)
{
    bool seen = false;
    battle->attachchild(std::make_unique<WATCHER>(battle.get(), &seen), CHILD_DIALOG);
    battle.reset();
    EXPECT_TRUE(seen);
}

TEST_F(Battle, AChildLeftAtTheGaugeIsReportedAndEndsBeforeTheBattle)
{
    add(0);
    add(1);
    delete battle->evchain;
    battle->evchain = nullptr;
    REPORTCAPTURE capture;
    bool seen = false, deeper = false;
    battle->attachchild(std::make_unique<WATCHER>(battle.get(), &seen), CHILD_DIALOG);
    // The step that runs the gauge finds it still there: told once, and the battle goes on.
    EXPECT_EQ(battle->step(), 1);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "戦闘中：child回避が不十分。");
    EXPECT_EQ(capture.reports[0].caption, "本体の不具合");
    // A child of that child as well: deleting the battle ends both first, while the battle they
    // read is still whole, and leaves no child behind to be told of.
    battle->child->attachchild(std::make_unique<WATCHER>(battle.get(), &deeper), CHILD_DIALOG);
    battle.reset();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(deeper);
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST_F(Battle, EventsSeeTheBattle)
{
    add(0);
    CBCHARA &e = add(1);
    battle->state(1).sourcekind = 0;
    battle->state(1).sourceid = 4;
    battle->state(1).lasttarget = 0;
    CBATTLE *b = battle.get();
    ASSERT_NE(evworld.battlercount, nullptr);
    EXPECT_EQ(evworld.battlercount(b), 2);
    EXPECT_EQ(evworld.battlercount(nullptr), 0); // no battle, no battlers
    uint8_t side = 9;
    int16_t kind = -9, id = -9;
    EXPECT_TRUE(evworld.battler(b, 1, &side, &kind, &id));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(id, 4);
    EXPECT_FALSE(evworld.battler(b, 2, &side, &kind, &id));
    EXPECT_EQ(evworld.actiontarget(b, 1), 0);
    EXPECT_TRUE(evworld.teststate(b, 1, 2));
    e.present = 0;
    EXPECT_FALSE(evworld.teststate(b, 1, 1));
    EXPECT_EQ(evworld.battletask(b), b);
    EXPECT_EQ(evworld.battleflags(b), &battle->flags);
    battle->outcome = 3;
    EXPECT_EQ(*evworld.battleresult(b), 3);
    EXPECT_EQ(battle->soleenemy(), nullptr);
    e.present = 1;
    EXPECT_EQ(battle->soleenemy(), static_cast<const SNMIC *>(static_cast<SBCHLOAD *>(&e)));
}

namespace {

// Stand-ins for the command dialog and the target selection: the dialog picks the skill, the
// selection cancels first and then picks battler 2.
struct SCRIPT {
    int16_t skill = -1;
    int commands = 0;
    int selections = 0;
    std::vector<int> hits;
};
SCRIPT script;

class PICK : public CESSENCE {
public:
    PICK(CBATTLE &b, int i) : battle(b), battler(i) {}
    int step() override
    {
        ++script.commands;
        const SSKILLINFO &r = *gamedb.skills.at(script.skill);
        battle.state(battler).action = std::make_unique<SBTLKOUKA>(r, r.skill, battle.battlerat(battler));
        battle.state(battler).actionstate = 3;
        finish();
        return 1;
    }
    void draw() override {}
    CBATTLE &battle;
    int battler;
};

class SELECT : public CESSENCE {
public:
    explicit SELECT(CBATTLE &b) : battle(b) {}
    int step() override
    {
        if (++script.selections == 1) {
            finish(-1);
            return 1;
        }
        battle.chosentargets = SINDEXCOMBI{2};
        finish(1);
        return 1;
    }
    void draw() override {}
    CBATTLE &battle;
};

// The battle takes its commands and targets from the stand-ins and records whom its actions hit.
void scriptplayer()
{
    battleseams.commanddialog = [](CBATTLE &b, int i) -> std::unique_ptr<CESSENCE> { return std::make_unique<PICK>(b, i); };
    battleseams.selecttarget = [](CBATTLE &b, int, int, uint8_t, int, int, bool) -> std::unique_ptr<CESSENCE> {
        return std::make_unique<SELECT>(b);
    };
    battleseams.apply = [](const SBTLKOUKA &a, CBCHARA &t, SDMG &, int mode) {
        if (mode == 0)
            if (CBATTLE *b = dynamic_cast<CBATTLE *>(a.caster->battle))
                script.hits.push_back(b->indexof(&t));
    };
}

class MENU : public CESSENCE {
public:
    int step() override
    {
        finish(0);
        return 1;
    }
    void draw() override {}
};

} // namespace

TEST_F(Battle, PlayerCommandsGoThroughTheDialogAndTheSelection)
{
    script = SCRIPT{};
    script.skill = addskill(2);
    addmember();
    add(1);
    add(1);
    scriptplayer();
    battle->acting = 0;
    for (int k = 0; k < 30 && battle->acting >= 0; ++k)
        battle->tick();
    EXPECT_EQ(battle->acting, -1);
    // The cancelled selection went back to the command dialog.
    EXPECT_EQ(script.commands, 2);
    EXPECT_EQ(script.selections, 2);
    EXPECT_EQ(script.hits, std::vector<int>{2});
    EXPECT_EQ(battle->state(0).lasttarget, 2);
    EXPECT_EQ(battle->hintdelay, 10);
}

namespace {

// What the action sequence asked the target selection for.
struct ASKED {
    int start = -9, filter = -9, count = -9, keymode = -9;
    uint8_t flags = 0xFF;
    bool inspect = true;
};
ASKED asked;

class IDLE : public CESSENCE {
public:
    explicit IDLE(const CESSENCE *parent) : CESSENCE(parent) {}
    int step() override { return 1; }
    void draw() override {}
};

// A target selection that records what it was asked and stays open.
std::unique_ptr<CESSENCE> recordask(CBATTLE &b, int start, int filter, uint8_t flags, int count, int keymode,
                                    bool inspect)
{
    asked = ASKED{start, filter, count, keymode, flags, inspect};
    return std::make_unique<IDLE>(&b);
}

} // namespace

TEST_F(Battle, ThePlayersTargetSelectionOpensWithItsStartFilterAndCount)
{
    addmember();
    add(1).present = 0;
    add(1);
    add(1);
    battleseams.selecttarget = recordask;
    ASSERT_TRUE(battle->playercontrolled(0));
    const struct {
        uint8_t kind, flags, count;
        int16_t lasttarget;
        int start, n;
    } cases[] = {
        {2, 0x00, 1, -1, 2, 1}, // the first able foe: battler 1 is absent
        {2, 0x00, 3, -1, 2, 3}, // one pick per hit
        {2, 0x80, 3, -1, 2, 1}, // every hit on one target: one pick
        {2, 0x01, 2, -1, 2, 2},
        {2, 0x00, 1, 3, 3, 1},  // from the last target
        {2, 0x00, 1, 0, 2, 1},  // a last target of the own side is none for a foe
        {1, 0x00, 1, -1, 0, 1}, // the own side
        {1, 0x00, 2, 3, 0, 2},
    };
    for (const auto &c : cases) {
        int16_t skill = addskill(c.kind, c.flags, c.count);
        SBTLSTATE &s = battle->state(0);
        battle->child.reset();
        battle->resultpending = 0;
        s.action = skillaction(skill, battle->battlerat(0));
        s.lasttarget = c.lasttarget;
        s.presettarget = -1;
        s.actionstate = 4;
        battle->acting = 0;
        asked = ASKED();
        battle->stepaction(0);
        EXPECT_NE(battle->child, nullptr);
        EXPECT_EQ(s.actionstate, 4);
        EXPECT_EQ(asked.start, c.start) << int(c.kind) << " " << int(c.flags) << " " << c.lasttarget;
        EXPECT_EQ(asked.filter, 3);
        EXPECT_EQ(asked.flags, c.flags);
        EXPECT_EQ(asked.count, c.n) << int(c.kind) << " " << int(c.flags) << " " << int(c.count);
        EXPECT_EQ(asked.keymode, 7);
        EXPECT_FALSE(asked.inspect);
    }
    battle->child.reset();
}

// A closed target selection: a result of 0 is battler 0 picked, not a cancel, and the picks
// become the targets; -1 cancels back to the command (here a member without a dialog, whose turn
// then passes), or for an extra action waits for another selection.
TEST_F(Battle, AClosedSelectionTakesItsPicksOrCancels)
{
    addmember();
    add(1);
    battleseams.selecttarget = [](CBATTLE &b, int, int, uint8_t, int, int, bool) -> std::unique_ptr<CESSENCE> {
        return std::make_unique<IDLE>(&b);
    };
    ASSERT_TRUE(battle->playercontrolled(0));
    const struct {
        int16_t result;
        uint8_t extra;
        int state;
    } cases[] = {{0, 0, 9}, {1, 0, 9}, {0, 1, 9}, {-1, 0, 0}, {-1, 1, 4}};
    for (const auto &c : cases) {
        const int16_t skill = addskill(1);
        SBTLSTATE &s = battle->state(0);
        battle->child.reset();
        s.action = skillaction(skill, battle->battlerat(0));
        s.actionstate = 4;
        s.presettarget = -1;
        s.extra = c.extra;
        battle->acting = 0;
        battle->chosentargets = SINDEXCOMBI{int16_t(c.result < 0 ? 1 : c.result)};
        battle->resultpending = 1;
        battle->childresult = c.result;
        battle->stepaction(0);
        EXPECT_EQ(s.actionstate, c.state) << c.result << " " << int(c.extra);
        EXPECT_EQ(battle->resultpending, 0) << c.result << " " << int(c.extra);
        if (c.state == 9) {
            ASSERT_EQ(s.action->targets.count(), 1);
            EXPECT_EQ(s.action->targets[0], c.result);
        }
    }
}

TEST_F(Battle, AHealingSelectionPassesOverAFallenLastTarget)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    addmember();
    add(0).conds.set(0, 1); // knocked out: the last target
    add(0);
    add(1);
    battleseams.selecttarget = recordask;
    const int16_t heal = addskill(1, 0, 1);
    // From the fallen battler 1 on: the able ally 2; without it, round the list to the actor.
    for (auto [standing, start] : {std::pair{1, 2}, std::pair{0, 0}}) {
        battle->battlerat(2)->present = uint8_t(standing);
        SBTLSTATE &s = battle->state(0);
        battle->child.reset();
        s.action = skillaction(heal, battle->battlerat(0));
        s.lasttarget = 1;
        s.presettarget = -1;
        s.actionstate = 4;
        battle->acting = 0;
        asked = ASKED();
        battle->stepaction(0);
        EXPECT_EQ(asked.start, start) << standing;
        EXPECT_EQ(asked.filter, 3);
    }
    battle->child.reset();
}

TEST_F(Battle, TheBattleMenuEndsTheBattle)
{
    addmember();
    add(1);
    battleseams.battlemenu = [](CBATTLE &) -> std::unique_ptr<CESSENCE> { return std::make_unique<MENU>(); };
    keystate.clear();
    keystate[KEY_EXTRA5] = 0x80;
    battle->tick();
    // Not before an action has been seen.
    EXPECT_EQ(battle->menustate, 0);
    battle->actionseen = 1;
    battle->acting = -1;
    battle->tick();
    // The request opened the menu, whose first entry ends the battle.
    EXPECT_EQ(battle->menustate, 2);
    keystate.clear();
    for (int k = 0; k < 5 && battle->outcome == 0; ++k)
        battle->tick();
    EXPECT_EQ(battle->outcome, 2);
    EXPECT_EQ(battle->menustate, 2);
}

TEST_F(Battle, TheMenuIsRequestedOnlyAfterAnActionAndWithoutTheNoMenuFlag)
{
    addmember();
    add(1);
    const struct {
        bool key;
        int8_t menu;
        uint8_t seen;
        int32_t flags;
        int8_t after;
    } cases[] = {
        {true, 0, 1, 0, 1},
        {false, 0, 1, 0, 0},
        {true, 0, 0, 0, 0},             // no action seen yet
        {true, 0, 1, BATTLENOMENU, 0},
        {true, 0, 1, BATTLESUREESCAPE | BATTLENOESCAPE, 1},
        {true, 2, 1, 0, 2},             // an end already requested stays
    };
    for (const auto &c : cases) {
        battle->flags.set(1, c.flags);
        battle->menustate = c.menu;
        battle->actionseen = c.seen;
        battle->acting = -1;
        keystate.clear();
        if (c.key)
            keystate[KEY_EXTRA5] = 0x80;
        battle->step();
        EXPECT_EQ(battle->menustate, c.after) << c.key << " " << int(c.menu) << " " << int(c.seen) << " " << c.flags;
        battle->deletechildren();
    }
    keystate.clear();
}

TEST_F(Battle, TheAutoBattleSwitchByKeyModeAndFlags)
{
    addmember();
    add(1);
    const struct {
        bool first, enemyonly;
        int words;       // event flags before the step
        int32_t before, after;
        int returned;
    } cases[] = {
        {true, false, 5, 0, 0x80000, 1},
        {true, false, 5, 0x80000, 0, 1},
        {true, false, 5, 0x1234, 0x81234, 1},  // the other bits stay
        {true, false, 2, 0, 0x80000, 1},       // a short vector grows to hold flag 4
        {false, false, 5, 0, 0, -1},           // held, not pressed
        {true, true, 5, 0, 0, -1},             // no auto battle in the enemy-only mode
    };
    for (const auto &c : cases) {
        battle->flags.set(1, c.enemyonly ? BATTLEENEMYONLY : 0);
        gamestate.flags.resize(c.words);
        if (c.words > 4)
            gamestate.flags.set(4, c.before);
        battle->acting = -1;
        keystate.clear();
        keystate[KEY_EXTRA1] = 0x80;
        keystate[KEY_FIRSTPRESS] = c.first ? 1 : 0;
        int r = battle->step();
        EXPECT_EQ(gamestate.flags.get(4), c.after) << c.first << " " << c.enemyonly << " " << c.before;
        if (c.returned >= 0) {
            EXPECT_EQ(r, c.returned);
        }
        battle->deletechildren();
    }
    keystate.clear();
}

TEST_F(Battle, TheAutoBattleKeyTogglesTheSwitch)
{
    addmember();
    keystate.clear();
    keystate[KEY_EXTRA1] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    // The switch word is the fifth: a shorter flag vector grows to five words.
    gamestate.flags.resize(0);
    battle->step();
    EXPECT_EQ(gamestate.flags.count(), 5);
    EXPECT_TRUE(gamestate.flags.get(4) & AUTOBATTLEBIT);
    EXPECT_FALSE(battle->playercontrolled(0));
    battle->step();
    EXPECT_FALSE(gamestate.flags.get(4) & AUTOBATTLEBIT);
    EXPECT_TRUE(battle->playercontrolled(0));
    keystate.clear();
}

// A failed escape shows game-database text 2 in a message box only when the text is set and bit
// 0x4000 of flag word 4 is on, whatever the word's other bits; otherwise the escaper's result is
// marked with 0x01 so that its pop-up shows.
TEST_F(Battle, AFailedEscapeShowsItsTextOnlyWhenSetAndSwitchedOn)
{
    CMEMBER &m = addmember();
    add(1);
    int16_t flee = addskill(4);
    battle->flags.set(1, BATTLENOESCAPE);
    static uint16_t shownflags;
    battleseams.showresult = [](CBATTLE &, CBCHARA &b, const SDMG &r) {
        if (b.side == 0)
            shownflags = r.dmgc.getu16(SDMG::FLAGS);
    };
    gamestate.flags.resize(5);
    const SRECT saved = screenrect;
    screenrect = SRECT{192, 272, 832, 752};
    const struct {
        const char *text;
        int32_t switches;
        bool box;
    } cases[] = {
        {"", 0, false},          {"", 0x4000, false},         {"no way out", 0, false},
        {"no way out", 0xBFFF, false}, {"no way out", 0x4000, true}, {"no way out", 0xFFFF, true},
    };
    for (const auto &c : cases) {
        battle->child.reset();
        m.result.clear();
        shownflags = 0;
        gamedb.systexts[2] = SSTR(c.text);
        gamestate.flags.set(4, c.switches);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(flee, &m);
        s.actionstate = 3;
        battle->acting = 0;
        for (int k = 0; k < 3 && battle->acting >= 0 && !battle->child; ++k)
            battle->stepaction(0);
        EXPECT_EQ(battle->child != nullptr, c.box) << c.text << " " << c.switches;
        // The box stands at the screen rectangle's corner, wherever that lies in the render texture.
        if (c.box) {
            auto *box = dynamic_cast<CMESSAGEBOX *>(battle->child.get());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->rect.left, screenrect.left);
            EXPECT_EQ(box->rect.top, screenrect.top);
        }
        // The box says it in place of the pop-up; either way nobody has escaped.
        EXPECT_EQ(shownflags & 0x01, c.box ? 0 : 0x01) << c.text << " " << c.switches;
        EXPECT_EQ(battle->escaped, 0) << c.text << " " << c.switches;
        battle->child.reset();
        for (int k = 0; k < 5 && battle->acting >= 0; ++k)
            battle->stepaction(0);
        EXPECT_EQ(battle->acting, -1);
    }
    gamestate.flags.set(4, 0);
    screenrect = saved;
}

// The failed escape's message box is read and closed; the member's next turn still opens its own
// target selection, and the action goes to the battler chosen there, not to one an earlier
// selection left behind.
TEST_F(Battle, AFailedEscapeLeavesTheNextTurnItsOwnTargetSelection)
{
    script = SCRIPT{};
    script.skill = addskill(2);
    // The next selection picks battler 2.
    script.selections = 1;
    CMEMBER &m = addmember();
    add(1);
    add(1);
    int16_t flee = addskill(4);
    battle->flags.set(1, BATTLENOESCAPE);
    gamedb.systexts[2] = SSTR("no way out");
    gamestate.flags.set(4, 0x4000);
    scriptplayer();
    // An earlier selection chose battler 1.
    battle->chosentargets = SINDEXCOMBI{1};
    SBTLSTATE &s = battle->state(0);
    s.action = skillaction(flee, &m);
    s.actionstate = 3;
    battle->acting = 0;
    for (int k = 0; k < 5 && !battle->child; ++k)
        battle->stepaction(0);
    ASSERT_NE(battle->child, nullptr);
    // The box is read and closes; the turn ends.
    battle->child->finish(0);
    for (int k = 0; k < 10 && battle->acting >= 0; ++k)
        battle->tick();
    ASSERT_EQ(battle->acting, -1);
    ASSERT_EQ(battle->child, nullptr);

    battle->acting = 0;
    for (int k = 0; k < 30 && battle->acting >= 0; ++k)
        battle->tick();
    EXPECT_EQ(battle->acting, -1);
    EXPECT_EQ(script.commands, 1);
    EXPECT_EQ(script.selections, 2);
    EXPECT_EQ(script.hits, std::vector<int>{2});
}

TEST_F(Battle, ThePoseHoldsTheTurnAndTheName)
{
    static int posesteps;
    posesteps = 3;
    battleseams.playpose = [](CBATTLE &, CBCHARA &, int16_t) { return true; };
    battleseams.posebusy = [](const CBCHARA &) { return posesteps > 0 && posesteps--; };
    CBCHARA &e = add(1);
    int16_t wait = addskill(3);
    gamedb.skills.at(wait)->skill.sethead({-1, 5, 1, 3, 0, 1});
    gamedb.base.namedisplay[0] = 4; // line length
    gamedb.base.namedisplay[1] = 2; // opening length
    SBTLSTATE &s = battle->state(0);
    s.action = skillaction(wait, &e);
    s.actionstate = 3;
    battle->acting = 0;
    battle->stepaction(0);
    EXPECT_EQ(s.actionstate, 6);
    EXPECT_EQ(battle->topdsp.slot[0].life, 4);
    battle->topdsp.ticktopdsp();
    battle->topdsp.ticktopdsp();
    battle->stepaction(0);
    // About to close: held open at C + 2.
    EXPECT_EQ(battle->topdsp.slot[0].life, 4);
    for (int k = 0; k < 6 && battle->acting >= 0; ++k)
        battle->stepaction(0);
    EXPECT_EQ(battle->acting, -1);
}

namespace {

std::vector<int> hitlist;
void recordhits(const SBTLKOUKA &a, CBCHARA &t, SDMG &, int mode)
{
    if (mode == 0)
        hitlist.push_back(static_cast<CBATTLE *>(t.battle)->indexof(&t));
    (void)a;
}

} // namespace

TEST_F(Battle, AreaAndRepeatedTargets)
{
    hitlist.clear();
    battleseams.apply = recordhits;
    CBCHARA &u = add(0);
    add(1, 2);
    add(1, 1);
    add(1, 2).present = 0;
    add(1, 2);
    // Aimed at battler 4 of group 2: every present enemy of group 2 from there, wrapping round.
    int16_t area = addskill(2, 0x01, 1);
    SBTLSTATE &s = battle->state(0);
    s.action = skillaction(area, &u);
    s.presettarget = 4;
    s.actionstate = 3;
    battle->acting = 0;
    for (int k = 0; k < 5 && battle->acting >= 0; ++k)
        battle->stepaction(0);
    EXPECT_EQ(hitlist, (std::vector<int>{4, 1}));
    // Three hits with flag 0x80 all land on the first chosen target.
    hitlist.clear();
    int16_t triple = addskill(2, 0x80, 3);
    s.action = skillaction(triple, &u);
    s.action->targets = SINDEXCOMBI{2, 1, 4};
    s.actionstate = 5;
    battle->acting = 0;
    for (int k = 0; k < 5 && battle->acting >= 0; ++k)
        battle->stepaction(0);
    EXPECT_EQ(hitlist, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(s.lasttarget, 2);
}

TEST_F(Battle, EachTargetKindFillsTheTargetListOfItsOwn)
{
    hitlist.clear();
    battleseams.apply = recordhits;
    CBCHARA &u = add(0);
    add(1);
    add(1);
    // Two hits each, the list as the selection left it: the own and the other side keep it, the
    // self kind takes the actor once per hit, every other kind the actor alone.
    const struct {
        uint8_t kind;
        std::vector<int16_t> targets;
    } cases[] = {
        {1, {2}}, {2, {2}}, {3, {0, 0}}, {4, {0}}, {5, {0}}, {6, {0}}, {0, {0}}, {7, {0}},
    };
    for (const auto &c : cases) {
        int16_t skill = addskill(c.kind, 0, 2);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(skill, &u);
        s.action->targets = SINDEXCOMBI{2};
        s.actionstate = 5;
        battle->acting = 0;
        battle->stepaction(0);
        ASSERT_TRUE(s.action) << int(c.kind);
        EXPECT_EQ(s.action->targets.ids(), c.targets) << int(c.kind);
        s.action.reset();
        s.actionstate = 0;
    }
}

TEST_F(Battle, AreaFlagsTakeTheGroupTheSideOrBoth)
{
    battleseams.apply = recordhits;
    CBCHARA &u = add(0, 0);
    add(0, 1);
    add(1, 2);
    add(1, 1);
    add(1, 2).present = 0;
    add(1, 2);
    struct CASE {
        uint8_t flags, count;
        int16_t aimed;
        std::vector<int> hits;
    };
    const CASE cases[] = {
        {0x00, 1, 5, {5}},
        {0x01, 1, 5, {5, 2}},            // the aimed enemy's group, from it round the list
        {0x02, 1, 5, {5, 2, 3}},         // its whole side
        {0x04, 1, 5, {5, 0, 1, 2, 3}},   // both sides
        {0x01, 1, 1, {1}},               // an ally: its own side and group
        {0x02, 1, 1, {1, 0}},
        {0x04, 1, 1, {1, 2, 3, 5, 0}},
        {0x40, 2, 5, {0, 0}},            // the actor itself
        {0x80, 2, 5, {5, 5}},            // every hit on the first target
        {0x00, 2, 3, {3, 3}},
    };
    for (const CASE &c : cases) {
        hitlist.clear();
        int16_t skill = addskill(2, c.flags, c.count);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(skill, &u);
        s.presettarget = c.aimed;
        s.actionstate = 3;
        battle->acting = 0;
        for (int k = 0; k < 5 && battle->acting >= 0; ++k)
            battle->stepaction(0);
        EXPECT_EQ(hitlist, c.hits) << "flags " << int(c.flags) << " aimed " << c.aimed;
    }
}

TEST_F(Battle, RandomFlagsRedrawWithinTheGroupTheSideOrAnySide)
{
    battleseams.apply = recordhits;
    CBCHARA &u = add(0, 0);
    add(0, 1);
    add(1, 2);
    add(1, 1);
    add(1, 2);
    add(1, 2).present = 0;
    // 0x08 keeps the aimed battler's side and group, 0x10 its side, 0x20 draws the side too.
    const struct {
        uint8_t flags;
        int16_t aimed;
        std::set<int> hit;
    } cases[] = {
        {0x08, 2, {2, 4}},
        {0x08, 1, {1}},
        {0x10, 2, {2, 3, 4}},
        {0x10, 0, {0, 1}},
        {0x20, 2, {0, 1, 2, 3, 4}},
    };
    setrandseed(11);
    for (const auto &c : cases) {
        int16_t skill = addskill(2, c.flags, 1);
        std::set<int> seen;
        for (int k = 0; k < 80; ++k) {
            hitlist.clear();
            SBTLSTATE &s = battle->state(0);
            s.action = skillaction(skill, &u);
            s.presettarget = c.aimed;
            s.actionstate = 3;
            battle->acting = 0;
            for (int n = 0; n < 5 && battle->acting >= 0; ++n)
                battle->stepaction(0);
            ASSERT_EQ(hitlist.size(), 1u);
            seen.insert(hitlist[0]);
        }
        EXPECT_EQ(seen, c.hit) << "flags " << int(c.flags) << " aimed " << c.aimed;
    }
    // The second out state is not knocked out: such a battler stays in the draw.
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    battle->battlerat(4)->conds.set(1, 1);
    int16_t skill = addskill(2, 0x08, 1);
    std::set<int> seen;
    for (int k = 0; k < 80; ++k) {
        hitlist.clear();
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(skill, &u);
        s.presettarget = 2;
        s.actionstate = 3;
        battle->acting = 0;
        for (int n = 0; n < 5 && battle->acting >= 0; ++n)
            battle->stepaction(0);
        ASSERT_EQ(hitlist.size(), 1u);
        seen.insert(hitlist[0]);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4}));
}

TEST_F(Battle, FollowingAnAllyAndControlledTargets)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    for (int i = 0; i < 3; ++i)
        add(0).points.set(2, 10);
    add(1);
    CBCHARA &e = add(1);
    int16_t hit = addskill(2);
    // "conc" with a keep chance of 100: the first able battler of its own side from index 1 on
    // (battler 3, before the actor itself) gives its last target.
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTFOLLOW);
    e.bchc.set16(SBCHLOAD_C::PATTERNVALUE, 100);
    battle->state(3).lasttarget = 2;
    battle->state(4).lasttarget = 1;
    SBTLSTATE &s = battle->state(4);
    for (int k = 0; k < 10; ++k) {
        s.action = skillaction(hit, &e);
        choosetargets(*battle, 4);
        ASSERT_EQ(s.actionstate, 5);
        EXPECT_EQ(s.action->targets[0], 2);
    }
    // Under full control loss the enemy turns on its own side.
    cond(3).condc.set16(SCONDINFO::CONTROLLOSS, 600);
    e.conds.set(3, 1);
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, 0);
    battle->battlerat(3)->points.set(2, 10);
    s.action = skillaction(hit, &e);
    choosetargets(*battle, 4);
    int16_t t = s.action->targets[0];
    EXPECT_TRUE(t == 3 || t == 4) << t;
}

// The ally a "conc" battler follows is the first able one of its own side from index 1 on: the
// ally at index 1 before the one at index 0, which comes after all the others.
TEST_F(Battle, TheAllyFollowedIsSoughtFromTheSecondBattlerOn)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    add(1);
    add(1);
    add(0).points.set(2, 10);
    add(0).points.set(2, 10);
    CBCHARA &e = add(1);
    const int16_t hit = addskill(2);
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTFOLLOW);
    e.bchc.set16(SBCHLOAD_C::PATTERNVALUE, 100);
    battle->state(0).lasttarget = 2;
    battle->state(1).lasttarget = 3;
    battle->state(4).lasttarget = 2;
    SBTLSTATE &s = battle->state(4);
    for (int k = 0; k < 10; ++k) {
        s.action = skillaction(hit, &e);
        choosetargets(*battle, 4);
        ASSERT_EQ(s.actionstate, 5);
        EXPECT_EQ(s.action->targets[0], 3);
    }
}

// The keep chance is the percent of draws (rand() % 100 below it) that keep the last target: a
// foe left out of the preferred targets (here one in the second out state) is kept only by it.
// A chance of 0 never keeps it, one of 100 always does, one of 99 lets about one draw in a
// hundred go to the other foe.
TEST_F(Battle, TheKeepChanceIsThePercentOfDrawsThatKeepTheLastTarget)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    cond(2).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    CBCHARA &last = add(0);
    last.points.set(2, 10);
    last.conds.set(2, 1);
    add(0).points.set(2, 10);
    CBCHARA &e = add(1);
    int16_t hit = addskill(2);
    SBTLSTATE &s = battle->state(2);
    const struct {
        int16_t keep;
        int low, high; // of 1000 draws
    } cases[] = {{0, 0, 0}, {100, 1000, 1000}, {99, 970, 999}, {50, 400, 600}};
    for (const auto &c : cases) {
        e.bchc.set16(SBCHLOAD_C::PATTERNVALUE, c.keep);
        setrandseed(5);
        int kept = 0;
        for (int k = 0; k < 1000; ++k) {
            s.lasttarget = 0;
            s.action = skillaction(hit, &e);
            choosetargets(*battle, 2);
            ASSERT_EQ(s.actionstate, 5);
            kept += s.action->targets[0] == 0;
        }
        EXPECT_GE(kept, c.low) << c.keep;
        EXPECT_LE(kept, c.high) << c.keep;
    }
}

// Only an action on the own side (kind 1) that lifts the knocked-out condition looks among the
// fallen; one on the other sides (kind 2) that would lift it still picks able foes alone.
TEST_F(Battle, AnActionOnTheOtherSidesThatLiftsTheKnockOutPicksAbleFoesOnly)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    CBCHARA &fallen = add(0);
    fallen.points.set(2, 10);
    fallen.conds.set(0, 1);
    add(0).points.set(2, 10);
    CBCHARA &e = add(1);
    const int16_t hit = addskill(2);
    SBTLSTATE &s = battle->state(2);
    setrandseed(5);
    for (int k = 0; k < 50; ++k) {
        s.lasttarget = -1;
        s.action = skillaction(hit, &e);
        s.action->condchanges.set(0, -100);
        choosetargets(*battle, 2);
        ASSERT_EQ(s.actionstate, 5);
        ASSERT_EQ(s.action->targets.count(), 1);
        EXPECT_EQ(s.action->targets[0], 1) << k;
    }
}

// An action on the own side (kind 1) that lifts the knocked-out condition looks among the fallen
// as well (state filter 7) and prefers the fallen ally it helps; one that does not lift it looks
// among the able alone (state filter 1), the actor included.
TEST_F(Battle, AnEnemysRevivalPicksItsFallenAlly)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &, int) {};
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    add(1).conds.set(0, 1); // 0: the fallen ally
    add(1);                 // 1: an able ally
    CBCHARA &e = add(1);    // 2: the actor
    add(0);                 // 3: a foe
    const int16_t mend = addskill(1);
    SBTLSTATE &s = battle->state(2);
    const struct {
        bool lifts;
        std::set<int16_t> targets;
    } cases[] = {{true, {0}}, {false, {1, 2}}};
    for (const auto &c : cases) {
        setrandseed(5);
        for (int k = 0; k < 20; ++k) {
            s.lasttarget = -1;
            s.action = skillaction(mend, &e);
            if (c.lifts)
                s.action->condchanges.set(0, -100);
            choosetargets(*battle, 2);
            ASSERT_EQ(s.actionstate, 5) << c.lifts;
            ASSERT_EQ(s.action->targets.count(), 1) << c.lifts;
            EXPECT_EQ(c.targets.count(s.action->targets[0]), 1u) << c.lifts << " " << s.action->targets[0];
        }
    }
}

// The enemy's target list is rebuilt with one entry per hit of its action, each drawn among the
// foes; an action whose hits all land on the first target (flag 0x80) draws one, and a count of
// 0 none.
TEST_F(Battle, AnEnemyDrawsATargetForEachHit)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    add(0).points.set(2, 10);
    add(0).points.set(2, 10);
    CBCHARA &e = add(1);
    const struct {
        uint8_t flags, count;
        int entries;
    } cases[] = {{0, 1, 1}, {0, 3, 3}, {0x80, 3, 1}, {0x80, 1, 1}, {0, 0, 0}};
    SBTLSTATE &s = battle->state(2);
    for (const auto &c : cases) {
        const int16_t hit = addskill(2, c.flags, c.count);
        s.lasttarget = -1;
        s.action = skillaction(hit, &e);
        // Whatever the list held before is replaced.
        s.action->targets = SINDEXCOMBI{2, 2};
        choosetargets(*battle, 2);
        ASSERT_EQ(s.actionstate, 5) << int(c.flags) << " " << int(c.count);
        ASSERT_EQ(s.action->targets.count(), c.entries) << int(c.flags) << " " << int(c.count);
        for (int k = 0; k < c.entries; ++k)
            EXPECT_TRUE(s.action->targets[k] == 0 || s.action->targets[k] == 1) << s.action->targets[k];
    }
}

TEST_F(Battle, EnemiesPreferFoesInControlThatCanStillAct)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -1); };
    cond(0).condc.set16(SCONDINFO::CONTROLLOSS, 599);
    cond(1).condc.set16(SCONDINFO::CONTROLLOSS, 600);
    cond(2).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    cond(3).condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    CBCHARA &p0 = add(0);
    add(0).points.set(2, 10);
    CBCHARA &e = add(1);
    p0.points.set(2, 10);
    int16_t hit = addskill(2);
    // A foe at a control level of 600 or more, in the second out state, or losing its turn
    // (outside the enemy-only mode) is kept only for when no other foe is left.
    const struct {
        int16_t cond;
        int32_t flags;
        bool chosen;
    } cases[] = {
        {-1, 0, true},
        {0, 0, true},  // 599
        {1, 0, false}, // 600
        {2, 0, false},
        {3, 0, false},
        {3, BATTLEENEMYONLY, true},
    };
    SBTLSTATE &s = battle->state(2);
    for (const auto &c : cases) {
        p0.conds.clear();
        if (c.cond >= 0)
            p0.conds.set(c.cond, 1);
        battle->flags.set(1, c.flags);
        int picked[2] = {0, 0};
        setrandseed(3);
        for (int k = 0; k < 40; ++k) {
            s.lasttarget = -1;
            s.action = skillaction(hit, &e);
            choosetargets(*battle, 2);
            ASSERT_EQ(s.actionstate, 5);
            int16_t t = s.action->targets[0];
            ASSERT_TRUE(t == 0 || t == 1) << t;
            ++picked[t];
        }
        EXPECT_EQ(picked[0] > 0, c.chosen) << c.cond << " " << c.flags;
        EXPECT_GT(picked[1], 0) << c.cond;
    }
}

TEST_F(Battle, AReflectedActionComesBackOnItsUser)
{
    hitlist.clear();
    battleseams.apply = recordhits;
    CBCHARA &u = add(0);
    CBCHARA &r = add(1);
    int16_t hit = addskill(2);
    battle->state(0).action = skillaction(hit, &u);
    // The rules repeat the action of battler 0 that hit battler 1.
    static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
    ASSERT_NE(battle->reflected, nullptr);
    EXPECT_EQ(battle->reflected->targets, SINDEXCOMBI{0});
    EXPECT_EQ(battle->reflected->sources, SINDEXCOMBI{1});
    EXPECT_EQ(battle->reflected->caster, nullptr);
    EXPECT_EQ(battle->reflected->targetcount(), 1);
    EXPECT_EQ(battle->reflected->posekind(), -2);
    // A second repeat adds a hit.
    static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
    EXPECT_EQ(battle->reflected->targets, (SINDEXCOMBI{0, 0}));
    EXPECT_EQ(battle->reflected->targetcount(), 2);
    battle->state(0).action.reset();
    battle->step();
    EXPECT_EQ(battle->reflected, nullptr);
    EXPECT_EQ(battle->acting, 0);
    EXPECT_EQ(battle->state(0).extra, 1);
    // It comes in for its check, aimed at its user.
    EXPECT_EQ(battle->state(0).actionstate, 3);
    EXPECT_EQ(battle->state(0).presettarget, 0);
    for (int k = 0; k < 5 && battle->acting >= 0; ++k)
        battle->stepaction(0);
    EXPECT_EQ(hitlist, (std::vector<int>{0, 0}));
}

// A reflected action comes back on a user in the second out state, who is not knocked out; on a
// knocked-out user it is dropped and nobody acts.
TEST_F(Battle, AReflectedActionComesBackOnlyOnAUserThatIsNotKnockedOut)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    CBCHARA &u = add(0);
    CBCHARA &r = add(1);
    int16_t hit = addskill(2);
    for (int16_t held : {int16_t(1), int16_t(0)}) {
        u.conds.clear();
        u.conds.set(held, 1);
        battle->acting = -1;
        battle->state(0).action = skillaction(hit, &u);
        static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
        ASSERT_NE(battle->reflected, nullptr) << held;
        battle->state(0).action.reset();
        battle->step();
        EXPECT_EQ(battle->reflected, nullptr) << held;
        EXPECT_EQ(battle->acting, held == 1 ? 0 : -1) << held;
    }
}

TEST_F(Battle, TheBattleMenuIsASelectBoxOfTwoEntries)
{
    addmember();
    add(1);
    gamedb.systexts[39] = SSTR("Give up");
    gamedb.systexts[40] = SSTR("Fight on");
    SRECT saved = screenrect;
    screenrect = SRECT{0, 0, 640, 480};
    battle->actionseen = 1;
    keystate.clear();
    keystate[KEY_EXTRA5] = 0x80;
    battle->tick();
    ASSERT_NE(battle->child, nullptr);
    EXPECT_EQ(battle->childkind, CHILD_PARTYCOMMAND);
    // Decide on the first entry, pressing again until the box has opened and closed.
    for (int k = 0; k < 60 && battle->outcome == 0; ++k) {
        keystate.clear();
        if (k % 2) {
            keystate[KEY_DECIDE] = 0x80;
            keystate[KEY_FIRE] = 1;
            keystate[KEY_FIRSTPRESS] = 1;
        }
        battle->tick();
    }
    keystate.clear();
    screenrect = saved;
    EXPECT_EQ(battle->outcome, 2);
}

TEST_F(Battle, WaitingForPosesAndDownMotions)
{
    CBCHARA &a = add(0);
    CBCHARA &b = add(1);
    EXPECT_FALSE(battle->animating());
    EXPECT_FALSE(battle->downpending());
    static const CBCHARA *busy;
    busy = &b;
    battleseams.posebusy = [](const CBCHARA &x) { return &x == busy; };
    battleseams.downbusy = [](const CBCHARA &x) { return &x == busy; };
    EXPECT_TRUE(battle->animating());
    EXPECT_TRUE(battle->downpending());
    // Nobody acts while a pose plays.
    battle->step();
    EXPECT_EQ(battle->acting, -1);
    // Absent and not shown: it no longer counts.
    b.present = 0;
    EXPECT_FALSE(battle->animating());
    EXPECT_FALSE(battle->downpending());
    (void)a;
}

// Every battler that is present or still shown takes its display step, and counts for the poses
// and down motions the battle waits for, whichever of the two it is.
TEST_F(Battle, EveryBattlerPresentOrShownTakesItsDisplayStep)
{
    const struct {
        uint8_t present, shown;
    } kinds[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (const auto &k : kinds) {
        add(1).present = k.present;
        battle->state(battle->battlercount() - 1).view.shown = k.shown;
    }
    static std::vector<const CBCHARA *> ticked;
    ticked.clear();
    battleseams.tickdisplay = [](CBATTLE &, CBCHARA &b) { ticked.push_back(&b); };
    battle->animate();
    EXPECT_EQ(ticked, (std::vector<const CBCHARA *>{battle->battlerat(0), battle->battlerat(1), battle->battlerat(2)}));
    // Only the one shown without being present still plays.
    static const CBCHARA *busy;
    busy = battle->battlerat(2);
    battleseams.posebusy = [](const CBCHARA &x) { return &x == busy; };
    battleseams.downbusy = [](const CBCHARA &x) { return &x == busy; };
    EXPECT_TRUE(battle->animating());
    EXPECT_TRUE(battle->downpending());
    busy = battle->battlerat(3);
    EXPECT_FALSE(battle->animating());
    EXPECT_FALSE(battle->downpending());
}

TEST_F(Battle, ARuleDrawingADialogEventRunsItOnTheBattleAndEndsTheTurn)
{
    gamedb.base.turncdp = 0;
    CBCHARA &e = add(1);
    int16_t talk = addskill(6);
    gamedb.skills.at(talk)->skill.value1 = 0;
    gamedb.skills.at(talk)->skill.value2 = 3;
    e.current.skilluse.add(rule(talk));
    battle->acting = 0;
    for (int k = 0; k < 5 && battle->acting >= 0; ++k)
        battle->stepaction(0);
    EXPECT_EQ(battle->acting, -1);
    EXPECT_EQ(e.points.get(0), 1);
    ASSERT_NE(battle->evchain, nullptr);
    // The battler is the event's actor, and nobody else is named.
    EXPECT_EQ(battle->evchain->caller.actor, 0);
    EXPECT_EQ(battle->evchain->caller.member, -1);
    EXPECT_EQ(battle->evchain->caller.character, -1);
    EXPECT_EQ(battle->evchain->caller.fchara, -1);
    EXPECT_EQ(battle->evchain->caller.battler, -1);
}

TEST_F(Battle, AnActionsFollowUpEventHasTheBattlerAsItsActor)
{
    add(1);
    CBCHARA &e = add(1);
    // An action on the battler itself with common event 3 to follow.
    int16_t wait = addskill(3);
    gamedb.skills.at(wait)->skill.value1 = 0;
    gamedb.skills.at(wait)->skill.value2 = 3;
    SBTLSTATE &s = battle->state(1);
    s.action = skillaction(wait, &e);
    s.actionstate = 3;
    battle->acting = 1;
    for (int k = 0; k < 10 && battle->acting >= 0 && !battle->evchain; ++k)
        battle->stepaction(1);
    ASSERT_NE(battle->evchain, nullptr);
    EXPECT_EQ(battle->evchain->caller.actor, 1);
    EXPECT_EQ(battle->evchain->caller.member, -1);
    EXPECT_EQ(battle->evchain->caller.character, -1);
    // Nobody else is named: no field character, no selected battler.
    EXPECT_EQ(battle->evchain->caller.fchara, -1);
    EXPECT_EQ(battle->evchain->caller.battler, -1);
}

// The effect plays in the reviving mode (3 + 4) only for an action on the own side whose effect
// can lift a knocked-out condition; the same effect aimed at the other side plays in mode 3.
TEST_F(Battle, OnlyARevivalOnTheOwnSidePlaysItsEffectInTheRevivingMode)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    add(1);
    CBCHARA &e = add(1);
    static int mode;
    battleseams.starteffect = [](CBATTLE &, const SBTLKOUKA &, int m) { mode = m; };
    for (auto [kind, expected] : {std::pair{uint8_t(1), 7}, std::pair{uint8_t(2), 3}}) {
        int16_t skill = addskill(kind);
        SKOUKA1::HEAD h = gamedb.skills.at(skill)->skill.head();
        h.visual = 0;
        gamedb.skills.at(skill)->skill.sethead(h);
        mode = -1;
        SBTLSTATE &s = battle->state(1);
        s.action = skillaction(skill, &e);
        // It lifts the knocked-out condition.
        s.action->condchanges.set(0, -100);
        s.presettarget = 0;
        s.actionstate = 3;
        battle->acting = 1;
        for (int k = 0; k < 10 && mode < 0; ++k)
            battle->stepaction(1);
        EXPECT_EQ(mode, expected) << int(kind);
        runturn(1);
    }
}

// The battle's opening transition is set with its field: transition words that take the fade-in
// settings (-3) get the map's own battle fade-in over the game's.
TEST_F(Battle, TheOpeningTransitionTakesTheMapsBattleFadeIn)
{
    const SEVWORLD saved = evworld;
    installfieldworld();
    CFIELD field;
    field.mapinfo.settings.battlefadein.kind = 3;
    field.mapinfo.settings.battlefadein.colour = -1;
    field.mapinfo.settings.battlefadein.strength = -1;
    field.mapinfo.settings.battlefadein.duration = 77;
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, -1);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    // Kind and duration from the fade-in settings.
    param.block.set32(4, -3);
    param.block.set32(16, int32_t(0xFFFD0000u));
    {
        CBATTLE over(nullptr, &field, param);
        EXPECT_EQ(over.fadestate, FADE_IN);
        EXPECT_EQ(over.fadeset.kind, 3);
        EXPECT_EQ(over.fadeset.duration, 77);
        EXPECT_EQ(over.counter, 77);
    }
    evworld = saved;
}

// The view follows a target set for one tick: at once when closer than 16 pixels, else 16 pixels
// along the straight line, each axis rounded away from zero; without a target it drifts back
// toward 0, 0; nothing moves while an event runs.
TEST_F(Battle, TheViewDriftsTowardItsTargetAndBack)
{
    ASSERT_EQ(battle->evchain, nullptr);
    battle->viewtargetx = 40;
    battle->viewtargety = 30;
    battle->animate();
    // 16 x 40 / 50 = 12.8 and 16 x 30 / 50 = 9.6.
    EXPECT_EQ(battle->view.viewx, 13);
    EXPECT_EQ(battle->view.viewy, 10);
    EXPECT_EQ(battle->viewtargetx, 0);
    EXPECT_EQ(battle->viewtargety, 0);
    // Back toward 0, 0: 16.4 pixels away, 16 x -13 / 16.4 = -12.7 and 16 x -10 / 16.4 = -9.8.
    battle->animate();
    EXPECT_EQ(battle->view.viewx, 0);
    EXPECT_EQ(battle->view.viewy, 0);
    battle->viewtargetx = 5;
    battle->viewtargety = -3;
    battle->animate();
    EXPECT_EQ(battle->view.viewx, 5);
    EXPECT_EQ(battle->view.viewy, -3);
    // 15 pixels away, under 16: at once, not 16 pixels past it.
    battle->viewtargetx = 20;
    battle->viewtargety = -3;
    battle->animate();
    EXPECT_EQ(battle->view.viewx, 20);
    EXPECT_EQ(battle->view.viewy, -3);
    battle->view.viewx = 5;
    // An event runs: the view stays where it is.
    battle->evchain = new SEVRUNNER(SEVSCENE{battle.get(), nullptr, battle.get(), nullptr}, nullptr, nullptr, nullptr,
                                    false, -1, nullptr);
    battle->viewtargetx = 100;
    battle->animate();
    EXPECT_EQ(battle->view.viewx, 5);
    EXPECT_EQ(battle->view.viewy, -3);
}

// The navigation hint's lines and its window, which stays whole on the screen.
TEST_F(Battle, TheNavigationHintSaysWhatTheKeysDoAndStaysOnTheScreen)
{
    gamedb.systexts[44] = SSTR("end it");
    gamedb.systexts[45] = SSTR("menu key");
    gamedb.systexts[46] = SSTR("menu soon");
    gamedb.systexts[47] = SSTR("auto");
    gamestate.flags.resize(5);
    struct CASE {
        const char *name;
        int32_t flags;
        int16_t delay;
        int8_t menustate, outcome;
        uint8_t seen;
        bool autobattle;
        const char *hint;
        bool child = false;
    };
    for (const CASE &c : {
             CASE{"the menu key", 0, 0, 0, 0, 1, false, "menu key"},
             CASE{"the menu asked for", 0, 0, 1, 0, 1, false, "menu key\nmenu soon"},
             CASE{"auto battle", 0, 0, 1, 0, 1, true, "menu key\nmenu soon\nauto"},
             CASE{"while the delay runs", 0, 3, 0, 0, 1, true, "auto"},
             CASE{"no battle menu", BATTLENOMENU, 0, 0, 0, 1, false, ""},
             CASE{"enemies alone", BATTLEENEMYONLY, 0, 0, 0, 1, true, "end it"},
             CASE{"before any action", 0, 0, 0, 0, 0, true, ""},
             CASE{"the battle over", 0, 0, 0, 1, 1, true, ""},
             CASE{"a child open", 0, 0, 0, 0, 1, true, "", true},
         }) {
        battle->flags.set(1, c.flags);
        battle->hintdelay = c.delay;
        battle->menustate = c.menustate;
        battle->outcome = c.outcome;
        battle->actionseen = c.seen;
        gamestate.flags.set(4, c.autobattle ? AUTOBATTLEBIT : 0);
        if (c.child)
            battle->attachchild(std::make_unique<IDLE>(battle.get()), CHILD_DIALOG);
        EXPECT_STREQ(battle->navigationhint().c_str(), c.hint) << c.name;
        battle->child.reset();
    }

    // Two lines at the bottom-left corner: the window and its skin's border inside the screen.
    const SRECT saved = screenrect;
    screenrect = SRECT{0, 0, 640, 480};
    battle->winstyle.skin.border = 8;
    TEXTWINDOWPARAMS w = battle->hintwindow("menu key\nmenu soon");
    w.margin = 4;
    const SRECT r = drawtextwindow(w, battle->winstyle, 0);
    EXPECT_EQ(r.left - 8, 0);
    EXPECT_EQ(r.bottom + 8, 480);
    EXPECT_EQ(r.bottom - r.top, 2 * 16 + 4 * 2);
    screenrect = saved;
}

namespace {

int prepared = 0;
void countprepare(SBTLKOUKA &action, const SSKILLINFO0 &definition)
{
    ++prepared;
    defaultbattleseams().prepare(action, definition);
}

} // namespace

TEST_F(Battle, AQueuedActionActsAsItsSkillStartMadeIt)
{
    // The skill start builds and prepares the action once; the battle keeps that action.
    add(1);
    const int16_t skill = addskill(3);
    battleseams.prepare = countprepare;
    prepared = 0;
    battle->queueaction(0, skill, -1, 0, 0);
    battle->step();
    ASSERT_EQ(battle->acting, 0);
    ASSERT_TRUE(battle->state(0).action);
    EXPECT_EQ(battle->state(0).actionstate, 3);
    EXPECT_EQ(prepared, 1);
}

namespace {

std::vector<int> drawnorder;

} // namespace

TEST_F(Battle, BattlersDrawFromTheFarthestPictureBottomTiesInListOrder)
{
    // Half the picture height plus the scene y orders the drawing; here the picture height is
    // taken from x.
    battleseams.sceney = [](const CBCHARA &b) { return int32_t(b.y); };
    battleseams.picheight = [](const CBCHARA &b) { return int32_t(b.x); };
    battleseams.drawbattler = [](CBATTLE &battle, CBCHARA &b) { drawnorder.push_back(battle.indexof(&b)); };
    const struct {
        int16_t height, y;
    } battlers[] = {{40, 100}, {10, 110}, {21, 110}, {0, 50}, {-10, 56}};
    for (auto c : battlers) {
        CBCHARA &b = add(1);
        b.x = c.height;
        b.y = c.y;
    }
    // 120, 115, 120 (21 / 2 = 10), 50, 51.
    drawnorder.clear();
    battle->draw();
    EXPECT_EQ(drawnorder, (std::vector<int>{3, 4, 1, 0, 2}));
}

TEST_F(Battle, ThePhaseCounterAdvancesBySixRoundFiveHundredAndTwelve)
{
    const struct {
        int16_t before, after;
    } cases[] = {{0, 6}, {505, 511}, {506, 0}, {510, 4}, {511, 5}};
    for (auto c : cases) {
        battlephase = c.before;
        battle->animate();
        EXPECT_EQ(battlephase, c.after) << c.before;
    }
    battlephase = 0;
}

// The repeated action keeps nothing of the first action's scope: whether that hit a whole group,
// both sides or a random battler, the repeat comes back on its user alone, not on the user's
// neighbours.
TEST_F(Battle, AReflectedActionHitsItsUserAloneWhateverTheFirstActionsScope)
{
    battleseams.apply = recordhits;
    CBCHARA &u = add(0);
    add(0); // in the user's side and group
    CBCHARA &r = add(1);
    for (uint8_t flags : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}) {
        hitlist.clear();
        int16_t hit = addskill(2, flags);
        battle->state(0).action = skillaction(hit, &u);
        static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
        ASSERT_NE(battle->reflected, nullptr) << int(flags);
        EXPECT_EQ(battle->reflected->targetflags(), 0) << int(flags);
        battle->state(0).action.reset();
        battle->step();
        ASSERT_EQ(battle->acting, 0) << int(flags);
        for (int k = 0; k < 5 && battle->acting >= 0; ++k)
            battle->stepaction(0);
        EXPECT_EQ(hitlist, (std::vector<int>{0})) << int(flags);
        battle->acting = -1;
    }
}

// The battle menu: a box of two entries, the game-database texts 39 and 40 (41 and 42 in an
// enemy-only battle), its left edge 80 pixels left of the screen's centre and its top 16 pixels
// above it, in the battle's window style. It opens as the battle's party command child, and only
// while the battle has no other child.
TEST_F(Battle, TheBattleMenuStandsByTheScreensCentreWithItsTwoTexts)
{
    for (int t = 39; t <= 42; ++t)
        gamedb.systexts[t] = SSTR(("text" + std::to_string(t)).c_str());
    battle->winstyle.head.colours[0] = 0x123456;
    // A screen of 640 x 480 away from the origin: its centre is (512, 512).
    const SRECT saved = screenrect;
    screenrect = SRECT{192, 272, 832, 752};
    for (bool enemyonly : {false, true}) {
        battle->flags.set(1, enemyonly ? BATTLEENEMYONLY : 0);
        std::unique_ptr<CESSENCE> menu = openbattlemenu(*battle);
        auto *box = dynamic_cast<CSELECTBOX *>(menu.get());
        ASSERT_NE(box, nullptr) << enemyonly;
        ASSERT_EQ(box->cells.count(), 2) << enemyonly;
        EXPECT_STREQ(box->cells.at(0)->getname().c_str(), enemyonly ? "text41" : "text39");
        EXPECT_STREQ(box->cells.at(1)->getname().c_str(), enemyonly ? "text42" : "text40");
        EXPECT_EQ(box->anchorx, 512 - 80) << enemyonly;
        EXPECT_EQ(box->anchory, 512 - 16) << enemyonly;
        EXPECT_EQ(box->winstyle.head.colours[0], 0x123456) << enemyonly;
    }
    battle->flags.set(1, 0);
    // Asked for from the battle's step: its child of the party command kind.
    addmember();
    add(1);
    keystate.clear();
    battle->menustate = 1;
    battle->step();
    ASSERT_NE(dynamic_cast<CSELECTBOX *>(battle->child.get()), nullptr);
    EXPECT_EQ(battle->childkind, CHILD_PARTYCOMMAND);
    EXPECT_EQ(openbattlemenu(*battle), nullptr);
    battle->deletechildren();
    screenrect = saved;
}

// Random targets are drawn again slot by slot among the able battlers: on a random side (0x20)
// either side, so a slot never keeps a knocked-out target while both sides have able ones;
// within the aimed battler's side and group (0x08), or its side in any group (0x10), whatever
// the whole-group flag beside them. A slot whose side and group have no able battler keeps its
// target.
TEST_F(Battle, RandomTargetsAreDrawnAgainWithinTheirSideAndGroup)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    CBCHARA &u = add(0);
    add(0);
    add(1);
    add(1).conds.set(0, 1); // knocked out
    add(1, 1);
    add(1);
    add(1, 2).conds.set(0, 1); // knocked out, alone in its group
    const struct {
        uint8_t flags;
        int16_t aimed;
        std::set<int> drawn;
    } cases[] = {
        {0x20, 3, {0, 1, 2, 4, 5}},
        {0x09, 2, {2, 5}},
        {0x11, 2, {2, 4, 5}},
        {0x08, 6, {6}},
    };
    for (const auto &c : cases) {
        int16_t skill = addskill(2, c.flags);
        std::set<int> seen;
        setrandseed(5);
        for (int k = 0; k < 60; ++k) {
            SBTLSTATE &s = battle->state(0);
            s.action = skillaction(skill, &u);
            s.action->targets = SINDEXCOMBI{c.aimed};
            s.actionstate = 5;
            battle->acting = 0;
            battle->stepaction(0);
            ASSERT_EQ(s.action->targets.count(), 1) << int(c.flags);
            seen.insert(s.action->targets[0]);
        }
        EXPECT_EQ(seen, c.drawn) << int(c.flags);
    }
    battle->state(0).action.reset();
    battle->acting = -1;
}

// The block's three music settings at offsets 24, 32 and 40 (the music, then its mode four bytes
// on): the battle's, its win and its lose music, kept twice, as the battle's own and as the
// block gave them; the block's conditions are the battle's global ones.
TEST_F(Battle, TheBlocksMusicAndConditionsAreTheBattles)
{
    SBTLPARAM param;
    param.block.set16(0, -1);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    param.condlist = SINDEXCOMBI{4, 2};
    const struct {
        size_t at;
        int16_t music;
        int32_t mode;
    } rows[] = {{24, 7, -300}, {32, 8, 5}, {40, 9, 0x12345}};
    for (const auto &r : rows) {
        param.block.set16(r.at, r.music);
        param.block.set32(r.at + 4, r.mode);
    }
    CBATTLE other(nullptr, nullptr, param);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(other.music[k].music, rows[k].music) << k;
        EXPECT_EQ(other.music[k].mode, rows[k].mode) << k;
        EXPECT_EQ(other.parammusic[k].music, rows[k].music) << k;
        EXPECT_EQ(other.parammusic[k].mode, rows[k].mode) << k;
    }
    ASSERT_NE(other.globalconds(), nullptr);
    EXPECT_EQ(other.globalconds()->ids(), (std::vector<int16_t>{4, 2}));
}

// What each stage of the battle's step tells the tick: 1 ends the tick, 0 has the battle stepped
// again at once. Each case leaves one thing for the step to find.
TEST_F(Battle, EachStageOfTheStepSaysWhetherTheTickGoesOn)
{
    addmember();
    CBCHARA &enemy = add(1);
    delete battle->evchain;
    battle->evchain = nullptr;
    const int16_t self = addskill(3);
    enum { NOTHING, AUTOKEY, MENUKEY, FADE, ACTING, POSE, REFLECTED, QUEUED, EVENT, OUTCOME, ENDED, TIMER, MENU };
    const struct {
        int what;
        int returned;
    } cases[] = {
        {AUTOKEY, 1}, {MENUKEY, 0}, {FADE, 1},  {ACTING, 1}, {POSE, 1},  {REFLECTED, 1}, {QUEUED, 1},
        {EVENT, 0},   {OUTCOME, 1}, {ENDED, 0}, {TIMER, 0},  {MENU, 0},  {NOTHING, 1},
    };
    // A timer run out, and a queued event, start their events through the interpreter.
    installeventinterpreter();
    for (const auto &c : cases) {
        keystate.clear();
        battle->deletechildren();
        hostdeleteevents(battle->evchain);
        battle->evqueue = SEVQUEUE();
        battle->timers.resize(0);
        battle->acting = -1;
        battle->outcome = 0;
        battle->menustate = 0;
        battle->actionseen = 0;
        battle->queue.clear();
        battle->reflected.reset();
        battleseams.posebusy = nullptr;
        battle->counter = 0;
        enemy.present = 1;
        switch (c.what) {
        case AUTOKEY:
            keystate[KEY_EXTRA1] = 0x80;
            keystate[KEY_FIRSTPRESS] = 1;
            break;
        case MENUKEY:
            keystate[KEY_EXTRA5] = 0x80;
            battle->actionseen = 1;
            break;
        case FADE:
            // A transition still counting.
            battle->counter = 5;
            break;
        case ACTING:
            battle->acting = 1;
            battle->state(1).actionstate = 11;
            break;
        case POSE:
            battleseams.posebusy = [](const CBCHARA &) { return true; };
            break;
        case REFLECTED:
            battle->reflected = skillaction(self, &enemy);
            battle->reflected->targets = SINDEXCOMBI{1};
            break;
        case QUEUED:
            battle->queueaction(1, self, -1, 0, 0);
            break;
        case EVENT:
            // A queued common event starts at this step: the battle is stepped again at once.
            battle->evqueue.push(SEVREF(0, 0), -1, -1, -1);
            break;
        case OUTCOME:
            battle->outcome = 1;
            break;
        case ENDED:
            enemy.present = 0;
            break;
        case TIMER: {
            STIMER t;
            t.id = 1;
            t.time = 0;
            t.eventkind = 0;
            t.eventindex = 0;
            battle->timers.setoradd(t);
            break;
        }
        case MENU:
            battle->menustate = 1;
            break;
        }
        EXPECT_EQ(battle->step(), c.returned) << c.what;
        if (c.what == TIMER) {
            EXPECT_NE(battle->evchain, nullptr);
        }
    }
    keystate.clear();
    battle->deletechildren();
    hostdeleteevents(battle->evchain);
    battleseams.posebusy = nullptr;
    battle->counter = 0;
}

// A repeated action goes under the name of system message 44 and shows it when that name has a
// width; further repeats add hits up to 127, then no more.
TEST_F(Battle, ARepeatTakesItsNameFromMessageFortyFourAndStopsAtOneHundredAndTwentySeven)
{
    CBCHARA &u = add(0);
    CBCHARA &r = add(1);
    const int16_t hit = addskill(2);
    gamedb.skills.at(hit)->names.add("Slash");
    for (const char *name : {"Again", ""}) {
        static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(44))->names = SSTRARRAY();
        if (*name)
            static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(44))->names.add(name);
        battle->reflected.reset();
        battle->state(0).action = skillaction(hit, &u);
        static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
        ASSERT_NE(battle->reflected, nullptr) << name;
        EXPECT_STREQ(battle->reflected->getname().c_str(), name);
        EXPECT_EQ(battle->reflected->showname(), *name != 0) << name;
    }
    for (int k = 1; k < 126; ++k)
        static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
    EXPECT_EQ(battle->reflected->targetcount(), 126);
    for (int k = 0; k < 2; ++k) {
        static_cast<SBATTLERSET &>(*battle).queuerepeat(u, r);
        EXPECT_EQ(battle->reflected->targetcount(), 127) << k;
        EXPECT_EQ(battle->reflected->targets.count(), 127) << k;
        EXPECT_EQ(battle->reflected->sources.count(), 127) << k;
    }
    battle->reflected.reset();
}

// The inspection opens the selection on the inspecting battler itself, over battlers still on
// the screen (filter 3), without target flags, for one pick, with key mode 6 and the inspection
// on; once it has closed the battler is back at its command.
TEST_F(Battle, TheInspectionStartsOnTheInspectingBattler)
{
    add(1);
    add(1);
    addmember();
    battleseams.selecttarget = recordask;
    battleseams.commanddialog = [](CBATTLE &b, int) -> std::unique_ptr<CESSENCE> { return std::make_unique<IDLE>(&b); };
    SBTLSTATE &s = battle->state(2);
    s.actionstate = 2;
    battle->acting = 2;
    battle->resultpending = 0;
    asked = ASKED();
    battle->stepaction(2);
    EXPECT_NE(battle->child, nullptr);
    EXPECT_EQ(s.actionstate, 2);
    EXPECT_EQ(asked.start, 2);
    EXPECT_EQ(asked.filter, 3);
    EXPECT_EQ(asked.flags, 0);
    EXPECT_EQ(asked.count, 1);
    EXPECT_EQ(asked.keymode, 6);
    EXPECT_TRUE(asked.inspect);
    // Closed: back to the command, the pending result taken.
    battle->child.reset();
    battle->resultpending = 1;
    battle->stepaction(2);
    EXPECT_EQ(s.actionstate, 1);
    EXPECT_EQ(battle->resultpending, 0);
    battle->deletechildren();
}

// A revival on the own side looks for a knocked-out ally first (any state when there is none)
// and lets the selection reach the knocked-out (filter 7); any other healing starts on an able
// ally with filter 3.
TEST_F(Battle, AReviversSelectionStartsOnAFallenAlly)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    addmember();
    CBCHARA &fallen = add(0);
    add(0);
    add(1);
    battleseams.selecttarget = recordask;
    const int16_t heal = addskill(1);
    const struct {
        bool revives, down;
        int start, filter;
    } cases[] = {
        {true, true, 1, 7},
        {true, false, 0, 7},
        {false, true, 0, 3},
        {false, false, 0, 3},
    };
    for (const auto &c : cases) {
        fallen.conds.clear();
        if (c.down)
            fallen.conds.set(0, 1);
        SBTLSTATE &s = battle->state(0);
        battle->child.reset();
        battle->resultpending = 0;
        s.action = skillaction(heal, battle->battlerat(0));
        if (c.revives)
            s.action->condchanges.set(0, -100);
        s.lasttarget = -1;
        s.presettarget = -1;
        s.actionstate = 4;
        battle->acting = 0;
        asked = ASKED();
        battle->stepaction(0);
        EXPECT_EQ(asked.start, c.start) << c.revives << " " << c.down;
        EXPECT_EQ(asked.filter, c.filter) << c.revives << " " << c.down;
    }
    battle->child.reset();
}

// A battler choosing (action state 1 or 4, with no action or one that has a caster) glows and is
// framed; in state 9 it is framed while no one-shot pose is pending.
TEST_F(Battle, ABattlerIsFramedWhileChoosingAndWhileItsActionApplies)
{
    CBCHARA &u = add(1);
    const int16_t hit = addskill(2);
    enum { NONE, CAST, UNCAST };
    const struct {
        uint8_t state;
        int action;
        uint16_t oneshot;
        bool choosing, framed;
    } cases[] = {
        {1, NONE, 0xFFFE, true, true},    {4, NONE, 0xFFFE, true, true},    {1, CAST, 0xFFFE, true, true},
        {4, CAST, 0xFFFE, true, true},    {1, UNCAST, 0xFFFE, false, false}, {4, UNCAST, 0xFFFE, false, false},
        {9, CAST, 0xFFFE, false, true},   {9, UNCAST, 0xFFFE, false, true},  {9, CAST, 3, false, false},
        {9, CAST, 0, false, false},       {0, NONE, 0xFFFE, false, false},   {2, NONE, 0xFFFE, false, false},
        {3, CAST, 0xFFFE, false, false},  {5, CAST, 0xFFFE, false, false},   {8, CAST, 0xFFFE, false, false},
        {10, CAST, 0xFFFE, false, false},
    };
    SBATTLEHOST &host = battlehost(*battle);
    for (const auto &c : cases) {
        SBTLSTATE &s = battle->state(0);
        s.actionstate = c.state;
        s.action.reset();
        if (c.action != NONE)
            s.action = skillaction(hit, c.action == CAST ? &u : nullptr);
        s.view.sprite.oneshot = c.oneshot;
        EXPECT_EQ(host.choosing(0), c.choosing) << int(c.state) << " " << c.action << " " << c.oneshot;
        EXPECT_EQ(host.framed(0), c.framed) << int(c.state) << " " << c.action << " " << c.oneshot;
    }
    EXPECT_FALSE(host.choosing(1));
    EXPECT_FALSE(host.framed(1));
    battle->state(0).action.reset();
}

// What an ended child leaves: a message box or dialog (kinds 9 and 10) a result for whoever
// waits; the battle menu (kind 11) the end request on its first entry, nothing on any other;
// other kinds nothing.
TEST_F(Battle, AnEndedChildLeavesWhatItsKindSays)
{
    const struct {
        int32_t kind, result;
        int8_t menubefore;
        uint8_t pending;
        int8_t menu;
    } cases[] = {
        {CHILD_ASK, 0, 1, 1, 1},          {CHILD_DIALOG, -1, 1, 1, 1},      {CHILD_PARTYCOMMAND, 0, 1, 0, 2},
        {CHILD_PARTYCOMMAND, 1, 1, 0, 0}, {CHILD_PARTYCOMMAND, -1, 1, 0, 0}, {CHILD_NONE, 0, 1, 0, 1},
        {CHILD_SUBDIALOG, 0, 1, 0, 1},    {CHILD_CAMP, 0, 1, 0, 1},
    };
    for (const auto &c : cases) {
        battle->resultpending = 0;
        battle->menustate = c.menubefore;
        battle->childkind = c.kind;
        battle->childresult = c.result;
        battle->childended();
        EXPECT_EQ(battle->resultpending, c.pending) << c.kind << " " << c.result;
        EXPECT_EQ(battle->menustate, c.menu) << c.kind << " " << c.result;
    }
    battle->childkind = 0;
}

// The escape record's curve over y = (b / A)^p: chance = H - (H - L) / y + the larger of y q and
// the floor w0. One enemy of atk 40 against an escape value of 80: b / A = 2.
TEST_F(Battle, EscapeChanceFollowsItsRecordsCurve)
{
    add(0);
    setstats(add(1), {0, 0, 0, 40, 0});
    gamedb.dmgeqsets.sets.resize(1);
    static_cast<SEQUATION &>(gamedb.dmgeqsets.sets[0].antiattack[0]) = compile("atk");
    const struct {
        double p, q, w0, L, H;
        int chance; // in 1/10,000
    } cases[] = {
        {1, 0, 0, 0, 1, 5000},          // 1 - 1 / 2
        {2, 0, 0, 0, 1, 7500},          // y = 4
        {3, 0, 0, 0, 1, 8750},          // y = 8
        {1, 0, 0, 0.25, 1, 6250},       // 1 - 0.75 / 2
        {1, 0, 0, 0, 0.75, 3750},       // 0.75 - 0.75 / 2
        {1, 0.0625, 0, 0, 1, 6250},     // + 2 x 0.0625
        {1, 0.0625, 0.25, 0, 1, 7500},  // the floor above y q
        {1, 0.25, 0.125, 0, 1, 10000},  // y q above the floor
    };
    for (const auto &c : cases) {
        SESCRATE &T = gamedb.base.escaperate;
        T = SESCRATE{};
        T.combine = -1;
        T.value4 = c.p;
        T.value5 = c.q;
        T.cap = c.w0;
        T.value7 = c.L;
        T.value8 = c.H;
        SBTLKOUKA escape;
        escape.k0c.set16(SKOUKA0_C::KEY, 0);
        escape.basic[0] = 80;
        EXPECT_EQ(battle->escapechance(escape, 1), c.chance) << c.p << " " << c.q << " " << c.w0 << " " << c.L << " " << c.H;
    }
}

// The risk of a trial result for the actor: a point value whose condition at zero knocks out
// falling below 1 (or standing at 0 or below when the trial has no entry for it), or a condition
// change that knocks out or puts in the second out state, at any level from 1; 2 with the flag,
// else 1. Other changes are no risk.
TEST_F(Battle, TheTrialRisksTheActorByItsValuesAndConditions)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::ZEROCOND, 0);
    CBCHARA &actor = add(1);
    const struct {
        int32_t value;
        bool entry;
        int32_t change;
        int16_t cond, level;
        int risk; // without the flag; with it 2 for any risk
    } cases[] = {
        {10, true, -9, -1, 0, 0},  {10, true, -10, -1, 0, 1}, {10, true, -11, -1, 0, 1},
        {1, false, 0, -1, 0, 0},   {0, false, 0, -1, 0, 1},   {-3, false, 0, -1, 0, 1},
        {10, false, 0, 0, 1, 1},   {10, false, 0, 0, 3, 1},   {10, false, 0, 1, 1, 1},
        {10, false, 0, 2, 1, 0},   {10, false, 0, 0, -1, 0},  {10, false, 0, -1, 0, 0},
    };
    for (const auto &c : cases) {
        actor.points.set(2, c.value);
        SDMG trial;
        if (c.entry)
            trial.points.set(2, c.change);
        if (c.cond >= 0)
            trial.conds.set(c.cond, c.level);
        EXPECT_EQ(triggerrisk(actor, trial, false), c.risk) << c.value << " " << c.change << " " << c.cond << " " << c.level;
        EXPECT_EQ(triggerrisk(actor, trial, true), c.risk ? 2 : 0) << c.value << " " << c.change << " " << c.cond;
    }
}

// A queued action keeps a target that is not knocked out, even one in the second out state; a
// knocked-out or absent target drops it.
TEST_F(Battle, AQueuedActionKeepsATargetThatIsNotKnockedOut)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    add(1);
    CBCHARA &t = add(0);
    const int16_t skill = addskill(3);
    const struct {
        int16_t cond;
        uint8_t present;
        bool acts;
    } cases[] = {{-1, 1, true}, {0, 1, false}, {1, 1, true}, {-1, 0, false}};
    for (const auto &c : cases) {
        t.conds.clear();
        if (c.cond >= 0)
            t.conds.set(c.cond, 1);
        t.present = c.present;
        battle->acting = -1;
        battle->outcome = 0;
        battle->state(0).action.reset();
        battle->state(0).extra = 0;
        battle->queue.clear();
        battle->queueaction(0, skill, 1, 0, 0);
        battle->step();
        EXPECT_EQ(battle->state(0).action != nullptr, c.acts) << c.cond << " " << int(c.present);
        EXPECT_EQ(battle->state(0).extra, c.acts ? 1 : 0) << c.cond << " " << int(c.present);
        EXPECT_TRUE(battle->queue.empty()) << c.cond << " " << int(c.present);
    }
}

// While a screen transition runs the view holds too, and its target is kept for after it.
TEST_F(Battle, TheViewHoldsWhileATransitionRuns)
{
    ASSERT_EQ(battle->evchain, nullptr);
    battle->view.viewx = 5;
    battle->view.viewy = -3;
    battle->viewtargetx = 100;
    battle->viewtargety = 0;
    battle->fadestate = FADE_IN;
    battle->counter = 100;
    battle->animate();
    EXPECT_EQ(battle->view.viewx, 5);
    EXPECT_EQ(battle->view.viewy, -3);
    EXPECT_EQ(battle->viewtargetx, 100);
    battle->fadestate = FADE_NONE;
    battle->animate();
    EXPECT_EQ(battle->view.viewx, 21);
    EXPECT_EQ(battle->viewtargetx, 0);
}

// What the command menu asks of the battle about skills and the member: a skill usable outside
// the battler's list by its own flag bit 0; a skill known by the battler's list; a usable escape
// answering 2 under the sure-escape flag; a folder (kind 7) naming its skills; the member's last
// command.
TEST_F(Battle, TheCommandMenusQuestionsAboutSkillsAndTheMember)
{
    CMEMBER &m = addmember();
    CBCHARA &e = add(1);
    const int16_t flee = addskill(4), hit = addskill(2), folder = addskill(7);
    gamedb.skills.at(folder)->skill.elements.set(hit, 1);
    e.current.skilluse.add(rule(hit));
    SBATTLEHOST &host = battlehost(*battle);
    const struct {
        uint8_t head0;
        bool free;
    } frees[] = {{0x00, false}, {0x01, true}, {0x02, false}, {0x03, true}, {0xFE, false}};
    for (const auto &f : frees) {
        gamedb.skills.at(hit)->skill.sk0head.set8(0, f.head0);
        EXPECT_EQ(host.freeskill(hit), f.free) << int(f.head0);
    }
    EXPECT_FALSE(host.freeskill(-1));
    EXPECT_FALSE(host.freeskill(99));
    EXPECT_TRUE(host.knowsskill(1, hit));
    EXPECT_FALSE(host.knowsskill(1, flee));
    EXPECT_FALSE(host.knowsskill(0, hit));
    for (int32_t flags : {0, int32_t(BATTLESUREESCAPE)}) {
        battle->flags.set(1, flags);
        EXPECT_EQ(host.testskill(1, flee, false), flags ? 2 : 1) << flags;
        EXPECT_EQ(host.testskill(1, hit, false), 1) << flags;
    }
    battle->flags.set(1, 0);
    ASSERT_NE(host.skillfolder(folder), nullptr);
    EXPECT_EQ(host.skillfolder(folder)->get(hit), 1);
    EXPECT_EQ(host.skillfolder(hit), nullptr);
    EXPECT_EQ(host.skillfolder(-1), nullptr);
    m.memc.set16(SMEMVARIA_C::LASTCOMMAND, 5);
    EXPECT_EQ(host.lastcommand(0), 5);
    host.setlastcommand(0, -20);
    EXPECT_EQ(m.memc.get16(SMEMVARIA_C::LASTCOMMAND), -20);
    EXPECT_EQ(host.lastcommand(0), -20);
    // A battler of no member has no last command to keep.
    host.setlastcommand(1, 7);
    EXPECT_EQ(m.memc.get16(SMEMVARIA_C::LASTCOMMAND), -20);
}

// What the presentation and the target selection read of the battle through its host: the view
// position and the view target they set, the escape flag, the phase counter, the acting
// battler's action name, and whether the current map's flags have 8 (every battler's values
// shown).
TEST_F(Battle, TheHostReadsTheViewTheEscapeTheActionAndTheMap)
{
    add(0);
    CBCHARA &e = add(1);
    SBATTLEHOST &host = battlehost(*battle);
    battle->view.viewx = 12;
    battle->view.viewy = -7;
    EXPECT_EQ(host.viewx(), 12);
    EXPECT_EQ(host.viewy(), -7);
    host.setviewtarget(30, -40);
    EXPECT_EQ(battle->viewtargetx, 30);
    EXPECT_EQ(battle->viewtargety, -40);
    for (int8_t escaped : {0, 1, 2, 3}) {
        battle->escaped = escaped;
        EXPECT_EQ(host.escapeflag(), escaped);
    }
    battle->escaped = 0;
    const int16_t phase = battlephase;
    battlephase = 300;
    EXPECT_EQ(host.phase(), 300);
    battlephase = phase;
    // The acting battler's action names the text; nobody acting, or an actor without an action,
    // names nothing.
    const int16_t hit = addskill(2);
    gamedb.skills.at(hit)->names.add("Bash");
    EXPECT_FALSE(host.actionname().notempty());
    battle->acting = 1;
    EXPECT_FALSE(host.actionname().notempty());
    battle->state(1).action = skillaction(hit, &e);
    EXPECT_EQ(host.actionname(), displayname(*gamedb.skills.at(hit)));
    EXPECT_TRUE(host.actionname().notempty());
    battle->acting = -1;
    // Without a field there is no map to show the values.
    EXPECT_FALSE(host.mapshowsvalues());
    CFIELD field;
    battle->field = &field;
    gamestate.flags.resize(1);
    gamestate.flags.set(0, -1);
    for (auto [flags, shows] : {std::pair{0x08, true}, std::pair{0xF7, false}, std::pair{0x18, true}, std::pair{0, false}}) {
        field.mapinfo.flags.resize(1);
        field.mapinfo.flags.set(0, flags);
        EXPECT_EQ(host.mapshowsvalues(), shows) << flags;
    }
    battle->field = nullptr;
    gamestate.flags.set(0, 0);
}

// A new action names its actor as the source of every hit of its target count (-1 for an actor
// outside the battle); it and its copy keep the follow-up event and its arguments; the copy keeps
// targets, sources and caster.
TEST_F(Battle, AnActionsSourcesAreItsActorOncePerHit)
{
    add(0);
    CBCHARA &e = add(1);
    CBCHARA loose;
    for (uint8_t count : {uint8_t(1), uint8_t(3)}) {
        const int16_t hit = addskill(2, 0, count);
        gamedb.skills.at(hit)->skill.value1 = 0;
        gamedb.skills.at(hit)->skill.value2 = 4;
        gamedb.skills.at(hit)->skill.args = SINT64VECTOR{7, -2};
        SBTLKOUKA a(*gamedb.skills.at(hit), gamedb.skills.at(hit)->skill, &e);
        EXPECT_EQ(a.sources.ids(), std::vector<int16_t>(count, 1)) << int(count);
        EXPECT_EQ(a.followupargs.values(), (std::vector<int64_t>{7, -2}));
        a.targets.add(0);
        const SBTLKOUKA b(*gamedb.skills.at(hit), gamedb.skills.at(hit)->skill, &loose);
        EXPECT_EQ(b.sources.ids(), std::vector<int16_t>(count, -1)) << int(count);
        SBTLKOUKA c(a);
        EXPECT_EQ(c.sources, a.sources);
        EXPECT_EQ(c.targets.ids(), std::vector<int16_t>{0});
        EXPECT_EQ(c.followupargs, a.followupargs);
        EXPECT_EQ(c.caster, &e);
        EXPECT_TRUE(c.followup.isset());
        EXPECT_EQ(c.followup.kind, 0);
        EXPECT_EQ(c.followup.index, 4);
    }
}

// The target cursor previews only an action on battlers of one side (target kinds 1 and 2) of
// the acting battler; other kinds, no action or no acting battler preview nothing.
TEST_F(Battle, OnlyAnActionOnOneSideIsPreviewed)
{
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &r, int) { r.points.set(2, -3); };
    CBCHARA &u = add(0);
    add(1);
    SBATTLEHOST &host = battlehost(*battle);
    for (uint8_t kind = 0; kind <= 7; ++kind) {
        const int16_t skill = addskill(kind);
        battle->state(0).action = skillaction(skill, &u);
        battle->acting = 0;
        SDMG result;
        SACTIONPREVIEW preview;
        const bool previewed = kind == 1 || kind == 2;
        EXPECT_EQ(host.previewaction(1, result, preview), previewed) << int(kind);
        EXPECT_EQ(result.points.get(2), previewed ? -3 : 0) << int(kind);
    }
    battle->state(0).action.reset();
    SDMG result;
    SACTIONPREVIEW preview;
    EXPECT_FALSE(host.previewaction(1, result, preview));
    battle->acting = -1;
    EXPECT_FALSE(host.previewaction(1, result, preview));
}

// The poses hold while an event runs in a battle whose flag word 1 has 0x80; neither the event
// nor the flag holds them alone, and no other bit of the word does.
TEST_F(Battle, AnEventHoldsThePosesOnlyUnderTheFlagEighty)
{
    const struct {
        bool event;
        int32_t flags;
        bool held;
    } cases[] = {
        {false, 0, false}, {false, 0x80, false}, {true, 0, false},    {true, 0x80, true},
        {true, 0x180, true}, {true, 0x7F, false}, {true, 0x100, false}, {true, 0x01, false},
    };
    for (const auto &c : cases) {
        battle->flags.set(1, c.flags);
        if (c.event)
            battle->evchain = new SEVRUNNER(SEVSCENE{battle.get(), nullptr, battle.get(), nullptr}, nullptr, nullptr,
                                            nullptr, false, -1, nullptr);
        EXPECT_EQ(battlehost(*battle).poseheld(), c.held) << c.event << " " << c.flags;
        delete battle->evchain;
        battle->evchain = nullptr;
    }
}

// While the pose plays, the action's name line that is about to close (a life of the opening
// length C + 1 or less) is held at C + 2, in whichever of the four lines the name went to; a
// line with more life left, or one of an action whose name is not shown, is left alone.
TEST_F(Battle, ThePoseHoldsTheNameLineThatIsAboutToClose)
{
    battleseams.playpose = [](CBATTLE &, CBCHARA &, int16_t) { return true; };
    battleseams.posebusy = [](const CBCHARA &) { return true; };
    CBCHARA &e = add(1);
    gamedb.base.namedisplay[0] = 10; // line length
    gamedb.base.namedisplay[1] = 2;  // opening length C
    const struct {
        uint8_t shown;
        int busy; // lines already open before the name
        int16_t life, after;
    } cases[] = {
        {1, 0, 3, 4}, {1, 0, 1, 4}, {1, 0, 4, 4}, {1, 0, 5, 5}, {1, 0, 9, 9},
        {1, 3, 3, 4}, {1, 3, 5, 5}, {1, 1, 3, 4}, {0, 0, 3, 3}, {0, 2, 1, 1},
    };
    for (const auto &c : cases) {
        for (STOPSLOT &line : battle->topdsp.slot)
            line.life = 0;
        for (int k = 0; k < c.busy; ++k)
            battle->topdsp.slot[k].life = 10;
        const int16_t skill = addskill(3);
        gamedb.skills.at(skill)->skill.sethead({-1, 5, c.shown, 3, 0, 1});
        SBTLSTATE &s = battle->state(0);
        s.topslot = uint8_t(c.busy);
        s.action = skillaction(skill, &e);
        s.actionstate = 3;
        battle->acting = 0;
        battle->stepaction(0);
        ASSERT_EQ(s.actionstate, 6);
        // A shown name takes the first line that is not open.
        EXPECT_EQ(s.topslot, c.busy) << int(c.shown) << " " << c.busy;
        EXPECT_EQ(battle->topdsp.slot[c.busy].life, c.shown ? 10 : 0);
        battle->topdsp.slot[c.busy].life = c.life;
        battle->stepaction(0);
        EXPECT_EQ(s.actionstate, 6);
        EXPECT_EQ(battle->topdsp.slot[c.busy].life, c.after) << int(c.shown) << " " << c.busy << " " << c.life;
        for (int k = 0; k < 4; ++k) {
            if (k != c.busy) {
                EXPECT_EQ(battle->topdsp.slot[k].life, k < c.busy ? 10 : 0) << k;
            }
        }
        s.action.reset();
        s.actionstate = 0;
        battle->acting = -1;
    }
}

// An action's visual effect goes into the battle's back objects, busy, as its effect id with the
// action's target count: each target drawn over the battler it hits within the rectangle of its
// source, the actor. An action without an effect (-1) adds none; effect 0 is an effect as any other.
TEST_F(Battle, AnActionsVisualEffectPlaysOverItsTargetsFromTheActor)
{
    const PRESENTATIONSEAMS keep;
    installbattlepresentation();
    CBCHARA &actor = add(1);
    actor.x = 40;
    actor.y = 60;
    add(0).x = 100;
    add(0).y = 130;
    for (int16_t visual : {int16_t(-1), int16_t(0), int16_t(5)}) {
        int16_t skill = addskill(2, 0, 2);
        SKOUKA1::HEAD h = gamedb.skills.at(skill)->skill.head();
        h.visual = visual;
        gamedb.skills.at(skill)->skill.sethead(h);
        std::unique_ptr<SBTLKOUKA> action = skillaction(skill, &actor);
        action->targets.add(1);
        action->targets.add(2);
        battle->backobjects.clear();
        battleseams.starteffect(*battle, *action, 3);
        if (visual < 0) {
            EXPECT_EQ(battle->backobjects.count(), 0) << visual;
            continue;
        }
        ASSERT_EQ(battle->backobjects.count(), 1) << visual;
        const auto *effect = dynamic_cast<const CEFFECT *>(battle->backobjects.get(0));
        ASSERT_NE(effect, nullptr) << visual;
        EXPECT_EQ(effect->reference.id, uint16_t(visual));
        EXPECT_EQ(effect->reference.count, 2) << visual;
        EXPECT_TRUE(effect->busy()) << visual;
        ASSERT_EQ(effect->targets.size(), 2u) << visual;
        for (int j = 0; j < 2; j++) {
            ASSERT_EQ(effect->targets[size_t(j)].elements.size(), 1u) << visual << " " << j;
            EXPECT_EQ(effect->targets[size_t(j)].elements[0].rect,
                      picrect(*battle->battlerat(1 + j), battle->state(1 + j).view))
                << visual << " " << j;
            EXPECT_EQ(effect->targets[size_t(j)].area, picrect(actor, battle->state(0).view)) << visual << " " << j;
        }
    }
    battle->backobjects.clear();
}
