#include "editor/core/autotile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

constexpr int B = 60; // water: 47 to 93
constexpr uint16_t GRASS = 0;

struct AutotileTest : ::testing::Test {
    CAUTOTILE at;
    void SetUp() override { at.bases = {B}; }
    // A map of grass with water ('w'), empty ('.') and grass ('g') cells as drawn.
    static CMAP drawn(std::initializer_list<const char *> rows)
    {
        int h = int(rows.size()), w = int(std::strlen(*rows.begin()));
        CMAP m(w, h, 1, GRASS);
        int y = 0;
        for (const char *r : rows) {
            for (int x = 0; x < w; ++x)
                m.setcell(x, y, 0, r[x] == 'w' ? B : r[x] == '.' ? CMAP::EMPTY : GRASS);
            ++y;
        }
        return m;
    }
};

} // namespace

// The offset table for every mask: O (E 1, W 2, S 4, N 8) picks the row; only the diagonals
// beside two joining sides count, so the others are varied freely.
TEST_F(AutotileTest, TheFortySevenOffsets)
{
    constexpr int SE = 1, SW = 2, NE = 4, NW = 8; // the diagonals as bits of D
    struct ROW {
        int o;
        int diagonals;   // the diagonals that count for this O
        int offsets[16]; // by D & diagonals
    };
    const ROW rows[] = {
        {0, 0, {3}},
        {1, 0, {29}},
        {2, 0, {31}},
        {3, 0, {30}},
        {4, 0, {-2}},
        {5, SE, {-10, -13}},
        {6, SW, {-8, 0, -11}},
        {7, SE | SW, {-9, 21, 20, -12}},
        {8, 0, {22}},
        {9, NE, {14, 0, 0, 0, 11}},
        {10, NW, {16, 0, 0, 0, 0, 0, 0, 0, 13}},
        {11, NE | NW, {15, 0, 0, 0, 33, 0, 0, 0, 32, 0, 0, 0, 12}},
        {12, 0, {10}},
        {13, SE | NE, {2, 8, 0, 0, -4, -1}},
        {14, SW | NW, {4, 0, 9, 0, 0, 0, 0, 0, -3, 0, 1}},
        {15, 15, {6, 24, 23, 18, 27, 7, 25, 19, 26, 28, 5, 17, -6, -5, -7, 0}},
    };
    std::set<int> seen;
    for (const ROW &r : rows)
        for (int d = 0; d < 16; ++d) {
            int expect = r.offsets[d & r.diagonals];
            seen.insert(expect);
            EXPECT_EQ(CAUTOTILE::offsetfor(r.o | d << 4), expect) << "O " << r.o << " D " << d;
        }
    // Each value from -13 to +33 exactly once.
    EXPECT_EQ(seen.size(), 47u);
    EXPECT_EQ(*seen.begin(), -13);
    EXPECT_EQ(*seen.rbegin(), 33);
}

// Which empty neighbour joins, for every edge mode: east and west only in horizontal mode 0,
// south and north only in vertical mode 0, the diagonals unless the modes are exactly both cut.
// The centre of a 3 x 3 block of water with one empty cell; were the empty cell water, the
// centre would be B + 0.
TEST_F(AutotileTest, EdgeRulesForAnEmptyNeighbour)
{
    struct {
        int dx, dy;
        int apart; // the centre's offset when the empty cell does not join
        bool diagonal, horizontal;
    } neighbours[] = {
        {1, 0, 1, false, true},   // W S N with SW and NW
        {-1, 0, -1, false, true}, // E S N with SE and NE
        {0, 1, 12, false, false}, // E W N with NE and NW
        {0, -1, -12, false, false},
        {1, 1, -7, true, false},  // all four sides, every diagonal but SE
        {-1, 1, -5, true, false},
        {1, -1, 17, true, false},
        {-1, -1, 19, true, false},
    };
    for (int h : {0, 1, 2, 3})
        for (int v : {0, 4, 8, 12})
            for (auto &n : neighbours) {
                int mode = h | v;
                bool joins = n.diagonal ? mode != 5 : n.horizontal ? h == 0 : v == 0;
                CMAP m = drawn({"www", "www", "www"});
                m.setcell(1 + n.dx, 1 + n.dy, 0, CMAP::EMPTY);
                at.edgemode = mode;
                at.correctcell(m, 1, 1, 0, B);
                EXPECT_EQ(m.getcell(1, 1, 0), B + (joins ? 0 : n.apart)) << "mode " << mode << " " << n.dx << "," << n.dy;
            }
}

