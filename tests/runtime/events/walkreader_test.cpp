// Every command of the compiler's every-command fixture and of the demo game's events, read by
// the interpreter: the cursor ends where the operand layout says the next command starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/code/opcursor.h"
#include "core/code/oplayout.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/events/evrunner.h"
#include "runtime/host/task.h"
#include "tests/support/fixturegame.h"

namespace {

class CTASK : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

std::string allcommands()
{
    std::ifstream in(std::string(OMRA_SOURCE_DIR) + "/tests/converter/script/fixtures/allcommands.txt",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs every command of every common event on its own and compares where the interpreter's
// cursor ends with where the layout's walk ends. Jumps may land on their target instead; the
// commands that end the event leave the cursor at the end.
void readall(int &commands)
{
    CTASK task;
    for (int e = 0; e < gamedb.commonevents.count(); e++) {
        const SBUFFER &code = *gamedb.commonevents.get(e);
        SOPCURSOR walk(code);
        while (!walk.atend()) {
            uint32_t start = walk.pos();
            ASSERT_TRUE(walkcommand(walk)) << "event " << e << " at " << start << ": " << walk.why();
            uint32_t next = walk.pos();
            SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
            context.pc = start;
            SJUDGE judge;
            context.command(judge);
            int op = code.data()[start];
            if (op == 0 || op == 9)
                EXPECT_EQ(context.pc, code.len()) << "event " << e << " command " << op << " at " << start;
            else if (op == 2 || op == 3 || op == 4)
                EXPECT_TRUE(context.pc == next || context.pc < code.len()) << "event " << e << " at " << start;
            else
                EXPECT_EQ(context.pc, next) << "event " << e << " command " << op << " at " << start;
            commands++;
        }
        hostdeleteevents(task.evchain);
    }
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
