// The field task's own step: play time, key events before the player's check, the parallel
// event, the music choice and the party's recorded position.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "fieldtest.h"
#include "platform/gldevice.h"
#include "runtime/battle/battle.h"
#include "runtime/field/fieldworld.h"
#include "runtime/host/fades.h"
#include "runtime/host/display.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/music.h"
#include "runtime/host/picture.h"
#include "runtime/host/texture.h"
#include "runtime/script/evworld.h"
#include "tests/support/goldenframe.h"
#include "tests/support/framedisplay.h"
#include "tests/support/pictures.h"

namespace {

// A stand-in interpreter: every event runs for two steps; the starts are logged.
struct STARTLOG {
    int index, character, actor;
};
std::vector<STARTLOG> starts;
int running = 0;
int chainmark = 0;

int fakestart(SEVRUNNER **chain, const SEVSCENE &, const SEVREF &ref, int16_t character, int16_t actor,
              const SCOST *)
{
    if (ref.kind < 0 || ref.index < 0)
        return 0;
    starts.push_back({ref.index, character, actor});
    *chain = reinterpret_cast<SEVRUNNER *>(&chainmark);
    running = 2;
    return 1;
}

int fakestep(SEVRUNNER **chain)
{
    if (!*chain)
        return 0;
    if (--running > 0)
        return 1;
    *chain = nullptr;
    return 0;
}

void fakedelete(SEVRUNNER *) {}

int recorded = 0;
void recordposition(int16_t, int16_t, int16_t, uint8_t) { ++recorded; }

} // namespace

class FieldTaskTest : public FIELDTEST {
protected:
    void SetUp() override
    {
        FIELDTEST::SetUp();
        starts.clear();
        eventinterpreter.startevent = fakestart;
        eventinterpreter.stepevent = fakestep;
        eventinterpreter.deleteevents = fakedelete;
        musicplayer = SMUSICPLAYER();
        recorded = 0;
    }
    void TearDown() override
    {
        field->evchain = nullptr;
        eventinterpreter = SEVENTINTERPRETER();
        musicplayer = SMUSICPLAYER();
        fieldhooks = SFIELDHOOKS();
        FIELDTEST::TearDown();
    }
    // The player at (3, 3), walking right, on a map whose cells give encounters at rate 30.
    int encounterwalker()
    {
        int p = addchara(3, 3, 64, pattern({9}));
        field->playerindex = int16_t(p);
        field->mapinfo.cells.get(0)->cell.encount = 30;
        return p;
    }
};

TEST_F(FieldTaskTest, PlayTimeStopsAt999Hours)
{
    gamestate.playtime = 359639999;
    field->pretick();
    EXPECT_EQ(gamestate.playtime, 359640000u);
    field->pretick();
    EXPECT_EQ(gamestate.playtime, 359640000u);
    gamestate.playtime = 0xFFFFFFF0u; // a damaged value never wraps round to count again
    field->pretick();
    EXPECT_EQ(gamestate.playtime, 0xFFFFFFF0u);
}

// A child's result that nothing took in the step it ended in is gone by the next step.
TEST_F(FieldTaskTest, ThePreTickDropsAResultNothingTook)
{
    field->resultpending = 1;
    field->childresult = 3;
    field->pretick();
    EXPECT_EQ(field->resultpending, 0);
}

TEST_F(FieldTaskTest, KeyEventTakesTheDecidePressBeforeTheCheck)
{
    int p = addchara(3, 3, 16, pattern({0}));
    int other = addchara(3, 2, 0, -1);
    chara(other).pos.flags = POSFLAG_TK;
    chara(other).event = SEVREF(0, 5);
    field->playerindex = int16_t(p);
    chara(p).chara.dir = 36;
    field->mapinfo.keyevents[0] = SEVREF(0, 9);
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    EXPECT_EQ(field->step(), 0);
    field->posttick();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 9);
    EXPECT_FALSE(keystate.firstpress());
}

TEST_F(FieldTaskTest, CheckStartsTheEventInFront)
{
    int p = addchara(3, 3, 16, pattern({0}));
    int other = addchara(3, 2, 0, -1);
    chara(other).pos.flags = POSFLAG_TK;
    chara(other).event = SEVREF(0, 5);
    chara(other).chara.dir = 0;
    field->playerindex = int16_t(p);
    chara(p).chara.dir = 36;
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    EXPECT_EQ(field->step(), 1);
    field->posttick();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 5);
    EXPECT_EQ(starts[0].character, other);
    EXPECT_EQ(chara(other).chara.dir, 12);
}

TEST_F(FieldTaskTest, ParallelEventRestartsEveryStep)
{
    field->mapinfo.frameevent = SEVREF(0, 3);
    field->posttick();
    field->posttick();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].index, 3);
    // A fresh context: no caller character and no actor.
    EXPECT_EQ(starts[1].character, -1);
    EXPECT_EQ(starts[1].actor, -1);
    EXPECT_EQ(field->evchain, nullptr);
}

TEST_F(FieldTaskTest, SecondFlagWordKeepsTheMapsMusicAndThePartysPlace)
{
    fieldhooks.recordposition = recordposition;
    int p = addchara(3, 3, 16, -1);
    field->playerindex = int16_t(p);
    field->mapinfo.settings.music[0] = SMUSICSET{5, -300};
    chara(p).chara.music = SMUSICSET{7, -900};
    field->posttick();
    EXPECT_EQ(musicplayer.requested, 7);
    EXPECT_EQ(musicplayer.requestedoffset, -900);
    EXPECT_GT(recorded, 0);
    recorded = 0;
    field->mapinfo.flags.set(1, 1);
    field->posttick();
    EXPECT_EQ(musicplayer.requested, 5);
    EXPECT_EQ(musicplayer.requestedoffset, -300);
    EXPECT_EQ(recorded, 0);
    // The field's own override still wins.
    field->musicfield = SMUSICSET{9, -100};
    field->posttick();
    EXPECT_EQ(musicplayer.requested, 9);
    EXPECT_EQ(musicplayer.requestedoffset, -100);
}

// The player's and then its vehicle's music override the map's: the number when it is not -2
// and the volume when it is below 1, each on its own.
TEST_F(FieldTaskTest, MusicAndVolumeOverrideEachOnItsOwn)
{
    int p = addchara(3, 3, 16, -1);
    int v = addchara(8, 8, 16, -1);
    field->playerindex = int16_t(p);
    struct CASE {
        SMUSICSET player, vehicle;
        int16_t music;
        int32_t volume;
    } cases[] = {
        {{-2, -1000}, {-2, 2}, 4, -1000}, // the volume alone
        {{6, 2}, {-2, 2}, 6, -300},       // the music alone
        {{6, 0}, {-2, 2}, 6, 0},          // 0 is a volume
        {{6, -100}, {-2, -700}, 6, -700}, // the vehicle's volume over the player's
        {{-2, 5}, {7, 1}, 7, -300},       // the vehicle's music, the map's volume
    };
    for (const CASE &c : cases) {
        field->mapinfo.settings.music[0] = SMUSICSET{4, -300};
        chara(p).chara.music = c.player;
        chara(v).chara.music = c.vehicle;
        chara(p).chara.carrier = int16_t(v);
        field->posttick();
        EXPECT_EQ(musicplayer.requested, c.music) << c.player.music << " " << c.vehicle.music;
        EXPECT_EQ(musicplayer.requestedoffset, c.volume) << c.player.music << " " << c.vehicle.music;
    }
}

TEST_F(FieldTaskTest, CellAnimationWrapsItsPhase)
{
    SMAPCELL *k = field->cellkind(1);
    k->pictures.add(20);
    k->pictures.add(21);
    k->pictures.add(22);
    k->cell.ans = 200;
    field->animate();
    EXPECT_EQ(k->cell.ani, 0);
    EXPECT_EQ(k->cell.anw, 200);
    field->animate();
    EXPECT_EQ(k->cell.ani, 1);
    EXPECT_EQ(k->cell.anw, 144);
    k->cell.ans = -600; // 144 - 600 = -456: two frames back, past the first
    field->animate();
    EXPECT_EQ(k->cell.ani, 2);
    EXPECT_EQ(k->cell.anw, 56);
}

// The frame moves only when the phase leaves 0 to 255: a frame outside the pictures (as an event
// may leave it) stays as it is while the phase stays within, from 0 up to 255; at 256 it moves on
// by one and is taken within the pictures.
TEST_F(FieldTaskTest, AFrameOutsideThePicturesStaysWhileThePhaseStaysWithin)
{
    SMAPCELL *k = field->cellkind(1);
    for (int16_t t : {20, 21, 22})
        k->pictures.add(t);
    const struct {
        int16_t ani, anw, ans;
        int16_t wantani, wantanw;
    } rows[] = {
        {-1, 0, 0, -1, 0}, {-1, 10, -10, -1, 0}, {5, 0, 0, 5, 0}, {-1, 200, 55, -1, 255},
        {-1, 200, 56, 0, 0}, {5, 255, 1, 0, 0},
    };
    for (const auto &r : rows) {
        k->cell.ani = r.ani;
        k->cell.anw = r.anw;
        k->cell.ans = r.ans;
        field->animate();
        EXPECT_EQ(k->cell.ani, r.wantani) << r.ani << " " << r.anw << "+" << r.ans;
        EXPECT_EQ(k->cell.anw, r.wantanw) << r.ani << " " << r.anw << "+" << r.ans;
    }
}

