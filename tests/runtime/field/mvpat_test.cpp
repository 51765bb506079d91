// The movement-pattern interpreter.
#include <algorithm>
#include <iterator>
#include <vector>

#include "fieldtest.h"
#include "core/base/numeric.h"
#include "runtime/host/picture.h"
#include "runtime/host/sound.h"
#include "tests/support/pictures.h"

using MvpatTest = FIELDTEST;

TEST_F(MvpatTest, PatternLoopsToItsStart)
{
    int c = addchara(1, 1, 16, pattern({9, 10}));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_DOWN);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
}

TEST_F(MvpatTest, FixedRequests)
{
    int c = addchara(1, 1, 16, pattern({8, 9, 10, 11, 12, 13, 14, 15}));
    const uint16_t expected[] = {2, 1, 4, 8, 10, 9, 6, 5};
    for (uint16_t e : expected)
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | e);
}

TEST_F(MvpatTest, TemporaryPatternGivesWayInTheSameCall)
{
    int c = addchara(1, 1, 16, pattern({10}));
    chara(c).chara.tmpmvpat = int16_t(pattern({8}));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_TEMPORARY | MOVE_LEFT);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_DOWN);
    EXPECT_EQ(chara(c).chara.tmpmvpat, -1);
}

TEST_F(MvpatTest, UnknownIdEndsTheCallAndMovesOn)
{
    int c = addchara(1, 1, 16, pattern({41, 9}));
    EXPECT_EQ(runmvpat(chara(c)), 0);
    EXPECT_EQ(chara(c).chara.pc, 2u);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
}

TEST_F(MvpatTest, SettersRunOnAndWaitHolds)
{
    // spd 8, anw -2, wait 30, r
    int c = addchara(1, 1, 0, pattern({19, 8, 22, 0xFFFE, 18, 30, 9}));
    EXPECT_EQ(runmvpat(chara(c)), 0);
    EXPECT_EQ(chara(c).chara.speed, 8);
    EXPECT_EQ(chara(c).chara.basetime, 16);
    EXPECT_EQ(chara(c).chara.wait, 30);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
}

TEST_F(MvpatTest, NoPatternNeverMoves)
{
    int c = addchara(1, 1, 16, -1);
    EXPECT_EQ(runmvpat(chara(c)), 0);
    int d = addchara(2, 2, 16, 40); // a number the table does not hold
    EXPECT_EQ(runmvpat(chara(d)), 0);
}

TEST_F(MvpatTest, EmptyOrNeverYieldingPatternReturns)
{
    int c = addchara(1, 1, 16, pattern({}));
    EXPECT_EQ(runmvpat(chara(c)), 0);
    int d = addchara(1, 2, 16, pattern({19, 4})); // spd 4 only
    EXPECT_EQ(runmvpat(chara(d)), 0);
    EXPECT_EQ(chara(d).chara.speed, 4);
}

TEST_F(MvpatTest, CutOperandEndsThePattern)
{
    SBUFFER code = mvcode({9, 19});
    code.adddata(7, 1); // spd with one byte of its operand
    int c = addchara(1, 1, 16, gamedb.mvpatterns.add(code));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
}

TEST_F(MvpatTest, DirectionCommands)
{
    SBUFFER code = mvcode({33});
    code.adddata(1, 1); // relative
    code.adddata(12, 1);
    code.adddata(16, 2); // fr
    code.adddata(17, 2); // bk
    int c = addchara(1, 1, 16, gamedb.mvpatterns.add(code));
    chara(c).chara.dir = 0;
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_DOWN);
    EXPECT_EQ(chara(c).chara.dir, 12);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_UP);
}

TEST_F(MvpatTest, KeysAndTheCheck)
{
    int c = addchara(1, 1, 16, pattern({0}));
    field->playerindex = int16_t(c);
    keystate[KEY_RIGHT] = 0x80;
    keystate[KEY_DOWN] = 0x80;
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    chara(c).chara.flags |= CHARAFLAG_DG;
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT | MOVE_DOWN);
    keystate.clear();
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_CHECK);
}

