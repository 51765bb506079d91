// The save list in a temporary folder: slot status, load, save, delete and swap.
#include "dialogfixture.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <algorithm>
#include <memory>
#include <string>

#include "core/data/gamestate.h"
#include "core/data/savestate.h"
#include "runtime/dialogs/filedialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/field/field.h"
#include "runtime/script/dialogseams.h"
#include "tests/support/tempfolder.h"

namespace {

class FILEDIALOG : public DIALOGTEST {
protected:
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        gamestate.reset();
        gamedb.systexts[0] = "yes";
        gamedb.systexts[1] = "no";
        gamedb.systexts[11] = "saved";
        field = std::make_unique<CFIELD>();
        field->grid = CMAP(10, 8, 1, 0);
        field->mapnumber = -1; // no record to load from a data file
        field->mapinfo.names.add("北の洞窟");
        gamestate.playtime = 4321;
    }
    void TearDown() override
    {
        root.deletechildren();
        field.reset();
        DIALOGTEST::TearDown();
    }
    CFILEDIALOG *open(char mode)
    {
        auto *d = new CFILEDIALOG(&root, field.get(), mode);
        d->frames = 0;
        adopt(root, d, CHILD_DIALOG);
        return d;
    }
    // A valid save in a slot, written by the field.
    void validslot(int slot) { ASSERT_TRUE(field->savegame(savefilename(slot).c_str())); }
    // Puts the cursor on a slot of the page shown.
    void cursorto(CFILEDIALOG *d, int slot)
    {
        d->row = int16_t(slot % 5);
        d->column = int16_t(slot / 5);
        d->refresh();
    }
    bool exists(const std::string &name) const
    {
        struct stat st;
        return stat(name.c_str(), &st) == 0;
    }
    TEMPFOLDER folder;
    std::unique_ptr<CFIELD> field;
};

TEST_F(FILEDIALOG, SlotStatusComesFromTheFiles)
{
    validslot(0);
    validslot(1);
    std::string old = folder.read("game01.dat");
    old[0] = 37; // another version
    folder.write("game01.dat", old);
    folder.write("game02.dat", "");
    folder.write("game03.dat", std::string("\x26\0", 2)); // cut short in the version
    CFILEDIALOG *d = open('L');
    EXPECT_EQ(d->summary(0).status, SSAVESLOT::VALID);
    EXPECT_STREQ(d->summary(0).head.location, "北の洞窟");
    EXPECT_EQ(d->summary(0).head.playtime, 4321u);
    EXPECT_EQ(d->summary(1).status, SSAVESLOT::OLDVERSION);
    EXPECT_EQ(d->summary(2).status, SSAVESLOT::NONE);
    EXPECT_EQ(d->summary(3).status, SSAVESLOT::NONE);
    EXPECT_EQ(d->summary(4).status, SSAVESLOT::NONE);
}

TEST_F(FILEDIALOG, OpensOnTheLastSlotAndPlacesTheWindow)
{
    settings.svfind = 37;
    CFILEDIALOG *d = open('L');
    EXPECT_EQ(d->column, 7);
    EXPECT_EQ(d->row, 2);
    EXPECT_EQ(d->cursorslot(), 37);
    EXPECT_EQ(d->rows, 5);
    EXPECT_EQ(d->columns, 20);
    EXPECT_EQ(d->margin, 12);
    EXPECT_EQ(d->rect.left, 320 - 256);
    EXPECT_EQ(d->rect.right, 320 + 256);
    EXPECT_EQ(d->rect.top, 32);
    EXPECT_EQ(d->rect.bottom, (12 + 48) * 5 + 24 + 48);
}

TEST_F(FILEDIALOG, LastSlotOutOfRangeCountsAsNone)
{
    for (int bad : {100, 500, -2, -1}) {
        settings.svfind = int16_t(bad);
        EXPECT_EQ(lastsaveslot(), -1) << bad;
        CFILEDIALOG *d = open('L');
        EXPECT_EQ(d->cursorslot(), 0) << bad;
        root.deletechildren();
    }
    // Every slot from 0 to 99 is a last slot, its cursor on row slot mod 5 of page slot / 5.
    const struct {
        int16_t slot, row, column;
    } rows[] = {{0, 0, 0}, {4, 4, 0}, {5, 0, 1}, {37, 2, 7}, {98, 3, 19}, {99, 4, 19}};
    for (const auto &r : rows) {
        settings.svfind = r.slot;
        EXPECT_EQ(lastsaveslot(), r.slot);
        CFILEDIALOG *d = open('L');
        EXPECT_EQ(d->row, r.row) << r.slot;
        EXPECT_EQ(d->column, r.column) << r.slot;
        EXPECT_EQ(d->cursorslot(), r.slot);
        root.deletechildren();
    }
}

