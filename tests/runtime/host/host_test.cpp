#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "hostfixture.h"
#include "platform/gldevice.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "tests/support/files.h"
#include "tests/support/tempfolder.h"
#include "runtime/host/host.h"
#include "runtime/host/music.h"
#include "runtime/host/texture.h"

namespace {

// A root that counts its steps and can move the fake clock as if a step took time.
class CROOT : public CESSENCE {
public:
    int step() override
    {
        ++steps;
        sawfirstpress = sawfirstpress || keystate.firstpress();
        sawfire = sawfire || keystate.fire();
        if (clock)
            clock->advance(steptime);
        return 1;
    }
    void draw() override { ++draws; }
    int steps = 0, draws = 0;
    bool sawfirstpress = false, sawfire = false;
    omra::SFAKECLOCK *clock = nullptr;
    int steptime = 0;
};

class CFIELDSTUB : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override {}
};

class HOSTLOOPTEST : public HOSTTEST {
protected:
    void SetUp() override
    {
        HOSTTEST::SetUp();
        root = new CROOT();
        game = root;
        loop.t = 1000;
    }
    CROOT *root = nullptr;
    SHOSTLOOP loop;
};

TEST_F(HOSTLOOPTEST, CatchUpRule)
{
    struct CASE {
        int32_t behind;
        int steps;
        int32_t tahead; // t - now afterwards
    };
    const CASE cases[] = {
        {250, 1, 0}, {35, 4, 5}, {100, 10, 0}, {101, 1, 0}, {10, 1, 0}, {1, 1, 9}, {0, 0, 0}, {-5, 0, 5},
    };
    for (const auto &c : cases) {
        for (uint32_t start : {1000u, 0xFFFFFFF0u}) { // also across the wrap of the 32-bit clock
            loop.t = start;
            clock.set(start + static_cast<uint32_t>(c.behind));
            root->steps = 0;
            ASSERT_TRUE(loop.pass());
            EXPECT_EQ(loop.laststeps, c.steps) << c.behind;
            EXPECT_EQ(root->steps, c.steps) << c.behind;
            EXPECT_EQ(omra::clockdiff(loop.t, clock.now()), c.tahead) << c.behind;
        }
    }
}

TEST_F(HOSTLOOPTEST, FrameOnlyAfterAPassWithSteps)
{
    clock.set(loop.t + 25);
    loop.pass();
    EXPECT_EQ(root->draws, 1);
    loop.pass(); // t is now 5 ms ahead: no step, no frame
    EXPECT_EQ(root->draws, 1);
}

TEST_F(HOSTLOOPTEST, SleepRule)
{
    struct CASE {
        int steptime;
        uint32_t slept;
    };
    // The pass sleeps until 7 ms after its start when it took 6 ms or less.
    // A clock read that went back asks for more than 9 ms, which is never slept.
    const CASE cases[] = {{0, 7}, {3, 4}, {6, 1}, {7, 0}, {20, 0}, {-2, 9}, {-3, 0}};
    settings.usesleep = 1;
    root->clock = &clock;
    for (const auto &c : cases) {
        root->steptime = c.steptime;
        clock.slept = 0;
        loop.t = clock.now() - 10;
        loop.pass();
        EXPECT_EQ(clock.slept, c.slept) << c.steptime;
    }
    settings.usesleep = 0;
    root->steptime = 0;
    clock.slept = 0;
    loop.t = clock.now() - 10;
    loop.pass();
    EXPECT_EQ(clock.slept, 0u);
}

TEST_F(HOSTLOOPTEST, ScriptedPassRunsExactlyOneStepAndNeverSleeps)
{
    // Whatever the settings and however far the clock has run, a scripted pass is one step.
    settings.usesleep = 1;
    loop.scripted = true;
    for (int32_t behind : {0, 3, 10, 17, 35, 250}) {
        root->steps = 0;
        clock.slept = 0;
        clock.set(loop.t + static_cast<uint32_t>(behind));
        ASSERT_TRUE(loop.pass());
        EXPECT_EQ(loop.laststeps, 1) << behind;
        EXPECT_EQ(root->steps, 1) << behind;
        EXPECT_EQ(clock.slept, 0u) << behind;
    }
    EXPECT_EQ(loop.frames, 6);
}

TEST_F(HOSTLOOPTEST, OnlyTheFramesAskedForAreDrawn)
{
    loop.scripted = true;
    loop.wantframe = [](int64_t steps) { return steps % 3 == 0; };
    for (int i = 0; i < 9; ++i) {
        clock.advance(10);
        loop.pass();
    }
    EXPECT_EQ(loop.totalsteps, 9);
    EXPECT_EQ(root->steps, 9);
    EXPECT_EQ(root->draws, 3);
    EXPECT_EQ(loop.frames, 3);
}