TEST_F(MvpatTest, WaitKeyHoldsForOneCall)
{
    int c = addchara(1, 1, 16, pattern({2, 9}));
    EXPECT_EQ(runmvpat(chara(c)), 0);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
}

TEST_F(MvpatTest, NegativeAnimationFrameCountsInSpeeds)
{
    // ani(-2), r: a negative frame byte stands for two speeds, as a negative anw does.
    SBUFFER code = mvcode({21});
    code.adddata(0xFE, 1);
    code.adddata(9, 2);
    int c = addchara(1, 1, 3, gamedb.mvpatterns.add(code));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    EXPECT_EQ(chara(c).chara.baseframe, 6);
}

TEST_F(MvpatTest, RelativeTurnMayBeNegative)
{
    // dire(+-12), fr: facing up, a quarter turn back faces left.
    SBUFFER code = mvcode({33});
    code.adddata(1, 1);
    code.adddata(0xF4, 1);
    code.adddata(16, 2);
    int c = addchara(1, 1, 16, gamedb.mvpatterns.add(code));
    chara(c).chara.dir = 36;
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_LEFT);
    EXPECT_EQ(chara(c).chara.dir, 24);
}

TEST_F(MvpatTest, FollowDiagonallyAndSettersRunOnTillTheOneShotEnds)
{
    // follow with dg takes both axes
    int p = addchara(5, 5, 16, -1);
    int a = addchara(1, 1, 16, pattern({6}));
    field->playerindex = int16_t(p);
    chara(a).chara.flags |= CHARAFLAG_DG;
    EXPECT_EQ(runmvpat(chara(a)), MOVE_NORMAL | MOVE_RIGHT | MOVE_DOWN);

    // spd 4, ans 10 times the speed, blink 0, evtime, blrgn {7, 8}, waitedan, r
    SBUFFER code = mvcode({19, 4, 20, 10});
    code.adddata(1, 1);
    code.adddata(40, 2);
    code.adddata(0, 2);
    code.adddata(34, 2);
    code.adddata(POSFLAG_TK | POSFLAG_OV, 1);
    code.adddata(35, 2);
    code.adddata(2, 2);
    code.adddata(7, 2);
    code.adddata(8, 2);
    code.adddata(39, 2);
    code.adddata(9, 2);
    int b = addchara(2, 2, 16, gamedb.mvpatterns.add(code));
    chara(b).chara.blinkphase = 77;
    chara(b).chara.oneshot = 3;
    EXPECT_EQ(runmvpat(chara(b)), 0);
    EXPECT_EQ(chara(b).chara.speed, 4);
    EXPECT_EQ(chara(b).pictures.walkspeed, 40);
    EXPECT_EQ(chara(b).chara.blinkphase, 0);
    EXPECT_EQ(chara(b).pos.flags, POSFLAG_TK | POSFLAG_OV);
    EXPECT_TRUE(chara(b).regions.contains(7));
    EXPECT_TRUE(chara(b).regions.contains(8));
    uint32_t held = chara(b).chara.pc;
    EXPECT_EQ(runmvpat(chara(b)), 0);
    EXPECT_EQ(chara(b).chara.pc, held);
    chara(b).chara.oneshot = -2;
    EXPECT_EQ(runmvpat(chara(b)), MOVE_NORMAL | MOVE_RIGHT);
}