// The last slot's lines in the second text colour, every other slot's in the first; with no
// last slot, slot 0 is no exception.
TEST_F(FILEDIALOG, LastSlotLinesInTheSecondTextColour)
{
    SWINSTYLE style;
    for (int i = 0; i < 6; i++)
        style.head.colours[i] = 0x100 + i;
    struct ROW {
        int16_t last;
        int number;
        int32_t want;
    } rows[] = {{0, 0, 0x101}, {0, 1, 0x100}, {7, 7, 0x101}, {7, 6, 0x100}, {7, 8, 0x100},
                {99, 99, 0x101}, {-1, 0, 0x100}, {-1, 99, 0x100}};
    for (const ROW &r : rows) {
        settings.svfind = r.last;
        EXPECT_EQ(saveslotcolour(style, r.number), r.want) << r.last << " " << r.number;
    }
}

TEST_F(FILEDIALOG, PagingRereadsTheSummaries)
{
    validslot(6);
    CFILEDIALOG *d = open('L');
    EXPECT_EQ(d->summary(1).status, SSAVESLOT::NONE);
    tickwith(KEY_RIGHT);
    EXPECT_EQ(d->shownpage(), 1);
    EXPECT_EQ(d->summary(1).status, SSAVESLOT::VALID);
    tickwith(KEY_LEFT);
    tickwith(KEY_LEFT); // wraps to the last page
    EXPECT_EQ(d->shownpage(), 19);
    EXPECT_EQ(d->summary(1).status, SSAVESLOT::NONE);
}

TEST_F(FILEDIALOG, LoadChoosesOnlyAValidSlot)
{
    validslot(2);
    folder.write("game01.dat", "");
    CFILEDIALOG *d = open('L');
    cursorto(d, 1);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    EXPECT_EQ(d->closeflag, 0);
    soundqueue.clear();
    cursorto(d, 2);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(settings.svfind, 2);
    EXPECT_EQ(root.ended, std::vector<int>{0});
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
}

TEST_F(FILEDIALOG, OlderVersionCannotBeLoaded)
{
    validslot(0);
    std::string old = folder.read("game00.dat");
    old[0] = 37;
    folder.write("game00.dat", old);
    open('L');
    tickwith(KEY_DECIDE);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    EXPECT_TRUE(root.ended.empty());
}

