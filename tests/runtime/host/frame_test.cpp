// Pure parts of the display: geometry of the frame, quads, the texture caches' table, frames,
// animation steps, gauges and glyph pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "runtime/host/host.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/pictureskin.h"
#include "runtime/host/sound.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"

TEST(DISPLAYFRAME, ScreenRectSitsCentredInPowerOfTwoTexture)
{
    EXPECT_EQ(rendertextureside(640, 480), 1024);
    EXPECT_EQ(screenrectfor(640, 480), (SRECT{192, 272, 832, 752}));
    EXPECT_EQ(rendertextureside(320, 240), 512);
    EXPECT_EQ(screenrectfor(320, 240), (SRECT{96, 136, 416, 376}));
    EXPECT_EQ(rendertextureside(512, 100), 512);
    EXPECT_EQ(rendertextureside(100, 513), 1024);
    EXPECT_EQ(rendertextureside(1, 1), 1);
    EXPECT_EQ(rendertextureside(2, 1), 2);
    EXPECT_EQ(rendertextureside(3, 1), 4);
    // A base size past what a texture can be is held at 16384 a side.
    EXPECT_EQ(rendertextureside(16384, 100), 16384);
    EXPECT_EQ(rendertextureside(16385, 100), 16384);
    EXPECT_EQ(rendertextureside(100, 30000), 16384);
}

TEST(DISPLAYFRAME, CopyRectangleKeepsTheAspect)
{
    // 1000 x 480 client for a 640 x 480 base: a = 1.5625, F = 409, t = 1.
    SRECT r = framecopyrect(1000, 480, 640, 480, 640, 480);
    EXPECT_EQ(r.left, 115);
    EXPECT_EQ(r.width(), 409);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.height(), 480);
    // Exactly twice the base: the whole back buffer.
    EXPECT_EQ(framecopyrect(1280, 960, 640, 480, 1280, 960), (SRECT{0, 0, 1280, 960}));
    // Taller than the base: bars above and below. a = 0.5, G = 240, t = 1: y = (480 - 240) / 2.
    r = framecopyrect(640, 960, 640, 480, 640, 480);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.width(), 640);
    EXPECT_EQ(r.top, 120);
    EXPECT_EQ(r.height(), 240);
    // The same client shape at twice the size, on a back buffer of twice the base: t = 2,
    // y = (480 - 240) x 2 / 2, height 960 x 240 / 480.
    EXPECT_EQ(framecopyrect(1280, 1920, 640, 480, 1280, 960), (SRECT{0, 240, 1280, 720}));
    // A client with no width or no height (a minimised window) gets no copy.
    EXPECT_EQ(framecopyrect(0, 480, 640, 480, 640, 480), SRECT{});
    EXPECT_EQ(framecopyrect(640, 0, 640, 480, 640, 480), SRECT{});
    // A side of 1 is a size like any other; only a side of 0 (client or base) gets no copy.
    const struct {
        int32_t cw, ch, bw, bh, backw, backh;
        SRECT want;
    } rows[] = {
        {1, 1, 1, 1, 1, 1, SRECT{0, 0, 1, 1}},
        {640, 1, 640, 1, 640, 1, SRECT{0, 0, 640, 1}},
        {1, 480, 1, 480, 1, 480, SRECT{0, 0, 1, 480}},
        {640, 480, 0, 480, 640, 480, SRECT{}},
        {640, 480, 640, 0, 640, 480, SRECT{}},
    };
    for (const auto &r : rows)
        EXPECT_EQ(framecopyrect(r.cw, r.ch, r.bw, r.bh, r.backw, r.backh), r.want)
            << r.cw << "x" << r.ch << " for " << r.bw << "x" << r.bh;
}

TEST(DISPLAYFRAME, FullScreenCopyKeepsTheAspectAndIsCentred)
{
    // A 1920 x 1080 desktop for a 640 x 480 game: 1440 x 1080 in the middle, bars left and right,
    // not the game stretched x3 across and x2.25 down.
    EXPECT_EQ(framecopyrect(1920, 1080, 640, 480, 1920, 1080), (SRECT{240, 0, 1680, 1080}));
    // A mode that is a whole multiple fills the screen.
    EXPECT_EQ(framecopyrect(1280, 960, 640, 480, 1280, 960), (SRECT{0, 0, 1280, 960}));
}

TEST(DISPLAYFRAME, FullScreenModeChoice)
{
    EXPECT_EQ(choosedisplaymode({{800, 600}, {1280, 960}, {1920, 1080}}, 640, 480).width, 1280);
    EXPECT_EQ(choosedisplaymode({{800, 600}, {1024, 768}}, 640, 480).width, 1024);
    SDISPLAYMODE m = choosedisplaymode({{1920, 1440}, {1280, 960}, {2560, 1440}}, 640, 480);
    EXPECT_EQ(m.width, 1920);
    EXPECT_EQ(m.height, 1440);
    EXPECT_EQ(choosedisplaymode({}, 640, 480).width, 0);
    // A whole multiple takes over from a wider mode that is not one, and keeps its place against
    // a later narrower whole multiple and any later mode that is not one.
    struct ROW {
        std::vector<SDISPLAYMODE> modes;
        SDISPLAYMODE want;
    };
    const ROW rows[] = {
        {{{1920, 1080}, {1280, 960}}, {1280, 960}},
        {{{1280, 960}, {640, 480}}, {1280, 960}},
        {{{640, 480}, {1920, 1080}}, {640, 480}},
        {{{1024, 768}, {1024, 600}}, {1024, 768}},  // the first of equal widths
        {{{800, 600}, {1024, 600}}, {1024, 600}},   // none whole: the widest
        {{{1024, 600}, {800, 600}}, {1024, 600}},
        {{{1280, 480}, {640, 480}}, {640, 480}},    // 2 across but 1 down is not whole
        {{{1920, 960}, {1280, 1440}, {800, 600}}, {1920, 960}}, // neither is 3 x 2 or 2 x 3
        {{{1000, 750}, {640, 480}}, {640, 480}},    // 1 x 1 only when both divide exactly
        {{{1280, 960}}, {1280, 960}},               // one mode
    };
    for (const ROW &r : rows) {
        SDISPLAYMODE m = choosedisplaymode(r.modes, 640, 480);
        EXPECT_EQ(m.width, r.want.width) << r.modes.size() << " " << r.modes[0].width;
        EXPECT_EQ(m.height, r.want.height) << r.modes.size() << " " << r.modes[0].width;
    }
    // No base size: nothing is a whole multiple, the widest wins.
    EXPECT_EQ(choosedisplaymode({{640, 480}, {1920, 1080}}, 0, 480).width, 1920);
    EXPECT_EQ(choosedisplaymode({{640, 480}, {1920, 1080}}, 640, 0).width, 1920);
}

TEST(DISPLAYFRAME, WindowScaleCycles)
{
    EXPECT_EQ(nextwindowscale(640, 480, 640, 480), 3);
    EXPECT_EQ(nextwindowscale(960, 720, 640, 480), 4);
    EXPECT_EQ(nextwindowscale(1280, 960, 640, 480), 2);
    EXPECT_EQ(nextwindowscale(700, 500, 640, 480), 2);
    // Both directions must match: the base width alone, or 3/2 of it across alone, is another size.
    EXPECT_EQ(nextwindowscale(640, 481, 640, 480), 2);
    EXPECT_EQ(nextwindowscale(641, 480, 640, 480), 2);
    EXPECT_EQ(nextwindowscale(960, 721, 640, 480), 2);
    EXPECT_EQ(nextwindowscale(959, 720, 640, 480), 2);
    EXPECT_EQ(nextwindowscale(640, 720, 640, 480), 2);
    EXPECT_EQ(nextwindowscale(960, 480, 640, 480), 2);
    // 3/2 of an odd base size in whole pixels.
    EXPECT_EQ(nextwindowscale(481, 361, 321, 241), 4);
}

