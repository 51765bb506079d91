// The camp menu: its window, the member selections it opens and how their results close it.
#include "dialogfixture.h"

#include "runtime/dialogs/campdialog.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/field/field.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

std::vector<int> modes;
std::vector<int16_t> skillsused;

std::vector<CSELECTBASE *> owners;

std::unique_ptr<CSELECTBASE> fakeselect(CSELECTBASE *owner, int mode, CSELECTBASE *panel)
{
    modes.push_back(mode);
    owners.push_back(panel);
    SSELECTOPTS o;
    o.frames = 0;
    o.clearonrebuild = 0;
    return std::make_unique<CSELECTBOX>(owner, nullptr, nullptr, "m0\nm1", 2, o);
}

class CAMPMENU : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        modes.clear();
        owners.clear();
        skillsused.clear();
        for (int i = 0; i < 20; i++) {
            SNMICEX m;
            m.names.add(("cmd" + std::to_string(i)).c_str());
            *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i)) = m;
        }
        gamedb.skills.atgrow(2); // skills 0 to 2
        gamedb.fieldmenu.opened = SEVREF(0, 3);
        gamedb.fieldmenu.margin = 8;
        gamedb.fieldmenu.linegap = 4;
        gamedb.fieldmenu.frames = 0;
        events.onstart = [](const SFAKEEVENTS::START &s) {
            if (!s.box || !(s.ref == SEVREF(0, 3)))
                return;
            for (int n : {10, 11, 12, 14, 16, 17})
                s.box->cells.addcommand(n);
            s.box->cells.addtext("skill", -1, nullptr, nullptr, 3, COLOUR_T1, 1);
            s.box->cells.addtext("other", -1, nullptr, nullptr, 3, COLOUR_T1, 9);
        };
        events.install();
        dialogseams.memberselect = fakeselect;
        dialogseams.useskill = [](CSELECTBASE *, int16_t skill) { skillsused.push_back(skill); };
    }
    void TearDown() override
    {
        dialogseams = SDIALOGSEAMS();
        DIALOGTEST::TearDown();
    }
    CCAMPDIALOG *open() { return adopt(root, new CCAMPDIALOG(&root, nullptr), CHILD_CAMP); }
    void choose(CCAMPDIALOG *camp, int cell)
    {
        camp->row = int16_t(cell % camp->rows);
        camp->column = int16_t(cell / camp->rows);
        tickwith(KEY_DECIDE);
    }
    SFAKEEVENTS events;
};

TEST_F(CAMPMENU, WindowAndLimits)
{
    CCAMPDIALOG *camp = open();
    ASSERT_EQ(camp->cells.count(), 8);
    EXPECT_EQ(camp->rect.left, 424 - 8);
    EXPECT_EQ(camp->rect.top, 88 - 8);
    EXPECT_EQ(camp->placement, 3);
    EXPECT_EQ(camp->helpwrap, 68);
    EXPECT_EQ(camp->helpboxwidth, 68);
    EXPECT_EQ(camp->visiblerows, 8);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

TEST_F(CAMPMENU, CommandsOpenMemberSelectionsInTheirModes)
{
    CCAMPDIALOG *camp = open();
    // Cells 0 to 5 hold the commands of messages 10, 11, 12, 14, 16, 17; 12 needs standing
    // positions (below).
    for (int cell : {0, 1, 3, 4, 5}) {
        choose(camp, cell);
        ASSERT_NE(camp->child.get(), nullptr);
        EXPECT_EQ(camp->childkind, CHILD_MEMBERSELECT);
        tickwith(KEY_CANCEL);
        tick();
        EXPECT_EQ(camp->child.get(), nullptr);
        EXPECT_EQ(camp->closeflag, 0);
    }
    EXPECT_EQ(modes, (std::vector<int>{5, 4, 3, 1, 2}));
    EXPECT_EQ(owners, std::vector<CSELECTBASE *>(5, camp)); // the camp panel shows the party
    EXPECT_EQ(sounds().front(), SOUND_DECIDE);
}

TEST_F(CAMPMENU, PositionsNeedStandingPositions)
{
    CCAMPDIALOG *camp = open();
    choose(camp, 2);
    EXPECT_EQ(camp->child.get(), nullptr);
    EXPECT_TRUE(modes.empty());
    gamedb.positions.setname(0, "front");
    choose(camp, 2);
    EXPECT_EQ(modes, std::vector<int>{6});
}

TEST_F(CAMPMENU, ChildResultZeroClosesTheMenu)
{
    CCAMPDIALOG *camp = open();
    choose(camp, 0);
    tickwith(KEY_DECIDE); // the member selection gives 0
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{0});
}

