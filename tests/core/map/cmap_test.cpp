#include "core/map/cmap.h"

#include "core/base/report.h"

#include <gtest/gtest.h>

#include "tests/support/hostilefiles.h"
#include "tests/support/tempfolder.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using bytes = std::vector<unsigned char>;

// The map file as the layout table gives it, built by hand.
bytes mapfile(int bpc, int layers, int w, int h, int ox, int oy, const std::vector<uint16_t> &cells)
{
    bytes b = {uint8_t(bpc), uint8_t(layers)};
    for (int v : {w, h, ox, oy}) {
        b.push_back(uint8_t(v & 0xFF));
        b.push_back(uint8_t((v >> 8) & 0xFF));
    }
    for (uint16_t c : cells) {
        b.push_back(uint8_t(c & 0xFF));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}

// An in-memory file, so that tests need no folder of their own.
struct MEMFILE {
    std::FILE *f;
    explicit MEMFILE(const bytes &b) : f(std::tmpfile())
    {
        if (!b.empty())
            std::fwrite(b.data(), 1, b.size(), f);
        std::rewind(f);
    }
    MEMFILE() : f(std::tmpfile()) {}
    ~MEMFILE() { std::fclose(f); }
    bytes contents()
    {
        std::fflush(f);
        std::rewind(f);
        bytes b;
        int c;
        while ((c = std::fgetc(f)) != EOF)
            b.push_back(uint8_t(c));
        return b;
    }
};

// A grid with a distinct value in every cell: value = 100 * layer + 10 * row + column.
CMAP numbered(int w, int h, int layers)
{
    CMAP m(w, h, layers, 0);
    for (int l = 0; l < layers; ++l)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m.setcell(x, y, l, uint16_t(100 * l + 10 * y + x));
    return m;
}

} // namespace

TEST(CMap, EmptyGrid)
{
    CMAP m;
    EXPECT_EQ(m.bytespercell, 2);
    EXPECT_EQ(m.layers, 0);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.getcell(0, 0, 0), CMAP::EMPTY);
    m.setcell(0, 0, 0, 5); // ignored, no fault
}

TEST(CMap, AddressingWithOrigin)
{
    CMAP m(10, 8, 2, 0);
    m.originx = 3;
    m.originy = 2;
    EXPECT_EQ(m.left(), -3);
    EXPECT_EQ(m.top(), -2);
    EXPECT_EQ(m.right(), 7);
    EXPECT_EQ(m.bottom(), 6);
    m.setcell(-3, -2, 0, 11);
    EXPECT_EQ(m.cellstore()[0], 11);
    EXPECT_EQ(m.getcell(-3, -2, 0), 11);
    // Layers follow one another, each row-major: (x, y, l) -> column + width * (row + height * l).
    m.setcell(1, 3, 1, 42);
    EXPECT_EQ(m.cellstore()[(1 + 3) + 10 * ((3 + 2) + 8 * 1)], 42);
    struct {
        int x, y, layer;
    } outside[] = {{-4, 0, 0}, {7, 0, 0}, {0, -3, 0}, {0, 6, 0}, {0, 0, -1}, {0, 0, 2}, {0, 0, 255}};
    for (auto c : outside) {
        EXPECT_EQ(m.getcell(c.x, c.y, c.layer), CMAP::EMPTY) << c.x << "," << c.y << "," << c.layer;
        m.setcell(c.x, c.y, c.layer, 1);
    }
    EXPECT_EQ(m.getcell(6, 5, 1), 0);
}

TEST(CMap, ReplaceOnOneLayer)
{
    CMAP m(3, 2, 2, 4);
    m.setcell(0, 0, 0, 9);
    m.replace(4, 7, 0);
    EXPECT_EQ(m.getcell(0, 0, 0), 9);
    EXPECT_EQ(m.getcell(2, 1, 0), 7);
    EXPECT_EQ(m.getcell(2, 1, 1), 4);
    m.replace(4, 7, 5); // bad layer: nothing
    EXPECT_EQ(m.getcell(2, 1, 1), 4);
}

