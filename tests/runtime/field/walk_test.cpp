// Walking: steps, blocking, retrying a refused pattern move, following, edges and falling.
#include <tuple>
#include <utility>
#include <vector>

#include "fieldtest.h"
#include "tests/support/pictures.h"
#include "runtime/host/picture.h"

using WalkTest = FIELDTEST;

// Runs walk steps until the character stands again (at most n steps).
static void walkuntilstill(CFCHARA &c, int n = 64)
{
    walkstep(c);
    for (int i = 0; i < n && (c.chara.subx || c.chara.suby); ++i)
        walkstep(c);
}

TEST_F(WalkTest, StepSlidesIntoTheNextCell)
{
    int c = addchara(1, 1, 32, pattern({9}));
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.x, 2);
    EXPECT_EQ(chara(c).chara.subx, -128 + 32);
    EXPECT_EQ(chara(c).chara.dir, 0);
    EXPECT_EQ(chara(c).chara.lastmove, MOVE_RIGHT);
    walkstep(chara(c));
    walkstep(chara(c));
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.subx, 0);
    EXPECT_EQ(chara(c).chara.stepspeed, 0);
}

// Each of the four moves at the start of its step: the cell, the facing, the last-move bits and
// the sub-cell offsets of -128 per cell moved, less one step of speed 32.
TEST_F(WalkTest, EachMoveStartsItsStep)
{
    const struct {
        int command, x, y, dir, lastmove, subx, suby;
    } cases[] = {
        {9, 4, 3, 0, MOVE_RIGHT, -96, 0},
        {8, 2, 3, 24, MOVE_LEFT, 96, 0},
        {10, 3, 4, 12, MOVE_DOWN, 0, -96},
        {11, 3, 2, 36, MOVE_UP, 0, 96},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.command);
        field->mapinfo.charas.charas.clear();
        int c = addchara(3, 3, 32, pattern({t.command}));
        walkstep(chara(c));
        EXPECT_EQ(chara(c).chara.x, t.x);
        EXPECT_EQ(chara(c).chara.y, t.y);
        EXPECT_EQ(chara(c).chara.dir, t.dir);
        EXPECT_EQ(chara(c).chara.lastmove, t.lastmove);
        EXPECT_EQ(chara(c).chara.subx, t.subx);
        EXPECT_EQ(chara(c).chara.suby, t.suby);
        EXPECT_EQ(chara(c).chara.stepspeed, 32);
    }
}

TEST_F(WalkTest, BlockedMoveIsTriedAgainUnlessNostop)
{
    field->grid.setcell(2, 1, 0, 1); // needs ability 5
    int c = addchara(1, 1, 32, pattern({9, 10}));
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.x, 1);
    EXPECT_EQ(chara(c).chara.pc, 0u);
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.y, 1);

    chara(c).chara.flags |= CHARAFLAG_NS;
    walkuntilstill(chara(c));
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.x, 1);
    EXPECT_EQ(chara(c).chara.y, 2);
}

TEST_F(WalkTest, AbilityLetsThroughAndOthersBlock)
{
    field->grid.setcell(2, 1, 0, 1);
    int c = addchara(1, 1, 32, pattern({9}));
    chara(c).moveregions.add(5);
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.x, 2);
}

TEST_F(WalkTest, OnlyThePlayerLeavesTheMapAndOnlyOverAnExit)
{
    int c = addchara(9, 1, 32, pattern({9}));
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.x, 9);
    field->mapinfo.edgeevents[SIDE_RIGHT] = SEVREF(0, 3);
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.x, 9);
    field->playerindex = int16_t(c);
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.x, 10);
}

// A step out over a looping end comes in at the other end of the 10 x 8 map, and the camera's
// view moves one map width (320) or height (256) the other way.
TEST_F(WalkTest, LoopingSideWrapsTheWalkerAndTheCamera)
{
    struct CASE {
        int side, x, y, move, x1, y1, dx, dy;
    } cases[] = {
        {SIDE_RIGHT, 9, 1, 9, 0, 1, -320, 0},
        {SIDE_LEFT, 0, 1, 8, 9, 1, 320, 0},
        {SIDE_BOTTOM, 1, 7, 10, 1, 0, 0, -256},
        {SIDE_TOP, 1, 0, 11, 1, 7, 0, 256},
    };
    for (const CASE &t : cases) {
        SCOPED_TRACE(t.side);
        for (SEVREF &e : field->mapinfo.edgeevents)
            e = SEVREF();
        field->mapinfo.charas.charas.clear();
        field->mapinfo.edgeevents[t.side].index = -2;
        int c = addchara(t.x, t.y, 32, pattern({t.move}));
        field->cameraindex = int16_t(c);
        field->view.viewx = 100;
        field->view.viewy = 50;
        walkstep(chara(c));
        EXPECT_EQ(chara(c).chara.x, t.x1);
        EXPECT_EQ(chara(c).chara.y, t.y1);
        EXPECT_EQ(field->view.viewx, 100 + t.dx);
        EXPECT_EQ(field->view.viewy, 50 + t.dy);
    }
}

