// The map as the headless renderer draws it: tile quarters that join only the listed groups,
// tiles stacked half a cell a level, and the characters row by row (the two priority passes, the
// zoom into a point that shows only the high ones, the copies across the seam of a vertically
// looping map).
#include <vector>

#include "fieldtest.h"
#include "platform/image.h"
#include "runtime/field/fieldgrid.h"
#include "runtime/host/display.h"
#include "runtime/host/picture.h"
#include "tests/support/framedisplay.h"
#include "tests/support/goldenframe.h"
#include "tests/support/pictures.h"

namespace {

// Tiles 0 to 9, five to a row of the tile image, each of one colour.
const uint32_t TILE[10] = {0x404040, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                           0xFF00FF, 0x00FFFF, 0x808000, 0x008080, 0x800080};
// The two characters' pictures: low (priority 0) and high (priority 1).
const uint32_t LOW = 0xFF8000, HIGH = 0x0080FF;

class FIELDMAPFRAME : public FIELDTEST {
protected:
    void SetUp() override
    {
        FIELDTEST::SetUp();
        gamedb.base.screenwidth = 320;
        gamedb.base.screenheight = 240;
        if (!frame.open(320, 240))
            GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
        frame.pictures("omrat_fieldmap");
        std::vector<uint32_t> px(160 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 160; ++x)
                px[size_t(y * 160 + x)] = 0xFF000000u | TILE[(y / 32) * 5 + x / 32];
        ASSERT_TRUE(omra::savepng((frame.folder / "tiles.png").string(), 160, 64, px.data(), true));
        for (auto [file, colour] : {std::pair{"low.png", LOW}, std::pair{"high.png", HIGH}}) {
            std::vector<uint32_t> c(24 * 24, 0xFF000000u | colour);
            ASSERT_TRUE(omra::savepng((frame.folder / file).string(), 24, 24, c.data(), true));
        }
        piccategories[PIC_WALK].setpictures({oneframe({.width = 24, .height = 24, .pivotx = 12, .pivoty = 12, .file = "low.png"}),
                                            oneframe({.width = 24, .height = 24, .pivotx = 12, .pivoty = 12, .file = "high.png"})});
        field->mapinfo.picturefile = "tiles.png";
        field->mapinfo.settings.picturecolour = -1;
        // Kind 0 the ground (tile 0); kind 1 joins its own group 1 (tiles 5 to 9); kind 2 stands two
        // tiles tall (tile 6 with tile 1 above it); kind 3 is both, joining only its own group 3.
        field->mapinfo.cells.resize(4);
        kind(0, 0, 0, {}, 1);
        kind(1, 5, 1, {1}, 1);
        kind(2, 6, 0, {}, 2);
        kind(3, 5, 3, {3}, 2);
        field->view.viewx = -16;
        field->view.viewy = -16;
    }
    void TearDown() override
    {
        frame.close();
        FIELDTEST::TearDown();
    }
    void kind(int k, int tile, int group, std::initializer_list<int16_t> joins, int stack)
    {
        SMAPCELL *c = field->mapinfo.cells.get(k);
        c->pictures.clear();
        c->pictures.add(int16_t(tile));
        c->cell.bdtype = int16_t(group);
        c->bdmodes.clear();
        for (int16_t g : joins)
            c->bdmodes.add(g);
        c->cell.blh = uint8_t(stack);
    }
    // A map character of picture 0 (low) or 1 (high) with that priority.
    int place(int x, int y, int picture)
    {
        int c = addchara(x, y, 0, -1);
        chara(c).chara.picture = int16_t(picture);
        chara(c).pos.priority = uint8_t(picture);
        return c;
    }
    void draw()
    {
        displaydevice()->clear(0xFF000000u, true);
        field->drawmap();
    }
    // The screen pixel of a map cell's top-left corner under the current view.
    int cellx(int x) const { return x * 32 - field->view.viewx + screenrect.left - 16; }
    int celly(int y) const { return y * 32 - field->view.viewy + screenrect.top - 16; }

