// The screen, sound and window commands on a test task: screen pictures, transitions, flash,
// shake, music and sound requests, the player's settings and window styles.
#include <gtest/gtest.h>

#include <string>

#include "cmdfamily.h"
#include "core/data/mapinfo.h"
#include "runtime/host/config.h"
#include "runtime/host/music.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/sceneobjects.h"
#include "runtime/host/sound.h"

namespace {

// An effect that shows for ever and holds nothing.
class CSTILLOBJ : public SOBJECT {
public:
    int step() override { return 1; }
    void draw(int32_t, int32_t, const SWINSTYLE &) override {}
};

class SCREENCMD : public CMDFAMILYTEST {
protected:
    void SetUp() override
    {
        CMDFAMILYTEST::SetUp();
        savedsettings = settings;
        savedoverride = musicoverride;
        soundqueue.clear();
        consttable.entries[17].keys = "S0,S1,S2,";
        consttable.entries[16].keys = "M0,M1,M2,M3,";
        consttable.entries[25].keys = "P0,P1,P2,";
        consttable.entries[24].keys = "F0,F1,F2,";
        consttable.entries[23].keys = "C0,C1,C2,C3,C4,C5,";
    }
    void TearDown() override
    {
        settings = savedsettings;
        musicoverride = savedoverride;
        soundqueue.clear();
        CMDFAMILYTEST::TearDown();
    }
    // Runs a one-off event to its end.
    void run(const std::string &script, int steps = 100) { runcommon(common(script.c_str()), steps); }

    SCONFIG savedsettings;
    SMUSICSET savedoverride;
};

} // namespace

TEST_F(SCREENCMD, ScreenPicturesAreSetMovedAndCleared)
{
    run("image(1, set, pict:P2, 0, 0, 10, 20, 255, 1000, 1000, 0, 8);"
        "image(1, scl, 3, -2, -5, 1, 2, 7);"
        "image(1, pos, 10, -20);"
        "image(1, fade, 300);"
        "image(1, zoom, 500, 1500);"
        "image(1, anis, 4);"
        "image(1, anii, 2);"
        "image(3, pos, 1, 1);");  // no slot 3: nothing changes
    ASSERT_EQ(task.scrpictures.count(), 2);
    EXPECT_EQ(task.scrpictures.get(0), nullptr);
    const SSCRPICTURE *p = task.scrpictures.get(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->basepicture(), 2);
    EXPECT_EQ(p->vx, 3);
    EXPECT_EQ(p->vy, -2);
    EXPECT_EQ(p->dalpha, -5);
    EXPECT_EQ(p->dangle, 7);
    EXPECT_EQ(p->x, 160);
    EXPECT_EQ(p->y, -320);
    EXPECT_EQ(p->alpha, 255);
    EXPECT_EQ(p->zoomx, 500);
    EXPECT_EQ(p->zoomy, 1500);
    EXPECT_EQ(p->timeunits, 4);
    EXPECT_EQ(playerfrom(p->anim).baseframe, 2);
    run("image(reset);");
    EXPECT_EQ(task.scrpictures.count(), 0);
}

