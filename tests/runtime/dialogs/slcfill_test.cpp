// Lists filled from the converted demo game by data type, as the records may be listed.
#include "dialogfixture.h"

#include <vector>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/field/field.h"
#include "runtime/field/fieldworld.h"
#include "runtime/host/music.h"
#include "runtime/script/evworld.h"
#include "runtime/script/slclist.h"
#include "runtime/text/msgtemplate.h"
#include "tests/support/fixturegame.h"

namespace {

constexpr int ITEMS = 7;

class SLCFILL : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        ASSERT_TRUE(game.convert()) << game.reporttext();
        // Items and system messages keep dictionaries here (the demo game's have none).
        for (int type : {1, ITEMS})
            if (SDTPINFO *t = gamedb.datatypes.at(type))
                t->dictslot = int16_t(type == ITEMS ? 0 : 1);
        gamestate.reset();
        saved = displaycondition;
        hidden = -1;
        displaycondition = [](const SNMICEX &r) -> int32_t {
            return hidden >= 0 && r.getname() == gamedb.items.at(hidden)->getname() ? 0 : 1;
        };
    }
    void TearDown() override
    {
        displaycondition = saved;
        gamestate.reset();
        DIALOGTEST::TearDown();
    }
    static inline int hidden = -1;
    FIXTUREGAME game;
    DISPLAYCONDITION saved = nullptr;
};

TEST_F(SLCFILL, KnownItemsAreListedUnknownOnesStandInWhenAsked)
{
    ASSERT_GE(gamedb.items.count(), 3);
    gamestate.addzuk(ITEMS, 0);
    gamestate.addzuk(ITEMS, 1);
    gamestate.addzuk(ITEMS, 2);
    hidden = 1;
    SSLCLIST list;
    list.fill(nullptr, ITEMS, 0x44, false);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0)->id, -2);
    EXPECT_EQ(list.at(1)->id, -4);
    EXPECT_EQ(list.at(0)->flags, 7);
    EXPECT_EQ(list.at(0)->colour, COLOUR_T1);
    EXPECT_EQ(list.at(0)->getname(), gamedb.items.at(0)->getname());
    list.clear();
    list.fill(nullptr, ITEMS, 0x10 | 0x20 | 2, false);
    ASSERT_EQ(list.count(), gamedb.items.count() - 1);
    EXPECT_EQ(list.at(0)->flags, 6);
    EXPECT_EQ(list.at(0)->colour, COLOUR_T3);
    EXPECT_EQ(list.at(0)->sound, CELLSOUND_NONE);
    const SSLCCELL *unknown = list.at(2); // item 3: never met
    EXPECT_EQ(unknown->id, 3);
    EXPECT_EQ(unknown->flags, 0);
    EXPECT_EQ(unknown->getname(), gamedb.sysmsgs.at(43)->getname());
}

TEST_F(SLCFILL, FilterLimitsTheIndices)
{
    SINDEXCOMBI only;
    only.add(2);
    SSLCLIST list;
    list.fill(&only, ITEMS, 8, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->id, 2);
}

