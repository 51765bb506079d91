/*
 * Checks how CTILELIST parses imagesrc.txt, loads the sheet an entry names, settles the tiles per
 * row and the tile count, and cuts out single tiles. The tests write a list and usually a sheet
 * into a temporary folder, name that folder with setfolder, and then load an entry by its index.
 * loadtilelist answers 1 or 0, and REPORTCAPTURE shows what was reported on the way. Pixels of a
 * numbered sheet hold their tile number and place within the tile, so a tile cut from the wrong
 * spot gives itself away.
 */
#include "editor/core/tilelist.h"

#include "core/base/report.h"
#include "core/map/cmap.h"
#include "editortest.h"
#include "tests/support/hostilefiles.h"

namespace {

// Both texts are compared whole, line break included, so rewording a report means changing it here
// too.
const char *const NOLIST = "イメージ指定ファイルimagesrc.txtが必要です。";
const char *const NOIMAGE = "イメージファイルオープン失敗。\n同じフォルダ（または相対パス）に入れて下さい。";

// GoogleTest builds a new fixture for each TEST_F, so no test sees another's files or loaded list.
// The folder lives as long as the fixture's temp member, and SetUp points the list at it before
// the test body runs.
struct TileListTest : ::testing::Test {
    std::string dir;
    TEMPFOLDER temp;
    CTILELIST list;
    void SetUp() override
    {
        dir = temp.path();
        list.setfolder(dir);
    }
    void imagesrc(const std::string &text) { edtest::writefile(dir + "/imagesrc.txt", text); }
    // Sizes are in tiles of 32 pixels, so 8 columns and 16 rows make a 256 x 512 image. The helper
    // returns void because ASSERT_TRUE requires it.
    void sheet(const char *name, int columns, int rows) { ASSERT_TRUE(edtest::writepng(dir + "/" + name, edtest::numberedsheet(columns, rows))); }
};

} // namespace

TEST_F(TileListTest, EntriesSkipCommentAndIndentedLines)
{
    // Shift-JIS titles, CR LF and LF line ends, comment, blank-led, tab-led and empty lines.
    imagesrc("#コメント\r\n indented,x.png\n\tx\r\n\r\n\n草原,field.png 4,10\t30 ,-5,12\r\nsecond;title town.png\n");
    std::vector<SIMAGESRCENTRY> e;
    ASSERT_TRUE(list.readentries(e));
    ASSERT_EQ(e.size(), 2u);
    // Commas, blanks and tabs all separate, and a run of them such as " ," counts once, leaving no
    // empty token. A semicolon does not separate, as the next title shows. Numbers are still text
    // at this stage.
    EXPECT_EQ(e[0].tokens, (std::vector<std::string>{"草原", "field.png", "4", "10", "30", "-5", "12"}));
    EXPECT_EQ(e[1].tokens, (std::vector<std::string>{"second;title", "town.png"}));
}

TEST_F(TileListTest, CountsAndBases)
{
    sheet("a.png", 8, 16); // 256 x 512
    imagesrc("# tiles\nonly,a.png\nfull,a.png,4,10,30,-5,12\nzero,a.png,0,0\n");
    ASSERT_EQ(list.loadtilelist(0), 1);
    // With no numbers given, the sheet decides: 256 / 32 = 8 tiles per row and 512 / 32 = 16 rows
    // make 128 tiles.
    EXPECT_EQ(list.tilesperrow, 8);
    EXPECT_EQ(list.tilecount, 128);
    EXPECT_TRUE(list.bases.empty());
    EXPECT_EQ(list.selected, 0);
    // After title and image come tiles per row, tile count, and then the bases, of which a
    // negative one is kept as it is.
    ASSERT_EQ(list.loadtilelist(1), 1);
    EXPECT_EQ(list.tilesperrow, 4);
    EXPECT_EQ(list.tilecount, 10);
    EXPECT_EQ(list.bases, (std::vector<int>{30, -5, 12}));
    EXPECT_EQ(list.selected, 1);
    // Zeros count as not given, so both values come from the sheet again. The three bases of the
    // previous entry must be gone, not carried over.
    ASSERT_EQ(list.loadtilelist(2), 1);
    EXPECT_EQ(list.tilesperrow, 8);
    EXPECT_EQ(list.tilecount, 128);
    EXPECT_TRUE(list.bases.empty());
    // A refused index leaves the earlier selection in place.
    EXPECT_EQ(list.loadtilelist(-1), 0);
    EXPECT_EQ(list.selected, 2);
}

