/*
 * Chooses the tile of a terrain group that suits a cell's surroundings. stroke() corrects the
 * painted cell and then its eight neighbours; correctcell() finds the group and builds a mask of
 * the neighbours that join, and offsetfor() turns the mask into an offset from the base. The bases
 * and edgemode steer the result, and the map is both read and written on the way.
 */
#include "editor/core/autotile.h"

namespace {

int wrap(int v, int origin, int size)
{
    if (size <= 0) // nothing to wrap around
        return v;
    // Cells run from -origin to size - origin - 1. With origin 2 and size 10, x 8 becomes -2; for
    // x -3 the remainder is -1, raised to 9, giving 7.
    int r = (v + origin) % size;
    if (r < 0)
        r += size;
    return r - origin;
}

} // namespace

int CAUTOTILE::wrapeditx(const CMAP &map, int x) const
{
    return (edgemode & 3) == EDGE_HLOOP ? wrap(x, map.originx, map.width) : x;
}

int CAUTOTILE::wrapedity(const CMAP &map, int y) const
{
    return (edgemode & 12) == EDGE_VLOOP ? wrap(y, map.originy, map.height) : y;
}

int CAUTOTILE::groupof(int v) const
{
    // Where groups overlap, the first base in list order wins.
    for (int b : bases)
        if (b >= 0 && b - 13 <= v && v < b + 34)
            return b;
    return -1;
}

int CAUTOTILE::offsetfor(int mask)
{
    // A diagonal counts only when both sides next to it join. East and south alone (mask 5) give
    // -10; with south-east as well (mask 21) they give -13.
    int o = mask & 15;
    bool se = mask & 16, sw = mask & 32, ne = mask & 64, nw = mask & 128;
    switch (o) {
    case 0: return 3;
    case 1: return 29;
    case 2: return 31;
    case 3: return 30;
    case 4: return -2;
    case 5: return se ? -13 : -10;
    case 6: return sw ? -11 : -8;
    case 7: return se && sw ? -12 : se ? 21 : sw ? 20 : -9;
    case 8: return 22;
    case 9: return ne ? 11 : 14;
    case 10: return nw ? 13 : 16;
    case 11: return ne && nw ? 12 : ne ? 33 : nw ? 32 : 15;
    case 12: return 10;
    case 13: return se && ne ? -1 : se ? 8 : ne ? -4 : 2;
    case 14: return sw && nw ? 1 : sw ? 9 : nw ? -3 : 4;
    default: {
        static const int bydiag[16] = {6, 24, 23, 18, 27, 7, 25, 19, 26, 28, 5, 17, -6, -5, -7, 0};
        return bydiag[(mask >> 4) & 15];
    }
    }
}

void CAUTOTILE::correctcell(CMAP &map, int x, int y, int layer, uint16_t v) const
{
    int b = groupof(v);
    if (b < 0) {
        map.setcell(x, y, layer, v);
        return;
    }
    bool hcontinuous = (edgemode & 3) == 0;
    bool vcontinuous = (edgemode & 12) == 0;
    // Empty diagonals fail to join only when both axes are cut; an empty side joins only if its
    // own axis is continuous.
    bool diagonalempty = edgemode != (EDGE_HCUT | EDGE_VCUT);
    // Neighbours in mask bit order: E, W, S, N, SE, SW, NE, NW.
    static const int dx[8] = {1, -1, 0, 0, 1, -1, 1, -1};
    static const int dy[8] = {0, 0, 1, -1, 1, 1, -1, -1};
    int mask = 0;
    for (int i = 0; i < 8; ++i) {
        uint16_t n = map.getcell(wrapeditx(map, x + dx[i]), wrapedity(map, y + dy[i]), layer);
        bool joins;
        if (n == CMAP::EMPTY)
            joins = i < 2 ? hcontinuous : i < 4 ? vcontinuous : diagonalempty;
        else
            joins = b - 13 <= n && n < b + 34;
        if (joins)
            mask |= 1 << i;
    }
    map.setcell(x, y, layer, uint16_t(b + offsetfor(mask)));
}

std::array<SCELLPOS, 8> CAUTOTILE::strokeneighbours(const CMAP &map, int x, int y) const
{
    std::array<SCELLPOS, 8> out{};
    int i = 0;
    for (int j = -1; j <= 1; ++j)
        for (int k = -1; k <= 1; ++k)
            if (j || k)
                out[size_t(i++)] = {wrapeditx(map, x + k), wrapedity(map, y + j)};
    return out;
}

void CAUTOTILE::stroke(CMAP &map, int x, int y, int layer, uint16_t v) const
{
    // The painted cell goes first because the neighbours' masks read it.
    correctcell(map, x, y, layer, v);
    for (const SCELLPOS &p : strokeneighbours(map, x, y))
        correctcell(map, p.x, p.y, layer, map.getcell(p.x, p.y, layer));
}
