// Selection lists and the select box: layout and paging, choosing, sounds, events, help text.
#include "dialogfixture.h"

#include "core/data/gamestate.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/host/winstyle.h"

namespace {

class SELECTBOX : public DIALOGTEST {
protected:
    CSELECTBOX *openlines(const char *lines, int count, SSELECTOPTS o = SSELECTOPTS())
    {
        o.clearonrebuild = 0;
        auto *box = new CSELECTBOX(&root, nullptr, nullptr, lines, count, o);
        adopt(root, box, 9);
        return box;
    }
    CSELECTBOX *openlist(const SSLCLIST &list, SSELECTOPTS o = SSELECTOPTS())
    {
        o.clearonrebuild = 0;
        auto *box = new CSELECTBOX(&root, nullptr, nullptr, list, o);
        adopt(root, box, 9);
        return box;
    }
};

TEST_F(SELECTBOX, SevenCellsInThreeRowsAndTwoColumnsMakeTwoPages)
{
    SSELECTOPTS o;
    o.maxrows = 3;
    o.maxcolumns = 2;
    CSELECTBOX *box = openlines("a\nb\nc\nd\ne\nf\ng", 7, o);
    EXPECT_EQ(box->visiblerows, 3);
    EXPECT_EQ(box->visiblecolumns, 2);
    EXPECT_EQ(box->rows, 3);
    EXPECT_EQ(box->columns, 4);
    EXPECT_EQ(box->pagecolumn(), 0);
    tickwith(KEY_RIGHT);
    tickwith(KEY_RIGHT);
    EXPECT_EQ(box->column, 2);
    EXPECT_EQ(box->pagecolumn(), 1);
    // Column 2 holds cell 6 (g) in its first row only.
    EXPECT_EQ(box->cursorindex(), 6);
    tickwith(KEY_RIGHT);
    tickwith(KEY_RIGHT);
    EXPECT_EQ(box->column, 0);
    EXPECT_EQ(box->pagecolumn(), 0);
}

// The grid by the number of cells and the limits: a maximum counts between 1 and the count, a
// minimum when positive, 0 keeps the defaults (16 rows and 1 column a page), and the columns
// fill whole pages.
TEST_F(SELECTBOX, GridByCellsAndLimits)
{
    struct ROW {
        int cells;
        int16_t maxrows, minrows, maxcolumns, mincolumns;
        int16_t visiblerows, visiblecolumns, columns;
    } rows[] = {
        {5, 0, 0, 0, 0, 5, 1, 1},   {16, 0, 0, 0, 0, 16, 1, 1}, {17, 0, 0, 0, 0, 16, 1, 2},
        {3, 3, 0, 0, 0, 3, 1, 1},   {3, 4, 0, 0, 0, 3, 1, 1},   {3, 2, 0, 0, 0, 2, 1, 2},
        {3, 1, 0, 0, 0, 1, 1, 3},   {2, 0, 4, 0, 0, 4, 1, 1},   {2, 0, 1, 0, 0, 2, 1, 1},
        {7, 3, 0, 2, 0, 3, 2, 4},   {7, 3, 0, 3, 0, 3, 3, 3},   {7, 3, 0, 4, 0, 3, 3, 3},
        {7, 3, 0, 1, 0, 3, 1, 3},   {7, 3, 0, 2, 3, 3, 3, 3},   {1, 3, 0, 0, 2, 1, 2, 2},
    };
    for (const ROW &r : rows) {
        std::string text;
        for (int i = 0; i < r.cells; i++)
            text += (i ? "\n" : "") + std::to_string(i);
        SSELECTOPTS o;
        o.maxrows = r.maxrows;
        o.minrows = r.minrows;
        o.maxcolumns = r.maxcolumns;
        o.mincolumns = r.mincolumns;
        root.deletechildren();
        CSELECTBOX *box = openlines(text.c_str(), r.cells, o);
        std::string row = std::to_string(r.cells) + " cells, rows " + std::to_string(r.maxrows) + "/" +
                          std::to_string(r.minrows) + ", columns " + std::to_string(r.maxcolumns) + "/" +
                          std::to_string(r.mincolumns);
        EXPECT_EQ(box->visiblerows, r.visiblerows) << row;
        EXPECT_EQ(box->rows, r.visiblerows) << row;
        EXPECT_EQ(box->visiblecolumns, r.visiblecolumns) << row;
        EXPECT_EQ(box->columns, r.columns) << row;
    }
}

// A new layout keeps a cursor inside the grid (any row and column of it, past the last cell
// too) and puts one outside it on row 0, column 0: seven cells in 3 rows and 4 columns.
TEST_F(SELECTBOX, LayoutKeepsACursorInsideTheGrid)
{
    SSELECTOPTS o;
    o.maxrows = 3;
    o.maxcolumns = 2;
    CSELECTBOX *box = openlines("a\nb\nc\nd\ne\nf\ng", 7, o);
    ASSERT_EQ(box->rows, 3);
    ASSERT_EQ(box->columns, 4);
    const struct {
        int16_t row, column, wantrow, wantcolumn;
    } rows[] = {
        {0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 2, 0}, {0, 1, 0, 1}, {1, 2, 1, 2}, {2, 3, 2, 3},
        {3, 0, 0, 0}, {0, 4, 0, 0}, {-1, 1, 0, 0}, {1, -1, 0, 0}, {3, 4, 0, 0},
    };
    for (const auto &r : rows) {
        box->row = r.row;
        box->column = r.column;
        box->layout();
        EXPECT_EQ(box->row, r.wantrow) << r.row << "," << r.column;
        EXPECT_EQ(box->column, r.wantcolumn) << r.row << "," << r.column;
    }
}

// The fields of a new cell, a new paged dialog and a select box made with no options given.
TEST_F(SELECTBOX, FieldDefaults)
{
    SSLCCELL cell;
    CSLCDLGBASE base(&root, nullptr, nullptr, 8, 4, 0);
    SSELECTOPTS o;
    CSELECTBOX box(&root, nullptr, nullptr, "a", 1, o);
    struct ROW {
        const char *field;
        int64_t value, want;
    } rows[] = {
        {"cell id", cell.id, -1},
        {"cell flags", cell.flags, 3},
        {"cell colour", cell.colour, -1},
        {"cell sound", cell.sound, -1},
        {"cell sub alignment", cell.subalign, 0},
        {"cell sub colour", cell.subcolour, -6},
        {"cell event kind", cell.event.kind, -1},
        {"cell event index", cell.event.index, -1},
        {"cell arguments", cell.event.args.count(), 0},
        {"cancel allowed", base.cancelallowed, 1},
        {"row", base.row, 0},
        {"rows", base.rows, 1},
        {"column", base.column, 0},
        {"columns", base.columns, 1},
        {"armed", base.armed, 0},
        {"visible rows", base.visiblerows, 16},
        {"visible columns", base.visiblecolumns, 1},
        {"minimum rows", base.minrows, 1},
        {"minimum columns", base.mincolumns, 1},
        {"maximum rows", base.maxrows, 16},
        {"maximum columns", base.maxcolumns, 1},
        {"always arrows", base.alwaysarrows, 0},
        {"marked cells", base.marked.count(), 0},
        {"box minimum rows", box.minrows, 1},
        {"box maximum rows", box.maxrows, 16},
        {"box minimum columns", box.mincolumns, 1},
        {"box maximum columns", box.maxcolumns, 1},
        {"minimum column width", box.mincolwidth, 2},
        {"maximum column width", box.maxcolwidth, -1},
        {"help wrap width", box.helpwrap, 64},
        {"help width", box.helpboxwidth, 0},
        {"help placement", box.placement, 0},
        {"highlight", box.highlight, 1},
        {"decide on disabled", box.decidedisabled, 0},
        {"clear on rebuild", box.clearonrebuild, 1},
        {"cancel value", box.cancelvalue, -1},
        {"box cancel allowed", box.cancelallowed, 1},
        {"build event", box.buildevent.isset(), 0},
        {"cell event", box.cellevent.isset(), 0},
    };
    for (const ROW &r : rows)
        EXPECT_EQ(r.value, r.want) << r.field;
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(box.caller[i], -1) << i;
}

TEST_F(SELECTBOX, DecidingACellWithoutAnEventClosesWithItsId)
{
    CSELECTBOX *box = openlines("one\ntwo\nthree", 3);
    tickwith(KEY_DOWN);
    tickwith(KEY_DOWN);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->closeflag, 1);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{2});
    EXPECT_EQ(sounds(), (std::vector<int16_t>{SOUND_CURSOR, SOUND_DECIDE}));
}

