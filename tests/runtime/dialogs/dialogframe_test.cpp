// Frames of dialogs drawn by the headless renderer, compared with stored frames within a small
// tolerance per channel. OMRA_WRITE_GOLDEN=1 writes the stored frames anew.
#include "dialogfixture.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"
#include "platform/gldevice.h"
#include "platform/image.h"
#include "runtime/dialogs/campdialog.h"
#include "runtime/dialogs/itemmemdialog.h"
#include "runtime/dialogs/memchange.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/titledialog.h"
#include "runtime/host/names.h"
#include "runtime/host/picture.h"
#include "runtime/rules/conditions.h"
#include "runtime/host/scrpictures.h"
#include "runtime/host/winstyle.h"
#include "runtime/script/slclist.h"
#include "tests/support/pictures.h"

namespace {

class DIALOGFRAME : public FRAMETEST {
protected:
    // A held circle of radius 100 about the game area's centre: covered 90 px from it along each
    // axis, clear at 110.
    void expectcirclearoundcentre()
    {
        const SRECT &a = screenrect;
        const int32_t cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
        const struct {
            int dx, dy;
            bool covered;
        } rows[] = {
            {0, -90, true},   {0, 90, true},   {-90, 0, true},   {90, 0, true},
            {0, -110, false}, {0, 110, false}, {-110, 0, false}, {110, 0, false},
        };
        for (const auto &r : rows)
            EXPECT_EQ(drawnpixel(cx + r.dx, cy + r.dy) == 0xFF0000u, r.covered) << r.dx << " " << r.dy;
    }
    // A face of size x size (48 unless given): a red square in a green frame 8 px wide, its pivot
    // pivot px in from its top-left on each axis. Faces are drawn in direction 0: the picture has
    // 48 directions, 1 to 47 frames of no size, so that a face drawn in another shows nothing.
    void makeface(int size = 48, int pivot = 0)
    {
        std::vector<uint32_t> px(size_t(size * size), 0xFF00C000u);
        for (int y = 8; y < size - 8; y++)
            for (int x = 8; x < size - 8; x++)
                px[size_t(y * size + x)] = 0xFFE00000u;
        ASSERT_TRUE(omra::savepng("image/f/face.png", size, size, px.data(), true));
        SPICTURE face = oneframe({.width = size, .height = size, .pivotx = pivot, .pivoty = pivot, .file = "face.png"});
        face.directions = 48;
        face.frames.resize(48);
        piccategories[PIC_FACE].setpictures({face});
    }
};

TEST_F(DIALOGFRAME, TitleMenu)
{
    const char *names[8] = {"New game", "Continue", "", "", "", "", "", "Quit"};
    for (int i = 0; i < 8; i++) {
        SNMICEX m;
        m.names.add(names[i]);
        *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(i)) = m;
    }
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) {
        for (int n : {0, 1, 7})
            s.box->cells.addcommand(n);
    };
    events.install();
    gamedb.titlemenu.opened = SEVREF(0, 1);
    gamedb.titlemenu.margin = 8;
    gamedb.titlemenu.linegap = 4;
    gamedb.titlemenu.frames = 0;
    auto *title = new CTITLEDLG(&root);
    adopt(root, title, 6);
    tickwith(KEY_DOWN);
    expectframe("title.png");
}

// A message box 40 px in and dy down the game area, shown at once, its text 8 px in and its
// lines 4 + 16 px apart.
SMESSAGEOPTS messageopts(int32_t dy)
{
    SMESSAGEOPTS o;
    o.x = screenrect.left + 40;
    o.y = screenrect.top + dy;
    o.frames = 0;
    o.margin = 8;
    o.linegap = 4;
    return o;
}

TEST_F(DIALOGFRAME, MessageWithAFace)
{
    makeface();
    SMESSAGEOPTS o = messageopts(150);
    o.face = 0;
    adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "Hello there.\nA second line.", o), 9);
    tick();
    expectframe("message_face.png");
}

// The face shows once the window is fully open: not while it opens, nor while it closes.
TEST_F(DIALOGFRAME, MessageFaceOnlyOnceTheWindowIsOpen)
{
    makeface();
    SMESSAGEOPTS o = messageopts(150);
    o.face = 0;
    o.frames = 2;
    auto *box = adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "Hello there.", o), 9);
    auto face = [&] {
        redraw();
        return countcolour(o.x, o.y, 48, 48, 0x00C000) > 0;
    };
    EXPECT_FALSE(face()); // opening, step 0 of 2
    tick();
    EXPECT_FALSE(face()); // step 1
    tick();
    EXPECT_TRUE(face());
    tickwith(KEY_DECIDE);
    ASSERT_EQ(box->closeflag, 1);
    EXPECT_FALSE(face());
    tick();
    EXPECT_FALSE(face());
    tick();
    EXPECT_FALSE(face()); // the last step of the closing
}

// A face is any picture of the face category: with two faces, face 1 shows at the window's
// top-left as face 0 does.
TEST_F(DIALOGFRAME, MessageShowsAFaceOfAnyNumber)
{
    makeface();
    const SPICTURE face = piccategories[PIC_FACE].pictures.at(0);
    piccategories[PIC_FACE].setpictures({face, face});
    for (int16_t id : {1, 0}) {
        SCOPED_TRACE(id);
        root.deletechildren();
        SMESSAGEOPTS o = messageopts(150);
        o.face = id;
        adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "Hello there.", o), 9);
        tick();
        redraw();
        EXPECT_GT(countcolour(o.x, o.y, 48, 48, 0x00C000), 0);
        EXPECT_GT(countcolour(o.x, o.y, 48, 48, 0xE00000), 0);
    }
}

// Style flag 1 draws the message window, flag 2 shadows the text (in colour 5): each alone.
TEST_F(DIALOGFRAME, MessageStyleFlagsDrawTheWindowAndTheShadow)
{
    const uint32_t shadow = 0x002060; // colour 5 as read back
    struct ROW {
        uint8_t style;
        bool window, shadowed;
    } rows[] = {{0, false, false}, {MSGSTYLE_WINDOW, true, false}, {MSGSTYLE_SHADOW, false, true}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(int(r.style));
        root.deletechildren();
        SMESSAGEOPTS o = messageopts(100);
        o.columns = 10;
        o.linesperpage = 1;
        o.styleflags = r.style;
        adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "WWWW", o), 9);
        tick();
        EXPECT_EQ(drawnpixel(o.x - 4, o.y - 4) != 0, r.window);
        if (!r.window) {
            EXPECT_EQ(countcolour(o.x, o.y, 8 * 5, 18, shadow) > 0, r.shadowed);
        }
    }
}

TEST_F(DIALOGFRAME, MessageWindowFitsAShortLastPage)
{
    SMESSAGEOPTS o = messageopts(100);
    o.columns = 10;
    o.linesperpage = 3;
    auto *box = adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "one\ntwo\nthree\nfour", o), 9);
    auto lit = [&](int x, int y) { return drawnpixel(x, y) != 0; };
    tick();
    // Past the text of the second line, inside the three-line window.
    EXPECT_TRUE(lit(o.x + 30, o.y + 30));
    // The window holds the page's three lines, not the text's four.
    EXPECT_FALSE(lit(o.x + 4, o.y + 3 * 20 + 14));
    tickwith(KEY_DECIDE);
    ASSERT_EQ(box->page, 1);
    EXPECT_TRUE(lit(o.x + 4, o.y + 4));    // "four"
    EXPECT_FALSE(lit(o.x + 30, o.y + 30)); // one line high now
    EXPECT_FALSE(lit(o.x + 60, o.y + 4));  // and as wide as its text
}

// While the message is typed only the characters shown so far are drawn.
TEST_F(DIALOGFRAME, MessageDrawsOnlyTheCharactersTypedSoFar)
{
    SMESSAGEOPTS o = messageopts(100);
    o.columns = 10;
    o.linesperpage = 1;
    o.speedfactor = 2;
    auto *box = adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "WWWW", o), 9);
    ticks(5);
    ASSERT_GT(box->shown, 0u);
    ASSERT_LT(box->shown, 4u);
    redraw();
    const auto drawn = colourdots(o.x, o.y, 32, 16, 0xFFFFFF);
    EXPECT_EQ(drawn, textdots(std::string(box->shown, 'W').c_str(), 32, 0xFFFFFF, 0xFFFFFF));
}

// The message's lines follow its alignment: 1 from the text area's left, 0 centred on the widest
// line, -1 ending with it; the second line "WW" of "WWWW\nWW" starts 0, 8 or 16 px in.
TEST_F(DIALOGFRAME, MessageLinesFollowTheAlignment)
{
    const struct {
        int8_t alignment;
        int32_t shift;
    } rows[] = {{1, 0}, {0, 8}, {-1, 16}};
    for (const auto &r : rows) {
        SCOPED_TRACE(int(r.alignment));
        root.deletechildren();
        SMESSAGEOPTS o = messageopts(100);
        o.alignment = r.alignment;
        adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "WWWW\nWW", o), 9);
        tick();
        redraw();
        const auto first = colourdots(o.x, o.y, 32, 16, 0xFFFFFF);
        const auto second = colourdots(o.x + r.shift, o.y + 20, 16, 16, 0xFFFFFF);
        const int before = countcolour(o.x - 8, o.y + 20, 8 + r.shift, 16, 0xFFFFFF);
        const int after = countcolour(o.x + r.shift + 16, o.y + 20, 40, 16, 0xFFFFFF);
        EXPECT_FALSE(second.empty());
        EXPECT_EQ(first, textdots("WWWW", 32, 0xFFFFFF, 0xFFFFFF));
        EXPECT_EQ(second, textdots("WW", 16, 0xFFFFFF, 0xFFFFFF));
        EXPECT_EQ(before + after, 0);
    }
}

// The message wraps at its columns: "WWWWWW" in 3 columns is drawn as two lines of "WWW".
TEST_F(DIALOGFRAME, MessageWrapsAtItsColumns)
{
    SMESSAGEOPTS o = messageopts(100);
    o.columns = 3;
    o.linesperpage = 2;
    adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "WWWWWW", o), 9);
    tick();
    redraw();
    const auto first = colourdots(o.x, o.y, 48, 16, 0xFFFFFF), second = colourdots(o.x, o.y + 20, 48, 16, 0xFFFFFF);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, textdots("WWW", 48, 0xFFFFFF, 0xFFFFFF));
    EXPECT_EQ(second, first);
}

// The message window opens over its frames: while it opens it is drawn shorter and without its
// text, which shows once the window is open.
TEST_F(DIALOGFRAME, MessageWindowOpensOverItsFrames)
{
    SMESSAGEOPTS o = messageopts(100);
    o.columns = 10;
    o.linesperpage = 2;
    o.frames = 2;
    adopt(root, new CMESSAGEBOX(&root, nullptr, nullptr, "WWWW\nWWWW", o), 9);
    // The window: 2 lines of 16 px and a gap of 4 between them, a margin of 8 around; at step 1 of
    // 2 it has not reached its second line.
    auto text = [&] { return countcolour(o.x, o.y, 8 * 4, 36, 0xFFFFFF); };
    tick();
    redraw();
    EXPECT_NE(framepixel(o.x - 4, o.y), 0u);
    EXPECT_EQ(framepixel(o.x - 4, o.y + 30), 0u);
    EXPECT_EQ(text(), 0);
    tick();
    redraw();
    EXPECT_NE(framepixel(o.x - 4, o.y + 30), 0u);
    EXPECT_GT(text(), 0);
}

} // namespace

