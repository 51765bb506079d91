// Plain blocks with accessors at offsets: the bytes they put down, what an offset past the block
// does, and a block nested in a larger field list.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/base/fieldlist.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/serial.h"

namespace {

struct SOUTER {
    static constexpr size_t SIZE = 16;
    int16_t head = 0;
    omra::ser::SRAWBLOCK<8> inner;
    int32_t tail = 0;
    template <class SELF, class IO> static void fields(SELF &r, IO &io)
    {
        io(0, r.head);
        io.sub(4, r.inner);
        io(12, r.tail);
    }
};

} // namespace

TEST(RawBlock, AccessorsPutLittleEndianBytesAtTheirOffsets)
{
    omra::ser::SRAWBLOCK<24> b;
    b.set8(0, -2);
    b.set16(1, 0x1234);
    b.set32(3, -1000);
    b.set64(8, 0x0102030405060708LL);
    b.setreal(16, 1.5);
    const std::vector<uint8_t> want = {0xFE, 0x34, 0x12, 0x18, 0xFC, 0xFF, 0xFF, 0,    0x08, 0x07, 0x06, 0x05,
                                       0x04, 0x03, 0x02, 0x01, 0,    0,    0,    0,    0,    0,    0xF8, 0x3F};
    EXPECT_EQ(std::vector<uint8_t>(b.bytes, b.bytes + 24), want);
    EXPECT_EQ(b.get8(0), -2);
    EXPECT_EQ(b.getu8(0), 0xFE);
    EXPECT_EQ(b.get16(1), 0x1234);
    EXPECT_EQ(b.get32(3), -1000);
    EXPECT_EQ(b.getu32(3), uint32_t(-1000));
    EXPECT_EQ(b.get64(8), 0x0102030405060708LL);
    EXPECT_EQ(b.getreal(16), 1.5);
    // Values wider than the field keep their low bytes.
    b.set16(1, 0x7ABCD);
    EXPECT_EQ(b.getu16(1), 0xABCD);
}

TEST(RawBlock, AnOffsetPastTheBlockReadsZeroAndWritesNothing)
{
    omra::ser::SRAWBLOCK<8> b;
    for (int i = 0; i < 8; ++i)
        b.bytes[i] = uint8_t(0x11 * (i + 1));
    omra::ser::SRAWBLOCK<8> before = b;
    b.set32(6, -1);  // straddles the end
    b.set16(8, -1);  // just past it
    b.set8(size_t(-1), 1);
    b.setreal(1, 2.0); // needs bytes 1 to 8
    EXPECT_EQ(std::vector<uint8_t>(b.bytes, b.bytes + 8), std::vector<uint8_t>(before.bytes, before.bytes + 8));
    EXPECT_EQ(b.get32(6), 0);
    EXPECT_EQ(b.get16(8), 0);
    EXPECT_EQ(b.getu8(100), 0);
    EXPECT_EQ(b.get16(7), 0);
    EXPECT_EQ(b.get16(6), int16_t(0x8877));
}

TEST(RawBlock, NestsInAFieldListAsItsOwnBytes)
{
    SOUTER o;
    o.head = -3;
    o.inner.set32(0, 0x0A0B0C0D);
    o.inner.set16(6, 7);
    o.tail = 5;
    uint8_t raw[SOUTER::SIZE];
    std::fill(raw, raw + sizeof raw, 0xEE);
    omra::writefields(o, raw);
    const std::vector<uint8_t> want = {0xFD, 0xFF, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 7, 0, 5, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + sizeof raw), want);
    SOUTER back;
    omra::readfields(back, raw);
    EXPECT_EQ(back.head, -3);
    EXPECT_TRUE(back.inner == o.inner);
    EXPECT_EQ(back.tail, 5);
}

// The scene layer's plain block: every named field at its byte offset, the six parallax and
// scroll bytes from 44 on, and the whole block 56 bytes long.
TEST(RawBlock, SceneLayerFieldOffsets)
{
    const struct {
        size_t named, offset;
    } cases[] = {
        {CBTFLOAD_C::COLUMNS, 0},     {CBTFLOAD_C::ROWS, 1},        {CBTFLOAD_C::FRAMES, 2},
        {CBTFLOAD_C::MODE, 3},        {CBTFLOAD_C::VALUEA, 4},      {CBTFLOAD_C::COLOUR, 8},
        {CBTFLOAD_C::COLOURKEY, 12},  {CBTFLOAD_C::REAL, 16},       {CBTFLOAD_C::VALUEB, 24},
        {CBTFLOAD_C::VALUEC, 26},     {CBTFLOAD_C::VALUED, 28},     {CBTFLOAD_C::VALUEE, 32},
        {CBTFLOAD_C::VALUEF, 36},     {CBTFLOAD_C::TILEWIDTH, 40},  {CBTFLOAD_C::TILEHEIGHT, 42},
        {CBTFLOAD_C::LAYERBYTES, 44}, {CBTFLOAD_C::TILESPERROW, 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.named, c.offset);
    EXPECT_EQ(CBTFLOAD_C::SIZE, 56u);
}