TEST(DRAWING, AddQuadVertexOrderAndTexels)
{
    SVERTEXLIST list;
    list.addquad(10, 20, 30, 60, 0.5f, 128, 0x00332211, 4, 8, 12, 16, 0, 16, 32);
    ASSERT_EQ(list.count(), 6);
    const double up = 1.0 + std::ldexp(1.0, -19);
    struct {
        float x, y, u, v;
    } want[6] = {{10, 20, 4, 8}, {30, 20, 12, 8}, {30, 60, 12, 16}, {30, 60, 12, 16}, {10, 60, 4, 16}, {10, 20, 4, 8}};
    for (int i = 0; i < 6; i++) {
        const omra::GLVERTEX &v = list.at(i);
        EXPECT_EQ(v.x, want[i].x);
        EXPECT_EQ(v.y, want[i].y);
        EXPECT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.colour, 0x80112233u);
        EXPECT_FLOAT_EQ(v.u, float(want[i].u / 16 * up));
        EXPECT_FLOAT_EQ(v.v, float(want[i].v / 32 * up));
        EXPECT_EQ(v.u, v.u2);
        EXPECT_EQ(v.v, v.v2);
    }
}

// Texel coordinates are divided by the texture size: a texture without a side gives no quad.
TEST(DRAWING, AddQuadNeedsBothTextureSides)
{
    struct ROW {
        int width, height, count;
    };
    const ROW rows[] = {{0, 8, 0}, {8, 0, 0}, {0, 0, 0}, {-1, 8, 0}, {8, -1, 0}, {1, 1, 6}, {8, 8, 6}};
    for (const ROW &r : rows) {
        SVERTEXLIST list;
        list.addquad(0, 0, 10, 10, 0, 255, 0, 0, 0, 8, 8, 0, r.width, r.height);
        EXPECT_EQ(list.count(), r.count) << r.width << "x" << r.height;
    }
}

TEST(DRAWING, AddQuadTurnsAboutTheCentre)
{
    SVERTEXLIST list;
    // 90 degrees clockwise on screen: the top-left corner goes to the top-right.
    list.addquad(0, 0, 20, 10, 0, 255, 0, 0, 0, 8, 8, 90, 8, 8);
    EXPECT_NEAR(list.at(0).x, 15, 1e-4);
    EXPECT_NEAR(list.at(0).y, -5, 1e-4);
    EXPECT_NEAR(list.at(2).x, 5, 1e-4);
    EXPECT_NEAR(list.at(2).y, 15, 1e-4);
    // sin + cos > 0 and cos - sin < 0 at 90 degrees: u nudged up, v down.
    EXPECT_GT(list.at(1).u, 1.0f);
    EXPECT_LT(list.at(2).v, 1.0f);
    SVERTEXLIST half;
    half.addquad(0, 0, 10, 10, 0, 255, 0, 0, 0, 8, 8, 180, 8, 8);
    EXPECT_NEAR(half.at(0).x, 10, 1e-4);
    EXPECT_NEAR(half.at(0).y, 10, 1e-4);
    EXPECT_LT(half.at(1).u, 1.0f);
}

// The texel nudge of a turned quad: u by the sign of sin + cos, v by the sign of cos - sin.
TEST(DRAWING, TurnedQuadNudgesEachTexelAxisBySign)
{
    struct ROW {
        double angle;
        bool uup, vup;
    };
    const ROW rows[] = {{30, true, true}, {120, true, false}, {200, false, false}, {300, false, true}};
    for (const ROW &r : rows) {
        SVERTEXLIST list;
        list.addquad(0, 0, 10, 10, 0, 255, 0, 0, 0, 8, 8, r.angle, 8, 8);
        EXPECT_EQ(list.at(1).u > 1.0f, r.uup) << r.angle;
        EXPECT_EQ(list.at(2).v > 1.0f, r.vup) << r.angle;
    }
}

