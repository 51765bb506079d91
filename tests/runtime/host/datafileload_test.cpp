// Loading the data file at start: a damaged file is reported once, naming the file, and refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/bufferops.h"
#include "converter/driver.h"
#include "core/base/datafile.h"
#include "core/data/gamedb.h"
#include "hostfixture.h"
#include "runtime/host/host.h"

namespace {

// "b_info.dat" with section 0 holding a small database of the given base size and every other
// section empty, as the converter writes it.
std::string smallgamefile(int16_t width = 640, int16_t height = 480)
{
    SGAMEDB db;
    db.settitle("小さな冒険");
    db.base.screenwidth = width;
    db.base.screenheight = height;
    SBUFFER file;
    for (int s = 0; s < SECTIONCOUNT; ++s) {
        SBUFFER section;
        if (s == 0)
            db.write(section);
        if (sectiondef(s).form == SECTIONWHOLE)
            section.scramble();
        else
            wrapoffsets(section);
        section.write(file);
    }
    EXPECT_TRUE(writedatafile(file, "b_info.dat"));
    return readfile("b_info.dat");
}

uint32_t u32at(const std::string &b, size_t at)
{
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) | (uint32_t(uint8_t(b[at + 2])) << 16) |
           (uint32_t(uint8_t(b[at + 3])) << 24);
}

} // namespace

TEST_F(HOSTTEST, ADamagedDatabaseIsReportedOnceNamingTheFile)
{
    const std::string whole = smallgamefile();
    ASSERT_TRUE(loadgamedatabase("b_info.dat"));
    ASSERT_TRUE(reports.reports.empty());
    // Every byte of the database section flipped in turn: whatever the damage, never the
    // library's self-check, at most one report, and a refused file is named.
    const size_t block = 8 + 4 * DATAFILESECTIONS + u32at(whole, 8);
    const size_t length = u32at(whole, block);
    int refused = 0;
    for (size_t i = block + 4; i < block + 4 + length; ++i) {
        SCOPED_TRACE(i);
        std::string damaged = whole;
        damaged[i] = char(damaged[i] ^ 0xFF);
        ASSERT_TRUE(writefile("b_info.dat", damaged));
        reports.clear();
        bool loaded = loadgamedatabase("b_info.dat");
        ASSERT_LE(reports.reports.size(), 1u);
        if (reports.reports.empty())
            continue;
        EXPECT_NE(reports.reports[0].caption, "本体の不具合") << reports.reports[0].text;
        EXPECT_NE(reports.reports[0].text.find("b_info.dat"), std::string::npos) << reports.reports[0].text;
        EXPECT_FALSE(loaded);
        refused++;
    }
    EXPECT_GT(refused, 0) << "some flips damage a count or a length";
}

// A game whose base size is 0 or less in either direction plays at 640 x 480; any size of at
// least one pixel each way is its own.
TEST_F(HOSTTEST, ABaseSizeOfZeroOrLessEitherWayPlaysAt640By480)
{
    struct CASE {
        int16_t w, h, playw, playh;
    };
    const CASE cases[] = {{0, 480, 640, 480},  {320, 0, 640, 480},   {-1, 240, 640, 480}, {320, -2, 640, 480},
                          {0, 0, 640, 480},    {1, 1, 1, 1},         {320, 240, 320, 240}, {641, 481, 641, 481}};
    for (const CASE &c : cases) {
        smallgamefile(c.w, c.h);
        ASSERT_TRUE(loadgamedatabase("b_info.dat")) << c.w << "x" << c.h;
        EXPECT_EQ(gamedb.base.screenwidth, c.playw) << c.w << "x" << c.h;
        EXPECT_EQ(gamedb.base.screenheight, c.playh) << c.w << "x" << c.h;
    }
}

// A file shorter than the length it states is cut short; one of the right length whose table
// sends a section outside it cannot be read. Each is said once, with its own text, as an error.
TEST_F(HOSTTEST, ACutOrUnreadableDataFileIsSaidOnceAsAnError)
{
    const std::string whole = smallgamefile();
    std::string cut = whole.substr(0, whole.size() - 1);
    std::string pointedout = whole;
    for (size_t i = 8; i < 12; ++i)
        pointedout[i] = char(0xFF); // section 0 at an offset far past the end
    const struct {
        const char *what;
        std::string bytes;
        const char *text;
    } rows[] = {
        {"cut", cut, "b_info.datのデータが途中で切れています。"},
        {"pointed out", pointedout, "b_info.datが読み出せません。"},
    };
    for (const auto &r : rows) {
        ASSERT_TRUE(writefile("b_info.dat", r.bytes));
        reports.clear();
        EXPECT_FALSE(loadgamedatabase("b_info.dat")) << r.what;
        ASSERT_EQ(reports.reports.size(), 1u) << r.what;
        EXPECT_EQ(reports.reports[0].text, r.text) << r.what;
        EXPECT_EQ(reports.reports[0].caption, "エラー") << r.what;
    }
    // A file that is not there is said once, by its opening, and nothing more is tried.
    ASSERT_TRUE(std::filesystem::remove("b_info.dat"));
    reports.clear();
    EXPECT_FALSE(loadgamedatabase("b_info.dat"));
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].text, "b_info.datが読み出せません。");
    EXPECT_EQ(reports.reports[0].caption, "エラー");
}
