// The screen transitions as drawn over a scene: every kind at the start, the middle and the end
// of a fade-out, the spiral's wedges, and the fade's progression step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data/gamedb.h"
#include "runtime/host/drawing.h"
#include "runtime/host/fades.h"
#include "runtime/host/keys.h"
#include "runtime/host/task.h"
#include "runtime/host/texture.h"
#include "tests/support/goldenframe.h"
#include "tests/support/framedisplay.h"

namespace {

const std::string GOLDEN = std::string(OMRA_SOURCE_DIR) + "/tests/runtime/host/golden/";

class CPLAINSCENE : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

class TRANSITIONFRAME : public ::testing::Test {
protected:
    void SetUp() override
    {
        keystate.clear();
        gamedb.base.reset();
        if (!openheadlessgame(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        ASSERT_EQ(screenrect, (SRECT{96, 136, 416, 376}));
    }
    void TearDown() override
    {
        picturecache.clear();
        glyphcache.clear();
        releasedevice();
    }
    // Four quarters of different colours, so that moves and zooms show.
    static void scene()
    {
        displaydevice()->clear(0xFF000000u, true);
        const SRECT &a = screenrect;
        const int32_t mx = (a.left + a.right) / 2, my = (a.top + a.bottom) / 2;
        fillrect(0x0000C0, 255, SRECT{a.left, a.top, mx, my}, 0);
        fillrect(0x00C000, 255, SRECT{mx, a.top, a.right, my}, 0);
        fillrect(0xC00000, 255, SRECT{a.left, my, mx, a.bottom}, 0);
        fillrect(0xC0C0C0, 255, SRECT{mx, my, a.right, a.bottom}, 0);
    }
};

struct KIND {
    const char *name;
    int kind, param1, param2, strength, turn;
};

// Fading out over 10 steps: the counter for progress p is 11 - p.
int16_t counterfor(int p) { return int16_t(11 - p); }

} // namespace

TEST_F(TRANSITIONFRAME, EveryKindAtStartMiddleAndEnd)
{
    const KIND kinds[] = {
        {"fade", 1, 0, 0, 255, 0},      {"zoom", 2, 0, 0, 32, 90},     {"coarsen", 3, 0, 0, 32, 0},
        {"spiral", 4, 4, 0, 256, 0},    {"blinds", 5, 3, 2, 256, 0},   {"veil", 6, 0, 0, 128, 0},
        {"circle", 7, 0, 0, 256, 0},    {"iris", 8, 0, 0, 256, 0},
    };
    const SRECT &a = screenrect;
    for (const KIND &k : kinds)
        for (int p : {0, 5, 10}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(p));
            SFADES f;
            f.fadeset.kind = uint8_t(k.kind);
            f.fadeset.param1 = uint8_t(k.param1);
            f.fadeset.param2 = uint8_t(k.param2);
            f.fadeset.colour = 0x204080; // blue 0x20, green 0x40, red 0x80
            f.fadeset.strength = int16_t(k.strength);
            f.fadeset.rotation = int16_t(k.turn);
            f.fadeset.duration = 10;
            f.fadestate = FADE_OUT;
            f.counter = counterfor(p);
            scene();
            // The zooms and circles start from a point up and left of the centre.
            f.draw(a.left + 100, a.top + 80);
            expectgoldenarea(GOLDEN + "transition_" + k.name + "_" + std::to_string(p) + ".png", 8);
        }
}

TEST_F(TRANSITIONFRAME, WipesStartClearAndEndCovered)
{
    const SRECT &a = screenrect;
    const int all = a.width() * a.height();
    // The closing circle too: it starts as wide as the area and closes to nothing.
    for (int kind : {4, 5, 7, 8}) {
        SCOPED_TRACE(kind);
        SFADES f;
        f.fadeset.kind = uint8_t(kind);
        f.fadeset.param1 = 3;
        f.fadeset.param2 = 2;
        f.fadeset.colour = 0x204080;
        f.fadeset.strength = 256;
        f.fadeset.duration = 10;
        f.fadestate = FADE_OUT;
        f.counter = counterfor(0);
        scene();
        f.draw(a.left + 100, a.top + 80);
        EXPECT_EQ(countcolour(a.left, a.top, a.width(), a.height(), 0x804020), 0);
        f.counter = counterfor(10);
        scene();
        f.draw(a.left + 100, a.top + 80);
        // Every pixel, give or take the rasterised edges of the shapes.
        EXPECT_GE(countcolour(a.left, a.top, a.width(), a.height(), 0x804020), all - all / 100);
    }
}

// The spiral's wedges turn one way fading out and the other fading in, and a sub-parameter of 0
// or less turns them back again. One wedge a quarter grown from straight down covers the
// bottom-left quarter of the area when it grows clockwise on the screen, the bottom-right one
// when it grows the other way; no wedges cover nothing. Duration 4, strength 256: progress 1 is
// counter 4 fading out and counter 2 fading in.
TEST_F(TRANSITIONFRAME, SpiralTurnsByItsStateAndTheSignOfItsSubParameter)
{
    const SRECT &a = screenrect;
    const struct {
        int state, counter, sub;
        bool left, right;
    } rows[] = {
        {FADE_OUT, 4, 1, false, true}, {FADE_OUT, 4, -1, true, false}, {FADE_IN, 2, 1, true, false},
        {FADE_IN, 2, -1, false, true}, {FADE_OUT, 4, 0, false, false}, {FADE_IN, 2, 0, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.state) + " " + std::to_string(r.sub));
        SFADES f;
        f.fadeset.kind = 4;
        f.fadeset.param1 = uint8_t(int8_t(r.sub));
        f.fadeset.param2 = 0;
        f.fadeset.colour = 0xFFFFFF;
        f.fadeset.strength = 256;
        f.fadeset.duration = 4;
        f.fadestate = uint8_t(r.state);
        f.counter = int16_t(r.counter);
        displaydevice()->clear(0xFF000000u, true);
        f.draw(a.left + 160, a.top + 120);
        EXPECT_EQ(framepixel(a.left + 20, a.bottom - 20) != 0, r.left);
        EXPECT_EQ(framepixel(a.right - 20, a.bottom - 20) != 0, r.right);
        EXPECT_EQ(framepixel(a.left + 20, a.top + 20), 0u);
        EXPECT_EQ(framepixel(a.right - 20, a.top + 20), 0u);
    }
}

