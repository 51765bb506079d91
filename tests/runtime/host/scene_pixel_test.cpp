// The common scene parts as they land in the render texture: main fade, spotlight, timers and
// the offsets the scene objects are drawn with.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/gamedb.h"
#include "platform/gldevice.h"
#include "platform/image.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/names.h"
#include "runtime/host/picture.h"
#include "tests/runtime/host/standinroot.h"
#include "runtime/host/texture.h"
#include "core/data/namedrecords.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"
#include "tests/support/framedisplay.h"
#include "tests/support/layerfile.h"
#include "tests/support/tempfolder.h"

namespace {

std::vector<std::string> drawn;

class CMARKOBJ : public SOBJECT {
public:
    explicit CMARKOBJ(std::string n) : name(std::move(n)) {}
    int step() override { return 1; }
    void draw(int32_t x, int32_t y, const SWINSTYLE &) override
    {
        drawn.push_back(name + " " + std::to_string(x) + "," + std::to_string(y));
    }
    std::string name;
};

class SCENEPIXELS : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fresh base settings: the window style of the timers and balloons comes from them.
        gamedb.base.reset();
        if (!openheadlessgame(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        ASSERT_EQ(screenrect, (SRECT{96, 136, 416, 376}));
        displaydevice()->clear(0xFF000000u, true);
        drawn.clear();
    }
    void TearDown() override
    {
        glyphcache.clear();
        picturecache.clear();
        releasedevice();
    }
    static uint32_t at(int x, int y) { return framepixel(x, y); }
    CHOSTROOT root;
};

} // namespace

TEST_F(SCENEPIXELS, MainFadeCoversTheGameAreaOnly)
{
    root.view.mainfade = 300; // more than full strength is full strength
    root.view.mainfadecolour = 0x0000FF;
    root.drawscene(nullptr);
    EXPECT_EQ(at(200, 200), 0xFF0000u);
    EXPECT_EQ(at(96, 136), 0xFF0000u);
    EXPECT_EQ(at(95, 136), 0u);
    EXPECT_EQ(at(416, 376), 0u);
}

TEST_F(SCENEPIXELS, SpotlightCentresOnThePlayerOrTheArea)
{
    root.view.spotradius = 20;
    root.view.spotcolour = 0x00FF00;
    root.drawscene(nullptr);
    EXPECT_EQ(at(256, 256), 0u);
    EXPECT_EQ(at(256 + 25, 256), 0x00FF00u);
    EXPECT_EQ(at(100, 140), 0x00FF00u);
    EXPECT_EQ(at(90, 140), 0u); // outside the game area nothing is filled
    displaydevice()->clear(0xFF000000u, true);
    SSCENEFOCUS player;
    player.screenx = 40;
    player.screeny = 30;
    root.drawscene(&player);
    EXPECT_EQ(at(136, 166), 0u);
    EXPECT_EQ(at(256, 256), 0x00FF00u);
    // A negative radius is no spotlight.
    displaydevice()->clear(0xFF000000u, true);
    root.view.spotradius = -1;
    root.drawscene(nullptr);
    EXPECT_EQ(at(100, 140), 0u);
}

// A spotlight of radius 0 is still a spotlight: everything outside a circle of no size, the
// whole area, is filled.
TEST_F(SCENEPIXELS, SpotlightOfRadiusZeroCoversTheWholeArea)
{
    root.view.spotradius = 0;
    root.view.spotcolour = 0x00FF00;
    root.drawscene(nullptr);
    EXPECT_EQ(at(256, 256), 0x00FF00u);
    EXPECT_EQ(at(100, 140), 0x00FF00u);
    EXPECT_EQ(at(415, 375), 0x00FF00u);
    EXPECT_EQ(at(90, 140), 0u);
}

