/*
 * Checks how maps are written to and loaded from disk, down to single bytes, through savemapfile
 * and loadmapfile. The tests work in temporary folders of their own: they save a CMAP or write a
 * hand-made file, then look at the bytes, the loaded cells, the result code and the captured
 * reports. A REPORTCAPTURE has to exist before the call it observes. Loading into a map that
 * already has a size and cells shows whether a failed load leaves it untouched.
 */
#include "editor/core/mapio.h"

#include "core/base/report.h"
#include "editortest.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/limitedchild.h"

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(EditorMapFile, TwentyByFifteenWithThreeLayers)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    CMAP m(20, 15, 3, 0);
    m.bytespercell = 4; // never written as anything but 2
    ASSERT_TRUE(savemapfile(m, dir + "/a.dat"));
    std::string b = edtest::readfile(dir + "/a.dat");
    // The header takes 10 bytes and the cells 20 * 15 * 3 * 2 = 1800. Had the 4 bytes per cell set
    // above been used, the file would have 3610 bytes.
    ASSERT_EQ(b.size(), 1810u);
    // The bytes are bytes per cell, layers, then width, height and the two origin values, 16 bits
    // each with the low byte first, so 20 is 14 00. The explicit length 10 is needed because a
    // plain literal would end at its first zero byte.
    EXPECT_EQ(b.substr(0, 10), std::string("\x02\x03\x14\x00\x0F\x00\x00\x00\x00\x00", 10));
}

TEST(EditorMapFile, MovedOriginIsWrittenAndCellsKeepTheirCoordinates)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    CMAP m(4, 3, 1, 0);
    m.setcell(2, 1, 0, 77);
    m.resize(-2, -1, 4, 3, 0, 5); // two columns and a row come in at the left and top
    ASSERT_TRUE(savemapfile(m, dir + "/a.dat"));
    std::string b = edtest::readfile(dir + "/a.dat");
    // The width is 4 - (-2) = 6 and the height 3 - (-1) = 4. The origin is stored as the distance
    // from the top-left corner to cell (0, 0), so a left of -2 and a top of -1 become 2 and 1.
    EXPECT_EQ(b.substr(0, 10), std::string("\x02\x01\x06\x00\x04\x00\x02\x00\x01\x00", 10));
    CMAP r;
    ASSERT_EQ(loadmapfile(r, dir + "/a.dat"), MAPLOAD::READ);
    EXPECT_EQ(r.getcell(2, 1, 0), 77);
    EXPECT_EQ(r.getcell(-2, -1, 0), 5);
}

TEST(EditorMapFile, WriteReadWriteIsByteIdentical)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    CMAP m(7, 5, 2, CMAP::EMPTY);
    // Every column and row gets one value, by turns in layer 0 and layer 1, while the other layer
    // keeps EMPTY there. The values reach 34 * 1031 = 35054, so both bytes of a cell matter and
    // the signed 16-bit range is passed.
    for (int i = 0; i < 35; ++i)
        m.setcell(i % 7, i / 7, i % 2, uint16_t(i * 1031));
    // Columns 4 to 6 go and -3 to -1 come in: the width is still 7, but the origin is no longer 0.
    m.resize(-3, 0, 4, 5, 0, 0);
    ASSERT_TRUE(savemapfile(m, dir + "/a.dat"));
    CMAP r;
    ASSERT_EQ(loadmapfile(r, dir + "/a.dat"), MAPLOAD::READ);
    ASSERT_TRUE(savemapfile(r, dir + "/b.dat"));
    EXPECT_EQ(edtest::readfile(dir + "/a.dat"), edtest::readfile(dir + "/b.dat"));
}

TEST(EditorMapFile, UnsoundHeadersAreRefusedAndTheMapStays)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    // Negative sizes are stored in two's complement, so -2 becomes FE FF.
    auto header = [](int bpc, int layers, int w, int h) {
        std::string s = {char(bpc), char(layers), char(w & 0xFF), char(w >> 8 & 0xFF), char(h & 0xFF), char(h >> 8 & 0xFF), 0, 0, 0, 0};
        return s;
    };
    // Where cells follow the header, there are as many bytes as its sizes without their signs call
    // for, such as 2 * 2 * 3 = 12 at three bytes per cell. The refusal therefore comes from the
    // header, not from a lack of cells.
    struct {
        const char *what;
        std::string file;
    } cases[] = {
        {"bytes per cell 1", header(1, 1, 2, 2) + std::string(4, '\0')},
        {"bytes per cell 3", header(3, 1, 2, 2) + std::string(12, '\0')},
        {"negative width", header(2, 1, -2, 2) + std::string(8, '\0')},
        {"negative height", header(2, 1, 2, -2) + std::string(8, '\0')},
        {"no layers", header(2, 0, 2, 2)},
        {"negative layers", header(2, -3, 2, 2) + std::string(24, '\0')},
        {"header cut short", std::string("\x02\x01\x02", 3)},
    };
    for (auto &c : cases) {
        edtest::writefile(dir + "/bad.dat", c.file);
        CMAP m(3, 3, 2, 4);
        REPORTCAPTURE capture;
        EXPECT_EQ(loadmapfile(m, dir + "/bad.dat"), MAPLOAD::REFUSED) << c.what;
        // Must be an ASSERT, as the next line indexes the vector.
        ASSERT_EQ(capture.reports.size(), 1u) << c.what;
        EXPECT_EQ(capture.reports[0].caption, "エラー") << c.what;
        EXPECT_EQ(m.width, 3) << c.what;
        EXPECT_EQ(m.layers, 2) << c.what;
        EXPECT_EQ(m.getcell(2, 2, 1), 4) << c.what;
    }
}

