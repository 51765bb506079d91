// The member selection of an item used outside battle: repeated targets, effects on the whole
// party, choosing the user first and the dialog staying for another use.
#include "dialogfixture.h"

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/itemmemdialog.h"
#include "runtime/script/dialogseams.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"

namespace {

std::vector<std::vector<int16_t>> uses;
bool usesucceeds = true;

class ITEMMEM : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        uses.clear();
        usesucceeds = true;
        members.resize(4);
        for (int i = 0; i < 4; i++)
            *members.at(i)->names.atgrow(0) = SSTR(("m" + std::to_string(i)).c_str());
        parties.clear();
        SPARTY *p = parties.atgrow(0);
        p->formation.resize(4);
        for (int i = 0; i < 4; i++)
            p->formation[i].member = int16_t(i);
        p->bag.set(5, 3);
        gamestate.party = 0;
        SNMICEX who;
        who.names.add("who?");
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(45)) = who;
        record.names.add("Herb");
        dialogseams.fielduse = [](CITEMMEMDIALOG *, const std::vector<int16_t> &targets, bool test) {
            if (!test)
                uses.push_back(targets);
            return usesucceeds;
        };
    }
    void TearDown() override
    {
        root.deletechildren();
        dialogseams = SDIALOGSEAMS();
        parties.clear();
        members.clear();
        DIALOGTEST::TearDown();
    }
    void sethead(uint8_t targets, uint8_t count)
    {
        SKOUKA1::HEAD h = effect.head();
        h.targets = targets;
        h.count = count;
        h.visual = -1;
        effect.sethead(h);
    }
    CITEMMEMDIALOG *open(CBCHARA *user)
    {
        return adopt(root, new CITEMMEMDIALOG(nullptr, &effect, record, 5, user, nullptr), CHILD_SUBDIALOG);
    }
    void choose(CITEMMEMDIALOG *d, int slot)
    {
        d->row = int16_t(slot % d->rows);
        d->column = int16_t(slot / d->rows);
        soundqueue.clear();
        tickwith(KEY_DECIDE);
    }
    SSKILLINFO0 effect;
    SNMIC record;
};

TEST_F(ITEMMEM, ThreeRepetitionsMarkTwiceThenUseOnMarkedMarkedCursor)
{
    sethead(0, 3);
    CITEMMEMDIALOG *d = open(members.at(0));
    EXPECT_EQ(d->mode, 0);
    choose(d, 1);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    choose(d, 1); // a slot may be marked again
    EXPECT_EQ(d->marked.count(), 2);
    EXPECT_TRUE(uses.empty());
    choose(d, 3);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0], (std::vector<int16_t>{1, 1, 3}));
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    EXPECT_EQ(d->marked.count(), 0);
    EXPECT_EQ(d->closeflag, 0); // stays for another use
}

TEST_F(ITEMMEM, OnceScopeUsesAtOnce)
{
    sethead(SCOPECNC, 3);
    CITEMMEMDIALOG *d = open(members.at(0));
    choose(d, 2);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0], (std::vector<int16_t>{2, 2, 2}));
}