TEST(CMap, GrowKeepsCellsAtTheirCoordinates)
{
    CMAP m = numbered(2, 2, 1);
    // Bounds are [min, max): (-1, -1)-(2, 2) is 3 x 3 cells, the four old ones and five new.
    m.resize(-1, -1, 2, 2, 0, 7);
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.height, 3);
    EXPECT_EQ(m.originx, 1);
    EXPECT_EQ(m.originy, 1);
    EXPECT_EQ(m.layers, 1);
    EXPECT_EQ(m.cellstore().size(), 9u);
    int kept = 0, added = 0;
    for (int y = -1; y < 2; ++y)
        for (int x = -1; x < 2; ++x) {
            uint16_t v = m.getcell(x, y, 0);
            if (x >= 0 && y >= 0) {
                EXPECT_EQ(v, 10 * y + x);
                ++kept;
            } else {
                EXPECT_EQ(v, 7);
                ++added;
            }
        }
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(added, 5);
}

TEST(CMap, ResizeRules)
{
    CMAP m = numbered(4, 3, 2);
    m.resize(1, 1, 1, 3, 0, 9); // minx == maxx: width and origin x stay; layer 0 keeps the count
    EXPECT_EQ(m.width, 4);
    EXPECT_EQ(m.originx, 0);
    EXPECT_EQ(m.height, 2);
    EXPECT_EQ(m.originy, -1);
    EXPECT_EQ(m.layers, 2);
    EXPECT_EQ(m.getcell(3, 2, 1), 123);
    EXPECT_EQ(m.getcell(0, 0, 0), CMAP::EMPTY); // row 0 is outside now

    m.resize(0, 0, 0, 0, 3, 5); // more layers: the new layer is fill
    EXPECT_EQ(m.layers, 3);
    EXPECT_EQ(m.getcell(0, 1, 2), 5);
    EXPECT_EQ(m.getcell(1, 1, 0), 11);

    CMAP e(2, 2, 1, CMAP::EMPTY); // empty cells become the fill
    e.setcell(1, 1, 0, 3);
    e.resize(e.left(), e.top(), e.right(), e.bottom(), 0, 0);
    EXPECT_EQ(e.getcell(0, 0, 0), 0);
    EXPECT_EQ(e.getcell(1, 1, 0), 3);
}

TEST(CMap, ResizeKeepsAnAxisThatWouldNotFitTheHeader)
{
    CMAP m = numbered(2, 2, 1);
    m.resize(-30000, 0, 30000, 3, 0, 1); // 60000 columns do not fit a 16-bit width
    EXPECT_EQ(m.width, 2);
    EXPECT_EQ(m.originx, 0);
    EXPECT_EQ(m.height, 3);
    EXPECT_EQ(m.getcell(1, 2, 0), 1);

    // Columns 100 to 32,799 would fit a width, but their right edge is no 16-bit coordinate.
    CMAP r = numbered(2, 2, 1);
    r.resize(100, 0, 32800, 2, 0, 1);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.left(), 0);
    EXPECT_EQ(r.right(), 2);
    r.resize(0, 100, 2, 32768, 0, 1);
    EXPECT_EQ(r.height, 2);
    EXPECT_EQ(r.bottom(), 2);
    r.resize(-32767, 0, 0, 2, 0, 1); // the widest reach to the left still fits
    EXPECT_EQ(r.left(), -32767);
    EXPECT_EQ(r.right(), 0);
}

TEST(CMap, CopyIsDeep)
{
    CMAP a = numbered(3, 3, 1);
    CMAP b;
    b.copy(a);
    a.setcell(0, 0, 0, 99);
    EXPECT_EQ(b.getcell(0, 0, 0), 0);
    EXPECT_EQ(b.width, 3);
}

TEST(CMapFile, WriteAndReadBack)
{
    CMAP m = numbered(5, 4, 3);
    m.resize(-2, -1, 3, 3, 0, 0); // origin (2, 1)
    MEMFILE f;
    ASSERT_TRUE(m.writefile(f.f));
    bytes b = f.contents();
    ASSERT_EQ(b.size(), 10u + 5 * 4 * 3 * 2);
    std::rewind(f.f);
    CMAP r;
    ASSERT_TRUE(r.readfile(f.f));
    EXPECT_EQ(r.layers, 3);
    EXPECT_EQ(r.width, 5);
    EXPECT_EQ(r.originx, 2);
    EXPECT_EQ(r.originy, 1);
    EXPECT_EQ(r.cellstore(), m.cellstore());
}