namespace {
int32_t lastchance = -1;
bool meet(int32_t chance)
{
    lastchance = chance;
    return true;
}
double halfrate(bool, bool) { return 0.5; }
bool nobodyacts() { return false; }
} // namespace

TEST_F(FieldTaskTest, CompletedStepRollsAnEncounter)
{
    fieldhooks.encounterstep = meet;
    fieldhooks.encounterrate = halfrate;
    lastchance = -1;
    int p = encounterwalker();
    field->mapinfo.encevent = SEVREF(0, 11);
    field->mapinfo.flags.set(0, 4);
    gamestate.flags.set(0, 4);
    walkstep(chara(p));
    walkstep(chara(p));
    EXPECT_EQ(lastchance, 17); // ceil(1000 / 30) = 34, times 0.5
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 11);
    EXPECT_EQ(starts[0].character, -1);
}

TEST_F(FieldTaskTest, EncountersNeedTheMapFlagAndNoBlocker)
{
    fieldhooks.encounterstep = meet;
    lastchance = -1;
    int p = encounterwalker();
    field->mapinfo.encevent = SEVREF(0, 11);
    walkstep(chara(p));
    walkstep(chara(p));
    EXPECT_EQ(lastchance, -1); // map flag 4 is clear
    // Every other bit of both words leaves the roll out too.
    field->mapinfo.flags.set(0, ~4);
    gamestate.flags.set(0, ~4);
    walkstep(chara(p));
    walkstep(chara(p));
    EXPECT_EQ(lastchance, -1);
    field->mapinfo.flags.set(0, 4);
    gamestate.flags.set(0, 4);
    chara(p).chara.noencounter = 1;
    walkstep(chara(p));
    walkstep(chara(p));
    EXPECT_EQ(lastchance, -1);
    EXPECT_TRUE(starts.empty());
}

TEST_F(FieldTaskTest, PartyDownStartsItsEvent)
{
    fieldhooks.partycanact = nobodyacts;
    int p = addchara(3, 3, 64, pattern({9}));
    field->playerindex = int16_t(p);
    field->mapinfo.flstevent = SEVREF(0, 13);
    walkstep(chara(p));
    walkstep(chara(p));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 13);
    EXPECT_EQ(starts[0].character, p);
}

TEST_F(FieldTaskTest, EventsReadTheFieldThroughTheWorldTable)
{
    installfieldworld();
    int p = addchara(4, 2, 16, -1);
    int boat = addchara(5, 2, 16, -1);
    field->playerindex = int16_t(p);
    field->mapnumber = 6;
    field->grid.setcell(4, 2, 0, 1);
    EXPECT_EQ(fieldmap(field.get()), 6);
    EXPECT_EQ(fieldscene(field.get()), field.get());
    EXPECT_EQ(evworld.charcount(field.get()), 2);
    int16_t id = -9, member = -9;
    EXPECT_TRUE(evworld.chara(field.get(), boat, &id, &member));
    EXPECT_EQ(id, chara(boat).chara.id);
    EXPECT_FALSE(evworld.chara(field.get(), 5, &id, &member));
    EXPECT_EQ(evworld.player(field.get()), p);
    EXPECT_EQ(evworld.riding(field.get()), 0);
    // Riding nothing, or a carrier index that names no character: no carrier, -1.
    EXPECT_EQ(evworld.carrier(field.get(), p), -1);
    chara(p).chara.carrier = 7;
    EXPECT_EQ(evworld.carrier(field.get(), p), -1);
    EXPECT_EQ(evworld.riding(field.get()), 0);
    chara(p).chara.carrier = -1;
    EXPECT_EQ(evworld.carrier(field.get(), 9), -1);
    rideon(chara(p), boat);
    EXPECT_EQ(evworld.riding(field.get()), 1);
    EXPECT_EQ(evworld.carrier(field.get(), p), boat);
    EXPECT_EQ(evworld.cellunderplayer(field.get()), 1);
    EXPECT_EQ(evworld.charamap(field.get(), 7), -6);
}

TEST_F(FieldTaskTest, ABattleChildPlaysItsOwnMusic)
{
    field->mapinfo.settings.music[0] = SMUSICSET{5, 0};
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, -1);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    CBATTLE *battle = field->attachchild(std::make_unique<CBATTLE>(field.get(), field.get(), param), CHILD_BATTLE);
    battle->music[0] = SMUSICSET{12, -200};
    field->posttick();
    EXPECT_EQ(musicplayer.requested, 12);
    EXPECT_EQ(musicplayer.requestedoffset, -200);
    EXPECT_EQ(musicplayer.requestedresume, 0); // a battle's music starts afresh
    // No music of its own (-2) leaves the field's; its volume still counts.
    battle->music[0] = SMUSICSET{-2, -400};
    field->posttick();
    EXPECT_EQ(musicplayer.requested, 5);
    EXPECT_EQ(musicplayer.requestedoffset, -400);
    field->deletechildren();
}

// The spotlight centres on the player's position (its height above the ground lifting it) and a
// circle transition starts from the corner of the player's cell, each with the game area's origin
// added once, wherever the view stands.
TEST_F(FieldTaskTest, SpotlightAndCircleFollowThePlayerOnTheScreen)
{
    if (!openheadlessgame(320, 240))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    ASSERT_EQ(screenrect, (SRECT{96, 136, 416, 376}));
    field->playerindex = int16_t(addchara(5, 4, 16, -1));
    chara(field->playerindex).chara.subx = 64; // a quarter of a cell into a step to the right
    struct VIEW {
        int x, y;
        int16_t z; // the player's height: a quarter pixel a unit above the ground
    };
    for (VIEW v : {VIEW{-16, -16, 40}, VIEW{64, 32, 40}, VIEW{-80, 48, 40}, VIEW{-16, -16, 80}}) {
        SCOPED_TRACE(std::to_string(v.x) + "," + std::to_string(v.y) + " height " + std::to_string(v.z));
        field->view.viewx = v.x;
        field->view.viewy = v.y;
        chara(field->playerindex).chara.z = v.z;
        // The spotlight: a hole of radius 20 around the player's position on the screen, its
        // height lifting it.
        const int sx = 96 + 5 * 32 + 16 - v.x, sy = 136 + 4 * 32 - v.z / 4 - v.y;
        field->view.spotradius = 20;
        field->view.spotcolour = 0x00FF00;
        displaydevice()->clear(0xFF000000u, true);
        field->draw();
        EXPECT_EQ(framepixel(sx, sy), 0u);
        EXPECT_NE(framepixel(sx + 25, sy), 0u);
        EXPECT_NE(framepixel(sx, sy - 25), 0u);
        EXPECT_EQ(framepixel(sx, sy - 15), 0u);
        EXPECT_NE(framepixel(sx, sy + 25), 0u);
        // Its edge on every side, close in and just beyond.
        for (auto [dx, dy] : {std::pair{18, 0}, std::pair{-18, 0}, std::pair{0, 18}, std::pair{0, -18}}) {
            EXPECT_EQ(framepixel(sx + dx, sy + dy), 0u) << dx << "," << dy;
            EXPECT_NE(framepixel(sx + dx * 22 / 18, sy + dy * 22 / 18), 0u) << dx << "," << dy;
        }
        // A circle transition one tenth in: radius 20 (a tenth of half the area's diagonal) about
        // the point a tenth of the way from the cell's corner to the area's centre.
        field->view.spotradius = -1;
        field->fadeset = STRANSITION();
        field->fadeset.kind = 7;
        field->fadeset.colour = 0x0000FF;
        field->fadeset.strength = 256;
        field->fadeset.duration = 100;
        field->fadestate = FADE_IN;
        field->counter = 11;
        const int cx = 96 + 5 * 32 - v.x, cy = 136 + 4 * 32 - v.y;
        const int mx = int(0.1 * 256 + 0.9 * cx), my = int(0.1 * 256 + 0.9 * cy);
        displaydevice()->clear(0xFF000000u, true);
        field->draw();
        EXPECT_NE(framepixel(mx, my), 0u);
        EXPECT_NE(framepixel(mx - 15, my), 0u);
        EXPECT_EQ(framepixel(mx + 25, my), 0u);
        EXPECT_EQ(framepixel(mx, my + 25), 0u);
        field->fadestate = FADE_NONE;
    }
    glyphcache.clear();
    picturecache.clear();
    releasedevice();
}

// What the player meets: checks, bumps, cells that start events, riding, following.
TEST_F(FieldTaskTest, CheckReachesOverACounter)
{
    int p = addchara(3, 3, 16, pattern({0}));
    int counter = addchara(3, 2, 0, -1);
    chara(counter).pos.flags = POSFLAG_TK;
    int clerk = addchara(3, 1, 0, -1);
    chara(clerk).pos.flags = POSFLAG_TK;
    chara(clerk).event = SEVREF(0, 6);
    field->playerindex = int16_t(p);
    chara(p).chara.dir = 36;
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    field->step();
    field->posttick();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 6);
    EXPECT_EQ(starts[0].character, clerk);
    EXPECT_EQ(chara(clerk).chara.dir, 12);
}

