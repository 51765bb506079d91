// What the scene base holds and does: its object lists, layer lists, timers and events, run
// through the test task tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/data/gamestate.h"
#include "platform/image.h"
#include "hostfixture.h"
#include "runtime/host/drawing.h"
#include "runtime/host/eventchain.h"
#include "tests/runtime/host/standinroot.h"
#include "tests/support/layerfile.h"
#include "runtime/host/names.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/texture.h"

namespace {

std::vector<std::string> journal;

// An object that lives a given number of steps and writes what happens to it.
class CTESTOBJ : public SOBJECT {
public:
    CTESTOBJ(std::string n, int l, bool b = false) : name(std::move(n)), life(l), holds(b) {}
    ~CTESTOBJ() override { journal.push_back(name + ".delete"); }
    int step() override
    {
        journal.push_back(name + ".step");
        return life > 0 ? --life : 0;
    }
    void draw(int32_t x, int32_t y, const SWINSTYLE &) override
    {
        journal.push_back(name + ".draw(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
    bool busy() const override { return holds; }
    std::string name;
    int life;
    bool holds;
};

std::vector<std::string> names(const SOBJARRAY &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.get(i) ? static_cast<CTESTOBJ *>(list.get(i))->name : "-");
    return out;
}

TEST(SOBJARRAY, AddTakesTheFirstFreeSlotAndCompactKeepsTheOrder)
{
    journal.clear();
    SOBJARRAY list;
    list.add(new CTESTOBJ("a", 5));
    list.add(new CTESTOBJ("b", 1));
    list.add(new CTESTOBJ("c", 5));
    list.stepall(); // b lives one step: its step returns 0, it goes and c moves up
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c"}));
    list.add(new CTESTOBJ("d", 5));
    EXPECT_EQ(names(list), (std::vector<std::string>{"a", "c", "d"}));
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "d.delete"), 1);
}

TEST(SOBJARRAY, AnObjectMovedIntoAFinishedSlotStepsOnlyInTheNextPass)
{
    journal.clear();
    SOBJARRAY list;
    list.add(new CTESTOBJ("a", 0));
    list.add(new CTESTOBJ("b", 0));
    list.add(new CTESTOBJ("c", 3));
    list.stepall();
    // a finishes, b moves into its slot and is passed over; c steps; b goes in the next pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.step", "a.delete", "c.step"}));
    journal.clear();
    list.add(new CTESTOBJ("x", 0));
    list.add(new CTESTOBJ("y", 0));
    list.add(new CTESTOBJ("z", 4));
    journal.clear();
    list.stepall();
    // Two finished objects in a row: each time the next one moves up and waits a pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.step", "b.delete", "x.step", "x.delete", "z.step"}));
    EXPECT_EQ(names(list), (std::vector<std::string>{"c", "y", "z"}));
}

// A fake interpreter: started events are counted into a chain of tokens; a context runs for the
// number of steps given by its event index.
struct FAKEEVENTS {
    static inline std::vector<std::string> log;
    static inline int left = 0;
    static inline int16_t map = -1;
    static inline int token = 0;
    static SEVRUNNER *context() { return reinterpret_cast<SEVRUNNER *>(&token); }
    static int start(SEVRUNNER **chain, const SEVSCENE &, const SEVREF &ref, int16_t c, int16_t a, const SCOST *)
    {
        if (ref.kind < 0 || ref.index < 0)
            return 0;
        log.push_back("start " + std::to_string(ref.kind) + ":" + std::to_string(ref.index) + " by " +
                      std::to_string(c) + "/" + std::to_string(a));
        left = ref.index;
        *chain = context();
        return 1;
    }
    static int step(SEVRUNNER **chain)
    {
        log.push_back("step");
        if (--left > 0)
            return 1;
        *chain = nullptr;
        return 0;
    }
    static void remove(SEVRUNNER *) { log.push_back("delete"); }
    static int16_t mapnumber(const CFIELD *) { return map; }
};

class SCENEBASETEST : public HOSTTEST {
protected:
    void SetUp() override
    {
        HOSTTEST::SetUp();
        journal.clear();
        FAKEEVENTS::log.clear();
        FAKEEVENTS::map = -1;
        eventinterpreter = SEVENTINTERPRETER{FAKEEVENTS::start, FAKEEVENTS::step, FAKEEVENTS::remove,
                                             FAKEEVENTS::mapnumber};
    }
    void TearDown() override
    {
        eventinterpreter = SEVENTINTERPRETER();
        HOSTTEST::TearDown();
    }
    // Pictures of the category are read from that folder under image/.
    static void picturefolder(int category, const char *folder)
    {
        std::memset(gamedb.base.picturefolders[category], 0, 41);
        std::strcpy(gamedb.base.picturefolders[category], folder);
    }
    CHOSTROOT root;
    CFIELD *const somefield = reinterpret_cast<CFIELD *>(&FAKEEVENTS::token);
};

TEST_F(SCENEBASETEST, AnimateStepsFrontObjectsThenBackObjects)
{
    root.frontobjects.add(new CTESTOBJ("front", 9));
    root.backobjects.add(new CTESTOBJ("back", 9));
    root.tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"front.step", "back.step"}));
}

TEST_F(SCENEBASETEST, OnlyABusyBackObjectHoldsTheScene)
{
    root.frontobjects.add(new CTESTOBJ("front", 9, true));
    EXPECT_FALSE(root.busy());
    EXPECT_EQ(root.stepfade(nullptr), 0);
    root.backobjects.add(new CTESTOBJ("back", 2, true));
    EXPECT_TRUE(root.busy());
    EXPECT_EQ(root.stepfade(nullptr), 1);
    root.tick();
    root.tick(); // the busy object's life ends: the scene goes on
    EXPECT_FALSE(root.busy());
}

// Back objects hold the scene only while one of them is busy: an idle one holds nothing, and a
// busy one after it holds the scene.
TEST_F(SCENEBASETEST, AnIdleBackObjectHoldsNothingAndABusyOneAfterItHolds)
{
    root.backobjects.add(new CTESTOBJ("idle", 9));
    EXPECT_FALSE(root.busy());
    EXPECT_EQ(root.stepfade(nullptr), 0);
    root.backobjects.add(new CTESTOBJ("busy", 9, true));
    EXPECT_TRUE(root.busy());
    EXPECT_EQ(root.stepfade(nullptr), 1);
}

TEST_F(SCENEBASETEST, DeletingTheSceneFreesItsListsAndItsEvents)
{
    auto *scene = new CHOSTROOT();
    scene->backobjects.add(new CTESTOBJ("back", 9));
    scene->frontobjects.add(new CTESTOBJ("front", 9));
    STIMER t;
    t.id = 1;
    scene->timers.setoradd(t);
    scene->evqueue.push(SEVREF(0, 4), 0, 0, 0);
    EXPECT_EQ(scene->runevents(nullptr, nullptr), 1);
    delete scene;
    EXPECT_EQ(journal, (std::vector<std::string>{"front.delete", "back.delete"}));
    EXPECT_EQ(FAKEEVENTS::log.back(), "delete");
}

TEST_F(SCENEBASETEST, QueuedEventsRunOneAfterTheOtherAndMapEventsOnlyOnTheirMap)
{
    FAKEEVENTS::map = 5;
    root.evqueue.push(SEVREF(1, 2), 3, 4, 3); // a map event of map 3: dropped on map 5
    root.evqueue.push(SEVREF(0, 2), 7, 8, 0);
    root.evqueue.push(SEVREF(1, 1), 1, 2, 5);
    root.evqueue.push(SEVREF(1, 1), 1, 2, 5);
    EXPECT_EQ(root.runevents(somefield, nullptr), 1);
    EXPECT_EQ(root.evqueue.count(), 2);
    EXPECT_EQ(root.runevents(somefield, nullptr), 2);
    EXPECT_EQ(root.runevents(somefield, nullptr), 1); // ended, and the next one starts
    EXPECT_EQ(root.runevents(somefield, nullptr), 1);
    EXPECT_EQ(root.runevents(nullptr, nullptr), 0);
    EXPECT_EQ(root.evqueue.count(), 0);
    EXPECT_EQ(FAKEEVENTS::log, (std::vector<std::string>{"start 0:2 by 7/8", "step", "step", "start 1:1 by 1/2",
                                                         "step", "start 1:1 by 1/2", "step"}));
    // Without a field a map event is never started, only dropped.
    root.evqueue.push(SEVREF(1, 1), 1, 2, 5);
    EXPECT_EQ(root.runevents(nullptr, nullptr), 0);
    EXPECT_EQ(root.evqueue.count(), 0);
    EXPECT_EQ(FAKEEVENTS::log.size(), 7u);
}