TEST_F(SELECTBOX, CellSoundsPlayAsSet)
{
    struct CASE {
        int16_t sound;
        std::vector<int16_t> queued;
    } cases[] = {{-1, {SOUND_DECIDE}}, {-2, {}}, {-3, {SOUND_DECIDE}}, {40, {40}}, {0, {0}}, {1, {1}}, {32767, {32767}}};
    for (const CASE &c : cases) {
        soundqueue.clear();
        SSLCLIST list;
        list.addtext("x", -1, nullptr, nullptr, 3, COLOUR_T1, 5, c.sound);
        openlist(list);
        tickwith(KEY_DECIDE);
        tick();
        EXPECT_EQ(sounds(), c.queued) << c.sound;
        EXPECT_EQ(root.ended.back(), 5);
    }
}

TEST_F(SELECTBOX, DisabledCellBuzzesOrGivesMinusOne)
{
    SSLCLIST list;
    list.addtext("off", -1, nullptr, nullptr, 2, COLOUR_T1, 4);
    CSELECTBOX *box = openlist(list);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(box->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    box->decidedisabled = 1;
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-1});
}

TEST_F(SELECTBOX, CancelGivesTheCancelValueOrBuzzes)
{
    SSELECTOPTS o;
    o.cancelallowed = 0;
    CSELECTBOX *box = openlines("a", 1, o);
    tickwith(KEY_CANCEL);
    EXPECT_EQ(box->closeflag, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_BUZZER});
    root.deletechildren();
    soundqueue.clear();
    o.cancelallowed = 1;
    o.cancelvalue = -7;
    openlines("a", 1, o);
    tickwith(KEY_CANCEL);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{-7});
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

