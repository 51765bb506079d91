// Picture lines (settings, generated and explicit frames, animation control, effect rectangle)
// and window-frame lines.
#include <gtest/gtest.h>

#include "converter/picturedefs.h"
#include "core/data/pictrecords.h"
#include "sectfixture.h"
#include "tests/support/longlists.h"

namespace {

class PictureDefs : public SECTIONTEST {
protected:
    void SetUp() override
    {
        SECTIONTEST::SetUp();
        lines[24] = {"*(win)", "t_info/frame.txt"};
        load();
    }
    SANIPICT picture(const std::string &settings, const std::string &frames, const std::string &anim = "",
                     const std::string &rect = "")
    {
        SANIPICT p;
        line("hero, Hero, , , " + settings + ", " + frames + ", " + anim + ", " + rect + ", , x");
        parsepicture(p, cursor, "t_info/walk.txt");
        return p;
    }
    SANIPICT windowframe(const std::string &fields)
    {
        SANIPICT p;
        line("win, Win, , , " + fields + ", , x");
        parsewindowframe(p, cursor);
        return p;
    }
    static std::vector<std::pair<int, int>> sources(const SANIPICT &p)
    {
        std::vector<std::pair<int, int>> out;
        for (const SANIFRAME &f : p.frames)
            out.push_back({f.srcx, f.srcy});
        return out;
    }
};

using POINTS = std::vector<std::pair<int, int>>;
const std::string HERO = "(fname=hero.png, w=32, h=48, icols=4";

TEST_F(PictureDefs, GridFramesBytes)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture(HERO + ")", "3");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w = named("Hero", "x");
    w.i16(3);
    for (int k = 0; k < 3; k++)
        w.i16(32 * k).i16(0).i16(32).i16(48).i16(16).i16(24).i16(0).i16(256);
    w.u8(1).u8(0).i16(3).u8(0).u8(0).u8(0).u8(0).i32(0).i32(0).i32(32).i32(48).i32(-5).zeros(8);
    w.text("hero.png");
    EXPECT_EQ(written(p), w.list());
}

TEST_F(PictureDefs, DirectionsAndLoopControlBytes)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture("(fname=w.png, w=16, h=24, icols=2, direc=2, direfst=3, colkey=00FF00, wait=7)", "2(l, t)",
                         "(1, 2, 3)", "(l, t, 10, 12)");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    GOLD w = named("Hero", "x");
    w.i16(4);
    for (int k = 0; k < 4; k++)
        w.i16(k % 2 * 16).i16(k / 2 * 24).i16(16).i16(24).i16(0).i16(0).i16(0).i16(7);
    w.u8(2).u8(3).i16(2).u8(1).u8(2).u8(3).u8(0).i32(0).i32(0).i32(10).i32(12).i32(0x00FF00).zeros(8);
    w.text("w.png");
    EXPECT_EQ(written(p), w.list());
}

