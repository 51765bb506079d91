// The writer's buffer operations: scrambled records, offset tables, file writes, end edits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "converter/bufferops.h"
#include "core/base/report.h"
#include "cvfixture.h"

namespace {

// An empty list skips addbytes and gives the buffer as constructed, so the tests can ask for an
// empty buffer the same way as for a filled one.
SBUFFER bytes(std::vector<uint8_t> b)
{
    SBUFFER s;
    if (!b.empty())
        s.addbytes(b.data(), uint32_t(b.size()));
    return s;
}

std::vector<uint8_t> content(const SBUFFER &s)
{
    return std::vector<uint8_t>(s.data(), s.data() + s.len());
}

using B = std::vector<uint8_t>;

TEST(BufferOps, AppendScrambled)
{
    SBUFFER source = bytes({0x41, 0x41, 0x41}), target;
    appendscrambled(source, target);
    // The length comes first as four bytes, low byte first and not scrambled. The bytes behind it
    // match an XOR with their position: 0x41^0 = 0x41, 0x41^1 = 0x40, 0x41^2 = 0x43.
    EXPECT_EQ(content(target), (B{3, 0, 0, 0, 0x41, 0x40, 0x43}));
    EXPECT_EQ(content(source), (B{0x41, 0x41, 0x41}));
}

TEST(BufferOps, OffsetTables)
{
    SBUFFER seq;
    // Each write appends a record of a four-byte length and its bytes: the first takes 4 + 2 = 6
    // bytes, so the second starts at offset 6, and seq ends up 15 bytes long.
    bytes({1, 2}).write(seq);
    bytes({1, 2, 3, 4, 5}).write(seq);
    EXPECT_EQ(content(offsettable(seq)), (B{0, 0, 0, 0, 6, 0, 0, 0}));
    SBUFFER wrapped = withoffsets(seq);
    // The table's size in bytes (two offsets of four bytes are 8), then the offsets 0 and 6. The
    // records follow unchanged, their offsets counted from the first record and not from the start
    // of the buffer.
    B expected = {8, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0};
    B rest = content(seq);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(content(wrapped), expected);
    // Gives the same bytes as withoffsets, but replaces the content of the buffer passed in.
    wrapoffsets(seq);
    EXPECT_EQ(content(seq), expected);
    EXPECT_EQ(content(withoffsets(SBUFFER())), (B{0, 0, 0, 0}));
    // A length running past the end ends the table: never a read past the buffer.
    EXPECT_EQ(content(offsettable(bytes({200, 0, 0, 0, 1}))), (B{0, 0, 0, 0}));
    // Two bytes are too short even for a length, yet a non-empty buffer still gets the offset of
    // its first record.
    EXPECT_EQ(content(offsettable(bytes({1, 0}))), (B{0, 0, 0, 0}));
}

TEST(BufferOps, WriteFile)
{
    TEMPGAME game;
    int fd = ::open("out.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(writefile(bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), fd));
    ::close(fd);
    std::string file = game.read("out.bin");
    ASSERT_EQ(file.size(), 14u);
    // The count of 4 is needed: without it the string would end at the first zero byte of the
    // length.
    EXPECT_EQ(file.substr(0, 4), std::string("\x0a\0\0\0", 4));

    // A full disk fails the write instead of passing silently.
    int full = ::open("/dev/full", O_WRONLY);
    // Where the system has no such device the open fails and this part is left out.
    if (full >= 0) {
        EXPECT_FALSE(writefile(bytes({1, 2, 3}), full));
        ::close(full);
    }
    // -1 is never an open descriptor, so the write itself fails and the result must say so.
    EXPECT_FALSE(writefile(bytes({1}), -1));
}

TEST(BufferOps, WriteFileLengthKeepsEveryByteOfALargeSize)
{
    // Every byte of the length has a bit set that a wrong shift would move out.
    TEMPGAME game;
    SBUFFER big;
    std::vector<uint8_t> zeros(0x1808083u, 0);
    big.addbytes(zeros.data(), uint32_t(zeros.size()));
    int fd = ::open("out.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(writefile(big, fd));
    ::close(fd);
    std::string file = game.read("out.bin");
    ASSERT_EQ(file.size(), 4u + 0x1808083u);
    // 0x01808083 with its low byte first: 83, 80, 80, 01.
    EXPECT_EQ(file.substr(0, 4), std::string("\x83\x80\x80\x01", 4));
}

TEST(BufferOps, WriteFileWithOffsetsWritesWhatWithOffsetsHolds)
{
    TEMPGAME game;
    SBUFFER two;
    bytes({1, 2}).write(two);
    bytes({1, 2, 3, 4, 5}).write(two);
    // Empty, well formed, and a length running past the end.
    for (const SBUFFER &seq : {SBUFFER(), two, bytes({200, 0, 0, 0, 1})}) {
        // The name is used again in each round, so O_TRUNC matters: the second round writes 4 + 27
        // = 31 bytes and the third only 4 + 13 = 17, which would otherwise keep the old tail.
        int fd = ::open("out.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(writefilewithoffsets(seq, fd));
        ::close(fd);
        SBUFFER whole = withoffsets(seq);
        std::string expected = std::string("\0\0\0\0", 4) + std::string((const char *)whole.data(), whole.len());
        // Setting the low byte of the length is enough, because the three results are 4, 27 and 13
        // bytes long.
        expected[0] = char(whole.len());
        EXPECT_EQ(game.read("out.bin"), expected);
    }
    int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        EXPECT_FALSE(writefilewithoffsets(two, full));
        ::close(full);
    }
}

TEST(BufferOps, EditsAtTheEnd)
{
    REPORTCAPTURE capture;
    SBUFFER b = bytes({0, 0, 0, 0});
    setdata(b, 1, 0xBEEF, 2);
    EXPECT_EQ(content(b), (B{0, 0xEF, 0xBE, 0}));
    // Four bytes from offset 3 end at 7, so the four-byte buffer is extended by three.
    setdata(b, 3, 0x11223344, 4); // grows
    EXPECT_EQ(content(b), (B{0, 0xEF, 0xBE, 0x44, 0x33, 0x22, 0x11}));

    SBUFFER p = bytes({1, 2, 3});
    EXPECT_EQ(lastdata(p, 2), 0x0302u);
    EXPECT_EQ(content(p), (B{1, 2, 3}));
    EXPECT_EQ(lastdata(p, 0), 0u);
    EXPECT_EQ(popdata(p, 2), 0x0302u);
    EXPECT_EQ(content(p), (B{1}));
    // Four bytes are a whole word: at the bound no report.
    SBUFFER w = bytes({9, 1, 2, 3, 4});
    EXPECT_EQ(popdata(w, 4), 0x04030201u);
    EXPECT_EQ(content(w), (B{9}));
    EXPECT_EQ(lastdata(w, 1), 9u);
    EXPECT_TRUE(capture.reports.empty());

    SBUFFER q = bytes({1, 2, 3, 4, 5, 6});
    // The size is cut to 4, leaving 0D 0C 0B 0A 05 06. The next read, cut from 9 to 4, takes 0B 0A
    // 05 06, which is 0x06050A0B.
    setdata(q, 0, 0x0A0B0C0D, 7);
    EXPECT_EQ(lastdata(q, 9), 0x06050A0Bu);
    SBUFFER r = bytes({7, 8});
    EXPECT_EQ(lastdata(r, 3), 0x0807u);
    // Two reports come from this one call: 5 is first cut to the word's 4 bytes under the name
    // popdata, then to the 2 bytes present under the name popdata2.
    EXPECT_EQ(popdata(r, 5), 0x0807u);
    EXPECT_EQ(r.len(), 0u);
    uint8_t dest[4] = {0, 0, 0, 0};
    popdata2(r, dest, 2);
    EXPECT_EQ(capture.texts(),
              (std::vector<std::string>{"setdata：sizeが4を超えています。", "lastdata：sizeが4を超えています。",
                                        "lastdata：sizeがcountを超えています。", "popdata：sizeが4を超えています。",
                                        "popdata2：sizeがcountを超えています。", "popdata2：sizeがcountを超えています。"}));
    for (const auto &rep : capture.reports)
        EXPECT_EQ(rep.caption, "本体の不具合");
    // A size above 4 pops a whole word of a buffer that holds more.
    capture.clear();
    SBUFFER s = bytes({1, 2, 3, 4, 5});
    EXPECT_EQ(popdata(s, 6), 0x05040302u);
    EXPECT_EQ(content(s), (B{1}));
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"popdata：sizeが4を超えています。"}));
}

