/*
 * Draws small quads through a GLDEVICE and reads single pixels back to check coverage, colour
 * operations, blending, draw order and texture sampling. The fixture gives each test its own
 * device, with the render target selected and cleared to opaque black. A test then collects
 * vertices with quad(), hands them to draw() and compares what pixel() returns. Where no context
 * can be made, the tests are skipped rather than failed.
 */
#include "platform/gldevice.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include "tests/support/tempfolder.h"

using namespace omra;

namespace {

class GLDEVICETEST : public ::testing::Test {
protected:
    GLDEVICE device;
    void SetUp() override
    {
        // The skip leaves SetUp at once and keeps the test body from running, so no test touches a
        // device that was not created.
        if (!device.create(nullptr))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << device.lasterror();
        ASSERT_TRUE(device.maketargets(64));
        // The target is chosen first because clear() names none and works on the current one.
        device.settarget(TARGET_RENDER);
        device.clear(0xFF000000u, true);
    }
    // Alpha is masked off, so expected values are plain 0xRRGGBB. The read is checked without
    // stopping the test, and p starts at 0 so that it is never returned uninitialised.
    uint32_t pixel(int x, int y, int target = TARGET_RENDER)
    {
        uint32_t p = 0;
        EXPECT_TRUE(device.readpixels(target, x, y, 1, 1, &p));
        return p & 0xFFFFFFu;
    }
    // Appends to v rather than replacing it, so one vector can gather several quads. The edges lie
    // on pixel borders: right and bottom are the first column and row not covered.
    void quad(float l, float t, float r, float b, uint32_t colour, std::vector<GLVERTEX> &v, float ul = 0,
              float vt = 0, float ur = 1, float vb = 1)
    {
        // Each corner gets the same texture coordinates twice, once for each pair the vertex
        // holds.
        GLVERTEX a{l, t, 0, 1, colour, ul, vt, ul, vt}, c{r, t, 0, 1, colour, ur, vt, ur, vt},
            d{r, b, 0, 1, colour, ur, vb, ur, vb}, e{l, b, 0, 1, colour, ul, vb, ul, vb};
        // Two triangles sharing the diagonal from a to d, both wound the same way round.
        v.insert(v.end(), {a, c, d, d, e, a});
    }
};

} // namespace

TEST_F(GLDEVICETEST, FillsUntexturedRectangleExactly)
{
    std::vector<GLVERTEX> v;
    quad(10, 20, 14, 22, 0xFF336699u, v);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), GLTEXTURE(), COLOUROP_MODULATE, 0);
    // A pixel is filled when its centre lies inside: column 13 (13.5) is within 10 to 14, column
    // 14 (14.5) is not. The checks sit on both sides of the edges to catch a shift of one pixel.
    EXPECT_EQ(pixel(10, 20), 0x336699u);
    EXPECT_EQ(pixel(13, 21), 0x336699u);
    EXPECT_EQ(pixel(14, 21), 0u);
    EXPECT_EQ(pixel(13, 22), 0u);
    EXPECT_EQ(pixel(9, 20), 0u);
}

TEST_F(GLDEVICETEST, ColourOperationsTintAndAlpha)
{
    // All four texels are alike, so the result depends on the operation alone and not on where the
    // texture is sampled.
    uint32_t texel[4] = {0xFF808080u, 0xFF808080u, 0xFF808080u, 0xFF808080u};
    GLTEXTURE t = device.maketexture(2, 2, texel);
    ASSERT_NE(t.id, 0u);
    // Worked by channel: modulate gives FF * 80 / FF = 80; add gives 80 + 10 = 90 and stops at FF;
    // subtract takes the texel from the vertex colour, FF - 80 = 7F, and stops at 0. The tint's
    // alpha is its weight: 128 + 127 * 128 / 255 is about 192, or C0. A tint of 0 changes nothing.
    struct CASE {
        int op;
        uint32_t vertex, tint, expect;
    } cases[] = {
        {COLOUROP_TEXTURE, 0xFF0000FFu, 0, 0x808080u},
        {COLOUROP_VERTEX, 0xFF0000FFu, 0, 0x0000FFu},
        {COLOUROP_MODULATE, 0xFFFF0000u, 0, 0x800000u},
        {COLOUROP_ADD, 0xFF00FF10u, 0, 0x80FF90u},
        {COLOUROP_SUBTRACT, 0xFFFFFF00u, 0, 0x7F7F00u},
        {COLOUROP_TEXTURE, 0xFFFFFFFFu, 0x80FFFFFFu, 0xC0C0C0u}, // tint at 50 %
        {COLOUROP_VERTEX, 0x80FFFFFFu, 0, 0x808080u},          // alpha over black
    };
    for (const CASE &c : cases) {
        // Each case needs a fresh black ground, since the last one blends with what lies beneath.
        device.clear(0xFF000000u, true);
        std::vector<GLVERTEX> v;
        quad(0, 0, 4, 4, c.vertex, v);
        device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), t, c.op, c.tint);
        uint32_t p = pixel(1, 1);
        // Channels are compared one by one with a tolerance of 1, because rounding may differ
        // between drivers.
        for (int s = 0; s < 24; s += 8)
            EXPECT_NEAR(int((p >> s) & 255), int((c.expect >> s) & 255), 1) << "op " << c.op << " tint " << c.tint;
    }
    device.freetexture(t);
}

