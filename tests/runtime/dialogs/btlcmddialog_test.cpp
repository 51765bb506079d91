// The battle command menu through scripted keys: its annotated skill cells, the commands that set
// the battler's action state, the party command menu and the refusals.
#include "dialogfixture.h"

#include <string>
#include <utility>
#include <vector>

#include "core/data/battler.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/btlcmddialog.h"
#include "runtime/dialogs/gdposdialog.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/script/dialogseams.h"

namespace {

// A battle of one member with the actions and dialogs a test sets up.
class FAKEBATTLE : public SBTLCMDHOST {
public:
    CESSENCE *task = nullptr;
    CMEMBER member;
    int16_t state = BTLSTATE_CHOOSING;
    int32_t flags = 0;
    int8_t menustate = 0;
    int16_t last = -1;
    std::vector<int16_t> known{0, 1, 2};
    std::vector<int16_t> started;
    bool startok = true;
    int partyresult = -1;
    int opened = 0;

    CESSENCE &battletask() override { return *task; }
    CBCHARA *battler(int i) override { return i == 0 ? &member : nullptr; }
    int16_t actionstate(int) const override { return state; }
    void setactionstate(int, int16_t s) override { state = s; }
    int32_t battleflags() const override { return flags; }
    void setmenustate(int8_t s) override { menustate = s; }
    int16_t lastcommand(int) const override { return last; }
    void setlastcommand(int, int16_t id) override { last = id; }
    bool knowsskill(int, int16_t skill) override
    {
        return std::find(known.begin(), known.end(), skill) != known.end();
    }
    bool freeskill(int16_t skill) override { return skill == 3; }
    int16_t folder = -1; // the skill that is a folder, -1 none
    SSRCSHORTARRAY folderfilter{{0, 1}};
    const SSRCSHORTARRAY *skillfolder(int16_t skill) override { return skill == folder ? &folderfilter : nullptr; }
    // Skill 1 (or the one a test names) is unusable and skill 2 a sure escape; from the list, a
    // skill the battler's list does not hold is unusable, as the battle's own test has it.
    int16_t unusable = 1;
    int testskill(int i, int16_t skill, bool fromlist) override
    {
        if (fromlist && !knowsskill(i, skill))
            return 0;
        return skill == unusable ? 0 : skill == 2 ? 2 : 1;
    }
    SSTR escapetext(int, int16_t skill) override { return skill == 2 ? SSTR("逃走率：100%") : SSTR(); }
    bool startskill(int i, int16_t skill, bool fromlist, SSTR &refusal, CESSENCE *) override
    {
        started.push_back(skill);
        bool usable = testskill(i, skill, fromlist) != 0;
        if (!startok || !usable)
            refusal = "MPが足りない";
        return startok && usable;
    }
    std::unique_ptr<CESSENCE> partymenu(CESSENCE &) override
    {
        opened++;
        SSELECTOPTS o;
        o.frames = 0;
        o.clearonrebuild = 0;
        return std::make_unique<CSELECTBOX>(task, nullptr, nullptr, "戦う\n逃げる", 2, o);
    }
    // The lists the commands open, by name.
    std::vector<std::string> lists;
    std::unique_ptr<CSELECTBASE> list(CSELECTBASE &menu, const std::string &name)
    {
        lists.push_back(name);
        SSELECTOPTS o;
        o.frames = 0;
        o.clearonrebuild = 0;
        return std::make_unique<CSELECTBOX>(&menu, nullptr, nullptr, "x", 1, o);
    }
    bool recordlists = false;
    std::unique_ptr<CSELECTBASE> skilllist(CSELECTBASE &menu, int battler, const SSRCSHORTARRAY *filter) override
    {
        if (!recordlists)
            return SBTLCMDHOST::skilllist(menu, battler, filter);
        return list(menu, filter ? "folder" : "skills");
    }
    std::unique_ptr<CSELECTBASE> itemlist(CSELECTBASE &menu, int battler) override
    {
        if (!recordlists)
            return SBTLCMDHOST::itemlist(menu, battler);
        return list(menu, "items");
    }
    std::unique_ptr<CSELECTBASE> slotlist(CSELECTBASE &menu, int battler, int datatype) override
    {
        if (!recordlists)
            return SBTLCMDHOST::slotlist(menu, battler, datatype);
        return list(menu, "slots" + std::to_string(datatype));
    }
};

class BATTLEMENU : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        gamestate.reset();
        for (int i = 0; i < 22; i++) {
            SNMICEX m;
            m.names.add(("cmd" + std::to_string(i)).c_str());
            *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i)) = m;
        }
        for (int i = 0; i < 5; i++)
            gamedb.skills.atgrow(i)->names.add(("skill" + std::to_string(i)).c_str());
        gamedb.systexts[31] = "今は作戦を変えられない";
        gamedb.systexts[37] = "%[m]は%[s]を使えない";
        gamedb.battlemenu.opened = SEVREF(0, 5);
        gamedb.battlemenu.margin = 8;
        gamedb.battlemenu.linegap = 4;
        gamedb.battlemenu.frames = 0;
        battle.task = &root;
        battle.member.names.add("アリス");
        battle.member.ismember = 1;
        // Cells: party menu, auto, pass, inspect, skill list, then skills 0 to 4 and an id
        // past the skill table.
        events.onstart = [](const SFAKEEVENTS::START &s) {
            if (!s.box || !(s.ref == SEVREF(0, 5)))
                return;
            for (int n : {21, 20, 19, 18, 14})
                s.box->cells.addcommand(n);
            for (int id : {0, 1, 2, 3, 4, 9})
                s.box->cells.addtext(("s" + std::to_string(id)).c_str(), -1, "help", nullptr, 3, COLOUR_T1,
                                     int16_t(id));
        };
        events.install();
    }
    void TearDown() override
    {
        root.deletechildren();
        dialogseams = SDIALOGSEAMS();
        gamestate.reset();
        DIALOGTEST::TearDown();
    }
    CBTLBASESLCDIALOG *open() { return adopt(root, new CBTLBASESLCDIALOG(battle, 0), CHILD_ASK); }
    // Moves the cursor down to a cell and decides it.
    void choose(CBTLBASESLCDIALOG *menu, int cell)
    {
        while (menu->cursorindex() != cell) {
            int before = menu->cursorindex();
            tickwith(KEY_DOWN);
            ASSERT_NE(menu->cursorindex(), before);
        }
        soundqueue.clear();
        tickwith(KEY_DECIDE);
    }
    SFAKEEVENTS events;
    FAKEBATTLE battle;
};