TEST_F(SELECTBOX, CursorStartsOnTheCellWithTheGivenId)
{
    SSLCLIST list;
    for (int16_t id : {10, 11, 12, 13, 14})
        list.addtext("c", -1, nullptr, nullptr, 3, COLOUR_T1, id);
    SSELECTOPTS o;
    o.maxrows = 2;
    o.maxcolumns = 3;
    o.cursorid = 13;
    CSELECTBOX *box = openlist(list, o);
    EXPECT_EQ(box->column, 1);
    EXPECT_EQ(box->row, 1);
    o.cursorid = 99;
    CSELECTBOX *other = new CSELECTBOX(&root, nullptr, nullptr, list, o);
    EXPECT_EQ(other->cursorindex(), 0);
    delete other;
}

TEST_F(SELECTBOX, HelpTextIsTheCursorCellsText)
{
    SSLCLIST list;
    list.addtext("a", -1, "first help", nullptr, 3, COLOUR_T1, 0);
    list.addtext("b", -1, nullptr, nullptr, 3, COLOUR_T1, 1);
    CSELECTBOX *box = openlist(list);
    EXPECT_EQ(box->description, SSTR("first help"));
    tickwith(KEY_DOWN);
    EXPECT_FALSE(box->description.notempty());
}

TEST_F(SELECTBOX, LinesFillCellsAndMissingLinesAreEmpty)
{
    SSLCLIST list;
    list.setlines("a\nbb", 3);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(1)->getname(), SSTR("bb"));
    EXPECT_FALSE(list.at(2)->getname().notempty());
    EXPECT_EQ(list.at(2)->id, 2);
    EXPECT_EQ(list.at(0)->flags, 3);
    EXPECT_EQ(list.at(0)->sound, -1);
    EXPECT_EQ(list.at(0)->colour, -1);
    EXPECT_EQ(list.at(0)->id, 0);
    EXPECT_EQ(list.at(1)->id, 1);
    EXPECT_LT(list.at(0)->icon, 0);
    EXPECT_FALSE(list.at(0)->text.notempty());
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(SELECTBOX, NonPositiveLineCountIsLoggedAndTakenAsOne)
{
    SSLCLIST list;
    list.setlines("a\nb", 0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)->getname(), SSTR("a"));
    EXPECT_TRUE(reports.boxes.empty());
    EXPECT_NE(logtext().find("選択ダイアログ：最大項目数に非正の値が指定されました"), std::string::npos);
    // One line is a count of its own; every count of 0 or less is logged once.
    auto logged = [this] {
        std::string text = logtext();
        size_t n = 0;
        for (size_t at = text.find("最大項目数"); at != std::string::npos; at = text.find("最大項目数", at + 1))
            n++;
        return n;
    };
    for (int count : {1, 0, -1}) {
        size_t before = logged();
        list.setlines("a\nb", count);
        EXPECT_EQ(list.count(), 1) << count;
        EXPECT_EQ(logged(), before + (count <= 0 ? 1 : 0)) << count;
    }
}

