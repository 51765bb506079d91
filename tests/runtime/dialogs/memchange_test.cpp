// The party change: what the player may move in and out of the edited slots, and what confirm,
// reload, clear, abort and cancel do to the party.
#include "dialogfixture.h"

#include <string>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/memchange.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/rules/conditions.h"
#include "runtime/script/dialogseams.h"

namespace {

int placed = 0;

class MEMCHANGE : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        placed = 0;
        for (int n : {26, 27, 28, 29, 30})
            gamedb.systexts[n] = SSTR(("text" + std::to_string(n) + " %[m] %[n]").c_str());
        // 0 movable in the party, 1 fixed in the party, 2 movable in party 1, 3 fixed outside,
        // 4 movable outside, 5 not listed.
        const uint8_t flags[] = {3, 1, 3, 1, 3, 2};
        members.resize(6);
        for (int i = 0; i < 6; i++) {
            *members.at(i)->names.atgrow(0) = SSTR(("m" + std::to_string(i)).c_str());
            members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, flags[i]);
        }
        parties.clear();
        SPARTY *p = parties.atgrow(1);
        p->formation.resize(1);
        p->formation[0].member = 2;
        p = parties.atgrow(0);
        p->formation.resize(3);
        p->formation[0].member = 0;
        p->formation[1].member = 1;
        p->formation[2].member = -1;
        gamestate.party = 0;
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
    CMEMCHANGEDIALOG *open(uint8_t flags = 0)
    {
        gamedb.base.margin5 = 0;
        return adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, flags), CHILD_DIALOG);
    }
    // Decides the candidate in the list (column 0).
    void pick(CMEMCHANGEDIALOG *d, int candidate)
    {
        d->row = d->listrow = int16_t(candidate);
        soundqueue.clear();
        tickwith(KEY_DECIDE);
    }
    void command(CMEMCHANGEDIALOG *d, int k)
    {
        if (d->column == 0)
            tickwith(KEY_RIGHT);
        d->row = d->commandrow = int16_t(k);
        soundqueue.clear();
        tickwith(KEY_DECIDE);
    }
    // The text of the message box the dialog shows, closing it; empty without one.
    std::string message(CMEMCHANGEDIALOG *d) { return childmessage(*d); }
    std::vector<int16_t> formation(int n = 0) const
    {
        std::vector<int16_t> v;
        for (int j = 0; j < parties.at(n)->formation.count(); j++)
            v.push_back(parties.at(n)->slotmember(j));
        return v;
    }
};

TEST_F(MEMCHANGE, CandidatesAndWindow)
{
    CMEMCHANGEDIALOG *d = open();
    EXPECT_EQ(d->candidates, (std::vector<int16_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(d->edited, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(d->rows, 5);
    EXPECT_EQ(d->rect.left, -8 + 32);
    EXPECT_EQ(d->rect.top, -8 + 32);
    EXPECT_EQ(d->rect.right, 16 + 288);
}

// The dialog's own line gap byte, the default one when its top bit is set; the window's height
// follows the gap (six rows of 64 and a one-line title).
// With no member listed for the change, deciding in the list does nothing.
TEST_F(MEMCHANGE, DecidingWithNoCandidatesDoesNothing)
{
    for (int i = 0; i < 6; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 2);
    CMEMCHANGEDIALOG *d = open();
    ASSERT_TRUE(d->candidates.empty());
    pick(d, 0);
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(d->edited, (std::vector<int16_t>{0, 1}));
}

TEST_F(MEMCHANGE, LineGapFramesTitleAndHeight)
{
    SNMICEX title;
    title.names.add("Party");
    *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(13)) = title;
    gamedb.base.margin5 = 7;
    struct CASE {
        uint8_t own;
        int gap;
    } cases[] = {{0x00, 0}, {0x06, 6}, {0x7F, 127}, {0x80, 4}, {0xFF, 4}};
    for (const CASE &c : cases) {
        gamedb.base.margins[3] = c.own;
        CMEMCHANGEDIALOG *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, 0), CHILD_DIALOG);
        EXPECT_EQ(d->linegap, c.gap) << int(c.own);
        EXPECT_EQ(d->margin, 8) << int(c.own);
        EXPECT_EQ(d->frames, 7) << int(c.own);
        EXPECT_EQ(std::string(d->help.c_str()), "［Party］");
        int titleheight = (c.gap + 16) + 8 - c.gap;
        EXPECT_EQ(d->rect.bottom, 6 * (c.gap + 64) + 8 + titleheight - c.gap + 32) << int(c.own);
        root.deletechildren();
    }
    gamedb.base.margins[3] = 0;
}