TEST_F(HOSTTEST, StartupSeedsFromTheTimeOfDayWithoutAGivenSeed)
{
    clock.daytime = 86399999;
    ASSERT_TRUE(startup());
    int first = randvalue(), second = randvalue();
    setrandseed(86399999);
    EXPECT_EQ(first, randvalue());
    EXPECT_EQ(second, randvalue());
}

TEST(SYSTEMCLOCK, TimeOfDayIsTheWallClockInMilliseconds)
{
    omra::SSYSTEMCLOCK clock;
    uint32_t wall = static_cast<uint32_t>(static_cast<int64_t>(std::time(nullptr)) * 1000);
    // A fresh clock counts from zero; the time of day does not.
    EXPECT_LT(clock.now(), 1000u);
    EXPECT_LE(std::abs(omra::clockdiff(clock.timeofday(), wall)), 2000);
}

TEST_F(HOSTLOOPTEST, MissingRootIsReportedAndNoStepRuns)
{
    game = nullptr;
    clock.set(loop.t + 30);
    EXPECT_TRUE(loop.pass());
    EXPECT_EQ(loop.laststeps, 0);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "gameがNULLです。");
    EXPECT_EQ(reports.reports[0].caption, "本体の不具合");
    game = root;
}

TEST_F(HOSTLOOPTEST, FinishedRootClosesTheWindowAndDrawsNoFrame)
{
    ASSERT_TRUE(startup());
    root->finish();
    clock.set(loop.t + 30);
    EXPECT_TRUE(loop.pass());
    EXPECT_EQ(loop.laststeps, 0);
    EXPECT_EQ(root->draws, 0);
    EXPECT_FALSE(loop.pass()); // the close request is handled in the next pass
    EXPECT_EQ(game, nullptr);
    EXPECT_FALSE(window.exists());
}

TEST_F(HOSTLOOPTEST, FunctionKeysAct)
{
    ASSERT_TRUE(startup());
    keyboard.press(0x41); // F7
    keyboard.press(0x42); // F8
    EXPECT_TRUE(loop.step());
    EXPECT_EQ(settings.soundmute, 1);
    EXPECT_EQ(settings.musicmute, 1);
    EXPECT_TRUE(events.queue.empty());
    keyboard.clear();
    loop.step();
    keyboard.press(0x01); // Esc: the close request waits for the next pump; the step goes on
    EXPECT_TRUE(loop.step());
    EXPECT_EQ(root->steps, 3);
    ASSERT_EQ(events.queue.size(), 1u);
    EXPECT_EQ(events.queue.front().kind, omra::WE_CLOSE);
}

// One key at a time, so that no key's effect can pass for another's.
TEST_F(HOSTLOOPTEST, EachFunctionKeyHasItsOwnEffect)
{
    ASSERT_TRUE(startup());
    struct CASE {
        uint8_t key;
        int soundmute, musicmute, paused, closes, width;
    };
    const CASE cases[] = {
        {0x3D, 0, 0, 1, 0, 640}, // F3
        {0x40, 0, 0, 0, 0, 960}, // F6
        {0x41, 1, 0, 0, 0, 640}, // F7
        {0x42, 0, 1, 0, 0, 640}, // F8
        {0x01, 0, 0, 0, 1, 640}, // Esc, last: its close request is handled at the next pump
    };
    for (const auto &c : cases) {
        keyboard.clear();
        loop.step();
        settings.soundmute = settings.musicmute = 0;
        paused = 0;
        events.queue.clear();
        window.setclientsize(640, 480);
        keyboard.press(c.key);
        loop.step();
        EXPECT_EQ(settings.soundmute, c.soundmute) << std::hex << int(c.key);
        EXPECT_EQ(settings.musicmute, c.musicmute) << std::hex << int(c.key);
        EXPECT_EQ(paused, c.paused) << std::hex << int(c.key);
        EXPECT_EQ(int(events.queue.size()), c.closes) << std::hex << int(c.key);
        EXPECT_EQ(window.cw, c.width) << std::hex << int(c.key);
    }
    paused = 0;
}

TEST_F(HOSTLOOPTEST, F6CyclesTheWindowSize)
{
    ASSERT_TRUE(startup());
    window.setclientsize(640, 480);
    std::vector<int> widths;
    for (int i = 0; i < 4; ++i) {
        keyboard.press(0x40);
        loop.step();
        keyboard.clear();
        loop.step();
        widths.push_back(window.cw);
    }
    EXPECT_EQ(widths, (std::vector<int>{960, 1280, 640, 960}));
    window.setclientsize(700, 500); // a dragged size goes back to 1x
    setwindowsize(0);
    EXPECT_EQ(window.cw, 640);
    // A positive number is that many halves of the base size; 0 and below cycle.
    const struct {
        int c, w, h;
    } sizes[] = {{1, 320, 240}, {2, 640, 480}, {3, 960, 720}, {4, 1280, 960}, {5, 1600, 1200}};
    for (const auto &s : sizes) {
        setwindowsize(s.c);
        EXPECT_EQ(window.cw, s.w) << s.c;
        EXPECT_EQ(window.ch, s.h) << s.c;
    }
    window.setclientsize(640, 480);
    setwindowsize(-1);
    EXPECT_EQ(window.cw, 960);
    EXPECT_EQ(window.ch, 720);
}

