/*
 * Turns PNG, JPEG or BMP bytes into one pixel layout and writes that layout back as PNG. loadimage
 * reads a file and hands its bytes to decodeimage, which picks a decoder from the leading bytes;
 * each decoder measures the header with sizeallowed before it allocates pixels. When decoding
 * returns false, the caller's image is left empty. The JPEG decoder and the PNG writer leave
 * library errors through setjmp and longjmp, so objects with destructors must be built before the
 * jump point.
 */
#include "platform/image.h"

#include <SDL.h>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

#include "platform/codec/textcodec.h"

namespace omra {

namespace {

// Pictures larger than this are refused rather than allocated: a side, and all the pixels (256 MiB
// decoded). Every format is measured from its header before anything of its size is made.
const int maxside = 16384;
// Both limits apply: 16384 x 4096 is exactly this many pixels and passes, while 16384 x 4097 is
// refused although each side is within maxside.
constexpr uint64_t maxpixels = uint64_t(8192) * 8192;
// Raising maxpixels without raising the file limit to match stops the build here.
static_assert(MAXIMAGEFILEBYTES > maxpixels * 8);

// The sides are tested before the product, so the multiplication stays at or below 2^28 and cannot
// wrap, whatever the header claims.
bool sizeallowed(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= uint64_t(maxside) && height <= uint64_t(maxside) &&
           width * height <= maxpixels;
}


uint32_t le16(const unsigned char *p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t le32(const unsigned char *p) { return le16(p) | (le16(p + 2) << 16); }

// The size a bitmap's header gives, before the bitmap loader makes a surface of it.
bool bmpsizeallowed(const unsigned char *data, size_t size)
{
    // The 14-byte file header and the smallest 12-byte information header make 26 bytes, which
    // also covers the last byte read below, at offset 25.
    if (size < 26)
        return false;
    uint32_t header = le32(data + 14);
    if (header == 12) // the oldest header: unsigned 16-bit sides
        return sizeallowed(le16(data + 18), le16(data + 20));
    if (header < 16)
        return false;
    // The sides are widened to 64 bits before the sign is dropped, because -2147483648 has no
    // positive 32-bit counterpart; it becomes 2147483648 and is refused as too large.
    int64_t w = int32_t(le32(data + 18)), h = int32_t(le32(data + 22));
    return sizeallowed(uint64_t(w < 0 ? -w : w), uint64_t(h < 0 ? -h : h)); // a negative height is top-down
}

bool decodepng(const unsigned char *data, size_t size, SIMAGE &image)
{
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size))
        return false;
    // From a successful begin until the finish call, img owns libpng's read state, so an early
    // return has to free it.
    if (!sizeallowed(img.width, img.height)) {
        png_image_free(&img);
        return false;
    }
    // Setting the format after the header is read makes libpng convert whatever the file holds,
    // such as palette, grey or 16-bit samples, to these four bytes.
    img.format = PNG_FORMAT_BGRA; // bytes B, G, R, A = 0xAARRGGBB on little-endian
    image.width = int(img.width);
    image.height = int(img.height);
    image.pixels.assign(size_t(img.width) * img.height, 0);
    if (!png_image_finish_read(&img, nullptr, image.pixels.data(), int(img.width) * 4, nullptr)) {
        png_image_free(&img);
        image = SIMAGE();
        return false;
    }
    return true;
}

// base has to stay the first member: libjpeg keeps only a pointer to it, and jpegfail casts that
// pointer back to the whole structure.
struct JPEGERROR {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's own handler ends the process, and a replacement must not return to the library, so
// this one jumps back into decodejpeg.
void jpegfail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JPEGERROR *>(info->err)->jump, 1);
}

// Warnings and traces are dropped, so data that libjpeg can recover from still decodes, without
// output on standard error.
void jpegquiet(j_common_ptr, int) {}

