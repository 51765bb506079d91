// What the display draws, read back from the render texture on a headless OpenGL context.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <utility>
#include <filesystem>
#include <functional>

#include "core/base/report.h"
#include "platform/artwork.h"
#include "platform/gldevice.h"
#include "platform/image.h"
#include "core/data/gamedb.h"
#include "core/data/namedrecords.h"
#include "runtime/host/config.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/fades.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/names.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/scrpictures.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "tests/runtime/host/standinroot.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"
#include "tests/support/tempfolder.h"

namespace fs = std::filesystem;

namespace {

const char *gothic = "ＭＳ ゴシック";

class DISPLAYPIXELS : public ::testing::Test {
protected:
    HEADLESSFRAME frame;

    void SetUp() override
    {
        if (!frame.open(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        ASSERT_EQ(screenrect, (SRECT{96, 136, 416, 376}));
        frame.pictures(std::string("omrat_") +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 30));
    }
    void TearDown() override { frame.close(); }
    static uint32_t at(int x, int y) { return framepixel(x, y); }
    // Writes an image under the test's folder and returns its file name.
    std::string image(const char *file, int w, int h, const std::vector<uint32_t> &px)
    {
        EXPECT_TRUE(omra::savepng((frame.folder / file).string(), w, h, px.data(), false));
        return file;
    }
    static SPICTURE picture(const std::string &file, int w, int h, int32_t key = -1)
    {
        return oneframe({.width = w, .height = h, .file = file, .colourkey = key});
    }
    // The gauge made from an image of its three rows (full, empty, negative), each rowh high.
    void usegauge(const char *file, int w, int rowh, const std::vector<uint32_t> &px)
    {
        image(file, w, 3 * rowh, px);
        piccategories[PIC_PICTURE].setpictures({picture(file, w, rowh)});
        gamedb.base.gaugepicture = 0;
        gauge = SGAUGE();
        gauge.init();
    }
    bool lit(int x, int y) { return at(x, y) != 0; }
    // Every row of a 4 x 8 picture its own colour, so a slice shows which rows it was cut from.
    static uint32_t rowcolour(int r) { return uint32_t(0x1C0000 * (r + 1) + 0x000010 * r + 0x40); }
    // A frame drawn while the game is paused, with root as the game; both are put back after.
    static void drawpaused(CESSENCE &root)
    {
        game = &root;
        paused = 1;
        drawframe();
        game = nullptr;
        paused = 0;
    }
    // That picture as general picture 0.
    void rowpicture(const char *file)
    {
        std::vector<uint32_t> px(32);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 4; x++)
                px[size_t(y) * 4 + x] = 0xFF000000u | rowcolour(y);
        image(file, 4, 8, px);
        piccategories[PIC_PICTURE].setpictures({picture(file, 4, 8)});
    }
};

} // namespace

