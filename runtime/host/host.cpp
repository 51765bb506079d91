#include "runtime/host/host.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/window.h"
#include "core/data/gamedb.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/base/readoverruns.h"
#include "core/base/report.h"
#include "core/base/sstr.h"
#include "runtime/host/keys.h"
#include "runtime/host/music.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"

SHOSTSERVICES hostservices;
CESSENCE *game = nullptr;
uint8_t windowactive = 0;
uint8_t paused = 0;
bool alwaysactive = false;
bool fixedseed = false;

static bool windowclosed = false;
// The client size a stored size too large for the screen was fitted to (0 when none was): while
// the window keeps it, the stored size is kept, so a run that changes nothing rewrites nothing.
static int32_t fittedw = 0, fittedh = 0;

static void storewindowsize(int32_t cw, int32_t ch)
{
    if (fittedw && cw == fittedw && ch == fittedh)
        return;
    fittedw = fittedh = 0;
    settings.windoww = cw;
    settings.windowh = ch;
}

// The data file must hold the whole length it states, the table of its sections, and every
// section (and every record of the record-list sections) inside it. A damaged file is said to be
// so once, at start, instead of one report per section read when it is used, or none.
static bool datafilewhole(const char *path)
{
    switch (checkdatafile(path)) {
    case DATAFILESHAPE::WHOLE:
        return true;
    case DATAFILESHAPE::UNOPENED:
        return false; // said by the opening
    case DATAFILESHAPE::CUTSHORT:
        report3(path, "のデータが途中で切れています。", nullptr, "エラー");
        return false;
    case DATAFILESHAPE::BROKEN:
        break;
    }
    reportstr(SSTR(path) + "が読み出せません。", "エラー");
    return false;
}

bool loadgamedatabase(const char *path)
{
    setdatafilepath(path);
    if (!datafilewhole(path))
        return false;
    // A record that runs past its section is damage in the file: said once, naming the file.
    bool loaded;
    bool damaged;
    {
        READOVERRUNS reads;
        loaded = gamedb.load();
        damaged = reads.claim();
    }
    if (!loaded)
        return false; // said by the load itself
    if (damaged) {
        reportdamageddatafile();
        return false;
    }
    // Every size computation divides by the base size: a game without one plays at 640 x 480.
    SGAMEDB_C &base = gamedb.base;
    if (base.screenwidth <= 0 || base.screenheight <= 0) {
        base.screenwidth = 640;
        base.screenheight = 480;
    }
    return true;
}

// The random sequence advances with real time, one number per pass.
static void hostrandomtick() { randvalue(); }

// The whole scale at which the base size best fits a w x h area, at least 1.
static int16_t wholescale(int32_t w, int32_t h)
{
    int32_t bw = basewidth() > 0 ? basewidth() : 1;
    int32_t bh = baseheight() > 0 ? baseheight() : 1;
    int32_t s = std::min((w + bw / 2) / bw, (h + bh / 2) / bh);
    return static_cast<int16_t>(std::max(s, 1));
}

void initialwindowplacement(int32_t &x, int32_t &y, int32_t &cw, int32_t &ch)
{
    int sw = 0, sh = 0;
    if (hostservices.window)
        hostservices.window->screensize(sw, sh);
    int16_t s = wholescale(sw, sh);
    cw = settings.windoww > 0 ? settings.windoww : basewidth() * s;
    ch = settings.windowh > 0 ? settings.windowh : baseheight() * s;
    // A stored size larger than the screen (a settings file from another machine, or edited by
    // hand) is fitted to it: the window system refuses a huge window, and a large one makes
    // every frame slow. The stored size itself is left as it is.
    if (settings.windoww > 0 && sw > 0 && cw > sw)
        cw = sw;
    if (settings.windowh > 0 && sh > 0 && ch > sh)
        ch = sh;
    if (settings.winposx == INT32_MIN) {
        x = std::max((sw - cw) / 2, 0);
        y = std::max((sh - ch) / 4, 0);
    } else {
        x = settings.winposx;
        y = settings.winposy;
    }
}

void backbuffersize()
{
    int cw = clientrect.right, ch = clientrect.bottom;
    if (hostservices.window && hostservices.window->exists())
        hostservices.window->clientsize(cw, ch);
    clientrect = SRECT{0, 0, cw, ch};
    int16_t s = wholescale(cw, ch);
    backbufferrect = SRECT{0, 0, basewidth() * s, baseheight() * s};
}

void resethost()
{
    windowclosed = false;
    fittedw = fittedh = 0;
    windowactive = 0;
    paused = 0;
}

// Start-up goes on without the drawing device, but the run is not a success (asked through
// drawingfailed, declared with the runtime's start, which is what the program sees).
static bool devicefailed = false;
bool drawingfailed() { return devicefailed; }

