// The text entry dialog: typing to the maximum, deleting, restoring, pages and confirming.
#include "runtime/dialogs/textinput.h"

#include "core/data/gamestate.h"
#include "dialogfixture.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "tests/support/fixturegame.h"

namespace {

// Three pages of characters: full-width, half-width and a short one.
const char *const inputtext = "アイウエオカキクケコサシスセソタチツテトナニヌネノ\n"
                              "abcdefghij\n"
                              "xyz\n"
                              "なまえ\nけってい\nもどる\nけす\nおわり\n";

class TEXTINPUT : public DIALOGTEST {
protected:
    explicit TEXTINPUT(const std::string &pages = inputtext) : game{{{"t_info/input.txt", pages}}} {}
    void SetUp() override
    {
        DIALOGTEST::SetUp();
        ASSERT_TRUE(game.convert()) << game.reporttext();
        gamedb.base.systemsounds[0] = SOUND_CURSOR;
        gamedb.base.systemsounds[1] = SOUND_DECIDE;
        gamedb.base.systemsounds[2] = SOUND_BUZZER;
        gamestate.reset();
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
    }
    void TearDown() override
    {
        root.deletechildren();
        gamestate.reset();
        DIALOGTEST::TearDown();
    }
    CINPUTDLG *open(const char *initial, int16_t maxlength, SINDEXARRAY pages = {}, int32_t start = 0,
                    uint8_t cancelable = 1)
    {
        return adopt(*owner, new CINPUTDLG(owner, "Name?", initial, pages, start, maxlength, cancelable), 13);
    }
    // Moves the cursor to a row and column and decides there.
    void choose(CINPUTDLG *d, int row, int column, bool first = true)
    {
        d->row = int16_t(row);
        d->column = int16_t(column);
        tickwith(KEY_DECIDE, first);
    }
    FIXTUREGAME game;
    CSLCDLGBASE *owner = nullptr;
};

TEST_F(TEXTINPUT, PagesAndGrid)
{
    CINPUTDLG *d = open("", 8);
    EXPECT_EQ(d->pagecount(), 3);
    EXPECT_EQ(d->rows, 2 + 5); // 25 characters take two rows
    EXPECT_EQ(d->columns, 23);
    const char *labels[] = {"なまえ", "けってい", "もどる", "けす", "おわり"};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(d->screen.texts[i], SSTR(labels[i])) << i;
    EXPECT_EQ(d->pagechar(0), SSTR("ア"));
    EXPECT_EQ(d->pagechar(24), SSTR("ノ"));
    EXPECT_EQ(d->pagechar(25), SSTR(""));
}

// Pages of 23, 24, 46 and 47 half-width characters, the last of each a "z".
std::string gridpages()
{
    std::string text;
    for (int n : {23, 24, 46, 47})
        text += std::string(size_t(n - 1), 'a') + "z\n";
    return text + "なまえ\nけってい\nもどる\nけす\nおわり\n";
}

class TEXTINPUTGRID : public TEXTINPUT {
protected:
    TEXTINPUTGRID() : TEXTINPUT(gridpages()) {}
};

// Each row of the grid holds 23 characters: a page of 23 takes one row, 24 and 46 two, 47 three,
// and the five command rows follow. The character of row r, column c is number c + 23 x r.
TEST_F(TEXTINPUTGRID, RowsOfTwentyThreeCharacters)
{
    struct ROW {
        int16_t page, rows, lastrow, lastcolumn;
    } rows[] = {{0, 1 + 5, 0, 22}, {1, 2 + 5, 1, 0}, {2, 2 + 5, 1, 22}, {3, 3 + 5, 2, 0}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.page);
        CINPUTDLG *d = open("", 8, SINDEXARRAY{r.page});
        EXPECT_EQ(d->rows, r.rows);
        choose(d, r.lastrow, r.lastcolumn);
        EXPECT_EQ(d->text, SSTR("z"));
        owner->deletechildren();
    }
}