    HEADLESSFRAME frame;
};

} // namespace

// A quarter takes tile t + i by its neighbours whose group the kind does not list: 4 both sides,
// 3 the horizontal one, 2 the vertical one, 1 the diagonal one only, 0 none.
TEST_F(FIELDMAPFRAME, AutotileQuartersFollowTheNeighboursOutsideTheList)
{
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 4; ++x)
            field->grid.setcell(x, y, 0, 1);
    field->grid.setcell(2, 3, 0, 0);
    draw();
    struct CASE {
        int x, y;
        int tiles[4]; // top-left, top-right, bottom-left, bottom-right
    } cases[] = {
        {3, 3, {8, 5, 8, 5}}, // only the left neighbour is ground
        {3, 2, {7, 7, 6, 5}}, // ground above and on the lower-left diagonal
        {3, 4, {6, 5, 7, 7}}, // ground on the upper-left diagonal and all along below
        {4, 3, {5, 8, 5, 8}}, // ground all along the right
        {4, 2, {7, 9, 5, 8}}, // ground above and all along the right
    };
    for (const CASE &c : cases)
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(framepixel(cellx(c.x) + 8 + 16 * (q & 1), celly(c.y) + 8 + 16 * (q >> 1)), TILE[c.tiles[q]])
                << c.x << "," << c.y << " quarter " << q;
}

// Level j of a stacked kind is the tile j rows up in the image, drawn 16 j pixels higher, whole or
// by quarters.
TEST_F(FIELDMAPFRAME, StackedTilesRiseHalfACellALevel)
{
    field->grid.setcell(6, 3, 0, 2);
    field->grid.setcell(8, 3, 0, 3);
    draw();
    // Kind 2, whole: tile 1 over y - 16 to y + 15, tile 6 below it; the cell above keeps its upper half.
    int x = cellx(6) + 16, y = celly(3);
    EXPECT_EQ(framepixel(x, y - 24), TILE[0]);
    EXPECT_EQ(framepixel(x, y - 8), TILE[1]);
    EXPECT_EQ(framepixel(x, y + 8), TILE[1]);
    EXPECT_EQ(framepixel(x, y + 24), TILE[6]);
    // Kind 3 among ground: every quarter from t + 4, so tile 4 above tile 9.
    x = cellx(8) + 8;
    EXPECT_EQ(framepixel(x, y - 24), TILE[0]);
    EXPECT_EQ(framepixel(x, y - 8), TILE[4]);
    EXPECT_EQ(framepixel(x, y + 8), TILE[4]);
    EXPECT_EQ(framepixel(x, y + 24), TILE[9]);
    // The upper level's edges lie exactly 16 pixels up: its first row at y - 16, its last at y + 15;
    // it keeps within its 32 columns, so the ground of the next column's cell above shows beside it.
    const struct {
        int column, dx, dy;
        uint32_t colour;
    } edges[] = {
        {6, 8, -17, TILE[0]}, {6, 8, -16, TILE[1]}, {6, 8, 15, TILE[1]}, {6, 8, 16, TILE[6]},
        {6, 31, -8, TILE[1]}, {7, 0, -8, TILE[0]},  {8, 8, -17, TILE[0]}, {8, 8, -16, TILE[4]},
        {8, 8, 15, TILE[4]},  {8, 8, 16, TILE[9]},  {8, 31, -8, TILE[4]}, {9, 0, -8, TILE[0]},
    };
    for (const auto &e : edges)
        EXPECT_EQ(framepixel(cellx(e.column) + e.dx, y + e.dy), e.colour) << e.column << "+" << e.dx << " at " << e.dy;
}