// A spotlight near the edge of the area fills only the area: the part of its circle's box that
// lies outside the area stays as it was.
TEST_F(SCENEPIXELS, SpotlightAtTheEdgeFillsOnlyTheArea)
{
    root.view.spotradius = 30;
    root.view.spotcolour = 0x00FF00;
    SSCENEFOCUS player;
    player.screenx = 0; // the circle's centre on the area's left edge, at (96, 236)
    player.screeny = 100;
    root.drawscene(&player);
    EXPECT_EQ(at(80, 207), 0u);
    EXPECT_EQ(at(70, 236), 0u);
    EXPECT_EQ(at(120, 208), 0x00FF00u); // in the box, outside the circle
    EXPECT_EQ(at(100, 236), 0u);        // inside the circle
    EXPECT_EQ(at(97, 140), 0x00FF00u);
}

TEST_F(SCENEPIXELS, ObjectsDrawBackThenFrontWithTheViewLessTheAreasCorner)
{
    root.view.viewx = 100;
    root.view.viewy = 50;
    root.frontobjects.add(new CMARKOBJ("front"));
    root.backobjects.add(new CMARKOBJ("back"));
    root.drawscene(nullptr);
    EXPECT_EQ(drawn, (std::vector<std::string>{"back 4,-86", "front 4,-86"}));
}

TEST_F(SCENEPIXELS, ShownTimersAreNumbersAtTheTopOfTheArea)
{
    auto litrow = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 96; x < 416; ++x)
                if (at(x, y))
                    return true;
        return false;
    };
    STIMER t;
    t.id = 1;
    t.time = 250;
    t.flags = 0x00; // not shown
    root.timers.setoradd(t);
    root.drawscene(nullptr);
    EXPECT_FALSE(litrow(136, 168));
    t.id = 2;
    t.flags = 0x0C;
    root.timers.setoradd(t);
    root.drawscene(nullptr);
    EXPECT_TRUE(litrow(136, 152));
    EXPECT_FALSE(litrow(160, 200));
}