TEST_F(HOSTLOOPTEST, FunctionKeysNeedAFirstPress)
{
    keyboard.press(0xCD); // right held first
    loop.step();
    keyboard.press(0x3D); // then F3
    loop.step();
    EXPECT_EQ(paused, 0);
}

TEST_F(HOSTLOOPTEST, PauseHoldsTheGameUntilDecide)
{
    keyboard.press(0x3D); // F3
    loop.step();
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(root->steps, 0);
    keyboard.clear();
    loop.step();
    loop.step();
    EXPECT_EQ(root->steps, 0);
    keyboard.press(0x1C); // Enter: resumes, and the game does not see the press
    loop.step();
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(root->steps, 1);
    EXPECT_FALSE(root->sawfirstpress);
    EXPECT_FALSE(root->sawfire);
    // F3 again pauses again, and F3 while paused unpauses.
    keyboard.clear();
    loop.step();
    keyboard.press(0x3D);
    loop.step();
    EXPECT_EQ(paused, 1);
    keyboard.clear();
    loop.step();
    keyboard.press(0x3D);
    loop.step();
    EXPECT_EQ(paused, 0);
}

TEST_F(HOSTLOOPTEST, F9EndsTheFieldEvenWhilePaused)
{
    game->attachchild(std::make_unique<CFIELDSTUB>(), CHILD_FIELD);
    paused = 1;
    keyboard.press(0x3D); // F3 and F12 together: F3 unpauses... and F12 ends the field
    keyboard.press(0x58);
    loop.step();
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(game->child, nullptr);
    EXPECT_EQ(root->steps, 1);
}

TEST_F(HOSTLOOPTEST, F9DoesNothingWithoutAField)
{
    auto *title = game->attachchild(std::make_unique<CFIELDSTUB>(), CHILD_TITLE);
    keyboard.press(0x43);
    loop.step();
    EXPECT_EQ(game->child.get(), title);
}

TEST_F(HOSTLOOPTEST, AutopauseWhileInactive)
{
    windowactive = 0;
    keyboard.press(0x1C);
    clock.set(loop.t + 30);
    int polls = keyboard.polls;
    loop.pass();
    EXPECT_EQ(loop.laststeps, 3); // the slots still count
    EXPECT_EQ(root->steps, 0);
    EXPECT_EQ(keyboard.polls, polls); // no keys are read
    EXPECT_EQ(root->draws, 1);        // and the frame is still drawn
    settings.autopause = 0;
    clock.set(loop.t + 10);
    loop.pass();
    EXPECT_EQ(root->steps, 1);
}

TEST_F(HOSTLOOPTEST, DisplayThatFailedToStartIsHarmless)
{
    // The fake window has no OpenGL: the device cannot be made, the start goes on, and every
    // later frame, screenshot, resize and close copes without a device.
    ASSERT_TRUE(startup());
    const char *keys[] = {"\x3E", "", "\x40", "", "\x3D", "", "\x3D", ""}; // F4, F6, F3, F3
    for (const char *k : keys) {
        keyboard.clear();
        if (*k)
            keyboard.press(static_cast<uint8_t>(*k));
        clock.set(loop.t + 10);
        ASSERT_TRUE(loop.pass());
    }
    window.cw = 1300;
    window.ch = 980;
    events.push(omra::WE_RESIZE, 1300, 980);
    clock.set(loop.t + 10);
    ASSERT_TRUE(loop.pass());
    // A frame asked of the game area (a scripted run's frame files) is refused, not read.
    std::vector<uint32_t> pixels;
    int32_t w = -1, h = -1;
    EXPECT_FALSE(readgamearea(pixels, w, h));
    EXPECT_TRUE(pixels.empty());
    TEMPFOLDER folder;
    const std::string never = (std::filesystem::path(folder.path()) / "never.png").string();
    EXPECT_FALSE(savegamearea(never, true));
    EXPECT_FALSE(std::filesystem::exists(never));
    events.postclose();
    EXPECT_FALSE(loop.pass());
    EXPECT_EQ(game, nullptr);
    for (const auto &r : reports.reports)
        EXPECT_TRUE(r.text != "childが残存してました。" && r.text != "gameがNULLです。");
}

TEST_F(HOSTLOOPTEST, ActivationFollowsTheWindowEvents)
{
    events.push(omra::WE_DEACTIVATE);
    pumpmessages();
    EXPECT_EQ(windowactive, 0);
    events.push(omra::WE_ACTIVATE);
    pumpmessages();
    EXPECT_EQ(windowactive, 1);
}