TEST_F(TEXTINPUT, TypingToTheMaximumSoundsTheBuzzer)
{
    CINPUTDLG *d = open("", 4);
    choose(d, 0, 0);
    EXPECT_EQ(d->text, SSTR("ア"));
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    choose(d, 0, 1);
    EXPECT_EQ(d->text, SSTR("アイ")); // exactly 4 bytes: kept, with the buzzer
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    choose(d, 0, 2);
    EXPECT_EQ(d->text, SSTR("アイ"));
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
}

// The maximum length holds the initial text and every character typed: 0 or less keeps nothing,
// 1 one half-width character; a text that reaches it sounds the buzzer, one still under it the
// decide sound.
TEST_F(TEXTINPUT, MaximumLengthsAtAndAroundTheText)
{
    const struct {
        int16_t maxlength;
        const char *initial, *typed;
        int16_t sound;
    } rows[] = {
        {-3, "", "", SOUND_BUZZER},       {0, "", "", SOUND_BUZZER},          {1, "a", "a", SOUND_BUZZER},
        {2, "ab", "ab", SOUND_BUZZER},    {3, "abc", "abc", SOUND_BUZZER},    {4, "abc", "abcc", SOUND_BUZZER},
        {5, "abc", "abcc", SOUND_DECIDE},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.maxlength);
        CINPUTDLG *d = open("abc", r.maxlength, SINDEXARRAY{1});
        EXPECT_EQ(d->text, SSTR(r.initial));
        choose(d, 0, 2); // "c"
        EXPECT_EQ(d->text, SSTR(r.typed));
        EXPECT_EQ(sounds().back(), r.sound);
        owner->deletechildren();
    }
}

TEST_F(TEXTINPUT, DeleteRestoreAndTheCutInitialText)
{
    CINPUTDLG *d = open("ユウシャ", 6);
    EXPECT_EQ(d->text, SSTR("ユウシ"));
    tickwith(KEY_CANCEL);
    EXPECT_EQ(d->text, SSTR("ユウ"));
    EXPECT_EQ(sounds().back(), SOUND_CURSOR);
    choose(d, d->rows - 3, 0); // delete row
    EXPECT_EQ(d->text, SSTR("ユ"));
    choose(d, d->rows - 2, 0); // restore
    EXPECT_EQ(d->text, SSTR("ユウシ"));
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    d->text = "";
    tickwith(KEY_CANCEL);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
}

TEST_F(TEXTINPUT, NextPageWrapsAndSelectionsPickPages)
{
    CINPUTDLG *d = open("", 8, {}, 2);
    EXPECT_EQ(d->page, 2);
    tickwith(KEY_EXTRA1);
    EXPECT_EQ(d->page, 0);
    EXPECT_EQ(sounds().back(), SOUND_CURSOR);
    soundqueue.clear();
    choose(d, d->rows - 5, 0);
    EXPECT_EQ(d->page, 1);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    choose(d, 0, 1);
    EXPECT_EQ(d->text, SSTR("b"));
    owner->deletechildren();
    d = open("", 8, SINDEXARRAY{2, 7, 0});
    EXPECT_EQ(d->pagecount(), 3);
    EXPECT_EQ(d->screen.rows.getat(0), SSTR("xyz"));
    EXPECT_EQ(d->screen.rows.getat(1), SSTR(""));
    EXPECT_EQ(d->rows, 2 + 5);
}

TEST_F(TEXTINPUT, NoPagesOrANegativeStartPageStayInside)
{
    CINPUTDLG *d = open("", 8, SINDEXARRAY{}, -1);
    EXPECT_EQ(d->page, 2);
    owner->deletechildren();
    d = open("", 8, SINDEXARRAY{9});
    EXPECT_EQ(d->rows, 1 + 5);
    choose(d, 0, 0);
    EXPECT_EQ(d->text, SSTR(""));
    d->screen.rows.clear();
    tickwith(KEY_EXTRA1);
    EXPECT_EQ(d->page, 0);
    EXPECT_EQ(d->pagechar(0), SSTR(""));
}

TEST_F(TEXTINPUT, ConfirmStoresStringVariableZeroOnAFreshPress)
{
    CINPUTDLG *d = open("ミナ", 8);
    choose(d, d->rows - 4, 0, false); // a repeat does nothing
    EXPECT_EQ(owner->child.get(), d);
    choose(d, d->rows - 4, 0);
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    EXPECT_EQ(owner->childresult, 0);
    ASSERT_NE(gamestate.strings.at(0), nullptr);
    EXPECT_EQ(*gamestate.strings.at(0), SSTR("ミナ"));
}