TEST_F(WalkTest, TowardTakesTheShorterWayRoundALoop)
{
    int c = addchara(1, 1, 32, -1);
    EXPECT_EQ(towardx(chara(c), 8), 1);
    field->mapinfo.edgeevents[SIDE_LEFT].index = -2;
    field->mapinfo.edgeevents[SIDE_RIGHT].index = -2;
    EXPECT_EQ(towardx(chara(c), 8), -1);
    EXPECT_EQ(towardx(chara(c), 6), 2);
    EXPECT_EQ(towardx(chara(c), 4), 1);
    EXPECT_EQ(towardx(chara(c), 1), 0);
}

TEST_F(WalkTest, FollowerStepsOntoTheLeadersPreviousCell)
{
    int l = addchara(3, 3, 32, pattern({9}));
    int f = addchara(2, 3, 0, -1);
    chara(f).chara.leader = int16_t(l);
    walkstep(chara(l));
    walkstep(chara(f));
    EXPECT_EQ(chara(l).chara.x, 4);
    EXPECT_EQ(chara(f).chara.x, 3);
    EXPECT_EQ(chara(f).chara.subx, -128 + 32);
}

// Half a looping map away from the leader's previous cell, either way round is as long: the
// follower takes the way towards the positive side, one cell, as on any other step.
TEST_F(WalkTest, AFollowerHalfALoopAwayStepsTowardsThePositiveSide)
{
    for (SEVREF &e : field->mapinfo.edgeevents)
        e.index = -2;
    const struct {
        int move, lx, ly, fx, fy, x, y; // the leader steps from (lx, ly); the follower ends at (x, y)
        bool across;
    } cases[] = {
        {9, 6, 3, 1, 3, 6, 3, true},   // 10 wide: 5 cells either way
        {10, 3, 5, 3, 1, 3, 5, false}, // 8 high: 4 cells either way
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.move);
        field->mapinfo.charas.charas.clear();
        int l = addchara(t.lx, t.ly, 32, pattern({t.move}));
        int f = addchara(t.fx, t.fy, 0, -1);
        chara(f).chara.leader = int16_t(l);
        walkstep(chara(l));
        walkstep(chara(f));
        EXPECT_EQ(chara(f).chara.x, t.x);
        EXPECT_EQ(chara(f).chara.y, t.y);
        EXPECT_EQ(t.across ? chara(f).chara.subx : chara(f).chara.suby, -128 + 32);
        EXPECT_EQ(chara(f).chara.dir, chara(l).chara.dir);
    }
}

TEST_F(WalkTest, AForcedMoveKeepsTheFacing)
{
    // While an event runs the forced move walks the character; it still faces up.
    int c = addchara(1, 1, 32, -1);
    chara(c).chara.dir = 36;
    chara(c).forcex = 1;
    chara(c).forcespeed = 32;
    int running = 0;
    field->evchain = reinterpret_cast<SEVRUNNER *>(&running);
    walkstep(chara(c));
    field->evchain = nullptr;
    EXPECT_EQ(chara(c).chara.x, 2);
    EXPECT_EQ(chara(c).chara.dir, 36);
}

TEST_F(WalkTest, VerticalSpeedFloor)
{
    int c = addchara(1, 1, 0, -1);
    chara(c).chara.z = 30000;
    chara(c).chara.gravity = 5000;
    for (int i = 0; i < 4; ++i)
        walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.vspeed, -9999);
}

TEST_F(WalkTest, WaitCountsDownBySpeed)
{
    int c = addchara(1, 1, 4, pattern({18, 10, 9}));
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.wait, 6);
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.wait, 2);
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.wait, 0);
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.x, 2);
}

TEST_F(WalkTest, ProbeFindsTheCharacterWithPriority)
{
    int a = addchara(1, 1, 0, -1);
    int b = addchara(4, 4, 0, -1);
    chara(b).pos.flags = POSFLAG_TK;
    chara(b).pos.priority = 1;
    SCELLPROBE p = probecell(chara(a), 4, 4);
    EXPECT_EQ(p.chara, b);
    EXPECT_EQ(p.pos.pos.flags, POSFLAG_TK);
    p = probecell(chara(a), 5, 4);
    EXPECT_EQ(p.chara, -1);
    EXPECT_EQ(p.cellkind, 0);
    p = probecell(chara(a), -1, 4);
    EXPECT_EQ(p.outside, 1);
}

TEST_F(WalkTest, CameraStaysWithinItsMarginsOfTheCentre)
{
    // 60 cells wide, a 640-pixel screen: the view that centres cell 30 is 30 x 32 - 320 = 640.
    field->grid = CMAP(60, 40, 1, 0);
    int c = addchara(30, 20, 32, -1);
    const struct {
        int view, a, b, want;
    } cases[] = {{600, 50, 50, 600}, {500, 50, 50, 590}, {800, 50, 50, 690}, {600, 0, 0, 640}, {500, 0, 200, 640}};
    for (const auto &t : cases) {
        field->view.viewx = t.view;
        EXPECT_EQ(cameraviewx(chara(c), t.a, t.b), t.want) << t.view << " " << t.a << " " << t.b;
    }
    chara(c).chara.x = 1; // near the left edge the scroll clamp holds the view at the map's edge
    field->view.viewx = 0;
    EXPECT_EQ(cameraviewx(chara(c), 0, 0), -16);
}

