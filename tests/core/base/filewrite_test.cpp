// Moving a file without replacing the one at the new name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/base/filewrite.h"
#include "tests/support/tempfolder.h"

namespace {

bool exists(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0;
}

TEST(MoveFile, RenamesToAFreeName)
{
    TEMPFOLDER folder;
    folder.write("a.dat", "a");
    EXPECT_TRUE(movefile("a.dat", "b.dat"));
    EXPECT_FALSE(exists("a.dat"));
    EXPECT_EQ(folder.read("b.dat"), "a");
}

TEST(MoveFile, NeverReplacesAndRefusesBadNames)
{
    TEMPFOLDER folder;
    folder.write("a.dat", "a");
    folder.write("b.dat", "b");
    EXPECT_FALSE(movefile("a.dat", "b.dat"));
    EXPECT_EQ(folder.read("a.dat"), "a");
    EXPECT_EQ(folder.read("b.dat"), "b");
    EXPECT_FALSE(movefile("missing.dat", "c.dat"));
    EXPECT_FALSE(exists("c.dat"));
    EXPECT_FALSE(movefile(nullptr, "c.dat"));
    EXPECT_FALSE(movefile("a.dat", ""));
    EXPECT_FALSE(movefile("a.dat", "nofolder/a.dat"));
    EXPECT_EQ(folder.read("a.dat"), "a");
}

} // namespace