TEST_F(GLDEVICETEST, PointSamplingAndTransparentTexelsDropped)
{
    uint32_t texel[4] = {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0xFF0000FFu};
    GLTEXTURE t = device.maketexture(2, 2, texel);
    device.clear(0xFF102030u, true);
    std::vector<GLVERTEX> v;
    // Each texel covers 2 x 2 pixels. Pixel 9 has its centre at (9.5 - 8) / 4 = 0.375, still in
    // the first texel, where smooth filtering would mix in its neighbours.
    quad(8, 8, 12, 12, 0xFFFFFFFFu, v);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), t, COLOUROP_TEXTURE, 0);
    EXPECT_EQ(pixel(8, 8), 0xFF0000u);
    EXPECT_EQ(pixel(9, 9), 0xFF0000u);
    EXPECT_EQ(pixel(10, 8), 0x102030u); // alpha 0: background stays
    // The third texel appears at the lower left, so the array's rows run from top to bottom.
    EXPECT_EQ(pixel(8, 10), 0x00FF00u);
    EXPECT_EQ(pixel(11, 11), 0x0000FFu);
    device.freetexture(t);
}

TEST_F(GLDEVICETEST, AdditiveAndSubtractiveBlending)
{
    device.clear(0xFF404040u, true);
    std::vector<GLVERTEX> v;
    quad(0, 0, 2, 2, 0xFF202020u, v);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), GLTEXTURE(), COLOUROP_MODULATE, 0, BLEND_ADD);
    // 40 + 20 = 60 in each channel; the two subtractions below then leave 60 - 20 - 20 = 20.
    EXPECT_EQ(pixel(0, 0), 0x606060u);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), GLTEXTURE(), COLOUROP_MODULATE, 0, BLEND_SUBTRACT);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), GLTEXTURE(), COLOUROP_MODULATE, 0, BLEND_SUBTRACT);
    EXPECT_EQ(pixel(0, 0), 0x202020u);
}

