// The battler display without a screen: displayed values stepping toward the real ones, the
// condition icons' places, the geometry and the poses.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/startseams.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/battle/battlerview.h"
#include "runtime/battle/battlescene.h"
#include "runtime/battle/presentation.h"
#include "runtime/battle/popups.h"
#include "runtime/host/picture.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/rules/conditions.h"
#include "runtime/script/evworld.h"
#include "tests/runtime/battle/battlefixture.h"
#include "tests/runtime/battle/testscene.h"
#include "tests/support/pictures.h"

namespace {

class BATTLERVIEW : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        gamestate.reset();
        gamedb.base.gaugecdp = -1;
    }
    void TearDown() override
    {
        piccategories.clear();
        gamedb.clear();
        gamestate.reset();
    }
    static void addcond(int icon, bool shown)
    {
        SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
        c->names.add("c");
        c->icon = int16_t(icon);
        c->condc.set8(SCONDINFO::FLAGS2, shown ? CONDSHOW_ICON : 0);
    }
};

} // namespace

TEST_F(BATTLERVIEW, ValueStepsByPowersOfTen)
{
    std::vector<int32_t> seen;
    int32_t v = 0;
    while (v != 345) {
        v = steptoward(v, 345, false);
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{100, 200, 300, 310, 320, 330, 340, 341, 342, 343, 344, 345}));
    EXPECT_EQ(steptoward(345, 0, false), 245);
    EXPECT_EQ(steptoward(-5, -7, false), -6);
    EXPECT_EQ(steptoward(9, 9, false), 9);
    EXPECT_EQ(steptoward(-99999999, 99999999, false), -99999999 + 100000000);
    // The step is the largest power of ten not above the difference: a difference that is a power
    // of ten is crossed in one step, one less takes the power below.
    const struct {
        int32_t v, r, next;
    } steps[] = {
        {0, 1, 1},     {0, 9, 1},     {0, 10, 10},   {0, 11, 10},    {0, 99, 10},       {0, 100, 100},
        {0, 101, 100}, {0, 999, 100}, {0, 1000, 1000}, {100, 0, 0},  {50, 40, 40},      {50, 41, 49},
        {0, 100000000, 100000000},    {0, 99999999, 10000000},
    };
    for (auto c : steps)
        EXPECT_EQ(steptoward(c.v, c.r, false), c.next) << c.v << " to " << c.r;
}

TEST_F(BATTLERVIEW, GaugeFallsInSeventeenSteps)
{
    int32_t v = 99999999;
    int steps = 0;
    std::vector<int32_t> tail;
    while (v != 0 && steps < 100) {
        v = steptoward(v, 0, true);
        steps++;
        if (steps >= 16)
            tail.push_back(v);
    }
    EXPECT_EQ(steps, 17);
    EXPECT_EQ(tail, (std::vector<int32_t>{15, 0}));
    EXPECT_EQ(steptoward(0, 10, true), 10);
}

// Each display step moves the battler's sprite on by 8 time units: a one-shot frame of 100 units
// is 8 units in after one step, 16 after two.
TEST_F(BATTLERVIEW, TheDisplayStepMovesTheSpriteByEightUnits)
{
    piccategories[PIC_BATTLE].setpictures({oneframe({.width = 8, .height = 8, .duration = 100})});
    CBCHARA b;
    b.present = 1;
    SBCHARAVIEW v;
    v.sprite.oneshot = 0;
    SPOSESTATE s;
    tickdisplay(b, v, s);
    EXPECT_EQ(v.sprite.oneshottime, 8);
    tickdisplay(b, v, s);
    EXPECT_EQ(v.sprite.oneshottime, 16);
    EXPECT_EQ(v.sprite.oneshot, 0);
}