TEST_F(HOSTTEST, InitialWindowPlacement)
{
    struct CASE {
        int sw, sh;
        int16_t bw, bh;
        int32_t storedw, storedh, storedx, storedy;
        int32_t x, y, w, h;
    };
    const CASE cases[] = {
        {1920, 1080, 640, 480, 0, 0, INT32_MIN, 0, 320, 30, 1280, 960},
        {1024, 768, 320, 240, 0, 0, INT32_MIN, 0, 32, 12, 960, 720},
        {800, 600, 640, 480, 0, 0, INT32_MIN, 0, 80, 30, 640, 480},
        {640, 480, 1280, 960, 0, 0, INT32_MIN, 0, 0, 0, 1280, 960},
        {1920, 1080, 640, 480, 800, -5, INT32_MIN, 0, 560, 30, 800, 960},
        {1920, 1080, 640, 480, 0, 0, -40, 17, -40, 17, 1280, 960},
        // A stored size larger than the screen is fitted to it, each way on its own.
        {1920, 1080, 640, 480, 20000, 20000, INT32_MIN, 0, 0, 0, 1920, 1080},
        {1920, 1080, 640, 480, 9000, 700, INT32_MIN, 0, 0, 95, 1920, 700},
        {1, 1, 640, 480, 800, 600, INT32_MIN, 0, 0, 0, 1, 1}, // a screen of one pixel is a size too
        {1920, 1080, 640, 480, 1920, 1080, INT32_MIN, 0, 0, 0, 1920, 1080}, // as large as the screen
        // A screen of no known size fits nothing.
        {0, 0, 640, 480, 800, 600, INT32_MIN, 0, 0, 0, 800, 600},
    };
    for (const auto &c : cases) {
        window.sw = c.sw;
        window.sh = c.sh;
        gamedb.base.screenwidth = c.bw;
        gamedb.base.screenheight = c.bh;
        settings.windoww = c.storedw;
        settings.windowh = c.storedh;
        settings.winposx = c.storedx;
        settings.winposy = c.storedy;
        int32_t x, y, w, h;
        initialwindowplacement(x, y, w, h);
        EXPECT_EQ(x, c.x) << c.sw << "x" << c.sh;
        EXPECT_EQ(y, c.y) << c.sw << "x" << c.sh;
        EXPECT_EQ(w, c.w) << c.sw << "x" << c.sh;
        EXPECT_EQ(h, c.h) << c.sw << "x" << c.sh;
    }
}

TEST_F(HOSTTEST, OversizedStoredWindowIsFittedToTheScreenWhenMade)
{
    ASSERT_TRUE(writefile("config.ini", "windoww=20000\nwindowh=20000\n"));
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_EQ(startup(), 1);
    EXPECT_EQ(window.cw, 1920);
    EXPECT_EQ(window.ch, 1080);
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1920, 1080}));
    // The stored values stay while the window keeps the fitted size, even through its close.
    window.x = 0;
    window.y = 0;
    events.postclose();
    EXPECT_EQ(pumpmessages(), 0);
    EXPECT_EQ(settings.windoww, 20000);
    EXPECT_EQ(settings.windowh, 20000);
}

// Each way is fitted on its own: the stored size of the way that did not fit is kept through
// the close, the other is what the window has.
TEST_F(HOSTTEST, AStoredSizeTooTallOnlyIsFittedOnlyInHeight)
{
    ASSERT_TRUE(writefile("config.ini", "windoww=800\nwindowh=20000\n"));
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_EQ(startup(), 1);
    EXPECT_EQ(window.cw, 800);
    EXPECT_EQ(window.ch, 1080);
    window.x = 0;
    window.y = 0;
    events.postclose();
    EXPECT_EQ(pumpmessages(), 0);
    EXPECT_EQ(settings.windoww, 800);
    EXPECT_EQ(settings.windowh, 20000);
}

TEST_F(HOSTTEST, AStoredSizeTooWideOnlyIsFittedOnlyInWidth)
{
    ASSERT_TRUE(writefile("config.ini", "windoww=20000\nwindowh=600\n"));
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_EQ(startup(), 1);
    EXPECT_EQ(window.cw, 1920);
    EXPECT_EQ(window.ch, 600);
    window.x = 0;
    window.y = 0;
    events.postclose();
    EXPECT_EQ(pumpmessages(), 0);
    EXPECT_EQ(settings.windoww, 20000);
    EXPECT_EQ(settings.windowh, 600);
}

TEST_F(HOSTTEST, AFittedWindowThatIsResizedStoresItsNewSize)
{
    ASSERT_TRUE(writefile("config.ini", "windoww=20000\nwindowh=20000\n"));
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_EQ(startup(), 1);
    window.cw = 800;
    window.ch = 600;
    events.postclose();
    EXPECT_EQ(pumpmessages(), 0);
    EXPECT_EQ(settings.windoww, 800);
    EXPECT_EQ(settings.windowh, 600);
}

