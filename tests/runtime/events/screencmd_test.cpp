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

// A field effect goes to the field with what the command names, and the event goes on in the same
// step; in a battle nothing is started.
TEST_F(SCREENCMD, FieldEffectsReachTheFieldAndTheEventGoesOn)
{
    consttable.entries[26].keys = "Spark,Smoke,";
    consttable.entries[37].keys = "hero,guard,door,";
    static struct {
        int calls;
        int16_t effect;
        int side, n;
        int16_t first, last;
        int busy;
    } got;
    got = {};
    evworld.fieldeffect = [](CFIELD *, int16_t effect, uint8_t side, const SINDEXARRAY &charas, int16_t last,
                             uint8_t busy) {
        got = {got.calls + 1, effect, side, charas.count(), charas.count() ? charas[0] : int16_t(-9), last, busy};
    };
    usefield();
    field.charas = {{true, 0}, {true, 1}, {true, 2}};
    fieldarg = fieldptr();
    ASSERT_NE(start(common("feffect(Smoke, 4, (door, guard), guard, 1); evflag(w2, =, 1); return;")), nullptr);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.effect, 1);
    EXPECT_EQ(got.side, 4);
    EXPECT_EQ(got.n, 2);
    EXPECT_EQ(got.first, 2);
    EXPECT_EQ(got.last, 1);
    EXPECT_EQ(got.busy, 1);
    EXPECT_EQ(flag(2), 1);
    delete task.evchain;
    task.evchain = nullptr;
    usebattle();
    battlearg = battleptr();
    gamestate.flags.set(2, 0);
    ASSERT_NE(start(common("feffect(Spark, 0, (), hero, 0); evflag(w2, =, 1); return;")), nullptr);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(flag(2), 1);
}

