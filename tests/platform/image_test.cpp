#include "platform/font.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/support/tempfolder.h"

using namespace omra;

TEST(IMAGE, ColourKeyMatchesOnlyExactOpaquePixels)
{
    SIMAGE image;
    image.width = 4;
    image.height = 1;
    // key 0x00BBGGRR = 0x00030201 is ARGB 0xFF010203.
    image.pixels = {0xFF010203u, 0xFF010204u, 0x80010203u, 0xFF010203u};
    applycolourkey(image, 0x00030201);
    EXPECT_EQ(image.pixels[0], 0u);
    EXPECT_EQ(image.pixels[1], 0xFF010204u);
    EXPECT_EQ(image.pixels[2], 0x80010203u);
    EXPECT_EQ(image.pixels[3], 0u);
    SIMAGE keep = image;
    applycolourkey(image, -1);
    EXPECT_EQ(image.pixels, keep.pixels);
}

TEST(IMAGE, RejectsMissingAndBrokenFiles)
{
    namespace fs = std::filesystem;
    SIMAGE image;
    EXPECT_FALSE(loadimage("/nonexistent/omra.png", image));
    const unsigned char junk[] = "\x89PNG\r\n\x1a\nbroken data";
    EXPECT_FALSE(decodeimage(junk, sizeof junk, image));
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 1, 2};
    EXPECT_FALSE(decodeimage(jpeg, sizeof jpeg, image));
    const unsigned char bmp[] = "BM\x10\0\0\0";
    EXPECT_FALSE(decodeimage(bmp, sizeof bmp, image));
    EXPECT_EQ(image.width, 0);
}

TEST(IMAGE, PngRoundTrip)
{
    namespace fs = std::filesystem;
    TEMPFOLDER temp;
    fs::path file = fs::path(temp.path()) / "rt.png";
    uint32_t px[4] = {0xFF102030u, 0x80405060u, 0x00000000u, 0xFFFFFFFFu};
    ASSERT_TRUE(savepng(file.string(), 2, 2, px, false));
    SIMAGE image;
    ASSERT_TRUE(loadimage(file.string(), image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels[0], px[0]);
    EXPECT_EQ(image.pixels[3], px[3]);
}

TEST(FONT, GlyphOutlinesOfIpaGothic)
{
    if (fontfile("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e").empty())
        GTEST_SKIP() << "no font found by fontconfig";
    SGLYPHOUTLINE a, wide, space;
    ASSERT_TRUE(glyphoutline("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 'A', 8, 16, 0, a));
    EXPECT_EQ(a.advance, 8);
    EXPECT_EQ(a.textheight, 16);
    EXPECT_GT(a.boxwidth, 0);
    EXPECT_LE(a.boxwidth, 8);
    EXPECT_EQ(a.bits.size(), size_t(4 * a.boxheight));
    ASSERT_TRUE(glyphoutline("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", 0x3042, 8, 16, 0, wide));
    EXPECT_EQ(wide.advance, 16);
    ASSERT_TRUE(glyphoutline("\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", ' ', 8, 16, 0, space));
    EXPECT_EQ(space.boxwidth, 0);
    EXPECT_TRUE(space.bits.empty());
    EXPECT_EQ(space.advance, 8);
}

// Frames written in bulk use the fast setting: every way of writing gives back the same pixels,
// and an opaque picture is stored without its alpha channel (colour type 2, not 6).
TEST(IMAGE, PngWritingKeepsPixelsFastOrNot)
{
    namespace fs = std::filesystem;
    TEMPFOLDER temp;
    const int w = 5, h = 3;
    std::vector<uint32_t> px;
    for (int i = 0; i < w * h; i++)
        px.push_back(uint32_t(i * 0x11) << 24 | uint32_t(i * 0x0A0B0C + 0x010203));
    for (bool opaque : {false, true})
        for (bool fast : {false, true}) {
            fs::path file = fs::path(temp.path()) / (std::to_string(opaque) + std::to_string(fast) + ".png");
            ASSERT_TRUE(savepng(file.string(), w, h, px.data(), opaque, fast));
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_GT(bytes.size(), 26u);
            EXPECT_EQ(int(bytes[25]), opaque ? 2 : 6) << file;
            SIMAGE image;
            ASSERT_TRUE(loadimage(file.string(), image));
            ASSERT_EQ(image.width, w);
            ASSERT_EQ(image.height, h);
            for (size_t i = 0; i < px.size(); i++)
                EXPECT_EQ(image.pixels[i], opaque ? (px[i] | 0xFF000000u) : px[i]) << file << " pixel " << i;
        }
}