TEST_F(SCENEBASETEST, WithoutAnInterpreterNothingStartsAndTheQueueEmpties)
{
    eventinterpreter = SEVENTINTERPRETER();
    root.evqueue.push(SEVREF(0, 2), 0, 0, 0);
    EXPECT_EQ(root.runevents(nullptr, nullptr), 0);
    EXPECT_EQ(root.evqueue.count(), 0);
    EXPECT_EQ(root.evchain, nullptr);
}

// The field's map comes from the interpreter's lookup; without a field, or without a lookup,
// the map reads as -1, so that only a map event queued for map -1 starts on such a field.
TEST_F(SCENEBASETEST, WithoutAFieldOrALookupThereIsNoMap)
{
    FAKEEVENTS::map = 7;
    EXPECT_EQ(hostfieldmapnumber(somefield), 7);
    EXPECT_EQ(hostfieldmapnumber(nullptr), -1);
    eventinterpreter.fieldmapnumber = nullptr;
    EXPECT_EQ(hostfieldmapnumber(somefield), -1);
    EXPECT_EQ(hostfieldmapnumber(nullptr), -1);
    root.evqueue.push(SEVREF(1, 1), 0, 0, -2);
    EXPECT_EQ(root.runevents(somefield, nullptr), 0);
    EXPECT_EQ(root.evqueue.count(), 0);
    root.evqueue.push(SEVREF(1, 1), 0, 0, -1);
    EXPECT_EQ(root.runevents(somefield, nullptr), 1);
    EXPECT_EQ(FAKEEVENTS::log, (std::vector<std::string>{"start 1:1 by 0/0"}));
}

TEST_F(SCENEBASETEST, TimersCountInThePretickAndFireInTheRootsStep)
{
    STIMER t;
    t.id = 2;
    t.time = 3;
    t.eventkind = 0;
    t.eventindex = 1;
    root.timers.setoradd(t);
    t.id = 3;
    t.flags = 0x02; // stands still while a screen is open
    root.timers.setoradd(t);
    for (int i = 0; i < 2; ++i)
        root.tick();
    EXPECT_TRUE(FAKEEVENTS::log.empty());
    root.attachchild(std::make_unique<CHOSTSCREEN>(&root), CHILD_FIELD);
    root.tick(); // timer 2 runs out under the screen; timer 3 waits
    root.deletechildren();
    EXPECT_TRUE(FAKEEVENTS::log.empty());
    root.tick();
    EXPECT_EQ(FAKEEVENTS::log, (std::vector<std::string>{"start 0:1 by -1/-1"}));
    EXPECT_EQ(root.timers.count(), 1);
    EXPECT_EQ(root.timers.get(0)->id, 3);
    EXPECT_EQ(root.timers.get(0)->time, 0); // its turn comes once this event has ended
}

TEST(TIMERDISPLAY, ShownValueByUnitAndLastDigit)
{
    struct CASE {
        uint8_t flags;
        int32_t time;
        bool shown;
        int32_t value;
    };
    const CASE cases[] = {{0x0C, 250, true, 3},  {0x04, 250, true, 250}, {0x08, 250, true, 2500},
                          {0x1C, 1250, true, 3}, {0x14, 57, true, 7},    {0x00, 250, false, 0},
                          {0x0C, 0, false, 0},   {0x03, 250, false, 0},
                          // Whole seconds rounded up: 1 and 100 steps are a second, 101 two.
                          {0x0C, 1, true, 1},    {0x0C, 100, true, 1},   {0x0C, 101, true, 2},
                          {0x04, 1, true, 1},    {0x08, 1, true, 10},    {0x10, 250, false, 0}};
    for (const CASE &c : cases) {
        STIMER t;
        t.flags = c.flags;
        t.time = c.time;
        int32_t value = -99;
        EXPECT_EQ(timershown(t, value), c.shown) << int(c.flags);
        if (c.shown) {
            EXPECT_EQ(value, c.value) << int(c.flags);
        }
    }
}

CBTFLOAD layer(int8_t kind, int32_t fill, std::vector<int16_t> children = {})
{
    CBTFLOAD r;
    r.btfc.set8(CBTFLOAD_C::MODE, kind);
    r.btfc.set32(CBTFLOAD_C::COLOUR, fill);
    for (int16_t c : children)
        r.children.add(c);
    return r;
}

TEST_F(SCENEBASETEST, LayerListsLoadOneSlotPerIdWithTheirChildren)
{
    // Layers that were shown go into the dictionary of data type 27.
    gamedb.datatypes.resize(28);
    static_cast<SDTPINFO *>(gamedb.datatypes.get(27))->dictslot = 2;
    writelayerfile({layer(6, -1), layer(0, 0x123456, {0, -1}), layer(2, -1)});
    root.backlayers.load(SINDEXARRAY{1, -1, 2});
    ASSERT_EQ(root.backlayers.count(), 3);
    EXPECT_EQ(root.backlayers.get(1), nullptr);
    const CBTFIELD *first = root.backlayers.get(0);
    EXPECT_EQ(first->fillcolour(), 0x123456);
    ASSERT_EQ(first->sublayers.count(), 2);
    EXPECT_EQ(first->sublayers.get(0)->kind(), CBTFIELD::SPEEDLINES);
    EXPECT_EQ(first->sublayers.get(1), nullptr);
    EXPECT_EQ(root.backlayers.get(2)->kind(), CBTFIELD::TUNNEL);
    EXPECT_TRUE(gamestate.inzuk(27, 1));
    EXPECT_TRUE(gamestate.inzuk(27, 2));
    // The scene's step ticks its layers, children too.
    first->sublayers.get(0)->btfc.set8(CBTFLOAD_C::LAYERBYTES + 2, 20);
    for (int i = 0; i < 3; ++i)
        root.tick();
    EXPECT_EQ(first->sublayers.get(0)->scrollx, 60 % 32);
    // The front list ticks in the same step as the back one.
    root.frontlayers.load(SINDEXARRAY{0});
    ASSERT_EQ(root.frontlayers.count(), 1);
    root.frontlayers.get(0)->btfc.set8(CBTFLOAD_C::LAYERBYTES + 2, 7);
    for (int i = 0; i < 3; ++i)
        root.tick();
    EXPECT_EQ(root.frontlayers.get(0)->scrollx, 21);
    EXPECT_EQ(first->sublayers.get(0)->scrollx, 120 % 32);
    // An id with the high bit set is an empty layer that fills nothing.
    CBTFIELD empty;
    empty.load(-1);
    EXPECT_EQ(empty.kind(), CBTFIELD::NONE);
    EXPECT_EQ(empty.fillcolour(), -1);
    EXPECT_TRUE(reports.reports.empty());
    gamedb.datatypes.resize(0);
}

// Loading a layer list again deletes the layers it had: a slot of an id below 0 is empty even
// where a layer stood before, and an empty id list leaves no slots.
TEST_F(SCENEBASETEST, ALayerListLoadedAgainKeepsNoneOfItsOldLayers)
{
    writelayerfile({layer(6, -1), layer(0, 0x123456), layer(2, -1)});
    root.backlayers.load(SINDEXARRAY{1, 2, 0});
    ASSERT_EQ(root.backlayers.count(), 3);
    ASSERT_NE(root.backlayers.get(0), nullptr);
    root.backlayers.load(SINDEXARRAY{-1, 0});
    ASSERT_EQ(root.backlayers.count(), 2);
    EXPECT_EQ(root.backlayers.get(0), nullptr);
    ASSERT_NE(root.backlayers.get(1), nullptr);
    EXPECT_EQ(root.backlayers.get(1)->kind(), CBTFIELD::SPEEDLINES);
    EXPECT_EQ(root.backlayers.get(2), nullptr);
    root.backlayers.load(SINDEXARRAY{});
    EXPECT_EQ(root.backlayers.count(), 0);
    EXPECT_TRUE(reports.reports.empty());
}