// Every mode of the fade command from the states it tells apart: the state afterwards, whether
// the event waits, and the judgement of the two tests. Raw modes stand for bytes no word gives.
TEST_F(SCREENCMD, EveryFadeModeFromEachState)
{
    const struct {
        const char *script;
        int raw; // the mode byte written over the script's, or 99 to keep it
        uint8_t before, after;
        int judged; // -9: the judgement is not looked at
    } rows[] = {
        {"fade(out, (type=fade, wait=4));", 99, FADE_NONE, FADE_OUT, -9},
        {"fade(in, (type=fade, wait=4));", 99, FADE_NONE, FADE_IN, -9},
        {"fade(set, (type=fade, wait=4));", 99, FADE_NONE, FADE_HELD, -9},
        {"fade(out2, (type=fade, wait=4));", 99, FADE_NONE, FADE_OUT, -9},
        {"fade(out2, (type=fade, wait=4));", 99, FADE_HELD, FADE_HELD, -9},
        {"fade(in2, (type=fade, wait=4));", 99, FADE_HELD, FADE_IN, -9},
        {"fade(in2, (type=fade, wait=4));", 99, FADE_NONE, FADE_NONE, -9},
        {"fade(in2, (type=fade, wait=4));", 99, FADE_OUT, FADE_OUT, -9},
        {"fade(reset);", 99, FADE_HELD, FADE_NONE, -9},
        {"fade(reverse);", 99, FADE_HELD, FADE_IN, -9},
        {"fade(reverse);", 99, FADE_OUT, FADE_IN, -9},
        {"fade(reverse);", 99, FADE_NONE, FADE_NONE, -9},
        {"fade(isout);", 99, FADE_HELD, FADE_HELD, 1},
        {"fade(isout);", 99, FADE_NONE, FADE_NONE, 0},
        {"fade(isout);", 99, FADE_OUT, FADE_OUT, -9}, // judged, but it waits while fading
        {"fade(isin);", 99, FADE_NONE, FADE_NONE, 1},
        {"fade(isin);", 99, FADE_HELD, FADE_HELD, 0},
        // -1, below -4 and 6 and above change nothing.
        {"fade(reset);", -1, FADE_HELD, FADE_HELD, -9},
        {"fade(reset);", -5, FADE_HELD, FADE_HELD, -9},
        {"fade(out, (type=fade, wait=4));", 6, FADE_HELD, FADE_HELD, -9},
        {"fade(out, (type=fade, wait=4));", 6, FADE_NONE, FADE_NONE, -9},
    };
    for (const auto &r : rows) {
        SBUFFER code = ev((std::string(r.script) + " evflag(w2, =, 1); evflag(w3, =, nowres);").c_str());
        if (r.raw != 99)
            code.data()[2] = uint8_t(int8_t(r.raw));
        const std::string what = std::string(r.script) + " raw " + std::to_string(r.raw) + " from " +
                                 std::to_string(int(r.before));
        task.SFADES::clear();
        task.fadestate = r.before;
        gamestate.flags.set(2, 0);
        gamestate.flags.set(3, -9);
        startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(gamedb.commonevents.add(code))), -1, -1,
                   nullptr);
        stepevent(&task.evchain);
        EXPECT_EQ(task.fadestate, r.after) << what;
        // It waits while fading out or in, else it goes on in the same step.
        const bool fading = r.after == FADE_OUT || r.after == FADE_IN;
        EXPECT_EQ(flag(2), fading ? 0 : 1) << what;
        if (r.judged != -9) {
            EXPECT_EQ(flag(3), r.judged) << what;
        }
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// The spotlight on the field: "def" takes the map's own value, an empty value keeps the scene's,
// any other value is taken; the field records both as its current spotlight.
TEST_F(SCREENCMD, SpotlightValuesAndTheFieldsRecordOfThem)
{
    static CFLDMAPINFO_C map, loaded;
    loaded.holcirclecolour = 0x405060;
    loaded.holcircleradius = 300;
    evworld.mapsettings = [](CFIELD *) { return &map; };
    evworld.maploaded = [](CFIELD *) -> const CFLDMAPINFO_C * { return &loaded; };
    usefield();
    fieldarg = fieldptr();
    const struct {
        const char *args;
        uint32_t colour;
        int16_t radius;
    } rows[] = {
        {"10FF10, 30", 0x10FF10, 30}, {"def, def", 0x405060, 300}, {", ", 0x111111, 20},
        {"def, 40", 0x405060, 40},    {", def", 0x111111, 300},    {"203020, ", 0x203020, 20},
    };
    for (const auto &r : rows) {
        CFLBTBASE &scene = field.task;
        scene.view.spotcolour = 0x111111;
        scene.view.spotradius = 20;
        map.holcirclecolour = 7;
        map.holcircleradius = 7;
        start(common((std::string("holcircle(") + r.args + ");").c_str()));
        EXPECT_EQ(task.evchain, nullptr) << r.args;
        EXPECT_EQ(scene.view.spotcolour, r.colour) << r.args;
        EXPECT_EQ(scene.view.spotradius, r.radius) << r.args;
        EXPECT_EQ(uint32_t(map.holcirclecolour), r.colour) << r.args;
        EXPECT_EQ(map.holcircleradius, r.radius) << r.args;
    }
}

