// The screen-picture record: its 88 bytes, written and read by the one field list.
#include <gtest/gtest.h>

#include "core/code/scrpicture.h"
#include "tests/support/goldbytes.h"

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
    uint32_t cursor = 2;
    EXPECT_FALSE(r.read(b, cursor));
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(r.alpha, 255);
    EXPECT_EQ(r.basepicture(), -1);
}
