// Shop and text-entry screen records: their forms and reads of short or damaged buffers.
#include <gtest/gtest.h>

#include "core/base/report.h"
#include "core/data/shoprecords.h"
#include "tests/support/goldbytes.h"

namespace {

// The buffer's exact bytes are checked as well as the round trip, because a writer and reader that
// were wrong in the same way would still agree with each other.
TEST(ShopRecords, NewEntryDefaultsAndRoundTrip)
{
    SSHOPLIST shop;
    shop.text = SSTR("Hi");
    SSHOPENTRY *e = shop.addentry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->entryc.get16(SSHOPENTRY_C::SOUND), -1);
    EXPECT_EQ(e->entryc.getu8(SSHOPENTRY_C::DSPUNKNOWN), 1);
    e->entryc.set64(SSHOPENTRY_C::PRICE, 9999999999LL);
    e->materials.set(2, 3);
    e->requirement.adddata(0x55, 1);
    SBUFFER b;
    shop.write(b);
    GOLD w;
    w.text("Hi").i16(1).i16(0).i16(0).zeros(4).i64(9999999999LL).i16(-1).u8(1).zeros(5);
    // The materials come as a counted table of one slot, key 2 with value 3, and the requirement
    // as a 32-bit length of 1 followed by its byte.
    w.i16(1).i16(2).i16(3).i32(1).u8(0x55);
    EXPECT_EQ(bytesof(b), w.list());
    SSHOPLIST back;
    uint32_t at = 0;
    back.read(b, at);
    EXPECT_EQ(at, b.len());
    EXPECT_STREQ(back.text.c_str(), "Hi");
    EXPECT_EQ(back.entries, shop.entries);
}

TEST(ShopRecords, ShortBuffersReadSafely)
{
    REPORTCAPTURE capture;
    // A count far beyond what the bytes can hold is cut to what fits.
    GOLD w;
    // Only 10 bytes follow the claimed 30000 entries, while the fixed part of one entry in the
    // form above takes 24, so at most one entry may come out.
    w.text("x").i16(30000).zeros(10);
    SBUFFER b = bufferof(w.list());
    SSHOPLIST shop;
    uint32_t at = 0;
    shop.read(b, at);
    EXPECT_LE(shop.entries.size(), 1u);
    EXPECT_LE(at, b.len());

    SINPDLG screen;
    SBUFFER empty;
    // The shop's read moved the cursor, so it goes back to 0 for the empty buffer.
    at = 0;
    screen.read(empty, at);
    EXPECT_EQ(screen.rows.count(), 0);
    EXPECT_STREQ(screen.texts[4].c_str(), "");
}

TEST(ShopRecords, InputScreenForm)
{
    SINPDLG screen;
    screen.rows.add("ab");
    screen.texts[0] = SSTR("ok");
    screen.texts[4] = SSTR("end");
    SBUFFER b;
    screen.write(b);
    GOLD w;
    // Only the rows carry a count. The five texts follow without one, so the empty ones must be
    // written too, or "end" would land in an earlier place.
    w.i16(1).text("ab").text("ok").text("").text("").text("").text("end");
    EXPECT_EQ(bytesof(b), w.list());
    SINPDLG back;
    uint32_t at = 0;
    back.read(b, at);
    EXPECT_EQ(at, b.len());
    EXPECT_STREQ(back.rows.getat(0).c_str(), "ab");
    EXPECT_STREQ(back.texts[4].c_str(), "end");
}

} // namespace
