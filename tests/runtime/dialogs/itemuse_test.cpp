// Items and skills used outside battle from the item dialog on a converted game: the herb
// chosen with keys opens the member selection, heals the member chosen there and leaves the bag
// one herb lighter; an item without a use is refused; a skill is used from a member's list.
#include "runtime/dialogs/itemdialog.h"

#include <algorithm>

#include "core/data/memberlist.h"
#include "runtime/dialogs/fielduse.h"
#include "runtime/dialogs/itemmemdialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/field/field.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/msgtemplate.h"
#include "shopfixture.h"
#include "tests/runtime/rules/effectgame.h"

namespace {

// The demo's items with a herb of our own that heals 40 points and is used up, on the neutral
// battle settings of the effect tests.
std::string useitems()
{
    effectgame::SPEC heal;
    heal.kind = "recv";
    heal.basic = "((hp:-40),0,1,0,inf,1,1)";
    heal.set = "flat";
    heal.rates = "";
    heal.costitems = "(herb:1)";
    std::string items = readfile(demogamepath() + "/t_info/item.txt");
    size_t end = items.find('\n');
    // Last, a chart that heals like the herb but only where its usable time holds: on a field.
    effectgame::SPEC chart = heal;
    chart.costitems = "";
    chart.ustime = "(onfield)";
    return "herb,薬草,,,(" + effectgame::spec(heal) + "),no_eq,99,0,10,,体力を回復する\n" +
           (end == std::string::npos ? std::string() : items.substr(end + 1)) + "chart,chart,,,(" +
           effectgame::spec(chart) + "),no_eq,99,0,10,,x\n";
}

template <class LIST> int16_t recordnamed(const LIST &list, const char *name)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i) && list.at(i)->getname() == name)
            return int16_t(i);
    return -1;
}

class ITEMUSE : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        ASSERT_TRUE(game.convert()) << game.reporttext();
        gamedb.base.systemsounds[0] = SOUND_CURSOR;
        gamedb.base.systemsounds[1] = SOUND_DECIDE;
        gamedb.base.systemsounds[2] = SOUND_BUZZER;
        gamestate.reset();
        ASSERT_TRUE(members.load());
        ASSERT_TRUE(parties.load());
        gamestate.party = 0;
        for (int i = 0; i < members.count(); i++) {
            recalc(*members.at(i));
            recoverall(*members.at(i));
        }
        hp = recordnamed(gamedb.cdps, "ＨＰ");
        ASSERT_GE(hp, 0);
        installfielduse();
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
    }
    void TearDown() override
    {
        root.deletechildren();
        dialogseams = SDIALOGSEAMS();
        members.clear();
        parties.clear();
        gamestate.reset();
        DIALOGTEST::TearDown();
    }
    SPARTY &party() { return *parties.at(0); }
    int32_t hpof(int member) { return members.at(member)->points.get(hp); }
    // Steps with the key pressed afresh, then one step with nothing held.
    void key(int button)
    {
        tickwith(button);
        tick();
    }
    // Steps until the dialog's opening animation has run.
    void opened(const CDIALOG *d) { ticks(std::max<int>(d->frames, 0) + 2); }
    FIXTUREGAME game{{
        {"t_info/base.txt", effectgame::neutralbase()},
        {"t_info/dmgeq.txt", effectgame::demofile("dmgeq.txt", "flat,平,atk,1,1,1,1,1,1,1,0,1,0,1,def\n")},
        {"t_info/item.txt", useitems()},
        {"t_info/ustime.txt", effectgame::demofile("ustime.txt", "onfield,onfield,evf(*phase),no,0\n")},
    }};
    CSLCDLGBASE *owner = nullptr;
    int16_t hp = -1;
    static constexpr int16_t HERB = 0, SWORD = 2;
};

