// Moving a file without replacing the one at the new name; writing a file from many pieces.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    // A refused move must leave both files with their own content, not just return false.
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

TEST(WriteAllV, PiecesInOrderThroughPartialWrites)
{
    // A pipe takes at most its buffer per call: the big piece is written in several parts.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string big(200000, 'b');
    std::string got;
    // The reader has to run alongside the write: 200000 bytes exceed a pipe's usual capacity, so a
    // writer with nobody reading would block for ever.
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(ends[0], buf, sizeof buf)) > 0)
            got.append(buf, size_t(n));
    });
    char head[] = "head", empty[] = "", tail[] = "tail";
    // The empty piece sits in the middle to check that zero bytes written for it does not end the
    // loop early. The cast is needed because iovec has no const pointer; the data is only read.
    std::vector<iovec> pieces = {{head, 4}, {empty, 0}, {const_cast<char *>(big.data()), big.size()}, {tail, 4}};
    EXPECT_TRUE(writeallv(ends[1], pieces));
    ::close(ends[1]);
    // The reader's loop ends when read returns 0, which happens only after the write end is
    // closed. Joining before that close would hang.
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(got, "head" + big + "tail");

    std::vector<iovec> none;
    // With nothing to write the call succeeds even on a bad descriptor, while one real piece makes
    // it fail.
    EXPECT_TRUE(writeallv(-1, none));
    std::vector<iovec> one = {{head, 4}};
    EXPECT_FALSE(writeallv(-1, one));
}