// A layer of kind 5 takes its grid from a map file through the map loader: a file that cannot
// be read is reported and leaves the layer drawing nothing. An image name beginning with ":"
// comes from the general picture folder (2) instead of the layers' own (8).
TEST_F(SCENEBASETEST, MapFileLayersLoadTheirGridThroughTheMapLoader)
{
    namespace fs = std::filesystem;
    fs::create_directories("image/layers");
    fs::create_directories("image/general");
    fs::create_directories("map");
    // Two tiles of 8 x 8 in the layers' folder, three in the general folder.
    std::vector<uint32_t> px(24 * 8, 0xFF808080u);
    ASSERT_TRUE(omra::savepng("image/layers/tiles.png", 16, 8, px.data(), false));
    ASSERT_TRUE(omra::savepng("image/general/tiles.png", 24, 8, px.data(), false));
    picturefolder(8, "layers/");
    picturefolder(2, "general/");
    CMAP file(2, 1, 1, CMAP::EMPTY);
    file.setcell(1, 0, 0, 1);
    ASSERT_EQ(file.save("map/layer.map"), 1);
    auto maplayer = [](const char *image, const char *map) {
        CBTFLOAD r = layer(CBTFIELD::MAPGRID, -1);
        r.btfc.set32(CBTFLOAD_C::COLOURKEY, -1);
        r.btfc.set16(CBTFLOAD_C::TILEWIDTH, 8);
        r.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 8);
        r.picture = image;
        r.mapfile = map;
        return r;
    };
    writelayerfile({maplayer("tiles.png", "layer.map"), maplayer("tiles.png", "none.map"),
                    maplayer(":tiles.png", "layer.map")});
    const struct {
        int16_t id;
        int8_t kind;
        int columns;   // the tiles per image row
        bool reported; // the loader's report
    } cases[] = {{0, CBTFIELD::MAPGRID, 2, false}, {1, CBTFIELD::NONE, 2, true}, {2, CBTFIELD::MAPGRID, 3, false}};
    const SRECT saved = screenrect;
    screenrect = SRECT{96, 136, 416, 376};
    for (const auto &c : cases) {
        reports.clear();
        CBTFIELD l;
        l.load(c.id);
        EXPECT_EQ(l.kind(), c.kind) << c.id;
        EXPECT_EQ(l.btfc.getu8(CBTFLOAD_C::COLUMNS), c.columns) << c.id;
        SVERTEXLIST list;
        l.vertices(0, 0, list, 24, 8);
        if (c.reported) {
            ASSERT_EQ(reports.reports.size(), 1u) << c.id;
            EXPECT_EQ(reports.reports[0].text, "マップデータ「none.map」が読めません。");
            EXPECT_EQ(reports.reports[0].caption, "エラー");
            EXPECT_EQ(list.count(), 0) << c.id;
        } else {
            EXPECT_TRUE(reports.reports.empty()) << c.id;
            EXPECT_EQ(l.grid.getcell(1, 0, 0), 1) << c.id;
            EXPECT_EQ(l.grid.getcell(0, 0, 0), CMAP::EMPTY) << c.id;
            EXPECT_GT(list.count(), 0) << c.id; // the one tile of the file
        }
    }
    screenrect = saved;
    picturecache.clear();
}

// Loading a layer with its image: a tile width or height of 0 or less is the image's, no tiles
// per row is the image width over the tile width; a tile grid takes its cells from the tile
// list, column by column, row by row, layer by layer, -1 beyond the list.
TEST_F(SCENEBASETEST, LayersTakeTheirTileSizeFromTheImageAndTheirGridFromTheTileList)
{
    namespace fs = std::filesystem;
    fs::create_directories("image/layers");
    std::vector<uint32_t> px(16 * 8, 0xFF808080u);
    ASSERT_TRUE(omra::savepng("image/layers/tiles.png", 16, 8, px.data(), false));
    picturefolder(8, "layers/");
    struct CASE {
        int16_t tilew, tileh, perrow;
        int16_t w, h, rows;
    };
    const CASE cases[] = {{0, 0, 0, 16, 8, 1}, {8, -1, 0, 8, 8, 2}, {-3, 4, 0, 16, 4, 1},
                          {4, 4, 0, 4, 4, 4},  {4, 4, 3, 4, 4, 3}};
    std::vector<CBTFLOAD> records;
    for (const CASE &c : cases) {
        CBTFLOAD r = layer(CBTFIELD::GRID, -1);
        r.btfc.set32(CBTFLOAD_C::COLOURKEY, -1);
        r.btfc.set16(CBTFLOAD_C::TILEWIDTH, c.tilew);
        r.btfc.set16(CBTFLOAD_C::TILEHEIGHT, c.tileh);
        r.btfc.set16(CBTFLOAD_C::TILESPERROW, c.perrow);
        r.picture = "tiles.png";
        records.push_back(r);
    }
    // A grid of 2 x 2 cells and 2 layers from a list of 5 tiles.
    CBTFLOAD g = records[3];
    g.btfc.set8(CBTFLOAD_C::COLUMNS, 2);
    g.btfc.set8(CBTFLOAD_C::ROWS, 2);
    g.btfc.set8(CBTFLOAD_C::FRAMES, 2);
    for (int16_t t : {10, 11, 12, 13, 14})
        g.tiles.add(t);
    records.push_back(g);
    // Images one pixel wide or one pixel high give tiles of their size like any other.
    ASSERT_TRUE(omra::savepng("image/layers/thin.png", 1, 8, px.data(), false));
    ASSERT_TRUE(omra::savepng("image/layers/flat.png", 16, 1, px.data(), false));
    const struct {
        const char *picture;
        int16_t w, h, rows;
    } thin[] = {{"thin.png", 1, 8, 1}, {"flat.png", 16, 1, 1}};
    for (const auto &t : thin) {
        CBTFLOAD r = records[0];
        r.picture = t.picture;
        records.push_back(r);
    }
    writelayerfile(records);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CBTFIELD l;
        l.load(int16_t(i));
        EXPECT_EQ(l.tilewidth(), cases[i].w) << i;
        EXPECT_EQ(l.tileheight(), cases[i].h) << i;
        EXPECT_EQ(l.tilesperrow(), cases[i].rows) << i;
    }
    CBTFIELD l;
    l.load(int16_t(std::size(cases)));
    ASSERT_EQ(l.grid.width, 2);
    ASSERT_EQ(l.grid.height, 2);
    ASSERT_EQ(l.grid.layers, 2);
    const uint16_t want[2][2][2] = {{{10, 11}, {12, 13}}, {{14, CMAP::EMPTY}, {CMAP::EMPTY, CMAP::EMPTY}}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(l.grid.getcell(i, j, k), want[k][j][i]) << i << "," << j << "," << k;
    for (size_t i = 0; i < std::size(thin); ++i) {
        CBTFIELD t;
        t.load(int16_t(std::size(cases) + 1 + i));
        EXPECT_EQ(t.tilewidth(), thin[i].w) << thin[i].picture;
        EXPECT_EQ(t.tileheight(), thin[i].h) << thin[i].picture;
        EXPECT_EQ(t.tilesperrow(), thin[i].rows) << thin[i].picture;
    }
    EXPECT_TRUE(reports.reports.empty());
    picturecache.clear();
    fs::remove_all("image/layers");
}

// A tile grid has as many layers as its record has animation frames: none for 0 (so it has no
// cells to show), one for 1, three for 3, each layer taking its cells from the tile list.
TEST_F(SCENEBASETEST, ATileGridHasOneLayerPerAnimationFrameAndNoneForZero)
{
    namespace fs = std::filesystem;
    fs::create_directories("image/layers");
    std::vector<uint32_t> px(16 * 8, 0xFF808080u);
    ASSERT_TRUE(omra::savepng("image/layers/tiles.png", 16, 8, px.data(), false));
    picturefolder(8, "layers/");
    const int8_t frames[] = {0, 1, 3};
    std::vector<CBTFLOAD> records;
    for (int8_t f : frames) {
        CBTFLOAD r = layer(CBTFIELD::GRID, -1);
        r.btfc.set32(CBTFLOAD_C::COLOURKEY, -1);
        r.btfc.set16(CBTFLOAD_C::TILEWIDTH, 4);
        r.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 4);
        r.btfc.set8(CBTFLOAD_C::COLUMNS, 2);
        r.btfc.set8(CBTFLOAD_C::ROWS, 1);
        r.btfc.set8(CBTFLOAD_C::FRAMES, f);
        for (int16_t t : {20, 21, 22, 23, 24, 25})
            r.tiles.add(t);
        r.picture = "tiles.png";
        records.push_back(r);
    }
    writelayerfile(records);
    for (size_t i = 0; i < std::size(frames); ++i) {
        CBTFIELD l;
        l.load(int16_t(i));
        EXPECT_EQ(l.grid.layers, frames[i]) << i;
        for (int k = 0; k < frames[i]; ++k)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(l.grid.getcell(c, 0, k), 20 + 2 * k + c) << i << " " << k << " " << c;
    }
    EXPECT_TRUE(reports.reports.empty());
    picturecache.clear();
    fs::remove_all("image/layers");
}

