// The vertices of a scene layer: tile grids, the tunnel of tile rings, flying and drifting
// tiles, and speed lines. Built apart from the drawing, so the geometry can be checked.
#include "runtime/host/scenelayerdraw.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"
#include "runtime/host/drawing.h"
#include "runtime/host/screengeometry.h"

namespace {

// The scatter value of element n: a fixed pseudo-random number from 0 to 2,000,000.
int32_t scatter(int32_t n) { return cosscaled(double(n)); }

// a mod b for the scatter values, 0 for a divisor that is 0 or less (the layer gives no range).
int32_t scattermod(int32_t a, int32_t b) { return b > 0 ? a % b : 0; }

} // namespace

int16_t CLAYERSHAPE::tileat(int32_t index) const
{
    // The index is cut to 16 bits before the range check: 40000 becomes -25536 and gives tile 0,
    // while 65537 becomes 1.
    int16_t i = int16_t(index);
    return i >= 0 && i < tiles.count() ? tiles[i] : 0;
}

void CLAYERSHAPE::addtile(SVERTEXLIST &list, int16_t v, float left, float top, float right, float bottom, int texw,
                       int texh) const
{
    // At least one tile per row keeps the divisions below valid. With 8 per row and 32 x 32 tiles,
    // tile 13 is column 5 of row 1, so its source starts at (160, 32).
    const int32_t tw = tilewidth(), th = tileheight(), perrow = std::max<int32_t>(tilesperrow(), 1);
    float u = float((v % perrow) * tw), w = float((v / perrow) * th);
    list.addquad(left, top, right, bottom, 0, 255, 0xFFFFFF, u, w, u + float(tw), w + float(th), 0, texw, texh);
}

void CLAYERSHAPE::gridvertices(int32_t x, int32_t y, SVERTEXLIST &list, int texw, int texh) const
{
    const int32_t tw = tilewidth(), th = tileheight();
    if (tw <= 0 || th <= 0 || tilesperrow() <= 0 || grid.layers == 0 || grid.width == 0 || grid.height == 0)
        return;
    const SRECT &a = screenrect;
    const int32_t cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    const int32_t nc = ceildiv(a.width(), tw), nr = ceildiv(a.height(), th);
    // A grid narrower than the area is centred; the view moves it by parallax quarters.
    const int32_t ox = ((cx + x) * parallax(0)) / 4 - (a.right - tw * grid.width - a.left) / 2 - scrollx / 16;
    const int32_t oy = ((cy + y) * parallax(1)) / 4 - (a.bottom - th * grid.height - a.top) / 2 - scrolly / 16;
    // Brings a cell coordinate into the grid, keeping it relative to the origin. With origin 0 and
    // size 10, cell 12 becomes 2 when bit 0 wraps and 9 when bit 1 holds the border cell; without
    // either it stays 12. Bit 0 wins if both are set.
    auto edge = [](int32_t m, int mode, int32_t origin, int32_t size) -> int32_t {
        if (mode & 1)
            return posmod(origin + m, size) - origin;
        if (mode & 2)
            return origin + m < 0 ? -origin : origin + m >= size ? size - origin - 1 : m;
        return m;
    };
    const int frame = phase / 256;
    for (int32_t r = -1; r <= nr; ++r)
        for (int32_t c = -1; c <= nc; ++c) {
            // Rounding up here pairs with posmod(-ox, tw) in the position below; change both
            // together. With ox = 40 and tw = 32, c = 0 takes column 2 at pixel 24, and c = -1
            // fills the gap to its left with column 1 at -8.
            int32_t mx = edge(c + ceildiv(ox, tw), edgemode(0), grid.originx, grid.width);
            int32_t my = edge(r + ceildiv(oy, th), edgemode(1), grid.originy, grid.height);
            // Only cells that read as 0 or more are tiles.
            int16_t v = int16_t(grid.getcell(mx, my, frame));
            if (v < 0)
                continue;
            float left = float(a.left + c * tw + posmod(-ox, tw)), top = float(a.top + r * th + posmod(-oy, th));
            addtile(list, v, left, top, left + float(tw), top + float(th), texw, texh);
        }
}

