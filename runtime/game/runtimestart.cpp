#include "runtime/game/runtimestart.h"

#include <memory>

#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evrunner.h"
#include "runtime/game/game.h"
#include "runtime/host/host.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/task.h"
#include "runtime/members/fielduse.h"
#include "runtime/members/partyworld.h"

void installgamesources()
{
    usegamedatapictures();
    installeventinterpreter();
    installselectcommands();
    installmessagecommands();
    installscreencommands();
    installdialogs();
    installmembers();
    installfielduse();
}

bool startruntime()
{
    installgamesources();
    if (!startup())
        return false;
    game = new CGAME();
    return true;
}