TEST_F(DISPLAYPIXELS, ColourKeyedPictureAtItsPlace)
{
    // 2 x 2, magenta keyed away.
    image("key.png", 2, 2, {0xFFFF00FFu, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF00FFu});
    piccategories[PIC_PICTURE].setpictures({picture("key.png", 2, 2, 0x00FF00FF)});
    displaydevice()->clear(0xFF101010u, true);
    piccategories[PIC_PICTURE].drawpict(0, 0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
    EXPECT_EQ(at(100, 150), 0x101010u);
    EXPECT_EQ(at(101, 150), 0x00FF00u);
    EXPECT_EQ(at(100, 151), 0x0000FFu);
    EXPECT_EQ(at(101, 151), 0x101010u);
    EXPECT_EQ(at(102, 150), 0x101010u);
}

// A picture one pixel high or one pixel wide is drawn like any other.
TEST_F(DISPLAYPIXELS, PictureOnePixelHighOrWide)
{
    const struct {
        int w, h;
    } rows[] = {{3, 1}, {1, 3}, {1, 1}};
    for (const auto &r : rows) {
        std::string file = "thin" + std::to_string(r.w) + "x" + std::to_string(r.h) + ".png";
        image(file.c_str(), r.w, r.h, std::vector<uint32_t>(size_t(r.w * r.h), 0xFF00FF00u));
        piccategories[PIC_PICTURE].setpictures({picture(file, r.w, r.h)});
        displaydevice()->clear(0xFF101010u, true);
        piccategories[PIC_PICTURE].drawpict(0, 0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
        EXPECT_EQ(at(100, 150), 0x00FF00u) << r.w << "x" << r.h;
        EXPECT_EQ(at(100 + r.w - 1, 150 + r.h - 1), 0x00FF00u) << r.w << "x" << r.h;
        EXPECT_EQ(at(100 + r.w, 150), 0x101010u) << r.w << "x" << r.h;
        EXPECT_EQ(at(100, 150 + r.h), 0x101010u) << r.w << "x" << r.h;
    }
}

// The game area (96, 136)-(416, 376) clips a picture at each of its edges, its width and height
// measured from its own left and top.
TEST_F(DISPLAYPIXELS, PictureClippedAtEachEdgeOfTheGameArea)
{
    image("green.png", 2, 2, {0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u});
    piccategories[PIC_PICTURE].setpictures({picture("green.png", 2, 2)});
    const struct {
        int x, y;     // where the picture's top-left goes
        int inx, iny; // a pixel inside the area
        int outx, outy; // its neighbour just outside
    } rows[] = {
        {95, 200, 96, 200, 95, 200},   // left edge
        {415, 200, 415, 200, 416, 200}, // right edge
        {200, 135, 200, 136, 200, 135}, // top edge
        {200, 375, 200, 375, 200, 376}, // bottom edge
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
        displaydevice()->clear(0xFF101010u, true);
        piccategories[PIC_PICTURE].drawpict(0, 0, 0, row.x, row.y, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
        EXPECT_EQ(at(row.inx, row.iny), 0x00FF00u);
        EXPECT_EQ(at(row.outx, row.outy), 0x101010u);
    }
}

// A name's icon is drawn at its natural size with its top-left corner at the name's place, and
// the name follows 16 pixels on.
TEST_F(DISPLAYPIXELS, NameIconAtItsNaturalSize)
{
    image("icon.png", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
    piccategories[PIC_ICON].setpictures({picture("icon.png", 4, 4)});
    displaydevice()->clear(0xFF101010u, true);
    SNMIC record;
    record.icon = 0;
    drawname(record, 100, 150, 0xFFFFFF, 0);
    const struct {
        int x, y;
        uint32_t colour;
    } rows[] = {{100, 150, 0x00FF00u}, {103, 153, 0x00FF00u}, {104, 150, 0x101010u},
                {103, 154, 0x101010u}, {99, 150, 0x101010u}};
    for (const auto &r : rows)
        EXPECT_EQ(at(r.x, r.y), r.colour) << r.x << "," << r.y;
}

// A name is shadowed text of 8 x 16 cells in the system face with the given colours: at the
// name's place without an icon, 16 pixels on after one.
TEST_F(DISPLAYPIXELS, ANameIsShadowedTextAtItsPlaceOrAfterItsIcon)
{
    image("icon.png", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00u));
    piccategories[PIC_ICON].setpictures({picture("icon.png", 4, 4)});
    SNMIC record;
    record.names.add("AB");
    for (int16_t icon : {int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(icon);
        record.icon = icon;
        const int textx = icon >= 0 ? 116 : 100;
        displaydevice()->clear(0xFF000000u, true);
        drawtext(textx, 150, "AB", 0xFFFFFF, 0x0000FF, 8, 16, systemface, 1);
        const std::vector<uint32_t> expected = framearea(textx - 2, 148, 24, 20);
        ASSERT_GT(countcolour(textx - 2, 148, 24, 20, 0xFF0000), 0);
        displaydevice()->clear(0xFF000000u, true);
        drawname(record, 100, 150, 0xFFFFFF, 0x0000FF);
        EXPECT_EQ(framearea(textx - 2, 148, 24, 20), expected);
    }
}

TEST_F(DISPLAYPIXELS, SilhouetteAndTint)
{
    image("solid.png", 4, 4, std::vector<uint32_t>(16, 0xFF2040C0u));
    piccategories[PIC_PICTURE].setpictures({picture("solid.png", 4, 4)});
    displaydevice()->clear(0xFFFFFFFFu, true);
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(0);
    ASSERT_NE(p, nullptr);
    p->draw(0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 2, nullptr);
    EXPECT_EQ(at(101, 151), 0x000000u);
    EXPECT_EQ(at(104, 151), 0xFFFFFFu);
    // Half way towards white.
    p->draw(0, 0, 110, 150, 0, 0, 0, 1, 1, 255, 0x80FFFFFFu, 0, 0, nullptr);
    uint32_t c = at(111, 151);
    EXPECT_NEAR(int((c >> 16) & 255), (0x20 * 127 + 255 * 128) / 255, 1);
    EXPECT_NEAR(int((c >> 8) & 255), (0x40 * 127 + 255 * 128) / 255, 1);
    EXPECT_NEAR(int(c & 255), (0xC0 * 127 + 255 * 128) / 255, 1);
    // Zoomed twice: 8 x 8.
    p->draw(0, 0, 120, 150, 0, 0, 0, 2, 2, 255, 0, 0, 0, nullptr);
    EXPECT_EQ(at(127, 157), 0x2040C0u);
    EXPECT_EQ(at(128, 157), 0xFFFFFFu);
}

TEST_F(DISPLAYPIXELS, MissingPictureReportsOnceAndDrawsNothing)
{
    REPORTCAPTURE capture;
    piccategories[PIC_PICTURE].setpictures({picture("missing.png", 4, 4)});
    for (int i = 0; i < 3; i++) {
        piccategories[PIC_PICTURE].drawpict(0, 0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, nullptr);
        trimcaches();
    }
    ASSERT_EQ(capture.reports.size(), 1u);
    std::string expect = "image/" + frame.folder.filename().string() + "/missing.pngロード失敗";
    EXPECT_EQ(capture.reports[0].text, expect);
    EXPECT_EQ(at(101, 151), 0u);
}

// Each texture that cannot be made, or is made over one already there, is reported with its own
// text and caption; a second load over a texture still leaves one.
TEST_F(DISPLAYPIXELS, EachTextureFaultIsReportedWithItsCaption)
{
    const std::string file = (frame.folder / image("solid.png", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u))).string();
    const std::string missing = (frame.folder / "missing.png").string();
    const struct {
        std::function<void(SCHARTEX &)> load;
        std::string text;
        const char *caption;
        bool made;
    } rows[] = {
        {[&](SCHARTEX &t) { t.loadfile(file.c_str(), -1); t.loadfile(file.c_str(), -1); }, file + "重複ロード", "警告", true},
        {[&](SCHARTEX &t) { t.loadfile(missing.c_str(), -1); }, missing + "ロード失敗", "エラー", false},
        {[](SCHARTEX &t) { t.loadresource(omra::ARTWORK_LOGO1, -1); t.loadresource(omra::ARTWORK_LOGO1, -1); }, "リソース画像重複ロード", "警告", true},
        {[](SCHARTEX &t) { t.loadresource(999, -1); }, "リソース画像ロード失敗", "失敗", false},
        {[](SCHARTEX &t) { t.makeglyph("A", 8, 16, gothic, GLYPH_ONEBIT); t.makeglyph("A", 8, 16, gothic, GLYPH_ONEBIT); },
         "文字テクスチャ重複作成", "警告", true},
        {[](SCHARTEX &t) { t.makeglyph("\x85\x40", 8, 16, gothic, GLYPH_ONEBIT); }, "MultiByteToWideChar失敗", "失敗", false},
        {[](SCHARTEX &t) { t.makeglyph("A", 0, 16, gothic, GLYPH_ONEBIT); }, "文字CreateTexture失敗", "失敗", false},
    };
    for (const auto &r : rows) {
        REPORTCAPTURE reports;
        SCHARTEX t;
        r.load(t);
        ASSERT_EQ(reports.reports.size(), 1u) << r.text;
        EXPECT_EQ(reports.reports[0].text, r.text);
        EXPECT_EQ(reports.reports[0].caption, r.caption) << r.text;
        EXPECT_EQ(t.exists(), r.made) << r.text;
    }
}

TEST_F(DISPLAYPIXELS, NegateScreenWithWhiteAndBlack)
{
    fillrect(0x604020, 255, SRECT{100, 150, 110, 160}, 0);
    negatescreen(0xFFFFFF, SRECT{100, 150, 105, 160});
    EXPECT_EQ(at(101, 151), 0xDFBF9Fu); // 255 - each channel (0x20, 0x40, 0x60 as RGB)
    EXPECT_EQ(at(106, 151), 0x204060u);
    negatescreen(0x000000, SRECT{105, 150, 110, 160});
    EXPECT_EQ(at(106, 151), 0u);
    EXPECT_EQ(at(101, 151), 0xDFBF9Fu);
    // The fades' negative image turns the whole game area into its negative, with white.
    SFADES fades;
    fades.negative = 1;
    fillrect(0x604020, 255, screenrect, 0);
    fades.draw(0, 0);
    EXPECT_EQ(at(screenrect.left, screenrect.top), 0xDFBF9Fu);
    EXPECT_EQ(at(screenrect.right - 1, screenrect.bottom - 1), 0xDFBF9Fu);
}

TEST_F(DISPLAYPIXELS, CopyScreenRectMovesARegion)
{
    fillrect(0x0000FF, 255, SRECT{100, 150, 104, 154}, 0);
    copyscreenrect(SRECT{100, 150, 104, 154}, SRECT{200, 200, 208, 208}, 0, 0);
    EXPECT_EQ(at(207, 207), 0xFF0000u);
    EXPECT_EQ(at(208, 207), 0u);
}

TEST_F(DISPLAYPIXELS, GlyphsOfWideAndNarrowCharacters)
{
    int x = 120, y = 160;
    drawtext(x, y, "あA", 0xFFFFFF, -1, 8, 16, gothic, 0);
    int wide = 0, narrow = 0, beyond = 0;
    for (int j = 0; j < 16; j++)
        for (int i = 0; i < 32; i++) {
            if (!lit(x + i, y + j))
                continue;
            if (i < 16)
                wide++;
            else if (i < 24)
                narrow++;
            else
                beyond++;
        }
    EXPECT_GT(wide, 20);
    EXPECT_GT(narrow, 8);
    EXPECT_EQ(beyond, 0);
    // "A" alone at x + 16 draws the same pixels as the second cell.
    std::vector<uint32_t> first = framearea(x + 16, y, 8, 16);
    displaydevice()->clear(0xFF000000u, true);
    drawtext(x + 16, y, "A", 0xFFFFFF, -1, 8, 16, gothic, 0);
    std::vector<uint32_t> second = framearea(x + 16, y, 8, 16);
    EXPECT_EQ(first, second);
    // One-bit glyphs: every pixel is either the text colour or untouched.
    for (uint32_t p : second)
        EXPECT_TRUE((p & 0xFFFFFF) == 0 || (p & 0xFFFFFF) == 0xFFFFFF);
}

TEST_F(DISPLAYPIXELS, TextStyles)
{
    int y = 160;
    drawtext(100, y, "I", 0xFFFFFF, 0x0000FF, 8, 16, gothic, 0); // plain: no decoration
    drawtext(120, y, "I", 0xFFFFFF, 0x0000FF, 8, 16, gothic, 1); // shadow
    drawtext(140, y, "I", 0xFFFFFF, 0x0000FF, 8, 16, gothic, 2); // outline
    drawtext(160, y, "I", 0xFFFFFF, 0x0000FF, 8, 16, gothic, 3); // box
    auto count = [&](int x0, uint32_t colour) { return countcolour(x0 - 2, y - 2, 12, 20, colour); };
    int white = count(100, 0xFFFFFF);
    EXPECT_GT(white, 5);
    EXPECT_EQ(count(100, 0xFF0000), 0);
    EXPECT_EQ(count(120, 0xFFFFFF), white);
    int shadow = count(120, 0xFF0000);
    EXPECT_GT(shadow, 0);
    EXPECT_LE(shadow, white);
    EXPECT_GT(count(140, 0xFF0000), shadow);
    EXPECT_EQ(count(160, 0xFF0000) + count(160, 0xFFFFFF), 8 * 16);
}

TEST_F(DISPLAYPIXELS, WindowSkinAroundARectangle)
{
    // Corner 4, edge step 8: a band of 12 rows. Corners side by side: top-left red, top-right
    // magenta, bottom-left white, bottom-right grey; top edge green, bottom edge blue, left
    // edge yellow, right edge cyan.
    const uint32_t green = 0xFF00FF00u, blue = 0xFF0000FFu, yellow = 0xFFFFFF00u, cyan = 0xFF00FFFFu;
    const uint32_t corners[4] = {0xFFFF0000u, 0xFFFF00FFu, 0xFFFFFFFFu, 0xFF808080u};
    std::vector<uint32_t> px(16 * 12, 0);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 16; x++) {
            uint32_t c = 0;
            if (y < 4)
                c = corners[x / 4];
            else if (x >= 8)
                c = x < 12 ? yellow : cyan;
            else
                c = y < 8 ? green : blue;
            px[size_t(y) * 16 + x] = c;
        }
    image("frame.png", 16, 12, px);
    SPICTURE frame = picture("frame.png", 4, 4);
    frame.directions = 8;
    frame.corner = 4;
    frame.edge = 8;
    frame.border = 4;
    piccategories[PIC_FRAME].setpictures({frame});
    SWINSKIN skin;
    skin.set(0, 0xFFFF);
    EXPECT_EQ(skin.border, 4);
    SRECT r{100, 150, 120, 166};
    skin.draw(r, 0, 0, 0x302010);
    EXPECT_EQ(at(97, 147), 0xFF0000u);
    EXPECT_EQ(at(121, 147), 0xFF00FFu);
    EXPECT_EQ(at(97, 167), 0xFFFFFFu);
    EXPECT_EQ(at(121, 167), 0x808080u);
    EXPECT_EQ(at(110, 148), 0x00FF00u);
    EXPECT_EQ(at(119, 149), 0x00FF00u);
    EXPECT_EQ(at(110, 167), 0x0000FFu);
    EXPECT_EQ(at(98, 160), 0xFFFF00u);
    EXPECT_EQ(at(121, 160), 0x00FFFFu);
    EXPECT_EQ(at(110, 160), 0x102030u);
    EXPECT_EQ(at(95, 160), 0u);
    // Opening at step 3 of 6: half the height.
    displaydevice()->clear(0xFF000000u, true);
    EXPECT_EQ(skin.drawopening(r, 0, 0, 0x302010, 3, 6), 0);
    EXPECT_EQ(at(110, 157), 0x102030u);
    EXPECT_EQ(at(110, 159), 0x0000FFu);
    EXPECT_EQ(skin.drawopening(r, 0, 0, 0x302010, 6, 6), 1);
}

// A window without a background picture is filled at depth 0 like the rest, so it covers what
// was drawn before it.
TEST_F(DISPLAYPIXELS, AWindowFillCoversWhatWasDrawnBefore)
{
    const SRECT r{100, 150, 120, 166};
    fillrect(0x00FF00, 255, r, 0);
    SWINSKIN skin;
    skin.set(0xFFFF, 0xFFFF);
    skin.draw(r, 0, 0, 0x302010);
    EXPECT_EQ(at(110, 157), 0x102030u);
}

TEST_F(DISPLAYPIXELS, TiledBackgroundAndGauge)
{
    // A 2 x 2 tile: red, green / blue, white.
    image("tile.png", 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    // A gauge of width 10, height 2: full green, empty grey, negative red.
    std::vector<uint32_t> g(10 * 6);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++)
            g[size_t(y) * 10 + x] = y < 2 ? 0xFF00FF00u : y < 4 ? 0xFF808080u : 0xFFFF0000u;
    image("gauge.png", 10, 6, g);
    piccategories[PIC_PICTURE].setpictures({picture("tile.png", 2, 2), picture("gauge.png", 10, 2)});
    piccategories[PIC_PICTURE].getpict(0)->drawtiled(SRECT{100, 150, 105, 153}, 3);
    EXPECT_EQ(at(100, 150), 0xFF0000u);
    EXPECT_EQ(at(103, 150), 0x00FF00u);
    EXPECT_EQ(at(104, 152), 0xFF0000u);
    EXPECT_EQ(at(105, 152), 0u);
    gamedb.base.gaugepicture = 1;
    gauge = SGAUGE();
    gauge.init();
    EXPECT_EQ(gauge.width, 10);
    EXPECT_EQ(gauge.height, 2);
    gauge.draw(120, 160, 0.5);
    EXPECT_EQ(at(124, 161), 0x00FF00u);
    EXPECT_EQ(at(125, 161), 0x808080u);
    gauge.draw(120, 170, -0.2);
    EXPECT_EQ(at(127, 170), 0x808080u);
    EXPECT_EQ(at(128, 170), 0xFF0000u);
    EXPECT_EQ(at(130, 170), 0u);
}

// Every column of a gauge shows the same column of its row of the image: with a colour per
// column and row, a half-full gauge of width 10 shows columns 0 to 4 of the full row and 5 to 9
// of the empty row; at -0.2 columns 0 to 7 of the empty row and 8, 9 of the negative row.
TEST_F(DISPLAYPIXELS, EachGaugeColumnShowsItsOwnColumnOfTheImage)
{
    auto colour = [](int x, int row) { return uint32_t((x * 20) << 16 | (row * 80) << 8 | 0x40); };
    std::vector<uint32_t> g(10 * 6);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++)
            g[size_t(y) * 10 + x] = 0xFF000000u | colour(x, y / 2);
    usegauge("columns.png", 10, 2, g);
    ASSERT_EQ(gauge.width, 10);
    displaydevice()->clear(0xFF000000u, true);
    gauge.draw(120, 160, 0.5);
    gauge.draw(120, 170, -0.2);
    for (int x = 0; x < 10; x++) {
        EXPECT_EQ(at(120 + x, 160), colour(x, x < 5 ? 0 : 1)) << x;
        EXPECT_EQ(at(120 + x, 171), colour(x, x < 8 ? 1 : 2)) << x;
    }
}

// Each clear tile bit stretches the 2 x 2 tile over the whole rectangle in its direction; each set
// bit repeats it at its natural size. Red, green / blue, white over a 5 x 3 rectangle.
TEST_F(DISPLAYPIXELS, TiledBackgroundStretchesAlongEachClearBit)
{
    image("tile.png", 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu});
    piccategories[PIC_PICTURE].setpictures({picture("tile.png", 2, 2)});
    const struct {
        int flags;
        uint32_t righttop, leftbottom, rightbottom;
    } rows[] = {
        {0, 0x00FF00u, 0x0000FFu, 0xFFFFFFu},
        {1, 0xFF0000u, 0x0000FFu, 0x0000FFu},
        {2, 0x00FF00u, 0xFF0000u, 0x00FF00u},
        {3, 0xFF0000u, 0xFF0000u, 0xFF0000u},
    };
    for (const auto &row : rows) {
        displaydevice()->clear(0xFF000000u, true);
        piccategories[PIC_PICTURE].getpict(0)->drawtiled(SRECT{100, 150, 105, 153}, row.flags);
        EXPECT_EQ(at(104, 150), row.righttop) << row.flags;
        EXPECT_EQ(at(100, 152), row.leftbottom) << row.flags;
        EXPECT_EQ(at(104, 152), row.rightbottom) << row.flags;
        EXPECT_EQ(at(105, 152), 0u) << row.flags;
        EXPECT_EQ(at(104, 153), 0u) << row.flags;
    }
}