TEST_F(PictureDefs, GridLayouts)
{
    REPORTCAPTURE capture;
    SANIPICT four = picture(HERO + ", direc=4, direfst=2)", "3");
    ASSERT_EQ(four.frames.size(), 12u);
    EXPECT_EQ(four.pict.directions, 4);
    EXPECT_EQ(four.pict.firstdir, 2);
    EXPECT_EQ(sources(four)[4], (std::pair<int, int>{0, 48}));
    EXPECT_EQ(sources(four)[7], (std::pair<int, int>{96, 48}));

    SANIPICT nowrap = picture("(fname=a.png, w=32, h=48, ifst=1, istep=2)", "3");
    EXPECT_EQ(sources(nowrap), (POINTS{{32, 48}, {96, 48}, {160, 48}}));

    SANIPICT centred = picture(HERO + ")", "2(c, b)");
    EXPECT_EQ(centred.frames[0].centrex, 16);
    EXPECT_EQ(centred.frames[0].centrey, 48);
    // The effect rectangle is measured from the centre.
    EXPECT_EQ(centred.pict.rectx, 0);
    EXPECT_EQ(centred.pict.recty, -24);

    SANIPICT offset = picture(HERO + ")", "1(r-2, t3)", "(1, 2, 3)", "(c4, 10, 20, )");
    EXPECT_EQ(offset.frames[0].centrex, 30);
    EXPECT_EQ(offset.frames[0].centrey, 3);
    EXPECT_EQ(offset.pict.anim[0], 1);
    EXPECT_EQ(offset.pict.anim[2], 3);
    EXPECT_EQ(offset.pict.rectx, 16 - 30 + 4);
    EXPECT_EQ(offset.pict.recty, 10);
    EXPECT_EQ(offset.pict.rectw, 20);
    EXPECT_EQ(offset.pict.recth, 48);
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// Every position word of a 32 x 48 picture: the centre after the frame count, the centre of an
// explicit frame ("xb", "yb") and the effect rectangle (measured from the default centre 16, 24).
TEST_F(PictureDefs, EveryPositionWord)
{
    struct CASE {
        const char *x, *y;
        int cx, cy; // the centre these give
        int rx, ry; // the rectangle corner they give
    } cases[] = {
        {"", "", 16, 24, 0, 0},         {"c", "c", 16, 24, 0, 0},       {"c2", "c-3", 18, 21, 2, -3},
        {"r", "b", 32, 48, 16, 24},     {"r1", "b1", 33, 49, 17, 25},   {"l", "t", 0, 0, -16, -24},
        {"l5", "t6", 5, 6, -11, -18},   {"7", "9", 7, 9, 7, 9},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        const std::string xy = std::string(k.x) + ", " + k.y;
        SANIPICT centre = picture(HERO + ")", "1(" + xy + ")");
        ASSERT_EQ(centre.frames.size(), 1u);
        EXPECT_EQ(centre.frames[0].centrex, k.cx) << "centre " << xy;
        EXPECT_EQ(centre.frames[0].centrey, k.cy) << "centre " << xy;
        SANIPICT rect = picture(HERO + ")", "1", "", "(" + xy + ", , )");
        EXPECT_EQ(rect.pict.rectx, k.rx) << "rectangle " << xy;
        EXPECT_EQ(rect.pict.recty, k.ry) << "rectangle " << xy;
        EXPECT_EQ(rect.pict.rectw, 32) << "rectangle " << xy;
        EXPECT_EQ(rect.pict.recth, 48) << "rectangle " << xy;
        if (*k.x) {
            SANIPICT keyed = picture(HERO + ")", std::string("((xb=") + k.x + ", yb=" + k.y + "))");
            ASSERT_EQ(keyed.frames.size(), 1u);
            EXPECT_EQ(keyed.frames[0].centrex, k.cx) << "frame " << xy;
            EXPECT_EQ(keyed.frames[0].centrey, k.cy) << "frame " << xy;
        }
        EXPECT_TRUE(capture.texts().empty()) << xy << ": " << capture.texts()[0];
    }
}

// An effect rectangle of its corner alone: the second value ends at the closing bracket, the
// size is the picture's, and the missing size is reported.
TEST_F(PictureDefs, RectangleOfItsCornerAlone)
{
    struct CASE {
        const char *rect;
        int rx, ry;
    } cases[] = {{"(3, 4)", 3, 4}, {"(l, b2)", -16, 26}, {"(r, t)", 16, -24}};
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        SANIPICT p = picture(HERO + ")", "1", "", k.rect);
        EXPECT_EQ(p.pict.rectx, k.rx) << k.rect;
        EXPECT_EQ(p.pict.recty, k.ry) << k.rect;
        EXPECT_EQ(p.pict.rectw, 32) << k.rect;
        EXPECT_EQ(p.pict.recth, 48) << k.rect;
        EXPECT_EQ(capture.texts(), std::vector<std::string>{"t_info/walk.txt「hero」：効果矩形のデータが不足しています。"})
            << k.rect;
    }
}

// Empty bracket content after the frame count is the default centre, as no brackets are: no
// report of missing data.
TEST_F(PictureDefs, EmptyCentreBracketsAreTheDefaultCentre)
{
    for (const char *frames : {"2", "2()"}) {
        SCOPED_TRACE(frames);
        REPORTCAPTURE capture;
        SANIPICT p = picture(HERO + ")", frames);
        EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
        ASSERT_EQ(p.frames.size(), 2u);
        EXPECT_EQ(p.frames[1].centrex, 16);
        EXPECT_EQ(p.frames[1].centrey, 24);
    }
}

