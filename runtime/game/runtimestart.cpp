#include "runtime/game/runtimestart.h"

#include <memory>

#include "runtime/battle/battle.h"
#include "runtime/battle/fieldeffect.h"
#include "runtime/battle/presentation.h"
#include "runtime/dialogs/fielduse.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/field/field.h"
#include "runtime/game/game.h"
#include "runtime/host/host.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/task.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"

void installgamesources()
{
    usegamedatapictures();
    installeventinterpreter();
    installfieldcommands();
    installselectcommands();
    installmessagecommands();
    installscreencommands();
    installbattlecommands();
    installdialogs();
    installmembers();
    installfielduse();
    installeffects();
    // The battle command starts its battle as the field's child.
    evworld.startbattle = [](CFIELD *field, const SBTLPARAM &param) {
        return field && startbattle(field, field, param) != nullptr;
    };
    installbattlepresentation();
    // What events read of enemy groups is there before the first battle is made.
    installbattleworld();
}

bool startruntime()
{
    installgamesources();
    if (!startup())
        return false;
    game = new CGAME();
    return true;
}