// Airborne: below its cell's ground (climbing), any vertical speed, or above the ground with
// gravity; the cell's ground is 10 high.
TEST_F(WalkTest, AirborneByHeightVerticalSpeedAndGravity)
{
    const struct {
        int z, vspeed, gravity;
        bool want;
    } cases[] = {
        {10, 0, 0, false}, {9, 0, 0, true},  {11, 0, 0, false}, {10, 1, 0, true},
        {10, -1, 0, true}, {11, 0, 1, true}, {10, 0, 1, false}, {9, 0, 1, true},
    };
    field->mapinfo.cells.get(0)->pos.height = 10;
    int c = addchara(1, 1, 0, -1);
    for (const auto &t : cases) {
        chara(c).chara.z = int16_t(t.z);
        chara(c).chara.vspeed = int16_t(t.vspeed);
        chara(c).chara.gravity = int16_t(t.gravity);
        EXPECT_EQ(airborne(chara(c)), t.want) << t.z << " " << t.vspeed << " " << t.gravity;
    }
}

// The same rule down the map: the view that centres row 20 on a 480-pixel screen is
// 20 x 32 - 240 = 400; a sub-cell offset counts a quarter pixel per unit on either axis.
TEST_F(WalkTest, CameraFollowsDownTheMapAndCountsTheSubCellOffset)
{
    field->grid = CMAP(60, 40, 1, 0);
    int c = addchara(30, 20, 32, -1);
    const struct {
        int view, a, b, want;
    } cases[] = {{400, 50, 50, 400}, {300, 50, 50, 350}, {500, 50, 50, 450}, {300, 0, 0, 400}, {300, 0, 200, 400},
                 {700, 0, 200, 600}};
    for (const auto &t : cases) {
        field->view.viewy = t.view;
        EXPECT_EQ(cameraviewy(chara(c), t.a, t.b), t.want) << t.view << " " << t.a << " " << t.b;
    }
    chara(c).chara.subx = -64;
    chara(c).chara.suby = 96;
    field->view.viewx = 0;
    field->view.viewy = 0;
    EXPECT_EQ(cameraviewx(chara(c), 0, 0), 640 - 16);
    EXPECT_EQ(cameraviewy(chara(c), 0, 0), 400 + 24);
    chara(c).chara.y = 1; // near the top the scroll clamp holds the view at the map's edge
    chara(c).chara.suby = 0;
    EXPECT_EQ(cameraviewy(chara(c), 0, 0), -16);
}

// Below its cell's ground a standing character climbs by 1 (the step speed, at least 1) while its
// vertical speed is at most 16 times that, and stops at the ground; a faster one moves by its
// vertical speed less gravity. A fall that reaches the ground exactly stops there.
TEST_F(WalkTest, ClimbingAndLandingAtTheirBounds)
{
    field->mapinfo.cells.get(0)->pos.height = 10;
    const struct {
        int z, vspeed, gravity;
        int wantz, wantv;
    } rows[] = {
        {0, 15, 16, 1, 15},     {0, 16, 16, 1, 16},    {0, 17, 16, 0, 1},     {9, 16, 16, 10, 0},
        {27, -256, 0, 11, -256}, {26, -256, 0, 10, 0}, {25, -256, 0, 10, 0},
    };
    int c = addchara(1, 1, 0, -1);
    for (const auto &r : rows) {
        chara(c).chara.z = int16_t(r.z);
        chara(c).chara.vspeed = int16_t(r.vspeed);
        chara(c).chara.gravity = int16_t(r.gravity);
        walkstep(chara(c));
        EXPECT_EQ(chara(c).chara.z, r.wantz) << r.z << " " << r.vspeed << " " << r.gravity;
        EXPECT_EQ(chara(c).chara.vspeed, r.wantv) << r.z << " " << r.vspeed << " " << r.gravity;
    }
}

// A character of speed 0 still counts its wait down, by 1 a step.
TEST_F(WalkTest, WaitCountsDownByOneAtSpeedZero)
{
    int c = addchara(1, 1, 0, pattern({18, 3, 9}));
    for (int want : {2, 1, 0}) {
        walkstep(chara(c));
        EXPECT_EQ(chara(c).chara.wait, want);
    }
}

// Of two characters of one priority on a cell the first in the list is found; a cell of that same
// priority gives way to the character, a cell of a higher one does not.
TEST_F(WalkTest, ProbeTiesGoToTheFirstCharacterAndOverTheCell)
{
    int a = addchara(1, 1, 0, -1);
    int b = addchara(4, 4, 0, -1);
    int c = addchara(4, 4, 0, -1);
    chara(b).pos.priority = 1;
    chara(c).pos.priority = 1;
    EXPECT_EQ(probecell(chara(a), 4, 4).chara, b);
    field->mapinfo.cells.get(0)->pos.priority = 1;
    EXPECT_EQ(probecell(chara(a), 4, 4).chara, b);
    field->mapinfo.cells.get(0)->pos.priority = 2;
    EXPECT_EQ(probecell(chara(a), 4, 4).chara, -1);
}

