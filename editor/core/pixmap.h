#pragma once
// A plain 32-bit pixel buffer (0x00RRGGBB) and the raster operations the editor draws with:
// copy, OR, AND and XOR blits, stretched blits, rectangles and dotted lines. Everything is
// clipped to the target, so callers may draw partly or wholly outside it.
#include <cstdint>
#include <vector>

enum class ROP { COPY, OR, AND, XOR };

struct SPIXMAP {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    SPIXMAP() = default;
    SPIXMAP(int w, int h, uint32_t colour = 0) { create(w, h, colour); }
    void create(int w, int h, uint32_t colour = 0);
    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t get(int x, int y) const;
    void set(int x, int y, uint32_t colour, ROP op = ROP::COPY);

    // Copies the part (sx, sy, w, h) of src to (dx, dy), combining by op.
    void blit(int dx, int dy, const SPIXMAP &src, int sx, int sy, int w, int h, ROP op = ROP::COPY);
    void blit(int dx, int dy, const SPIXMAP &src, ROP op = ROP::COPY) { blit(dx, dy, src, 0, 0, src.width, src.height, op); }
    // Draws src scaled to dw x dh at (dx, dy) by nearest pixel.
    void stretch(int dx, int dy, int dw, int dh, const SPIXMAP &src, ROP op = ROP::COPY);
    void fillrect(int x, int y, int w, int h, uint32_t colour, ROP op = ROP::COPY);
    void outline(int x, int y, int w, int h, uint32_t colour, ROP op = ROP::COPY);
    // Lines of every other pixel, starting with the first.
    void dottedhline(int x1, int x2, int y, uint32_t colour, ROP op);
    void dottedvline(int x, int y1, int y2, uint32_t colour, ROP op);
};

struct SRECT {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const SRECT &) const = default;
};

// A window's picture as it was last shown. Each new picture gives the rectangle that differs
// from it (empty when nothing does, the whole picture when the size changed) and becomes the
// shown one, so a window redraws only that rectangle.
class SSHOWNPICTURE {
public:
    SRECT update(const SPIXMAP &p);
    const SPIXMAP &picture() const { return last; }

private:
    SPIXMAP last;
};

// An image drawn with an optional mask pair: with a second bitmap, the second is combined with
// OR and then the first with AND (a frame over what is there); otherwise the first is copied.
struct TILEIMG {
    SPIXMAP first;
    SPIXMAP second;
    void draw(SPIXMAP &target, int x, int y) const;
    // Scaled by 1 / zoom.
    void drawscaled(SPIXMAP &target, int x, int y, int zoom) const;
};

// The largest tile sheet file read: one holding a sheet of the largest side decoded (16384 x
// 16384) at 8 bytes a pixel, stored uncompressed, with room for its chunks and framing.
inline constexpr uint64_t MAXSHEETFILEBYTES = uint64_t(16384) * 16384 * 8 + (uint64_t(16) << 20);

// Decodes a PNG file (an OS path) into pixels; false when it cannot be read (missing, not a
// regular file, larger than MAXSHEETFILEBYTES or not a PNG).
bool decodepng(const char *path, SPIXMAP &out);
