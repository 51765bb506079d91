#include "platform/codec/textcodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "tests/support/hostilefiles.h"
#include "tests/support/tempfolder.h"

using namespace omra;

TEST(TextCodec, ConvertsBothWays)
{
    EXPECT_EQ(sjistoutf8("\x83\x47\x83\x89\x81\x5B"), "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC");
    EXPECT_EQ(utf8tosjis("\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC"), "\x83\x47\x83\x89\x81\x5B");
    EXPECT_EQ(sjiscodepoint(0x82A0), 0x3042u); // あ
    EXPECT_EQ(sjiscodepoint('A'), 0x41u);
}

TEST(TextCodec, BrokenInputIsReplaced)
{
    EXPECT_EQ(sjistoutf8("a\x82"), "a\xEF\xBF\xBD");
}

TEST(TextCodec, ResolvesWindowsNamesCaseInsensitively)
{
    namespace fs = std::filesystem;
    TEMPFOLDER temp;
    fs::path dir = temp.path();
    fs::create_directories(dir / "Image");
    std::ofstream(dir / "Image" / "Hero.PNG") << "x";
    std::string asked = dir.string() + "\\image\\hero.png";
    EXPECT_EQ(resolvepath(asked), (dir / "Image" / "Hero.PNG").string());
    std::FILE *f = openfile(asked, "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

// Game files are opened only as regular files: a pipe, a device or a folder at the name is
// not opened (nor waited on), as if the file were missing, under either case of the name.
TEST(TextCodec, OpensOnlyRegularFiles)
{
    TEMPFOLDER temp;
    ASSERT_TRUE(writefile("plain.dat", "abc"));
    std::filesystem::create_directory("folder.dat");
    ASSERT_TRUE(makehostilefile("pipe.dat", HOSTILEFILE::PIPE));
    ASSERT_TRUE(makehostilefile("zero.dat", HOSTILEFILE::ZEROLINK));
    EXPECT_EQ(tryhostilefile([] {
                  bool opened = false;
                  for (const char *name : {"pipe.dat", "PIPE.DAT", "zero.dat", "folder.dat"})
                      if (std::FILE *f = omra::openfile(name, "rb")) {
                          opened = true;
                          std::fclose(f);
                      }
                  return opened;
              }),
              0);
    std::FILE *f = omra::openfile("PLAIN.DAT", "rb");
    ASSERT_NE(f, nullptr);
    char got[4] = {};
    EXPECT_EQ(std::fread(got, 1, 4, f), 3u);
    std::fclose(f);
}

// A whole read takes a file of up to its bound and refuses a larger one.
TEST(TextCodec, WholeReadsAreBound)
{
    TEMPFOLDER temp;
    ASSERT_TRUE(writefile("four.dat", "abcd"));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(omra::readregular("four.dat", 4, bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'a', 'b', 'c', 'd'}));
    EXPECT_FALSE(omra::readregular("four.dat", 3, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(omra::readregular("none.dat", 4, bytes));
}
