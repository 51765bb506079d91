// The opening's logo: it falls, bounces on its spring and rests at 176 base units, then ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/artwork.h"
#include "runtime/game/opening.h"
#include "runtime/host/drawing.h"
#include "runtime/host/texture.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"

TEST(OPENING, LandsAtRestThenEndsFiftyFourStepsLater)
{
    COPENING o(nullptr);
    EXPECT_EQ(o.position, -1280);
    EXPECT_EQ(o.speed, 4);
    EXPECT_TRUE(o.coverparents);
    // The trajectory worked out from the fall and the spring: gravity 8 a step below 176 base
    // units, the spring's pull an eighth of the distance (in tenths) above, damped by 8.
    const struct {
        int step, position, speed;
    } points[] = {{1, -1268, 12},   {10, -800, 84}, {27, 1852, 220}, // first step past 176
                  {31, 2321, 18},   {35, 1863, -170},                // its highest point, back
                  {50, 93, -62},    {80, 1936, 161}, {177, 1768, 0}}; // at rest
    int steps = 0;
    size_t next = 0;
    bool passedrest = false;
    while (!o.landed() && steps < 2000) {
        EXPECT_EQ(o.step(), 1);
        ++steps;
        if (next < std::size(points) && points[next].step == steps) {
            EXPECT_EQ(o.position, points[next].position) << steps;
            EXPECT_EQ(o.speed, points[next].speed) << steps;
            ++next;
        }
        passedrest |= o.position / o.divisor > 176;
        EXPECT_LT(o.position / o.divisor, 304);
    }
    ASSERT_TRUE(o.landed());
    EXPECT_EQ(steps, 177);
    EXPECT_TRUE(passedrest); // it bounced before resting
    EXPECT_EQ(o.position / o.divisor, 176);
    EXPECT_EQ(o.speed, 0);
    EXPECT_EQ(o.counter, 0);
    int after = 0;
    while (!o.isdone() && after < 100) {
        o.step();
        ++after;
        EXPECT_EQ(o.position / o.divisor, 176); // it stays at rest
    }
    EXPECT_EQ(after, 54);
}

// The shine ramp is drawn only with a texture that exists and a width above 0; a ramp that has
// both lights the area it covers, so the check sees a drawing where there is one.
TEST(OPENING, RampWithoutWidthOrTextureDrawsNothing)
{
    HEADLESSFRAME frame;
    if (!frame.open(320, 240))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    {
        const std::vector<uint32_t> px(16, 0xFF202020u);
        SCHARTEX texture;
        texture.loadpixels(4, 4, px.data());
        texture.width = texture.height = 4;
        SCHARTEX none;
        const struct {
            const char *what;
            const SCHARTEX *texture;
            int32_t width;
            bool drawn;
        } cases[] = {
            {"no texture", nullptr, 10, false}, {"a texture never made", &none, 10, false},
            {"a single strip of a texture never made", &none, 1, false},
            {"no width", &texture, 0, false},   {"a negative width", &texture, -4, false},
            {"ten strips", &texture, 10, true},
        };
        for (const auto &c : cases) {
            displaydevice()->clear(0xFF000000u, true);
            drawramp(c.texture, 100, 150, 0, c.width, 10, 0, 0, 4, 4, 255, 0);
            int lit = 40 * 30 - countcolour(90, 140, 40, 30, 0);
            if (c.drawn)
                EXPECT_GT(lit, 0) << c.what;
            else
                EXPECT_EQ(lit, 0) << c.what;
        }
    }
    frame.close();
}

// The shine adds grey g = clamp(256 - |16 s - 16 i|, 0, 255) to strip i, W strips spread over W
// pixels (strip i from x + i W / (W - 1)): over a black texture each pixel shows its strip's grey,
// 255 at the shine's own strip and 0 far from it.
TEST(OPENING, TheShineAddsItsGreyStripByStrip)
{
    HEADLESSFRAME frame;
    if (!frame.open(320, 240))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    {
        const std::vector<uint32_t> px(16, 0xFF000000u);
        SCHARTEX texture;
        texture.loadpixels(4, 4, px.data());
        texture.width = texture.height = 4;
        const int W = 10, x = 100, y = 150;
        for (int32_t shine : {5, 0, 9, -1000}) {
            displaydevice()->clear(0xFF000000u, true);
            drawramp(&texture, float(x), float(y), 0, W, 10, 0, 0, 4, 4, 255, shine);
            for (int p = 0; p < W; ++p) {
                const int strip = int((p + 0.5) * (W - 1) / W);
                const int g = std::clamp(256 - std::abs(16 * shine - 16 * strip), 0, 255);
                EXPECT_EQ(framepixel(x + p, y + 5) & 0xFFFFFF, uint32_t(g * 0x010101))
                    << "shine " << shine << ", pixel " << p << " of strip " << strip;
            }
        }
    }
    frame.close();
}

