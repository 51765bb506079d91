// The operand reads of the interpreter: a read that would pass the end leaves the cursor there.
#include <gtest/gtest.h>

#include <string>

#include "core/base/sbuffer.h"
#include "runtime/script/codereader.h"

namespace {

SBUFFER bytes(std::initializer_list<uint8_t> b)
{
    SBUFFER out;
    for (uint8_t x : b)
        out.addbytes(&x, 1);
    return out;
}

} // namespace

TEST(CODEREADER, NumbersAreLittleEndianAndAShortReadEndsAtTheEnd)
{
    SBUFFER code = bytes({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x07});
    uint32_t at = 0;
    EXPECT_EQ(codeu16(code, at), 0x1234);
    EXPECT_EQ(codes32(code, at), -2);
    EXPECT_EQ(at, 6u);
    EXPECT_EQ(codes16(code, at), 0); // one byte left
    EXPECT_EQ(at, code.len());
    EXPECT_EQ(codeu8(code, at), 0);
    EXPECT_EQ(at, code.len());
}

TEST(CODEREADER, TextsBlocksAndSkips)
{
    SBUFFER code = bytes({'a', 'b', 0, 2, 0, 0, 0, 9, 8, 'c', 'd'});
    uint32_t at = 0;
    EXPECT_EQ(std::string(codetext(code, at)), "ab");
    SBUFFER block;
    codeblock(code, at, block);
    EXPECT_EQ(block.len(), 2u);
    EXPECT_EQ(at, 9u);
    // A text cut by the end runs to it.
    EXPECT_EQ(std::string(codetext(code, at)), "cd");
    EXPECT_EQ(at, code.len());
    EXPECT_EQ(std::string(codetext(code, at)), "");
    at = 0;
    codeskip(code, at, 3);
    EXPECT_EQ(at, 3u);
    codeskip(code, at, 100);
    EXPECT_EQ(at, code.len());
}
