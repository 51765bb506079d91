// The files the programs write (a save, a map, the data file) never go through something planted
// at a temporary name beside them: game folders travel as archives, and a link there could
// otherwise make a save overwrite any file its player may write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "converter/driver.h"
#include "core/data/savestate.h"
#include "core/map/cmap.h"
#include "tests/support/tempfolder.h"

TEST(PlantedLink, AtTheOldTemporaryNameIsNeverFollowed)
{
    struct CASE {
        const char *target;
        std::function<bool()> write;
    };
    SSAVEHEAD head;
    SSAVESTATE state;
    CMAP map(4, 3, 1, 7);
    SBUFFER sections;
    const CASE cases[] = {
        {"game00.dat", [&] { return writesavefile("game00.dat", head, state); }},
        {"map01.map", [&] { return map.save("map01.map") == 1; }},
        {"b_info.dat", [&] { return writedatafile(sections, "b_info.dat"); }},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.target);
        TEMPFOLDER folder;
        ASSERT_TRUE(writefile("outside/sentinel", "keep me"));
        ASSERT_TRUE(writefile(c.target, "the old file"));
        const std::string temp = std::string(c.target) + ".tmp";
        ASSERT_EQ(symlink("outside/sentinel", temp.c_str()), 0);
        EXPECT_TRUE(c.write());
        EXPECT_EQ(readfile("outside/sentinel"), "keep me");
        struct stat st;
        ASSERT_EQ(lstat(c.target, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the target is the written file, not the link";
        EXPECT_NE(readfile(c.target), "the old file");
        ASSERT_EQ(lstat(temp.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "what was planted is left alone";
        size_t files = 0;
        for (const auto &e : std::filesystem::directory_iterator("."))
            files += e.is_regular_file() || e.is_symlink();
        EXPECT_EQ(files, 2u) << "no temporary file is left behind";
    }
}