// The list row stays within the six rows shown: the list scrolls once the row passes the sixth.
TEST_F(MEMCHANGE, ScrollFollowsTheListRow)
{
    members.resize(10);
    for (int i = 6; i < 10; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    CMEMCHANGEDIALOG *d = open();
    ASSERT_EQ(d->candidates.size(), 9u);
    const int16_t tops[] = {0, 0, 0, 0, 0, 0, 1, 2, 3};
    for (int r = 0; r < 9; r++) {
        EXPECT_EQ(d->listrow, r);
        EXPECT_EQ(d->scrolltop, tops[r]) << r;
        tickwith(KEY_DOWN);
    }
}

// Confirm takes a list with at least one member still able to act (knocked out and the second
// kind of out count as unable; skipping turns does not), or any list with the flag.
TEST_F(MEMCHANGE, ConfirmNeedsOneMemberAbleToAct)
{
    const int32_t condflags[] = {CONDKNOCKOUT, CONDOUT2, CONDSKIPTURN};
    for (int n = 0; n < 3; n++)
        gamedb.conds.atgrow(n)->condc.set32(SCONDINFO::FLAGS, condflags[n]);
    struct CASE {
        int cond0, cond1; // condition of members 0 and 1, -1 none
        uint8_t flags;
        bool valid;
    } cases[] = {
        {-1, -1, 0, true}, {0, -1, 0, true}, {0, 0, 0, false}, {1, 1, 0, false},
        {0, 1, 0, false},  {2, 2, 0, true},  {0, 0, MEMCHANGE_ANYLIST, true},
    };
    for (const CASE &c : cases) {
        members.at(0)->conds.clear();
        members.at(1)->conds.clear();
        if (c.cond0 >= 0)
            members.at(0)->conds.set(int16_t(c.cond0), 1);
        if (c.cond1 >= 0)
            members.at(1)->conds.set(int16_t(c.cond1), 1);
        CMEMCHANGEDIALOG *d = open(c.flags);
        EXPECT_EQ(d->valid(), c.valid) << c.cond0 << " " << c.cond1 << " " << int(c.flags);
        root.deletechildren();
    }
}

// Each command's sound and whether it closes the dialog, and with which result.
TEST_F(MEMCHANGE, CommandSoundsAndResults)
{
    struct CASE {
        int command;
        int16_t sound;
        std::vector<int> ended;
    } cases[] = {
        {MEMCHANGE_CONFIRM, SOUND_DECIDE, {0}},
        {MEMCHANGE_RELOAD, SOUND_DECIDE, {}},
        {MEMCHANGE_CLEAR, SOUND_DECIDE, {}},
        {MEMCHANGE_ABORT, SOUND_CURSOR, {-1}},
    };
    for (const CASE &c : cases) {
        root.ended.clear();
        CMEMCHANGEDIALOG *d = open();
        command(d, c.command);
        EXPECT_EQ(sounds(), std::vector<int16_t>{c.sound}) << c.command;
        tick();
        EXPECT_EQ(root.ended, c.ended) << c.command;
        root.deletechildren();
    }
}

// Which candidates the player may move, and the text that names each refusal.
TEST_F(MEMCHANGE, RefusalMatrix)
{
    struct CASE {
        int member;
        uint8_t flags;
        const char *text; // null: accepted
        std::vector<int16_t> edited;
    } cases[] = {
        {0, 0, nullptr, {-1, 1}},         // movable in the party: taken out
        {1, 0, "text26 m1", {0, 1}},      // fixed in the party
        {2, 0, "text28 m2", {0, 1}},      // in another party
        {2, 1, nullptr, {0, 1, 2}},       // ... unless others may be taken
        {3, 0, "text27 m3", {0, 1}},      // fixed outside
        {4, 0, nullptr, {0, 1, 4}},       // free: into the first empty slot
    };
    for (const CASE &c : cases) {
        CMEMCHANGEDIALOG *d = open(c.flags);
        pick(d, c.member);
        std::string text = message(d);
        if (c.text) {
            EXPECT_EQ(text.rfind(c.text, 0), 0u) << c.member << ": " << text;
            EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER}) << c.member;
        } else {
            EXPECT_EQ(text, "") << c.member;
            EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE}) << c.member;
        }
        EXPECT_EQ(d->edited, c.edited) << c.member;
        root.deletechildren();
    }
    EXPECT_EQ(formation(), (std::vector<int16_t>{0, 1, -1}));
}

