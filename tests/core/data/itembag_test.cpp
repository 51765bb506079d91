#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/tables.h"

namespace {

using SLOTS = std::vector<SSRCSHORT>;

struct ITEMSPEC {
    const char* name;
    int16_t limit;
    int64_t price;
    std::vector<int16_t> slots;  // empty: no equipment part; {-1}: an empty slot list
};

// A game database whose item list holds the given items.
class ItemBag : public ::testing::Test {
protected:
    void SetUp() override
    {
        gamedb.clear();
        const ITEMSPEC specs[] = {
            {"b", 3, 100, {}},       // 0
            {"a", 99, 50, {2, 5}},   // 1
            {"c", 99, -1, {-1}},     // 2
            {"ab", 9999, 3000, {1}}, // 3
        };
        int i = 0;
        for (auto& s : specs) {
            SITEMINFO* info = gamedb.items.atgrow(i++);
            info->names.add(s.name);
            info->itemc.set16(SITEMINFO_C::STACKLIMIT, s.limit);
            info->itemc.set64(SITEMINFO_C::PRICE, s.price);
            if (!s.slots.empty()) {
                info->equip = std::make_unique<SITEMEQUIP>();
                for (int16_t slot : s.slots)
                    if (slot >= 0) info->equip->slots.add(slot);
            }
        }
    }
    void TearDown() override { gamedb.clear(); }
};

TEST_F(ItemBag, AdditionsStopAtTheStackLimit)
{
    SITEMBAG bag{{0, 2}};
    EXPECT_EQ(bag.room(0), 1);
    EXPECT_EQ(bag.additem(0, 5), 1);
    EXPECT_EQ(bag.slots(), (SLOTS{{0, 3}}));
    EXPECT_EQ(bag.addone(0), 0);
    EXPECT_EQ(bag.additem(1, 0), 0);
    EXPECT_EQ(bag.additem(7, 1), 0);  // no such item
    EXPECT_EQ(bag.additem(-1, 1), 0);
    EXPECT_EQ(bag.room(7), 0);
    EXPECT_EQ(bag.room(-2), 0);
    EXPECT_EQ(bag.slots(), (SLOTS{{0, 3}}));
}

TEST_F(ItemBag, RemovalsStopAtZeroAndCompact)
{
    SITEMBAG bag{{1, 4}, {0, 1}};
    EXPECT_EQ(bag.removeitem(1, 10, true), 4);
    EXPECT_EQ(bag.slots(), (SLOTS{{0, 1}}));
    EXPECT_EQ(bag.removeone(-1, true), 0);
    EXPECT_EQ(bag.removeone(3, true), 0);
    EXPECT_EQ(bag.removeone(0, false), 1);
    EXPECT_EQ(bag.slots(), (SLOTS{{-1, 0}}));

    SITEMBAG held{{1, 5}, {3, 2}};
    held.removebag(SITEMBAG{{3, 7}, {1, 1}});
    EXPECT_EQ(held.slots(), (SLOTS{{1, 4}}));
}

TEST_F(ItemBag, AddBagNormalisesFirstAndTimesCaps)
{
    SITEMBAG bag{{1, 5}, {1, 6}, {9, 2}};
    bag.addbag(SITEMBAG{{0, 5}, {1, 1}});
    EXPECT_EQ(bag.slots(), (SLOTS{{1, 12}, {0, 3}}));

    SITEMBAG three = SITEMBAG{{0, 2}, {1, 40}, {3, 9000}}.times(3);
    EXPECT_EQ(three.slots(), (SLOTS{{0, 3}, {1, 99}, {3, 9999}}));
}

// 10000, the tables' infinity, is no count of items: adding, removing and multiplying by it
// keep every count within 0 and the stack limit, and the result is the real change.
TEST_F(ItemBag, InfiniteCountsStayWithinTheCaps)
{
    enum { ADD, REMOVE };
    const struct {
        int op;
        int16_t item, n;
        int16_t result, count; // of item afterwards
    } cases[] = {
        {ADD, 1, 9999, 95, 99},      {ADD, 1, 10000, 95, 99},     {ADD, 3, 10000, 999, 9999},
        {ADD, 1, -9999, -4, 0},      {ADD, 1, -10000, -4, 0},     {REMOVE, 1, 9999, 4, 0},
        {REMOVE, 1, 10000, 4, 0},    {REMOVE, 3, 10000, 9000, 0}, {REMOVE, 3, 9999, 9000, 0},
    };
    for (auto& c : cases) {
        SITEMBAG bag{{1, 4}, {3, 9000}};
        int16_t r = c.op == ADD ? bag.additem(c.item, c.n) : bag.removeitem(c.item, c.n, true);
        EXPECT_EQ(r, c.result) << c.op << " " << c.item << " " << c.n;
        EXPECT_EQ(bag.get(c.item), c.count) << c.op << " " << c.item << " " << c.n;
    }
    const struct {
        int32_t n;
        SLOTS expected;
    } products[] = {
        {9999, {{3, 9999}, {1, 99}}}, {10000, {{3, 9999}, {1, 99}}}, {-9999, {}}, {-10000, {}},
    };
    for (auto& p : products) {
        SITEMBAG bag{{3, 1}, {1, 1}};
        SITEMBAG out = bag.times(p.n);
        out.compact();
        EXPECT_EQ(out.slots(), p.expected) << p.n;
    }
}

TEST_F(ItemBag, FitCount)
{
    SITEMBAG bag{{1, 7}, {3, 7}};
    EXPECT_EQ(bag.fitcount(SSRCSHORTARRAY{{1, 2}, {3, 3}}), 2);
    EXPECT_EQ(bag.fitcount(SSRCSHORTARRAY{{1, 2}, {0, 1}}), 0);
    EXPECT_EQ(bag.fitcount(SSRCSHORTARRAY{{-1, 2}, {1, 0}}), 9999);
    EXPECT_EQ(bag.fitcount(SSRCSHORTARRAY{}), 9999);
}

TEST_F(ItemBag, NormalizeMergesCapsAndFrees)
{
    SITEMBAG merged{{1, 5}, {1, 6}};
    merged.normalize();
    EXPECT_EQ(merged.slots(), (SLOTS{{1, 11}}));

    SITEMBAG empty{{1, 0}, {3, -3}, {12, 4}};
    empty.normalize();
    EXPECT_EQ(empty.count(), 0);

    SITEMBAG capped{{0, 8}, {-1, 0}, {3, 10000}};
    capped.normalize();
    EXPECT_EQ(capped.slots(), (SLOTS{{0, 3}, {3, 9999}}));
}

// A bag whose 32767 slots all hold pairs (here of an id the item list no longer has) has no
// slot for another item: adding one adds nothing and says so.
TEST_F(ItemBag, AFullBagAddsNothingAndSaysSo)
{
    SBUFFER stored;
    stored.adddata(0x7FFF, 2);
    for (int i = 0; i < 0x7FFF; i++) {
        stored.adddata(9, 2);  // item 9: beyond the list of four
        stored.adddata(1, 2);
    }
    SITEMBAG bag;
    uint32_t cursor = 0;
    bag.read(stored, cursor);
    ASSERT_EQ(bag.count(), 0x7FFF);
    EXPECT_EQ(bag.SSRCSHORTARRAY::addpair(SSRCSHORT{1, 5}, 99, 0, false), 0);
    EXPECT_EQ(bag.additem(1, 5), 0);
    EXPECT_EQ(bag.addone(0), 0);
    EXPECT_EQ(bag.get(1), 0);
    EXPECT_EQ(bag.get(0), 0);
}

TEST_F(ItemBag, SwapItems)
{
    SITEMBAG bag{{0, 1}, {1, 2}};
    bag.swapitems(0, 2);
    EXPECT_EQ(bag.slots(), (SLOTS{{0, 1}, {1, 2}}));
    bag.swapitems(1, 0);
    EXPECT_EQ(bag.slots(), (SLOTS{{1, 2}, {0, 1}}));
}

struct SORTCASE {
    int8_t kind;
    SLOTS expected;
};

TEST_F(ItemBag, SortOrders)
{
    // Names b a c ab; prices 100 50 -1 3000 (the -1 is the largest as unsigned); equipment keys
    // -2, 5, -1, 1.
    const SORTCASE cases[] = {
        {0, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}}, {1, {{3, 1}, {2, 1}, {1, 1}, {0, 1}}},
        {2, {{1, 1}, {3, 1}, {0, 1}, {2, 1}}}, {3, {{2, 1}, {0, 1}, {3, 1}, {1, 1}}},
        {4, {{1, 1}, {0, 1}, {3, 1}, {2, 1}}}, {5, {{2, 1}, {3, 1}, {0, 1}, {1, 1}}},
        {6, {{0, 1}, {2, 1}, {3, 1}, {1, 1}}}, {7, {{1, 1}, {3, 1}, {2, 1}, {0, 1}}},
    };
    for (auto& c : cases) {
        SITEMBAG bag{{2, 1}, {0, 1}, {-1, 0}, {3, 1}, {1, 1}};
        bag.normalize();
        bag.sort(c.kind);
        EXPECT_EQ(bag.slots(), c.expected) << int(c.kind);
    }
}