// A layer of kind 5 is as wide as its image has tiles in a row and as high as it has rows of
// tiles, each held at 127, with one grid layer whatever its record says.
TEST_F(SCENEBASETEST, MapFileLayerIsItsImagesTilesUpTo127AcrossAndDown)
{
    namespace fs = std::filesystem;
    fs::create_directories("image/layers");
    fs::create_directories("map");
    picturefolder(8, "layers/");
    CMAP file(1, 1, 1, CMAP::EMPTY);
    file.setcell(0, 0, 0, 0);
    ASSERT_EQ(file.save("map/one.map"), 1);
    struct CASE {
        int w, h, columns, rows;
    };
    const CASE cases[] = {{126, 2, 126, 2}, {127, 127, 127, 127}, {128, 128, 127, 127}, {200, 1, 127, 1}};
    std::vector<CBTFLOAD> records;
    for (const CASE &c : cases) {
        const std::string name = "tiles" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        std::vector<uint32_t> px(size_t(c.w) * size_t(c.h), 0xFF808080u);
        ASSERT_TRUE(omra::savepng(("image/layers/" + name).c_str(), c.w, c.h, px.data(), false));
        CBTFLOAD r = layer(CBTFIELD::MAPGRID, -1);
        r.btfc.set32(CBTFLOAD_C::COLOURKEY, -1);
        r.btfc.set16(CBTFLOAD_C::TILEWIDTH, 1);
        r.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 1);
        r.btfc.set8(CBTFLOAD_C::FRAMES, 4);
        r.picture = name.c_str();
        r.mapfile = "one.map";
        records.push_back(r);
    }
    writelayerfile(records);
    for (size_t i = 0; i < std::size(cases); ++i) {
        CBTFIELD l;
        l.load(int16_t(i));
        EXPECT_EQ(l.kind(), CBTFIELD::MAPGRID) << i;
        EXPECT_EQ(l.btfc.getu8(CBTFLOAD_C::COLUMNS), cases[i].columns) << cases[i].w;
        EXPECT_EQ(l.btfc.getu8(CBTFLOAD_C::ROWS), cases[i].rows) << cases[i].h;
        EXPECT_EQ(l.btfc.get8(CBTFLOAD_C::FRAMES), 1) << i;
    }
    EXPECT_TRUE(reports.reports.empty());
    picturecache.clear();
    fs::remove_all("image/layers");
    fs::remove_all("map");
}

TEST(SCENELAYERS, TickMovesPhaseAndScrollByKind)
{
    struct CASE {
        int8_t kind;
        uint8_t columns, rows;
        int8_t frames;
        int16_t speed, tilew, tileh;
        int8_t sx, sy;
        int steps;
        int16_t phase;
        int32_t scrollx, scrolly;
    };
    const CASE cases[] = {
        // A grid of two layers at speed 64 shows each layer for 4 steps.
        {1, 4, 3, 2, 64, 32, 32, 0, 0, 4, 256, 0, 0},
        {1, 4, 3, 2, 64, 32, 32, 0, 0, 8, 0, 0, 0},
        {1, 4, 3, 2, 0, 32, 32, 100, -100, 30, 0, 3000 % (4 * 32 * 16), 1536 - 3000 % 1536},
        {5, 0, 3, 1, 64, 32, 0, 100, 100, 3, 192, 0, 0},
        // A grid of one cell scrolls round that cell.
        {1, 1, 1, 1, 0, 32, 32, 100, 100, 3, 0, 300, 300},
        {2, 0, 0, 3, 100, 0, 0, 120, 50, 5, 500, 600 % 512, 0},
        {3, 0, 0, 0, 100, 0, 0, -100, 100, 2, 0, 9400, 200},
        {3, 0, 0, 0, 100, 0, 0, 0, 100, 58, 0, 0, 5800 - 5760},
        // Drifting tiles wrap round the 640 x 480 game area, in sixteenths of a pixel.
        {4, 0, 0, 2, 300, 0, 0, 100, 75, 103, 30900 % 512, 10300 - 10240, 7725 - 7680},
        {6, 0, 0, 0, 100, 0, 0, 20, 20, 2, 0, 8, 0},
        {0, 0, 0, 0, 100, 0, 0, 20, 20, 2, 0, 0, 0},
    };
    const SRECT saved = screenrect;
    screenrect = SRECT{0, 0, 640, 480};
    for (const CASE &c : cases) {
        CBTFIELD l;
        l.btfc.set8(CBTFLOAD_C::MODE, c.kind);
        l.btfc.set8(CBTFLOAD_C::COLUMNS, c.columns);
        l.btfc.set8(CBTFLOAD_C::ROWS, c.rows);
        l.btfc.set8(CBTFLOAD_C::FRAMES, c.frames);
        l.btfc.set16(CBTFLOAD_C::VALUEA, c.speed);
        l.btfc.set16(CBTFLOAD_C::TILEWIDTH, c.tilew);
        l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, c.tileh);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 2, c.sx);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 3, c.sy);
        for (int i = 0; i < c.steps; ++i)
            l.tick();
        EXPECT_EQ(l.phase, c.phase) << int(c.kind) << " " << c.steps;
        EXPECT_EQ(l.scrollx, c.scrollx) << int(c.kind) << " " << c.steps;
        EXPECT_EQ(l.scrolly, c.scrolly) << int(c.kind) << " " << c.steps;
    }
    screenrect = saved;
}

// The drifting field wraps round the game area in sixteenths of a pixel, down to an area of one
// pixel (16) and of two (32); a side of no pixels (no display yet) wraps as one of one pixel.
TEST(SCENELAYERS, DriftingScrollWrapsRoundTheSmallestAreas)
{
    const SRECT saved = screenrect;
    const struct {
        int32_t width, height, scrollx, scrolly;
    } rows[] = {{1, 1, 20 % 16, 18 % 16}, {2, 1, 20, 18 % 16}, {1, 2, 20 % 16, 18}, {2, 2, 20, 18},
                {0, 2, 20 % 16, 18},      {2, 0, 20, 18 % 16}};
    for (const auto &r : rows) {
        screenrect = SRECT{100, 100, 100 + r.width, 100 + r.height};
        CBTFIELD l;
        l.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::DRIFTING);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 2, 10);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 3, 9);
        l.tick();
        l.tick();
        EXPECT_EQ(l.scrollx, r.scrollx) << r.width << "x" << r.height;
        EXPECT_EQ(l.scrolly, r.scrolly) << r.width << "x" << r.height;
    }
    screenrect = saved;
}

} // namespace

namespace {

// A grid layer of 16 x 16 tiles, 4 to a row of the tile image, with its frame count.
void gridof16(CBTFIELD &l, uint8_t frames)
{
    l.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::GRID);
    l.btfc.set16(CBTFLOAD_C::TILEWIDTH, 16);
    l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 16);
    l.btfc.set16(CBTFLOAD_C::TILESPERROW, 4);
    l.btfc.set8(CBTFLOAD_C::FRAMES, frames);
}

TEST(BALLOON, OpensOverItsFirstStepsAndClosesOverItsLast)
{
    struct CASE {
        int32_t L, g;
        int anchor;
        SRECT box;
        bool open;
    };
    // 5 cells, line gap 4, 100 steps of life, at (100, 50): fully open 48 pixels wide.
    const CASE cases[] = {
        {100, 10, 1, {100, 46, 100, 70}, false}, {95, 10, 1, {88, 46, 112, 70}, false},
        {50, 10, 1, {76, 46, 124, 70}, true},    {50, 10, 2, {56, 46, 104, 70}, true},
        {50, 10, 0, {96, 46, 144, 70}, true},    {3, 10, 0, {96, 46, 105, 70}, false},
        {-1, 10, 1, {76, 46, 124, 70}, true},    {0x8000, 10, 1, {76, 46, 124, 70}, true},
        {50, 0, 1, {76, 46, 124, 70}, true},
        // At the end of its life: one step left gives h = 0, none gives h = L - 1 = -1 (its
        // high bit is clear), so the box turns inside out: w = -1 x 48 / 10 = -4.
        {1, 10, 1, {100, 46, 100, 70}, false},   {0, 10, 1, {102, 46, 98, 70}, false},
    };
    for (const CASE &c : cases) {
        SRECT box;
        EXPECT_EQ(balloonbox(100, 50, 5, c.L, 100, c.g, c.anchor, 4, box), c.open) << c.L << " " << c.anchor;
        EXPECT_EQ(box, c.box) << c.L << " " << c.anchor;
    }
}

