// One field list serving both directions of a fixed-layout block.
#include <gtest/gtest.h>

#include "core/base/fieldlist.h"

namespace {

struct SSAMPLE {
    static constexpr size_t SIZE = 24;
    int8_t a = 0;
    uint16_t b = 0;
    int32_t c = 0;
    double d = 0;
    char name[5] = {};
    template <class SELF, class IO> static void fields(SELF &r, IO &io)
    {
        io(0, r.a);
        io(2, r.b);
        io(4, r.c);
        io(8, r.d);
        io.text(16, r.name, sizeof r.name);
        io(22, r.b); // past nothing: fits exactly
        io(23, r.c); // would run past the block: never touched
    }
};

} // namespace

TEST(FieldList, WritesEveryFieldAtItsOffsetAndZerosTheRest)
{
    SSAMPLE s;
    s.a = -2;
    s.b = 0x1234;
    s.c = -1;
    s.d = 0.5;
    std::memcpy(s.name, "abcdX", 5); // no NUL: cut to four bytes
    uint8_t block[SSAMPLE::SIZE];
    std::memset(block, 0xAA, sizeof block);
    omra::writefields(s, block);
    const uint8_t want[SSAMPLE::SIZE] = {0xFE, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                                         0,    0, 0xE0, 0x3F, 'a',  'b',  'c',  'd',  0,  0,  0x34, 0x12};
    EXPECT_EQ(std::memcmp(block, want, sizeof want), 0);

    SSAMPLE back;
    omra::readfields(back, block);
    EXPECT_EQ(back.a, -2);
    EXPECT_EQ(back.b, 0x1234);
    EXPECT_EQ(back.c, -1);
    EXPECT_EQ(back.d, 0.5);
    EXPECT_STREQ(back.name, "abcd");
}