// A map file cut off among its cells opens, so that it can be mended: what was read is there,
// the rest is 0.
TEST(EditorMapFile, ACutOffMapOpens)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    // Ten header bytes for a 2 x 2 map, then five of the eight cell bytes. The third cell has only
    // its low byte, 3, and its high byte counts as 0; the fourth cell is missing altogether.
    std::string file = {2, 1, 2, 0, 2, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3};
    edtest::writefile(dir + "/cut.dat", file);
    CMAP m(3, 3, 2, 4);
    REPORTCAPTURE capture;
    EXPECT_EQ(loadmapfile(m, dir + "/cut.dat"), MAPLOAD::READ);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(m.width, 2);
    EXPECT_EQ(m.layers, 1);
    EXPECT_EQ(m.cellstore(), (std::vector<uint16_t>{1, 2, 3, 0}));
}

TEST(EditorMapFile, MissingFileIsNotReported)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    CMAP m(3, 3, 1, 4);
    REPORTCAPTURE capture;
    // Unlike a refused header, a missing file is told by the result code alone.
    EXPECT_EQ(loadmapfile(m, dir + "/none.dat"), MAPLOAD::CANNOTOPEN);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(m.width, 3);
}

// A named pipe at the map's name is a file that cannot be opened, at once.
TEST(EditorMapFile, APipeIsNotOpened)
{
    TEMPFOLDER temp;
    ASSERT_TRUE(makehostilefile(temp.path() + "/a.dat", HOSTILEFILE::PIPE));
    // The lambda returns true for the wrong outcome, so 0 is a pass.
    EXPECT_EQ(tryhostilefile([&temp] {
                  CMAP m;
                  return loadmapfile(m, temp.path() + "/a.dat") != MAPLOAD::CANNOTOPEN;
              }),
              0);
}

TEST(EditorMapFile, FailedWriteIsReported)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    CMAP m(3, 3, 1, 4);
    REPORTCAPTURE capture;
    EXPECT_FALSE(savemapfile(m, dir + "/no/such/folder/a.dat"));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].caption, "エラー");
}

TEST(EditorMapFile, BytesAfterTheCellsAreReadAsTheRuntimeReadsThem)
{
    // The runtime loads such a file; the editor opens it the same way.
    TEMPFOLDER temp;
    std::string dir = temp.path();
    // Two cells, 5 and 6, end at byte 14; the 99 after them is the surplus.
    std::string file("\x02\x01\x02\x00\x01\x00\x00\x00\x00\x00\x05\x00\x06\x00\x99", 15);
    edtest::writefile(dir + "/long.dat", file);
    CMAP m(3, 3, 1, 4);
    REPORTCAPTURE capture;
    ASSERT_EQ(loadmapfile(m, dir + "/long.dat"), MAPLOAD::READ);
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(m.width, 2);
    EXPECT_EQ(m.getcell(1, 0, 0), 6);
}

TEST(EditorMapFile, AFailedSaveKeepsTheOldMap)
{
    // The map in a folder of its own: the report log goes to the working folder.
    TEMPFOLDER temp;
    std::string dir = temp.path() + "/maps";
    std::filesystem::create_directories(dir);
    CMAP old(4, 4, 1, 9);
    ASSERT_TRUE(savemapfile(old, dir + "/a.dat"));
    const std::string before = edtest::readfile(dir + "/a.dat");
    // This map needs 10 + 60000 bytes, far beyond the limit of 1000 below, while the old one takes
    // only 42.
    CMAP big(100, 100, 3, 1);
    // A file-size limit in a child process stands in for a full disk.
    int status = runfulldiskchild(
        [&] {
            REPORTCAPTURE capture;
            bool ok = savemapfile(big, dir + "/a.dat");
            // The verdict leaves the child as its exit status, so it is gathered in a bool instead
            // of being asserted here. Comparing rfind at position 0 tests only how the text
            // begins; more may follow.
            bool reported = capture.reports.size() == 1 && capture.reports[0].caption == "エラー" &&
                            capture.reports[0].text.rfind("マップファイルを書き込めません。", 0) == 0;
            return !ok && reported ? 0 : 1;
        },
        1000);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(edtest::readfile(dir + "/a.dat"), before);
    // Nothing is left beside the map.
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir))
        files++;
    EXPECT_EQ(files, 1);
    // Without the limit the same save goes through.
    REPORTCAPTURE capture;
    ASSERT_TRUE(savemapfile(big, dir + "/a.dat"));
    EXPECT_EQ(edtest::readfile(dir + "/a.dat").size(), 10u + 100 * 100 * 3 * 2);
}

TEST(EditorMapFile, SavingOverAFolderIsRefused)
{
    TEMPFOLDER temp;
    std::string dir = temp.path();
    // The folder is empty, so a save that simply removed whatever has the map's name would succeed
    // in deleting it.
    std::filesystem::create_directory(dir + "/a.dat");
    CMAP m(2, 2, 1, 0);
    REPORTCAPTURE capture;
    EXPECT_FALSE(savemapfile(m, dir + "/a.dat"));
    EXPECT_EQ(capture.reports.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/a.dat"));
}