void CLAYERSHAPE::tunnelvertices(SVERTEXLIST &list, int texw, int texh) const
{
    const int32_t tw = tilewidth(), th = tileheight();
    const int32_t frames = btfc.get8(CBTFLOAD_C::FRAMES), count = btfc.get16(CBTFLOAD_C::VALUEB);
    const int32_t gw = btfc.getu8(CBTFLOAD_C::COLUMNS), gh = btfc.getu8(CBTFLOAD_C::ROWS);
    const double factor = btfc.getreal(CBTFLOAD_C::REAL);
    // A grid of no columns or rows has no tiles to take, and a tile wider than its image none to
    // show.
    if (frames == 0 || tw <= 0 || th <= 0 || gw == 0 || gh == 0 || tilesperrow() <= 0)
        return;
    const SRECT &a = screenrect;
    const int32_t hw = a.width() / 2, hh = a.height() / 2;
    const int32_t cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    const int32_t nc = ceildiv(a.width(), tw), nr = ceildiv(a.height(), th);
    const int32_t frame = phase / 256;
    // Whole frames follow one another in the tile list: frame 2, row 1, column 3 of a 20 x 16 grid
    // is entry (2 * 16 + 1) * 20 + 3 = 663.
    auto tile = [&](int32_t row, int32_t column) { return tileat((frame * gh + row) * gw + column); };
    for (int32_t j = 0; j < count; ++j) {
        // Every ring but the first slides from one scale to the next as the scroll runs round.
        double e = count - 1 - j + (j > 0 ? scrollx / 512.0 : 0.0);
        // With four rings the exponents are 3, 2, 1, 0 at scroll 0 and 3, 2.5, 1.5, 0.5 at 256.
        // Near 512 each sliding ring reaches the place where the one before it started, so the
        // wrap to 0 shows no jump.
        double s = std::pow(factor, e);
        for (int32_t c = -1; c <= nc; ++c) {
            // A tile's right edge uses the same expression as the next tile's left edge, so
            // truncation opens no gaps. Column -1 fills the left corners, which is why the side
            // rows below start at 0.
            float left = float(cx + int32_t((c * tw - hw) * s)), right = float(cx + int32_t(((c + 1) * tw - hw) * s));
            float top = float(cy - int32_t((th + hh) * s)), bottom = float(cy - int32_t(hh * s));
            addtile(list, tile(posmod(-1, gh), posmod(c, gw)), left, top, right, bottom, texw, texh);
            // The bottom row mirrors the top one and takes grid row 15, whatever the rows shown.
            addtile(list, tile(posmod(15, gh), posmod(c, gw)), left, float(a.top + a.bottom) - bottom, right,
                    float(a.top + a.bottom) - top, texw, texh);
        }
        for (int32_t r = 0; r <= nr; ++r) {
            float left = float(cx - int32_t((tw + hw) * s)), right = float(cx - int32_t(hw * s));
            float top = float(cy + int32_t((r * th - hh) * s)), bottom = float(cy + int32_t(((r + 1) * th - hh) * s));
            addtile(list, tile(posmod(r, gh), posmod(-1, gw)), left, top, right, bottom, texw, texh);
            addtile(list, tile(posmod(r, gh), posmod(20, gw)), float(a.left + a.right) - right, top,
                    float(a.left + a.right) - left, bottom, texw, texh);
        }
    }
}

// No state is kept per tile: each property is recomputed from the element number, and adding a
// different multiple of the count gives each one its own scatter values. Movement comes only from
// the scroll and the phase.
void CLAYERSHAPE::tilesvertices(SVERTEXLIST &list, int texw, int texh) const
{
    const int32_t tw = tilewidth(), th = tileheight();
    const int32_t frames = btfc.get8(CBTFLOAD_C::FRAMES), count = btfc.get16(CBTFLOAD_C::VALUEC);
    const int32_t gw = btfc.getu8(CBTFLOAD_C::COLUMNS);
    if (frames == 0 || tw <= 0 || th <= 0 || gw == 0 || tilesperrow() <= 0)
        return;
    const SRECT &a = screenrect;
    const int32_t W = a.width(), H = a.height(), hw = W / 2, hh = H / 2;
    // The tile of element i: its own frame offset and column of the grid.
    auto tile = [&](int32_t i) {
        // With 4 frames the cycle is 1024 steps: an offset of 900 and a phase of 200 give 1100,
        // wrapped to 76, so frame 0.
        int32_t f = posmod(scattermod(scatter(i + 3 * count), frames * 256) + phase, frames * 256) / 256;
        int32_t k = scattermod(scatter(i + 2 * count), gw);
        // Here the frames of one tile lie side by side, unlike the tunnel's whole frames: k = 3 of
        // 4 frames with f = 2 is entry 14.
        return tileat(k * frames + f);
    };
    if (kind() == FLYING) {
        const double factor = btfc.getreal(CBTFLOAD_C::REAL);
        const int32_t range = btfc.get32(CBTFLOAD_C::VALUEE), base = btfc.get32(CBTFLOAD_C::VALUEF);
        const int32_t m = std::max<int32_t>(std::min(W, H) / 2, 1);
        for (int32_t i = 0; i < count; ++i) {
            double d = std::fmod(scatter(i) % 600 + scrollx / 16.0, 600);
            double angle = std::fmod(scatter(count + i) % 360 + scrolly / 16.0, 360) * M_PI / 180;
            // Depth d stays below 600, so the divisor cannot reach 0. z is 20 at d = 0, 40 at 310
            // and nears 620 at the end, which makes tiles grow and rush outwards.
            double z = 20 / (1 - d / 620);
            int32_t sw = int32_t(tw * z * factor / m), sh = int32_t(th * z * factor / m);
            if (sw == 0 || sh == 0)
                continue;
            // The square root spreads evenly drawn values evenly over the area instead of crowding
            // them at the centre. A sum of 100 gives 80, and z = 40 makes it a radius of 50.
            double rho = std::sqrt(double(scattermod(scatter(i + 4 * count), range) + base) * 64) * z / 64;
            float left = float(a.left + hw + int32_t(std::cos(angle) * rho) - sw / 2);
            float top = float(a.top + hh + int32_t(std::sin(angle) * rho) - sh / 2);
            addtile(list, tile(i), left, top, left + float(sw), top + float(sh), texw, texh);
        }
        return;
    }
    // Drifting: the field of tiles wraps round the area, each tile drawn four times.
    const int32_t spreadx = btfc.get32(CBTFLOAD_C::VALUED), spready = btfc.get32(CBTFLOAD_C::VALUEE);
    if (W <= 0 || H <= 0)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // Positions are in sixteenths of a pixel: a scatter value of 2,000,000 in an area 640 wide
        // leaves 3200, which is pixel 200.
        double px = ((int64_t(scatter(i)) + scrollx) % (16 * W)) / 16.0;
        double py = ((int64_t(scatter(count + i)) + scrolly) % (16 * H)) / 16.0;
        int32_t q1 = scatter(i + 4 * count) % 100, q2 = scatter(i + 5 * count) % 100;
        // The scale multiplies the whole position, so tiles with a larger one also drift faster.
        // With q1 = 40 and spreadx = 50 it is 1.2; spready then stretches x further when positive,
        // or y when negative.
        double s = 1 + q1 * spreadx / 10000.0;
        double xf = spready > 0 ? s * (1 + q2 * spready / 10000.0) : s;
        double yf = spready < 0 ? s * (1 - q2 * spready / 10000.0) : s;
        // Copies one area width to the left and one height up enter the area as the tile itself
        // leaves, so the wrap leaves no hole.
        for (int ab = 0; ab < 4; ++ab) {
            int ax = ab >> 1, by = ab & 1;
            float left = float(a.left + int32_t(std::floor((px - ax * W) * xf)));
            float top = float(a.top + int32_t(std::floor((py - by * H) * yf)));
            addtile(list, tile(i), left, top, left + float(tw), top + float(th), texw, texh);
        }
    }
}

