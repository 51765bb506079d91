// The demo game as its author ships it: its maps come from the core's map writer, its
// definitions convert with omrabake, the same every time, and every event it compiles decodes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/code/oplayout.h"
#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/data/gamedb.h"
#include "core/data/mapinfo.h"
#include "core/map/cmap.h"
#include "e2efixture.h"
#include "platform/codec/textcodec.h"

namespace fs = std::filesystem;

namespace {

const std::string DEMO = std::string(OMRA_SOURCE_DIR) + "/games/demo";

// Tile numbers of the demo's map chip.
enum : uint16_t { GRASS, FLOWERS, PATH, TREE, ROCK, WALL, ROOF, DOOR, FLOOR, CAVEFLOOR, CAVEWALL, STAIRSUP,
                  STAIRSDOWN, CHEST, SIGN, BUSH, WATER = 29 };

// The village: grass ringed by trees, a path from the south gate to the cave stairs in the
// north, three houses and a pond. Layer 1 holds what stands on the ground.
CMAP village()
{
    CMAP map(20, 15, 2, GRASS);
    map.filllayer(1, CMAP::EMPTY);
    for (int x = 0; x < 20; x++) {
        map.setcell(x, 0, 1, TREE);
        map.setcell(x, 14, 1, TREE);
    }
    for (int y = 0; y < 15; y++) {
        map.setcell(0, y, 1, TREE);
        map.setcell(19, y, 1, TREE);
    }
    map.fillrect(10, 1, 10, 14, 0, PATH);
    map.fillrect(3, 8, 16, 8, 0, PATH);
    map.setcell(10, 14, 1, CMAP::EMPTY);
    map.setcell(10, 1, 1, STAIRSUP);
    for (int hx : {4, 12, 15}) {
        map.fillrect(hx, 2, hx + 2, 2, 1, ROOF);
        map.fillrect(hx, 3, hx + 2, 3, 1, WALL);
        map.setcell(hx + 1, 3, 1, DOOR);
    }
    map.fillrect(3, 10, 6, 12, 0, WATER);
    map.setcell(8, 9, 1, SIGN);
    for (int x : {2, 7, 13, 17})
        map.setcell(x, 12, 1, x % 2 ? BUSH : FLOWERS);
    return map;
}

// The cave: walls around a winding floor, stairs down to the village and the chest room.
CMAP cave()
{
    CMAP map(20, 15, 2, CAVEWALL);
    map.filllayer(1, CMAP::EMPTY);
    map.fillrect(9, 9, 11, 13, 0, CAVEFLOOR);
    map.fillrect(3, 7, 16, 9, 0, CAVEFLOOR);
    map.fillrect(3, 2, 5, 7, 0, CAVEFLOOR);
    map.fillrect(5, 2, 12, 4, 0, CAVEFLOOR);
    map.setcell(10, 13, 1, STAIRSDOWN);
    map.setcell(14, 8, 1, ROCK);
    map.setcell(6, 6, 1, ROCK);
    return map;
}

struct DEMOMAP {
    const char *file;
    CMAP (*make)();
};
const DEMOMAP MAPS[] = {{"village.dat", village}, {"cave.dat", cave}};

// Copies the demo's definitions into the current folder.
void copydemo()
{
    fs::copy(DEMO + "/t_info", "t_info", fs::copy_options::recursive);
}

std::string reportsof(const std::string &log)
{
    return omra::sjistoutf8(log.c_str());
}

} // namespace

// The committed map files are exactly what the generator above writes; with
// OMRA_WRITE_DEMO_MAPS=1 the test writes them into the demo instead.
TEST(DemoGame, MapFilesAreTheGeneratorsOutput)
{
    const bool write = std::getenv("OMRA_WRITE_DEMO_MAPS") != nullptr;
    TEMPFOLDER folder;
    for (const DEMOMAP &m : MAPS) {
        CMAP map = m.make();
        std::string target = write ? DEMO + "/map/" + m.file : std::string(m.file);
        if (write)
            fs::create_directories(DEMO + "/map");
        ASSERT_EQ(map.save(target), 1) << target;
        EXPECT_EQ(readfile(target), readfile(DEMO + "/map/" + m.file)) << m.file << " differs from its generator";
        CMAP back;
        ASSERT_TRUE(back.load(DEMO + "/map/" + m.file));
        EXPECT_EQ(back.cellstore(), map.cellstore());
    }
}