// The command menu's window: anchored at (138, 464) and kept on the screen, at most 16 rows,
// columns at least 24 cells wide, help wrapped at 48, no cancel; its events see the battler as
// the caller's actor and nothing else.
TEST_F(BATTLEMENU, WindowAndLimits)
{
    events.onstart = [](const SFAKEEVENTS::START &s) {
        if (s.box && s.ref == SEVREF(0, 5))
            for (int n = 0; n < 17; n++)
                s.box->cells.addtext("x", -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(n + 100));
    };
    CBTLBASESLCDIALOG *d = open();
    ASSERT_EQ(d->cells.count(), 17);
    EXPECT_EQ(d->anchorx, 138);
    EXPECT_EQ(d->anchory, 464);
    EXPECT_EQ(d->rect.left, 138 - 8);
    EXPECT_EQ(d->rect.bottom, 480 - 16); // moved up onto the screen
    EXPECT_EQ(d->visiblerows, 16);
    EXPECT_EQ(d->colwidth, 24);
    EXPECT_EQ(d->helpwrap, 48);
    EXPECT_EQ(d->cancelallowed, 0);
    EXPECT_EQ(std::vector<int16_t>(d->caller, d->caller + 5), (std::vector<int16_t>{-1, 0, -1, -1, -1}));
    soundqueue.clear();
    tickwith(KEY_CANCEL);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

} // namespace