TEST_F(HOSTTEST, BackBufferIsTheNearestWholeMultiple)
{
    struct CASE {
        int cw, ch, bbw, bbh;
    };
    const CASE cases[] = {
        {640, 480, 640, 480},  {1280, 960, 1280, 960}, {1000, 480, 640, 480}, {1900, 1000, 1280, 960},
        {961, 721, 1280, 960}, {959, 719, 640, 480}, {100, 100, 640, 480},   {1920, 1440, 1920, 1440},
    };
    ASSERT_TRUE(startup());
    for (const auto &c : cases) {
        window.setclientsize(c.cw, c.ch);
        backbuffersize();
        EXPECT_EQ(backbufferrect, (SRECT{0, 0, c.bbw, c.bbh})) << c.cw << "x" << c.ch;
        EXPECT_EQ(clientrect, (SRECT{0, 0, c.cw, c.ch}));
    }
}

TEST_F(HOSTTEST, StartupOpensTheWindowWithTheTitle)
{
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_EQ(startup(), 1);
    EXPECT_EQ(window.title, "テスト");
    EXPECT_TRUE(window.exists());
    EXPECT_FALSE(window.fullscreen);
    EXPECT_EQ(window.x, 320);
    EXPECT_EQ(window.y, 30);
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1280, 960}));
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1280, 960}));
    EXPECT_EQ(screenrect, (SRECT{0, 0, 640, 480}));
    EXPECT_FALSE(settings.changed());
}

TEST_F(HOSTTEST, StartupFailsWithoutAWindow)
{
    window.failcreate = true;
    EXPECT_EQ(startup(), 0);
}

// A window that cannot be made leaves the client rectangle at the size it was to have, from the
// corner (0, 0): the scaled base size in window mode, the screen in full screen.
TEST_F(HOSTTEST, AWindowThatCannotBeMadeLeavesTheClientSizeItWasToHave)
{
    window.failcreate = true;
    window.sw = 1920;
    window.sh = 1080;
    const struct {
        const char *config;
        SRECT client;
    } rows[] = {{"winmode=1\n", SRECT{0, 0, 1280, 960}}, {"winmode=0\n", SRECT{0, 0, 1920, 1080}}};
    for (const auto &r : rows) {
        ASSERT_TRUE(writefile("config.ini", r.config));
        EXPECT_EQ(startup(), 0) << r.config;
        EXPECT_EQ(clientrect, r.client) << r.config;
    }
}

// A window on which the drawing device cannot be made.
class SNODEVICEWINDOW : public omra::SFAKEWINDOW {
public:
    std::unique_ptr<omra::GLDEVICE> makedevice(std::string &error) override
    {
        error = "no drawing context";
        return nullptr;
    }
};

TEST_F(HOSTTEST, DeviceThatCannotBeMadeIsReportedAndTheStartGoesOn)
{
    SNODEVICEWINDOW nodevice;
    hostservices.window = &nodevice;
    ASSERT_EQ(startup(), 1);
    std::vector<std::pair<std::string, std::string>> said;
    for (const auto &r : reports.reports)
        said.emplace_back(r.text, r.caption);
    std::vector<std::pair<std::string, std::string>> expected{{"Direct3Dデバイス作成失敗", "エラー"},
                                                              {"D3D初期化失敗", "失敗"}};
    ASSERT_GE(said.size(), 2u);
    said.resize(2);
    EXPECT_EQ(said, expected);
    shutdown();
}

// The two cache keep counts come from the base settings whether or not a drawing device could be
// made: a run without pictures still trims its caches.
TEST_F(HOSTTEST, CacheKeepCountsAreTakenWithOrWithoutADevice)
{
    SNODEVICEWINDOW nodevice;
    omra::SWINDOW *windows[] = {&window, &nodevice};
    for (omra::SWINDOW *w : windows) {
        gamedb.base.picturecachekeep = 5;
        gamedb.base.glyphcachekeep = 7;
        picturecache.keep = -1;
        glyphcache.keep = -1;
        hostservices.window = w;
        ASSERT_EQ(startup(), 1);
        EXPECT_EQ(picturecache.keep, 5);
        EXPECT_EQ(glyphcache.keep, 7);
        shutdown();
    }
}

TEST_F(HOSTTEST, FullScreenTakesTheScreenSize)
{
    ASSERT_TRUE(writefile("config.ini", "winmode=0\n"));
    window.sw = 1600;
    window.sh = 900;
    ASSERT_EQ(startup(), 1);
    EXPECT_TRUE(window.fullscreen);
    EXPECT_EQ(window.cw, 1600);
    // At the screen's corner.
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.y, 0);
    // The back buffer and the client take the mode's size, so the frame copy can keep the aspect.
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1600, 900}));
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1600, 900}));
    EXPECT_EQ(framecopyrect(clientrect.right, clientrect.bottom, 640, 480, backbufferrect.right,
                            backbufferrect.bottom),
              (SRECT{200, 0, 1400, 900}));
}