// Blending works on the three colour channels only: whatever the top bytes of the two colours,
// the blend's top byte is 0.
TEST(DRAWING, BlendLeavesTheTopByteZero)
{
    struct CASE {
        uint32_t a, b;
        int alpha;
        uint32_t blend;
    };
    const CASE cases[] = {
        {0xFF000000u, 0xFF000000u, 128, 0u},         {0x12345678u, 0x9ABCDEF0u, 255, 0x345678u},
        {0x12345678u, 0x9ABCDEF0u, 0, 0xBCDEF0u},    {0xFF000000u, 0xFFFFFFFFu, 128, 0x7F7F7Fu},
        {0x80FFFFFFu, 0x7F000000u, 255, 0xFFFFFFu},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(blendcolour(c.a, c.b, c.alpha), c.blend) << std::hex << c.a << " " << c.b << " " << c.alpha;
}

TEST(DRAWING, VertexListRefusesPastItsLimit)
{
    SVERTEXLIST list;
    for (int i = 0; i < 6000; i++)
        list.addrect(0, 0, 1, 1, 0, 255, 0);
    EXPECT_EQ(list.count(), 32766); // 5461 whole rectangles; the next would not fit
    EXPECT_FALSE(list.room(6));
    const int64_t refused = list.overflow();
    // One vertex more fills the list to 32767; the one after that is refused.
    list.addvertex(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(list.count(), 32767);
    EXPECT_EQ(list.overflow(), refused);
    list.addvertex(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(list.count(), 32767);
    EXPECT_EQ(list.overflow(), refused + 1);
}

TEST(DRAWING, AddRectVertexOrderAndCornerTexels)
{
    SVERTEXLIST list;
    list.addrect(10, 20, 30, 60, 0.5f, 128, 0x00332211);
    ASSERT_EQ(list.count(), 6);
    // Top-left, top-right, bottom-right; bottom-right, bottom-left, top-left; 0 and 1 at the corners.
    struct {
        float x, y, u, v;
    } want[6] = {{10, 20, 0, 0}, {30, 20, 1, 0}, {30, 60, 1, 1}, {30, 60, 1, 1}, {10, 60, 0, 1}, {10, 20, 0, 0}};
    for (int i = 0; i < 6; i++) {
        const omra::GLVERTEX &v = list.at(i);
        EXPECT_EQ(v.x, want[i].x) << i;
        EXPECT_EQ(v.y, want[i].y) << i;
        EXPECT_EQ(v.z, 0.5f) << i;
        EXPECT_EQ(v.rhw, 1.0f) << i;
        EXPECT_EQ(v.colour, 0x80112233u) << i;
        EXPECT_EQ(v.u, want[i].u) << i;
        EXPECT_EQ(v.v, want[i].v) << i;
        EXPECT_EQ(v.u2, want[i].u) << i;
        EXPECT_EQ(v.v2, want[i].v) << i;
    }
}

TEST(DRAWING, ColourHelpers)
{
    EXPECT_EQ(makeargb(0x80, 0x00112233), 0x80332211u);
    EXPECT_EQ(blendcolour(0x000000, 0xFFFFFF, 128), 0x7F7F7Fu);
    EXPECT_EQ(blendcolour(0x0000FF, 0x000000, 255), 0x0000FFu);
    EXPECT_EQ(offsetrectcopy(SRECT{1, 2, 3, 4}, 10, 20), (SRECT{11, 22, 13, 24}));
    SRECTCENTRE c = rectcentre(SRECT{10, 20, 30, 60});
    EXPECT_EQ(c.x, 20);
    EXPECT_EQ(c.y, 40);
    EXPECT_EQ(c.width, 20);
    EXPECT_EQ(c.height, 40);
}

namespace {

// A cache of entries whose files do not exist: each reports once and stays marked loaded.
class TEXCACHETEST : public ::testing::Test {
protected:
    REPORTCAPTURE capture;
    STEXCACHE cache;
    void fill(int n)
    {
        for (int i = 0; i < n; i++)
            cache.lookup(name(i).c_str(), -1, TEXKIND_FILE);
        cache.trim();
    }
    static std::string name(int i) { return "nonexistent/entry" + std::to_string(i) + ".png"; }
    std::string at(int i) { return cache.entries[size_t(i)]->name.c_str(); }
};

} // namespace

TEST_F(TEXCACHETEST, LookupFindsByEveryKeyField)
{
    EXPECT_EQ(cache.lookup("a.png", -1, TEXKIND_FILE), 0);
    EXPECT_EQ(cache.lookup("a.png", 0xFF00FF, TEXKIND_FILE), 1);
    EXPECT_EQ(cache.lookup("a.png", -1, TEXKIND_FILE), 0);
    EXPECT_EQ(cache.lookup(nullptr, -1, TEXKIND_FILE), -1);
    EXPECT_EQ(cache.lookup("", -1, TEXKIND_FILE), -1);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.used, (std::vector<int16_t>{0, 1}));
    // A missing file is reported once; the entry stays marked loaded.
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[0].text, "a.pngロード失敗");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    EXPECT_TRUE(cache.entries[0]->loaded);
    EXPECT_FALSE(cache.get(0)->exists());
    EXPECT_EQ(cache.get(5), nullptr);
}

TEST_F(TEXCACHETEST, TrimKeepsWhatTheFrameUsed)
{
    struct CASE {
        int16_t keep;
        std::vector<int> used;
        std::vector<int> after; // entry names in table order
    } cases[] = {
        {2, {5, 7}, {5, 7}},
        {1, {5, 7}, {5, 7}}, // more used than kept: every entry used stays
        {9, {3, 1, 8}, {3, 1, 8, 0, 2, 4, 5, 6, 7}},
        {10, {3, 1, 8}, {3, 1, 8, 0, 2, 4, 5, 6, 7, 9}},
        {4, {3, 1, 8}, {3, 1, 8, 0}},
        {-1, {9}, {9, 0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {0, {}, {}},
        {12, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const CASE &c : cases) {
        cache.clear();
        cache.keep = -1;
        fill(10);
        cache.keep = c.keep;
        for (int u : c.used)
            cache.lookup(name(u).c_str(), -1, TEXKIND_FILE);
        cache.trim();
        ASSERT_EQ(size_t(cache.count()), c.after.size()) << "keep " << c.keep;
        for (size_t i = 0; i < c.after.size(); i++)
            EXPECT_EQ(at(int(i)), name(c.after[i])) << "keep " << c.keep << " at " << i;
        EXPECT_TRUE(cache.used.empty());
    }
}

TEST_F(TEXCACHETEST, ResizeAndGlyphKeys)
{
    cache.lookup("x", 0xFFFFFF, TEXKIND_GLYPH, 8, 16, "face");
    int16_t other = cache.lookup("x", 0xFFFFFF, TEXKIND_GLYPH, 4, 8, "face");
    EXPECT_EQ(other, 1);
    cache.resize(-5);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_TRUE(cache.used.empty());
    cache.resize(3);
    EXPECT_EQ(cache.count(), 3);
    EXPECT_FALSE(cache.entries[2]->loaded);
    // A count is 16 bits: one with the high bit set counts as 0.
    for (int n : {0x8000, 0xFFFF, 0x18000}) {
        cache.resize(3);
        cache.resize(n);
        EXPECT_EQ(cache.count(), 0) << n;
    }
    // Shrinking forgets the uses of the entries it frees and keeps the others'.
    cache.clear();
    cache.lookup("a.png", -1, TEXKIND_FILE);
    cache.lookup("b.png", -1, TEXKIND_FILE);
    cache.resize(1);
    EXPECT_EQ(cache.used, (std::vector<int16_t>{0}));
}

// The table of a cache counts its entries in 16 signed bits: a new key still finds a slot at
// index 32766, and with 32767 entries there is none (the lookup gives -1, the table stays).
TEST_F(TEXCACHETEST, ANewKeyNeedsRoomInTheSixteenBitTable)
{
    for (auto [entries, index] : {std::pair{32766, 32766}, std::pair{32767, -1}}) {
        cache.clear();
        cache.resize(entries);
        EXPECT_EQ(cache.lookup("new.png", -1, TEXKIND_FILE), index) << entries;
        EXPECT_EQ(cache.count(), index < 0 ? entries : entries + 1) << entries;
    }
}

// An entry is found only when every key field is the same: a key that differs from the first in
// one field alone makes an entry of its own, and asking again finds that one.
TEST_F(TEXCACHETEST, EachKeyFieldAloneMakesItsOwnEntry)
{
    struct KEY {
        const char *name;
        int32_t colourkey;
        int kind;
        int32_t width, height;
        const char *face;
    } keys[] = {
        {"x", 0xFFFFFF, TEXKIND_GLYPH, 8, 16, "face"}, // the first key
        {"y", 0xFFFFFF, TEXKIND_GLYPH, 8, 16, "face"}, // name
        {"x", 0xFFFFFE, TEXKIND_GLYPH, 8, 16, "face"}, // colour key
        {"x", 0xFFFFFF, TEXKIND_FILE, 8, 16, "face"},  // kind
        {"x", 0xFFFFFF, TEXKIND_GLYPH, 4, 16, "face"}, // width
        {"x", 0xFFFFFF, TEXKIND_GLYPH, 8, 8, "face"},  // height
        {"x", 0xFFFFFF, TEXKIND_GLYPH, 8, 16, "other"}, // font face
    };
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(keys); ++i) {
            const KEY &k = keys[i];
            EXPECT_EQ(cache.lookup(k.name, k.colourkey, k.kind, k.width, k.height, k.face), int16_t(i))
                << "key " << i << " pass " << pass;
        }
    EXPECT_EQ(cache.count(), int(std::size(keys)));
    // Program bitmaps are told apart by their resource id and their colour key.
    int16_t a = cache.lookupresource(140, 0x00FF00);
    int16_t b = cache.lookupresource(143, 0x00FF00);
    int16_t c = cache.lookupresource(140, 0xFFFFFF);
    EXPECT_EQ(a, int16_t(std::size(keys)));
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    EXPECT_EQ(cache.lookupresource(143, 0x00FF00), b);
}

namespace {

SPICTURE grid(uint8_t directions, int16_t perdir, uint8_t first)
{
    SPICTURE p;
    p.directions = directions;
    p.framesperdir = perdir;
    p.firstdirection = first;
    for (int i = 0; i < directions * perdir; i++) {
        SPICTUREFRAME f;
        f.x = int16_t(i);
        f.width = 10;
        f.height = 10;
        f.duration = 10;
        p.frames.push_back(f);
    }
    return p;
}

int frameindex(const SPICTURE &p, int d, int n)
{
    const SPICTUREFRAME *f = p.frameat(d, n);
    return f ? f->x : -1;
}

} // namespace

TEST(PICTURE, FrameAtDirectionAndNumber)
{
    SPICTURE eight = grid(8, 3, 0);
    EXPECT_EQ(frameindex(eight, 0, 0), 0);
    EXPECT_EQ(frameindex(eight, 47, 0), 0);
    EXPECT_EQ(frameindex(eight, 3, 0), 3);  // sector 1
    EXPECT_EQ(frameindex(eight, 3, 4), 4);  // frame 4 mod 3
    EXPECT_EQ(frameindex(eight, 0, -1), 2); // negative frame numbers wrap
    SPICTURE four = grid(4, 1, 0);
    for (int d : {42, 47, 0, 5})
        EXPECT_EQ(frameindex(four, d, 0), 0) << d;
    EXPECT_EQ(frameindex(four, 6, 0), 1);
    EXPECT_EQ(frameindex(four, 18, 0), 2);
    // Starting at direction 0: no centring offset.
    SPICTURE straight = grid(4, 1, 1);
    EXPECT_EQ(frameindex(straight, 47, 0), 3);
    EXPECT_EQ(frameindex(straight, 11, 0), 0);
    EXPECT_EQ(grid(0, 1, 0).frameat(0, 0), nullptr);
    EXPECT_EQ(SPICTURE().frameat(0, 0), nullptr);
}

// What frameat refuses: a picture with frames on file but no directions, or no (or a negative
// count of) frames per direction, gives no frame and divides by none of them; one direction
// takes every direction.
TEST(PICTURE, FrameAtWithoutDirectionsOrFramesPerDirection)
{
    struct ROW {
        const char *what;
        uint8_t directions;
        int16_t perdir;
        int d, n, frame; // -1: no frame
    };
    const ROW rows[] = {
        {"no directions", 0, 2, 0, 0, -1},  {"no frames per direction", 1, 0, 0, 0, -1},
        {"negative frames per direction", 1, -1, 0, 3, -1},
        {"one direction, direction 0", 1, 2, 0, 1, 1}, {"one direction, direction 24", 1, 2, 24, 2, 0},
        {"one direction, direction 47", 1, 2, 47, 3, 1},
    };
    for (const ROW &r : rows) {
        SPICTURE p = grid(1, 2, 0); // two frames on file
        p.directions = r.directions;
        p.framesperdir = r.perdir;
        EXPECT_EQ(frameindex(p, r.d, r.n), r.frame) << r.what;
    }
}

// A picture whose frames have no width or no height has no box to scale into: drawing it draws
// nothing (and divides by nothing).
TEST(PICTURE, APictureOfNoWidthOrNoHeightDrawsNothing)
{
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}}) {
        SPICTURE p = grid(1, 1, 0);
        p.frames[0].width = int16_t(w);
        p.frames[0].height = int16_t(h);
        EXPECT_EQ(p.width() <= 0 || p.height() <= 0, true) << w << "x" << h;
        p.draw(0, 0, 100, 100, 0, 0, 0, 1.0, 1.0, 255, 0, 0, 0, nullptr);
        p.draw(0, 0, 100, 100, 0, 0, 0, 1.0, 1.0, 255, 0, 0, 1, nullptr);
    }
}