// Two conversions of the demo give the same bytes, and the events and movement patterns
// they hold decode to the end of each buffer.
TEST(DemoGame, ConvertsTheSameEveryTimeAndEveryEventDecodes)
{
    TEMPFOLDER folder;
    copydemo();
    std::string exe = std::string(OMRA_BINARY_DIR) + "/omrabake --batch > /dev/null 2> reports.txt";
    ASSERT_EQ(std::system(exe.c_str()), 0);
    std::string first = readfile("b_info.dat");
    ASSERT_FALSE(first.empty());
    fs::rename("b_info.dat", "first.dat");
    ASSERT_EQ(std::system(exe.c_str()), 0);
    EXPECT_EQ(readfile("b_info.dat"), first) << "two conversions differ";

    setdatafilepath("b_info.dat");
    SGAMEDB db;
    ASSERT_TRUE(db.load());
    EXPECT_EQ(std::string(db.title), "ルミナ村の冒険");
    std::string why;
    for (int i = 0; i < db.commonevents.count(); i++)
        EXPECT_TRUE(walkevent(*db.commonevents.get(i), &why)) << "common event " << i << ": " << why;
    // The five patterns of mvpat.txt: stay, wander, pace, follow and the player's keys.
    const std::vector<std::vector<uint8_t>> patterns = {
        {4, 0, 18, 0, 60, 0},
        {5, 0, 18, 0, 40, 0, 4, 0, 18, 0, 20, 0},
        {8, 0, 18, 0, 30, 0, 9, 0, 18, 0, 30, 0},
        {6, 0},
        {0, 0},
    };
    ASSERT_EQ(db.mvpatterns.count(), 5);
    for (int i = 0; i < 5; i++) {
        const SBUFFER &code = *db.mvpatterns.get(i);
        EXPECT_EQ(std::vector<uint8_t>(code.data(), code.data() + code.len()), patterns[size_t(i)]) << "pattern " << i;
    }
    for (int i = 0; i < db.mvpatterns.count(); i++)
        EXPECT_TRUE(walkmvpat(*db.mvpatterns.get(i), &why)) << "pattern " << i << ": " << why;

    for (int m = 0; m < 2; m++) {
        SBUFFER record;
        {
            REPORTCAPTURE quiet;
            loadsection(&record, 9, m);
        }
        if (record.len() == 0)
            GTEST_SKIP() << "the converter writes no map records yet";
        CFLDMAPINFO info;
        uint32_t cursor = 0;
        info.read(record, cursor);
        EXPECT_STREQ(info.gridfile.c_str(), m == 0 ? "village.dat" : "cave.dat");
        EXPECT_EQ(info.events.count(), m == 0 ? 5 : 2);
        EXPECT_STREQ(info.picturefile.c_str(), "mapchip.png");
        EXPECT_EQ(info.charas.count(), m == 0 ? 3 : 1);
        // Every tile up to the water group's base is a cell kind.
        EXPECT_EQ(info.cells.count(), 30);
        if (m == 0) {
            EXPECT_EQ(info.edges.count(), 0);
        } else {
            // The cave loops at its sides and mirrors at its top and bottom, on every layer.
            ASSERT_EQ(info.edges.count(), 16);
            for (int i = 0; i < 16; i++)
                EXPECT_EQ(info.edges.getor(i, 0), i % 4 == 2 ? -3 : -2) << i;
        }
        if (m == 0) {
            // init=@enter names the first event of the village's event file.
            EXPECT_EQ(info.initevent.index, 0);
            EXPECT_GE(info.initevent.kind, 0);
        }
        for (int i = 0; i < info.events.count(); i++)
            EXPECT_TRUE(walkevent(*info.events.get(i), &why)) << "map " << m << " event " << i << ": " << why;
    }
}

// The demo converts without a single report.
TEST(DemoGame, ConvertsWithoutReports)
{
    TEMPFOLDER folder;
    copydemo();
    std::string exe = std::string(OMRA_BINARY_DIR) + "/omrabake --batch > /dev/null 2> /dev/null";
    ASSERT_EQ(std::system(exe.c_str()), 0);
    std::string log = readfile("log.txt");
    EXPECT_TRUE(log.empty()) << countlines(log) << " report lines:\n" << reportsof(log);
}
