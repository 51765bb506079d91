// The editing operations on the grid: rectangles, layer fills, clipboard copies.
#include "core/map/cmap.h"

#include <algorithm>
#include <cstddef>
#include <utility>

// Sorts the corners, then clips them to the grid; right() and bottom() lie one past the last cell,
// hence the - 1. A rectangle wholly outside comes back reversed: with columns 0 to 9, x 12 to 15
// becomes 12 to 9, which copyrect() and fillrect() treat as empty.
void CMAP::normrect(int &x1, int &y1, int &x2, int &y2) const
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    x1 = std::max(x1, int(left()));
    x2 = std::min(x2, right() - 1);
    y1 = std::max(y1, int(top()));
    y2 = std::min(y2, bottom() - 1);
}

// With reflayer equal to layer and refvalue equal to from, the second test adds nothing and this
// is a plain recolouring of the layer.
void CMAP::replacewhere(uint16_t from, uint16_t to, int layer, uint16_t refvalue, int reflayer)
{
    if (layer < 0 || layer >= layers)
        return;
    for (int y = top(); y < bottom(); ++y)
        for (int x = left(); x < right(); ++x)
            if (getcell(x, y, layer) == from && getcell(x, y, reflayer) == refvalue)
                setcell(x, y, layer, to);
}

void CMAP::filllayer(int layer, uint16_t value)
{
    if (layer < 0 || layer >= layers)
        return;
    // Layers lie one after another in cells, n cells each, so layer 2 starts at 2 * n.
    size_t n = size_t(width) * size_t(height);
    std::fill_n(cells.begin() + std::ptrdiff_t(n * size_t(layer)), n, value);
}

void CMAP::clear()
{
    CMAP_C::operator=(CMAP_C());
    cells.clear();
    cells.shrink_to_fit();
}

void CMAP::copyrect(int x1, int y1, int x2, int y2, int layer, CMAP &target) const
{
    normrect(x1, y1, x2, y2);
    int w = std::max(0, x2 - x1 + 1);
    int h = std::max(0, y2 - y1 + 1);
    CMAP result(w, h, 1, EMPTY);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            result.setcell(x, y, 0, getcell(x1 + x, y1 + y, layer));
    // All cells are read into result before target changes, so target may be this very map.
    target.copy(result);
}

void CMAP::paste(int x, int y, int layer, const CMAP &source)
{
    // Adding source.left() and source.top() cancels the source's own origin: its top-left cell
    // lands on (x, y).
    for (int j = 0; j < source.height; ++j)
        for (int i = 0; i < source.width; ++i)
            setcell(x + i, y + j, layer, source.getcell(source.left() + i, source.top() + j, 0));
}

void CMAP::fillrect(int x1, int y1, int x2, int y2, int layer, uint16_t value)
{
    normrect(x1, y1, x2, y2);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            setcell(x, y, layer, value);
}
