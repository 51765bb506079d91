// The item dialog's other views on a converted game: picture lists with their turning preview,
// the slot view turning through the party's members, its help and detail pages, the comparison
// of a slot's choices, and a member list's description.
#include "runtime/dialogs/itemdialog.h"

#include <string>

#include "core/data/datatypes.h"
#include "core/data/memberlist.h"
#include "runtime/members/recorddesc.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "shopfixture.h"

namespace {

class ITEMVIEWS : public SHOPTEST {
protected:
    void SetUp() override
    {
        SHOPTEST::SetUp();
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
        ASSERT_TRUE(members.load());
        ASSERT_GE(members.count(), 2);
        for (int i = 0; i < members.count(); i++) {
            recalc(*members.at(i));
            // Both slot kinds show and may be changed.
            members.at(i)->current.eqtflags.setvalue(0, 1 | 4);
            members.at(i)->current.jbtflags.setvalue(0, 1 | 4);
        }
        // A party of the hero, an empty slot and the mage.
        party().formation.resize(3);
        party().formation[0].member = 0;
        party().formation[1].member = -1;
        party().formation[2].member = 1;
        installdialogs();
    }
    void TearDown() override
    {
        root.deletechildren();
        dialogseams = SDIALOGSEAMS();
        evworld.numberdialog = nullptr;
        evworld.itemdialog = nullptr;
        evworld.textinputdialog = nullptr;
        members.clear();
        SHOPTEST::TearDown();
    }
    CITEMDIALOG *slotview(int member)
    {
        return dynamic_cast<CITEMDIALOG *>(
            owner->attachchild(dialogseams.slotlist(owner, members.at(member), DATATYPE_EQTYPE), CHILD_SUBDIALOG));
    }
    // A plain list of the records of a data type, in the item dialogs' own options.
    CITEMDIALOG *plainlist(int16_t type)
    {
        return owner->attachchild(std::make_unique<CITEMDIALOG>(owner, nullptr, nullptr, nullptr, nullptr,
                                                                ITEMDLG_PLAIN, 0, type, "", -1, itemdialogopts(),
                                                                nullptr, 1, 100),
                                  CHILD_DIALOG);
    }
    // The only plain list of the type, its cursor on a cell of record 0 added last.
    CITEMDIALOG *onrecordzero(int16_t type)
    {
        owner->deletechildren();
        CITEMDIALOG *d = plainlist(type);
        d->cells.addtext("Zero", -1, nullptr, nullptr, 7, COLOUR_T1, 0);
        cursor(d, d->cells.count() - 1);
        return d;
    }
    static void cursor(CITEMDIALOG *d, int index)
    {
        putcursor(*d, index);
        d->afterinput();
    }
    CSLCDLGBASE *owner = nullptr;
    static constexpr int16_t SWORD = 2, ROBE = 3;
};

TEST_F(ITEMVIEWS, TheSlotViewTurnsThroughThePartysMembers)
{
    CITEMDIALOG *d = slotview(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->battler, members.at(0));
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->battler, members.at(1)); // past the empty slot
    EXPECT_EQ(sounds().back(), SOUND_CURSOR);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->battler, members.at(0)); // wrapping
    tickwith(KEY_EXTRA2);
    EXPECT_EQ(d->battler, members.at(1));
    // The list shows the new member's slots: this one holds nothing there.
    EXPECT_EQ(d->cells.at(0)->sub.getname(), gamedb.eqtypes.at(0)->second.getname());
    EXPECT_NE(d->cells.at(0)->sub.getname(), gamedb.items.at(SWORD)->getname());
    // With the detail panel on, the same buttons turn its pages instead.
    tickwith(KEY_EXTRA1);
    ASSERT_TRUE(d->detailon);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->battler, members.at(1));
}