// A character's picture runs by the animation rate of its own picture set, or of its carrier's
// while it rides, doubled while it is hurried and the mover has hs; one with am only while it
// makes a step. A linked motion whose counter has run out is let go.
TEST_F(WalkTest, AnimationRunsByTheMoversRate)
{
    piccategories[PIC_WALK].setpictures({oneframe({.width = 8, .height = 8, .duration = 10000})});
    const struct {
        uint16_t flags; // the character's own
        int16_t stepspeed;
        uint8_t hurried;
        bool rides; // a carrier whose picture set runs at 5
        uint16_t carrierflags;
        int advance; // of the base time
    } rows[] = {
        {0, 0, 0, false, 0, 3},
        {CHARAFLAG_AM, 0, 0, false, 0, 0},
        {CHARAFLAG_AM, 1, 0, false, 0, 3},
        {CHARAFLAG_AM, 32, 0, false, 0, 3},
        {CHARAFLAG_HS, 0, 1, false, 0, 6},
        {CHARAFLAG_HS, 0, 0, false, 0, 3},
        {0, 0, 1, false, 0, 3},
        {0, 0, 0, true, 0, 5},
        {0, 0, 1, true, CHARAFLAG_HS, 10},
        {CHARAFLAG_HS, 0, 1, true, 0, 5},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << r.flags << " step speed " << r.stepspeed << " hurried "
                                        << int(r.hurried) << " rides " << r.rides);
        field->mapinfo.charas.charas.clear();
        int c = addchara(3, 3, 16, -1);
        int carrier = addchara(3, 3, 16, -1);
        CFCHARA &k = chara(c);
        k.chara.flags = r.flags;
        k.chara.stepspeed = r.stepspeed;
        k.chara.hurried = r.hurried;
        k.chara.picture = 0;
        k.chara.oneshot = -2;
        k.chara.basetime = 100;
        k.pictures.walkspeed = 3;
        chara(carrier).pictures.walkspeed = 5;
        chara(carrier).chara.flags = r.carrierflags;
        if (r.rides)
            k.chara.carrier = int16_t(carrier);
        animatechara(k);
        EXPECT_EQ(k.chara.basetime, 100 + r.advance);
    }
    const struct {
        int16_t counter;
        bool animates;
        bool letgo;
    } motions[] = {{0, false, true}, {1, false, false}, {1, true, true}, {2, true, false}};
    for (const auto &m : motions) {
        SCOPED_TRACE(testing::Message() << "counter " << m.counter << " animates " << m.animates);
        field->mapinfo.charas.charas.clear();
        CFCHARA &k = chara(addchara(3, 3, 16, -1));
        k.chara.flags = CHARAFLAG_AM;
        k.chara.stepspeed = m.animates ? 16 : 0;
        k.chara.picture = 0;
        k.chara.oneshot = -2;
        k.chara.actionmode = 1;
        k.chara.action = 3;
        k.chara.actioncounter = m.counter;
        animatechara(k);
        EXPECT_EQ(k.chara.actionmode, m.letgo ? 0 : 1);
        EXPECT_EQ(k.chara.action, m.letgo ? -1 : 3);
    }
    piccategories.clear();
}

// The speed of a step is the mover's (the carrier's while riding), doubled only while the
// character is hurried and the mover has hs.
TEST_F(WalkTest, TheStepSpeedDoublesOnlyWhenHurriedAndHasty)
{
    const struct {
        uint16_t flags; // the character's own
        uint8_t hurried;
        bool rides; // a carrier of speed 24
        uint16_t carrierflags;
        int speed;
    } rows[] = {
        {0, 0, false, 0, 16},           {0, 1, false, 0, 16},
        {CHARAFLAG_HS, 0, false, 0, 16}, {CHARAFLAG_HS, 1, false, 0, 32},
        {CHARAFLAG_DG, 1, false, 0, 16}, {0, 0, true, 0, 24},
        {0, 1, true, 0, 24},             {CHARAFLAG_HS, 1, true, 0, 24},
        {0, 1, true, CHARAFLAG_HS, 48},  {0, 0, true, CHARAFLAG_HS, 24},
    };
    for (const auto &r : rows) {
        field->mapinfo.charas.charas.clear();
        int c = addchara(3, 3, 16, -1);
        int carrier = addchara(3, 3, 24, -1);
        chara(c).chara.flags = r.flags;
        chara(c).chara.hurried = r.hurried;
        chara(carrier).chara.flags = r.carrierflags;
        if (r.rides)
            chara(c).chara.carrier = int16_t(carrier);
        EXPECT_EQ(movespeed(chara(c)), r.speed)
            << "flags " << r.flags << " hurried " << int(r.hurried) << " rides " << r.rides;
    }
}