TEST(NAMES, WidthCountsBytesAndTwoCellsForAnIcon)
{
    SNMIC r;
    r.names.add("あいう");
    EXPECT_EQ(namewidth(r), 6);
    r.icon = 3;
    EXPECT_EQ(namewidth(r), 8);
    r.icon = 0; // icon 0 is an icon
    EXPECT_EQ(namewidth(r), 8);
    r.icon = int16_t(0x8001);
    EXPECT_EQ(namewidth(r), 6);
}

} // namespace

namespace {

// A layer of the given kind with the settings the procedural kinds read.
void procedural(CBTFIELD &l, int8_t kind, int16_t count, double factor)
{
    l.btfc.set8(CBTFLOAD_C::MODE, kind);
    l.btfc.set16(CBTFLOAD_C::VALUEB, count);
    l.btfc.set16(CBTFLOAD_C::VALUEC, count);
    l.btfc.setreal(CBTFLOAD_C::REAL, factor);
    l.btfc.set8(CBTFLOAD_C::FRAMES, 1);
    l.btfc.set16(CBTFLOAD_C::TILEWIDTH, 16);
    l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 16);
    l.btfc.set16(CBTFLOAD_C::TILESPERROW, 4);
    l.btfc.set8(CBTFLOAD_C::COLUMNS, 1);
    l.btfc.set8(CBTFLOAD_C::ROWS, 1);
}

// Two tunnel rings at factor 0.5 over a grid of 2 columns and 4 rows whose tiles number
// themselves: tile = row * 2 + column, 4 tiles a row of the sheet.
void numberedtunnel(CBTFIELD &l)
{
    procedural(l, CBTFIELD::TUNNEL, 2, 0.5);
    l.btfc.set8(CBTFLOAD_C::COLUMNS, 2);
    l.btfc.set8(CBTFLOAD_C::ROWS, 4);
    for (int16_t t = 0; t < 8; ++t)
        l.tiles.add(t);
}

// The vertices of one tunnel ring: (columns -1 to 20) top and bottom, (rows 0 to 15) left and
// right, six for each tile.
constexpr int PERRING = (22 * 2 + 16 * 2) * 6;

class LAYERGEOMETRY : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = screenrect;
        screenrect = SRECT{96, 136, 416, 376}; // 320 x 240, centre (256, 256)
    }
    void TearDown() override { screenrect = saved; }
    SRECT saved;
};

TEST_F(LAYERGEOMETRY, SpeedLinesShrinkAndFadeByElement)
{
    CBTFIELD l;
    procedural(l, CBTFIELD::SPEEDLINES, 3, 0.5);
    l.btfc.set32(CBTFLOAD_C::COLOURKEY, 0x123456);
    SVERTEXLIST list;
    l.vertices(0, 0, list, 0, 0);
    ASSERT_EQ(list.count(), 24);
    // The first outline is the whole area at alpha 255, then half its size at 190, then a
    // quarter at 126 (n = 127).
    const struct {
        int vertex;
        float x, y;
        uint32_t alpha;
    } corners[] = {{0, 96, 136, 255}, {1, 416, 136, 255}, {8, 176, 196, 190}, {16, 216, 226, 126}};
    for (const auto &c : corners) {
        EXPECT_EQ(list.at(c.vertex).x, c.x) << c.vertex;
        EXPECT_EQ(list.at(c.vertex).y, c.y) << c.vertex;
        EXPECT_EQ(list.at(c.vertex).colour >> 24, c.alpha) << c.vertex;
        EXPECT_EQ(list.at(c.vertex).colour & 0xFFFFFF, 0x563412u) << c.vertex;
    }
    // Edge flags draw only the chosen edges, across the whole area.
    l.btfc.set32(CBTFLOAD_C::VALUED, 1 | 8);
    list.clear();
    l.vertices(0, 0, list, 0, 0);
    ASSERT_EQ(list.count(), 12);
    EXPECT_EQ(list.at(8).x, 216);
    EXPECT_EQ(list.at(8).y, 136);
    EXPECT_EQ(list.at(9).y, 376);
    EXPECT_EQ(list.at(10).x, 96);
    EXPECT_EQ(list.at(10).y, 286);
    EXPECT_EQ(list.at(11).x, 416);
}

TEST_F(LAYERGEOMETRY, TunnelRingsTakeRowFifteenForTheirBottomTiles)
{
    CBTFIELD l;
    numberedtunnel(l);
    SVERTEXLIST list;
    l.vertices(0, 0, list, 64, 64);
    ASSERT_EQ(list.count(), 2 * PERRING);
    // Column -1 of the outer ring: top tile from row 3 (posmod(-1, 4)), bottom from row 3
    // (15 mod 4): both tile 3 * 2 + 1 = 7, at texel (3 * 16, 1 * 16) of a 4-wide sheet.
    auto texel = [&](int quad) { return std::make_pair(list.at(quad * 6).u * 64, list.at(quad * 6).v * 64); };
    EXPECT_NEAR(texel(0).first, 48, 0.01);
    EXPECT_NEAR(texel(0).second, 16, 0.01);
    EXPECT_EQ(texel(1), texel(0));
    // The outer ring (scale factor^1 = 0.5) sits inside the inner one (factor^0 = 1).
    EXPECT_EQ(list.at(0).y, float(256 - int32_t((16 + 120) * 0.5)));
    EXPECT_EQ(list.at(PERRING).y, float(256 - (16 + 120)));
    // Column -1 spans from the centre x 256 by (-16 - 160) and (0 - 160) times the scale.
    EXPECT_EQ(list.at(0).x, float(256 - 88));
    EXPECT_EQ(list.at(1).x, float(256 - 80));
    EXPECT_EQ(list.at(PERRING).x, float(256 - 176));
}

// Every tunnel ring but the first slides with the scroll: three rings at factor 0.5 with the
// scroll half way round (256 of 512) stand at the scales 0.5^2, 0.5^1.5 and 0.5^0.5. The top
// tile of column -1 of each ring spans from y = 256 - trunc(136 s) and x = 256 + trunc(-176 s).
TEST_F(LAYERGEOMETRY, TunnelRingsButTheFirstSlideWithTheScroll)
{
    CBTFIELD l;
    procedural(l, CBTFIELD::TUNNEL, 3, 0.5);
    l.scrollx = 256;
    SVERTEXLIST list;
    l.vertices(0, 0, list, 64, 64);
    ASSERT_EQ(list.count(), 3 * PERRING);
    const struct {
        float x, y;
    } rings[] = {{212, 222}, {194, 208}, {132, 160}};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(list.at(j * PERRING).x, rings[j].x) << j;
        EXPECT_EQ(list.at(j * PERRING).y, rings[j].y) << j;
    }
}

// The side tiles of a ring: the left column takes grid column -1 (the last), the right one grid
// column 20 whatever the columns shown, both from the grid row of their own row; the right tile
// and the bottom tile mirror the left and top ones about the area's centre lines.
TEST_F(LAYERGEOMETRY, TunnelSideTilesTakeColumnTwentyAndMirrorTheLeftOnes)
{
    CBTFIELD l;
    numberedtunnel(l);
    SVERTEXLIST list;
    l.vertices(0, 0, list, 64, 64);
    ASSERT_EQ(list.count(), 2 * PERRING);
    struct QUAD {
        int quad;
        float left, top, right, bottom, u, v;
    };
    // Outer ring, scale 0.5, centre (256, 256), half sizes 160 and 120. The top tile of column
    // -1 spans x 168 to 176 and y 188 to 196; its bottom twin y 316 to 324. Row 5 (grid row 1):
    // left tile x 168 to 176, y 236 to 244, column 1 (tile 3); right tile x 336 to 344, column
    // 20 mod 2 = 0 (tile 2). Row 0 (grid row 0): tiles 1 and 0.
    const QUAD quads[] = {
        {1, 168, 316, 176, 324, 48, 16},
        {44, 168, 196, 176, 204, 16, 0},
        {45, 336, 196, 344, 204, 0, 0},
        {54, 168, 236, 176, 244, 48, 0},
        {55, 336, 236, 344, 244, 32, 0},
    };
    for (const QUAD &q : quads) {
        const auto &tl = list.at(q.quad * 6), &br = list.at(q.quad * 6 + 2);
        EXPECT_EQ(tl.x, q.left) << q.quad;
        EXPECT_EQ(tl.y, q.top) << q.quad;
        EXPECT_EQ(br.x, q.right) << q.quad;
        EXPECT_EQ(br.y, q.bottom) << q.quad;
        EXPECT_NEAR(tl.u * 64, q.u, 0.01) << q.quad;
        EXPECT_NEAR(tl.v * 64, q.v, 0.01) << q.quad;
    }
}

