// The editor controller's view: pointer, keys, commands, scroll bars and the composed pictures.
#include "editor/core/editor.h"

#include "editortest.h"

#include <cstring>
#include <functional>

TEST(EditorView, PointerToCellAtEachZoom)
{
    CEDITOR ed;
    ed.viewx = -2;
    ed.viewy = 3;
    struct {
        int zoom, px, py, x, y;
    } cases[] = {
        {1, 0, 0, -2, 3}, {1, 31, 32, -2, 4}, {1, 100, 70, 1, 5},
        {2, 31, 32, -1, 5}, {4, 31, 8, 1, 4}, {8, 31, 4, 5, 4}, {8, 32, 32, 6, 11},
    };
    for (auto c : cases) {
        ed.zoom = c.zoom;
        SCELLPOS p = ed.cellat(c.px, c.py);
        EXPECT_EQ(p, (SCELLPOS{c.x, c.y})) << c.zoom << " " << c.px << "," << c.py;
    }
}

TEST(EditorView, BorderDragResizes)
{
    CEDITOR ed; // 20 x 15, view at 0
    ed.tile = 6;
    // The right-middle handle is at (640, 240); drop it near the boundary after column 24.
    EXPECT_EQ(ed.handleat(643, 237), 1);
    EXPECT_EQ(ed.handleat(646, 240), 0);
    ed.leftdown(640, 240);
    EXPECT_EQ(ed.borderdrag, 1);
    ed.pointermove(790, 240);
    ed.leftup(790, 240); // (790 + 16) / 32 = 25
    EXPECT_EQ(ed.borderdrag, 0);
    EXPECT_EQ(ed.map.width, 25);
    EXPECT_EQ(ed.map.getcell(24, 0, 0), 6);
    EXPECT_EQ(ed.map.getcell(19, 0, 0), 0);
    EXPECT_EQ(ed.modcount, 1);

    // Top-left corner dragged one cell up and left, at zoom 1/2.
    ed.zoom = 2;
    ed.viewx = ed.viewy = -4;
    EXPECT_EQ(ed.handleat(64, 64), 10);
    ed.leftdown(64, 64);
    ed.leftup(48, 50); // (48 * 2 + 16) / 32 - 4 = -1
    EXPECT_EQ(ed.map.left(), -1);
    EXPECT_EQ(ed.map.top(), -1);
    EXPECT_EQ(ed.map.width, 26);

    // Dragging the right border left of the left border changes nothing on that axis.
    ed.zoom = 1;
    ed.viewx = ed.viewy = 0;
    int w = ed.map.width;
    ed.leftdown((ed.map.right() - ed.viewx) * 32, ((ed.map.top() + ed.map.bottom()) * 32) / 2);
    ASSERT_EQ(ed.borderdrag, 1);
    ed.leftup(-100, 0); // (-100 + 16) / 32 = -2, left of the left border at -1
    EXPECT_EQ(ed.map.width, w);

    // A right click cancels a drag.
    ed.leftdown((ed.map.right() - ed.viewx) * 32, ((ed.map.top() + ed.map.bottom()) * 32) / 2);
    ed.rightdown(0, 0);
    EXPECT_EQ(ed.borderdrag, 0);
}

TEST(EditorView, NumpadResizesToThePointer)
{
    CEDITOR ed;
    ed.tile = 2;
    ed.pointermove(5 * 32 + 3, 4 * 32 + 3); // cell (5, 4)
    ed.key(EDKEY::NUM6, true);
    EXPECT_EQ(ed.map.right(), 6);
    ed.key(EDKEY::NUM2, true);
    EXPECT_EQ(ed.map.bottom(), 5);
    ed.pointermove(1 * 32, 1 * 32);
    ed.key(EDKEY::NUM7, true);
    EXPECT_EQ(ed.map.left(), 1);
    EXPECT_EQ(ed.map.top(), 1);
    EXPECT_EQ(ed.map.width, 5);
    ed.pointermove(-1 * 32 + 8, 0);
    ed.key(EDKEY::NUM4, true); // cell (0, 0) comes back... x of a negative pixel rounds to 0
    EXPECT_EQ(ed.map.left(), 0);
    ed.viewx = -3;
    ed.pointermove(0, 2 * 32);
    ed.key(EDKEY::NUM1, true); // bottom-left: (-3, 2)
    EXPECT_EQ(ed.map.left(), -3);
    EXPECT_EQ(ed.map.bottom(), 3);
    EXPECT_EQ(ed.map.getcell(-3, 1, 0), 2);
    EXPECT_EQ(ed.map.getcell(1, 1, 0), 0);
}

