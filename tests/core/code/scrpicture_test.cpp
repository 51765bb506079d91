// The screen-picture record: its 88 bytes, written and read by the one field list.
#include <gtest/gtest.h>

#include "core/code/scrpicture.h"
#include "tests/support/goldbytes.h"

// The expected bytes are put together by hand, not by the record's own code: 28 + 12 on the first
// two lines, 40 for the player and 8 at the end make 88. Fields not set here, such as the two
// zooms of 1000, show their defaults.
TEST(ScrPicture, DefaultsAndLayout)
{
    SSCRPICTURE r;
    r.first = 1;
    r.second = 2;
    r.x = 16 * 10;
    r.y = -16;
    r.alpha = 128;
    r.dalpha = -3;
    r.category = 5;
    r.setbasepicture(7);
    r.timeunits = 8;
    SBUFFER b;
    r.write(b);
    GOLD want;
    want.i16(1).i16(2).i32(160).i32(-16).i16(0).i16(0).i16(128).u8(0xFD).u8(0).i16(1000).i16(1000).i16(0).i16(0);
    want.i16(0).i16(0).u8(0).u8(0).i16(5).zeros(4);
    // The idle animation player with picture 7.
    want.i16(7).i16(-2).zeros(16).i16(-1).zeros(10).real(1.0);
    want.i16(8).zeros(6);
    EXPECT_EQ(hex(b), hex(want.list()));

    // Reading back and writing again must give the same bytes, so a field that is written but not
    // read would show up here.
    SSCRPICTURE back;
    uint32_t cursor = 0;
    ASSERT_TRUE(back.read(b, cursor));
    EXPECT_EQ(cursor, SSCRPICTURE::SIZE);
    SBUFFER again;
    back.write(again);
    EXPECT_EQ(hex(again), hex(b));
    EXPECT_EQ(back.basepicture(), 7);
    EXPECT_EQ(back.dalpha, -3);
}

TEST(ScrPicture, ShortReadChangesNothing)
{
    SBUFFER b;
    b.addbytes(reinterpret_cast<const uint8_t *>("0123456789"), 10);
    SSCRPICTURE r;
    // From position 2 only 8 of the 10 bytes are left, far fewer than a record needs. The start is
    // not 0 so that a cursor that was reset would be noticed as well as one that moved.
    uint32_t cursor = 2;
    EXPECT_FALSE(r.read(b, cursor));
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(r.alpha, 255);
    EXPECT_EQ(r.basepicture(), -1);
}

// Each field with a value of its own, found at its offset.
TEST(ScrPicture, EveryFieldAtItsOffset)
{
    // The values differ from field to field, so two swapped fields of equal width cannot cancel
    // out. The fields first and second are not in the table; the byte comparison in the first test
    // covers them.
    SSCRPICTURE r;
    r.x = 0x01020304;
    r.y = 0x05060708;
    r.vx = 0x1001;
    r.vy = 0x1002;
    r.alpha = 0x1003;
    r.dalpha = 0x21;
    r.zoomx = 0x1004;
    r.zoomy = 0x1005;
    r.dzoomx = 0x1006;
    r.dzoomy = 0x1007;
    r.angle = 0x1008;
    r.dangle = 0x1009;
    r.wrapx = 0x22;
    r.wrapy = 0x23;
    r.category = 0x100A;
    r.setbasepicture(0x100B);
    r.timeunits = 0x100C;
    uint8_t v[SSCRPICTURE::SIZE];
    r.tobytes(v);
    struct CASE {
        size_t at, bytes;
        uint32_t value;
    };
    const CASE cases[] = {
        {4, 4, 0x01020304}, {8, 4, 0x05060708}, {12, 2, 0x1001}, {14, 2, 0x1002}, {16, 2, 0x1003},
        {18, 1, 0x21},      {20, 2, 0x1004},    {22, 2, 0x1005}, {24, 2, 0x1006}, {26, 2, 0x1007},
        {28, 2, 0x1008},    {30, 2, 0x1009},    {32, 1, 0x22},   {33, 1, 0x23},   {34, 2, 0x100A},
        {40, 2, 0x100B},    {80, 2, 0x100C},
    };
    for (const auto &k : cases) {
        uint32_t got = 0;
        // The value is put together lowest byte first, whatever the byte order of the host: at
        // offset 12 the bytes 0x01 and 0x10 give 0x1001.
        for (size_t i = 0; i < k.bytes; ++i)
            got |= uint32_t(v[k.at + i]) << (8 * i);
        EXPECT_EQ(got, k.value) << "offset " << k.at;
    }
}
