#pragma once
// The seams of the runtime as a test finds them: as at the start of main, or as the runtime's own
// start-up fills them. A test that fakes a slot starts from the start-up's and replaces that slot.
#include "runtime/battle/battleseams.h"
#include "runtime/events/evcommands.h"
#include "runtime/game/runtimestart.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/members/itemlist.h"
#include "runtime/rules/battlerset.h"
#include "runtime/script/dialogseams.h"
#include "runtime/host/eventchain.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgexpand.h"

// Every seam as the program finds it when main begins: empty, or what static initialisation put
// there.
inline void asatmain()
{
    evworld = SEVWORLD();
    expandsources = SEXPANDSOURCES();
    fieldhooks = SFIELDHOOKS();
    dialogseams = SDIALOGSEAMS();
    itemlisttests = SITEMLISTTESTS();
    battleseams = defaultbattleseams();
    eventinterpreter = SEVENTINTERPRETER();
    setcurrentparty(nullptr);
    picturesource = nullptr;
    pictureseen = nullptr;
    actionblock = nullptr;
    // The event families fill the command table at start-up; before that every command is
    // read whole and passed over.
    for (EVCOMMAND &handler : evcommands)
        handler = nullptr;
    itemdialogcommand = nullptr;
}

// Every seam as the runtime's start-up fills it before the first step.
inline void asatstartup()
{
    asatmain();
    installgamesources();
}

// Keeps the battle presentation's seams (battle, event world, field hooks) as a test finds them and
// puts them back when it goes, an early return included.
struct PRESENTATIONSEAMS {
    const SBATTLESEAMS battle = battleseams;
    const SEVWORLD world = evworld;
    const SFIELDHOOKS hooks = fieldhooks;
    ~PRESENTATIONSEAMS()
    {
        battleseams = battle;
        evworld = world;
        fieldhooks = hooks;
    }
};