// Each side and corner key moves its side(s) so that the pointer's cell, (5, 4) on the 20 x 15
// map, is the first cell inside on the left and top and the last on the right and bottom.
TEST(EditorView, EverySideAndCornerKeyTakesThePointersCell)
{
    struct {
        EDKEY k;
        int left, top, right, bottom;
    } cases[] = {
        {EDKEY::NUM4, 5, 0, 20, 15}, {EDKEY::NUM6, 0, 0, 6, 15}, {EDKEY::NUM8, 0, 4, 20, 15}, {EDKEY::NUM2, 0, 0, 20, 5},
        {EDKEY::NUM7, 5, 4, 20, 15}, {EDKEY::NUM9, 0, 4, 6, 15}, {EDKEY::NUM1, 5, 0, 20, 5}, {EDKEY::NUM3, 0, 0, 6, 5},
    };
    for (auto c : cases) {
        CEDITOR ed;
        ed.pointermove(5 * 32 + 31, 4 * 32 + 31);
        ed.key(c.k, true);
        EXPECT_EQ(ed.map.left(), c.left) << int(c.k);
        EXPECT_EQ(ed.map.top(), c.top) << int(c.k);
        EXPECT_EQ(ed.map.right(), c.right) << int(c.k);
        EXPECT_EQ(ed.map.bottom(), c.bottom) << int(c.k);
    }
}

TEST(EditorView, Num5MovesTheOrigin)
{
    CEDITOR ed;
    ed.map.setcell(3, 2, 0, 9);
    ed.viewx = 1;
    ed.viewy = 1;
    ed.pointermove(2 * 32, 1 * 32); // cell (3, 2)
    ed.key(EDKEY::NUM5, true);
    EXPECT_EQ(ed.map.originx, 3);
    EXPECT_EQ(ed.map.originy, 2);
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 9);
    EXPECT_EQ(ed.viewx, -2);
    EXPECT_EQ(ed.viewy, -1);
    EXPECT_EQ(ed.pointercell(), (SCELLPOS{0, 0})); // the same cell stays under the pointer
    ed.key(EDKEY::NUM0, true);
    EXPECT_EQ(ed.viewx, -3);
    EXPECT_EQ(ed.viewy, -2);

    // Cell (-32,760, 0) as (0, 0) would put the right edge at 32,780, past the 16-bit
    // coordinates: the origin stays.
    CEDITOR far;
    far.viewx = -32760;
    far.pointermove(0, 0);
    far.key(EDKEY::NUM5, true);
    EXPECT_EQ(far.map.originx, 0);
    EXPECT_EQ(far.map.left(), 0);
    EXPECT_EQ(far.map.right(), 20);
    EXPECT_EQ(far.viewx, -32760);
    far.viewx = -32747; // cell -32,747 is the farthest that still fits (right edge 32,767)
    far.key(EDKEY::NUM5, true);
    EXPECT_EQ(far.map.right(), 32767);
    EXPECT_EQ(far.map.left(), 32747);
    EXPECT_EQ(far.viewx, 0);
}