// Priority 0 or less first, then above 0, whatever their order in the list (which draws its last
// character first); while the screen zooms into a point only the high ones show.
TEST_F(FIELDMAPFRAME, HighCharactersComeSecondAndAloneShowInAZoom)
{
    place(5, 6, 0);
    place(5, 6, 1);
    place(2, 6, 0);
    draw();
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(6) + 16), HIGH);
    EXPECT_EQ(framepixel(cellx(2) + 16, celly(6) + 16), LOW);
    // A low one below the last row, lifted 200 pixels into the area: the last row's pass draws it.
    int below = place(8, 12, 0);
    chara(below).chara.z = 800;
    draw();
    EXPECT_EQ(framepixel(cellx(8) + 16, screenrect.top + 200), LOW);
    field->fadeset.kind = 2;
    field->fadestate = FADE_IN;
    draw();
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(6) + 16), HIGH);
    EXPECT_EQ(framepixel(cellx(2) + 16, celly(6) + 16), TILE[0]);
    EXPECT_EQ(framepixel(cellx(8) + 16, screenrect.top + 200), TILE[0]);
    field->fadestate = FADE_NONE;
}

// With the bottom and top exits looping, the characters one map height away are drawn again
// across the seam, in both passes.
TEST_F(FIELDMAPFRAME, CharactersNearTheSeamOfAVerticalLoopShowAcrossIt)
{
    field->mapinfo.edgeevents[SIDE_BOTTOM].index = -2;
    field->mapinfo.edgeevents[SIDE_TOP].index = -2;
    place(3, 1, 0);
    place(5, 6, 1);
    // Rows 4 to 13: the low character of row 1 shows again in row 9, below the map's last row.
    field->view.viewy = 4 * 32 - 16;
    draw();
    EXPECT_EQ(framepixel(cellx(3) + 16, celly(9) + 16), LOW);
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(6) + 16), HIGH);
    // Rows -4 to 5: the high character of row 6 shows again in row -2, above the map's first row.
    field->view.viewy = -4 * 32 - 16;
    draw();
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(-2) + 16), HIGH);
    EXPECT_EQ(framepixel(cellx(3) + 16, celly(1) + 16), LOW);
    // A map that does not loop draws them once.
    field->mapinfo.edgeevents[SIDE_BOTTOM].index = -1;
    field->mapinfo.edgeevents[SIDE_TOP].index = -1;
    draw();
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(-2) + 16), TILE[0]);
}

// A character is drawn with the row of its cell, and with the row below while it moves up (its
// sub-cell offset is positive, 1 to 128); one that moves down stays with its own row.
TEST_F(FIELDMAPFRAME, ACharacterMovingUpIsDrawnWithTheRowItComesFrom)
{
    int c = place(4, 5, 0);
    const struct {
        int16_t suby;
        int row;
    } rows[] = {{0, 5}, {1, 6}, {2, 6}, {128, 6}, {-1, 5}, {-128, 5}};
    for (const auto &r : rows) {
        chara(c).chara.suby = r.suby;
        for (int row : {5, 6}) {
            displaydevice()->clear(0xFF000000u, true);
            field->drawcharasrow(row, 0, 0, 0);
            EXPECT_EQ(framepixel(cellx(4) + 16, celly(5) + 16 + r.suby / 4), row == r.row ? LOW : 0u)
                << "offset " << r.suby << ", row " << row;
        }
    }
}