// The main fade of the scene (battle byte 0) and the field's main fade for battles (battle byte
// 1): "def" takes the battle's values in a battle and the map's own on the field, an empty value
// keeps, any other is taken. On the field the scene's values are also the field's current ones;
// a battle keeps the field's battle values when asked for the map's.
TEST_F(SCREENCMD, MainFadeValuesOnTheFieldAndInABattle)
{
    static CFLDMAPINFO_C map, loaded;
    loaded.mainfadecolour = 0x405060;
    loaded.mainfadedepth = 300;
    loaded.btlmainfadecolour = 0x708090;
    loaded.btlmainfadedepth = 400;
    evworld.mapsettings = [](CFIELD *) { return &map; };
    evworld.maploaded = [](CFIELD *) -> const CFLDMAPINFO_C * { return &loaded; };
    evworld.battlemainfade = [](CBATTLE *, int32_t *colour, int16_t *strength) {
        *colour = 0x0A0B0C;
        *strength = 500;
        return true;
    };
    usefield();
    usebattle();
    fieldarg = fieldptr();
    const struct {
        bool inbattle;
        const char *args;
        uint32_t colour;      // the scene's
        int16_t strength;
        int32_t fieldcolour;  // the field's current values
        int16_t fieldstrength;
        int32_t battlecolour; // the field's values for battles
        int16_t battlestrength;
    } rows[] = {
        {false, "0, 10FF10, 30", 0x10FF10, 30, 0x10FF10, 30, 1, 1},
        {false, "0, def, def", 0x405060, 300, 0x405060, 300, 1, 1},
        {false, "0, , ", 0x111111, 20, 0x111111, 20, 1, 1},
        {false, "0, def, ", 0x405060, 20, 0x405060, 20, 1, 1},
        {false, "1, 10FF10, 30", 0x111111, 20, 2, 2, 0x10FF10, 30},
        {false, "1, def, def", 0x111111, 20, 2, 2, 0x708090, 400},
        {false, "1, , 30", 0x111111, 20, 2, 2, 1, 30},
        {true, "0, 10FF10, 30", 0x10FF10, 30, 2, 2, 1, 1},
        {true, "0, def, def", 0x0A0B0C, 500, 2, 2, 1, 1},
        {true, "0, , def", 0x111111, 500, 2, 2, 1, 1},
        {true, "1, 10FF10, 30", 0x111111, 20, 2, 2, 0x10FF10, 30},
        {true, "1, def, def", 0x111111, 20, 2, 2, 1, 1},
    };
    for (const auto &r : rows) {
        battlearg = r.inbattle ? battleptr() : nullptr;
        CFLBTBASE &scene = r.inbattle ? battle.task : field.task;
        field.task.view.mainfadecolour = battle.task.view.mainfadecolour = 0x111111;
        field.task.view.mainfade = battle.task.view.mainfade = 20;
        map.mainfadecolour = 2;
        map.mainfadedepth = 2;
        map.btlmainfadecolour = 1;
        map.btlmainfadedepth = 1;
        start(common((std::string("mfade(") + r.args + ");").c_str()));
        const std::string what = std::string(r.args) + (r.inbattle ? " in a battle" : " on the field");
        EXPECT_EQ(task.evchain, nullptr) << what;
        EXPECT_EQ(scene.view.mainfadecolour, r.colour) << what;
        EXPECT_EQ(scene.view.mainfade, uint16_t(r.strength)) << what;
        EXPECT_EQ(map.mainfadecolour, r.fieldcolour) << what;
        EXPECT_EQ(map.mainfadedepth, r.fieldstrength) << what;
        EXPECT_EQ(map.btlmainfadecolour, r.battlecolour) << what;
        EXPECT_EQ(map.btlmainfadedepth, r.battlestrength) << what;
    }
}

// Without a field or a battle the scene is the root task: "def" has no map to take its values
// from and keeps the root's, any other value is taken.
TEST_F(SCREENCMD, MainFadeAndSpotlightOfTheRootKeepTheirValuesForDef)
{
    CEVTESTTASK root;
    CESSENCE *const savedgame = game;
    game = &root;
    const struct {
        const char *script;
        uint32_t fadecolour;
        uint16_t fade;
        uint32_t spotcolour;
        int16_t spotradius;
    } rows[] = {
        {"mfade(0, def, def);", 0x111111, 20, 0x222222, 30},
        {"mfade(0, 10FF10, 40);", 0x10FF10, 40, 0x222222, 30},
        {"holcircle(def, def);", 0x111111, 20, 0x222222, 30},
        {"holcircle(10FF10, 40);", 0x111111, 20, 0x10FF10, 40},
    };
    for (const auto &r : rows) {
        root.view.mainfadecolour = 0x111111;
        root.view.mainfade = 20;
        root.view.spotcolour = 0x222222;
        root.view.spotradius = 30;
        start(common(r.script));
        EXPECT_EQ(task.evchain, nullptr) << r.script;
        EXPECT_EQ(root.view.mainfadecolour, r.fadecolour) << r.script;
        EXPECT_EQ(root.view.mainfade, r.fade) << r.script;
        EXPECT_EQ(root.view.spotcolour, r.spotcolour) << r.script;
        EXPECT_EQ(root.view.spotradius, r.spotradius) << r.script;
    }
    game = savedgame;
}