TEST(EditorView, LayerKeysWrap)
{
    CEDITOR ed; // 3 layers
    struct {
        EDKEY k;
        int layer, ref;
    } steps[] = {
        {EDKEY::PAGEUP, 1, 0}, {EDKEY::PAGEUP, 2, 0}, {EDKEY::PAGEUP, 0, 0}, {EDKEY::PAGEDOWN, 2, 0},
        {EDKEY::END, 2, 2}, {EDKEY::HOME, 2, 0}, {EDKEY::HOME, 2, 1},
    };
    for (auto s : steps) {
        ed.key(s.k, true);
        EXPECT_EQ(ed.layer, s.layer);
        EXPECT_EQ(ed.reflayer, s.ref);
    }
    ed.key(EDKEY::INSERT, true);
    EXPECT_EQ(ed.map.layers, 4);
    ed.key(EDKEY::DELETE, true);
    ed.key(EDKEY::DELETE, true);
    EXPECT_EQ(ed.map.layers, 2);
    EXPECT_EQ(ed.layer, 1); // kept inside the layers
}

TEST(EditorView, KeysActAtThePointer)
{
    CEDITOR ed;
    ed.tile = 4;
    ed.pointermove(32, 32);
    ed.key(EDKEY::Q, true); // start at (1, 1)
    ed.pointermove(64, 96);
    ed.key(EDKEY::Q, true); // held down: ignored while pending
    EXPECT_EQ(ed.selstart, (SCELLPOS{1, 1}));
    ed.key(EDKEY::Q, false); // release at (2, 3) copies
    EXPECT_FALSE(ed.selecting);
    EXPECT_EQ(ed.clip.width, 2);
    EXPECT_EQ(ed.clip.height, 3);
    ed.key(EDKEY::P, true);
    EXPECT_EQ(ed.map.getcell(19, 14, 0), 4); // the whole layer was one region
    ed.pointermove(0, 0);
    ed.map.setcell(0, 0, 0, 1);
    ed.key(EDKEY::W, true); // the copy was taken before the fill
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 0);
    EXPECT_EQ(ed.map.getcell(1, 2, 0), 0);
    EXPECT_EQ(ed.map.getcell(2, 0, 0), 4);
    ed.tile = 8;
    ed.key(EDKEY::C, true);
    EXPECT_EQ(ed.map.getcell(1, 2, 0), 8);
    EXPECT_EQ(ed.map.getcell(5, 5, 0), 4);
    ed.tile = 1;
    ed.key(EDKEY::R, true);
    EXPECT_EQ(ed.map.getcell(5, 5, 0), 1);
    ed.key(EDKEY::Y, true);
    EXPECT_TRUE(ed.composite);
    EXPECT_EQ(ed.key(EDKEY::L, true), EDACTION::OPENDIALOGKEY);
    EXPECT_EQ(ed.key(EDKEY::S, true), EDACTION::SAVEDIALOG);
    ed.key(EDKEY::RIGHT, true);
    ed.key(EDKEY::DOWN, true);
    EXPECT_EQ(ed.viewx, 1);
    EXPECT_EQ(ed.viewy, 1);
}

TEST(EditorView, MouseToolsAndFocus)
{
    CEDITOR ed;
    ed.tile = 3;
    ed.command(CMD_NOCORRECT);
    ed.leftdown(5, 5);
    ed.pointermove(40, 5);
    ed.pointermove(72, 5);
    ed.leftup(72, 5);
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 3);
    EXPECT_EQ(ed.map.getcell(2, 0, 0), 3);
    EXPECT_EQ(ed.modcount, 1); // one undo save for the whole stroke
    ed.pointermove(72, 40);
    EXPECT_EQ(ed.map.getcell(2, 1, 0), 0); // not drawing any more

    ed.focuslost();
    ed.leftdown(5, 40); // only brings the focus back
    EXPECT_EQ(ed.map.getcell(0, 1, 0), 0);
    EXPECT_TRUE(ed.focus);

    ed.command(CMD_RECT);
    ed.leftdown(5, 40);
    ed.leftup(40, 72); // fills (0, 1)-(1, 2)
    EXPECT_EQ(ed.map.getcell(1, 2, 0), 3);
    ed.leftdown(5, 200);
    ed.rightdown(5, 200); // cancels the selection
    ed.leftup(40, 240);
    EXPECT_EQ(ed.map.getcell(0, 6, 0), 0);

    // A rectangle pending when the focus goes: the click that brings it back does not end it.
    ed.leftdown(5, 200);
    ed.focuslost();
    ed.leftdown(40, 240);
    ed.leftup(40, 240);
    EXPECT_EQ(ed.map.getcell(0, 6, 0), 0);
    EXPECT_TRUE(ed.selecting);
    ed.rightdown(5, 200);

    ed.rightdown(2 * 32, 0); // picks the tile under the pointer
    EXPECT_EQ(ed.tile, 3);
    ed.map.setcell(5, 5, 0, 7);
    ed.pointermove(5 * 32, 5 * 32);
    EXPECT_EQ(ed.tile, 7);
    ed.rightup();
    ed.pointermove(0, 0);
    EXPECT_EQ(ed.tile, 7);

    ed.command(CMD_INSCOLUMN);
    ed.leftdown(40, 40);
    EXPECT_EQ(ed.map.width, 21);
    ed.wheel(true);
    EXPECT_EQ(ed.viewy, -1);
}