TEST_F(SELECTBOX, CommandCellsComeFromSystemMessages)
{
    for (int i = 0; i < 8; i++) {
        SNMICEX m;
        m.names.add(("msg" + std::to_string(i)).c_str());
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i)) = m;
    }
    SSLCLIST list;
    SSLCCELL *cell = list.addcommand(7);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getname(), SSTR("msg7"));
    EXPECT_EQ(cell->id, -9);
    EXPECT_EQ(cell->colour, -3);
    EXPECT_EQ(cell->flags, 3);
    EXPECT_EQ(cell->sound, -1);
    EXPECT_EQ(cell->subcolour, -6);
    EXPECT_EQ(cell->subalign, 2);
}

TEST_F(SELECTBOX, ListCopiesKeepEveryCellField)
{
    SSLCLIST list;
    SNMICEX sub;
    sub.names.add("99G");
    SSLCCELL *cell = list.addtext("Buy", 4, "help", &sub, 1, 0x123456, 7, -2, -3, 2);
    cell->event = SEVREF(1, 2);
    SSLCLIST copy = list;
    ASSERT_EQ(copy.count(), 1);
    SBUFFER a, b;
    list.at(0)->write(a);
    copy.at(0)->write(b);
    ASSERT_EQ(a.len(), b.len());
    EXPECT_EQ(std::vector<uint8_t>(a.data(), a.data() + a.len()), std::vector<uint8_t>(b.data(), b.data() + b.len()));
}

TEST_F(SELECTBOX, CellWidthCountsIconSecondRecordAndGap)
{
    SSLCCELL cell;
    cell.settext("abcd", 3, nullptr, nullptr, 3, -1, 0, -1, -6, 0);
    EXPECT_EQ(cellwidth(cell), 4 + 2 + 2);
    cell.sub.names.add("12");
    EXPECT_EQ(cellwidth(cell), 4 + 2 + 2 + 1 + 2);
}

TEST_F(SELECTBOX, ColoursResolveThroughTheStyleAndGrey)
{
    SWINSTYLE style;
    for (int i = 0; i < 6; i++)
        style.head.colours[i] = 0x10 * (i + 1);
    style.head.colours[5] = 0;
    style.head.greyalpha = -128; // alpha 128
    SSLCCELL cell;
    // -1 .. -5: the style's text colours t1, t2, t3, tu, td.
    for (int c = -1; c >= -5; c--)
        EXPECT_EQ(resolvecellcolour(cell, c, style), 0x10 * -c) << c;
    EXPECT_EQ(resolvecellcolour(cell, -7, style), -7);
    cell.colour = -3;
    EXPECT_EQ(resolvecellcolour(cell, cell.colour, style), 0x30);
    EXPECT_EQ(resolvecellcolour(cell, -6, style), 0x30);
    cell.colour = 0x123456;
    EXPECT_EQ(resolvecellcolour(cell, -6, style), 0x123456);
    EXPECT_EQ(resolvecellcolour(cell, -4, style), 0x40);
    cell.colour = -6;
    EXPECT_EQ(resolvecellcolour(cell, -6, style), -6);
    cell.colour = 0xFFFFFF;
    cell.flags = 1;
    EXPECT_EQ(resolvecellcolour(cell, cell.colour, style), int32_t(style.blendcolour(0xFFFFFF)));
    EXPECT_NE(resolvecellcolour(cell, cell.colour, style), 0xFFFFFF);
}

