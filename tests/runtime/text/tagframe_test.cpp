// Marked-up text as it lands in the render texture on a headless OpenGL context: colours, a
// faded colour, ruby, an icon and the shadow, against a golden frame, plus the text window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/gamedb.h"
#include "platform/gldevice.h"
#include "platform/image.h"
#include "runtime/host/display.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "runtime/text/tagtext.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"

namespace fs = std::filesystem;

namespace {

class TAGFRAME : public ::testing::Test {
protected:
    HEADLESSFRAME frame;
    SWINSTYLE style;

    void SetUp() override
    {
        if (!frame.open(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        ASSERT_EQ(screenrect, (SRECT{96, 136, 416, 376}));
        frame.pictures("omrat_tag_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 25));
        // An icon sheet of one solid 16 x 16 icon.
        std::vector<uint32_t> px(16 * 16, 0xFF20C040u);
        ASSERT_TRUE(omra::savepng((frame.folder / "icon.png").string(), 16, 16, px.data(), false));
        piccategories[PIC_ICON].setpictures({oneframe({.width = 16, .height = 16, .file = "icon.png"})});
        // t1 white, t2 green, t3 yellow, tu blue, td red; colour 5 dark blue; grey alpha 128.
        int32_t colours[6] = {0xFFFFFF, 0x00FF00, 0x00FFFF, 0xFF0000, 0x0000FF, 0x400000};
        for (int i = 0; i < 6; i++)
            style.head.colours[i] = colours[i];
        style.head.greyalpha = int8_t(128);
        style.head.tiling = 0;
    }
    void TearDown() override { frame.close(); }
    static uint32_t at(int x, int y) { return framepixel(x, y); }
    static int count(int x0, int y0, int w, int h, uint32_t colour) { return countcolour(x0, y0, w, h, colour); }
};

} // namespace

TEST_F(TAGFRAME, ColoursRubyAndIconMatchTheGoldenFrame)
{
    const int x = 120, y = 180;
    TAGLAYOUT r = drawtagtext(x, y, "%c700赤%ct2緑%cdw灰\n%rs漢字%rcかんじ%re%o[0]x", 0xFFFFFFFFu, 0xFFFFFF, 0, 0, 0, 1,
                              TAG_RUBY | TAG_SHADOW, 0, nullptr, style, 1);
    EXPECT_EQ(r.speed, 0);
    EXPECT_EQ(r.shown, 7);
    EXPECT_EQ(r.widest, 7);
    EXPECT_EQ(r.lines, 2);
    // Red 224 ("7" is 224), t2 and the default white faded half way to colour 5.
    EXPECT_GT(count(x, y, 16, 16, 0xE00000), 10);
    EXPECT_GT(count(x + 16, y, 16, 16, 0x00FF00), 10);
    EXPECT_GT(count(x + 32, y, 16, 16, 0x7F7F9F), 10);
    // Shadows in colour 5 below and right of the glyphs.
    EXPECT_GT(count(x, y, 48, 17, 0x000040), 10);
    // The ruby, still in the faded colour, in the 8 rows above the second line, over the two
    // base characters only.
    EXPECT_GT(count(x, y + 8, 24, 8, 0x7F7F9F), 5);
    EXPECT_EQ(count(x + 24, y + 8, 8, 8, 0x7F7F9F), 0);
    // The icon fills the two cells after the base characters.
    EXPECT_EQ(count(x + 32, y + 16, 16, 16, 0x20C040), 256);
    EXPECT_GT(count(x + 48, y + 16, 8, 16, 0x7F7F9F), 5);

    const int gx = x - 8, gy = y - 8, gw = 72, gh = 48;
    std::vector<uint32_t> px = framearea(gx, gy, gw, gh);
    expectgolden(std::string(OMRA_SOURCE_DIR) + "/tests/runtime/text/data/tagframe.png", gw, gh, px);
}

TEST_F(TAGFRAME, TextWindowFillsItsRectangleAndPlacesTitleAndBody)
{
    style.head.background = int16_t(-1);
    style.head.frame = int16_t(-1);
    style.loadskin();
    TEXTWINDOWPARAMS w;
    w.x = 120;
    w.y = 160;
    w.title = "T";
    w.body = "ab\ncd";
    w.colour = 0xFFFFFF;
    w.margin = 4;
    w.mincells = 6;
    SRECT r = drawtextwindow(w, style, 1);
    // 6 cells wide; title 16 + margin, body two lines.
    EXPECT_EQ(r, (SRECT{116, 156, 172, 216}));
    // The window without a background picture is a fill in colour 5.
    EXPECT_EQ(at(117, 157), 0x000040u);
    EXPECT_EQ(at(171, 215), 0x000040u);
    EXPECT_EQ(at(172, 215), 0u);
    // The title in t3, the body below the title and the margin.
    EXPECT_GT(count(120, 160, 8, 16, 0xFFFF00), 5);
    EXPECT_GT(count(120, 180, 16, 16, 0xFFFFFF), 5);
    EXPECT_GT(count(120, 196, 16, 16, 0xFFFFFF), 5);
    // Half open: the rectangle returned is half the height.
    w.steps = 4;
    w.step = 2;
    EXPECT_EQ(drawtextwindow(w, style, 0), (SRECT{116, 156, 172, 186}));
}

// A title of several lines is drawn whole, every line in t3, with the body under the last one.
TEST_F(TAGFRAME, TextWindowDrawsEveryLineOfItsTitle)
{
    style.head.background = int16_t(-1);
    style.head.frame = int16_t(-1);
    style.loadskin();
    const struct {
        const char *title;
        int lines;
    } rows[] = {{"T", 1}, {"T\nU", 2}, {"T\nU\nV", 3}};
    int x = 120;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.lines);
        TEXTWINDOWPARAMS w;
        w.x = x;
        w.y = 160;
        w.title = r.title;
        w.body = "a";
        w.colour = 0xFFFFFF;
        w.margin = 4;
        // One cell wide; the title's lines, the margin, one body line.
        const int bodytop = 160 + 16 * r.lines + 4;
        EXPECT_EQ(drawtextwindow(w, style, 1), (SRECT{x - 4, 156, x + 12, bodytop + 20}));
        for (int l = 0; l < r.lines; l++)
            EXPECT_GT(count(x, 160 + 16 * l, 8, 16, 0xFFFF00), 3) << l;
        EXPECT_EQ(count(x, 160, 8, bodytop - 160, 0xFFFFFF), 0);
        EXPECT_GT(count(x, bodytop, 8, 16, 0xFFFFFF), 3);
        x += 40;
    }
}

// The content stands after the margin and the extra width; a centred body is centred on the
// middle of the content box, a right-aligned one ends at its right edge.
TEST_F(TAGFRAME, TextWindowAlignsItsContentAfterTheExtraWidth)
{
    style.head.background = int16_t(-1);
    style.head.frame = int16_t(-1);
    style.loadskin();
    const struct {
        int8_t align;
        int32_t y;
        int textleft; // where the two cells of "ab" begin
    } rows[] = {{1, 160, 130}, {0, 200, 146}, {-1, 240, 162}};
    for (const auto &r : rows) {
        TEXTWINDOWPARAMS w;
        w.x = 120;
        w.y = r.y;
        w.body = "ab";
        w.colour = 0xFFFFFF;
        w.margin = 4;
        w.mincells = 6;
        w.extrawidth = 10;
        w.align = r.align;
        // 6 cells and the extra width; one line.
        EXPECT_EQ(drawtextwindow(w, style, 1), (SRECT{116, r.y - 4, 182, r.y + 20})) << int(r.align);
        EXPECT_GT(count(r.textleft, r.y, 8, 16, 0xFFFFFF), 3) << int(r.align);
        EXPECT_GT(count(r.textleft + 8, r.y, 8, 16, 0xFFFFFF), 3) << int(r.align);
        EXPECT_EQ(count(116, r.y, r.textleft - 116, 16, 0xFFFFFF), 0) << int(r.align);
        EXPECT_EQ(count(r.textleft + 16, r.y, 182 - r.textleft - 16, 16, 0xFFFFFF), 0) << int(r.align);
    }
}

// Without its background the window shows the glyphs' shadows: the title and the body both take
// the shadow flag.
TEST_F(TAGFRAME, TextWindowWithoutBackgroundPassesTheShadowToTitleAndBody)
{
    style.head.background = int16_t(-1);
    style.head.frame = int16_t(-1);
    style.loadskin();
    for (int shadow : {0, int(TAG_SHADOW)}) {
        const int y = shadow ? 220 : 160;
        TEXTWINDOWPARAMS w;
        w.x = 120;
        w.y = y;
        w.title = "T";
        w.body = "a";
        w.colour = 0xFFFFFF;
        w.margin = 4;
        w.flags = TEXTWINDOW_NOBACKGROUND | shadow;
        EXPECT_EQ(drawtextwindow(w, style, 1), (SRECT{116, y - 4, 132, y + 40}));
        EXPECT_EQ(at(117, y - 3), 0u);
        EXPECT_GT(count(120, y, 8, 16, 0xFFFF00), 3);
        EXPECT_GT(count(120, y + 20, 8, 16, 0xFFFFFF), 3);
        // Shadows in colour 5 below and right of the title's and the body's glyphs.
        EXPECT_EQ(count(120, y, 10, 18, 0x000040) > 3, shadow != 0) << shadow;
        EXPECT_EQ(count(120, y + 20, 10, 18, 0x000040) > 3, shadow != 0) << shadow;
    }
}

// The end cursor flag reaches the body only: the cursor stands after the body's end, none after
// the title's.
TEST_F(TAGFRAME, TextWindowGivesTheEndCursorToTheBodyOnly)
{
    std::vector<uint32_t> px(6 * 6, 0xFFFF00FFu);
    ASSERT_TRUE(omra::savepng((frame.folder / "end.png").string(), 6, 6, px.data(), false));
    piccategories[PIC_CURSOR].setpictures({oneframe({.width = 6, .height = 6, .file = "end.png"})});
    style.head.cursors[2] = 0;
    style.loadcursors();
    TEXTWINDOWPARAMS w;
    w.x = 120;
    w.y = 160;
    w.title = "T";
    w.body = "a";
    w.colour = 0xFFFFFF;
    w.margin = 4;
    w.flags = int(TEXTWINDOW_NOBACKGROUND) | TAG_ENDCURSOR;
    drawtextwindow(w, style, 1);
    // The body's line starts at y 180 (the title's 16 and the margin); without a wrap width the
    // cursor takes the start of the next line: 8 right, 16 + 8 down.
    EXPECT_EQ(count(128, 204, 6, 6, 0xFF00FF), 36);
    EXPECT_EQ(count(96, 136, 320, 240, 0xFF00FF), 36);
}

TEST_F(TAGFRAME, TextWindowMakesRoomForItsPicture)
{
    std::vector<uint32_t> px(24 * 40, 0xFFFF0000u);
    ASSERT_TRUE(omra::savepng((frame.folder / "face.png").string(), 24, 40, px.data(), false));
    piccategories[PIC_FACE].setpictures({oneframe({.width = 24, .height = 40, .file = "face.png"})});
    SANIPLAYER player;
    player.base = 0;
    TEXTWINDOWPARAMS w;
    w.x = 200;
    w.y = 200;
    w.title = "T";
    w.body = "a";
    w.margin = 2;
    w.picturecategory = PIC_FACE;
    w.picture = &player;
    // 3 cells under the picture's 24 pixels; the title's 16 and the margin over its 40.
    w.hanchor = 3;
    w.vanchor = 2;
    SRECT r = drawtextwindow(w, style, 0);
    EXPECT_EQ(r, (SRECT{174, 169, 202, 231}));
    // A picture index with the high bit set does not count.
    player.base = 0x8000;
    EXPECT_EQ(drawtextwindow(w, style, 0), (SRECT{190, 181, 202, 219}));
    // Extra width on the left and a minimum of body lines.
    w.extrawidth = 10;
    w.minlines = 3;
    w.hanchor = 1;
    w.vanchor = 1;
    EXPECT_EQ(drawtextwindow(w, style, 0), (SRECT{198, 198, 220, 268}));
}

TEST_F(TAGFRAME, LabelBoxAndItsText)
{
    style.head.background = int16_t(-1);
    style.head.frame = int16_t(-1);
    style.loadskin();
    // Right edge at x, 4 cells for a 1-byte text, the text at the box's right.
    drawlabel(200, 200, "I", 4, 0xFFFFFF, -1, LABEL_RIGHT | LABEL_RIGHTTEXT, style);
    EXPECT_EQ(at(168, 200), 0x000040u);
    EXPECT_EQ(at(199, 215), 0x000040u);
    EXPECT_EQ(at(200, 200), 0u);
    EXPECT_EQ(at(167, 200), 0u);
    EXPECT_EQ(count(168, 200, 24, 16, 0xFFFFFF), 0);
    EXPECT_GT(count(192, 200, 8, 16, 0xFFFFFF), 3);
    // Centred on x, the text at the left of the box.
    drawlabel(100, 240, "II", 4, 0xFFFFFF, -1, LABEL_CENTRE, style);
    EXPECT_EQ(at(84, 240), 0x000040u);
    EXPECT_EQ(at(83, 240), 0u);
    EXPECT_GT(count(84, 240, 16, 16, 0xFFFFFF), 3);
    EXPECT_EQ(count(100, 240, 16, 16, 0xFFFFFF), 0);
    // No text and no minimum: no box at all; no minimum: the box is as wide as the text.
    drawlabel(300, 150, nullptr, 0, 0xFFFFFF, -1, 0, style);
    drawlabel(300, 180, "", 0, 0xFFFFFF, -1, 0, style);
    EXPECT_EQ(count(296, 146, 24, 54, 0x000040), 0);
    drawlabel(300, 300, "II", 0, 0xFFFFFF, -1, 0, style);
    EXPECT_EQ(at(300, 300), 0x000040u);
    EXPECT_EQ(at(315, 315), 0x000040u);
    EXPECT_EQ(at(316, 300), 0u);
    EXPECT_EQ(at(299, 300), 0u);
}

// The picture is drawn at its natural size with its box at the left of the content, under the title
// and the margin.
TEST_F(TAGFRAME, TextWindowDrawsItsPictureUnderTheTitle)
{
    style.head.background = int16_t(-1);
    style.head.frame = int16_t(-1);
    style.loadskin();
    std::vector<uint32_t> px(24 * 40, 0xFFFF0000u);
    ASSERT_TRUE(omra::savepng((frame.folder / "face.png").string(), 24, 40, px.data(), false));
    // The pivot at the bottom centre: the picture is placed by its box, not by its pivot.
    piccategories[PIC_FACE].setpictures(
        {oneframe({.width = 24, .height = 40, .pivotx = 12, .pivoty = 40, .file = "face.png"})});
    SANIPLAYER player;
    player.base = 0;
    TEXTWINDOWPARAMS w;
    w.x = 200;
    w.y = 200;
    w.title = "T";
    w.body = "";
    w.margin = 2;
    w.picturecategory = PIC_FACE;
    w.picture = &player;
    w.hanchor = 1;
    w.vanchor = 1;
    // 24 pixels wide; the title's 16 and the margin over the picture's 40.
    SRECT r = drawtextwindow(w, style, 1);
    EXPECT_EQ(r, (SRECT{198, 198, 226, 260}));
    // The picture fills exactly 24 x 40 pixels from (200, 218).
    EXPECT_EQ(count(200, 218, 24, 40, 0xFF0000), 24 * 40);
    EXPECT_EQ(count(196, 196, 34, 22, 0xFF0000), 0);
    EXPECT_EQ(count(196, 258, 34, 6, 0xFF0000), 0);
    EXPECT_EQ(count(224, 218, 6, 40, 0xFF0000), 0);
    // The title in t3 above it.
    EXPECT_GT(count(200, 200, 8, 16, 0xFFFF00), 5);
    // A picture 300 pixels wide is drawn upright: its ends stay on its own rows.
    std::vector<uint32_t> wide(300 * 8, 0xFFFF0000u);
    ASSERT_TRUE(omra::savepng((frame.folder / "wide.png").string(), 300, 8, wide.data(), false));
    piccategories[PIC_FACE].setpictures({oneframe({.width = 300, .height = 8, .file = "wide.png"})});
    w.x = 100;
    w.y = 150;
    drawtextwindow(w, style, 1);
    EXPECT_EQ(count(100, 168, 300, 8, 0xFF0000), 300 * 8);
    EXPECT_EQ(count(96, 160, 310, 8, 0xFF0000), 0);
    EXPECT_EQ(count(96, 176, 310, 8, 0xFF0000), 0);
}

// An inline icon fills its two cells from their top-left corner, whatever the pivot of its frame.
TEST_F(TAGFRAME, AnIconFillsItsCellsWhateverItsPivot)
{
    piccategories[PIC_ICON].setpictures(
        {oneframe({.width = 16, .height = 16, .pivotx = 8, .pivoty = 8, .file = "icon.png"})});
    const int x = 150, y = 200;
    drawtagtext(x, y, "%o[0]", 0xFFFFFFFFu, 0xFFFFFF, 0, 0, 0, 1, 0, 0, nullptr, style, 1);
    EXPECT_EQ(count(x, y, 16, 16, 0x20C040), 256);
    EXPECT_EQ(count(x - 8, y - 8, 8, 24, 0x20C040), 0);
}

// A text window's frame shows the style's current frame when the window is animated (flag 2),
// else its first frame.
TEST_F(TAGFRAME, TextWindowFrameFollowsTheStyleOnlyWhenAnimated)
{
    // Corner 4, edge step 8: bands of 12 rows; each band's top-left corner in its own colour.
    const uint32_t bandcolour[2] = {0xFF0000u, 0x00FF00u};
    std::vector<uint32_t> px(16 * 24, 0xFF808080u);
    for (int b = 0; b < 2; b++)
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                px[size_t(12 * b + y) * 16 + x] = 0xFF000000u | bandcolour[b];
    ASSERT_TRUE(omra::savepng((frame.folder / "frames.png").string(), 16, 24, px.data(), false));
    SPICTURE skin = oneframe({.width = 4, .height = 4, .duration = 8, .file = "frames.png"});
    skin.framesperdir = 2;
    skin.frames.resize(2, skin.frames[0]);
    skin.corner = 4;
    skin.edge = 8;
    skin.border = 4;
    piccategories[PIC_FRAME].setpictures({skin});
    style.head.background = int16_t(-1);
    style.head.frame = 0;
    style.loadskin();
    style.tick();
    ASSERT_EQ(style.skin.frame.baseframe, 1);
    for (bool animated : {false, true}) {
        TEXTWINDOWPARAMS w;
        w.x = 120;
        w.y = 160;
        w.body = "ab";
        w.margin = 4;
        w.flags = animated ? 2 : 0;
        displaydevice()->clear(0xFF000000u, true);
        const SRECT r = drawtextwindow(w, style, 1);
        EXPECT_EQ(at(r.left - 3, r.top - 3), bandcolour[animated ? 1 : 0]) << animated;
    }
}