TEST_F(ITEMUSE, AHerbChosenWithKeysHealsTheMemberChosenThere)
{
    ASSERT_EQ(party().bag.get(HERB), 2);
    int32_t full = hpof(1);
    ASSERT_GT(full, 5);
    members.at(1)->points.set(hp, 5);
    CITEMDIALOG *d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    ASSERT_EQ(cellindex(*d, HERB), 0);
    EXPECT_EQ(d->cells.at(0)->flags & 2, 2); // usable now
    key(KEY_DECIDE);
    auto *user = dynamic_cast<CITEMMEMDIALOG *>(d->child.get());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    EXPECT_EQ(user->value, HERB);
    // The herb uses itself up, so its user is asked first: the hero.
    EXPECT_EQ(user->mode, 1);
    opened(user);
    key(KEY_DECIDE);
    auto *target = dynamic_cast<CITEMMEMDIALOG *>(user->child.get());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->user, members.at(0));
    opened(target);
    // The mage stands in the second slot.
    key(KEY_DOWN);
    ASSERT_EQ(target->cursorindex(), 1);
    soundqueue.clear();
    key(KEY_DECIDE);
    EXPECT_EQ(hpof(1), std::min(full, 5 + 40));
    EXPECT_EQ(party().bag.get(HERB), 1);
    ASSERT_FALSE(sounds().empty());
    EXPECT_NE(sounds().back(), SOUND_BUZZER);
    // The selection stays for another use and counts what is left.
    ASSERT_EQ(user->child.get(), target);
    EXPECT_NE(std::string(target->help.c_str()).find("(1)"), std::string::npos) << target->help.c_str();
}

