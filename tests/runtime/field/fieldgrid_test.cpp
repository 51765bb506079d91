// Directions, edge fallback, looping, mirroring, clamping, view limits and autotile quarters.
#include <gtest/gtest.h>

#include <utility>

#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/direction.h"
#include "runtime/field/fieldgrid.h"

TEST(FieldDirection, Axes)
{
    struct {
        int d, x, y;
    } cases[] = {{0, 1, 0}, {1, 1, 1}, {11, 1, 1}, {12, 0, 1}, {13, -1, 1}, {23, -1, 1}, {24, -1, 0},
                 {25, -1, -1}, {35, -1, -1}, {36, 0, -1}, {37, 1, -1}, {47, 1, -1}};
    for (auto &c : cases) {
        EXPECT_EQ(dirx(c.d), c.x) << c.d;
        EXPECT_EQ(diry(c.d), c.y) << c.d;
    }
}

TEST(FieldDirection, DirofOppositeAdd)
{
    EXPECT_EQ(dirof(1, 0), 0);
    EXPECT_EQ(dirof(0, 1), 12);
    EXPECT_EQ(dirof(-1, 0), 24);
    EXPECT_EQ(dirof(0, -1), 36);
    EXPECT_EQ(dirof(1, 1), 6);
    EXPECT_EQ(dirof(-1, -1), 30);
    EXPECT_EQ(dirof(1, -1), 42);
    EXPECT_EQ(dirof(0, 0), 0);
    EXPECT_EQ(oppositedir(12), 36);
    EXPECT_EQ(oppositedir(30), 6);
    EXPECT_EQ(adddir(40, 12), 4);
    EXPECT_EQ(adddir(3, -6), 45);
}

// A 10 x 4 grid, one layer, column x holding kind x (origin 0), and 12 cell kinds.
static SFIELDGRID makegrid(int16_t edge)
{
    SFIELDGRID g;
    g.grid = CMAP(10, 4, 1, 0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            g.grid.setcell(x, y, 0, uint16_t(x));
    g.owngrid = true; // as read from the map's own file
    g.mapinfo.cells.resize(12);
    for (int r = 0; r < 8; ++r)
        g.mapinfo.edges.setat(r, edge, 0);
    return g;
}

TEST(FieldGrid, LoopReadsAround)
{
    SFIELDGRID g = makegrid(EDGE_LOOP);
    EXPECT_EQ(g.getmapcell(10, 1, 0), 0);
    EXPECT_EQ(g.getmapcell(-1, 1, 0), 9);
    EXPECT_EQ(g.getmapcell(-11, 1, 0), 9);
    EXPECT_EQ(g.getmapcell(3, -5, 0), 3);
}

TEST(FieldGrid, MirrorRepeatsTheEdgeCell)
{
    SFIELDGRID g = makegrid(EDGE_MIRROR);
    EXPECT_EQ(g.getmapcell(10, 0, 0), 9);
    EXPECT_EQ(g.getmapcell(11, 0, 0), 8);
    EXPECT_EQ(g.getmapcell(-1, 0, 0), 0);
    EXPECT_EQ(g.getmapcell(20, 0, 0), 0);
}

TEST(FieldGrid, BorderFixedAndMissingEntries)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    EXPECT_EQ(g.getmapcell(15, 2, 0), 9);
    EXPECT_EQ(g.getmapcell(-4, -4, 0), 0);
    g.mapinfo.edges.setat(4, 11, 0); // left: kind 11
    EXPECT_EQ(g.getmapcell(-1, 2, 0), 11);
    g.mapinfo.edges.clear(); // missing entries count as kind 0
    EXPECT_EQ(g.getmapcell(-1, 2, 0), 0);
}

