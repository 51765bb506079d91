#include "runtime/game/runtimestart.h"

#include <memory>

#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evrunner.h"
#include "runtime/host/host.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/task.h"
#include "runtime/members/partyworld.h"

namespace {

// Holds the screen until the game's own root task takes its place: it draws nothing and ends
// only with the window.
class CBLANKROOT : public CFLBTBASE {
public:
    CBLANKROOT() { winstyle = defaultwinstyle(); }
    int step() override { return 1; }
    void draw() override {}
};

std::unique_ptr<CESSENCE> makeroottask() { return std::make_unique<CBLANKROOT>(); }

} // namespace

void installgamesources()
{
    usegamedatapictures();
    installeventinterpreter();
    installdialogs();
    installmembers();
}

bool startruntime()
{
    installgamesources();
    if (!startup())
        return false;
    game = makeroottask().release();
    return true;
}