TEST_F(ITEMUSE, AHerbThatWouldChangeNobodyIsKept)
{
    gamedb.systexts[38] = "効果がなかった";
    CITEMDIALOG *d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    key(KEY_DECIDE);
    auto *user = dynamic_cast<CITEMMEMDIALOG *>(d->child.get());
    ASSERT_NE(user, nullptr);
    opened(user);
    key(KEY_DECIDE);
    auto *target = dynamic_cast<CITEMMEMDIALOG *>(user->child.get());
    ASSERT_NE(target, nullptr);
    opened(target);
    soundqueue.clear();
    key(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(HERB), 2);
    // The use says so over the selection.
    auto *box = dynamic_cast<CMESSAGEBOX *>(target->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(std::string(box->text.c_str()).find("効果がなかった"), std::string::npos);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
}

TEST_F(ITEMUSE, AnItemWithoutAUseIsRefused)
{
    gamedb.systexts[25] = "%[m]/%[s]:no"; // the item is named by either tag
    party().bag.additem(SWORD, 1);
    CITEMDIALOG *d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    int i = cellindex(*d, SWORD);
    ASSERT_GE(i, 0);
    EXPECT_EQ(d->cells.at(i)->flags & 2, 0); // greyed
    putcursor(*d, i);
    key(KEY_DECIDE);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(party().bag.get(SWORD), 1);
    // System text 25 filled with the item, over the dialog's window; over the screen without an
    // area; nothing in test mode.
    const SSTR name = displayname(*gamedb.items.at(SWORD)), want = name + "/" + name + ":no";
    const int32_t cells = int32_t(want.length());
    EXPECT_STREQ(box->text.c_str(), want.c_str());
    EXPECT_EQ(box->rect.left, (d->rect.left + d->rect.right) / 2 - 4 * cells);
    d->deletechildren();
    EXPECT_FALSE(useitem(SWORD, d, nullptr, nullptr, nullptr, 1));
    box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.left, 320 - 4 * cells);
    d->deletechildren();
    EXPECT_FALSE(useitem(SWORD, d, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(d->child, nullptr);
    // Tests ask without a refusal.
    root.deletechildren();
    EXPECT_FALSE(useitem(SWORD, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(useitem(-1, nullptr, nullptr, nullptr, nullptr, 1));
    EXPECT_FALSE(useitem(999, nullptr, nullptr, nullptr, nullptr, 1));
}

// The list's own test of use, made without a field, greys the chart; the use dialog tries every
// item again on its own field, the first one too.
TEST_F(ITEMUSE, TheUseDialogTriesEveryItemOnItsField)
{
    ASSERT_EQ(party().bag.removeitem(HERB, 2, true), 2);
    const int16_t chart = recordnamed(gamedb.items, "chart");
    ASSERT_GE(chart, 0);
    party().bag.additem(chart, 1);
    CFIELD field;
    CITEMDIALOG *d = owner->attachchild(makeitemdialog(owner, &field, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    ASSERT_EQ(cellindex(*d, chart), 0);
    EXPECT_EQ(d->cells.at(0)->flags & 2, 2);
    owner->deletechildren();
    d = owner->attachchild(makeitemdialog(owner, nullptr, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    ASSERT_EQ(cellindex(*d, chart), 0);
    EXPECT_EQ(d->cells.at(0)->flags & 2, 0);
    owner->deletechildren();
    // Item 0 is tried as any other: the chart's record as item 0.
    std::swap(*gamedb.items.at(HERB), *gamedb.items.at(chart));
    ASSERT_EQ(party().bag.removeitem(chart, 1, true), 1);
    party().bag.additem(HERB, 1);
    d = owner->attachchild(makeitemdialog(owner, &field, nullptr, ITEMDLG_USE, 0), CHILD_DIALOG);
    ASSERT_EQ(cellindex(*d, HERB), 0);
    EXPECT_EQ(d->cells.at(0)->flags & 2, 2);
    owner->deletechildren();
    std::swap(*gamedb.items.at(HERB), *gamedb.items.at(chart));
}

TEST_F(ITEMUSE, UsingAnItemOnATargetNeedsNoSelection)
{
    int32_t full = hpof(0);
    members.at(0)->points.set(hp, 1);
    EXPECT_TRUE(useitem(HERB, owner, nullptr, nullptr, members.at(0), 0));
    EXPECT_EQ(hpof(0), 1); // a test changes nothing
    EXPECT_TRUE(useitem(HERB, owner, nullptr, nullptr, members.at(0), 1));
    EXPECT_EQ(hpof(0), std::min(full, 41));
    EXPECT_EQ(party().bag.get(HERB), 1);
    EXPECT_EQ(owner->child.get(), nullptr);
}

TEST_F(ITEMUSE, ASkillFromTheMembersListOpensTheSelectionWithItsUser)
{
    installdialogs();
    CMEMBER *mage = members.at(1);
    // The mage's list holds the heal skill.
    int16_t heal = recordnamed(gamedb.skills, "ヒール");
    ASSERT_GE(heal, 0);
    SSKILLUSE u;
    u.skill = heal;
    mage->stats.skilluse.add(u);
    mage->current.skilluse.clear();
    auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, mage), CHILD_SUBDIALOG));
    ASSERT_NE(d, nullptr);
    int i = cellindex(*d, heal);
    ASSERT_GE(i, 0);
    putcursor(*d, i);
    key(KEY_DECIDE);
    EXPECT_EQ(mage->memc.get16(SMEMVARIA_C::SKILL), heal);
    auto *select = dynamic_cast<CITEMMEMDIALOG *>(d->child.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->user, mage);
    EXPECT_EQ(select->value, -1 - heal);
}

// The mage's list for use outside battle offers the heal while a field use would take it, and
// greys it once the mage has no points to pay for it.
TEST_F(ITEMUSE, TheSkillListOffersWhatAFieldUseWouldTake)
{
    installdialogs();
    CMEMBER *mage = members.at(1);
    const int16_t heal = recordnamed(gamedb.skills, "ヒール"), mp = recordnamed(gamedb.cdps, "ＭＰ");
    ASSERT_GE(heal, 0);
    ASSERT_GE(mp, 0);
    SSKILLUSE u;
    u.skill = heal;
    mage->stats.skilluse.add(u);
    mage->current.skilluse.clear();
    for (bool points : {true, false}) {
        SCOPED_TRACE(points);
        if (!points)
            mage->points.set(mp, 0);
        owner->deletechildren();
        auto *d = dynamic_cast<CITEMDIALOG *>(owner->attachchild(dialogseams.skilllist(owner, mage), CHILD_SUBDIALOG));
        ASSERT_NE(d, nullptr);
        const int i = cellindex(*d, heal);
        ASSERT_GE(i, 0);
        EXPECT_EQ(d->cells.at(i)->flags, points ? 7 : 5);
    }
}

// Skill 0 is used as any other skill: the test use of the demo's first skill by the mage on the
// hero is the field use of its definition.
TEST_F(ITEMUSE, SkillZeroIsUsedAsAnyOther)
{
    const SSKILLINFO *first = gamedb.skills.at(0);
    ASSERT_NE(first, nullptr);
    const bool expected = SFLDKOUKA::usewith(first->skill, members.at(1), first, -1, owner, nullptr, nullptr,
                                             members.at(0), 0);
    EXPECT_TRUE(expected);
    EXPECT_EQ(useskill(members.at(1), 0, owner, nullptr, nullptr, members.at(0), 0), expected);
}

} // namespace
