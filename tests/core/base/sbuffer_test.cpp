/*
 * Checks a byte buffer that packs numbers, texts and nested blocks and reads them back. Writers
 * append at the end; readers take a cursor by reference and move it past what they consumed.
 * Numbers carry no type or width in the data, so a reader has to repeat the widths and the order
 * of the writer. Damaged input is covered as well: a read that runs past the end is reported and
 * cut to the bytes that are there, which the block reader relies on too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/report.h"
#include "core/base/sbuffer.h"

namespace {

// An empty buffer has a null data pointer and length 0, which makes an empty range and so an empty
// vector.
std::vector<uint8_t> bytesof(const SBUFFER &buffer)
{
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.len());
}

// The bytes go in raw, without a length field, so a test can build truncated or contradictory data
// that the writers would not produce.
SBUFFER bufferof(std::vector<uint8_t> bytes)
{
    SBUFFER buffer;
    buffer.addbytes(bytes.data(), (uint32_t)bytes.size());
    return buffer;
}

} // namespace

TEST(SBuffer, AdddataWritesLittleEndianOfItsWidth)
{
    struct Case {
        uint32_t value;
        uint8_t size;
        std::vector<uint8_t> bytes;
    };
    // Only the low bytes that fit the width are kept: 0x1234 at width 1 leaves 0x34, and at width
    // 0 nothing is written. At width 4 the upper bytes are filled with zeros.
    const Case cases[] = {
        {0x1234, 2, {0x34, 0x12}},
        {0x1234, 4, {0x34, 0x12, 0x00, 0x00}},
        {0x1234, 1, {0x34}},
        {0x1234, 0, {}},
        {(uint32_t)-1, 2, {0xFF, 0xFF}},
        {0x89ABCDEF, 4, {0xEF, 0xCD, 0xAB, 0x89}},
    };
    for (const Case &c : cases) {
        SBUFFER buffer;
        buffer.adddata(c.value, c.size);
        EXPECT_EQ(bytesof(buffer), c.bytes) << "value " << c.value << " size " << (int)c.size;
    }
}

TEST(SBuffer, WidthAboveFourReportsAndUsesFour)
{
    REPORTCAPTURE capture;
    SBUFFER buffer;
    buffer.adddata(0x01020304, 7);
    EXPECT_EQ(bytesof(buffer), (std::vector<uint8_t>{4, 3, 2, 1}));
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "adddata：sizeが4を超えています。");
    EXPECT_EQ(capture.reports[0].caption, "本体の不具合");

    // A fifth byte gives a read that really took more than four something to consume. The cursor
    // stopping at 4 shows that the width was reduced, not merely cut by the end of the buffer.
    buffer.adddata(5, 1);
    uint32_t cursor = 0;
    EXPECT_EQ(buffer.readdata(7, cursor), 0x01020304u);
    EXPECT_EQ(cursor, 4u);
    ASSERT_EQ(capture.reports.size(), 2u);
    EXPECT_EQ(capture.reports[1].text, "readdata：sizeが4を超えています。");
}

TEST(SBuffer, AddstringAppendsTextAndNul)
{
    SBUFFER buffer;
    buffer.addstring(nullptr);
    buffer.addstring("");
    buffer.addstring("ab");
    // The null text and the empty text each add a single NUL, so a reader cannot tell them apart.
    EXPECT_EQ(bytesof(buffer), (std::vector<uint8_t>{0, 0, 'a', 'b', 0}));
}

TEST(SBuffer, WritersAndReadersRoundTrip)
{
    SBUFFER buffer;
    buffer.adddata(0xFFFF, 2);
    buffer.adddata(200, 1);
    buffer.adddata(0xDEADBEEF, 4);
    buffer.addstring("エラー");
    buffer.addstring("");
    SBUFFER inner;
    inner.addbytes("xyz", 3);
    // write() puts a four-byte length before the contents, here 03 00 00 00 'x' 'y' 'z', which
    // lets the block reader know where to stop.
    inner.write(buffer);
    buffer.addbytes("\x01\x02", 2);

    REPORTCAPTURE capture;
    uint32_t cursor = 0;
    uint32_t word = buffer.readdata(2, cursor);
    EXPECT_EQ(word, 65535u);
    // readdata does not extend the sign: FF FF reads as 65535, and a caller that stored a negative
    // number has to cast it to the stored width.
    EXPECT_EQ((int16_t)word, -1);
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(buffer.readdata(1, cursor), 200u);
    EXPECT_EQ(buffer.readdata(4, cursor), 0xDEADBEEFu);
    EXPECT_STREQ(buffer.readstring(cursor), "エラー");
    EXPECT_STREQ(buffer.readstring(cursor), "");
    SBUFFER block;
    block.read(buffer, cursor);
    EXPECT_EQ(bytesof(block), (std::vector<uint8_t>{'x', 'y', 'z'}));
    uint8_t two[2];
    buffer.readdata2(two, 2, cursor);
    EXPECT_EQ(two[1], 2);
    // Everything was consumed: 2 + 1 + 4 bytes of numbers, 7 + 1 of texts with their NULs, 4 + 3
    // of the block and 2 raw bytes make 24.
    EXPECT_EQ(cursor, buffer.len());
    EXPECT_TRUE(capture.reports.empty());
}

TEST(SBuffer, EmptyBlockIsFourZeroBytes)
{
    SBUFFER empty, target;
    empty.write(target);
    EXPECT_EQ(bytesof(target), (std::vector<uint8_t>{0, 0, 0, 0}));
    SBUFFER back;
    // Old contents show that read() replaces what the target held, even when the block is empty.
    back.addbytes("junk", 4);
    uint32_t cursor = 0;
    back.read(target, cursor);
    EXPECT_EQ(back.len(), 0u);
    EXPECT_EQ(cursor, 4u);
}

TEST(SBuffer, OverReadIsReportedAndCut)
{
    REPORTCAPTURE capture;
    SBUFFER buffer = bufferof({0x11, 0x22, 0x33, 0x44});
    uint32_t cursor = 2;
    // Only 33 44 remain from position 2, so the missing upper bytes count as zero and the cursor
    // moves by 2, not by 4.
    EXPECT_EQ(buffer.readdata(4, cursor), 0x4433u);
    EXPECT_EQ(cursor, 4u);
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].text, "readdata2：sizeがcountを超えています。");
    EXPECT_EQ(capture.reports[0].caption, "本体の不具合");

    // The rest of the destination stays as it was.
    uint8_t dest[4] = {9, 9, 9, 9};
    cursor = 3;
    buffer.readdata2(dest, 4, cursor);
    EXPECT_EQ(dest[0], 0x44);
    EXPECT_EQ(dest[1], 9);
    EXPECT_EQ(cursor, 4u);

    // At the end (and past it) nothing is read and the cursor stays.
    cursor = 10;
    EXPECT_EQ(buffer.readdata(2, cursor), 0u);
    EXPECT_EQ(cursor, 10u);
    // Each of the three short reads made its own report, including the one that started beyond the
    // end.
    EXPECT_EQ(capture.reports.size(), 3u);
}

TEST(SBuffer, CorruptBlockLengthIsCappedToWhatFollows)
{
    REPORTCAPTURE capture;
    // A block that claims 4 GB but holds 3 bytes.
    SBUFFER source = bufferof({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    SBUFFER block;
    uint32_t cursor = 0;
    block.read(source, cursor);
    // The claimed length is limited to the 3 bytes that follow the field before it is used, so the
    // block ends with a length of 3.
    EXPECT_EQ(bytesof(block), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(cursor, source.len());
    EXPECT_EQ(capture.reports.size(), 1u);

    // A length field cut short reads as what is there.
    SBUFFER shortsource = bufferof({0x02, 0x00});
    cursor = 0;
    block.read(shortsource, cursor);
    // The two bytes read as a length of 2, but nothing follows them, so the block is empty and its
    // former "abc" is gone.
    EXPECT_EQ(block.len(), 0u);
    EXPECT_EQ(cursor, 2u);
}

TEST(SBuffer, ReadstringStopsAtTheEndWithoutNul)
{
    SBUFFER buffer = bufferof({'a', 0, 'b', 'c'});
    uint32_t cursor = 0;
    EXPECT_STREQ(buffer.readstring(cursor), "a");
    EXPECT_EQ(cursor, 2u);
    // The returned text is terminated although the buffer has no NUL here. The cursor stops at the
    // length, 4, instead of counting a terminator that is not there.
    EXPECT_STREQ(buffer.readstring(cursor), "bc");
    EXPECT_EQ(cursor, 4u);
    EXPECT_STREQ(buffer.readstring(cursor), "");
    EXPECT_EQ(cursor, 4u);
    SBUFFER empty;
    cursor = 0;
    EXPECT_STREQ(empty.readstring(cursor), "");
}

TEST(SBuffer, CopiesAreDeepAndClearEmpties)
{
    SBUFFER a = bufferof({1, 2, 3});
    SBUFFER b(a);
    // Writing through b would also change a if the two shared their storage.
    b.data()[0] = 9;
    EXPECT_EQ(a.data()[0], 1);
    SBUFFER c;
    c = a;
    EXPECT_EQ(bytesof(c), bytesof(a));
    c.clear();
    EXPECT_EQ(c.len(), 0u);
    EXPECT_EQ(c.data(), nullptr);
    SBUFFER d;
    EXPECT_EQ(d.data(), nullptr);
    d.resize(3);
    EXPECT_EQ(bytesof(d), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(SBuffer, ScrambleXorsWithPositionAndRestores)
{
    SBUFFER unit;
    // Zeros make the result show the key itself, and 300 bytes carry the position past 255, where
    // it wraps: byte 299 becomes 43.
    unit.resize(300);
    unit.scramble();
    EXPECT_EQ(unit.data()[0], 0x00);
    EXPECT_EQ(unit.data()[1], 0x01);
    EXPECT_EQ(unit.data()[255], 0xFF);
    EXPECT_EQ(unit.data()[256], 0x00);
    EXPECT_EQ(unit.data()[299], 299 & 0xFF);
    unit.scramble();
    for (uint32_t i = 0; i < unit.len(); ++i)
        ASSERT_EQ(unit.data()[i], 0) << i;
}

TEST(SBuffer, ReadrecordUnscramblesTheBlock)
{
    SBUFFER record = bufferof({'A', 'A', 'A'});
    SBUFFER scrambled(record);
    scrambled.scramble();
    SBUFFER list;
    scrambled.write(list);
    // The length field stays plain and the key starts at 0 with the contents: 41^0, 41^1 and 41^2
    // give 41 40 43. readrecord therefore reads the block first and then scrambles it again to
    // restore it.
    EXPECT_EQ(bytesof(list), (std::vector<uint8_t>{3, 0, 0, 0, 0x41, 0x40, 0x43}));
    SBUFFER back;
    uint32_t cursor = 0;
    back.readrecord(list, cursor);
    EXPECT_EQ(bytesof(back), bytesof(record));
}