TEST_F(BATTLERVIEW, DisplayedValuesFollowTheRealOnes)
{
    gamedb.base.gaugecdp = 1;
    CBCHARA b;
    b.points.set(0, 345);
    b.points.set(1, 99999999);
    b.points2.set(2, 7);
    stepdisplayedvalues(b);
    EXPECT_EQ(b.points2.get(0), 100);
    EXPECT_EQ(b.points2.get(1), 6249999);
    EXPECT_EQ(b.points2.get(2), 6);
}

TEST_F(BATTLERVIEW, ConditionIconPlaces)
{
    for (int i = 0; i < 5; i++)
        addcond(10 + i, i != 1);
    gamedb.base.condicons[0] = 90; // more
    gamedb.base.condicons[1] = 91; // infinity
    SCOND conds;
    conds.set(0, 1);
    conds.set(1, 1); // no icon flag
    conds.set(2, 10000);
    conds.set(3, 0); // not held
    conds.set(4, 2);
    // Party battler at screen (200, 300) with a 40 x 60 picture: icons 16 apart from the left.
    std::vector<SICONPLACE> all = conditionicons(conds, -1, 200, 300, 40, 60, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].icon, 10);
    EXPECT_EQ(all[0].x, 200 + (0 - 20 + 4) - 4);
    EXPECT_EQ(all[0].y, 300 - 30 - 16);
    EXPECT_EQ(all[1].icon, 12);
    EXPECT_EQ(all[1].x, 200 + (16 - 20 + 4) - 4);
    EXPECT_TRUE(all[1].infinity);
    EXPECT_FALSE(all[0].infinity);
    EXPECT_EQ(all[2].x, 200 + (32 - 20 + 4) - 4);
    // An enemy: mirrored, the icons 16 apart from the picture's right edge leftwards.
    std::vector<SICONPLACE> enemy = conditionicons(conds, -1, 200, 300, 40, 60, false);
    ASSERT_EQ(enemy.size(), 3u);
    EXPECT_EQ(enemy[0].x, 200 - (0 - 20 + 4) - 4);
    EXPECT_EQ(enemy[1].x, 200 - (16 - 20 + 4) - 4);
    EXPECT_EQ(enemy[2].x, 200 - (32 - 20 + 4) - 4);
    EXPECT_EQ(enemy[2].y, 300 - 30 - 16);
    // At most 2: the more-icon in the third place.
    std::vector<SICONPLACE> two = conditionicons(conds, 2, 200, 300, 40, 60, true);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[2].icon, 90);
    EXPECT_FALSE(two[2].infinity);
    EXPECT_EQ(two[2].x, all[2].x);
    // Exactly as many as allowed: no more-icon.
    EXPECT_EQ(conditionicons(conds, 3, 200, 300, 40, 60, true).size(), 3u);
    EXPECT_TRUE(conditionicons(conds, 0, 200, 300, 40, 60, true).empty());
    // At most 1: the first icon, then the more-icon in the second place.
    std::vector<SICONPLACE> one = conditionicons(conds, 1, 200, 300, 40, 60, true);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].icon, 10);
    EXPECT_EQ(one[1].icon, 90);
    EXPECT_EQ(one[1].x, all[1].x);
    // 9999 is not yet infinite.
    conds.set(2, 9999);
    EXPECT_FALSE(conditionicons(conds, -1, 200, 300, 40, 60, true)[1].infinity);
    conds.set(2, 10000);
    // No infinity marker set: none drawn.
    gamedb.base.condicons[1] = -1;
    EXPECT_FALSE(conditionicons(conds, -1, 200, 300, 40, 60, true)[1].infinity);
    // Icon 0 is a marker like any other.
    gamedb.base.condicons[1] = 0;
    EXPECT_TRUE(conditionicons(conds, -1, 200, 300, 40, 60, true)[1].infinity);
}

