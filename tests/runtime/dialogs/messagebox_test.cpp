// The message box: typewriter, pages, the close timer and the follow-up choice.
#include "dialogfixture.h"

#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/text/tagtext.h"

namespace {

class MESSAGEBOX : public DIALOGTEST {
protected:
    CMESSAGEBOX *open(const char *text, SMESSAGEOPTS o)
    {
        o.frames = 0;
        auto *box = new CMESSAGEBOX(&root, nullptr, nullptr, text, o);
        adopt(root, box, 9);
        return box;
    }
};

TEST_F(MESSAGEBOX, OneCharacterEverySpeedFactorSteps)
{
    SMESSAGEOPTS o;
    o.speedfactor = 2;
    CMESSAGEBOX *box = open("abcdef", o);
    std::vector<uint32_t> shown;
    for (int i = 0; i < 6; i++) {
        tick();
        shown.push_back(box->shown);
    }
    EXPECT_EQ(shown, (std::vector<uint32_t>{0, 1, 1, 2, 2, 3}));
}

// The page's layout flags: ruby from a line gap of 4 up; the end cursor only when the key closes
// the box and the style asks for it.
TEST_F(MESSAGEBOX, LayoutFlagsByLineGapAndCursorFlags)
{
    struct ROW {
        int linegap;
        int16_t closetime;
        uint8_t styleflags, boxflags;
        int want;
    } rows[] = {
        {0, -1, MSGSTYLE_WINDOW, MSGBOX_KEYCLOSES, 0},
        {3, -1, MSGSTYLE_WINDOW, MSGBOX_KEYCLOSES, 0},
        {4, -1, MSGSTYLE_WINDOW, MSGBOX_KEYCLOSES, TAG_RUBY},
        {5, -1, MSGSTYLE_WINDOW, MSGBOX_KEYCLOSES, TAG_RUBY},
        {4, -1, MSGSTYLE_WINDOW | MSGSTYLE_ENDCURSOR, MSGBOX_KEYCLOSES, TAG_RUBY | TAG_ENDCURSOR},
        {3, -1, MSGSTYLE_ENDCURSOR, MSGBOX_SKIP | MSGBOX_KEYCLOSES, TAG_ENDCURSOR},
        {3, 10, MSGSTYLE_ENDCURSOR, MSGBOX_SKIP, 0},
        {3, 10, MSGSTYLE_WINDOW, MSGBOX_KEYCLOSES, 0},
    };
    for (const ROW &r : rows) {
        SMESSAGEOPTS o;
        o.linegap = r.linegap;
        o.closetime = r.closetime;
        o.styleflags = r.styleflags;
        o.boxflags = r.boxflags;
        CMESSAGEBOX *box = open("abc", o);
        EXPECT_EQ(box->layoutflags(), r.want) << "gap " << r.linegap << ", style " << int(r.styleflags) << ", box "
                                              << int(r.boxflags);
        root.deletechildren();
    }
}

// Without a close timer (any negative close time) the key closes the box; a close time of 0 or
// more leaves the box flags as given.
TEST_F(MESSAGEBOX, KeyClosesOnlyWithoutACloseTimer)
{
    struct ROW {
        int16_t closetime;
        uint8_t want;
    } rows[] = {{-5, MSGBOX_SKIP | MSGBOX_KEYCLOSES}, {-1, MSGBOX_SKIP | MSGBOX_KEYCLOSES}, {0, MSGBOX_SKIP},
                {1, MSGBOX_SKIP}, {100, MSGBOX_SKIP}};
    for (const ROW &r : rows) {
        SMESSAGEOPTS o;
        o.closetime = r.closetime;
        o.boxflags = MSGBOX_SKIP;
        CMESSAGEBOX *box = open("abc", o);
        EXPECT_EQ(box->boxflags, r.want) << r.closetime;
        root.deletechildren();
    }
}

TEST_F(MESSAGEBOX, WindowIsTheTextArea)
{
    SMESSAGEOPTS o;
    o.x = 40;
    o.y = 300;
    o.margin = 8;
    o.linegap = 4;
    CMESSAGEBOX *box = open("abc\nde", o);
    EXPECT_EQ(box->columns, 3);
    EXPECT_EQ(box->linesperpage, 2);
    EXPECT_EQ(box->rect, (SRECT{40, 300, 64, 300 + 2 * 20 - 4}));
    EXPECT_EQ(box->shown, UINT32_MAX); // speed factor 0: all at once
}

TEST_F(MESSAGEBOX, KeyCompletesThePageThenCloses)
{
    SMESSAGEOPTS o;
    o.speedfactor = 10;
    o.boxflags = 3;
    CMESSAGEBOX *box = open("abc\ndef", o);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->shown, 6u);
    EXPECT_EQ(box->closeflag, 0);
    tick();
    EXPECT_EQ(box->closeflag, 0);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->closeflag, 1);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_DECIDE});
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

