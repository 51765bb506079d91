// The editing tools, undo and the file commands of the editor controller.
#include "editor/core/editor.h"

#include "core/base/report.h"
#include "editor/core/mapio.h"
#include "editortest.h"

namespace {

struct EditorTools : ::testing::Test {
    CEDITOR ed;
    // Rows of digits as cell values of layer 0 ('.' empty), on a map of exactly that size.
    void drawmap(std::initializer_list<const char *> rows)
    {
        int h = int(rows.size()), w = int(std::strlen(*rows.begin()));
        ed.map = CMAP(w, h, 1, 0);
        int y = 0;
        for (const char *r : rows) {
            for (int x = 0; x < w; ++x)
                ed.map.setcell(x, y, 0, r[x] == '.' ? CMAP::EMPTY : uint16_t(r[x] - '0'));
            ++y;
        }
    }
    std::string layerrows(int layer = 0) const
    {
        std::string s;
        for (int y = ed.map.top(); y < ed.map.bottom(); ++y) {
            for (int x = ed.map.left(); x < ed.map.right(); ++x) {
                uint16_t v = ed.map.getcell(x, y, layer);
                s += v == CMAP::EMPTY ? '.' : v < 10 ? char('0' + v) : '#';
            }
            s += '/';
        }
        return s;
    }
};

} // namespace

TEST_F(EditorTools, StartState)
{
    EXPECT_EQ(ed.map.width, 20);
    EXPECT_EQ(ed.map.height, 15);
    EXPECT_EQ(ed.map.layers, 3);
    EXPECT_EQ(ed.map.getcell(19, 14, 2), 0);
    EXPECT_TRUE(ed.undo.cellstore().empty());
    EXPECT_EQ(ed.title(), EDITORTITLE);
    EXPECT_EQ(ed.penicons.size(), 16u);
}

TEST_F(EditorTools, UndoIsASwapAndTheMarkerFollowsTheCount)
{
    ed.undoswap(); // nothing to undo yet
    EXPECT_EQ(ed.modcount, 0);
    EXPECT_EQ(ed.title(), EDITORTITLE);

    ed.tile = 5;
    ed.pushundo();
    ed.plainstroke(1, 1);
    EXPECT_EQ(ed.title(), std::string(EDITORTITLE) + "*");
    EXPECT_EQ(ed.modcount, 1);
    ed.undoswap(); // one edit: back to the saved state, the marker goes
    EXPECT_EQ(ed.map.getcell(1, 1, 0), 0);
    EXPECT_EQ(ed.modcount, 0);
    EXPECT_EQ(ed.title(), EDITORTITLE);
    ed.undoswap(); // undo again redoes
    EXPECT_EQ(ed.map.getcell(1, 1, 0), 5);
    EXPECT_EQ(ed.modcount, 1);
    EXPECT_EQ(ed.title(), std::string(EDITORTITLE) + "*");

    ed.pushundo();
    ed.plainstroke(2, 2);
    EXPECT_EQ(ed.modcount, 2);
    ed.undoswap(); // two edits: the marker stays
    EXPECT_EQ(ed.map.getcell(2, 2, 0), 0);
    EXPECT_EQ(ed.map.getcell(1, 1, 0), 5);
    EXPECT_EQ(ed.modcount, 1);
    EXPECT_EQ(ed.title(), std::string(EDITORTITLE) + "*");
    ed.pushundo();
    ed.pushundo();
    EXPECT_EQ(ed.modcount, 2); // at most 2
}

TEST_F(EditorTools, PenBrushAndPlainStrokes)
{
    ed.autotile.bases = {60};
    ed.tile = 60;
    ed.penstroke(2, 2);
    EXPECT_EQ(ed.map.getcell(2, 2, 0), 63);
    ed.plainstroke(5, 5);
    EXPECT_EQ(ed.map.getcell(5, 5, 0), 60);
    ed.plainstroke(-1, 0); // outside: not written, no fault
    ed.penstroke(-1, 0);

    // The brush strokes the nine cells column by column, each with its own correction.
    ed.autotile.bases = {60, 80};
    CMAP expect(ed.map);
    ed.tile = 70;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            ed.autotile.stroke(expect, 10 + i, 7 + j, 0, 70);
    ed.brushstroke(10, 7);
    EXPECT_EQ(ed.map.cellstore(), expect.cellstore());
    EXPECT_EQ(ed.map.getcell(10, 7, 0), 60);
}

