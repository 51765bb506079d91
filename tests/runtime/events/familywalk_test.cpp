// The handlers of the message, choice, screen, sound and battle commands read exactly what the
// compiler wrote: every command of the every-command fixture and of the demo game, run alone
// in an event without an owner task (so nothing opens and nothing waits), leaves the cursor
// where the layout's walk ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/code/opcursor.h"
#include "core/code/oplayout.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evrunner.h"
#include "runtime/host/config.h"
#include "runtime/host/eventchain.h"
#include "tests/support/fixturegame.h"

namespace {

class FAMILYWALK : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::copy(std::begin(evcommands), std::end(evcommands), saved);
        savedsettings = settings;
        installselectcommands();
        installmessagecommands();
        installscreencommands();
        installbattlecommands();
    }
    void TearDown() override
    {
        std::copy(std::begin(saved), std::end(saved), evcommands);
        settings = savedsettings;
        gamestate.reset();
    }
    // Every command of every common event, alone; the number of commands read.
    int readall()
    {
        int commands = 0;
        for (int e = 0; e < gamedb.commonevents.count(); e++) {
            const SBUFFER &code = *gamedb.commonevents.get(e);
            SOPCURSOR walk(code);
            while (!walk.atend()) {
                uint32_t start = walk.pos();
                EXPECT_TRUE(walkcommand(walk)) << "event " << e << " at " << start << ": " << walk.why();
                if (!walk.ok())
                    break;
                uint32_t next = walk.pos();
                SEVRUNNER context(SEVSCENE{}, &code, nullptr, nullptr, false, -1, nullptr);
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
                hostdeleteevents(context.nested);
                context.nested = nullptr;
                commands++;
            }
        }
        return commands;
    }

    EVCOMMAND saved[256] = {};
    SCONFIG savedsettings;
};

std::string allcommands()
{
    std::ifstream in(std::string(OMRA_SOURCE_DIR) + "/tests/converter/script/fixtures/allcommands.txt",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(FAMILYWALK, EveryCommandOfTheFixture)
{
    REPORTCAPTURE capture;
    FIXTUREGAME game;
    game.folder.write("t_info/commonev.txt", allcommands());
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.loadinitial();
    EXPECT_GT(readall(), 100);
}

TEST_F(FAMILYWALK, EveryCommandOfTheDemoGame)
{
    REPORTCAPTURE capture;
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.loadinitial();
    EXPECT_GT(readall(), 0);
}