TEST(EditorView, CommandsAndCheckMarks)
{
    CEDITOR ed;
    EXPECT_TRUE(ed.checked(CMD_PEN));
    EXPECT_TRUE(ed.checked(CMD_GRID));
    EXPECT_TRUE(ed.checked(CMD_ZOOM1));
    EXPECT_TRUE(ed.checked(CMD_HLINK));
    EXPECT_TRUE(ed.checked(CMD_VLINK));
    ed.command(CMD_HLOOP);
    ed.command(CMD_VCUT);
    EXPECT_EQ(ed.autotile.edgemode, EDGE_HLOOP | EDGE_VCUT);
    EXPECT_TRUE(ed.checked(CMD_HLOOP));
    EXPECT_FALSE(ed.checked(CMD_HLINK));
    ed.command(CMD_ZOOM8);
    EXPECT_EQ(ed.zoom, 8);
    EXPECT_TRUE(ed.checked(CMD_ZOOM8));
    ed.command(CMD_FILL);
    EXPECT_TRUE(ed.checked(CMD_FILL));
    EXPECT_FALSE(ed.checked(CMD_PEN));
    ed.command(CMD_GRID);
    EXPECT_FALSE(ed.checked(CMD_GRID));
    EXPECT_EQ(ed.command(CMD_LOAD), EDACTION::OPENDIALOG);
    EXPECT_EQ(ed.command(CMD_GRIDSET), EDACTION::GRIDDIALOG);
    EXPECT_EQ(ed.command(CMD_EXIT), EDACTION::EXIT);
    ed.command(CMD_ADDLAYEREND);
    EXPECT_EQ(ed.map.layers, 4);
    ed.command(CMD_UNDO);
    EXPECT_EQ(ed.map.layers, 3);
    EXPECT_FALSE(ed.setgrid(0, 4));
    EXPECT_FALSE(ed.setgrid(4, -1));
    EXPECT_TRUE(ed.setgrid(3, 5));
    EXPECT_EQ(ed.gridw, 3);
}

TEST(EditorView, ScrollBars)
{
    CEDITOR ed; // 20 x 15
    SSCROLLBAR h = ed.hscrollbar(320);
    EXPECT_EQ(h.min, -1);
    EXPECT_EQ(h.max, 20);
    EXPECT_EQ(h.page, 10);
    SSCROLLBAR v = ed.vscrollbar(800);
    EXPECT_EQ(v.max, 25);
    EXPECT_EQ(v.page, 25);
    ed.zoom = 4; // the visible count ignores the zoom
    EXPECT_EQ(ed.hscrollbar(320).page, 10);

    ed.map.resize(-3, 0, 20, 15, 0, 0); // origin x 3
    ed.scroll(false, EDSCROLL::THUMB, 0, 320);
    EXPECT_EQ(ed.viewx, -3);
    EXPECT_EQ(ed.hscrollbar(320).pos, 0);
    ed.scroll(false, EDSCROLL::LINEDOWN, 0, 320);
    EXPECT_EQ(ed.viewx, -2);
    EXPECT_EQ(ed.hscrollbar(320).pos, 1);
    ed.key(EDKEY::RIGHT, true); // other view changes leave the thumb
    EXPECT_EQ(ed.hscrollbar(320).pos, 1);
    ed.scroll(true, EDSCROLL::LINEUP, 0, 320);
    EXPECT_EQ(ed.viewy, -1);
    EXPECT_EQ(ed.vscrollbar(320).pos, -1);
}

