#include "runtime/field/fieldgrid.h"

#include "core/base/numeric.h"
#include "core/base/report.h"
#include "runtime/host/host.h"

bool SFIELDGRID::sideloops(int side) const
{
    return side >= 0 && side < 4 && mapinfo.edgeevents[side].index == -2;
}

bool SFIELDGRID::sidehasexit(int side) const
{
    return side >= 0 && side < 4 && mapinfo.edgeevents[side].index != -1;
}

// One axis of looping and mirroring; an empty axis leaves the coordinate alone.
static int loopaxis(int v, int lo, int n)
{
    if (n <= 0 || (v >= lo && v < lo + n))
        return v;
    return lo + posmod(v - lo, n);
}

static int mirroraxis(int v, int lo, int n)
{
    if (n <= 0)
        return v;
    int u = posmod(v - lo, 2 * n);
    if (u >= n)
        u = 2 * n - 1 - u;
    return lo + u;
}

static int clampaxis(int v, int lo, int hi)
{
    if (v >= hi)
        return hi - 1;
    if (v < lo)
        return lo;
    return v;
}

int SFIELDGRID::loopx(int x) const { return loopaxis(x, grid.left(), grid.width); }
int SFIELDGRID::loopy(int y) const { return loopaxis(y, grid.top(), grid.height); }
int SFIELDGRID::mirrorx(int x) const { return mirroraxis(x, grid.left(), grid.width); }
int SFIELDGRID::mirrory(int y) const { return mirroraxis(y, grid.top(), grid.height); }
int SFIELDGRID::clampx(int x) const { return clampaxis(x, grid.left(), grid.right()); }
int SFIELDGRID::clampy(int y) const { return clampaxis(y, grid.top(), grid.bottom()); }

int SFIELDGRID::wrapx(int x) const
{
    if ((x >= grid.right() && sideloops(SIDE_RIGHT)) || (x < grid.left() && sideloops(SIDE_LEFT)))
        return loopx(x);
    return x;
}

int SFIELDGRID::wrapy(int y) const
{
    if ((y >= grid.bottom() && sideloops(SIDE_BOTTOM)) || (y < grid.top() && sideloops(SIDE_TOP)))
        return loopy(y);
    return y;
}

int SFIELDGRID::edgeentry(int layer, int region) const
{
    return mapinfo.edges.getor(layer * 8 + region, 0);
}

int SFIELDGRID::edgeregion(int x, int y) const
{
    bool below = y >= grid.bottom(), above = y < grid.top();
    if (x >= grid.right())
        return below ? 1 : above ? 7 : 0;
    if (x < grid.left())
        return below ? 3 : above ? 5 : 4;
    return below ? 2 : above ? 6 : 0;
}

int SFIELDGRID::getmapcell(int x, int y, int layer)
{
    // An empty cell inside the grid takes the entry of region 0, as the right edge does; a
    // fallback into the grid would only lead back to an empty cell, so there it is kind 0.
    auto inner = [this, layer](int cx, int cy) -> int {
        int c = grid.getcell(cx, cy, layer);
        if (c != CMAP::EMPTY)
            return c;
        int e = edgeentry(layer, 0);
        return e >= 0 ? e : 0;
    };
    int v;
    if (grid.inside(x, y)) {
        v = inner(x, y);
    } else {
        int e = edgeentry(layer, edgeregion(x, y));
        if (e >= 0)
            v = e;
        else if (grid.width <= 0 || grid.height <= 0)
            v = -1;
        else if (e == EDGE_LOOP)
            v = inner(loopx(x), loopy(y));
        else if (e == EDGE_MIRROR)
            v = inner(mirrorx(x), mirrory(y));
        else
            v = inner(clampx(x), clampy(y));
    }
    if (v < 0 || v >= mapinfo.cells.count()) {
        // A broken map would otherwise report for every lookup of every frame. A grid left from
        // the map before, whose own file or record could not be read (said then), may hold kinds
        // this map lacks: that is no further fault.
        if (!badcellreported && owngrid) {
            badcellreported = true;
            report("〔本体orマップデータorマップ情報の問題〕getmapcell：正常なマップセルが返せません。", "エラー");
        }
        return -1;
    }
    return v;
}

int SFIELDGRID::cellindexat(int x, int y)
{
    if (grid.layers <= 0)
        return -1;
    for (int layer = grid.layers - 1; layer > 0; --layer) {
        int k = getmapcell(x, y, layer);
        if (k > 0)
            return k;
    }
    return getmapcell(x, y, 0);
}

SSRCSHORTARRAY enegrlist(const SMAPCELL &kind, const SMAPCELLLIST &kinds)
{
    SSRCSHORTARRAY table = kind.enemygroups;
    for (int16_t id : kind.groupref.ids())
        if (const SMAPCELL *other = kinds.get(id))
            table.addtable(other->enemygroups, 9999, -9999, true);
    return table;
}

int clampscroll(int v, int lo, int hi, int n, bool openlow, bool openhigh)
{
    if (!openlow && !openhigh && hi - lo < n)
        return ((lo + hi - n) * 32) / 2 - 16;
    if (!openhigh && v > (hi - n) * 32 - 16)
        v = (hi - n) * 32 - 16;
    if (!openlow && v < lo * 32 - 16)
        v = lo * 32 - 16;
    return v;
}

// A side lets the view scroll past the map when bit 0 of its byte is set; the other bits are not
// this setting's.
static bool scrollopen(const CFLDMAPINFO_C &settings, int side)
{
    return (settings.displayout[side] & 1) != 0;
}

int SFIELDGRID::clampscrollx(int x) const
{
    return clampscroll(x, grid.left(), grid.right(), ceildiv(basewidth(), 32), scrollopen(mapinfo.settings, SIDE_LEFT),
                       scrollopen(mapinfo.settings, SIDE_RIGHT));
}

int SFIELDGRID::clampscrolly(int y) const
{
    return clampscroll(y, grid.top(), grid.bottom(), ceildiv(baseheight(), 32), scrollopen(mapinfo.settings, SIDE_TOP),
                       scrollopen(mapinfo.settings, SIDE_BOTTOM));
}

void autotilequarters(int mask, int offsets[4])
{
    auto differs = [mask](int dx, int dy) { return (mask >> ((dx + 1) + 3 * (dy + 1))) & 1; };
    for (int q = 0; q < 4; ++q) {
        int sx = (q & 1) ? 1 : -1, sy = (q & 2) ? 1 : -1;
        bool h = differs(sx, 0), v = differs(0, sy);
        if (h && v)
            offsets[q] = 4;
        else if (h)
            offsets[q] = 3;
        else if (v)
            offsets[q] = 2;
        else if (differs(sx, sy))
            offsets[q] = 1;
        else
            offsets[q] = 0;
    }
}