// A fade whose alpha comes out 0 draws nothing at all: fading in at its last step (progress 0),
// or held out at strength 0 or below. Strength 1 held out is the faintest veil there is.
TEST_F(TRANSITIONFRAME, AFadeOfNoAlphaLeavesTheScreenAsItWas)
{
    const SRECT &a = screenrect;
    const struct {
        int state, counter, strength;
        bool drawn;
    } rows[] = {{FADE_IN, 1, 255, false}, {FADE_HELD, 0, 0, false}, {FADE_HELD, 0, -5, false},
                {FADE_HELD, 0, 1, true},  {FADE_IN, 2, 255, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.state) + " " + std::to_string(r.counter) + " " + std::to_string(r.strength));
        SFADES f;
        f.fadeset.kind = 1;
        f.fadeset.colour = 0xFFFFFF;
        f.fadeset.strength = int16_t(r.strength);
        f.fadeset.duration = 10;
        f.fadestate = uint8_t(r.state);
        f.counter = int16_t(r.counter);
        displaydevice()->clear(0xFF000000u, true);
        f.draw(a.left, a.top);
        EXPECT_EQ(framepixel(a.left + 10, a.top + 10) != 0, r.drawn);
    }
}

TEST(SPIRAL, WedgesGrowFromTheirStartRaysAndPassTheCorners)
{
    const SRECT area{0, 0, 100, 50};
    auto points = [](const SVERTEXLIST &l) {
        std::string s;
        for (int i = 0; i < l.count(); ++i)
            s += std::to_string(int(l.at(i).x)) + "," + std::to_string(int(l.at(i).y)) + " ";
        return s;
    };
    // One wedge, a quarter grown: from straight down clockwise on the screen to the left edge,
    // passing the bottom-left corner.
    SVERTEXLIST quarter;
    spiralwedges(quarter, 0.25, 1, 0, 0, area);
    EXPECT_EQ(points(quarter), "50,25 50,50 0,50 50,25 0,50 0,25 ");
    // Negative progress grows the other way: from the right edge to straight down.
    SVERTEXLIST back;
    spiralwedges(back, -0.25, 1, 0, 0, area);
    EXPECT_EQ(points(back), "50,25 100,25 100,50 50,25 100,50 50,50 ");
    // Complete: all four corners, back to the start ray.
    SVERTEXLIST whole;
    spiralwedges(whole, 1.0, 1, 0, 0, area);
    EXPECT_EQ(points(whole), "50,25 50,50 0,50 50,25 0,50 0,0 50,25 0,0 100,0 50,25 100,0 100,50 50,25 100,50 50,50 ");
    // Two wedges with an offset of half a wedge start at the left and right edges.
    SVERTEXLIST two;
    spiralwedges(two, 0.1, 2, 0.5, 0, area);
    ASSERT_EQ(two.count(), 6);
    EXPECT_EQ(int(two.at(1).x), 0);
    EXPECT_EQ(int(two.at(4).x), 100);
    // No wedges, no progress or no area: nothing, and nothing divided by zero.
    for (auto [f, n, r] : {std::tuple{0.5, 0, SRECT{0, 0, 100, 50}}, std::tuple{0.0, 3, SRECT{0, 0, 100, 50}},
                           std::tuple{0.5, 3, SRECT{0, 0, 0, 50}}, std::tuple{0.5, 3, SRECT{0, 0, 100, 0}}}) {
        SVERTEXLIST none;
        spiralwedges(none, f, n, 0, 0, r);
        EXPECT_EQ(none.count(), 0);
    }
}