TEST_F(SELECTBOX, CellEventKeepsTheBoxOpenAndRunsFromItsChain)
{
    SFAKEEVENTS ev;
    ev.eventsteps = 2;
    ev.install();
    SSLCLIST list;
    list.addtext("event", -1, nullptr, nullptr, 3, COLOUR_T1, 0)->event = SEVREF(0, 5);
    list.addtext("plain", -1, nullptr, nullptr, 3, COLOUR_T1, 1);
    SSELECTOPTS o;
    o.caller[0] = 3;
    o.caller[1] = 4;
    o.caller[2] = 5;
    o.caller[3] = 6;
    o.caller[4] = 7;
    CSELECTBOX *box = openlist(list, o);
    tickwith(KEY_DECIDE);
    ASSERT_EQ(ev.starts.size(), 1u);
    EXPECT_EQ(ev.starts[0].ref, SEVREF(0, 5));
    EXPECT_EQ(ev.starts[0].box, box);
    EXPECT_EQ(ev.starts[0].owner, box);
    EXPECT_EQ(ev.starts[0].character, 3);
    EXPECT_EQ(ev.starts[0].actor, 4);
    EXPECT_EQ(ev.starts[0].caller.member, 5);
    EXPECT_EQ(ev.starts[0].caller.fchara, 6);
    EXPECT_EQ(ev.starts[0].caller.battler, 7);
    EXPECT_TRUE(ev.starts[0].useselected);
    EXPECT_EQ(ev.starts[0].selected, 0); // the chosen cell's id
    EXPECT_EQ(box->closeflag, 0);
    EXPECT_EQ(ev.steps, 1); // the first step at once
    tickwith(KEY_DOWN);
    EXPECT_EQ(box->row, 0); // no key while the event runs
    tick();
    EXPECT_EQ(box->evchain, nullptr);
    tickwith(KEY_DOWN);
    EXPECT_EQ(box->row, 1);
    tickwith(KEY_DECIDE);
    tick();
    EXPECT_EQ(root.ended, std::vector<int>{1});
}

// A cell that starts an event sounds as one that closes the box: its own sound, none for -2,
// the decide sound for another negative one.
TEST_F(SELECTBOX, ACellStartingAnEventPlaysItsSound)
{
    SFAKEEVENTS ev;
    ev.install();
    const struct {
        int16_t sound;
        std::vector<int16_t> queued;
    } cases[] = {{-1, {SOUND_DECIDE}}, {-2, {}}, {-5, {SOUND_DECIDE}}, {0, {0}}, {40, {40}}};
    for (const auto &c : cases) {
        root.deletechildren();
        soundqueue.clear();
        SSLCLIST list;
        list.addtext("x", -1, nullptr, nullptr, 3, COLOUR_T1, 5, c.sound)->event = SEVREF(0, 5);
        CSELECTBOX *box = openlist(list);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(box->closeflag, 0) << c.sound;
        EXPECT_EQ(sounds(), c.queued) << c.sound;
    }
    EXPECT_EQ(ev.starts.size(), std::size(cases));
}

TEST_F(SELECTBOX, BoxCellEventServesCellsWithoutTheirOwn)
{
    SFAKEEVENTS ev;
    ev.install();
    SSELECTOPTS o;
    o.cellevent = SEVREF(1, 9);
    CSELECTBOX *box = openlines("a\nb", 2, o);
    tickwith(KEY_DECIDE);
    ASSERT_EQ(ev.starts.size(), 1u);
    EXPECT_EQ(ev.starts[0].ref, SEVREF(1, 9));
    EXPECT_EQ(box->closeflag, 0);
}

TEST_F(SELECTBOX, BuildEventFillsTheListOnEveryLayout)
{
    SFAKEEVENTS ev;
    ev.eventsteps = 3;
    ev.onstart = [](const SFAKEEVENTS::START &s) {
        ASSERT_NE(s.box, nullptr);
        s.box->cells.addtext("built", -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(s.box->cells.count()));
    };
    ev.install();
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, 1);
    o.clearonrebuild = 1;
    auto *box = new CSELECTBOX(&root, nullptr, nullptr, SSLCLIST(), o);
    adopt(root, box, 9);
    EXPECT_EQ(box->cells.count(), 1);
    EXPECT_EQ(ev.steps, 4); // stepped to its end inside the layout
    box->clearonrebuild = 0;
    tickwith(KEY_F7);
    EXPECT_EQ(box->cells.count(), 2);
    EXPECT_EQ(box->rows, 2);
}