TEST_F(EditorTools, FloodFillFillsTheConnectedRegionOnly)
{
    drawmap({"1121.",
             "1.211",
             "22211",
             "1.1.1"});
    ed.tile = 7;
    ed.floodfill(0, 0);
    EXPECT_EQ(layerrows(), "7721./7.211/22211/1.1.1/");
    EXPECT_EQ(ed.modcount, 1);
    ed.floodfill(3, 0); // the region of the 1s on the right, reached round the corner
    EXPECT_EQ(layerrows(), "7727./7.277/22277/1.1.7/");
    ed.floodfill(1, 1); // an empty start cell does nothing
    EXPECT_EQ(ed.modcount, 2);
    EXPECT_EQ(layerrows(), "7727./7.277/22277/1.1.7/");
    ed.floodfill(0, 0); // a region already of the tile is rewritten, no fault
    EXPECT_EQ(layerrows(), "7727./7.277/22277/1.1.7/");
}

TEST_F(EditorTools, FloodFillFollowsASpiral)
{
    drawmap({"1111111",
             "0000001",
             "1111101",
             "1000101",
             "1011101",
             "1000001",
             "1111111"});
    ed.tile = 9;
    ed.floodfill(0, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_NE(ed.map.getcell(x, y, 0), 1) << x << "," << y;
}

TEST_F(EditorTools, FloodFillStopsAtThePassLimit)
{
    // A serpentine of one-cell corridors needs a pass for every row of every corridor.
    int w = 201, h = 120;
    ed.map = CMAP(w, h, 1, 0);
    for (int x = 1; x < w; x += 2)
        for (int y = 0; y < h; ++y)
            if (!(y == 0 && (x / 2) % 2 == 1) && !(y == h - 1 && (x / 2) % 2 == 0))
                ed.map.setcell(x, y, 0, 1);
    ed.tile = 5;
    REPORTCAPTURE capture;
    ed.floodfill(0, 0);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "規定の処理数を超えましたので、安全のため処理を中断します。");
    EXPECT_EQ(capture.reports[0].caption, "警告");
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 5);      // what was filled stays
    EXPECT_EQ(ed.map.getcell(w - 1, 0, 0), 0);  // the far end was not reached
    ed.undoswap();
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 0);
}

TEST_F(EditorTools, RecolourAndAlign)
{
    drawmap({"1213", "3111"});
    ed.map.resize(0, 0, 0, 0, 2, 0);
    ed.map.setcell(0, 0, 1, 4);
    ed.map.setcell(2, 1, 1, 4);
    ed.tile = 8;
    ed.recolour(0, 0);
    EXPECT_EQ(layerrows(), "8283/3888/");
    ed.undoswap();
    EXPECT_EQ(layerrows(), "1213/3111/");
    ed.reflayer = 1;
    ed.alignref(0, 0); // only the 1s whose reference cell is 4
    EXPECT_EQ(layerrows(), "8213/3181/");
    ed.map.setcell(0, 0, 0, CMAP::EMPTY);
    ed.recolour(0, 0); // empty: saved for undo, nothing changes
    EXPECT_EQ(layerrows(), ".213/3181/");
}

TEST_F(EditorTools, SelectionsCopyPasteAndRectangle)
{
    drawmap({"1234", "5678", "9012"});
    ed.selectstart(2, 1);
    EXPECT_TRUE(ed.selecting);
    ed.copyend(1, 0);
    EXPECT_FALSE(ed.selecting);
    EXPECT_EQ(ed.modcount, 0); // copying changes nothing
    ASSERT_EQ(ed.clip.width, 2);
    ed.pasteclip(2, 1);
    EXPECT_EQ(layerrows(), "1234/5623/9067/");
    ed.tile = 0;
    ed.selectstart(3, 2);
    ed.rectend(2, 1);
    EXPECT_EQ(layerrows(), "1234/5600/9000/");
    EXPECT_EQ(ed.modcount, 2);
}