TEST_F(FieldTaskTest, CheckOnACellThatAllowsItStartsItsOwnEvent)
{
    field->mapinfo.cells.resize(3);
    field->mapinfo.cells.get(2)->pos.flags = POSFLAG_SR;
    field->mapinfo.cells.get(2)->event = SEVREF(0, 7);
    field->grid.setcell(3, 3, 0, 2);
    int p = addchara(3, 3, 16, pattern({0}));
    field->playerindex = int16_t(p);
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    field->step();
    field->posttick();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 7);
    EXPECT_EQ(starts[0].character, -1);
}

TEST_F(FieldTaskTest, SteppingOntoACellStartsItsEvent)
{
    field->mapinfo.cells.resize(3);
    field->mapinfo.cells.get(2)->pos.flags = POSFLAG_OV;
    field->mapinfo.cells.get(2)->event = SEVREF(0, 8);
    field->grid.setcell(4, 3, 0, 2);
    int p = addchara(3, 3, 128, pattern({9}));
    field->playerindex = int16_t(p);
    field->posttick();
    EXPECT_EQ(chara(p).chara.x, 4);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 8);
}

TEST_F(FieldTaskTest, AnAutoHitCharacterBumpingThePlayerStartsItsEvent)
{
    int p = addchara(3, 3, 16, -1);
    int a = addchara(4, 3, 16, pattern({8}));
    chara(a).chara.flags = CHARAFLAG_AH;
    chara(a).event = SEVREF(0, 4);
    chara(p).regions.add(9);
    field->playerindex = int16_t(p);
    walkstep(chara(a));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 4);
    EXPECT_EQ(starts[0].character, a);
    EXPECT_EQ(chara(p).chara.dir, 0);
    EXPECT_EQ(chara(a).chara.x, 4);
}

TEST_F(FieldTaskTest, BumpingACharacterHurriesIt)
{
    int p = addchara(3, 3, 16, pattern({9}));
    int a = addchara(4, 3, 16, -1);
    chara(a).chara.flags = CHARAFLAG_HS;
    chara(a).regions.add(9);
    field->playerindex = int16_t(p);
    walkstep(chara(p));
    EXPECT_EQ(chara(a).chara.hurried, 1);
    EXPECT_EQ(movespeed(chara(a)), 32);
}

TEST_F(FieldTaskTest, FollowAndUnfollowGoToAndFromThePlayer)
{
    int p = addchara(5, 1, 16, -1);
    int a = addchara(1, 1, 16, pattern({6}));
    int b = addchara(1, 1, 16, pattern({7}));
    field->playerindex = int16_t(p);
    EXPECT_EQ(runmvpat(chara(a), nullptr), MOVE_NORMAL | MOVE_RIGHT);
    EXPECT_EQ(runmvpat(chara(b), nullptr), MOVE_NORMAL | MOVE_LEFT);
}

TEST_F(FieldTaskTest, ClimbingAndJumping)
{
    field->mapinfo.cells.resize(3);
    field->mapinfo.cells.get(2)->pos.height = 40;
    field->grid.setcell(1, 1, 0, 2);
    int a = addchara(1, 1, 16, -1);
    walkstep(chara(a));
    EXPECT_EQ(chara(a).chara.z, 1);
    EXPECT_TRUE(airborne(chara(a)));
    int b = addchara(5, 5, 16, -1);
    chara(b).chara.vspeed = 64;
    chara(b).chara.gravity = 4;
    walkstep(chara(b));
    EXPECT_EQ(chara(b).chara.vspeed, 60);
    EXPECT_EQ(chara(b).chara.z, 3);
}

TEST_F(FieldTaskTest, CameraKeyFallsBackAndFollowersJoinTheirLeader)
{
    int a = addchara(4, 4, 16, -1);
    int b = addchara(0, 0, 16, -1);
    chara(b).chara.leader = int16_t(a);
    chara(b).chara.visible = 0;
    field->camerakey = 99;
    field->playerkey = -1;
    field->buildcharalist();
    EXPECT_EQ(field->cameraindex, 0);
    EXPECT_EQ(field->camerakey, chara(0).chara.id);
    EXPECT_EQ(field->playerindex, -1);
    field->refreshcharas();
    EXPECT_EQ(chara(b).chara.visible, 1);
    EXPECT_EQ(chara(b).chara.x, 4);
    EXPECT_EQ(chara(b).chara.y, 4);
}

TEST_F(FieldTaskTest, RidingOntoLandStartsTheCarrierOnlyWithTheSystemFlag)
{
    // Kind 1 (at 5,3) needs ability 5: the player has it, the boat does not.
    field->grid.setcell(5, 3, 0, 1);
    int p = addchara(4, 3, 16, pattern({9}));
    int boat = addchara(4, 3, 32, -1);
    chara(boat).event = SEVREF(0, 2);
    chara(p).moveregions.add(5);
    field->playerindex = int16_t(p);
    chara(p).chara.carrier = int16_t(boat);
    EXPECT_EQ(movespeed(chara(p)), 32);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    EXPECT_TRUE(starts.empty());
    // Every other bit of the system word starts nothing either.
    gamestate.flags.set(4, ~0x2000);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    EXPECT_TRUE(starts.empty());
    gamestate.flags.set(4, 0x2000);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 2);
    EXPECT_EQ(starts[0].character, boat);
}

TEST_F(FieldTaskTest, CheckWhileRidingStartsTheCarrier)
{
    int p = addchara(4, 3, 16, pattern({0}));
    int boat = addchara(4, 3, 32, -1);
    chara(boat).event = SEVREF(0, 2);
    field->playerindex = int16_t(p);
    chara(p).chara.carrier = int16_t(boat);
    keystate[KEY_DECIDE] = 0x80;
    keystate[KEY_FIRSTPRESS] = 1;
    walkstep(chara(p));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 2);
}

TEST_F(FieldTaskTest, AHlCellStartsOnArrivalAndWhileStandingThere)
{
    field->mapinfo.cells.get(1)->pos.flags = POSFLAG_HL;
    field->mapinfo.cells.get(1)->event = SEVREF(0, 3);
    field->grid.setcell(4, 3, 0, 1);
    int p = addchara(3, 3, 128, pattern({9}));
    field->playerindex = int16_t(p);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    ASSERT_EQ(starts.size(), 1u); // arriving
    field->evchain = nullptr;
    walkstep(chara(p));
    ASSERT_EQ(starts.size(), 2u); // standing there
    EXPECT_EQ(chara(p).chara.x, 4);
}

TEST_F(FieldTaskTest, AVcCellStartsOnlyWithTheSystemFlag)
{
    field->mapinfo.cells.get(1)->pos.flags = POSFLAG_VC;
    field->mapinfo.cells.get(1)->event = SEVREF(0, 3);
    field->grid.setcell(4, 3, 0, 1);
    int p = addchara(3, 3, 128, pattern({9, 8}));
    field->playerindex = int16_t(p);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    EXPECT_TRUE(starts.empty());
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 3);
    // Every other bit of the system word: the player passes, and nothing starts.
    gamestate.flags.set(4, ~0x2000);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    EXPECT_TRUE(starts.empty());
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 3);
    gamestate.flags.set(4, 0x2000);
    walkstep(chara(p));
    EXPECT_EQ(chara(p).chara.x, 4);
    EXPECT_EQ(starts.size(), 1u);
}

// The player walks right onto a cell (event 3) by every position flag, with and without the
// abilities it needs, the system flag and a carrier (event 2): where it ends and what starts.
TEST_F(FieldTaskTest, EachPositionFlagOnArrivalAndOnBumping)
{
    const struct {
        int flags;
        bool ability, sysflag, ride;
        int x, event;
    } cases[] = {
        {0, true, false, false, 4, -1},
        {POSFLAG_TK | POSFLAG_HT | POSFLAG_SR, true, false, false, 4, -1},
        {POSFLAG_OV, true, false, false, 4, 3},
        {POSFLAG_OV, true, false, true, 4, -1},
        {POSFLAG_OV | POSFLAG_AV, true, false, true, 4, 3},
        {POSFLAG_HL, true, false, false, 4, -1},
        {POSFLAG_HL, false, false, false, 4, 3},
        {POSFLAG_HL | POSFLAG_AV, false, false, true, 4, 3},
        {POSFLAG_HL, false, false, true, 3, -1},
        {POSFLAG_HL, false, true, true, 3, 2},
        {POSFLAG_VC, false, false, false, 4, -1},
        {POSFLAG_VC, false, true, false, 4, 3},
        {POSFLAG_VC, true, true, false, 4, -1},
        {0, false, false, false, 3, -1},
        {POSFLAG_HT, false, false, false, 3, 3},
        {POSFLAG_HT, false, false, true, 3, -1},
        {POSFLAG_HT | POSFLAG_AV, false, false, true, 3, 3},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(testing::Message() << t.flags << " " << t.ability << t.sysflag << t.ride);
        FIELDTEST::SetUp();
        starts.clear();
        field->mapinfo.cells.get(1)->pos.flags = uint8_t(t.flags);
        field->mapinfo.cells.get(1)->event = SEVREF(0, 3);
        field->grid.setcell(4, 3, 0, 1);
        if (t.sysflag)
            gamestate.flags.set(4, 0x2000);
        int p = addchara(3, 3, 128, pattern({9}));
        CFCHARA *mover = &chara(p);
        if (t.ride) {
            int boat = addchara(3, 3, 128, -1);
            chara(boat).event = SEVREF(0, 2);
            chara(p).chara.carrier = int16_t(boat);
            mover = &chara(boat);
        }
        field->playerindex = int16_t(p);
        if (t.ability)
            mover->moveregions.add(5);
        walkstep(chara(p));
        EXPECT_EQ(chara(p).chara.x, t.x);
        if (t.event < 0) {
            EXPECT_TRUE(starts.empty());
        } else {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].index, t.event);
        }
    }
}

