// The member selection: its pages over the current party, and what deciding does in each mode.
#include "dialogfixture.h"

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/gdposdialog.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/script/dialogseams.h"

namespace {

std::vector<std::pair<int16_t, int>> opened;
int placed = 0;

std::unique_ptr<CSELECTBASE> fakelist(CSELECTBASE *owner, int what)
{
    opened.push_back({-1, what});
    SSELECTOPTS o;
    o.frames = 0;
    o.clearonrebuild = 0;
    return std::make_unique<CSELECTBOX>(owner, nullptr, nullptr, "a\nb", 2, o);
}

class MEMSELECT : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        opened.clear();
        placed = 0;
        for (int i = 10; i <= 17; i++) {
            SNMICEX m;
            m.names.add(("title" + std::to_string(i)).c_str());
            *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i)) = m;
        }
        members.resize(7);
        for (int i = 0; i < 7; i++)
            *members.at(i)->names.atgrow(0) = SSTR(("m" + std::to_string(i)).c_str());
        parties.clear();
        party = parties.atgrow(0);
        slots(7);
        gamestate.party = 0;
        dialogseams.slotlist = [](CSELECTBASE *owner, CMEMBER *, int type) { return fakelist(owner, type); };
        dialogseams.skilllist = [](CSELECTBASE *owner, CMEMBER *) { return fakelist(owner, 8); };
        dialogseams.placemembers = [] { placed++; };
    }
    void TearDown() override
    {
        root.deletechildren();
        dialogseams = SDIALOGSEAMS();
        parties.clear();
        members.clear();
        DIALOGTEST::TearDown();
    }
    // n slots holding members 0 .. n-1.
    void slots(int n)
    {
        party->formation.resize(n);
        for (int i = 0; i < n; i++)
            party->formation[i].member = int16_t(i);
    }
    CMEMSELECTDLG *open(int mode)
    {
        return adopt(root, new CMEMSELECTDLG(nullptr, mode, nullptr, nullptr), CHILD_MEMBERSELECT);
    }
    void choose(CMEMSELECTDLG *d, int slot)
    {
        d->column = int16_t(slot / d->rows);
        d->row = int16_t(slot % d->rows);
        tickwith(KEY_DECIDE);
    }
    int16_t member(int slot) const { return party->slotmember(slot); }
    int16_t leader() const { return party->partyc.get16(SPARTY_C::LEADER); }
    SPARTY *party = nullptr;
};

// Opened from a dialog of a battle (the battle command menu), the selection's events see that
// battle; opened from another task, none.
TEST_F(MEMSELECT, TheParentDialogsBattleIsTheSelections)
{
    int scene = 0; // stands for a battle: only its address is compared
    CBATTLE *battle = reinterpret_cast<CBATTLE *>(&scene);
    CSLCDLGBASE menu(&root, nullptr, battle, 8, 4, 0);
    ASSERT_EQ(menu.battle, battle);
    CMEMSELECTDLG fromdialog(&menu, MEMSEL_SWAP, nullptr, nullptr);
    EXPECT_EQ(fromdialog.battle, battle);
    CMEMSELECTDLG fromtask(&root, MEMSEL_SWAP, nullptr, nullptr);
    EXPECT_EQ(fromtask.battle, nullptr);
}

TEST_F(MEMSELECT, SevenSlotsMakeTwoPagesOfFive)
{
    CMEMSELECTDLG *d = open(MEMSEL_SWAP);
    EXPECT_EQ(d->rows, 5);
    EXPECT_EQ(d->visiblerows, 5);
    EXPECT_EQ(d->columns, 2);
    EXPECT_STREQ(d->help.c_str(), "［title10］");
    EXPECT_EQ(d->rect.left, 160);
    EXPECT_EQ(d->rect.top, 144);
    EXPECT_EQ(d->rect.right, 384);
    EXPECT_EQ(d->rect.bottom, 144 + d->helpheight() + 5 * (4 + 16));
    d->row = 2;
    tickwith(KEY_RIGHT);
    EXPECT_EQ(d->column, 1);
    EXPECT_EQ(d->cursorindex(), 7); // past the last slot on the second page
    tickwith(KEY_RIGHT);
    EXPECT_EQ(d->column, 0);
}