TEST_F(BATTLEMENU, SkillCellsCarryTheActionTest)
{
    CBTLBASESLCDIALOG *menu = open();
    ASSERT_EQ(menu->cells.count(), 11);
    EXPECT_EQ(events.starts.size(), 1u);
    EXPECT_EQ(events.starts[0].actor, 0); // the battler is the caller's actor
    const SSLCCELL *s0 = menu->cells.at(5), *s1 = menu->cells.at(6), *s2 = menu->cells.at(7),
                   *s3 = menu->cells.at(8), *s4 = menu->cells.at(9), *s9 = menu->cells.at(10);
    EXPECT_EQ(s0->flags, 3);
    EXPECT_EQ(s0->colour, COLOUR_T1);
    EXPECT_EQ(s1->flags, 1);  // unusable
    EXPECT_EQ(s2->colour, COLOUR_T2); // a sure escape
    EXPECT_STREQ(s2->text.c_str(), "help\n逃走率：100%");
    EXPECT_EQ(s3->flags, 3);  // not listed but free to use
    EXPECT_EQ(s4->flags, 3);  // neither: left as the event made it
    EXPECT_STREQ(s4->text.c_str(), "help");
    EXPECT_EQ(s9->flags, 3);  // past the skill table
}

// Only the skills the battler may use are tested and annotated: those of its list and the free
// ones (skill 3); a skill that is neither (skill 4) keeps the flags its cell was made with.
TEST_F(BATTLEMENU, OnlyListedOrFreeSkillsAreAnnotated)
{
    const struct {
        int16_t unusable;
        uint8_t free, neither;
    } rows[] = {{3, 1, 3}, {4, 3, 3}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.unusable);
        battle.unusable = r.unusable;
        root.deletechildren();
        CBTLBASESLCDIALOG *menu = open();
        ASSERT_EQ(menu->cells.count(), 11);
        EXPECT_EQ(menu->cells.at(8)->flags, r.free);
        EXPECT_EQ(menu->cells.at(9)->flags, r.neither);
    }
}

// A skill of the battler's list starts from the list; a free skill it does not hold starts from
// its record.
TEST_F(BATTLEMENU, ChoosingASkillStartsItAndCloses)
{
    for (auto [cell, skill] : {std::pair{5, 0}, std::pair{8, 3}}) {
        SCOPED_TRACE(skill);
        battle.started.clear();
        root.ended.clear();
        CBTLBASESLCDIALOG *menu = open();
        choose(menu, cell);
        EXPECT_EQ(battle.started, (std::vector<int16_t>{int16_t(skill)}));
        EXPECT_EQ(battle.last, skill);
        tick();
        ASSERT_EQ(root.ended.size(), 1u);
        EXPECT_EQ(root.ended[0], 0);
    }
}

TEST_F(BATTLEMENU, UnusableSkillIsTriedAndRefused)
{
    // Greyed, but still chosen: the battler's own start refuses it.
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 6);
    EXPECT_EQ(battle.started, (std::vector<int16_t>{1}));
    EXPECT_TRUE(std::find(sounds().begin(), sounds().end(), SOUND_BUZZER) != sounds().end());
    tick();
    EXPECT_FALSE(menu->isdone());
    EXPECT_TRUE(root.ended.empty());
}

TEST_F(BATTLEMENU, RefusedSkillShowsItsText)
{
    battle.startok = false;
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 5);
    EXPECT_EQ(battle.started, (std::vector<int16_t>{0}));
    EXPECT_NE(menu->child, nullptr);
    EXPECT_TRUE(std::find(sounds().begin(), sounds().end(), SOUND_BUZZER) != sounds().end());
}

TEST_F(BATTLEMENU, SkillNeitherListedNorFreeIsRefused)
{
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 9);
    EXPECT_TRUE(battle.started.empty());
    ASSERT_NE(menu->child, nullptr);
    // System text 37 names the battler and the skill.
    const auto *box = dynamic_cast<const CMESSAGEBOX *>(menu->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->text.c_str(), "アリスはskill4を使えない");
    EXPECT_TRUE(std::find(sounds().begin(), sounds().end(), SOUND_BUZZER) != sounds().end());
}

TEST_F(BATTLEMENU, PassAndInspectSetTheActionState)
{
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 2);
    EXPECT_EQ(battle.state, BTLSTATE_PASS);
    EXPECT_EQ(battle.last, -21);
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_CURSOR}));
    tick();
    EXPECT_EQ(root.ended, (std::vector<int>{0}));
    battle.state = BTLSTATE_CHOOSING;
    menu = open();
    choose(menu, 3);
    EXPECT_EQ(battle.state, BTLSTATE_INSPECT);
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_DECIDE}));
}