TEST_F(SCREENCMD, ConfigCyclesAndToggles)
{
    struct CASE {
        const char *word;
        int32_t SCONFIGDATA::*wide;
        int8_t SCONFIGDATA::*narrow;
        int32_t before, after;
    } cases[] = {
        {"soundvol", &SCONFIGDATA::soundvol, nullptr, -1000, 0},
        {"soundvol", &SCONFIGDATA::soundvol, nullptr, 0, -100},
        {"soundvol", &SCONFIGDATA::soundvol, nullptr, -500, -600},
        {"musicvol", &SCONFIGDATA::musicvol, nullptr, -100, -200},
        {"soundrev", nullptr, &SCONFIGDATA::soundrev, 3, 0},
        {"musicrev", nullptr, &SCONFIGDATA::musicrev, 1, 2},
        {"soundmute", nullptr, &SCONFIGDATA::soundmute, 0, 1},
        {"musicmute", nullptr, &SCONFIGDATA::musicmute, 1, 0},
        {"autopause", nullptr, &SCONFIGDATA::autopause, 1, 0},
        {"usesleep", nullptr, &SCONFIGDATA::usesleep, 0, 1},
        {"musicvol", &SCONFIGDATA::musicvol, nullptr, -1000, 0},
        {"musicrev", nullptr, &SCONFIGDATA::musicrev, 3, 0},
        {"soundrev", nullptr, &SCONFIGDATA::soundrev, 0, 1},
        {"musicmute", nullptr, &SCONFIGDATA::musicmute, 0, 1},
        {"automute", nullptr, &SCONFIGDATA::automute, 0, 1},
        {"automute", nullptr, &SCONFIGDATA::automute, 1, 0},
        {"redrawparent", nullptr, &SCONFIGDATA::redrawparent, 1, 0},
        {"scshomode", nullptr, &SCONFIGDATA::scshomode, 0, 1},
        {"dspdrewtime", nullptr, &SCONFIGDATA::dspdrewtime, 0, 1},
    };
    for (const CASE &c : cases) {
        if (c.wide)
            settings.*c.wide = c.before;
        else
            settings.*c.narrow = int8_t(c.before);
        int n = common((std::string("config(") + c.word + "); evflag(w2, =, 1);").c_str());
        gamestate.flags.set(2, 0);
        start(n);
        EXPECT_EQ(c.wide ? settings.*c.wide : int32_t(settings.*c.narrow), c.after) << c.word;
        // The command always yields once.
        EXPECT_EQ(flag(2), 0) << c.word;
        stepevent(&task.evchain);
        EXPECT_EQ(flag(2), 1) << c.word;
        // Nothing later in the event takes the change back.
        EXPECT_EQ(c.wide ? settings.*c.wide : int32_t(settings.*c.narrow), c.after) << c.word;
    }
}

TEST_F(SCREENCMD, SoundsAreQueuedOnce)
{
    run("sound(S1); sound(S1); sound(S2);");
    ASSERT_EQ(soundqueue.count(), 2);
    EXPECT_EQ(soundqueue[0], 1);
    EXPECT_EQ(soundqueue[1], 2);
}

// Compiles a one-command script twice with different operands; the offset of the first byte
// that differs, where a test then writes an operand the script words cannot give.
static uint32_t operandoffset(const SBUFFER &a, const SBUFFER &b)
{
    uint32_t i = 0;
    while (i < a.len() && i < b.len() && a.data()[i] == b.data()[i])
        ++i;
    return i;
}

TEST_F(SCREENCMD, SoundIsQueuedWhenItsIdIsNotNegative)
{
    const SBUFFER one = ev("sound(S1);");
    const uint32_t at = operandoffset(one, ev("sound(S2);"));
    ASSERT_LT(at + 1, one.len());
    const struct {
        int16_t id;
        bool queued;
    } rows[] = {{0, true}, {-1, false}, {1, true}};
    for (const auto &r : rows) {
        soundqueue.clear();
        SBUFFER code = one;
        code.data()[at] = uint8_t(uint16_t(r.id) & 0xFF);
        code.data()[at + 1] = uint8_t(uint16_t(r.id) >> 8);
        runcommon(gamedb.commonevents.add(code));
        ASSERT_EQ(soundqueue.count(), r.queued ? 1 : 0) << r.id;
        if (r.queued) {
            EXPECT_EQ(soundqueue[0], r.id);
        }
    }
}