TEST(FieldGrid, RegionsClockwiseFromEast)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    struct {
        int x, y, r;
    } cases[] = {{10, 1, 0}, {10, 4, 1}, {5, 4, 2}, {-1, 4, 3}, {-1, 1, 4}, {-1, -1, 5}, {5, -1, 6}, {10, -1, 7}};
    for (auto &c : cases)
        EXPECT_EQ(g.edgeregion(c.x, c.y), c.r) << c.x << "," << c.y;
}

// Each layer has its own eight entries: layer 1 starts at entry 8. Layer 0 column x holds kind
// x, layer 1 column x kind 10 + x.
TEST(FieldGrid, EveryLayerReadsItsOwnEdgeEntries)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    g.grid.resize(0, 0, 0, 0, 2, 0);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            g.grid.setcell(x, y, 1, uint16_t(10 + x));
    g.mapinfo.cells.resize(40);
    struct POINT {
        int x, y, region;
    };
    const POINT points[] = {{10, 1, 0}, {10, 4, 1}, {5, 4, 2}, {-1, 4, 3},
                            {-1, 1, 4}, {-1, -1, 5}, {5, -1, 6}, {10, -1, 7}};
    for (int layer = 0; layer < 2; ++layer)
        for (int r = 0; r < 8; ++r)
            g.mapinfo.edges.setat(layer * 8 + r, int16_t(20 + layer * 8 + r), 0);
    for (int layer = 0; layer < 2; ++layer)
        for (const auto &p : points)
            EXPECT_EQ(g.getmapcell(p.x, p.y, layer), 20 + layer * 8 + p.region)
                << "layer " << layer << " at " << p.x << "," << p.y;

    // The modes on layer 1 read layer 1's cells; layer 0 keeps its fixed kinds.
    struct MODE {
        int16_t entry;
        int x, y, expected;
    };
    const MODE modes[] = {
        {EDGE_LOOP, 10, 1, 10},  {EDGE_LOOP, -1, 1, 19},   {EDGE_LOOP, -11, 1, 19},
        {EDGE_MIRROR, 10, 0, 19}, {EDGE_MIRROR, 11, 0, 18}, {EDGE_MIRROR, -1, 0, 10},
        {EDGE_BORDER, 15, 2, 19}, {EDGE_BORDER, -4, -4, 10}, {7, 15, 2, 7},
    };
    for (const auto &m : modes) {
        for (int r = 0; r < 8; ++r)
            g.mapinfo.edges.setat(8 + r, m.entry, 0);
        EXPECT_EQ(g.getmapcell(m.x, m.y, 1), m.expected) << "entry " << m.entry << " at " << m.x << "," << m.y;
        EXPECT_EQ(g.getmapcell(m.x, m.y, 0), 20 + g.edgeregion(m.x, m.y));
    }

    // A table of one layer's entries: the upper layer's missing entries count as kind 0.
    g.mapinfo.edges.clear();
    for (int r = 0; r < 8; ++r)
        g.mapinfo.edges.setat(r, int16_t(20 + r), 0);
    EXPECT_EQ(g.getmapcell(-1, 1, 0), 24);
    EXPECT_EQ(g.getmapcell(-1, 1, 1), 0);
}

TEST(FieldGrid, BadCellReportedOncePerLoad)
{
    REPORTCAPTURE reports;
    SFIELDGRID g = makegrid(EDGE_BORDER);
    g.grid.setcell(2, 2, 0, 40);
    EXPECT_EQ(g.getmapcell(2, 2, 0), -1);
    EXPECT_EQ(g.getmapcell(2, 2, 0), -1);
    EXPECT_EQ(reports.reports.size(), 1u);
    g.newmapload();
    EXPECT_EQ(g.getmapcell(2, 2, 0), -1);
    ASSERT_EQ(reports.reports.size(), 2u);
    EXPECT_EQ(reports.reports[0].caption, "エラー");
    // A grid left from the map before, its own file or record unreadable (said then): the kinds it
    // holds beyond this map's show nothing and are no further fault.
    g.owngrid = false;
    g.newmapload();
    EXPECT_EQ(g.getmapcell(2, 2, 0), -1);
    EXPECT_EQ(reports.reports.size(), 2u);
}