// Auto battle sets its one switch bit and keeps every other bit of the word.
TEST_F(BATTLEMENU, AutoBattleSetsItsSwitch)
{
    gamestate.flags.set(4, 0x41234);
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 1);
    EXPECT_EQ(gamestate.flags.get(4), 0xC1234);
    tick();
    EXPECT_EQ(root.ended, (std::vector<int>{0}));
}

TEST_F(BATTLEMENU, PartyMenuEndingTheTurn)
{
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 0);
    ASSERT_NE(menu->child, nullptr);
    EXPECT_EQ(menu->childkind, CHILD_PARTYCOMMAND);
    EXPECT_EQ(battle.opened, 1);
    // The party menu's first cell gives 0: the whole party's turn is given up.
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(battle.menustate, 2);
    EXPECT_EQ(battle.state, BTLSTATE_PASS);
    tick();
    EXPECT_EQ(root.ended, (std::vector<int>{0}));
}

TEST_F(BATTLEMENU, PartyMenuForbiddenByTheBattle)
{
    battle.flags = 0x40;
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 0);
    EXPECT_EQ(battle.opened, 0);
    ASSERT_NE(menu->child, nullptr); // the message box
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_CURSOR}));
}

TEST_F(BATTLEMENU, CursorStartsOnTheLastCommand)
{
    battle.last = 2;
    EXPECT_EQ(open()->cursorindex(), 5); // the cell of id 0
    root.deletechildren();
    gamestate.flags.set(4, 0x1000);
    EXPECT_EQ(open()->cursorindex(), 7);
    root.deletechildren();
    // Only bit 0x1000 of the word counts: its neighbours leave the cursor on the first cell.
    for (auto [word, cell] : {std::pair{0x0001, 5}, std::pair{0x0800, 5}, std::pair{0x2000, 5}, std::pair{0x1001, 7}}) {
        gamestate.flags.set(4, word);
        EXPECT_EQ(open()->cursorindex(), cell) << std::hex << word;
        root.deletechildren();
    }
    gamestate.flags.set(4, 0);
}

TEST_F(BATTLEMENU, ButtonsRunTheirCommands)
{
    gamedb.base.keyskills[0] = -21;
    gamedb.base.keyskills[2] = 0;
    open();
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(battle.started, (std::vector<int16_t>{0}));
    tick();
    EXPECT_EQ(root.ended, (std::vector<int>{0}));
    open();
    tickwith(KEY_EXTRA1);
    EXPECT_EQ(battle.state, BTLSTATE_PASS);
}

TEST_F(BATTLEMENU, ChildStartingAnActionClosesTheMenu)
{
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 0);
    ASSERT_NE(menu->child, nullptr);
    battle.state = 5; // the child started an action
    tickwith(KEY_CANCEL);
    tick();
    tick();
    EXPECT_EQ(root.ended, (std::vector<int>{0}));
}

TEST_F(BATTLEMENU, SlotListsOfTheMember)
{
    static std::vector<int> types;
    types.clear();
    dialogseams.slotlist = [](CSELECTBASE *owner, CMEMBER *, int datatype) -> std::unique_ptr<CSELECTBASE> {
        types.push_back(datatype);
        SSELECTOPTS o;
        o.frames = 0;
        o.clearonrebuild = 0;
        return std::make_unique<CSELECTBOX>(owner, nullptr, nullptr, "slot", 1, o);
    };
    CBTLBASESLCDIALOG *menu = open();
    menu->selected(-1, BTLCMD_JOBS);
    EXPECT_EQ(menu->childkind, CHILD_SUBDIALOG);
    EXPECT_EQ(types, (std::vector<int>{15}));
    menu->selected(-1, BTLCMD_EQUIPMENT); // a child is open: nothing more
    EXPECT_EQ(types.size(), 1u);
}