TEST_F(SLCFILL, SystemMessagesShownAreMet)
{
    SINDEXCOMBI only;
    only.add(5);
    SSLCLIST list;
    list.fill(&only, 1, 0, false); // unknown yet: not listed
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(gamestate.inzuk(1, 5));
    list.fill(&only, 1, 8, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_TRUE(gamestate.inzuk(1, 5));
    EXPECT_FALSE(gamestate.inzuk(1, 6));
}

TEST_F(SLCFILL, SoundsFromTheirSectionAndTheEnemyCommand)
{
    SSLCLIST list;
    list.fill(nullptr, 17, 4, false);
    EXPECT_GT(list.count(), 0);
    list.clear();
    list.fill(nullptr, 5, 0, true);
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(list.at(list.count() - 1)->id, -41);
    list.clear();
    gamestate.flags.set(4, 0x40000);
    list.fill(nullptr, 5, 0, true);
    EXPECT_EQ(list.at(list.count() - 1)->id, -42);
    list.clear();
    list.fill(nullptr, 99, 0, true);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(SLCFILL, MembersAreAlwaysEnabledPartiesFollowTheFlags)
{
    members.resize(3);
    for (int i = 0; i < 3; i++)
        *members.at(i)->names.atgrow(0) = SSTR(("m" + std::to_string(i)).c_str());
    displaycondition = [](const SNMICEX &r) -> int32_t { return r.getname() == "m1" ? 0 : 1; };
    SSLCLIST list;
    list.fill(nullptr, 3, 8, false);
    ASSERT_EQ(list.count(), 2); // m1 is hidden
    EXPECT_EQ(list.at(0)->id, 0);
    EXPECT_EQ(list.at(1)->id, 2);
    EXPECT_EQ(list.at(1)->flags, 7);
    EXPECT_STREQ(list.at(1)->getname().c_str(), "m2");
    members.clear();

    ASSERT_TRUE(parties.load());
    ASSERT_GE(parties.count(), 1);
    list.clear();
    list.fill(nullptr, 4, 8, false);
    ASSERT_EQ(list.count(), parties.count());
    EXPECT_EQ(list.at(0)->flags, 6);
    EXPECT_EQ(list.at(0)->getname(), parties.at(0)->getname());
    parties.clear();
}

TEST_F(SLCFILL, EnemiesAndGroupsFromTheirRecordLists)
{
    SSLCLIST list;
    list.fill(nullptr, 5, 8 | 4, false);
    ASSERT_EQ(list.count(), 3); // the demo's three enemies
    SBCHLOAD first(0);
    EXPECT_EQ(list.at(0)->getname(), first.getname());
    EXPECT_EQ(list.at(2)->id, 2);
    EXPECT_EQ(list.at(2)->flags, 7);
    SINDEXCOMBI only;
    only.add(1);
    list.clear();
    list.fill(&only, 6, 8, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->id, 1);
}

// Effects, battle fields and maps are listed from their record lists like enemies.
TEST_F(SLCFILL, EffectsBattleFieldsAndMapsFromTheirRecordLists)
{
    struct {
        int kind;
        std::vector<const char *> names;
    } rows[] = {{26, {"斬撃", "炎", "回復"}}, {27, {"草原", "洞窟"}}, {28, {"ルミナ村", "北の洞窟"}}};
    for (auto &r : rows) {
        SSLCLIST list;
        list.fill(nullptr, r.kind, 8 | 4, false);
        ASSERT_EQ(list.count(), int(r.names.size())) << r.kind;
        for (int i = 0; i < list.count(); i++) {
            EXPECT_STREQ(list.at(i)->getname().c_str(), r.names[size_t(i)]) << r.kind;
            EXPECT_EQ(list.at(i)->id, i);
            EXPECT_EQ(list.at(i)->flags, 7);
        }
    }
}

// The music playing in place of the map's is listed in colour t2, as fill flag 1 would list it;
// whether it can be chosen stays with the fill flags like every other music.
TEST_F(SLCFILL, TheOverridingMusicIsColouredNotEnabled)
{
    SMUSICSET saved = musicoverride;
    musicoverride.music = 1;
    SSLCLIST list;
    list.fill(nullptr, 16, 8, false);
    ASSERT_GE(list.count(), 2);
    EXPECT_EQ(list.at(0)->colour, COLOUR_T1);
    EXPECT_EQ(list.at(0)->flags, 6);
    EXPECT_EQ(list.at(1)->colour, COLOUR_T2);
    EXPECT_EQ(list.at(1)->flags, 6);
    list.clear();
    list.fill(nullptr, 16, 8 | 4, false);
    ASSERT_GE(list.count(), 2);
    EXPECT_EQ(list.at(1)->colour, COLOUR_T2);
    EXPECT_EQ(list.at(1)->flags, 7);
    musicoverride = saved;
}

class MOVEPOINTFILL : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        ASSERT_TRUE(game.convert()) << game.reporttext();
        saved = displaycondition;
        displaycondition = [](const SNMICEX &) -> int32_t { return 1; };
    }
    void TearDown() override
    {
        displaycondition = saved;
        DIALOGTEST::TearDown();
    }
    FIXTUREGAME game{{{"t_info/warp.txt", "open,open,,,((hero,1,village,1,1,u,0)),,\n"
                                          "shut,,,,((hero,0,village,1,1,u,0)),,\n"
                                          "none,,,,,,\n"
                                          "bare,,,,((hero,,village,1,1,u,0)),,\n"
                                          "here,,,,((hero,map==3,village,1,1,u,0)),,\n"}}};
    DISPLAYCONDITION saved = nullptr;
};

// A point is offered while its first entry's condition holds; an empty condition counts as 0.
TEST_F(MOVEPOINTFILL, ClosedPointsAreDisabledAndGreyed)
{
    SSLCLIST list;
    list.fill(nullptr, 32, 8 | 4, false);
    ASSERT_EQ(list.count(), 5);
    EXPECT_STREQ(list.at(0)->getname().c_str(), "open");
    EXPECT_EQ(list.at(0)->flags, 7);
    EXPECT_EQ(list.at(1)->flags, 0);
    EXPECT_EQ(list.at(2)->flags, 0);
    EXPECT_EQ(list.at(3)->flags, 0);
    EXPECT_EQ(list.at(4)->flags, 0); // no field, so no map 3
}

// A plain list of move points tests the conditions on the field and battle of its dialog: the
// point that asks for map 3 is open on a field showing map 3 and closed on one showing map 1.
TEST_F(MOVEPOINTFILL, PlainListTestsTheConditionsOnItsOwnField)
{
    SEVWORLD savedworld = evworld;
    installfieldworld();
    CFIELD field;
    auto flagsof = [&](int16_t map) {
        field.mapnumber = map;
        root.deletechildren();
        auto *d = adopt(root,
                        new CITEMDIALOG(&root, &field, nullptr, nullptr, nullptr, ITEMDLG_PLAIN, 4, 32, "Points",
                                        -1, itemdialogopts(), nullptr, 0, 100),
                        CHILD_ASK);
        std::vector<int> flags;
        for (int i = 0; i < d->cells.count(); i++)
            flags.push_back(d->cells.at(i)->flags);
        root.deletechildren();
        return flags;
    };
    // List flag 4 ("dspall") is fill flag 8: every point that may be shown is listed.
    EXPECT_EQ(flagsof(3), std::vector<int>({6, 0, 0, 0, 6}));
    EXPECT_EQ(flagsof(1), std::vector<int>({6, 0, 0, 0, 0}));
    evworld = savedworld;
}

} // namespace