TEST(PICTURE, ExtentsAroundPivots)
{
    SPICTURE p = grid(1, 2, 0);
    p.frames[0].pivotx = 4;
    p.frames[0].pivoty = 10;
    p.frames[1].width = 20;
    p.frames[1].pivotx = 5;
    EXPECT_EQ(p.left(), -5);
    EXPECT_EQ(p.right(), 15);
    EXPECT_EQ(p.width(), 20);
    EXPECT_EQ(p.top(), -10);
    EXPECT_EQ(p.height(), 20);
    // The box always holds the pivot: a pivot left of or above the frame leaves left and top at
    // 0, one right of or below it leaves right and bottom at 0; no frames is a box of nothing.
    SPICTURE q = grid(1, 1, 0);
    q.frames[0].width = 16;
    q.frames[0].height = 16;
    q.frames[0].pivotx = -4;
    q.frames[0].pivoty = -3;
    EXPECT_EQ(q.left(), 0);
    EXPECT_EQ(q.right(), 20);
    EXPECT_EQ(q.width(), 20);
    EXPECT_EQ(q.top(), 0);
    EXPECT_EQ(q.bottom(), 19);
    EXPECT_EQ(q.height(), 19);
    q.frames[0].pivotx = 20;
    q.frames[0].pivoty = 18;
    EXPECT_EQ(q.left(), -20);
    EXPECT_EQ(q.right(), 0);
    EXPECT_EQ(q.top(), -18);
    EXPECT_EQ(q.bottom(), 0);
    q.frames.clear();
    EXPECT_EQ(q.width(), 0);
    EXPECT_EQ(q.height(), 0);
}

// A copy of a picture (the pictures of a category are copies of what was read) keeps every
// field, and its frames name the copy as their picture.
TEST(PICTURE, ACopyKeepsEveryFieldAndItsFramesNameTheCopy)
{
    SPICTURE a = grid(4, 2, 1);
    a.waitframe = 3;
    a.loopstart = 1;
    a.loopend = 5;
    a.colourkey = 0x00FF00FF;
    a.corner = 6;
    a.edge = 12;
    a.border = 7;
    a.file = "x.png";
    a.cacheindex = 9;
    SPICTURE b(a);
    SPICTURE c;
    c = a;
    for (const SPICTURE *p : {&b, &c}) {
        EXPECT_EQ(p->directions, 4);
        EXPECT_EQ(p->firstdirection, 1);
        EXPECT_EQ(p->framesperdir, 2);
        EXPECT_EQ(p->waitframe, 3);
        EXPECT_EQ(p->loopstart, 1);
        EXPECT_EQ(p->loopend, 5);
        EXPECT_EQ(p->colourkey, 0x00FF00FF);
        EXPECT_EQ(p->corner, 6);
        EXPECT_EQ(p->edge, 12);
        EXPECT_EQ(p->border, 7);
        EXPECT_STREQ(p->file.c_str(), "x.png");
        EXPECT_EQ(p->cacheindex, 9);
        ASSERT_EQ(p->frames.size(), 8u);
        for (size_t i = 0; i < p->frames.size(); ++i) {
            EXPECT_EQ(p->frames[i].x, int16_t(i));
            EXPECT_EQ(p->frames[i].pict, p);
        }
    }
}

namespace {

std::vector<std::pair<int, int>> noted;
void notepicture(int datatype, int index) { noted.emplace_back(datatype, index); }

int sourcereads = 0;
// A source that has no pictures the first time it is read and one picture after that.
int latesource(int, std::vector<SPICTURE> &pictures)
{
    if (++sourcereads > 1)
        pictures.push_back(grid(1, 1, 0));
    return int(pictures.size());
}

} // namespace

// Every picture looked up is noted under its category's data type (a linked action motion under
// type 30); an index with the high bit set or past the category's pictures is none and noted
// nowhere.
TEST(PICTURE, LookupsAreNotedUnderTheCategorysDataType)
{
    REPORTCAPTURE reports; // the pictures have no image files here
    PICTURESEEN savedseen = pictureseen;
    pictureseen = notepicture;
    noted.clear();
    piccategories[PIC_WALK].setpictures({grid(1, 1, 0), grid(1, 1, 0)});
    piccategories[PIC_CURSOR].setpictures({grid(1, 1, 0)});
    EXPECT_NE(piccategories[PIC_WALK].getpict(1), nullptr);
    EXPECT_NE(piccategories[PIC_WALK].getpict(0), nullptr);
    EXPECT_NE(piccategories[PIC_CURSOR].getpict(0), nullptr);
    EXPECT_EQ(piccategories[PIC_WALK].getpict(2), nullptr);
    EXPECT_EQ(piccategories[PIC_WALK].getpict(0x8000), nullptr);
    EXPECT_EQ(piccategories[PIC_WALK].getpict(0xFFFF), nullptr);
    EXPECT_EQ(noted, (std::vector<std::pair<int, int>>{{20, 1}, {20, 0}, {23, 0}}));
    noted.clear();
    SANIPLAYER a;
    a.setaction(4, 2);
    a.setaction(-1, 2);
    EXPECT_EQ(noted, (std::vector<std::pair<int, int>>{{30, 4}}));
    EXPECT_EQ(a.actioncounter, 0);
    EXPECT_EQ(a.actionlength, 0);
    pictureseen = savedseen;
    piccategories.clear();
    picturecache.clear();
}

// A category whose section holds no pictures gives none and is read again at the next lookup;
// once it has pictures it is read only once.
TEST(PICTURE, ACategoryWithoutPicturesIsReadAgain)
{
    REPORTCAPTURE reports;
    PICTURESOURCE savedsource = picturesource;
    picturesource = latesource;
    sourcereads = 0;
    piccategories.clear();
    EXPECT_EQ(piccategories[PIC_FACE].getpict(0), nullptr);
    EXPECT_EQ(sourcereads, 1);
    EXPECT_NE(piccategories[PIC_FACE].getpict(0), nullptr);
    EXPECT_NE(piccategories[PIC_FACE].getpict(0), nullptr);
    EXPECT_EQ(sourcereads, 2);
    picturesource = savedsource;
    piccategories.clear();
    picturecache.clear();
}

// A picture's image is "image/" + its category's folder of the base settings + its file name:
// each of the eight categories with a section takes its own folder.
TEST(PICTURE, EachCategoryTakesItsImageFromItsOwnFolder)
{
    REPORTCAPTURE reports; // the images are not there
    char saved[SGAMEDB_C::picturefoldercount][41];
    std::memcpy(saved, gamedb.base.picturefolders, sizeof saved);
    for (int c = 0; c < 8; c++) {
        std::memset(gamedb.base.picturefolders[c], 0, 41);
        std::snprintf(gamedb.base.picturefolders[c], 41, "folder%d/", c);
    }
    for (int c = 0; c < 8; c++) {
        SPICTURE p = grid(1, 1, 0);
        p.file = "pic.png";
        piccategories[c].setpictures({p});
        const SPICTURE *got = piccategories[c].getpict(0);
        ASSERT_NE(got, nullptr) << c;
        ASSERT_GE(got->cacheindex, 0) << c;
        EXPECT_STREQ(picturecache.entries[size_t(got->cacheindex)]->name.c_str(),
                     ("image/folder" + std::to_string(c) + "/pic.png").c_str());
    }
    std::memcpy(gamedb.base.picturefolders, saved, sizeof saved);
    piccategories.clear();
    picturecache.clear();
}

