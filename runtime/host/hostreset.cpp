/*
 * Returns the host's globals to their starting values in one pass, so that one run cannot
 * influence the next. The root task goes first, while the services and tables are still in place.
 */
#include <cstring>

#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/keys.h"
#include "runtime/host/music.h"
#include "runtime/host/musicsource.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"

void resetruntime()
{
    if (game) {
        game->deletechildren();
        delete game;
        game = nullptr;
    }
    settings = SCONFIG();
    settings.takesnapshot();
    // This clears KEY_ANYHELD too, so a key already down in the next run's first step counts as a
    // first press.
    keystate.clear();
    std::memset(keybuffer, 0, sizeof keybuffer);
    closeinput();
    resethost();
    alwaysactive = false;
    windowunseen = false;
    fixedseed = false;
    // Only the pointers are dropped; the service objects are not deleted here.
    hostservices = SHOSTSERVICES();
    eventinterpreter = SEVENTINTERPRETER();
    picturesource = nullptr;
    pictureseen = nullptr;
    actionblock = nullptr;
    gauge = SGAUGE();
    textoutlinewidth = 1;
    setaudiobackend(nullptr);
    setaudiosource(nullptr);
    musicplayer = SMUSICPLAYER();
    soundtable = SSOUNDTABLE();
    soundqueue.clear();
}