TEST_F(ITEMMEM, APartyEffectRunsFromAnEmptySlot)
{
    parties.at(0)->formation[2].member = -1;
    sethead(SCOPEAL2, 1);
    CITEMMEMDIALOG *d = open(members.at(0));
    choose(d, 2);
    EXPECT_EQ(uses.size(), 1u);
    sethead(0, 1);
    d->refresh();
    choose(d, 2);
    EXPECT_EQ(uses.size(), 1u);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

TEST_F(ITEMMEM, AUseThatChangesNothingBuzzes)
{
    usesucceeds = false;
    sethead(0, 1);
    CITEMMEMDIALOG *d = open(members.at(0));
    choose(d, 1);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    EXPECT_EQ(d->closeflag, 0);
}

TEST_F(ITEMMEM, HelpNamesTheHeldCountAndTheUser)
{
    sethead(0, 1);
    CITEMMEMDIALOG *d = open(members.at(1));
    EXPECT_STREQ(d->help.c_str(), "：Herb(3)：m1");
    parties.at(0)->bag.set(5, 2);
    choose(d, 0);
    EXPECT_STREQ(d->help.c_str(), "：Herb(2)：m1");
    // Without a current party none is held.
    root.deletechildren();
    parties.clear();
    d = open(members.at(1));
    EXPECT_STREQ(d->help.c_str(), "：Herb(0)：m1");
}

TEST_F(ITEMMEM, WithoutAUserTheUserIsChosenFirst)
{
    dialogseams.dependsonuser = [](const SSKILLINFO0 &) { return true; };
    dialogseams.canuse = [](const CBCHARA *m, const SSKILLINFO0 &, int16_t, SSTR *refusal) {
        if (m == members.at(2)) {
            if (refusal)
                *refusal = "cannot";
            return false;
        }
        return true;
    };
    sethead(0, 1);
    CITEMMEMDIALOG *d = open(nullptr);
    EXPECT_EQ(d->mode, 1);
    EXPECT_EQ(d->scope, 0);
    EXPECT_STREQ(d->help.c_str(), "：Herb(3)：who?");
    choose(d, 2);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    ASSERT_NE(d->child.get(), nullptr); // the refusal
    EXPECT_EQ(dynamic_cast<CITEMMEMDIALOG *>(d->child.get()), nullptr);
    d->deletechildren();
    choose(d, 1);
    auto *second = dynamic_cast<CITEMMEMDIALOG *>(d->child.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->user, members.at(1));
    EXPECT_EQ(second->mode, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    // Greyed rows: the member who cannot use it.
    uint32_t t1 = uint32_t(d->winstyle.head.colours[0]);
    EXPECT_EQ(uint32_t(d->membercolour(2)), d->winstyle.blendcolour(t1));
    EXPECT_EQ(uint32_t(d->membercolour(1)), t1);
}

// A refusal without a text opens no box; nor does a refusal while a box is already open.
TEST_F(ITEMMEM, ARefusalIsShownOnlyWithATextAndNoChild)
{
    dialogseams.dependsonuser = [](const SSKILLINFO0 &) { return true; };
    dialogseams.canuse = [](const CBCHARA *m, const SSKILLINFO0 &, int16_t, SSTR *refusal) {
        if (refusal && m == members.at(3))
            *refusal = "cannot";
        return false;
    };
    sethead(0, 1);
    CITEMMEMDIALOG *d = open(nullptr);
    choose(d, 2);
    EXPECT_EQ(d->child.get(), nullptr);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    choose(d, 3);
    CESSENCE *box = d->child.get();
    ASSERT_NE(box, nullptr);
    soundqueue.clear();
    d->decide();
    EXPECT_EQ(d->child.get(), box);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

// With a user, a row is greyed when a test use on its member's slot would change nothing; the
// user's own row is in t2, the others in t1. Test uses take the slot once per repetition and
// use nothing up.
TEST_F(ITEMMEM, WithAUserARowIsGreyedWhereATestUseChangesNothing)
{
    static int unreached;
    static std::vector<std::vector<int16_t>> tested;
    dialogseams.fielduse = [](CITEMMEMDIALOG *, const std::vector<int16_t> &targets, bool test) {
        if (!test) {
            uses.push_back(targets);
            return usesucceeds;
        }
        tested.push_back(targets);
        return targets.front() != unreached;
    };
    // Members in the slots the other way round, so that a member is not its slot.
    SPARTY *p = parties.at(0);
    for (int i = 0; i < 4; i++)
        p->formation[i].member = int16_t(3 - i);
    sethead(0, 2);
    CITEMMEMDIALOG *d = open(members.at(1));
    ASSERT_EQ(d->mode, 0);
    d->winstyle.head.colours[0] = int32_t(0xFFFFFFFFu);
    d->winstyle.head.colours[1] = int32_t(0xFF40C040u);
    d->winstyle.head.colours[5] = int32_t(0xFF000000u);
    d->winstyle.head.greyalpha = 128;
    const uint32_t t1 = uint32_t(d->winstyle.head.colours[0]), t2 = uint32_t(d->winstyle.head.colours[1]);
    ASSERT_NE(d->winstyle.blendcolour(t1), t1);
    ASSERT_NE(d->winstyle.blendcolour(t2), t2);
    const struct {
        int unreachedslot;
        int16_t member;
        uint32_t colour;
    } cases[] = {
        {1, 0, t1},                        // slot 3
        {1, 1, t2},                        // the user, slot 2
        {2, 1, d->winstyle.blendcolour(t2)},
        {3, 0, d->winstyle.blendcolour(t1)},
        {3, 3, t1},                        // slot 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "member " << c.member << ", slot " << c.unreachedslot << " unreached");
        unreached = c.unreachedslot;
        tested.clear();
        EXPECT_EQ(uint32_t(d->membercolour(c.member)), c.colour);
        const int16_t slot = int16_t(3 - c.member);
        EXPECT_EQ(tested, (std::vector<std::vector<int16_t>>{{slot, slot}}));
    }
    EXPECT_TRUE(uses.empty());
}

TEST_F(ITEMMEM, TheSelfScopeStartsOnTheUserAndAimsAtIt)
{
    sethead(SCOPESELF, 1);
    CITEMMEMDIALOG *d = open(members.at(3));
    EXPECT_EQ(d->cursorindex(), 3);
    choose(d, 0);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0], std::vector<int16_t>{0}); // the cursor slot is handed on; the use aims
}

// In a party of seven (two pages of five) the self scope puts the cursor on the user's slot on
// whichever page it stands: column slot / 5, row slot mod 5.
TEST_F(ITEMMEM, TheSelfScopeStartsOnTheUsersPage)
{
    members.resize(7);
    SPARTY *p = parties.at(0);
    p->formation.resize(7);
    for (int i = 0; i < 7; i++)
        p->formation[i].member = int16_t(i);
    sethead(SCOPESELF, 1);
    const struct {
        int slot;
        int16_t column, row;
    } rows[] = {{0, 0, 0}, {4, 0, 4}, {5, 1, 0}, {6, 1, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.slot);
        root.deletechildren();
        CITEMMEMDIALOG *d = open(members.at(r.slot));
        ASSERT_EQ(d->rows, 5);
        EXPECT_EQ(d->column, r.column);
        EXPECT_EQ(d->row, r.row);
        EXPECT_EQ(d->cursorindex(), r.slot);
    }
}

TEST_F(ITEMMEM, ConditionsOfTheReachedMembersAreMerged)
{
    gamedb.conds.atgrow(2);
    members.at(0)->conds.set(1, 2);
    members.at(1)->conds.set(1, 5);
    members.at(1)->conds.set(2, 1);
    sethead(SCOPEAL2, 1);
    CITEMMEMDIALOG *d = open(members.at(0));
    SCOND all = d->reachedconds();
    EXPECT_EQ(all.get(1), 5);
    EXPECT_EQ(all.get(2), 1);
    sethead(0, 1);
    d->refresh();
    SCOND one = d->reachedconds();
    EXPECT_EQ(one.get(1), 2);
    EXPECT_EQ(one.get(2), 0);
}

// The default line gap is a signed byte: a gap of -2 draws the condition list 2 px nearer the
// window, not 254 px away from it.
TEST_F(ITEMMEM, TheConditionListStandsOneDefaultGapFromTheWindow)
{
    uint8_t savedgap = gamedb.base.margins[1];
    gamedb.base.margins[1] = uint8_t(int8_t(-2));
    sethead(0, 1);
    CITEMMEMDIALOG *d = open(members.at(0));
    int32_t x = 0, y = 0;
    d->condlistorigin(x, y);
    EXPECT_EQ(x, d->rect.right - 2 + 2 * d->winstyle.skin.border);
    EXPECT_EQ(y, d->rect.top - 2);
    gamedb.base.margins[1] = savedgap;
}

// The condition list starts right of the window by the default line gap and twice the window
// skin's border, at the window's top plus that gap.
TEST_F(ITEMMEM, TheConditionListStandsClearOfTheWindowsBorder)
{
    uint8_t savedgap = gamedb.base.margins[1];
    sethead(0, 1);
    struct ROW {
        int8_t gap;
        int16_t border;
    } rows[] = {{4, 0}, {4, 3}, {0, 5}, {-2, 3}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(std::to_string(r.gap) + " " + std::to_string(r.border));
        gamedb.base.margins[1] = uint8_t(r.gap);
        root.deletechildren();
        CITEMMEMDIALOG *d = open(members.at(0));
        d->winstyle.skin.border = r.border;
        int32_t x = 0, y = 0;
        d->condlistorigin(x, y);
        EXPECT_EQ(x, d->rect.right + r.gap + 2 * r.border);
        EXPECT_EQ(y, d->rect.top + r.gap);
    }
    gamedb.base.margins[1] = savedgap;
}

// After a use the sound of the effect's visual effect record (in the data file) plays, the
// first sound of the game (sound 0) among them; an effect without a visual effect plays the
// decide sound.
TEST_F(ITEMMEM, AUsePlaysTheSoundOfItsVisualEffect)
{
    // The demo's sounds begin with "cursor" (sound 0); "heal" is its fifth (sound 4).
    FIXTUREGAME game({{"t_info/effect.txt", "efzero,zero,,,bmp,nrm,pslash,0,1,24,,,,cursor,0,0,,zero\n"
                                            "effour,four,,,bmp,nrm,pslash,0,1,24,,,,heal,0,0,,four\n" +
                                                readfile(demogamepath() + "/t_info/effect.txt")}});
    ASSERT_TRUE(game.convert()) << game.reporttext();
    gamedb.base.systemsounds[0] = SOUND_CURSOR;
    gamedb.base.systemsounds[1] = SOUND_DECIDE;
    gamedb.base.systemsounds[2] = SOUND_BUZZER;
    gamedb.base.margin5 = 0; // no opening steps
    const struct {
        int16_t visual, sound;
    } rows[] = {{0, 0}, {1, 4}, {-1, SOUND_DECIDE}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.visual);
        sethead(0, 1);
        SKOUKA1::HEAD h = effect.head();
        h.visual = r.visual;
        effect.sethead(h);
        root.deletechildren();
        CITEMMEMDIALOG *d = open(members.at(0));
        uses.clear();
        choose(d, 1);
        EXPECT_EQ(uses.size(), 1u);
        EXPECT_EQ(sounds(), std::vector<int16_t>{r.sound});
    }
}

