/*
 * Checks that a table of code blocks is stored as a 16-bit count followed by each block's 32-bit
 * length and bytes, and that a count too large for the buffer is held to the blocks that are
 * there.
 */
#include "core/data/codetable.h"

#include "core/base/report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> bytesof(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

TEST(CodeTable, BlocksInOrderAndBoundedCount)
{
    SCODETABLE t;
    SBUFFER a;
    a.adddata(0xAB, 1);
    t.add(a);
    t.add(SBUFFER());
    SBUFFER b;
    t.write(b);
    // The count 2, the length 1 with its byte 0xAB, then the length 0 of the empty block, which
    // has no bytes after it.
    EXPECT_EQ(bytesof(b), (std::vector<uint8_t>{2, 0, 1, 0, 0, 0, 0xAB, 0, 0, 0, 0}));
    SCODETABLE back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_TRUE(back == t);
    EXPECT_EQ(back.get(2), nullptr);
    EXPECT_EQ(back.get(-1), nullptr);

    // A count far beyond the bytes makes no huge table.
    SBUFFER bad;
    bad.adddata(30000, 2);
    // These four bytes read as the length of one empty block. That is why one block remains of the
    // 30000 claimed.
    bad.adddata(0, 4);
    REPORTCAPTURE capture;
    cursor = 0;
    back.read(bad, cursor);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(cursor, bad.len());
    EXPECT_EQ(capture.reports.size(), 1u);
}

} // namespace