TEST_F(HOSTTEST, FullScreenTakesTheChosenModeAndToggleKeepsIt)
{
    ASSERT_TRUE(writefile("config.ini", "winmode=0\n"));
    window.modes = {{800, 600}, {1280, 960}, {1920, 1080}};
    ASSERT_EQ(startup(), 1);
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1280, 960}));
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1280, 960}));
    // Back to a window and into full screen again.
    togglefullscreen();
    EXPECT_EQ(settings.winmode, 1);
    togglefullscreen();
    EXPECT_EQ(settings.winmode, 0);
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1280, 960}));
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1280, 960}));
}

// A display needs a window: without one no device is made, and the failure is said as one.
TEST_F(HOSTTEST, NoDisplayDeviceWithoutAWindow)
{
    SRECT r{};
    EXPECT_EQ(createdevice(nullptr, 640, 480, 1, &r), 0);
    EXPECT_EQ(createdevice(nullptr, 640, 480, 0, &r), 0);
    EXPECT_EQ(displaydevice(), nullptr);
}

// Going full screen from a window of another size gives the back buffer the chosen mode's size.
TEST_F(HOSTTEST, GoingFullScreenFromASmallerWindowTakesTheChosenMode)
{
    ASSERT_TRUE(writefile("config.ini", "winmode=1\nwindoww=640\nwindowh=480\n"));
    window.modes = {{800, 600}, {1280, 960}, {1920, 1080}};
    ASSERT_EQ(startup(), 1);
    ASSERT_EQ(backbufferrect, (SRECT{0, 0, 640, 480}));
    togglefullscreen();
    EXPECT_EQ(settings.winmode, 0);
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1280, 960}));
    // The client of a full screen is the back buffer, not the window it was.
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1280, 960}));
}

TEST_F(HOSTTEST, CloseStoresThePlacementAndShutsDown)
{
    ASSERT_TRUE(startup());
    game = new CFIELDSTUB();
    game->attachchild(std::make_unique<CFIELDSTUB>(), CHILD_FIELD);
    window.x = 50;
    window.y = 60;
    window.cw = 800;
    window.ch = 600;
    events.postclose();
    EXPECT_EQ(pumpmessages(), 0);
    EXPECT_EQ(settings.winposx, 50);
    EXPECT_EQ(settings.winposy, 60);
    EXPECT_EQ(settings.windoww, 800);
    EXPECT_EQ(settings.windowh, 600);
    EXPECT_EQ(game, nullptr);
    EXPECT_EQ(window.destroyed, 1);
    // Nothing of the host's own (the sound table may say that there is no data file here).
    for (const auto &r : reports.reports)
        EXPECT_TRUE(r.text != "childが残存してました。" && r.text != "gameがNULLです。");
    EXPECT_EQ(pumpmessages(), 0);
}

// Shutting down leaves the music player with no music, current or asked for.
TEST_F(HOSTTEST, ShutdownLeavesNoMusicCurrentOrAskedFor)
{
    ASSERT_TRUE(startup());
    musicplayer.current = 3;
    musicplayer.requested = 4;
    shutdown();
    EXPECT_EQ(musicplayer.current, -1);
    EXPECT_EQ(musicplayer.requested, -1);
}

TEST_F(HOSTTEST, CloseWhileMinimisedKeepsTheLastPlacement)
{
    ASSERT_TRUE(startup());
    settings.winposx = 70;
    settings.winposy = 80;
    settings.windoww = 960;
    settings.windowh = 720;
    window.isminimized = true;
    events.push(omra::WE_MINIMIZE);
    events.push(omra::WE_RESIZE, 0, 0);
    events.postclose();
    EXPECT_EQ(pumpmessages(), 0);
    EXPECT_EQ(settings.winposx, 70);
    EXPECT_EQ(settings.winposy, 80);
    EXPECT_EQ(settings.windoww, 960);
    EXPECT_EQ(settings.windowh, 720);
}

TEST_F(HOSTTEST, ResizeStoresTheSizeAndTheBackBuffer)
{
    ASSERT_TRUE(startup());
    window.cw = 1900;
    window.ch = 1000;
    events.push(omra::WE_RESIZE, 1900, 1000);
    EXPECT_EQ(pumpmessages(), 1);
    EXPECT_EQ(settings.windoww, 1900);
    EXPECT_EQ(settings.windowh, 1000);
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1280, 960}));
}