namespace {

// A cell with an icon draws the icon and its label 16 pixels to the right, the label cut to the
// cells the icon leaves.
TEST_F(DIALOGFRAME, CellDrawsItsIconBeforeItsLabel)
{
    std::vector<uint32_t> px(16 * 16, 0xFF20C040u);
    ASSERT_TRUE(omra::savepng("image/f/icon.png", 16, 16, px.data(), true));
    piccategories[PIC_ICON].setpictures({oneframe({.width = 16, .height = 16, .file = "icon.png"})});
    SSLCCELL cell;
    cell.settext("abcd", 0, nullptr, nullptr, 3, -1, 0, -1, -6, 0);
    const int x = screenrect.left + 10, y = screenrect.top + 10;
    drawcell(cell, x, y, 4, false, root.winstyle);
    EXPECT_EQ(countcolour(x, y, 16, 16, 0x20C040), 256);
    EXPECT_GT(countcolour(x + 16, y, 8, 16, 0xFFFFFF), 3);
    EXPECT_GT(countcolour(x + 24, y, 8, 16, 0xFFFFFF), 3);
    EXPECT_EQ(countcolour(x + 32, y, 24, 16, 0xFFFFFF), 0);
    // A second record of one cell in t3 takes its cell and the one before it from the label:
    // after the label, or at the cell's right end with sub alignment 2.
    SNMICEX sub;
    sub.names.add("Z");
    const struct {
        const char *label;
        int width;
        uint8_t subalign;
        int labelcells; // of the label as drawn
        int subx;       // where the second record starts, from x
    } rows[] = {{"abcd", 6, 0, 2, 40}, {"ab", 8, 2, 2, 56}, {"ab", 8, 0, 2, 40}};
    int row = 0;
    for (const auto &r : rows) {
        const int ry = y + 20 * ++row;
        SSLCCELL c;
        c.settext(r.label, 0, nullptr, &sub, 3, -1, 0, -1, -3, r.subalign);
        drawcell(c, x, ry, r.width, false, root.winstyle);
        SCOPED_TRACE(r.label + std::string(" ") + std::to_string(r.width) + " " + std::to_string(r.subalign));
        EXPECT_EQ(countcolour(x, ry, 16, 16, 0x20C040), 256);
        for (int k = 0; k < r.labelcells; k++)
            EXPECT_GT(countcolour(x + 16 + 8 * k, ry, 8, 16, 0xFFFFFF), 3) << k;
        EXPECT_EQ(countcolour(x + 16 + 8 * r.labelcells, ry, 64, 16, 0xFFFFFF), 0);
        EXPECT_GT(countcolour(x + r.subx, ry, 8, 16, 0xFFFF00), 3);
        EXPECT_EQ(countcolour(x, ry, r.subx, 16, 0xFFFF00), 0);
        // Exactly where the record drawn by itself at that place stands.
        drawname(sub, x + r.subx, ry + 100, root.winstyle.head.colours[2], root.winstyle.head.colours[5]);
        EXPECT_EQ(framearea(x + r.subx - 8, ry, 24, 16), framearea(x + r.subx - 8, ry + 100, 24, 16));
    }
}

// A cell of width 0 has no room for its label; a negative width cuts nothing; a width of two
// cells shows two.
TEST_F(DIALOGFRAME, CellLabelCutToItsWidth)
{
    SSLCCELL cell;
    cell.settext("abcd", -1, nullptr, nullptr, 3, -1, 0, -1, -6, 0);
    const int x = screenrect.left + 10, y = screenrect.top + 10;
    const struct {
        int width, cells;
    } rows[] = {{0, 0}, {-1, 4}, {2, 2}, {1, 1}};
    int row = 0;
    for (const auto &r : rows) {
        const int ry = y + 20 * row++;
        drawcell(cell, x, ry, r.width, false, root.winstyle);
        SCOPED_TRACE(r.width);
        for (int k = 0; k < r.cells; k++)
            EXPECT_GT(countcolour(x + 8 * k, ry, 8, 16, 0xFFFFFF), 3) << k;
        EXPECT_EQ(countcolour(x + 8 * r.cells, ry, 64, 16, 0xFFFFFF), 0);
    }
}

// The cursor cell's bar: the style's t3 at half alpha over the cell's width and one line.
TEST_F(DIALOGFRAME, HighlightBarOfACell)
{
    displaydevice()->clear(0xFF000000u, true);
    SSLCCELL cell;
    cell.settext("", -1, nullptr, nullptr, 3, -1, 0, -1, -6, 0);
    const SRECT &a = screenrect;
    const int x = a.left + 10, y = a.top + 10;
    drawcell(cell, x, y, 3, true, root.winstyle);
    auto at = framepixel;
    EXPECT_EQ(at(x, y), 0x808000u); // t3 0x00FFFF is yellow, at alpha 128 over black
    EXPECT_EQ(at(x + 23, y + 15), 0x808000u);
    EXPECT_EQ(at(x + 24, y + 5), 0u);
    EXPECT_EQ(at(x + 5, y + 16), 0u);
    EXPECT_EQ(at(x - 1, y + 5), 0u);
    EXPECT_EQ(at(x + 5, y - 1), 0u);
    // Not the cursor cell: no bar.
    displaydevice()->clear(0xFF000000u, true);
    drawcell(cell, x, y, 3, false, root.winstyle);
    EXPECT_EQ(at(x + 5, y + 5), 0u);
}

TEST_F(DIALOGFRAME, MarkBarsInsideTheRectangleAndCross)
{
    const SRECT &a = screenrect;
    SRECT r{a.left + 10, a.top + 10, a.left + 50, a.top + 30};
    markrect(r, false, root.winstyle);
    auto at = framepixel;
    EXPECT_EQ(at(r.left, r.top), 0xFFFF00u); // t3 0x00FFFF is yellow
    EXPECT_EQ(at(r.left + 5, r.top + 1), 0xFFFF00u); // the top bar alone, at full alpha
    EXPECT_EQ(at(r.left + 1, r.top + 5), 0xFFFF00u);
    EXPECT_EQ(at(r.right - 2, r.top + 5), 0xFFFF00u);
    EXPECT_EQ(at(r.left + 5, r.bottom - 1), 0xFFFF00u);
    EXPECT_EQ(at(r.left + 2, r.top + 5), 0u);
    EXPECT_EQ(at(r.right, r.top + 5), 0u);
    displaydevice()->clear(0xFF000000u, true);
    markrect(SRECT{r.left, r.top, r.left + 20, r.top + 20}, true, root.winstyle);
    EXPECT_EQ(at(r.left + 10, r.top + 10), 0xFFFFFFu);
    EXPECT_EQ(at(r.left + 10, r.top + 3), 0u);
}

// Each bar of a mark is two pixels thick, laid along its own edge inside the rectangle: the two
// rows or columns at that edge are lit, the one after them and the one outside are not.
TEST_F(DIALOGFRAME, MarkBarsAreTwoPixelsThickAtEachEdge)
{
    displaydevice()->clear(0xFF000000u, true);
    const SRECT &a = screenrect;
    const SRECT r{a.left + 10, a.top + 10, a.left + 50, a.top + 40};
    markrect(r, false, root.winstyle);
    const uint32_t bar = 0xFFFF00u; // t3 0x00FFFF is yellow
    const int mx = r.left + 20, my = r.top + 15; // away from the crossing bars
    const struct {
        const char *edge;
        int x, y;
        uint32_t colour;
    } rows[] = {
        {"top", mx, r.top - 1, 0},       {"top", mx, r.top, bar},          {"top", mx, r.top + 1, bar},
        {"top", mx, r.top + 2, 0},       {"bottom", mx, r.bottom, 0},      {"bottom", mx, r.bottom - 1, bar},
        {"bottom", mx, r.bottom - 2, bar}, {"bottom", mx, r.bottom - 3, 0}, {"left", r.left - 1, my, 0},
        {"left", r.left, my, bar},       {"left", r.left + 1, my, bar},    {"left", r.left + 2, my, 0},
        {"right", r.right, my, 0},       {"right", r.right - 1, my, bar},  {"right", r.right - 2, my, bar},
        {"right", r.right - 3, my, 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(framepixel(row.x, row.y), row.colour) << row.edge << " " << row.x - r.left << "," << row.y - r.top;
}

} // namespace

namespace {

// A scene above the dialogs, for its dialog-redraw flag.
class CSCENE : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

TEST_F(DIALOGFRAME, ParentWindowUnderAChildFollowsTheSettingAndTheScene)
{
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *menu = adopt(*scene, new CSLCDLGBASE(scene, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
    menu->rect = SRECT{a.left + 10, a.top + 10, a.left + 60, a.top + 40};
    auto *sub = adopt(*menu, new CSLCDLGBASE(menu, nullptr, nullptr, 8, 4, 0), CHILD_DIALOG);
    sub->rect = SRECT{a.left + 100, a.top + 10, a.left + 150, a.top + 40};
    auto drawn = [&](int x, int y) { return drawnpixel(x, y) != 0; };
    EXPECT_TRUE(drawn(a.left + 20, a.top + 20));
    EXPECT_TRUE(drawn(a.left + 120, a.top + 20));
    scene->view.redrawdialogs = 0;
    EXPECT_FALSE(drawn(a.left + 20, a.top + 20));
    EXPECT_TRUE(drawn(a.left + 120, a.top + 20));
    scene->view.redrawdialogs = 1;
    settings.redrawparent = 0;
    EXPECT_FALSE(drawn(a.left + 20, a.top + 20));
    // Without a child the window is always drawn.
    menu->deletechildren();
    EXPECT_TRUE(drawn(a.left + 20, a.top + 20));
}

TEST_F(DIALOGFRAME, OwnTransitionCoversTheScreenOverTheWindowAndUnderAChild)
{
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *menu = adopt(*scene, new CSLCDLGBASE(scene, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
    menu->rect = SRECT{a.left + 10, a.top + 10, a.left + 60, a.top + 40};
    // A held fixed veil in red at full strength, as a menu's event leaves it.
    menu->setfade(6, 0x0000FF, 255, 10 << 16, FADE_HELD);
    EXPECT_EQ(drawnpixel(a.left + 200, a.top + 200), 0xFF0000u);
    EXPECT_EQ(drawnpixel(a.left + 20, a.top + 20), 0xFF0000u); // over its own window
    auto *sub = adopt(*menu, new CSLCDLGBASE(menu, nullptr, nullptr, 8, 4, 0), CHILD_DIALOG);
    sub->rect = SRECT{a.left + 100, a.top + 10, a.left + 150, a.top + 40};
    scene->view.redrawdialogs = 0; // the window itself is not drawn under the child
    EXPECT_EQ(drawnpixel(a.left + 200, a.top + 200), 0xFF0000u);
    EXPECT_NE(drawnpixel(a.left + 120, a.top + 20), 0xFF0000u); // the child stands over it
}

// A dialog's own transition is centred on the game area: a held circle at half strength over a
// plain select dialog reaches 90 px from the area's centre either way and not 110 (half of half
// the diagonal of 320 x 240 is 100).
TEST_F(DIALOGFRAME, OwnCircleLiesAboutTheAreasCentre)
{
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *menu = adopt(*scene, new CSLCDLGBASE(scene, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
    menu->rect = SRECT{a.left + 250, a.top + 20, a.left + 310, a.top + 100};
    menu->setfade(7, 0x0000FF, 128, 10 << 16, FADE_HELD);
    expectcirclearoundcentre();
}

// A dialog's own screen pictures (its events show them) stand over its window, and stay when
// the window itself is not drawn under a child.
TEST_F(DIALOGFRAME, OwnScreenPicturesStandOverTheWindowAndUnderAChild)
{
    std::vector<uint32_t> red(8 * 8, 0xFFFF0000u);
    ASSERT_TRUE(omra::savepng("image/f/red.png", 8, 8, red.data(), true));
    piccategories[PIC_PICTURE].setpictures({oneframe({.width = 8, .height = 8, .file = "red.png"})});
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *menu = adopt(*scene, new CSLCDLGBASE(scene, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
    menu->rect = SRECT{a.left + 10, a.top + 10, a.left + 60, a.top + 40};
    SSCRPICTURE *p = menu->scrpictures.create(0);
    p->category = PIC_PICTURE;
    p->setbasepicture(0);
    p->x = 20 * 16;
    p->y = 20 * 16;
    EXPECT_EQ(drawnpixel(a.left + 24, a.top + 24), 0xFF0000u);
    EXPECT_NE(drawnpixel(a.left + 40, a.top + 24), 0xFF0000u);
    auto *sub = adopt(*menu, new CSLCDLGBASE(menu, nullptr, nullptr, 8, 4, 0), CHILD_DIALOG);
    sub->rect = SRECT{a.left + 100, a.top + 10, a.left + 150, a.top + 40};
    scene->view.redrawdialogs = 0;
    EXPECT_EQ(drawnpixel(a.left + 24, a.top + 24), 0xFF0000u);
}

// The member selection beside a camp menu draws the party panel instead of its own window; the
// transition its own events hold still covers the screen, with or without the panel.
TEST_F(DIALOGFRAME, MemberSelectionBesideTheCampHoldsItsOwnTransition)
{
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *camp = adopt(*scene, new CSLCDLGBASE(scene, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
    camp->rect = SRECT{a.left + 250, a.top + 20, a.left + 310, a.top + 100};
    auto *select = adopt(*camp, new CMEMSELECTDLG(camp, MEMSEL_SWAP, nullptr, camp), CHILD_MEMBERSELECT);
    select->setfade(6, 0x0000FF, 255, 10 << 16, FADE_HELD);
    EXPECT_EQ(drawnpixel(a.left + 100, a.top + 200), 0xFF0000u);
    auto *sub = adopt(*select, new CSLCDLGBASE(select, nullptr, nullptr, 8, 4, 0), CHILD_SUBDIALOG);
    sub->rect = SRECT{a.left + 100, a.top + 10, a.left + 150, a.top + 40};
    EXPECT_EQ(drawnpixel(a.left + 100, a.top + 200), 0xFF0000u); // no panel now, the veil all the same
}

// The member selection's own transition starts from the centre of the game area: a held circle
// at half strength is centred there, with half of half the area's diagonal (320 x 240: 100) as
// its radius, so it reaches 90 px from the centre either way and not 110.
TEST_F(DIALOGFRAME, MemberSelectionsOwnCircleLiesAboutTheAreasCentre)
{
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *camp = adopt(*scene, new CSLCDLGBASE(scene, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
    camp->rect = SRECT{a.left + 250, a.top + 20, a.left + 310, a.top + 100};
    auto *select = adopt(*camp, new CMEMSELECTDLG(camp, MEMSEL_SWAP, nullptr, camp), CHILD_MEMBERSELECT);
    select->setfade(7, 0x0000FF, 128, 10 << 16, FADE_HELD);
    expectcirclearoundcentre();
}

// A box of two rows a page at (dx, dy) in the game area, shown at once and kept on rebuild.
SSELECTOPTS pagedopts(int dx, int dy)
{
    SSELECTOPTS o;
    o.anchorx = screenrect.left + dx;
    o.anchory = screenrect.top + dy;
    o.maxrows = 2;
    o.frames = 0;
    o.clearonrebuild = 0;
    return o;
}

// A box shown at once and kept on rebuild, its text 8 px in and its rows 4 + 16 px apart.
SSELECTOPTS gridopts()
{
    SSELECTOPTS o;
    o.frames = 0;
    o.margin = 8;
    o.linegap = 4;
    o.clearonrebuild = 0;
    return o;
}

// Pages of two rows and two columns of six cells: A to F over three columns, the third on the
// second page.
SSELECTOPTS pagegridopts()
{
    SSELECTOPTS o = gridopts();
    o.maxrows = 2;
    o.maxcolumns = 2;
    o.mincolwidth = 6;
    return o;
}

// The help window is measured before it is placed: only the placed window is drawn, under the
// box, and nothing stands at the origin where the measured one would.
TEST_F(DIALOGFRAME, TheHelpWindowIsDrawnOnlyWhereItIsPlaced)
{
    SSLCLIST list;
    list.addtext("a", -1, "help", nullptr, 3, COLOUR_T1, 0);
    SSELECTOPTS o = pagedopts(120, 60);
    o.margin = 8;
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, list, o), CHILD_ASK);
    redraw();
    const SRECT help = box->helprect(0);
    EXPECT_GT(help.top, box->rect.bottom - 1);
    EXPECT_GT(countcolour(help.left, help.top, help.width(), help.height(), 0xFFFFFF), 0); // "help" in t1
    EXPECT_EQ(countcolour(0, 0, 100, 50, 0), 100 * 50);
}

TEST_F(DIALOGFRAME, PageNumberUnderTheContentsOnlyPastOnePage)
{
    SSELECTOPTS o = pagedopts(40, 40);
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "a\nb\nc\nd\ne", 5, o), CHILD_ASK);
    ASSERT_EQ(box->columns, 3);
    auto lit = [&]() {
        redraw();
        return countcolour(box->rect.left, box->rect.bottom - 8, box->rect.width(), 8, 0xFFFFFF); // t1
    };
    EXPECT_GT(lit(), 0);
    auto *one = new CSELECTBOX(&root, nullptr, nullptr, "a\nb", 2, o);
    root.deletechildren();
    adopt(root, one, CHILD_ASK);
    box = one;
    EXPECT_EQ(lit(), 0);
}

// On the first of three pages "1/3" in 4 x 8 glyphs of t1 shadowed in colour 5, centred on the
// window with its top 8 px above the window's bottom.
TEST_F(DIALOGFRAME, PageNumberGlyphsAndShadow)
{
    greywindows();
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "a\nb\nc\nd\ne", 5, pagedopts(40, 40)), CHILD_ASK);
    ASSERT_EQ(box->columns, 3);
    redraw();
    const SRECT &r = box->rect;
    const int32_t x = (r.left + r.right - 4 * 3) / 2, y = r.bottom - 8;
    const auto white = colourdots(x, y, 14, 8, 0xFFFFFF), shadow = colourdots(x, y, 14, 8, 0x002060);
    EXPECT_FALSE(white.empty());
    EXPECT_EQ(white, textdots("1/3", 14, 0xFFFFFF, 0xFFFFFF, -1, 4, 8));
    EXPECT_EQ(shadow, textdots("1/3", 14, 0xFFFFFF, 0x002060, 0x602000, 4, 8));
}

} // namespace

namespace {

TEST_F(DIALOGFRAME, PageArrowsPointWhereThereIsMore)
{
    std::vector<uint32_t> white(36, 0xFFFFFFFFu);
    ASSERT_TRUE(omra::savepng("image/f/arrow.png", 6, 6, white.data(), true));
    piccategories[PIC_CURSOR].setpictures({oneframe({.width = 6, .height = 6, .file = "arrow.png"})});
    root.winstyle.head.cursors[1] = 0;
    root.winstyle.loadcursors();
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "a\nb\nc\nd", 4, pagedopts(60, 60)), CHILD_ASK);
    // White pixels of the 6 x 6 arrow picture placed at (x, y); the margin keeps text away.
    auto whiteat = [&](int x, int y) { return countcolour(x, y, 6, 6, 0xFFFFFF); };
    const SRECT &r = box->rect;
    int midy = (r.top + r.bottom) / 2, midx = (r.left + r.right) / 2;
    redraw();
    EXPECT_GT(whiteat(r.right, midy), 0);
    EXPECT_EQ(whiteat(r.left, midy), 0);
    EXPECT_EQ(whiteat(midx, r.top), 0);
    tickwith(KEY_RIGHT);
    redraw();
    EXPECT_EQ(whiteat(r.right, midy), 0);
    EXPECT_GT(whiteat(r.left, midy), 0);
    box->alwaysarrows = 1;
    redraw();
    EXPECT_GT(whiteat(midx, r.top), 0);
    EXPECT_GT(whiteat(midx, r.bottom), 0);
    // Rows on two pages: down on the first page of rows, up on the second.
    box->alwaysarrows = 0;
    box->column = 0;
    box->rows = int16_t(2 * box->visiblerows);
    box->row = int16_t(box->visiblerows - 1);
    redraw();
    EXPECT_GT(whiteat(midx, r.bottom), 0);
    EXPECT_EQ(whiteat(midx, r.top), 0);
    box->row = box->visiblerows;
    redraw();
    EXPECT_EQ(whiteat(midx, r.bottom), 0);
    EXPECT_GT(whiteat(midx, r.top), 0);
}

// A select box's cursor stands 8 px into the cursor cell's row at its column's left; each marked
// cell of the page gets the same cursor at its row, 8 px further left when the cursor is on it.
TEST_F(DIALOGFRAME, MarkedCellsGetTheCursorAtTheirRows)
{
    findablecursors();
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "a\nb\nc", 3, gridopts()), CHILD_ASK);
    tick();
    const int32_t x = box->rect.left + 8, y = box->rect.top + 8;
    const SRECT &r = box->rect;
    auto cursors = [&] { return countcolour(r.left, r.top, r.width(), r.height(), CURSORCOLOUR); };
    redraw();
    EXPECT_EQ(colourcorner(CURSORCOLOUR), std::make_pair(x + 8, y + 8));
    box->marked.add(2);
    redraw();
    EXPECT_EQ(countcolour(x + 8, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + 8, y + 2 * 20 + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(cursors(), 32);
    box->marked.clear();
    box->marked.add(0);
    redraw();
    EXPECT_EQ(countcolour(x, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + 8, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(cursors(), 32);
}

// A marked cell shows its cursor only on its own page: marked cell 3 of two pages of two rows.
TEST_F(DIALOGFRAME, MarkedCellsShowOnlyOnTheirPage)
{
    findablecursors();
    SSELECTOPTS o = gridopts();
    o.maxrows = 2;
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "a\nb\nc\nd", 4, o), CHILD_ASK);
    tick();
    ASSERT_EQ(box->columns, 2);
    const int32_t x = box->rect.left + 8, y = box->rect.top + 8;
    const SRECT &r = box->rect;
    auto cursors = [&] { return countcolour(r.left, r.top, r.width(), r.height(), CURSORCOLOUR); };
    box->marked.add(3);
    redraw();
    EXPECT_EQ(cursors(), 16);
    EXPECT_EQ(colourcorner(CURSORCOLOUR), std::make_pair(x + 8, y + 8));
    box->column = 1;
    redraw();
    EXPECT_EQ(cursors(), 32);
    EXPECT_EQ(countcolour(x + 8, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + 8, y + 20 + 8, 4, 4, CURSORCOLOUR), 16);
}

// The cells of a page stand in its grid: the cell of row r and column c of the page at (x + line
// gap + 16 + c x (8 x column width + 2 x line gap), y + r x (line gap + 16)), the cursor's cell on a
// bar two cells narrower than the column, the cursor 8 px into its row at its column's left; the
// second page shows its own cells from its first column.
TEST_F(DIALOGFRAME, CellsStandInTheGridOfTheirPage)
{
    findablecursors();
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "A\nB\nC\nD\nE\nF", 6, pagegridopts()), CHILD_ASK);
    tick();
    ASSERT_EQ(box->colwidth, 6);
    ASSERT_EQ(box->columns, 4);
    const int32_t x = box->rect.left + 8, y = box->rect.top + 8, step = 8 * 6 + 2 * 4;
    struct PAGE {
        int16_t row, column;
        const char *labels[4]; // the page's rows 0 and 1 of its columns 0 and 1; "" for none
    } pages[] = {{0, 0, {"A", "B", "C", "D"}}, {1, 1, {"A", "B", "C", "D"}}, {1, 2, {"E", "F", "", ""}}};
    for (const PAGE &p : pages) {
        SCOPED_TRACE(testing::Message() << "row " << p.row << ", column " << p.column);
        box->row = p.row;
        box->column = p.column;
        redraw();
        const int r = p.row % 2, c = p.column % 2;
        const int32_t cx = x + 4 + 16 + c * step, cy = y + r * 20, othery = y + (1 - r) * 20;
        EXPECT_EQ(colourcorner(CURSORCOLOUR), std::make_pair(x + c * step + 8, cy + 8));
        // The bar ends 8 x (6 - 2) px into the cell: past it the row is as the other row there.
        EXPECT_NE(framepixel(cx + 31, cy + 15), framepixel(cx + 31, othery + 15));
        EXPECT_EQ(framepixel(cx + 32, cy + 15), framepixel(cx + 32, othery + 15));
        EXPECT_EQ(framepixel(cx - 1, cy + 15), framepixel(cx - 1, othery + 15));
        std::vector<std::vector<std::pair<int, int>>> drawn;
        for (int i = 0; i < 4; i++)
            drawn.push_back(colourdots(x + 4 + 16 + (i / 2) * step, y + (i % 2) * 20, 16, 16, 0xFFFFFF));
        for (int i = 0; i < 4; i++) {
            if (!*p.labels[i]) {
                EXPECT_TRUE(drawn[size_t(i)].empty()) << i;
                continue;
            }
            EXPECT_FALSE(drawn[size_t(i)].empty()) << i;
            EXPECT_EQ(drawn[size_t(i)], textdots(p.labels[i], 16, 0xFFFFFF, 0xFFFFFF)) << i;
        }
    }
    // Without the highlight no bar stands under the cursor's cell.
    box->highlight = 0;
    redraw();
    EXPECT_EQ(framepixel(x + 20 + 31, y + 20 + 15), framepixel(x + 20 + 31, y + 15));
}

// A marked cell of a page's second column gets its cursor at that column's left, 8 px further
// left when the cursor is on it; a marked cell of the next page's columns shows none.
TEST_F(DIALOGFRAME, MarkedCellsGetTheCursorAtTheirColumns)
{
    findablecursors();
    auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "A\nB\nC\nD\nE\nF", 6, pagegridopts()), CHILD_ASK);
    tick();
    ASSERT_EQ(box->colwidth, 6);
    const int32_t x = box->rect.left + 8, y = box->rect.top + 8, step = 8 * 6 + 2 * 4;
    const SRECT &r = box->rect;
    auto cursors = [&] { return countcolour(r.left, r.top, r.width(), r.height(), CURSORCOLOUR); };
    box->marked.add(3); // row 1 of column 1
    box->marked.add(5); // column 2: the next page
    redraw();
    EXPECT_EQ(countcolour(x + 8, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + step + 8, y + 20 + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(cursors(), 32);
    box->marked.clear();
    box->marked.add(2); // row 0 of column 1, under the cursor
    box->column = 1;
    redraw();
    EXPECT_EQ(countcolour(x + step + 8, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(countcolour(x + step, y + 8, 4, 4, CURSORCOLOUR), 16);
    EXPECT_EQ(cursors(), 32);
}

// A box draws its cells two cells narrower than its columns, and never narrower than nothing: a
// column of 0, 1 or 2 cells shows none of the label, one of 3 its first character, one of 4 its
// first two.
TEST_F(DIALOGFRAME, CellsAreTwoCellsNarrowerThanTheirColumns)
{
    findablecursors();
    const struct {
        int16_t maxcolwidth;
        const char *shown;
    } rows[] = {{0, ""}, {1, ""}, {2, ""}, {3, "a"}, {4, "ab"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.maxcolwidth);
        root.deletechildren();
        SSELECTOPTS o = gridopts();
        o.maxcolwidth = r.maxcolwidth;
        auto *box = adopt(root, new CSELECTBOX(&root, nullptr, nullptr, "abcd", 1, o), CHILD_ASK);
        box->highlight = 0;
        tick();
        ASSERT_EQ(box->colwidth, r.maxcolwidth);
        redraw();
        const auto drawn = colourdots(box->rect.left + 8 + 4 + 16, box->rect.top + 8, 40, 16, 0xFFFFFF);
        EXPECT_EQ(drawn, textdots(r.shown, 40, 0xFFFFFF, 0xFFFFFF));
    }
}

} // namespace

namespace {

// A party of the given members (-1 an empty slot), the leader in slot 2, the current party.
void makeparty(const std::vector<int> &slots)
{
    const char *names[] = {"Alia", "Bo", "Cid"};
    members.resize(3);
    for (int i = 0; i < 3; i++) {
        *members.at(i)->names.atgrow(0) = SSTR(names[i]);
        members.at(i)->memc.set16(SMEMVARIA_C::LEVEL, int16_t(i + 1));
        members.at(i)->current.pictures.facepics.add(SSRCIND{0, 0});
    }
    parties.clear();
    SPARTY *party = parties.atgrow(0);
    party->formation.resize(int(slots.size()));
    int i = 0;
    for (int m : slots)
        party->formation[i++].member = int16_t(m);
    party->partyc.set16(SPARTY_C::LEADER, 2);
    gamestate.party = 0;
    SNMICEX title;
    title.names.add("Order");
    *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(10)) = title;
    std::strcpy(gamedb.base.labels[1], "Lv");
}

class MEMBERFRAME : public DIALOGFRAME {
protected:
    // A camp menu at (368, 30) to (460, 100) in the game area, the party panel to its left.
    CSLCDLGBASE *campmenu()
    {
        const SRECT &a = screenrect;
        auto *menu = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
        menu->rect = SRECT{a.left + 368, a.top + 30, a.left + 460, a.top + 100};
        return menu;
    }
    // The item member selection of a herb that member 2 uses on a party of members 0 to 2, open at
    // once; member 0 holds a condition that is listed ("Poison").
    SSKILLINFO0 herbeffect;
    SNMIC herb;
    CITEMMEMDIALOG *herbmembers()
    {
        makeparty({0, 1, 2});
        SCONDINFO *poison = gamedb.conds.atgrow(0);
        poison->names.add("Poison");
        poison->condc.set8(SCONDINFO::FLAGS2, 0x10);
        members.at(0)->conds.set(0, 3);
        herb.names.add("Herb");
        auto *d = adopt(root, new CITEMMEMDIALOG(nullptr, &herbeffect, herb, 0, members.at(2), nullptr),
                        CHILD_SUBDIALOG);
        d->winstyle.copy(root.winstyle);
        d->frames = 0;
        return d;
    }
    void TearDown() override
    {
        root.deletechildren();
        parties.clear();
        members.clear();
        DIALOGFRAME::TearDown();
    }
};

// The compact list: an empty slot leaves its row empty, the leader's name is in t2.
TEST_F(MEMBERFRAME, MemberNameList)
{
    makeparty({0, -1, 1});
    auto *list = adopt(root, new CMEMSELECTDLG(&root, MEMSEL_SWAP, nullptr, nullptr), CHILD_MEMBERSELECT);
    list->frames = 0;
    tick();
    expectframe("member_list.png");
}

// The compact list shows the rows of the cursor's page: on the second page of seven slots, slot 5
// in row 0 and slot 6 in row 1, nothing below.
TEST_F(MEMBERFRAME, MemberNameListShowsTheCursorsPage)
{
    makeparty({0, 1, 2, -1, -1, 1, 0});
    auto *list = adopt(root, new CMEMSELECTDLG(&root, MEMSEL_SWAP, nullptr, nullptr), CHILD_MEMBERSELECT);
    list->frames = 0;
    ASSERT_EQ(list->rows, 5);
    list->column = 1;
    list->row = 0;
    tick();
    redraw();
    const SRECT &r = list->rect;
    const int32_t top = r.top + list->helpheight(), step = list->linegap + 16;
    std::vector<std::vector<std::pair<int, int>>> rows;
    for (int i = 0; i < 5; i++)
        rows.push_back(colourdots(r.left + 16, top + step * i, 40, 16, 0xFFFFFF));
    EXPECT_FALSE(rows[0].empty());
    EXPECT_EQ(rows[0], textdots("Bo", 40, 0xFFFFFF, 0xFFFFFF));
    EXPECT_EQ(rows[1], textdots("Alia", 40, 0xFFFFFF, 0xFFFFFF));
    for (int i = 2; i < 5; i++)
        EXPECT_TRUE(rows[size_t(i)].empty()) << i;
}

// The compact list has no opening of its own: its first frame shows the whole window and the
// names, whatever opening steps the dialog's frames would give another dialog.
TEST_F(MEMBERFRAME, MemberNameListShowsAtOnce)
{
    makeparty({0, -1, 1});
    auto *list = adopt(root, new CMEMSELECTDLG(&root, MEMSEL_SWAP, nullptr, nullptr), CHILD_MEMBERSELECT);
    list->frames = 8;
    const SRECT &r = list->rect;
    redraw();
    EXPECT_GT(countcolour(r.left + 16, r.top + list->helpheight(), 8 * 4, 16, 0xFFFFFF), 0); // "Alia" in t1
    EXPECT_NE(drawnpixel(r.left + 1, r.bottom - 1), 0u);
    EXPECT_NE(drawnpixel(r.right - 1, r.top + 1), 0u);
}

// The compact list's page arrows: right while slots follow the cursor's page, left past the first
// page; five slots make one page and show neither. The arrows sit at the middle of the window's
// side edges.
TEST_F(MEMBERFRAME, MemberNameListPageArrows)
{
    findablecursors();
    const struct ROW {
        std::vector<int> slots;
        int16_t column;
        bool left, right;
    } rows[] = {
        {{0, 1, 2, -1, -1}, 0, false, false},
        {{0, 1, 2, -1, -1, 1, 0}, 0, false, true},
        {{0, 1, 2, -1, -1, 1, 0}, 1, true, false},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << r.slots.size() << " slots, page " << r.column);
        root.deletechildren();
        makeparty(r.slots);
        auto *list = adopt(root, new CMEMSELECTDLG(&root, MEMSEL_SWAP, nullptr, nullptr), CHILD_MEMBERSELECT);
        list->frames = 0;
        ASSERT_EQ(list->rows, 5);
        list->column = r.column;
        list->row = 0;
        // Moved left into the drawn frame, its size kept.
        list->rect.left -= 150;
        list->rect.right -= 150;
        redraw();
        const SRECT &b = list->rect;
        const int32_t midy = (b.top + b.bottom) / 2;
        EXPECT_EQ(countcolour(b.right, midy, 6, 6, ARROWCOLOUR) > 0, r.right);
        EXPECT_EQ(countcolour(b.left, midy, 6, 6, ARROWCOLOUR) > 0, r.left);
    }
}

// The panel's second line: the job in job slot 0, a blank, the level label and the level; without
// job slot types in the database, the level alone.
TEST_F(MEMBERFRAME, PartyPanelSecondLineIsTheJobAndTheLevel)
{
    const struct ROW {
        bool jobtypes;
        const char *line;
    } rows[] = {
        {true, "J Lv1"},
        {false, "Lv1"},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.line);
        root.deletechildren();
        gamedb.jobtypes.clear();
        gamedb.jobs.clear();
        makeparty({0});
        members.at(0)->jobs.clear();
        if (r.jobtypes) {
            gamedb.jobtypes.atgrow(0)->names.add("Job");
            gamedb.jobs.atgrow(0)->names.add("J");
            members.at(0)->jobs.add(SSRCIND{0, 0});
        }
        auto *menu = campmenu();
        auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
        list->frames = 0;
        menu->frames = 0;
        redraw();
        const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
        const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help + help + m;
        const auto line = colourdots(left + 2 * m + 64, top + 16, 8 * 6, 16, 0xFFFFFF);
        EXPECT_FALSE(line.empty());
        EXPECT_EQ(line, textdots(r.line, 8 * 6, 0xFFFFFF, 0xFFFFFF));
    }
}

// The status panel beside its menu, with the swap's mark on the first row and the cursor row.
TEST_F(MEMBERFRAME, PartyPanelWithMarks)
{
    makeface();
    makeparty({0, 1});
    SCDPINFO *hp = gamedb.cdps.atgrow(0);
    hp->names.add("HP");
    hp->cdpc.set8(SCDPINFO::FLAGS, 2);
    members.at(0)->points = SCDPOINT{30};
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    list->marked.add(0);
    list->row = 1;
    tick();
    expectframe("party_panel.png");
}

// Choosing standing positions, the panel writes each member's position over its face: in the row
// colour at the face's corner 48 px below the row's top (its shadow one pixel right and down).
TEST_F(MEMBERFRAME, PartyPanelNamesTheStandingPositionOverTheFace)
{
    makeparty({0, 1});
    gamedb.positions.setname(0, "Fore");
    gamedb.positions.setname(1, "Aft");
    members.at(0)->standpos = 1;
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_POSITION, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    menu->frames = 0;
    tick();
    // The white pixels around (x, y), relative to it.
    auto white = [](int32_t x, int32_t y) {
        std::vector<std::pair<int, int>> dots;
        for (int32_t py = y - 8; py < y + 24; py++)
            for (int32_t px = x - 4; px < x + 48; px++)
                if (framepixel(px, py) == 0xFFFFFF)
                    dots.emplace_back(px - x, py - y);
        return dots;
    };
    const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
    const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help;
    redraw();
    // Slot 0 (Alia, not the leader: t1) in row 0, slot 1 (Bo) in row 1.
    const auto first = white(left + m, top + help + m + 48);
    const auto second = white(left + m, top + help + (m + 64) + m + 48);
    displaydevice()->clear(0xFF000000u, true);
    drawtext(40, 40, "Aft", 0xFFFFFF, -1, 8, 16, systemface, 1);
    EXPECT_EQ(first, white(40, 40));
    displaydevice()->clear(0xFF000000u, true);
    drawtext(40, 40, "Fore", 0xFFFFFF, -1, 8, 16, systemface, 1);
    EXPECT_EQ(second, white(40, 40));
}

// The panel gives a line to each point value whose flag bit 1 (2) is set, whatever its other
// bits, and to no other.
TEST_F(MEMBERFRAME, PartyPanelLinesForThePointValuesOfFlagTwo)
{
    makeparty({0});
    SCDPINFO *mp = gamedb.cdps.atgrow(0);
    mp->names.add("MP");
    members.at(0)->points = SCDPOINT{7};
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    menu->frames = 0;
    const SRECT &a = screenrect;
    auto drawn = [&](uint8_t flags) {
        mp->cdpc.set8(SCDPINFO::FLAGS, flags);
        redraw();
        return framearea(a.left, a.top, a.width(), a.height());
    };
    const std::vector<uint32_t> none = drawn(0);
    for (uint8_t flags : {1, 4, 0xFD})
        EXPECT_EQ(drawn(flags), none) << int(flags);
    for (uint8_t flags : {2, 3, 0x82})
        EXPECT_NE(drawn(flags), none) << int(flags);
}

// The standing position's name over the face is shadowed in colour 5, 1 px right and down.
TEST_F(MEMBERFRAME, StandingPositionNameIsShadowedInColourFive)
{
    const uint32_t shadowcolour = 0x002060; // colour 5 as read back
    greywindows();
    makeparty({0});
    gamedb.positions.setname(0, "Fore");
    members.at(0)->standpos = 0;
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_POSITION, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    menu->frames = 0;
    tick();
    redraw();
    const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
    const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help;
    const auto dots = colourdots(left + m, top + help + m + 48, 48, 16, shadowcolour);
    EXPECT_FALSE(dots.empty());
    EXPECT_EQ(dots, textdots("Fore", 48, 0xFFFFFF, shadowcolour, 0x602000));
}

// Choosing standing positions, each face moves by the spacings from the middle of the positions
// to the member's own: by spacing x (n - 1) / 2 - spacing x position on each axis (n positions,
// integer arithmetic); in any other mode the face stands at the row's corner.
TEST_F(MEMBERFRAME, PartyPanelMovesTheFacesToTheirStandingPositions)
{
    makeface();
    makeparty({0, 1});
    for (int i = 0; i < 4; i++)
        gamedb.positions.setname(i, "");
    gamedb.positions.spacingx = 7;
    gamedb.positions.spacingy = -5;
    members.at(0)->standpos = 0;
    members.at(1)->standpos = 2;
    auto *menu = campmenu();
    struct ROW {
        int mode;
        int32_t dx[2], dy[2]; // per slot
    } rows[] = {
        {MEMSEL_POSITION, {21 / 2, 21 / 2 - 14}, {-15 / 2, -15 / 2 + 10}},
        {MEMSEL_SWAP, {0, 0}, {0, 0}},
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.mode);
        menu->deletechildren();
        auto *list = adopt(*menu, new CMEMSELECTDLG(menu, uint8_t(r.mode), nullptr, menu), CHILD_MEMBERSELECT);
        list->frames = 0;
        const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
        const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help;
        redraw();
        for (int slot = 0; slot < 2; slot++) {
            const int32_t rowtop = top + help + slot * (m + 64) + m;
            // The face's green frame: its top-left pixel.
            int32_t fx = INT32_MAX, fy = INT32_MAX;
            for (int32_t y = rowtop - 16; y < rowtop + 60; y++)
                for (int32_t x = std::max(left, 0); x < left + 80; x++)
                    if (framepixel(x, y) == 0x00C000) {
                        fx = std::min(fx, x);
                        fy = std::min(fy, y);
                    }
            EXPECT_EQ(fx, left + m + r.dx[slot]) << slot;
            EXPECT_EQ(fy, rowtop + r.dy[slot]) << slot;
        }
    }
}

// The panel cuts the member's name to 24 cells and the job's to 24 bytes: a longer one is drawn
// as its first 24 characters are, and the 24th is still drawn.
TEST_F(MEMBERFRAME, PartyPanelCutsTheNameAndTheJobToTwentyFour)
{
    makeparty({0});
    gamedb.jobtypes.atgrow(0)->names.add("Job");
    gamedb.jobs.atgrow(0)->names.add("J");
    members.at(0)->jobs.add(SSRCIND{0, 0});
    const SRECT &a = screenrect;
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    menu->frames = 0;
    auto drawn = [&](const std::string &name, const std::string &job) {
        *members.at(0)->names.atgrow(0) = SSTR(name.c_str());
        *gamedb.jobs.at(0)->names.atgrow(0) = SSTR(job.c_str());
        redraw();
        return framearea(a.left, a.top, a.width(), a.height());
    };
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", first24 = letters.substr(0, 24),
                      first23 = letters.substr(0, 23);
    EXPECT_EQ(drawn(letters, "J"), drawn(first24, "J"));
    EXPECT_NE(drawn(first23, "J"), drawn(first24, "J"));
    EXPECT_EQ(drawn("N", letters), drawn("N", first24));
    EXPECT_NE(drawn("N", first23), drawn("N", first24));
}

// A face, whatever its size and pivot, stands upright with its top-left at its row's corner: on
// the party panel at the row's left + margin and the row's top, in the party change at the
// content's left and the candidate row's top.
TEST_F(MEMBERFRAME, FacesStandUprightAtTheirRowsCorner)
{
    makeface(128, 64);
    makeparty({0, -1}); // two rows tall, one face
    const SRECT &a = screenrect;
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    menu->frames = 0;
    redraw();
    const int32_t m = menu->margin, b = menu->winstyle.skin.border;
    const int32_t fx = menu->rect.left - 3 * m - 2 * b - 344 + m, fy = menu->rect.top + m;
    EXPECT_EQ(colourbounds(0x00C000), (SRECT{fx, fy, fx + 128, fy + 128}));

    root.deletechildren();
    members.at(0)->memc.set8(SMEMVARIA_C::DEFVALUE, 3); // the one candidate
    gamedb.base.margin5 = 0;
    auto *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, 0), CHILD_DIALOG);
    d->rect = SRECT{a.left + 4, a.top + 4, a.left + 200, a.top + 236};
    d->column = 1; // no row mark over the face
    redraw();
    const int32_t x = d->rect.left + d->margin, yi = d->rect.top + d->margin + d->helpheight() + d->margin - d->linegap;
    EXPECT_EQ(colourbounds(0x00C000), (SRECT{x, yi, x + 128, yi + 128}));
}

// A member dialog's own colour for a row stands instead of the panel's, black (0) included; a
// negative one leaves the panel's.
class COLOUREDMEMBERS : public CMEMSELECTDLG {
public:
    using CMEMSELECTDLG::CMEMSELECTDLG;
    int32_t membercolour(int16_t) const override { return own; }
    int32_t own = -1;
};

TEST_F(MEMBERFRAME, PartyPanelRowsTakeTheMemberDialogsOwnColour)
{
    makeparty({0, 1});
    auto *menu = campmenu();
    auto *list = adopt(*menu, new COLOUREDMEMBERS(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    menu->frames = 0;
    const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
    const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help;
    const uint32_t white = 0xFFFFFF, red = 0xFF0000; // t1 and 0x0000FF as read back
    const struct {
        int32_t own;
        bool white, red;
    } rows[] = {{-1, true, false}, {0, false, false}, {0x0000FF, false, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.own);
        list->own = r.own;
        redraw();
        for (int slot = 0; slot < 2; slot++) {
            const int32_t y = top + help + slot * (m + 64) + m;
            EXPECT_EQ(countcolour(left + 2 * m + 64, y, 8 * 4, 16, white) > 0, r.white) << slot;
            EXPECT_EQ(countcolour(left + 2 * m + 64, y, 8 * 4, 16, red) > 0, r.red) << slot;
        }
    }
}

// The panel writes the leader's row in t2 and the others in t1, faded for a member with a
// condition of flag 1 or 2 (knocked out, the second out state); other flags fade nothing.
TEST_F(MEMBERFRAME, PartyPanelRowColoursByLeaderAndOutStates)
{
    makeparty({0, 1, 2}); // Cid in slot 2 leads
    SCONDINFO *cond = gamedb.conds.atgrow(0);
    cond->names.add("State");
    cond->condc.set16(SCONDINFO::REQCDP, -1); // held whatever the member's point values
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
    const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help;
    const uint32_t white = 0xFFFFFF, green = 0x00FF00; // t1 and t2 as read back
    struct ROW {
        int32_t flags; // of the condition Alia has; 0: none
        bool faded;
    } rows[] = {{0, false}, {CONDKNOCKOUT, true}, {CONDOUT2, true}, {CONDKNOCKOUT | CONDOUT2, true},
                {CONDSKIPTURN, false}, {CONDNOSAVE, false}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.flags);
        cond->condc.set32(SCONDINFO::FLAGS, r.flags);
        members.at(0)->conds.clear();
        if (r.flags) {
            members.at(0)->conds.set(0, 3);
        }
        redraw();
        auto name = [&](int slot, uint32_t colour) {
            return countcolour(left + 2 * m + 64, top + help + slot * (m + 64) + m, 8 * 4, 16, colour);
        };
        EXPECT_EQ(name(0, white) > 0, !r.faded);
        EXPECT_EQ(name(0, green), 0);
        EXPECT_GT(name(1, white), 0);
        EXPECT_EQ(name(1, green), 0);
        EXPECT_GT(name(2, green), 0);
        EXPECT_EQ(name(2, white), 0);
        if (r.faded) {
            EXPECT_LT(countcolour(left + 2 * m + 64, top + help + m, 8 * 4, 16, 0x002060), 8 * 4 * 16); // drawn
        }
    }
}

// On the panel the cursor's row mark is four t3 bars 2 px thick inside the rectangle from
// (left + 2 x margin + 63, row top - 1) to (right - margin + 1, the next row's top - margin + 1),
// the row top being the panel's top + the help block + margin + row x (margin + 64).
TEST_F(MEMBERFRAME, PartyPanelRowMarkBars)
{
    makeparty({0, 1});
    auto *menu = campmenu();
    auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    list->frames = 0;
    const uint32_t t3 = 0xFFFF00; // as read back
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        list->row = int16_t(row);
        const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = list->helpheight();
        const SRECT panel{menu->rect.left - 3 * m - 2 * b - 344, menu->rect.top - help, menu->rect.left - 2 * b, 0};
        const int32_t l = panel.left + 2 * m + 63, t = panel.top + help + row * (m + 64) + m - 1;
        const int32_t r = panel.right - m + 1, btm = panel.top + help + (row + 1) * (m + 64) + 1;
        redraw();
        const int32_t midx = (l + r) / 2, midy = (t + btm) / 2;
        for (int32_t x : {l, l + 1, r - 2, r - 1})
            EXPECT_EQ(framepixel(x, midy), t3) << x - l;
        for (int32_t x : {l - 1, l + 2, r - 3, r})
            EXPECT_NE(framepixel(x, midy), t3) << x - l;
        for (int32_t y : {t, t + 1, btm - 2, btm - 1})
            EXPECT_EQ(framepixel(midx, y), t3) << y - t;
        for (int32_t y : {t - 1, t + 2, btm - 3, btm})
            EXPECT_NE(framepixel(midx, y), t3) << y - t;
    }
}

// The party panel shows the five slots of the cursor's page, one a row; its left arrow stands past
// the first page, its right arrow while slots follow the page (none after exactly five). The
// panel is wider than the game area: its left edge is seen beside a menu far right, its right
// edge beside one further left, and the first three rows.
TEST_F(MEMBERFRAME, PartyPanelShowsTheCursorsPageOfFiveSlots)
{
    findablecursors();
    const uint32_t white = 0xFFFFFF, green = 0x00FF00; // t1 and t2 as read back
    const struct ROW {
        std::vector<int> slots;
        int16_t column;
        bool left, right;
        const char *rowsdrawn; // per row of the page: 'w' a name in t1, 'g' in t2, '-' none
    } rows[] = {
        {{0, 1, 2, -1, -1}, 0, false, false, "wwg"},
        {{0, 1, 2, -1, -1, 1}, 0, false, true, "wwg"},
        {{0, 1, 2, -1, -1, 1}, 1, true, false, "w--"},
        {{-1, -1, 2, -1, -1, 1, -1, 0}, 1, true, false, "w-w"},
    };
    const SRECT &a = screenrect;
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << r.slots.size() << " slots, page " << r.column);
        for (int32_t menuleft : {408, 300}) {
            root.deletechildren();
            makeparty(r.slots);
            auto *menu = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), CHILD_CAMP);
            menu->rect = SRECT{a.left + menuleft, a.top + 30, a.left + menuleft + 92, a.top + 100};
            auto *list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_LEADER, nullptr, menu), CHILD_MEMBERSELECT);
            list->frames = 0;
            menu->frames = 0;
            list->column = r.column;
            list->row = 0;
            const SRECT panel = partypanelrect(*menu, list);
            const int32_t m = menu->margin, help = list->helpheight(), midy = (panel.top + panel.bottom) / 2;
            redraw();
            if (menuleft == 300) {
                EXPECT_EQ(countcolour(panel.right, midy, 6, 6, ARROWCOLOUR) > 0, r.right);
                continue;
            }
            EXPECT_EQ(countcolour(panel.left, midy, 6, 6, ARROWCOLOUR) > 0, r.left);
            for (int row = 0; row < 3; row++) {
                const int32_t x = panel.left + 2 * m + 64, y = panel.top + help + row * (m + 64) + m;
                EXPECT_EQ(countcolour(x, y, 8 * 4, 16, white) > 0, r.rowsdrawn[row] == 'w') << row;
                EXPECT_EQ(countcolour(x, y, 8 * 4, 16, green) > 0, r.rowsdrawn[row] == 'g') << row;
            }
        }
    }
}