// A character stands at its cell's centre moved by its sub-cell offsets and raised by its height
// (each a quarter pixel a unit), once for every cell of its width and height.
TEST_F(FIELDMAPFRAME, ACharacterIsDrawnAtItsOffsetsOverEveryCellItCovers)
{
    int c = place(5, 3, 0);
    chara(c).chara.subx = -64;
    chara(c).chara.z = 64;
    draw();
    // 16 pixels left and up: the 24-pixel picture now spans 12 pixels either side of the cell's corner.
    EXPECT_EQ(framepixel(cellx(5), celly(3)), LOW);
    EXPECT_EQ(framepixel(cellx(5) - 11, celly(3) - 11), LOW);
    EXPECT_EQ(framepixel(cellx(5) + 13, celly(3)), TILE[0]);
    EXPECT_EQ(framepixel(cellx(5), celly(3) + 13), TILE[0]);
    EXPECT_EQ(framepixel(cellx(5) - 14, celly(3)), TILE[0]);
    EXPECT_EQ(framepixel(cellx(5), celly(3) - 14), TILE[0]);
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(3) + 16), TILE[0]);
    EXPECT_EQ(framepixel(cellx(6), celly(3)), TILE[0]); // one cell wide
    chara(c).chara.subx = 0;
    chara(c).chara.suby = -64;
    chara(c).chara.z = 0;
    draw();
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(3)), LOW);
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(3) + 24), TILE[0]);
    chara(c).chara.suby = 0;
    chara(c).chara.width = 2;
    chara(c).chara.height = 2;
    // The row's own pass: the tiles of the next row would cover the lower cells in a whole map.
    displaydevice()->clear(0xFF000000u, true);
    field->drawcharasrow(3, 0, 0, 0);
    for (auto [x, y] : {std::pair{5, 3}, std::pair{6, 3}, std::pair{5, 4}, std::pair{6, 4}})
        EXPECT_EQ(framepixel(cellx(x) + 16, celly(y) + 16), LOW) << x << "," << y;
    EXPECT_EQ(framepixel(cellx(7) + 16, celly(3) + 16), 0u);
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(5) + 16), 0u);
}

// With the right exit looping a character is drawn again one map width to the left; with the
// left exit looping one map width to the right.
TEST_F(FIELDMAPFRAME, CharactersNearTheSeamOfAHorizontalLoopShowAcrossIt)
{
    place(1, 3, 0);
    place(8, 5, 0);
    const struct {
        int side;
        int viewcell; // the first column shown
        int x, y;     // where the copy shows
    } rows[] = {{SIDE_RIGHT, -10, -9, 3}, {SIDE_LEFT, 10, 18, 5}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.side);
        field->view.viewx = r.viewcell * 32 - 16;
        for (bool loops : {false, true}) {
            field->mapinfo.edgeevents[r.side].index = loops ? -2 : -1;
            draw();
            EXPECT_EQ(framepixel(cellx(r.x) + 16, celly(r.y) + 16), loops ? LOW : TILE[0]) << loops;
        }
        field->mapinfo.edgeevents[r.side].index = -1;
    }
}