TEST_F(SELECTBOX, BuildEventThatNeverEndsIsStopped)
{
    SFAKEEVENTS ev;
    ev.eventsteps = 1 << 30;
    ev.install();
    SSELECTOPTS o;
    o.buildevent = SEVREF(0, 1);
    CSELECTBOX box(&root, nullptr, nullptr, SSLCLIST(), o);
    EXPECT_EQ(box.cells.count(), 0);
    EXPECT_EQ(box.rows, 1);
    EXPECT_NE(logtext().find("選択ダイアログ"), std::string::npos);
}

TEST_F(SELECTBOX, WindowFollowsTheGrid)
{
    SSELECTOPTS o;
    o.anchorx = 100;
    o.anchory = 50;
    o.margin = 8;
    o.linegap = 4;
    o.mincolwidth = 10;
    CSELECTBOX *box = openlines("a\nb\nc", 3, o);
    EXPECT_EQ(box->colwidth, 10);
    // 1 column of 8 x 10 + 2 x 4 - 4; 3 rows of 16 + 4 - 4.
    EXPECT_EQ(box->rect, (SRECT{92, 42, 100 + 84 + 8, 50 + 56 + 8}));
}

// A help text wider than the columns widens them, shared out over the visible columns.
TEST_F(SELECTBOX, AWideHelpTextWidensTheColumns)
{
    SSELECTOPTS o;
    o.help = "ABCDEFGHIJKLMNOPQRSTU"; // 21 cells
    o.anchorx = 100;
    o.anchory = 50;
    o.margin = 8;
    o.linegap = 4;
    o.maxrows = 2;
    o.maxcolumns = 2;
    CSELECTBOX *box = openlines("a\nb\nc\nd", 4, o);
    EXPECT_EQ(box->colwidth, 10); // 2 x 3 cells < 21: 21 / 2
    // 2 columns of 8 x 10 + 2 x 4, less one gap; 2 rows; the help block is 8 + 16.
    EXPECT_EQ(box->rect, (SRECT{92, 42, 100 + 172 + 8, 50 + 36 + 8 + 24}));
}

// The column width: the minimum, raised to the widest cell (a label of 6 cells is 8 wide), then
// lowered to the maximum when that is 0 or more; a help text wider than the visible columns
// widens them again. The window is as wide as the columns or, where that is wider, as the help
// text (here with no line gap, 2 columns of 10 are 160 px against the help's 21 cells).
TEST_F(SELECTBOX, ColumnWidthFromTheCellsAndItsLimits)
{
    struct ROW {
        int16_t mincolwidth, maxcolwidth, maxcolumns;
        const char *help;
        int linegap;
        int16_t colwidth;
        int32_t contentwidth;
    } rows[] = {
        {2, -1, 1, "", 4, 8, 64 + 4},  {10, -1, 1, "", 4, 10, 80 + 4}, {2, 9, 1, "", 4, 8, 64 + 4},
        {2, 8, 1, "", 4, 8, 64 + 4},   {2, 7, 1, "", 4, 7, 56 + 4},    {2, 0, 1, "", 4, 0, 4},
        {12, 5, 1, "", 4, 5, 40 + 4},  {2, 5, 1, "ABCDEFGHIJKLMNOPQRSTU", 4, 21, 168 + 4},
        {2, 5, 2, "ABCDEFGHIJKLMNOPQRSTU", 0, 10, 8 * 21},
        {2, 5, 2, "ABCDEFGHIJKLMNOPQRSTU", 4, 10, 2 * (80 + 8) - 4},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << r.mincolwidth << "/" << r.maxcolwidth << " " << r.maxcolumns << " "
                                        << r.help << " " << r.linegap);
        SSELECTOPTS o;
        o.help = r.help;
        o.anchorx = 100;
        o.anchory = 50;
        o.margin = 8;
        o.linegap = r.linegap;
        o.maxrows = 1;
        o.maxcolumns = r.maxcolumns;
        o.mincolwidth = r.mincolwidth;
        o.maxcolwidth = r.maxcolwidth;
        root.deletechildren();
        CSELECTBOX *box = openlines("abcdef\nabc", 2, o);
        EXPECT_EQ(box->colwidth, r.colwidth);
        EXPECT_EQ(box->rect.right, 100 + r.contentwidth + 8);
    }
}

