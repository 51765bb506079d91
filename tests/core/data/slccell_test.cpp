// Choice cells in their serial form, and window options that keep every field.
#include "core/data/slccell.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/base/report.h"
#include "core/data/basesettings.h"

namespace {

// An empty buffer gives an empty vector without its data pointer being used.
std::vector<uint8_t> bytes(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

TEST(SSLCCELL, NewCellBytes)
{
    SSLCCELL cell;
    SBUFFER out;
    cell.write(out);
    // The numbers are little-endian two's complement: the sub colour -6 is FA FF FF FF over four
    // bytes, while the id -1 takes two and the flags one. A new cell comes to 40 bytes in all.
    const std::vector<uint8_t> want = {
        0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,             // no names, icon -1, text, code
        0xFF, 0xFF, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,                   // id -1, flags 3, spare, colour -1
        0xFF, 0xFF, 0x00, 0x00, 0xFA, 0xFF, 0xFF, 0xFF,                   // sound -1, align, spare, sub colour -6
        0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,             // the second record
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,                               // no event, no arguments
    };
    EXPECT_EQ(bytes(out), want);
}

TEST(SSLCCELL, RoundTripKeepsEveryField)
{
    // Each plain number gets a value other than the new cell's default (flags 0xFF against 3,
    // sound -2 against -1), so a field lost on the way shows up as its default.
    SSLCCELL cell;
    cell.names.add("Buy");
    cell.icon = 4;
    cell.text = "help";
    cell.id = 7;
    cell.flags = 0xFF;
    cell.spare1 = 9;
    cell.colour = 0x123456;
    cell.sound = -2;
    cell.subalign = 2;
    cell.spare2 = 8;
    cell.subcolour = -3;
    cell.sub.names.add("99G");
    cell.event = SEVREF(1, 2);
    cell.event.args.set(0, -5);
    SBUFFER out;
    cell.write(out);
    SSLCCELL back;
    uint32_t cursor = 0;
    back.read(out, cursor);
    EXPECT_EQ(cursor, out.len());
    EXPECT_EQ(back.getname(), SSTR("Buy"));
    EXPECT_EQ(back.icon, 4);
    EXPECT_EQ(back.text, SSTR("help"));
    EXPECT_EQ(back.id, 7);
    EXPECT_EQ(back.flags, 0xFF);
    EXPECT_EQ(back.spare1, 9);
    EXPECT_EQ(back.colour, 0x123456);
    EXPECT_EQ(back.sound, -2);
    EXPECT_EQ(back.subalign, 2);
    EXPECT_EQ(back.spare2, 8);
    EXPECT_EQ(back.subcolour, -3);
    EXPECT_EQ(back.sub.getname(), SSTR("99G"));
    EXPECT_EQ(back.event, cell.event);
    // Writing the copy again also covers whatever the checks above do not name one by one.
    SBUFFER again;
    back.write(again);
    EXPECT_EQ(bytes(again), bytes(out));
}

TEST(SSLCCELL, ShortBufferStopsAtItsEnd)
{
    SSLCCELL cell;
    cell.names.add("A");
    cell.id = 3;
    SBUFFER out;
    cell.write(out);
    // The cuts run from 0 bytes to one short of the whole cell, so the buffer ends at every
    // possible place inside a field. What was read is not checked, only that the cursor stays
    // within the cut.
    for (uint32_t cut = 0; cut < out.len(); cut++) {
        REPORTCAPTURE capture;
        SBUFFER part;
        part.addbytes(out.data(), cut);
        SSLCCELL back;
        uint32_t cursor = 0;
        back.read(part, cursor);
        EXPECT_LE(cursor, cut);
    }
}

TEST(SWINOPTS, EveryFieldKeeps)
{
    SWINOPTS opts;
    uint8_t raw[SWINSTYLEHEAD::size];
    opts.toraw(raw);
    // New options hold -2 in every field: six 32-bit values in bytes 0 to 23, two single bytes at
    // 24 and 25, then five 16-bit values up to byte 35. The top byte is cast to unsigned before
    // the shift because 0xFE << 24 does not fit a signed int.
    for (int i = 0; i < 24; i += 4)
        EXPECT_EQ(raw[i] | raw[i + 1] << 8 | raw[i + 2] << 16 | uint32_t(raw[i + 3]) << 24, 0xFFFFFFFEu);
    EXPECT_EQ(raw[24], 0xFE);
    EXPECT_EQ(raw[25], 0xFE);
    for (int i = 26; i < 36; i += 2)
        EXPECT_EQ(raw[i] | raw[i + 1] << 8, 0xFFFE);
}

} // namespace

namespace {

TEST(SSLCCELL, SetAndCopyTakeEveryField)
{
    SNMICEX sub;
    sub.names.add("3");
    SSLCCELL cell;
    // After the second record the arguments run flags, colour, id, sound, sub colour, sub align.
    // Several are plain integers side by side, so a swapped pair would compile; the checks below
    // pin the order.
    cell.settext("Potion", 5, "heals", &sub, 1, -2, 9, -2, -4, 2);
    EXPECT_EQ(cell.getname(), SSTR("Potion"));
    EXPECT_EQ(cell.icon, 5);
    EXPECT_EQ(cell.text, SSTR("heals"));
    EXPECT_EQ(cell.sub.getname(), SSTR("3"));
    EXPECT_EQ(cell.flags, 1);
    EXPECT_EQ(cell.colour, -2);
    EXPECT_EQ(cell.id, 9);
    EXPECT_EQ(cell.sound, -2);
    EXPECT_EQ(cell.subcolour, -4);
    EXPECT_EQ(cell.subalign, 2);
    // The event is no argument of settext, so it is set by hand to make copy carry it too.
    cell.event = SEVREF(0, 3);
    SSLCCELL other;
    other.copy(cell);
    SBUFFER a, b;
    cell.write(a);
    other.write(b);
    EXPECT_EQ(bytes(a), bytes(b));
    // Without a second record the cell's is emptied.
    cell.set(cell, nullptr, 3, -1, 0, -1, -6, 0);
    // The call above passes the cell as its own source and null for the second record. The sub
    // name was "3" until then, so this shows that null clears it and does not leave the old one.
    EXPECT_FALSE(cell.sub.getname().notempty());
}

} // namespace