// With three members the direction shows: the next-page button turns to the following slot's
// member, the previous-page button to the one before, each wrapping.
TEST_F(ITEMVIEWS, TheSlotViewTurnsForwardAndBack)
{
    ASSERT_GE(members.count(), 3);
    party().formation[1].member = 1;
    party().formation[2].member = 2;
    CITEMDIALOG *d = slotview(0);
    ASSERT_NE(d, nullptr);
    const struct {
        int key, member;
    } steps[] = {{KEY_EXTRA3, 1}, {KEY_EXTRA3, 2}, {KEY_EXTRA3, 0}, {KEY_EXTRA2, 2}, {KEY_EXTRA2, 1}, {KEY_EXTRA2, 0}};
    for (const auto &s : steps) {
        tickwith(s.key);
        EXPECT_EQ(d->battler, members.at(s.member)) << s.key;
    }
}

// Only a member's slot view, equipment or jobs, outside battle and with the panel off turns
// through the members, either way; the choices of one slot, and a slot view in battle, keep
// their member.
TEST_F(ITEMVIEWS, OnlyASlotViewOutsideBattleTurnsThroughTheMembers)
{
    int battle = 0;
    struct ROW {
        int16_t datatype, slot;
        CBATTLE *battle;
        int after; // the member after the next-page button
    } rows[] = {
        {DATATYPE_EQTYPE, -1, nullptr, 1},
        {DATATYPE_JOBTYPE, -1, nullptr, 1},
        {DATATYPE_EQTYPE, -1, reinterpret_cast<CBATTLE *>(&battle), 0},
        {DATATYPE_JOBTYPE, -1, reinterpret_cast<CBATTLE *>(&battle), 0},
        {DATATYPE_EQTYPE, 0, nullptr, 0},
        {DATATYPE_JOBTYPE, 0, nullptr, 0},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.datatype << ", slot " << r.slot << (r.battle ? ", battle" : ""));
        owner->deletechildren();
        CITEMDIALOG *d = owner->attachchild(
            makememberslots(owner, nullptr, r.battle, members.at(0), nullptr, r.datatype, r.slot), CHILD_SUBDIALOG);
        ASSERT_NE(d, nullptr);
        tickwith(KEY_EXTRA3);
        EXPECT_EQ(d->battler, members.at(r.after));
        // The previous-page button follows the same rule, back to the first member.
        tickwith(KEY_EXTRA2);
        EXPECT_EQ(d->battler, members.at(0));
    }
    owner->deletechildren();
}

// Emptying a slot through its choices recalculates the member: the sword's 5 attack leaves
// with the sword.
TEST_F(ITEMVIEWS, EmptyingASlotRecalculatesTheMember)
{
    CMEMBER *hero = members.at(0);
    const int32_t attack = hero->current.main.values()[2];
    CITEMDIALOG *c = owner->attachchild(makememberslots(owner, nullptr, nullptr, hero, nullptr, DATATYPE_EQTYPE, 0),
                                        CHILD_SUBDIALOG);
    ASSERT_NE(c, nullptr);
    const int empty = cellindex(*c, int16_t(-30 - 2));
    ASSERT_GE(empty, 0);
    putcursor(*c, empty);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(SWORD), 1);
    EXPECT_EQ(hero->current.main.values()[2], attack - 5);
}

TEST_F(ITEMVIEWS, TheSlotViewDescribesWhatTheSlotHolds)
{
    CITEMDIALOG *d = slotview(0);
    const SITEMINFO &sword = *gamedb.items.at(SWORD);
    cursor(d, 0);
    // The help is the held sword's own text.
    EXPECT_STREQ(d->description.c_str(), sword.text.c_str());
    // The panel off: no page for a slot list; on: the sword's description.
    EXPECT_FALSE(d->detailbody.notempty());
    d->detailon = 1;
    cursor(d, 0);
    SSTR page, title;
    describeitem(sword, SWORD, &page, &title);
    EXPECT_EQ(d->detailbody, page);
    EXPECT_EQ(d->detailtitle, title);
    // A slot holding item 0 is described as any other.
    for (SSRCIND &e : members.at(0)->equipment.items)
        if (e.value == SWORD)
            e.value = 0;
    cursor(d, 0);
    SSTR page0, title0;
    describeitem(*gamedb.items.at(0), 0, &page0, &title0);
    ASSERT_TRUE(title0.notempty());
    EXPECT_EQ(d->detailbody, page0);
    EXPECT_EQ(d->detailtitle, title0);
}

