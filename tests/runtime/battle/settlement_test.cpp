// Turn settlement: escapes, the pending result applied, defeat events once a battler falls, and
// the battle-start events with the start pose.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/settlement.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/rules/conditions.h"

namespace {

class HOST : public SSETTLEHOST {
public:
    uint8_t escape = 0;
    std::vector<std::pair<int16_t, int>> events;
    void setescape(uint8_t v) override { escape = v; }
    void runcommonevent(int16_t id, int battler) override { events.push_back({id, battler}); }
};

class SETTLEMENT : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        gamestate.reset();
        gamedb.base.gaugecdp = -1;
        // Condition 0 knocks out, condition 1 is the second out state.
        for (int32_t f : {CONDKNOCKOUT, CONDOUT2}) {
            SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
            c->names.add("c");
            c->condc.set32(SCONDINFO::FLAGS, f);
            c->condc.set16(SCONDINFO::REQCDP, -1);
            c->condc.set32(SCONDINFO::REQUPPER, -1);
            c->condc.set32(SCONDINFO::REQLOWER, -1);
            c->condc.set16(SCONDINFO::COSTCDP, -1);
            c->condc.set16(SCONDINFO::CONTROLLOSS, -1);
            c->condc.set16(SCONDINFO::EXPFACTOR, 60);
            c->condc.set16(SCONDINFO::MONEYFACTOR, 60);
            c->condc.set16(SCONDINFO::DROPFACTOR, 60);
            c->condc.set16(SCONDINFO::ENCOUNTER, 3600);
        }
        b.current.events2 = SINDEXCOMBI{7, 8};
        b.current.events1 = SINDEXCOMBI{3};
    }
    // The start pose is kind 5, loop count 2; condition 2 holds poses ("nra") and is otherwise
    // condition 1.
    static void startposes()
    {
        gamedb.base.startaction[0] = 5;
        gamedb.base.startaction[1] = 2;
        SCONDINFO *nra = gamedb.conds.atgrow(2);
        nra->condc = gamedb.conds.at(1)->condc;
        nra->condc.set32(SCONDINFO::FLAGS, CONDNOPOSE);
    }
    void TearDown() override
    {
        gamedb.clear();
        gamestate.reset();
    }
    CBCHARA b;
    HOST host;
};

} // namespace