TEST(FieldGrid, EmptyGridNeitherLoopsNorMirrorsByZero)
{
    REPORTCAPTURE reports;
    SFIELDGRID g;
    g.mapinfo.edges.setat(0, EDGE_LOOP, 0);
    EXPECT_EQ(g.loopx(7), 7);
    EXPECT_EQ(g.mirrory(-3), -3);
    EXPECT_EQ(g.getmapcell(7, 0, 0), -1);
    EXPECT_EQ(g.cellindexat(0, 0), -1);
}

TEST(FieldGrid, WrapOnlyOverLoopingExits)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    EXPECT_EQ(g.wrapx(10), 10);
    g.mapinfo.edgeevents[SIDE_RIGHT].index = -2;
    EXPECT_EQ(g.wrapx(10), 0);
    EXPECT_EQ(g.wrapx(-1), -1);
    g.mapinfo.edgeevents[SIDE_TOP].index = -2;
    EXPECT_EQ(g.wrapy(-1), 3);
    EXPECT_EQ(g.wrapy(4), 4);
}

TEST(FieldGrid, UpperLayerKindZeroShowsBelow)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    g.grid.resize(0, 0, 0, 0, 2, 0);
    g.grid.setcell(4, 1, 1, 7);
    EXPECT_EQ(g.cellindexat(4, 1), 7);
    EXPECT_EQ(g.cellindexat(5, 1), 5);
}

TEST(FieldGrid, ViewClamps)
{
    // n = 20 cells on screen.
    EXPECT_EQ(clampscroll(1000, 0, 30, 20, false, false), 10 * 32 - 16);
    EXPECT_EQ(clampscroll(-100, 0, 30, 20, false, false), -16);
    EXPECT_EQ(clampscroll(1000, 0, 30, 20, false, true), 1000);
    EXPECT_EQ(clampscroll(-100, 0, 30, 20, true, false), -100);
    // At the limits and one on either side: left 0 x 32 - 16, right (30 - 20) x 32 - 16.
    const struct {
        int v, want;
    } bounds[] = {{-17, -16}, {-16, -16}, {-15, -15}, {303, 303}, {304, 304}, {305, 304}};
    for (const auto &b : bounds)
        EXPECT_EQ(clampscroll(b.v, 0, 30, 20, false, false), b.want) << b.v;
    // Narrower than the screen and closed: centred.
    EXPECT_EQ(clampscroll(77, 0, 10, 20, false, false), ((0 + 10 - 20) * 32) / 2 - 16);
    // Narrower, right side open: the left limit wins.
    EXPECT_EQ(clampscroll(77, 0, 10, 20, false, true), 77);
    EXPECT_EQ(clampscroll(-500, 0, 10, 20, false, true), -16);

    gamedb.base.screenwidth = 640;
    gamedb.base.screenheight = 480;
    SFIELDGRID g = makegrid(EDGE_BORDER);
    g.mapinfo.settings.displayout[SIDE_BOTTOM] = 1;
    EXPECT_EQ(g.clampscrollx(100), ((0 + 10 - 20) * 32) / 2 - 16);
    EXPECT_EQ(g.clampscrolly(100), 100);
    EXPECT_EQ(g.clampscrolly(-300), -16);
    // Only bit 0 of a side's byte opens it: 2 leaves the side closed, 3 opens it.
    g.mapinfo.settings.displayout[SIDE_BOTTOM] = 2;
    EXPECT_EQ(g.clampscrolly(100), ((0 + 4 - 15) * 32) / 2 - 16);
    g.mapinfo.settings.displayout[SIDE_BOTTOM] = 3;
    EXPECT_EQ(g.clampscrolly(100), 100);
}