// Next page is faded with one page only (not with two or three), quit when cancelling is not
// allowed; the three other labels never.
TEST_F(TEXTINPUT, FadedCommandLabels)
{
    struct ROW {
        SINDEXARRAY pages;
        uint8_t cancelable;
        bool faded[5];
    } rows[] = {
        {{}, 1, {false, false, false, false, false}},      {{}, 0, {false, false, false, false, true}},
        {SINDEXARRAY{1}, 1, {true, false, false, false, false}}, {SINDEXARRAY{1}, 0, {true, false, false, false, true}},
        {SINDEXARRAY{2, 0}, 1, {false, false, false, false, false}},
    };
    for (const ROW &r : rows) {
        CINPUTDLG *d = open("", 8, r.pages, 0, r.cancelable);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(d->labelfaded(i), r.faded[i]) << d->pagecount() << " pages, cancel " << int(r.cancelable)
                                                    << ", label " << i;
        owner->deletechildren();
    }
}

TEST_F(TEXTINPUT, QuitOnlyWhenCancelIsAllowed)
{
    CINPUTDLG *d = open("", 8, {}, 0, 0);
    choose(d, d->rows - 1, 0);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    EXPECT_EQ(owner->child.get(), d);
    d->cancelallowed = 1;
    soundqueue.clear();
    choose(d, d->rows - 1, 0, false); // a repeat of the key does nothing
    EXPECT_EQ(owner->child.get(), d);
    EXPECT_EQ(d->closeflag, 0);
    EXPECT_TRUE(sounds().empty());
    choose(d, d->rows - 1, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    EXPECT_EQ(owner->childresult, -1);
}

TEST_F(TEXTINPUT, TheEventSeamMakesTheDialog)
{
    installdialogs();
    ASSERT_NE(evworld.textinputdialog, nullptr);
    std::unique_ptr<CESSENCE> t = evworld.textinputdialog(owner, "Name?", "ab", SINDEXARRAY{}, 1, 4, 1);
    auto *d = dynamic_cast<CINPUTDLG *>(t.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text, SSTR("ab"));
    EXPECT_EQ(d->page, 1);
    evworld.textinputdialog = nullptr;
    evworld.numberdialog = nullptr;
    evworld.itemdialog = nullptr;
    dialogseams.skilllist = nullptr;
    dialogseams.slotlist = nullptr;
}

// The window: 23 cells of 16 px with the line gap of 4 between them, or the prompt's widest line
// when wider, plus both margins; high enough for the prompt's lines, the rows of 20 px and three
// margins less two line gaps; centred on the screen.
TEST_F(TEXTINPUT, WindowIsCentredAndHoldsTheGrid)
{
    const std::string wide(60, 'w'), widesecond = "ab\n" + wide, widefirst = wide + "\nab";
    struct ROW {
        const char *prompt;
        int32_t width; // of the contents
        int32_t lines; // of the prompt
    } rows[] = {
        {"Name?", 20 * 23 - 4, 1},
        {wide.c_str(), 8 * 60, 1},
        {widesecond.c_str(), 8 * 60, 2},
        {widefirst.c_str(), 8 * 60, 2},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.prompt);
        CINPUTDLG *d = adopt(*owner, new CINPUTDLG(owner, r.prompt, "", {}, 0, 8, 1), 13);
        ASSERT_EQ(d->rows, 7);
        EXPECT_EQ(d->linegap, 4);
        EXPECT_EQ(d->frames, 0);
        const int32_t m = d->margin, w = r.width + 2 * m;
        const int32_t h = (m + r.lines * (4 + 16) - 4) + 20 * 7 + 3 * m - 2 * 4;
        EXPECT_EQ(d->rect.left, (640 - w) / 2);
        EXPECT_EQ(d->rect.right - d->rect.left, w);
        EXPECT_EQ(d->rect.top, (480 - h) / 2);
        EXPECT_EQ(d->rect.bottom - d->rect.top, h);
        owner->deletechildren();
    }
}