// Each command that only sets something, with its operand width, runs on to the next command.
TEST_F(MvpatTest, EverySetterTakesItsOperandAndRunsOn)
{
    struct CASE {
        int id;
        int operand, width; // width 0: no operand
        uint16_t flagsbefore;
        int (*get)(const CFCHARA &);
        int expected;
    };
    const CASE cases[] = {
        {19, 6, 2, 0, [](const CFCHARA &c) { return int(c.chara.speed); }, 6},
        {23, 0xFFF4, 2, 0, [](const CFCHARA &c) { return int(c.chara.vspeed); }, -12},
        {24, 20, 2, 0, [](const CFCHARA &c) { return int(c.chara.z); }, 20},
        {25, 3, 2, 0, [](const CFCHARA &c) { return int(c.chara.gravity); }, 3},
        {26, 0, 0, 0, [](const CFCHARA &c) { return int(c.chara.visible); }, 0},
        {28, 1, 1, 0, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_NS); }, CHARAFLAG_NS},
        {28, 0, 1, CHARAFLAG_NS, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_NS); }, 0},
        {29, 1, 1, 0, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_DG); }, CHARAFLAG_DG},
        {29, 0, 1, CHARAFLAG_DG, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_DG); }, 0},
        {30, 1, 1, 0, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_AH); }, CHARAFLAG_AH},
        {30, 0, 1, CHARAFLAG_AH, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_AH); }, 0},
        {31, 1, 2, 0, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_AM); }, CHARAFLAG_AM},
        {31, 0, 2, CHARAFLAG_AM, [](const CFCHARA &c) { return int(c.chara.flags & CHARAFLAG_AM); }, 0},
        {38, 0, 0, 0, [](const CFCHARA &c) { return int(c.chara.loopcount); }, 0},
        {40, 5, 2, 0, [](const CFCHARA &c) { return int(c.chara.phasespeed); }, 5},
        {40, 5, 2, 0, [](const CFCHARA &c) { return int(c.chara.blinkphase); }, 77},
        {40, 0, 2, 0, [](const CFCHARA &c) { return int(c.chara.blinkphase); }, 0},
        {20, 10, 3, 0, [](const CFCHARA &c) { return int(c.pictures.walkspeed); }, 10}, // rate 10, flag 0
        {20, 10 | 1 << 16, 3, 0, [](const CFCHARA &c) { return int(c.pictures.walkspeed); }, 160}, // times speed 16
        {21, 5, 1, 0, [](const CFCHARA &c) { return int(c.chara.baseframe); }, 5},
        {21, 0, 1, 0, [](const CFCHARA &c) { return int(c.chara.baseframe); }, 0},
        {22, 7, 2, 0, [](const CFCHARA &c) { return int(c.chara.basetime); }, 7},
        {22, 0, 2, 0, [](const CFCHARA &c) { return int(c.chara.basetime); }, 0},
        {33, 30 << 8, 2, 0, [](const CFCHARA &c) { return int(c.chara.dir); }, 30}, // absolute
        {33, 47 << 8, 2, 0, [](const CFCHARA &c) { return int(c.chara.dir); }, 47},
        {33, 1 | 47 << 8, 2, 0, [](const CFCHARA &c) { return int(c.chara.dir); }, 4}, // 5 + 47
        // An absolute direction byte past 47, or below 0, is kept within the 48 steps.
        {33, 60 << 8, 2, 0, [](const CFCHARA &c) { return int(c.chara.dir); }, 12},
        {33, 0xFF << 8, 2, 0, [](const CFCHARA &c) { return int(c.chara.dir); }, 47},
        {34, 0, 1, 0, [](const CFCHARA &c) { return int(c.pos.flags); }, 0},
    };
    for (const auto &k : cases) {
        SBUFFER code = mvcode({k.id});
        if (k.width)
            code.adddata(uint32_t(k.operand), uint32_t(k.width));
        code.adddata(9, 2); // r
        int c = addchara(1, 1, 16, gamedb.mvpatterns.add(code));
        chara(c).chara.flags = k.flagsbefore;
        chara(c).chara.visible = 1;
        chara(c).chara.loopcount = 3;
        chara(c).chara.blinkphase = 77;
        chara(c).chara.baseframe = 9;
        chara(c).chara.basetime = 9;
        chara(c).chara.dir = 5;
        chara(c).pos.flags = POSFLAG_TK;
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT) << "id " << k.id;
        EXPECT_EQ(k.get(chara(c)), k.expected) << "id " << k.id << " operand " << k.operand;
    }
}