// A character with sd, or riding one with sd, casts its shadow on the ground under it while it
// is higher than the ground of its cell and of the cell it comes from (the ground between the two
// by the part of the step still to go). Kind 4 lies 128 units high.
TEST_F(FIELDMAPFRAME, AShadowLiesOnTheGroundUnderAHighCharacter)
{
    field->mapinfo.cells.resize(5);
    kind(4, 0, 0, {}, 1);
    field->mapinfo.cells.get(4)->pos.height = 128;
    int c = place(4, 4, 0);
    int boat = place(1, 1, 0);
    chara(boat).chara.visible = 0;
    // The pixels around the character's cell.
    auto snapshot = [&] {
        draw();
        std::vector<uint32_t> px;
        for (int y = celly(3); y < celly(6); y += 2)
            for (int x = cellx(3); x < cellx(6); x += 2)
                px.push_back(framepixel(x, y));
        return px;
    };
    const struct {
        uint16_t own, carrier;
        bool rides;
        int16_t z;
        int here, from; // the kinds of its cell and of the cell it comes from
        int16_t subx;
        bool shadow;
    } rows[] = {
        {CHARAFLAG_SD, 0, false, 128, 0, 0, 0, true},   {0, 0, false, 128, 0, 0, 0, false},
        {0, CHARAFLAG_SD, true, 128, 0, 0, 0, true},    {0, CHARAFLAG_SD, false, 128, 0, 0, 0, false},
        {CHARAFLAG_SD, 0, false, 64, 4, 4, 0, false},   {CHARAFLAG_SD, 0, false, 128, 4, 0, 64, false},
        {CHARAFLAG_SD, 0, false, 128, 0, 4, 64, false}, {CHARAFLAG_SD, 0, false, 129, 4, 0, 64, true},
        {CHARAFLAG_SD, 0, false, 129, 0, 4, 64, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << r.own << "/" << r.carrier << " rides " << r.rides << " z " << r.z
                                        << " kinds " << r.here << "/" << r.from << " offset " << r.subx);
        field->grid.setcell(4, 4, 0, uint16_t(r.here));
        field->grid.setcell(5, 4, 0, uint16_t(r.from));
        chara(c).chara.carrier = r.rides ? int16_t(boat) : int16_t(-1);
        chara(c).chara.z = r.z;
        chara(c).chara.subx = r.subx;
        chara(c).chara.flags = 0;
        chara(boat).chara.flags = 0;
        const std::vector<uint32_t> without = snapshot();
        chara(c).chara.flags = r.own;
        chara(boat).chara.flags = r.carrier;
        EXPECT_EQ(snapshot() != without, r.shadow);
    }
    // Half way from a cell at 0 onto one at 128 the ground lies at 64: the shadow hangs 16 pixels
    // above the cell's centre, moved along by the offset, and reaches half its picture down.
    field->grid.setcell(4, 4, 0, 4);
    field->grid.setcell(5, 4, 0, 0);
    chara(c).chara.carrier = -1;
    chara(c).chara.z = 129;
    chara(c).chara.subx = 64;
    chara(c).chara.flags = 0;
    draw();
    const uint32_t bare = framepixel(cellx(4) + 32, celly(4) + 6);
    chara(c).chara.flags = CHARAFLAG_SD;
    draw();
    EXPECT_NE(framepixel(cellx(4) + 32, celly(4) + 6), bare);
    // Without sd there is no shadow at all: the ground there is as bare as with nobody on it.
    chara(c).chara.visible = 0;
    draw();
    EXPECT_EQ(framepixel(cellx(4) + 32, celly(4) + 6), bare);
}

// The cells drawn reach every edge of the game area wherever the view stands: the first column
// and row from floor((view + 16) / 32), one column and two rows beyond the area's own count.
TEST_F(FIELDMAPFRAME, TheCellsDrawnCoverTheWholeGameArea)
{
    for (int v : {15, 16, 17, 0, -16, 31, 1000, -1000})
        for (bool vertical : {false, true}) {
            field->view.viewx = vertical ? -16 : v;
            field->view.viewy = vertical ? v : -16;
            draw();
            const int l = screenrect.left, t = screenrect.top, r = screenrect.right - 1, b = screenrect.bottom - 1;
            for (auto [x, y] : {std::pair{l, t}, std::pair{r, t}, std::pair{l, b}, std::pair{r, b}})
                EXPECT_EQ(framepixel(x, y), TILE[0]) << "view " << field->view.viewx << "," << field->view.viewy << " at "
                                                     << x << "," << y;
        }
}

// The tiles per row of the tile image are the map's setting, or the image's width in tiles when
// that is 0: tile u comes from column u mod n and row u / n.
TEST_F(FIELDMAPFRAME, TilesPerRowFromTheMapOrTheImage)
{
    field->grid.setcell(2, 2, 0, 1);
    const struct {
        int perrow;
        uint32_t colour; // of kind 1, tile 5, whose image column and row the count decides
    } rows[] = {{0, TILE[5]}, {5, TILE[5]}, {4, TILE[6]}, {3, TILE[7]}};
    kind(1, 5, 1, {}, 1);
    for (const auto &r : rows) {
        field->mapinfo.settings.picturenumber = r.perrow;
        draw();
        EXPECT_EQ(framepixel(cellx(2) + 16, celly(2) + 16), r.colour) << r.perrow;
    }
    // A count of one or two is the map's too: tile 1 from the image's second row with one tile a
    // row, tile 3 from its second row and column with two.
    const struct {
        int perrow;
        int16_t tile;
        uint32_t colour;
    } few[] = {{1, 1, TILE[5]}, {2, 3, TILE[6]}};
    for (const auto &r : few) {
        field->mapinfo.settings.picturenumber = r.perrow;
        kind(1, r.tile, 1, {}, 1);
        draw();
        EXPECT_EQ(framepixel(cellx(2) + 16, celly(2) + 16), r.colour) << r.perrow;
    }
}