TEST(FieldGrid, AutotileQuarters)
{
    auto bit = [](int dx, int dy) { return 1 << ((dx + 1) + 3 * (dy + 1)); };
    struct {
        int mask;
        int q[4];
    } cases[] = {
        {0, {0, 0, 0, 0}},
        {bit(-1, 0), {3, 0, 3, 0}},
        {bit(0, -1), {2, 2, 0, 0}},
        {bit(-1, 0) | bit(0, -1), {4, 2, 3, 0}},
        {bit(1, 1), {0, 0, 0, 1}},
        {bit(1, 1) | bit(1, 0), {0, 3, 0, 3}},
        {0x1EF, {4, 4, 4, 4}},
    };
    for (auto &c : cases) {
        int q[4];
        autotilequarters(c.mask, q);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q[i], c.q[i]) << "mask " << c.mask << " quarter " << i;
    }
}

TEST(FieldGrid, EmptyCellInsideTheGrid)
{
    REPORTCAPTURE reports;
    SFIELDGRID g = makegrid(EDGE_LOOP);
    g.grid.setcell(4, 1, 0, CMAP::EMPTY);
    // Looping would lead back to the empty cell itself: nothing stands there.
    EXPECT_EQ(g.getmapcell(4, 1, 0), 0);
    // Looping from outside onto it gives the same.
    EXPECT_EQ(g.getmapcell(14, 1, 0), 0);
    g.mapinfo.edges.setat(0, 11, 0); // region 0 names a kind
    EXPECT_EQ(g.getmapcell(4, 1, 0), 11);
    EXPECT_TRUE(reports.reports.empty());
}

TEST(FieldGrid, EnemyGroupsOfReferredKindsAdd)
{
    SMAPCELLLIST kinds;
    kinds.resize(3);
    kinds.get(0)->enemygroups.set(4, 9000);
    kinds.get(0)->enemygroups.set(5, 1);
    kinds.get(0)->groupref.add(1);
    kinds.get(0)->groupref.add(7); // no such kind
    kinds.get(1)->enemygroups.set(4, 2000);
    kinds.get(1)->enemygroups.set(6, 3);
    SSRCSHORTARRAY t = enegrlist(*kinds.get(0), kinds);
    EXPECT_EQ(t.get(4), 9999);
    EXPECT_EQ(t.get(5), 1);
    EXPECT_EQ(t.get(6), 3);
    EXPECT_EQ(kinds.get(0)->enemygroups.get(4), 9000); // the kind itself is unchanged
}

// The three edge rules at and on either side of each bound, on a 10 x 4 grid whose origin is
// (3, 1): columns run from -3 to 6, rows from -1 to 2.
TEST(FieldGrid, EdgeRulesAtAndAroundEachBound)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    g.grid.originx = 3;
    g.grid.originy = 1;
    struct {
        int v, loop, mirror, clamp;
    } xs[] = {
        {-14, 6, 6, -3}, {-13, -3, 6, -3}, {-5, 5, -2, -3}, {-4, 6, -3, -3}, {-3, -3, -3, -3},
        {-2, -2, -2, -2}, {5, 5, 5, 5},      {6, 6, 6, 6},    {7, -3, 6, 6},   {8, -2, 5, 6},
        {16, 6, -3, 6},   {17, -3, -3, 6},
    };
    for (const auto &c : xs) {
        EXPECT_EQ(g.loopx(c.v), c.loop) << c.v;
        EXPECT_EQ(g.mirrorx(c.v), c.mirror) << c.v;
        EXPECT_EQ(g.clampx(c.v), c.clamp) << c.v;
    }
    struct {
        int v, loop, mirror, clamp;
    } ys[] = {
        {-3, 1, 0, -1}, {-2, 2, -1, -1}, {-1, -1, -1, -1}, {0, 0, 0, 0},
        {2, 2, 2, 2},        {3, -1, 2, 2},   {4, 0, 1, 2},     {7, -1, -1, 2},
    };
    for (const auto &c : ys) {
        EXPECT_EQ(g.loopy(c.v), c.loop) << c.v;
        EXPECT_EQ(g.mirrory(c.v), c.mirror) << c.v;
        EXPECT_EQ(g.clampy(c.v), c.clamp) << c.v;
    }
    // Read through the border entry: at the right bound the edge column, one left of the
    // left bound the first column (column x holds kind x).
    g.grid.originx = 0;
    g.grid.originy = 0;
    EXPECT_EQ(g.getmapcell(10, 1, 0), 9);
    EXPECT_EQ(g.getmapcell(9, 1, 0), 9);
    EXPECT_EQ(g.getmapcell(-1, 4, 0), 0);
    EXPECT_EQ(g.getmapcell(3, 4, 0), 3);
}