// The commands that open a dialog over the menu: what opens and the sound.
TEST_F(BATTLEMENU, EveryOpeningCommand)
{
    battle.recordlists = true;
    gamedb.positions.setname(0, "front");
    struct ROW {
        int16_t id;
        const char *list; // the list asked of the battle, "" for the menu's own dialogs
        int32_t kind;
        int16_t sound;
    } rows[] = {
        {-16, "skills", CHILD_SUBDIALOG, SOUND_DECIDE}, {-17, "items", CHILD_SUBDIALOG, SOUND_DECIDE},
        {-18, "slots14", CHILD_SUBDIALOG, SOUND_DECIDE}, {-19, "slots15", CHILD_SUBDIALOG, SOUND_DECIDE},
        {-14, "", CHILD_SUBDIALOG, SOUND_CURSOR},       {-12, "", CHILD_MEMBERSELECT, SOUND_CURSOR},
    };
    for (const ROW &r : rows) {
        root.deletechildren();
        battle.lists.clear();
        CBTLBASESLCDIALOG *menu = open();
        soundqueue.clear();
        menu->selected(-1, r.id);
        ASSERT_NE(menu->child.get(), nullptr) << r.id;
        EXPECT_EQ(menu->childkind, r.kind) << r.id;
        EXPECT_EQ(battle.lists, *r.list ? std::vector<std::string>{r.list} : std::vector<std::string>{}) << r.id;
        EXPECT_EQ(sounds(), std::vector<int16_t>{r.sound}) << r.id;
        if (r.id == -14) {
            EXPECT_NE(dynamic_cast<CGDPOSDIALOG *>(menu->child.get()), nullptr);
        }
        if (r.id == -12) {
            EXPECT_NE(dynamic_cast<CMEMSELECTDLG *>(menu->child.get()), nullptr);
        }
        // With a child open nothing more opens.
        const CESSENCE *first = menu->child.get();
        soundqueue.clear();
        menu->selected(-1, r.id);
        EXPECT_EQ(menu->child.get(), first) << r.id;
        EXPECT_EQ(battle.lists.size(), *r.list ? 1u : 0u) << r.id;
        EXPECT_EQ(battle.last, r.id);
    }
}

TEST_F(BATTLEMENU, MemberSelectionIsTheCompactList)
{
    CBTLBASESLCDIALOG *menu = open();
    soundqueue.clear();
    menu->selected(-1, -12);
    auto *d = dynamic_cast<CMEMSELECTDLG *>(menu->child.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode, MEMSEL_SWAP);
    EXPECT_EQ(d->ownerdialog, nullptr); // no camp panel beside the battle menu
    EXPECT_EQ(d->rect.left, 160); // its own window, on the screen
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds().front(), SOUND_CURSOR);
}

TEST_F(BATTLEMENU, ButtonCommandsReachTheCellEventAsTheChosenId)
{
    gamedb.battlemenu.closed = SEVREF(0, 6);
    gamedb.base.keyskills[0] = 77;
    CBTLBASESLCDIALOG *menu = open();
    ASSERT_EQ(menu->cells.at(menu->cursorindex())->id, 0);
    // No cell is chosen: the first cell's own event and sound are not the button's.
    menu->cells.at(0)->event = SEVREF(0, 8);
    menu->cells.at(0)->sound = CELLSOUND_NONE;
    events.starts.clear();
    soundqueue.clear();
    tickwith(KEY_EXTRA1);
    EXPECT_EQ(std::count_if(events.starts.begin(), events.starts.end(),
                            [](const SFAKEEVENTS::START &s) { return s.ref == SEVREF(0, 8); }),
              0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    auto cell = std::find_if(events.starts.begin(), events.starts.end(),
                             [](const SFAKEEVENTS::START &s) { return s.ref == SEVREF(0, 6); });
    ASSERT_NE(cell, events.starts.end());
    EXPECT_TRUE(cell->useselected);
    EXPECT_EQ(cell->selected, 77); // not the cursor's cell
    EXPECT_EQ(cell->caller.actor, 0);
}

// Only a member remembers its last command and has slot lists; a command such as giving up the
// turn runs for any battler.
TEST_F(BATTLEMENU, OnlyAMemberRemembersItsCommand)
{
    battle.member.ismember = 0;
    CBTLBASESLCDIALOG *menu = open();
    // A battler that is no member has no slots to list.
    battle.recordlists = true;
    for (int16_t id : {BTLCMD_JOBS, BTLCMD_EQUIPMENT}) {
        soundqueue.clear();
        menu->selected(-1, id);
        EXPECT_EQ(menu->child.get(), nullptr) << id;
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE}) << id;
    }
    EXPECT_TRUE(battle.lists.empty());
    menu->selected(-1, BTLCMD_PASS);
    EXPECT_EQ(battle.state, BTLSTATE_PASS);
    EXPECT_EQ(battle.last, -1);
}