TEST_F(FieldTaskTest, LeavingOverAnEdgeStartsThatSidesExit)
{
    const struct {
        int x, y, command, side;
    } cases[] = {{9, 3, 9, SIDE_RIGHT}, {0, 3, 8, SIDE_LEFT}, {3, 7, 10, SIDE_BOTTOM}, {3, 0, 11, SIDE_TOP}};
    for (const auto &t : cases) {
        FIELDTEST::SetUp(); // a fresh field for each side
        starts.clear();
        for (int s = 0; s < 4; ++s)
            field->mapinfo.edgeevents[s] = SEVREF(0, int16_t(20 + s));
        int p = addchara(t.x, t.y, 128, pattern({t.command}));
        field->playerindex = int16_t(p);
        walkstep(chara(p));
        ASSERT_EQ(starts.size(), 1u) << t.side;
        EXPECT_EQ(starts[0].index, 20 + t.side);
        EXPECT_EQ(starts[0].character, -1);
    }
}

// The chance handed to the roll is ceil(1000 / n) for the cell's encounter value n, times the
// party's rate, truncated; a chance below 1 (n not positive, or a rate that brings it under 1)
// rolls nothing.
TEST_F(FieldTaskTest, EncounterChanceByTheCellsValue)
{
    const struct {
        int n;
        bool half;
        int32_t chance; // -1: no roll
    } cases[] = {
        {1, false, 1000}, {2, false, 500},  {3, false, 334},  {30, false, 34},  {999, false, 2},
        {1000, false, 1}, {1001, false, 1}, {5000, false, 1}, {0, false, -1},   {-1, false, -1},
        {-30, false, -1}, {30, true, 17},   {500, true, 1},   {1000, true, -1},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.n);
        FIELDTEST::SetUp();
        starts.clear();
        fieldhooks = SFIELDHOOKS();
        fieldhooks.encounterstep = meet;
        if (t.half)
            fieldhooks.encounterrate = halfrate;
        lastchance = -1;
        int p = addchara(3, 3, 64, pattern({9}));
        field->playerindex = int16_t(p);
        field->mapinfo.cells.get(0)->cell.encount = int16_t(t.n);
        field->mapinfo.encevent = SEVREF(0, 11);
        field->mapinfo.flags.set(0, 4);
        gamestate.flags.set(0, 4);
        walkstep(chara(p));
        walkstep(chara(p));
        EXPECT_EQ(lastchance, t.chance);
        EXPECT_EQ(starts.size(), t.chance > 0 ? 1u : 0u);
    }
}

// Map flags 0x10 and 0x20 (in both the map's and the game's first flag word) pick the two
// selectors of the party's rate; another character on the cell blocks the roll.
TEST_F(FieldTaskTest, EncounterRateSelectorsAndACharacterOnTheCell)
{
    static bool first, second;
    static int calls;
    struct HOOK {
        static double rate(bool a, bool b)
        {
            first = a;
            second = b;
            ++calls;
            return 1.0;
        }
    };
    const struct {
        int32_t mapflags, gameflags;
        bool first, second;
    } cases[] = {
        {4, 4, false, false},
        {4 | 0x10, 4 | 0x10, true, false},
        {4 | 0x20, 4 | 0x20, false, true},
        {4 | 0x30, 4 | 0x30, true, true},
        {4 | 0x30, 4, false, false},
        {4, 4 | 0x30, false, false},
        // Every other bit of the word leaves the selectors alone.
        {0xCF, 0xCF, false, false},
        {0xCF | 0x10, 0xCF | 0x10, true, false},
        {0xCF | 0x20, 0xCF | 0x20, false, true},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.mapflags * 1000 + t.gameflags);
        FIELDTEST::SetUp();
        starts.clear();
        fieldhooks = SFIELDHOOKS();
        fieldhooks.encounterstep = meet;
        fieldhooks.encounterrate = HOOK::rate;
        first = second = true;
        calls = 0;
        lastchance = -1;
        int p = encounterwalker();
        field->mapinfo.flags.set(0, t.mapflags);
        gamestate.flags.set(0, t.gameflags);
        walkstep(chara(p));
        walkstep(chara(p));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(first, t.first);
        EXPECT_EQ(second, t.second);
        EXPECT_EQ(lastchance, 34);
    }
    // A character standing on the cell the player arrives on: no roll.
    FIELDTEST::SetUp();
    fieldhooks = SFIELDHOOKS();
    fieldhooks.encounterstep = meet;
    lastchance = -1;
    int p = encounterwalker();
    addchara(4, 3, 0, -1);
    field->mapinfo.flags.set(0, 4);
    gamestate.flags.set(0, 4);
    walkstep(chara(p));
    walkstep(chara(p));
    EXPECT_EQ(lastchance, -1);
}

// Only the side that is crossed counts, also from a corner column or row of the 10 x 8 map:
// with that side's exit alone set the player leaves and its event starts; with every other
// side's exit set instead it stays.
TEST_F(FieldTaskTest, OnlyTheCrossedSidesExitLetsThePlayerOut)
{
    const struct {
        int x, y, command, side;
    } cases[] = {
        {0, 7, 10, SIDE_BOTTOM}, {9, 7, 10, SIDE_BOTTOM}, {0, 0, 11, SIDE_TOP},  {9, 0, 11, SIDE_TOP},
        {9, 0, 9, SIDE_RIGHT},   {9, 7, 9, SIDE_RIGHT},   {0, 0, 8, SIDE_LEFT},  {0, 7, 8, SIDE_LEFT},
    };
    for (const auto &t : cases) {
        for (bool own : {true, false}) {
            SCOPED_TRACE(t.x * 100 + t.y * 10 + t.side + (own ? 1000 : 0));
            FIELDTEST::SetUp();
            starts.clear();
            for (int s = 0; s < 4; ++s)
                field->mapinfo.edgeevents[s] = (s == t.side) == own ? SEVREF(0, int16_t(20 + s)) : SEVREF();
            int p = addchara(t.x, t.y, 128, pattern({t.command}));
            field->playerindex = int16_t(p);
            walkstep(chara(p));
            if (own) {
                ASSERT_EQ(starts.size(), 1u);
                EXPECT_EQ(starts[0].index, 20 + t.side);
            } else {
                EXPECT_EQ(chara(p).chara.x, t.x);
                EXPECT_EQ(chara(p).chara.y, t.y);
                EXPECT_TRUE(starts.empty());
            }
        }
    }
}

// Buttons 4 to 10 (decide, cancel, the five extras) start key events 0 to 6, the map's own or,
// when the map leaves one unset, the game's; the first held button in that order wins, and only
// with a first press while the player stands still.
TEST_F(FieldTaskTest, EachKeyButtonStartsItsKeyEvent)
{
    const SEVREF saved[7] = {gamedb.keyevents[0], gamedb.keyevents[1], gamedb.keyevents[2], gamedb.keyevents[3],
                             gamedb.keyevents[4], gamedb.keyevents[5], gamedb.keyevents[6]};
    for (int k = 0; k < 7; ++k)
        gamedb.keyevents[k] = SEVREF(0, int16_t(50 + k));
    struct CASE {
        std::vector<int> buttons;
        bool firstpress, own, moving;
        int event; // -1: none starts
    };
    std::vector<CASE> cases;
    for (int k = 0; k < 7; ++k) {
        cases.push_back({{KEY_DECIDE + k}, true, true, false, 30 + k});
        cases.push_back({{KEY_DECIDE + k}, true, false, false, 50 + k});
    }
    cases.push_back({{KEY_EXTRA5, KEY_CANCEL}, true, true, false, 31});
    cases.push_back({{KEY_EXTRA2, KEY_EXTRA4}, true, true, false, 33});
    cases.push_back({{KEY_DECIDE}, false, true, false, -1});
    cases.push_back({{KEY_DECIDE}, true, true, true, -1});
    cases.push_back({{KEY_RIGHT}, true, true, false, -1});
    for (const auto &t : cases) {
        SCOPED_TRACE(t.buttons[0] * 1000 + t.own * 100 + t.firstpress * 10 + t.moving);
        FIELDTEST::SetUp();
        starts.clear();
        int p = addchara(3, 3, 16, -1);
        field->playerindex = int16_t(p);
        if (t.moving)
            chara(p).chara.subx = 32;
        for (int k = 0; k < 7; ++k)
            field->mapinfo.keyevents[k] = t.own ? SEVREF(0, int16_t(30 + k)) : SEVREF();
        for (int b : t.buttons)
            keystate[b] = 0x80;
        keystate[KEY_FIRSTPRESS] = t.firstpress;
        EXPECT_EQ(field->step(), t.event >= 0 ? 0 : 1);
        if (t.event < 0) {
            EXPECT_TRUE(starts.empty());
        } else {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].index, t.event);
            EXPECT_EQ(starts[0].character, p);
            EXPECT_FALSE(keystate.firstpress());
        }
    }
    for (int k = 0; k < 7; ++k)
        gamedb.keyevents[k] = saved[k];
}

