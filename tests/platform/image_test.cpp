#include "platform/font.h"
#include "platform/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <vector>
#include <zlib.h>
#include <filesystem>
#include <fstream>
#include "tests/support/hostilefiles.h"
#include "tests/support/limitedchild.h"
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

// A picture file larger than any picture of the allowed size, an endless device or a pipe is
// refused as a file that cannot be read: never taken whole, never waited on.
TEST(IMAGE, FilesLargerThanAPictureOrNotRegularAreRefused)
{
    TEMPFOLDER temp;
    for (HOSTILEFILE kind : HOSTILEFILES) {
        ASSERT_TRUE(makehostilefile("tiles.png", kind, "\x89PNG\r\n\x1a\n")) << hostilename(kind);
        EXPECT_EQ(tryhostilefile([] {
                      SIMAGE image;
                      return loadimage("tiles.png", image);
                  }),
                  0)
            << hostilename(kind);
    }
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

namespace {

void put16(std::vector<unsigned char> &b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<unsigned char> &b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
void put16be(std::vector<unsigned char> &b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void put32be(std::vector<unsigned char> &b, size_t at, uint32_t v)
{
    put16be(b, at, v >> 16);
    put16be(b, at + 2, v & 0xFFFF);
}

// A 70-byte bitmap: file header, 40-byte information header for the sides given, 16 bytes of pixels.
std::vector<unsigned char> bmpheader(int32_t width, int32_t height)
{
    std::vector<unsigned char> b(70, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, 70);
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    put16(b, 26, 1);
    put16(b, 28, 32);
    return b;
}

// A real 2x2 PNG whose header then claims the sides given (its checksum made right again).
std::vector<unsigned char> pngheader(uint32_t width, uint32_t height)
{
    TEMPFOLDER temp;
    uint32_t px[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    std::string file = temp.path() + "/p.png";
    EXPECT_TRUE(savepng(file, 2, 2, px, true));
    std::string bytes = readfile(file);
    std::vector<unsigned char> b(bytes.begin(), bytes.end());
    put32be(b, 16, width);
    put32be(b, 20, height);
    put32be(b, 29, uint32_t(crc32(0, b.data() + 12, 17))); // over "IHDR" and its 13 bytes
    return b;
}

// A real 8x8 JPEG whose frame header then claims the sides given.
std::vector<unsigned char> jpegheader(uint32_t width, uint32_t height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outsize = 0;
    jpeg_mem_dest(&info, &out, &outsize);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(8 * 3, 128);
    while (info.next_scanline < 8) {
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&info, r, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> b(out, out + outsize);
    jpeg_destroy_compress(&info);
    std::free(out);
    for (size_t i = 2; i + 9 < b.size(); i++)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            put16be(b, i + 5, height);
            put16be(b, i + 7, width);
            break;
        }
    return b;
}

} // namespace

// Pictures whose headers claim more pixels than a picture may have are refused from the header,
// before anything of that size is made: in a child with little address space left, decoding
// them would otherwise fail to allocate or die.
TEST(IMAGE, OversizedHeadersAreRefusedBeforeDecoding)
{
    struct CASE {
        const char *name;
        std::vector<unsigned char> file;
    };
    const CASE cases[] = {
        {"bitmap 32768 x 32768", bmpheader(32768, 32768)},
        {"bitmap 65535 x 65535", bmpheader(65535, 65535)},
        {"bitmap top-down 16384 x 16384", bmpheader(16384, -16384)},
        {"PNG 16384 x 16384", pngheader(16384, 16384)},
        {"PNG 65535 x 16", pngheader(65535, 16)},
        {"JPEG 16384 x 16384", jpegheader(16384, 16384)},
        {"JPEG 65535 x 65535", jpegheader(65535, 65535)},
    };
    // The forms themselves are sound: the same headers with small sides decode.
    SIMAGE small;
    EXPECT_TRUE(decodeimage(bmpheader(2, 2).data(), 70, small));
    EXPECT_TRUE(decodeimage(pngheader(2, 2).data(), pngheader(2, 2).size(), small));
    EXPECT_TRUE(decodeimage(jpegheader(8, 8).data(), jpegheader(8, 8).size(), small));
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runlimitedchild([&] {
                      SIMAGE image;
                      return decodeimage(c.file.data(), c.file.size(), image) ? 1 : 0;
                  }),
                  0)
            << "refused from its header (1: decoded, -1: the child died decoding it)";
    }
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