// Sizes at the word's bound and at the buffer's length: 4 bytes and the whole buffer are no
// fault; one more is said and cut.
TEST(BufferOps, SizesAtTheirBounds)
{
    const std::string word = "sizeが4を超えています。", count = "sizeがcountを超えています。";
    const struct {
        const char *what;
        int size;
        uint32_t value;
        std::string report;
    } rows[] = {
        {"setdata", 4, 0x04030201u, ""},
        {"setdata", 5, 0x04030201u, "setdata：" + word},
        {"lastdata", 4, 0x06050403u, ""},
        {"lastdata", 5, 0x06050403u, "lastdata：" + word},
        {"lastdata", 3, 0x00030201u, ""},  // a three-byte buffer read whole
        {"lastdata", 2, 0x00000302u, ""},
        {"popdata", 4, 0x06050403u, ""},
        {"popdata", 5, 0x06050403u, "popdata：" + word},
    };
    for (const auto &row : rows) {
        // A new capture for each row keeps the reports of one row out of the next.
        REPORTCAPTURE capture;
        SBUFFER b = bytes({1, 2, 3, 4, 5, 6});
        uint32_t got = 0;
        if (std::string(row.what) == "setdata") {
            SBUFFER e;
            setdata(e, 0, 0x04030201u, uint8_t(row.size));
            // Any length other than 4 becomes 0, a value no row expects, so a size of 5 that
            // really wrote five bytes would fail here.
            got = e.len() == 4 ? uint32_t(e.data()[0] | e.data()[1] << 8 | e.data()[2] << 16 | e.data()[3] << 24) : 0;
        } else if (std::string(row.what) == "lastdata") {
            // Sizes up to 3 read a three-byte buffer, which makes 3 the whole buffer; the larger
            // sizes need the six bytes to test the word's bound alone.
            SBUFFER t = row.size <= 3 ? bytes({1, 2, 3}) : b;
            got = lastdata(t, uint8_t(row.size));
        } else {
            got = popdata(b, uint8_t(row.size));
        }
        EXPECT_EQ(got, row.value) << row.what << " " << row.size;
        EXPECT_EQ(capture.texts(), row.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.report})
            << row.what << " " << row.size;
    }
    // Nothing popped is 0: a size of 0, and an empty buffer (which is said).
    {
        REPORTCAPTURE capture;
        SBUFFER b = bytes({1, 2});
        EXPECT_EQ(popdata(b, 0), 0u);
        EXPECT_EQ(content(b), (B{1, 2}));
        SBUFFER e;
        EXPECT_EQ(popdata(e, 2), 0u);
        // The single report belongs to the empty buffer and carries the name popdata2, through
        // which popdata takes its bytes; the size of 0 adds none.
        EXPECT_EQ(capture.texts(), std::vector<std::string>{"popdata2：" + count});
    }
    // Every size from 1 to 4 writes, reads and pops that many bytes; popping the whole buffer
    // is no fault.
    {
        REPORTCAPTURE capture;
        for (uint8_t size = 1; size <= 4; size++) {
            // The filler shows that the neighbours stay untouched: a size of 2 must give AA 01 02
            // AA AA.
            SBUFFER e = bytes({0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
            setdata(e, 1, 0x04030201u, size);
            B written = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
            for (uint8_t i = 0; i < size; i++)
                written[size_t(1 + i)] = uint8_t(i + 1);
            EXPECT_EQ(content(e), written) << int(size);
            // Indexed by size; entry 0 only fills the place, as the loop starts at 1.
            const uint32_t whole[] = {0, 0x06u, 0x0605u, 0x060504u, 0x06050403u};
            SBUFFER l = bytes({1, 2, 3, 4, 5, 6});
            // Reading comes before popping: lastdata removes nothing, so both calls must give the
            // same value.
            EXPECT_EQ(lastdata(l, size), whole[size]) << int(size);
            EXPECT_EQ(popdata(l, size), whole[size]) << int(size);
            EXPECT_EQ(l.len(), 6u - size) << int(size);
            B first(size);
            for (uint8_t i = 0; i < size; i++)
                first[i] = uint8_t(i + 1);
            SBUFFER all = bytes(first);
            // The mask keeps the low bytes that were popped: for a size of 3 the shift is 8, the
            // mask 0x00FFFFFF and the value 0x00030201. A size of 0 would shift by 32, which is
            // undefined.
            EXPECT_EQ(popdata(all, size), 0x04030201u & (0xFFFFFFFFu >> (32 - 8 * size))) << int(size);
            EXPECT_EQ(all.len(), 0u) << int(size);
        }
        uint8_t dest[2] = {0, 0};
        SBUFFER two = bytes({7, 8});
        popdata2(two, dest, 2);
        // popdata2 hands the bytes over in buffer order, not reversed from the end.
        EXPECT_EQ(dest[0], 7);
        EXPECT_EQ(dest[1], 8);
        EXPECT_EQ(two.len(), 0u);
        EXPECT_EQ(capture.texts(), std::vector<std::string>{});
    }
    // One past the buffer's length.
    REPORTCAPTURE capture;
    SBUFFER t = bytes({1, 2, 3});
    // 4 passes the word's bound and is then cut to the three bytes present, so just the count is
    // reported and the top byte stays 0.
    EXPECT_EQ(lastdata(t, 4), 0x00030201u);
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"lastdata：" + count});
}

} // namespace