// A tile one pixel high or wide is still a tile: repeated in both directions over a 5 x 3
// rectangle, red, green (one row) or red / blue (one column).
TEST_F(DISPLAYPIXELS, ATileOnePixelHighOrWideRepeats)
{
    image("row.png", 2, 1, {0xFFFF0000u, 0xFF00FF00u});
    image("column.png", 1, 2, {0xFFFF0000u, 0xFF0000FFu});
    piccategories[PIC_PICTURE].setpictures({picture("row.png", 2, 1), picture("column.png", 1, 2)});
    displaydevice()->clear(0xFF000000u, true);
    piccategories[PIC_PICTURE].getpict(0)->drawtiled(SRECT{100, 150, 105, 153}, 3);
    EXPECT_EQ(at(100, 152), 0xFF0000u);
    EXPECT_EQ(at(103, 152), 0x00FF00u);
    EXPECT_EQ(at(104, 150), 0xFF0000u);
    displaydevice()->clear(0xFF000000u, true);
    piccategories[PIC_PICTURE].getpict(1)->drawtiled(SRECT{100, 150, 105, 153}, 3);
    EXPECT_EQ(at(104, 150), 0xFF0000u);
    EXPECT_EQ(at(104, 151), 0x0000FFu);
    EXPECT_EQ(at(100, 152), 0xFF0000u);
}

// A gauge one column wide still shows that column: full, empty or negative by the fraction.
TEST_F(DISPLAYPIXELS, AGaugeOfOneColumn)
{
    usegauge("thin.png", 1, 2, {0xFF00FF00u, 0xFF00FF00u, 0xFF808080u, 0xFF808080u, 0xFFFF0000u, 0xFFFF0000u});
    EXPECT_EQ(gauge.width, 1);
    EXPECT_EQ(gauge.height, 2);
    for (auto [fraction, colour] : {std::pair{1.0, 0x00FF00u}, std::pair{0.0, 0x808080u}, std::pair{-1.0, 0xFF0000u}}) {
        displaydevice()->clear(0xFF000000u, true);
        gauge.draw(120, 160, fraction);
        EXPECT_EQ(at(120, 160), colour) << fraction;
        EXPECT_EQ(at(120, 161), colour) << fraction;
        EXPECT_EQ(at(121, 160), 0u) << fraction;
        EXPECT_EQ(at(120, 162), 0u) << fraction;
    }
}

// A gauge one row high still shows that row: 10 columns at a half, five full and five empty.
TEST_F(DISPLAYPIXELS, AGaugeOfOneRow)
{
    std::vector<uint32_t> g(10 * 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 10; x++)
            g[size_t(y) * 10 + x] = y == 0 ? 0xFF00FF00u : y == 1 ? 0xFF808080u : 0xFFFF0000u;
    usegauge("flat.png", 10, 1, g);
    EXPECT_EQ(gauge.height, 1);
    displaydevice()->clear(0xFF000000u, true);
    gauge.draw(120, 160, 0.5);
    EXPECT_EQ(at(124, 160), 0x00FF00u);
    EXPECT_EQ(at(125, 160), 0x808080u);
    EXPECT_EQ(at(124, 161), 0u);
}

TEST_F(DISPLAYPIXELS, FrameWritesTheGameAreaAsPng)
{
    fillrect(0x00FF00, 255, SRECT{screenrect.left, screenrect.top, screenrect.left + 3, screenrect.top + 2}, 0);
    fs::path file = frame.folder / "frame.png";
    ASSERT_TRUE(savegamearea(file.string()));
    omra::SIMAGE img;
    ASSERT_TRUE(omra::loadimage(file.string(), img));
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    EXPECT_EQ(img.pixels[0], 0xFF00FF00u);
    EXPECT_EQ(img.pixels[3], 0xFF000000u);
    drawframe();
    std::vector<uint32_t> window;
    int w = 0, h = 0;
    ASSERT_TRUE(displaydevice()->readwindow(window, w, h));
}

// A root that paints the whole game area one colour.
class CPAINTROOT : public CESSENCE {
public:
    explicit CPAINTROOT(uint32_t c) : colour(c) {}
    int step() override { return 1; }
    void draw() override { fillrect(colour, 255, screenrect, 0); }
    uint32_t colour;
};