TEST(EditorView, CanvasPicture)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    ASSERT_TRUE(edtest::writepng(dir + "/t.png", edtest::numberedsheet(4, 2)));
    edtest::writefile(dir + "/imagesrc.txt", "tiles,t.png\n");
    CEDITOR ed;
    ed.tiles.setfolder(dir);
    ASSERT_EQ(ed.selectimage(0), 1);
    ed.map.setcell(1, 0, 0, 5);
    ed.map.setcell(2, 0, 0, CMAP::EMPTY);
    ed.grid = false;
    ed.pointermove(300, 300);
    const SPIXMAP &f = ed.paint(320, 240);
    EXPECT_EQ(f.width, 320);
    EXPECT_EQ(f.get(32 + 10, 12), uint32_t(5 << 16 | 12 << 8 | 10)); // tile 5
    EXPECT_EQ(f.get(64 + 10, 12), ed.emptycell.first.get(10, 12));  // the empty cell
    EXPECT_EQ(f.get(100 + 7, 100), uint32_t(0 << 16 | (100 % 32) << 8 | 11));

    ed.setgrid(2, 2);
    ed.grid = true;
    const SPIXMAP &g = ed.paint(320, 240);
    // The grid inverts every other pixel of the lines at columns 0, 2, 4...
    EXPECT_EQ(g.get(64, 100), (0u << 16 | (100 % 32) << 8 | 0) ^ 0xFFFFFF);
    EXPECT_EQ(g.get(64, 101), uint32_t(0 << 16 | (101 % 32) << 8 | 0));
    EXPECT_EQ(g.get(96, 100), uint32_t(0 << 16 | (100 % 32) << 8 | 0));

    // Only changed cells are redrawn; a drawn cell shows at once.
    ed.map.setcell(3, 3, 0, 7);
    EXPECT_EQ(ed.paint(320, 240).get(3 * 32 + 1, 3 * 32 + 1), uint32_t(7 << 16 | 1 << 8 | 1));
    ed.gridw = 0; // even so, no division by zero
    ed.command(CMD_ZOOM8);
    ed.paint(320, 240);
    ed.command(CMD_COMPOSITE);
    ed.paint(10, 10);
    auto lines = ed.statuslines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "サイズ: 20×15");
    EXPECT_EQ(lines[3], "レイヤー: 0/3 (参照:0)");
}

TEST(EditorView, PaletteAndPenWindows)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    ASSERT_TRUE(edtest::writepng(dir + "/t.png", edtest::numberedsheet(4, 20)));
    edtest::writefile(dir + "/imagesrc.txt", "tiles,t.png,4,78\n");
    CEDITOR ed;
    ed.tiles.setfolder(dir);
    ed.tile = 500;
    ASSERT_EQ(ed.selectimage(0), 1);
    EXPECT_EQ(ed.tile, 0); // beyond the new tile count
    int w, h;
    ed.palettesize(w, h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 16 * 32);
    EXPECT_EQ(ed.paletterows(), 20);
    for (int i = 0; i < 10; ++i)
        ed.palettekey(EDKEY::DOWN);
    EXPECT_EQ(ed.palettescroll, 4);
    ed.paletteclick(33, 40); // row 4 + 1, column 1
    EXPECT_EQ(ed.tile, 21);
    ed.paletteclick(100, 15 * 32); // tile 79 does not exist
    EXPECT_EQ(ed.tile, 21);
    ed.palettekey(EDKEY::NUM4);
    EXPECT_EQ(ed.tile, 20);
    ed.tile = 77;
    ed.palettekey(EDKEY::NUM6);
    EXPECT_EQ(ed.tile, 0);
    ed.palettekey(EDKEY::NUM4);
    EXPECT_EQ(ed.tile, 77);
    const SPIXMAP &p = ed.paintpalette();
    EXPECT_EQ(p.get(40, 40), uint32_t(21 << 16 | 8 << 8 | 8)); // scrolled by four rows

    EXPECT_TRUE(ed.penclick(3 * 32 + 5, 5)); // icon 3: fill
    EXPECT_EQ(ed.pen, CMD_FILL);
    EXPECT_FALSE(ed.penclick(2 * 32 + 5, 32 + 5)); // icon 6: no tool
    EXPECT_EQ(ed.pen, CMD_FILL);
    EXPECT_TRUE(ed.penclick(5, 3 * 32 + 5));
    EXPECT_EQ(ed.pen, CMD_INSCOLUMN);
    EXPECT_EQ(ed.paintpens().width, 128);
}