bool decodejpeg(const unsigned char *data, size_t size, SIMAGE &image)
{
    jpeg_decompress_struct info;
    JPEGERROR error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegfail;
    error.base.emit_message = jpegquiet;
    // Declared ahead of setjmp so that a jump out of libjpeg does not bypass its destructor.
    std::vector<unsigned char> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        image = SIMAGE();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    if (!sizeallowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Must come after jpeg_read_header, which sets the default, and before jpeg_start_decompress,
    // which fixes the conversion. Grey files come out as three components too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > unsigned(maxside) ||
        info.output_height > unsigned(maxside) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.width = int(info.output_width);
    image.height = int(info.output_height);
    image.pixels.assign(size_t(image.width) * image.height, 0);
    row.resize(size_t(image.width) * 3);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        unsigned y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        uint32_t *out = &image.pixels[size_t(y) * image.width];
        for (int x = 0; x < image.width; x++)
            out[x] = 0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool decodebmp(const unsigned char *data, size_t size, SIMAGE &image)
{
    // SDL takes the length as an int, so a size above INT32_MAX would not survive the cast below.
    if (!bmpsizeallowed(data, size) || size > size_t(INT32_MAX))
        return false;
    SDL_RWops *rw = SDL_RWFromConstMem(data, int(size));
    if (!rw)
        return false;
    // The 1 makes SDL close rw, even when loading fails.
    SDL_Surface *s = SDL_LoadBMP_RW(rw, 1);
    if (!s)
        return false;
    // Has to be read from the loaded surface, since the converted one always has an alpha mask.
    bool hasalpha = s->format->Amask != 0;
    SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!c)
        return false;
    bool ok = sizeallowed(uint64_t(std::max(c->w, 0)), uint64_t(std::max(c->h, 0)));
    if (ok) {
        image.width = c->w;
        image.height = c->h;
        image.pixels.resize(size_t(c->w) * c->h);
        SDL_LockSurface(c);
        // Copied row by row because a surface's pitch may be larger than width x 4.
        for (int y = 0; y < c->h; y++)
            std::memcpy(&image.pixels[size_t(y) * c->w], static_cast<unsigned char *>(c->pixels) + size_t(y) * c->pitch,
                        size_t(c->w) * 4);
        SDL_UnlockSurface(c);
        // A bitmap without an alpha channel is opaque.
        if (!hasalpha)
            for (uint32_t &p : image.pixels)
                p |= 0xFF000000u;
    }
    SDL_FreeSurface(c);
    return ok;
}

} // namespace

bool decodeimage(const unsigned char *data, size_t size, SIMAGE &image)
{
    image = SIMAGE();
    // Four bytes are enough for the two-byte JPEG and BMP marks; the longer PNG signature checks
    // its own length.
    if (!data || size < 4)
        return false;
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
        return decodepng(data, size, image);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return decodejpeg(data, size, image);
    if (data[0] == 'B' && data[1] == 'M')
        return decodebmp(data, size, image);
    return false;
}

bool loadimage(const std::string &path, SIMAGE &image)
{
    std::vector<unsigned char> data;
    image = SIMAGE();
    if (!readregular(path, MAXIMAGEFILEBYTES, data))
        return false;
    return decodeimage(data.data(), data.size(), image);
}

void applycolourkey(SIMAGE &image, int32_t colourkey)
{
    if (colourkey < 0)
        return;
    uint32_t k = uint32_t(colourkey);
    // Swaps red and blue and demands full alpha: key 0x00FF8000 looks for 0xFF0080FF. Key 0 is
    // opaque black, not "none", and partly transparent pixels never match.
    uint32_t match = 0xFF000000u | ((k & 0xFF) << 16) | (k & 0xFF00) | ((k >> 16) & 0xFF);
    for (uint32_t &p : image.pixels)
        if (p == match)
            p = 0;
}

bool savepng(const std::string &path, int width, int height, const uint32_t *pixels, bool opaque, bool fast)
{
    if (width <= 0 || height <= 0 || width > maxside || height > maxside || !pixels)
        return false;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for either creation failing; png_destroy_write_struct accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // The rows are pointed at before the jump point, so nothing changes after it.
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; y++)
        rows[size_t(y)] = reinterpret_cast<png_const_bytep>(pixels + size_t(y) * size_t(width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    if (fast) {
        // Frames written in bulk: a cheap filter and the fastest level; the pixels are the same.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The header goes out before the two transforms below, because png_set_filler depends on the
    // colour type and channel count that writing it establishes.
    png_write_info(png, info);
    // 0xAARRGGBB in memory is B, G, R, A; an opaque picture drops the fourth byte.
    png_set_bgr(png);
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), png_uint_32(height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show up only here and counts as
    // failure.
    return std::fclose(f) == 0;
}

} // namespace omra
