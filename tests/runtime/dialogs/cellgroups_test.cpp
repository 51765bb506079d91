// The item dialog's list of the enemy groups of a map cell, on a converted game whose cave map
// has cells with their own encounter tables and references to other cells' tables.
#include "dialogfixture.h"

#include "core/data/datatypes.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/field/field.h"
#include "runtime/field/fieldworld.h"
#include "runtime/script/evworld.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"

namespace {

constexpr int CAVEMAP = 1;
// The demo game's groups slimes (0), the cave's guardian (1) and its bats (2), and two more of
// this test.
enum { SLIMES, CAVE, BATS, GHOSTS, WOLVES };

class CELLGROUPS : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        game.folder.write("t_info/enemygroup.txt", readfile("t_info/enemygroup.txt") +
                                                       "ghosts,Ghosts,,,,,(slime(x=200,y=240)),,\n"
                                                       "wolves,Wolves,,,,,(bat(x=200,y=240)),,\n");
        // Cell 9 meets the bats; 10 meets ghosts and what 9 meets; 11 wolves and what 9
        // and 10 meet; 13 only what 10 meets itself, not what 10 refers to; 14 nothing.
        std::string cave = readfile("t_info/map/cave.txt");
        for (auto [from, to] : {std::pair<const char *, const char *>{"\n10\n11\n",
                                                                      "\n10,enegr=(ghosts:3),enegrref=(9)\n"
                                                                      "11,enegr=(wolves:1),enegrref=(9,10)\n"},
                                {"\n13\n14\n", "\n13,enegrref=(10)\n14\n"}}) {
            size_t at = cave.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            cave.replace(at, std::strlen(from), to);
        }
        game.folder.write("t_info/map/cave.txt", cave);
        ASSERT_TRUE(game.convert()) << game.reporttext();
        savedworld = evworld;
        installfieldworld();
        ASSERT_TRUE(field.mapinfo.load(CAVEMAP));
        field.mapnumber = CAVEMAP;
    }
    void TearDown() override
    {
        root.deletechildren();
        evworld = savedworld;
        DIALOGTEST::TearDown();
    }
    // The ids the list of map cell `cell` shows, in order.
    std::vector<int16_t> groupsof(int16_t cell, CFIELD *on)
    {
        root.deletechildren();
        auto *d = adopt(root,
                        new CITEMDIALOG(&root, on, nullptr, nullptr, nullptr, ITEMDLG_READONLY, 0,
                                        DATATYPE_ENEMYGROUP, "Groups", cell, itemdialogopts(), nullptr, 0, 100),
                        CHILD_ASK);
        std::vector<int16_t> ids;
        for (int i = 0; i < d->cells.count(); i++)
            ids.push_back(d->cells.at(i)->id);
        return ids;
    }

    FIXTUREGAME game;
    CFIELD field;
    SEVWORLD savedworld;
};

} // namespace

TEST_F(CELLGROUPS, ACellListsItsOwnGroupsAndThoseOfTheCellsItRefersTo)
{
    using IDS = std::vector<int16_t>;
    EXPECT_EQ(groupsof(9, &field), IDS({BATS}));
    EXPECT_EQ(groupsof(10, &field), IDS({BATS, GHOSTS}));
    EXPECT_EQ(groupsof(11, &field), IDS({BATS, GHOSTS, WOLVES}));
    EXPECT_EQ(groupsof(13, &field), IDS({GHOSTS}));
    EXPECT_EQ(groupsof(14, &field), IDS());
}

TEST_F(CELLGROUPS, NoCellOrNoFieldListsNothing)
{
    EXPECT_EQ(groupsof(-1, &field), std::vector<int16_t>());
    EXPECT_EQ(groupsof(999, &field), std::vector<int16_t>());
    EXPECT_EQ(groupsof(9, nullptr), std::vector<int16_t>());
}

TEST_F(CELLGROUPS, ACellsGroupsFollowItsTableAsEventsChangeIt)
{
    field.cellkind(14)->enemygroups.set(SLIMES, 2);
    EXPECT_EQ(groupsof(14, &field), std::vector<int16_t>({SLIMES}));
    // A frequency of 0 frees the pair: the group is no longer met there.
    field.cellkind(14)->enemygroups.set(SLIMES, 0);
    EXPECT_EQ(groupsof(14, &field), std::vector<int16_t>());
    field.cellkind(9)->enemygroups.set(BATS, 0);
    EXPECT_EQ(groupsof(10, &field), std::vector<int16_t>({GHOSTS}));
}