// The five status lines: the pointer's cell, the view position, the size, the layers, and the
// value under the pointer on the current layer (-1 for an empty cell or one outside the map).
TEST(EditorView, StatusLines)
{
    CEDITOR ed; // 20 x 15, 3 layers
    ed.viewx = -2;
    ed.viewy = 3;
    ed.map.setcell(1, 5, 1, 12);
    ed.map.setcell(1, 5, 0, 4);
    ed.map.setcell(0, 4, 1, CMAP::EMPTY);
    ed.key(EDKEY::PAGEUP, true); // layer 1
    ed.key(EDKEY::END, true);    // reference 2
    struct {
        int px, py;
        const char *cursor, *value;
    } cases[] = {
        {100, 70, "カーソル位置: (1, 5)", "カーソル位置のパレット: 12"},
        {95, 63, "カーソル位置: (0, 4)", "カーソル位置のパレット: -1"},  // empty
        {10, 10, "カーソル位置: (-2, 3)", "カーソル位置のパレット: -1"}, // outside
        {200, 40, "カーソル位置: (4, 4)", "カーソル位置のパレット: 0"},
    };
    for (auto c : cases) {
        ed.pointermove(c.px, c.py);
        std::vector<std::string> lines = ed.statuslines();
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], c.cursor);
        EXPECT_EQ(lines[1], "画面位置: (-2, 3)");
        EXPECT_EQ(lines[2], "サイズ: 20×15");
        EXPECT_EQ(lines[3], "レイヤー: 1/3 (参照:2)");
        EXPECT_EQ(lines[4], c.value) << c.cursor;
    }
}

// Icon i of the pen window stands for its tool, left to right and top to bottom; the current
// pen's icon carries the selection frame.
TEST(EditorView, EachPenIconStandsForItsTool)
{
    const int tools[16] = {CMD_PEN, CMD_BRUSH, CMD_NOCORRECT, CMD_FILL, CMD_RECOLOUR, CMD_ALIGN, 0, 0,
                           CMD_RECT, CMD_COPY, CMD_PASTE, CMD_PALETTEPASTE, CMD_INSCOLUMN, CMD_DELCOLUMN, CMD_INSROW, CMD_DELROW};
    // The selection frame's corner pixel over an icon's corner pixel.
    auto framed = [](const CEDITOR &ed, uint32_t under) {
        return (under | ed.selframe.second.get(0, 0)) & ed.selframe.first.get(0, 0);
    };
    for (int i = 0; i < 16; ++i) {
        CEDITOR ed;
        ed.pen = CMD_ALIGN;
        int x = (i % 4) * 32, y = (i / 4) * 32;
        EXPECT_EQ(ed.penclick(x + 20, y + 11), tools[i] != 0) << i;
        EXPECT_EQ(ed.pen, tools[i] ? tools[i] : CMD_ALIGN) << i;
        if (!tools[i])
            continue;
        ed.penpointer = -1; // the pointer has left: only the selection frame is drawn
        const SPIXMAP &p = ed.paintpens();
        for (int j = 0; j < 16; ++j) {
            uint32_t icon = ed.penicons[size_t(j)].first.get(0, 0);
            EXPECT_EQ(p.get((j % 4) * 32, (j / 4) * 32), j == i ? framed(ed, icon) : icon) << i << " " << j;
        }
    }
}