TEST_F(PictureDefs, ExplicitFrames)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture(HERO + ", ifst=1, istep=2, wait=5)", "((i=3, dx=+2, w=24, xb=c), (dy=7, h=10, yb=b-1, deg=90, wait=9))");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    ASSERT_EQ(p.frames.size(), 2u);
    // Frame number 3 x 2 + 1 = 7 in a grid of 4 columns.
    EXPECT_EQ(p.frames[0], (SANIFRAME{3 * 32 + 2, 48, 24, 48, 12, 24, 0, 5}));
    EXPECT_EQ(p.frames[1], (SANIFRAME{(3 % 4) * 32, 7, 32, 10, 16, 9, 90, 9}));
    EXPECT_EQ(p.pict.framesperdir, 2);
    // The last frame's centre is the picture's.
    EXPECT_EQ(p.pict.rectx, 0);
    EXPECT_EQ(p.pict.recty, 24 - 9);

    // Frame keys without values: "i" reads -1 (frame number -1 x 2 + 1 = -1), the sizes and the
    // display time keep the picture's, the angle is 0.
    SANIPICT bare = picture(HERO + ", ifst=1, istep=2, wait=5)", "((i=, w=, h=, deg=, wait=))");
    ASSERT_EQ(bare.frames.size(), 1u);
    EXPECT_EQ(bare.frames[0], (SANIFRAME{-32, 0, 32, 48, 16, 24, 0, 5}));
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];

    // An offset without a number is the absolute position 0.
    SANIPICT zero = picture(HERO + ")", "((i=5, dx=, dy=))");
    ASSERT_EQ(zero.frames.size(), 1u);
    EXPECT_EQ(zero.frames[0].srcx, 0);
    EXPECT_EQ(zero.frames[0].srcy, 0);

    SANIPICT two = picture(HERO + ", direc=2)", "((i=0), (i=1), (i=2))");
    EXPECT_EQ(two.pict.framesperdir, 1);
    EXPECT_EQ(two.frames.size(), 3u);
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/walk.txt「hero」：コマの指定総数が、方向×コマ数と一致していません。余った分は無視されます。"});
    EXPECT_EQ(capture.reports[0].caption, "警告");
}

// One explicit frame read on its own: frame number index x istep + ifst on the grid, the
// picture's sizes, centre and display time, and the result 1.
TEST_F(PictureDefs, OneKeyFrameReadOnItsOwn)
{
    REPORTCAPTURE capture;
    SFRAMEGRID g;
    g.w = 32;
    g.h = 48;
    g.icols = 4;
    g.ifst = 1;
    g.istep = 2;
    g.wait = 7;
    SANIFRAME f;
    line("deg=45");
    EXPECT_EQ(parsekeyframe(f, cursor, 2, g, "ctx"), 1);
    // Frame number 2 x 2 + 1 = 5: column 1, row 1 of the grid.
    EXPECT_EQ(f, (SANIFRAME{32, 48, 32, 48, 16, 24, 45, 7}));
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
}

// Offsets beginning with "+" or "-" move the frame's source position by that much, on either
// axis; any other number is the position itself.
// An empty animation control sets the three values to 0, whatever the record held.
TEST_F(PictureDefs, EmptyAnimationControlIsZero)
{
    SANIPICT p;
    for (uint8_t &a : p.pict.anim)
        a = 9;
    line("hero, Hero, , , " + HERO + "), 1, , , , x");
    REPORTCAPTURE capture;
    parsepicture(p, cursor, "t_info/walk.txt");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    for (uint8_t a : p.pict.anim)
        EXPECT_EQ(a, 0);
}

TEST_F(PictureDefs, RelativeOffsetsOnBothAxes)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture(HERO + ")", "((i=5, dx=-2, dy=+3), (i=5, dx=+4, dy=-1), (i=5, dx=7, dy=9))");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    // Frame number 5 in a grid of 4 columns is at (32, 48).
    EXPECT_EQ(sources(p), (POINTS{{30, 51}, {36, 47}, {7, 9}}));
}

