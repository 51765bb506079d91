/*
 * Runs the root task: the opening, then the title menu over its picture layers, then the field
 * that a menu result starts. The end of a title menu only marks its result as pending in
 * childended(); step() acts on it once no transition is running. Whenever no child and no result
 * remain, step() opens the menu again.
 */
#include "runtime/game/game.h"

#include <cstdio>
#include <memory>

#include "core/data/gamedb.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/field/field.h"
#include "runtime/game/opening.h"
#include "runtime/host/config.h"
#include "runtime/host/music.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/texture.h"

// Title results the root acts on; every other result opens the title menu again.
enum { TITLE_NEWGAME = 0, TITLE_CONTINUE = 1, TITLE_QUIT = 7 };

void savefilename(int slot, char (&name)[16])
{
    // Two digits are the minimum: slot 7 gives "game07.dat", slot 100 "game100.dat".
    std::snprintf(name, sizeof name, "game%02d.dat", slot);
}

CGAME::CGAME()
{
    winstyle.copy(defaultwinstyle());
    gauge.init();
    titlemusic = gamedb.base.systemmusic;
    attachchild(std::make_unique<COPENING>(this), CHILD_OPENING);
    backlayers.load(gamedb.titlepictures);
}

CGAME::~CGAME()
{
    piccategories.clear();
    picturecache.clear();
    glyphcache.clear();
}

int CGAME::step()
{
    // Nothing happens until the transition is complete.
    if (stepfade(nullptr))
        return 1;
    if (resultpending) {
        // Cleared first, so one result is acted on once. A result such as 3 attaches nothing, and
        // a later step opens the menu.
        resultpending = 0;
        int r = childresult;
        if (r == TITLE_NEWGAME || r == TITLE_CONTINUE) {
            char name[16];
            const char *file = nullptr;
            // With svfind below 0 the file stays null, so the field gets the same arguments as for
            // a new game.
            if (r == TITLE_CONTINUE && settings.svfind >= 0) {
                savefilename(settings.svfind, name);
                file = name;
            }
            attachchild(std::make_unique<CFIELD>(this, file), CHILD_FIELD);
        } else if (r == TITLE_QUIT) {
            // The host closes the window; the root stays until shutdown.
            finish();
        }
        return 1;
    }
    if (!child) {
        attachchild(std::make_unique<CTITLEDLG>(this), CHILD_TITLE);
        musicplayer.request(titlemusic, 1);
    }
    return 1;
}

void CGAME::childended()
{
    switch (childkind) {
    case CHILD_FIELD:
        start(true);
        break;
    case CHILD_SAVECHOSEN:
    case 5:
    case CHILD_TITLE:
        resultpending = 1;
        start(false);
        break;
    case CHILD_OPENING:
        // The title fades in from white.
        setfade(1, 0xFFFFFF, 255 | (0xFF << 16), 32 << 16, FADE_IN);
        break;
    default:
        break;
    }
}

void CGAME::draw()
{
    backlayers.draw(view.viewx, view.viewy);
    drawscene(nullptr);
}

void CGAME::drawtree()
{
    if (mayanimate())
        draw();
    // Drawn after the title layers, so the child lies over them.
    if (child)
        child->drawtree();
    picturecache.trim();
    glyphcache.trim();
}