// A skill folder opens the battler's skill list with the folder's table as its filter and starts
// nothing; with a list already open only the decide sound plays.
TEST_F(BATTLEMENU, AFolderOpensItsSkills)
{
    battle.recordlists = true;
    battle.folder = 0;
    CBTLBASESLCDIALOG *menu = open();
    choose(menu, 5); // skill 0
    EXPECT_EQ(battle.lists, std::vector<std::string>{"folder"});
    EXPECT_EQ(menu->childkind, CHILD_SUBDIALOG);
    EXPECT_TRUE(battle.started.empty());
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    EXPECT_EQ(menu->closeflag, 0);
    soundqueue.clear();
    menu->selected(-1, 0);
    EXPECT_EQ(battle.lists.size(), 1u);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
}

// Every layout builds the cells anew: after a child closes the menu holds the same cells.
TEST_F(BATTLEMENU, TheCellsAreBuiltAnewAfterAChild)
{
    CBTLBASESLCDIALOG *menu = open();
    ASSERT_EQ(menu->cells.count(), 11);
    choose(menu, 0); // the party menu
    ASSERT_NE(menu->child, nullptr);
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE); // its second line
    tick();
    tick();
    ASSERT_EQ(menu->child.get(), nullptr);
    EXPECT_EQ(menu->closeflag, 0);
    EXPECT_EQ(menu->cells.count(), 11);
}

// Giving up the turn, inspecting and auto battle each close the menu with result 0.
TEST_F(BATTLEMENU, TurnCommandsCloseTheMenuWithZero)
{
    for (int16_t id : {BTLCMD_PASS, BTLCMD_INSPECT, BTLCMD_AUTO}) {
        SCOPED_TRACE(id);
        root.ended.clear();
        battle.state = BTLSTATE_CHOOSING;
        CBTLBASESLCDIALOG *menu = open();
        menu->selected(-1, id);
        tick();
        EXPECT_EQ(root.ended, std::vector<int>{0});
    }
}

// Without standing positions the position command opens nothing, and sounds the cursor.
TEST_F(BATTLEMENU, ThePositionCommandNeedsStandingPositions)
{
    CBTLBASESLCDIALOG *menu = open();
    soundqueue.clear();
    menu->selected(-1, BTLCMD_POSITION);
    EXPECT_EQ(menu->child.get(), nullptr);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

// The menu's margin, line gap and opening frames are those of the battle menu definition, not
// the dialogs' defaults.
TEST_F(BATTLEMENU, MarginGapAndFramesOfTheMenuDefinition)
{
    gamedb.battlemenu.margin = 6;
    gamedb.battlemenu.linegap = 2;
    gamedb.battlemenu.frames = 3;
    CBTLBASESLCDIALOG *d = open();
    EXPECT_EQ(d->margin, 6);
    EXPECT_EQ(d->linegap, 2);
    EXPECT_EQ(d->frames, 3);
}

// A cell id past the skill table is no skill, even where the battler's list holds it: it is
// neither tested nor annotated.
TEST_F(BATTLEMENU, AnIdPastTheSkillTableIsNotAnnotated)
{
    battle.known.push_back(9);
    battle.unusable = 9;
    CBTLBASESLCDIALOG *menu = open();
    ASSERT_EQ(menu->cells.count(), 11);
    const SSLCCELL *s9 = menu->cells.at(10);
    EXPECT_EQ(s9->id, 9);
    EXPECT_EQ(s9->flags, 3);
    EXPECT_EQ(s9->colour, COLOUR_T1);
    EXPECT_STREQ(s9->text.c_str(), "help");
}