// Each of the four scroll bends on its own: a number is stored, "def" takes the map's own value,
// an empty value or "nochange" keeps the current one.
TEST_F(SCREENCMD, ScrollBendsStoredResetOrKeptOneByOne)
{
    static CFLDMAPINFO_C map, loaded;
    for (int i = 0; i < 4; i++)
        loaded.scrollbend[i] = 100 + i;
    evworld.mapsettings = [](CFIELD *) { return &map; };
    evworld.maploaded = [](CFIELD *) -> const CFLDMAPINFO_C * { return &loaded; };
    usefield();
    fieldarg = fieldptr();
    const struct {
        const char *args;
        int32_t bends[4];
    } rows[] = {
        {"5, 6, 7, 8", {5, 6, 7, 8}},
        {"def, def, def, def", {100, 101, 102, 103}},
        {", , , ", {1, 2, 3, 4}},
        {"nochange, nochange, nochange, nochange", {1, 2, 3, 4}},
        {", def, 0, nochange", {1, 101, 0, 4}},
        {"-9, , def, 12", {-9, 2, 102, 12}},
    };
    for (const auto &r : rows) {
        for (int i = 0; i < 4; i++)
            map.scrollbend[i] = 1 + i;
        start(common((std::string("scrbend(") + r.args + ");").c_str()));
        EXPECT_EQ(task.evchain, nullptr) << r.args;
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(map.scrollbend[i], r.bends[i]) << r.args << " " << i;
    }
}

// The view scrolls by the given steps for the count on the scene task; on the field the view no
// longer follows its character, in a battle the field's view is left alone. The event goes on in
// the same step.
TEST_F(SCREENCMD, ScrollMovesTheScenesViewForItsCount)
{
    static int freed = 0;
    freed = 0;
    evworld.freecamera = [](CFIELD *) { freed++; };
    usefield();
    fieldarg = fieldptr();
    start(common("scroll(3, -2, 40); evflag(w2, =, 1); return;"));
    EXPECT_EQ(field.task.view.scrollx, 3);
    EXPECT_EQ(field.task.view.scrolly, -2);
    EXPECT_EQ(field.task.counter, 40);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(flag(2), 1);
    delete task.evchain;
    task.evchain = nullptr;
    usebattle();
    battlearg = battleptr();
    start(common("scroll(-5, 6, 7); return;"));
    EXPECT_EQ(battle.task.view.scrollx, -5);
    EXPECT_EQ(battle.task.view.scrolly, 6);
    EXPECT_EQ(battle.task.counter, 7);
    EXPECT_EQ(field.task.view.scrollx, 3);
    EXPECT_EQ(field.task.counter, 40);
    EXPECT_EQ(freed, 1);
}

// The motion of a picture field by field, the alpha kept within 0 to 255, and the sub-commands no
// word writes: 5 the angle, 8 and above nothing.
TEST_F(SCREENCMD, ScreenPictureMotionAlphaBoundsAndTheOtherSubCommands)
{
    run("image(2, set, pict:P1, 0, 0, 0, 0, 255, 1000, 1000, 0, 8); image(2, scl, 1, 2, -3, 4, -5, 6);");
    const SSCRPICTURE *p = task.scrpictures.get(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->vx, 1);
    EXPECT_EQ(p->vy, 2);
    EXPECT_EQ(p->dalpha, -3);
    EXPECT_EQ(p->dzoomx, 4);
    EXPECT_EQ(p->dzoomy, -5);
    EXPECT_EQ(p->dangle, 6);
    const struct {
        int given, alpha;
    } alphas[] = {{-1, 0}, {0, 0}, {1, 1}, {254, 254}, {255, 255}, {256, 255}, {1000, 255}};
    for (const auto &a : alphas) {
        run("image(2, fade, " + std::to_string(a.given) + ");");
        EXPECT_EQ(task.scrpictures.get(2)->alpha, a.alpha) << a.given;
    }
    // The value sub-command with its byte written over: 5 sets the angle, 6 the speed, 8 and 9
    // change nothing.
    const SBUFFER speed = ev("image(2, anis, 44);");
    ASSERT_GE(speed.len(), 6u);
    const struct {
        uint8_t sub;
        int16_t angle, timeunits;
    } rows[] = {{5, 44, 8}, {6, 0, 44}, {8, 0, 8}, {9, 0, 8}};
    for (const auto &r : rows) {
        SSCRPICTURE *q = task.scrpictures.get(2);
        q->angle = 0;
        q->timeunits = 8;
        SBUFFER code = speed;
        code.data()[3] = r.sub;
        runcommon(gamedb.commonevents.add(code));
        EXPECT_EQ(task.scrpictures.get(2)->angle, r.angle) << int(r.sub);
        EXPECT_EQ(task.scrpictures.get(2)->timeunits, r.timeunits) << int(r.sub);
    }
}