// A client area with a side of nothing is no size to keep: the stored size and the back buffer
// stay as they were, whichever side it is.
TEST_F(HOSTTEST, AResizeToNothingOnOneSideKeepsTheSize)
{
    const struct {
        int w, h;
    } rows[] = {{0, 1000}, {1900, 0}, {0, 0}};
    for (const auto &r : rows) {
        ASSERT_TRUE(startup());
        settings.windoww = 960;
        settings.windowh = 720;
        const SRECT before = backbufferrect;
        window.cw = r.w;
        window.ch = r.h;
        events.push(omra::WE_RESIZE, r.w, r.h);
        pumpmessages();
        EXPECT_EQ(settings.windoww, 960) << r.w << "x" << r.h;
        EXPECT_EQ(settings.windowh, 720) << r.w << "x" << r.h;
        EXPECT_EQ(backbufferrect, before) << r.w << "x" << r.h;
        shutdown();
    }
}

TEST_F(HOSTTEST, RunThatChangesNothingWritesNoFile)
{
    ASSERT_TRUE(writefile("config.ini", "# hand-edited\nwinposx=320\nwinposy=30\nwindoww=1280\nwindowh=960\n"));
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_TRUE(startup());
    events.postclose();
    pumpmessages();
    EXPECT_FALSE(settings.changed());
}

} // namespace

// Outlined text takes its thickness from the base settings, a signed byte, when the host starts.
TEST_F(HOSTTEST, StartupTakesTheOutlineThicknessOfTheBaseSettings)
{
    struct CASE {
        uint8_t stored;
        int thickness;
    };
    for (const CASE &c : {CASE{3, 3}, CASE{0, 0}, CASE{0xFF, -1}}) {
        gamedb.base.damagebyte = c.stored;
        textoutlinewidth = 99;
        ASSERT_EQ(startup(), 1);
        EXPECT_EQ(textoutlinewidth, c.thickness) << int(c.stored);
        shutdown();
    }
}

// Shutting down shows the mouse cursor again, whatever the display did with it.
TEST_F(HOSTTEST, ShutdownShowsTheMouseCursorAgain)
{
    ASSERT_EQ(startup(), 1);
    window.cursor = false;
    shutdown();
    EXPECT_TRUE(window.cursor);
}

namespace {

// A window with a drawing device of its own (a hidden one), so that the display made on it can
// show or hide the mouse cursor.
class SDEVICEWINDOW : public omra::SFAKEWINDOW {
public:
    std::unique_ptr<omra::GLDEVICE> makedevice(std::string &error) override
    {
        error.clear();
        auto d = std::make_unique<omra::GLDEVICE>();
        if (!d->createhidden()) {
            error = d->lasterror();
            return nullptr;
        }
        return d;
    }
};

} // namespace

// The display shows the mouse cursor over a window and hides it in full screen.
TEST_F(HOSTTEST, TheDisplayShowsTheMouseCursorInAWindowAndHidesItInFullScreen)
{
    struct CASE {
        const char *config;
        bool shown;
    };
    for (const CASE &c : {CASE{"winmode=1\n", true}, CASE{"winmode=0\n", false}}) {
        SDEVICEWINDOW devicewindow;
        devicewindow.cursor = !c.shown;
        hostservices.window = &devicewindow;
        ASSERT_TRUE(writefile("config.ini", c.config));
        ASSERT_EQ(startup(), 1);
        if (!displaydevice()) {
            shutdown();
            hostservices.window = &window;
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        }
        EXPECT_EQ(devicewindow.cursor, c.shown) << c.config;
        shutdown();
        hostservices.window = &window;
    }
}

// A window that gives a drawing device starts without a word, in a window or full screen, and
// the back buffer takes the size asked for (full screen: the chosen mode's).
TEST_F(HOSTTEST, ADeviceThatIsMadeStartsWithoutAReport)
{
    struct CASE {
        const char *config;
        SRECT back;
    };
    for (const CASE &c : {CASE{"winmode=1\nwindoww=1280\nwindowh=960\n", SRECT{0, 0, 1280, 960}},
                          CASE{"winmode=0\n", SRECT{0, 0, 1920, 1080}}}) {
        SDEVICEWINDOW devicewindow;
        hostservices.window = &devicewindow;
        ASSERT_TRUE(writefile("config.ini", c.config));
        reports.clear();
        ASSERT_EQ(startup(), 1);
        if (!displaydevice()) {
            shutdown();
            hostservices.window = &window;
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        }
        for (const auto &r : reports.reports)
            EXPECT_TRUE(r.text != "D3D初期化失敗" && r.text != "Direct3Dデバイス作成失敗") << c.config;
        EXPECT_FALSE(drawingfailed()) << c.config;
        EXPECT_EQ(backbufferrect, c.back) << c.config;
        shutdown();
        SRECT r{};
        EXPECT_EQ(createdevice(&devicewindow, 640, 480, 1, &r), 1);
        EXPECT_EQ(r, (SRECT{0, 0, 640, 480}));
        releasedevice();
        hostservices.window = &window;
    }
}

namespace {

// A root that paints the whole game area white.
class CWHITEROOT : public CESSENCE {
public:
    int step() override { return 1; }
    void draw() override { fillrect(0xFFFFFF, 255, screenrect, 0); }
};

} // namespace