TEST_F(FILEDIALOG, CancelGivesMinusOne)
{
    settings.svfind = 4;
    open('D');
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
    EXPECT_EQ(settings.svfind, 4);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

TEST_F(FILEDIALOG, SaveWritesAFileTheReaderAccepts)
{
    CFILEDIALOG *d = open('S');
    cursorto(d, 7);
    tickwith(KEY_DECIDE);
    SSAVESTATE state;
    EXPECT_EQ(readsavefile("game07.dat", state), 1);
    EXPECT_EQ(settings.svfind, 7);
    EXPECT_EQ(d->summary(2).status, SSAVESLOT::VALID);
    ASSERT_NE(d->child, nullptr); // the saved message
    auto *box = dynamic_cast<CMESSAGEBOX *>(d->child.get());
    ASSERT_NE(box, nullptr);
    // Centred over the band from 64 x row + 32 to 64 x row + 80 below the window's top (row 2).
    EXPECT_EQ(box->rect.left, (d->rect.left + d->rect.right) / 2 - 4 * 5);
    EXPECT_EQ(box->rect.top, d->rect.top + 64 * 2 + 56 - 16 / 2);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    EXPECT_TRUE(reports.texts().empty());
}

TEST_F(FILEDIALOG, FailedSaveIsReportedKeepsTheFileAndStillBecomesTheLastSlot)
{
    validslot(3);
    std::string before = folder.read("game03.dat");
    settings.svfind = 9;
    gamestate.playtime = 99;
    CFILEDIALOG *d = open('S');
    cursorto(d, 3);
    // A file-size limit stands in for a full disk while the save is written.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {16, old.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    tickwith(KEY_DECIDE);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsignal);
    EXPECT_EQ(folder.read("game03.dat"), before);
    EXPECT_EQ(settings.svfind, 3); // chosen before the game is written
    EXPECT_EQ(d->child, nullptr); // no saved message
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_NE(reports.texts()[0].find("game03.dat"), std::string::npos);
    EXPECT_EQ(d->summary(3).status, SSAVESLOT::VALID);
}

TEST_F(FILEDIALOG, SaveWithoutAFieldIsRefused)
{
    auto *d = new CFILEDIALOG(&root, nullptr, 'S');
    adopt(root, d, CHILD_DIALOG);
    d->decide();
    EXPECT_FALSE(exists("game00.dat"));
    EXPECT_EQ(settings.svfind, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    EXPECT_EQ(reports.texts().size(), 1u);
}

TEST_F(FILEDIALOG, DeleteAsksFirst)
{
    validslot(1);
    CFILEDIALOG *d = open('D');
    cursorto(d, 1);
    d->decide();
    auto *ask = dynamic_cast<CSELECTBOX *>(d->child.get());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(d->childkind, CHILD_ASK);
    EXPECT_EQ(ask->cells.count(), 2);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    // The second line keeps the file.
    ask->close(1);
    ticks(3);
    EXPECT_EQ(d->child, nullptr);
    EXPECT_TRUE(exists("game01.dat"));
    // The first line deletes it.
    d->decide();
    ASSERT_NE(d->child, nullptr);
    static_cast<CDIALOG *>(d->child.get())->close(0);
    ticks(3);
    EXPECT_FALSE(exists("game01.dat"));
    EXPECT_EQ(d->summary(1).status, SSAVESLOT::NONE);
    EXPECT_EQ(d->closeflag, 0);
}

// The question before a deletion has system texts 0 and 1 as its lines, and stands 64 px into the
// window and 64 px a row plus 24 below its top: on row 3 here.
TEST_F(FILEDIALOG, TheDeleteQuestionStandsAtTheSlotsRow)
{
    validslot(3);
    CFILEDIALOG *d = open('D');
    cursorto(d, 3);
    d->decide();
    auto *ask = dynamic_cast<CSELECTBOX *>(d->child.get());
    ASSERT_NE(ask, nullptr);
    ASSERT_EQ(ask->cells.count(), 2);
    EXPECT_EQ(ask->cells.at(0)->getname(), SSTR("yes"));
    EXPECT_EQ(ask->cells.at(1)->getname(), SSTR("no"));
    EXPECT_EQ(ask->anchorx, d->rect.left + 64);
    EXPECT_EQ(ask->anchory, d->rect.top + 64 * 3 + 24);
}

TEST_F(FILEDIALOG, DeletingAnEmptySlotBuzzes)
{
    CFILEDIALOG *d = open('D');
    d->decide();
    EXPECT_EQ(d->child, nullptr);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

// A slot file that cannot be removed (here it turned into a folder with something in it while
// the question was open) is reported by name, and the slot is read again.
TEST_F(FILEDIALOG, AFileThatCannotBeDeletedIsReported)
{
    validslot(1);
    CFILEDIALOG *d = open('D');
    cursorto(d, 1);
    d->decide();
    ASSERT_NE(d->child, nullptr);
    ASSERT_EQ(::unlink("game01.dat"), 0);
    ASSERT_EQ(::mkdir("game01.dat", 0700), 0);
    folder.write("game01.dat/inside", "x");
    static_cast<CDIALOG *>(d->child.get())->close(0);
    ticks(3);
    EXPECT_TRUE(exists("game01.dat/inside"));
    EXPECT_EQ(reports.texts(), std::vector<std::string>{"game01.datを削除できませんでした。"});
    EXPECT_EQ(d->summary(1).status, SSAVESLOT::NONE);
}

TEST_F(FILEDIALOG, OtherModesRefuseEveryChoice)
{
    validslot(0);
    CFILEDIALOG *d = open('X');
    d->decide();
    EXPECT_TRUE(exists("game00.dat"));
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
}

// The title names the mode: system messages 1 to 4 for load, save, delete and swap, with their
// icons; another letter leaves the brackets empty.
TEST_F(FILEDIALOG, TitleByModeLetter)
{
    for (int n = 1; n <= 4; n++) {
        SNMICEX m;
        m.names.add(("mode" + std::to_string(n)).c_str());
        m.icon = int16_t(n == 2 ? 5 : 0x8000);
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(n)) = m;
    }
    struct ROW {
        char mode;
        const char *title;
    } rows[] = {{'L', "［mode1］"}, {'S', "［%o[5]mode2］"}, {'D', "［mode3］"}, {'M', "［mode4］"}, {'X', "［］"}};
    for (const ROW &r : rows) {
        root.deletechildren();
        EXPECT_STREQ(open(r.mode)->help.c_str(), r.title) << r.mode;
    }
}

class FILESWAP : public FILEDIALOG {
protected:
    // Marks slot m, then chooses slot s.
    CFILEDIALOG *swap(int m, int s)
    {
        CFILEDIALOG *d = open('M');
        cursorto(d, m);
        d->decide();
        EXPECT_EQ(d->marked.count(), 1);
        cursorto(d, s);
        d->decide();
        EXPECT_EQ(d->marked.count(), 0);
        return d;
    }
};

TEST_F(FILESWAP, ExchangesTwoFilesAndFollowsTheLastSlot)
{
    folder.write("game01.dat", "one");
    folder.write("game02.dat", "two");
    settings.svfind = 1;
    swap(1, 2);
    EXPECT_EQ(folder.read("game01.dat"), "two");
    EXPECT_EQ(folder.read("game02.dat"), "one");
    EXPECT_FALSE(exists("game101.dat"));
    EXPECT_EQ(settings.svfind, 2);
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_CURSOR, SOUND_DECIDE}));
    root.deletechildren();
    swap(2, 1);
    EXPECT_EQ(folder.read("game01.dat"), "one");
    EXPECT_EQ(settings.svfind, 1);
}