// A screen picture's id goes through the id rule: the result register's low half, or the
// selected value.
TEST_F(SCREENCMD, AScreenPictureTakesItsIdByTheIdRule)
{
    gamestate.flags.set(1, 0x30002);
    run("image(0, set, pict:*nowval, 0, 0, 0, 0, 255, 1000, 1000, 0, 8);");
    ASSERT_NE(task.scrpictures.get(0), nullptr);
    EXPECT_EQ(task.scrpictures.get(0)->basepicture(), 2);
    run("select2(/1); image(0, set, pict:*selected, 0, 0, 0, 0, 255, 1000, 1000, 0, 8);");
    EXPECT_EQ(task.scrpictures.get(0)->basepicture(), 1);
}

// A flash fades in over its duration; its step counter is at least 1.
TEST_F(SCREENCMD, FlashCountsItsDurationAndAtLeastOneStep)
{
    const struct {
        int duration, counter;
    } rows[] = {{0, 1}, {1, 1}, {2, 2}, {200, 200}};
    for (const auto &r : rows) {
        task.SFADES::clear();
        task.counter = 0;
        run("flash(00FF00, 100, " + std::to_string(r.duration) + ");", 1);
        EXPECT_EQ(task.fadeset.duration, r.duration) << r.duration;
        EXPECT_EQ(task.counter, r.counter) << r.duration;
        EXPECT_EQ(task.fadestate, FADE_IN) << r.duration;
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// Mode 0 only switches the shake off; any other mode sets amplitudes and speeds and starts both
// phases again; only mode 1 sets the scene's step counter.
TEST_F(SCREENCMD, ShakeByMode)
{
    usefield();
    fieldarg = fieldptr();
    const struct {
        const char *script;
        int mode, ampx, ampy, speedx, speedy, phase, counter;
    } rows[] = {
        {"shake(0);", 0, 9, 9, 9, 9, 9, 99},
        {"shake(1, 4, 5, 6, 7, 30);", 1, 4, 5, 6, 7, 0, 30},
        {"shake(2, 4, 5, 6, 7);", 2, 4, 5, 6, 7, 0, 99},
    };
    for (const auto &r : rows) {
        SSHAKE &k = field.task.view.shake;
        k.mode = 9;
        k.ampx = k.ampy = k.speedx = k.speedy = k.phasex = k.phasey = 9;
        field.task.counter = 99;
        start(common((std::string(r.script) + " evflag(w2, =, 1);").c_str()));
        EXPECT_EQ(k.mode, r.mode) << r.script;
        EXPECT_EQ(k.ampx, r.ampx) << r.script;
        EXPECT_EQ(k.ampy, r.ampy) << r.script;
        EXPECT_EQ(k.speedx, r.speedx) << r.script;
        EXPECT_EQ(k.speedy, r.speedy) << r.script;
        EXPECT_EQ(k.phasex, r.phase) << r.script;
        EXPECT_EQ(k.phasey, r.phase) << r.script;
        EXPECT_EQ(field.task.counter, r.counter) << r.script;
        // The shake always yields once.
        EXPECT_EQ(flag(2), 0) << r.script;
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// The wait sets the owner's step counter and yields.
TEST_F(SCREENCMD, WaitSetsTheOwnersCounterAndYields)
{
    for (int count : {12, 1, 0, -1}) {
        task.counter = 77;
        gamestate.flags.set(2, 0);
        start(common(("wait(" + std::to_string(count) + "); evflag(w2, =, 1);").c_str()));
        EXPECT_EQ(task.counter, count);
        EXPECT_EQ(flag(2), 0) << count;
        task.counter = 0;
        stepevent(&task.evchain);
        EXPECT_EQ(flag(2), 1) << count;
    }
}

// The window commands change the owner's style for "current", else the field's, or the root
// task's without a field.
TEST_F(SCREENCMD, WindowCommandsReachTheOwnerTheFieldOrTheRoot)
{
    CEVTESTTASK root;
    CESSENCE *const savedgame = game;
    game = &root;
    usefield();
    const struct {
        const char *target;
        bool withfield;
        CESSENCE *changed;
    } rows[] = {
        {"current", false, &task}, {"current", true, &task}, {"field", true, &field.task}, {"field", false, &root},
    };
    for (const auto &r : rows) {
        CESSENCE *const tasks[] = {&task, &field.task, &root};
        for (CESSENCE *t : tasks)
            t->winstyle.head = SWINSTYLEHEAD();
        fieldarg = r.withfield ? fieldptr() : nullptr;
        const std::string t = r.target;
        start(common(("frame(" + t + ", F2); cursor(" + t + ", ps, C4); boxcol(" + t + ", P1, 102030, , , , , , , );")
                         .c_str()));
        for (CESSENCE *k : tasks) {
            const bool changed = k == r.changed;
            EXPECT_EQ(k->winstyle.head.frame, changed ? 2 : SWINSTYLEHEAD().frame) << t << r.withfield;
            EXPECT_EQ(k->winstyle.head.cursors[2], changed ? 4 : SWINSTYLEHEAD().cursors[2]) << t << r.withfield;
            EXPECT_EQ(k->winstyle.head.background, changed ? 1 : SWINSTYLEHEAD().background) << t << r.withfield;
        }
    }
    game = savedgame;
}

// "*nochange" leaves the frame and its skin alone; for a cursor it only loads the cursors again
// from the ids the style holds.
TEST_F(SCREENCMD, NoChangeKeepsTheFrameAndReloadsTheCursors)
{
    task.winstyle.head.frame = 2;
    task.winstyle.skin.frame.base = 9;
    task.winstyle.head.cursors[1] = 1;
    task.winstyle.cursors[1].base = 9;
    run("frame(current, *nochange); cursor(current, ar, *nochange);");
    EXPECT_EQ(task.winstyle.head.frame, 2);
    EXPECT_EQ(task.winstyle.skin.frame.base, 9);
    EXPECT_EQ(task.winstyle.head.cursors[1], 1);
    EXPECT_EQ(task.winstyle.cursors[1].base, 1);
    // A frame that is given is taken and its skin loaded.
    run("frame(current, F1);");
    EXPECT_EQ(task.winstyle.head.frame, 1);
    EXPECT_EQ(task.winstyle.skin.frame.base, 1);
}

// The background picture of the window colours goes through the id rule.
TEST_F(SCREENCMD, WindowBackgroundTakesItsIdByTheIdRule)
{
    gamestate.flags.set(1, 0x50002);
    run("boxcol(current, *nowval, , , , , , , , );");
    EXPECT_EQ(task.winstyle.head.background, 2);
    EXPECT_EQ(task.winstyle.skin.background, 2);
    run("select2(/1); boxcol(current, *selected, , , , , , , , );");
    EXPECT_EQ(task.winstyle.head.background, 1);
}

// The settings' defaults come back with "default"; bytes beyond the last setting do nothing.
TEST_F(SCREENCMD, ConfigDefaultAndBytesBeyondTheLastSetting)
{
    auto changeall = [] {
        settings.soundmute = settings.musicmute = settings.automute = 1;
        settings.soundvol = settings.musicvol = -300;
        settings.soundrev = settings.musicrev = 2;
        settings.dspdrewtime = settings.scshomode = settings.usesleep = 1;
        settings.redrawparent = settings.autopause = 0;
    };
    changeall();
    run("config(default);");
    EXPECT_EQ(settings.soundmute, 0);
    EXPECT_EQ(settings.musicmute, 0);
    EXPECT_EQ(settings.automute, 0);
    EXPECT_EQ(settings.soundvol, 0);
    EXPECT_EQ(settings.musicvol, 0);
    EXPECT_EQ(settings.soundrev, 0);
    EXPECT_EQ(settings.musicrev, 0);
    EXPECT_EQ(settings.dspdrewtime, 0);
    EXPECT_EQ(settings.scshomode, 0);
    EXPECT_EQ(settings.usesleep, 0);
    EXPECT_EQ(settings.redrawparent, 1);
    EXPECT_EQ(settings.autopause, 1);
    const SBUFFER one = ev("config(default);");
    for (uint8_t sub : {15, 16, 254, 255}) {
        changeall();
        const SCONFIGDATA before = settings;
        SBUFFER code = one;
        code.data()[2] = sub;
        runcommon(gamedb.commonevents.add(code));
        EXPECT_EQ(settings.soundvol, before.soundvol) << int(sub);
        EXPECT_EQ(settings.soundmute, before.soundmute) << int(sub);
        EXPECT_EQ(settings.autopause, before.autopause) << int(sub);
        EXPECT_EQ(settings.winmode, before.winmode) << int(sub);
    }
}

// "=" takes the whole music setting, "+=" merges it (the number unless it is left unchanged, the
// volume only when it is 0 or below), any other operator changes nothing.
TEST_F(SCREENCMD, MusicOperatorsSetMergeOrDoNothing)
{
    const struct {
        const char *args;
        int16_t music;
        int32_t mode;
    } rows[] = {
        {"=, M2:-300", 2, -300},  {"=, M2", 2, 2},          {"+=, M2", 2, -100},    {"+=, *nochange:-300", 3, -300},
        {"+=, M1:0", 1, 0},       {"+=, M1:1", 1, -100},    {"-=, M2:-300", 3, -100}, {"max=, M2:-300", 3, -100},
    };
    for (const auto &r : rows) {
        musicoverride = SMUSICSET{3, -100};
        run(std::string("music(juke, ") + r.args + ");");
        EXPECT_EQ(musicoverride.music, r.music) << r.args;
        EXPECT_EQ(musicoverride.mode, r.mode) << r.args;
    }
}

// The commands that set something and wait for nothing go on in the same step: on the root
// task, on a field and in a battle.
TEST_F(SCREENCMD, CommandsThatWaitForNothingGoOnInTheSameStep)
{
    consttable.entries[26].keys = "Spark,Smoke,";
    consttable.entries[37].keys = "hero,guard,door,";
    const char *const scripts[] = {
        "image(reset);",
        "image(0, set, pict:*nowval, 0, 0, 0, 0, 255, 1000, 1000, 0, 8);",
        "image(1, anii, 2);",
        "sound(S1);",
        "music(battle, =, M3);",
        "music(main, =, M1);",
        "setbtfade(in, *reset);",
        "setbtfade(out, (type=zoom));",
        "rasop(0);",
        "rasop(1, 77);",
        "scroll(-5, 6, 7);",
        "scrbend(5, 6, 7, 8);",
        "scrpos(100, 64);",
        "mapname(1);",
        "mfade(0, 10FF10, 40);",
        "mfade(1, 10FF10, 40);",
        "holcircle(FF0000, 30);",
        "feffect(Spark, 0, (), hero, 0);",
        "waiteffect;",
        "cleareffect;",
        "frame(current, F2);",
        "frame(current, *nochange);",
        "boxcol(current, *nowval, , , , , , , , );",
        "cursor(current, ar, C4);",
        "cursor(current, ar, *nochange);",
        "cursor(current, ar, *def);",
    };
    usefield();
    usebattle();
    for (int where = 0; where < 3; where++) {
        fieldarg = where >= 1 ? fieldptr() : nullptr;
        battlearg = where == 2 ? battleptr() : nullptr;
        for (const char *script : scripts) {
            gamestate.flags.set(3, 0);
            start(common((std::string(script) + " evflag(w3, =, 1); return;").c_str()));
            EXPECT_EQ(flag(3), 1) << script << " at " << where;
            hostdeleteevents(task.evchain);
            task.evchain = nullptr;
        }
    }
}