TEST_F(PictureDefs, SettingReports)
{
    struct CASE {
        std::string settings, frames;
        STRINGS texts;
    } cases[] = {
        {"", "1",
         {"t_info/walk.txt「hero」：ファイル名、幅、高さの指定が抜けています。"}},
        {"(colkey=FF00FF)", "1",
         {"t_info/walk.txt「hero」：ファイル名（fname）が指定されていません。",
          "t_info/walk.txt「hero」：幅（w）0以下は不正です。", "t_info/walk.txt「hero」：高さ（h）0以下は不正です。"}},
        // A file name key with nothing behind it names no file.
        {"(fname=, w=32, h=48)", "1", {"t_info/walk.txt「hero」：ファイル名（fname）が指定されていません。"}},
        {"(fname=a, w=32, h=48)", "1", {}},
        {HERO + ", direc=0)", "1", {"t_info/walk.txt「hero」：方向数は1～48を指定してください。"}},
        {HERO + ", direc=49)", "1", {"t_info/walk.txt「hero」：方向数は1～48を指定してください。"}},
        {HERO + ", icols=-1, size=3)", "1",
         {"t_info/walk.txt「hero」：負の列数は不正です。", "t_info/walk.txt「hero」：キー「size」は定義されていません。"}},
        {HERO + ", ifst=-5)", "3", {"t_info/walk.txt「hero」：コマ番号が0未満になります。"}},
        {HERO + ")", "1(c, b, 9)", {"t_info/walk.txt「hero」：表示中心位置のデータが過剰です。不備が有る可能性が有ります。"}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        SANIPICT p = picture(k.settings, k.frames);
        EXPECT_EQ(capture.texts(), k.texts) << k.settings;
        EXPECT_EQ(p.pict.directions, 1) << k.settings;
    }
}

// The fields that end at "," or ")" may be closed by the bracket instead: the same records.
TEST_F(PictureDefs, FieldsClosedByABracketReadAsWithAComma)
{
    const std::pair<const char *, const char *> pictures[] = {
        {"hero, Hero, , , (fname=hero.png, w=32, h=48, icols=4), 2(l, t), (1, 2, 3), (l, t, 10, 12), , x",
         "hero, Hero, , , (fname=hero.png, w=32, h=48, icols=4))2(l, t))(1, 2, 3))(l, t, 10, 12)), x"},
        {"hero, Hero, , , (fname=hero.png, w=32, h=48, icols=4), ((i=1), (i=2)), , , , x",
         "hero, Hero, , , (fname=hero.png, w=32, h=48, icols=4))((i=1), (i=2))))), x"},
    };
    for (const auto &[comma, bracket] : pictures) {
        REPORTCAPTURE capture;
        SANIPICT a, b;
        line(comma);
        parsepicture(a, cursor, "t_info/walk.txt");
        line(bracket);
        parsepicture(b, cursor, "t_info/walk.txt");
        EXPECT_TRUE(capture.texts().empty()) << bracket << ": " << capture.texts()[0];
        EXPECT_EQ(written(b), written(a)) << bracket;
    }
    REPORTCAPTURE capture;
    SANIPICT a = windowframe("frame.png, 000000, 3, 2, 40, 5, 6, 7");
    SANIPICT b = windowframe("frame.png)000000)3)2)40)5)6)7");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(written(b), written(a));
}

// The number of directions runs from 1 to 48: both ends are kept without a word.
TEST_F(PictureDefs, DirectionCountsAtTheirBounds)
{
    for (int d : {1, 48}) {
        REPORTCAPTURE capture;
        SANIPICT p = picture(HERO + ", direc=" + std::to_string(d) + ")", "1");
        EXPECT_TRUE(capture.texts().empty()) << d;
        EXPECT_EQ(p.pict.directions, d);
    }
}

// The explicit frames, the animation control and the effect rectangle report under their own names.
TEST_F(PictureDefs, PartReportsNameThePart)
{
    const std::string hero = "t_info/walk.txt「hero」";
    const std::string surplus = "のデータが過剰です。不備が有る可能性が有ります。";
    struct CASE {
        std::string frames, anim, rect;
        STRINGS texts;
    } cases[] = {
        {"((i=0, zz=1))", "", "", {hero + "：コマ指定：キー「zz」は定義されていません。"}},
        {"1", "(1, 2, 3, 4)", "", {hero + "：アニメ制御" + surplus}},
        {"1", "", "(l, t, 10, 12, 5)", {hero + "：効果矩形" + surplus}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        picture(HERO + ")", k.frames, k.anim, k.rect);
        EXPECT_EQ(capture.texts(), k.texts) << k.frames << " " << k.anim << " " << k.rect;
    }
}

// Setting keys written without a value take their own defaults.
TEST_F(PictureDefs, SettingKeysWithoutValues)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture("(fname=a.png, w=32, h=48, icols=, ifst=, istep=, wait=, direc=, direfst=, colkey=)", "3");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(p.pict.directions, 1);
    EXPECT_EQ(p.pict.firstdir, 1);
    EXPECT_EQ(p.pict.colourkey, -5);
    // No wrap (icols 0), first frame 0, step 1, display time 256.
    EXPECT_EQ(sources(p), (POINTS{{0, 48}, {32, 48}, {64, 48}}));
    for (const SANIFRAME &f : p.frames)
        EXPECT_EQ(f.wait, 256);
}

// The value of a setting ends at the next "=": whatever follows it is left unread.
TEST_F(PictureDefs, SettingValuesEndAtTheNextEquals)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture("(fname=a.png, colkey=000000=1, w=32=1, h=48=2, icols=4=3, ifst=1=4, istep=2=5, wait=40=6, "
                         "direc=2=7, direfst=3=8)",
                         "2");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(p.pict.colourkey, 0);
    EXPECT_EQ(p.pict.directions, 2);
    EXPECT_EQ(p.pict.firstdir, 3);
    EXPECT_EQ(p.pict.framesperdir, 2);
    // Frame numbers 1, 3, 5 and 7 of a grid of 4 columns, each 32 x 48, shown for 40 steps.
    EXPECT_EQ(sources(p), (POINTS{{32, 0}, {96, 0}, {32, 48}, {96, 48}}));
    for (const SANIFRAME &f : p.frames) {
        EXPECT_EQ(f.width, 32);
        EXPECT_EQ(f.height, 48);
        EXPECT_EQ(f.wait, 40);
    }
}