TEST_F(TileListTest, TilesPerRowAreClampedLikeTheCount)
{
    sheet("a.png", 8, 16); // 256 x 512
    imagesrc("wide,a.png,1100\nwidest,a.png,2147483647\nboth,a.png,2147483647,2147483647\n");
    ASSERT_EQ(list.loadtilelist(0), 1);
    EXPECT_EQ(list.tilesperrow, 1100);
    // The count follows the given tiles per row, not the sheet's real 8 columns; only the 16 rows
    // come from the image.
    EXPECT_EQ(list.tilecount, 16 * 1100);
    // Sixteen rows of 2147483647 tiles do not fit in an int, so the limit has to hold before such
    // a product could overflow.
    for (int entry : {1, 2}) {
        ASSERT_EQ(list.loadtilelist(entry), 1) << entry;
        EXPECT_EQ(list.tilesperrow, CTILELIST::MAXTILES) << entry;
        EXPECT_EQ(list.tilecount, CTILELIST::MAXTILES) << entry;
    }
    // A tile far along the row lies past the sheet: black, never a read outside it.
    EXPECT_EQ(list.tile(40000).width, 32);
}

TEST_F(TileListTest, NarrowImageHasNoTiles)
{
    ASSERT_TRUE(edtest::writepng(dir + "/narrow.png", SPIXMAP(20, 64)));
    imagesrc("narrow,narrow.png\nforced,narrow.png,0,5\n");
    // The image opens, so loading succeeds, but 20 / 32 gives 0 columns. The two full rows of its
    // 64-pixel height do not help, and neither does the count of 5 in the second entry.
    ASSERT_EQ(list.loadtilelist(0), 1);
    EXPECT_EQ(list.tilesperrow, 0);
    EXPECT_EQ(list.tilecount, 0);
    ASSERT_EQ(list.loadtilelist(1), 1);
    EXPECT_EQ(list.tilecount, 0);
    EXPECT_TRUE(list.tile(0).empty());
}

TEST_F(TileListTest, TilesAreTheRightPixels)
{
    sheet("a.png", 3, 2);
    imagesrc("t,a.png,3,8\n"); // tiles 6 and 7 lie past the image
    ASSERT_EQ(list.loadtilelist(0), 1);
    for (int n : {0, 2, 4, 5}) {
        const SPIXMAP &t = list.tile(n);
        ASSERT_EQ(t.width, 32);
        ASSERT_EQ(t.height, 32);
        // writepng stores the sheet with alpha FF, yet the expected values have a top byte of 0:
        // loaded pixels carry no alpha.
        EXPECT_EQ(t.get(0, 0), uint32_t(n << 16)) << n;
        EXPECT_EQ(t.get(31, 5), uint32_t(n << 16 | 5 << 8 | 31)) << n;
    }
    // Tile 7 is within the count of 8 but in the third row, below the 64-pixel image, so it is a
    // full black tile. Tile 8 is past the count and gives an empty pixmap instead.
    const SPIXMAP &beyond = list.tile(7);
    ASSERT_EQ(beyond.width, 32);
    for (uint32_t p : beyond.pixels)
        ASSERT_EQ(p, 0u);
    EXPECT_TRUE(list.tile(8).empty());
    // A part straddling the edge is black where the image ends.
    SPIXMAP part = list.cuttile(80, 60, 32, 8);
    // The sheet is 96 x 64. Part pixel (15, 3) is sheet pixel (95, 63), the last corner of tile 5;
    // one step right or down leaves the image.
    EXPECT_EQ(part.get(15, 3), uint32_t(5 << 16 | 31 << 8 | 31));
    EXPECT_EQ(part.get(16, 3), 0u);
    EXPECT_EQ(part.get(15, 4), 0u);
}

