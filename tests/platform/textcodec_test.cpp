#include "platform/codec/textcodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