// The palette's frames follow its scroll: scrolled by four rows, tile 21 (row 5 of 4 tiles) is
// framed in the second row shown, and the tile under the pointer where the pointer is.
TEST(EditorView, PaletteFramesFollowTheScroll)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    ASSERT_TRUE(edtest::writepng(dir + "/t.png", edtest::numberedsheet(4, 20)));
    edtest::writefile(dir + "/imagesrc.txt", "tiles,t.png,4\n");
    CEDITOR ed;
    ed.tiles.setfolder(dir);
    ASSERT_EQ(ed.selectimage(0), 1);
    for (int i = 0; i < 4; ++i)
        ed.palettekey(EDKEY::DOWN);
    ASSERT_EQ(ed.palettescroll, 4);
    ed.tile = 21;
    ed.palettepoint(3 * 32 + 5, 2 * 32 + 5); // tile 27, in the third row shown
    ASSERT_EQ(ed.palettepointer, 27);
    const SPIXMAP &p = ed.paintpalette();
    auto over = [](const TILEIMG &f, uint32_t under) { return (under | f.second.get(0, 0)) & f.first.get(0, 0); };
    EXPECT_EQ(p.get(32, 32), over(ed.selframe, 21u << 16));
    EXPECT_EQ(p.get(96, 64), over(ed.cursorframe, 27u << 16));
    // Where the frames would stand unscrolled, the tiles show plain: 37 and 43.
    EXPECT_EQ(p.get(32, 5 * 32), 37u << 16);
    EXPECT_EQ(p.get(96, 6 * 32), 43u << 16);
}

TEST(EditorView, HelpTextAsItStands)
{
    std::string text = helptext();
    EXPECT_EQ(text.rfind("－基本操作－\r\n左クリック：描画処理\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n\r\n－描画モード－\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - std::strlen("戻す：一度のみ。「やり直し」兼。")), "戻す：一度のみ。「やり直し」兼。");
    int lines = 1;
    for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2)
        ++lines;
    EXPECT_EQ(lines, 19);
}

TEST(EditorView, APaletteOfHugeRowsStaysWithinTheWindowSystemsLimit)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    ASSERT_TRUE(edtest::writepng(dir + "/t.png", edtest::numberedsheet(4, 2)));
    edtest::writefile(dir + "/imagesrc.txt", "wide,t.png,1100,1000\nwidest,t.png,2147483647\n");
    for (int entry : {0, 1}) {
        CEDITOR ed;
        ed.tiles.setfolder(dir);
        ASSERT_EQ(ed.selectimage(entry), 1) << entry;
        int w, h;
        ed.palettesize(w, h);
        EXPECT_GT(w, 0) << entry;
        EXPECT_LE(w, 32767) << entry;
        EXPECT_EQ(h, 32) << entry;
        // The picture is the window's size, and pointing past the widest column finds no tile.
        const SPIXMAP &p = ed.paintpalette();
        EXPECT_EQ(p.width, w) << entry;
        ed.palettepoint(w - 1, 5);
        EXPECT_EQ(ed.palettepointer, w / 32 - 1) << entry;
        ed.palettepoint(w + 40, 5);
        EXPECT_EQ(ed.palettepointer, -1) << entry;
        // Tiles beyond the shown columns are still reached from the keyboard.
        ed.tile = uint16_t(ed.tiles.tilecount - 1);
        ed.palettekey(EDKEY::NUM6);
        EXPECT_EQ(ed.tile, 0) << entry;
    }
}

TEST(EditorView, AShownPictureGivesTheRectangleThatChanged)
{
    SSHOWNPICTURE shown;
    SPIXMAP p(8, 6, 1);
    EXPECT_EQ(shown.update(p), (SRECT{0, 0, 8, 6})); // the first picture is new everywhere
    EXPECT_TRUE(shown.update(p).empty());
    p.set(2, 1, 7);
    p.set(5, 3, 7);
    EXPECT_EQ(shown.update(p), (SRECT{2, 1, 4, 3}));
    EXPECT_EQ(shown.picture().pixels, p.pixels);
    EXPECT_EQ(shown.update(SPIXMAP(8, 7, 1)), (SRECT{0, 0, 8, 7})); // a new size
    EXPECT_TRUE(shown.update(SPIXMAP()).empty());
}

