#pragma once
// The map a field shows, as the walking and the drawing see it: the map information, the cell
// grid and the rules for cells beyond the grid's edges (fixed kinds, the nearest edge cell,
// looping and mirroring), plus the limits of the view.
#include <cstdint>

#include "core/data/mapinfo.h"
#include "core/map/cmap.h"

// The four sides in the order of the map's edge exits.
enum { SIDE_RIGHT = 0, SIDE_LEFT = 1, SIDE_BOTTOM = 2, SIDE_TOP = 3 };

// Edge-table values below 0.
enum { EDGE_BORDER = -1, EDGE_LOOP = -2, EDGE_MIRROR = -3 };

class SFIELDGRID {
public:
    int16_t mapnumber = -1;
    CFLDMAPINFO mapinfo;
    CMAP grid;
    // Whether the grid holds the current map's own cells (read from its file or from a save), not
    // those of the map before it, which a map file that could not be read leaves in place.
    bool owngrid = false;

    // Forgets that a bad cell was reported; called whenever a map is loaded.
    void newmapload() { badcellreported = false; }

    // Whether walking over a side wraps around (its exit's event index is -2), and whether a side
    // has an exit at all.
    bool sideloops(int side) const;
    bool sidehasexit(int side) const;

    int loopx(int x) const;
    int loopy(int y) const;
    int mirrorx(int x) const;
    int mirrory(int y) const;
    int clampx(int x) const;
    int clampy(int y) const;
    // Loops a coordinate past a side whose exit loops; else unchanged.
    int wrapx(int x) const;
    int wrapy(int y) const;

    // The edge-table entry of a layer and region (0 when missing).
    int edgeentry(int layer, int region) const;
    // The edge region of a cell: 0 right, then clockwise to 7 top-right; 0 inside the grid.
    int edgeregion(int x, int y) const;

    // The cell kind at (x, y) on a layer with the edge fallback; -1, reported once per map load,
    // when that is not a kind of the map.
    int getmapcell(int x, int y, int layer);
    // The kind a character meets: the topmost layer above kind 0, else layer 0; -1 without layers.
    int cellindexat(int x, int y);
    SMAPCELL *cellkind(int k) { return mapinfo.cells.get(k); }

    // The view limits for a screen of the base size.
    int clampscrollx(int x) const;
    int clampscrolly(int y) const;

private:
    bool badcellreported = false;
};

// The enemy groups of a cell kind with those of the kinds it refers to added pair by pair.
SSRCSHORTARRAY enegrlist(const SMAPCELL &kind, const SMAPCELLLIST &kinds);

// A view limit on one axis: lo and hi are the map's first cell and one past its last, n the cells
// the screen spans, openlow/openhigh whether the side before lo / after hi is scroll-open.
int clampscroll(int v, int lo, int hi, int n, bool openlow, bool openhigh);

// The quarter offsets of an autotile: for each quarter (top-left, top-right, bottom-left,
// bottom-right) the tile offset 0-4 picked by the 8-neighbour mask of differing neighbours
// (bit (dx + 1) + 3 x (dy + 1)).
void autotilequarters(int mask, int offsets[4]);