// The compact list's names and the party panel's lines are shadowed in colour 5, 1 px right and
// down: on grey windows the shadows show.
TEST_F(MEMBERFRAME, NamesAndPanelLinesAreShadowedInColourFive)
{
    const uint32_t shadowcolour = 0x002060; // colour 5 as read back
    greywindows();
    makeparty({0, -1, 1});
    auto *list = adopt(root, new CMEMSELECTDLG(&root, MEMSEL_SWAP, nullptr, nullptr), CHILD_MEMBERSELECT);
    list->frames = 0;
    tick();
    redraw();
    const SRECT &r = list->rect;
    const int32_t top = r.top + list->helpheight();
    const auto first = colourdots(r.left + 16, top, 40, 16, shadowcolour);
    const auto third = colourdots(r.left + 16, top + 2 * (list->linegap + 16), 40, 16, shadowcolour);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, textdots("Alia", 40, 0xFFFFFF, shadowcolour, 0x602000));
    EXPECT_EQ(third, textdots("Bo", 40, 0xFFFFFF, shadowcolour, 0x602000));

    root.deletechildren();
    auto *menu = campmenu();
    auto *panel = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
    panel->frames = 0;
    menu->frames = 0;
    tick();
    redraw();
    const int32_t m = menu->margin, b = menu->winstyle.skin.border, help = panel->helpheight();
    const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, ptop = menu->rect.top - help;
    const auto name = colourdots(left + 2 * m + 64, ptop + help + m, 40, 16, shadowcolour);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name, textdots("Alia", 40, 0xFFFFFF, shadowcolour, 0x602000));
}