// Party 0 is another party like any other: editing party 1, the members of party 0 are held
// elsewhere (greyed, refused) unless others may be taken.
TEST_F(MEMCHANGE, MembersOfPartyZeroAreInAnotherParty)
{
    const struct {
        uint8_t flags;
        bool free;
        const char *text; // null: accepted
    } rows[] = {{0, false, "text28 m0"}, {MEMCHANGE_TAKEOTHERS, true, nullptr}};
    for (const auto &r : rows) {
        gamedb.base.margin5 = 0;
        auto *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 1, r.flags), CHILD_DIALOG);
        EXPECT_EQ(d->isfree(0), r.free) << int(r.flags);
        EXPECT_TRUE(d->isfree(4)) << int(r.flags); // free of any party
        pick(d, 2); // party 1's one slot made free
        ASSERT_EQ(message(d), "");
        pick(d, 0);
        std::string text = message(d);
        if (r.text) {
            EXPECT_EQ(text.rfind(r.text, 0), 0u) << text;
            EXPECT_TRUE(d->edited.empty());
        } else {
            EXPECT_EQ(text, "");
            EXPECT_EQ(d->edited, std::vector<int16_t>{0});
        }
        root.deletechildren();
    }
}

TEST_F(MEMCHANGE, AFullPartyNamesItsSlotCount)
{
    CMEMCHANGEDIALOG *d = open(MEMCHANGE_TAKEOTHERS);
    pick(d, 4);
    pick(d, 2);
    EXPECT_EQ(message(d).rfind("text29  3", 0), 0u);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    EXPECT_EQ(d->edited, (std::vector<int16_t>{0, 1, 4}));
    // A slot freed is filled first.
    pick(d, 0);
    pick(d, 2);
    EXPECT_EQ(d->edited, (std::vector<int16_t>{2, 1, 4}));
}

TEST_F(MEMCHANGE, ConfirmWritesThePartyAndTakesMembersFromOthers)
{
    parties.at(0)->partyc.set16(SPARTY_C::LEADER, 0);
    CMEMCHANGEDIALOG *d = open(MEMCHANGE_TAKEOTHERS);
    pick(d, 0);
    pick(d, 2);
    EXPECT_EQ(d->edited, (std::vector<int16_t>{2, 1}));
    command(d, MEMCHANGE_CONFIRM);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{0});
    EXPECT_EQ(formation(), (std::vector<int16_t>{2, 1, -1}));
    EXPECT_EQ(formation(1), std::vector<int16_t>{-1}); // unshared
    EXPECT_EQ(placed, 1);
}

// Only the current party's members are placed on the field again when a list is confirmed, the
// current party being 0 or another.
TEST_F(MEMCHANGE, ConfirmPlacesTheMembersOnlyOfTheCurrentParty)
{
    const struct {
        int16_t edited, current;
        int placed;
    } rows[] = {{0, 0, 1}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "party " << r.edited << ", current " << r.current);
        root.deletechildren();
        root.ended.clear();
        placed = 0;
        gamestate.party = r.current;
        gamedb.base.margin5 = 0;
        auto *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, r.edited, 0), CHILD_DIALOG);
        ASSERT_FALSE(d->edited.empty());
        command(d, MEMCHANGE_CONFIRM);
        tick();
        EXPECT_EQ(root.ended, std::vector<int>{0});
        EXPECT_EQ(placed, r.placed);
    }
}

