// The save file: its bytes, a write-read-write round trip, old versions and damaged files.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"
#include "core/base/report.h"
#include "fieldtest.h"
#include "core/data/savestate.h"
#include "tests/support/limitedchild.h"

class SaveTest : public FIELDTEST {
protected:
    void SetUp() override
    {
        FIELDTEST::SetUp();
        field->mapnumber = -1; // no record to load from a data file
        field->grid.setcell(3, 2, 0, 1);
        field->owngrid = true; // the fixture's grid stands for the map's own cells
        field->mapinfo.names.add("北の洞窟");
        addchara(2, 3, 16, -1);
        addchara(5, 5, 8, -1);
        gamestate.playtime = 12345;
        gamestate.flags.set(0, 7);
        field->view.viewx = -16;
        field->playerkey = 1;
    }
    static std::vector<uint8_t> readall(const std::string &name)
    {
        std::ifstream f(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
    }
    TEMPFOLDER folder;
};

TEST_F(SaveTest, StateRoundTripsToTheSameBytes)
{
    SBUFFER first;
    field->writestate(first);
    CFIELD other;
    other.mapinfo = field->mapinfo;
    uint32_t cursor = 0;
    ASSERT_TRUE(other.readstate(first, cursor));
    EXPECT_EQ(cursor, first.len());
    EXPECT_EQ(other.grid.getcell(3, 2, 0), 1);
    EXPECT_EQ(other.mapinfo.charas.count(), 2);
    EXPECT_EQ(other.mapinfo.charas.get(1)->chara.x, 5);
    EXPECT_EQ(other.playerkey, 1);
    EXPECT_EQ(other.view.viewx, -16);
    SBUFFER second;
    other.writestate(second);
    ASSERT_EQ(first.len(), second.len());
    EXPECT_EQ(std::vector<uint8_t>(first.data(), first.data() + first.len()),
              std::vector<uint8_t>(second.data(), second.data() + second.len()));
}

TEST_F(SaveTest, FileBeginsWithVersionAndHeaderLength)
{
    ASSERT_TRUE(field->savegame("game01.dat"));
    std::vector<uint8_t> bytes = readall("game01.dat");
    ASSERT_GE(bytes.size(), 8u + 64u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x26, 0, 0, 0, 0x40, 0, 0, 0}));
    struct stat st;
    ASSERT_EQ(stat("game01.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(stat("game01.dat.tmp", &st), 0);

    SSAVEHEAD head;
    EXPECT_EQ(head.readfile("game01.dat"), 1);
    EXPECT_STREQ(head.location, "北の洞窟");
    EXPECT_EQ(head.playtime, 12345u);
    EXPECT_EQ(head.readfile("missing.dat"), 0);
}

TEST_F(SaveTest, OlderVersionIsNotRead)
{
    ASSERT_TRUE(field->savegame("game02.dat"));
    std::vector<uint8_t> bytes = readall("game02.dat");
    bytes[0] = 37;
    std::ofstream("game02.dat", std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    SSAVEHEAD head;
    EXPECT_EQ(head.readfile("game02.dat"), 2);
}

TEST_F(SaveTest, FailedWriteKeepsThePreviousSave)
{
    ASSERT_TRUE(field->savegame("game03.dat"));
    std::vector<uint8_t> before = readall("game03.dat");
    gamestate.playtime = 99;
    // A file-size limit in a child process stands in for a full disk.
    int status = runfulldiskchild(
        [&] {
            return field->savegame("game03.dat") ? 1 : 0;
        },
        16);
    EXPECT_EQ(status, 0) << "the save fails";
    EXPECT_EQ(readall("game03.dat"), before);
    EXPECT_FALSE(field->savegame(nullptr));
    EXPECT_FALSE(field->savegame("nofolder/game04.dat"));
}

TEST_F(SaveTest, DamagedStateIsReportedAndWhatWasReadStays)
{
    SBUFFER state;
    field->writestate(state);
    const uint32_t cells = uint32_t(field->grid.cellcount() * 2);
    // Where the state is cut, and what the other field has then: the field block (its player
    // key and map number) and the grid are taken only when they were read whole.
    struct CUT {
        uint32_t at;
        bool fieldblock, grid;
    };
    const CUT cuts[] = {{0, false, false},
                        {8, false, false},
                        {state.len() - 4 - cells / 2, true, false},
                        {state.len() - 1, true, true}};
    REPORTCAPTURE reports;
    for (const CUT &c : cuts) {
        SBUFFER shorter;
        shorter.addbytes(state.data(), c.at);
        CFIELD other;
        other.mapnumber = 7;
        uint32_t cursor = 0;
        EXPECT_FALSE(other.readstate(shorter, cursor)) << c.at;
        EXPECT_EQ(other.mapnumber, c.fieldblock ? -1 : 7) << c.at;
        EXPECT_EQ(other.playerkey, c.fieldblock ? 1 : -1) << c.at;
        EXPECT_EQ(other.view.viewx == -16, c.fieldblock) << c.at;
        EXPECT_EQ(other.grid.getcell(3, 2, 0) == 1, c.grid) << c.at;
    }
    // Short reads inside the core's serial forms report too; the damaged save itself is a warning.
    int warnings = 0;
    for (const REPORTENTRY &r : reports.reports)
        warnings += r.caption == "警告" && r.text == "セーブデータが正常にロードされなかったようです。";
    EXPECT_EQ(warnings, 4);

    // A grid header claiming more cells than the file holds.
    SBUFFER big;
    big.addbytes(state.data(), state.len());
    uint32_t gridat = state.len() - 4 - uint32_t(field->grid.cellcount() * 2) - 10;
    big.data()[gridat + 2] = 0xFF;
    CFIELD other;
    uint32_t cursor = 0;
    EXPECT_FALSE(other.readstate(big, cursor));

    // A grid header refused as a map file's would be: an origin whose edge is no 16-bit
    // coordinate (x = 0 at column -32768 puts the left edge at 32768).
    SBUFFER far;
    far.addbytes(state.data(), state.len());
    far.data()[gridat + 6] = 0x00;
    far.data()[gridat + 7] = 0x80;
    CFIELD third;
    cursor = 0;
    EXPECT_FALSE(third.readstate(far, cursor));
    EXPECT_FALSE(third.owngrid);
}

TEST_F(SaveTest, ExtraSavedCharactersAreIgnored)
{
    SBUFFER state;
    field->writestate(state);
    CFIELD other;
    // The other field's map defines one character fewer: the second saved one has no entry.
    other.mapinfo = field->mapinfo;
    other.mapinfo.charas.resize(1);
    uint32_t cursor = 0;
    ASSERT_TRUE(other.readstate(state, cursor));
    EXPECT_EQ(cursor, state.len());
    EXPECT_EQ(other.mapinfo.charas.count(), 1);
    EXPECT_EQ(other.mapinfo.charas.get(0)->chara.x, 2);
}

TEST(SaveHead, LeaderNameCutOnCharacterBoundary)
{
    char field[25];
    // 23 single bytes then a double-byte character: byte 24 would split it.
    std::string name(23, 'a');
    name += "村";
    SSAVEHEAD::settext(field, name.c_str());
    EXPECT_EQ(std::string(field), std::string(23, 'a'));
    SSAVEHEAD::settext(field, "short");
    EXPECT_STREQ(field, "short");
}

TEST(SaveScramble, PositionsXorWithTheirLowByte)
{
    uint8_t b[258] = {};
    scramblebytes(b, 258);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(b[256], 0);
    EXPECT_EQ(b[257], 1);
}

// The header names the current party's leader and its level as the party rules give them, the
// play time and the time of saving; without a leader those places stay empty.
TEST_F(SaveTest, HeaderHoldsTheLeaderThePlayTimeAndTheTimeOfSaving)
{
    const SFIELDHOOKS saved = fieldhooks;
    fieldhooks.leader = [](const char *&name, int16_t &level) {
        name = "勇者";
        level = 12;
        return true;
    };
    const int64_t before = int64_t(std::time(nullptr));
    ASSERT_TRUE(field->savegame("game05.dat"));
    const int64_t after = int64_t(std::time(nullptr));
    SSAVEHEAD head;
    ASSERT_EQ(head.readfile("game05.dat"), 1);
    EXPECT_STREQ(head.leader, "勇者");
    EXPECT_EQ(head.level, 12);
    EXPECT_EQ(head.playtime, 12345u);
    EXPECT_GE(head.savedat, before);
    EXPECT_LE(head.savedat, after);
    fieldhooks.leader = nullptr;
    ASSERT_TRUE(field->savegame("game06.dat"));
    SSAVEHEAD none;
    ASSERT_EQ(none.readfile("game06.dat"), 1);
    EXPECT_STREQ(none.leader, "");
    EXPECT_EQ(none.level, 0);
    fieldhooks = saved;
}

// The field's own values go into the state and come back from it: the keys of the player and the
// camera, the map-name counter, the field's music and its volume.
TEST_F(SaveTest, TheFieldsOwnValuesComeBack)
{
    field->playerkey = 1;
    field->camerakey = 0;
    field->balloon = 77;
    field->musicfield = SMUSICSET{9, -300};
    field->view.viewy = 48;
    SBUFFER state;
    field->writestate(state);
    CFIELD other;
    other.mapinfo = field->mapinfo;
    other.mapnumber = 5;
    uint32_t cursor = 0;
    ASSERT_TRUE(other.readstate(state, cursor));
    EXPECT_EQ(other.mapnumber, -1);
    EXPECT_EQ(other.playerkey, 1);
    EXPECT_EQ(other.camerakey, 0);
    EXPECT_EQ(other.balloon, 77);
    EXPECT_EQ(other.musicfield, (SMUSICSET{9, -300}));
    EXPECT_EQ(other.view.viewx, -16);
    EXPECT_EQ(other.view.viewy, 48);
}

// A save written with fewer map characters than the map now defines: the saved ones take their
// saved state, the ones beyond keep their definitions.
TEST_F(SaveTest, CharactersBeyondTheSaveKeepTheirDefinitions)
{
    SBUFFER state;
    field->writestate(state);
    CFIELD other;
    other.mapinfo = field->mapinfo;
    other.mapinfo.charas.charas[0].chara.x = 7;
    CFCHARA third;
    third.chara.x = 9;
    third.chara.y = 1;
    other.mapinfo.charas.charas.push_back(third);
    uint32_t cursor = 0;
    ASSERT_TRUE(other.readstate(state, cursor));
    ASSERT_EQ(other.mapinfo.charas.count(), 3);
    EXPECT_EQ(other.mapinfo.charas.get(0)->chara.x, 2);
    EXPECT_EQ(other.mapinfo.charas.get(1)->chara.x, 5);
    EXPECT_EQ(other.mapinfo.charas.get(2)->chara.x, 9);
    EXPECT_EQ(other.mapinfo.charas.get(2)->chara.y, 1);
}

// Saved while the map's file could not be read, and its record no longer found: the file the save
// names gives the cells now.
TEST_F(SaveTest, AGridSavedWithoutItsCellsIsReadFromTheFileTheSaveNames)
{
    std::filesystem::create_directory("map");
    CMAP file(4, 3, 1, 0);
    file.setcell(1, 2, 0, 1);
    ASSERT_EQ(file.save("map/cave.dat"), 1);
    field->owngrid = false;
    field->mapinfo.gridfile = "cave.dat";
    field->mapnumber = 99; // a map the data file does not hold
    SBUFFER state;
    field->writestate(state);
    REPORTCAPTURE reports;
    CFIELD other;
    uint32_t cursor = 0;
    other.readstate(state, cursor);
    EXPECT_TRUE(other.owngrid);
    EXPECT_EQ(other.grid.width, 4);
    EXPECT_EQ(other.grid.getcell(1, 2, 0), 1);
}

// A grid of a single cell is a saved grid like any other: it comes back from the save, and the
// map's file (here a 4 x 3 one) is not read.
TEST_F(SaveTest, AOneCellGridComesBackFromTheSave)
{
    std::filesystem::create_directory("map");
    CMAP file(4, 3, 1, 0);
    ASSERT_EQ(file.save("map/cave.dat"), 1);
    field->mapinfo.gridfile = "cave.dat";
    field->grid = CMAP(1, 1, 1, 0);
    field->grid.setcell(0, 0, 0, 1);
    SBUFFER state;
    field->writestate(state);
    CFIELD other;
    other.mapinfo = field->mapinfo;
    uint32_t cursor = 0;
    EXPECT_TRUE(other.readstate(state, cursor));
    EXPECT_TRUE(other.owngrid);
    EXPECT_EQ(other.grid.width, 1);
    EXPECT_EQ(other.grid.height, 1);
    EXPECT_EQ(other.grid.getcell(0, 0, 0), 1);
}

// The map's own record in the save: its body (names, flag words), its cell kinds and the field's
// window style come back into a field that knows none of them.
TEST_F(SaveTest, TheMapsBodyCellsAndWindowStyleComeBack)
{
    field->mapinfo.flags.set(2, 5);
    field->mapinfo.cells.get(1)->cell.encount = 9;
    field->mapinfo.cells.get(1)->cell.ans = 3;
    field->winstyle.head.colours[0] = 0x123456;
    field->winstyle.head.greyalpha = 5;
    field->winstyle.head.frame = 3;
    SBUFFER state;
    field->writestate(state);
    CFIELD other;
    other.mapinfo.cells.resize(2);
    uint32_t cursor = 0;
    ASSERT_TRUE(other.readstate(state, cursor));
    ASSERT_TRUE(field->mapinfo.getname().notempty());
    EXPECT_STREQ(other.mapinfo.getname().c_str(), field->mapinfo.getname().c_str());
    EXPECT_EQ(other.mapinfo.flags.get(2), 5);
    ASSERT_EQ(other.mapinfo.cells.count(), 2);
    EXPECT_EQ(other.mapinfo.cells.get(1)->cell.encount, 9);
    EXPECT_EQ(other.mapinfo.cells.get(1)->cell.ans, 3);
    EXPECT_TRUE(other.mapinfo.cells.get(1)->regions.contains(5));
    EXPECT_EQ(other.winstyle.head, field->winstyle.head);
}