// The party change: members of the party on a t3 band, the one that cannot be taken faded, the
// cursor row marked.
TEST_F(MEMBERFRAME, PartyChange)
{
    makeface();
    makeparty({0, -1});
    const uint8_t flags[] = {3, 3, 1};
    for (int i = 0; i < 3; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, flags[i]);
    SNMICEX title;
    title.names.add("Party");
    *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(13)) = title;
    gamedb.base.margin5 = 0;
    auto *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, 0), CHILD_DIALOG);
    d->row = d->listrow = 1;
    tick();
    expectframe("party_change.png");
}

// An edited member's candidate row lies on a band of t3 at half strength: the plain style's
// yellow over a black window reads 0x808000, and a member outside the edited list has none.
TEST_F(MEMBERFRAME, PartyChangeBandIsT3AtHalfStrength)
{
    makeparty({0});
    for (int i = 0; i < 2; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    gamedb.base.margin5 = 0;
    auto *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, 0), CHILD_DIALOG);
    tick();
    d->winstyle.head.colours[5] = 0;
    d->column = 1; // no row mark
    const SRECT &a = screenrect;
    d->rect = SRECT{a.left + 4, a.top + 4, a.left + 200, a.top + 236};
    redraw();
    const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
    auto rowtop = [&](int i) { return y + i * (d->linegap + 64) + d->margin - d->linegap; };
    EXPECT_EQ(framepixel(x + 4, rowtop(0) + 40), 0x808000u);
    EXPECT_EQ(framepixel(x + 4, rowtop(0) + 63), 0x808000u);
    EXPECT_EQ(framepixel(x + 4, rowtop(1) + 40), 0u);
}