// A one-shot picture by its action kind: picture 0 plays like any other, a kind the set lacks
// plays nothing (and starting it gives 0, 1 when it plays).
TEST_F(MvpatTest, StartanPlaysThePictureOfTheKind)
{
    struct ROW {
        int16_t kind;
        int16_t oneshot;
    } rows[] = {{1, 0}, {2, 5}, {3, -2}};
    for (const ROW &row : rows) {
        int c = addchara(1, 1, 16, gamedb.mvpatterns.add(mvcode({36, row.kind, 2, 9})));
        chara(c).pictures.walkpics.add(SSRCIND{1, 0});
        chara(c).pictures.walkpics.add(SSRCIND{2, 5});
        chara(c).chara.oneshot = -2;
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT) << row.kind;
        EXPECT_EQ(chara(c).chara.oneshot, row.oneshot) << row.kind;
        if (row.oneshot >= 0) {
            EXPECT_EQ(chara(c).chara.loopcount, 2) << row.kind;
        }
        // Started straight away it tells whether the set has a picture of the kind.
        chara(c).chara.oneshot = -2;
        EXPECT_EQ(playanimation(chara(c), row.kind, 2), row.oneshot >= 0 ? 1 : 0) << row.kind;
        EXPECT_EQ(chara(c).chara.oneshot, row.oneshot) << row.kind;
    }
}

// waitstan holds while the one-shot's frame is below its picture's wait frame and goes on from the
// wait frame on; with no one-shot playing it goes on at once.
TEST_F(MvpatTest, WaitstanHoldsBelowTheWaitFrame)
{
    SPICTURE shot = oneframe({.width = 8, .height = 8});
    shot.waitframe = 3;
    piccategories[PIC_WALK].setpictures({shot});
    const struct {
        int16_t oneshot, frame;
        bool holds;
    } rows[] = {{0, 0, true}, {0, 2, true}, {0, 3, false}, {0, 4, false}, {-2, 0, false}, {-1, 0, false}};
    for (const auto &r : rows) {
        int c = addchara(1, 1, 16, pattern({37, 9}));
        chara(c).chara.oneshot = r.oneshot;
        chara(c).chara.oneshotframe = r.frame;
        EXPECT_EQ(runmvpat(chara(c)), r.holds ? 0 : MOVE_NORMAL | MOVE_RIGHT) << r.oneshot << " " << r.frame;
        EXPECT_EQ(chara(c).chara.pc, r.holds ? 0u : 4u) << r.oneshot << " " << r.frame;
    }
    piccategories.clear();
}

// rand without dg asks for one of the four plain directions only; with dg diagonals come too.
TEST_F(MvpatTest, RandOffersDiagonalsOnlyWithDg)
{
    setrandseed(7);
    int c = addchara(1, 1, 16, pattern({5}));
    const uint16_t plain[] = {MOVE_RIGHT, MOVE_LEFT, MOVE_DOWN, MOVE_UP};
    for (int i = 0; i < 64; ++i) {
        uint16_t r = uint16_t(runmvpat(chara(c)) & ~MOVE_NORMAL);
        EXPECT_NE(std::find(std::begin(plain), std::end(plain), r), std::end(plain)) << r;
    }
    chara(c).chara.flags |= CHARAFLAG_DG;
    int diagonals = 0;
    for (int i = 0; i < 64; ++i) {
        uint16_t r = uint16_t(runmvpat(chara(c)) & ~MOVE_NORMAL);
        bool horizontal = r & (MOVE_RIGHT | MOVE_LEFT), vertical = r & (MOVE_DOWN | MOVE_UP);
        EXPECT_TRUE(horizontal || vertical) << r;
        diagonals += horizontal && vertical;
    }
    EXPECT_GT(diagonals, 0);
}

// Without dg, follow and unfollow towards a player off both axes take one axis a call: the
// horizontal one half of the time, else the vertical one, never both.
TEST_F(MvpatTest, FollowWithoutDgTakesOneAxisAtRandom)
{
    setrandseed(3);
    int p = addchara(5, 5, 16, -1);
    int a = addchara(1, 1, 16, pattern({6}));
    int b = addchara(1, 1, 16, pattern({7}));
    field->playerindex = int16_t(p);
    const struct {
        int who;
        uint16_t horizontal, vertical;
    } rows[] = {{a, MOVE_RIGHT, MOVE_DOWN}, {b, MOVE_LEFT, MOVE_UP}};
    for (const auto &r : rows) {
        int horizontal = 0, vertical = 0;
        for (int i = 0; i < 64; ++i) {
            uint16_t got = uint16_t(runmvpat(chara(r.who)) & ~MOVE_NORMAL);
            EXPECT_TRUE(got == r.horizontal || got == r.vertical) << got;
            horizontal += got == r.horizontal;
            vertical += got == r.vertical;
        }
        EXPECT_GT(horizontal, 0) << r.who;
        EXPECT_GT(vertical, 0) << r.who;
    }
}

