/*
 * Checks how pictures with frames and move points are stored, and how the named part of a record
 * is read by its kind. Records are written to a buffer, compared at chosen offsets and read back
 * into objects that already hold other data, so that leftovers would show. A picture's cache slot
 * belongs to the running program: it is not stored, and neither reading nor clearing changes it.
 */
#include "core/data/pictrecords.h"

#include "core/base/report.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> bytesof(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

SANIPICT samplepict()
{
    SANIPICT p;
    p.names.add("hero");
    p.icon = 2;
    p.text = "walks";
    p.pict.directions = 4;
    p.pict.framesperdir = 2;
    p.pict.anim[1] = 3;
    p.pict.rectx = -16;
    p.pict.colourkey = 0x00FF00FF;
    p.pict.partthird = 5;
    p.file = "hero.png";
    // The frames differ only in srcx (0, 32, 64), which is enough to notice a wrong order.
    for (int i = 0; i < 3; ++i) {
        SANIFRAME f;
        f.srcx = (int16_t)(32 * i);
        f.width = 32;
        f.height = 48;
        f.centrex = 16;
        f.wait = 256;
        p.frames.push_back(f);
    }
    return p;
}

TEST(Picture, StoredFormAndRoundTrip)
{
    SANIPICT p = samplepict();
    SBUFFER b;
    p.write(b);
    // Named part: count 1, "hero", icon, "walks", empty code = 2 + 5 + 2 + 6 + 4.
    size_t named = 19;
    std::vector<uint8_t> v = bytesof(b);
    // Frame count, three frames of 16 bytes, the 36-byte block, and "hero.png" with its closing
    // zero: 19 + 2 + 48 + 36 + 9 = 114.
    ASSERT_EQ(v.size(), named + 2 + 3 * 16 + 36 + 9);
    EXPECT_EQ(v[named], 3);
    // Second frame: source x 32 at its start, wait 256 at +14.
    EXPECT_EQ(v[named + 2 + 16], 32);
    EXPECT_EQ(v[named + 2 + 16 + 15], 1);
    const uint8_t *block = &v[named + 2 + 48];
    EXPECT_EQ(block[0], 4);
    EXPECT_EQ(block[2], 2);
    EXPECT_EQ(block[5], 3);
    // rectx is -16, stored as F0 FF. The colour key 0x00FF00FF is stored as FF 00 FF 00, so its
    // bytes 24 and 26 are set.
    EXPECT_EQ(block[8], 0xF0);
    EXPECT_EQ(block[24], 0xFF);
    EXPECT_EQ(block[26], 0xFF);
    EXPECT_EQ(block[32], 5);

    SANIPICT back;
    back.cacheslot = 7;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(back.cacheslot, 7);
    EXPECT_TRUE(back.pict == p.pict);
    EXPECT_EQ(back.frames, p.frames);
    EXPECT_EQ(back.file, "hero.png");
    SBUFFER again;
    back.write(again);
    EXPECT_EQ(bytesof(again), v);
}

TEST(Picture, NoFramesWritesCountZeroAndReadReplacesFrames)
{
    SANIPICT empty;
    SBUFFER b;
    empty.write(b);
    // The last byte is the closing zero of the empty file name.
    EXPECT_EQ(b.len(), 9u + 2 + 36 + 1);
    SANIPICT p = samplepict();
    uint32_t cursor = 0;
    p.read(b, cursor);
    // The three frames, the name and the icon of the sample are all replaced, the icon by its
    // unset value -1.
    EXPECT_EQ(p.framecount(), 0);
    EXPECT_EQ(p.names.count(), 0);
    EXPECT_EQ(p.icon, -1);
    EXPECT_EQ(p.frame(0), nullptr);
}

TEST(Picture, ClearKeepsTheCacheSlot)
{
    SANIPICT p = samplepict();
    p.cacheslot = 3;
    p.clear();
    EXPECT_EQ(p.cacheslot, 3);
    EXPECT_EQ(p.framecount(), 0);
    EXPECT_TRUE(p.pict == SANIPICT_C());
    EXPECT_FALSE(p.file.notempty());
}

TEST(MovePoints, EntriesRoundTrip)
{
    SWARPPOS w;
    w.names.add("gate");
    SWARPENTRY e;
    e.x = 3;
    e.y = -4;
    e.dir = 12;
    e.map = 2;
    e.condition.adddata(0x77, 1);
    e.target = 5;
    w.entries.push_back(e);
    w.entries.push_back(SWARPENTRY());
    SBUFFER b;
    w.write(b);
    std::vector<uint8_t> v = bytesof(b);
    // The named part is 14 bytes. The slice then holds the entry count, four 16-bit numbers (-4 is
    // FC FF), the code as a 4-byte length with its one byte, and the target.
    size_t named = 2 + 5 + 2 + 1 + 4;
    std::vector<uint8_t> first(v.begin() + named, v.begin() + named + 2 + 8 + 5 + 2);
    EXPECT_EQ(first, (std::vector<uint8_t>{2, 0, 3, 0, 0xFC, 0xFF, 12, 0, 2, 0, 1, 0, 0, 0, 0x77, 5, 0}));
    SWARPPOS back;
    // Starts with four entries, so the read has to drop the surplus.
    back.entries.resize(4);
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    ASSERT_EQ(back.count(), 2);
    EXPECT_TRUE(back.entries[0] == e);
    EXPECT_EQ(back.entries[1].target, -1);
}

TEST(ReadAs, NamedPartOfMusicAndPictures)
{
    SMSCINFO music;
    music.names.add("theme");
    music.icon = 1;
    music.file = "theme.mid";
    SBUFFER mb;
    music.write(mb);
    SBUFFER pb;
    samplepict().write(pb);

    // For kinds 16, 17, 18 and 25 the whole record is consumed, not just its named part, so the
    // cursor is ready for the next one. Kinds 5 and 26 give an unnamed result with icon -1 and
    // leave the cursor at 0.
    struct Case { int kind; const SBUFFER *buffer; const char *name; bool consumes; };
    const Case cases[] = {
        {16, &mb, "theme", true}, {17, &mb, "theme", true}, {18, &pb, "hero", true},
        {25, &pb, "hero", true},  {5, &pb, "", false},      {26, &mb, "", false},
    };
    for (const Case &c : cases) {
        uint32_t cursor = 0;
        SNMICEX named = readas(*c.buffer, c.kind, cursor);
        EXPECT_EQ(named.names.getat(0), c.name) << c.kind;
        EXPECT_EQ(cursor, c.consumes ? c.buffer->len() : 0u) << c.kind;
        EXPECT_EQ(named.icon != -1, c.consumes) << c.kind;
    }
}

} // namespace