// The job line of the party change names the job in job slot 0, and for a member without one
// what the slot type shows for nothing: drawn as a job of that name would be.
TEST_F(MEMBERFRAME, PartyChangeShowsTheSlotTypesWordForNoJob)
{
    makeparty({0});
    members.at(0)->memc.set8(SMEMVARIA_C::DEFVALUE, 3); // listed
    SJTYPE *type = gamedb.jobtypes.atgrow(0);
    type->names.add("Job");
    gamedb.jobs.atgrow(0)->names.add("None");
    gamedb.base.margin5 = 0;
    auto drawn = [&] {
        root.deletechildren();
        adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, 0), CHILD_DIALOG);
        tick();
        redraw();
        const SRECT &a = screenrect;
        return framearea(a.left, a.top, a.width(), a.height());
    };
    members.at(0)->jobs.add(SSRCIND{0, 0});
    const std::vector<uint32_t> holding = drawn();
    members.at(0)->jobs.clear();
    const std::vector<uint32_t> blank = drawn(); // the type has no word for nothing
    EXPECT_NE(blank, holding);
    type->second.names.add("None");
    EXPECT_EQ(drawn(), holding);
}

// The cursors of the member lists: in the compact list 8 px into the slot's row at the window's
// left, below the help block; beside the camp menu 9 px into the slot's row mark, which starts
// 2 x margin + 63 px into the panel and a margin less 1 px below the row's top. A marked slot
// gets a cursor of its own at its row, 8 px further left when the cursor is on it.
TEST_F(MEMBERFRAME, CursorsStandInTheirSlotsRows)
{
    findablecursors();
    makeparty({0, 1, 2});
    const SRECT &a = screenrect;
    const struct ROW {
        bool panel;
        int16_t cursor;
        int marked; // -1 none
    } rows[] = {{false, 0, -1}, {false, 2, -1}, {false, 1, 2}, {false, 1, 1},
                {true, 0, -1},  {true, 2, -1},  {true, 0, 1},  {true, 1, 1}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(testing::Message() << (r.panel ? "panel" : "list") << ", cursor " << r.cursor << ", marked " << r.marked);
        root.deletechildren();
        CSLCDLGBASE *menu = nullptr;
        CMEMSELECTDLG *list = nullptr;
        if (r.panel) {
            menu = campmenu();
            list = adopt(*menu, new CMEMSELECTDLG(menu, MEMSEL_SWAP, nullptr, menu), CHILD_MEMBERSELECT);
        } else {
            list = adopt(root, new CMEMSELECTDLG(&root, MEMSEL_SWAP, nullptr, nullptr), CHILD_MEMBERSELECT);
        }
        list->frames = 0;
        list->row = r.cursor;
        if (r.marked >= 0)
            list->marked.add(int16_t(r.marked));
        tick();
        redraw();
        const int32_t help = list->helpheight();
        auto at = [&](int slot, int32_t xoffset) -> std::pair<int32_t, int32_t> {
            if (!r.panel)
                return {list->rect.left + xoffset + 8, list->rect.top + help + slot * (list->linegap + 16) + 8};
            const int32_t m = menu->margin, b = menu->winstyle.skin.border;
            const int32_t left = menu->rect.left - 3 * m - 2 * b - 344, top = menu->rect.top - help;
            return {left + 2 * m + 63 + xoffset + 9, top + help + slot * (m + 64) + m - 1 + 9};
        };
        std::vector<std::pair<int32_t, int32_t>> cursors{at(r.cursor, 0)};
        if (r.marked >= 0)
            cursors.push_back(at(r.marked, r.marked == r.cursor ? -8 : 0));
        for (auto [x, y] : cursors)
            EXPECT_EQ(countcolour(x, y, 4, 4, CURSORCOLOUR), 16) << x << ", " << y;
        EXPECT_EQ(countcolour(a.left, a.top, a.width(), a.height(), CURSORCOLOUR), 16 * int(cursors.size()));
    }
}