TEST_F(CAMPMENU, AMessageChildDoesNotCloseIt)
{
    CCAMPDIALOG *camp = open();
    SSELECTOPTS o;
    o.clearonrebuild = 0;
    adopt(*camp, new CSELECTBOX(camp, nullptr, nullptr, "ok", 1, o), CHILD_ASK);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(camp->child.get(), nullptr);
    EXPECT_EQ(camp->childresult, 0);
    EXPECT_EQ(camp->closeflag, 0);
    EXPECT_EQ(camp->cells.count(), 8); // laid out again
}

TEST_F(CAMPMENU, SkillIdsAreUsedAndLargerIdsAreCells)
{
    CCAMPDIALOG *camp = open();
    choose(camp, 6);
    EXPECT_EQ(skillsused, std::vector<int16_t>{1});
    EXPECT_EQ(camp->closeflag, 0);
    choose(camp, 7);
    EXPECT_EQ(skillsused.size(), 1u);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{9});
}

// Every id from 0 to the last skill (2) is a skill and is used; the id just past the table (3)
// is a plain cell, which closes the menu with its id.
TEST_F(CAMPMENU, SkillIdsRunFromZeroToTheLastSkill)
{
    events.onstart = [](const SFAKEEVENTS::START &s) {
        if (s.box && s.ref == SEVREF(0, 3))
            for (int16_t id : {0, 2, 3})
                s.box->cells.addtext("x", -1, nullptr, nullptr, 3, COLOUR_T1, id);
    };
    CCAMPDIALOG *camp = open();
    ASSERT_EQ(camp->cells.count(), 3);
    for (int cell : {0, 1}) {
        choose(camp, cell);
        ASSERT_EQ(camp->closeflag, 0) << cell;
    }
    EXPECT_EQ(skillsused, (std::vector<int16_t>{0, 2}));
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    choose(camp, 2);
    EXPECT_EQ(skillsused.size(), 2u);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{3});
}

TEST_F(CAMPMENU, WithoutMemberSelectionTheCommandBuzzes)
{
    dialogseams.memberselect = nullptr;
    CCAMPDIALOG *camp = open();
    choose(camp, 0);
    EXPECT_EQ(camp->child.get(), nullptr);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

} // namespace

namespace {

class CAMPINFO : public CAMPMENU {};

TEST_F(CAMPINFO, MoneyAndPlayTimeLines)
{
    for (int n : {48, 50, 51}) {
        SNMICEX m;
        m.names.add(n == 48 ? "Money" : n == 50 ? "Time" : "Place");
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(n)) = m;
    }
    CCAMPDIALOG *camp = open();
    SSTR text = camp->infotext();
    std::string s = text.c_str();
    EXPECT_NE(s.find("Money"), std::string::npos);
    // No current party: the money is 0.
    const std::string nomoney = std::string("%ct3【Money】%ct1\n") + displayname(moneyname(0)).c_str();
    EXPECT_NE(s.find(nomoney), std::string::npos) << s;
    EXPECT_EQ(s.find("Time"), std::string::npos);
    EXPECT_EQ(s.find("Place"), std::string::npos); // no field
    gamedb.base.playtimemode = 1;
    s = camp->infotext().c_str();
    EXPECT_NE(s.find("Time"), std::string::npos);
    EXPECT_LT(s.find("Money"), s.find("Time"));
    // The last line: the play-time icon, then the play time.
    gamedb.base.playtimeicon = 7;
    s = camp->infotext().c_str();
    const std::string time = std::string("\n%ct3【Time】%ct1\n%o[7]") + playtimetext().c_str();
    ASSERT_GE(s.size(), time.size());
    EXPECT_EQ(s.substr(s.size() - time.size()), time) << s;
}

// The place line shows the map's display name, icon included, under the message's name alone.
TEST_F(CAMPINFO, ThePlaceShowsTheMapsIcon)
{
    SNMICEX place;
    place.names.add("Place");
    place.icon = 8;
    *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(51)) = place;
    CFIELD field;
    field.mapinfo.names.add("Town");
    field.mapinfo.icon = 4;
    field.mapnumber = 0;
    CCAMPDIALOG *camp = adopt(root, new CCAMPDIALOG(&root, &field), CHILD_CAMP);
    const std::string s = camp->infotext().c_str();
    EXPECT_EQ(s.rfind("%ct3【Place】%ct1\n%o[4]Town\n", 0), 0u) << s;
    root.deletechildren();
}