// Deleting the root frees every category's pictures: each of the eleven categories is left with
// none and reads its section again at its next lookup.
TEST(PICTURE, ClearingTheTableFreesEveryCategorysPictures)
{
    for (int c = 0; c < PIC_CATEGORIES; c++)
        piccategories[c].setpictures({grid(1, 1, 0), grid(1, 2, 0)});
    piccategories.clear();
    for (int c = 0; c < PIC_CATEGORIES; c++) {
        EXPECT_TRUE(piccategories[c].pictures.empty()) << c;
        EXPECT_FALSE(piccategories[c].loaded) << c;
    }
}

namespace {

class PLAYERTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        SPICTURE p = grid(1, 6, 0);
        p.loopstart = 2;
        p.loopend = 4;
        SPICTURE broken = grid(1, 3, 0);
        for (auto &f : broken.frames)
            f.duration = 0;
        broken.loopstart = 3;
        broken.loopend = 2;
        piccategories[PIC_EFFECT].setpictures({p, broken});
    }
    void TearDown() override { piccategories[PIC_EFFECT].clear(); }
    // The sounds queued in each of the next steps of a player.
    static std::vector<std::vector<int>> heardover(SANIPLAYER &a, int steps)
    {
        std::vector<std::vector<int>> heard;
        for (int i = 0; i < steps; i++) {
            soundqueue.clear();
            a.step(0, PIC_EFFECT);
            std::vector<int> now;
            for (int k = 0; k < soundqueue.count(); k++)
                now.push_back(soundqueue.getor(k, -1));
            heard.push_back(now);
        }
        return heard;
    }
};

} // namespace

TEST_F(PLAYERTEST, OneShotLoopsWhileCountedThenEnds)
{
    SANIPLAYER a;
    a.setpict(0, 7);
    std::vector<int> seen;
    for (int i = 0; i < 12 && a.oneshot != 0xFFFE; i++) {
        a.step(10, PIC_EFFECT);
        seen.push_back(a.oneshot == 0xFFFE ? -2 : a.oneshotframe);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 5, -2}));
    EXPECT_EQ(a.oneshottime, 0);
}

TEST_F(PLAYERTEST, BaseRunsBackwardsAndWraps)
{
    SANIPLAYER a;
    a.base = 0;
    a.step(25, PIC_EFFECT);
    EXPECT_EQ(a.baseframe, 2);
    EXPECT_EQ(a.basetime, 5);
    a.step(-26, PIC_EFFECT);
    EXPECT_EQ(a.baseframe, 5);
    EXPECT_EQ(a.basetime, 9);
    a.step(61, PIC_EFFECT);
    EXPECT_EQ(a.baseframe, 0);
    EXPECT_EQ(a.basetime, 0);
}

// A base of one frame a direction still counts its time round that frame, both ways.
TEST_F(PLAYERTEST, ABaseOfOneFrameCountsRoundItsFrame)
{
    piccategories[PIC_EFFECT].setpictures({grid(1, 1, 0)});
    SANIPLAYER a;
    a.base = 0;
    a.step(25, PIC_EFFECT);
    EXPECT_EQ(a.baseframe, 0);
    EXPECT_EQ(a.basetime, 5);
    a.step(-7, PIC_EFFECT);
    EXPECT_EQ(a.baseframe, 0);
    EXPECT_EQ(a.basetime, 8);
}

// A base stepped by no time stays where it is, also on a time that has reached its frame's
// duration and on a time below 0 (as a stored player may hold): only a time that moves runs it.
TEST_F(PLAYERTEST, ABaseSteppedByNoTimeStaysWhereItIs)
{
    const struct {
        int16_t time, frame;
    } rows[] = {{-5, 2}, {-1, 0}, {0, 3}, {9, 1}, {10, 2}, {25, 4}};
    for (const auto &r : rows) {
        SANIPLAYER a;
        a.base = 0;
        a.basetime = r.time;
        a.baseframe = r.frame;
        a.step(0, PIC_EFFECT);
        EXPECT_EQ(a.baseframe, r.frame) << r.time;
        EXPECT_EQ(a.basetime, r.time) << r.time;
    }
    // One time unit is enough to finish a frame.
    SANIPLAYER a;
    a.base = 0;
    a.basetime = 9;
    a.baseframe = 1;
    a.step(1, PIC_EFFECT);
    EXPECT_EQ(a.baseframe, 2);
    EXPECT_EQ(a.basetime, 0);
}

TEST_F(PLAYERTEST, ZeroDurationsAndEmptyLoopsTerminate)
{
    SANIPLAYER a;
    a.base = 1;
    a.setpict(1, 5);
    for (int i = 0; i < 10; i++)
        a.step(100, PIC_EFFECT);
    EXPECT_EQ(a.oneshot, 0xFFFE);
    // Every frame shows for no time: a whole round passes and the base stays where it was.
    EXPECT_EQ(a.baseframe, 0);
    uint8_t direction = 0;
    a.stepturning(100, PIC_EFFECT, direction);
    EXPECT_EQ(a.baseframe, 0);
}

// Loop frames that hold no frame (start 3 past end 2) never wrap: passing the last of its three
// frames ends a turning display's cycle (hold 64, frame 0 again) and ends a one-shot.
TEST_F(PLAYERTEST, AnEmptyLoopEndsTheCycleAtTheLastFrame)
{
    SPICTURE p = grid(1, 3, 0);
    p.loopstart = 3;
    p.loopend = 2;
    piccategories[PIC_EFFECT].setpictures({p});
    SANIPLAYER a;
    a.base = 0;
    a.loopcount = 5;
    uint8_t direction = 0;
    a.stepturning(30, PIC_EFFECT, direction);
    EXPECT_EQ(a.baseframe, 0);
    EXPECT_EQ(a.basetime, 0);
    EXPECT_EQ(a.loopcount, 64);
    // A counted one-shot on the same picture runs to its end.
    SANIPLAYER once;
    once.setpict(0, 5);
    once.step(30, PIC_EFFECT);
    EXPECT_EQ(once.oneshot, 0xFFFE);
}

// A frame shown for no time is passed within the same step, whichever way the picture runs:
// frames of 8, 0 and 8 stepped by 8 show 2, 0, 2, 0, never the middle frame.
TEST_F(PLAYERTEST, AFrameOfNoTimeIsPassedInTheSameStep)
{
    SPICTURE p = grid(1, 3, 0);
    p.frames[0].duration = p.frames[2].duration = 8;
    p.frames[1].duration = 0;
    piccategories[PIC_EFFECT].setpictures({p});
    SANIPLAYER base, turning, back;
    base.base = turning.base = back.base = 0;
    uint8_t direction = 0;
    std::vector<int> seen, turned;
    for (int i = 0; i < 4; i++) {
        base.step(8, PIC_EFFECT);
        seen.push_back(base.baseframe);
        turning.stepturning(8, PIC_EFFECT, direction);
        turned.push_back(turning.baseframe);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 2, 0}));
    EXPECT_EQ(turned, (std::vector<int>{2, 0, 2, 0}));
    // Backwards each frame left gives back its own time: from frame 0, -8 reaches frame 2, -1
    // frame 1 with 7 left; -8 then passes frame 1 and frame 0 and stops on frame 2 with 7.
    const int backsteps[] = {-8, -1, -8};
    std::vector<std::pair<int, int>> went;
    for (int t : backsteps) {
        back.step(t, PIC_EFFECT);
        went.emplace_back(back.baseframe, back.basetime);
    }
    EXPECT_EQ(went, (std::vector<std::pair<int, int>>{{2, 0}, {1, 7}, {2, 7}}));
    // A one-shot with 16 to spend passes frame 1 and ends after frame 2.
    SANIPLAYER once;
    once.setpict(0, 0);
    once.step(16, PIC_EFFECT);
    EXPECT_EQ(once.oneshot, 0xFFFE);
}