TEST_F(BATTLERVIEW, GeometryFromTheBasePicture)
{
    piccategories[PIC_BATTLE].setpictures({oneframe({.width = 40, .height = 60, .pivotx = 20, .pivoty = 30})});
    screenrect = SRECT{96, 136, 416, 376};
    CBCHARA b;
    b.x = 150;
    b.y = 120;
    SBCHARAVIEW v;
    EXPECT_EQ(picrect(b, v), (SEFCRECT{150, 120, 0, 0}));
    v.sprite.base = 0;
    EXPECT_EQ(picwidth(v), 40);
    EXPECT_EQ(picheight(v), 60);
    SEFCRECT r = picrect(b, v);
    EXPECT_EQ(r.width, 40);
    EXPECT_EQ(screenx(b, v, 50) - scenex(b, v), 96 - 50);
    EXPECT_EQ(screeny(b, v, 10) - sceney(b, v), 136 - 10);
}

// The battle's animation step, with the presentation that the runtime installs, steps the display
// of every battler that is present or still shown (an escaped enemy plays its leave motion), and
// of no other.
TEST_F(BATTLERVIEW, TheBattleAnimatesPresentAndShownBattlers)
{
    const PRESENTATIONSEAMS keep;
    {
        std::unique_ptr<CBATTLE> battle = emptybattle();
        installbattlepresentation();
        const struct {
            uint8_t side, present, shown;
            int32_t displayed;
        } cases[] = {{0, 1, 0, 10}, {1, 1, 1, 10}, {1, 0, 0, 0}, {1, 0, 1, 10}};
        std::vector<std::unique_ptr<CBCHARA>> own;
        for (auto c : cases) {
            own.push_back(std::make_unique<CBCHARA>());
            CBCHARA &b = *own.back();
            b.side = c.side;
            b.present = c.present;
            b.battle = battle.get();
            b.points.set(0, 50);
            battle->battlers.push_back(&b);
            battle->states.emplace_back();
            battle->states.back().view.shown = c.shown;
        }
        battle->animate();
        for (size_t i = 0; i < own.size(); ++i)
            EXPECT_EQ(own[i]->points2.get(0), cases[i].displayed) << i;
        // Some enemy is able while one is present.
        EXPECT_TRUE(enemiesable(*battle));
        own[1]->present = 0;
        EXPECT_FALSE(enemiesable(*battle));
    }
}