// The layers a character meets are searched from the grid's top layer down: the first whose kind
// is above 0 wins, else layer 0's. Entries of the edge table for layers the grid does not have
// count for nothing.
TEST(FieldGrid, CellIndexSearchesTheGridsLayersFromTheTop)
{
    SFIELDGRID g = makegrid(EDGE_BORDER);
    g.grid.resize(0, 0, 0, 0, 3, 0);
    for (int r = 24; r < 40; ++r)
        g.mapinfo.edges.setat(r, 11, 0);
    g.grid.setcell(4, 1, 1, 7);
    g.grid.setcell(4, 1, 2, 8);
    g.grid.setcell(5, 1, 1, 7);
    g.grid.setcell(6, 1, 2, 9);
    const struct {
        int x, y, kind;
    } rows[] = {{4, 1, 8}, {5, 1, 7}, {6, 1, 9}, {3, 1, 3}, {0, 0, 0}, {9, 3, 9}};
    for (const auto &r : rows)
        EXPECT_EQ(g.cellindexat(r.x, r.y), r.kind) << r.x << "," << r.y;
}

// A grid whose origin puts its left edge at -30: the limits count from that edge, and a map as
// wide as the screen or wider is not centred.
TEST(FieldGrid, ViewClampsOfAGridLeftOfZero)
{
    const struct {
        int v, want;
    } rows[] = {{-500, (0 - 20) * 32 - 16}, {-700, -700}, {-990, -30 * 32 - 16}, {-2000, -30 * 32 - 16}, {-977, -976}, {-960, -960}};
    for (const auto &r : rows)
        EXPECT_EQ(clampscroll(r.v, -30, 0, 20, false, false), r.want) << r.v;
}

// Several referred kinds add their frequencies one after another, each sum kept within -9999 to
// 9999: at a bound a further addition stays there.
TEST(FieldGrid, EnemyGroupsOfSeveralReferredKindsStayWithinBothBounds)
{
    SMAPCELLLIST kinds;
    kinds.resize(3);
    kinds.get(0)->enemygroups.set(4, 9000);
    kinds.get(0)->enemygroups.set(7, -9000);
    kinds.get(0)->groupref.add(1);
    kinds.get(0)->groupref.add(2);
    kinds.get(1)->enemygroups.set(4, 999);
    kinds.get(1)->enemygroups.set(7, -999);
    kinds.get(2)->enemygroups.set(4, 1);
    kinds.get(2)->enemygroups.set(7, -1);
    kinds.get(2)->enemygroups.set(8, 5);
    SSRCSHORTARRAY t = enegrlist(*kinds.get(0), kinds);
    EXPECT_EQ(t.get(4), 9999);
    EXPECT_EQ(t.get(7), -9999);
    EXPECT_EQ(t.get(8), 5);
    kinds.get(2)->enemygroups.set(4, -2);
    kinds.get(2)->enemygroups.set(7, 2);
    t = enegrlist(*kinds.get(0), kinds);
    EXPECT_EQ(t.get(4), 9997);
    EXPECT_EQ(t.get(7), -9997);
}