namespace {
class ENDEDCHILD : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override {}
};
} // namespace

// When a child ends: a battle (7), a message or choice (9) and the other dialogs (10) leave
// their done value pending for the step; the battle and the camp menu (8) refresh the
// characters (a visible character without pictures then shows none).
TEST_F(FieldTaskTest, EachEndedChildKindHasItsAction)
{
    const struct {
        int kind;
        bool pending, refreshes;
    } cases[] = {{CHILD_BATTLE, true, true},  {CHILD_CAMP, false, true}, {CHILD_ASK, true, false},
                 {CHILD_DIALOG, true, false}, {6, false, false},         {11, false, false},
                 {12, false, false},          {13, false, false}};
    for (const auto &t : cases) {
        SCOPED_TRACE(t.kind);
        FIELDTEST::SetUp();
        int c = addchara(3, 3, 16, -1);
        chara(c).chara.picture = 5;
        ENDEDCHILD *child = field->attachchild(std::make_unique<ENDEDCHILD>(), t.kind);
        child->finish();
        field->resultpending = 0;
        field->childended();
        EXPECT_EQ(field->resultpending, t.pending ? 1 : 0);
        EXPECT_EQ(chara(c).chara.picture, t.refreshes ? -1 : 5);
        field->child.reset();
        field->childkind = 0;
    }
}

// The edge exits are tried from the crossed side on and the first that starts ends the test:
// when the right exit names an event that cannot start, a player that stands in the top row
// (not past the top) does not take the top exit, nor one in the bottom row the bottom exit.
TEST_F(FieldTaskTest, AnExitThatCannotStartPassesOnlyToSidesReallyCrossed)
{
    for (int y : {0, 7}) {
        SCOPED_TRACE(y);
        FIELDTEST::SetUp();
        starts.clear();
        field->mapinfo.edgeevents[SIDE_RIGHT] = SEVREF(0, -3); // an exit whose event does not start
        field->mapinfo.edgeevents[SIDE_BOTTOM] = SEVREF(0, 22);
        field->mapinfo.edgeevents[SIDE_TOP] = SEVREF(0, 23);
        int p = addchara(9, y, 128, pattern({9}));
        field->playerindex = int16_t(p);
        walkstep(chara(p));
        EXPECT_EQ(chara(p).chara.x, 10);
        EXPECT_TRUE(starts.empty());
    }
}

// The map-name balloon counts down to 0 and stays there.
TEST_F(FieldTaskTest, MapNameCounterStopsAtZero)
{
    field->balloon = 2;
    for (int want : {1, 0, 0}) {
        field->animate();
        EXPECT_EQ(field->balloon, want);
    }
}

// A player or camera key that names no character falls back to the first one from key 0 on; -1
// is no key at all.
TEST_F(FieldTaskTest, KeysFromZeroOnFallBackToTheFirstCharacter)
{
    addchara(4, 4, 16, -1);
    addchara(5, 4, 16, -1);
    chara(0).chara.id = 7;
    chara(1).chara.id = 8;
    const struct {
        int16_t key, wantindex, wantkey;
    } rows[] = {{8, 1, 8}, {0, 0, 7}, {1, 0, 7}, {-1, -1, -1}};
    for (const auto &r : rows) {
        field->camerakey = r.key;
        field->playerkey = r.key;
        field->buildcharalist();
        EXPECT_EQ(field->cameraindex, r.wantindex) << r.key;
        EXPECT_EQ(field->camerakey, r.wantkey) << r.key;
        EXPECT_EQ(field->playerindex, r.wantindex) << r.key;
        EXPECT_EQ(field->playerkey, r.wantkey) << r.key;
    }
}

// The list holds the global characters first, then the map's; each is told the field and its
// place in the list, and only the map's characters are told the current map as theirs.
TEST_F(FieldTaskTest, TheListNumbersEveryCharacterAndGivesTheMapsOnesTheMap)
{
    for (int i = 0; i < 2; ++i) {
        CFCHARA g;
        g.chara.id = int16_t(20 + i);
        g.chara.map = 5;
        fieldcharas.charas.push_back(g);
    }
    for (int i = 0; i < 2; ++i) {
        CFCHARA m;
        m.chara.id = int16_t(30 + i);
        m.chara.map = 6;
        field->mapinfo.charas.charas.push_back(m);
    }
    field->mapnumber = 3;
    field->buildcharalist();
    const struct {
        int16_t id, map;
    } rows[] = {{20, 5}, {21, 5}, {30, 3}, {31, 3}};
    ASSERT_EQ(field->charas.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const CFCHARA *c = field->charas[i];
        EXPECT_EQ(c->chara.id, rows[i].id) << i;
        EXPECT_EQ(c->index, int16_t(i)) << i;
        EXPECT_EQ(c->field, field.get()) << i;
        EXPECT_EQ(c->chara.map, rows[i].map) << i;
    }
}

// A requested music that is not the one playing goes into the music dictionary, music 0 too;
// the one playing does not.
TEST_F(FieldTaskTest, RequestedMusicGoesIntoTheDictionary)
{
    gamedb.datatypes.atgrow(16)->dictslot = 3;
    const struct {
        int16_t music, playing;
        bool recorded;
    } rows[] = {{0, 5, true}, {4, 5, true}, {5, 5, false}};
    for (const auto &r : rows) {
        gamestate.reset();
        field->mapinfo.settings.music[0] = SMUSICSET{r.music, 2};
        musicplayer.current = r.playing;
        field->posttick();
        EXPECT_EQ(gamestate.inzuk(16, r.music), r.recorded) << r.music;
    }
    gamedb.datatypes.clear();
}

// The characters walk in the post-tick only while the field has no child, no transition counter
// and is not done. A child that does not cover the field, a counter or the end still refresh the
// characters (a visible character without pictures then shows none); a covering child not even
// that. The music is requested, resuming, unless the field is done.
TEST_F(FieldTaskTest, CharactersWalkOnlyWithoutAChildACounterOrTheEnd)
{
    enum { NOTHING, COVERING, OPEN, COUNTER, DONE };
    const struct {
        int state;
        bool walks, refreshes, music;
    } rows[] = {{NOTHING, true, true, true},
                {COVERING, false, false, true},
                {OPEN, false, true, true},
                {COUNTER, false, true, true},
                {DONE, false, true, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.state);
        FIELDTEST::SetUp();
        musicplayer = SMUSICPLAYER();
        field->mapinfo.settings.music[0] = SMUSICSET{6, 0};
        int c = addchara(3, 3, 32, pattern({9}));
        chara(c).chara.picture = 5;
        if (r.state == COVERING || r.state == OPEN)
            field->attachchild(std::make_unique<ENDEDCHILD>(), CHILD_DIALOG)->coverparents = r.state == COVERING;
        if (r.state == COUNTER)
            field->counter = 3;
        if (r.state == DONE)
            field->finish();
        field->posttick();
        EXPECT_EQ(chara(c).chara.x, r.walks ? 4 : 3);
        EXPECT_EQ(chara(c).chara.picture, r.refreshes ? -1 : 5);
        EXPECT_EQ(musicplayer.requested, r.music ? 6 : -1);
        EXPECT_EQ(musicplayer.requestedresume, r.music ? 1 : 0);
        field->child.reset();
        field->childkind = 0;
    }
}