TEST(CMapFile, ReadsHandWrittenFile)
{
    // 3 x 2, 2 layers, origin (1, 0); cells in index order.
    std::vector<uint16_t> cells = {1, 2, 3, 4, 5, 6, 0x0102, 0xFFFF, 0x8000, 10, 11, 12};
    MEMFILE f(mapfile(2, 2, 3, 2, 1, 0, cells));
    CMAP m;
    ASSERT_TRUE(m.readfile(f.f));
    EXPECT_EQ(m.left(), -1);
    EXPECT_EQ(m.getcell(-1, 0, 0), 1);
    EXPECT_EQ(m.getcell(1, 1, 0), 6);
    EXPECT_EQ(m.getcell(-1, 0, 1), 0x0102);
    EXPECT_EQ(m.getcell(0, 0, 1), 0xFFFF);
    EXPECT_EQ(m.getcell(1, 0, 1), 0x8000);
    EXPECT_EQ(m.getcell(1, 1, 1), 12);
}

TEST(CMapFile, ZeroSizedMapIsEmpty)
{
    MEMFILE f(mapfile(2, 3, 0, 7, 0, 0, {}));
    CMAP m = numbered(2, 2, 1);
    ASSERT_TRUE(m.readfile(f.f));
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.layers, 3);
    EXPECT_EQ(m.getcell(0, 0, 0), CMAP::EMPTY);
}