TEST_F(ITEMVIEWS, TheChoicesOfASlotCompareWithWhatItHolds)
{
    party().bag.additem(SWORD, 1);
    CITEMDIALOG *d = slotview(0);
    cursor(d, 0);
    tickwith(KEY_DECIDE);
    auto *c = dynamic_cast<CITEMDIALOG *>(d->child.get());
    ASSERT_NE(c, nullptr);
    int i = cellindex(*c, SWORD);
    ASSERT_GE(i, 0);
    cursor(c, i);
    // The same sword against the sword worn changes nothing; an empty slot shows what it adds.
    SSTR same;
    const CMEMBER &hero = *members.at(0);
    stattext(same, &gamedb.items.at(SWORD)->equip->stats, &gamedb.items.at(SWORD)->equip->stats,
             hero.memc.get16(SMEMVARIA_C::LEVEL), &hero, 0);
    EXPECT_EQ(c->detailbody, same);
    members.at(0)->equipment.clear();
    cursor(c, i);
    SSTR added;
    stattext(added, nullptr, &gamedb.items.at(SWORD)->equip->stats, hero.memc.get16(SMEMVARIA_C::LEVEL), &hero, 0);
    EXPECT_EQ(c->detailbody, added);
    EXPECT_TRUE(c->detailbody.notempty());
}

TEST_F(ITEMVIEWS, AMemberListDescribesTheMember)
{
    auto *d = plainlist(DATATYPE_MEMBER);
    ASSERT_GE(d->cells.count(), 2);
    cursor(d, 0);
    SSTR page, title;
    describemember(*members.at(0), &page, &title);
    EXPECT_EQ(d->detailbody, page);
    EXPECT_EQ(d->detailtitle, title);
}

// Plain lists of records read from the data file (music, maps) show the record's names and text.
TEST_F(ITEMVIEWS, PlainListsDescribeTheirRecords)
{
    struct {
        int16_t type;
        const char *name, *text;
    } rows[] = {{16, "タイトル", "タイトル"}, {28, "ルミナ村", "小さな村"}};
    for (auto &r : rows) {
        owner->deletechildren();
        auto *d = plainlist(r.type);
        ASSERT_GE(d->cells.count(), 1) << r.type;
        cursor(d, 0);
        EXPECT_NE(std::string(d->detailtitle.c_str()).find(r.name), std::string::npos) << d->detailtitle.c_str();
        EXPECT_NE(std::string(d->detailbody.c_str()).find(r.text), std::string::npos) << d->detailbody.c_str();
    }
}