// Without a count of its own, the image's width in whole tiles: 32 tiles in a 1024-pixel row put
// tile 33 in the second row's second column. An image narrower than one tile has no tiles.
TEST_F(FIELDMAPFRAME, TilesPerRowOfAWideOrNarrowImage)
{
    const uint32_t SECOND = 0xFF0000, OTHER = 0x00FF00;
    std::vector<uint32_t> wide(1024 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 1024; ++x)
            wide[size_t(y * 1024 + x)] = 0xFF000000u | (y >= 32 && x / 32 == 1 ? SECOND : OTHER);
    ASSERT_TRUE(omra::savepng((frame.folder / "wide.png").string(), 1024, 64, wide.data(), true));
    std::vector<uint32_t> narrow(31 * 32, 0xFF000000u | OTHER);
    ASSERT_TRUE(omra::savepng((frame.folder / "narrow.png").string(), 31, 32, narrow.data(), true));
    field->grid.setcell(2, 2, 0, 1);
    kind(1, 33, 1, {}, 1);
    field->mapinfo.picturefile = "wide.png";
    draw();
    EXPECT_EQ(framepixel(cellx(2) + 16, celly(2) + 16), SECOND);
    field->mapinfo.picturefile = "narrow.png";
    kind(1, 0, 1, {}, 1);
    place(5, 5, 0);
    draw();
    EXPECT_EQ(framepixel(cellx(2) + 16, celly(2) + 16), 0u);
    EXPECT_EQ(framepixel(cellx(5) + 16, celly(5) + 16), LOW);
}

// Two rows are drawn below the area's own count: a kind three tiles tall in the row below the
// last one that reaches into the area still shows its top level. Below the map lies kind 4, tile 3
// of a one-column image (tiles 0 to 3 top to bottom), with tiles 2 and 1 above it.
TEST_F(FIELDMAPFRAME, ATallKindBelowTheAreaShowsItsTop)
{
    const uint32_t COLUMN[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    std::vector<uint32_t> px(32 * 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 32; ++x)
            px[size_t(y * 32 + x)] = 0xFF000000u | COLUMN[y / 32];
    ASSERT_TRUE(omra::savepng((frame.folder / "tall.png").string(), 32, 128, px.data(), true));
    field->mapinfo.picturefile = "tall.png";
    field->mapinfo.cells.resize(5);
    kind(4, 3, 0, {}, 3);
    for (int r : {1, 2, 3})
        field->mapinfo.edges.setat(r, 4, 0);
    // Rows 0 to 9: row 8 shows from 225 down, row 9's top level covers it from 225 to 256.
    field->view.viewy = 15;
    draw();
    EXPECT_EQ(framepixel(cellx(3) + 16, screenrect.top + 230), COLUMN[1]);
}

// On a map whose right exit loops the shadow goes along with the copy drawn one map width to the
// left; with the left exit looping, with the copy one map width to the right.
TEST_F(FIELDMAPFRAME, AShadowGoesWithEachCopyAcrossTheSeam)
{
    const struct {
        int side;
        int viewcell; // the first column shown
        int cell;     // the character's own column, out of sight
        int copy;     // the column where its copy shows
    } rows[] = {{SIDE_RIGHT, -10, 1, -9}, {SIDE_LEFT, 10, 8, 18}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.side);
        field->mapinfo.edgeevents[r.side].index = -2;
        int c = place(r.cell, 4, 0);
        chara(c).chara.z = 128;
        field->view.viewx = r.viewcell * 32 - 16;
        auto snapshot = [&] {
            draw();
            std::vector<uint32_t> px;
            for (int y = celly(3); y < celly(6); y += 2)
                for (int x = cellx(r.copy - 1); x < cellx(r.copy + 2); x += 2)
                    px.push_back(framepixel(x, y));
            return px;
        };
        chara(c).chara.flags = 0;
        const std::vector<uint32_t> without = snapshot();
        chara(c).chara.flags = CHARAFLAG_SD;
        EXPECT_NE(snapshot(), without);
        chara(c).chara.visible = 0;
        field->mapinfo.edgeevents[r.side].index = -1;
    }
}