// Without dg and off both axes, follow and unfollow take the horizontal axis exactly when the
// call's draw of rand() is odd, else the vertical one: for a run of seeds the draw is made again
// from the same seed to know which it was.
TEST_F(MvpatTest, FollowTakesTheHorizontalAxisOnAnOddDraw)
{
    int p = addchara(5, 5, 16, -1);
    int a = addchara(1, 1, 16, pattern({6}));
    int b = addchara(1, 1, 16, pattern({7}));
    field->playerindex = int16_t(p);
    const struct {
        int who;
        uint16_t horizontal, vertical;
    } rows[] = {{a, MOVE_RIGHT, MOVE_DOWN}, {b, MOVE_LEFT, MOVE_UP}};
    for (const auto &r : rows) {
        int odd = 0;
        for (uint32_t seed = 1; seed <= 16; ++seed) {
            setrandseed(seed);
            const bool horizontal = randvalue() % 2 == 1;
            odd += horizontal;
            setrandseed(seed);
            chara(r.who).chara.pc = 0;
            EXPECT_EQ(runmvpat(chara(r.who)), MOVE_NORMAL | (horizontal ? r.horizontal : r.vertical))
                << r.who << " seed " << seed;
        }
        EXPECT_GT(odd, 0);
        EXPECT_LT(odd, 16);
    }
}

// unfollow, per axis: level with the player it takes a random side; exactly half way round a
// looping map it takes no move on that axis.
TEST_F(MvpatTest, UnfollowOnALevelAxisOrHalfWayRound)
{
    setrandseed(5);
    int p = addchara(1, 5, 16, -1);
    int a = addchara(1, 1, 16, pattern({7}));
    field->playerindex = int16_t(p);
    int sideways = 0, up = 0;
    for (int i = 0; i < 64; ++i) {
        uint16_t got = uint16_t(runmvpat(chara(a)) & ~MOVE_NORMAL);
        EXPECT_TRUE(got == MOVE_LEFT || got == MOVE_RIGHT || got == MOVE_UP) << got;
        sideways += got == MOVE_LEFT || got == MOVE_RIGHT;
        up += got == MOVE_UP;
    }
    EXPECT_GT(sideways, 0);
    EXPECT_GT(up, 0);
    field->mapinfo.edgeevents[SIDE_LEFT].index = -2;
    field->mapinfo.edgeevents[SIDE_RIGHT].index = -2;
    chara(a).chara.x = 6;
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(runmvpat(chara(a)) & ~MOVE_NORMAL, MOVE_UP);
}

// rand with dg asks for a plain direction half of the time and a diagonal the other half.
TEST_F(MvpatTest, RandWithDgIsDiagonalHalfOfTheTime)
{
    setrandseed(11);
    int c = addchara(1, 1, 16, pattern({5}));
    chara(c).chara.flags |= CHARAFLAG_DG;
    int diagonals = 0;
    const int calls = 600;
    for (int i = 0; i < calls; ++i) {
        uint16_t r = uint16_t(runmvpat(chara(c)) & ~MOVE_NORMAL);
        diagonals += (r & (MOVE_RIGHT | MOVE_LEFT)) && (r & (MOVE_DOWN | MOVE_UP));
    }
    EXPECT_GT(diagonals, calls * 2 / 5);
    EXPECT_LT(diagonals, calls * 3 / 5);
}