TEST_F(LAYERGEOMETRY, FlyingTilesTooSmallToShowAreSkippedAndDriftingTilesWrapFourTimes)
{
    CBTFIELD flying;
    procedural(flying, CBTFIELD::FLYING, 5, 0.0);
    SVERTEXLIST list;
    flying.vertices(0, 0, list, 64, 64);
    EXPECT_EQ(list.count(), 0);
    flying.btfc.setreal(CBTFLOAD_C::REAL, 1.0);
    flying.btfc.set32(CBTFLOAD_C::VALUEE, 0); // no radius range: no division by it
    flying.vertices(0, 0, list, 64, 64);
    EXPECT_EQ(list.count(), 5 * 6);

    CBTFIELD drifting;
    procedural(drifting, CBTFIELD::DRIFTING, 3, 1.0);
    list.clear();
    drifting.vertices(0, 0, list, 64, 64);
    ASSERT_EQ(list.count(), 3 * 4 * 6);
    // The four copies of an element lie one area width and height apart.
    EXPECT_EQ(list.at(0).x - list.at(12).x, 320);
    EXPECT_EQ(list.at(0).y - list.at(6).y, 240);
}

// Flying tiles: 4 elements of 40 x 16 tiles over the 320 x 240 area (m = 120), radius range 1000
// and base 100, two grid columns holding tiles 5 and 6 (4 a row). Each element's depth, angle,
// radius and column come from its scatter values; at factor 0.3 elements 1 and 2 come out 0
// pixels high and are left out.
// A radius range of 0 scatters nothing: every element stands at the radius of its base alone, as
// with a range of 1 (any scatter value mod 1 is 0).
TEST_F(LAYERGEOMETRY, FlyingTilesWithoutARadiusRangeStandAtTheirBaseRadius)
{
    std::vector<std::vector<float>> corners;
    for (int32_t range : {0, 1}) {
        CBTFIELD l;
        procedural(l, CBTFIELD::FLYING, 4, 1.0);
        l.btfc.set32(CBTFLOAD_C::VALUEE, range);
        l.btfc.set32(CBTFLOAD_C::VALUEF, 0);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        ASSERT_EQ(list.count(), 4 * 6) << range;
        std::vector<float> xy;
        for (int i = 0; i < list.count(); ++i) {
            xy.push_back(list.at(i).x);
            xy.push_back(list.at(i).y);
        }
        corners.push_back(xy);
    }
    EXPECT_EQ(corners[0], corners[1]);
}

TEST_F(LAYERGEOMETRY, FlyingTilesStandWhereTheirScatterPutsThem)
{
    struct QUAD {
        float x, y, w, h;
        int tile;
    };
    struct {
        double factor;
        std::vector<QUAD> quads;
    } cases[] = {
        {0.3, {{317, 301, 2, 1, 6}, {450, 192, 5, 2, 6}}},
        {0.5, {{316, 301, 4, 1, 6}, {243, 166, 3, 1, 6}, {303, 229, 3, 1, 5}, {448, 192, 9, 3, 6}}},
    };
    for (const auto &c : cases) {
        CBTFIELD l;
        procedural(l, CBTFIELD::FLYING, 4, c.factor);
        l.btfc.set16(CBTFLOAD_C::TILEWIDTH, 40);
        l.btfc.set8(CBTFLOAD_C::COLUMNS, 2);
        l.btfc.set32(CBTFLOAD_C::VALUEE, 1000);
        l.btfc.set32(CBTFLOAD_C::VALUEF, 100);
        l.tiles.add(5);
        l.tiles.add(6);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 256, 64);
        ASSERT_EQ(list.count(), int(c.quads.size()) * 6) << c.factor;
        for (size_t q = 0; q < c.quads.size(); ++q) {
            const QUAD &want = c.quads[q];
            const omra::GLVERTEX &tl = list.at(int(q) * 6), &br = list.at(int(q) * 6 + 2);
            EXPECT_EQ(tl.x, want.x) << c.factor << " " << q;
            EXPECT_EQ(tl.y, want.y) << c.factor << " " << q;
            EXPECT_EQ(br.x - tl.x, want.w) << c.factor << " " << q;
            EXPECT_EQ(br.y - tl.y, want.h) << c.factor << " " << q;
            // Tile v at texel ((v mod 4) x 40, (v / 4) x 16).
            EXPECT_NEAR(tl.u * 256, (want.tile % 4) * 40, 0.01) << c.factor << " " << q;
            EXPECT_NEAR(tl.v * 64, (want.tile / 4) * 16, 0.01) << c.factor << " " << q;
        }
    }
}

// The depth of a flying tile runs round at 600. Element 0 of one: sinscaled(0) = 2,000,000,
// which is 200 past a multiple of 600, so a scroll of 399, 400, 400.5 and 401 pixels puts it at
// depth 599, 0, 0.5 and 1. Without a radius it stands on the area's centre (256, 256), its size
// trunc(16 x z / 120) at factor 1 with z = 20 / (1 - depth / 620).
TEST_F(LAYERGEOMETRY, FlyingTileDepthRunsRoundAt600)
{
    struct ROW {
        int32_t scrollx;
        int size;
    };
    const ROW rows[] = {{399 * 16, 78}, {400 * 16, 2}, {400 * 16 + 8, 2}, {401 * 16, 2}};
    for (const ROW &r : rows) {
        CBTFIELD l;
        procedural(l, CBTFIELD::FLYING, 1, 1.0);
        l.scrollx = r.scrollx;
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        ASSERT_EQ(list.count(), 6) << r.scrollx;
        const omra::GLVERTEX &tl = list.at(0), &br = list.at(2);
        EXPECT_EQ(br.x - tl.x, float(r.size)) << r.scrollx;
        EXPECT_EQ(br.y - tl.y, float(r.size)) << r.scrollx;
        EXPECT_EQ(tl.x, float(256 - r.size / 2)) << r.scrollx;
        EXPECT_EQ(tl.y, float(256 - r.size / 2)) << r.scrollx;
    }
}

// Each scattered tile starts its animation at its own frame: sinscaled(i + 3 count) mod
// (frames x 256), plus the phase, in 256ths of a frame, round the frames (phases on either side
// of a wrap). A grid of one column whose tiles number their frames: the tile drawn is the frame.
TEST_F(LAYERGEOMETRY, ScatteredTilesStartAtTheirOwnFrame)
{
    const int count = 3, frames = 4;
    for (int16_t phase : {0, 116, 300, 376, 700, 1023}) {
        CBTFIELD l;
        procedural(l, CBTFIELD::DRIFTING, count, 1.0);
        l.btfc.set8(CBTFLOAD_C::FRAMES, frames);
        for (int16_t t = 0; t < frames; ++t)
            l.tiles.add(t);
        l.phase = phase;
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        ASSERT_EQ(list.count(), count * 4 * 6);
        for (int i = 0; i < count; ++i) {
            const int32_t scatter = int32_t(std::trunc((std::cos(double(i + 3 * count)) + 1) * 1000000));
            const int want = posmod(scatter % (frames * 256) + phase, frames * 256) / 256;
            for (int copy = 0; copy < 4; ++copy)
                EXPECT_EQ(int(std::lround(list.at((i * 4 + copy) * 6).u * 64)) / 16, want) << i << " " << phase;
        }
    }
}