// The text entry drawn by the headless renderer on grey windows, its pages and labels set by the
// test.
class TEXTINPUTFRAME : public FRAMETEST {
protected:
    static constexpr uint32_t WHITE = 0xFFFFFF, SHADOW = 0x002060, T3 = 0xFFFF00; // as read back
    void SetUp() override
    {
        FRAMETEST::SetUp();
        if (displayed)
            greywindows();
    }
};

// Above the window a box from its left, 2 x (margin + border + 8) above its top to 2 x border
// above it, 2 x margin + 8 per byte of the maximum length wide, with the text at margin from its
// corner (texts in t1 shadowed in colour 5); character m of the page at (x + 20 x (m mod 23), y + 20 x (m / 23)), the one under the
// cursor in colour 5 on a t3 cell of 8 x 16; label i at (x, y + margin + (rows + i - 5) x 20 - 4),
// the label of the cursor's row in colour 5 on t3.
TEST_F(TEXTINPUTFRAME, InputBoxCharactersAndLabels)
{
    auto *d = adopt(root, new CINPUTDLG(&root, "", "ab", {}, 0, 6, 1), 13);
    *d->screen.rows.atgrow(0) = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    *d->screen.rows.atgrow(1) = "z";
    const char *labels[] = {"L0", "L1", "L2", "L3", "L4"};
    for (int i = 0; i < 5; i++)
        d->screen.texts[i] = labels[i];
    d->rows = 2 + 5;
    d->winstyle.skin.border = 3;
    const SRECT &a = screenrect;
    d->rect = SRECT{a.left + 4, a.top + 60, a.left + 316, a.top + 236};
    d->row = 0;
    d->column = 2;
    tick();
    redraw();
    const int32_t m = d->margin, x = a.left + 4 + m, y = a.top + 60 + m;
    // The input box.
    const int32_t bl = a.left + 4, bt = a.top + 60 - 2 * (m + 3 + 8), br = bl + 2 * m + 8 * 6, bb = a.top + 60 - 6;
    EXPECT_EQ(framepixel(bl, bt), GREYBACK);
    EXPECT_EQ(framepixel(bl, bt - 1), 0u);
    EXPECT_EQ(framepixel(bl - 1, bt), 0u);
    EXPECT_EQ(framepixel(br - 1, bb - 1), GREYBACK);
    EXPECT_EQ(framepixel(br, bb - 1), 0u);
    EXPECT_EQ(framepixel(br - 1, bb), 0u);
    const auto text = colourdots(bl + m, bt + m, 24, 16, WHITE), textshadow = colourdots(bl + m, bt + m, 24, 16, SHADOW);
    const auto bshadow = colourdots(x + 20, y, 12, 16, SHADOW);
    const auto labelshadow = colourdots(x, y + m + 2 * 20 - 4, 24, 16, SHADOW);
    // Characters 1, 5 and 23 (the second row), and the cursor's 2.
    struct CELL {
        int index;
        const char *ch;
        std::vector<std::pair<int, int>> drawn;
    } cells[] = {{1, "B", {}}, {5, "F", {}}, {23, "X", {}}};
    for (CELL &c : cells)
        c.drawn = colourdots(x + 20 * (c.index % 23), y + 20 * (c.index / 23), 12, 16, WHITE);
    const int32_t cx = x + 40;
    const auto cursorch = colourdots(cx, y, 8, 16, SHADOW);
    EXPECT_EQ(countcolour(cx, y, 8, 16, T3) + int(cursorch.size()), 8 * 16);
    EXPECT_EQ(countcolour(cx - 1, y, 1, 16, T3), 0);
    EXPECT_EQ(countcolour(cx + 8, y, 1, 16, T3) + countcolour(cx, y + 16, 8, 1, T3), 0);
    std::vector<std::vector<std::pair<int, int>>> drawnlabels;
    for (int i = 0; i < 5; i++)
        drawnlabels.push_back(colourdots(x, y + m + (2 + i) * 20 - 4, 24, 16, WHITE));

    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, textdots("ab", 24, 0xFFFFFF, WHITE));
    // Shadowed in colour 5.
    EXPECT_EQ(textshadow, textdots("ab", 24, 0xFFFFFF, SHADOW, 0x602000));
    EXPECT_EQ(bshadow, textdots("B", 12, 0xFFFFFF, SHADOW, 0x602000));
    EXPECT_EQ(labelshadow, textdots("L0", 24, 0xFFFFFF, SHADOW, 0x602000));
    for (const CELL &c : cells) {
        EXPECT_FALSE(c.drawn.empty()) << c.index;
        EXPECT_EQ(c.drawn, textdots(c.ch, 12, 0xFFFFFF, WHITE)) << c.index;
    }
    EXPECT_FALSE(cursorch.empty());
    EXPECT_EQ(cursorch, textdots("C", 8, 0x602000, SHADOW));
    for (int i = 0; i < 5; i++) {
        EXPECT_FALSE(drawnlabels[size_t(i)].empty()) << i;
        EXPECT_EQ(drawnlabels[size_t(i)], textdots(labels[i], 24, 0xFFFFFF, WHITE)) << i;
    }

    // The cursor on the second command row: its label on t3, no character cell marked.
    d->row = 2 + 1;
    redraw();
    const int32_t ly = y + m + (2 + 1) * 20 - 4;
    const auto label = colourdots(x, ly, 16, 16, SHADOW);
    EXPECT_EQ(countcolour(x, ly, 16, 16, T3) + int(label.size()), 16 * 16);
    EXPECT_EQ(countcolour(x + 16, ly, 1, 16, T3) + countcolour(x, ly + 16, 16, 1, T3), 0);
    EXPECT_EQ(countcolour(cx, y, 8, 16, T3), 0);
    EXPECT_EQ(label, textdots("L1", 16, 0x602000, SHADOW));
}