// The fixed veil's alpha is its strength kept within 0..255: a strength past 255 covers the area
// as fully as 255 does, a negative one draws nothing.
TEST_F(TRANSITIONFRAME, VeilStrengthIsKeptWithinTheAlphaRange)
{
    const SRECT &a = screenrect;
    const struct {
        int strength, grey;
    } rows[] = {{-5, 0}, {0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}, {256, 255}, {300, 255}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.strength);
        SFADES f;
        f.fadeset.kind = 6;
        f.fadeset.colour = 0xFFFFFF;
        f.fadeset.strength = int16_t(row.strength);
        f.fadeset.duration = 10;
        f.fadestate = FADE_OUT;
        f.counter = counterfor(5);
        displaydevice()->clear(0xFF000000u, true);
        f.draw(a.left, a.top);
        EXPECT_NEAR(int(framepixel(a.left + 10, a.top + 10) & 0xFF), row.grey, 1);
        // A fade held out reaches the same alpha, kept within the range the same way.
        f.fadeset.kind = 1;
        f.fadestate = FADE_HELD;
        displaydevice()->clear(0xFF000000u, true);
        f.draw(a.left, a.top);
        EXPECT_NEAR(int(framepixel(a.left + 10, a.top + 10) & 0xFF), row.grey, 1);
    }
}

TEST_F(TRANSITIONFRAME, FadeThickensStepByStepAndThinsAgainFromHeldOut)
{
    gamedb.base.transition.kind = 1;
    gamedb.base.transition.colour = 0xFFFFFF;
    gamedb.base.transition.strength = 255;
    gamedb.base.transition.duration = 20;
    const SRECT &a = screenrect;
    const int x = a.left + 10, y = a.top + 10;
    auto grey = [&](CPLAINSCENE &s) {
        displaydevice()->clear(0xFF000000u, true);
        s.SFADES::draw(a.left, a.top);
        return int(framepixel(x, y) & 0xFF);
    };
    CPLAINSCENE s;
    s.start(false);
    EXPECT_EQ(s.counter, 20);
    s.stepfade(nullptr);
    EXPECT_EQ(s.counter, 19);
    // The first drawn step: ceildiv(2 x 255, 20) = 26, give or take the blend's rounding.
    EXPECT_NEAR(grey(s), 26, 1);
    int last = grey(s);
    while (s.stepfade(nullptr)) {
        int g = grey(s);
        EXPECT_GE(g, last);
        last = g;
    }
    EXPECT_EQ(s.fadestate, FADE_HELD);
    EXPECT_EQ(grey(s), 255);
    // Fading in restarts the counter at the duration; the veil thins until the transition ends.
    s.fadein();
    EXPECT_EQ(s.fadestate, FADE_IN);
    EXPECT_EQ(s.counter, 20);
    last = grey(s);
    EXPECT_EQ(last, 243); // ceildiv(19 x 255, 20)
    while (s.stepfade(nullptr)) {
        int g = grey(s);
        EXPECT_LE(g, last);
        last = g;
    }
    EXPECT_EQ(s.fadestate, FADE_NONE);
    EXPECT_EQ(grey(s), 0);
}

// A game of odd width: the zooms still work on the whole square render texture, {0, 0, 512, 512}
// here, not on a rectangle derived from the game area's edges (which would end at 511).
TEST(ODDWIDTHTRANSITION, ZoomsTakeTheWholeRenderTexture)
{
    keystate.clear();
    gamedb.base.reset();
    if (!openheadlessgame(321, 240))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    ASSERT_EQ(screenrect, (SRECT{95, 136, 416, 376}));
    const SRECT &a = screenrect;
    const SRECT whole{0, 0, 512, 512};
    // Stripes four pixels wide, so a column that lands one place over shows.
    auto scene = [&]() {
        displaydevice()->clear(0xFF000000u, true);
        for (int32_t x = a.left; x < a.right; x += 8)
            fillrect(0xFFFFFF, 255, SRECT{x, a.top, std::min(x + 4, a.right), a.bottom}, 0);
    };
    const int32_t cx = a.left + 100, cy = a.top + 80;
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        SFADES f;
        f.fadeset.kind = uint8_t(kind);
        f.fadeset.strength = 32;
        f.fadeset.duration = 10;
        f.fadestate = FADE_OUT;
        f.counter = 1; // progress 10 of 10
        scene();
        f.draw(cx, cy);
        const std::vector<uint32_t> drawn = framearea(a.left, a.top, a.width(), a.height());
        SRECT z;
        ASSERT_TRUE(zoomrect(cx, cy, whole, 10, 10, 32, z));
        scene();
        copyscreenrect(z, whole, kind == 3 ? 1 : 0, 0);
        EXPECT_EQ(drawn, framearea(a.left, a.top, a.width(), a.height()));
    }
    picturecache.clear();
    glyphcache.clear();
    releasedevice();
}