// The advance key by the box flags: while the page is typed it shows the rest of the page with
// bit 0 and does nothing else; once the page is shown it closes the box (result -1, the decide
// sound) with bit 1, which a box without a close timer gets of itself.
TEST_F(MESSAGEBOX, TheAdvanceKeyByTheBoxFlags)
{
    const struct {
        uint8_t boxflags;
        int16_t closetime;
        bool skips, closes;
    } rows[] = {{0, 50, false, false}, {1, 50, true, false}, {2, 50, false, true},
                {3, 50, true, true},   {0, -1, false, true}, {1, -1, true, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << int(r.boxflags) << ", close time " << r.closetime);
        root.deletechildren();
        soundqueue.clear();
        SMESSAGEOPTS o;
        o.speedfactor = 10;
        o.boxflags = r.boxflags;
        o.closetime = r.closetime;
        CMESSAGEBOX *box = open("abc", o);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(box->shown, r.skips ? 3u : 0u);
        EXPECT_EQ(box->closeflag, 0);
        EXPECT_TRUE(sounds().empty());
        box->shown = 3; // the page shown
        tickwith(KEY_DECIDE);
        EXPECT_EQ(box->closeflag, r.closes ? 1 : 0);
        EXPECT_EQ(sounds(), r.closes ? std::vector<int16_t>{SOUND_DECIDE} : std::vector<int16_t>{});
        if (r.closes) {
            tick();
            EXPECT_EQ(root.ended.back(), -1);
        }
    }
}

TEST_F(MESSAGEBOX, NoTimerMakesTheKeyClose)
{
    SMESSAGEOPTS o;
    o.boxflags = 0;
    o.closetime = -1;
    CMESSAGEBOX *box = open("x", o);
    EXPECT_EQ(box->boxflags, MSGBOX_KEYCLOSES);
}

TEST_F(MESSAGEBOX, CloseTimeZeroClosesOnceThePageIsShown)
{
    SMESSAGEOPTS o;
    o.speedfactor = 10;
    o.boxflags = 1;
    o.closetime = 0;
    CMESSAGEBOX *box = open("abc", o);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->shown, 3u);
    EXPECT_EQ(box->closeflag, 0);
    tick();
    EXPECT_EQ(box->closeflag, 1);
    EXPECT_TRUE(sounds().empty());
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

TEST_F(MESSAGEBOX, EachPageGetsAFreshTimer)
{
    SMESSAGEOPTS o;
    o.linesperpage = 1;
    o.closetime = 100;
    o.boxflags = 1;
    CMESSAGEBOX *box = open("first\nsecond", o);
    ticks(100);
    EXPECT_EQ(box->page, 0);
    EXPECT_EQ(box->closetimer, 0);
    tick(); // the timer at 0 turns the page
    EXPECT_EQ(box->page, 1);
    EXPECT_EQ(box->closetimer, 100);
    EXPECT_EQ(box->closeflag, 0);
    ticks(100);
    EXPECT_TRUE(root.ended.empty());
    tick();
    EXPECT_EQ(box->closeflag, 1);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

TEST_F(MESSAGEBOX, PageBreaksShowPageByPage)
{
    SMESSAGEOPTS o;
    o.linesperpage = 2;
    o.speedfactor = 1;
    CMESSAGEBOX *box = open("ab\ncd\nef", o);
    ticks(10);
    uint32_t held = box->shown;
    EXPECT_GE(held, 4u);
    ticks(10); // the page is full: typing waits for the key
    EXPECT_EQ(box->shown, held);
    EXPECT_EQ(box->page, 0);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->page, 1);
    ticks(5);
    EXPECT_EQ(box->shown, 6u);
}