// The party change on grey windows, with cursor pictures the checks can find.
class PARTYCHANGEFRAME : public MEMBERFRAME {
protected:
    static constexpr uint32_t WHITE = 0xFFFFFF, GREEN = 0x00FF00, SHADOW = 0x002060; // as read back
    void SetUp() override
    {
        MEMBERFRAME::SetUp();
        if (!displayed)
            return;
        findablecursors();
        greywindows();
        gamedb.base.margin5 = 0;
    }
    CMEMCHANGEDIALOG *open()
    {
        root.deletechildren();
        auto *d = adopt(root, new CMEMCHANGEDIALOG(&root, nullptr, 0, 0), CHILD_DIALOG);
        tick();
        return d;
    }
};

// The command box stands 2 x border right of the window at its top, 80 x 64 on the window
// background, "決定", "戻す", "全て外す", "中止" one per 16 px row 16 px in, in t1 with shadows in
// colour 5, the first faded while the edited list cannot be confirmed; the slot box 2 x border +
// 64 below the window's top, 224 wide and 16 per party slot, each edited member's name at its
// left one per 16 px row, in t1 for a member that may be moved and t2 for one that may not, faded
// for one unable to act.
TEST_F(PARTYCHANGEFRAME, CommandAndSlotBoxes)
{
    makeparty({0, 1, 2});
    const uint8_t flags[] = {3, 1, 3};
    for (int i = 0; i < 3; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, flags[i]);
    CMEMCHANGEDIALOG *d = open();
    d->winstyle.skin.border = 3;
    // Narrow and far left, so that the boxes are in the game area and the candidates' names end
    // inside the window.
    const int32_t ox = screenrect.left, oy = screenrect.top;
    d->rect = SRECT{ox - 60, oy + 10, ox + 60, oy + 230};
    const int32_t bl = ox + 60 + 6, bt = oy + 10, st = oy + 10 + 6 + 64;
    redraw();
    // The command box: 80 x 64, the gap of 2 x border before it.
    EXPECT_EQ(framepixel(bl - 1, bt + 1), 0u);
    EXPECT_EQ(framepixel(bl, bt + 1), GREYBACK);
    EXPECT_EQ(framepixel(bl + 79, bt + 1), GREYBACK);
    EXPECT_EQ(framepixel(bl + 80, bt + 1), 0u);
    EXPECT_EQ(framepixel(bl + 2, bt - 1), 0u);
    EXPECT_EQ(framepixel(bl + 2, bt), GREYBACK);
    EXPECT_EQ(framepixel(bl + 2, bt + 63), GREYBACK);
    EXPECT_EQ(framepixel(bl + 2, bt + 64), 0u);
    // The slot box: 224 wide, three slots of 16.
    EXPECT_EQ(framepixel(bl + 2, st - 1), 0u);
    EXPECT_EQ(framepixel(bl + 2, st), GREYBACK);
    EXPECT_EQ(framepixel(bl + 2, st + 47), GREYBACK);
    EXPECT_EQ(framepixel(bl + 2, st + 48), 0u);
    EXPECT_EQ(framepixel(bl + 223, st + 1), GREYBACK);
    EXPECT_EQ(framepixel(bl + 224, st + 1), 0u);

    const char *words[] = {"決定", "戻す", "全て外す", "中止"};
    const char *names[] = {"Alia", "Bo", "Cid"};
    const uint32_t slotcolour[] = {WHITE, GREEN, WHITE};
    std::vector<std::vector<std::pair<int, int>>> cmd, slot;
    for (int k = 0; k < 4; k++)
        cmd.push_back(colourdots(bl + 16, bt + 16 * k, 64, 16, WHITE));
    for (int j = 0; j < 3; j++)
        slot.push_back(colourdots(bl, st + 16 * j, 48, 16, slotcolour[j]));
    for (int k = 0; k < 4; k++) {
        EXPECT_FALSE(cmd[size_t(k)].empty()) << k;
        EXPECT_EQ(cmd[size_t(k)], textdots(words[k], 64, 0xFFFFFF, WHITE)) << k;
    }
    // Their shadows in colour 5, 1 px right and down.
    redraw();
    std::vector<std::vector<std::pair<int, int>>> shade;
    for (int k = 0; k < 4; k++)
        shade.push_back(colourdots(bl + 16, bt + 16 * k, 72, 16, SHADOW));
    for (int j = 0; j < 3; j++)
        shade.push_back(colourdots(bl, st + 16 * j, 56, 16, SHADOW));
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(shade[size_t(k)], textdots(words[k], 72, 0xFFFFFF, SHADOW, 0x602000)) << k;
    for (int j = 0; j < 3; j++)
        EXPECT_EQ(shade[size_t(4 + j)], textdots(names[j], 56, 0xFFFFFF, SHADOW, 0x602000)) << j;
    for (int j = 0; j < 3; j++) {
        EXPECT_FALSE(slot[size_t(j)].empty()) << j;
        EXPECT_EQ(slot[size_t(j)], textdots(names[j], 48, j == 1 ? 0x00FF00 : 0xFFFFFF, slotcolour[j])) << j;
    }

    // Nothing to confirm: "決定" faded, the others as they were, no slot drawn.
    d->edited.clear();
    redraw();
    EXPECT_TRUE(colourdots(bl + 16, bt, 64, 16, WHITE).empty());
    for (int k = 1; k < 4; k++)
        EXPECT_EQ(colourdots(bl + 16, bt + 16 * k, 64, 16, WHITE), cmd[size_t(k)]) << k;
    EXPECT_EQ(countcolour(bl, st, 48, 48, WHITE) + countcolour(bl, st, 48, 48, GREEN), 0);

    // Alia knocked out: her slot faded, while Cid can still confirm the list.
    SCONDINFO *cond = gamedb.conds.atgrow(0);
    cond->condc.set16(SCONDINFO::REQCDP, -1);
    cond->condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    members.at(0)->conds.set(0, 3);
    d->edited = {0, 1, 2};
    redraw();
    EXPECT_TRUE(colourdots(bl, st, 48, 16, WHITE).empty());
    EXPECT_EQ(colourdots(bl, st + 32, 48, 16, WHITE), slot[2]);
    EXPECT_EQ(colourdots(bl + 16, bt, 64, 16, WHITE), cmd[0]);
    // Alia only losing her turns can still act: her slot as it was.
    cond->condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    redraw();
    EXPECT_EQ(colourdots(bl, st, 48, 16, WHITE), slot[0]);

    // The cursor: in column 1 8 px into the command row, in column 0 8 px into the list row.
    for (int k = 0; k < 4; k++) {
        d->column = 1;
        d->commandrow = int16_t(k);
        redraw();
        EXPECT_EQ(colourcorner(CURSORCOLOUR), std::make_pair(bl + 8, bt + 16 * k + 8)) << k;
    }
    d->column = 0;
    d->rect = SRECT{ox + 20, oy + 10, ox + 300, oy + 230};
    const int32_t x = ox + 20 + d->margin, y = oy + 10 + d->margin + d->helpheight();
    for (int r = 0; r < 3; r++) {
        d->listrow = int16_t(r);
        redraw();
        EXPECT_EQ(colourcorner(CURSORCOLOUR), std::make_pair(x + 8, y + r * (d->linegap + 64) + d->margin - d->linegap + 8))
            << r;
    }
}