// A sub-cell offset slides towards 0 by the step speed, at least 1, and never past 0; the step
// speed and the hurried byte last while the step is under way and are cleared once it stands.
TEST_F(WalkTest, OffsetsSlideByTheStepSpeedAndTheHurryEndsWithTheStep)
{
    const struct {
        int16_t subx, suby, stepspeed;
        int16_t wantx, wanty;
        bool stands;
    } rows[] = {
        {-32, 0, 16, -16, 0, false}, {32, 0, 16, 16, 0, false},  {0, 5, 0, 0, 4, false},
        {0, -5, 0, 0, -4, false},    {10, -3, 16, 0, 0, true},   {1, 0, 0, 0, 0, true},
        {0, -16, 16, 0, 0, true},    {-17, 0, 16, -1, 0, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.subx << "," << r.suby << " at " << r.stepspeed);
        field->mapinfo.charas.charas.clear();
        CFCHARA &c = chara(addchara(3, 3, 16, -1));
        c.chara.subx = r.subx;
        c.chara.suby = r.suby;
        c.chara.stepspeed = r.stepspeed;
        c.chara.hurried = 1;
        walkstep(c);
        EXPECT_EQ(c.chara.subx, r.wantx);
        EXPECT_EQ(c.chara.suby, r.wanty);
        EXPECT_EQ(c.chara.stepspeed, r.stands ? 0 : r.stepspeed);
        EXPECT_EQ(c.chara.hurried, r.stands ? 0 : 1);
    }
}

// A diagonal request tries the horizontal part, then the vertical part, then, when both remain,
// the diagonal cell, whose refusal drops the vertical part; a refused part is dropped. The
// direction is that of the request.
TEST_F(WalkTest, ADiagonalMoveTriesEachPartThenTheCorner)
{
    const struct {
        int command; // 12 lu, 13 ru, 14 ld, 15 rd
        std::vector<std::pair<int, int>> blocked;
        int x, y, dir, lastmove;
    } rows[] = {
        {15, {}, 4, 4, 6, MOVE_RIGHT | MOVE_DOWN},
        {12, {}, 2, 2, 30, MOVE_LEFT | MOVE_UP},
        {13, {}, 4, 2, 42, MOVE_RIGHT | MOVE_UP},
        {14, {}, 2, 4, 18, MOVE_LEFT | MOVE_DOWN},
        {15, {{4, 4}}, 4, 3, 6, MOVE_RIGHT},
        {15, {{4, 3}}, 3, 4, 6, MOVE_DOWN},
        {15, {{3, 4}}, 4, 3, 6, MOVE_RIGHT},
        {15, {{4, 3}, {3, 4}}, 3, 3, 6, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.command << " with " << r.blocked.size() << " blocked");
        FIELDTEST::SetUp();
        for (auto [x, y] : r.blocked)
            field->grid.setcell(x, y, 0, 1); // needs ability 5
        int c = addchara(3, 3, 32, pattern({r.command}));
        walkstep(chara(c));
        EXPECT_EQ(chara(c).chara.x, r.x);
        EXPECT_EQ(chara(c).chara.y, r.y);
        EXPECT_EQ(chara(c).chara.dir, r.dir);
        EXPECT_EQ(chara(c).chara.lastmove, r.lastmove);
        EXPECT_EQ(chara(c).chara.stepspeed, r.lastmove ? 32 : 0);
    }
}

// A character met on a cell brings its own position information, with the cell's required
// abilities when it has none of its own and the cell's ground when that lies higher; it covers
// every cell of its width and height, and none beyond.
TEST_F(WalkTest, ProbeOfACharacterTakesWhatItLacksFromTheCell)
{
    int a = addchara(1, 1, 0, -1);
    int b = addchara(4, 4, 0, -1);
    chara(b).pos.priority = 1;
    chara(b).chara.width = 2;
    chara(b).chara.height = 2;
    field->grid.setcell(4, 4, 0, 1); // kind 1 needs ability 5
    SMAPCELL *kind = field->cellkind(1);
    const struct {
        std::vector<int16_t> own;
        int16_t ownheight, cellheight;
        std::vector<int16_t> regions;
        int16_t height;
    } rows[] = {
        {{}, 0, 8, {5}, 8},
        {{7}, 0, 8, {7}, 8},
        {{}, 12, 8, {5}, 12},
        {{7}, 8, 8, {7}, 8},
    };
    for (const auto &r : rows) {
        chara(b).regions = SINDEXCOMBI();
        for (int16_t id : r.own)
            chara(b).regions.add(id);
        chara(b).pos.height = r.ownheight;
        kind->pos.height = r.cellheight;
        SCELLPROBE p = probecell(chara(a), 4, 4);
        EXPECT_EQ(p.chara, b);
        EXPECT_EQ(p.pos.regions.ids(), r.regions) << r.own.size() << " " << r.ownheight;
        EXPECT_EQ(p.pos.pos.height, r.height) << r.own.size() << " " << r.ownheight;
    }
    for (auto [x, y, found] : {std::tuple{5, 4, true}, std::tuple{4, 5, true}, std::tuple{5, 5, true},
                               std::tuple{6, 4, false}, std::tuple{4, 6, false}, std::tuple{3, 4, false}})
        EXPECT_EQ(probecell(chara(a), x, y).chara, found ? b : -1) << x << "," << y;
}

