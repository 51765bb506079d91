// The item dialog's battle lists under a battle command menu: items and skills started as the
// battler's action, refusals, the action test's colours and the member's last choice.
#include "runtime/dialogs/itemdialog.h"

#include <algorithm>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/dialogs/btlcmddialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/script/evrunner.h"
#include "shopfixture.h"

namespace {

// A battle of one member; items and skills start as the test says.
class ITEMBATTLEHOST : public SBTLCMDHOST {
public:
    CESSENCE *task = nullptr;
    CMEMBER member;
    std::vector<int16_t> items, skills;
    bool startok = true;

    CESSENCE &battletask() override { return *task; }
    CBCHARA *battler(int i) override { return i == 0 ? &member : nullptr; }
    int16_t actionstate(int) const override { return BTLSTATE_CHOOSING; }
    void setactionstate(int, int16_t) override {}
    std::vector<bool> testedfromlist, startedfromlist;
    int testskill(int, int16_t skill, bool fromlist) override
    {
        testedfromlist.push_back(fromlist);
        return skill == 1 ? 0 : skill == 2 ? 2 : 1;
    }
    SSTR escapetext(int, int16_t skill) override { return skill == 2 ? SSTR("逃走率：100%") : SSTR(); }
    SSTR itemescapetext(int, int16_t item) override { return item == 1 ? SSTR("逃走率：50%") : SSTR(); }
    // A start that runs the skill's event on the list's own chain (then not started as an action).
    bool startsevent = false;
    SBUFFER eventcode;
    bool startskill(int, int16_t skill, bool fromlist, SSTR &refusal, CESSENCE *owner) override
    {
        if (startsevent && owner)
            owner->evchain = new SEVRUNNER(SEVSCENE{owner}, &eventcode, nullptr, nullptr, false, -1, nullptr);
        skills.push_back(skill);
        startedfromlist.push_back(fromlist);
        if (!startok)
            refusal = "MPが足りない";
        return startok;
    }
    bool useitem(int, int16_t item, SSTR &refusal, CESSENCE *) override
    {
        items.push_back(item);
        if (!startok)
            refusal = "使えない";
        return startok;
    }
};

class ITEMBATTLE : public SHOPTEST {
protected:
    void SetUp() override
    {
        SHOPTEST::SetUp();
        host.task = &root;
        host.member.ismember = 1;
        host.member.owner = &host.member;
        host.member.memc.set16(LASTBATTLESKILL, -1);
        host.member.memc.set16(LASTBATTLEITEM, -1);
        for (int16_t id : {0, 1, 2}) {
            SSKILLUSE u;
            u.skill = id;
            host.member.stats.skilluse.add(u);
        }
        menu = adopt(root, new CBTLBASESLCDIALOG(host, 0), 7);
        party().bag.additem(ITEM_HERB, 3);
        party().bag.additem(ITEM_GEM, 1);
    }
    void TearDown() override
    {
        root.deletechildren();
        SHOPTEST::TearDown();
    }
    ITEMBATTLEHOST host;
    CBTLBASESLCDIALOG *menu = nullptr;
};

TEST_F(ITEMBATTLE, AnItemStartsAsTheBattlersActionAndClosesTheList)
{
    CITEMDIALOG *d = menu->attachchild(makebattleitemlist(menu, &host.member, 16), CHILD_SUBDIALOG);
    EXPECT_EQ(d->mode, ITEMDLG_BATTLE);
    ASSERT_GE(cellindex(*d, ITEM_HERB), 0);
    EXPECT_EQ(cellindex(*d, ITEM_GEM), -1); // no use in battle
    pickid(*d, ITEM_HERB);
    ASSERT_EQ(host.items.size(), 1u);
    EXPECT_EQ(host.items[0], ITEM_HERB);
    EXPECT_TRUE(d->closeflag);
    EXPECT_EQ(host.member.memc.get16(LASTBATTLEITEM), ITEM_HERB);
    EXPECT_EQ(lastbattlechoice(&host.member, 7), ITEM_HERB);
    // Starting is silent: the battle goes on.
    EXPECT_TRUE(sounds().empty());
}

TEST_F(ITEMBATTLE, ARefusedItemSaysWhyAndStays)
{
    host.startok = false;
    CITEMDIALOG *d = menu->attachchild(makebattleitemlist(menu, &host.member, 16), CHILD_SUBDIALOG);
    pickid(*d, ITEM_HERB);
    EXPECT_FALSE(d->closeflag);
    auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text.c_str(), "使えない");
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_EQ(host.member.memc.get16(LASTBATTLEITEM), -1);
}