namespace {

// Two 8 x 8 tiles side by side in image/FOLDER/tiles.png, 0 red and 1 green, in the scene
// layers' picture folder.
void writetwotiles(const std::string &folder)
{
    std::filesystem::create_directories("image/" + folder);
    std::vector<uint32_t> px(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            px[size_t(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
    ASSERT_TRUE(omra::savepng(("image/" + folder + "/tiles.png").c_str(), 16, 8, px.data(), false));
    std::memset(gamedb.base.picturefolders[8], 0, 41);
    std::snprintf(gamedb.base.picturefolders[8], 41, "%s/", folder.c_str());
}

} // namespace

TEST_F(SCENEPIXELS, TileGridIsCentredAndWrapsByItsEdgeMode)
{
    // Two 8 x 8 tiles side by side: 0 red, 1 green; a grid of two cells {1, 0}.
    ASSERT_NO_FATAL_FAILURE(writetwotiles("omrat_layers"));
    CBTFIELD layer;
    layer.picture = "tiles.png";
    layer.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::GRID);
    layer.btfc.set32(CBTFLOAD_C::COLOUR, -1);
    layer.btfc.set32(CBTFLOAD_C::COLOURKEY, -1);
    layer.btfc.set16(CBTFLOAD_C::TILEWIDTH, 8);
    layer.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 8);
    layer.btfc.set16(CBTFLOAD_C::TILESPERROW, 2);
    layer.grid = CMAP(2, 1, 1, CMAP::EMPTY);
    layer.grid.setcell(0, 0, 0, 1);
    layer.grid.setcell(1, 0, 0, 0);
    layer.draw(0, 0);
    // Centred on the area's centre (256, 256): x 248 to 263, y 252 to 259.
    EXPECT_EQ(at(250, 255), 0x00FF00u);
    EXPECT_EQ(at(260, 255), 0xFF0000u);
    EXPECT_EQ(at(245, 255), 0u);
    EXPECT_EQ(at(265, 255), 0u);
    EXPECT_EQ(at(250, 250), 0u);
    // Wrapping across repeats the row; a fill colour covers the texture first.
    layer.btfc.set8(CBTFLOAD_C::LAYERBYTES + 4, 1);
    layer.btfc.set32(CBTFLOAD_C::COLOUR, 0x804020);
    displaydevice()->clear(0xFF000000u, true);
    layer.draw(0, 0);
    EXPECT_EQ(at(234, 255), 0x00FF00u);
    EXPECT_EQ(at(244, 255), 0xFF0000u);
    EXPECT_EQ(at(100, 255), 0xFF0000u);
    EXPECT_EQ(at(100, 140), 0x204080u); // the rows above the grid are not wrapped
    EXPECT_EQ(at(250, 250), 0x204080u);
    EXPECT_EQ(at(5, 5), 0x204080u);
    // The same grid without a picture has no tiles to show, whatever picture the cache holds.
    layer.picture = "";
    layer.btfc.set32(CBTFLOAD_C::COLOUR, -1);
    displaydevice()->clear(0xFF000000u, true);
    layer.draw(0, 0);
    EXPECT_EQ(at(250, 255), 0u);
    EXPECT_EQ(at(260, 255), 0u);
    std::filesystem::remove_all("image/omrat_layers");
}

TEST_F(SCENEPIXELS, BalloonIsAWindowOfTheTasksStyle)
{
    gamedb.base.margins[1] = 4; // the default line gap
    root.winstyle.head.colours[0] = 0xFFFFFF;
    root.winstyle.head.colours[5] = 0x0000FF;
    root.winstyle.head.frame = int16_t(0xFFFF);
    root.winstyle.head.background = int16_t(0xFFFF);
    root.winstyle.loadskin();
    SNMIC name;
    name.names.add("AB");
    // 2 cells, fully open: 24 pixels wide centred on x 256, from y 252 to 276.
    root.drawballoon(256, 256, name, 50, 100, 10, 1);
    EXPECT_EQ(at(245, 274), 0xFF0000u);
    EXPECT_EQ(at(266, 274), 0xFF0000u);
    EXPECT_EQ(at(242, 274), 0u);
    EXPECT_EQ(at(270, 274), 0u);
    gamedb.base.margins[1] = 0;
}

// Once open, the balloon's name stands a line gap inside its box's top-left corner, in the
// style's normal colour over its shadow colour; while it opens, the box shows without it.
TEST_F(SCENEPIXELS, BalloonNameStandsALineGapInsideItsBoxOnceOpen)
{
    gamedb.base.margins[1] = 4; // the default line gap
    // Every other colour of the style differs, so that a text in the wrong one shows.
    const int32_t colours[6] = {0xFFFFFF, 0x00FF00, 0x00FFFF, 0xFF00FF, 0x808080, 0x0000FF};
    for (int i = 0; i < 6; i++)
        root.winstyle.head.colours[i] = colours[i];
    root.winstyle.head.frame = int16_t(0xFFFF);
    root.winstyle.head.background = int16_t(0xFFFF);
    root.winstyle.loadskin();
    SNMIC name;
    name.names.add("AB");
    // Fully open: 2 cells, w = 10 x (16 + 8) / 10 = 24, the box {244, 252, 268, 276}, the name
    // at (248, 256).
    root.drawballoon(256, 256, name, 50, 100, 10, 1);
    const std::vector<uint32_t> open = framearea(240, 248, 32, 32);
    EXPECT_GT(countcolour(248, 256, 16, 16, 0xFFFFFF), 0);
    displaydevice()->clear(0xFF000000u, true);
    root.winstyle.drawwindow(SRECT{244, 252, 268, 276}, 1);
    drawname(name, 248, 256, 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(open, framearea(240, 248, 32, 32));
    // Five steps into its life of 100 with 10 opening steps: h = 5, w = 12, the box {250, 252,
    // 262, 276} and no name.
    displaydevice()->clear(0xFF000000u, true);
    root.drawballoon(256, 256, name, 95, 100, 10, 1);
    const std::vector<uint32_t> opening = framearea(240, 248, 32, 32);
    EXPECT_EQ(countcolour(240, 248, 32, 32, 0xFFFFFF), 0);
    displaydevice()->clear(0xFF000000u, true);
    root.winstyle.drawwindow(SRECT{250, 252, 262, 276}, 1);
    EXPECT_EQ(opening, framearea(240, 248, 32, 32));
    gamedb.base.margins[1] = 0;
}

TEST_F(SCENEPIXELS, ClosedBalloonIsAFrameWithoutWidth)
{
    // A frame picture of corner 4 and edge step 8: corners red, left edge yellow, right edge cyan.
    namespace fs = std::filesystem;
    fs::create_directories("image/omrat_balloon");
    std::vector<uint32_t> px(16 * 12, 0);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 16; x++)
            px[size_t(y) * 16 + x] = y < 4 ? 0xFFFF0000u : x >= 12 ? 0xFF00FFFFu : x >= 8 ? 0xFFFFFF00u : 0xFF00FF00u;
    ASSERT_TRUE(omra::savepng("image/omrat_balloon/frame.png", 16, 12, px.data(), false));
    std::memset(gamedb.base.picturefolders[PIC_FRAME], 0, 41);
    std::strcpy(gamedb.base.picturefolders[PIC_FRAME], "omrat_balloon/");
    SPICTURE frame = oneframe({.width = 4, .height = 4, .file = "frame.png"});
    frame.directions = 8;
    frame.corner = 4;
    frame.edge = 8;
    frame.border = 4;
    piccategories[PIC_FRAME].setpictures({frame});
    gamedb.base.margins[1] = 4; // the default line gap
    root.winstyle.head.frame = 0;
    root.winstyle.head.background = int16_t(0xFFFF);
    root.winstyle.loadskin();
    SNMIC name;
    name.names.add("AB");
    // The first and the last step of its life: no width yet (or left), but the frame shows,
    // its left edge at x 252 to 255 and its right edge at 256 to 259, from y 252 to 276.
    for (int32_t L : {100, 1}) {
        displaydevice()->clear(0xFF000000u, true);
        root.drawballoon(256, 256, name, L, 100, 10, 1);
        EXPECT_EQ(at(253, 249), 0xFF0000u) << L;
        EXPECT_EQ(at(253, 264), 0xFFFF00u) << L;
        EXPECT_EQ(at(258, 264), 0x00FFFFu) << L;
        EXPECT_EQ(at(250, 264), 0u) << L;
        EXPECT_EQ(at(261, 264), 0u) << L;
    }
    gamedb.base.margins[1] = 0;
    piccategories.clear();
    fs::remove_all("image/omrat_balloon");
}

// Without a player (a battle, the title) a transition starts from the centre of the game area:
// the closing circle, whose centre moves from the start point to the area's centre, lies where
// it lies when drawn from (256, 256) directly.
TEST_F(SCENEPIXELS, ATransitionWithoutAPlayerStartsFromTheAreasCentre)
{
    const SRECT &a = screenrect;
    root.fadeset.kind = 7;
    root.fadeset.colour = 0x204080;
    root.fadeset.strength = 256;
    root.fadeset.duration = 10;
    root.fadestate = FADE_OUT;
    root.counter = 8; // progress 3 of 10: the circle is still far from covering the area
    root.drawscene(nullptr);
    const std::vector<uint32_t> drawn = framearea(a.left, a.top, a.width(), a.height());
    const int covered = countcolour(a.left, a.top, a.width(), a.height(), 0x804020);
    EXPECT_GT(covered, 0);
    EXPECT_LT(covered, a.width() * a.height() / 2);
    displaydevice()->clear(0xFF000000u, true);
    root.SFADES::draw(256, 256);
    EXPECT_EQ(drawn, framearea(a.left, a.top, a.width(), a.height()));
}

// With a player the transition starts from the top-left corner of the player's cell, seen from
// the view: cell (3, 6) under a view at (16, 8) is (area left + 80, area top + 184).
TEST_F(SCENEPIXELS, ATransitionWithAPlayerStartsFromTheCornerOfItsCell)
{
    const SRECT &a = screenrect;
    root.fadeset.kind = 7;
    root.fadeset.colour = 0x204080;
    root.fadeset.strength = 256;
    root.fadeset.duration = 10;
    root.fadestate = FADE_OUT;
    root.counter = 8;
    root.view.viewx = 16;
    root.view.viewy = 8;
    SSCENEFOCUS player;
    player.cellx = 3;
    player.celly = 6;
    root.drawscene(&player);
    const std::vector<uint32_t> drawn = framearea(a.left, a.top, a.width(), a.height());
    EXPECT_GT(countcolour(a.left, a.top, a.width(), a.height(), 0x804020), 0);
    displaydevice()->clear(0xFF000000u, true);
    root.SFADES::draw(a.left + 80, a.top + 184);
    EXPECT_EQ(drawn, framearea(a.left, a.top, a.width(), a.height()));
}

// Speed lines lie at depth 0 like everything else, so they show over the layer's own fill
// colour (and over whatever the scene drew before them). Two horizontal lines at the top of the
// area (scale 1, opaque) and at half its height above the centre (scale 0.5, y 196).
TEST_F(SCENEPIXELS, SpeedLinesShowOverTheLayersFillColour)
{
    CBTFIELD layer;
    layer.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::SPEEDLINES);
    layer.btfc.set32(CBTFLOAD_C::COLOUR, 0x804020);
    layer.btfc.set32(CBTFLOAD_C::COLOURKEY, 0x00FF00);
    layer.btfc.setreal(CBTFLOAD_C::REAL, 0.5);
    layer.btfc.set16(CBTFLOAD_C::VALUEB, 2);
    layer.btfc.set32(CBTFLOAD_C::VALUED, 4);
    layer.draw(0, 0);
    EXPECT_EQ(at(256, 250), 0x204080u);
    auto linepixels = [&](int y) {
        int n = 0;
        for (int yy : {y - 1, y})
            for (int x = 100; x < 412; ++x)
                n += at(x, yy) != 0x204080u;
        return n;
    };
    EXPECT_GE(countcolour(100, 135, 312, 2, 0x00FF00), 312);
    EXPECT_GE(linepixels(196), 312);
}