TEST_F(SCREENCMD, MusicSlotsReachTheOverrideTheMapAndTheBattle)
{
    musicoverride = SMUSICSET{-2, 2};
    run("music(juke, =, M2);");
    EXPECT_EQ(musicoverride.music, 2);
    // Slots 2 to 4 are the map's second to fourth settings, or the battle's first to third.
    static CFLDMAPINFO_C map;
    static SMUSICSET battlemusic[3];
    evworld.mapsettings = [](CFIELD *) { return &map; };
    evworld.battlemusic = [](CBATTLE *, int which) { return &battlemusic[which]; };
    usefield();
    fieldarg = fieldptr();
    SEVRUNNER *context = start(common("music(battle, =, M3); music(main, =, M1); return;"));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(map.music[1].music, 3);
    EXPECT_EQ(map.music[0].music, 1);
    task.deletechildren();
    delete task.evchain;
    task.evchain = nullptr;
    usebattle();
    battlearg = battleptr();
    start(common("music(battle, =, M3); return;"));
    EXPECT_EQ(battlemusic[0].music, 3);
}

// Every target word of the music command, compiled and run on the field and in a battle,
// changes exactly the setting it names.
TEST_F(SCREENCMD, EveryMusicTargetWordReachesItsSetting)
{
    static CFLDMAPINFO_C map;
    static SMUSICSET battlemusic[3];
    static SMUSICSET fieldmusic;
    evworld.mapsettings = [](CFIELD *) { return &map; };
    evworld.battlemusic = [](CBATTLE *, int which) { return &battlemusic[which]; };
    evworld.fieldmusic = [](CFIELD *) { return &fieldmusic; };
    SMUSICSET *const settings[] = {&map.music[0],   &map.music[1],   &map.music[2],   &map.music[3], &fieldmusic,
                                   &battlemusic[0], &battlemusic[1], &battlemusic[2], &musicoverride};
    struct ROW {
        const char *word;
        SMUSICSET *onfield, *inbattle;
    };
    const ROW rows[] = {
        {"main", &map.music[0], &battlemusic[0]},   {"over", &fieldmusic, &fieldmusic},
        {"battle", &map.music[1], &battlemusic[0]}, {"win", &map.music[2], &battlemusic[1]},
        {"lose", &map.music[3], &battlemusic[2]},   {"juke", &musicoverride, &musicoverride},
    };
    usefield();
    fieldarg = fieldptr();
    for (bool inbattle : {false, true}) {
        if (inbattle) {
            usebattle();
            battlearg = battleptr();
        }
        for (const ROW &r : rows) {
            for (SMUSICSET *m : settings)
                m->music = -9;
            start(common((std::string("music(") + r.word + ", =, M2); return;").c_str()));
            task.deletechildren();
            delete task.evchain;
            task.evchain = nullptr;
            SMUSICSET *want = inbattle ? r.inbattle : r.onfield;
            for (SMUSICSET *m : settings)
                EXPECT_EQ(m->music, m == want ? 2 : -9) << r.word << (inbattle ? " in a battle" : " on the field");
        }
    }
}

TEST_F(SCREENCMD, FadeModesAndTheWaitWhileFading)
{
    run("fade(out, (type=fade, wait=4)); evflag(w2, =, 1);", 1);
    EXPECT_EQ(task.fadestate, FADE_OUT);
    EXPECT_EQ(flag(2), 0); // yields while fading
    // Mode 4 does nothing while a transition is active.
    task.fadestate = FADE_IN;
    delete task.evchain;
    task.evchain = nullptr;
    int16_t duration = task.fadeset.duration;
    run("fade(out2, (type=fade, wait=9));", 1);
    EXPECT_EQ(task.fadestate, FADE_IN);
    EXPECT_EQ(task.fadeset.duration, duration);
    delete task.evchain;
    task.evchain = nullptr;
    // Judgements of the state, and the end of a transition.
    task.fadestate = FADE_HELD;
    run("fade(isout); evflag(w2, =, nowres); fade(reset); fade(isin); evflag(w3, =, nowres);");
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(task.fadestate, FADE_NONE);
}