TEST_F(MEMSELECT, TitlesByMode)
{
    const char *want[] = {"［title16］", "［title17］", "［title14］", "［title11］", "［title10］", "［title12］"};
    for (int mode = 1; mode <= 6; mode++) {
        CMEMSELECTDLG d(nullptr, mode, nullptr, nullptr);
        EXPECT_STREQ(d.help.c_str(), want[mode - 1]) << mode;
    }
}

// The standing position's title is its message's display name, icon and all; the other titles
// are the names alone.
TEST_F(MEMSELECT, OnlyThePositionTitleShowsItsIcon)
{
    for (int i = 10; i <= 17; i++)
        static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i))->icon = 3;
    const char *want[] = {"［title16］", "［title17］", "［title14］", "［title11］", "［title10］", "［%o[3]title12］"};
    for (int mode = 1; mode <= 6; mode++) {
        CMEMSELECTDLG d(nullptr, mode, nullptr, nullptr);
        EXPECT_STREQ(d.help.c_str(), want[mode - 1]) << mode;
    }
}

TEST_F(MEMSELECT, ASmallPartyIsOnePage)
{
    slots(3);
    CMEMSELECTDLG *d = open(MEMSEL_LEADER);
    EXPECT_EQ(d->rows, 3);
    EXPECT_EQ(d->columns, 1);
    party->formation.resize(0);
    CMEMSELECTDLG empty(nullptr, MEMSEL_LEADER, nullptr, nullptr);
    EXPECT_EQ(empty.rows, 1);
    EXPECT_EQ(empty.columns, 1);
}

// The party status panel left of a dialog: one row of margin + 64 pixels per slot, at most five
// (one page), below the member dialog's help block.
TEST_F(MEMSELECT, PartyPanelRectangleHoldsFiveRowsAPage)
{
    CSLCDLGBASE menu(nullptr, nullptr, nullptr, 8, 4, 0);
    menu.rect = SRECT{500, 100, 600, 300};
    menu.winstyle.skin.border = 3; // twice the border from the dialog, not the border alone
    int32_t b = menu.winstyle.skin.border;
    const struct {
        int slots, rows;
    } rows[] = {{0, 0}, {1, 1}, {4, 4}, {5, 5}, {6, 5}, {10, 5}, {11, 5}};
    for (const auto &r : rows) {
        slots(r.slots);
        for (int i = 7; i < r.slots; i++)
            party->formation[i].member = -1;
        SRECT p = partypanelrect(menu, nullptr);
        EXPECT_EQ(p.left, 500 - 3 * 8 - 2 * b - 344) << r.slots;
        EXPECT_EQ(p.right, 500 - 2 * b) << r.slots;
        EXPECT_EQ(p.top, 100) << r.slots;
        EXPECT_EQ(p.bottom, 100 + r.rows * (8 + 64) + 8) << r.slots;
    }
    slots(3);
    CMEMSELECTDLG list(nullptr, MEMSEL_LEADER, nullptr, nullptr);
    EXPECT_EQ(partypanelrect(menu, &list).top, 100 - list.helpheight());
}

