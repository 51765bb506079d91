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
#include "runtime/field/fieldworld.h"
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
    // The field's and the battle's entries of the scene tables, before any field or battle
    // exists: events on the title read them as "not there" until one does.
    installfieldworld();
    installbattleworld();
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
}

bool startruntime()
{
    installgamesources();
    if (!startup())
        return false;
    game = new CGAME();
    return true;
}