// The shake copies the whole render texture onto itself moved by its two triangle-wave offsets:
// amplitude 4 at phase 12 is 4 to the right and amplitude 2 at phase 6 is 2 down; phases 4 and 2
// are as far the other way.
TEST_F(SCENEPIXELS, ShakeMovesThePictureByItsOffsets)
{
    struct CASE {
        int16_t phasex, phasey;
        int dx, dy;
    };
    for (const CASE &c : {CASE{12, 6, 4, 2}, CASE{4, 2, -4, -2}}) {
        displaydevice()->clear(0xFF000000u, true);
        fillrect(0xFFFFFF, 255, SRECT{250, 250, 254, 254}, 0);
        fillrect(0xFFFFFF, 255, SRECT{100, 0, 104, 1}, 0); // the texture's very first row
        root.view.shake.mode = 2;
        root.view.shake.ampx = 4;
        root.view.shake.ampy = 2;
        root.view.shake.phasex = c.phasex;
        root.view.shake.phasey = c.phasey;
        root.drawscene(nullptr);
        EXPECT_EQ(countcolour(250 + c.dx, 250 + c.dy, 4, 4, 0xFFFFFF), 16) << c.dx << "," << c.dy;
        EXPECT_EQ(countcolour(240, 240, 24, 24, 0xFFFFFF), 16) << c.dx << "," << c.dy;
        if (c.dy > 0) { // the whole texture moves, from its top row on
            EXPECT_EQ(countcolour(100 + c.dx, c.dy, 4, 1, 0xFFFFFF), 4) << c.dx << "," << c.dy;
        }
    }
}