// Five rows a page at most, one column per page of five slots.
TEST_F(MEMSELECT, RowsAndPagesBySlotCount)
{
    struct ROW {
        int slots;
        int16_t rows, columns;
    } rows[] = {{1, 1, 1}, {4, 4, 1}, {5, 5, 1}, {6, 5, 2}, {10, 5, 2}, {11, 5, 3}};
    for (const ROW &r : rows) {
        slots(r.slots);
        for (int i = 7; i < r.slots; i++)
            party->formation[i].member = -1;
        CMEMSELECTDLG d(nullptr, MEMSEL_LEADER, nullptr, nullptr);
        EXPECT_EQ(d.rows, r.rows) << r.slots;
        EXPECT_EQ(d.visiblerows, r.rows) << r.slots;
        EXPECT_EQ(d.columns, r.columns) << r.slots;
        EXPECT_EQ(d.visiblecolumns, 1) << r.slots;
    }
}

TEST_F(MEMSELECT, SwappingTheLeaderMovesTheLeaderWithItsMember)
{
    party->partyc.set16(SPARTY_C::LEADER, 0);
    CMEMSELECTDLG *d = open(MEMSEL_SWAP);
    choose(d, 0);
    ASSERT_EQ(d->marked.count(), 1);
    EXPECT_EQ(d->marked[0], 0);
    EXPECT_EQ(member(0), 0);
    choose(d, 6);
    EXPECT_EQ(member(0), 6);
    EXPECT_EQ(member(6), 0);
    EXPECT_EQ(leader(), 6);
    EXPECT_EQ(d->marked.count(), 0);
    EXPECT_EQ(placed, 1);
    // A swap elsewhere leaves the leader where it is.
    choose(d, 1);
    choose(d, 2);
    EXPECT_EQ(member(1), 2);
    EXPECT_EQ(member(2), 1);
    EXPECT_EQ(leader(), 6);
    // Swapping with an empty slot moves the member there; the leader follows into it.
    party->formation[3].member = -1;
    choose(d, 6);
    choose(d, 3);
    EXPECT_EQ(member(3), 0);
    EXPECT_EQ(member(6), -1);
    EXPECT_EQ(leader(), 3);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    EXPECT_EQ(d->closeflag, 0);
}