// The help names the record's data type: items (values of 0 or more, item 0 among them) with
// the count the party holds, skills (negative values) without one.
TEST_F(ITEMMEM, TheHelpNamesItemsAndSkillsByTheirDataTypes)
{
    gamedb.datatypes.atgrow(7)->names.add("Item");
    gamedb.datatypes.atgrow(8)->names.add("Skill");
    parties.at(0)->bag.set(0, 2);
    sethead(0, 1);
    const struct {
        int16_t value;
        const char *help;
    } rows[] = {{0, "Item：Herb(2)：m1"}, {5, "Item：Herb(3)：m1"}, {-1, "Skill：Herb：m1"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.value);
        root.deletechildren();
        auto *d = adopt(root, new CITEMMEMDIALOG(nullptr, &effect, record, r.value, members.at(1), nullptr),
                        CHILD_SUBDIALOG);
        EXPECT_STREQ(d->help.c_str(), r.help);
    }
}

// The base help shows the icons of the data type and of the record; the user, and the word that
// asks for one, are their names alone.
TEST_F(ITEMMEM, TheHelpShowsTheIconsOfTheTypeAndTheRecordOnly)
{
    gamedb.datatypes.atgrow(7)->names.add("Item");
    gamedb.datatypes.atgrow(7)->icon = 4;
    record.icon = 6;
    members.at(1)->icon = 2;
    static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(45))->icon = 9;
    sethead(0, 1);
    EXPECT_STREQ(open(members.at(1))->help.c_str(), "%o[4]Item：%o[6]Herb(3)：m1");
    root.deletechildren();
    dialogseams.dependsonuser = [](const SSKILLINFO0 &) { return true; };
    CITEMMEMDIALOG *d = open(nullptr);
    ASSERT_EQ(d->mode, 1);
    EXPECT_STREQ(d->help.c_str(), "%o[4]Item：%o[6]Herb(3)：who?");
}