TEST_F(SCREENCMD, FlashAndShakeAndWait)
{
    run("flash(00FF00, 200, 5); evflag(w2, =, 1);", 1);
    EXPECT_EQ(task.fadeset.kind, 6);
    EXPECT_EQ(task.fadeset.colour, 0x00FF00);
    EXPECT_EQ(task.fadeset.strength, 200);
    EXPECT_EQ(task.counter, 5);
    EXPECT_EQ(task.fadestate, FADE_IN);
    EXPECT_EQ(flag(2), 0);
    delete task.evchain;
    task.evchain = nullptr;
    // The scene is the field's task here.
    usefield();
    fieldarg = fieldptr();
    start(common("shake(1, 4, 2, 3, 1, 30);"));
    CEVTESTTASK &task = field.task;
    EXPECT_EQ(task.view.shake.mode, 1);
    EXPECT_EQ(task.view.shake.ampx, 4);
    EXPECT_EQ(task.view.shake.speedy, 1);
    EXPECT_EQ(task.counter, 30);
}

TEST_F(SCREENCMD, WindowFrameColoursAndCursorsOfTheOwner)
{
    gamedb.base.winstyle.cursors[1] = 7;
    gamedb.base.winstyle.frame = 3;
    task.winstyle.head.cursors[1] = 1;
    run("frame(current, F2); cursor(current, ar, C5);");
    EXPECT_EQ(task.winstyle.head.frame, 2);
    EXPECT_EQ(task.winstyle.head.cursors[1], 5);
    run("frame(current, *def); cursor(current, ar, *def);");
    EXPECT_EQ(task.winstyle.head.frame, 3);
    EXPECT_EQ(task.winstyle.head.cursors[1], 7);
    gamedb.base.winstyle = SWINSTYLEHEAD();
}

TEST_F(SCREENCMD, CursorNumbersThreeAndAboveDoNothing)
{
    const SBUFFER arrow = ev("cursor(current, ar, C5);");
    const uint32_t at = operandoffset(arrow, ev("cursor(current, c, C5);"));
    ASSERT_LT(at, arrow.len());
    for (uint8_t number : {0, 1, 2, 3, 4}) {
        task.winstyle.head = SWINSTYLEHEAD();
        task.winstyle.head.cursors[0] = 1;
        task.winstyle.head.cursors[1] = 1;
        task.winstyle.head.cursors[2] = 1;
        task.winstyle.head.frame = 1;
        const SWINSTYLEHEAD before = task.winstyle.head;
        SBUFFER code = arrow;
        code.data()[at] = number;
        runcommon(gamedb.commonevents.add(code));
        SWINSTYLEHEAD expected = before;
        if (number < 3)
            expected.cursors[number] = 5;
        EXPECT_EQ(task.winstyle.head, expected) << int(number);
        EXPECT_EQ(task.winstyle.head.frame, 1) << int(number);
    }
}

TEST_F(SCREENCMD, NegativeImageKeepsItsParameterWhenSwitchedOff)
{
    run("rasop(1, 77);");
    EXPECT_EQ(task.negative, 1);
    const int32_t given = task.negativeparam;
    EXPECT_NE(given, 0);
    run("rasop(0);");
    EXPECT_EQ(task.negative, 0);
    EXPECT_EQ(task.negativeparam, given);
}

TEST_F(SCREENCMD, WaitEffectHoldsWhileAnyEffectShowsAndClearEffectEndsThem)
{
    usefield();
    fieldarg = fieldptr();
    // An effect that does not hold the scene still makes the event wait.
    field.task.backobjects.add(new CSTILLOBJ());
    ASSERT_NE(start(common("waiteffect; evflag(w2, =, 1);")), nullptr);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 0);
    SEVRUNNER *other = nullptr;
    startevent(&other, SEVSCENE{&task, fieldarg}, SEVREF(0, int16_t(common("cleareffect;"))), -1, -1, nullptr);
    stepevent(&other);
    EXPECT_EQ(field.task.backobjects.count(), 0);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
}
