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

TEST_F(AutotileTest, TheFortySevenOffsets)
{
    std::set<int> seen;
    for (int mask = 0; mask < 256; ++mask)
        seen.insert(CAUTOTILE::offsetfor(mask));
    EXPECT_EQ(seen.size(), 47u);
    EXPECT_EQ(*seen.begin(), -13);
    EXPECT_EQ(*seen.rbegin(), 33);
    // A diagonal only counts beside two joining sides.
    EXPECT_EQ(CAUTOTILE::offsetfor(0xF0), 3);
    EXPECT_EQ(CAUTOTILE::offsetfor(5 | 32 | 64 | 128), -10);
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