// follow, exactly half way round a looping map on one axis (level on the other): either way is as
// short, and it takes each of them at random.
TEST_F(MvpatTest, FollowHalfWayRoundTakesARandomSide)
{
    setrandseed(9);
    int p = addchara(1, 1, 16, -1);
    for (int side : {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM})
        field->mapinfo.edgeevents[side].index = -2;
    const struct {
        int x, y; // of the follower; the map is 10 x 8
        uint16_t one, other;
    } rows[] = {{6, 1, MOVE_RIGHT, MOVE_LEFT}, {1, 5, MOVE_DOWN, MOVE_UP}};
    for (const auto &r : rows) {
        int a = addchara(r.x, r.y, 16, pattern({6}));
        field->playerindex = int16_t(p);
        int one = 0, other = 0;
        for (int i = 0; i < 64; ++i) {
            uint16_t got = uint16_t(runmvpat(chara(a)) & ~MOVE_NORMAL);
            EXPECT_TRUE(got == r.one || got == r.other) << got;
            one += got == r.one;
            other += got == r.other;
        }
        EXPECT_GT(one, 0) << r.x << "," << r.y;
        EXPECT_GT(other, 0) << r.x << "," << r.y;
        chara(a).chara.visible = 0;
    }
}

// key and unkey by the direction keys held: right before left, down before up, the vertical
// part only without a horizontal one or with dg; unkey gives each key's reverse. Both return
// their marker even with no key held.
TEST_F(MvpatTest, KeyAndUnkeyBitsByTheKeysHeld)
{
    const struct {
        std::vector<int> keys;
        bool dg;
        uint16_t key, unkey;
    } rows[] = {
        {{}, false, 0, 0},
        {{KEY_RIGHT}, false, MOVE_RIGHT, MOVE_LEFT},
        {{KEY_LEFT}, false, MOVE_LEFT, MOVE_RIGHT},
        {{KEY_DOWN}, false, MOVE_DOWN, MOVE_UP},
        {{KEY_UP}, false, MOVE_UP, MOVE_DOWN},
        {{KEY_RIGHT, KEY_LEFT}, false, MOVE_RIGHT, MOVE_LEFT},
        {{KEY_RIGHT, KEY_LEFT}, true, MOVE_RIGHT, MOVE_LEFT},
        {{KEY_DOWN, KEY_UP}, false, MOVE_DOWN, MOVE_UP},
        {{KEY_RIGHT, KEY_DOWN}, false, MOVE_RIGHT, MOVE_LEFT},
        {{KEY_RIGHT, KEY_DOWN}, true, MOVE_RIGHT | MOVE_DOWN, MOVE_LEFT | MOVE_UP},
        {{KEY_LEFT, KEY_UP}, false, MOVE_LEFT, MOVE_RIGHT},
        {{KEY_LEFT, KEY_UP}, true, MOVE_LEFT | MOVE_UP, MOVE_RIGHT | MOVE_DOWN},
        {{KEY_LEFT, KEY_DOWN}, true, MOVE_LEFT | MOVE_DOWN, MOVE_RIGHT | MOVE_UP},
        {{KEY_UP}, true, MOVE_UP, MOVE_DOWN},
    };
    int k = addchara(1, 1, 16, pattern({0}));
    int u = addchara(2, 2, 16, pattern({1}));
    for (const auto &r : rows) {
        keystate.clear();
        for (int key : r.keys)
            keystate[key] = 0x80;
        for (int c : {k, u}) {
            chara(c).chara.flags = r.dg ? CHARAFLAG_DG : 0;
            EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | (c == k ? r.key : r.unkey))
                << (c == k ? "key" : "unkey") << ", " << r.keys.size() << " keys, dg " << r.dg;
        }
    }
}

