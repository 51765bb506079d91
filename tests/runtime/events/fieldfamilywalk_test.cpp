// The field-character, map-cell, member, party and battler commands read exactly what the
// compiler wrote: every sub-command of the family fixture, compiled over the demo game's names
// and run alone without a field, battle or party (so every reference names nothing and only the
// operands are read), leaves the cursor where the layout's walk ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/field/field.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "tests/support/fixturegame.h"
#include "walkall.h"

namespace {

std::string readfile(const std::string &path)
{
    std::ifstream in(std::string(OMRA_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo game's common events (the base settings name them), then the family fixture.
std::string familycommands()
{
    return readfile("games/demo/t_info/commonev.txt") + "\n" +
           readfile("tests/runtime/events/fixtures/familycommands.txt");
}

class FIELDFAMILYWALK : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::copy(std::begin(evcommands), std::end(evcommands), saved);
        installfieldcommands();
    }
    void TearDown() override
    {
        fieldhooks = savedhooks;
        dialogseams = savedseams;
        members.clear();
        parties.clear();
        std::copy(std::begin(saved), std::end(saved), evcommands);
        evworld = SEVWORLD();
        gamestate.reset();
    }
    EVCOMMAND saved[256] = {};
    SFIELDHOOKS savedhooks = fieldhooks;
    SDIALOGSEAMS savedseams = dialogseams;
};

} // namespace

TEST_F(FIELDFAMILYWALK, EverySubCommandReadsItsOperandsExactly)
{
    REPORTCAPTURE capture;
    FIXTUREGAME game;
    game.folder.write("t_info/commonev.txt", familycommands());
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.loadinitial();
    EXPECT_GT(walkeverycommand(SEVSCENE{}), 200);
}

TEST_F(FIELDFAMILYWALK, EverySubCommandOnTheDemosMembersReadsItsOperandsExactly)
{
    // The same with the members and the party there: the member, party and battler paths that
    // find their object read no more and no less.
    REPORTCAPTURE capture;
    FIXTUREGAME game;
    game.folder.write("t_info/commonev.txt", familycommands());
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamestate.loadinitial();
    installmembers();
    members.load();
    parties.load();
    gamestate.party = 0;
    ASSERT_GT(members.count(), 0);
    EXPECT_GT(walkeverycommand(SEVSCENE{}), 200);
}
