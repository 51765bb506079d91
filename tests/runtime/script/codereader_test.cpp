// The operand reads of the interpreter: a read that would pass the end leaves the cursor there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "runtime/script/codereader.h"

namespace {

// Packs the listed bytes into a buffer one by one, so a case can spell out operands exactly as
// they lie in code. The reads work on such a buffer through one cursor: each takes its operand
// there and moves it on, so every later check also depends on where the earlier reads stopped.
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
    // The lone byte 0x07 is not returned as a partial value: the read gives 0 and still moves the
    // cursor from 6 to 7.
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
    // The text took its terminator too, so the length lies at bytes 3 to 6 and the content at 7
    // and 8.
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

// Blocks, event references and id lists whose counts pass the end take what is there.
TEST(CODEREADER, BlocksReferencesAndIdListsCutByTheEnd)
{
    SBUFFER longblock = bytes({5, 0, 0, 0, 'x', 'y'});
    uint32_t at = 0;
    SBUFFER block;
    codeblock(longblock, at, block);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(block.data()), block.len()), "xy");
    EXPECT_EQ(at, longblock.len());
    SBUFFER empty = bytes({0, 0, 0, 0, 'z'});
    at = 0;
    // The buffer still holds "xy" from the read above, so a length of 0 has to empty it.
    codeblock(empty, at, block);
    EXPECT_EQ(block.len(), 0u);
    EXPECT_EQ(at, 4u);
    // Kind, index, the count of arguments and each as 8 bytes.
    SBUFFER ref = bytes({1, 0, 0xFE, 0xFF, 2, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x55});
    SEVREF r;
    at = 0;
    codeevref(ref, at, r);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.index, -2);
    EXPECT_EQ(r.args.count(), 2);
    EXPECT_EQ(r.args.get(0), 7);
    EXPECT_EQ(r.args.get(1), -1);
    // 2 + 2 + 2 + 2 x 8 = 22 bytes are taken; the trailing 0x55 stays unread.
    EXPECT_EQ(at, ref.len() - 1);
    SBUFFER cutref = bytes({0, 0, 3, 0, 3, 0, 4, 0, 0, 0, 0, 0, 0, 0});
    at = 0;
    // Three arguments are announced but bytes remain for one. The reference still held two, so a
    // count of 1 also shows that old arguments are dropped.
    codeevref(cutref, at, r);
    EXPECT_EQ(r.index, 3);
    EXPECT_EQ(r.args.count(), 1);
    EXPECT_EQ(r.args.get(0), 4);
    EXPECT_EQ(at, cutref.len());
    SBUFFER ids = bytes({3, 0, 5, 0, 0xFF, 0xFF, 0, 0, 9});
    SINDEXARRAY list;
    at = 0;
    codeidlist(ids, at, list);
    // Neither -1 nor 0 ends the list early.
    EXPECT_EQ(list.ids(), (std::vector<int16_t>{5, -1, 0}));
    EXPECT_EQ(at, 8u);
    SBUFFER cutids = bytes({3, 0, 5, 0});
    SINDEXARRAY few;
    at = 0;
    codeidlist(cutids, at, few);
    EXPECT_EQ(few.ids(), (std::vector<int16_t>{5}));
    EXPECT_EQ(at, cutids.len());
}

TEST(CODEREADER, WideNumbers)
{
    SBUFFER code = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0xFF, 0xFF});
    uint32_t at = 0;
    EXPECT_EQ(codeu32(code, at), 0xFFFFFFFFu);
    EXPECT_EQ(codes64(code, at), -2);
    // The unsigned reads do not extend the sign: 0x80 is 128.
    EXPECT_EQ(codeu8(code, at), 0x80);
    EXPECT_EQ(codeu16(code, at), 0xFFFF);
    EXPECT_EQ(at, code.len());
}
