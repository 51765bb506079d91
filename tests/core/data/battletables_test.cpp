/*
 * Checks how two battle tables are stored as bytes: the damage labels, with an 88-byte head
 * followed by rows of 34 bytes, and the standing positions, with a 10-byte head followed by
 * NUL-terminated names. Tables are written to a buffer, compared at fixed offsets and read back
 * through a cursor. The rest feeds in counts that do not match the data: reading has to stop at
 * the end of the buffer, keep the complete entries and report the damage once.
 */
#include "core/data/battletables.h"

#include "core/base/report.h"
#include "core/base/sbuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// An empty buffer is handled apart so that no iterator range is formed from its data pointer.
std::vector<uint8_t> bytesof(const SBUFFER &b)
{
    return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
}

// The numbers differ by field and by row (10, 20 and 30 plus the row index), so mixed-up fields or
// rows show in the byte checks.
SDMGLABELS sampletable(int rows)
{
    SDMGLABELS t;
    std::strcpy(t.name1, "critical");
    std::strcpy(t.name2, "crit");
    // Too large for 16 bits: 70000 is 0x11170, which the byte check below finds as 0x70, 0x11 and
    // 0x01.
    t.value = 70000;
    t.levelbyte = 3;
    t.values[0] = 1.5;
    t.values[2] = 0.25;
    for (int i = 0; i < rows; ++i) {
        SDMGLABELROW r;
        std::snprintf(r.label, sizeof r.label, "row%d", i);
        r.life = (int16_t)(10 + i);
        r.action = (int16_t)(20 + i);
        r.loops = -1;
        r.time = (int16_t)(30 + i);
        t.rows.push_back(r);
    }
    return t;
}

TEST(DamageLabels, HeadCarriesTheRowCountAndRowsFollow)
{
    SDMGLABELS t = sampletable(2);
    SBUFFER b;
    t.write(b);
    std::vector<uint8_t> v = bytesof(b);
    ASSERT_EQ(v.size(), 88u + 2 * 34);
    EXPECT_EQ(std::string((const char *)&v[0]), "critical");
    EXPECT_EQ(std::string((const char *)&v[25]), "crit");
    EXPECT_EQ(v[52] | v[53] << 8 | v[54] << 16, 70000);
    EXPECT_EQ(v[56], 2);
    EXPECT_EQ(v[57], 3);
    // Second row: label at 0, life 26, action 28, loops 30, time 32.
    const uint8_t *row = &v[88 + 34];
    EXPECT_EQ(std::string((const char *)row), "row1");
    EXPECT_EQ(row[26], 11);
    EXPECT_EQ(row[28], 21);
    EXPECT_EQ(row[30], 0xFF);
    EXPECT_EQ(row[31], 0xFF);
    EXPECT_EQ(row[32], 31);

    SDMGLABELS back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_TRUE(back == t);
    // row() counts from 1: row(2) is the second row, with time 30 + 1 = 31, while 0 and 3 lie
    // outside a table of two.
    ASSERT_NE(back.row(2), nullptr);
    EXPECT_EQ(back.row(2)->time, 31);
    EXPECT_EQ(back.row(0), nullptr);
    EXPECT_EQ(back.row(3), nullptr);
}

TEST(DamageLabels, ZeroRowsReadsNoRowsOverAnOldTable)
{
    SBUFFER b;
    sampletable(0).write(b);
    EXPECT_EQ(b.len(), 88u);
    // The target already has four rows, so read() must drop them and not just add to them.
    SDMGLABELS t = sampletable(4);
    uint32_t cursor = 0;
    t.read(b, cursor);
    EXPECT_EQ(t.rowcount(), 0);
    EXPECT_EQ(cursor, 88u);
}

TEST(DamageLabels, RowsPastTheEndAreNotMadeAndReportedOnce)
{
    SBUFFER b;
    sampletable(3).write(b);
    SBUFFER cut;
    // The head still claims three rows, but the buffer ends after 132 bytes.
    cut.addbytes(b.data(), 88 + 34 + 10); // one whole row and a piece
    REPORTCAPTURE capture;
    SDMGLABELS t;
    uint32_t cursor = 0;
    t.read(cut, cursor);
    EXPECT_EQ(t.rowcount(), 1);
    // The ten bytes of the broken row are used up too; the cursor does not stay in front of them.
    EXPECT_EQ(cursor, cut.len());
    EXPECT_EQ(capture.reports.size(), 1u);
}

TEST(StandingPositions, HeadThenNamesCutTo24Bytes)
{
    SBUFFER b;
    b.adddata(3, 2);
    b.adddata(1800, 2);
    b.adddata(900, 2);
    b.adddata(40, 2);
    // Only the low two bytes are stored, which read() must take as signed to get -8 back.
    b.adddata((uint32_t)-8, 2);
    b.addstring("front");
    b.addstring(std::string(30, 'z').c_str());
    b.addstring("");
    SSTANDPOS p;
    uint32_t cursor = 0;
    p.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    ASSERT_EQ(p.count(), 3);
    EXPECT_EQ(p.rate1, 1800);
    EXPECT_EQ(p.rate2, 900);
    EXPECT_EQ(p.spacingx, 40);
    EXPECT_EQ(p.spacingy, -8);
    EXPECT_STREQ(p.name(0), "front");
    EXPECT_EQ(std::string(p.name(1)), std::string(24, 'z'));
    EXPECT_STREQ(p.name(2), "");
    // An index past the end gives an empty string, not null.
    EXPECT_STREQ(p.name(3), "");

    // Written back, the long name stays cut.
    SBUFFER again;
    p.write(again);
    // The 30-letter name lost six letters, and nothing else changed in length.
    EXPECT_EQ(again.len(), b.len() - 6);
}

TEST(StandingPositions, BadCountsNeverReadPastTheBuffer)
{
    struct Case { int16_t count; int names; int want; size_t reports; };
    const Case cases[] = {
        {-3, 0, 0, 0},   // a negative count reads no names
        {0, 2, 0, 0},
        {500, 2, 2, 1},  // more names than bytes: the names there, one report
    };
    for (const Case &c : cases) {
        SBUFFER b;
        b.adddata((uint32_t)c.count, 2);
        // Four zero values complete the ten-byte head, so only the count and the names differ from
        // case to case.
        for (int i = 0; i < 4; ++i)
            b.adddata(0, 2);
        for (int i = 0; i < c.names; ++i)
            b.addstring("n");
        // A fresh capture for each case keeps the report counts apart.
        REPORTCAPTURE capture;
        SSTANDPOS p;
        uint32_t cursor = 0;
        p.read(b, cursor);
        EXPECT_EQ(p.count(), c.want) << c.count;
        EXPECT_LE(cursor, b.len());
        EXPECT_EQ(capture.reports.size(), c.reports) << c.count;
    }
}

} // namespace