// The waits and the geometry that the presentation gives the battle for a battler in it: its
// one-shot pose is busy while it still shows a frame of its picture, the down wait lasts while a
// leave or down motion (kind 1) runs, and its scene y and height come from its base picture. A
// battler outside the battle has none of these.
TEST_F(BATTLERVIEW, ThePresentationsWaitsAndGeometryOfABattler)
{
    const PRESENTATIONSEAMS keep;
    {
        // Two frames of 40 x 60 standing on their pivot at the foot.
        SPICTURE two = oneframe({.width = 40, .height = 60, .pivotx = 20, .pivoty = 60, .duration = 4});
        two.frames.push_back(two.frames[0]);
        two.framesperdir = 2;
        piccategories[PIC_BATTLE].setpictures({two});
        std::unique_ptr<CBATTLE> battle = emptybattle();
        installbattlepresentation();
        std::vector<std::unique_ptr<CBCHARA>> own;
        for (int i = 0; i < 2; i++) {
            own.push_back(std::make_unique<CBCHARA>());
            CBCHARA &b = *own.back();
            b.side = 1;
            b.present = 1;
            b.y = int16_t(100 + 50 * i);
            b.battle = battle.get();
            battle->battlers.push_back(&b);
            battle->states.emplace_back();
        }
        CBCHARA outside;
        outside.y = 70;
        SANIPLAYER &sprite = battle->state(1).view.sprite;
        const struct {
            uint16_t oneshot;
            int16_t frame;
            bool busy;
        } poses[] = {{0xFFFE, 0, false}, {0, 0, true}, {0, 1, true}, {0, 2, false}, {7, 0, false}};
        for (auto p : poses) {
            sprite.oneshot = p.oneshot;
            sprite.oneshotframe = p.frame;
            EXPECT_EQ(battleseams.posebusy(*own[1]), p.busy) << p.oneshot << " " << p.frame;
            EXPECT_FALSE(battleseams.posebusy(*own[0])) << p.oneshot << " " << p.frame;
        }
        EXPECT_FALSE(battleseams.posebusy(outside));
        const struct {
            int16_t action, counter, mode;
            bool busy;
        } motions[] = {{3, 1, 1, true}, {0, 1, 1, true}, {3, 5, 1, true}, {3, 0, 1, false}, {3, 1, 2, false},
                       {-1, 1, 1, false}};
        for (auto m : motions) {
            sprite.action = m.action;
            sprite.actioncounter = m.counter;
            sprite.actionmode = m.mode;
            EXPECT_EQ(battleseams.downbusy(*own[1]), m.busy) << m.action << " " << m.counter << " " << m.mode;
            EXPECT_FALSE(battleseams.downbusy(*own[0])) << m.action << " " << m.counter << " " << m.mode;
        }
        EXPECT_FALSE(battleseams.downbusy(outside));
        // Without a picture the battle position itself; with it the picture's centre, 30 above
        // the foot, and its height.
        EXPECT_EQ(battleseams.sceney(*own[1]), 150);
        EXPECT_EQ(battleseams.picheight(*own[1]), 0);
        sprite.base = 0;
        EXPECT_EQ(battleseams.sceney(*own[1]), 150 - 30);
        EXPECT_EQ(battleseams.picheight(*own[1]), 60);
        EXPECT_EQ(battleseams.sceney(*own[0]), 100);
        EXPECT_EQ(battleseams.sceney(outside), 70);
        EXPECT_EQ(battleseams.picheight(outside), 0);
    }
}

// The lines and the gauge show for a party battler without condition flag 0x20, for an enemy
// with condition flag 0x10, and for everyone on a map whose flags have 8.
TEST_F(BATTLERVIEW, WhoseValuesShow)
{
    for (int32_t f : {0x10, 0x20}) {
        SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
        c->names.add("c");
        newcondition(*c);
        c->condc.set32(SCONDINFO::FLAGS, f);
    }
    const struct {
        uint8_t side;
        int cond; // -1 none, 0 flag 0x10, 1 flag 0x20
        bool mapshows, shown;
    } cases[] = {
        {0, -1, false, true},  {0, 1, false, false}, {0, 1, true, true},   {0, 0, false, true},
        {1, -1, false, false}, {1, -1, true, true},  {1, 0, false, true},  {1, 1, false, false},
        {2, 0, false, true},   {2, -1, false, false},
    };
    for (auto c : cases) {
        CBCHARA b;
        b.side = c.side;
        if (c.cond >= 0)
            b.conds.set(int16_t(c.cond), 1);
        EXPECT_EQ(showsvalues(b, c.mapshows), c.shown) << int(c.side) << " " << c.cond << " " << c.mapshows;
    }
}

TEST_F(BATTLERVIEW, TheGlowFollowsATriangleOfThePhase)
{
    // Alpha p / 2 of a white overlay, p = t below 255, else 510 - t, t = the phase modulo 512.
    const struct {
        int32_t phase;
        uint32_t alpha;
    } cases[] = {
        {0, 0},     {1, 0},     {2, 1},      {200, 100}, {254, 127}, {255, 127}, {256, 127}, {257, 126},
        {300, 105}, {509, 0},   {510, 0},    {511, 0},   {512, 0},   {712, 100},
    };
    for (auto c : cases)
        EXPECT_EQ(glowoverlay(c.phase), c.alpha << 24 | 0xFFFFFFu) << c.phase;
}