// Names are ordered by Shift-JIS character codes: a one-byte katakana (A1 to DF) comes before
// any two-byte character, though its byte is larger than their lead bytes.
TEST_F(ItemBag, SortByNameComparesShiftJisCharacters)
{
    const char* names[] = {"ア", "ｱ", "あ", "A", "ｱA", "亜"}; // 8341, B1, 82A0, 41, B1 41, 889F
    for (int i = 0; i < 6; i++) {
        SITEMINFO* info = gamedb.items.atgrow(i);
        info->names = SSTRARRAY();
        info->names.add(names[i]);
    }
    SITEMBAG bag{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    bag.sort(2);
    EXPECT_EQ(bag.slots(), (SLOTS{{3, 1}, {1, 1}, {4, 1}, {2, 1}, {0, 1}, {5, 1}}));
    bag.sort(3);
    EXPECT_EQ(bag.slots(), (SLOTS{{5, 1}, {0, 1}, {2, 1}, {4, 1}, {1, 1}, {3, 1}}));
}

TEST_F(ItemBag, RecordingItsItemsRecordsWhatTheirUsesName)
{
    // Data types 7, 10 and 11 (items, conditions, elements) keep dictionary sets.
    for (int type = 0; type <= 11; type++)
        gamedb.datatypes.atgrow(type)->dictslot = int16_t(type);
    gamestate.reset();
    SITEMINFO& used = *gamedb.items.at(1);
    used.effect = std::make_unique<SSKILLINFO0>();
    used.effect->condchanges.set(4, -100);
    used.effect->elements.set(2, 50);
    used.effect->elements.set(3, 0);  // a zero entry names nothing
    SITEMBAG bag{{1, 1}, {0, 2}, {40, 1}};
    bag.addzuk();
    EXPECT_TRUE(gamestate.inzuk(7, 1));
    EXPECT_TRUE(gamestate.inzuk(7, 0));
    EXPECT_TRUE(gamestate.inzuk(7, 40)) << "an id beyond the list is recorded alone";
    EXPECT_TRUE(gamestate.inzuk(10, 4));
    EXPECT_TRUE(gamestate.inzuk(11, 2));
    EXPECT_FALSE(gamestate.inzuk(11, 3));
    gamestate.reset();
}

}  // namespace
