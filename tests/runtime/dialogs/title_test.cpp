// The title menu: new game, continue through the save-file dialog, quit.
#include "dialogfixture.h"

#include "runtime/dialogs/selectbox.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/script/dialogseams.h"

namespace {

class TITLE : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        for (int i = 0; i < 8; i++) {
            SNMICEX m;
            m.names.add(("system" + std::to_string(i)).c_str());
            *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i)) = m;
        }
        // The title's build event puts in new game, continue and quit.
        events.onstart = [](const SFAKEEVENTS::START &s) {
            if (s.box && s.ref == SEVREF(0, 1))
                for (int n : {0, 1, 7})
                    s.box->cells.addcommand(n);
        };
        events.install();
        gamedb.titlemenu.opened = SEVREF(0, 1);
        gamedb.titlemenu.margin = 0x80;
        gamedb.titlemenu.linegap = 0x80;
        gamedb.titlemenu.frames = 0;
        dialogseams.filedialog = nullptr;
    }
    void TearDown() override
    {
        dialogseams.filedialog = nullptr;
        DIALOGTEST::TearDown();
    }
    CTITLEDLG *open()
    {
        auto *t = new CTITLEDLG(&root);
        adopt(root, t, 6);
        return t;
    }
    SFAKEEVENTS events;
};

// A stand-in save list: four slots, the cursor on the last slot used.
std::unique_ptr<CSELECTBASE> fakefiles(CSELECTBASE *owner, char mode)
{
    SSELECTOPTS o;
    o.cursorid = settings.svfind;
    o.clearonrebuild = 0;
    o.frames = 0;
    auto box = std::make_unique<CSELECTBOX>(owner, nullptr, nullptr, "slot0\nslot1\nslot2\nslot3", 4, o);
    box->help = SSTR(mode == 'L' ? "load" : "other");
    return box;
}

TEST_F(TITLE, NewGameReturnsZeroFromTheFirstCommand)
{
    CTITLEDLG *t = open();
    ASSERT_EQ(t->cells.count(), 3);
    EXPECT_EQ(t->cursorindex(), 0);
    EXPECT_EQ(t->cancelallowed, 0);
    EXPECT_EQ(t->rect.left, 32 - 8);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{0});
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
}

TEST_F(TITLE, QuitReturnsSeven)
{
    open();
    tickwith(KEY_UP);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{7});
}

TEST_F(TITLE, CancelIsRefused)
{
    CTITLEDLG *t = open();
    tickwith(KEY_CANCEL);
    EXPECT_EQ(t->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

TEST_F(TITLE, CursorStartsOnContinueWithALastSlot)
{
    // Slot 0 is a last slot too; -1 is none.
    for (int16_t slot : {2, 0, -1}) {
        root.deletechildren();
        settings.svfind = slot;
        CTITLEDLG *t = open();
        EXPECT_EQ(t->cells.at(t->cursorindex())->id, slot >= 0 ? CMD_LOAD : CMD_NEWGAME) << slot;
    }
}

TEST_F(TITLE, ContinueOpensTheSaveListOnTheLastSlot)
{
    settings.svfind = 2;
    dialogseams.filedialog = fakefiles;
    CTITLEDLG *t = open();
    tickwith(KEY_DECIDE);
    auto *files = dynamic_cast<CSELECTBOX *>(t->child.get());
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(t->childkind, 3);
    EXPECT_EQ(files->help, SSTR("load"));
    EXPECT_EQ(files->cursorindex(), 2);
    // Cancelling the list returns to the menu, with no child kind left.
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(t->child.get(), nullptr);
    EXPECT_EQ(t->childkind, 0);
    EXPECT_EQ(t->closeflag, 0);
    EXPECT_TRUE(root.ended.empty());
    // Choosing a slot closes the menu with 1 and tells the root a save file was chosen.
    tickwith(KEY_DECIDE);
    ASSERT_NE(t->child.get(), nullptr);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{1});
    EXPECT_EQ(root.endedkind, std::vector<int>{3});
}

TEST_F(TITLE, FileCommandsBuzzWithoutTheSaveList)
{
    CTITLEDLG *t = open();
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(t->child.get(), nullptr);
    EXPECT_EQ(t->closeflag, 0);
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_CURSOR, SOUND_BUZZER}));
}

// Every command of the title menu: new game and quit close it with their results, load,
// delete and swap open the save list in their modes.
char filemode = 0;
std::unique_ptr<CSELECTBASE> recordedfiles(CSELECTBASE *owner, char mode)
{
    filemode = mode;
    return fakefiles(owner, mode);
}