// A layer's fill colour 0 is black over the whole render texture; -1 is no fill.
TEST_F(SCENEPIXELS, LayerFillColourZeroIsBlackAndMinusOneIsNone)
{
    const int32_t s = displaydevice()->side();
    for (auto [colour, want] : {std::pair{0, 0u}, std::pair{-1, 0xFFFFFFu}}) {
        fillrect(0xFFFFFF, 255, SRECT{0, 0, s, s}, 0);
        CBTFIELD layer; // of no kind: the fill alone
        layer.btfc.set32(CBTFLOAD_C::COLOUR, colour);
        layer.draw(0, 0);
        EXPECT_EQ(at(5, 5), want) << colour;
        EXPECT_EQ(at(256, 256), want) << colour;
        // The whole texture, its first and last rows and columns included.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{s - 1, 0}, std::pair{0, s - 1}, std::pair{s - 1, s - 1}})
            EXPECT_EQ(at(x, y), want) << colour << " at " << x << "," << y;
    }
}

// Shown timers are number texts in the style's normal colour (not the colour of positive
// numbers), centred on the area's centre x, one 16-pixel line each from the area's top.
TEST_F(SCENEPIXELS, ShownTimersTakeTheNormalColourCentredOnTheArea)
{
    SWINSTYLEHEAD &h = root.winstyle.head;
    h.colours[0] = 0xFFFFFF;
    h.colours[3] = 0x00FF00;
    h.colours[4] = 0x0000FF;
    h.colours[5] = 0x000000;
    STIMER t;
    t.id = 1;
    t.time = 250;
    t.flags = 0x0C; // whole seconds: "3"
    root.timers.setoradd(t);
    t.id = 2;
    t.time = 57;
    t.flags = 0x04; // steps: "57"
    root.timers.setoradd(t);
    root.drawscene(nullptr);
    const std::vector<uint32_t> drawn = framearea(96, 136, 320, 40);
    EXPECT_GT(countcolour(96, 136, 320, 40, 0xFFFFFF), 0);
    displaydevice()->clear(0xFF000000u, true);
    SNUMTEXT::draw(256, 136, "3", 0, root.winstyle);
    SNUMTEXT::draw(256, 152, "57", 0, root.winstyle);
    EXPECT_EQ(drawn, framearea(96, 136, 320, 40));
}