// Each frame clears the window to black before the game area is copied onto it: where a client
// wider than the base leaves bars beside the picture, they are black, also after a frame whose
// picture filled the whole window.
TEST_F(HOSTTEST, BarsBesideTheGameAreaAreBlackInEveryFrame)
{
    SDEVICEWINDOW devicewindow;
    hostservices.window = &devicewindow;
    ASSERT_TRUE(writefile("config.ini", "winmode=1\nwindoww=640\nwindowh=480\n"));
    ASSERT_EQ(startup(), 1);
    if (!displaydevice()) {
        shutdown();
        hostservices.window = &window;
        GTEST_SKIP() << "no OpenGL 3.3 context here";
    }
    CWHITEROOT root;
    game = &root;
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    drawframe();
    ASSERT_TRUE(displaydevice()->readwindow(pixels, w, h));
    ASSERT_GE(w, 16);
    ASSERT_GE(h, 4);
    auto at = [&](int x, int y) { return pixels[size_t(y) * w + x] & 0xFFFFFFu; };
    for (int x : {0, w / 2, w - 1})
        EXPECT_EQ(at(x, h / 2), 0xFFFFFFu) << x;
    // 1280 x 480 for a 640 x 480 back buffer: the picture is the middle half, 160 to 480.
    clientrect = SRECT{0, 0, 1280, 480};
    drawframe();
    ASSERT_TRUE(displaydevice()->readwindow(pixels, w, h));
    for (int x : {0, w / 4 - 2, w * 3 / 4 + 1, w - 1})
        EXPECT_EQ(at(x, h / 2), 0u) << x;
    for (int x : {w / 4 + 1, w / 2, w * 3 / 4 - 2})
        EXPECT_EQ(at(x, h / 2), 0xFFFFFFu) << x;
    game = nullptr;
    shutdown();
    hostservices.window = &window;
}

// From full screen back to a window: the window takes the base size times the whole scale that
// best fits the screen, and the back buffer that same multiple.
TEST_F(HOSTTEST, LeavingFullScreenSizesTheWindowByTheWholeScale)
{
    ASSERT_TRUE(writefile("config.ini", "winmode=0\n"));
    window.sw = 1920;
    window.sh = 1080;
    ASSERT_EQ(startup(), 1);
    togglefullscreen();
    EXPECT_EQ(settings.winmode, 1);
    EXPECT_EQ(window.cw, 1280);
    EXPECT_EQ(window.ch, 960);
    EXPECT_EQ(backbufferrect, (SRECT{0, 0, 1280, 960}));
    EXPECT_EQ(clientrect, (SRECT{0, 0, 1280, 960}));
}

// Leaving full screen for a stored window size: the whole scale is the nearer one across or down,
// whichever is smaller, a half rounding up, and at least 1; the back buffer and the window take
// that multiple of the base size.
TEST_F(HOSTTEST, LeavingFullScreenTakesTheNearestWholeScaleOfTheStoredSize)
{
    struct CASE {
        int w, h, scale;
    };
    const CASE cases[] = {{1280, 600, 1}, {700, 1000, 1}, {1280, 720, 2}, {1279, 719, 1},
                          {960, 960, 2},  {959, 960, 1},  {300, 200, 1}};
    window.sw = 1920;
    window.sh = 1080;
    for (const CASE &c : cases) {
        ASSERT_TRUE(writefile("config.ini", "winmode=0\nwindoww=" + std::to_string(c.w) + "\nwindowh=" +
                                                std::to_string(c.h) + "\n"));
        ASSERT_EQ(startup(), 1);
        togglefullscreen();
        EXPECT_EQ(settings.winmode, 1) << c.w << "x" << c.h;
        EXPECT_EQ(backbufferrect, (SRECT{0, 0, 640 * c.scale, 480 * c.scale})) << c.w << "x" << c.h;
        EXPECT_EQ(window.cw, 640 * c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(window.ch, 480 * c.scale) << c.w << "x" << c.h;
        shutdown();
    }
}

// A base size of one pixel in either direction is still a size: the screen mode switches.
TEST_F(HOSTTEST, AOnePixelBaseSizeStillSwitchesToFullScreen)
{
    struct CASE {
        int16_t w, h;
    };
    for (const CASE &c : {CASE{640, 1}, CASE{1, 480}}) {
        gamedb.base.screenwidth = c.w;
        gamedb.base.screenheight = c.h;
        ASSERT_TRUE(writefile("config.ini", "winmode=1\n"));
        ASSERT_EQ(startup(), 1);
        ASSERT_EQ(settings.winmode, 1);
        togglefullscreen();
        EXPECT_EQ(settings.winmode, 0) << c.w << "x" << c.h;
        shutdown();
    }
    gamedb.base.screenwidth = 640;
    gamedb.base.screenheight = 480;
}
