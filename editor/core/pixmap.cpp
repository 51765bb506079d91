/*
 * Draws into plain pixel buffers and finds what changed between two pictures. Drawing calls clip
 * to the target first and then pass each pixel through combine, which applies the raster operation
 * and clears the top byte. Masked images are built from two such calls, OR and then AND, whose
 * order matters. A decoded PNG has its alpha removed, so it holds the same kind of pixels as the
 * drawing calls leave.
 */
#include "editor/core/pixmap.h"

#include <png.h>

#include "platform/codec/textcodec.h"

#include <algorithm>
#include <cstring>

void SPIXMAP::create(int w, int h, uint32_t colour)
{
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(size_t(width) * size_t(height), colour);
}

// Compares row by row and widens one rectangle around all differences. If rows 2 to 4 differ
// somewhere within columns 3 to 9, the result is {3, 2, 7, 3}. An empty picture resets the stored
// one, so the next real picture is returned whole.
SRECT SSHOWNPICTURE::update(const SPIXMAP &p)
{
    if (p.empty()) {
        last = SPIXMAP();
        return SRECT();
    }
    if (p.width != last.width || p.height != last.height) {
        last = p;
        return SRECT{0, 0, p.width, p.height};
    }
    const size_t w = size_t(p.width);
    int top = -1, bottom = -1, left = p.width, right = -1;
    for (int y = 0; y < p.height; ++y) {
        const uint32_t *a = p.pixels.data() + size_t(y) * w, *b = last.pixels.data() + size_t(y) * w;
        if (std::memcmp(a, b, w * sizeof *a) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int l = 0, r = p.width - 1;
        // Neither scan needs a bound: memcmp has found the row different, so both stop at a
        // differing pixel.
        while (a[l] == b[l])
            ++l;
        while (a[r] == b[r])
            --r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (top < 0)
        return SRECT();
    // Rows outside top to bottom are already equal, so copying this band makes last the same as p.
    std::copy(p.pixels.begin() + ptrdiff_t(size_t(top) * w), p.pixels.begin() + ptrdiff_t(size_t(bottom + 1) * w),
              last.pixels.begin() + ptrdiff_t(size_t(top) * w));
    return SRECT{left, top, right - left + 1, bottom - top + 1};
}

uint32_t SPIXMAP::get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

namespace {

inline void combine(uint32_t &d, uint32_t s, ROP op)
{
    switch (op) {
    case ROP::COPY: d = s; break;
    case ROP::OR: d |= s; break;
    case ROP::AND: d &= s; break;
    case ROP::XOR: d ^= s; break;
    }
    // A source's top byte is dropped here, so it cannot make two equal colours look different in
    // the comparison in update.
    d &= 0xFFFFFF;
}

} // namespace

void SPIXMAP::set(int x, int y, uint32_t colour, ROP op)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    combine(pixels[size_t(y) * size_t(width) + size_t(x)], colour, op);
}

void SPIXMAP::blit(int dx, int dy, const SPIXMAP &src, int sx, int sy, int w, int h, ROP op)
{
    // Clip against the source, then against the target.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    // Cutting off the start moves the target by the same amount: sy = -3, dy = 10, h = 8 becomes
    // sy = 0, dy = 13, h = 5. The sizes are limited afterwards because they depend on the moved
    // offsets.
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min(w, src.width - sx);
    h = std::min(h, src.height - sy);
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    w = std::min(w, width - dx);
    h = std::min(h, height - dy);
    for (int y = 0; y < h; ++y) {
        const uint32_t *s = &src.pixels[size_t(sy + y) * size_t(src.width) + size_t(sx)];
        uint32_t *d = &pixels[size_t(dy + y) * size_t(width) + size_t(dx)];
        for (int x = 0; x < w; ++x)
            combine(d[x], s[x], op);
    }
}

void SPIXMAP::stretch(int dx, int dy, int dw, int dh, const SPIXMAP &src, ROP op)
{
    if (dw <= 0 || dh <= 0 || src.empty())
        return;
    // Starts at the first visible row instead of moving dy, so a partly hidden image keeps its
    // scale.
    for (int y = std::max(0, -dy); y < dh && dy + y < height; ++y) {
        // Picks the source row by proportion: y = 5 with 32 source rows drawn onto 16 gives 5 * 32
        // / 16 = 10. The product is 64-bit so that large sizes cannot overflow it.
        int syy = int(int64_t(y) * src.height / dh);
        for (int x = std::max(0, -dx); x < dw && dx + x < width; ++x) {
            int sxx = int(int64_t(x) * src.width / dw);
            combine(pixels[size_t(dy + y) * size_t(width) + size_t(dx + x)],
                    src.pixels[size_t(syy) * size_t(src.width) + size_t(sxx)], op);
        }
    }
}

void SPIXMAP::fillrect(int x, int y, int w, int h, uint32_t colour, ROP op)
{
    int x1 = std::max(0, x), y1 = std::max(0, y);
    int x2 = std::min(width, x + w), y2 = std::min(height, y + h);
    for (int yy = y1; yy < y2; ++yy)
        for (int xx = x1; xx < x2; ++xx)
            combine(pixels[size_t(yy) * size_t(width) + size_t(xx)], colour, op);
}

void SPIXMAP::outline(int x, int y, int w, int h, uint32_t colour, ROP op)
{
    if (w <= 0 || h <= 0)
        return;
    fillrect(x, y, w, 1, colour, op);
    if (h > 1)
        fillrect(x, y + h - 1, w, 1, colour, op);
    // The sides leave out the corner rows, and the size tests stop thin shapes from drawing a line
    // twice. Each pixel is combined once; under XOR a second time would undo the first.
    if (h > 2) {
        fillrect(x, y + 1, 1, h - 2, colour, op);
        if (w > 1)
            fillrect(x + w - 1, y + 1, 1, h - 2, colour, op);
    }
}

void SPIXMAP::dottedhline(int x1, int x2, int y, uint32_t colour, ROP op)
{
    // Clipping keeps the dots in phase with x1: from -3 the dots are -3, -1, 1, so drawing starts
    // at 0 + (3 & 1) = 1.
    for (int x = std::max(x1, 0) + ((std::max(x1, 0) - x1) & 1); x < std::min(x2, width); x += 2)
        set(x, y, colour, op);
}

void SPIXMAP::dottedvline(int x, int y1, int y2, uint32_t colour, ROP op)
{
    for (int y = std::max(y1, 0) + ((std::max(y1, 0) - y1) & 1); y < std::min(y2, height); y += 2)
        set(x, y, colour, op);
}

void TILEIMG::draw(SPIXMAP &target, int x, int y) const
{
    if (!second.empty()) {
        // Where second is white and first holds a colour, OR gives white and AND leaves that
        // colour. Where second is black and first is white, the target shows through.
        target.blit(x, y, second, ROP::OR);
        target.blit(x, y, first, ROP::AND);
    } else {
        target.blit(x, y, first, ROP::COPY);
    }
}

void TILEIMG::drawscaled(SPIXMAP &target, int x, int y, int zoom) const
{
    if (zoom <= 1) {
        draw(target, x, y);
        return;
    }
    // At least one pixel remains, since stretch draws nothing at size 0.
    int w = std::max(1, first.width / zoom), h = std::max(1, first.height / zoom);
    if (!second.empty()) {
        target.stretch(x, y, w, h, second, ROP::OR);
        target.stretch(x, y, w, h, first, ROP::AND);
    } else {
        target.stretch(x, y, w, h, first, ROP::COPY);
    }
}

bool decodepng(const char *path, SPIXMAP &out)
{
    // Read by the shared reader: only a regular file, only of a size a sheet may have.
    std::vector<unsigned char> bytes;
    if (!path || !omra::readregular(path, MAXSHEETFILEBYTES, bytes))
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_BGRA; // little-endian 0xAARRGGBB words
    // Checked before the buffer is allocated, because a small file can declare a huge picture.
    if (image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    SPIXMAP p(int(image.width), int(image.height));
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Only the alpha byte goes; a transparent pixel keeps its stored colour and becomes opaque.
    for (uint32_t &px : p.pixels)
        px &= 0xFFFFFF;
    // Assigned last, so out is untouched on failure.
    out = std::move(p);
    return true;
}