// The page number is a byte: a text of 257 one-line pages turns its pages up to page 255, the
// 256th, and the next press closes the box there.
TEST_F(MESSAGEBOX, TheTwoHundredAndFiftySixthPageIsTheLast)
{
    std::string text = "x";
    for (int i = 1; i < 257; i++)
        text += "\nx";
    SMESSAGEOPTS o;
    o.columns = 1;
    o.linesperpage = 1;
    CMESSAGEBOX *box = open(text.c_str(), o);
    for (int i = 0; i < 255; i++)
        tickwith(KEY_DECIDE);
    ASSERT_EQ(box->page, 255);
    ASSERT_EQ(box->closeflag, 0);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->page, 255);
    EXPECT_EQ(box->closeflag, 1);
    EXPECT_EQ(box->result, -1);
}

class CHOICE : public MESSAGEBOX {
protected:
    CMESSAGEBOX *openchoice(int32_t y)
    {
        SMESSAGEOPTS o;
        o.x = 100;
        o.y = y;
        o.margin = 8;
        o.linegap = 4;
        o.choice = "yes\nno\nmaybe";
        CMESSAGEBOX *box = open("hello", o);
        tickwith(KEY_DECIDE);
        return box;
    }
};

TEST_F(CHOICE, OpensAboveTheWindowAndGivesTheLine)
{
    CMESSAGEBOX *box = openchoice(300);
    auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(box->closeflag, 0);
    EXPECT_EQ(choice->cells.count(), 3);
    EXPECT_EQ(choice->anchorx, 100);
    // 300 + 4 - 0 - 3 x 20 - 8 - 8
    EXPECT_EQ(choice->anchory, 228);
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{1});
}

TEST_F(CHOICE, GoesBelowWithoutRoomAbove)
{
    CMESSAGEBOX *box = openchoice(20);
    auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->anchory, box->rect.bottom + 8 + 8);
}

// A window skin with a border of 3 and a message box whose margin (10) is not the database's
// (6, line gap 5): the choice window stays clear of the message window's border and its own,
// above and below.
TEST_F(CHOICE, PlacedByTheBorderAndBothMargins)
{
    gamedb.base.margins[0] = 6;
    gamedb.base.margins[1] = 5;
    for (int32_t y : {300, 20}) {
        SCOPED_TRACE(y);
        root.deletechildren();
        SMESSAGEOPTS o;
        o.x = 100;
        o.y = y;
        o.margin = 10;
        o.linegap = 4;
        o.choice = "yes\nno\nmaybe";
        CMESSAGEBOX *box = open("hello", o);
        box->winstyle.skin.border = 3;
        tickwith(KEY_DECIDE);
        auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->anchorx, box->rect.left - 10 + 6);
        if (y == 300)
            EXPECT_EQ(choice->anchory, box->rect.top + 5 - 2 * 3 - 3 * (5 + 16) - 6 - 10);
        else
            EXPECT_EQ(choice->anchory, box->rect.bottom + 2 * 3 + 6 + 10);
    }
}

// Above while the choice window's own margin and border still reach the top of the game area,
// below from one pixel less. With border 3, margin 10, database margin 6 and line gap 5 and three
// lines, the choice origin above is window top - 80; its frame starts 10 + 3 higher.
TEST_F(CHOICE, GoesBelowFromOnePixelShortOfRoomAbove)
{
    gamedb.base.margins[0] = 6;
    gamedb.base.margins[1] = 5;
    struct {
        int32_t above;
        bool fits;
    } cases[] = {{92, false}, {93, true}, {94, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.above);
        root.deletechildren();
        SMESSAGEOPTS o;
        o.x = 100;
        o.y = screenrect.top + c.above;
        o.margin = 10;
        o.linegap = 4;
        o.choice = "yes\nno\nmaybe";
        CMESSAGEBOX *box = open("hello", o);
        box->winstyle.skin.border = 3;
        ASSERT_EQ(box->rect.top, o.y);
        tickwith(KEY_DECIDE);
        auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->anchory, c.fits ? box->rect.top - 80 : box->rect.bottom + 2 * 3 + 6 + 10);
    }
}