// The step after a possible transition: an event still running ends it (1) before any key event;
// one that ends lets the step go on; a queued event or an expired timer that starts ends it with
// 0 (call again) and leaves the decide press to the next step; else a key event gives 0, none 1.
TEST_F(FieldTaskTest, EventsQueuesAndTimersComeBeforeKeyEvents)
{
    const struct {
        const char *name;
        int running; // steps left of an event already on the chain, 0 none
        bool queued, timer, key;
        int result;
        std::vector<int> started;
    } rows[] = {
        {"an event still running", 5, false, false, true, 1, {}},
        {"an event that ends now", 1, false, false, true, 0, {9}},
        {"a queued event", 0, true, false, true, 0, {4}},
        {"an expired timer", 0, false, true, true, 0, {6}},
        {"a queued event and an expired timer", 0, true, true, true, 0, {4}},
        {"nothing but the key", 0, false, false, true, 0, {9}},
        {"nothing at all", 0, false, false, false, 1, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        FIELDTEST::SetUp();
        starts.clear();
        int p = addchara(3, 3, 16, -1);
        field->playerindex = int16_t(p);
        field->mapinfo.keyevents[0] = SEVREF(0, 9);
        if (r.running) {
            field->evchain = reinterpret_cast<SEVRUNNER *>(&chainmark);
            running = r.running;
        }
        if (r.queued)
            field->evqueue.push(SEVREF(0, 4), -1, -1, 0);
        if (r.timer) {
            STIMER t;
            t.id = 1;
            t.time = 0;
            t.eventkind = 0;
            t.eventindex = 6;
            field->timers.setoradd(t);
        }
        keystate.clear();
        if (r.key) {
            keystate[KEY_DECIDE] = 0x80;
            keystate[KEY_FIRSTPRESS] = 1;
        }
        EXPECT_EQ(field->step(), r.result);
        std::vector<int> got;
        for (const STARTLOG &s : starts)
            got.push_back(s.index);
        EXPECT_EQ(got, r.started);
        field->evchain = nullptr;
    }
}

// The step: a transition still held is let go when no event runs, and the step goes on in the
// same tick; while a visible character of the current map has forced moves left, the step ends
// there, before any key event.
TEST_F(FieldTaskTest, AHeldTransitionAndForcedMovesComeBeforeKeyEvents)
{
    const struct {
        uint8_t fade;
        int16_t forcex, forcey;
        bool visible;
        int16_t map;
        int result;
        uint8_t fadeafter;
        bool keyevent;
    } rows[] = {
        {FADE_HELD, 0, 0, true, 0, 0, FADE_NONE, false}, {FADE_NONE, 1, 0, true, 0, 1, FADE_NONE, false},
        {FADE_NONE, 0, -2, true, 0, 1, FADE_NONE, false}, {FADE_NONE, 1, 0, false, 0, 0, FADE_NONE, true},
        {FADE_NONE, 1, 0, true, 1, 0, FADE_NONE, true},   {FADE_NONE, 0, 0, true, 0, 0, FADE_NONE, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.fade) << " " << r.forcex << "," << r.forcey << " visible "
                                        << r.visible << " map " << r.map);
        FIELDTEST::SetUp();
        starts.clear();
        int p = addchara(3, 3, 16, -1);
        int other = addchara(5, 5, 16, -1);
        field->playerindex = int16_t(p);
        field->mapinfo.keyevents[0] = SEVREF(0, 9);
        chara(other).forcex = r.forcex;
        chara(other).forcey = r.forcey;
        chara(other).chara.visible = r.visible ? 1 : 0;
        chara(other).chara.map = r.map;
        field->fadestate = r.fade;
        keystate[KEY_DECIDE] = 0x80;
        keystate[KEY_FIRSTPRESS] = 1;
        EXPECT_EQ(field->step(), r.result);
        EXPECT_EQ(field->fadestate, r.fadeafter);
        EXPECT_EQ(starts.size(), r.keyevent ? 1u : 0u);
        field->evchain = nullptr;
    }
    // While an event runs the held transition stays.
    FIELDTEST::SetUp();
    field->fadestate = FADE_HELD;
    field->evchain = reinterpret_cast<SEVRUNNER *>(&chainmark);
    running = 5;
    field->step();
    EXPECT_EQ(field->fadestate, FADE_HELD);
    field->evchain = nullptr;
}

// A follower shows while its leader shows and rides nothing, placed on the leader's cell when it
// was hidden; it hides otherwise. Only a visible character of the current map takes its walking
// picture again.
TEST_F(FieldTaskTest, FollowersShowWithTheirLeaderAndPicturesRefreshOnTheMap)
{
    const struct {
        bool leadervisible, leaderrides, followervisible;
        bool visible;
        int16_t x;
    } rows[] = {
        {true, false, false, true, 4}, {true, false, true, true, 1},   {false, false, true, false, 1},
        {true, true, true, false, 1},  {false, false, false, false, 1}, {true, true, false, false, 1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.leadervisible << r.leaderrides << r.followervisible);
        FIELDTEST::SetUp();
        int l = addchara(4, 4, 16, -1);
        int f = addchara(1, 1, 16, -1);
        int boat = addchara(6, 6, 16, -1);
        chara(l).chara.visible = r.leadervisible ? 1 : 0;
        if (r.leaderrides)
            chara(l).chara.carrier = int16_t(boat);
        chara(f).chara.leader = int16_t(l);
        chara(f).chara.visible = r.followervisible ? 1 : 0;
        field->refreshcharas();
        EXPECT_EQ(chara(f).chara.visible, r.visible ? 1 : 0);
        EXPECT_EQ(chara(f).chara.x, r.x);
        EXPECT_EQ(chara(f).chara.y, r.x);
    }
    const struct {
        bool visible;
        int16_t map;
        int16_t picture;
    } pictures[] = {{true, 0, 7}, {false, 0, 5}, {true, 1, 5}};
    for (const auto &r : pictures) {
        FIELDTEST::SetUp();
        int c = addchara(2, 2, 16, -1);
        SSRCIND e;
        e.key = 0;
        e.value = 7;
        chara(c).pictures.walkpics.add(e);
        chara(c).chara.picture = 5;
        chara(c).chara.visible = r.visible ? 1 : 0;
        chara(c).chara.map = r.map;
        field->refreshcharas();
        EXPECT_EQ(chara(c).chara.picture, r.picture) << r.visible << " map " << r.map;
    }
}

// A completed player step runs the party's per-step condition work with the cell kind arrived
// on; the conditions' field effects run only while map flag 2 is set in both flag words and the
// mover (the carrier while riding) does not block them.
TEST_F(FieldTaskTest, PerStepConditionsRunWithTheCellAndTheirEffectsByFlagAndBlocker)
{
    static int calls, kind;
    static bool effects;
    struct HOOK {
        static void step(CFIELD *, int cellkind, bool withfx)
        {
            ++calls;
            kind = cellkind;
            effects = withfx;
        }
    };
    const struct {
        int32_t mapflags, gameflags;
        uint8_t ownblock;
        bool rides;
        uint8_t carrierblock;
        bool ontokind1;
        bool effects;
    } rows[] = {
        {2, 2, 0, false, 0, false, true}, {2, 2, 0, false, 0, true, true}, {0, 2, 0, false, 0, false, false},
        {2, 0, 0, false, 0, false, false}, {2, 2, 1, false, 0, false, false}, {2, 2, 0, true, 1, false, false},
        {2, 2, 1, true, 0, false, true},  {6, 3, 0, false, 0, false, true}, {1, 1, 0, false, 0, false, false},
        {5, 7, 0, false, 0, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.mapflags << " " << r.gameflags << " block " << int(r.ownblock) << " rides "
                                        << r.rides << " carrier block " << int(r.carrierblock));
        FIELDTEST::SetUp();
        fieldhooks = SFIELDHOOKS();
        fieldhooks.conditionstep = HOOK::step;
        calls = 0;
        kind = -9;
        effects = !r.effects;
        int p = addchara(3, 3, 64, pattern({9}));
        int boat = addchara(3, 3, 64, -1);
        chara(boat).chara.visible = 0;
        field->playerindex = int16_t(p);
        chara(p).chara.nostepeffects = r.ownblock;
        chara(boat).chara.nostepeffects = r.carrierblock;
        if (r.rides)
            chara(p).chara.carrier = int16_t(boat);
        if (r.ontokind1) {
            field->grid.setcell(4, 3, 0, 1);
            chara(p).moveregions.add(5);
        }
        if (r.mapflags)
            field->mapinfo.flags.set(0, r.mapflags);
        gamestate.flags.set(0, r.gameflags);
        walkstep(chara(p));
        walkstep(chara(p));
        EXPECT_EQ(chara(p).chara.x, 4);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(kind, r.ontokind1 ? 1 : 0);
        EXPECT_EQ(effects, r.effects);
    }
}

// What the field tells the events: the won, lost and escape events of the map (the game's where
// the map leaves one unset, none for any other outcome); the map-name count, a negative one the
// game's; a view an event places frees the camera and keeps to the map's limits (a map narrower
// than the screen and closed on both sides is centred); the map's own transitions and whether its
// second flag word is set.
TEST_F(FieldTaskTest, OutcomeEventsMapNamePlacedViewAndTransitions)
{
    installfieldworld();
    SEVREF saved[8];
    for (int i = 0; i < 8; i++)
        saved[i] = gamedb.generalevents[i];
    gamedb.generalevents[CFIELD::DEFAULT_WON] = SEVREF(0, 40);
    gamedb.generalevents[CFIELD::DEFAULT_LOST] = SEVREF(0, 41);
    gamedb.generalevents[CFIELD::DEFAULT_ESCAPE] = SEVREF(0, 42);
    field->mapinfo.wonevent = SEVREF(1, 3);
    field->mapinfo.escevent = SEVREF(1, 5);
    const struct {
        int outcome;
        SEVREF event;
    } rows[] = {{1, SEVREF(1, 3)}, {2, SEVREF(0, 41)}, {3, SEVREF(1, 5)}, {0, SEVREF()}, {4, SEVREF()}};
    for (const auto &r : rows)
        EXPECT_EQ(evworld.outcomeevent(field.get(), r.outcome), r.event) << r.outcome;
    for (int i = 0; i < 8; i++)
        gamedb.generalevents[i] = saved[i];

    const int16_t savedtimes = gamedb.base.mapnametimes[0];
    gamedb.base.mapnametimes[0] = 90;
    const std::pair<int16_t, int16_t> counts[] = {{-1, 90}, {-5, 90}, {0, 0}, {25, 25}};
    for (auto [count, want] : counts) {
        evworld.showmapname(field.get(), count);
        EXPECT_EQ(field->balloon, want) << count;
    }
    gamedb.base.mapnametimes[0] = savedtimes;

    addchara(3, 3, 16, -1);
    field->cameraindex = 0;
    evworld.placeview(field.get(), 5000, -5000);
    EXPECT_EQ(field->cameraindex, -1);
    EXPECT_EQ(field->view.viewx, ((0 + 10 - 20) * 32) / 2 - 16);
    EXPECT_EQ(field->view.viewy, ((0 + 8 - 15) * 32) / 2 - 16);
    field->cameraindex = 0;
    evworld.freecamera(field.get());
    EXPECT_EQ(field->cameraindex, -1);

    field->mapinfo.settings.battlefadeout.kind = 3;
    field->mapinfo.settings.battlefadein.kind = 4;
    for (int32_t word : {0, 2}) {
        field->mapinfo.flags.set(1, word);
        SFADEMAP map;
        ASSERT_TRUE(evworld.fademap(field.get(), &map));
        EXPECT_EQ(map.alternate, word != 0);
        EXPECT_EQ(map.fadeout.kind, 3);
        EXPECT_EQ(map.fadein.kind, 4);
    }
}