// The window gets the game area as the frame drew it, over the whole window and at full
// strength: a white game area leaves no window pixel less than white.
TEST_F(DISPLAYPIXELS, TheWindowShowsTheGameAreaAtFullStrength)
{
    ASSERT_EQ(game, nullptr);
    CPAINTROOT root(0xFFFFFF);
    game = &root;
    drawframe();
    game = nullptr;
    ASSERT_EQ(countcolour(96, 136, 320, 240, 0xFFFFFF), 320 * 240);
    std::vector<uint32_t> window;
    int w = 0, h = 0;
    ASSERT_TRUE(displaydevice()->readwindow(window, w, h));
    ASSERT_GT(w * h, 0);
    int white = 0;
    for (uint32_t p : window)
        white += (p & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_EQ(white, w * h) << w << " x " << h;
}

TEST_F(DISPLAYPIXELS, TexturesAreMadeAgainForANewDevice)
{
    image("solid.png", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
    piccategories[PIC_PICTURE].setpictures({picture("solid.png", 2, 2)});
    drawtext(150, 150, "A", 0xFFFFFF, -1, 8, 16, gothic, 0);
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(0);
    ASSERT_NE(p, nullptr);
    releasedevice();
    EXPECT_FALSE(picturecache.get(p->cacheindex)->exists());
    ASSERT_TRUE(createheadlessdisplay(320, 240));
    EXPECT_TRUE(picturecache.get(p->cacheindex)->exists());
    EXPECT_TRUE(glyphcache.get(0)->exists());
    displaydevice()->clear(0xFF000000u, true);
    p->draw(0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, nullptr);
    EXPECT_EQ(at(101, 151), 0x00FF00u);
}

// An image that failed to load is not tried again when the display is made again, by a new
// device or a reset: its one report stays the only one.
TEST_F(DISPLAYPIXELS, AnImageThatFailedIsNotTriedAgainByANewDisplay)
{
    REPORTCAPTURE capture;
    piccategories[PIC_PICTURE].setpictures({picture("missing.png", 2, 2)});
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(capture.reports.size(), 1u);
    releasedevice();
    ASSERT_TRUE(createheadlessdisplay(320, 240));
    EXPECT_EQ(capture.reports.size(), 1u);
    resetdisplay();
    EXPECT_EQ(capture.reports.size(), 1u);
    EXPECT_FALSE(picturecache.get(p->cacheindex)->exists());
}

TEST_F(DISPLAYPIXELS, RasterWaveSlices)
{
    rowpicture("wave.png");
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(0);
    ASSERT_NE(p, nullptr);
    // Slices of 4 rows with amplitude 2 show their middle two rows (K + 1 and K + 2), lowered by
    // the vertical factor times the amplitude: rows 1, 2 at 3, 4 and rows 5, 6 at 7, 8.
    SWAVE wave;
    wave.a0 = 2;
    wave.S = 4;
    wave.E = 1;
    wave.T = 1;
    p->drawfull(0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, wave, nullptr);
    const uint32_t none = 0;
    const uint32_t want[10] = {none, none, none, rowcolour(1), rowcolour(2), none, none, rowcolour(5), rowcolour(6), none};
    for (int y = 0; y < 10; y++)
        EXPECT_EQ(at(101, 150 + y), want[y]) << y;
    // A slice height below 1 is not a wave: the whole frame is drawn.
    wave.S = -3;
    p->drawfull(0, 0, 110, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, wave, nullptr);
    for (int y = 0; y < 8; y++)
        EXPECT_EQ(at(111, 150 + y), rowcolour(y)) << y;
    // The decay C takes K / |C| (whole rows) off each slice's amplitude; a negative C cuts the
    // slices from the bottom. Where the amplitude runs out the rest is drawn as it is: the rows
    // below for C > 0, else the rows from the top.
    struct ROW {
        double a0;
        int32_t C;
        int want[10]; // the picture row seen at 150 + i, -1 none
    };
    const ROW rows[] = {
        {2, 4, {-1, -1, -1, 1, 2, 4, 5, 6, -1, -1}},
        {2, 5, {-1, -1, -1, 1, 2, -1, -1, 5, 6, -1}},
        {2, -4, {-1, -1, 1, 2, 3, -1, -1, 5, 6, -1}},
        {1, 4, {-1, 0, 1, 2, 4, 5, 6, 7, -1, -1}},
        {1, -4, {0, 1, 2, 3, -1, -1, 5, 6, 7, -1}},
    };
    for (const ROW &r : rows) {
        displaydevice()->clear(0xFF000000u, true);
        wave.a0 = r.a0;
        wave.S = 4;
        wave.C = r.C;
        p->drawfull(0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, wave, nullptr);
        for (int y = 0; y < 10; y++)
            EXPECT_EQ(at(101, 150 + y), r.want[y] < 0 ? none : rowcolour(r.want[y])) << r.a0 << " " << r.C << " " << y;
    }
}

// The spread B moves strip i of n by (i + 0.5 - n / 2) x amplitude x B: two strips of a slice of
// amplitude 2 at spread 1 stand one pixel left and one pixel right of their places.
TEST_F(DISPLAYPIXELS, RasterWaveStripsSpreadApart)
{
    image("spread.png", 4, 8, std::vector<uint32_t>(32, 0xFF00FF00u));
    piccategories[PIC_PICTURE].setpictures({picture("spread.png", 4, 8)});
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(0);
    ASSERT_NE(p, nullptr);
    SWAVE wave;
    wave.a0 = 2;
    wave.S = 4;
    wave.E = 2;
    wave.B = 1;
    p->drawfull(0, 0, 100, 150, 0, 0, 0, 1, 1, 255, 0, 0, 0, wave, nullptr);
    // Each slice shows its middle rows (1, 2 and 5, 6): columns 0, 1 at x 99, 100 and columns
    // 2, 3 at x 103, 104.
    const bool lit[7] = {false, true, true, false, false, true, true};
    for (int y : {151, 152, 155, 156})
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(at(98 + i, y) == 0x00FF00u, lit[i]) << 98 + i << "," << y;
    EXPECT_EQ(at(100, 150), 0u);
    EXPECT_EQ(at(100, 153), 0u);
}

// A player linked to an action motion draws its frame through the raster wave the motion's
// block sets up. Durations 4 and 0, mode 2, one step in: u = 3; slices of 4 rows (m2) in one
// strip (m10) at amplitude 4 x 3 / 4 = 3 show rows 1 and 5 only. The slice at row 4 swings by
// trunc(sin(2 pi 4 / D) x 3 x U / 4) with U = m7 and the wave length D = (m9 ? 8 / m9 : 0) + m8
// (the picture is 8 high); the slice at row 0 never swings. m13 and m14 move the whole frame by
// u x m / 16, across towards the side the direction faces (+1 for 12 to 35, else -1).
TEST_F(DISPLAYPIXELS, AnActionMotionSwingsTheFrameThroughItsWave)
{
    rowpicture("motion.png");
    struct ROW {
        int16_t U, m8, m9, m13, m14;
        int direction;
        int swing5, across, down;
    };
    const ROW rows[] = {
        {4, 0, 0, 0, 0, 0, 0, 0, 0},      // no wave length: no swing
        {4, 16, 0, 0, 0, 0, 3, 0, 0},     // a quarter turn at row 4
        {4, 8, 1, 0, 0, 0, 3, 0, 0},      // 8 / 1 + 8
        {4, 12, 2, 0, 0, 0, 3, 0, 0},     // 8 / 2 + 12
        {4, -8, -1, 0, 0, 0, -3, 0, 0},   // 8 / -1 - 8: the other way
        {4, 32, 0, 0, 0, 0, 2, 0, 0},     // an eighth of a turn: 2.12
        {4, 48, 0, 0, 0, 0, 1, 0, 0},     // a twelfth: 1.5
        {0, 16, 0, 0, 0, 0, 0, 0, 0},     // no horizontal factor
        {8, 16, 0, 0, 0, 0, 6, 0, 0},
        {0, 0, 0, 16, 0, 11, 0, -3, 0},   // the side by direction, at both of its bounds
        {0, 0, 0, 16, 0, 12, 0, 3, 0},
        {0, 0, 0, 16, 0, 35, 0, 3, 0},
        {0, 0, 0, 16, 0, 36, 0, -3, 0},
        {0, 0, 0, 0, 16, 0, 0, 0, 3},     // down whatever the side
        {0, 0, 0, 0, 16, 12, 0, 0, 3},
    };
    static int16_t block[20];
    actionblock = [](int index) -> const int16_t * { return index == 2 ? block : nullptr; };
    for (const ROW &r : rows) {
        std::fill(std::begin(block), std::end(block), int16_t(0));
        block[0] = 4;
        block[2] = 4;
        block[7] = r.U;
        block[8] = r.m8;
        block[9] = r.m9;
        block[10] = 1;
        block[13] = r.m13;
        block[14] = r.m14;
        SANIPLAYER a;
        a.base = 0;
        a.setaction(2, 2);
        a.step(0, PIC_PICTURE);
        ASSERT_EQ(a.actioncounter, 3);
        displaydevice()->clear(0xFF000000u, true);
        a.draw(200, 200, 0, r.direction, 255, 0, PIC_PICTURE);
        const int x = 200 + r.across, y = 200 + r.down;
        for (int c = -1; c <= 4; c++) {
            EXPECT_EQ(at(x + c, y + 1), c >= 0 && c < 4 ? rowcolour(1) : 0u) << r.m8 << " " << r.direction << " " << c;
            EXPECT_EQ(at(x + r.swing5 + c, y + 5), c >= 0 && c < 4 ? rowcolour(5) : 0u)
                << r.m8 << " " << r.m9 << " " << r.direction << " " << c;
        }
        for (int row : {0, 2, 3, 4, 6, 7})
            EXPECT_EQ(at(x + 1, y + row), 0u) << r.m8 << " " << row;
    }
    // With no strips (m10 0) the frame is drawn whole, unless a slice height is set and the
    // amplitude step m11 runs against u; a first duration of 0 draws nothing. The jitter m15
    // (across, by side) and m16 (down) follow the counter: -1, 0, 1, 0 for (c / 2) mod 4.
    struct PLAIN {
        int16_t m0, m2, m11, m15, m16;
        int steps; // from the counter of 4 (durations m0 and 4 - m0)
        bool drawn;
        int across, down;
    };
    const PLAIN plain[] = {
        {4, 4, -1, 0, 0, 1, false, 0, 0}, {4, 0, -1, 0, 0, 1, true, 0, 0}, {4, 4, 1, 0, 0, 1, true, 0, 0},
        {4, 4, 0, 0, 0, 1, true, 0, 0},   {0, 0, 0, 0, 0, 1, false, 0, 0},
        {4, 0, 0, 2, 1, 0, true, -2, 1},  {4, 0, 0, 2, 1, 1, true, 0, 0},   {4, 0, 0, 2, 1, 2, true, 0, 0},
        {4, 0, 0, 2, 1, 3, true, 2, -1},
    };
    for (const PLAIN &r : plain) {
        std::fill(std::begin(block), std::end(block), int16_t(0));
        block[0] = r.m0;
        block[1] = int16_t(4 - r.m0);
        block[2] = r.m2;
        block[11] = r.m11;
        block[15] = r.m15;
        block[16] = r.m16;
        SANIPLAYER a;
        a.base = 0;
        a.setaction(2, 2);
        for (int i = 0; i < r.steps; i++)
            a.step(0, PIC_PICTURE);
        ASSERT_EQ(a.actioncounter, 4 - r.steps);
        displaydevice()->clear(0xFF000000u, true);
        a.draw(200, 200, 0, 0, 255, 0, PIC_PICTURE);
        const int x = 200 + r.across, y = 200 + r.down;
        for (int row = 0; row < 8; row++) {
            EXPECT_EQ(at(x, y + row), r.drawn ? rowcolour(row) : 0u) << r.m0 << " " << r.m2 << " " << r.m11 << " " << r.steps;
            EXPECT_EQ(at(x + 3, y + row), r.drawn ? rowcolour(row) : 0u) << r.m2 << " " << r.m11 << " " << r.steps;
        }
        EXPECT_EQ(at(x - 1, y), 0u) << r.steps;
        EXPECT_EQ(at(x + 4, y), 0u) << r.steps;
    }
    actionblock = nullptr;
}

// The wave of an action motion: u = (mode 2 ? c : length - c) - m1; the slice height S = (m3 ?
// l / m3 : 0) + m2; the phase u / m4; the decay C = m5 adds max(l - S, 0) / |C| (whole rows) to
// the amplitude a0 = ((|m10| - 1) x m11 / |m10| + S + extra) x u / m0, and strip i of |m10|
// loses m11 x i / |m10| of it. Durations m0 = 4 and m1, one step in; the picture is 4 x 8 with a
// colour per row. Each row lists the picture row seen at 200 + i in columns 0 and 3, -1 none.
TEST_F(DISPLAYPIXELS, AnActionMotionsWaveTakesItsDecayStripsPhaseAndMode)
{
    rowpicture("motion.png");
    struct ROW {
        const char *what;
        int16_t m1, mode, m2, m3, m4, m5, m10, m11;
        int col0[10], col3[10];
    };
    const ROW rows[] = {
        // a0 = (4 + 1) x 3 / 4 = 3.75: slice 0 shows row 1, slice 4 (2.75 left) rows 5 and 6.
        {"decay 4", 0, 2, 4, 0, 0, 4, 1, 0, {-1, 1, -1, -1, -1, 5, 6, -1, -1, -1}, {-1, 1, -1, -1, -1, 5, 6, -1, -1, -1}},
        // The same cut from the bottom.
        {"decay -4", 0, 2, 4, 0, 0, -4, 1, 0, {-1, 1, 2, -1, -1, -1, 6, -1, -1, -1}, {-1, 1, 2, -1, -1, -1, 6, -1, -1, -1}},
        // a0 = (4 + 2) x 3 / 4 = 4.5: slice 0 is no narrower than its height; slice 4 keeps 2.5.
        {"decay 2", 0, 2, 4, 0, 0, 2, 1, 0, {-1, -1, -1, -1, -1, 5, 6, -1, -1, -1}, {-1, -1, -1, -1, -1, 5, 6, -1, -1, -1}},
        // 4 / 8 is no whole row: a0 = 3, and slice 4 loses nothing.
        {"decay 8", 0, 2, 4, 0, 0, 8, 1, 0, {-1, 1, -1, -1, -1, 5, -1, -1, -1, -1}, {-1, 1, -1, -1, -1, 5, -1, -1, -1, -1}},
        // a0 = (1 x 4 / 2 + 4) x 3 / 4 = 4.5 for strip 0 (columns 0, 1), 2.5 for strip 1.
        {"two strips", 0, 2, 4, 0, 0, 0, 2, 4, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, {-1, 1, 2, -1, -1, 5, 6, -1, -1, -1}},
        // Negative strips take their columns the other way round.
        {"two strips back", 0, 2, 4, 0, 0, 0, -2, 4, {-1, 1, 2, -1, -1, 5, 6, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        // S = 8 / 2 + 0.
        {"slices by m3", 0, 2, 0, 2, 0, 0, 1, 0, {-1, 1, -1, -1, -1, 5, -1, -1, -1, -1}, {-1, 1, -1, -1, -1, 5, -1, -1, -1, -1}},
        // Phase 3 / 1: slices start at row -1, so rows 0 and 4 show.
        {"phase 3", 0, 2, 4, 0, 1, 0, 1, 0, {0, -1, -1, -1, 4, -1, -1, -1, -1, -1}, {0, -1, -1, -1, 4, -1, -1, -1, -1, -1}},
        // Phase 3 / 3 = 1: slices start at row -3 (nothing left of it), 1 and 5.
        {"phase 1", 0, 2, 4, 0, 3, 0, 1, 0, {-1, -1, 2, -1, -1, -1, 6, -1, -1, -1}, {-1, -1, 2, -1, -1, -1, 6, -1, -1, -1}},
        // Backwards: u = 4 - 3 = 1, a0 = 1: each slice shows three rows.
        {"backwards", 0, 0, 4, 0, 0, 0, 1, 0, {0, 1, 2, -1, 4, 5, 6, -1, -1, -1}, {0, 1, 2, -1, 4, 5, 6, -1, -1, -1}},
        // Durations 4 and 1: c = 4 after one step, u = 4 - 1 = 3 as with no second duration.
        {"second duration", 1, 2, 4, 0, 0, 0, 1, 0, {-1, 1, -1, -1, -1, 5, -1, -1, -1, -1}, {-1, 1, -1, -1, -1, 5, -1, -1, -1, -1}},
    };
    static int16_t block[20];
    actionblock = [](int index) -> const int16_t * { return index == 2 ? block : nullptr; };
    for (const ROW &r : rows) {
        std::fill(std::begin(block), std::end(block), int16_t(0));
        block[0] = 4;
        block[1] = r.m1;
        block[2] = r.m2;
        block[3] = r.m3;
        block[4] = r.m4;
        block[5] = r.m5;
        block[10] = r.m10;
        block[11] = r.m11;
        SANIPLAYER a;
        a.base = 0;
        a.setaction(2, r.mode);
        a.step(0, PIC_PICTURE);
        ASSERT_EQ(a.actioncounter, 3 + r.m1) << r.what;
        displaydevice()->clear(0xFF000000u, true);
        a.draw(200, 200, 0, 0, 255, 0, PIC_PICTURE);
        for (int y = 0; y < 10; y++) {
            EXPECT_EQ(at(200, 200 + y), r.col0[y] < 0 ? 0u : rowcolour(r.col0[y])) << r.what << " column 0, row " << y;
            EXPECT_EQ(at(203, 200 + y), r.col3[y] < 0 ? 0u : rowcolour(r.col3[y])) << r.what << " column 3, row " << y;
        }
    }
    // The spread m12 moves strip i across by (i + 0.5 - n / 2) x its amplitude x m12: with the
    // two strips above, strip 1 (columns 2 and 3, amplitude 2.5) by trunc(1.25 x m12).
    const struct {
        int16_t m12;
        int offset;
    } spreads[] = {{0, 0}, {1, 1}, {-1, -1}, {2, 2}};
    for (const auto &r : spreads) {
        std::fill(std::begin(block), std::end(block), int16_t(0));
        block[0] = 4;
        block[2] = 4;
        block[10] = 2;
        block[11] = 4;
        block[12] = r.m12;
        SANIPLAYER a;
        a.base = 0;
        a.setaction(2, 2);
        a.step(0, PIC_PICTURE);
        displaydevice()->clear(0xFF000000u, true);
        a.draw(200, 200, 0, 0, 255, 0, PIC_PICTURE);
        for (int column = 200; column <= 206; column++) {
            const bool strip = column >= 202 + r.offset && column <= 203 + r.offset;
            for (int row : {1, 2, 5, 6})
                EXPECT_EQ(at(column, 200 + row), strip ? rowcolour(row) : 0u) << r.m12 << " " << column << " " << row;
            EXPECT_EQ(at(column, 200), 0u) << r.m12 << " " << column;
        }
    }
    actionblock = nullptr;
}

// A player puts its frame's pivot at the point it is drawn at, with or without a linked action
// motion, and whether the motion has no strips or strips with no slice height: a 4 x 8 frame
// pivoted at (2, 4) drawn at (200, 200) covers (198, 196) to (201, 203).
TEST_F(DISPLAYPIXELS, APlayersFramePivotStandsAtItsPointWithOrWithoutAnActionMotion)
{
    std::vector<uint32_t> px(32);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 4; x++)
            px[size_t(y) * 4 + x] = 0xFF000000u | rowcolour(y);
    image("pivoted.png", 4, 8, px);
    piccategories[PIC_PICTURE].setpictures(
        {oneframe({.width = 4, .height = 8, .pivotx = 2, .pivoty = 4, .file = "pivoted.png"})});
    static int16_t block[20];
    actionblock = [](int index) -> const int16_t * { return index == 2 ? block : nullptr; };
    const struct {
        const char *what;
        int16_t action, strips;
    } rows[] = {
        {"no action", -1, 0},
        {"a motion of no strips", 2, 0},
        {"a motion of one strip and no slice height", 2, 1},
    };
    for (const auto &r : rows) {
        std::fill(std::begin(block), std::end(block), int16_t(0));
        block[0] = 4;
        block[10] = r.strips;
        SANIPLAYER a;
        a.base = 0;
        a.setaction(r.action, 2);
        displaydevice()->clear(0xFF000000u, true);
        a.draw(200, 200, 0, 0, 255, 0, PIC_PICTURE);
        for (int row = 0; row < 8; row++) {
            EXPECT_EQ(at(198, 196 + row), rowcolour(row)) << r.what << " " << row;
            EXPECT_EQ(at(201, 196 + row), rowcolour(row)) << r.what << " " << row;
            EXPECT_EQ(at(197, 196 + row), 0u) << r.what << " " << row;
            EXPECT_EQ(at(202, 196 + row), 0u) << r.what << " " << row;
        }
        EXPECT_EQ(at(198, 195), 0u) << r.what;
        EXPECT_EQ(at(198, 204), 0u) << r.what;
    }
    actionblock = nullptr;
}

// A window skin whose frame picture has three frames (8, 16 and 8 time units) moves through
// them as its style ticks (8 units a tick), and an animated window shows the band of the frame
// it stands on; one that is not animated shows band 0.
TEST_F(DISPLAYPIXELS, AWindowSkinStepsThroughItsFramePicture)
{
    // Corner 4, edge step 8: bands of 12 rows; each band's top-left corner in its own colour.
    const uint32_t bandcolour[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
    std::vector<uint32_t> px(16 * 36, 0xFF808080u);
    for (int b = 0; b < 3; b++)
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                px[size_t(12 * b + y) * 16 + x] = 0xFF000000u | bandcolour[b];
    image("frames.png", 16, 36, px);
    SPICTURE frame = picture("frames.png", 4, 4);
    frame.framesperdir = 3;
    frame.frames.resize(3, frame.frames[0]);
    frame.frames[0].duration = 8;
    frame.frames[1].duration = 16;
    frame.frames[2].duration = 8;
    frame.corner = 4;
    frame.edge = 8;
    frame.border = 4;
    piccategories[PIC_FRAME].setpictures({frame});
    SWINSTYLE style;
    plainwinstyle(style.head);
    style.head.frame = 0;
    style.loadskin();
    const SRECT r{100, 150, 120, 166};
    const int after[4] = {1, 1, 2, 0};
    for (int tick = 0; tick < 4; tick++) {
        style.tick();
        EXPECT_EQ(style.skin.frame.baseframe, after[tick]) << tick;
        displaydevice()->clear(0xFF000000u, true);
        style.skin.drawframe(r, 1);
        EXPECT_EQ(at(97, 147), bandcolour[after[tick]]) << tick;
        style.skin.drawframe(r, 0);
        EXPECT_EQ(at(97, 147), bandcolour[0]) << tick;
    }
}

// A border of more pieces than one vertex list holds is drawn whole: a frame of corner 1 and edge
// step 1 around a rectangle 5,500 pixels wide takes 11,000 edge pieces and more, and the
// pieces at its far end (the visible end of its top and bottom edges, its right edge) still show.
TEST_F(DISPLAYPIXELS, ABorderOfMorePiecesThanOneListIsDrawnWhole)
{
    // Band of 3 rows: row 0 the corners, row 1 the top edge (column 0) with the left and right
    // edges at columns 1 and 2, row 2 the bottom edge.
    std::vector<uint32_t> px(4 * 3, 0xFF808080u);
    px[4 * 1 + 0] = 0xFFFF0000u; // top
    px[4 * 2 + 0] = 0xFF00FF00u; // bottom
    px[4 * 1 + 1] = 0xFF0000FFu; // left
    px[4 * 1 + 2] = 0xFFFFFF00u; // right
    image("edges.png", 4, 3, px);
    SPICTURE frame = picture("edges.png", 4, 3);
    frame.corner = 1;
    frame.edge = 1;
    frame.border = 1;
    piccategories[PIC_FRAME].setpictures({frame});
    SWINSTYLE style;
    plainwinstyle(style.head);
    style.head.frame = 0;
    style.loadskin();
    displaydevice()->clear(0xFF000000u, true);
    style.skin.drawframe(SRECT{100, 150, 120, 166}, 0);
    EXPECT_EQ(at(110, 149), 0xFF0000u);
    EXPECT_EQ(at(110, 166), 0x00FF00u);
    EXPECT_EQ(at(99, 160), 0x0000FFu);
    EXPECT_EQ(at(120, 160), 0xFFFF00u);
    displaydevice()->clear(0xFF000000u, true);
    style.skin.drawframe(SRECT{-5000, 100, 500, 300}, 0);
    EXPECT_EQ(at(300, 99), 0xFF0000u);
    EXPECT_EQ(at(499, 99), 0xFF0000u);
    EXPECT_EQ(at(300, 300), 0x00FF00u);
    EXPECT_EQ(at(500, 200), 0xFFFF00u);
    EXPECT_EQ(at(500, 299), 0xFFFF00u);
    EXPECT_EQ(at(300, 200), 0x000000u);
}

TEST_F(DISPLAYPIXELS, PlayerHidingShadowAndArrowCursor)
{
    image("walker.png", 4, 8, std::vector<uint32_t>(32, 0xFF00FF00u));
    SPICTURE w = picture("walker.png", 4, 8);
    w.frames[0].pivotx = 2;
    w.frames[0].pivoty = 8;
    piccategories[PIC_WALK].setpictures({w});
    piccategories[PIC_CURSOR].setpictures({w, w});
    displaydevice()->clear(0xFFFFFFFFu, true);
    SANIPLAYER a;
    a.base = 0;
    a.draw(200, 200, 0, 0, 255, 0, PIC_WALK);
    EXPECT_EQ(at(199, 199), 0x00FF00u);
    EXPECT_EQ(at(199, 192), 0x00FF00u);
    EXPECT_EQ(at(199, 191), 0xFFFFFFu);
    // The shadow: a black copy of half the height, a quarter of the height lower.
    a.drawhalf(220, 200, 0, 0, 255, 0, PIC_WALK);
    EXPECT_EQ(at(219, 201), 0x000000u);
    EXPECT_EQ(at(219, 198), 0x000000u);
    EXPECT_EQ(at(219, 197), 0xFFFFFFu);
    a.phase = 128;
    a.draw(240, 200, 0, 0, 255, 0, PIC_WALK);
    EXPECT_EQ(at(239, 199), 0xFFFFFFu);
    // The arrow cursor at the middle of a rectangle's bottom edge.
    SWINSTYLE style;
    style.head.cursors[1] = 1;
    style.loadcursors();
    style.drawarrowdown(SRECT{250, 150, 270, 180}, 0);
    EXPECT_EQ(at(259, 179), 0x00FF00u);
    EXPECT_EQ(at(259, 171), 0xFFFFFFu);
}

// A shadow lies flat: a wide picture's silhouette is not turned, so both its ends keep the same
// four rows (200 x 8 with its pivot at the bottom middle: 200 x 4 from row 198 to 201).
TEST_F(DISPLAYPIXELS, AShadowLiesLevelAtBothEnds)
{
    image("wide.png", 200, 8, std::vector<uint32_t>(1600, 0xFF00FF00u));
    piccategories[PIC_WALK].setpictures({oneframe({.width = 200, .height = 8, .pivotx = 100, .pivoty = 8, .file = "wide.png"})});
    displaydevice()->clear(0xFFFFFFFFu, true);
    SANIPLAYER a;
    a.base = 0;
    a.drawhalf(200, 200, 0, 0, 255, 0, PIC_WALK);
    const struct {
        int x, y;
        uint32_t colour;
    } rows[] = {{100, 197, 0xFFFFFFu}, {100, 198, 0u}, {100, 201, 0u}, {100, 202, 0xFFFFFFu},
                {299, 197, 0xFFFFFFu}, {299, 198, 0u}, {299, 201, 0u}, {299, 202, 0xFFFFFFu},
                {99, 199, 0xFFFFFFu},  {300, 199, 0xFFFFFFu}};
    for (const auto &r : rows)
        EXPECT_EQ(at(r.x, r.y), r.colour) << r.x << "," << r.y;
}

// A cursor drawn animated shows its player's current frame and blinks with its phase; drawn still
// it shows frame 0 whatever the player holds, and does not blink.
TEST_F(DISPLAYPIXELS, ACursorAnimatedShowsItsCurrentFrameAndStillItsFirst)
{
    std::vector<uint32_t> px(8 * 4);
    for (int i = 0; i < 32; i++)
        px[size_t(i)] = (i % 8) < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    image("cursor.png", 8, 4, px);
    SPICTURE c = oneframe({.width = 4, .height = 4, .duration = 10, .file = "cursor.png"});
    c.framesperdir = 2;
    c.frames.push_back(c.frames[0]);
    c.frames[1].x = 4;
    piccategories[PIC_CURSOR].setpictures({c});
    const struct {
        int animate;
        int16_t phase;
        uint32_t colour;
    } rows[] = {{1, 0, 0x0000FFu}, {0, 0, 0xFF0000u}, {1, 128, 0xFFFFFFu}, {0, 128, 0xFF0000u}};
    for (const auto &r : rows) {
        displaydevice()->clear(0xFFFFFFFFu, true);
        SANIPLAYER a;
        a.base = 0;
        a.baseframe = 1;
        a.phase = r.phase;
        a.drawcursor(150, 160, 0, r.animate);
        EXPECT_EQ(at(150, 160), r.colour) << r.animate << " " << r.phase;
        EXPECT_EQ(at(153, 163), r.colour) << r.animate << " " << r.phase;
    }
}

// The four arrows of a style: a cursor of 48 directions without the centring offset, one colour
// per direction, with its pivot at the middle of an edge: down 12, left 24, right 0, up 36.
TEST_F(DISPLAYPIXELS, EachArrowPointsItsWayFromTheMiddleOfItsEdge)
{
    auto colour = [](int d) { return uint32_t(0xFF000000u | (40u + 4u * d) << 16 | (200u - 3u * d) << 8 | 5u * d); };
    std::vector<uint32_t> px(96 * 2);
    for (int i = 0; i < 96 * 2; ++i)
        px[size_t(i)] = colour((i % 96) / 2);
    image("arrows.png", 96, 2, px);
    SPICTURE arrows = picture("arrows.png", 2, 2);
    arrows.directions = 48;
    arrows.firstdirection = 1;
    arrows.frames.resize(48, arrows.frames[0]);
    for (int d = 0; d < 48; ++d)
        arrows.frames[size_t(d)].x = int16_t(2 * d);
    piccategories[PIC_CURSOR].setpictures({arrows, arrows});
    SWINSTYLE style;
    style.head.cursors[1] = 1;
    style.loadcursors();
    const SRECT r{100, 150, 120, 170};
    const struct {
        const char *what;
        void (SWINSTYLE::*draw)(const SRECT &, int) const;
        int x, y, direction;
    } rows[] = {
        {"down", &SWINSTYLE::drawarrowdown, 110, 170, 12},
        {"left", &SWINSTYLE::drawarrowleft, 100, 160, 24},
        {"right", &SWINSTYLE::drawarrowright, 120, 160, 0},
        {"up", &SWINSTYLE::drawarrowup, 110, 150, 36},
    };
    for (const auto &row : rows) {
        displaydevice()->clear(0xFF000000u, true);
        (style.*row.draw)(r, 0);
        const uint32_t want = colour(row.direction) & 0xFFFFFFu;
        EXPECT_EQ(at(row.x, row.y), want) << row.what;
        EXPECT_EQ(at(row.x + 1, row.y + 1), want) << row.what;
        EXPECT_EQ(at(row.x - 1, row.y), 0u) << row.what;
        EXPECT_EQ(at(row.x, row.y - 1), 0u) << row.what;
    }
}

TEST_F(DISPLAYPIXELS, EllipseAndTheAreaAroundIt)
{
    fillellipse(100, 150, 140, 170, 0, 255, 0x0000FF);
    EXPECT_EQ(at(120, 160), 0xFF0000u);
    EXPECT_EQ(at(101, 151), 0u);
    EXPECT_EQ(at(139, 169), 0u);
    displaydevice()->clear(0xFF000000u, true);
    fillaroundellipse(200, 200, 240, 220, 0, 255, 0x00FF00, SRECT{190, 190, 250, 230});
    EXPECT_EQ(at(220, 210), 0u);       // inside the ellipse
    EXPECT_EQ(at(201, 201), 0x00FF00u); // a corner of its box
    EXPECT_EQ(at(192, 210), 0x00FF00u); // left band
    EXPECT_EQ(at(220, 228), 0x00FF00u); // lower band
    EXPECT_EQ(at(251, 210), 0u);       // outside the clip rectangle
}

// An ellipse or the area around it two pixels across or down is filled like any other, column by
// column from its half heights; one pixel across, both half heights of its one column are 0 and
// nothing is filled.
TEST_F(DISPLAYPIXELS, NarrowAndLowEllipsesAndTheAreaAroundThem)
{
    struct PIXEL {
        int x, y;
    };
    const struct {
        const char *what;
        bool around;
        SRECT box;
        std::vector<PIXEL> lit, dark;
    } rows[] = {
        {"two across", false, SRECT{100, 150, 102, 170}, {{100, 160}, {101, 160}}, {{100, 150}, {101, 169}, {102, 160}}},
        {"two down", false, SRECT{100, 150, 140, 152}, {{120, 150}, {120, 151}}, {{120, 149}, {120, 152}}},
        {"one across", false, SRECT{100, 150, 101, 170}, {}, {{100, 160}, {100, 151}, {100, 169}}},
        {"around two across", true, SRECT{200, 200, 202, 220}, {{200, 201}, {201, 201}, {200, 219}, {195, 210}},
         {{200, 210}, {201, 210}}},
        {"around two down", true, SRECT{200, 200, 240, 202}, {{200, 200}, {220, 199}, {220, 202}},
         {{220, 200}, {220, 201}}},
    };
    for (const auto &r : rows) {
        displaydevice()->clear(0xFF000000u, true);
        if (r.around)
            fillaroundellipse(r.box.left, r.box.top, r.box.right, r.box.bottom, 0, 255, 0x00FF00,
                              SRECT{190, 190, 250, 230});
        else
            fillellipse(r.box.left, r.box.top, r.box.right, r.box.bottom, 0, 255, 0x00FF00);
        for (const PIXEL &p : r.lit)
            EXPECT_EQ(at(p.x, p.y), 0x00FF00u) << r.what << " at " << p.x << "," << p.y;
        for (const PIXEL &p : r.dark)
            EXPECT_EQ(at(p.x, p.y), 0u) << r.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(DISPLAYPIXELS, NumberTextTakesTheColourBySign)
{
    SWINSTYLE style;
    style.head.colours[0] = 0xFFFFFF;
    style.head.colours[3] = 0x00FF00;
    style.head.colours[4] = 0x0000FF;
    style.head.colours[5] = 0x000000;
    auto has = [&](int x0, uint32_t colour) {
        for (int j = 0; j < 16; j++)
            for (int i = 0; i < 16; i++)
                if (at(x0 + i, 200 + j) == colour)
                    return true;
        return false;
    };
    displaydevice()->clear(0xFF808080u, true);
    SNUMTEXT::draw(108, 200, "88", 1, style);
    SNUMTEXT::draw(148, 200, "88", -1, style);
    SNUMTEXT::draw(188, 200, "88", 0, style);
    EXPECT_TRUE(has(100, 0x00FF00u));
    EXPECT_TRUE(has(140, 0xFF0000u));
    EXPECT_TRUE(has(180, 0xFFFFFFu));
    EXPECT_TRUE(has(100, 0x000000u)); // the outline
    EXPECT_FALSE(has(100, 0xFF0000u));
}

// Number texts stand centred on their x: 8-pixel cells from x - (length x 8) / 2, outlined in
// the style's colour 5, in the system face.
TEST_F(DISPLAYPIXELS, NumberTextIsCentredOnItsX)
{
    SWINSTYLE style;
    style.head.colours[0] = 0xFFFFFF;
    style.head.colours[5] = 0x000000;
    for (auto [text, left] : {std::pair{"88", 100}, std::pair{"123", 96}, std::pair{"7", 104}}) {
        displaydevice()->clear(0xFF808080u, true);
        SNUMTEXT::draw(108, 200, text, 0, style);
        const std::vector<uint32_t> drawn = framearea(80, 190, 60, 30);
        EXPECT_GT(countcolour(80, 190, 60, 30, 0xFFFFFF), 0) << text;
        displaydevice()->clear(0xFF808080u, true);
        drawtext(left, 200, text, 0xFFFFFF, 0x000000, 8, 16, "ＭＳ ゴシック", 2);
        EXPECT_EQ(drawn, framearea(80, 190, 60, 30)) << text;
    }
}

// Screenshots go to the folder the program runs in: each test takes a fresh one.
TEST_F(DISPLAYPIXELS, ScreenshotIsAPngOfTheGameArea)
{
    TEMPFOLDER folder;
    const fs::path dir = folder.path();
    settings.scshomode = 0;
    screenshot();
    screenshot();
    omra::SIMAGE img;
    ASSERT_TRUE(omra::loadimage((dir / "screenshot0000.png").string(), img));
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    EXPECT_TRUE(fs::exists(dir / "screenshot0001.png"));
}

TEST_F(DISPLAYPIXELS, ScreenshotPassesOverALinkThatLeadsNowhere)
{
    TEMPFOLDER folder;
    const fs::path dir = folder.path();
    fs::create_symlink("elsewhere.png", "screenshot0000.png");
    settings.scshomode = 0;
    screenshot();
    EXPECT_FALSE(fs::exists(dir / "elsewhere.png")) << "written through the link";
    EXPECT_TRUE(fs::is_symlink(dir / "screenshot0000.png"));
    omra::SIMAGE img;
    ASSERT_TRUE(omra::loadimage((dir / "screenshot0001.png").string(), img));
    EXPECT_EQ(img.width, 320);
}

namespace {

// While it lives no file of this process may grow past 0 bytes: writes fail instead of raising
// the signal.
class NOFILEROOM {
public:
    NOFILEROOM()
    {
        handler = std::signal(SIGXFSZ, SIG_IGN);
        ok = getrlimit(RLIMIT_FSIZE, &saved) == 0;
        struct rlimit none = saved;
        none.rlim_cur = 0;
        ok = ok && setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~NOFILEROOM()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
    NOFILEROOM(const NOFILEROOM &) = delete;
    NOFILEROOM &operator=(const NOFILEROOM &) = delete;
    bool ok = false;

private:
    struct rlimit saved {};
    void (*handler)(int) = SIG_DFL;
};

} // namespace

// A screenshot that cannot be written is reported under its name and leaves no file behind.
TEST_F(DISPLAYPIXELS, AScreenshotThatCannotBeWrittenIsReportedAndRemoved)
{
    TEMPFOLDER folder;
    settings.scshomode = 0;
    REPORTCAPTURE capture;
    {
        NOFILEROOM full;
        ASSERT_TRUE(full.ok);
        screenshot();
    }
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"screenshot0000.png：スクリーンショットの保存に失敗しました。"}));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_FALSE(fs::exists(fs::path(folder.path()) / "screenshot0000.png"));
}

// A folder in which no file can be made at all (it was taken away under the program) gives the
// same report, under the first name tried, and nothing else is tried.
TEST_F(DISPLAYPIXELS, AScreenshotWithNowhereToGoIsReported)
{
    TEMPFOLDER folder;
    settings.scshomode = 0;
    const fs::path gone = fs::path(folder.path()) / "gone";
    ASSERT_TRUE(fs::create_directory(gone));
    fs::current_path(gone);
    fs::remove(gone);
    REPORTCAPTURE capture;
    screenshot();
    fs::current_path(folder.path());
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "screenshot0000.png：スクリーンショットの保存に失敗しました。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

// A game area one pixel wide or high still gets its render texture, with the area centred in it.
TEST_F(DISPLAYPIXELS, AGameAreaOnePixelWideOrHighHasItsRenderTexture)
{
    const struct {
        int w, h, side;
        SRECT area;
    } rows[] = {
        {1, 240, 256, SRECT{127, 8, 128, 248}},
        {320, 1, 512, SRECT{96, 255, 416, 256}},
        {1, 1, 1, SRECT{0, 0, 1, 1}},
    };
    for (const auto &r : rows) {
        releasedevice();
        ASSERT_TRUE(createheadlessdisplay(r.w, r.h)) << r.w << "x" << r.h;
        EXPECT_EQ(displaydevice()->side(), r.side) << r.w << "x" << r.h;
        EXPECT_EQ(screenrect, r.area) << r.w << "x" << r.h;
    }
}

TEST_F(DISPLAYPIXELS, ScreenPicturesZoomAboutTheirCentreAndSkipUnusedSlots)
{
    // 8 x 4, all red.
    image("red.png", 8, 4, std::vector<uint32_t>(32, 0xFFFF0000u));
    piccategories[PIC_PICTURE].setpictures({picture("red.png", 8, 4)});
    auto redbox = [&](SRECT &box) {
        int n = 0;
        box = SRECT{10000, 10000, -1, -1};
        for (int y = screenrect.top; y < screenrect.top + 60; ++y)
            for (int x = screenrect.left; x < screenrect.left + 60; ++x)
                if (at(x, y) == 0xFF0000u) {
                    ++n;
                    box = SRECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                std::max(box.bottom, y + 1)};
                }
        return n;
    };
    SSCRPICTURES list;
    SSCRPICTURE *p = list.create(1);
    p->category = PIC_PICTURE;
    p->setbasepicture(0);
    p->x = 20 * 16;
    p->y = 30 * 16;
    SSCRPICTURE *unused = list.create(0); // category -1 draws nothing
    unused->setbasepicture(0);
    unused->x = 0;
    list.draw();
    SRECT box;
    EXPECT_EQ(redbox(box), 32);
    EXPECT_EQ(box, (SRECT{screenrect.left + 20, screenrect.top + 30, screenrect.left + 28, screenrect.top + 34}));
    // Twice as large about the same centre.
    displaydevice()->clear(0xFF000000u, true);
    p->zoomx = p->zoomy = 2000;
    list.draw();
    EXPECT_EQ(redbox(box), 128);
    EXPECT_EQ(box, (SRECT{screenrect.left + 16, screenrect.top + 28, screenrect.left + 32, screenrect.top + 36}));
    // A quarter larger: 10 x 5 (8 x 1.25 and 4 x 1.25, each rounded up), shifted back by half of
    // what it grew, rounded toward zero: 1 across, 0 down.
    displaydevice()->clear(0xFF000000u, true);
    p->zoomx = p->zoomy = 1250;
    list.draw();
    EXPECT_EQ(redbox(box), 50);
    EXPECT_EQ(box, (SRECT{screenrect.left + 19, screenrect.top + 30, screenrect.left + 29, screenrect.top + 35}));
    p->zoomx = p->zoomy = 1000;
    // Clear, or zoomed to nothing: not drawn.
    for (auto [alpha, zoom] : {std::pair{0, 1000}, std::pair{255, 0}}) {
        displaydevice()->clear(0xFF000000u, true);
        p->alpha = int16_t(alpha);
        p->zoomx = int16_t(zoom);
        list.draw();
        EXPECT_EQ(redbox(box), 0);
    }
}

// Screen pictures lie at depth 0 like the rest of the scene, so they show over what was drawn
// before them.
TEST_F(DISPLAYPIXELS, ScreenPicturesShowOverWhatWasDrawnBefore)
{
    image("red.png", 8, 4, std::vector<uint32_t>(32, 0xFFFF0000u));
    piccategories[PIC_PICTURE].setpictures({picture("red.png", 8, 4)});
    fillrect(0x00FF00, 255, screenrect, 0);
    SSCRPICTURES list;
    SSCRPICTURE *p = list.create(0);
    p->category = PIC_PICTURE;
    p->setbasepicture(0);
    p->x = 20 * 16;
    p->y = 30 * 16;
    list.draw();
    EXPECT_EQ(countcolour(screenrect.left + 20, screenrect.top + 30, 8, 4, 0xFF0000), 32);
}

// With the drawing time switched on a frame ends with "time/drawframe: %dms" in white over a
// black shadow from the game area's top-left corner, 8 x 16 cells (the test clock stands
// still: "0ms", 19 cells); without it the area stays empty.
TEST_F(DISPLAYPIXELS, DrawingTimeShowsAtTheGameAreasCorner)
{
    ASSERT_EQ(game, nullptr);
    ASSERT_EQ(paused, 0);
    const int8_t saved = settings.dspdrewtime;
    for (int8_t on : {0, 1}) {
        settings.dspdrewtime = on;
        drawframe();
        EXPECT_EQ(countcolour(96, 136, 8 * 18, 16, 0xFFFFFF) > 40, on == 1);
        EXPECT_EQ(countcolour(96 + 8 * 18, 136, 8, 16, 0xFFFFFF) > 0, on == 1); // the "s"
        EXPECT_EQ(countcolour(96 + 8 * 19, 136, 416 - 96 - 8 * 19, 16, 0xFFFFFF), 0);
        EXPECT_EQ(countcolour(96, 136 + 16, 320, 16, 0xFFFFFF), 0);
        EXPECT_EQ(countcolour(0, 120, 96, 40, 0xFFFFFF), 0);
        EXPECT_EQ(countcolour(96, 120, 320, 16, 0xFFFFFF), 0);
        // Only white and black.
        const int line = 8 * 20 * 17;
        EXPECT_EQ(countcolour(96, 136, 8 * 20, 17, 0xFFFFFF) + countcolour(96, 136, 8 * 20, 17, 0), line);
    }
    settings.dspdrewtime = saved;
}

// The drawing time is text of 8 x 16 cells with a black shadow: over a green game area it is the
// very same pixels as that text drawn there.
TEST_F(DISPLAYPIXELS, DrawingTimeIsShadowedTextOfEightBySixteenCells)
{
    ASSERT_EQ(game, nullptr);
    const int8_t saved = settings.dspdrewtime;
    settings.dspdrewtime = 1;
    CPAINTROOT root(0x00FF00);
    game = &root;
    drawframe();
    game = nullptr;
    settings.dspdrewtime = saved;
    const std::vector<uint32_t> shown = framearea(94, 134, 8 * 20 + 4, 20);
    displaydevice()->clear(0xFF000000u, true);
    fillrect(0x00FF00, 255, screenrect, 0);
    drawtext(96, 136, "time/drawframe: 0ms", 0xFFFFFF, 0, 8, 16, gothic, 1);
    EXPECT_GT(countcolour(96, 136, 8 * 20, 18, 0), 20); // the shadow shows on green
    EXPECT_TRUE(framearea(94, 134, 8 * 20 + 4, 20) == shown);
}

// Paused with no root task, the label is white text over a black shadow, 8 x 16 cells from
// (centre x - 136, centre y - 8), on a black box.
TEST_F(DISPLAYPIXELS, PauseLabelWithoutARootIsWhiteOnBlack)
{
    ASSERT_EQ(game, nullptr);
    ASSERT_EQ(paused, 0);
    paused = 1;
    drawframe();
    paused = 0;
    const int x = 120, y = 248, w = 34 * 8;
    const std::vector<uint32_t> label = framearea(x - 4, y - 4, w + 8, 24);
    EXPECT_GT(countcolour(x, y, w, 16, 0xFFFFFF), 100);
    displaydevice()->clear(0xFF000000u, true);
    drawtext(x, y, "ポーズ中…（Ｆ３または決定で再開）", 0xFFFFFF, 0, 8, 16, gothic, 1);
    EXPECT_TRUE(framearea(x - 4, y - 4, w + 8, 24) == label);
}

// While paused a frame ends with the label "ポーズ中…（Ｆ３または決定で再開）" on a window of the
// root's style: 34 bytes of 8 x 16 cells from (centre x - 136, centre y - 8) = (120, 248), the
// window (colour 5) under the whole text and no wider, the text in colour 0 over a shadow.
TEST_F(DISPLAYPIXELS, PauseLabelIsAWindowAsWideAsItsText)
{
    ASSERT_EQ(game, nullptr);
    ASSERT_EQ(paused, 0);
    CHOSTROOT root;
    SWINSTYLEHEAD h = root.winstyle.head;
    plainwinstyle(h);
    root.winstyle.copyhead(h);
    drawpaused(root);
    const int x = 120, y = 248, w = 34 * 8;
    // Every pixel of the label's box is window or text; none is the black cleared screen.
    EXPECT_EQ(countcolour(x, y, w, 16, 0), 0);
    EXPECT_GT(countcolour(x, y, w, 16, 0x002060), w * 16 / 2);
    EXPECT_GT(countcolour(x, y, w, 16, 0xFFFFFF), 100);
    EXPECT_GT(countcolour(x + w - 16, y, 16, 16, 0xFFFFFF), 0); // the last character, "）"
    // Nothing around it (the shadow may reach one pixel right and down).
    EXPECT_EQ(countcolour(x - 8, y - 8, 8, 32, 0), 8 * 32);
    EXPECT_EQ(countcolour(x, y - 8, w, 8, 0), w * 8);
    EXPECT_EQ(countcolour(x + w + 1, y - 8, 16, 32, 0), 16 * 32);
    EXPECT_EQ(countcolour(x, y + 17, w, 8, 0), w * 8);
    // Without the pause, no label.
    drawframe();
    EXPECT_EQ(countcolour(96, 136, 320, 240, 0), 320 * 240);
}

// The pause label is text of 8 x 16 cells with its shadow, in the root's colours 0 and 5, over a
// window of the root's style from (centre x - 136, centre y - 8), 34 cells wide. The window has a
// green background picture, so that the shadow shows.
TEST_F(DISPLAYPIXELS, PauseLabelIsTextOfEightBySixteenCells)
{
    image("green.png", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
    piccategories[PIC_PICTURE].setpictures({picture("green.png", 2, 2)});
    CHOSTROOT root;
    SWINSTYLEHEAD h = root.winstyle.head;
    plainwinstyle(h);
    h.background = 0;
    h.tiling = 3;
    root.winstyle.copyhead(h);
    drawpaused(root);
    const int x = 120, y = 248, w = 34 * 8;
    const std::vector<uint32_t> label = framearea(x - 2, y - 2, w + 4, 20);
    displaydevice()->clear(0xFF000000u, true);
    root.winstyle.drawwindow(SRECT{x, y, x + w, y + 16}, 0);
    drawtext(x, y, "ポーズ中…（Ｆ３または決定で再開）", root.winstyle.head.colours[0], root.winstyle.head.colours[5], 8,
             16, gothic, 1);
    EXPECT_TRUE(framearea(x - 2, y - 2, w + 4, 20) == label);
}

// The bands of a frame picture are the corner size plus the larger of the edge step and two
// corners high: with corner 4 an edge step of 4 (less than two corners) gives bands of 12 rows,
// 8 (two corners) 12 and 12 (more) 16. Band 1's top-left corner is red, all else grey.
TEST_F(DISPLAYPIXELS, AFrameBandIsTheCornerPlusTheLargerOfTheEdgeStepAndTwoCorners)
{
    struct CASE {
        int16_t edge;
        int band;
    };
    for (const CASE &c : {CASE{4, 12}, CASE{8, 12}, CASE{12, 16}}) {
        const int w = 24, h = 2 * c.band;
        std::vector<uint32_t> px(size_t(w * h), 0xFF808080u);
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                px[size_t(c.band + y) * w + x] = 0xFFFF0000u;
        const std::string file = "bands" + std::to_string(c.edge) + ".png";
        image(file.c_str(), w, h, px);
        SPICTURE frame = picture(file, 4, 4);
        frame.framesperdir = 2;
        frame.frames.resize(2, frame.frames[0]);
        frame.corner = 4;
        frame.edge = c.edge;
        frame.border = 4;
        piccategories[PIC_FRAME].setpictures({frame});
        const SPICTURE *p = piccategories[PIC_FRAME].getpict(0);
        ASSERT_NE(p, nullptr);
        const SRECT r{100, 150, 124, 174};
        for (int n : {1, 3, 0}) {
            displaydevice()->clear(0xFF000000u, true);
            drawborder(p, n, r);
            EXPECT_EQ(at(97, 147), n % 2 ? 0xFF0000u : 0x808080u) << c.edge << " band " << n;
            EXPECT_EQ(at(99, 149), n % 2 ? 0xFF0000u : 0x808080u) << c.edge << " band " << n;
        }
    }
}

// Where each decoration stands, pixel by pixel against the plain glyph G (its lit pixels drawn
// alone): the shadow is G moved by (+1, +1); the outline of thickness t is G moved by every
// offset up to t but (0, 0); the box covers the glyph's advance by its text height from the
// character's corner. The glyph is drawn over its decoration.
TEST_F(DISPLAYPIXELS, TextDecorationsStandWhereTheirStyleSays)
{
    const int x0 = 150, y0 = 200, w = 16, h = 24; // the area read, from (x0 - 4, y0 - 4)
    drawtext(x0, y0, "F", 0xFFFFFF, -1, 8, 16, gothic, 0);
    std::vector<uint32_t> plain = framearea(x0 - 4, y0 - 4, w, h);
    auto lit = [&](int dx, int dy) {
        int x = dx + 4, y = dy + 4;
        return x >= 0 && x < w && y >= 0 && y < h && (plain[size_t(y * w + x)] & 0xFFFFFF) == 0xFFFFFF;
    };
    int count = 0;
    for (uint32_t p : plain)
        count += (p & 0xFFFFFF) == 0xFFFFFF;
    ASSERT_GT(count, 5);
    const int savedwidth = textoutlinewidth;
    SCHARTEX *glyph = glyphcache.get(glyphcache.lookup("F", 0xFFFFFF, TEXKIND_GLYPH, 8, 16, gothic));
    ASSERT_NE(glyph, nullptr);
    const int advance = glyph->advance, height = glyph->textheight;
    struct ROW {
        int style, thickness;
    };
    for (const ROW &r : {ROW{1, 1}, ROW{2, 1}, ROW{2, 2}, ROW{2, 0}, ROW{3, 1}, ROW{4, 1}}) {
        textoutlinewidth = r.thickness;
        displaydevice()->clear(0xFF000000u, true);
        drawtext(x0, y0, "F", 0xFFFFFF, 0x0000FF, 8, 16, gothic, r.style);
        std::vector<uint32_t> got = framearea(x0 - 4, y0 - 4, w, h);
        for (int dy = -4; dy < h - 4; ++dy)
            for (int dx = -4; dx < w - 4; ++dx) {
                bool decoration = false;
                if (r.style == 1)
                    decoration = lit(dx - 1, dy - 1);
                if (r.style == 2)
                    for (int oy = -r.thickness; oy <= r.thickness; ++oy)
                        for (int ox = -r.thickness; ox <= r.thickness; ++ox)
                            decoration = decoration || ((ox || oy) && lit(dx - ox, dy - oy));
                if (r.style == 3)
                    decoration = dx >= 0 && dx < advance && dy >= 0 && dy < height;
                const uint32_t want = lit(dx, dy) ? 0xFFFFFFu : decoration ? 0xFF0000u : 0u;
                EXPECT_EQ(got[size_t((dy + 4) * w + dx + 4)] & 0xFFFFFF, want)
                    << "style " << r.style << " thickness " << r.thickness << " at " << dx << "," << dy;
            }
    }
    textoutlinewidth = savedwidth;
}

// A second colour of 0 is black, not "none": only a negative one leaves the decoration out.
TEST_F(DISPLAYPIXELS, ABlackSecondColourStillDecorates)
{
    SCHARTEX *glyph = glyphcache.get(glyphcache.lookup("F", 0xFFFFFF, TEXKIND_GLYPH, 8, 16, gothic));
    ASSERT_NE(glyph, nullptr);
    const int advance = glyph->advance, height = glyph->textheight;
    ASSERT_GT(advance, 0);
    ASSERT_GT(height, 0);
    for (int32_t second : {0, -1}) {
        displaydevice()->clear(0xFF808080u, true);
        drawtext(150, 200, "F", 0xFFFFFF, second, 8, 16, gothic, 3);
        const int grey = countcolour(150, 200, advance, height, 0x808080);
        const int black = countcolour(150, 200, advance, height, 0x000000);
        EXPECT_GT(countcolour(150, 200, advance, height, 0xFFFFFF), 5) << second;
        EXPECT_EQ(grey == 0, second == 0) << second;
        EXPECT_EQ(black > 0, second == 0) << second;
    }
}
