// The editing tools: every change to the edited map goes through one of these.
#include "editor/core/editor.h"

#include "core/base/report.h"
#include "editor/core/artwork.h"

#include <algorithm>

CEDITOR::CEDITOR() : map(20, 15, 3, 0), titletext(EDITORTITLE)
{
    makeartwork(selframe, cursorframe, emptycell, penicons);
}

void CEDITOR::pushundo()
{
    undo.copy(map);
    savedmodcount = modcount;
    modcount = std::min(modcount + 1, 2);
    titlestar = true;
}

void CEDITOR::undoswap()
{
    if (undo.cellstore().empty())
        return;
    int restored = savedmodcount;
    CMAP state(undo);
    pushundo();
    map.copy(state);
    modcount = restored;
    if (modcount == 0)
        titlestar = false;
    clamplayers();
    fullredraw = true;
}

void CEDITOR::clamplayers()
{
    int top = std::max(0, int(map.layers) - 1);
    layer = std::clamp(layer, 0, top);
    reflayer = std::clamp(reflayer, 0, top);
}

void CEDITOR::penstroke(int x, int y) { autotile.stroke(map, x, y, layer, tile); }

void CEDITOR::brushstroke(int x, int y)
{
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            autotile.stroke(map, x + i, y + j, layer, tile);
}

void CEDITOR::plainstroke(int x, int y) { map.setcell(x, y, layer, tile); }

void CEDITOR::recolour(int x, int y)
{
    pushundo();
    uint16_t v = map.getcell(x, y, layer);
    if (v != CMAP::EMPTY)
        map.replace(v, tile, layer);
}

void CEDITOR::alignref(int x, int y)
{
    pushundo();
    uint16_t d = map.getcell(x, y, layer);
    uint16_t f = map.getcell(x, y, reflayer);
    if (d != CMAP::EMPTY)
        map.replacewhere(d, tile, layer, f, reflayer);
}

// Fills the 4-connected region of the start cell's value. Visited cells are kept in a mask of
// their own, so empty cells elsewhere on the layer are left alone. The work goes row by row:
// each pass sweeps one pending row both ways, marking cells of the value beside marked ones,
// and queues the rows above and below where it found more.
void CEDITOR::floodfill(int x0, int y0)
{
    uint16_t t = map.getcell(x0, y0, layer);
    if (t == CMAP::EMPTY)
        return;
    pushundo();
    int w = map.width, h = map.height;
    int c0 = x0 + map.originx, r0 = y0 + map.originy;
    std::vector<char> mark(size_t(w) * size_t(h), 0);
    std::vector<char> pending(size_t(h), 0);
    std::vector<int> queue;
    auto at = [&](int c, int r) -> char & { return mark[size_t(r) * size_t(w) + size_t(c)]; };
    auto holds = [&](int c, int r) {
        return c >= 0 && c < w && r >= 0 && r < h && !at(c, r) && map.getcell(c - map.originx, r - map.originy, layer) == t;
    };
    auto marked = [&](int c, int r) { return c >= 0 && c < w && r >= 0 && r < h && at(c, r); };
    auto push = [&](int r) {
        if (r >= 0 && r < h && !pending[size_t(r)]) {
            pending[size_t(r)] = 1;
            queue.push_back(r);
        }
    };
    at(c0, r0) = 1;
    push(r0);
    int passes = 0;
    bool stopped = false;
    while (!queue.empty()) {
        if (++passes > PASSLIMIT) {
            stopped = true;
            break;
        }
        int r = queue.back();
        queue.pop_back();
        pending[size_t(r)] = 0;
        bool up = false, down = false;
        auto visit = [&](int c, int from) {
            if (holds(c, r) && (marked(from, r) || marked(c, r - 1) || marked(c, r + 1)))
                at(c, r) = 1;
            if (marked(c, r)) {
                up = up || holds(c, r - 1);
                down = down || holds(c, r + 1);
            }
        };
        for (int c = 0; c < w; ++c)
            visit(c, c - 1);
        for (int c = w - 1; c >= 0; --c)
            visit(c, c + 1);
        if (up)
            push(r - 1);
        if (down)
            push(r + 1);
    }
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (at(c, r))
                map.setcell(c - map.originx, r - map.originy, layer, tile);
    if (stopped)
        report("規定の処理数を超えましたので、安全のため処理を中断します。", "警告");
}

void CEDITOR::pasteclip(int x, int y)
{
    pushundo();
    map.paste(x, y, layer, clip);
}

void CEDITOR::selectstart(int x, int y)
{
    selecting = true;
    selstart = {x, y};
}

void CEDITOR::copyend(int x, int y)
{
    selecting = false;
    map.copyrect(selstart.x, selstart.y, x, y, layer, clip);
}

void CEDITOR::rectend(int x, int y)
{
    pushundo();
    selecting = false;
    map.fillrect(selstart.x, selstart.y, x, y, layer, tile);
}

void CEDITOR::palettepasteend(int x, int y)
{
    pushundo();
    selecting = false;
    int per = tiles.tilesperrow;
    if (per <= 0)
        return;
    int l = std::min(selstart.x, x), t = std::min(selstart.y, y);
    int w = std::abs(x - selstart.x) + 1, h = std::abs(y - selstart.y) + 1;
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            int64_t n = tile + j + int64_t(i) * per;
            if ((tile + j) / per == tile / per && n < tiles.tilecount && map.inside(l + j, t + i))
                map.setcell(l + j, t + i, layer, uint16_t(n));
        }
}