// The choice window takes the message box's margin, frames and window style and the database's
// line gap, one column of at most 16 rows at least 2 cells wide, help wrapped at 64, cancel
// allowed with -1, and keeps its lines over layouts.
TEST_F(CHOICE, TakesTheMessageBoxsMarginFramesAndStyle)
{
    gamedb.base.margins[0] = 6;
    gamedb.base.margins[1] = 5;
    SMESSAGEOPTS o;
    o.x = 100;
    o.y = 300;
    o.margin = 10;
    o.linegap = 4;
    o.frames = 3;
    o.choice = "yes\nno";
    auto *box = adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "hello", o), 9);
    box->winstyle.head.colours[0] = 0x123456;
    ticks(3); // the opening
    tickwith(KEY_DECIDE);
    auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->margin, 10);
    EXPECT_EQ(choice->linegap, 5);
    EXPECT_EQ(choice->frames, 3);
    EXPECT_EQ(choice->winstyle.head.colours[0], 0x123456);
    EXPECT_EQ(choice->maxrows, 16);
    EXPECT_EQ(choice->maxcolumns, 1);
    EXPECT_EQ(choice->mincolwidth, 2);
    EXPECT_EQ(choice->helpwrap, 64);
    EXPECT_EQ(choice->cancelallowed, 1);
    EXPECT_EQ(choice->cancelvalue, -1);
    EXPECT_EQ(choice->clearonrebuild, 0);
    EXPECT_FALSE(choice->help.notempty());
}

TEST_F(CHOICE, CancelGivesMinusOne)
{
    openchoice(300);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

TEST_F(CHOICE, StartsOnTheInitialChoice)
{
    SMESSAGEOPTS o;
    o.choice = "a\nb\nc";
    o.initialchoice = 2;
    CMESSAGEBOX *box = open("q", o);
    tickwith(KEY_DECIDE);
    auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->cursorindex(), 2);
}

// One choice per line of the text: a newline at the end closes the last line and adds no empty
// choice; the window above counts the lines that are there.
TEST_F(CHOICE, ANewlineAtTheEndAddsNoEmptyChoice)
{
    const struct {
        const char *text;
        int cells;
    } cases[] = {{"yes\nno\n", 2}, {"yes\nno", 2}, {"yes\n\nno\n", 3}, {"yes\n", 1}, {"\n", 1}};
    for (const auto &c : cases) {
        SMESSAGEOPTS o;
        o.x = 100;
        o.y = 300;
        o.margin = 8;
        o.linegap = 4;
        o.choice = c.text;
        CMESSAGEBOX *box = open("q", o);
        tickwith(KEY_DECIDE);
        auto *choice = dynamic_cast<CSELECTBOX *>(box->child.get());
        ASSERT_NE(choice, nullptr) << c.text;
        EXPECT_EQ(choice->cells.count(), c.cells) << c.text;
        // 300 + 4 - 0 - lines x 20 - 8 - 8
        EXPECT_EQ(choice->anchory, 288 - 20 * c.cells) << c.text;
        root.deletechildren();
    }
}

TEST_F(MESSAGEBOX, ShortFormIsCentredOverTheRectangle)
{
    auto *menu = new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0);
    adopt(root, menu, 10);
    openmessagebox(menu, "abcd\nef", SRECT{100, 100, 300, 200});
    auto *box = dynamic_cast<CMESSAGEBOX *>(menu->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.left, 200 - 16);
    EXPECT_EQ(box->rect.top, 150 - 36 / 2);
    EXPECT_EQ(box->shown, UINT32_MAX);
    EXPECT_EQ(box->closetimer, -1);
    EXPECT_EQ(box->boxflags, 3);
    EXPECT_EQ(box->styleflags, 3);
    // Open at once, with the database's margin and line gap.
    EXPECT_EQ(box->frames, 0);
    EXPECT_EQ(box->margin, gamedb.base.margins[0]);
    EXPECT_EQ(box->linegap, int8_t(gamedb.base.margins[1]));
    // Not over another child, and not for an empty text.
    openmessagebox(menu, "again", SRECT{0, 0, 10, 10});
    EXPECT_EQ(menu->child.get(), box);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(menu->child.get(), nullptr);
    openmessagebox(menu, "", SRECT{0, 0, 10, 10});
    EXPECT_EQ(menu->child.get(), nullptr);
}

