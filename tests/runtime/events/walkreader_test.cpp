// Every command of the compiler's every-command fixture and of the demo game's events, read by
// the interpreter: the cursor ends where the operand layout says the next command starts.
#include <gtest/gtest.h>

#include "core/code/opcursor.h"
#include "core/code/oplayout.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/host/task.h"
#include "runtime/script/evrunner.h"
#include "tests/support/fixturegame.h"
#include "tests/support/startseams.h"
#include "walkall.h"

namespace {

class CTASK : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

// As at the start of main, before the families put in their handlers: the interpreter runs its
// own commands and reads every other one whole.
void readall(int &commands)
{
    asatmain();
    CTASK task;
    commands += walkeverycommand(SEVSCENE{&task});
}

} // namespace

TEST(WALKREADER, EveryCommandOfTheFixtureReadsItsOperandsExactly)
{
    REPORTCAPTURE capture;
    FIXTUREGAME game;
    game.folder.write("t_info/commonev.txt", allcommands());
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.loadinitial();
    int commands = 0;
    readall(commands);
    EXPECT_GT(commands, 100);
    gamestate.reset();
}

TEST(WALKREADER, EveryCommandOfTheDemoGameReadsItsOperandsExactly)
{
    REPORTCAPTURE capture;
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.loadinitial();
    int commands = 0;
    readall(commands);
    EXPECT_GT(commands, 0);
    gamestate.reset();
}