TEST_F(PLAYERTEST, PhaseSpeedBlinks)
{
    SANIPLAYER a;
    a.phasespeed = 16;
    int hidden = 0;
    for (int i = 0; i < 16; i++) {
        a.step(0, PIC_EFFECT);
        hidden += a.phase >= 128;
    }
    EXPECT_EQ(hidden, 8);
    // The phase is the remainder of 256 with the sign of the sum: it stays within -255 to 255
    // and a whole turn of 256 brings it back.
    const struct {
        int16_t phase, speed, next;
    } rows[] = {{250, 10, 4}, {255, 1, 0}, {0, 255, 255}, {-250, -10, -4}, {-255, -1, 0}, {100, -200, -100}, {0, 0, 0}};
    for (const auto &r : rows) {
        SANIPLAYER b;
        b.phase = r.phase;
        b.phasespeed = r.speed;
        b.step(0, PIC_EFFECT);
        EXPECT_EQ(b.phase, r.next) << r.phase << " + " << r.speed;
    }
}

TEST_F(PLAYERTEST, TurningHoldsThenTurns)
{
    SANIPLAYER a;
    SPICTURE p = grid(4, 3, 0);
    p.loopstart = 1;
    p.loopend = 2;
    piccategories[PIC_BATTLE].setpictures({p});
    a.base = 0;
    uint8_t direction = 0;
    a.stepturning(30, PIC_BATTLE, direction);
    EXPECT_EQ(direction, 12);
    EXPECT_EQ(a.baseframe, 0);
    EXPECT_EQ(a.loopcount, 64);
    // The hold counts down on every step spent on frames 1 and 2; the 65th step, with the hold
    // at 0, runs past the last frame and turns again.
    for (int i = 0; i < 64; i++)
        a.stepturning(10, PIC_BATTLE, direction);
    EXPECT_EQ(a.loopcount, 0);
    EXPECT_EQ(direction, 12);
    a.stepturning(10, PIC_BATTLE, direction);
    EXPECT_EQ(direction, 24);
    EXPECT_EQ(a.loopcount, 64);
    piccategories[PIC_BATTLE].clear();
}

// A loop of one frame (start and end both 1) holds on that frame: the turning display stays on
// it while the hold lasts, and a counted one-shot shows it until the count is taken away.
TEST_F(PLAYERTEST, ALoopOfOneFrameHoldsOnIt)
{
    SPICTURE p = grid(4, 3, 0);
    p.loopstart = 1;
    p.loopend = 1;
    piccategories[PIC_BATTLE].setpictures({p});
    SANIPLAYER a;
    a.base = 0;
    uint8_t direction = 0;
    a.stepturning(30, PIC_BATTLE, direction);
    ASSERT_EQ(direction, 12);
    ASSERT_EQ(a.loopcount, 64);
    std::vector<int> frames;
    for (int i = 0; i < 4; i++) {
        a.stepturning(10, PIC_BATTLE, direction);
        frames.push_back(a.baseframe);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(direction, 12);
    SANIPLAYER once;
    once.setpict(0, 5);
    std::vector<int> shown;
    for (int i = 0; i < 4; i++) {
        once.step(10, PIC_BATTLE);
        shown.push_back(once.oneshotframe);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1}));
    piccategories[PIC_BATTLE].clear();
}

// A turning display turns by one sector of its picture's directions at the end of each cycle,
// round the 48 directions of the circle.
TEST_F(PLAYERTEST, EachTurnIsOneSectorRoundTheCircle)
{
    REPORTCAPTURE reports; // the pictures have no image files here
    const struct {
        uint8_t directions, from, to;
    } rows[] = {{4, 0, 12}, {4, 36, 0}, {8, 42, 0}, {8, 5, 11}, {5, 40, 2}, {1, 7, 7}, {48, 47, 0}};
    for (const auto &r : rows) {
        SPICTURE p = grid(r.directions, 3, 0);
        p.loopstart = 1;
        p.loopend = 2;
        piccategories[PIC_BATTLE].setpictures({p});
        SANIPLAYER a;
        a.base = 0;
        uint8_t direction = r.from;
        a.stepturning(30, PIC_BATTLE, direction);
        EXPECT_EQ(direction, r.to) << int(r.directions) << " from " << int(r.from);
        EXPECT_EQ(a.baseframe, 0);
    }
    piccategories[PIC_BATTLE].clear();
}

TEST_F(PLAYERTEST, ActionMotionSounds)
{
    // Durations 3 and 2: five steps; the sound every 2 steps and at the start, the end sound last.
    static int16_t block[20] = {3, 2};
    block[17] = 2;
    block[18] = 7;
    block[19] = 9;
    actionblock = [](int index) -> const int16_t * { return index == 4 ? block : nullptr; };
    soundqueue.clear();
    SANIPLAYER a;
    a.setaction(4, 2);
    EXPECT_EQ(a.actioncounter, 5);
    EXPECT_EQ(a.actionlength, 5);
    EXPECT_EQ(heardover(a, 6), (std::vector<std::vector<int>>{{7}, {}, {7}, {}, {7, 9}, {}}));
    EXPECT_EQ(a.actioncounter, 0);
    a.setaction(-1, 0);
    EXPECT_EQ(a.actionlength, 0);
    actionblock = nullptr;
    soundqueue.clear();
}

// Sound 0 is a sound like any other (only a negative id is none), and the interval counts from
// the motion's first step: durations 3 and 2 make five steps.
TEST_F(PLAYERTEST, ActionMotionSoundZeroAndEachInterval)
{
    struct ROW {
        int16_t interval, sound, endsound;
        std::vector<std::vector<int>> heard;
    };
    const ROW rows[] = {
        {0, 0, -1, {{0}, {}, {}, {}, {}, {}}},
        {0, -1, 0, {{}, {}, {}, {}, {0}, {}}},
        {0, -1, -1, {{}, {}, {}, {}, {}, {}}},
        {1, 7, -1, {{7}, {7}, {7}, {7}, {7}, {}}},
        {3, 7, -1, {{7}, {}, {}, {7}, {}, {}}},
        {5, 7, 9, {{7}, {}, {}, {}, {9}, {}}},
    };
    static int16_t block[20];
    actionblock = [](int index) -> const int16_t * { return index == 4 ? block : nullptr; };
    for (const ROW &r : rows) {
        std::fill(std::begin(block), std::end(block), int16_t(0));
        block[0] = 3;
        block[1] = 2;
        block[17] = r.interval;
        block[18] = r.sound;
        block[19] = r.endsound;
        SANIPLAYER a;
        a.setaction(4, 2);
        const std::vector<std::vector<int>> heard = heardover(a, 6);
        EXPECT_EQ(heard, r.heard) << r.interval << " " << r.sound << " " << r.endsound;
    }
    actionblock = nullptr;
    soundqueue.clear();
}