// A candidate's row: its name 64 px and a margin right of the content's left at the row's top,
// the job in job slot 0 16 px below it and the level label with the level 32 px below, in t1 (the
// faded t1 for a member that is not free) shadowed in colour 5.
TEST_F(PARTYCHANGEFRAME, CandidateRows)
{
    makeparty({0, -1});
    const uint8_t flags[] = {3, 3, 1};
    for (int i = 0; i < 3; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, flags[i]);
    gamedb.jobtypes.atgrow(0)->names.add("Job");
    gamedb.jobs.atgrow(0)->names.add("Ftr");
    members.at(0)->jobs.add(SSRCIND{0, 0});
    CMEMCHANGEDIALOG *d = open();
    const SRECT &a = screenrect;
    d->rect = SRECT{a.left + 4, a.top + 4, a.left + 200, a.top + 236};
    redraw();
    const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
    const int32_t tx = x + d->margin + 64;
    auto rowtop = [&](int i) { return y + i * (d->linegap + 64) + d->margin - d->linegap; };
    struct LINE {
        int row, offset;
        const char *text;
        bool white; // in t1, else faded
    } lines[] = {{0, 0, "Alia", true}, {0, 16, "Ftr", true}, {0, 32, "Lv1", true},
                 {1, 0, "Bo", true},   {1, 32, "Lv2", true}, {2, 0, "Cid", false}};
    std::vector<std::vector<std::pair<int, int>>> white, shadow;
    for (const LINE &l : lines) {
        white.push_back(colourdots(tx, rowtop(l.row) + l.offset, 40, 16, WHITE));
        shadow.push_back(colourdots(tx, rowtop(l.row) + l.offset, 40, 16, SHADOW));
    }
    for (size_t n = 0; n < std::size(lines); n++) {
        SCOPED_TRACE(lines[n].text);
        if (lines[n].white)
            EXPECT_EQ(white[n], textdots(lines[n].text, 40, 0xFFFFFF, WHITE));
        else
            EXPECT_TRUE(white[n].empty());
        EXPECT_FALSE(shadow[n].empty());
        EXPECT_EQ(shadow[n], textdots(lines[n].text, 40, 0xFFFFFF, SHADOW, 0x602000));
    }
}

// The list's scroll arrows: up once the list is scrolled, down while candidates lie below the
// six rows shown.
TEST_F(PARTYCHANGEFRAME, ScrollArrows)
{
    struct ROW {
        int candidates;
        int16_t top;
        bool up, down;
    } rows[] = {{6, 0, false, false}, {7, 0, false, true}, {7, 1, true, false}, {8, 1, true, true}};
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.candidates * 10 + r.top);
        makeparty({0});
        members.resize(r.candidates);
        for (int i = 0; i < r.candidates; i++)
            members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
        CMEMCHANGEDIALOG *d = open();
        ASSERT_EQ(int(d->candidates.size()), r.candidates);
        const SRECT &a = screenrect;
        d->rect = SRECT{a.left + 20, a.top + 20, a.left + 200, a.top + 200};
        d->scrolltop = r.top;
        d->listrow = r.top;
        redraw();
        EXPECT_EQ(countcolour(a.left + 110, a.top + 20, 6, 6, ARROWCOLOUR) > 0, r.up);
        EXPECT_EQ(countcolour(a.left + 110, a.top + 200, 6, 6, ARROWCOLOUR) > 0, r.down);
    }
}