TEST_F(AutotileTest, SingleWaterCellOnGrass)
{
    CMAP m(5, 5, 1, GRASS);
    at.stroke(m, 2, 2, 0, B);
    EXPECT_EQ(m.getcell(2, 2, 0), B + 3);
    EXPECT_EQ(m.getcell(1, 1, 0), GRASS);
    EXPECT_EQ(m.getcell(3, 2, 0), GRASS);
}

TEST_F(AutotileTest, ThreeByThreeBlock)
{
    CMAP m(5, 5, 1, GRASS);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            at.stroke(m, x, y, 0, B);
    int expect[3][3] = {{-13, -12, -11}, {-1, 0, 1}, {11, 12, 13}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(m.getcell(x + 1, y + 1, 0), B + expect[y][x]) << x << "," << y;
    // Painting grass back into the middle makes a ring.
    at.stroke(m, 2, 2, 0, GRASS);
    EXPECT_EQ(m.getcell(2, 2, 0), GRASS);
    EXPECT_EQ(m.getcell(2, 1, 0), B + 30); // E W join, S is grass
    EXPECT_EQ(m.getcell(1, 1, 0), B - 10); // E S join, SE is grass
}

TEST_F(AutotileTest, EdgeModesAtTheLeftEdge)
{
    // Cell (0, 1) of an all-water 3 x 3 map, with grass in the last column's middle.
    struct {
        int mode;
        int offset;
    } cases[] = {
        {EDGE_HCONTINUOUS, 0},  // the missing west neighbour joins
        {EDGE_HCUT, -1},        // it does not: E S N with SE and NE
        {EDGE_HLOOP, -1},       // the west neighbour is (2, 1), grass
        {3, -1},                // the unused fourth value acts as a cut edge
        {EDGE_HCUT | EDGE_VCUT, -1},
    };
    for (auto c : cases) {
        CMAP m = drawn({"www", "wwg", "www"});
        at.edgemode = c.mode;
        at.correctcell(m, 0, 1, 0, B);
        EXPECT_EQ(m.getcell(0, 1, 0), B + c.offset) << c.mode;
    }
    CMAP m = drawn({"www", "www", "www"});
    at.edgemode = EDGE_HLOOP;
    at.correctcell(m, 0, 1, 0, B);
    EXPECT_EQ(m.getcell(0, 1, 0), B + 0);
}

TEST_F(AutotileTest, EdgeModesAtTheTopEdge)
{
    struct {
        int mode;
        int offset;
    } cases[] = {
        {EDGE_VCONTINUOUS, 0},
        {EDGE_VCUT, 12 - 12 - 12},  // E W S with SE and SW
        {EDGE_VLOOP, -12},          // north is (1, 2), grass
        {12, -12},
    };
    for (auto c : cases) {
        CMAP m = drawn({"www", "www", "wgw"});
        at.edgemode = c.mode;
        at.correctcell(m, 1, 0, 0, B);
        EXPECT_EQ(m.getcell(1, 0, 0), B + c.offset) << c.mode;
    }
}

TEST_F(AutotileTest, DiagonalsOutsideTheGrid)
{
    // The top-left corner cell: W, N, NW, NE, SW are outside.
    CMAP m = drawn({"ww", "ww"});
    at.edgemode = EDGE_HCUT | EDGE_VCUT; // nothing outside joins
    at.correctcell(m, 0, 0, 0, B);
    EXPECT_EQ(m.getcell(0, 0, 0), B - 13);
    at.edgemode = EDGE_HCUT; // only the vertical sides join: E S N, and NE (outside) joins
    at.correctcell(m, 0, 0, 0, B);
    EXPECT_EQ(m.getcell(0, 0, 0), B - 1);
}

TEST_F(AutotileTest, EmptyNeighbourInsideTheGrid)
{
    for (auto c : {std::pair{EDGE_HCONTINUOUS, 0}, {EDGE_HCUT, 1}, {EDGE_HLOOP, 1}}) {
        CMAP m = drawn({"www", "ww.", "www"});
        at.edgemode = c.first;
        at.correctcell(m, 1, 1, 0, B);
        EXPECT_EQ(m.getcell(1, 1, 0), B + c.second) << c.first; // W S N with SW and NW: +1
    }
}

TEST_F(AutotileTest, ValuesOutsideEveryGroupAndBaseOrder)
{
    CMAP m(3, 3, 1, GRASS);
    at.correctcell(m, 1, 1, 0, 100); // outside the group
    EXPECT_EQ(m.getcell(1, 1, 0), 100);
    at.bases.clear();
    at.correctcell(m, 1, 1, 0, B);
    EXPECT_EQ(m.getcell(1, 1, 0), B);

    at.bases = {60, 80}; // 70 lies in both groups: the first owns it
    at.correctcell(m, 1, 1, 0, 70);
    EXPECT_EQ(m.getcell(1, 1, 0), 63);
    at.bases = {80, 60};
    at.correctcell(m, 1, 1, 0, 70);
    EXPECT_EQ(m.getcell(1, 1, 0), 83);

    at.bases = {-5, 60}; // negative bases are skipped
    at.correctcell(m, 1, 1, 0, 1);
    EXPECT_EQ(m.getcell(1, 1, 0), 1);
    EXPECT_EQ(at.groupof(1), -1);
    EXPECT_EQ(at.groupof(47), 60);
    EXPECT_EQ(at.groupof(94), -1);
}

TEST_F(AutotileTest, StrokeOrderWithWrappedCoordinates)
{
    CMAP m(4, 3, 1, GRASS);
    m.resize(-1, -1, 3, 2, 0, GRASS); // origin (1, 1): x from -1 to 2, y from -1 to 1
    at.edgemode = EDGE_HLOOP | EDGE_VLOOP;
    auto n = at.strokeneighbours(m, -1, -1);
    std::array<SCELLPOS, 8> expect = {{{2, 1}, {-1, 1}, {0, 1}, {2, -1}, {0, -1}, {2, 0}, {-1, 0}, {0, 0}}};
    EXPECT_EQ(n, expect);
    at.edgemode = 0;
    n = at.strokeneighbours(m, -1, -1);
    EXPECT_EQ(n[0], (SCELLPOS{-2, -2}));
    EXPECT_EQ(n[7], (SCELLPOS{0, 0}));
    // A stroke in the corner reaches the far corner when both axes loop.
    at.edgemode = EDGE_HLOOP | EDGE_VLOOP;
    at.stroke(m, -1, -1, 0, B);
    EXPECT_EQ(m.getcell(-1, -1, 0), B + 3);
}

TEST_F(AutotileTest, LoopOnAnEmptyGridDoesNotDivideByZero)
{
    CMAP m;
    at.edgemode = EDGE_HLOOP | EDGE_VLOOP;
    EXPECT_EQ(at.wrapeditx(m, 5), 5);
    EXPECT_EQ(at.wrapedity(m, -5), -5);
    at.stroke(m, 0, 0, 0, B);
    CMAP flat(0, 3, 1, 0);
    at.stroke(flat, 0, 0, 0, B);
}