// A grid without columns or without rows has no cell to loop, mirror or continue onto: outside
// it there is nothing, unless the edge entry names a cell kind itself.
TEST(FieldGrid, AGridWithoutCellsGivesOnlyTheKindsItsEdgeEntriesName)
{
    REPORTCAPTURE reports;
    const struct {
        int width, height;
        int16_t edge;
        int want;
    } rows[] = {
        {0, 0, EDGE_LOOP, -1},   {0, 0, EDGE_MIRROR, -1}, {0, 0, EDGE_BORDER, -1}, {0, 0, 2, 2},
        {4, 0, EDGE_LOOP, -1},   {4, 0, EDGE_MIRROR, -1}, {4, 0, EDGE_BORDER, -1}, {0, 4, EDGE_LOOP, -1},
        {0, 4, EDGE_MIRROR, -1}, {0, 4, EDGE_BORDER, -1}, {0, 4, 2, 2},
    };
    for (const auto &r : rows) {
        SFIELDGRID g;
        g.grid = CMAP(r.width, r.height, 1, 0);
        g.mapinfo.cells.resize(3);
        for (int region = 0; region < 8; ++region)
            g.mapinfo.edges.setat(region, r.edge, 0);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{-1, 0}, std::pair{5, 5}, std::pair{0, -3}})
            EXPECT_EQ(g.getmapcell(x, y, 0), r.want)
                << r.width << " x " << r.height << " edge " << r.edge << " at " << x << "," << y;
    }
}

// A character on no field goes the direct way on each axis: +1 towards a larger coordinate, -1
// towards a smaller one, 0 when it is there.
TEST(FieldDirection, TowardWithoutAFieldGoesTheDirectWay)
{
    CFCHARA c;
    c.chara.x = 3;
    c.chara.y = -2;
    const struct {
        int target, wantx, wanty;
    } rows[] = {{5, 1, 1}, {3, 0, 1}, {1, -1, 1}, {-2, -1, 0}, {-5, -1, -1}};
    for (const auto &r : rows) {
        EXPECT_EQ(towardx(c, r.target), r.wantx) << r.target;
        EXPECT_EQ(towardy(c, r.target), r.wanty) << r.target;
    }
}

// A map one cell high or one cell wide still has an edge to continue: outside it the loop, the
// mirror and the nearest edge cell all lead back onto its single row or column.
TEST(FieldGrid, AOneCellThickMapContinuesPastItsEdges)
{
    const struct {
        int width, height;
        int16_t edge;
        int x, y;
        int want;
    } rows[] = {
        // One row: column x holds kind x.
        {10, 1, EDGE_LOOP, 10, 0, 0},  {10, 1, EDGE_MIRROR, 10, 0, 9}, {10, 1, EDGE_BORDER, 10, 0, 9},
        {10, 1, EDGE_LOOP, 4, 2, 4},   {10, 1, EDGE_MIRROR, 4, -1, 4}, {10, 1, EDGE_BORDER, 4, 3, 4},
        // One column: row y holds kind y + 1.
        {1, 4, EDGE_LOOP, 1, 2, 3},    {1, 4, EDGE_MIRROR, -1, 2, 3},  {1, 4, EDGE_BORDER, 5, 0, 1},
        {1, 4, EDGE_LOOP, 0, 5, 2},    {1, 4, EDGE_MIRROR, 0, 4, 4},   {1, 4, EDGE_BORDER, 0, -3, 1},
    };
    for (const auto &r : rows) {
        REPORTCAPTURE reports;
        SFIELDGRID g = makegrid(r.edge);
        g.grid = CMAP(r.width, r.height, 1, 0);
        for (int x = 0; x < r.width; ++x)
            for (int y = 0; y < r.height; ++y)
                g.grid.setcell(x, y, 0, uint16_t(r.height == 1 ? x : y + 1));
        EXPECT_EQ(g.getmapcell(r.x, r.y, 0), r.want) << r.width << "x" << r.height << " edge " << r.edge << " at " << r.x
                                                     << "," << r.y;
        EXPECT_TRUE(reports.reports.empty());
    }
}