// A one-shot that runs out part way through a step ends with its time at 0: what was left of the
// step is not kept as a hide counter. A hide counter set after the end counts down by one a step
// to 0, whatever time the step gives.
TEST_F(PLAYERTEST, AOneShotEndingInsideAStepKeepsNoTime)
{
    SANIPLAYER a;
    a.setpict(0, 0);
    a.step(25, PIC_EFFECT);
    EXPECT_EQ(a.oneshotframe, 2);
    EXPECT_EQ(a.oneshottime, 5);
    a.step(45, PIC_EFFECT);
    EXPECT_EQ(a.oneshot, 0xFFFE);
    EXPECT_EQ(a.oneshottime, 0);
    a.oneshottime = 2;
    std::vector<int> left;
    for (int i = 0; i < 3; i++) {
        a.step(40, PIC_EFFECT);
        left.push_back(a.oneshottime);
    }
    EXPECT_EQ(left, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(a.oneshot, 0xFFFE);
}

// An opening window is done from its last step on, and at once when it has no steps.
TEST(WINSKIN, AnOpeningIsDoneFromItsLastStepAndAtOnceWithoutSteps)
{
    SWINSKIN skin;
    skin.set(0xFFFF, 0xFFFF);
    struct CASE {
        int32_t step, steps;
        int done;
    };
    const CASE cases[] = {{0, 6, 0}, {5, 6, 0}, {6, 6, 1}, {7, 6, 1}, {0, 1, 0}, {1, 1, 1}, {0, 0, 1}, {3, 0, 1}};
    for (const CASE &c : cases)
        EXPECT_EQ(skin.drawopening(SRECT{10, 10, 50, 40}, 0, 0, 0, c.step, c.steps), c.done) << c.step << "/" << c.steps;
}

TEST(GAUGE, Columns)
{
    struct {
        int32_t width;
        double fraction;
        int32_t full, empty, negative;
    } cases[] = {
        {100, 0.5, 50, 50, 0}, {100, -0.25, 0, 75, 25}, {100, 1, 100, 0, 0},   {100, -1, 0, 0, 100},
        {100, 0, 0, 100, 0},   {100, 3, 100, 0, 0},     {10, 0.99, 9, 1, 0},   {0, 0.5, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SGAUGECOLUMNS g = gaugecolumns(c.width, c.fraction);
        EXPECT_EQ(g.full, c.full) << c.fraction;
        EXPECT_EQ(g.empty, c.empty) << c.fraction;
        EXPECT_EQ(g.negative, c.negative) << c.fraction;
    }
}

// A glyph's texture side is the next power of two of its size, at least 1, held at 16384 as the
// render texture's is.
TEST(GLYPHPIXELS, TextureSidesArePowersOfTwoUpTo16384)
{
    const int rows[][2] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 4}, {16, 16}, {17, 32},
                           {8192, 8192}, {8193, 16384}, {16384, 16384}, {16385, 16384}, {40000, 16384}};
    for (const auto &r : rows)
        EXPECT_EQ(nextpow2(r[0]), r[1]) << r[0];
}

TEST(GLYPHPIXELS, RowPitchCoverageAndClearing)
{
    EXPECT_EQ(glyphrowpitch(32, GLYPH_ONEBIT), 4);
    EXPECT_EQ(glyphrowpitch(33, GLYPH_ONEBIT), 8);
    EXPECT_EQ(glyphrowpitch(1, GLYPH_ONEBIT), 4);
    EXPECT_EQ(glyphrowpitch(5, GLYPH_GRAY64), 8);
    // A 32-wide one-bit glyph: each row one word, only the last column set.
    omra::SGLYPHOUTLINE g;
    g.advance = 32;
    g.textheight = 3;
    g.ascent = 2;
    g.boxwidth = 32;
    g.boxheight = 2;
    g.originx = 0;
    g.originy = 2;
    g.bits = {0, 0, 0, 1, 0x80, 0, 0, 0};
    SGLYPHPIXELS px;
    px.pixels.assign(4, 0x12345678u); // stale content must not survive
    buildglyphpixels(g, GLYPH_ONEBIT, px);
    EXPECT_EQ(px.width, 32);
    EXPECT_EQ(px.height, 4);
    EXPECT_EQ(px.pixels[31], 0xFFFFFFFFu);
    EXPECT_EQ(px.pixels[32], 0xFFFFFFFFu);
    int lit = 0;
    for (uint32_t p : px.pixels)
        lit += p != 0 && p != 0x00FFFFFFu;
    EXPECT_EQ(lit, 2);
    EXPECT_EQ(px.pixels[3 * 32], 0u);
    // A short buffer is not read; an empty glyph reads nothing.
    g.bits.resize(6);
    buildglyphpixels(g, GLYPH_ONEBIT, px);
    EXPECT_EQ(px.pixels[31], 0u);
    omra::SGLYPHOUTLINE space;
    space.advance = 8;
    space.textheight = 16;
    buildglyphpixels(space, GLYPH_ONEBIT, px);
    EXPECT_EQ(px.width, 8);
    EXPECT_EQ(px.height, 16);
    for (uint32_t p : px.pixels)
        EXPECT_EQ(p, 0u);
    // Grey levels scale to 255.
    omra::SGLYPHOUTLINE grey;
    grey.advance = 2;
    grey.textheight = 1;
    grey.ascent = 1;
    grey.boxwidth = 2;
    grey.boxheight = 1;
    grey.originy = 1;
    grey.bits = {64, 32, 0, 0};
    buildglyphpixels(grey, GLYPH_GRAY64, px);
    EXPECT_EQ(px.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(px.pixels[1] >> 24, 127u);
}

// Without a drawing device a glyph's texture cannot be made: that is reported, and the holder
// stays without one.
TEST(GLYPHPIXELS, AGlyphWithoutADeviceIsReportedAsNotMade)
{
    if (displaydevice())
        GTEST_SKIP() << "a drawing device is open";
    REPORTCAPTURE reports;
    SCHARTEX t;
    t.makeglyph("A", 8, 16, systemface, GLYPH_ONEBIT);
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "文字CreateTexture失敗");
    EXPECT_EQ(reports.reports[0].caption, "失敗");
    EXPECT_FALSE(t.exists());
}

// Grey formats 4, 5 and 6 have 4, 16 and 64 levels, each scaled to a coverage of 255; their
// rows are the box width rounded up to four bytes. Any other format is one bit per pixel.
TEST(GLYPHPIXELS, EachGreyFormatHasItsLevelsAndRowPitch)
{
    const struct {
        int format, levels, onestep;
    } rows[] = {{GLYPH_GRAY4, 4, 63}, {GLYPH_GRAY16, 16, 15}, {GLYPH_GRAY64, 64, 3}};
    for (const auto &r : rows) {
        EXPECT_EQ(glyphrowpitch(4, r.format), 4) << r.format;
        EXPECT_EQ(glyphrowpitch(8, r.format), 8) << r.format;
        omra::SGLYPHOUTLINE g;
        g.advance = 4;
        g.textheight = 2;
        g.ascent = 1;
        g.boxwidth = 4;
        g.boxheight = 2;
        g.originy = 1;
        const unsigned char full = static_cast<unsigned char>(r.levels);
        const unsigned char half = static_cast<unsigned char>(r.levels / 2);
        g.bits = {full, half, 1, 0, 0, 0, 0, full};
        SGLYPHPIXELS px;
        buildglyphpixels(g, r.format, px);
        ASSERT_EQ(px.width, 4);
        ASSERT_EQ(px.height, 2);
        EXPECT_EQ(px.pixels[0], 0xFFFFFFFFu) << r.format;
        EXPECT_EQ(px.pixels[1] >> 24, 127u) << r.format;
        EXPECT_EQ(px.pixels[2] >> 24, uint32_t(r.onestep)) << r.format;
        EXPECT_EQ(px.pixels[3] >> 24, 0u) << r.format;
        // The second row starts four bytes on.
        EXPECT_EQ(px.pixels[4 + 3], 0xFFFFFFFFu) << r.format;
        EXPECT_EQ(px.pixels[4 + 0] >> 24, 0u) << r.format;
    }
    // Formats outside the grey ones read one bit per pixel, most significant bit first.
    for (int format : {0, 3, 7}) {
        EXPECT_EQ(glyphrowpitch(4, format), 4) << format;
        omra::SGLYPHOUTLINE g;
        g.advance = 4;
        g.textheight = 1;
        g.ascent = 1;
        g.boxwidth = 4;
        g.boxheight = 1;
        g.originy = 1;
        g.bits = {0xA0, 0, 0, 0};
        SGLYPHPIXELS px;
        buildglyphpixels(g, format, px);
        EXPECT_EQ(px.pixels[0], 0xFFFFFFFFu) << format;
        EXPECT_EQ(px.pixels[1] >> 24, 0u) << format;
        EXPECT_EQ(px.pixels[2], 0xFFFFFFFFu) << format;
        EXPECT_EQ(px.pixels[3] >> 24, 0u) << format;
    }
}