// The picture lists of data types 19 to 22 give a cell's title alone; the others, 18 and 23 to
// 25, describe the cell, its own text included.
TEST_F(ITEMVIEWS, PictureListsNineteenToTwentyTwoShowTheTitleAlone)
{
    const struct {
        int16_t type;
        bool titleonly;
    } rows[] = {{18, false}, {19, true}, {20, true}, {21, true}, {22, true}, {23, false}, {24, false}, {25, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        owner->deletechildren();
        auto *d = plainlist(r.type);
        d->cells.addtext("Sample", -1, "Its own words", nullptr, 7, COLOUR_T1, 0);
        ASSERT_GT(d->rows, 0);
        cursor(d, d->cells.count() - 1);
        EXPECT_NE(std::string(d->detailtitle.c_str()).find("Sample"), std::string::npos) << d->detailtitle.c_str();
        if (r.titleonly)
            EXPECT_FALSE(d->detailbody.notempty()) << d->detailbody.c_str();
        else
            EXPECT_NE(std::string(d->detailbody.c_str()).find("Its own words"), std::string::npos)
                << d->detailbody.c_str();
        // The picture has a page of its own after the text's; a title alone has only that one.
        ASSERT_TRUE(d->detailpicture());
        EXPECT_EQ(d->detailpages(), r.titleonly ? 1 : 2);
    }
}

// A member list shows the cursor member's stand picture, its battle picture for no condition
// (key 0), whatever else its picture set holds; a member without one shows no picture.
TEST_F(ITEMVIEWS, AMemberListShowsTheStandPictureOnly)
{
    auto *d = plainlist(DATATYPE_MEMBER);
    const int hero = cellindex(*d, 0);
    ASSERT_GE(hero, 0);
    SSRCINDARRAY &pictures = members.at(0)->current.pictures.battlepics;
    pictures.clear();
    pictures.add(SSRCIND{1, 5});
    pictures.add(SSRCIND{0, 4});
    cursor(d, hero);
    EXPECT_TRUE(d->detailpicture());
    EXPECT_EQ(d->detailplayer.base, 4);
    pictures.clear();
    pictures.add(SSRCIND{1, 5});
    cursor(d, hero);
    EXPECT_FALSE(d->detailpicture());
}

// An enemy list shows the stand picture of the enemy under the cursor (the demo's slime, bat and
// golem stand as battle pictures 2, 3 and 4); a member whose pictures were never computed shows
// its record's (the mage's is picture 1).
TEST_F(ITEMVIEWS, EnemiesAndUncomputedMembersShowTheirRecordsStandPicture)
{
    const struct {
        int16_t type, id;
        uint16_t picture;
    } rows[] = {{DATATYPE_ENEMY, 0, 2}, {DATATYPE_ENEMY, 1, 3}, {DATATYPE_ENEMY, 2, 4}, {DATATYPE_MEMBER, 1, 1}};
    members.at(1)->current.pictures.battlepics.clear();
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " " << r.id);
        owner->deletechildren();
        CITEMDIALOG *d = plainlist(r.type);
        d->cells.addtext("One", -1, nullptr, nullptr, 7, COLOUR_T1, r.id);
        cursor(d, d->cells.count() - 1);
        ASSERT_TRUE(d->detailpicture());
        EXPECT_EQ(d->detailplayer.base, r.picture);
        EXPECT_EQ(d->detailcategory(), 4);
        EXPECT_EQ(d->detailplayer.loopcount, SANIPLAYER().loopcount);
    }
}

