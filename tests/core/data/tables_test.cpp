/*
 * Checks tables of key and value pairs whose sums stop at limits, then arrays of such tables and
 * condition tables that drop keys out of range. A value of 10000 or -10000 stands outside the
 * usual limits of 9999 and -9999 and acts as infinity. A slot with a negative key or a zero value
 * can stay in a table as a free place until it is reused or compact removes it, so many checks
 * compare the raw slots and not only the values looked up.
 */
#include <gtest/gtest.h>

#include "core/data/recordlimits.h"
#include "core/data/tables.h"
#include "tests/support/goldbytes.h"

namespace {

using SLOTS = std::vector<SSRCSHORT>;

struct CLAMPCASE {
    int16_t current, add, max, min, expected;
};

// Infinity absorbs ordinary amounts (10000 + 5 stays 10000) and only its opposite cancels it to 0.
// A value already past a limit is not pulled back to it when it moves inwards: 500 - 1 with a
// maximum of 100 gives 499.
TEST(SaturatingTable, ClampSum)
{
    const CLAMPCASE cases[] = {
        {10000, -10000, 9999, -9999, 0},  {10000, 5, 9999, -9999, 10000},
        {-10000, 10000, 9999, -9999, 0},  {-10000, -3, 9999, -9999, -10000},
        {3, 10000, 9999, -9999, 10000},   {3, -10000, 9999, -9999, -10000},
        {9990, 20, 9999, -9999, 9999},    {-9990, -20, 9999, -9999, -9999},
        {5, -5, 9999, -9999, 0},          {500, -1, 100, -100, 499},
        {-500, 1, 100, -100, -499},       {9999, 1, 9999, -9999, 9999},
    };
    for (auto& c : cases)
        EXPECT_EQ(SSRCSHORTARRAY::clampsum(c.current, c.add, c.max, c.min), c.expected)
            << c.current << " + " << c.add;
}

// addvalue returns the change made, not the new value. A sum of 0 turns the slot into {-1, 0} but
// leaves it in place, so positions of other slots hold until compact.
TEST(SaturatingTable, AddValueFreesAtZeroAndCompactRemoves)
{
    SSRCSHORTARRAY t;
    EXPECT_EQ(t.addvalue(7, 3), 3);
    EXPECT_EQ(t.slots(), (SLOTS{{7, 3}}));
    EXPECT_EQ(t.addvalue(7, -3), -3);
    EXPECT_EQ(t.slots(), (SLOTS{{-1, 0}}));
    t.compact();
    EXPECT_EQ(t.count(), 0);
    EXPECT_EQ(t.addvalue(-1, 3), 0);
    EXPECT_EQ(t.addvalue(4, 0), 0);
    EXPECT_EQ(t.count(), 0);
}

TEST(SaturatingTable, CapsAtLimitAndKeepsInfinity)
{
    SSRCSHORTARRAY t;
    t.addvalue(1, 9000);
    // 9000 + 5000 stops at 9999, so the change told is 999.
    EXPECT_EQ(t.addvalue(1, 5000), 999);
    EXPECT_EQ(t.get(1), 9999);
    EXPECT_EQ(t.room(1), 0);
    t.set(2, 10000);
    EXPECT_EQ(t.increment(2), 0);
    EXPECT_EQ(t.addvalue(2, -9999), 0);
    EXPECT_EQ(t.get(2), 10000);
    // Only the opposite infinity takes an infinite value away, and its key goes with it.
    EXPECT_EQ(t.addpair({2, -10000}, 9999, -9999, true), -10000);
    EXPECT_EQ(t.indexof(2), -1);
    // Without apply only the change is told.
    EXPECT_EQ(t.addpair({3, 7}, 9999, -9999, false), 7);
    EXPECT_EQ(t.get(3), 0);
}

TEST(SaturatingTable, SetZeroLeavesFreeSlot)
{
    SSRCSHORTARRAY t;
    t.set(4, 0);
    EXPECT_EQ(t.slots(), (SLOTS{{4, 0}}));
    EXPECT_EQ(t.get(4), 0);
    // A negative key is ignored, so the count stays at 1.
    t.set(-2, 5);
    EXPECT_EQ(t.count(), 1);
    t.compact();
    EXPECT_EQ(t.count(), 0);
}

TEST(SaturatingTable, SlotForTakesTheFirstFreeSlot)
{
    SSRCSHORTARRAY t{{4, 1}, {-1, 0}};
    EXPECT_EQ(t.slotfor(9), 1);
    EXPECT_EQ(t.slots(), (SLOTS{{4, 1}, {9, 0}}));
    // The new slot holds 0 until its caller stores a value: it is still free.
    EXPECT_EQ(t.slotfor(5), 1);
    EXPECT_EQ(t.slots(), (SLOTS{{4, 1}, {5, 0}}));
    // A slot whose value is 0 is free as well: a missing key takes it, while the key that
    // still names it finds it.
    SSRCSHORTARRAY u{{5, 2}, {4, 0}};
    EXPECT_EQ(u.slotfor(4), 1);
    EXPECT_EQ(u.slotfor(6), 1);
    EXPECT_EQ(u.slots(), (SLOTS{{5, 2}, {6, 0}}));
    SSRCSHORTARRAY v;
    v.set(4, 0);
    v.set(7, 3);
    EXPECT_EQ(v.slots(), (SLOTS{{7, 3}}));
    v.addvalue(8, 2);
    EXPECT_EQ(v.slots(), (SLOTS{{7, 3}, {8, 2}}));

    // findoradd reuses a slot with a negative key even though its value is 2. With none to reuse
    // it appends {-1, -1} and does not store the key, so the caller has to fill in both.
    SSRCSHORTARRAY f{{4, 1}, {-3, 2}};
    EXPECT_EQ(f.findoradd(4), 0);
    EXPECT_EQ(f.findoradd(8), 1);
    SSRCSHORTARRAY g{{4, 1}};
    EXPECT_EQ(g.findoradd(8), 1);
    EXPECT_EQ(g[1], (SSRCSHORT{-1, -1}));
}

struct SCALECASE {
    int32_t factor;
    int16_t value, expected;
};

TEST(SaturatingTable, Scale)
{
    // A factor of 10000 is infinite as well, so 3 becomes 10000. Infinity times zero gives 1
    // whichever side is the zero. The slot with key -1 keeps its 50, as free slots are not scaled.
    const SCALECASE cases[] = {
        {2, 6000, 9999},  {2, -6000, -9999}, {-1, 10000, -10000}, {0, 10000, 1},
        {10000, 3, 10000}, {-10000, 3, -10000}, {10000, 0, 1}, {3, 7, 21}, {0, 7, 0},
    };
    for (auto& c : cases) {
        SSRCSHORTARRAY t{{1, c.value}, {-1, 50}};
        t.scale(c.factor, 9999, -9999);
        EXPECT_EQ(t.slots(), (SLOTS{{1, c.expected}, {-1, 50}})) << c.factor << " x " << c.value;
    }
}

TEST(SaturatingTable, Sort)
{
    SSRCSHORTARRAY a{{5, 1}, {-1, 0}, {2, 4}};
    SSRCSHORTARRAY b = a, c = a;
    a.sort(0);
    EXPECT_EQ(a.slots(), (SLOTS{{2, 4}, {5, 1}}));
    b.sort(1);
    EXPECT_EQ(b.slots(), (SLOTS{{5, 1}, {2, 4}}));
    // This mode leaves even the free slot in place, where modes 0 and 1 drop it.
    c.sort(int8_t(0x80));
    EXPECT_EQ(c.slots(), (SLOTS{{5, 1}, {-1, 0}, {2, 4}}));
    // Ties keep the earlier candidate, but the exchange moves slots: the sort is not stable.
    SSRCSHORTARRAY d{{3, 1}, {3, 2}, {1, 5}};
    // Key 1 is exchanged with the first slot, which sends {3, 1} to the end behind {3, 2}.
    d.sort(0);
    EXPECT_EQ(d.slots(), (SLOTS{{1, 5}, {3, 2}, {3, 1}}));
    // The base order of other modes keeps the table as it is.
    SSRCSHORTARRAY e{{3, 1}, {1, 2}};
    e.sort(2);
    EXPECT_EQ(e.slots(), (SLOTS{{3, 1}, {1, 2}}));
}

// A derived order: larger values first.
class BYVALUE : public SSRCSHORTARRAY {
public:
    using SSRCSHORTARRAY::SSRCSHORTARRAY;
    // Gets two keys, not positions; a result above 0 puts b ahead of a.
    double compare(int16_t a, int16_t b, int8_t) const override { return get(b) > get(a); }
};

TEST(SaturatingTable, SortUsesCompareForOtherModes)
{
    BYVALUE t{{1, 2}, {2, 9}, {3, 5}};
    t.sort(4);
    EXPECT_EQ(t.slots(), (SLOTS{{2, 9}, {3, 5}, {1, 2}}));
}

TEST(SaturatingTable, RandomKeyWithoutPositiveValue)
{
    SSRCSHORTARRAY t{{1, 0}, {2, -5}};
    EXPECT_EQ(t.positivesum(), 0);
}

TEST(SaturatingTable, MergeDuplicates)
{
    // 9000 + 2000 is capped at 9999 in the first slot of key 3. The later duplicate becomes a free
    // slot and is not removed.
    SSRCSHORTARRAY t{{3, 9000}, {4, 1}, {3, 2000}};
    t.mergedups(9999, -9999);
    EXPECT_EQ(t.slots(), (SLOTS{{3, 9999}, {4, 1}, {-1, 0}}));
}

TEST(SaturatingTable, MaxMerge)
{
    SSRCSHORTARRAY t{{1, 5}, {2, 1}};
    // Each key keeps the larger value and a missing key is added, but a negative key or a zero
    // value brings no slot.
    t.maxmerge(SSRCSHORTARRAY{{1, 3}, {2, 4}, {6, 2}, {-1, 9}, {7, 0}});
    EXPECT_EQ(t.slots(), (SLOTS{{1, 5}, {2, 4}, {6, 2}}));
}

TEST(SaturatingTable, AddTable)
{
    SSRCSHORTARRAY t{{1, 9999}};
    SSRCSHORTARRAY other{{1, 5}, {-1, 3}, {2, 0}};
    // Nothing can change here: key 1 is at its limit, key -1 is skipped and key 2 adds 0. The
    // result tells whether any value would change, even when the change is not applied.
    EXPECT_FALSE(t.addtable(other));
    other.set(2, 4);
    EXPECT_TRUE(t.addtable(other, 9999, -9999, false));
    EXPECT_EQ(t.get(2), 0);
    EXPECT_TRUE(t.addtable(other));
    EXPECT_EQ(t.get(2), 4);
    // The table is its own source here, and 4 must become 8.
    t.addtable(t);
    EXPECT_EQ(t.get(2), 8);
}

TEST(SaturatingTable, Queries)
{
    // Key 2 is there twice: get takes the first slot (5), while positivesum counts both, 5 + 7 =
    // 12.
    SSRCSHORTARRAY t{{2, 5}, {-1, 0}, {4, -3}, {2, 7}};
    EXPECT_EQ(t.get(2), 5);
    EXPECT_EQ(t.get(-1), 0);
    EXPECT_EQ(t.shortfall(2, 8), 3);
    EXPECT_EQ(t.shortfall(-1, 8), 0);
    EXPECT_EQ(t.room(-1), 0);
    EXPECT_EQ(t.keys().ids(), (std::vector<int16_t>{2, -1, 4}));
    EXPECT_TRUE(t.anykeyin(SINDEXARRAY{9, 4}));
    EXPECT_FALSE(t.anykeyin(SINDEXARRAY{9}));
    EXPECT_TRUE(t.sharesnonzero(SSRCSHORTARRAY{{4, 1}}));
    EXPECT_FALSE(t.sharesnonzero(SSRCSHORTARRAY{{-1, 1}, {9, 1}}));
    EXPECT_EQ(t.positivesum(), 12);
    // The result packs the key in the low 16 bits and the value held, -3, in the high 16:
    // 0xFFFD0004. -1 means no shortfall, and asking 9 of key 2, which holds 5, is not one.
    EXPECT_EQ(t.firstshortfall(SSRCSHORTARRAY{{2, 5}, {4, -9}}), int32_t(4 | (uint32_t(uint16_t(-3)) << 16)));
    EXPECT_EQ(t.firstshortfall(SSRCSHORTARRAY{{2, 9}, {4, 0}}), -1);
    EXPECT_TRUE(SSRCSHORTARRAY::pairnegative({0, -1}));
    EXPECT_FALSE(SSRCSHORTARRAY::pairpositive({-1, 1}));
    EXPECT_TRUE(SSRCSHORTARRAY::pairnonzero({3, -1}));
    SSRCSHORTARRAY n = t.negated();
    EXPECT_EQ(n.get(4), 3);
    EXPECT_EQ(t.get(4), -3);
}

TEST(SaturatingTable, BytesIncludeFreeSlots)
{
    SSRCSHORTARRAY t{{7, 3}, {-1, 0}};
    SBUFFER b;
    t.write(b);
    EXPECT_EQ(bytesof(b), (BYTES{2, 0, 7, 0, 3, 0, 0xFF, 0xFF, 0, 0}));
    // The old three slots must be replaced, not added to.
    SSRCSHORTARRAY r{{1, 1}, {2, 2}, {3, 3}};
    uint32_t cursor = 0;
    r.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(r, t);
}

TEST(TableArray, ResizeAtGetCopyAndBytes)
{
    SSRCSHORTARRAYARRAY a;
    // at grows the array to reach index 1, so an empty table 0 comes first and is written as a
    // bare count of 0.
    a.at(1)->set(5, 2);
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(a.getcopy(-1).count(), 0);
    EXPECT_EQ(a.getcopy(2).count(), 0);
    EXPECT_EQ(a.getcopy(1).get(5), 2);
    SBUFFER b;
    a.write(b);
    EXPECT_EQ(bytesof(b), (BYTES{2, 0, 0, 0, 1, 0, 5, 0, 2, 0}));
    SSRCSHORTARRAYARRAY c;
    uint32_t cursor = 0;
    c.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(c.getcopy(1).get(5), 2);
    a.resize(-3);
    EXPECT_EQ(a.count(), 0);
}

TEST(Conditions, DropUnknown)
{
    // A limit of 3 keeps keys 0 to 2, so 5 goes, and the free slot goes with it.
    SCOND c{{0, 1}, {5, 2}, {2, 3}, {-1, 0}};
    c.dropunknown(3);
    EXPECT_EQ(c.slots(), (SLOTS{{0, 1}, {2, 3}}));

    // The limits are shared by the whole program, so they are put back for later tests. Without an
    // argument dropunknown takes its limit from conds.
    SRECORDLIMITS saved = recordlimits();
    recordlimits().conds = 1;
    SCOND d{{0, 1}, {1, 2}};
    d.dropunknown();
    EXPECT_EQ(d.slots(), (SLOTS{{0, 1}}));
    recordlimits() = saved;
}

}  // namespace