// Confirming keeps the leader's slot while it holds a member (member 0 too), and chooses the first
// filled slot when it is left empty.
TEST_F(MEMCHANGE, ConfirmChoosesANewLeaderOnlyForAnEmptyLeaderSlot)
{
    const struct {
        std::vector<int16_t> before;
        int16_t leader;
        int pick; // the candidate decided: member 0 leaves, member 4 comes in
        std::vector<int16_t> after;
        int16_t leaderafter;
    } rows[] = {
        {{0, 1, -1}, 0, 0, {-1, 1, -1}, 1},
        {{1, 0, -1}, 1, 4, {1, 0, 4}, 1},
        {{0, 1, -1}, 2, 4, {0, 1, 4}, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.leader);
        root.deletechildren();
        root.ended.clear();
        SPARTY *p = parties.at(0);
        for (int j = 0; j < 3; j++)
            p->formation[j].member = r.before[size_t(j)];
        p->partyc.set16(SPARTY_C::LEADER, r.leader);
        CMEMCHANGEDIALOG *d = open();
        pick(d, r.pick);
        command(d, MEMCHANGE_CONFIRM);
        tick();
        EXPECT_EQ(root.ended, std::vector<int>{0});
        EXPECT_EQ(formation(), r.after);
        EXPECT_EQ(p->partyc.get16(SPARTY_C::LEADER), r.leaderafter);
    }
}

TEST_F(MEMCHANGE, ConfirmNeedsAMemberUnlessAnyListGoes)
{
    CMEMCHANGEDIALOG *d = open();
    command(d, MEMCHANGE_CLEAR);
    EXPECT_EQ(d->edited, (std::vector<int16_t>{-1, 1})); // the fixed member stays
    members.at(1)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    command(d, MEMCHANGE_CLEAR);
    EXPECT_TRUE(d->edited.empty());
    command(d, MEMCHANGE_CONFIRM);
    EXPECT_EQ(message(d).rfind("text30  1", 0), 0u);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    command(d, MEMCHANGE_RELOAD);
    EXPECT_EQ(d->edited, (std::vector<int16_t>{0, 1}));
    root.deletechildren();

    d = open(MEMCHANGE_ANYLIST);
    command(d, MEMCHANGE_CLEAR);
    command(d, MEMCHANGE_CONFIRM);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{0});
    EXPECT_EQ(formation(), (std::vector<int16_t>{-1, -1, -1}));
}

TEST_F(MEMCHANGE, AbortAndCancelLeaveThePartyAlone)
{
    CMEMCHANGEDIALOG *d = open();
    pick(d, 0);
    command(d, MEMCHANGE_ABORT);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    tick();
    d = open();
    pick(d, 4);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(root.ended, (std::vector<int>{-1, -1}));
    EXPECT_EQ(formation(), (std::vector<int16_t>{0, 1, -1}));
}

TEST_F(MEMCHANGE, CancelWithAnEmptyPartyIsRefused)
{
    for (int j = 0; j < 3; j++)
        parties.at(0)->formation[j].member = -1;
    CMEMCHANGEDIALOG *d = open();
    tickwith(KEY_CANCEL);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(message(d).rfind("text30  1", 0), 0u);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    root.deletechildren();
    d = open(MEMCHANGE_ANYLIST);
    tickwith(KEY_CANCEL);
    EXPECT_EQ(d->closeflag, 1);
    // One member in the party is enough to leave.
    root.deletechildren();
    parties.at(0)->formation[2].member = 4;
    d = open();
    tickwith(KEY_CANCEL);
    EXPECT_EQ(d->closeflag, 1);
}

TEST_F(MEMCHANGE, ColumnsKeepTheirRowsAndTheListScrolls)
{
    members.resize(10);
    for (int i = 6; i < 10; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    CMEMCHANGEDIALOG *d = open();
    ASSERT_EQ(d->candidates.size(), 9u);
    for (int i = 0; i < 7; i++)
        tickwith(KEY_DOWN);
    EXPECT_EQ(d->listrow, 7);
    EXPECT_EQ(d->scrolltop, 2);
    tickwith(KEY_RIGHT);
    EXPECT_EQ(d->column, 1);
    EXPECT_EQ(d->rows, 4);
    EXPECT_EQ(d->row, 0);
    tickwith(KEY_DOWN);
    tickwith(KEY_LEFT);
    EXPECT_EQ(d->row, 7);
    EXPECT_EQ(d->commandrow, 1);
    tickwith(KEY_UP);
    tickwith(KEY_UP);
    tickwith(KEY_UP);
    EXPECT_EQ(d->scrolltop, 2);
    tickwith(KEY_UP);
    tickwith(KEY_UP);
    EXPECT_EQ(d->listrow, 2);
    EXPECT_EQ(d->scrolltop, 2);
    tickwith(KEY_UP);
    EXPECT_EQ(d->scrolltop, 1);
}

} // namespace