TEST_F(ITEMVIEWS, APictureListPreviewsTheFrameUnderTheCursor)
{
    auto *d = plainlist(int16_t(24));
    ASSERT_GE(d->cells.count(), 1);
    cursor(d, 0);
    int16_t frame = d->cells.at(0)->id;
    EXPECT_EQ(d->detailplayer.base, uint16_t(frame));
    EXPECT_EQ(d->detailplayer.loopcount, 64);
    EXPECT_TRUE(d->detailpicture());
    EXPECT_EQ(d->detailcategory(), 1);
    d->winstyle.head.frame = -1;
    d->winstyle.skin.frame.base = 0xFFFF;
    tick();
    EXPECT_EQ(d->winstyle.head.frame, frame);
    // The skin is set again from the new frame, so the window is drawn in it at once.
    EXPECT_EQ(d->winstyle.skin.frame.base, uint16_t(frame));
    // A cursor list previews the picture as the selection cursor, the first of the three.
    owner->deletechildren();
    d = plainlist(int16_t(23));
    ASSERT_GE(d->cells.count(), 1);
    cursor(d, 0);
    EXPECT_EQ(d->detailcategory(), 0);
    int16_t picked = d->cells.at(0)->id;
    int16_t arrow = d->winstyle.head.cursors[1], end = d->winstyle.head.cursors[2];
    d->winstyle.head.cursors[0] = -1;
    for (SANIPLAYER &c : d->winstyle.cursors)
        c.base = 0xFFFF;
    tick();
    EXPECT_EQ(d->winstyle.head.cursors[0], picked);
    EXPECT_EQ(d->winstyle.head.cursors[1], arrow);
    EXPECT_EQ(d->winstyle.head.cursors[2], end);
    // The three cursor animations are set again from their ids: the selection cursor shows the pick.
    EXPECT_EQ(d->winstyle.cursors[0].base, uint16_t(picked));
    EXPECT_EQ(d->winstyle.cursors[1].base, uint16_t(arrow));
    EXPECT_EQ(d->winstyle.cursors[2].base, uint16_t(end));
    // Whatever the arrow cursor is.
    d->winstyle.head.cursors[0] = -1;
    d->winstyle.head.cursors[1] = picked;
    tick();
    EXPECT_EQ(d->winstyle.head.cursors[0], picked);
    // Lists of other pictures show their title only.
    owner->deletechildren();
    d = plainlist(int16_t(21));
    if (d->cells.count() > 0) {
        cursor(d, 0);
        EXPECT_TRUE(d->detailtitle.notempty());
        EXPECT_FALSE(d->detailbody.notempty());
        EXPECT_EQ(d->detailcategory(), 4);
    }
}

// Every picture list, from the icons to the pictures, previews the picture under the cursor in its
// own category: icons 7, faces 6, pictures 2.
TEST_F(ITEMVIEWS, EveryPictureListPreviewsInItsCategory)
{
    struct ROW {
        int16_t type;
        int category;
    } rows[] = {{18, 7}, {19, 6}, {25, 2}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.type);
        owner->deletechildren();
        auto *d = plainlist(r.type);
        ASSERT_GE(d->cells.count(), 1);
        cursor(d, 0);
        EXPECT_EQ(d->detailplayer.base, uint16_t(d->cells.at(0)->id));
        EXPECT_EQ(d->detailplayer.loopcount, 64);
        EXPECT_EQ(d->detailcategory(), r.category);
    }
}

// Record 0 of every described data type has its description, as any other record: parties,
// enemies, enemy groups, items, skills, jobs and conditions.
TEST_F(ITEMVIEWS, RecordZeroOfEveryDataTypeIsDescribed)
{
    parties.at(0)->names.add("Team");
    const struct {
        int16_t type;
        SSTR name; // empty: the record's own name, read from the data file
    } rows[] = {
        {DATATYPE_PARTY, "Team"},
        {DATATYPE_ENEMY, ""},
        {DATATYPE_ENEMYGROUP, ""},
        {DATATYPE_ITEM, displayname(*gamedb.items.at(0))},
        {DATATYPE_SKILL, displayname(*gamedb.skills.at(0))},
        {DATATYPE_JOB, displayname(*gamedb.jobs.at(0))},
        {DATATYPE_COND, displayname(*gamedb.conds.at(0))},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        auto *d = onrecordzero(r.type);
        EXPECT_TRUE(d->detailtitle.notempty());
        EXPECT_NE(std::string(d->detailtitle.c_str()).find(r.name.c_str()), std::string::npos) << d->detailtitle.c_str();
    }
}

// Only the picture lists (data types 18 to 25) preview the picture of the cell under the cursor:
// the sounds (17) before them and the visual effects (26) after them show none.
TEST_F(ITEMVIEWS, OnlyPictureListsPreviewTheirCell)
{
    const struct {
        int16_t type;
        bool picture;
    } rows[] = {{17, false}, {18, true}, {25, true}, {26, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.type);
        auto *d = onrecordzero(r.type);
        EXPECT_EQ(d->detailpicture(), r.picture);
    }
}