// What a window shows after a partial repaint (the editor redraws only the cells that changed,
// the window only the rectangle that changed) is what a full repaint shows, after every kind of
// change that moves, swaps or rescales what is drawn.
TEST(EditorView, PartialRepaintEqualsFullRepaint)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    ASSERT_TRUE(edtest::writepng(dir + "/t.png", edtest::numberedsheet(4, 4)));
    edtest::writefile(dir + "/imagesrc.txt", "tiles,t.png\n");
    CEDITOR ed;
    ed.tiles.setfolder(dir);
    ASSERT_EQ(ed.selectimage(0), 1);
    // Every layer differs from the others in every cell; a few cells are empty.
    for (int l = 0; l < ed.map.layers; ++l)
        for (int y = 0; y < ed.map.height; ++y)
            for (int x = 0; x < ed.map.width; ++x)
                ed.map.setcell(x, y, l, (x + y) % 7 == l ? CMAP::EMPTY : uint16_t((x * 3 + y * 5 + l * 7) % 16));
    ed.map.setcell(0, 0, 1, 0); // transparent on an upper layer in the composite view
    ed.tile = 9;
    ed.pointermove(100, 70);
    struct {
        const char *what;
        std::function<void(CEDITOR &)> change;
    } steps[] = {
        {"scroll right", [](CEDITOR &e) { e.key(EDKEY::RIGHT, true); }},
        {"scroll down by the bar", [](CEDITOR &e) { e.scroll(true, EDSCROLL::LINEDOWN, 0, 240); }},
        {"wheel", [](CEDITOR &e) { e.wheel(true); }},
        {"Page Up", [](CEDITOR &e) { e.key(EDKEY::PAGEUP, true); }},
        {"Page Up again", [](CEDITOR &e) { e.key(EDKEY::PAGEUP, true); }},
        {"Page Down", [](CEDITOR &e) { e.key(EDKEY::PAGEDOWN, true); }},
        {"a drawn cell", [](CEDITOR &e) { e.leftdown(100, 70); e.leftup(100, 70); }},
        {"undo", [](CEDITOR &e) { e.command(CMD_UNDO); }},
        {"undo again", [](CEDITOR &e) { e.command(CMD_UNDO); }},
        {"composite view", [](CEDITOR &e) { e.command(CMD_COMPOSITE); }},
        {"delete the top layer", [](CEDITOR &e) { e.key(EDKEY::DELETE, true); }},
        {"single layer view", [](CEDITOR &e) { e.command(CMD_COMPOSITE); }},
        {"delete the current layer", [](CEDITOR &e) { e.command(CMD_DELLAYERHERE); }},
        {"add a layer", [](CEDITOR &e) { e.key(EDKEY::INSERT, true); }},
        {"zoom 1/2", [](CEDITOR &e) { e.command(CMD_ZOOM2); }},
        {"zoom 1/8", [](CEDITOR &e) { e.command(CMD_ZOOM8); }},
        {"zoom back", [](CEDITOR &e) { e.command(CMD_ZOOM1); }},
    };
    const int W = 320, H = 240;
    SSHOWNPICTURE shown;
    SPIXMAP screen; // what the window shows: only the changed rectangle is drawn again
    auto show = [&](const SPIXMAP &p) {
        SRECT r = shown.update(p);
        if (p.width != screen.width || p.height != screen.height)
            screen.create(p.width, p.height);
        screen.blit(r.x, r.y, p, r.x, r.y, r.w, r.h);
    };
    show(ed.paint(W, H));
    for (auto &s : steps) {
        s.change(ed);
        show(ed.paint(W, H));
        ed.fullredraw = true;
        const SPIXMAP &full = ed.paint(W, H);
        EXPECT_TRUE(screen.pixels == full.pixels) << s.what;
    }
}