// The full form's columns and lines: less than 1 takes the text's widest line and its line
// count, 1 and more stand as given.
TEST_F(MESSAGEBOX, ColumnsAndLinesBelowOneComeFromTheText)
{
    const struct {
        int16_t columns, lines, wantcolumns, wantlines;
    } rows[] = {
        {-1, -1, 3, 2}, {0, 0, 3, 2}, {1, 1, 1, 1}, {1, 0, 1, 2}, {0, 1, 3, 1}, {2, 0, 2, 2}, {0, 3, 3, 3},
        {5, 4, 5, 4},
    };
    for (const auto &r : rows) {
        SMESSAGEOPTS o;
        o.columns = r.columns;
        o.linesperpage = r.lines;
        CMESSAGEBOX *box = open("abc\nde", o);
        EXPECT_EQ(box->columns, r.wantcolumns) << r.columns << "/" << r.lines;
        EXPECT_EQ(box->linesperpage, r.wantlines) << r.columns << "/" << r.lines;
        root.deletechildren();
    }
}

// The short form's line limit cuts the text's line count only when positive and smaller; the
// window is centred over the rectangle by the lines kept.
TEST_F(MESSAGEBOX, ShortFormCutsItsLinesToAPositiveLimit)
{
    auto *menu = new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0);
    adopt(root, menu, 10);
    const struct {
        int16_t limit, lines;
    } rows[] = {{-1, 3}, {0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
    for (const auto &r : rows) {
        CMESSAGEBOX box(menu, "a\nbb\nccc", SRECT{100, 100, 300, 200}, r.limit, 0, -1, 0, 8, 4);
        EXPECT_EQ(box.linesperpage, r.lines) << r.limit;
        EXPECT_EQ(box.columns, 3) << r.limit;
        EXPECT_EQ(box.rect.left, 200 - 4 * 3) << r.limit;
        EXPECT_EQ(box.rect.top, 150 - (r.lines * 20 - 4) / 2) << r.limit;
    }
}

TEST_F(MESSAGEBOX, FaceStartsWithItsLoops)
{
    SMESSAGEOPTS o;
    o.face = 3;
    CMESSAGEBOX *box = open("hi", o);
    EXPECT_EQ(box->face.base, 3);
    EXPECT_EQ(box->face.loopcount, 64);
}

} // namespace

namespace {

TEST_F(MESSAGEBOX, EmptyTextClosesOnTheKey)
{
    SMESSAGEOPTS o;
    o.speedfactor = 3;
    CMESSAGEBOX *box = open("", o);
    EXPECT_EQ(box->rect.width(), 0);
    tick();
    EXPECT_EQ(box->closeflag, 0);
    tickwith(KEY_CANCEL);
    EXPECT_EQ(box->closeflag, 1);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

TEST_F(MESSAGEBOX, ExtraKeyAdvancesWhileHeld)
{
    SMESSAGEOPTS o;
    o.linesperpage = 1;
    CMESSAGEBOX *box = open("a\nb\nc", o);
    tickwith(KEY_EXTRA1, false);
    EXPECT_EQ(box->page, 1);
    tickwith(KEY_EXTRA1, false);
    EXPECT_EQ(box->page, 2);
    tickwith(KEY_EXTRA1, false);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

} // namespace

#include "runtime/text/msgtemplate.h"

namespace {

TEST_F(MESSAGEBOX, TemplateMessageIsFilledFirst)
{
    auto *menu = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), CHILD_DIALOG);
    MSGTEMPLATE t;
    t.text = "%[n] left";
    t.number = 12;
    openmessage(menu, t, SRECT{0, 0, 100, 100});
    auto *box = dynamic_cast<CMESSAGEBOX *>(menu->child.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, filltemplate(t));
    EXPECT_NE(box->text, SSTR("%[n] left"));
}

} // namespace

namespace {

TEST_F(MESSAGEBOX, SpeedTagSlowsTheTypewriter)
{
    SMESSAGEOPTS o;
    o.speedfactor = 2;
    // The layout stops before the tag until a character follows it, so the first character
    // still comes at speed 1.
    CMESSAGEBOX *box = open("%s2abcd", o);
    ticks(2);
    EXPECT_EQ(box->shown, 1u);
    ticks(7);
    EXPECT_EQ(box->shown, 1u);
    tick(); // then one every 2 x 4 steps
    EXPECT_EQ(box->shown, 2u);
    ticks(8);
    EXPECT_EQ(box->shown, 3u);
}

} // namespace