// Help wrap width and help width as given: a negative value takes the minimum column width
// times the maximum columns, 0 stays 0 (no wrapping, no right-aligning width).
TEST_F(SELECTBOX, HelpWrapAndWidthGivenOrFromTheColumns)
{
    struct ROW {
        int32_t given, want;
    } rows[] = {{-1, 3 * 2}, {-40, 3 * 2}, {0, 0}, {1, 1}, {40, 40}};
    for (const ROW &r : rows) {
        SSELECTOPTS o;
        o.mincolwidth = 3;
        o.maxcolumns = 2;
        o.helpwrap = r.given;
        o.helpwidth = r.given;
        root.deletechildren();
        CSELECTBOX *box = openlines("a\nb", 2, o);
        EXPECT_EQ(box->helpwrap, r.want) << r.given;
        EXPECT_EQ(box->helpboxwidth, r.want) << r.given;
    }
}

// F7 and F8 lay the box out again (its build event fills it once more) on a first press only;
// a held one, or another key, does not.
TEST_F(SELECTBOX, AFirstPressOfF7OrF8LaysTheBoxOutAgain)
{
    SFAKEEVENTS ev;
    ev.onstart = [](const SFAKEEVENTS::START &s) {
        ASSERT_NE(s.box, nullptr);
        s.box->cells.addtext("built", -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(s.box->cells.count()));
    };
    ev.install();
    const struct {
        int key;
        bool first;
        int cells;
    } rows[] = {{KEY_F7, true, 2}, {KEY_F8, true, 2}, {KEY_F7, false, 1}, {KEY_F8, false, 1}, {KEY_DOWN, true, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.key << (r.first ? " first" : " held"));
        SSELECTOPTS o;
        o.buildevent = SEVREF(0, 1);
        o.clearonrebuild = 1;
        root.deletechildren();
        auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, SSLCLIST(), o), 9);
        ASSERT_EQ(box->cells.count(), 1);
        box->clearonrebuild = 0;
        tickwith(r.key, r.first);
        EXPECT_EQ(box->cells.count(), r.cells);
    }
}

} // namespace

namespace {

class HELPWINDOW : public SELECTBOX {
protected:
    CSELECTBOX *boxat(int32_t y, uint8_t placement)
    {
        SSLCLIST list;
        list.addtext("a", -1, "help", nullptr, 3, COLOUR_T1, 0);
        SSELECTOPTS o;
        o.anchorx = 100;
        o.anchory = y;
        o.margin = 8;
        o.linegap = 4;
        CSELECTBOX *box = openlist(list, o);
        box->placement = placement;
        box->helpboxwidth = 10;
        return box;
    }
};

TEST_F(HELPWINDOW, BelowWhenItFitsAboveWhenAsked)
{
    CSELECTBOX *box = boxat(50, 0);
    SRECT below = box->helprect(0);
    EXPECT_EQ(below.left, box->rect.left + 8 - 8);
    EXPECT_EQ(below.top, box->rect.bottom + 8 - 8);
    EXPECT_EQ(below.height(), 16 + 16);
    box->placement = 2;
    SRECT above = box->helprect(0);
    EXPECT_EQ(above.bottom, box->rect.top);
    box->placement = 1;
    EXPECT_EQ(box->helprect(0).left, box->rect.right - 80 - 8 - 8);
}

// A window skin with a border of 3 and a box whose margin (10) is not the database's (8): the
// help window keeps twice the border from the box, above and below, and stands at the box's
// edge by its own margin.
TEST_F(HELPWINDOW, ClearOfTheBordersByTheBoxsOwnMargin)
{
    CSELECTBOX *box = boxat(50, 0);
    box->margin = 10;
    box->winstyle.skin.border = 3;
    SRECT below = box->helprect(0);
    EXPECT_EQ(below.left, box->rect.left);
    EXPECT_EQ(below.top, box->rect.bottom + 2 * 3);
    EXPECT_EQ(below.height(), 16 + 2 * 10);
    box->placement = 3;
    SRECT above = box->helprect(0);
    EXPECT_EQ(above.bottom, box->rect.top - 2 * 3);
    EXPECT_EQ(above.left, box->rect.right - 8 * 10 - 10 - 10);
}

// Below while the window fits down to the screen's last line, above from one pixel more; a box
// too tall for it below keeps it above while it fits there, up to the screen's first line, and
// below from one pixel less. One help line: a window of 16 px and two margins.
TEST_F(HELPWINDOW, BelowOrAboveByOnePixel)
{
    struct ROW {
        int32_t y;
        int16_t cells;
        int16_t border; // of the window skin: twice between box and window, once outside it
        bool below;
    } rows[] = {{424, 1, 0, true}, {425, 1, 0, false}, {40, 21, 0, false}, {39, 21, 0, true},
                {415, 1, 3, true}, {416, 1, 3, false}, {49, 20, 3, false}, {48, 20, 3, true}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << r.y << ", " << r.cells << " cells, border " << r.border);
        root.deletechildren();
        SSLCLIST list;
        for (int i = 0; i < r.cells; i++)
            list.addtext("a", -1, "help", nullptr, 3, COLOUR_T1, int16_t(i));
        SSELECTOPTS o;
        o.anchorx = 100;
        o.anchory = r.y;
        o.margin = 8;
        o.linegap = 4;
        o.maxrows = r.cells;
        CSELECTBOX *box = openlist(list, o);
        // The box: its rows and its margin (no title).
        ASSERT_EQ(box->rect.top, r.y - 8);
        ASSERT_EQ(box->rect.bottom, r.y + r.cells * 20 - 4 + 8);
        box->winstyle.skin.border = r.border;
        SRECT help = box->helprect(0);
        if (r.below)
            EXPECT_EQ(help.top, box->rect.bottom + 2 * r.border);
        else
            EXPECT_EQ(help.bottom, box->rect.top - 2 * r.border);
        EXPECT_EQ(help.height(), 16 + 2 * 8);
    }
}