TEST_F(FILESWAP, MovesIntoAnEmptySlot)
{
    folder.write("game04.dat", "four");
    settings.svfind = 9;
    swap(4, 9);
    EXPECT_FALSE(exists("game04.dat"));
    EXPECT_EQ(folder.read("game09.dat"), "four");
    EXPECT_EQ(settings.svfind, 4);
}

TEST_F(FILESWAP, SlotWithItselfChangesNothing)
{
    folder.write("game05.dat", "five");
    settings.svfind = 5;
    swap(5, 5);
    EXPECT_EQ(folder.read("game05.dat"), "five");
    EXPECT_FALSE(exists("game105.dat"));
    EXPECT_EQ(settings.svfind, 5);
    EXPECT_TRUE(reports.texts().empty());
}

TEST_F(FILESWAP, EmptyMarkedSlotWarns)
{
    folder.write("game07.dat", "seven");
    swap(6, 7);
    EXPECT_EQ(folder.read("game07.dat"), "seven");
    EXPECT_FALSE(exists("game06.dat"));
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(reports.texts()[0], "game106.datが存在しているため、交換ができません");
    EXPECT_EQ(reports.reports[0].caption, "警告");
}

// An empty slot swapped with itself has nothing to move aside: the same warning as any empty mark.
TEST_F(FILESWAP, EmptySlotWithItselfWarns)
{
    swap(8, 8);
    EXPECT_FALSE(exists("game08.dat"));
    EXPECT_FALSE(exists("game108.dat"));
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(reports.texts()[0], "game108.datが存在しているため、交換ができません");
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_CURSOR, SOUND_DECIDE}));
}

TEST_F(FILESWAP, LeftoverHoldingFileIsNeverOverwritten)
{
    folder.write("game01.dat", "one");
    folder.write("game02.dat", "two");
    folder.write("game101.dat", "leftover");
    settings.svfind = 1;
    swap(1, 2);
    EXPECT_EQ(folder.read("game01.dat"), "one");
    EXPECT_EQ(folder.read("game02.dat"), "two");
    EXPECT_EQ(folder.read("game101.dat"), "leftover");
    EXPECT_EQ(settings.svfind, 1);
    ASSERT_EQ(reports.texts().size(), 1u);
    EXPECT_EQ(reports.texts()[0], "game101.datが存在しているため、交換ができません");
    EXPECT_EQ(reports.reports[0].caption, "警告");
}

TEST_F(FILEDIALOG, SeamOpensTheSaveList)
{
    ASSERT_EQ(SDIALOGSEAMS().filedialog, openfiledialog);
    auto made = openfiledialog(nullptr, 'D');
    auto *d = dynamic_cast<CFILEDIALOG *>(made.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mode, 'D');
}

