#pragma once
// The runtime host: start-up, the fixed 10 ms step loop with its catch-up rule, the function
// keys, the pause, the window's messages and the shutdown.
#include <cstdint>
#include <functional>

#include "runtime/host/screengeometry.h"

namespace omra {
class SCLOCK;
class SEVENTS;
class SKEYBOARD;
class SWINDOW;
} // namespace omra

class CESSENCE;


// The services the host runs on; tests hand in fakes.
struct SHOSTSERVICES {
    omra::SCLOCK *clock = nullptr;
    omra::SEVENTS *events = nullptr;
    omra::SKEYBOARD *keyboard = nullptr;
    omra::SWINDOW *window = nullptr;
};

extern SHOSTSERVICES hostservices;
extern CESSENCE *game;         // the root task
extern uint8_t windowactive;   // 1 while the window is the active one
extern uint8_t paused;         // 1 while paused by F3
// Reads the game database from the data file before anything else starts. False, after one
// report, when the file is missing, cut short or its first section cannot be read whole.
bool loadgamedatabase(const char *path = "b_info.dat");

// The first window position and client size: the stored ones, or the base size at the best whole
// scale for the screen, centred across and a quarter down the free height. A stored size larger
// than the screen is fitted to the screen.
void initialwindowplacement(int32_t &x, int32_t &y, int32_t &clientw, int32_t &clienth);
// Reads the client area and sets the back buffer to the nearest whole multiple of the base size.
void backbuffersize();

// Forgets what an earlier run left behind (its close, pause and activation), as before start-up.
void resethost();
// Puts every global of the host back as the program starts: deletes a root task left behind,
// fresh settings (their snapshot taken), no keys, no services, no event interpreter, no picture
// source, music and sound at rest. Tests call it before and after each case.
void resetruntime();

// Reads the settings, opens the window and the devices. 1 on success, 0 when the window cannot be made.
int startup();
// Handles the waiting window events; 0 once the window has been closed.
int pumpmessages();
// Releases everything, in order. Run when the window closes.
void shutdown();

// The main loop, one pass at a time.
class SHOSTLOOP {
public:
    // Takes the start time from the clock.
    void begin();
    // One pass: events, the steps that are due, music and sound, a frame, the sleep.
    // False once the window has been closed.
    bool pass();
    // Runs passes until the window closes.
    void run();
    // One step: keys, function keys, pause, the root's tick. False when the root has finished.
    bool step();

    uint32_t t = 0;       // the clock time of the next step slot
    int laststeps = 0;    // steps run in the last pass
    int64_t totalsteps = 0;
    int frames = 0;       // frames drawn
    // Called after each step that was run (scripted runs count steps here).
    std::function<void()> afterstep;
    // A scripted run: exactly one step per pass and no sleep, whatever the clock and the settings
    // say, so the same script and seed give the same run on every machine.
    bool scripted = false;
    // When set, a pass draws its frame only when this says yes for the steps run so far; drawing
    // changes no game state, so a run that draws fewer frames is the same run.
    std::function<bool(int64_t steps)> wantframe;
};

// Whether the window counts as active whatever the window system says (scripted runs).
extern bool alwaysactive;
// Whether the random seed was set by the caller (otherwise start-up seeds it from the clock).
extern bool fixedseed;