TEST_F(LAYERGEOMETRY, NoColumnsNoRowsOrATileWiderThanItsImageDrawNothing)
{
    struct CASE {
        const char *what;
        int columns, rows, perrow;
        int tilewidth = 16, tileheight = 16;
    };
    for (int8_t kind : {CBTFIELD::TUNNEL, CBTFIELD::FLYING, CBTFIELD::DRIFTING})
        for (const CASE &c : {CASE{"no columns", 0, 1, 4}, CASE{"no rows", 1, 0, 4}, CASE{"wide tile", 1, 1, 0},
                              CASE{"no tile width", 1, 1, 4, 0}, CASE{"no tile height", 1, 1, 4, 16, 0}}) {
            // Rows count for the tunnel only: the scattered tiles take columns alone.
            if (c.rows == 0 && kind != CBTFIELD::TUNNEL)
                continue;
            CBTFIELD l;
            procedural(l, kind, 3, 1.0);
            l.btfc.set8(CBTFLOAD_C::COLUMNS, c.columns);
            l.btfc.set8(CBTFLOAD_C::ROWS, c.rows);
            l.btfc.set16(CBTFLOAD_C::TILESPERROW, c.perrow);
            l.btfc.set16(CBTFLOAD_C::TILEWIDTH, c.tilewidth);
            l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, c.tileheight);
            l.tiles.add(0);
            SVERTEXLIST list;
            l.vertices(0, 0, list, 64, 64);
            EXPECT_EQ(list.count(), 0) << int(kind) << " " << c.what;
            l.tick(); // and the step divides by none of them
        }
    // A tile one pixel wide or high is still a tile (a flying one of that size is scaled to
    // nothing by its depth).
    for (int8_t kind : {CBTFIELD::TUNNEL, CBTFIELD::DRIFTING})
        for (auto [w, h] : {std::pair{1, 16}, std::pair{16, 1}, std::pair{1, 1}}) {
            CBTFIELD l;
            procedural(l, kind, 3, 1.0);
            l.btfc.set16(CBTFLOAD_C::TILEWIDTH, int16_t(w));
            l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, int16_t(h));
            l.tiles.add(0);
            SVERTEXLIST list;
            l.vertices(0, 0, list, 64, 64);
            EXPECT_GT(list.count(), 0) << int(kind) << " " << w << " x " << h;
        }
    // The tile grid: no columns, no rows, no tile size or a tile wider than its image.
    for (const CASE &c : {CASE{"no columns", 0, 2, 4}, CASE{"no rows", 2, 0, 4}, CASE{"wide tile", 2, 2, 0},
                          CASE{"no tile width", 2, 2, 4, 0}, CASE{"no tile height", 2, 2, 4, 16, 0}}) {
        CBTFIELD l;
        l.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::GRID);
        l.btfc.set16(CBTFLOAD_C::TILEWIDTH, c.tilewidth);
        l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, c.tileheight);
        l.btfc.set16(CBTFLOAD_C::TILESPERROW, c.perrow);
        l.btfc.set8(CBTFLOAD_C::COLUMNS, c.columns);
        l.btfc.set8(CBTFLOAD_C::ROWS, c.rows);
        l.btfc.set8(CBTFLOAD_C::FRAMES, 1);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 2, 5); // scroll speeds
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 3, 5);
        l.grid = CMAP(c.columns, c.rows, 1, 0);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        EXPECT_EQ(list.count(), 0) << c.what;
        l.tick();
    }
}

// A grid cell is a tile only while it reads as 0 or more; 0x8000 and above are negative.
TEST_F(LAYERGEOMETRY, GridCellsFrom0x8000OnAreNotDrawn)
{
    const struct {
        uint16_t cell;
        bool drawn;
    } cases[] = {{3, true}, {0x7FFF, true}, {0x8000, false}, {0xFFFE, false}, {0xFFFF, false}};
    for (const auto &c : cases) {
        CBTFIELD l;
        gridof16(l, 1);
        // A one-cell grid: only the cell in the middle of the area lies on it.
        l.grid = CMAP(1, 1, 1, c.cell);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        EXPECT_EQ(list.count(), c.drawn ? 6 : 0) << c.cell;
    }
    // A tile one pixel wide or high is a tile too.
    for (auto [w, h] : {std::pair{1, 16}, std::pair{16, 1}}) {
        CBTFIELD l;
        gridof16(l, 1);
        l.btfc.set16(CBTFLOAD_C::TILEWIDTH, int16_t(w));
        l.btfc.set16(CBTFLOAD_C::TILEHEIGHT, int16_t(h));
        l.grid = CMAP(1, 1, 1, 3);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        EXPECT_EQ(list.count(), 6) << w << " x " << h;
    }
}

// A grid of two layers shows the layer of frame phase / 256: phases 0 to 255 the first layer
// (tile 1), 256 to 511 the second (tile 2).
TEST_F(LAYERGEOMETRY, GridShowsTheLayerOfItsPhase)
{
    const struct {
        int16_t phase;
        int tile;
    } rows[] = {{0, 1}, {255, 1}, {256, 2}, {511, 2}};
    for (const auto &r : rows) {
        CBTFIELD l;
        gridof16(l, 2);
        l.grid = CMAP(1, 1, 2, 1);
        l.grid.setcell(0, 0, 1, 2);
        l.phase = r.phase;
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        ASSERT_EQ(list.count(), 6) << r.phase;
        EXPECT_NEAR(list.at(0).u * 64, r.tile * 16, 0.01) << r.phase;
    }
}

// A grid of two cells (tiles 1 and 2) centred in the 320 x 240 area stands at columns 9 and
// 10 (x 240 and 256) of row 7: grid column = area column - 9, row = area row - 7. Edge mode
// bit 0 wraps the grid round, bit 1 (alone) repeats its edge cells, neither shows only the grid.
// A scroll of 32 (sixteenths) draws the same cells 2 pixels on.
TEST_F(LAYERGEOMETRY, GridEdgeModesWrapClampOrShowOnlyTheGrid)
{
    struct ROW {
        int modex, modey;
        int columns, rows; // tiles across and down
        int scroll = 0;    // both ways, in sixteenths of a pixel
    };
    const ROW rows[] = {{0, 0, 2, 1}, {1, 0, 22, 1}, {2, 0, 22, 1}, {3, 0, 22, 1},
                        {0, 1, 2, 17}, {0, 2, 2, 17}, {0, 3, 2, 17}, {2, 2, 22, 17},
                        {2, 0, 22, 1, 32}}; // 2 pixels on: the same cells, 2 right and down
    for (const ROW &r : rows) {
        CBTFIELD l;
        gridof16(l, 1);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 4, int8_t(r.modex));
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 5, int8_t(r.modey));
        l.grid = CMAP(2, 1, 1, 1);
        l.grid.setcell(1, 0, 0, 2);
        l.scrollx = l.scrolly = r.scroll;
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        ASSERT_EQ(list.count(), r.columns * r.rows * 6) << r.modex << " " << r.modey;
        for (int q = 0; q < r.columns * r.rows; q++) {
            const int c = r.columns == 2 ? 9 + q % 2 : q % 22 - 1;
            const int row = r.rows == 1 ? 7 : q / r.columns - 1;
            int cell;
            if (r.modex & 1)
                cell = posmod(c - 9, 2) == 0 ? 1 : 2;
            else
                cell = c <= 9 ? 1 : 2;
            EXPECT_NEAR(list.at(q * 6).u * 64, cell * 16, 0.01) << r.modex << " " << r.modey << " " << q;
            EXPECT_EQ(list.at(q * 6).x, float(96 + r.scroll / 16 + c * 16)) << r.modex << " " << r.modey << " " << q;
            EXPECT_EQ(list.at(q * 6).y, float(136 + r.scroll / 16 + row * 16)) << r.modex << " " << r.modey << " " << q;
        }
    }
}

// The edge modes work in the grid's own coordinates, which run from -origin to size - origin - 1.
// A grid of two cells with origin 1 (cell -1 tile 1, cell 0 tile 2), 16-pixel tiles, centred as
// a grid of origin 0 would be: column c of the area reads cell c - 9.
TEST_F(LAYERGEOMETRY, GridEdgeModesCountFromTheGridsOrigin)
{
    using CELLS = std::vector<std::pair<int, int>>; // area column, tile
    CELLS wrapped, clamped;
    for (int c = -1; c <= 20; ++c) {
        wrapped.emplace_back(c, posmod(c - 8, 2) == 0 ? 1 : 2);
        clamped.emplace_back(c, c <= 8 ? 1 : 2);
    }
    const std::pair<int, CELLS> rows[] = {{0, CELLS{{8, 1}, {9, 2}}}, {1, wrapped}, {2, clamped}};
    for (const auto &[mode, want] : rows) {
        CBTFIELD l;
        gridof16(l, 1);
        l.btfc.set8(CBTFLOAD_C::LAYERBYTES + 4, int8_t(mode));
        l.grid = CMAP(2, 1, 1, 1);
        l.grid.setcell(1, 0, 0, 2);
        l.grid.originx = 1;
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        CELLS drawn;
        for (int q = 0; q * 6 < list.count(); ++q)
            drawn.emplace_back((int(list.at(q * 6).x) - 96) / 16, int(std::lround(list.at(q * 6).u * 64)) / 16);
        EXPECT_EQ(drawn, want) << "edge mode " << mode;
    }
}

