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
#include "runtime/host/config.h"
#include "runtime/host/eventchain.h"
#include "runtime/script/evrunner.h"
#include "tests/support/fixturegame.h"
#include "walkall.h"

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
    // Without a task nothing opens and nothing waits.
    int readall() { return walkeverycommand(SEVSCENE{}); }

    EVCOMMAND saved[256] = {};
    SCONFIG savedsettings;
};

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