TEST_F(HELPWINDOW, AboveWhenTheScreenEndsBelow)
{
    CSELECTBOX *box = boxat(440, 0);
    SRECT r = box->helprect(0);
    EXPECT_EQ(r.bottom, box->rect.top);
}

TEST_F(HELPWINDOW, PulledLeftAtTheRightEdge)
{
    SSLCLIST list;
    list.addtext("a", -1, "a rather long help line", nullptr, 3, COLOUR_T1, 0);
    SSELECTOPTS o;
    o.anchorx = 600;
    o.anchory = 50;
    o.margin = 8;
    CSELECTBOX *box = openlist(list, o);
    EXPECT_EQ(box->helprect(0).right, 640);
    // Its border, drawn outside the window, ends at the screen's edge too.
    box->winstyle.skin.border = 3;
    EXPECT_EQ(box->helprect(0).right, 640 - 3);
}

// A window that ends one pixel short of the screen's edge stays while its border still fits there
// and is pulled left by as much as the border needs from the first pixel it would not.
TEST_F(HELPWINDOW, PulledLeftOnlyWhenItsBorderWouldNotFit)
{
    CSELECTBOX *box = boxat(50, 0);
    const int32_t shift = 639 - box->helprect(0).right;
    box->rect.left += shift;
    box->rect.right += shift;
    ASSERT_EQ(box->helprect(0).right, 639);
    const struct {
        int16_t border;
        int32_t right;
    } rows[] = {{0, 639}, {1, 639}, {2, 638}, {3, 637}};
    for (const auto &r : rows) {
        box->winstyle.skin.border = r.border;
        EXPECT_EQ(box->helprect(0).right, r.right) << r.border;
    }
}

} // namespace

#include "runtime/script/evworld.h"

namespace {

TEST_F(SELECTBOX, EventsReadTheCursorCellsId)
{
    SSLCLIST list;
    list.addtext("on", -1, nullptr, nullptr, 3, COLOUR_T1, 7);
    list.addtext("off", -1, nullptr, nullptr, 2, COLOUR_T1, 8);
    CSELECTBOX *box = openlist(list);
    auto saved = evworld.selectboxcell;
    installdialogs();
    ASSERT_NE(evworld.selectboxcell, nullptr);
    EXPECT_EQ(evworld.selectboxcell(box), 7);
    box->row = 1;
    EXPECT_EQ(evworld.selectboxcell(box), -1);
    EXPECT_EQ(evworld.selectboxcell(nullptr), -1);
    evworld.selectboxcell = saved;
}

} // namespace