// Drifting tiles wrap round the area however narrow it is: an area one pixel wide or high still
// shows each element four times; an area of no width or height shows nothing.
TEST_F(LAYERGEOMETRY, DriftingTilesNeedAnAreaOfAtLeastOnePixel)
{
    struct CASE {
        SRECT area;
        int vertices;
    };
    const CASE cases[] = {
        {{96, 136, 97, 376}, 3 * 4 * 6}, {{96, 136, 416, 137}, 3 * 4 * 6}, {{96, 136, 97, 137}, 3 * 4 * 6},
        {{96, 136, 96, 376}, 0},         {{96, 136, 416, 136}, 0},
    };
    for (const CASE &c : cases) {
        screenrect = c.area;
        CBTFIELD drifting;
        procedural(drifting, CBTFIELD::DRIFTING, 3, 1.0);
        SVERTEXLIST list;
        drifting.vertices(0, 0, list, 64, 64);
        EXPECT_EQ(list.count(), c.vertices) << c.area.right - c.area.left << " x " << c.area.bottom - c.area.top;
    }
}

// An image one tile wide still has its tile: each kind that takes tiles draws them.
TEST_F(LAYERGEOMETRY, AnImageOneTileWideStillHasItsTiles)
{
    for (int8_t kind : {CBTFIELD::TUNNEL, CBTFIELD::FLYING, CBTFIELD::DRIFTING}) {
        CBTFIELD l;
        procedural(l, kind, 3, 1.0);
        l.btfc.set16(CBTFLOAD_C::TILESPERROW, 1);
        l.tiles.add(0);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 16, 16);
        EXPECT_GT(list.count(), 0) << int(kind);
    }
    CBTFIELD grid;
    grid.btfc.set8(CBTFLOAD_C::MODE, CBTFIELD::GRID);
    grid.btfc.set16(CBTFLOAD_C::TILEWIDTH, 16);
    grid.btfc.set16(CBTFLOAD_C::TILEHEIGHT, 16);
    grid.btfc.set16(CBTFLOAD_C::TILESPERROW, 1);
    grid.btfc.set8(CBTFLOAD_C::FRAMES, 1);
    grid.grid = CMAP(1, 1, 1, 0);
    SVERTEXLIST list;
    grid.vertices(0, 0, list, 16, 16);
    EXPECT_EQ(list.count(), 6);
}

// The view moves a grid by parallax quarters of the area's centre plus the view position:
// ((centre + view) x parallax) / 4, truncated. Two 16-pixel cells centred in the 320 x 240 area
// (first cell at x 240, y 248 without parallax) move left and up by that much.
TEST_F(LAYERGEOMETRY, GridMovesByParallaxQuartersOfTheCentrePlusTheView)
{
    struct ROW {
        int parallax, view;
        int shift; // ((256 + view) * parallax) / 4
    };
    const ROW rows[] = {{0, 0, 0},    {4, -256, 0}, {4, -250, 6},   {2, -240, 8},
                        {1, 0, 64},   {1, -253, 0}, {-1, -251, -1}, {-4, -240, -16}};
    for (int axis = 0; axis < 2; ++axis)
        for (const ROW &r : rows) {
            CBTFIELD l;
            gridof16(l, 1);
            l.btfc.set8(CBTFLOAD_C::LAYERBYTES + axis, int8_t(r.parallax));
            l.grid = CMAP(2, 1, 1, 1);
            SVERTEXLIST list;
            l.vertices(axis == 0 ? r.view : 0, axis == 1 ? r.view : 0, list, 64, 64);
            ASSERT_EQ(list.count(), 2 * 6) << axis << " " << r.parallax << " " << r.view;
            EXPECT_EQ(list.at(0).x, float(240 - (axis == 0 ? r.shift : 0))) << r.parallax << " " << r.view;
            EXPECT_EQ(list.at(0).y, float(248 - (axis == 1 ? r.shift : 0))) << r.parallax << " " << r.view;
        }
}

// Drifting tiles: two elements over the 320 x 240 area, each drawn at its scattered point (px, py)
// stretched about the area's corner by its zoom factors, four times a width and a height apart.
// Element 0 has q1 = 99, q2 = 28 and stands at (200, 10.8125); element 1 has q1 = 69, q2 = 25
// and stands at (268.875, 145.4375). Spread x widens both ways; a positive spread y widens x
// only, a negative one stretches y only.
TEST_F(LAYERGEOMETRY, DriftingTilesZoomByTheirSpreads)
{
    struct CORNER {
        float x, y;
    };
    struct CASE {
        int32_t spreadx, spready;
        CORNER corners[2][4]; // per element, (a, b) = (0, 0), (0, 1), (1, 0), (1, 1)
    };
    const CASE cases[] = {
        {0, 0, {{{296, 146}, {296, -94}, {-24, 146}, {-24, -94}}, {{364, 281}, {364, 41}, {44, 281}, {44, 41}}}},
        {200, 0, {{{692, 168}, {692, -547}, {-262, 168}, {-262, -547}}, {{735, 482}, {735, -90}, {-26, 482}, {-26, -90}}}},
        {0, 300, {{{464, 146}, {464, -94}, {-125, 146}, {-125, -94}}, {{566, 281}, {566, 41}, {6, 281}, {6, 41}}}},
        {0, -300, {{{296, 155}, {296, -286}, {-24, 155}, {-24, -286}}, {{364, 390}, {364, -30}, {44, 390}, {44, -30}}}},
        {200, -300,
         {{{692, 195}, {692, -1121}, {-262, 195}, {-262, -1121}}, {{735, 741}, {735, -258}, {-26, 741}, {-26, -258}}}},
    };
    for (const CASE &c : cases) {
        CBTFIELD l;
        procedural(l, CBTFIELD::DRIFTING, 2, 1.0);
        l.btfc.set32(CBTFLOAD_C::VALUED, c.spreadx);
        l.btfc.set32(CBTFLOAD_C::VALUEE, c.spready);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 64, 64);
        ASSERT_EQ(list.count(), 2 * 4 * 6) << c.spreadx << " " << c.spready;
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < 4; ++k) {
                const omra::GLVERTEX &tl = list.at((e * 4 + k) * 6), &br = list.at((e * 4 + k) * 6 + 2);
                EXPECT_EQ(tl.x, c.corners[e][k].x) << c.spreadx << " " << c.spready << " " << e << " " << k;
                EXPECT_EQ(tl.y, c.corners[e][k].y) << c.spreadx << " " << c.spready << " " << e << " " << k;
                // The tile itself is not scaled.
                EXPECT_EQ(br.x - tl.x, 16) << c.spreadx << " " << c.spready << " " << e << " " << k;
                EXPECT_EQ(br.y - tl.y, 16) << c.spreadx << " " << c.spready << " " << e << " " << k;
            }
    }
}

} // namespace

// Each edge flag alone: one line per element across the whole area, at that element's scale
// (1, 0.5, 0.25) of the half width or height from the centre (256, 256).
TEST_F(LAYERGEOMETRY, EachSpeedLineEdgeFlagDrawsItsOwnEdge)
{
    CBTFIELD l;
    procedural(l, CBTFIELD::SPEEDLINES, 3, 0.5);
    const struct {
        int32_t flag;
        float x0[3], y0[3], x1[3], y1[3];
    } cases[] = {
        {1, {96, 176, 216}, {136, 136, 136}, {96, 176, 216}, {376, 376, 376}},
        {2, {416, 336, 296}, {136, 136, 136}, {416, 336, 296}, {376, 376, 376}},
        {4, {96, 96, 96}, {136, 196, 226}, {416, 416, 416}, {136, 196, 226}},
        {8, {96, 96, 96}, {376, 316, 286}, {416, 416, 416}, {376, 316, 286}},
    };
    const uint32_t alpha[3] = {255, 190, 126};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        l.btfc.set32(CBTFLOAD_C::VALUED, c.flag);
        SVERTEXLIST list;
        l.vertices(0, 0, list, 0, 0);
        ASSERT_EQ(list.count(), 6);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(list.at(2 * k).x, c.x0[k]) << k;
            EXPECT_EQ(list.at(2 * k).y, c.y0[k]) << k;
            EXPECT_EQ(list.at(2 * k + 1).x, c.x1[k]) << k;
            EXPECT_EQ(list.at(2 * k + 1).y, c.y1[k]) << k;
            EXPECT_EQ(list.at(2 * k).colour >> 24, alpha[k]) << k;
        }
    }
    // All four flags: four lines per element, in flag order.
    l.btfc.set32(CBTFLOAD_C::VALUED, 15);
    SVERTEXLIST list;
    l.vertices(0, 0, list, 0, 0);
    ASSERT_EQ(list.count(), 24);
    EXPECT_EQ(list.at(0).x, 96);
    EXPECT_EQ(list.at(2).x, 416);
    EXPECT_EQ(list.at(4).y, 136);
    EXPECT_EQ(list.at(6).y, 376);
    EXPECT_EQ(list.at(8).x, 176);
}