void CLAYERSHAPE::speedlinevertices(SVERTEXLIST &list) const
{
    const int32_t count = btfc.get16(CBTFLOAD_C::VALUEB), edges = btfc.get32(CBTFLOAD_C::VALUED);
    const double factor = btfc.getreal(CBTFLOAD_C::REAL);
    const uint32_t colour = btfc.getu32(CBTFLOAD_C::COLOURKEY) & 0xFFFFFF;
    const SRECT &a = screenrect;
    const double hw = a.width() / 2, hh = a.height() / 2;
    const double cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    // Scale and opacity both depend on scrollx + 32 * k, so when the scroll wraps at 32 each shape
    // continues where the next one began. The extra 31 keeps the last shape visible: with four
    // shapes n is 159, and the final step, 127, still has opacity 51.
    const int32_t n = 32 * count + 31;
    auto line = [&](double x0, double y0, double x1, double y1, uint32_t argb) {
        if (!list.room(2))
            return;
        list.addvertex(float(x0), float(y0), 0, argb, 0, 0);
        list.addvertex(float(x1), float(y1), 0, argb, 0, 0);
    };
    for (int32_t k = 0; k < count; ++k) {
        double s = std::pow(factor, scrollx / 32.0 + k);
        uint32_t argb = makeargb((n - (scrollx + 32 * k)) * 255 / n, colour);
        double l = cx - hw * s, r = cx + hw * s, t = cy - hh * s, b = cy + hh * s;
        // Without edge bits the shape is a closed rectangle; with them, each bit adds one line
        // across the whole area, so 3 gives only the left and right lines.
        if (edges == 0) {
            line(l, t, r, t, argb);
            line(r, t, r, b, argb);
            line(r, b, l, b, argb);
            line(l, b, l, t, argb);
            continue;
        }
        if (edges & 1)
            line(l, a.top, l, a.bottom, argb);
        if (edges & 2)
            line(r, a.top, r, a.bottom, argb);
        if (edges & 4)
            line(a.left, t, a.right, t, argb);
        if (edges & 8)
            line(a.left, b, a.right, b, argb);
    }
}

// Appends to the list without clearing it. The view position matters only to the two grid kinds; a
// kind not listed adds nothing.
void CLAYERSHAPE::vertices(int32_t x, int32_t y, SVERTEXLIST &list, int texw, int texh) const
{
    switch (kind()) {
    case GRID:
    case MAPGRID:
        gridvertices(x, y, list, texw, texh);
        break;
    case TUNNEL:
        tunnelvertices(list, texw, texh);
        break;
    case FLYING:
    case DRIFTING:
        tilesvertices(list, texw, texh);
        break;
    case SPEEDLINES:
        speedlinevertices(list);
        break;
    default:
        break;
    }
}