TEST_F(TITLE, EveryCommandByItsMessage)
{
    struct ROW {
        int message;
        int result; // -1: stays open
        char mode;  // the save list's mode, 0: none opens
    } rows[] = {{0, 0, 0}, {1, -1, 'L'}, {3, -1, 'D'}, {4, -1, 'M'}, {7, 7, 0}};
    dialogseams.filedialog = recordedfiles;
    for (const ROW &r : rows) {
        int message = r.message;
        events.onstart = [message](const SFAKEEVENTS::START &s) {
            if (s.box && s.ref == SEVREF(0, 1))
                s.box->cells.addcommand(message);
        };
        root.deletechildren();
        root.ended.clear();
        soundqueue.clear();
        filemode = 0;
        CTITLEDLG *t = open();
        ASSERT_EQ(t->cells.count(), 1);
        EXPECT_EQ(t->cells.at(0)->id, -message - 2);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE}) << message;
        EXPECT_EQ(filemode, r.mode) << message;
        if (r.mode) {
            EXPECT_NE(t->child.get(), nullptr) << message;
            EXPECT_EQ(t->childkind, 3) << message;
            EXPECT_EQ(t->closeflag, 0) << message;
            continue;
        }
        tick();
        EXPECT_EQ(root.ended, std::vector<int>{r.result}) << message;
    }
}

TEST_F(TITLE, OtherCommandsRunTheCellEvent)
{
    gamedb.titlemenu.closed = SEVREF(0, 4);
    events.onstart = [](const SFAKEEVENTS::START &s) {
        if (s.box && s.ref == SEVREF(0, 1))
            s.box->cells.addcommand(5);
    };
    CTITLEDLG *t = open();
    tickwith(KEY_DECIDE);
    ASSERT_EQ(events.starts.size(), 2u);
    EXPECT_EQ(events.starts[1].ref, SEVREF(0, 4));
    EXPECT_EQ(t->closeflag, 0);
}

} // namespace

#include "tests/support/fixturegame.h"

namespace {

// The title menu of the demo game: its layout and events as the converter wrote them.
class TITLEGAME : public DIALOGTEST {
protected:
    void TearDown() override
    {
        dialogseams.filedialog = nullptr;
        DIALOGTEST::TearDown();
    }
};

TEST_F(TITLEGAME, DemoTitleMenu)
{
    FIXTUREGAME game;
    ASSERT_TRUE(game.convert()) << game.reporttext();
    ASSERT_TRUE(gamedb.titlemenu.opened.isset());
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) {
        if (s.box && s.ref == gamedb.titlemenu.opened)
            for (int n : {0, 1, 7})
                s.box->cells.addcommand(n);
    };
    events.install();
    settings.svfind = 0;
    dialogseams.filedialog = fakefiles;
    auto *t = adopt(root, new CTITLEDLG(&root), CHILD_TITLE);
    EXPECT_EQ(t->margin, gamedb.titlemenu.margin);
    EXPECT_EQ(t->linegap, int8_t(gamedb.titlemenu.linegap));
    EXPECT_EQ(t->frames, gamedb.titlemenu.frames);
    ASSERT_EQ(t->cells.count(), 3);
    EXPECT_STREQ(t->cells.at(2)->getname().c_str(), gamedb.sysmsgs.at(7)->getname().c_str());
    EXPECT_TRUE(t->cells.at(2)->getname().notempty());
    EXPECT_EQ(t->cells.at(t->cursorindex())->id, CMD_LOAD);
    // Continue: the save list on slot 0; taking it closes the menu with 1.
    tickwith(KEY_DECIDE);
    ASSERT_NE(t->child.get(), nullptr);
    EXPECT_EQ(t->child->childkind, 0);
    EXPECT_EQ(dynamic_cast<CSELECTBASE *>(t->child.get())->cursorindex(), 0);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{1});
    EXPECT_EQ(root.endedkind, std::vector<int>{CHILD_SAVECHOSEN});
    EXPECT_EQ(sounds().front(), gamedb.base.systemsounds[1]);
}

// The title menu stands 32 px in from the screen's top left, shows at most 12 rows and makes its
// columns at least 32 cells wide whatever its labels.
TEST_F(TITLE, WindowRowsAndColumnWidth)
{
    events.onstart = [](const SFAKEEVENTS::START &s) {
        if (s.box && s.ref == SEVREF(0, 1))
            for (int n = 0; n < 13; n++)
                s.box->cells.addtext("x", -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(n + 100));
    };
    CTITLEDLG *t = open();
    ASSERT_EQ(t->cells.count(), 13);
    EXPECT_EQ(t->rect.left, 32 - 8);
    EXPECT_EQ(t->rect.top, 32 - 8);
    EXPECT_EQ(t->visiblerows, 12);
    EXPECT_EQ(t->colwidth, 32);
    EXPECT_EQ(t->helpwrap, 64);
}

} // namespace