TEST_F(GLDEVICETEST, DrawsKeepTheirOrderWhenSentTogether)
{
    std::vector<GLVERTEX> red, half, blue;
    // The quads overlap in steps: red covers columns 0 to 3, half 2 to 5 and blue 4 to 7.
    quad(0, 0, 4, 4, 0xFFFF0000u, red);
    quad(2, 0, 6, 4, 0x800000FFu, half);
    quad(4, 0, 8, 4, 0xFF0000FFu, blue);
    // Two alike draws, then one that blends its own way over the second, then one more like the
    // first two: each lands over what was drawn before it.
    device.draw(PRIM_TRIANGLES, red.data(), int(red.size()), GLTEXTURE(), COLOUROP_MODULATE, 0);
    device.draw(PRIM_TRIANGLES, blue.data(), int(blue.size()), GLTEXTURE(), COLOUROP_MODULATE, 0);
    device.draw(PRIM_TRIANGLES, half.data(), int(half.size()), GLTEXTURE(), COLOUROP_MODULATE, 0, BLEND_ADD);
    device.draw(PRIM_TRIANGLES, red.data(), int(red.size()), GLTEXTURE(), COLOUROP_MODULATE, 0);
    EXPECT_EQ(pixel(1, 1), 0xFF0000u);
    // Were the last red quad grouped with the first, ahead of the blending draw, added blue would
    // remain here.
    EXPECT_EQ(pixel(3, 1), 0xFF0000u) << "the last red quad covers the added blue";
    EXPECT_EQ(pixel(5, 1), 0x0000FFu) << "blue plus half blue stays at full blue";
    EXPECT_EQ(pixel(7, 1), 0x0000FFu);
    // A texture freed after a draw that uses it: the draw has landed before it goes.
    uint32_t texel = 0xFF00FF00u;
    GLTEXTURE t = device.maketexture(1, 1, &texel);
    ASSERT_NE(t.id, 0u);
    std::vector<GLVERTEX> green;
    quad(0, 8, 4, 12, 0xFFFFFFFFu, green);
    device.draw(PRIM_TRIANGLES, green.data(), int(green.size()), t, COLOUROP_TEXTURE, 0);
    device.freetexture(t);
    EXPECT_EQ(pixel(1, 9), 0x00FF00u);
    // A draw before a change of target lands on the target it was drawn to.
    device.draw(PRIM_TRIANGLES, red.data(), int(red.size()), GLTEXTURE(), COLOUROP_MODULATE, 0);
    device.settarget(TARGET_OFFSCREEN);
    device.clear(0xFF000000u, false);
    // Red here would mean the draw was held back until after the switch and the clear.
    EXPECT_EQ(pixel(1, 1, TARGET_OFFSCREEN), 0u);
    EXPECT_EQ(pixel(1, 1), 0xFF0000u);
}

TEST_F(GLDEVICETEST, RenderTextureIsOpaqueWhenSampled)
{
    // The clear colour has alpha 0. Texels like that are dropped from an ordinary texture, which
    // would leave the offscreen target black.
    device.clear(0x00112233u, true);
    // The target must change before the render texture is sampled, as OpenGL leaves reading a
    // texture while drawing into it undefined.
    device.settarget(TARGET_OFFSCREEN);
    device.clear(0xFF000000u, false);
    std::vector<GLVERTEX> v;
    quad(0, 0, 64, 64, 0xFFFFFFFFu, v);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), device.rendertexture(), COLOUROP_TEXTURE, 0);
    EXPECT_EQ(pixel(5, 5, TARGET_OFFSCREEN), 0x112233u);
}

TEST_F(GLDEVICETEST, ColourKeyedPngDrawnAtKnownPlace)
{
    namespace fs = std::filesystem;
    TEMPFOLDER temp;
    fs::path file = fs::path(temp.path()) / "key.png";
    // 3 x 2: magenta is the key (0x00FF00FF as 0x00BBGGRR).
    uint32_t px[6] = {0xFFFF00FFu, 0xFF00FF00u, 0xFFFF00FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFFFFFFu};
    ASSERT_TRUE(savepng(file.string(), 3, 2, px, false));
    SIMAGE image;
    ASSERT_TRUE(loadimage(file.string(), image));
    // Keyed pixels become 0, alpha included, and it is that alpha that makes the draw skip them.
    // This has to happen before the pixels are copied into the texture.
    applycolourkey(image, 0x00FF00FF);
    ASSERT_EQ(image.width, 3);
    EXPECT_EQ(image.pixels[0], 0u);
    EXPECT_EQ(image.pixels[1], 0xFF00FF00u);
    GLTEXTURE t = device.maketexture(image.width, image.height, image.pixels.data());
    device.clear(0xFF000040u, true);
    std::vector<GLVERTEX> v;
    // 3 x 2 pixels for 3 x 2 texels, so each texel lands on exactly one pixel and the background
    // shows at the two keyed places.
    quad(20, 30, 23, 32, 0xFFFFFFFFu, v);
    device.draw(PRIM_TRIANGLES, v.data(), int(v.size()), t, COLOUROP_TEXTURE, 0);
    EXPECT_EQ(pixel(20, 30), 0x000040u);
    EXPECT_EQ(pixel(21, 30), 0x00FF00u);
    EXPECT_EQ(pixel(22, 30), 0x000040u);
    EXPECT_EQ(pixel(20, 31), 0x0000FFu);
    EXPECT_EQ(pixel(21, 31), 0xFF0000u);
    EXPECT_EQ(pixel(22, 31), 0xFFFFFFu);
    device.freetexture(t);
    fs::remove(file);
}