// The battle's animation step tells the pose whether any enemy is still able: an enemy in the
// second out state with a down effect leaves the screen once no enemy is able, and stays while
// another one is.
TEST_F(BATTLERVIEW, AnEnemyInTheSecondOutStateFallsOnceNoEnemyIsAble)
{
    const PRESENTATIONSEAMS keep;
    SCONDINFO *out2 = gamedb.conds.atgrow(0);
    newcondition(*out2);
    out2->condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    for (bool another : {false, true}) {
        std::unique_ptr<CBATTLE> battle = emptybattle();
        installbattlepresentation();
        std::vector<std::unique_ptr<CBCHARA>> own;
        for (int i = 0; i < (another ? 2 : 1); i++) {
            own.push_back(std::make_unique<CBCHARA>());
            CBCHARA &b = *own.back();
            b.side = 1;
            b.battle = battle.get();
            b.current.statc.set16(SJSKSTAT_C::DOWNEFC, 20);
            battle->battlers.push_back(&b);
            battle->states.emplace_back();
            battle->states.back().view.visible = 1;
            battle->states.back().view.shown = 1;
        }
        own[0]->conds.set(0, 1);
        own[0]->conds2.set(0, 1);
        battle->animate();
        EXPECT_EQ(battle->state(0).view.visible, another ? 1 : 0) << another;
    }
}

// An enemy is able while one on another side than the party's is present and its turn-start
// conditions neither knock it out nor put it in the second out state; its own conditions of the
// moment do not count.
TEST_F(BATTLERVIEW, EnemiesAreAbleByTheirTurnStartConditions)
{
    for (int32_t f : {int32_t(CONDKNOCKOUT), int32_t(CONDOUT2)}) {
        SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
        newcondition(*c);
        c->condc.set32(SCONDINFO::FLAGS, f);
    }
    const struct {
        uint8_t side, present;
        int16_t atstart, now; // condition held at the turn's start and now, -1 none
        int16_t group;
        bool able;
    } cases[] = {
        {1, 1, -1, -1, 0, true}, {1, 1, 0, -1, 0, false}, {1, 1, 1, -1, 0, false}, {1, 1, -1, 0, 0, true},
        {1, 1, -1, 1, 0, true},  {0, 1, -1, -1, 0, false}, {2, 1, -1, -1, 0, true}, {1, 0, -1, -1, 0, false},
        {1, 1, -1, -1, 3, true}, // any group
    };
    for (auto c : cases) {
        TESTSCENE scene;
        CBCHARA &b = scene.add(0, 0, c.side, c.group);
        b.present = c.present;
        if (c.atstart >= 0)
            b.conds2.set(c.atstart, 1);
        if (c.now >= 0)
            b.conds.set(c.now, 1);
        EXPECT_EQ(enemiesable(scene), c.able) << int(c.side) << " " << c.atstart << " " << c.now;
    }
}

// At the battle's start a battler is shown in its standing picture or not at all; whatever its
// view held before (a sprite still shown while it left an earlier battle) is left behind.
TEST_F(BATTLERVIEW, AtTheStartABattlerIsShownInItsStandingPictureOrNotAtAll)
{
    CBCHARA b;
    b.current.pictures.battlepics.add(SSRCIND{0, 3});
    const struct {
        uint8_t shown;
        uint8_t visible;
        uint16_t base;
    } cases[] = {{1, 1, 3}, {0, 0, 0xFFFF}, {2, 1, 3}};
    for (auto c : cases) {
        SBCHARAVIEW v;
        v.shown = uint8_t(1 - (c.shown & 1));
        v.visible = c.visible ? 0 : 1;
        v.sprite.base = 7;
        v.stillshown = 1;
        showatstart(b, v, c.shown);
        EXPECT_EQ(v.shown, c.shown) << int(c.shown);
        EXPECT_EQ(v.visible, c.visible) << int(c.shown);
        EXPECT_EQ(v.sprite.base, c.base) << int(c.shown);
        EXPECT_EQ(v.stillshown, 0) << int(c.shown);
    }
}