// The way round counts only over the exit it would cross: for a target on the positive side the
// left (top) exit, for one on the negative side the right (bottom) exit. On the 10 x 8 map.
TEST_F(WalkTest, TowardGoesRoundOnlyOverTheExitItCrosses)
{
    int c = addchara(1, 1, 32, -1);
    const struct {
        bool vertical;
        int side; // the one exit that loops
        int from, to, way;
    } rows[] = {
        {false, SIDE_LEFT, 1, 8, -1},  {false, SIDE_LEFT, 8, 1, -1},  {false, SIDE_RIGHT, 1, 8, 1},
        {false, SIDE_RIGHT, 8, 1, 1},  {true, SIDE_TOP, 1, 6, -1},    {true, SIDE_TOP, 6, 1, -1},
        {true, SIDE_BOTTOM, 1, 6, 1},  {true, SIDE_BOTTOM, 6, 1, 1},  {true, SIDE_TOP, 1, 5, 2},
        {true, SIDE_BOTTOM, 5, 1, 2},    {true, SIDE_TOP, 5, 1, -1},   {true, SIDE_BOTTOM, 1, 5, 1},
    };
    for (const auto &r : rows) {
        for (int side : {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM})
            field->mapinfo.edgeevents[side].index = side == r.side ? -2 : -1;
        chara(c).chara.x = int16_t(r.vertical ? 1 : r.from);
        chara(c).chara.y = int16_t(r.vertical ? r.from : 1);
        int way = r.vertical ? towardy(chara(c), r.to) : towardx(chara(c), r.to);
        EXPECT_EQ(way, r.way) << (r.vertical ? "y " : "x ") << r.from << " to " << r.to << " over side " << r.side;
    }
    // On a map two cells wide and high the neighbouring cell, one step away, is one step away
    // round the loop too: 2 over the exit that loops, the direct way when only the other loops.
    field->grid = CMAP(2, 2, 1, 0);
    const struct {
        bool vertical;
        int side, from, to, way;
    } neighbours[] = {
        {false, SIDE_LEFT, 0, 1, 2},   {false, SIDE_LEFT, 1, 0, -1}, {false, SIDE_RIGHT, 0, 1, 1},
        {false, SIDE_RIGHT, 1, 0, 2},  {true, SIDE_TOP, 0, 1, 2},    {true, SIDE_TOP, 1, 0, -1},
        {true, SIDE_BOTTOM, 0, 1, 1},  {true, SIDE_BOTTOM, 1, 0, 2},
    };
    for (const auto &r : neighbours) {
        for (int side : {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM})
            field->mapinfo.edgeevents[side].index = side == r.side ? -2 : -1;
        chara(c).chara.x = int16_t(r.vertical ? 0 : r.from);
        chara(c).chara.y = int16_t(r.vertical ? r.from : 0);
        int way = r.vertical ? towardy(chara(c), r.to) : towardx(chara(c), r.to);
        EXPECT_EQ(way, r.way) << (r.vertical ? "y " : "x ") << r.from << " to " << r.to << " over side " << r.side;
    }
    field->grid = CMAP(10, 8, 1, 0);
    // Both exits of an axis looping, half way round either way: 2.
    field->mapinfo.edgeevents[SIDE_TOP].index = -2;
    field->mapinfo.edgeevents[SIDE_BOTTOM].index = -2;
    chara(c).chara.y = 1;
    EXPECT_EQ(towardy(chara(c), 5), 2);
    EXPECT_EQ(towardy(chara(c), 4), 1);
    EXPECT_EQ(towardy(chara(c), 6), -1);
}