TEST_F(TileListTest, Reports)
{
    // A negative index without a list gives no report, so the index is judged before the file is
    // looked for. The "not an image" entry names the list itself, a file that opens but holds no
    // picture.
    struct {
        const char *what;
        const char *imagesrc; // null: no file
        int index;
        const char *report;   // null: none
        int result;
    } cases[] = {
        {"no list", nullptr, 0, NOLIST, 0},
        {"negative index", nullptr, -1, nullptr, 0},
        {"missing image", "t,none.png\n", 0, NOIMAGE, 0},
        {"title only", "t\n", 0, NOIMAGE, 0},
        {"not an image", "t,imagesrc.txt\n", 0, NOIMAGE, 0},
        {"good", "t,a.png\n", 0, nullptr, 1},
    };
    sheet("a.png", 2, 2);
    for (auto &c : cases) {
        // Clears the previous case's list, so that a null entry really has none. Removing a file
        // that is not there is no error.
        std::filesystem::remove(dir + "/imagesrc.txt");
        if (c.imagesrc)
            imagesrc(c.imagesrc);
        CTILELIST l;
        l.setfolder(dir);
        REPORTCAPTURE capture;
        EXPECT_EQ(l.loadtilelist(c.index), c.result) << c.what;
        if (c.report) {
            ASSERT_EQ(capture.reports.size(), 1u) << c.what;
            EXPECT_EQ(capture.reports[0].text, c.report) << c.what;
            EXPECT_EQ(capture.reports[0].caption, "エラー") << c.what;
            EXPECT_EQ(l.tilecount, 0) << c.what;
        } else {
            EXPECT_TRUE(capture.reports.empty()) << c.what;
        }
    }
}

// The list and the sheet it names are read only as regular files: a named pipe or a link to an
// endless device is reported as a file that cannot be opened, and so is a sheet larger than any
// sheet can be.
TEST_F(TileListTest, APipeADeviceOrAHugeSheetIsNotRead)
{
    for (HOSTILEFILE kind : HOSTILEFILES) {
        for (bool thelist : {true, false}) {
            if (thelist && kind == HOSTILEFILE::HUGE)
                continue; // a text list is read as long as it is
            SCOPED_TRACE(std::string(thelist ? "imagesrc.txt, " : "a.png, ") + hostilename(kind));
            imagesrc("t,a.png\n");
            ASSERT_TRUE(makehostilefile(dir + (thelist ? "/imagesrc.txt" : "/a.png"), kind, "\x89PNG\r\n\x1a\n"));
            EXPECT_EQ(tryhostilefile([&] {
                          CTILELIST l;
                          l.setfolder(dir);
                          REPORTCAPTURE capture;
                          // The report count is tested before reports[0] is touched, and the
                          // result is negated because 0 from the helper means a pass.
                          bool said = l.loadtilelist(0) == 0 && capture.reports.size() == 1 &&
                                      capture.reports[0].text == (thelist ? NOLIST : NOIMAGE);
                          return !said;
                      }),
                      0);
            // The next round writes imagesrc.txt by name again. With a pipe still there the write
            // would wait for a reader, and through a link it would go to the device.
            std::filesystem::remove(dir + (thelist ? "/imagesrc.txt" : "/a.png"));
        }
    }
}

// The demo game's list opens its map chip with the water group, and every tile its maps use is
// one the editor has.
TEST(TileListDemo, DemoListCoversItsMaps)
{
    const std::string demo = std::string(OMRA_SOURCE_DIR) + "/games/demo";
    CTILELIST l;
    l.setfolder(demo);
    REPORTCAPTURE capture;
    ASSERT_EQ(l.loadtilelist(0), 1);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(l.tilesperrow, 8);
    // A count taken from the sheet is a multiple of the 8 per row; 63 is not, so it comes from the
    // entry. Tile 62 is therefore the last.
    EXPECT_EQ(l.tilecount, 63);
    EXPECT_EQ(l.bases, (std::vector<int>{29}));
    EXPECT_EQ(l.tile(62).width, CTILELIST::TILESIZE);
    for (const char *name : {"/map/village.dat", "/map/cave.dat"}) {
        CMAP map;
        ASSERT_TRUE(map.load(demo + name)) << name;
        // The bounds come from the map since its origin may be moved and its first column
        // negative; right and bottom are exclusive.
        for (int layer = 0; layer < map.layers; layer++)
            for (int y = map.top(); y < map.bottom(); y++)
                for (int x = map.left(); x < map.right(); x++) {
                    uint16_t v = map.getcell(x, y, layer);
                    EXPECT_TRUE(v == CMAP::EMPTY || v < l.tilecount) << name << " " << x << "," << y;
                }
    }
}