// A cell shows the tile of its kind's current frame; a kind whose frame lies outside its picture
// list, whose tile is negative or whose stack count is 0 shows nothing there.
TEST_F(FIELDMAPFRAME, ACellShowsItsFramesTileOrNothing)
{
    field->mapinfo.cells.resize(9);
    const struct {
        std::vector<int16_t> tiles;
        int16_t frame;
        int stack;
        uint32_t want;
    } rows[] = {
        {{3}, 0, 1, TILE[3]}, {{1, 2}, 1, 1, TILE[2]}, {{1, 2}, 0, 1, TILE[1]}, {{3}, 1, 1, 0},
        {{3}, -1, 1, 0},      {{-1}, 0, 1, 0},         {{3}, 0, 0, 0},          {{}, 0, 1, 0},
    };
    int x = 1;
    for (const auto &r : rows) {
        SMAPCELL *k = field->mapinfo.cells.get(x);
        k->pictures.clear();
        k->bdmodes.clear();
        k->cell.bdtype = 0;
        for (int16_t t : r.tiles)
            k->pictures.add(t);
        k->cell.ani = r.frame;
        k->cell.blh = uint8_t(r.stack);
        field->grid.setcell(x, 5, 0, uint16_t(x));
        ++x;
    }
    draw();
    x = 1;
    for (const auto &r : rows) {
        EXPECT_EQ(framepixel(cellx(x) + 16, celly(5) + 16) & 0xFFFFFF, r.want) << "kind " << x;
        ++x;
    }
}

// Half way down from a cell at height 128 onto one at 0 the shadow lies on the ground at 64, as
// under the character standing still on a cell at 64: the same picture and shadow, moved along by
// the offset's 16 pixels.
TEST_F(FIELDMAPFRAME, AShadowHalfWayDownLiesAtTheGroundBetweenTheCells)
{
    field->mapinfo.cells.resize(6);
    kind(4, 0, 0, {}, 1);
    kind(5, 0, 0, {}, 1);
    field->mapinfo.cells.get(4)->pos.height = 128;
    field->mapinfo.cells.get(5)->pos.height = 64;
    int c = place(4, 4, 0);
    chara(c).chara.z = 200;
    chara(c).chara.flags = CHARAFLAG_SD;
    auto around = [&](int dx) {
        draw();
        return framearea(cellx(4) - 14 + dx, celly(4) - 54, 60, 80);
    };
    // Coming from the high cell on its right, half the step still to go.
    field->grid.setcell(5, 4, 0, 4);
    chara(c).chara.subx = 64;
    const std::vector<uint32_t> moving = around(16);
    field->grid.setcell(5, 4, 0, 0);
    field->grid.setcell(4, 4, 0, 5);
    chara(c).chara.subx = 0;
    const std::vector<uint32_t> standing = around(0);
    EXPECT_EQ(moving, standing);
    // The shadow is there to be compared: without sd the ground under it is bare.
    chara(c).chara.flags = 0;
    EXPECT_NE(around(0), standing);
}