TEST_F(SETTLEMENT, KnockedOutByItsResultRunsDefeatEvents)
{
    b.result.conds.set(0, 1);
    settle(b, 4, host);
    EXPECT_TRUE(hascondflag(b.conds, CONDKNOCKOUT));
    EXPECT_EQ(b.result.conds.count(), 0);
    EXPECT_EQ(host.events, (std::vector<std::pair<int16_t, int>>{{7, 4}, {8, 4}}));
    // Already out: no second run.
    host.events.clear();
    b.result.conds.set(0, 1);
    settle(b, 4, host);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(SETTLEMENT, EscapeBytes)
{
    b.result.dmgc.set8(SDMG::ESCAPE, 2);
    settle(b, 0, host);
    EXPECT_EQ(host.escape, 2);
    EXPECT_EQ(b.present, 1);
    CBCHARA enemy;
    enemy.side = 1;
    enemy.result.dmgc.set8(SDMG::ESCAPE, 1);
    settle(enemy, 1, host);
    EXPECT_EQ(enemy.present, 0);
    EXPECT_EQ(host.escape, 2);
    // An absent battler is not settled.
    enemy.result.conds.set(0, 1);
    settle(enemy, 1, host);
    EXPECT_EQ(enemy.conds.count(), 0);
}

TEST_F(SETTLEMENT, SideDefeatedRunsForTheSecondOutStateOnly)
{
    sidedefeated(b, 2, host);
    EXPECT_TRUE(host.events.empty());
    b.conds.set(1, 1);
    sidedefeated(b, 2, host);
    EXPECT_EQ(host.events.size(), 2u);
    host.events.clear();
    b.conds.set(0, 1);
    sidedefeated(b, 2, host);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(SETTLEMENT, StartEventsLogTheEnemyRecordAsMet)
{
    gamedb.datatypes.atgrow(5)->dictslot = 3;
    // Records 0 and 4 are met; a battler made from no enemy record logs nothing.
    for (int16_t enemy : {int16_t(0), int16_t(4), int16_t(-1)}) {
        SBCHARAVIEW v;
        runstartevents(b, v, 5, enemy, host);
    }
    EXPECT_TRUE(gamestate.inzuk(5, 0));
    EXPECT_TRUE(gamestate.inzuk(5, 4));
    ASSERT_NE(gamestate.zukset(5), nullptr);
    EXPECT_EQ(gamestate.zukset(5)->count(), 2);
}

TEST_F(SETTLEMENT, StartEventsAndBalloon)
{
    gamedb.base.namedisplay[0] = 60;
    SBCHARAVIEW v;
    b.side = 1;
    runstartevents(b, v, 5, -1, host);
    EXPECT_EQ(host.events, (std::vector<std::pair<int16_t, int>>{{3, 5}}));
    EXPECT_EQ(v.balloontime, 60);
    // The balloon counts down once the battler is present.
    SPOSESTATE s;
    s.poseheld = true;
    tickdisplay(b, v, s);
    EXPECT_EQ(v.balloontime, 59);
    v.balloontime = 0;
    tickdisplay(b, v, s);
    EXPECT_EQ(v.balloontime, 0);
    // A shown battler takes the picture of the start pose kind, with the start loop count.
    gamedb.base.startaction[0] = 5;
    gamedb.base.startaction[1] = 2;
    CBCHARA shown;
    shown.current.pictures.battlepics.add(SSRCIND{2, 7});
    shown.current.pictures.battlepics.add(SSRCIND{5, 12});
    SBCHARAVIEW w;
    w.shown = 1;
    runstartevents(shown, w, 0, -1, host);
    EXPECT_EQ(w.sprite.oneshot, 12);
    EXPECT_EQ(w.sprite.loopcount, 2);
    // Picture 0 is a picture like any other.
    CBCHARA zero;
    zero.current.pictures.battlepics.add(SSRCIND{5, 0});
    SBCHARAVIEW z;
    z.shown = 1;
    runstartevents(zero, z, 0, -1, host);
    EXPECT_EQ(z.sprite.oneshot, 0);
    // Only bit 0x8000 of flag word 4 holds the start pose back.
    gamestate.flags.resize(5);
    for (auto [switches, posed] : {std::pair{0x4000, true}, std::pair{0x8000, false}, std::pair{0xC000, false},
                                   std::pair{0x7FFF, true}}) {
        gamestate.flags.set(4, switches);
        SBCHARAVIEW x;
        const uint16_t before = x.sprite.oneshot;
        x.shown = 1;
        runstartevents(shown, x, 0, -1, host);
        EXPECT_EQ(x.sprite.oneshot, posed ? 12 : before) << switches;
    }
    gamestate.flags.set(4, 0);
}

namespace {

// Every motion lasts 4 steps.
const int16_t *fourstepmotion(int index)
{
    static const int16_t block[20] = {4};
    return index >= 0 ? block : nullptr;
}

class POSES : public SETTLEMENT {
protected:
    void SetUp() override
    {
        SETTLEMENT::SetUp();
        old = actionblock;
        actionblock = fourstepmotion;
        gamedb.base.revivedowns[0] = 10; // appear
        gamedb.base.revivedowns[1] = 11; // appear again
        gamedb.base.revivedowns[2] = 12; // leave
    }
    void TearDown() override
    {
        actionblock = old;
        SETTLEMENT::TearDown();
    }
    // Steps until the running motion has ended and the pose has settled.
    void settlemotion(CBCHARA &c, SBCHARAVIEW &v, const SPOSESTATE &s)
    {
        for (int i = 0; i < 10; i++)
            tickdisplay(c, v, s);
    }
    ACTIONBLOCK old = nullptr;
};

} // namespace

// Once its appear motion has played, a battler takes the start pose kind's picture with the
// start loop count.
TEST_F(POSES, TheAppearMotionEndsInTheStartPoseWithItsLoopCount)
{
    gamedb.base.startaction[0] = 5;
    gamedb.base.startaction[1] = 3;
    CBCHARA enemy;
    enemy.side = 1;
    enemy.current.pictures.battlepics.add(SSRCIND{2, 7});
    enemy.current.pictures.battlepics.add(SSRCIND{5, 12});
    SBCHARAVIEW v;
    SPOSESTATE s;
    updatepose(enemy, v, s);
    ASSERT_EQ(v.sprite.action, 10);
    for (int i = 0; i < 10 && !v.shown; i++)
        tickdisplay(enemy, v, s);
    EXPECT_EQ(v.shown, 1);
    EXPECT_EQ(v.sprite.oneshot, 12);
    EXPECT_EQ(v.sprite.loopcount, 3);
}

TEST_F(POSES, AppearThenFallWithADownEffect)
{
    CBCHARA enemy;
    enemy.side = 1;
    SBCHARAVIEW v;
    SPOSESTATE s;
    updatepose(enemy, v, s);
    EXPECT_EQ(v.sprite.action, 10);
    EXPECT_EQ(v.sprite.actionmode, 2);
    settlemotion(enemy, v, s);
    EXPECT_EQ(v.sprite.action, -1);
    EXPECT_EQ(v.shown, 1);
    EXPECT_EQ(v.visible, 1);
    // Knocked out without a down effect: it stays.
    enemy.conds.set(0, 1);
    updatepose(enemy, v, s);
    EXPECT_EQ(v.visible, 1);
    EXPECT_EQ(v.sprite.action, -1);
    // With one: the down motion, then off the screen.
    enemy.current.statc.set16(SJSKSTAT_C::DOWNEFC, 20);
    updatepose(enemy, v, s);
    EXPECT_EQ(v.sprite.action, 20);
    EXPECT_EQ(v.sprite.actionmode, 1);
    EXPECT_EQ(v.visible, 0);
    settlemotion(enemy, v, s);
    EXPECT_EQ(v.sprite.base, 0xFFFF);
    EXPECT_EQ(v.sprite.action, -1);
    // Down motion 0 is a motion as any other: the standing picture stays while it plays.
    gamedb.base.startaction[0] = 9; // no start pose
    for (int16_t down : {int16_t(0), int16_t(20)}) {
        CBCHARA other;
        other.side = 1;
        other.current.pictures.battlepics.add(SSRCIND{0, 3});
        SBCHARAVIEW w;
        settlemotion(other, w, s);
        ASSERT_EQ(w.sprite.base, 3) << down;
        other.conds.set(0, 1);
        other.current.statc.set16(SJSKSTAT_C::DOWNEFC, down);
        updatepose(other, w, s);
        EXPECT_EQ(w.sprite.action, down);
        EXPECT_EQ(w.sprite.actionmode, 1) << down;
        EXPECT_EQ(w.sprite.base, 3) << down;
        EXPECT_EQ(w.stillshown, 1) << down;
        // Its last step (counter 1) still runs: nothing starts again and the picture stays.
        w.sprite.actioncounter = 1;
        updatepose(other, w, s);
        EXPECT_EQ(w.sprite.action, down) << down;
        EXPECT_EQ(w.sprite.actioncounter, 1) << down;
        EXPECT_EQ(w.sprite.base, 3) << down;
        settlemotion(other, w, s);
        EXPECT_EQ(w.sprite.base, 0xFFFF) << down;
        EXPECT_EQ(w.sprite.action, -1) << down;
    }
}

TEST_F(POSES, PartyLeavesAfterAnEscape)
{
    CBCHARA member;
    SBCHARAVIEW v;
    SPOSESTATE s;
    settlemotion(member, v, s);
    ASSERT_EQ(v.shown, 1);
    s.escape = 1;
    updatepose(member, v, s);
    EXPECT_EQ(v.sprite.action, 12);
    EXPECT_EQ(v.sprite.actionmode, 1);
    settlemotion(member, v, s);
    EXPECT_EQ(v.shown, 0);
    EXPECT_EQ(v.sprite.base, 0xFFFF);
    // Back again (the escape failed): the appear-again motion.
    s.escape = 0;
    v.shown = 1;
    updatepose(member, v, s);
    EXPECT_EQ(v.sprite.action, 11);
}

TEST_F(POSES, AnEscapedEnemyStaysOnScreenForItsLeaveMotion)
{
    CBCHARA enemy;
    enemy.side = 1;
    enemy.current.pictures.battlepics.add(SSRCIND{0, 3}); // stands in picture 3
    gamedb.base.startaction[0] = 9;                        // and has no start pose
    SBCHARAVIEW v;
    SPOSESTATE s;
    settlemotion(enemy, v, s);
    ASSERT_EQ(v.shown, 1);
    const uint16_t standing = 3;
    ASSERT_EQ(v.sprite.base, standing);
    // Settled with an escape byte: gone from the battle, but its sprite plays the leave motion.
    enemy.result.dmgc.set8(SDMG::ESCAPE, 1);
    settle(enemy, 1, host);
    ASSERT_EQ(enemy.present, 0);
    tickdisplay(enemy, v, s);
    EXPECT_EQ(v.sprite.action, 12);
    EXPECT_EQ(v.sprite.base, standing);
    EXPECT_EQ(v.stillshown, 1);
    // It shows on every step its motion still runs, the last one included.
    for (int k = 0; k < 20 && v.sprite.action >= 0; k++) {
        EXPECT_EQ(v.stillshown, 1) << k << " " << v.sprite.actioncounter;
        tickdisplay(enemy, v, s);
    }
    EXPECT_EQ(v.sprite.action, -1);
    // Once the motion is over nothing of it shows.
    settlemotion(enemy, v, s);
    EXPECT_EQ(v.sprite.base, 0xFFFF);
    EXPECT_EQ(v.shown, 0);
    EXPECT_EQ(v.stillshown, 0);
}

TEST_F(POSES, HeldPoseChangesNothing)
{
    CBCHARA member;
    SBCHARAVIEW v;
    SPOSESTATE s;
    s.poseheld = true;
    updatepose(member, v, s);
    EXPECT_EQ(v.sprite.action, -1);
    EXPECT_EQ(v.visible, 0);
}

// The start pose that a battler takes when its first appearance ends follows the pose rules: none
// while its turn-start conditions hold poses ("nra") or while event switch 0x8000 holds them all.
TEST_F(POSES, TheStartPoseAtTheFirstAppearanceFollowsThePoseRules)
{
    startposes();
    gamestate.flags.resize(5);
    struct CASE {
        const char *name;
        bool condition;
        int32_t switches;
        uint16_t oneshot;
    };
    for (const CASE &c : {CASE{"free", false, 0, 12}, CASE{"held by a condition", true, 0, 0xFFFE},
                          CASE{"held by the switch", false, 0x8000, 0xFFFE}}) {
        CBCHARA enemy;
        enemy.side = 1;
        enemy.current.pictures.battlepics.add(SSRCIND{5, 12});
        if (c.condition)
            enemy.conds.set(2, 1);
        gamestate.flags.set(4, c.switches);
        SBCHARAVIEW v;
        SPOSESTATE s;
        for (int i = 0; i < 10 && !v.shown; i++)
            tickdisplay(enemy, v, s);
        ASSERT_EQ(v.shown, 1) << c.name;
        EXPECT_EQ(v.sprite.oneshot, c.oneshot) << c.name;
    }
}

// While a one-shot pose runs or waits, the pose update leaves everything alone, unless the
// motion under way is an appearance (kind 2).
TEST_F(POSES, AOneShotPoseHoldsTheUpdateUnlessTheBattlerAppears)
{
    const struct {
        uint16_t oneshot;
        int16_t motionkind;
        bool updated;
    } cases[] = {
        {0xFFFE, 0, true}, {0xFFFE, 1, true}, {0xFFFE, 2, true},
        {5, 0, false},     {5, 1, false},     {5, 2, true},
        {0, 0, false},     {0, 2, true},
    };
    for (auto c : cases) {
        CBCHARA enemy;
        enemy.side = 1;
        enemy.conds.set(0, 1);
        SBCHARAVIEW v;
        v.sprite.oneshot = c.oneshot;
        v.sprite.actionmode = c.motionkind;
        updatepose(enemy, v, SPOSESTATE());
        // The update starts by taking the turn-start conditions from the own ones.
        EXPECT_EQ(enemy.conds2.get(0), c.updated ? 1 : 0) << c.oneshot << " " << c.motionkind;
    }
}

TEST_F(SETTLEMENT, TheNameBalloonCountsDownFromItsLength)
{
    // At the full length it waits until the battler is present or shown; below it, it counts
    // down to 0; outside 1 .. length it stays.
    gamedb.base.namedisplay[0] = 60;
    const struct {
        int16_t time;
        uint8_t present, shown;
        int16_t after;
    } cases[] = {
        {60, 1, 0, 59}, {60, 0, 1, 59}, {60, 0, 0, 60}, {59, 0, 0, 58}, {1, 0, 0, 0},
        {0, 1, 1, 0},   {61, 1, 1, 61}, {-1, 1, 1, -1},
    };
    SPOSESTATE s;
    s.poseheld = true;
    for (auto c : cases) {
        CBCHARA enemy;
        enemy.side = 1;
        enemy.present = c.present;
        SBCHARAVIEW v;
        v.shown = c.shown;
        v.balloontime = c.time;
        tickdisplay(enemy, v, s);
        EXPECT_EQ(v.balloontime, c.after) << c.time << " " << int(c.present) << int(c.shown);
    }
}

// The leave motion starts while no motion runs or an appear motion (kind 2) does; a leave or down
// motion (kind 1) already running goes on, motion 0 like any other. One whose counter has run out
// (its last step taken) runs no more.
TEST_F(POSES, ALeaveWaitsForARunningLeaveOrDownMotion)
{
    const struct {
        int16_t motion, kind, after;
        int16_t counter = -1; // -1: as the motion starts
    } cases[] = {{-1, 0, 12}, {0, 1, 0}, {13, 1, 13}, {0, 2, 12}, {13, 2, 12}, {13, 1, 12, 0}, {0, 1, 12, 0}};
    for (auto c : cases) {
        CBCHARA member;
        SBCHARAVIEW v;
        SPOSESTATE s;
        settlemotion(member, v, s);
        ASSERT_EQ(v.visible, 1);
        if (c.motion >= 0)
            v.sprite.setaction(c.motion, c.kind);
        if (c.counter >= 0)
            v.sprite.actioncounter = c.counter;
        s.escape = 1;
        updatepose(member, v, s);
        EXPECT_EQ(v.sprite.action, c.after) << c.motion << " kind " << c.kind << " counter " << c.counter;
        EXPECT_EQ(v.visible, 0) << c.motion << " kind " << c.kind << " counter " << c.counter;
    }
}

// A battler that stays visible while a leave or down motion (kind 1) runs appears again: the
// appear-again motion once it has been shown, the first appear motion before; an appear motion
// (kind 2) under way goes on.
TEST_F(POSES, AVisibleBattlerUnderALeaveOrDownMotionAppearsAgain)
{
    const struct {
        int16_t motion, kind;
        uint8_t shown;
        int16_t after, afterkind;
    } cases[] = {{13, 1, 1, 11, 2}, {13, 1, 0, 10, 2}, {0, 1, 1, 11, 2}, {13, 2, 1, 13, 2}};
    for (auto c : cases) {
        CBCHARA enemy;
        enemy.side = 1;
        SBCHARAVIEW v;
        SPOSESTATE s;
        settlemotion(enemy, v, s);
        ASSERT_EQ(v.visible, 1);
        v.shown = c.shown;
        v.sprite.setaction(c.motion, c.kind);
        updatepose(enemy, v, s);
        EXPECT_EQ(v.sprite.action, c.after) << c.motion << " kind " << c.kind << " shown " << int(c.shown);
        EXPECT_EQ(v.sprite.actionmode, c.afterkind) << c.motion << " kind " << c.kind << " shown " << int(c.shown);
        EXPECT_EQ(v.visible, 1);
    }
}

// Only a battler off the party's side starts its name balloon at the battle's start.
TEST_F(SETTLEMENT, OnlyABattlerOffThePartysSideStartsItsBalloon)
{
    gamedb.base.namedisplay[0] = 60;
    for (auto [side, time] : {std::pair{0, 7}, std::pair{1, 60}, std::pair{2, 60}}) {
        SBCHARAVIEW v;
        v.balloontime = 7;
        b.side = uint8_t(side);
        runstartevents(b, v, 0, -1, host);
        EXPECT_EQ(v.balloontime, time) << side;
    }
}

// At the battle's start only a shown battler takes the start pose, and only when its pose table
// has the start kind and its turn-start conditions (not its own ones) leave poses free.
TEST_F(SETTLEMENT, TheStartPoseNeedsAShownBattlerAPictureAndFreeTurnStartConditions)
{
    startposes();
    const struct {
        const char *name;
        uint8_t shown;
        int16_t kind; // the kind of the battler's one pose picture
        bool turnstart, own;
        uint16_t oneshot;
    } cases[] = {
        {"posed", 1, 5, false, false, 12},
        {"not shown", 0, 5, false, false, 0xFFFE},
        {"no start pose picture", 1, 4, false, false, 0xFFFE},
        {"held by the turn-start conditions", 1, 5, true, false, 0xFFFE},
        {"held by the own conditions only", 1, 5, false, true, 12},
    };
    for (const auto &c : cases) {
        CBCHARA one;
        one.current.pictures.battlepics.add(SSRCIND{c.kind, 12});
        if (c.turnstart)
            one.conds2.set(2, 1);
        if (c.own)
            one.conds.set(2, 1);
        SBCHARAVIEW v;
        v.shown = c.shown;
        runstartevents(one, v, 0, -1, host);
        EXPECT_EQ(v.sprite.oneshot, c.oneshot) << c.name;
    }
}