// The file name and every value of an explicit frame end at the next "=" as well.
TEST_F(PictureDefs, FileNameAndFrameValuesEndAtTheNextEquals)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture("(fname=k.png=9, w=32, h=48, icols=4)",
                         "((i=3=9, dx=+2=1, dy=7=1, w=24=1, h=10=1, xb=c2=1, yb=t3=1, deg=90=1, wait=9=1))");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_STREQ(p.file.c_str(), "k.png");
    // Frame number 3 of a grid of 4 columns is at (96, 0), moved 2 to the right; its source y is
    // 7; the centre is 2 right of the middle of the width 24 and 3 below the top.
    ASSERT_EQ(p.frames.size(), 1u);
    EXPECT_EQ(p.frames[0], (SANIFRAME{98, 7, 24, 10, 14, 3, 90, 9}));
}

// The bounds of the settings: directions 1 to 48, width and height at least 1, frames per
// direction at least 1.
TEST_F(PictureDefs, SettingBounds)
{
    struct CASE {
        std::string settings, frames;
        int directions;
        int16_t perdirection;
        STRINGS texts;
    } cases[] = {
        {"(fname=a.png, w=1, h=1, direc=1)", "1", 1, 1, {}},
        {"(fname=a.png, w=1, h=1, direc=2)", "1", 2, 1, {}},
        {"(fname=a.png, w=1, h=1, direc=47)", "1", 47, 1, {}},
        {"(fname=a.png, w=1, h=1, direc=48)", "1", 48, 1, {}},
        {"(fname=a.png, w=0, h=1)", "1", 1, 1, {"t_info/walk.txt「hero」：幅（w）0以下は不正です。"}},
        {"(fname=a.png, w=1, h=0)", "1", 1, 1, {"t_info/walk.txt「hero」：高さ（h）0以下は不正です。"}},
        {"(fname=a.png, w=, h=1)", "1", 1, 1, {"t_info/walk.txt「hero」：幅（w）0以下は不正です。"}},
        {"(fname=a.png, w=1, h=)", "1", 1, 1, {"t_info/walk.txt「hero」：高さ（h）0以下は不正です。"}},
        // No frames: the last frame number, -1, is below 0 as well.
        {"(fname=a.png, w=1, h=1)", "0", 1, 1,
         {"t_info/walk.txt「hero」：コマ番号が0未満になります。", "t_info/walk.txt「hero」コマ数0以下は不正です。"}},
        {"(fname=a.png, w=1, h=1)", "2", 1, 2, {}},
    };
    for (const CASE &k : cases) {
        REPORTCAPTURE capture;
        SANIPICT p = picture(k.settings, k.frames);
        EXPECT_EQ(capture.texts(), k.texts) << k.settings << " " << k.frames;
        EXPECT_EQ(p.pict.directions, k.directions) << k.settings;
        EXPECT_EQ(p.pict.framesperdir, k.perdirection) << k.settings << " " << k.frames;
    }
}