TEST_F(ITEMBATTLE, AnEscapeItemsHelpEndsWithItsChance)
{
    party().bag.additem(ITEM_ANTIDOTE, 1);
    CITEMDIALOG *d = menu->attachchild(makebattleitemlist(menu, &host.member, 16), CHILD_SUBDIALOG);
    int i = cellindex(*d, ITEM_ANTIDOTE);
    ASSERT_GE(i, 0);
    putcursor(*d, i);
    d->afterinput();
    std::string help = d->description.c_str();
    EXPECT_EQ(help.size() - help.rfind("逃走率：50%"), std::string("逃走率：50%").size()) << help;
    putcursor(*d, cellindex(*d, ITEM_HERB));
    d->afterinput();
    EXPECT_EQ(std::string(d->description.c_str()).find("逃走率"), std::string::npos);
}

TEST_F(ITEMBATTLE, TheCursorStartsOnTheLastItem)
{
    host.member.memc.set16(LASTBATTLEITEM, ITEM_ANTIDOTE);
    party().bag.additem(ITEM_ANTIDOTE, 1);
    CITEMDIALOG *d = menu->attachchild(makebattleitemlist(menu, &host.member, 16), CHILD_SUBDIALOG);
    ASSERT_GE(d->cursorindex(), 0);
    EXPECT_EQ(d->cells.at(d->cursorindex())->id, ITEM_ANTIDOTE);
}

TEST_F(ITEMBATTLE, SkillsShowTheActionTestAndStart)
{
    CITEMDIALOG *d = menu->attachchild(makebattleskilllist(menu, &host.member, ITEMDLG_BATTLE, 16, nullptr),
                                       CHILD_SUBDIALOG);
    ASSERT_EQ(d->cells.count(), 3);
    EXPECT_EQ(d->cells.at(0)->flags, 7);
    EXPECT_EQ(d->cells.at(0)->colour, COLOUR_T1);
    EXPECT_EQ(d->cells.at(1)->flags, 5); // refused by the test
    EXPECT_EQ(d->cells.at(2)->colour, COLOUR_T2); // a sure escape
    // The escape line follows the help of a sure escape.
    putcursor(*d, 2);
    d->afterinput();
    EXPECT_NE(std::string(d->description.c_str()).find("逃走率：100%"), std::string::npos) << d->description.c_str();
    pickid(*d, 0);
    ASSERT_EQ(host.skills.size(), 1u);
    EXPECT_EQ(host.skills[0], 0);
    EXPECT_TRUE(d->closeflag);
    EXPECT_EQ(host.member.memc.get16(LASTBATTLESKILL), 0);
    // Listed, tested and started as skills of the battler's own list.
    EXPECT_EQ(host.testedfromlist, std::vector<bool>(3, true));
    EXPECT_EQ(host.startedfromlist, std::vector<bool>{true});
}

// A folder's table (fire halves, ice doubles) lists a skill only when it changes the skill's
// element factor: fire 2 with ice 1 comes out at exactly 1 and is left out.
TEST_F(ITEMBATTLE, AFolderListsTheSkillsItsElementFactorChanges)
{
    gamedb.skills.at(0)->skill.elements = SSRCSHORTARRAY{{0, 2}, {1, 1}};
    gamedb.skills.at(1)->skill.elements = SSRCSHORTARRAY{{0, 100}};
    gamedb.skills.at(2)->skill.elements = SSRCSHORTARRAY();
    SITEMBAG folder{{0, 1}, {1, -1}};
    CITEMDIALOG *d = menu->attachchild(makebattleskilllist(menu, &host.member, ITEMDLG_BATTLE, 16, &folder),
                                       CHILD_SUBDIALOG);
    ASSERT_EQ(d->cells.count(), 1);
    EXPECT_EQ(d->cells.at(0)->id, 1);
}