// The check bit comes from key alone, for the player only, with no direction key held and the
// decide key held at its first press.
TEST_F(MvpatTest, TheCheckBitNeedsThePlayerTheDecidePressAndNoDirection)
{
    int p = addchara(1, 1, 16, pattern({0}));
    int o = addchara(2, 2, 16, pattern({0}));
    int u = addchara(3, 3, 16, pattern({1}));
    field->playerindex = int16_t(p);
    const struct {
        bool decide, first, right;
        int who;
        uint16_t expected;
    } rows[] = {
        {true, true, false, p, MOVE_CHECK},
        {true, false, false, p, 0},
        {false, true, false, p, 0},
        {true, true, true, p, MOVE_RIGHT},
        {true, true, false, o, 0},
        {true, true, false, u, 0},
    };
    for (const auto &r : rows) {
        keystate.clear();
        keystate[KEY_DECIDE] = r.decide ? 0x80 : 0;
        keystate[KEY_FIRSTPRESS] = r.first ? 1 : 0;
        keystate[KEY_RIGHT] = r.right ? 0x80 : 0;
        if (r.who == u) // unkey: the player too gets no check bit
            field->playerindex = int16_t(u);
        EXPECT_EQ(runmvpat(chara(r.who)), MOVE_NORMAL | r.expected)
            << r.who << " decide " << r.decide << " first " << r.first << " right " << r.right;
        field->playerindex = int16_t(p);
    }
}

// waitkey goes on at once while a direction key is held, waitnokey while none is; otherwise
// (and always for no) the call ends with 0 and the next call goes on with the next command.
TEST_F(MvpatTest, WaitKeyWaitNoKeyAndNoHoldOneCall)
{
    const struct {
        int command;
        int key; // -1 none held
        bool holds;
    } rows[] = {
        {2, -1, true},       {2, KEY_RIGHT, false}, {2, KEY_LEFT, false}, {2, KEY_DOWN, false},
        {2, KEY_UP, false},  {2, KEY_DECIDE, true}, {3, -1, false},       {3, KEY_RIGHT, true},
        {3, KEY_LEFT, true}, {3, KEY_DOWN, true},   {3, KEY_UP, true},    {3, KEY_DECIDE, false},
        {4, -1, true},       {4, KEY_RIGHT, true},
    };
    for (const auto &r : rows) {
        keystate.clear();
        if (r.key >= 0)
            keystate[r.key] = 0x80;
        int c = addchara(1, 1, 16, pattern({r.command, 10}));
        if (r.holds) {
            EXPECT_EQ(runmvpat(chara(c)), 0) << r.command << " key " << r.key;
            EXPECT_EQ(chara(c).chara.pc, 2u) << r.command << " key " << r.key;
        }
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_DOWN) << r.command << " key " << r.key;
        chara(c).chara.visible = 0;
    }
}

// fr and bk by the facing: the bits of dirx and diry, and their reverse.
TEST_F(MvpatTest, ForwardAndBackByTheFacing)
{
    const struct {
        uint8_t dir;
        uint16_t forward, back;
    } rows[] = {
        {0, MOVE_RIGHT, MOVE_LEFT},
        {1, MOVE_RIGHT | MOVE_DOWN, MOVE_LEFT | MOVE_UP},
        {6, MOVE_RIGHT | MOVE_DOWN, MOVE_LEFT | MOVE_UP},
        {12, MOVE_DOWN, MOVE_UP},
        {13, MOVE_LEFT | MOVE_DOWN, MOVE_RIGHT | MOVE_UP},
        {24, MOVE_LEFT, MOVE_RIGHT},
        {25, MOVE_LEFT | MOVE_UP, MOVE_RIGHT | MOVE_DOWN},
        {36, MOVE_UP, MOVE_DOWN},
        {37, MOVE_RIGHT | MOVE_UP, MOVE_LEFT | MOVE_DOWN},
        {47, MOVE_RIGHT | MOVE_UP, MOVE_LEFT | MOVE_DOWN},
    };
    for (const auto &r : rows) {
        int c = addchara(1, 1, 16, pattern({16, 17}));
        chara(c).chara.dir = r.dir;
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | r.forward) << int(r.dir);
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | r.back) << int(r.dir);
        chara(c).chara.visible = 0;
    }
}