// While an event runs a character walks by its forced move counts: one cell a step towards
// their signs at the forced speed, each count one nearer 0 once the cell is reached; a forced
// speed of 0 starts no step. The wait counts down by the forced speed then.
TEST_F(WalkTest, ForcedMovesWalkByTheirSignsAndCountDownAtEachCell)
{
    const struct {
        int16_t forcex, forcey, speed;
        int x, y; // after the step, from (3, 3)
        int16_t leftx, lefty;
    } rows[] = {
        {1, 0, 64, 4, 3, 0, 0},   {-2, 0, 64, 2, 3, -1, 0}, {0, 3, 64, 3, 4, 0, 2},
        {0, -1, 64, 3, 2, 0, 0},  {2, -2, 64, 4, 2, 1, -1}, {-1, 1, 64, 2, 4, 0, 0},
        {1, 0, 0, 3, 3, 1, 0},
    };
    int running = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.forcex << "," << r.forcey << " at " << r.speed);
        field->mapinfo.charas.charas.clear();
        CFCHARA &c = chara(addchara(3, 3, 1, pattern({8})));
        c.forcex = r.forcex;
        c.forcey = r.forcey;
        c.forcespeed = r.speed;
        field->evchain = reinterpret_cast<SEVRUNNER *>(&running);
        walkstep(c);
        EXPECT_EQ(c.chara.x, r.x);
        EXPECT_EQ(c.chara.y, r.y);
        EXPECT_EQ(c.chara.stepspeed, r.x != 3 || r.y != 3 ? r.speed : 0);
        walkstep(c);
        field->evchain = nullptr;
        EXPECT_EQ(c.chara.subx, 0);
        EXPECT_EQ(c.chara.suby, 0);
        EXPECT_EQ(c.forcex, r.leftx);
        EXPECT_EQ(c.forcey, r.lefty);
        EXPECT_EQ(c.chara.pc, 0u); // the pattern does not run under an event
    }
    CFCHARA &w = chara(addchara(5, 5, 1, -1));
    w.chara.wait = 10;
    w.forcespeed = 4;
    field->evchain = reinterpret_cast<SEVRUNNER *>(&running);
    walkstep(w);
    field->evchain = nullptr;
    EXPECT_EQ(w.chara.wait, 6);
    walkstep(w);
    EXPECT_EQ(w.chara.wait, 5);
}

// A blocked move of the temporary pattern is tried again on the temporary pattern's own counter,
// the normal one untouched; with ns it is not.
TEST_F(WalkTest, ABlockedTemporaryMoveIsTriedAgainOnItsOwnCounter)
{
    field->grid.setcell(2, 1, 0, 1); // needs ability 5
    int c = addchara(1, 1, 32, pattern({10, 10}));
    chara(c).chara.tmpmvpat = int16_t(pattern({9, 11}));
    for (int i = 0; i < 2; ++i) {
        walkstep(chara(c));
        EXPECT_EQ(chara(c).chara.x, 1);
        EXPECT_EQ(chara(c).chara.y, 1);
        EXPECT_EQ(chara(c).chara.tmppc, 0u);
        EXPECT_EQ(chara(c).chara.pc, 0u);
    }
    chara(c).chara.flags |= CHARAFLAG_NS;
    walkstep(chara(c));
    EXPECT_EQ(chara(c).chara.tmppc, 2u);
    EXPECT_EQ(chara(c).chara.x, 1);
    walkuntilstill(chara(c));
    EXPECT_EQ(chara(c).chara.y, 0);
    EXPECT_EQ(chara(c).chara.pc, 0u);
}

// Characters attached to a leader take its cell, facing, map, height and vertical speed and its
// visibility, hidden while it rides; moving the attached ones moves only them. Riding needs a
// character to ride and no carrier yet; getting off clears the carrier.
TEST_F(WalkTest, AttachedCharactersTakeTheLeadersPlaceAndVisibility)
{
    int l = addchara(5, 4, 16, -1);
    int f = addchara(1, 1, 16, -1);
    int o = addchara(2, 2, 16, -1);
    int boat = addchara(6, 6, 16, -1);
    chara(f).chara.leader = int16_t(l);
    CFCHARA &L = chara(l), &F = chara(f), &O = chara(o);
    L.chara.dir = 30;
    L.chara.map = 3;
    L.chara.z = 7;
    L.chara.vspeed = -3;
    F.chara.visible = 0;
    syncattached(L);
    EXPECT_EQ(F.chara.x, 5);
    EXPECT_EQ(F.chara.y, 4);
    EXPECT_EQ(F.chara.dir, 30);
    EXPECT_EQ(F.chara.map, 3);
    EXPECT_EQ(F.chara.z, 7);
    EXPECT_EQ(F.chara.vspeed, -3);
    EXPECT_EQ(F.chara.visible, 1);
    EXPECT_EQ(O.chara.x, 2);
    EXPECT_EQ(O.chara.dir, 0);
    moveattached(L, 2, -1);
    EXPECT_EQ(F.chara.x, 7);
    EXPECT_EQ(F.chara.y, 3);
    EXPECT_EQ(L.chara.x, 5);
    EXPECT_EQ(O.chara.x, 2);
    EXPECT_EQ(O.chara.y, 2);
    L.chara.map = 0;
    rideon(L, 40); // no such character
    EXPECT_EQ(L.chara.carrier, -1);
    rideon(L, boat);
    EXPECT_EQ(L.chara.carrier, boat);
    rideon(L, o); // already riding
    EXPECT_EQ(L.chara.carrier, boat);
    syncattached(L);
    EXPECT_EQ(F.chara.visible, 0);
    getoff(L);
    EXPECT_EQ(L.chara.carrier, -1);
    syncattached(L);
    EXPECT_EQ(F.chara.visible, 1);
    setvisible(L, 0);
    EXPECT_EQ(L.chara.visible, 0);
    EXPECT_EQ(F.chara.visible, 0);
    setvisible(L, 5);
    EXPECT_EQ(L.chara.visible, 1);
    EXPECT_EQ(F.chara.visible, 1);
}