// The front layers are drawn at the view less half the area's right and bottom edges (not its
// centre): a 2 x 1 grid of 8-pixel tiles that follows the view in whole quarters lands, for the
// view (40, 24), with its first cell at (160, 160) of the render texture.
TEST_F(SCENEPIXELS, FrontLayersTakeTheViewLessHalfTheAreasRightAndBottomEdges)
{
    TEMPFOLDER folder;
    ASSERT_NO_FATAL_FAILURE(writetwotiles("omrat_front"));
    CBTFLOAD r;
    r.picture = "tiles.png";
    r.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::GRID);
    r.btfc.set32(CBTFLOAD_C::COLOUR, -1);
    r.btfc.set32(CBTFLOAD_C::COLOURKEY, -1);
    r.btfc.set8(CBTFLOAD_C::COLUMNS, 2);
    r.btfc.set8(CBTFLOAD_C::ROWS, 1);
    r.btfc.set8(CBTFLOAD_C::FRAMES, 1);
    r.btfc.set16(CBTFLOAD_C::TILEWIDTH, 8);
    r.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 8);
    r.btfc.set16(CBTFLOAD_C::TILESPERROW, 2);
    r.btfc.set8(CBTFLOAD_C::LAYERBYTES + 0, 4); // parallax x: the whole view
    r.btfc.set8(CBTFLOAD_C::LAYERBYTES + 1, 4); // parallax y
    r.tiles.add(1);
    r.tiles.add(0);
    const std::string oldpath = getdatafilepath();
    writelayerfile({r});
    root.frontlayers.load(SINDEXARRAY{0});
    root.view.viewx = 40;
    root.view.viewy = 24;
    root.drawscene(nullptr);
    EXPECT_EQ(at(160, 160), 0x00FF00u);
    EXPECT_EQ(at(167, 167), 0x00FF00u);
    EXPECT_EQ(at(168, 160), 0xFF0000u);
    EXPECT_EQ(at(175, 167), 0xFF0000u);
    EXPECT_EQ(at(159, 163), 0u);
    EXPECT_EQ(at(176, 163), 0u);
    EXPECT_EQ(at(163, 159), 0u);
    EXPECT_EQ(at(163, 168), 0u);
    root.frontlayers.clear();
    picturecache.clear();
    setdatafilepath(oldpath.c_str());
}
