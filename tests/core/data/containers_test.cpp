/*
 * Checks the small containers that game data is kept in: id lists, number vectors, key-value
 * tables, string arrays and sets of ids. The first tests cover editing in memory, above all what
 * an index outside the list does and when trailing filler values are trimmed. Others compare the
 * written bytes and read them back through a cursor. The parameterized tests at the end run the
 * containers through the same two damaged counts, and a last test nests the damage one level
 * deeper.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/base/report.h"
#include "core/data/containers.h"
#include "tests/support/goldbytes.h"

namespace {

std::vector<int16_t> ids(const SINDEXARRAY& a) { return a.ids(); }

TEST(IndexArray, ListOperations)
{
    SINDEXARRAY a{3, 5, 3};
    EXPECT_EQ(a.find(3), 0);
    // Only the first match goes; the 3 at the end stays and moves up to index 1.
    a.remove(3);
    EXPECT_EQ(ids(a), (std::vector<int16_t>{5, 3}));
    EXPECT_EQ(a.find(3), 1);
    a.addunique(5);
    EXPECT_EQ(a.count(), 2);
    a.addall(SINDEXARRAY{5});
    EXPECT_EQ(ids(a), (std::vector<int16_t>{5, 3, 5}));
    // Unlike addall(), addset() skips what is already there, including what it has just added: 3
    // is present and the second 9 finds the first.
    a.addset(SINDEXARRAY{3, 9, 9});
    EXPECT_EQ(ids(a), (std::vector<int16_t>{5, 3, 5, 9}));
    a.removelast();
    EXPECT_EQ(a.first(), 5);
    EXPECT_EQ(a.getor(-1, 42), 42);
    EXPECT_EQ(a.getor(3, 42), 42);
    EXPECT_EQ(a.getor(1, 42), 3);
    a.setsingle(7);
    EXPECT_EQ(ids(a), (std::vector<int16_t>{7}));
    a.clear();
    EXPECT_EQ(a.first(), -1);
}

TEST(IndexArray, SetAtGrowsAndTrims)
{
    SINDEXARRAY a;
    // The last argument is the filler. Storing the filler past the end changes nothing a reader
    // could see, so the list does not grow.
    a.setat(4, -1, -1);
    EXPECT_EQ(a.count(), 0);
    a.setat(4, 7, -1);
    EXPECT_EQ(ids(a), (std::vector<int16_t>{-1, -1, -1, -1, 7}));
    // With the 7 gone only fillers are left, and trimming from the end removes all five elements.
    // A filler in front of a real value would stay.
    a.setat(4, -1, -1);
    EXPECT_EQ(a.count(), 0);
    a.setat(-1, 3, -1);
    EXPECT_EQ(a.count(), 0);
}

TEST(IndexArray, SetOperations)
{
    // An empty list is contained in any list, yet has no element that could be found in one.
    EXPECT_TRUE(SINDEXARRAY({1, 2}).containsall(SINDEXARRAY{}));
    EXPECT_FALSE(SINDEXARRAY({1, 2}).containsany(SINDEXARRAY{}));
    EXPECT_TRUE(SINDEXARRAY({1, 2, 3}).containsall(SINDEXARRAY{3, 1}));
    EXPECT_FALSE(SINDEXARRAY({1, 2, 3}).containsall(SINDEXARRAY{3, 4}));
    EXPECT_TRUE(SINDEXARRAY({1, 2, 3}).containsany(SINDEXARRAY{4, 2}));

    SINDEXARRAY a{3, 5, 3};
    a.removeall(SINDEXARRAY{3, 3});
    EXPECT_EQ(ids(a), (std::vector<int16_t>{5}));

    SINDEXARRAY b{2, 4};
    // 1 is missing and gets appended, 2 is present and gets removed: {2, 4} becomes {4, 1}.
    b.toggleall(SINDEXARRAY{1, 2});
    EXPECT_EQ(ids(b), (std::vector<int16_t>{4, 1}));

    // Operations with the list itself as the other list see it as it was.
    SINDEXARRAY c{1, 2};
    // A loop that kept asking for the current count would chase its own additions and not end
    // after two.
    c.addall(c);
    EXPECT_EQ(ids(c), (std::vector<int16_t>{1, 2, 1, 2}));
}

TEST(VoidArray, AtGrowStopsAtTheCountLimit)
{
    // The count is 16-bit: index 32,766 is the last element an array can hold.
    const int limit = 32767;
    // Each index here is past the last one, which is 32766. INT32_MAX is included because index +
    // 1 would overflow if it were computed before the limit is applied.
    for (int past : {limit, limit + 1, 100000, INT32_MAX}) {
        SSTRARRAY a;
        SSTR *s = a.atgrow(past);
        ASSERT_NE(s, nullptr) << past;
        EXPECT_EQ(a.count(), limit) << past;
        EXPECT_EQ(s, a.last()) << past;
        EXPECT_EQ(a.atgrow(limit - 1), s) << past;
        EXPECT_EQ(a.at(limit), nullptr) << past;
    }
    SSTRARRAY a;
    // Index 32765 makes 32766 elements, so there is room for exactly one more.
    a.atgrow(limit - 2);
    EXPECT_EQ(a.count(), limit - 1);
    *a.atgrow(limit - 1) = "x";
    EXPECT_EQ(a.count(), limit);
    // Past the limit it is the last element again, never one beyond.
    EXPECT_STREQ(a.atgrow(limit)->c_str(), "x");
    EXPECT_EQ(a.count(), limit);
}

TEST(IndexCombiArray, GetCopyOfBadIndexIsEmpty)
{
    SINDEXCOMBIARRAY a;
    // Growing to index 1 creates the set at index 0 as well, left empty.
    a.atgrow(1)->add(4);
    EXPECT_EQ(a.count(), 2);
    EXPECT_EQ(a.getcopy(1).ids(), (std::vector<int16_t>{4}));
    EXPECT_EQ(a.getcopy(-1).count(), 0);
    EXPECT_EQ(a.getcopy(2).count(), 0);
}

TEST(LongVector, SparseSetters)
{
    SLONGVECTOR v;
    // Missing elements read as 0, so a 0 past the end need not be stored. Setting the last element
    // to 0 trims the zeros before it too, and addat() does the same when a sum comes out as 0.
    v.set(3, 0);
    EXPECT_EQ(v.count(), 0);
    v.set(3, 9);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{0, 0, 0, 9}));
    v.set(3, 0);
    EXPECT_EQ(v.count(), 0);
    v.addat(2, 5);
    v.addat(2, -5);
    EXPECT_EQ(v.count(), 0);
    EXPECT_EQ(v.get(100), 0);
    EXPECT_EQ(v.get(-1), 0);
    // at() hands out a reference, so unlike get() it has to grow the vector up to that index.
    v.at(1) = 3;
    EXPECT_EQ(v.count(), 2);
}

TEST(LongVector, SixtyFourBitPairs)
{
    SLONGVECTOR v{1, 2};
    // The low word comes first: words 1 and 2 give 2 * 2^32 + 1.
    EXPECT_EQ(v.getint64(0), (int64_t(2) << 32) + 1);
    SLONGVECTOR w;
    w.setint64(0, 5);
    // The high word of 5 is 0 and is not stored, yet getint64() would read it as 0 all the same.
    // For -1 both words are needed.
    EXPECT_EQ(w.values(), (std::vector<int32_t>{5}));
    w.setint64(0, -1);
    EXPECT_EQ(w.getint64(0), -1);
}

TEST(LongVector, APairAtTheLargestIndexNamesNoWords)
{
    SLONGVECTOR v{1, 2};
    // The second word of the pair would be at INT32_MAX + 1, which an int cannot hold, so the call
    // must return before it computes that index.
    EXPECT_EQ(v.getint64(INT32_MAX), 0);
    v.setint64(INT32_MAX, -1);
    EXPECT_EQ(v.values(), (std::vector<int32_t>{1, 2}));
    // The last word a vector holds: its high half has no word to go to.
    v.setint64(32766, (int64_t(7) << 32) + 3);
    EXPECT_EQ(v.get(32766), 3);
    EXPECT_EQ(v.getint64(32766), 3);
    v.clear();
}

TEST(LongVector, WriteKeepsTrailingZerosThatAreThere)
{
    SLONGVECTOR v;
    // Trimming belongs to the setters. Zeros made by resize() count as elements and are written:
    // two bytes of count and two words of four.
    v.resize(2);
    SBUFFER b;
    v.write(b);
    EXPECT_EQ(bytesof(b), (BYTES{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Int64Vector, GetSetTrim)
{
    SINT64VECTOR v{1, 0, 7};
    v.set(5, 0);
    EXPECT_EQ(v.count(), 3);
    // Removing the 7 uncovers the 0 before it, which is trimmed along with it, so only the 1 is
    // left.
    v.set(2, 0);
    EXPECT_EQ(v.values(), (std::vector<int64_t>{1}));
    EXPECT_EQ(v.get(-1), 0);
    EXPECT_EQ(v.get(3), 0);
    v.set(2, int64_t(1) << 40);
    EXPECT_EQ(v.get(2), int64_t(1) << 40);
}

TEST(SrcValArray, SlotForTakesFirstNegativeKey)
{
    SSRCVALARRAY a;
    a.add({4, 10});
    a.add({-1, 20});
    // A negative key marks a free slot. Key 9 is not in the table and is offered slot 1; key 4
    // gets its own slot.
    EXPECT_EQ(a.slotfor(9), 1);
    EXPECT_EQ(a.slotfor(4), 0);
    SSRCVALARRAY b;
    b.add({4, 10});
    EXPECT_EQ(b.slotfor(9), 1);
    EXPECT_EQ(b.count(), 2);
    // The appended slot is still marked free: slotfor() only finds the place, and the key has to
    // be stored by whoever asked for it.
    EXPECT_EQ(b[1].key, -1);
    EXPECT_EQ(b.valueof(4), 10);
    EXPECT_EQ(b.valueof(-1), 0);
    EXPECT_EQ(b.valueof(5), 0);
}

// A table that holds as many entries as a count can say, none of them free, has no slot for
// a new key: no entry of another key is given up for it.
TEST(SrcValArray, FullTableHasNoSlotForANewKey)
{
    SSRCVALARRAY a;
    // Keys 0 to 0x7FFE fill all 0x7FFF entries, and each key equals its index. An existing key can
    // therefore still be found in the full table, while 0x7FFF cannot be added.
    for (int k = 0; k < 0x7FFF; k++) a.add({int16_t(k), 7});
    ASSERT_EQ(a.count(), 0x7FFF);
    EXPECT_EQ(a.slotfor(0x7FFF), -1);
    EXPECT_EQ(a.slotfor(0x7FFE), 0x7FFE);
    EXPECT_FALSE(a.setvalue(0x7FFF, 5));
    EXPECT_EQ(a.valueof(0x7FFF), 0);
    EXPECT_EQ(a[0x7FFE], (SSRCVAL{0x7FFE, 7}));
}

TEST(SrcValArray, EntryBytesHaveZeroReservedHalf)
{
    SSRCVALARRAY a;
    a.add({3, -2});
    SBUFFER b;
    a.write(b);
    // After the count come the key in two bytes, two bytes that are 0, and the value in four. The
    // -2 must not leak into the two bytes between.
    EXPECT_EQ(bytesof(b), (BYTES{1, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(SrcIndArray, CutPairs)
{
    SSRCINDARRAY a;
    a.add({2, 9});
    a.add({5, 1});
    a.add({-2, -1});
    // 5 is beyond the first limit of 3 and 9 beyond the second limit of 4. Each becomes -1 alone,
    // while the other half of its pair stays; the -2 is brought to -1 as well.
    a.cutpairs(3, -1, 4, -1, -1);
    EXPECT_EQ(a[0], (SSRCIND{2, -1}));
    EXPECT_EQ(a[1], (SSRCIND{-1, 1}));
    EXPECT_EQ(a[2], (SSRCIND{-1, -1}));
}

TEST(SrcIndArray, FindOrAddTakesOwnThenFreeThenNewSlot)
{
    SSRCINDARRAY a;
    a.add({4, 10});
    a.add({-1, 20});
    a.add({7, 30});
    // The free slot 1 comes before the entry with key 7, so the whole table must be searched for
    // the key before a free slot is taken. Otherwise a key could end up in it twice.
    EXPECT_EQ(a.findoradd(7), 2);
    EXPECT_EQ(a.findoradd(9), 1);
    SSRCINDARRAY b;
    b.add({4, 10});
    EXPECT_EQ(b.findoradd(9), 1);
    EXPECT_EQ(b.count(), 2);
    EXPECT_EQ(b[1], (SSRCIND{-1, -1}));
}

TEST(StrArray, WriteReadAndLengths)
{
    SSTRARRAY a;
    a.add("a");
    a.add("");
    SBUFFER b;
    a.write(b);
    EXPECT_EQ(bytesof(b), (BYTES{2, 0, 'a', 0, 0}));
    SSTRARRAY c;
    uint32_t cursor = 0;
    c.read(b, cursor);
    EXPECT_EQ(cursor, b.len());
    ASSERT_EQ(c.count(), 2);
    EXPECT_TRUE(c.getat(0) == "a");
    EXPECT_FALSE(c.getat(1).notempty());
    // getat() returns an empty string for a bad index, while get() returns null; callers of get()
    // have to check.
    EXPECT_FALSE(c.getat(-1).notempty());
    EXPECT_FALSE(c.getat(2).notempty());
    EXPECT_EQ(c.get(-1), nullptr);
    EXPECT_EQ(c.get(2), nullptr);

    SSTRARRAY m;
    m.add("x");
    m.add("あいう");
    // The length counts characters, not bytes: each of these three takes more than one byte.
    EXPECT_EQ(m.maxlength(), 3);
    EXPECT_EQ(SSTRARRAY().maxlength(), 0);
}

TEST(StrArray, ReadWithSmallerCountKeepsFirstElements)
{
    SSTRARRAY a;
    a.add("one");
    a.add("two");
    a.add("three");
    SVOID* first = a.get(0);
    SBUFFER b = bufferof({1, 0, 'z', 0});
    uint32_t cursor = 0;
    a.read(b, cursor);
    ASSERT_EQ(a.count(), 1);
    // The same object is still in place and only its text changed, so reading over an array reuses
    // its elements instead of building new ones.
    EXPECT_EQ(a.get(0), first);
    EXPECT_TRUE(a.getat(0) == "z");
}

TEST(StrArray, CopyAndAddCopyAreDeep)
{
    SSTRARRAY a;
    a.add("p");
    SSTRARRAY b(a);
    *b.at(0) = "q";
    EXPECT_TRUE(a.getat(0) == "p");
    SSTR s("r");
    b.addcopy(&s);
    // Copying from null adds no element: one copied by the constructor and one added here make
    // two.
    b.addcopy(nullptr);
    EXPECT_EQ(b.count(), 2);
    EXPECT_TRUE(b.getat(1) == "r");
    EXPECT_EQ(b.last(), b.get(1));
    EXPECT_EQ(SSTRARRAY().last(), nullptr);
}

TEST(FlatList, Helpers)
{
    std::vector<int32_t> l{1};
    growintlist(l, 3);
    EXPECT_EQ(l, (std::vector<int32_t>{1, 0, 0}));
    // The helper only grows; a size smaller than the present one leaves the list as it is.
    growintlist(l, 1);
    EXPECT_EQ(l.size(), 3u);
    std::vector<std::unique_ptr<int>> p;
    p.emplace_back(new int(4));
    p.emplace_back(nullptr);
    EXPECT_TRUE(ptrarrayhas(p, 0));
    // The index is valid but the pointer in it is null, and that counts as not having the element.
    EXPECT_FALSE(ptrarrayhas(p, 1));
    EXPECT_EQ(ptrarrayget(p, -1), nullptr);
    EXPECT_EQ(ptrarrayget(p, 2), nullptr);
    EXPECT_EQ(objarrayindex(l, 2), 2);
    EXPECT_EQ(objarrayindex(l, 3), -1);
}

// Every container reads a hostile count safely: a count with the sign bit set is empty and
// consumes only the count; a count beyond the buffer gives what the buffer holds, reports
// once and leaves the cursor at the end.
struct HOSTILECASE {
    const char* name;
    int entrysize;
    std::function<int(const SBUFFER&, uint32_t&)> readcount;
};

// GoogleTest finds this by name and uses it to print the parameter; otherwise it would show the
// raw bytes of the struct.
void PrintTo(const HOSTILECASE& c, std::ostream* os) { *os << c.name; }

class HostileCounts : public ::testing::TestWithParam<HOSTILECASE> {};

TEST_P(HostileCounts, NegativeCountReadsEmpty)
{
    REPORTCAPTURE capture;
    // The bytes 0x00 0x80 are 0x8000, the lowest 16-bit number, -32768. The eight bytes after it
    // would be enough for entries, so reading none is a decision and not a lack of data.
    SBUFFER b = bufferof({0x00, 0x80, 1, 2, 3, 4, 5, 6, 7, 8});
    uint32_t cursor = 0;
    EXPECT_EQ(GetParam().readcount(b, cursor), 0);
    EXPECT_EQ(cursor, 2u);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_P(HostileCounts, OversizedCountReadsWhatTheBufferHolds)
{
    REPORTCAPTURE capture;
    int size = GetParam().entrysize;
    BYTES v{0xFF, 0x7F};
    // The count claims 32767 entries. For a size of 8 the buffer has 2 + 16 + 1 = 19 bytes, so two
    // entries fit.
    v.resize(2 + size_t(size) * 2 + 1, 0);  // two whole entries and one stray byte
    SBUFFER b = bufferof(v);
    uint32_t cursor = 0;
    // Entries of variable size take at least one byte each, so the stray byte is one more.
    EXPECT_EQ(GetParam().readcount(b, cursor), size == 1 ? 3 : 2);
    EXPECT_EQ(cursor, b.len());
    EXPECT_EQ(capture.reports.size(), 1u);
}

template <class T>
HOSTILECASE hostile(const char* name, int size)
{
    return {name, size, [](const SBUFFER& b, uint32_t& c) {
                T t;
                t.read(b, c);
                return int(t.count());
            }};
}

// The last argument turns each name into part of the test's name, so the names must be unique and
// consist of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Containers, HostileCounts,
    ::testing::Values(hostile<SINDEXARRAY>("indexarray", 2), hostile<SINDEXCOMBI>("indexcombi", 2),
                      hostile<SLONGVECTOR>("longvector", 4), hostile<SINT64VECTOR>("int64vector", 8),
                      hostile<SSRCINDARRAY>("srcindarray", 4), hostile<SSRCVALARRAY>("srcvalarray", 8),
                      hostile<SSTRARRAY>("strarray", 1), hostile<SINDEXCOMBIARRAY>("indexcombiarray", 2),
                      hostile<SVALPAIRLIST>("valpairlist", 8)),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A list whose element is damaged ends there: the elements read so far stay, nothing more is
// allocated, and the damage, however deep, is reported once.
TEST(Containers, ADamagedElementEndsItsListWithOneReport)
{
    REPORTCAPTURE capture;
    // 100 sets claimed; the first claims 1000 ids, of which the 10 bytes that follow hold five.
    BYTES v{100, 0, 0xE8, 0x03};
    v.resize(v.size() + 10, 1);
    SBUFFER b = bufferof(v);
    SINDEXCOMBIARRAY sets;
    uint32_t cursor = 0;
    sets.read(b, cursor);
    ASSERT_EQ(sets.count(), 1);
    EXPECT_EQ(sets.at(0)->count(), 5);
    EXPECT_EQ(cursor, b.len());
    // Both the inner and the outer count are too large here, but the reader of the outer list must
    // not report again what the inner one has reported.
    ASSERT_EQ(capture.reports.size(), 1u);
    EXPECT_EQ(capture.reports[0].caption, "本体の不具合");
}