// Every kind with pictures animates on its own, one with a single picture too (its phase runs,
// its frame stays 0); a kind without pictures keeps its phase.
TEST_F(FieldTaskTest, EachKindWithPicturesAnimatesOnItsOwn)
{
    SMAPCELL *one = field->cellkind(0);
    SMAPCELL *two = field->cellkind(1);
    one->pictures.add(20);
    one->cell.ans = 100;
    two->pictures.add(20);
    two->pictures.add(21);
    two->cell.ans = 256;
    const struct {
        int16_t oneanw, twoani;
    } steps[] = {{100, 1}, {200, 0}, {44, 1}};
    for (const auto &s : steps) {
        field->animate();
        EXPECT_EQ(one->cell.anw, s.oneanw);
        EXPECT_EQ(one->cell.ani, 0);
        EXPECT_EQ(two->cell.ani, s.twoani);
        EXPECT_EQ(two->cell.anw, 0);
    }
    one->pictures.clear();
    field->animate();
    EXPECT_EQ(one->cell.anw, 44);
}

// Only buttons 4 to 10 have key events: the buttons after them (escape and the function keys)
// start nothing, though the map and the game name other events.
TEST_F(FieldTaskTest, ButtonsPastTheSeventhKeyEventStartNothing)
{
    const SEVREF saved = gamedb.battlestartevent;
    gamedb.battlestartevent = SEVREF(0, 61);
    for (int button = KEY_ESC; button < KEY_BUTTONS; ++button) {
        FIELDTEST::SetUp();
        starts.clear();
        int p = addchara(3, 3, 16, -1);
        field->playerindex = int16_t(p);
        field->mapinfo.loadevent = SEVREF(0, 60);
        keystate[button] = 0x80;
        keystate[KEY_FIRSTPRESS] = 1;
        EXPECT_EQ(field->step(), 1) << button;
        EXPECT_TRUE(starts.empty()) << button;
        EXPECT_TRUE(keystate.firstpress()) << button;
        keystate.clear();
    }
    gamedb.battlestartevent = saved;
}

// A pattern's event command starts its event with the character as the triggering one and steps
// it once at once, then the pattern goes on; while an event runs it starts nothing.
TEST_F(FieldTaskTest, APatternsEventCommandStartsAndStepsItsEvent)
{
    SBUFFER code = mvcode({32});
    SEVREF(0, 6).write(code);
    code.adddata(9, 2); // r
    int c = addchara(3, 3, 16, gamedb.mvpatterns.add(code));
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].index, 6);
    EXPECT_EQ(starts[0].character, c);
    EXPECT_EQ(running, 1); // stepped once of its two steps
    EXPECT_NE(field->evchain, nullptr);
    EXPECT_EQ(runmvpat(chara(c)), MOVE_NORMAL | MOVE_RIGHT);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(running, 1);
}

// The field's view clamp, as a scroll asks for it, clamps both axes: on the 10 x 8 map, narrower
// and lower than the 640 x 480 screen (20 x 15 cells) with no side open, the view is centred on
// the map, x = ((0 + 10 - 20) x 32) / 2 - 16 and y = ((0 + 8 - 15) x 32) / 2 - 16, wherever it was.
TEST_F(FieldTaskTest, TheViewClampClampsBothAxes)
{
    for (int32_t from : {300, -300}) {
        field->view.viewx = from;
        field->view.viewy = from;
        field->clampview();
        EXPECT_EQ(field->view.viewx, ((0 + 10 - 20) * 32) / 2 - 16) << from;
        EXPECT_EQ(field->view.viewy, ((0 + 8 - 15) * 32) / 2 - 16) << from;
    }
}

// After each walk step the view keeps the camera character within the map's margins: the first
// two bend the horizontal view, the last two the vertical one.
TEST_F(FieldTaskTest, ThePostTickKeepsTheCameraWithinTheMapsMargins)
{
    field->grid = CMAP(60, 40, 1, 0);
    int c = addchara(30, 20, 0, -1);
    field->cameraindex = int16_t(c);
    const int32_t margins[4] = {50, 60, 20, 30};
    std::copy(std::begin(margins), std::end(margins), field->mapinfo.settings.scrollbend);
    // Centred, the view would stand at 30 x 32 - 320 = 640 and 20 x 32 - 240 = 400.
    const struct {
        int32_t viewx, viewy, wantx, wanty;
    } rows[] = {
        {300, 300, 640 - 50, 400 - 20}, {1000, 600, 640 + 60, 400 + 30}, {620, 410, 620, 410},
        {589, 379, 590, 380},           {701, 431, 700, 430},             {590, 430, 590, 430},
    };
    for (const auto &r : rows) {
        field->view.viewx = r.viewx;
        field->view.viewy = r.viewy;
        field->posttick();
        EXPECT_EQ(field->view.viewx, r.wantx) << r.viewx;
        EXPECT_EQ(field->view.viewy, r.wanty) << r.viewy;
    }
}

// A character whose event the player starts, by checking it or by bumping into it when it has
// ht, turns to face the player unless it has nd; a checked one also stops between cells.
TEST_F(FieldTaskTest, AStartedCharacterTurnsToThePlayerUnlessNd)
{
    const struct {
        bool check, nd;
        uint8_t wantdir;
    } rows[] = {{true, false, 12}, {true, true, 0}, {false, false, 24}, {false, true, 30}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << (r.check ? "check" : "bump") << " nd " << r.nd);
        FIELDTEST::SetUp();
        starts.clear();
        int p = addchara(3, 3, 16, pattern({r.check ? 0 : 9}));
        int t = r.check ? addchara(3, 2, 0, -1) : addchara(4, 3, 0, -1);
        field->playerindex = int16_t(p);
        chara(p).chara.dir = 36;
        chara(t).pos.flags = r.check ? POSFLAG_TK : POSFLAG_HT;
        chara(t).regions.add(9); // the player cannot enter it
        chara(t).event = SEVREF(0, 5);
        chara(t).chara.dir = r.check ? 0 : 30;
        chara(t).chara.flags = r.nd ? CHARAFLAG_ND : 0;
        chara(t).chara.subx = 40;
        keystate.clear();
        if (r.check) {
            keystate[KEY_DECIDE] = 0x80;
            keystate[KEY_FIRSTPRESS] = 1;
        }
        walkstep(chara(p));
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].index, 5);
        EXPECT_EQ(starts[0].character, t);
        EXPECT_EQ(chara(t).chara.dir, r.wantdir);
        if (r.check && !r.nd) {
            EXPECT_EQ(chara(t).chara.subx, 0);
        }
        field->evchain = nullptr;
    }
}

// The field's animation moves the pictures of the visible characters of the current map only.
TEST_F(FieldTaskTest, OnlyVisibleCharactersOfTheMapAnimate)
{
    piccategories[PIC_WALK].setpictures({oneframe({.width = 8, .height = 8, .duration = 10000})});
    const struct {
        bool visible;
        int16_t map;
        int16_t want;
    } rows[] = {{true, 0, 103}, {false, 0, 100}, {true, 1, 100}, {true, -1, 100}};
    std::vector<int> made;
    for (size_t i = 0; i < std::size(rows); ++i)
        made.push_back(addchara(3, 3, 16, -1));
    for (size_t i = 0; i < made.size(); ++i) {
        CFCHARA &k = chara(made[i]);
        k.chara.visible = rows[i].visible ? 1 : 0;
        k.chara.map = rows[i].map;
        k.chara.picture = 0;
        k.chara.oneshot = -2;
        k.chara.basetime = 100;
        k.pictures.walkspeed = 3;
    }
    field->animate();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(chara(made[i]).chara.basetime, rows[i].want) << i;
    piccategories.clear();
}