// One step from a chosen state: the spring above 176 base units pulls by an eighth of the
// distance (in tenths, truncated), then a speed below -7 gains 8, one from -7 to 7 stops and a
// larger one loses 8; a stop above 176 becomes -2. Below 176 gravity adds 8. The floor holds the
// logo at 303 once it would reach 304.
TEST(OPENING, SpringDampingGravityAndFloorAtTheirBounds)
{
    const struct {
        int16_t position, speed;
        int16_t newposition, newspeed;
    } cases[] = {
        {1760, -9, 1759, -1}, {1760, -8, 1760, 0}, {1760, -7, 1760, 0}, {1760, -6, 1760, 0},
        {1760, 0, 1760, 0},   {1760, 6, 1760, 0},  {1760, 7, 1760, 0},  {1760, 8, 1760, 0},
        {1760, 9, 1761, 1},   {1770, 1, 1768, -2}, {1769, 1, 1769, 0},  {1779, 10, 1777, -2}, {1779, 11, 1780, 1},
        {1759, 0, 1767, 8},   {1759, -20, 1747, -12}, {-1280, 4, -1268, 12},
        {3000, 202, 3039, 39}, {3000, 203, 3030, 40},
    };
    for (const auto &c : cases) {
        COPENING o(nullptr);
        o.position = c.position;
        o.speed = c.speed;
        EXPECT_EQ(o.step(), 1);
        EXPECT_EQ(o.position, c.newposition) << c.position << " " << c.speed;
        EXPECT_EQ(o.speed, c.newspeed) << c.position << " " << c.speed;
    }
}

// Before it lands the counter runs up to 256 and stays; it lands only at rest at 176 exactly.
TEST(OPENING, CounterStopsAt256AndLandingNeedsRestAt176)
{
    COPENING o(nullptr);
    o.position = 0;
    o.speed = 0;
    o.counter = 254;
    o.step();
    EXPECT_EQ(o.counter, 255);
    o.step();
    EXPECT_EQ(o.counter, 256);
    o.step();
    EXPECT_EQ(o.counter, 256);
    EXPECT_FALSE(o.landed());

    const struct {
        int16_t position, speed;
        bool lands;
    } cases[] = {{1760, 0, true}, {1769, 0, true}, {1760, 8, true}, {1760, 9, false}, {1770, 1, false}, {1759, -8, false}, {1752, 0, false}};
    for (const auto &c : cases) {
        COPENING p(nullptr);
        p.position = c.position;
        p.speed = c.speed;
        p.counter = 40;
        p.step();
        EXPECT_EQ(p.landed(), c.lands) << c.position << " " << c.speed;
        EXPECT_EQ(p.counter, c.lands ? 0 : 41) << c.position << " " << c.speed;
    }
}

namespace {

// A length in base units (of a 480-high screen) in pixels of the game area.
double basepx(double base) { return base * (screenrect.bottom - screenrect.top) / 480.0; }

// The name logo as the opening draws it stands w x g pixels centred on the game area's centre
// column and 96 base units below its centre row, and shows what the logo drawn alone as a shine
// ramp of that alpha and shine shows over the white area.
void expectnamelogo(COPENING &o, double w, double g, int alpha, int32_t shine, const std::string &what)
{
    const SRECT a = screenrect;
    const double cx = (a.left + a.right) / 2.0, cy = (a.top + a.bottom) / 2.0;
    const double left = cx - w / 2, top = cy + basepx(96.0) - g / 2;
    displaydevice()->clear(0xFF000000u, true);
    o.draw();
    const std::vector<uint32_t> drawn = framearea(int(left), int(top), int(w), int(g));
    const SCHARTEX *name = glyphcache.get(glyphcache.lookupresource(omra::ARTWORK_LOGO2, 0xFFFFFF));
    ASSERT_NE(name, nullptr);
    displaydevice()->clear(0xFF000000u, true);
    fillrect(0xFFFFFF, 255, a, 0.0f);
    drawramp(name, float(left), float(top), 0.0f, int32_t(w), int32_t(g), 0, 0, 288, 64, alpha, shine);
    EXPECT_EQ(drawn, framearea(int(left), int(top), int(w), int(g))) << what;
}

} // namespace

