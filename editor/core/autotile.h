#pragma once
// Boundary correction of autotiles: a terrain group is 47 tiles around a base B (B - 13 to
// B + 33); a corrected cell takes the member whose borders match which of its eight
// neighbours belong to the same group.
#include "core/map/cmap.h"

#include <array>
#include <vector>

// Edge modes: horizontal in bits 0-1, vertical in bits 2-3.
enum : int {
    EDGE_HCONTINUOUS = 0,
    EDGE_HCUT = 1,
    EDGE_HLOOP = 2,
    EDGE_VCONTINUOUS = 0,
    EDGE_VCUT = 4,
    EDGE_VLOOP = 8,
};

struct SCELLPOS {
    int x, y;
    bool operator==(const SCELLPOS &) const = default;
};

class CAUTOTILE {
public:
    std::vector<int> bases; // in list order; negative bases are skipped
    int edgemode = 0;

    // x (or y) wrapped into the grid in loop mode of that axis; otherwise unchanged.
    int wrapeditx(const CMAP &map, int x) const;
    int wrapedity(const CMAP &map, int y) const;
    // The first base whose group holds v, or -1.
    int groupof(int v) const;
    // The offset from the base for a neighbour mask (bit 0 E, 1 W, 2 S, 3 N, 4 SE, 5 SW, 6 NE, 7 NW).
    static int offsetfor(int mask);
    // Writes v, or the member of its group that fits the neighbours, into the cell.
    void correctcell(CMAP &map, int x, int y, int layer, uint16_t v) const;
    // The eight neighbours in stroke order (top-left, top, top-right, left, right, bottom-left,
    // bottom, bottom-right), wrapped.
    std::array<SCELLPOS, 8> strokeneighbours(const CMAP &map, int x, int y) const;
    // The corrected cell, then each neighbour corrected with its own value.
    void stroke(CMAP &map, int x, int y, int layer, uint16_t v) const;
};