// A refresh gives a character that shows a party position the member at that position and the
// member's picture; one that shows no position (-1) keeps its member. Position 0 is the leader.
TEST_F(FieldTaskTest, ARefreshShowsTheMemberAtEachPartyPosition)
{
    fieldhooks.walker = [](int position) -> int16_t { return position == 0 ? 4 : position == 1 ? 6 : -1; };
    fieldhooks.memberpictures = [](int member) -> const SPICSET * {
        static SPICSET four, six;
        four.walkpics.clear();
        four.walkpics.add(SSRCIND{0, 14});
        six.walkpics.clear();
        six.walkpics.add(SSRCIND{0, 16});
        return member == 4 ? &four : member == 6 ? &six : nullptr;
    };
    const struct {
        int16_t position, member, picture;
    } rows[] = {{0, 4, 14}, {1, 6, 16}, {2, -1, -1}, {-1, 9, 5}};
    std::vector<int> made;
    for (size_t i = 0; i < std::size(rows); ++i)
        made.push_back(addchara(3, 3, 16, -1));
    for (size_t i = 0; i < made.size(); ++i) {
        CFCHARA &k = chara(made[i]);
        k.chara.partypos = rows[i].position;
        k.chara.member = 9;
        k.chara.visible = 0; // its picture stays as it is but for the member's
        k.chara.picture = 5;
    }
    field->refreshcharas();
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(chara(made[i]).chara.member, rows[i].member) << rows[i].position;
        EXPECT_EQ(chara(made[i]).chara.picture, rows[i].picture) << rows[i].position;
    }
}

// The map's flags as the field reads them: its first flag word ANDed with event flag word 0.
TEST_F(FieldTaskTest, MapFlagsAreTheMapsFirstWordAndEventWordZero)
{
    const struct {
        int32_t map, event, want;
    } rows[] = {{4, 4, 4}, {4, 0, 0}, {0, 4, 0}, {0x37, 0x15, 0x15}, {-1, 6, 6}, {0x30, -1, 0x30}, {1, 2, 0}};
    for (const auto &r : rows) {
        field->mapinfo.flags = SLONGVECTOR();
        gamestate.flags = SLONGVECTOR();
        field->mapinfo.flags.set(0, r.map);
        field->mapinfo.flags.set(1, 9); // the second word plays no part
        gamestate.flags.set(0, r.event);
        gamestate.flags.set(1, 9);
        EXPECT_EQ(field->mapflags(), r.want) << r.map << " " << r.event;
    }
}

// A map that names no encounter or party-down event takes the game's defaults; both run after a
// step, the encounter with no triggering character, the party-down one with the player.
TEST_F(FieldTaskTest, EncounterAndPartyDownTakeTheGamesDefaults)
{
    const SEVREF savedencounter = gamedb.generalevents[CFIELD::DEFAULT_ENCOUNTER];
    const SEVREF saveddown = gamedb.generalevents[CFIELD::DEFAULT_PARTYDOWN];
    gamedb.generalevents[CFIELD::DEFAULT_ENCOUNTER] = SEVREF(0, 44);
    gamedb.generalevents[CFIELD::DEFAULT_PARTYDOWN] = SEVREF(0, 45);
    fieldhooks.encounterstep = meet;
    fieldhooks.partycanact = nobodyacts;
    int p = encounterwalker();
    field->mapinfo.flags.set(0, 4);
    gamestate.flags.set(0, 4);
    walkstep(chara(p));
    walkstep(chara(p));
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].index, 44);
    EXPECT_EQ(starts[0].character, -1);
    EXPECT_EQ(starts[1].index, 45);
    EXPECT_EQ(starts[1].character, p);
    gamedb.generalevents[CFIELD::DEFAULT_ENCOUNTER] = savedencounter;
    gamedb.generalevents[CFIELD::DEFAULT_PARTYDOWN] = saveddown;
}

// Key events wait while the player is between cells on either axis.
TEST_F(FieldTaskTest, KeyEventsWaitWhileThePlayerMovesOnEitherAxis)
{
    const struct {
        int16_t subx, suby;
        bool starts;
    } rows[] = {{0, 0, true}, {0, -16, false}, {0, 16, false}, {-16, 0, false}};
    for (const auto &r : rows) {
        FIELDTEST::SetUp();
        starts.clear();
        int p = addchara(3, 3, 16, -1);
        field->playerindex = int16_t(p);
        chara(p).chara.subx = r.subx;
        chara(p).chara.suby = r.suby;
        field->mapinfo.keyevents[1] = SEVREF(0, 9);
        keystate[KEY_CANCEL] = 0x80;
        keystate[KEY_FIRSTPRESS] = 1;
        field->step();
        EXPECT_EQ(starts.size(), r.starts ? 1u : 0u) << r.subx << "," << r.suby;
        field->evchain = nullptr;
    }
}

// Only the player's arrival is a step of the party: another character walking onto a cell that
// starts on stepping (or that it may enter only by hl or vc) starts nothing and rolls no
// encounter, the player standing by.
TEST_F(FieldTaskTest, AnotherCharactersArrivalStartsNothing)
{
    for (int flags : {POSFLAG_OV, POSFLAG_HL, POSFLAG_VC}) {
        SCOPED_TRACE(flags);
        FIELDTEST::SetUp();
        starts.clear();
        fieldhooks = SFIELDHOOKS();
        fieldhooks.encounterstep = meet;
        lastchance = -1;
        gamestate.flags.set(4, 0x2000);
        field->mapinfo.cells.get(1)->pos.flags = uint8_t(flags);
        field->mapinfo.cells.get(1)->event = SEVREF(0, 3);
        field->mapinfo.cells.get(1)->cell.encount = 1;
        field->mapinfo.encevent = SEVREF(0, 11);
        field->mapinfo.flags.set(0, 4);
        gamestate.flags.set(0, 4);
        field->grid.setcell(4, 3, 0, 1);
        field->playerindex = int16_t(addchara(8, 6, 128, -1));
        int npc = addchara(3, 3, 128, pattern({9}));
        chara(npc).moveregions.add(5);
        walkstep(chara(npc));
        EXPECT_EQ(chara(npc).chara.x, 4);
        EXPECT_TRUE(starts.empty());
        EXPECT_EQ(lastchance, -1);
    }
}

// The decide key, by what stands in front (a character at 3,2 with event 5, one two ahead at
// 3,1 with event 6), the player's own cell (event 7) and a carrier (event 2) when riding; for
// the carrier's event the starting character (-2) is not looked at.
TEST_F(FieldTaskTest, CheckByTheCellInFrontTheOwnCellAndTheCarrier)
{
    const struct {
        const char *name;
        int front, ahead, own;
        bool ride, boatevent;
        int event, character;
    } rows[] = {
        {"a checkable one in front", POSFLAG_TK, 0, 0, false, false, 5, 1},
        {"one in front that is not checkable", POSFLAG_HT | POSFLAG_SR, POSFLAG_TK, 0, false, true, -1, -1},
        {"over a counter", POSFLAG_TK | 0x100, POSFLAG_TK, 0, false, false, 6, 2},
        {"over a counter to one not checkable", POSFLAG_TK | 0x100, POSFLAG_HT, 0, false, false, -1, -1},
        {"a counter with nothing beyond", POSFLAG_TK | 0x100, -1, 0, false, false, -1, -1},
        {"riding, in front without av", POSFLAG_TK, 0, 0, true, true, 2, -2},
        {"riding, in front with av", POSFLAG_TK | POSFLAG_AV, 0, 0, true, true, 5, 1},
        {"riding, nothing in front", 0, 0, 0, true, true, 2, -2},
        {"riding a carrier with no event", 0, 0, 0, true, false, -1, -1},
        {"on its own sr cell", POSFLAG_TK, 0, POSFLAG_SR, false, false, 7, -1},
        {"riding on an sr cell without av", POSFLAG_TK | POSFLAG_AV, 0, POSFLAG_SR, true, true, 5, 1},
        {"riding on an sr cell without av, nothing in front", 0, 0, POSFLAG_SR, true, true, 2, -2},
        {"riding on an sr cell with av", POSFLAG_TK, 0, POSFLAG_SR | POSFLAG_AV, true, true, 7, -1},
        {"on a cell with every other flag", POSFLAG_TK, 0, 0xff & ~POSFLAG_SR, false, false, 5, 1},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        FIELDTEST::SetUp();
        starts.clear();
        field->mapinfo.cells.resize(3);
        field->mapinfo.cells.get(2)->pos.flags = uint8_t(r.own);
        field->mapinfo.cells.get(2)->event = SEVREF(0, 7);
        field->grid.setcell(3, 3, 0, 2);
        int p = addchara(3, 3, 16, pattern({0}));
        int front = addchara(3, 2, 0, -1);
        chara(front).pos.flags = uint8_t(r.front);
        if (!(r.front & 0x100))
            chara(front).event = SEVREF(0, 5);
        if (r.ahead >= 0) {
            int ahead = addchara(3, 1, 0, -1);
            chara(ahead).pos.flags = uint8_t(r.ahead);
            chara(ahead).event = SEVREF(0, 6);
        }
        if (r.ride) {
            int boat = addchara(8, 6, 16, -1);
            if (r.boatevent)
                chara(boat).event = SEVREF(0, 2);
            chara(p).chara.carrier = int16_t(boat);
        }
        field->playerindex = int16_t(p);
        chara(p).chara.dir = 36;
        keystate.clear();
        keystate[KEY_DECIDE] = 0x80;
        keystate[KEY_FIRSTPRESS] = 1;
        walkstep(chara(p));
        if (r.event < 0) {
            EXPECT_TRUE(starts.empty());
        } else {
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].index, r.event);
            if (r.character != -2) {
                EXPECT_EQ(starts[0].character, r.character);
            }
        }
        field->evchain = nullptr;
    }
}