TEST_F(PictureDefs, ForcedFramesPerDirectionGetsItsFrames)
{
    REPORTCAPTURE capture;
    SANIPICT grid = picture(HERO + ", direc=4)", "0");
    // No frames from frame 0 on: the last frame number, -1, is below 0 too.
    EXPECT_EQ(capture.texts(), (STRINGS{"t_info/walk.txt「hero」：コマ番号が0未満になります。",
                                        "t_info/walk.txt「hero」コマ数0以下は不正です。"}));
    EXPECT_EQ(grid.pict.framesperdir, 1);
    // The runtime shows frame d x frames per direction for direction d: every one exists.
    EXPECT_EQ(sources(grid), (POINTS{{0, 0}, {32, 0}, {64, 0}, {96, 0}}));

    capture.clear();
    SANIPICT explicitframes = picture(HERO + ", direc=3)", "((i=5))");
    EXPECT_EQ(capture.texts().size(), 2u); // the total warning, then the forced count
    EXPECT_EQ(explicitframes.pict.framesperdir, 1);
    EXPECT_EQ(sources(explicitframes), (POINTS{{32, 48}, {32, 0}, {64, 0}}));
}

TEST_F(PictureDefs, FrameTableStopsAtItsLimit)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture("(fname=a.png, w=1, h=1, direc=48)", "1000");
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/walk.txt「hero」：コマの総数が32767を超えています。超えた分は作られません。"});
    EXPECT_EQ(p.pict.framesperdir, 32767 / 48);
    EXPECT_EQ(p.frames.size(), size_t(32767 / 48 * 48));
    SBUFFER b;
    p.write(b);
    SANIPICT back;
    uint32_t at = 0;
    back.read(b, at);
    EXPECT_EQ(back.frames.size(), p.frames.size());

    // Rows at and just past the limit: 48 x 682 frames fit, 48 x 683 do not; a window frame's
    // 8 x 4095 fit, 8 x 4096 do not.
    const std::string toomany = "：コマの総数が32767を超えています。超えた分は作られません。";
    struct CASE {
        bool window;
        int perdir;
        int16_t stored;
        bool reported;
    };
    for (const CASE &c : {CASE{false, 682, 682, false}, CASE{false, 683, 682, true}, CASE{true, 4095, 4095, false},
                          CASE{true, 4096, 4095, true}}) {
        capture.clear();
        const std::string n = std::to_string(c.perdir);
        SANIPICT q = c.window ? windowframe("f.png, , , " + n + ", , 1, 1, 0")
                              : picture("(fname=a.png, w=1, h=1, direc=48)", n.c_str());
        EXPECT_EQ(q.pict.framesperdir, c.stored) << n;
        EXPECT_EQ(q.frames.size(), size_t(c.stored) * (c.window ? 8 : 48)) << n;
        EXPECT_EQ(capture.texts(),
                  c.reported ? STRINGS{std::string(c.window ? "t_info/frame.txt「win」" : "t_info/walk.txt「hero」") +
                                       toomany}
                             : STRINGS{})
            << n;
    }
    // Frames written one by one stop at the same limit.
    for (int n : {32767, 32768}) {
        capture.clear();
        SANIPICT q = picture(HERO + ")", bracketedrepeat("(i=0)", n));
        EXPECT_EQ(q.frames.size(), 32767u) << n;
        EXPECT_EQ(capture.texts(), n > 32767 ? STRINGS{"t_info/walk.txt「hero」" + toomany} : STRINGS{}) << n;
    }
}