// follow and unfollow with no player give their marker alone; a player level with the
// character on one axis makes follow take the other axis every time, and one on its cell
// gives no bit.
TEST_F(MvpatTest, FollowOnOneAxisOrWithNoPlayer)
{
    setrandseed(13);
    int a = addchara(1, 1, 16, pattern({6}));
    int b = addchara(1, 1, 16, pattern({7}));
    field->playerindex = -1;
    EXPECT_EQ(runmvpat(chara(a)), MOVE_NORMAL);
    EXPECT_EQ(runmvpat(chara(b)), MOVE_NORMAL);
    const struct {
        int x, y; // of the player; the follower stands at (3, 3)
        uint16_t follow, unfollow;
    } rows[] = {
        {6, 3, MOVE_RIGHT, MOVE_LEFT},
        {0, 3, MOVE_LEFT, MOVE_RIGHT},
        {3, 6, MOVE_DOWN, 0xFFFF},
        {3, 0, MOVE_UP, 0xFFFF},
        {3, 3, 0, 0xFFFF},
    };
    for (const auto &r : rows) {
        int p = addchara(r.x, r.y, 16, -1);
        int f = addchara(3, 3, 16, pattern({6}));
        int g = addchara(3, 3, 16, pattern({7}));
        field->playerindex = int16_t(p);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(runmvpat(chara(f)), MOVE_NORMAL | r.follow) << r.x << "," << r.y;
            if (r.unfollow != 0xFFFF) {
                EXPECT_EQ(runmvpat(chara(g)), MOVE_NORMAL | r.unfollow) << r.x << "," << r.y;
            }
        }
        for (int c : {p, f, g})
            chara(c).chara.visible = 0;
    }
}

// A sound command queues its sound once however often it runs.
TEST_F(MvpatTest, SoundIsQueuedOnce)
{
    soundqueue.clear();
    int c = addchara(1, 1, 16, pattern({27, 5, 27, 5, 27, 0, 9}));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    ASSERT_EQ(soundqueue.count(), 2);
    EXPECT_TRUE(soundqueue.contains(5));
    EXPECT_TRUE(soundqueue.contains(0));
    soundqueue.clear();
}

// A temporary pattern returns its own marker and counter; a pattern number the table lacks is
// cleared at once and the normal pattern answers in the same call.
TEST_F(MvpatTest, TemporaryPatternMarkerAndAMissingOne)
{
    int c = addchara(1, 1, 16, pattern({10}));
    chara(c).chara.tmpmvpat = int16_t(pattern({19, 3, 11}));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_TEMPORARY | MOVE_UP);
    EXPECT_EQ(chara(c).chara.tmppc, 6u);
    EXPECT_EQ(chara(c).chara.pc, 0u);
    EXPECT_EQ(chara(c).chara.speed, 3);
    chara(c).chara.tmpmvpat = 40;
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_DOWN);
    EXPECT_EQ(chara(c).chara.tmpmvpat, -1);
    EXPECT_EQ(chara(c).chara.tmppc, 0u);
}

// A character that rides moves by its carrier's flags: the carrier's dg lets the keys go
// diagonally, the rider's own does not.
TEST_F(MvpatTest, ARiderTakesItsCarriersFlags)
{
    const struct {
        bool rides;
        uint16_t own, carrier;
        uint16_t want;
    } rows[] = {
        {true, 0, CHARAFLAG_DG, MOVE_RIGHT | MOVE_DOWN},
        {true, CHARAFLAG_DG, 0, MOVE_RIGHT},
        {true, CHARAFLAG_DG, CHARAFLAG_DG, MOVE_RIGHT | MOVE_DOWN},
        {false, CHARAFLAG_DG, 0, MOVE_RIGHT | MOVE_DOWN},
        {false, 0, CHARAFLAG_DG, MOVE_RIGHT},
    };
    keystate[KEY_RIGHT] = 0x80;
    keystate[KEY_DOWN] = 0x80;
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "rides " << r.rides << " own " << r.own << " carrier " << r.carrier);
        field->mapinfo.charas.charas.clear();
        int c = addchara(1, 1, 16, pattern({0}));
        int boat = addchara(1, 1, 16, -1);
        chara(c).chara.flags = r.own;
        chara(boat).chara.flags = r.carrier;
        chara(c).chara.carrier = r.rides ? int16_t(boat) : int16_t(-1);
        EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | r.want);
    }
}