// With one page the next-page label (0), and without cancelling the quit label (4), are drawn in
// the faded form of t1; the other labels in t1.
TEST_F(TEXTINPUTFRAME, FadedLabelsTakeTheFadedFirstColour)
{
    auto *d = adopt(root, new CINPUTDLG(&root, "", "", {}, 0, 6, 0), 13);
    ASSERT_EQ(d->pagecount(), 0);
    *d->screen.rows.atgrow(0) = "AB";
    const char *labels[] = {"L0", "L1", "L2", "L3", "L4"};
    for (int i = 0; i < 5; i++)
        d->screen.texts[i] = labels[i];
    d->rows = 1 + 5;
    const SRECT &a = screenrect;
    d->rect = SRECT{a.left + 4, a.top + 60, a.left + 316, a.top + 236};
    d->row = 0;
    d->column = 0;
    const uint32_t faded = d->winstyle.blendcolour(uint32_t(d->winstyle.head.colours[0]));
    ASSERT_NE(faded & 0xFFFFFF, uint32_t(d->winstyle.head.colours[0]) & 0xFFFFFF);
    // The faded colour as read back: a pixel of its "L" drawn alone.
    displaydevice()->clear(0xFF000000u, true);
    drawtext(40, 40, "L", int32_t(faded), -1, 8, 16, systemface, 1);
    uint32_t readback = 0;
    for (int32_t py = 40; py < 56 && !readback; py++)
        for (int32_t px = 40; px < 48 && !readback; px++)
            readback = framepixel(px, py);
    ASSERT_NE(readback, 0u);
    std::vector<std::vector<std::pair<int, int>>> want;
    for (int i = 0; i < 5; i++)
        want.push_back(i == 0 || i == 4 ? textdots(labels[i], 24, int32_t(faded), readback)
                                        : textdots(labels[i], 24, 0xFFFFFF, WHITE));
    tick();
    redraw();
    const int32_t m = d->margin, x = a.left + 4 + m, y = a.top + 60 + m;
    for (int i = 0; i < 5; i++) {
        const int32_t ly = y + m + (1 + i) * 20 - 4;
        EXPECT_FALSE(want[size_t(i)].empty()) << i;
        EXPECT_EQ(colourdots(x, ly, 24, 16, i == 0 || i == 4 ? readback : WHITE), want[size_t(i)]) << i;
    }
}

} // namespace