TEST_F(PictureDefs, WindowFrames)
{
    REPORTCAPTURE capture;
    SANIPICT p = windowframe("frame.png, 000000, 3, 2, 40, 0, 6, 7");
    EXPECT_EQ(capture.texts(), STRINGS{"t_info/frame.txt「win」フレーム幅に１未満が指定されています。"});
    EXPECT_EQ(p.pict.directions, 8);
    EXPECT_EQ(p.pict.framesperdir, 2);
    EXPECT_EQ(p.pict.partwidth, 4);
    EXPECT_EQ(p.pict.partlength, 6);
    EXPECT_EQ(p.pict.partthird, 7);
    EXPECT_EQ(p.pict.colourkey, 0);
    ASSERT_EQ(p.frames.size(), 16u);
    EXPECT_EQ(p.frames[5], (SANIFRAME{4, 4, 4, 4, 2, 2, 0, 40}));
    EXPECT_EQ(p.frames[15], (SANIFRAME{12, 12, 4, 4, 2, 2, 0, 40}));

    GOLD w = named("Win", "x");
    SANIPICT one = windowframe("f.png, , , 1, , 8, 2, ");
    w.i16(8);
    for (int k = 0; k < 8; k++)
        w.i16(k % 4 * 8).i16(k / 4 * 8).i16(8).i16(8).i16(4).i16(4).i16(0).i16(256);
    w.u8(8).u8(0).i16(1).u8(0).u8(0).u8(0).u8(0).zeros(16).i32(-5).i16(8).i16(2).i16(0).zeros(2).text("f.png");
    EXPECT_EQ(written(one), w.list());

    capture.clear();
    SANIPICT none = windowframe("f.png, , , 0, , 8, 0, ");
    EXPECT_EQ(capture.texts(), (STRINGS{"t_info/frame.txt「win」：コマ数0以下は不正です。", "t_info/frame.txt「win」フレーム長に１未満が指定されています。"}));
    EXPECT_TRUE(none.frames.empty());

    // Frames per direction and display time left empty: 1 and 256; part sizes of 1 pass.
    capture.clear();
    SANIPICT defaults = windowframe("f.png, , , , , 1, 1, 0");
    EXPECT_EQ(capture.texts(), STRINGS{});
    EXPECT_EQ(defaults.pict.framesperdir, 1);
    ASSERT_EQ(defaults.frames.size(), 8u);
    EXPECT_EQ(defaults.frames[7].wait, 256);
    EXPECT_EQ(defaults.pict.partwidth, 1);
    EXPECT_EQ(defaults.pict.partlength, 1);
}

// The part width and length: empty is 0, and anything below 1 is reported and becomes 4.
TEST_F(PictureDefs, WindowFramePartSizesBelowOneBecomeFour)
{
    const std::string widthreport = "t_info/frame.txt「win」フレーム幅に１未満が指定されています。";
    const std::string lengthreport = "t_info/frame.txt「win」フレーム長に１未満が指定されています。";
    struct CASE {
        const char *width, *length;
        int16_t storedwidth, storedlength;
        bool widthreported, lengthreported;
    };
    for (const CASE &c : {CASE{"", "", 4, 4, true, true}, CASE{"0", "1", 4, 1, true, false},
                          CASE{"-1", "2", 4, 2, true, false}, CASE{"1", "0", 1, 4, false, true},
                          CASE{"2", "-1", 2, 4, false, true}, CASE{"1", "1", 1, 1, false, false},
                          CASE{"2", "", 2, 4, false, true}, CASE{"", "3", 4, 3, true, false}}) {
        REPORTCAPTURE capture;
        SANIPICT p = windowframe(std::string("f.png, , , 1, , ") + c.width + ", " + c.length + ", 0");
        STRINGS expected;
        if (c.widthreported)
            expected.push_back(widthreport);
        if (c.lengthreported)
            expected.push_back(lengthreport);
        EXPECT_EQ(capture.texts(), expected) << c.width << "/" << c.length;
        EXPECT_EQ(p.pict.partwidth, c.storedwidth) << c.width << "/" << c.length;
        EXPECT_EQ(p.pict.partlength, c.storedlength) << c.width << "/" << c.length;
        ASSERT_EQ(p.frames.size(), 8u);
        EXPECT_EQ(p.frames[7].width, c.storedwidth) << c.width << "/" << c.length;
    }
}

// Frames per direction left empty are 1; animation values left empty are 0.
TEST_F(PictureDefs, EmptyFrameCountAndAnimationValues)
{
    REPORTCAPTURE capture;
    SANIPICT p = picture(HERO + ")", "", "(7, , )");
    EXPECT_TRUE(capture.texts().empty()) << capture.texts()[0];
    EXPECT_EQ(p.pict.framesperdir, 1);
    EXPECT_EQ(sources(p), (POINTS{{0, 0}}));
    EXPECT_EQ(p.pict.anim[0], 7);
    EXPECT_EQ(p.pict.anim[1], 0);
    EXPECT_EQ(p.pict.anim[2], 0);
}

} // namespace