TEST_F(EditorTools, PalettePaste)
{
    ed.map = CMAP(4, 3, 1, 0);
    ed.tiles.tilesperrow = 4;
    ed.tiles.tilecount = 10;
    ed.tile = 1;
    ed.selectstart(0, 0);
    ed.palettepasteend(3, 2);
    // Tiles 1 2 3 in the first row, 5 6 7 in the second, 9 in the third (10 and 11 do not exist);
    // the last column would leave the palette row.
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 1);
    EXPECT_EQ(ed.map.getcell(2, 1, 0), 7);
    EXPECT_EQ(ed.map.getcell(0, 2, 0), 9);
    EXPECT_EQ(ed.map.getcell(1, 2, 0), 0);
    EXPECT_EQ(ed.map.getcell(3, 0, 0), 0);

    ed.map = CMAP(4, 3, 1, 0);
    ed.tile = 3; // the last column of its row: only the first column is written
    ed.selectstart(1, 0);
    ed.palettepasteend(2, 2);
    EXPECT_EQ(ed.map.getcell(1, 0, 0), 3);
    EXPECT_EQ(ed.map.getcell(1, 1, 0), 7);
    EXPECT_EQ(ed.map.getcell(2, 0, 0), 0);

    ed.tiles.tilesperrow = 0; // no palette: nothing, no division by zero
    ed.selectstart(0, 0);
    ed.palettepasteend(1, 1);
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 0);
}

TEST_F(EditorTools, ColumnsAndRows)
{
    drawmap({"12.", "456"});
    ed.tile = 9;
    ed.insertcolumn(1);
    EXPECT_EQ(layerrows(), "192./4956/");
    ed.deletecolumn(0);
    EXPECT_EQ(layerrows(), "92./956/");
    ed.insertrow(1);
    EXPECT_EQ(layerrows(), "92./999/956/");
    ed.deleterow(0);
    EXPECT_EQ(layerrows(), "999/956/");
    drawmap({"1", "2"});
    auto saved = ed.undo.cellstore();
    ed.deletecolumn(0); // one column: nothing, not even an undo save
    EXPECT_EQ(layerrows(), "1/2/");
    EXPECT_EQ(ed.undo.cellstore(), saved);
}

TEST_F(EditorTools, ColumnsAndRowsBesideTheMap)
{
    // Below or right of the map: insert grows the map at that edge, delete takes the last one.
    drawmap({"12", "45"});
    ed.tile = 9;
    ed.insertcolumn(7);
    EXPECT_EQ(layerrows(), "129/459/");
    ed.insertrow(30);
    EXPECT_EQ(layerrows(), "129/459/999/");
    ed.tile = 8;
    ed.deletecolumn(5);
    EXPECT_EQ(layerrows(), "12/45/99/");
    ed.deleterow(5);
    EXPECT_EQ(layerrows(), "12/45/");
    EXPECT_EQ(ed.map.width, 2);
    // Left of or above it, the first column or row: a new one takes the current tile.
    ed.insertcolumn(-3);
    EXPECT_EQ(layerrows(), "812/845/");
    ed.insertrow(-1);
    EXPECT_EQ(layerrows(), "888/812/845/");
    ed.deletecolumn(-9);
    EXPECT_EQ(layerrows(), "88/12/45/");
    ed.deleterow(-2);
    EXPECT_EQ(layerrows(), "12/45/");
    // Each is one undoable step.
    ed.undoswap();
    EXPECT_EQ(layerrows(), "88/12/45/");
    // A one-row map keeps its row.
    drawmap({"12"});
    ed.deleterow(3);
    EXPECT_EQ(layerrows(), "12/");
    // A map whose right (bottom) edge is the last 16-bit coordinate cannot grow there: nothing
    // moves and nothing is saved for undo.
    drawmap({"12", "45"});
    ed.map.originx = -32765;
    ed.map.originy = -32765;
    int count = ed.modcount;
    ed.insertcolumn(32765);
    ed.insertrow(32765);
    EXPECT_EQ(layerrows(), "12/45/");
    EXPECT_EQ(ed.modcount, count);
}