// With a field showing a map, the first line of the information names it, map 0 included; a
// field without a map (number -1) shows no such line.
TEST_F(CAMPINFO, TheFieldsMapComesFirst)
{
    for (int n : {48, 51}) {
        SNMICEX m;
        m.names.add(n == 48 ? "Money" : "Place");
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(n)) = m;
    }
    CFIELD field;
    field.mapinfo.names.add("Town");
    for (int16_t map : {-1, 0, 3}) {
        SCOPED_TRACE(map);
        field.mapnumber = map;
        root.deletechildren();
        CCAMPDIALOG *camp = adopt(root, new CCAMPDIALOG(&root, &field), CHILD_CAMP);
        const std::string s = camp->infotext().c_str();
        if (map < 0) {
            EXPECT_EQ(s.find("Place"), std::string::npos) << s;
            EXPECT_EQ(s.find("Town"), std::string::npos) << s;
        } else {
            EXPECT_EQ(s.rfind("%ct3【Place】%ct1\nTown\n", 0), 0u) << s;
        }
        EXPECT_NE(s.find("Money"), std::string::npos) << s;
    }
    root.deletechildren();
}

} // namespace

namespace {

TEST_F(CAMPMENU, TheRealMemberSelectionBelongsToTheMenu)
{
    dialogseams.memberselect = SDIALOGSEAMS().memberselect;
    CCAMPDIALOG *camp = open();
    choose(camp, 1);
    auto *select = dynamic_cast<CMEMSELECTDLG *>(camp->child.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->mode, MEMSEL_LEADER);
    EXPECT_EQ(select->ownerdialog, camp);
    EXPECT_EQ(camp->childkind, CHILD_MEMBERSELECT);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(camp->child.get(), nullptr);
    EXPECT_EQ(camp->closeflag, 0);
}

// The camp menu shows at most 11 rows.
TEST_F(CAMPMENU, ElevenRowsAtMost)
{
    events.onstart = [](const SFAKEEVENTS::START &s) {
        if (s.box && s.ref == SEVREF(0, 3))
            for (int n = 0; n < 12; n++)
                s.box->cells.addtext("x", -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(n + 100));
    };
    CCAMPDIALOG *camp = open();
    ASSERT_EQ(camp->cells.count(), 12);
    EXPECT_EQ(camp->visiblerows, 11);
    EXPECT_EQ(camp->columns, 2);
}

// While a member selection is open another command opens nothing more, and still sounds.
TEST_F(CAMPMENU, ACommandWhileAChildIsOpenOpensNothingMore)
{
    CCAMPDIALOG *camp = open();
    camp->selected(-1, -12);
    const CESSENCE *first = camp->child.get();
    ASSERT_NE(first, nullptr);
    soundqueue.clear();
    camp->selected(-1, -13);
    EXPECT_EQ(camp->child.get(), first);
    EXPECT_EQ(modes, std::vector<int>{5});
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
}

// A child's result that closes the menu runs its closing steps first: with 3 frames the owner
// receives the result after three steps of closing.
TEST_F(CAMPMENU, ClosingAfterAChildRunsTheClosingSteps)
{
    gamedb.fieldmenu.frames = 3;
    CCAMPDIALOG *camp = open();
    ticks(3); // opening
    choose(camp, 0);
    ASSERT_NE(camp->child.get(), nullptr);
    tickwith(KEY_DECIDE); // the member selection gives 0
    while (camp->child)
        tick();
    // The step in which the selection ended was the first of the closing steps.
    ASSERT_EQ(camp->closeflag, 1);
    EXPECT_EQ(camp->framecounter, 1);
    EXPECT_TRUE(root.ended.empty());
    ticks(2);
    EXPECT_TRUE(root.ended.empty());
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{0});
}

// The menu's margin and line gap are those of the camp menu definition, not the dialogs'
// defaults.
TEST_F(CAMPMENU, MarginAndGapOfTheMenuDefinition)
{
    gamedb.fieldmenu.margin = 6;
    gamedb.fieldmenu.linegap = 2;
    CCAMPDIALOG *camp = open();
    EXPECT_EQ(camp->margin, 6);
    EXPECT_EQ(camp->linegap, 2);
    EXPECT_EQ(camp->rect.left, 424 - 6);
}

} // namespace
