#include <gtest/gtest.h>

#include <cstring>

#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "runtime/host/evqueue.h"

namespace {

TEST(EVQUEUE, PushRemoveFirstKeepsTheOrder)
{
    SEVQUEUE q;
    for (int16_t i = 0; i < 3; ++i)
        q.push(SEVREF(1, i), 10, 20, 5);
    q.removefirst();
    ASSERT_EQ(q.count(), 2);
    EXPECT_EQ(q.first()->ref.index, 1);
    EXPECT_EQ(q.get(1)->ref.index, 2);
    EXPECT_EQ(q.first()->callerchara, 10);
    EXPECT_EQ(q.first()->callermember, 20);
    EXPECT_EQ(q.first()->mapnumber, 5);
    q.removefirst();
    q.removefirst();
    q.removefirst(); // on an empty queue: nothing
    EXPECT_EQ(q.count(), 0);
}

TEST(EVQUEUE, ResizeMakesEmptyEntriesAndTreatsTheHighBitAsZero)
{
    SEVQUEUE q;
    q.resize(2);
    ASSERT_EQ(q.count(), 2);
    EXPECT_EQ(q.get(1)->ref.kind, -1);
    EXPECT_EQ(q.get(1)->ref.index, -1);
    EXPECT_EQ(q.get(1)->mapnumber, 0);
    q.resize(0x8001);
    EXPECT_EQ(q.count(), 0);
    q.resize(-1);
    EXPECT_EQ(q.count(), 0);
}

TEST(EVQUEUE, SaveFormReadsBack)
{
    SEVQUEUE q;
    SEVREF ref(0, 7);
    ref.args.set(0, -2);
    ref.args.set(1, 0x100000000LL);
    q.push(ref, -1, 3, 9);
    q.push(SEVREF(1, 2), 4, -1, 12);
    SBUFFER buf;
    q.write(buf);
    const uint8_t expectedhead[] = {2, 0, 0xFF, 0xFF, 3, 0, 9, 0, 0, 0, 7, 0, 2, 0};
    ASSERT_GE(buf.len(), sizeof expectedhead);
    EXPECT_EQ(0, std::memcmp(buf.data(), expectedhead, sizeof expectedhead));
    EXPECT_EQ(buf.len(), 2u + (10 + 2 + 16) + (10 + 2));

    SEVQUEUE back;
    back.push(SEVREF(0, 0), 0, 0, 0);
    uint32_t cursor = 0;
    back.read(buf, cursor);
    EXPECT_EQ(cursor, buf.len());
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.first()->ref, ref);
    EXPECT_EQ(back.get(1)->mapnumber, 12);

    // A count larger than the buffer can hold reads as an empty queue.
    SBUFFER bad;
    bad.adddata(1000, 2);
    cursor = 0;
    back.read(bad, cursor);
    EXPECT_EQ(back.count(), 0);
}

// Entries without arguments take 12 bytes each: a count whose entries fit exactly is read, one
// whose entries are a byte short reads as an empty queue.
TEST(EVQUEUE, ACountIsReadOnlyWhenItsSmallestEntriesFit)
{
    struct CASE {
        int entries;
        uint32_t cut; // bytes left off the end
        int count;
    };
    for (const CASE &c : {CASE{1, 0, 1}, CASE{2, 0, 2}, CASE{2, 1, 0}, CASE{1, 1, 0}}) {
        SEVQUEUE q;
        for (int i = 0; i < c.entries; ++i)
            q.push(SEVREF(1, int16_t(2 + i)), int16_t(4 + i), -1, int16_t(12 + i));
        SBUFFER buf;
        q.write(buf);
        ASSERT_EQ(buf.len(), 2u + 12u * uint32_t(c.entries));
        SBUFFER cut;
        cut.addbytes(buf.data(), buf.len() - c.cut);
        SEVQUEUE back;
        uint32_t cursor = 0;
        back.read(cut, cursor);
        ASSERT_EQ(back.count(), c.count) << c.entries << " " << c.cut;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(back.get(i)->ref, SEVREF(1, int16_t(2 + i)));
            EXPECT_EQ(back.get(i)->callerchara, 4 + i);
            EXPECT_EQ(back.get(i)->callermember, -1);
            EXPECT_EQ(back.get(i)->mapnumber, 12 + i);
        }
    }
}

// A buffer that ends before the 2-byte count holds no queue: nothing is read, the cursor stays
// and nothing is reported.
TEST(EVQUEUE, ABufferEndingBeforeTheCountReadsNothing)
{
    const uint8_t bytes[2] = {1, 0};
    for (uint32_t n : {0u, 1u}) {
        SBUFFER buf;
        buf.addbytes(bytes, n);
        SEVQUEUE q;
        q.push(SEVREF(1, 2), 3, 4, 5);
        REPORTCAPTURE reports;
        uint32_t cursor = 0;
        q.read(buf, cursor);
        EXPECT_EQ(q.count(), 0) << n;
        EXPECT_EQ(cursor, 0u) << n;
        EXPECT_TRUE(reports.reports.empty()) << n;
    }
}

// The count is signed 16 bits: a queue of 32767 entries takes no more, one short of it takes one.
TEST(EVQUEUE, PushStopsAtTheLargestSixteenBitCount)
{
    SEVQUEUE q;
    q.resize(0x7FFE);
    q.push(SEVREF(1, 4), 1, 2, 3);
    ASSERT_EQ(q.count(), 0x7FFF);
    EXPECT_EQ(q.get(0x7FFE)->ref.index, 4);
    q.push(SEVREF(1, 5), 1, 2, 3);
    EXPECT_EQ(q.count(), 0x7FFF);
    EXPECT_EQ(q.get(0x7FFE)->ref.index, 4);
}

} // namespace