void CEDITOR::resizemap(int minx, int miny, int maxx, int maxy)
{
    // A map too large to hold is not attempted: the grid would fail to allocate it.
    int64_t w = minx < maxx ? int64_t(maxx) - minx : map.width;
    int64_t h = miny < maxy ? int64_t(maxy) - miny : map.height;
    if (w * h * map.layers > CMAP::MAXCELLS) {
        report("マップが大きすぎます。", "警告");
        return;
    }
    pushundo();
    CMAP old(map);
    map.resize(minx, miny, maxx, maxy, 0, tile);
    for (int l = 0; l < map.layers; ++l)
        for (int y = map.top(); y < map.bottom(); ++y)
            for (int x = map.left(); x < map.right(); ++x)
                if (old.inside(x, y) && old.getcell(x, y, l) == CMAP::EMPTY)
                    map.setcell(x, y, l, CMAP::EMPTY);
    fullredraw = true;
}

namespace {

// Grows the map by one layer or line and keeps the old cells, empty ones included.
void grow(CMAP &map, int minx, int miny, int maxx, int maxy, int layers, uint16_t fill)
{
    CMAP old(map);
    map.resize(minx, miny, maxx, maxy, layers, fill);
    for (int l = 0; l < old.layers; ++l)
        for (int y = old.top(); y < old.bottom(); ++y)
            for (int x = old.left(); x < old.right(); ++x)
                map.setcell(x, y, l, old.getcell(x, y, l));
}

} // namespace

// A pointer beside the map works on the nearest edge: right of it the map gains a column at
// the right, left of it a column comes in at the left; both take the current tile.
void CEDITOR::insertcolumn(int x)
{
    // No column past the 16-bit coordinates: the map would not grow and the shift would drop
    // the last column.
    if (map.width >= INT16_MAX || map.right() >= INT16_MAX)
        return;
    x = std::clamp(x, int(map.left()), int(map.right()));
    pushundo();
    int last = map.right() - 1;
    grow(map, map.left(), map.top(), map.right() + 1, map.bottom(), 0, tile);
    for (int l = 0; l < map.layers; ++l)
        for (int y = map.top(); y < map.bottom(); ++y) {
            for (int c = last; c >= x; --c)
                map.setcell(c + 1, y, l, map.getcell(c, y, l));
            map.setcell(x, y, l, tile);
        }
    fullredraw = true;
}

// Right of the map the last column goes, left of it the first.
void CEDITOR::deletecolumn(int x)
{
    if (map.width < 2)
        return;
    x = std::clamp(x, int(map.left()), map.right() - 1);
    pushundo();
    for (int l = 0; l < map.layers; ++l)
        for (int y = map.top(); y < map.bottom(); ++y)
            for (int c = x; c < map.right() - 1; ++c)
                map.setcell(c, y, l, map.getcell(c + 1, y, l));
    grow(map, map.left(), map.top(), map.right() - 1, map.bottom(), 0, tile);
    fullredraw = true;
}

void CEDITOR::insertrow(int y)
{
    if (map.height >= INT16_MAX || map.bottom() >= INT16_MAX)
        return;
    y = std::clamp(y, int(map.top()), int(map.bottom()));
    pushundo();
    int last = map.bottom() - 1;
    grow(map, map.left(), map.top(), map.right(), map.bottom() + 1, 0, tile);
    for (int l = 0; l < map.layers; ++l)
        for (int x = map.left(); x < map.right(); ++x) {
            for (int r = last; r >= y; --r)
                map.setcell(x, r + 1, l, map.getcell(x, r, l));
            map.setcell(x, y, l, tile);
        }
    fullredraw = true;
}

void CEDITOR::deleterow(int y)
{
    if (map.height < 2)
        return;
    y = std::clamp(y, int(map.top()), map.bottom() - 1);
    pushundo();
    for (int l = 0; l < map.layers; ++l)
        for (int x = map.left(); x < map.right(); ++x)
            for (int r = y; r < map.bottom() - 1; ++r)
                map.setcell(x, r, l, map.getcell(x, r + 1, l));
    grow(map, map.left(), map.top(), map.right(), map.bottom() - 1, 0, tile);
    fullredraw = true;
}

void CEDITOR::clearlayer()
{
    pushundo();
    map.filllayer(layer, tile);
}

void CEDITOR::addlayerend()
{
    if (map.layers >= INT8_MAX)
        return;
    pushundo();
    grow(map, 0, 0, 0, 0, map.layers + 1, tile);
    fullredraw = true;
}

void CEDITOR::addlayerhere()
{
    if (map.layers >= INT8_MAX)
        return;
    pushundo();
    grow(map, 0, 0, 0, 0, map.layers + 1, tile);
    for (int l = map.layers - 1; l > layer; --l)
        for (int y = map.top(); y < map.bottom(); ++y)
            for (int x = map.left(); x < map.right(); ++x)
                map.setcell(x, y, l, map.getcell(x, y, l - 1));
    map.filllayer(layer, tile);
    fullredraw = true;
}

void CEDITOR::deletelastlayer()
{
    if (map.layers < 2)
        return;
    pushundo();
    grow(map, 0, 0, 0, 0, map.layers - 1, tile);
    clamplayers();
    fullredraw = true;
}

void CEDITOR::deletelayerhere()
{
    if (map.layers < 2)
        return;
    pushundo();
    for (int l = layer; l < map.layers - 1; ++l)
        for (int y = map.top(); y < map.bottom(); ++y)
            for (int x = map.left(); x < map.right(); ++x)
                map.setcell(x, y, l, map.getcell(x, y, l + 1));
    grow(map, 0, 0, 0, 0, map.layers - 1, tile);
    clamplayers();
    fullredraw = true;
}