int startup()
{
    windowclosed = false;
    devicefailed = false;
    if (!fixedseed)
        setrandseed(hostservices.clock ? hostservices.clock->timeofday() : 0);
    readconfig(settings);
    screenrect = clientrect = SRECT{0, 0, basewidth(), baseheight()};
    int32_t x = 0, y = 0, cw = basewidth(), ch = baseheight();
    omra::SWINDOW *window = hostservices.window;
    fittedw = fittedh = 0;
    if (settings.winmode) {
        initialwindowplacement(x, y, cw, ch);
        if ((settings.windoww > 0 && cw != settings.windoww) || (settings.windowh > 0 && ch != settings.windowh)) {
            fittedw = cw;
            fittedh = ch;
        }
    } else if (window) {
        int sw, sh;
        window->screensize(sw, sh);
        cw = sw;
        ch = sh;
    }
    clientrect = SRECT{0, 0, cw, ch};
    prepareaudio();
    if (!window || !window->create(gamedb.title, x, y, cw, ch, settings.winmode == 0)) {
        closeaudio();
        return 0;
    }
    int rw, rh;
    window->clientsize(rw, rh);
    clientrect = SRECT{0, 0, rw, rh};
    if (settings.winmode)
        backbuffersize();
    else
        backbufferrect = SRECT{0, 0, basewidth(), baseheight()};
    // What the base settings say of the caches and of outlined text holds with or without a
    // drawing device: a run without pictures still trims its caches.
    picturecache.keep = gamedb.base.picturecachekeep;
    glyphcache.keep = gamedb.base.glyphcachekeep;
    textoutlinewidth = int8_t(gamedb.base.damagebyte);
    devicefailed = !createdevice(window, backbufferrect.right, backbufferrect.bottom, settings.winmode, &backbufferrect);
    if (devicefailed)
        report("D3D初期化失敗", "失敗");
    if (!settings.winmode)
        clientrect = backbufferrect;
    createdisplay();
    openaudio();
    openinput(hostservices.keyboard);
    loadsoundtable();
    return 1;
}

void shutdown()
{
    stopaudio();
    musicplayer.current = -1;
    musicplayer.requested = -1;
    if (game) {
        game->deletechildren();
        delete game;
        game = nullptr;
    }
    releasedisplay();
    releasedevice();
    closeaudio();
    closeinput();
    if (hostservices.window)
        hostservices.window->showcursor(true);
}

static void onclose()
{
    omra::SWINDOW *window = hostservices.window;
    // A minimised window has no useful position or size: keep the last ones it had.
    if (settings.winmode && window && window->exists() && !window->minimized()) {
        int x, y, cw, ch;
        window->position(x, y);
        window->clientsize(cw, ch);
        settings.winposx = x;
        settings.winposy = y;
        storewindowsize(cw, ch);
    }
    shutdown();
    if (window)
        window->destroy();
    windowclosed = true;
}

static void onresize()
{
    omra::SWINDOW *window = hostservices.window;
    if (!settings.winmode || !window || !window->exists() || window->minimized())
        return;
    int cw, ch;
    window->clientsize(cw, ch);
    if (cw <= 0 || ch <= 0)
        return;
    clientrect = SRECT{0, 0, cw, ch};
    storewindowsize(cw, ch);
    int32_t oldwidth = backbufferrect.right;
    backbuffersize();
    if (backbufferrect.right != oldwidth)
        resetdisplay();
}

int pumpmessages()
{
    if (windowclosed)
        return 0;
    omra::SWINEVENT e;
    while (hostservices.events && hostservices.events->next(e)) {
        switch (e.kind) {
        case omra::WE_CLOSE:
            onclose();
            return 0;
        case omra::WE_ACTIVATE:
            windowactive = 1;
            break;
        case omra::WE_DEACTIVATE:
            windowactive = 0;
            break;
        case omra::WE_RESIZE:
        case omra::WE_RESTORE:
            onresize();
            break;
        case omra::WE_MINIMIZE:
            break;
        }
    }
    return 1;
}

void SHOSTLOOP::begin() { t = hostservices.clock->now(); }

bool SHOSTLOOP::step()
{
    if (!windowactive && !alwaysactive && settings.autopause)
        return true;
    pollkeyboard();
    keystate.update();
    bool totick = false;
    if (keystate.firstpress()) {
        if (keystate.down(KEY_ESC) && hostservices.events)
            hostservices.events->postclose();
        if (keystate.down(KEY_F3))
            paused = !paused;
        if (keystate.down(KEY_F4))
            screenshot();
        if (keystate.down(KEY_F6))
            setwindowsize(0);
        if (keystate.down(KEY_F7))
            settings.soundmute = !settings.soundmute;
        if (keystate.down(KEY_F8))
            settings.musicmute = !settings.musicmute;
        if (keystate.down(KEY_F9) && game->child && game->childkind == CHILD_FIELD) {
            game->child->finish();
            paused = 0;
            totick = true;
        }
    }
    if (paused && !totick) {
        if (!keystate.down(KEY_DECIDE))
            return true;
        // The key that ends the pause does not act in the game.
        keystate[KEY_FIRSTPRESS] = 0;
        keystate[KEY_FIRE] = 0;
        paused = 0;
    }
    game->tick();
    if (game->isdone()) {
        if (hostservices.events)
            hostservices.events->postclose();
        return false;
    }
    return true;
}

bool SHOSTLOOP::pass()
{
    if (!pumpmessages())
        return false;
    hostrandomtick();
    omra::SCLOCK *clock = hostservices.clock;
    uint32_t now = clock->now();
    if (scripted || omra::clockdiff(now, t) > 100)
        t = now - 10;
    int count = 0;
    if (!game) {
        report("gameがNULLです。", "本体の不具合");
    } else {
        int32_t n = scripted ? 10 : omra::clockdiff(now, t);
        while (n > 0) {
            if (!step()) {
                count = 0;
                break;
            }
            t += 10;
            n -= 10;
            ++count;
            ++totalsteps;
            if (afterstep)
                afterstep();
        }
    }
    laststeps = count;
    musicplayer.update();
    updatesounds();
    if (count && (!wantframe || wantframe(totalsteps))) {
        drawframe();
        ++frames;
    }
    if (settings.usesleep && !scripted) {
        int32_t s = omra::clockdiff(now + 7, clock->now());
        if (s >= 1 && s <= 9)
            clock->sleep(static_cast<uint32_t>(s));
    }
    return true;
}

void SHOSTLOOP::run()
{
    begin();
    while (pass()) {
    }
}