// A glyph without an advance or a text height (nothing to show) still has a texture, one texel
// on that side, all of it transparent.
TEST(GLYPHPIXELS, AGlyphWithoutAdvanceOrHeightIsOneTexelOnThatSide)
{
    const struct {
        int advance, textheight, width, height;
    } rows[] = {{0, 16, 1, 16}, {8, 0, 8, 1}, {0, 0, 1, 1}, {-3, -5, 1, 1}};
    for (const auto &r : rows) {
        omra::SGLYPHOUTLINE g;
        g.advance = r.advance;
        g.textheight = r.textheight;
        SGLYPHPIXELS px;
        buildglyphpixels(g, GLYPH_ONEBIT, px);
        EXPECT_EQ(px.width, r.width) << r.advance << " " << r.textheight;
        EXPECT_EQ(px.height, r.height) << r.advance << " " << r.textheight;
        EXPECT_EQ(px.pixels, std::vector<uint32_t>(size_t(r.width) * r.height, 0u));
    }
}

// A field task sets the number metrics of the battle's pop-ups to 12, 16, 6 and 8.
TEST(GLYPHPIXELS, NumberMetricsResetToTheirValues)
{
    SNUMTEXT n;
    for (int32_t &m : n.metrics)
        m = 0;
    n.reset();
    EXPECT_EQ(n.metrics[0], 12);
    EXPECT_EQ(n.metrics[1], 16);
    EXPECT_EQ(n.metrics[2], 6);
    EXPECT_EQ(n.metrics[3], 8);
}

TEST(WINSTYLE, FreshStyleAndGreying)
{
    SWINSTYLE s;
    EXPECT_EQ(s.head.colours[0], -2);
    EXPECT_EQ(s.head.frame, -2);
    // Every field of the head is "not given" (-2) until a style is copied in.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.head.colours[i], -2) << "colour " << i;
    EXPECT_EQ(s.head.greyalpha, -2);
    EXPECT_EQ(s.head.tiling, -2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.head.cursors[i], -2) << "cursor " << i;
    EXPECT_EQ(s.head.background, -2);
    EXPECT_EQ(s.cursors[0].base & 0x8000, 0x8000);
    EXPECT_EQ(s.cursors[0].oneshot, 0xFFFE);
    EXPECT_EQ(s.cursors[0].action, -1);
    EXPECT_EQ(s.cursors[0].zoom, 1.0);
    s.head.colours[5] = 0;
    s.head.greyalpha = int8_t(-128); // 128 as a byte
    EXPECT_EQ(s.blendcolour(0xFFFFFF), 0x7F7F7Fu);
    // Copying resolves the pictures: ids without pictures leave nothing to draw.
    SWINSTYLE t;
    t.copy(s);
    EXPECT_EQ(t.head, s.head);
    EXPECT_EQ(t.skin.background, uint16_t(s.head.background));
}

// Copying a style resolves its pictures at once: each of the three cursor animations takes its
// own id, and the skin takes the frame and background ids and the frame picture's border size.
TEST(WINSTYLE, CopyResolvesEachCursorAndTheSkin)
{
    REPORTCAPTURE reports; // the pictures have no image files here
    SPICTURE framed = grid(1, 1, 0);
    framed.border = 6;
    piccategories[PIC_FRAME].setpictures({grid(1, 1, 0), framed});
    SWINSTYLE s;
    s.head.cursors[0] = 3;
    s.head.cursors[1] = 4;
    s.head.cursors[2] = 5;
    s.head.frame = 1;
    s.head.background = 2;
    SWINSTYLE t;
    t.copy(s);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.cursors[i].base, 3 + i) << "cursor " << i;
    EXPECT_EQ(t.skin.frame.base, 1);
    EXPECT_EQ(t.skin.background, 2);
    EXPECT_EQ(t.skin.border, 6);
    piccategories.clear();
}

#include "core/data/gamedb.h"
#include "core/data/pictrecords.h"
#include "runtime/host/picturesource.h"

TEST(PICTURESOURCE, RecordFieldsBecomeThePicture)
{
    SANIPICT r;
    r.pict.directions = 4;
    r.pict.firstdir = 1;
    r.pict.framesperdir = 2;
    r.pict.anim[0] = 3;
    r.pict.anim[1] = 1;
    r.pict.anim[2] = 5;
    r.pict.colourkey = 0x00FF00FF;
    r.pict.partwidth = 6;
    r.pict.partlength = 12;
    r.pict.partthird = 7;
    r.file = "hero.png";
    SANIFRAME f;
    f.srcx = 32;
    f.srcy = 48;
    f.width = 32;
    f.height = 48;
    f.centrex = 16;
    f.centrey = 40;
    f.angle = 90;
    f.wait = 256;
    r.frames.push_back(f);
    SPICTURE p = picturefromrecord(r);
    EXPECT_EQ(p.directions, 4);
    EXPECT_EQ(p.firstdirection, 1);
    EXPECT_EQ(p.framesperdir, 2);
    EXPECT_EQ(p.waitframe, 3);
    EXPECT_EQ(p.loopstart, 1);
    EXPECT_EQ(p.loopend, 5);
    EXPECT_EQ(p.colourkey, 0x00FF00FF);
    EXPECT_EQ(p.corner, 6);
    EXPECT_EQ(p.edge, 12);
    EXPECT_EQ(p.border, 7);
    EXPECT_STREQ(p.file.c_str(), "hero.png");
    ASSERT_EQ(p.frames.size(), 1u);
    const SPICTUREFRAME &g = p.frames[0];
    EXPECT_EQ(g.x, 32);
    EXPECT_EQ(g.y, 48);
    EXPECT_EQ(g.width, 32);
    EXPECT_EQ(g.height, 48);
    EXPECT_EQ(g.pivotx, 16);
    EXPECT_EQ(g.pivoty, 40);
    EXPECT_EQ(g.angle, 90);
    EXPECT_EQ(g.duration, 256);
}

// The action motion of an animation reads the record's 40-byte block as twenty signed 16-bit
// values, m0 at byte 0 to m19 at byte 38; an action past the table has none.
TEST(PICTURESOURCE, ActionMotionBlockIsTwentySignedWords)
{
    usegamedatapictures();
    SDOWNEFC *d = gamedb.downeffects.atgrow(0);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 20; ++i)
        d->downc.set16(size_t(i) * 2, i % 2 ? -(i + 1) * 300 : (i + 1) * 100);
    const int16_t *m = actionblock(0);
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(m[i], i % 2 ? -(i + 1) * 300 : (i + 1) * 100) << "m" << i;
    EXPECT_EQ(actionblock(1), nullptr);
    gamedb.downeffects.resize(0);
    picturesource = nullptr;
    pictureseen = nullptr;
    actionblock = nullptr;
}

#include "converter/bufferops.h"
#include "converter/driver.h"
#include "core/base/datafile.h"
#include "tests/support/tempfolder.h"

// A picture section too short to hold its 16-bit count, or counting records it does not hold,
// gives no picture and says nothing.
TEST(PICTURESOURCE, ASectionWithoutItsCountOrItsRecordsGivesNoPicture)
{
    TEMPFOLDER temp;
    REPORTCAPTURE reports;
    const char *was = getdatafilepath();
    const std::string saved = was ? was : "";
    const std::vector<std::vector<uint8_t>> rows = {{}, {3}, {0, 0}, {2, 0}};
    for (const auto &bytes : rows) {
        SBUFFER file;
        for (int s = 0; s < SECTIONCOUNT; ++s) {
            SBUFFER section;
            if (s == picturesection(PIC_CURSOR))
                for (uint8_t b : bytes)
                    section.adddata(b, 1);
            if (sectiondef(s).form == SECTIONWHOLE)
                section.scramble();
            else
                wrapoffsets(section);
            section.write(file);
        }
        ASSERT_TRUE(writedatafile(file, "b_info.dat"));
        setdatafilepath("b_info.dat");
        std::vector<SPICTURE> pictures;
        EXPECT_EQ(sectionpictures(PIC_CURSOR, pictures), 0) << bytes.size() << " bytes";
        EXPECT_TRUE(pictures.empty()) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(reports.reports.empty()) << reports.reports.front().text;
    setdatafilepath(saved.c_str());
}
