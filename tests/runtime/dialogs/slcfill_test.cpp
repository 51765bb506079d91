// Lists filled from the converted demo game by data type, as the records may be listed.
#include "dialogfixture.h"

#include <cstring>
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
    static inline int condition = 0;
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

// One record by its display state and the fill flags: the record's own cell with its colour,
// enablement, sound and id, the placeholder of system message 43, or nothing.
TEST_F(SLCFILL, ARecordsCellByDisplayStateAndFillFlags)
{
    enum { NONE, RECORD, PLACEHOLDER };
    struct ROW {
        int condition; // display condition; item 4 has not been met, so 1 and 2 are not shown
        int fill;
        int cell;
        uint8_t flags;
        int32_t colour;
        int16_t id;
        int16_t sound;
    } rows[] = {
        {3, 0, RECORD, 6, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {3, 1, RECORD, 6, COLOUR_T2, 4, CELLSOUND_DECIDE},
        {3, 2, RECORD, 6, COLOUR_T3, 4, CELLSOUND_DECIDE},
        {3, 3, RECORD, 6, COLOUR_T2, 4, CELLSOUND_DECIDE},
        {3, 4, RECORD, 7, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {3, 0x20, RECORD, 6, COLOUR_T1, 4, CELLSOUND_NONE},
        {3, 0x40, RECORD, 6, COLOUR_T1, -6, CELLSOUND_DECIDE},
        {3, 0x10, RECORD, 6, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {2, 0, PLACEHOLDER, 0, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {2, 0x40 | 0x20 | 4 | 1, PLACEHOLDER, 0, COLOUR_T1, -6, CELLSOUND_DECIDE},
        {2, 8, RECORD, 6, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {1, 0, NONE, 0, 0, 0, 0},
        {1, 8, RECORD, 6, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {1, 0x10, PLACEHOLDER, 0, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {1, 0x18, RECORD, 6, COLOUR_T1, 4, CELLSOUND_DECIDE},
        {0, 0, NONE, 0, 0, 0, 0},
        {0, 0x18, NONE, 0, 0, 0, 0},
    };
    ASSERT_GE(gamedb.items.count(), 5);
    const SNMICEX &item = *gamedb.items.at(4);
    for (const ROW &r : rows) {
        condition = r.condition;
        displaycondition = [](const SNMICEX &) -> int32_t { return condition; };
        SSLCLIST list;
        list.addrecord(item, 4, ITEMS, r.fill);
        std::string row = std::to_string(r.condition) + " " + std::to_string(r.fill);
        if (r.cell == NONE) {
            EXPECT_EQ(list.count(), 0) << row;
            continue;
        }
        ASSERT_EQ(list.count(), 1) << row;
        const SSLCCELL *c = list.at(0);
        EXPECT_EQ(c->getname(), r.cell == RECORD ? item.getname() : gamedb.sysmsgs.at(43)->getname()) << row;
        EXPECT_EQ(c->flags, r.flags) << row;
        EXPECT_EQ(c->colour, r.colour) << row;
        EXPECT_EQ(c->id, r.id) << row;
        EXPECT_EQ(c->sound, r.sound) << row;
        if (r.cell == RECORD) {
            EXPECT_EQ(c->subcolour, COLOUR_LABEL) << row;
            EXPECT_EQ(c->subalign, 2) << row;
        }
    }
}

// The placeholder shows system message 43 as it is named, its icon included, not the record.
TEST_F(SLCFILL, ThePlaceholderShowsMessage43WithItsIcon)
{
    SNMICEX *m = gamedb.sysmsgs.at(43);
    ASSERT_NE(m, nullptr);
    m->icon = 9;
    displaycondition = [](const SNMICEX &) -> int32_t { return 2; }; // item 4 not met: state 2
    SSLCLIST list;
    list.addrecord(*gamedb.items.at(4), 4, ITEMS, 0);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->icon, 9);
    EXPECT_EQ(list.at(0)->getname(), m->getname());
    EXPECT_NE(list.at(0)->getname(), gamedb.items.at(4)->getname());
}

// Every kind kept in the game database lists its table's records in index order, each with its
// index as the id: data types 0 and 2, 7 to 15 and 29 to 31 (the system messages, 1, are met as
// they are listed; they have a test of their own).
TEST_F(SLCFILL, DatabaseKindsListTheirTables)
{
    for (int kind : {0, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 29, 30, 31}) {
        SCOPED_TRACE(kind);
        const SVOIDARRAY *table = gamedb.infolist(kind);
        ASSERT_NE(table, nullptr);
        ASSERT_GT(table->count(), 0);
        SSLCLIST list;
        list.fill(nullptr, kind, 8 | 4, false);
        ASSERT_EQ(list.count(), table->count());
        for (int i = 0; i < list.count(); i++) {
            EXPECT_EQ(list.at(i)->id, i);
            EXPECT_EQ(list.at(i)->getname(), dynamic_cast<const SNMICEX *>(table->get(i))->getname()) << i;
        }
    }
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

// The filter keeps only its indices whatever the source: the members, the parties, a record
// list of the data file, a database table and a listed section.
TEST_F(SLCFILL, TheFilterKeepsItsIndicesFromEverySource)
{
    members.resize(3);
    parties.clear();
    for (int i = 0; i < 3; i++) {
        *members.at(i)->names.atgrow(0) = SSTR(("m" + std::to_string(i)).c_str());
        parties.atgrow(i)->names.add(("p" + std::to_string(i)).c_str());
    }
    SINDEXCOMBI only;
    only.add(1);
    for (int kind : {3, 4, 5, 7, 16, 17, 19, 28}) {
        SCOPED_TRACE(kind);
        SSLCLIST list;
        list.fill(&only, kind, 8, false);
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.at(0)->id, 1);
    }
    members.clear();
    parties.clear();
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
    // Flag word 4 there without the bit: still message 39.
    gamestate.flags.set(4, ~0x40000);
    gamestate.flags.set(6, 1);
    list.fill(nullptr, 5, 0, true);
    EXPECT_EQ(list.at(list.count() - 1)->id, -41);
    list.clear();
    list.fill(nullptr, 99, 0, true);
    EXPECT_EQ(list.count(), 0);
}

// Music, sounds and the eight picture kinds list the records of their sections in index order,
// each with its index as the id: music 16, sounds 17, icons 18, faces 19, walking 20, battle 21,
// effects 22, cursors 23, frames 24 and pictures 25. Asked for a command, the music list ends in
// the cell of system message 37; the other kinds here get none.
TEST_F(SLCFILL, SectionKindsListTheirRecordsAndOnlyMusicItsCommand)
{
    const struct {
        int kind;
        std::vector<const char *> first; // the first records' names
        int16_t command;                 // id of the command cell, 0 none
    } rows[] = {
        {16, {"タイトル", "村", "洞窟"}, -39}, {17, {"カーソル", "決定", "取消"}, 0}, {18, {"薬草", "剣", "服"}, 0},
        {19, {"hero", "mage", "villager"}, 0}, {20, {"hero", "mage"}, 0},          {21, {"hero", "mage", "slime"}, 0},
        {22, {"slash", "fire"}, 0},             {23, {"カーソル"}, 0},               {24, {"枠"}, 0},
        {25, {"タイトル", "窓", "ゲージ"}, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.kind);
        SSLCLIST plain, withcommand;
        plain.fill(nullptr, r.kind, 8 | 4, false);
        ASSERT_GE(plain.count(), int(r.first.size()));
        for (size_t i = 0; i < r.first.size(); i++) {
            EXPECT_STREQ(plain.at(int(i))->getname().c_str(), r.first[i]) << i;
            EXPECT_EQ(plain.at(int(i))->id, int(i));
            EXPECT_EQ(plain.at(int(i))->flags, 7);
        }
        withcommand.fill(nullptr, r.kind, 8 | 4, true);
        ASSERT_EQ(withcommand.count(), plain.count() + (r.command ? 1 : 0));
        if (r.command) {
            const SSLCCELL *c = withcommand.at(withcommand.count() - 1);
            EXPECT_EQ(c->id, r.command);
            ASSERT_NE(gamedb.sysmsgs.at(37), nullptr);
            EXPECT_EQ(c->getname(), gamedb.sysmsgs.at(37)->getname());
        }
    }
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

// A sound data file is listed to its end without a word of damage, whatever the kind: the record
// lists, the listed sections and the database tables.
TEST_F(SLCFILL, ListsReadToTheirEndWithoutDamage)
{
    for (int kind : {5, 6, 26, 27, 28, 16, 17, 18, 25, 7, 1}) {
        SCOPED_TRACE(kind);
        SSLCLIST list;
        list.fill(nullptr, kind, 8 | 4, false);
        EXPECT_GT(list.count(), 0);
        EXPECT_TRUE(reports.reports.empty());
    }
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
    EXPECT_TRUE(reports.reports.empty()); // read to the end without damage
}

// A closed point that is not shown leaves the cell listed before it as it was.
TEST_F(MOVEPOINTFILL, AClosedPointNotShownLeavesThePointBeforeIt)
{
    // "open" is shown, every other point hidden.
    displaycondition = [](const SNMICEX &r) -> int32_t { return std::strcmp(r.getname().c_str(), "open") ? 0 : 3; };
    SSLCLIST list;
    list.fill(nullptr, 32, 4, false);
    ASSERT_EQ(list.count(), 1);
    EXPECT_STREQ(list.at(0)->getname().c_str(), "open");
    EXPECT_EQ(list.at(0)->flags, 7);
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
