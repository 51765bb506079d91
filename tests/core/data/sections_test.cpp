// A data file with the database, the initial state and three record lists, read back the way
// the runtime reads it: the database and the state whole, records one at a time by id.
#include "core/data/sections.h"

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/partyrecords.h"
#include "tests/core/data/datafilebuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include "tests/support/tempfolder.h"

namespace {

template <class T> SBUFFER serialised(const T &record)
{
    SBUFFER b;
    record.write(b);
    return b;
}

class SectionsTest : public ::testing::Test {
protected:
    TEMPFOLDER folder;
    std::filesystem::path dir;
    std::string path;

    void SetUp() override
    {
        dir = folder.path();
        path = (dir / "b_info.dat").string();
        setdatafilepath(path.c_str());
        gamedb.clear();
        gamestate.reset();
    }
    void TearDown() override
    {
        setdatafilepath("b_info.dat");
        gamedb.clear();
        gamestate.reset();
    }

    // Sections 0, 4, 5, 6 and 9 filled; the map named `mapname` is map 2.
    DATAFILEBUILDER makefile(const char *mapname)
    {
        DATAFILEBUILDER file;
        auto db = std::make_unique<SGAMEDB>();
        db->settitle("Sections");
        db->datatypes.atgrow(7)->dictslot = 0;
        file.setsection(SECTION_BASE, serialised(*db));

        SEVVARIA init;
        init.party = 1;
        init.flags.set(2, 42);
        init.items.set(3, 5);
        init.strings.add("hero");
        file.setsection(SECTION_INITSTATE, serialised(init));

        for (const char *name : {"slime", "bat", "golem"}) {
            SBCHLOAD enemy;
            enemy.names.add(name);
            file.addrecord(SECTION_ENEMIES, serialised(enemy));
        }
        SENEMYGROUP group;
        group.names.add("pack");
        SENEMYENTRY e;
        e.kind = 0;
        e.id = 1;
        group.enemies.add(e);
        group.enemies.add(e);
        file.addrecord(SECTION_ENEMYGROUPS, serialised(group));

        for (int m = 0; m < 3; ++m) {
            CFLDMAPINFO map;
            map.names.add(m == 2 ? mapname : ("map" + std::to_string(m)).c_str());
            map.gridfile = ("map" + std::to_string(m) + ".map").c_str();
            map.cells.resize(m + 1);
            file.addrecord(SECTION_MAPS, serialised(map));
        }
        for (int s : {7, 8, 20, 22})
            file.userecords(s);
        return file;
    }
};

TEST_F(SectionsTest, DatabaseStateAndRecordsLoadFromTheFile)
{
    ASSERT_TRUE(makefile("castle").save(path));
    REPORTCAPTURE capture;

    EXPECT_TRUE(gamedb.load());
    EXPECT_STREQ(gamedb.title, "Sections");

    EXPECT_TRUE(gamestate.loadinitial());
    EXPECT_EQ(gamestate.party, 1);
    EXPECT_EQ(gamestate.flags.get(2), 42);
    EXPECT_EQ(gamestate.items.get(3), 5);
    EXPECT_EQ(gamestate.strings.getat(0), "hero");
    // The dictionary of data type 7 works on the loaded state.
    gamestate.addzuk(7, 3);
    EXPECT_TRUE(gamestate.inzuk(7, 3));

    SBCHLOAD enemy;
    EXPECT_TRUE(loadrecord(enemy, SECTION_ENEMIES, 2));
    EXPECT_EQ(enemy.names.getat(0), "golem");
    EXPECT_TRUE(loadrecord(enemy, SECTION_ENEMIES, 0));
    EXPECT_EQ(enemy.names.getat(0), "slime");

    SENEMYGROUP group;
    EXPECT_TRUE(loadrecord(group, SECTION_ENEMYGROUPS, 0));
    EXPECT_EQ(group.names.getat(0), "pack");
    EXPECT_EQ(group.enemies.count(), 2);

    CFLDMAPINFO map;
    EXPECT_TRUE(map.load(2));
    EXPECT_EQ(map.names.getat(0), "castle");
    EXPECT_EQ(map.gridfile, "map2.map");
    EXPECT_EQ(map.cells.count(), 3);
    EXPECT_TRUE(map.load(0));
    EXPECT_EQ(map.cells.count(), 1);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(SectionsTest, NothingIsCached)
{
    ASSERT_TRUE(makefile("castle").save(path));
    CFLDMAPINFO map;
    ASSERT_TRUE(map.load(2));
    EXPECT_EQ(map.names.getat(0), "castle");
    // The file changes under the program: the next load sees the new record.
    ASSERT_TRUE(makefile("tower").save(path));
    ASSERT_TRUE(map.load(2));
    EXPECT_EQ(map.names.getat(0), "tower");
}

TEST_F(SectionsTest, RecordsThatAreNotThere)
{
    ASSERT_TRUE(makefile("castle").save(path));
    CFLDMAPINFO map;
    map.names.add("kept?");
    {
        REPORTCAPTURE capture;
        EXPECT_FALSE(map.load(3));
        ASSERT_EQ(capture.reports.size(), 1u);
        EXPECT_EQ(capture.reports[0].text, "サーチ番号が最大値を超えています。");
    }
    // A failed load leaves an empty map, not the old one.
    EXPECT_EQ(map.names.count(), 0);

    SENEMYGROUP group;
    group.names.add("old");
    REPORTCAPTURE capture;
    EXPECT_FALSE(loadrecord(group, SECTION_ENEMYGROUPS, -1));
    EXPECT_FALSE(loadrecord(group, SECTION_EFFECTS, 0));
    EXPECT_EQ(group.names.getat(0), "old");
    EXPECT_EQ(capture.reports.size(), 1u);
}

// A record cut short inside the data file (a group whose second enemy runs past the record's
// end) is damage in the file: said once, naming it, and nothing of the record is used, not even
// what was read before the damage; the reader gets a new record.
TEST_F(SectionsTest, ADamagedRecordIsSaidOnceAndNotUsed)
{
    DATAFILEBUILDER file = makefile("castle");
    SENEMYGROUP cut;
    cut.names.add("cut");
    SENEMYENTRY e;
    e.id = 2;
    cut.enemies.add(e);
    cut.enemies.add(e);
    SBUFFER whole = serialised(cut), shorter;
    shorter.addbytes(whole.data(), whole.len() - 3);
    file.addrecord(SECTION_ENEMYGROUPS, shorter);
    ASSERT_TRUE(file.save(path));
    setdatafilepath(path.c_str()); // a new run
    REPORTCAPTURE capture;
    for (int again = 0; again < 2; ++again) {
        SENEMYGROUP group;
        group.names.add("old");
        EXPECT_FALSE(loadrecord(group, SECTION_ENEMYGROUPS, 1));
        EXPECT_EQ(group.names.count(), 0);
        EXPECT_EQ(group.enemies.count(), 0);
    }
    ASSERT_EQ(capture.reports.size(), 1u) << ::testing::PrintToString(capture.texts());
    EXPECT_EQ(capture.reports[0].text, path + "のデータが途中で切れています。");
    EXPECT_EQ(capture.reports[0].caption, "エラー");
    // The whole records of the section are read as before.
    SENEMYGROUP group;
    EXPECT_TRUE(loadrecord(group, SECTION_ENEMYGROUPS, 0));
    EXPECT_EQ(group.names.getat(0), "pack");
}

} // namespace