// The selection shows the party beside the camp menu when its owner task holds the camp menu
// (child kind 8); under any other child it keeps its own compact list.
TEST_F(ITEMMEM, TheOwnersCampMenuIsTheOwnerDialog)
{
    sethead(0, 1);
    for (int32_t kind : {int32_t(CHILD_CAMP), int32_t(CHILD_DIALOG)}) {
        SCOPED_TRACE(kind);
        root.deletechildren();
        auto *menu = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), kind);
        auto *d = adopt(*menu, new CITEMMEMDIALOG(menu, &effect, record, 5, members.at(0), &root), CHILD_SUBDIALOG);
        EXPECT_EQ(d->ownerdialog, kind == CHILD_CAMP ? static_cast<CSELECTBASE *>(menu) : nullptr);
    }
}

// Every scope that spreads over the party ("al2", "al3", "rd2", "rd3") runs from an empty slot
// while the party has a member; a scope on one member or one row needs a member in the slot.
TEST_F(ITEMMEM, EverySpreadingScopeRunsFromAnEmptySlot)
{
    parties.at(0)->formation[2].member = -1;
    const struct {
        uint8_t scope;
        bool runs;
    } rows[] = {{SCOPEAL2, true}, {SCOPEAL3, true}, {SCOPERD2, true}, {SCOPERD3, true},
                {SCOPEAL1, false}, {SCOPERD1, false}, {SCOPECNC, false}, {0, false}};
    for (const auto &r : rows) {
        SCOPED_TRACE(int(r.scope));
        root.deletechildren();
        uses.clear();
        sethead(r.scope, 1);
        choose(open(members.at(0)), 2);
        EXPECT_EQ(uses.size(), r.runs ? 1u : 0u);
        EXPECT_EQ(sounds(), std::vector<int16_t>{r.runs ? SOUND_DECIDE : SOUND_BUZZER});
    }
}

} // namespace