TEST_F(MEMSELECT, LeaderChangeTakesFilledSlotsOnly)
{
    CMEMSELECTDLG *d = open(MEMSEL_LEADER);
    choose(d, 3);
    EXPECT_EQ(leader(), 3);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    soundqueue.clear();
    party->formation[4].member = -1;
    choose(d, 4);
    EXPECT_EQ(leader(), 3);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    soundqueue.clear();
    slots(3);
    choose(d, 4); // beyond the formation
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

TEST_F(MEMSELECT, ListsOpenForAMemberAndAResultOfZeroEndsTheSelection)
{
    struct CASE {
        int mode, type;
    } cases[] = {{MEMSEL_EQUIPMENT, 14}, {MEMSEL_JOBS, 15}, {MEMSEL_SKILLS, 8}};
    for (const CASE &c : cases) {
        opened.clear();
        root.ended.clear();
        CMEMSELECTDLG *d = open(c.mode);
        choose(d, 1);
        ASSERT_NE(d->child.get(), nullptr) << c.mode;
        EXPECT_EQ(d->childkind, CHILD_SUBDIALOG);
        EXPECT_EQ(opened.at(0).second, c.type);
        tickwith(KEY_CANCEL); // the list gives -1: the selection stays
        tick();
        EXPECT_EQ(d->child.get(), nullptr);
        EXPECT_EQ(d->closeflag, 0);
        choose(d, 1);
        tickwith(KEY_DECIDE); // the list gives 0
        tick();
        tick();
        EXPECT_EQ(root.ended, std::vector<int>{0}) << c.mode;
    }
}

// In every mode that needs a member an empty slot opens nothing, the skills included.
TEST_F(MEMSELECT, EmptySlotsOpenNothing)
{
    party->formation[2].member = -1;
    for (int mode : {MEMSEL_EQUIPMENT, MEMSEL_JOBS, MEMSEL_SKILLS, MEMSEL_POSITION}) {
        gamedb.positions.setname(0, "front");
        soundqueue.clear();
        CMEMSELECTDLG *d = open(mode);
        choose(d, 2);
        EXPECT_EQ(d->child.get(), nullptr) << mode;
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR}) << mode;
        root.deletechildren();
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(MEMSELECT, WithoutTheListsTheCommandBuzzes)
{
    dialogseams.skilllist = nullptr;
    CMEMSELECTDLG *d = open(MEMSEL_SKILLS);
    choose(d, 0);
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

TEST_F(MEMSELECT, PositionOpensTheStandingPositionsOfTheMember)
{
    CMEMSELECTDLG *d = open(MEMSEL_POSITION);
    choose(d, 1);
    EXPECT_EQ(d->child.get(), nullptr); // no standing positions
    gamedb.positions.setname(0, "front");
    choose(d, 1); // one position is enough
    EXPECT_NE(dynamic_cast<CGDPOSDIALOG *>(d->child.get()), nullptr);
    d->deletechildren();
    gamedb.positions.setname(1, "back");
    choose(d, 1);
    auto *pos = dynamic_cast<CGDPOSDIALOG *>(d->child.get());
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->member, members.at(1));
    EXPECT_EQ(sounds().back(), SOUND_CURSOR);
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(members.at(1)->standpos, 1);
    EXPECT_EQ(placed, 1);
}

TEST_F(MEMSELECT, TargetSlotsByScope)
{
    members.at(0)->group = 0;
    members.at(1)->group = 1;
    members.at(2)->group = 0;
    party->formation[3].member = -1;
    EXPECT_TRUE(istargetslot(SCOPEAL2, 0, 1));
    EXPECT_TRUE(istargetslot(SCOPERD3, 0, 6));
    EXPECT_FALSE(istargetslot(SCOPEAL2, 0, 3)); // empty
    EXPECT_FALSE(istargetslot(SCOPEAL2, 0, 7)); // no slot
    EXPECT_TRUE(istargetslot(SCOPEAL1, 0, 2));
    EXPECT_FALSE(istargetslot(SCOPERD1, 0, 1));
    EXPECT_TRUE(istargetslot(0, 4, 4));
    EXPECT_FALSE(istargetslot(SCOPESELF, 4, 5));
}

// Every scope word on its own, from slot 0 to itself, to a member of its row, to a member of
// the other row and to an empty slot.
TEST_F(MEMSELECT, EachScopeWordReachesItsSlots)
{
    members.at(0)->group = 0;
    members.at(1)->group = 1;
    members.at(2)->group = 0;
    party->formation[3].member = -1;
    struct ROW {
        uint8_t scope;
        bool self, samerow, otherrow;
    } rows[] = {
        {SCOPEAL1, true, true, false}, {SCOPEAL2, true, true, true},   {SCOPEAL3, true, true, true},
        {SCOPERD1, true, true, false}, {SCOPERD2, true, true, true},   {SCOPERD3, true, true, true},
        {SCOPESELF, true, false, false}, {SCOPECNC, true, false, false}, {0, true, false, false},
    };
    for (const ROW &r : rows) {
        EXPECT_EQ(istargetslot(r.scope, 0, 0), r.self) << int(r.scope);
        EXPECT_EQ(istargetslot(r.scope, 0, 2), r.samerow) << int(r.scope);
        EXPECT_EQ(istargetslot(r.scope, 0, 1), r.otherrow) << int(r.scope);
        EXPECT_FALSE(istargetslot(r.scope, 0, 3)) << int(r.scope);
    }
}

TEST_F(MEMSELECT, TheCampMenuOpensOneByDefault)
{
    std::unique_ptr<CSELECTBASE> d = SDIALOGSEAMS().memberselect(nullptr, MEMSEL_LEADER, nullptr);
    auto *m = dynamic_cast<CMEMSELECTDLG *>(d.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mode, MEMSEL_LEADER);
}

using MARK = CMEMSELECTDLG::SROWMARK;

TEST_F(MEMSELECT, PlainSelectionMarksTheCursorRow)
{
    CMEMSELECTDLG *d = open(MEMSEL_LEADER);
    d->row = 2;
    EXPECT_EQ(d->rowmarks(), (std::vector<MARK>{{2, MARKROW_CURSOR, 0}}));
}

// The swap's marked slot under the cursor: the normal cursor and the mark's 8 px to its left.
TEST_F(MEMSELECT, AMarkedCellUnderTheCursorShowsTwoCursors)
{
    CMEMSELECTDLG *d = open(MEMSEL_SWAP);
    choose(d, 1);
    EXPECT_EQ(d->rowmarks(), (std::vector<MARK>{{1, MARKROW_CURSOR, 0}, {1, MARKROW_CURSOR, -8}}));
    d->row = 3;
    EXPECT_EQ(d->rowmarks(), (std::vector<MARK>{{3, MARKROW_CURSOR, 0}, {1, MARKROW_CURSOR, 0}}));
}

// Beside the camp menu the swap crosses the rows past the party's slots on the page.
TEST_F(MEMSELECT, PanelSwapCrossesRowsPastTheParty)
{
    CSLCDLGBASE menu(&root, nullptr, nullptr, 8, 4, 0);
    CMEMSELECTDLG d(&menu, MEMSEL_SWAP, nullptr, &menu);
    d.column = 1;
    d.row = 0;
    EXPECT_EQ(d.rowmarks(), (std::vector<MARK>{{7, MARKROW_CROSSED, 0},
                                                {8, MARKROW_CROSSED, 0},
                                                {9, MARKROW_CROSSED, 0},
                                                {5, MARKROW_CURSOR, 0}}));
}

TEST_F(MEMSELECT, ScopesMarkTheRowsTheyReach)
{
    members.at(0)->group = 1;
    members.at(1)->group = 0;
    members.at(2)->group = 1;
    slots(3);
    CMEMSELECTDLG d(nullptr, MEMSEL_LEADER, nullptr, nullptr);
    struct CASE {
        uint8_t scope;
        int step;
        std::vector<MARK> marks;
    } cases[] = {
        // Every member with a cursor of its own, none apart on the anchor.
        {SCOPEAL2, 0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        // A spread over rows blinks: plain marks in the phase that is on.
        {SCOPERD2, 0, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
        {SCOPERD2, 2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        // One row: its members marked plainly, the anchor with the cursor.
        {SCOPEAL1, 0, {{0, 2, 0}, {2, 2, 0}, {0, 0, 0}}},
        {SCOPERD1, 0, {{0, 2, 0}, {2, 2, 0}, {0, 2, 0}}},
        {SCOPERD1, 2, {{0, 2, 0}, {2, 2, 0}, {0, 0, 0}}},
        // The blink phase is on for steps 0 and 1 of every 8.
        {SCOPEAL3, 0, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {SCOPEAL3, 6, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {SCOPERD3, 1, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
        {SCOPERD3, 7, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {SCOPERD2, 8, {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
        {SCOPERD1, 1, {{0, 2, 0}, {2, 2, 0}, {0, 2, 0}}},
        {SCOPERD1, 7, {{0, 2, 0}, {2, 2, 0}, {0, 0, 0}}},
        {SCOPEAL1, 2, {{0, 2, 0}, {2, 2, 0}, {0, 0, 0}}},
        // No target words: the anchor alone, with the cursor.
        {SCOPESELF, 0, {{0, 0, 0}}},
        {0, 0, {{0, 0, 0}}},
    };
    for (const CASE &c : cases) {
        d.scope = c.scope;
        d.stepcounter = c.step;
        EXPECT_EQ(d.rowmarks(), c.marks) << int(c.scope) << " " << c.step;
    }
}

// The leader follows its member whichever of the two slots is chosen first; a position past the
// party (the empty rows of the last page) marks nothing, keeps a mark there is and plays the
// cursor sound, while the party's last slot is marked.
TEST_F(MEMSELECT, SwapInEitherOrderAndNothingPastTheParty)
{
    party->partyc.set16(SPARTY_C::LEADER, 4);
    CMEMSELECTDLG *d = open(MEMSEL_SWAP);
    choose(d, 1);
    choose(d, 4); // the leader's slot second
    EXPECT_EQ(member(1), 4);
    EXPECT_EQ(member(4), 1);
    EXPECT_EQ(leader(), 1);
    for (int slot : {7, 9}) {
        soundqueue.clear();
        choose(d, slot);
        EXPECT_EQ(d->marked.count(), 0) << slot;
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR}) << slot;
    }
    choose(d, 6);
    ASSERT_EQ(d->marked.count(), 1);
    EXPECT_EQ(d->marked[0], 6);
    soundqueue.clear();
    choose(d, 7);
    ASSERT_EQ(d->marked.count(), 1);
    EXPECT_EQ(d->marked[0], 6);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    EXPECT_EQ(member(6), 6);
}

// Beside the camp menu the swap crosses every row of the page past the party's slots: none on
// a full page, the rows after the last slot on the last page, and the one row of a party
// without slots; the plain list crosses none.
TEST_F(MEMSELECT, PanelSwapCrossesEveryRowPastTheSlots)
{
    CSLCDLGBASE menu(&root, nullptr, nullptr, 8, 4, 0);
    const struct {
        int slots;
        bool panel;
        int16_t column;
        std::vector<MARK> marks;
    } rows[] = {
        {5, true, 0, {{0, MARKROW_CURSOR, 0}}},
        {6, true, 0, {{0, MARKROW_CURSOR, 0}}},
        {6, true, 1, {{6, MARKROW_CROSSED, 0}, {7, MARKROW_CROSSED, 0}, {8, MARKROW_CROSSED, 0},
                      {9, MARKROW_CROSSED, 0}, {5, MARKROW_CURSOR, 0}}},
        {0, true, 0, {{0, MARKROW_CROSSED, 0}, {0, MARKROW_CURSOR, 0}}},
        {0, false, 0, {{0, MARKROW_CURSOR, 0}}},
        {6, false, 1, {{5, MARKROW_CURSOR, 0}}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.slots << " slots, " << (r.panel ? "panel" : "list") << ", page "
                                        << r.column);
        slots(r.slots);
        CMEMSELECTDLG d(&menu, MEMSEL_SWAP, nullptr, r.panel ? &menu : nullptr);
        d.column = r.column;
        d.row = 0;
        EXPECT_EQ(d.rowmarks(), r.marks);
    }
}

// With the self scope the rows are anchored on the user's own slot wherever the cursor is, the
// slot of member 0 too; a user outside the party anchors nothing, and without a user the cursor
// is the anchor.
TEST_F(MEMSELECT, TheSelfScopeAnchorsOnTheUsersSlot)
{
    const int16_t order[] = {2, 0, 3, 1, 6};
    slots(5);
    for (int i = 0; i < 5; i++)
        party->formation[i].member = order[i];
    CMEMSELECTDLG d(nullptr, MEMSEL_LEADER, nullptr, nullptr);
    d.scope = SCOPESELF;
    d.row = 4;
    const struct {
        int user; // -1: none
        std::vector<MARK> marks;
    } rows[] = {
        {0, {{1, MARKROW_CURSOR, 0}}}, {2, {{0, MARKROW_CURSOR, 0}}}, {1, {{3, MARKROW_CURSOR, 0}}},
        {6, {{4, MARKROW_CURSOR, 0}}}, {5, {}},                       {-1, {{4, MARKROW_CURSOR, 0}}},
    };
    for (const auto &r : rows) {
        d.user = r.user >= 0 ? members.at(r.user) : nullptr;
        EXPECT_EQ(d.rowmarks(), r.marks) << r.user;
    }
}

} // namespace
