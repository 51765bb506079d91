#include <gtest/gtest.h>
#include <cstring>

// The build turns UTF-8 literals into Shift-JIS bytes.
TEST(Build, LiteralsAreShiftJis)
{
    const char *text = "エラー";
    ASSERT_EQ(std::strlen(text), 6u);
    EXPECT_EQ((unsigned char)text[0], 0x83);
    EXPECT_EQ((unsigned char)text[1], 0x47);
}