// A character's picture: the carrier's walking picture and set while it rides one that has a
// walking picture, else the walking picture and set of the member it shows, else none.
TEST_F(WalkTest, ThePictureComesFromTheCarrierTheMemberOrNothing)
{
    const SFIELDHOOKS saved = fieldhooks;
    fieldhooks.memberpictures = [](int member) -> const SPICSET * {
        static SPICSET walking, nowalking;
        walking.walkpics.clear();
        walking.walkpics.add(SSRCIND{0, 7});
        nowalking.walkpics.clear();
        nowalking.walkpics.add(SSRCIND{1, 9});
        return member == 2 ? &walking : member == 5 ? &nowalking : nullptr;
    };
    const struct {
        bool rides;
        int16_t carrierkind, carrierpicture, member;
        int16_t want;
        int entries; // in the character's walking table afterwards
    } rows[] = {
        {true, 0, 4, 2, 4, 1},  {true, 1, 4, 2, 7, 1},   {true, 0, -1, 2, 7, 1}, {false, 0, 4, 2, 7, 1},
        {false, 0, 4, -1, -1, 0}, {false, 0, 4, 3, -1, 0}, {false, 0, 4, 5, -1, 1}, {true, 1, 4, -1, -1, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "rides " << r.rides << " carrier " << r.carrierkind << ":"
                                        << r.carrierpicture << " member " << r.member);
        field->mapinfo.charas.charas.clear();
        int c = addchara(3, 3, 16, -1);
        int boat = addchara(3, 3, 16, -1);
        chara(boat).pictures.walkpics.add(SSRCIND{r.carrierkind, r.carrierpicture});
        chara(c).pictures.walkpics.add(SSRCIND{0, 11});
        chara(c).pictures.walkpics.add(SSRCIND{2, 12});
        chara(c).chara.picture = 11;
        chara(c).chara.carrier = r.rides ? int16_t(boat) : int16_t(-1);
        chara(c).chara.member = r.member;
        updatepicture(chara(c));
        EXPECT_EQ(chara(c).chara.picture, r.want);
        EXPECT_EQ(chara(c).pictures.walkpics.count(), r.entries);
    }
    // A character that shows no member has no picture even where every member number asked for
    // would give one.
    fieldhooks.memberpictures = [](int) -> const SPICSET * {
        static SPICSET any;
        any.walkpics.clear();
        any.walkpics.add(SSRCIND{0, 7});
        return &any;
    };
    field->mapinfo.charas.charas.clear();
    int c = addchara(3, 3, 16, -1);
    chara(c).chara.picture = 11;
    chara(c).chara.member = -1;
    updatepicture(chara(c));
    EXPECT_EQ(chara(c).chara.picture, -1);
    EXPECT_EQ(chara(c).pictures.walkpics.count(), 0);
    fieldhooks = saved;
}

// The character block keeps its animation player field by field: the player taken from it
// holds each field in its own place, and put back it gives the same block.
TEST_F(WalkTest, TheAnimationPlayerComesFromAndGoesBackIntoTheBlock)
{
    SFCHLOAD_C k;
    k.picture = 3;
    k.oneshot = 4;
    k.basetime = 5;
    k.oneshottime = 6;
    k.loopcount = 7;
    k.baseframe = 8;
    k.oneshotframe = 9;
    k.actionmode = 10;
    k.actioncounter = 11;
    k.actionlength = 12;
    k.action = 13;
    k.blinkphase = 14;
    k.phasespeed = 15;
    k.zoom = 1.5;
    const SANIPLAYER p = playerof(k);
    EXPECT_EQ(p.base, 3);
    EXPECT_EQ(p.oneshot, 4);
    EXPECT_EQ(p.basetime, 5);
    EXPECT_EQ(p.oneshottime, 6);
    EXPECT_EQ(p.loopcount, 7);
    EXPECT_EQ(p.baseframe, 8);
    EXPECT_EQ(p.oneshotframe, 9);
    EXPECT_EQ(p.actionmode, 10);
    EXPECT_EQ(p.actioncounter, 11);
    EXPECT_EQ(p.actionlength, 12);
    EXPECT_EQ(p.action, 13);
    EXPECT_EQ(p.phase, 14);
    EXPECT_EQ(p.phasespeed, 15);
    EXPECT_EQ(p.zoom, 1.5);
    SFCHLOAD_C back;
    takeplayer(back, p);
    EXPECT_EQ(back, k);
}

// The field's list holds the global characters first, then the map's; each knows its own place.
TEST_F(WalkTest, EveryCharacterKnowsItsPlaceInTheList)
{
    for (int i = 0; i < 2; ++i) {
        CFCHARA g;
        g.chara.id = int16_t(100 + i);
        g.chara.tmpmvpat = -1;
        g.index = 77;
        fieldcharas.charas.push_back(g);
    }
    addchara(3, 3, 16, -1);
    addchara(4, 3, 16, -1);
    ASSERT_EQ(field->charas.size(), 4u);
    EXPECT_EQ(field->chara(0), &fieldcharas.charas[0]);
    EXPECT_EQ(field->chara(2), &field->mapinfo.charas.charas[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(field->chara(i)->index, i);
}