TEST(CMapFile, BadFilesAreRefusedAndLeaveTheGrid)
{
    struct {
        const char *what;
        bytes file;
    } cases[] = {
        {"bytes per cell 1", mapfile(1, 1, 2, 2, 0, 0, {1, 2, 3, 4})},
        {"bytes per cell 4", mapfile(4, 1, 2, 2, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"negative width", mapfile(2, 1, -2, 2, 0, 0, {1, 2, 3, 4})},
        {"negative sizes, positive product", mapfile(2, 1, -2, -2, 0, 0, {1, 2, 3, 4})},
        {"negative layers", mapfile(2, -1, 2, 2, 0, 0, {1, 2, 3, 4})},
        {"short header", bytes{2, 1, 2, 0, 2}},
        {"empty file", bytes{}},
        {"absurd size", mapfile(2, 127, 32767, 32767, 0, 0, {1})},
        {"right edge past 16 bits", mapfile(2, 1, 2, 2, -32767, 0, {1, 2, 3, 4})},
        {"bottom edge past 16 bits", mapfile(2, 1, 2, 2, 0, -32766, {1, 2, 3, 4})},
        {"left edge past 16 bits", mapfile(2, 1, 2, 2, -32768, 0, {1, 2, 3, 4})},
        {"top edge past 16 bits", mapfile(2, 1, 2, 2, 0, -32768, {1, 2, 3, 4})},
    };
    for (auto &c : cases) {
        CMAP m = numbered(3, 2, 2);
        MEMFILE f(c.file);
        REPORTCAPTURE capture;
        EXPECT_FALSE(m.readfile(f.f)) << c.what;
        ASSERT_EQ(capture.reports.size(), 1u) << c.what;
        EXPECT_EQ(capture.reports[0].caption, "エラー") << c.what;
        EXPECT_EQ(capture.reports[0].text.rfind("マップファイルを読めません：", 0), 0u) << c.what;
        EXPECT_EQ(m.width, 3) << c.what;
        EXPECT_EQ(m.layers, 2) << c.what;
        EXPECT_EQ(m.cellstore(), numbered(3, 2, 2).cellstore()) << c.what;
    }
}

// A file cut off among its cells still opens: the cells read are taken, the others keep what
// resizing to the header's bounds gave them (the old cell at those coordinates, or 0).
TEST(CMapFile, AShortFileKeepsTheCellsReadAndTheRest)
{
    const struct {
        const char *what;
        bytes file;
        std::vector<uint16_t> cells; // (0,0) (1,0) (0,1) (1,1)
    } cases[] = {
        {"three of four cells", mapfile(2, 1, 2, 2, 0, 0, {1, 2, 3}), {1, 2, 3, 11}},
        {"and half a cell", [] {
             bytes b = mapfile(2, 1, 2, 2, 0, 0, {1, 2, 3});
             b.push_back(0x05);
             return b;
         }(), {1, 2, 3, 5}},
        {"no cells", mapfile(2, 1, 2, 2, 0, 0, {}), {0, 1, 10, 11}},
    };
    for (auto &c : cases) {
        CMAP m = numbered(3, 2, 2);
        MEMFILE f(c.file);
        REPORTCAPTURE capture;
        EXPECT_TRUE(m.readfile(f.f)) << c.what;
        EXPECT_TRUE(capture.reports.empty()) << c.what;
        EXPECT_EQ(m.width, 2) << c.what;
        EXPECT_EQ(m.height, 2) << c.what;
        EXPECT_EQ(m.layers, 1) << c.what;
        EXPECT_EQ(m.cellstore(), c.cells) << c.what;
    }
    // A grid of other bounds: new cells are 0.
    CMAP fresh;
    MEMFILE f(mapfile(2, 1, 2, 2, 0, 0, {7}));
    EXPECT_TRUE(fresh.readfile(f.f));
    EXPECT_EQ(fresh.cellstore(), (std::vector<uint16_t>{7, 0, 0, 0}));
}

TEST(CMapFile, BytesAfterTheCellsAreNotPartOfTheMap)
{
    // One rule for every reader: the header says how much is map; what follows is left unread.
    MEMFILE f(mapfile(2, 1, 2, 2, 0, 0, {1, 2, 3, 4, 5}));
    CMAP m = numbered(3, 2, 2);
    REPORTCAPTURE capture;
    ASSERT_TRUE(m.readfile(f.f));
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(m.width, 2);
    EXPECT_EQ(m.layers, 1);
    EXPECT_EQ(m.cellstore(), (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST(CMapFile, SaveAndLoadByName)
{
    std::string name = std::string(OMRA_BINARY_DIR) + "/cmap_test_save.dat";
    CMAP m = numbered(4, 4, 1);
    ASSERT_EQ(m.save(name), 1);
    CMAP r;
    ASSERT_TRUE(r.load(name));
    EXPECT_EQ(r.cellstore(), m.cellstore());
    std::remove(name.c_str());
    EXPECT_FALSE(r.load(name));
    EXPECT_EQ(r.width, 4);
    EXPECT_EQ(m.save(std::string(OMRA_BINARY_DIR) + "/no/such/dir/x.dat"), 0);
}

// A named pipe at a map's name is a file that cannot be opened: the load fails at once.
TEST(CMapFile, APipeIsNotOpened)
{
    TEMPFOLDER folder;
    ASSERT_TRUE(makehostilefile("cave.dat", HOSTILEFILE::PIPE));
    EXPECT_EQ(tryhostilefile([] {
                  CMAP map;
                  return map.load("cave.dat");
              }),
              0);
}

TEST(CMapEdit, RectanglesAndClipboard)
{
    CMAP m = numbered(4, 4, 2);
    int x1 = 5, y1 = 2, x2 = -3, y2 = 1;
    m.normrect(x1, y1, x2, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y1, 1);
    EXPECT_EQ(y2, 2);

    CMAP clip;
    m.copyrect(2, 2, 1, 1, 1, clip);
    ASSERT_EQ(clip.width, 2);
    ASSERT_EQ(clip.height, 2);
    EXPECT_EQ(clip.layers, 1);
    EXPECT_EQ(clip.getcell(0, 0, 0), 111);
    EXPECT_EQ(clip.getcell(1, 1, 0), 122);

    m.paste(3, 3, 0, clip); // only the top-left cell falls inside
    EXPECT_EQ(m.getcell(3, 3, 0), 111);
    EXPECT_EQ(m.getcell(2, 3, 0), 32);

    m.fillrect(1, 0, 0, 1, 0, 8);
    EXPECT_EQ(m.getcell(0, 0, 0), 8);
    EXPECT_EQ(m.getcell(1, 1, 0), 8);
    EXPECT_EQ(m.getcell(2, 1, 0), 12);

    m.filllayer(1, 6);
    EXPECT_EQ(m.getcell(3, 3, 1), 6);
    EXPECT_EQ(m.getcell(3, 3, 0), 111);

    m.clear();
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.layers, 0);
    EXPECT_TRUE(m.cellstore().empty());
}

TEST(CMapEdit, ReplaceWhereFollowsTheReferenceLayer)
{
    CMAP m(3, 1, 2, 1);
    m.setcell(1, 0, 1, 5);
    m.replacewhere(1, 9, 0, 5, 1);
    EXPECT_EQ(m.getcell(0, 0, 0), 1);
    EXPECT_EQ(m.getcell(1, 0, 0), 9);
    EXPECT_EQ(m.getcell(2, 0, 0), 1);
}