TEST_F(EditorTools, Layers)
{
    drawmap({"12"});
    ed.tile = 3;
    ed.addlayerend();
    EXPECT_EQ(ed.map.layers, 2);
    EXPECT_EQ(layerrows(1), "33/");
    ed.map.setcell(0, 0, 1, 4);
    ed.layer = 1;
    ed.tile = 7;
    ed.addlayerhere();
    EXPECT_EQ(ed.map.layers, 3);
    EXPECT_EQ(layerrows(0), "12/");
    EXPECT_EQ(layerrows(1), "77/");
    EXPECT_EQ(layerrows(2), "43/");
    ed.deletelayerhere();
    EXPECT_EQ(layerrows(1), "43/");
    EXPECT_EQ(ed.map.layers, 2);
    ed.deletelastlayer();
    EXPECT_EQ(ed.map.layers, 1);
    EXPECT_EQ(ed.layer, 0);
    int count = ed.modcount;
    ed.deletelastlayer(); // one layer: nothing
    ed.deletelayerhere();
    EXPECT_EQ(ed.map.layers, 1);
    EXPECT_EQ(ed.modcount, count);
    ed.clearlayer();
    EXPECT_EQ(layerrows(0), "77/");
}

TEST_F(EditorTools, ResizeGivesTheTileToNewCellsOnly)
{
    drawmap({"1.", "23"});
    ed.tile = 5;
    ed.resizemap(-1, 0, 3, 3);
    EXPECT_EQ(layerrows(), "51.5/5235/5555/");
    EXPECT_EQ(ed.modcount, 1);
    ed.resizemap(3, 0, 1, 2); // min not below max: that axis stays
    EXPECT_EQ(layerrows(), "51.5/5235/");

    REPORTCAPTURE capture; // far too large to hold: refused before anything is allocated
    int count = ed.modcount;
    ed.resizemap(-30000, -30000, 2767, 2767);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].caption, "警告");
    EXPECT_EQ(layerrows(), "51.5/5235/");
    EXPECT_EQ(ed.modcount, count);
}

TEST_F(EditorTools, SavingAndOpening)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    ed.pushundo();
    ed.tile = 4;
    ed.plainstroke(0, 0);
    EXPECT_FALSE(ed.savemap("")); // cancelled
    EXPECT_EQ(ed.modcount, 1);
    EXPECT_EQ(ed.title(), std::string(EDITORTITLE) + "*");
    {
        REPORTCAPTURE capture;
        EXPECT_FALSE(ed.savemap(dir + "/missing/a.dat")); // failed
        ASSERT_EQ(capture.reports.size(), 1u);
        EXPECT_EQ(capture.reports[0].caption, "エラー");
    }
    EXPECT_EQ(ed.modcount, 1);
    EXPECT_EQ(ed.title(), std::string(EDITORTITLE) + "*");
    EXPECT_TRUE(ed.savemap(dir + "/a.dat"));
    EXPECT_EQ(ed.modcount, 0);
    EXPECT_EQ(ed.title(), EDITORTITLE);

    ed.pushundo();
    ed.plainstroke(1, 0);
    ed.openmap("", false); // cancelled: the map and the undo copy stay
    EXPECT_EQ(ed.map.getcell(1, 0, 0), 4);
    EXPECT_FALSE(ed.undo.cellstore().empty());
    EXPECT_EQ(ed.modcount, 1);
    ed.openmap(dir + "/none.dat", false); // cannot be read: the same
    EXPECT_EQ(ed.map.getcell(1, 0, 0), 4);
    EXPECT_FALSE(ed.undo.cellstore().empty());
    ed.openmap(dir + "/a.dat", true); // by key: the title and count stay
    EXPECT_EQ(ed.map.getcell(1, 0, 0), 0);
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 4);
    EXPECT_TRUE(ed.undo.cellstore().empty());
    EXPECT_EQ(ed.modcount, 1);
    EXPECT_EQ(ed.title(), std::string(EDITORTITLE) + "*");
    ed.undoswap(); // nothing to undo after loading
    EXPECT_EQ(ed.map.getcell(0, 0, 0), 4);
    ed.openmap(dir + "/a.dat", false);
    EXPECT_EQ(ed.modcount, 0);
    EXPECT_EQ(ed.title(), EDITORTITLE);
}