// A slot's three lines: its number behind the base text; the leader, the level label and the
// level (left-aligned in 3); the play time (when the game shows it), the local date of the save
// and the place. A save that does not fit says so on the second line and has no third.
TEST_F(FILEDIALOG, SlotLinesShowLeaderLevelPlayTimeDateAndPlace)
{
    const char *tz = std::getenv("TZ");
    const std::string oldtz = tz ? tz : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    std::strcpy(gamedb.base.labels[0], "Slot");
    std::strcpy(gamedb.base.labels[1], "Lv");
    SSAVESLOT slot;
    slot.status = SSAVESLOT::VALID;
    std::strcpy(slot.head.leader, "Ann");
    std::strcpy(slot.head.location, "北の洞窟");
    slot.head.level = 5;
    slot.head.playtime = 100 * (3600 + 2 * 60 + 3); // 1 h 2 min 3 s in 10 ms steps
    slot.head.savedat = 1700000000;                 // 2023-11-14 22:13:20 UTC
    gamedb.base.playtimemode = 1;
    SSAVESLOTLINES l = saveslotlines(slot, 7);
    EXPECT_STREQ(l.lines[0].c_str(), "Slot07");
    EXPECT_STREQ(l.lines[1].c_str(), "Ann Lv5  ");
    EXPECT_STREQ(l.lines[2].c_str(), "001:02:03 2023/11/14 北の洞窟");
    gamedb.base.playtimemode = 0;
    EXPECT_STREQ(saveslotlines(slot, 7).lines[2].c_str(), "2023/11/14 北の洞窟");
    slot.status = SSAVESLOT::OLDVERSION;
    l = saveslotlines(slot, 12);
    EXPECT_STREQ(l.lines[0].c_str(), "Slot12");
    EXPECT_STREQ(l.lines[1].c_str(), "互換性の無いデータ");
    EXPECT_FALSE(l.lines[2].notempty());
    slot.status = SSAVESLOT::NONE;
    l = saveslotlines(slot, 0);
    EXPECT_FALSE(l.lines[1].notempty());
    EXPECT_FALSE(l.lines[2].notempty());
    if (tz)
        setenv("TZ", oldtz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(FILEDIALOG, DrawsWithoutAWindow)
{
    validslot(0);
    std::string old = folder.read("game00.dat");
    folder.write("game01.dat", std::string("\x25\0\0\0", 4) + old.substr(4));
    CFILEDIALOG *d = open('M');
    d->marked.add(0);
    d->drawcontents(d->rect.left + 12, d->rect.top + 12);
    SSAVESLOT empty;
    drawsaveslot(empty, SRECT{0, 0, 100, 48}, d->winstyle, 99);
}

// The save list drawn by the headless renderer, with cursor pictures the checks can find.
class FILEFRAME : public FRAMETEST {
protected:
    static constexpr uint32_t WHITE = 0xFFFFFF, GREEN = 0x00FF00, T3 = 0xFFFF00; // as read back
    void SetUp() override
    {
        FRAMETEST::SetUp();
        if (!displayed)
            return;
        findablecursors();
        std::strcpy(gamedb.base.labels[0], "Slot");
        std::strcpy(gamedb.base.labels[1], "Lv");
        settings.svfind = -1;
    }
    CFILEDIALOG *open(char mode)
    {
        auto *d = adopt(root, new CFILEDIALOG(&root, nullptr, mode), CHILD_DIALOG);
        d->frames = 0;
        tick();
        return d;
    }
};

// A slot's three lines start 16 px into its rectangle, one per 16 px: in t1, the last slot's in
// t2, shadowed in colour 5; the second line of a save that does not fit is faded.
TEST_F(FILEFRAME, SlotLinesAndTheirColours)
{
    SSAVESLOT slot;
    slot.status = SSAVESLOT::VALID;
    std::strcpy(slot.head.leader, "Ann");
    std::strcpy(slot.head.location, "Cave");
    slot.head.level = 5;
    slot.head.savedat = 1700000000;
    const SRECT r{screenrect.left + 20, screenrect.top + 30, screenrect.left + 300, screenrect.top + 78};
    struct ROW {
        uint8_t status;
        int16_t last;
        uint32_t colour; // of the lines as read back
        bool second;     // the second line in that colour
    } rows[] = {{SSAVESLOT::VALID, -1, WHITE, true},
                {SSAVESLOT::VALID, 7, GREEN, true},
                {SSAVESLOT::OLDVERSION, -1, WHITE, false}};
    for (const ROW &w : rows) {
        SCOPED_TRACE(int(w.status) * 100 + w.last);
        slot.status = w.status;
        settings.svfind = w.last;
        const SSAVESLOTLINES text = saveslotlines(slot, 7);
        displaydevice()->clear(0xFF000000u, true);
        drawsaveslot(slot, r, root.winstyle, 7);
        std::vector<std::vector<std::pair<int, int>>> drawn;
        for (int i = 0; i < 3; i++)
            drawn.push_back(colourdots(r.left + 16, r.top + 16 * i, 200, 16, w.colour));
        const auto shadow = colourdots(r.left + 16, r.top, 200, 16, 0x002060);
        const int32_t given = w.colour == GREEN ? 0x00FF00 : 0xFFFFFF;
        EXPECT_FALSE(drawn[0].empty());
        EXPECT_EQ(shadow, textdots(text.lines[0].c_str(), 200, given, 0x002060, 0x602000)); // in colour 5
        EXPECT_EQ(drawn[0], textdots(text.lines[0].c_str(), 200, given, w.colour));
        if (w.second)
            EXPECT_EQ(drawn[1], textdots(text.lines[1].c_str(), 200, given, w.colour));
        else
            EXPECT_TRUE(drawn[1].empty());
        EXPECT_EQ(drawn[2], textdots(text.lines[2].c_str(), 200, given, w.colour));
    }
    // Nothing but the number for an empty slot.
    slot.status = SSAVESLOT::NONE;
    settings.svfind = -1;
    displaydevice()->clear(0xFF000000u, true);
    drawsaveslot(slot, r, root.winstyle, 7);
    EXPECT_EQ(countcolour(r.left, r.top + 16, 280, 32, WHITE), 0);
}

// The rows of the page are 48 px high, margin apart, from the content's top left to the window's
// width less both margins; the cursor slot's row gets the t3 bars along its edges and the cursor
// 8 px into it; the marked slot a second cursor there, 4 px further right on the cursor slot.
TEST_F(FILEFRAME, RowsMarkAndCursors)
{
    CFILEDIALOG *d = open('M');
    const SRECT &a = screenrect;
    d->rect = SRECT{a.left + 4, a.top + 4, a.right - 4, a.bottom - 4};
    const int32_t m = d->margin, x = a.left + 4 + m, y = a.top + 4 + m + d->helpheight(), right = a.right - 4 - m;
    auto top = [&](int r) { return y + r * (m + 48); };
    // Each row's number line.
    for (int r = 0; r < 3; r++) {
        const std::string number = "Slot0" + std::to_string(r);
        redraw();
        const auto drawn = colourdots(x + 16, top(r), 64, 16, WHITE);
        EXPECT_FALSE(drawn.empty()) << r;
        EXPECT_EQ(drawn, textdots(number.c_str(), 64, 0xFFFFFF, WHITE)) << r;
    }
    d->row = 1;
    redraw();
    const int32_t t = top(1), b = top(1) + 48, mid = (t + b) / 2, midx = (x + right) / 2;
    for (int32_t px : {x, x + 1, right - 2, right - 1})
        EXPECT_EQ(framepixel(px, mid), T3) << px - x;
    for (int32_t px : {x - 1, x + 2, right - 3, right})
        EXPECT_NE(framepixel(px, mid), T3) << px - x;
    for (int32_t py : {t, t + 1, b - 2, b - 1})
        EXPECT_EQ(framepixel(midx, py), T3) << py - t;
    for (int32_t py : {t - 1, t + 2, b - 3, b})
        EXPECT_NE(framepixel(midx, py), T3) << py - t;
    EXPECT_EQ(colourcorner(CURSORCOLOUR), std::make_pair(x + 8, t + 8));
    EXPECT_EQ(countcolour(x, top(0), 40, 48, CURSORCOLOUR), 0);
    // Slot 0 marked: a cursor in its row too.
    d->marked.add(0);
    redraw();
    EXPECT_EQ(countcolour(x + 8, top(0) + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + 8, t + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + 12, t + 8, 4, 4, CURSORCOLOUR), 0);
    // The marked slot under the cursor: its second cursor 4 px right of the first.
    d->row = 0;
    redraw();
    EXPECT_EQ(countcolour(x + 8, top(0) + 8, 8, 4, CURSORCOLOUR), 32);
    EXPECT_EQ(countcolour(x + 16, top(0) + 8, 4, 4, CURSORCOLOUR), 0);
    EXPECT_EQ(countcolour(x, t, 40, 48, CURSORCOLOUR), 0);
}

} // namespace