TEST_F(ITEMBATTLE, ARefusedSkillSoundsTheBuzzer)
{
    host.startok = false;
    CITEMDIALOG *d = menu->attachchild(makebattleskilllist(menu, &host.member, ITEMDLG_BATTLE, 16, nullptr),
                                       CHILD_SUBDIALOG);
    pickid(*d, 0);
    EXPECT_FALSE(d->closeflag);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_NE(dynamic_cast<CMESSAGEBOX *>(d->child.get()), nullptr);
}

TEST_F(ITEMBATTLE, WithoutABattleMenuNothingStarts)
{
    root.deletechildren();
    menu = nullptr;
    CITEMDIALOG *d = adopt(root, makebattleitemlist(nullptr, &host.member, 16).release(), CHILD_SUBDIALOG);
    pickid(*d, ITEM_HERB);
    EXPECT_TRUE(host.items.empty());
    EXPECT_FALSE(d->closeflag);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
}

// The skill list starts on the member's last battle skill (its last battle item is another
// record), and both lists show at most the rows they are given.
TEST_F(ITEMBATTLE, TheSkillListStartsOnTheLastSkillAndBothListsTakeTheirRows)
{
    host.member.memc.set16(LASTBATTLESKILL, 2);
    host.member.memc.set16(LASTBATTLEITEM, 1);
    CITEMDIALOG *d = menu->attachchild(makebattleskilllist(menu, &host.member, ITEMDLG_BATTLE, 16, nullptr),
                                       CHILD_SUBDIALOG);
    ASSERT_GE(d->cursorindex(), 0);
    EXPECT_EQ(d->cells.at(d->cursorindex())->id, 2);
    EXPECT_EQ(d->colwidth, 32); // the names are shorter
    menu->deletechildren();
    d = menu->attachchild(makebattleskilllist(menu, &host.member, ITEMDLG_BATTLE, 2, nullptr), CHILD_SUBDIALOG);
    EXPECT_EQ(d->visiblerows, 2);
    menu->deletechildren();
    party().bag.additem(ITEM_ANTIDOTE, 1);
    d = menu->attachchild(makebattleitemlist(menu, &host.member, 2), CHILD_SUBDIALOG);
    EXPECT_EQ(d->visiblerows, 2);
    menu->deletechildren();
}

// A skill that ran its event on the list's own chain instead of starting as an action was not
// refused: the decide sound plays, not the buzzer, and the list stays.
TEST_F(ITEMBATTLE, ASkillThatRanItsEventOnTheListSoundsTheDecide)
{
    host.startok = false;
    host.startsevent = true;
    CITEMDIALOG *d = menu->attachchild(makebattleskilllist(menu, &host.member, ITEMDLG_BATTLE, 16, nullptr),
                                       CHILD_SUBDIALOG);
    pickid(*d, 0);
    EXPECT_EQ(host.skills, std::vector<int16_t>{0});
    EXPECT_FALSE(d->closeflag);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    delete d->evchain;
    d->evchain = nullptr;
}

// Only a member's battler remembers its last battle skill and item: no battler, and a battler
// that is not a member's (whatever its record), give -1 and keep nothing.
TEST_F(ITEMBATTLE, OnlyAMembersBattlerRemembersItsLastChoice)
{
    EXPECT_EQ(lastbattlechoice(nullptr, 8), -1);
    EXPECT_EQ(lastbattlechoice(nullptr, 7), -1);
    setlastbattlechoice(nullptr, 8, 2);
    CMEMBER other;
    other.ismember = 0;
    other.owner = &other;
    other.memc.set16(LASTBATTLESKILL, 1);
    other.memc.set16(LASTBATTLEITEM, 1);
    EXPECT_EQ(lastbattlechoice(&other, 8), -1);
    EXPECT_EQ(lastbattlechoice(&other, 7), -1);
    setlastbattlechoice(&other, 8, 2);
    EXPECT_EQ(other.memc.get16(LASTBATTLESKILL), 1);
    setlastbattlechoice(&host.member, 8, 2);
    EXPECT_EQ(lastbattlechoice(&host.member, 8), 2);
    EXPECT_EQ(lastbattlechoice(&host.member, 7), -1);
}

} // namespace