// The last row drawn (the tenth of a 240-high area from row 0) also takes every character that
// stands below it, in both passes: one far down but high enough up to reach into the area shows.
TEST_F(FIELDMAPFRAME, TheLastRowAlsoDrawsTheCharactersBelowIt)
{
    int low = place(4, 12, 0);
    int high = place(6, 13, 1);
    // 200 and 232 pixels up: both pictures centred 200 pixels below the area's top.
    chara(low).chara.z = 800;
    chara(high).chara.z = 928;
    draw();
    EXPECT_EQ(framepixel(cellx(4) + 16, screenrect.top + 200), LOW);
    EXPECT_EQ(framepixel(cellx(6) + 16, screenrect.top + 200), HIGH);
    // A row's own draw leaves out those below it.
    displaydevice()->clear(0xFF000000u, true);
    field->drawcharasrow(9, 0, 0, 0);
    field->drawcharasrow(9, 0, 0, 1);
    EXPECT_EQ(framepixel(cellx(4) + 16, screenrect.top + 200), 0u);
    EXPECT_EQ(framepixel(cellx(6) + 16, screenrect.top + 200), 0u);
    // The last row's own characters and those below it come in one pass, the last of the list
    // first: the one of row 12, earlier in the list, covers one of row 9 at the same place.
    int near = place(4, 9, 1);
    chara(near).pos.priority = 0;
    chara(near).chara.z = 416;
    draw();
    EXPECT_EQ(framepixel(cellx(4) + 16, screenrect.top + 200), LOW);
}

// The shadow is the character's picture at half its height and alpha 0x80 on the ground under
// it (a quarter pixel a unit of its height), drawn before the picture itself at full alpha, over
// every cell the character covers: a character above flat ground at 0 or on a cell of kind 4, 64
// high, over a white screen, shows as the two drawn by hand.
TEST_F(FIELDMAPFRAME, AShadowIsThePictureAtHalfHeightAndHalfAlpha)
{
    field->mapinfo.cells.resize(5);
    kind(4, 0, 0, {}, 1);
    field->mapinfo.cells.get(4)->pos.height = 64;
    int c = place(4, 4, 0);
    chara(c).chara.flags = CHARAFLAG_SD;
    const SANIPLAYER p = playerof(chara(c).chara);
    const int x = cellx(4) + 16, y = celly(4) + 16;
    // Last, half way up from kind 4 below onto ground at 0: the ground between lies at 32, so the
    // shadow lies (64 - 32) / 4 = 8 pixels below the cell's centre; the character is drawn with
    // the row it comes from.
    const struct {
        int8_t height;
        uint16_t kind, below;
        int16_t z, suby;
        int row;
        int shadowup, pictureup; // pixels above the cell's centre
    } rows[] = {{1, 0, 0, 64, 0, 4, 0, 16},
                {2, 0, 0, 64, 0, 4, 0, 16},
                {1, 4, 0, 128, 0, 4, 16, 32},
                {1, 0, 4, 200, 64, 5, -8, 34}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.height) << " high over kind " << r.kind << ", offset " << r.suby);
        chara(c).chara.height = r.height;
        chara(c).chara.z = r.z;
        chara(c).chara.suby = r.suby;
        field->grid.setcell(4, 4, 0, r.kind);
        field->grid.setcell(4, 5, 0, r.below);
        displaydevice()->clear(0xFFFFFFFFu, true);
        field->drawcharasrow(r.row, 0, 0, 0);
        const std::vector<uint32_t> drawn = framearea(cellx(3), celly(3), 96, 128);
        displaydevice()->clear(0xFFFFFFFFu, true);
        for (int j = 0; j < r.height; ++j) {
            p.drawhalf(x, y + 32 * j - r.shadowup, 0.0f, chara(c).chara.dir, 0x80, 0, PIC_WALK);
            p.draw(x, y + 32 * j - r.pictureup, 0.0f, chara(c).chara.dir, 255, 0, PIC_WALK);
        }
        EXPECT_EQ(framearea(cellx(3), celly(3), 96, 128), drawn);
    }
}