// Once its fade is over the name logo is drawn opaque (alpha 255 - f with f = 0): before landing
// from counter 120 on, where 479 - 4n has reached 0. It shows as the shine ramp drawn at alpha
// 255 over the white area, with the shine far beyond its strips.
TEST(OPENING, TheNameLogoIsOpaqueOnceItsFadeIsOver)
{
    HEADLESSFRAME frame;
    if (!frame.open(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    for (int n : {120, 130}) {
        COPENING o(nullptr);
        o.position = 0; // the falling logo stays above the name
        o.counter = int16_t(n);
        expectnamelogo(o, basepx(288.0), basepx(64.0), 255, 10000, std::to_string(n));
    }
    glyphcache.clear();
    frame.close();
}

// The name logo while it fades in before the landing and while it widens, flattens and fades out
// after it: f = max(479 - 4n, 0) before, 16n (255 from 16 on) after; 288 base units wide before,
// 288 (1 + n / 16) after; 64 + f / 8 high before, 64 - 4n after; alpha 255 - f; centred on the
// screen's centre column and 96 base units below its centre row; its shine at
// ((n - 56) x w x 8) / 288 - 32 for w in pixels. The falling logo stays clear of it.
TEST(OPENING, TheNameLogoFadesWidensAndFlattensByTheCounter)
{
    HEADLESSFRAME frame;
    if (!frame.open(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    const struct {
        bool landed;
        int n;
    } rows[] = {{false, 80}, {false, 100}, {true, 2}, {true, 4}, {true, 10}};
    for (const auto &r : rows) {
        const int f = r.landed ? 16 * r.n : std::max(479 - 4 * r.n, 0);
        const double w = basepx(r.landed ? 288.0 * (1.0 + r.n / 16.0) : 288.0);
        const double g = basepx(r.landed ? 64.0 - 4.0 * r.n : 64.0 + f / 8.0);
        const int32_t shine = int32_t((int64_t(r.n - 56) * int32_t(w) * 8) / 288 - 32);
        COPENING o(nullptr);
        o.counter = int16_t(r.n);
        if (r.landed) {
            o.childkind = COPENING::LANDED;
            o.position = 1760;
        } else {
            o.position = 0;
        }
        expectnamelogo(o, w, g, 255 - f, shine, (r.landed ? "landed, n " : "falling, n ") + std::to_string(r.n));
    }
    glyphcache.clear();
    frame.close();
}

// Before the landing the name logo starts to show at counter 57, the first step after 56 where
// its fade has begun (alpha 255 - (479 - 4n) = 4): a faint logo over the white area, as the ramp
// drawn alone at that alpha shows it.
TEST(OPENING, TheNameLogoStartsToShowAtCounter57)
{
    HEADLESSFRAME frame;
    if (!frame.open(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    COPENING o(nullptr);
    o.position = 0; // the falling logo stays above the name
    o.counter = 57;
    const double w = basepx(288.0), g = basepx(64.0 + 251 / 8.0);
    const int32_t shine = int32_t((int64_t(1) * int32_t(w) * 8) / 288 - 32);
    expectnamelogo(o, w, g, 4, shine, "57");
    const SRECT a = screenrect;
    const double cx = (a.left + a.right) / 2.0, cy = (a.top + a.bottom) / 2.0;
    displaydevice()->clear(0xFF000000u, true);
    o.draw();
    const std::vector<uint32_t> drawn = framearea(int(cx - w / 2), int(cy + basepx(96.0) - g / 2), int(w), int(g));
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
    glyphcache.clear();
    frame.close();
}

// The texels spread as evenly as the strips: strip i takes the texels from x0 + i (x1 - x0) / W
// to x0 + (i + 1) (x1 - x0) / W, so the ramp shows the texture stretched over its W strips of
// W / (W - 1) pixels each. Eight strips over a texture of 32 columns, each column its own red,
// with the shine far away (nothing added): pixel p shows column (p + 1/2) x 32 / (64 / 7).
TEST(OPENING, EachStripShowsItsOwnPartOfTheTexture)
{
    HEADLESSFRAME frame;
    if (!frame.open(320, 240))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    {
        std::vector<uint32_t> px;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 32; ++column)
                px.push_back(0xFF000000u | uint32_t(column * 8) << 16);
        SCHARTEX texture;
        texture.loadpixels(32, 4, px.data());
        texture.width = 32;
        texture.height = 4;
        const int W = 8, x = 100, y = 150;
        // The whole texture, and the texels 8 to 24 alone: the span starts at x0 and is x1 - x0 wide.
        for (const auto &[x0, x1] : {std::pair{0, 32}, std::pair{8, 24}}) {
            SCOPED_TRACE(testing::Message() << "texels " << x0 << " to " << x1);
            displaydevice()->clear(0xFF0000FFu, true);
            drawramp(&texture, float(x), float(y), 0, W, 4, float(x0), 0, float(x1), 4, 255, -1000);
            for (int p = 0; p < 9; ++p) {
                const int column = x0 + int((p + 0.5) * (x1 - x0) / (W * W / double(W - 1)));
                EXPECT_EQ(framepixel(x + p, y + 2) & 0xFFFFFF, uint32_t(column * 8) << 16) << "pixel " << p;
            }
            // Nothing beyond the last strip's right edge, W x W / (W - 1) pixels from the left.
            EXPECT_EQ(framepixel(x + 9, y + 2) & 0xFFFFFF, 0x0000FFu);
        }
    }
    frame.close();
}

// The falling logo: its top at T + H x position / 480 / 10, the ground 128 base units (at half
// scale) below the centre row; 128 base units square until the ground squashes it to
// t = ground - top high and m x m / t wide about the centre column. After the landing it grows
// about its own centre by 1 / (1 - 18 n / 960) and its right image turns by 2n degrees. Each
// state shows what the two images drawn alone into that rectangle (over the white area, after
// the name logo when that shows) show.
TEST(OPENING, TheFallingLogoSquashesAgainstTheGroundAndRushesOutAfterLanding)
{
    HEADLESSFRAME frame;
    if (!frame.open(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    const struct {
        bool landed;
        int n;
        int16_t position;
    } rows[] = {
        {false, 10, 0},    // high above the ground: its whole size
        {false, 10, -600}, // partly above the game area
        {false, 10, 1760}, // its bottom just on the ground
        {false, 20, 2400}, // half squashed: 64 high, 256 wide
        {true, 0, 1760},   // just landed: no growth, no turn
        {true, 10, 1760},  // growing and turning
    };
    const SRECT a = screenrect;
    const double H = a.bottom - a.top;
    const double cx = (a.left + a.right) / 2.0, cy = (a.top + a.bottom) / 2.0;
    for (const auto &r : rows) {
        COPENING o(nullptr);
        o.counter = int16_t(r.n);
        o.position = r.position;
        if (r.landed)
            o.childkind = COPENING::LANDED;
        displaydevice()->clear(0xFF000000u, true);
        o.draw();
        const std::vector<uint32_t> drawn = framearea(a.left, a.top, a.right - a.left, a.bottom - a.top);

        const SCHARTEX *logo = glyphcache.get(glyphcache.lookupresource(omra::ARTWORK_LOGO1, 0x00FF00));
        const SCHARTEX *name = glyphcache.get(glyphcache.lookupresource(omra::ARTWORK_LOGO2, 0xFFFFFF));
        ASSERT_NE(logo, nullptr);
        ASSERT_NE(name, nullptr);
        displaydevice()->clear(0xFF000000u, true);
        fillrect(0xFFFFFF, 255, a, 0.0f);
        if (r.landed) {
            const int f = r.n < 16 ? 16 * r.n : 255;
            const double w = basepx(288.0 * (1.0 + r.n / 16.0)), g = basepx(64.0 - 4.0 * std::min(r.n, 16));
            const int32_t shine = int32_t((int64_t(r.n - 56) * int32_t(w) * 8) / 288 - 32);
            drawramp(name, float(cx - w / 2), float(cy + basepx(96.0) - g / 2), 0.0f, int32_t(w), int32_t(g), 0, 0,
                     288, 64, 255 - f, shine);
        }
        const double top = a.top + H * r.position / 480.0 / 10.0;
        const double ground = cy + 128.0 * H / 960.0;
        const double m = basepx(128.0);
        const double t = std::min(m, ground - top);
        const double u = m * m / t / 2.0;
        double left = cx - u, right = cx + u, y0 = top, y1 = top + t, angle = 0;
        if (r.landed) {
            const double z = 1.0 / (1.0 - 18.0 * r.n / 960.0);
            const double mx = cx, my = (y0 + y1) / 2;
            left = mx - u * z;
            right = mx + u * z;
            y0 = my - t / 2 * z;
            y1 = my + t / 2 * z;
            angle = 2.0 * r.n;
        }
        const float w = float(right - left), h = float(y1 - y0);
        logo->drawrect(float(left), float(y0), 0.0f, w, h, 0, 0, 128, 128, 255, 0xFFFFFF, 2, 0, 0.0);
        logo->drawrect(float(left), float(y0), 0.0f, w, h, 128, 0, 256, 128, 255, 0xFFFFFF, 2, 0, angle);
        EXPECT_EQ(drawn, framearea(a.left, a.top, a.right - a.left, a.bottom - a.top))
            << (r.landed ? "landed, n " : "falling, n ") << r.n << ", position " << r.position;
    }
    glyphcache.clear();
    frame.close();
}