// Record 0 of a database table that has no description of its own (elements, stats, name kinds,
// the data types) is described by its names as any other record of it.
TEST_F(ITEMVIEWS, RecordZeroOfAnyOtherTableIsDescribed)
{
    for (int16_t type : {int16_t(11), int16_t(12), int16_t(2), int16_t(0)}) {
        SCOPED_TRACE(type);
        const SVOIDARRAY *table = gamedb.infolist(type);
        ASSERT_NE(table, nullptr);
        const auto *record = dynamic_cast<const SNMICEX *>(table->get(0));
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(record->getname().notempty());
        auto *d = onrecordzero(type);
        SSTR page, title;
        ::describe(*record, &page, &title);
        ASSERT_TRUE(title.notempty());
        EXPECT_EQ(d->detailtitle, title);
        EXPECT_EQ(d->detailbody, page);
    }
}

// The choices of a job slot compare with job 0 as with any job: job 0 chosen for an empty slot
// shows what it adds, and a slot holding job 0 is what another job is compared with.
TEST_F(ITEMVIEWS, TheJobChoicesCompareWithJobZero)
{
    CMEMBER *hero = members.at(0);
    ASSERT_GE(gamedb.jobs.count(), 2);
    const int16_t level = hero->memc.get16(SMEMVARIA_C::LEVEL);
    const struct {
        int16_t held, chosen; // held -1: the slot is empty
    } rows[] = {{-1, 0}, {0, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.chosen);
        hero->jobs.clear();
        if (r.held >= 0)
            hero->jobs.add(SSRCIND{0, r.held});
        owner->deletechildren();
        CITEMDIALOG *c = owner->attachchild(makememberslots(owner, nullptr, nullptr, hero, nullptr, DATATYPE_JOBTYPE, 0),
                                            CHILD_SUBDIALOG);
        ASSERT_NE(c, nullptr);
        const int i = cellindex(*c, r.chosen);
        ASSERT_GE(i, 0);
        cursor(c, i);
        SSTR expected;
        stattext(expected, r.held >= 0 ? &gamedb.jobs.at(r.held)->stats : nullptr, &gamedb.jobs.at(r.chosen)->stats,
                 level, hero, 0);
        EXPECT_TRUE(expected.notempty());
        EXPECT_EQ(c->detailbody, expected);
    }
}

// Item 0 as equipment is compared as any item: chosen for a slot holding the sword it shows the
// difference to the sword, and held in the slot it is what the sword is compared with. Here it
// is the herb made a copy of the sword, so that the two compare alike.
TEST_F(ITEMVIEWS, TheChoicesCompareWithItemZero)
{
    SITEMINFO *herb = gamedb.items.at(0);
    ASSERT_NE(herb, nullptr);
    herb->equip = std::make_unique<SITEMEQUIP>(*gamedb.items.at(SWORD)->equip);
    CMEMBER *hero = members.at(0);
    const int16_t level = hero->memc.get16(SMEMVARIA_C::LEVEL);
    const SJSKSTAT &stats = gamedb.items.at(SWORD)->equip->stats;
    SSTR same;
    stattext(same, &stats, &stats, level, hero, 0);
    const struct {
        int16_t held, chosen;
    } rows[] = {{SWORD, 0}, {0, SWORD}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.held);
        hero->equipment.clear();
        hero->equipment.add(SSRCIND{0, r.held});
        party().bag.additem(r.chosen, 1);
        owner->deletechildren();
        CITEMDIALOG *c = owner->attachchild(makememberslots(owner, nullptr, nullptr, hero, nullptr, DATATYPE_EQTYPE, 0),
                                            CHILD_SUBDIALOG);
        ASSERT_NE(c, nullptr);
        const int i = cellindex(*c, r.chosen);
        ASSERT_GE(i, 0);
        cursor(c, i);
        EXPECT_EQ(c->detailbody, same);
    }
    owner->deletechildren();
    herb->equip.reset();
}

} // namespace