// Each candidate's face (face 0 too) stands with its top-left at the row's top-left, and a member
// without a face shows none; the list row under the cursor gets the row mark, its bars 2 px thick
// inside (x - 1, row top - 1) to (window right - margin + 1, row top + 65), in t3.
TEST_F(PARTYCHANGEFRAME, FacesAndTheRowMark)
{
    makeface();
    makeparty({0});
    for (int i = 0; i < 3; i++)
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    members.at(2)->current.pictures.facepics.clear();
    CMEMCHANGEDIALOG *d = open();
    ASSERT_EQ(d->candidates.size(), 3u);
    const SRECT &a = screenrect;
    d->linegap = 4;
    d->rect = SRECT{a.left + 4, a.top + 4, a.left + 200, a.top + 236};
    d->row = d->listrow = 1;
    redraw();
    const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
    auto rowtop = [&](int i) { return y + i * (d->linegap + 64) + d->margin - d->linegap; };
    ASSERT_LE(rowtop(2) + 48, a.bottom);
    constexpr uint32_t RED = 0xE00000, FRAME = 0x00C000, BAR = 0xFFFF00;
    // Row 0's face at its corner exactly (the mark of row 1 covers that row's top and left edge).
    const int32_t r0 = rowtop(0);
    EXPECT_EQ(framepixel(x, r0), FRAME);
    EXPECT_EQ(framepixel(x + 20, r0), FRAME);
    EXPECT_EQ(framepixel(x, r0 + 20), FRAME);
    EXPECT_NE(framepixel(x + 20, r0 - 1), FRAME);
    EXPECT_NE(framepixel(x - 1, r0 + 20), FRAME);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(framepixel(x + 24, rowtop(i) + 24), RED);
        EXPECT_EQ(framepixel(x + 47, rowtop(i) + 20), FRAME);
        EXPECT_EQ(framepixel(x + 20, rowtop(i) + 47), FRAME);
        EXPECT_NE(framepixel(x + 48, rowtop(i) + 20), FRAME);
        EXPECT_NE(framepixel(x + 20, rowtop(i) + 48), FRAME);
    }
    EXPECT_EQ(countcolour(x, rowtop(2), 48, 48, RED), 0);
    EXPECT_EQ(countcolour(x, rowtop(2), 48, 48, FRAME), 0);

    const int32_t ri = rowtop(1), right = d->rect.right - d->margin, mx = x + 120, my = ri + 40;
    const struct {
        const char *edge;
        int32_t x, y;
        bool bar;
    } dots[] = {
        {"top", mx, ri - 2, false},      {"top", mx, ri - 1, true},        {"top", mx, ri, true},
        {"top", mx, ri + 1, false},      {"bottom", mx, ri + 62, false},   {"bottom", mx, ri + 63, true},
        {"bottom", mx, ri + 64, true},   {"bottom", mx, ri + 65, false},   {"left", x - 2, my, false},
        {"left", x - 1, my, true},       {"left", x, my, true},            {"right", right - 2, my, false},
        {"right", right - 1, my, true},  {"right", right, my, true},       {"right", right + 1, my, false},
    };
    for (const auto &p : dots)
        EXPECT_EQ(framepixel(p.x, p.y) == BAR, p.bar) << p.edge << " " << p.x - x << "," << p.y - ri;
    // Nothing of the mark at the other rows.
    EXPECT_EQ(countcolour(mx, rowtop(0) - 1, 1, 66, BAR), 0);
}

// The list shows six candidate rows from the scroll top: with seven candidates the sixth row from
// the top is drawn and the one after it is not, whether the list is scrolled or not.
TEST_F(PARTYCHANGEFRAME, SixCandidateRowsAreShown)
{
    makeparty({0});
    const char *names[] = {"Alia", "Bo", "Cid", "Dag", "Eve", "Fay", "Gus", "Hal"};
    members.resize(8);
    for (int i = 0; i < 8; i++) {
        *members.at(i)->names.atgrow(0) = SSTR(names[i]);
        members.at(i)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    }
    for (int16_t first : {0, 1}) {
        SCOPED_TRACE(first);
        CMEMCHANGEDIALOG *d = open();
        ASSERT_EQ(d->candidates.size(), 8u);
        const SRECT &a = screenrect;
        d->linegap = 0;
        // Seven rows are taller than the game area: the window starts above it, so that the
        // sixth row and the place of a seventh lie inside.
        const int32_t top = a.top + 40 - (2 * d->margin + d->helpheight() + 5 * 64);
        d->rect = SRECT{a.left + 4, top, a.left + 200, top + 2 * d->margin + d->helpheight() + 6 * 64};
        d->scrolltop = first;
        d->listrow = first;
        redraw();
        const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
        const int32_t tx = x + d->margin + 64;
        auto rowtop = [&](int i) { return y + i * 64 + d->margin; };
        ASSERT_GE(rowtop(5), a.top);
        ASSERT_LE(rowtop(6) + 16, a.bottom);
        const auto sixth = colourdots(tx, rowtop(5), 40, 16, WHITE);
        EXPECT_TRUE(colourdots(tx, rowtop(6), 40, 16, WHITE).empty());
        EXPECT_TRUE(colourdots(tx, rowtop(6), 40, 16, SHADOW).empty());
        EXPECT_EQ(sixth, textdots(names[first + 5], 40, 0xFFFFFF, WHITE));
    }
}

// Without job slot types a candidate's row has no job line, whatever job the member holds; its
// level line stays 32 px below the row's top.
TEST_F(PARTYCHANGEFRAME, NoJobLineWithoutJobSlotTypes)
{
    makeparty({0});
    members.at(0)->memc.set8(SMEMVARIA_C::DEFVALUE, 3);
    gamedb.jobs.atgrow(0)->names.add("Ftr");
    members.at(0)->jobs.add(SSRCIND{0, 0});
    for (bool types : {true, false}) {
        SCOPED_TRACE(types);
        gamedb.jobtypes.clear();
        if (types)
            gamedb.jobtypes.atgrow(0)->names.add("Job");
        CMEMCHANGEDIALOG *d = open();
        ASSERT_EQ(d->candidates.size(), 1u);
        const SRECT &a = screenrect;
        d->rect = SRECT{a.left + 4, a.top + 4, a.left + 200, a.top + 236};
        redraw();
        const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
        const int32_t tx = x + d->margin + 64, top = y + d->margin - d->linegap;
        const auto job = colourdots(tx, top + 16, 40, 16, WHITE), level = colourdots(tx, top + 32, 40, 16, WHITE);
        if (types)
            EXPECT_EQ(job, textdots("Ftr", 40, 0xFFFFFF, WHITE));
        else
            EXPECT_TRUE(job.empty());
        EXPECT_EQ(level, textdots("Lv1", 40, 0xFFFFFF, WHITE));
    }
}

// The party panel's job line names the job in job slot 0 as the party change does: a member
// without one shows what the slot type shows for nothing.
TEST_F(MEMBERFRAME, PartyPanelShowsTheSlotTypesWordForNoJob)
{
    makeparty({0});
    SJTYPE *type = gamedb.jobtypes.atgrow(0);
    type->names.add("Job");
    gamedb.jobs.atgrow(0)->names.add("None");
    gamedb.fieldmenu.frames = 0;
    auto drawn = [&] {
        root.deletechildren();
        adopt(root, new CCAMPDIALOG(&root, nullptr), CHILD_CAMP);
        tick();
        redraw();
        const SRECT &a = screenrect;
        return framearea(a.left, a.top, a.width(), a.height());
    };
    members.at(0)->jobs.add(SSRCIND{0, 0});
    const std::vector<uint32_t> holding = drawn();
    members.at(0)->jobs.clear();
    EXPECT_NE(drawn(), holding); // the type has no word for nothing
    type->second.names.add("None");
    EXPECT_EQ(drawn(), holding);
}

// The camp menu draws the party panel to its left while no member selection is open.
TEST_F(MEMBERFRAME, CampMenuWithItsPartyPanel)
{
    makeface();
    makeparty({0, 1, 2});
    SFAKEEVENTS events;
    events.onstart = [](const SFAKEEVENTS::START &s) { s.box->cells.addtext("Items", -1, nullptr, nullptr, 3, COLOUR_T1, 0); };
    events.install();
    gamedb.fieldmenu.opened = SEVREF(0, 1);
    gamedb.fieldmenu.margin = 8;
    gamedb.fieldmenu.linegap = 4;
    gamedb.fieldmenu.frames = 0;
    adopt(root, new CCAMPDIALOG(&root, nullptr), CHILD_CAMP);
    tick();
    expectframe("camp_panel.png");
}

// The information window below the camp menu opens with the menu: once a menu of three opening
// steps is open, the window and its lines are drawn as under a menu that opens at once.
TEST_F(MEMBERFRAME, CampInformationIsOpenWhenTheMenuIs)
{
    makeparty({0});
    SNMICEX money;
    money.names.add("Money");
    *static_cast<SNMICEX *>(gamedb.sysmsgs.atgrow(48)) = money;
    gamedb.fieldmenu.margin = 8;
    gamedb.fieldmenu.linegap = 4;
    auto below = [&](int16_t frames) {
        gamedb.fieldmenu.frames = frames;
        root.deletechildren();
        auto *camp = adopt(root, new CCAMPDIALOG(&root, nullptr), CHILD_CAMP);
        for (int i = 0; i < frames; i++)
            tick();
        EXPECT_EQ(camp->framecounter, frames);
        redraw();
        const SRECT &r = camp->rect, &a = screenrect;
        return framearea(r.left, r.bottom, a.right - r.left, a.bottom - r.bottom);
    };
    const std::vector<uint32_t> atonce = below(0);
    ASSERT_GT(std::count_if(atonce.begin(), atonce.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }), 0);
    EXPECT_EQ(below(3), atonce);
}

// Drawn under a child that is no member selection (which draws the panel itself), the camp menu
// still shows the party panel beside it, faces and all.
TEST_F(MEMBERFRAME, CampMenuKeepsItsPanelUnderAnotherChild)
{
    makeface();
    makeparty({0});
    gamedb.fieldmenu.margin = 8;
    gamedb.fieldmenu.linegap = 4;
    gamedb.fieldmenu.frames = 0;
    const SRECT &a = screenrect;
    auto *scene = adopt(root, new CSCENE, CHILD_FIELD);
    auto *camp = adopt(*scene, new CCAMPDIALOG(scene, nullptr), CHILD_CAMP);
    tick();
    camp->rect = SRECT{a.left + 368, a.top + 30, a.left + 460, a.top + 100}; // the panel in the game area
    const SRECT panel = partypanelrect(*camp, nullptr);
    const int32_t facex = panel.left + camp->margin + 24, facey = panel.top + camp->margin + 24;
    ASSERT_GE(facex, a.left);
    ASSERT_LT(facey, a.bottom);
    const uint32_t face = drawnpixel(facex, facey);
    EXPECT_EQ(face, 0xE00000u); // the face's red square
    auto *sub = adopt(*camp, new CSLCDLGBASE(camp, nullptr, nullptr, 8, 4, 0), CHILD_DIALOG);
    sub->rect = SRECT{a.right - 40, a.bottom - 40, a.right - 10, a.bottom - 10};
    EXPECT_EQ(drawnpixel(facex, facey), face);
}

// The item member selection with the conditions of the member under the cursor beside it.
TEST_F(MEMBERFRAME, ItemMembersWithConditions)
{
    CITEMMEMDIALOG *d = herbmembers();
    d->row = 0;
    tick();
    expectframe("item_members.png");
}

// The conditions of the member a choice at the cursor reaches stand in a list right of the window
// (the window moved in from the screen's right edge, so that the list is in the game area); a
// member without conditions shows no list.
TEST_F(MEMBERFRAME, ItemMembersListTheReachedConditionsRightOfTheWindow)
{
    CITEMMEMDIALOG *d = herbmembers();
    tick();
    const SRECT &a = screenrect;
    d->rect = SRECT{a.left + 4, a.top + 40, a.left + 164, a.top + 120};
    int32_t x = 0, y = 0;
    d->condlistorigin(x, y);
    ASSERT_LT(x + 96, a.right);
    auto drawnbeside = [&] {
        redraw();
        int n = 0;
        for (uint32_t p : framearea(x, y, 96, 32))
            n += (p & 0xFFFFFFu) != 0;
        return n;
    };
    d->row = 0;
    EXPECT_GT(drawnbeside(), 0);
    d->row = 1;
    EXPECT_EQ(drawnbeside(), 0);
}

} // namespace
