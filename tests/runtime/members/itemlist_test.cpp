// The item dialog's lists on a small game converted by the converter: the filter of each kind,
// the cells with counts and equipped marks, and the commands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/members/itemlist.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/slclist.h"
#include "tests/support/membergame.h"

namespace {

class ItemList : public MEMBERGAME {
protected:
    void SetUp() override
    {
        MEMBERGAME::SetUp();
        recalc(*hero);
        bag.additem(HERB, 2);
        bag.additem(SWORD, 1);
        bag.additem(ROBE, 1);
        bag.additem(OLDKEY, 1);
    }
    void TearDown() override
    {
        itemlisttests = SITEMLISTTESTS();
        MEMBERGAME::TearDown();
    }
    // "id:text:flags" per cell.
    std::vector<std::string> cells(const SSLCLIST &list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); i++) {
            const SSLCCELL *c = list.at(i);
            out.push_back(std::to_string(c->id) + ":" + c->sub.getname().c_str() + ":" + std::to_string(c->flags));
        }
        return out;
    }
    SITEMBAG bag;
    static constexpr int16_t HERB = 0, OLDKEY = 4;
};

TEST_F(ItemList, EquipKindOffersWhatFitsTheSlot)
{
    EXPECT_FALSE(itemusable(4, 0, HERB, nullptr));
    EXPECT_TRUE(itemusable(4, 0, SWORD, &hero->jobs));
    EXPECT_FALSE(itemusable(4, 0, SWORD, &members.at(1)->jobs));
    EXPECT_FALSE(itemusable(4, 0, ROBE, nullptr));
    EXPECT_TRUE(itemusable(4, 0, -1, nullptr));
    SSLCLIST list;
    filllist(bag, list, hero, parties.at(0), 4, 0, 0, 100);
    // The sword (enabled), then "take off" (30) and "cancel" (31) as commands.
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(cells(list)[0], "2:1:7");
    EXPECT_EQ(list.at(1)->id, -30 - 2);
    EXPECT_EQ(list.at(2)->id, -31 - 2);
    // Any equipment goes with the switch, but an item without equipment part still does not.
    gamestate.flags.set(4, 0x10000);
    EXPECT_TRUE(itemusable(4, 0, ROBE, &hero->jobs));
    EXPECT_FALSE(itemusable(4, 0, HERB, nullptr));
}

TEST_F(ItemList, SellKindDisablesWhatTheMoneyCannotTake)
{
    parties.at(0)->partyc.set64(SPARTY_C::MONEY, SPARTY::MAXMONEY - 50);
    EXPECT_EQ(itemprice(SWORD, 50), 50);
    EXPECT_EQ(itemprice(HERB, 15), 2);
    EXPECT_EQ(itemprice(-1, 100), 0);
    SSLCLIST list;
    filllist(bag, list, hero, parties.at(0), 2, 0, -1, 100);
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(cells(list)[0], "0:2:7");   // herb: 10
    EXPECT_EQ(cells(list)[1], "2:1:5");   // sword: 100 is too much
    EXPECT_EQ(cells(list)[2], "3:1:5");   // robe: 60
    EXPECT_EQ(cells(list)[3], "4:1:7");   // old key: 0
    EXPECT_EQ(list.at(4)->id, -26 - 2);
    EXPECT_EQ(list.at(5)->id, -29 - 2);
    SSLCLIST without;
    filllist(bag, without, hero, parties.at(0), 2, 1, -1, 100);
    EXPECT_EQ(without.count(), 5);
}

TEST_F(ItemList, SaleListsTakeAPriceOfZeroAndRefuseANegativePrice)
{
    // Both selling lists (kinds 1 and 2) enable an item whose price is 0 or more.
    gamedb.items.at(HERB)->itemc.set64(SITEMINFO_C::PRICE, 0);
    gamedb.items.at(SWORD)->itemc.set64(SITEMINFO_C::PRICE, -1);
    gamedb.items.at(ROBE)->itemc.set64(SITEMINFO_C::PRICE, 1);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        SSLCLIST list;
        filllist(bag, list, hero, parties.at(0), kind, 0, -1, 100);
        std::vector<std::string> c = cells(list);
        ASSERT_GE(c.size(), 4u);
        EXPECT_EQ(c[0], "0:2:7");
        EXPECT_EQ(c[1], "2:1:5");
        EXPECT_EQ(c[2], "3:1:7");
    }
}

TEST_F(ItemList, DepositAndWithdrawAtTheirLimits)
{
    // Deposit (kind 9): a storable item while the shared bag holds fewer than 9999 of it.
    // Withdraw (kind 10): while the party's bag has room for one more.
    gamedb.items.at(HERB)->itemc.set8(SITEMINFO_C::STORABLE, 1);
    const int16_t limit = gamedb.items.at(HERB)->itemc.get16(SITEMINFO_C::STACKLIMIT);
    ASSERT_GE(limit, 2);
    const struct {
        int kind;
        int16_t shared, held;
        int flags;
    } rows[] = {
        {9, 0, 0, 7},    {9, 9998, 0, 7}, {9, 9999, 0, 5},
        {10, 0, int16_t(limit - 1), 7}, {10, 0, limit, 5},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " " << r.shared << " " << r.held);
        gamestate.items.setvalue(HERB, r.shared);
        parties.at(0)->bag.clear();
        parties.at(0)->bag.additem(HERB, r.held);
        SITEMBAG one{{HERB, 1}};
        SSLCLIST list;
        filllist(one, list, hero, parties.at(0), r.kind, 0, -1, 100);
        ASSERT_GE(list.count(), 1);
        EXPECT_EQ(list.at(0)->flags, r.flags);
    }
    // An item that may not be stored is never deposited.
    gamedb.items.at(HERB)->itemc.set8(SITEMINFO_C::STORABLE, 0);
    gamestate.items.setvalue(HERB, 0);
    SITEMBAG one{{HERB, 1}};
    SSLCLIST list;
    filllist(one, list, hero, parties.at(0), 9, 0, -1, 100);
    EXPECT_EQ(list.at(0)->flags, 5);
}

TEST_F(ItemList, EquipmentOfEveryMemberComesFirst)
{
    SITEMBAG small{{HERB, 1}, {-1, 0}};
    SSLCLIST list;
    filllist(small, list, nullptr, parties.at(0), 8, 0, -1, 100);
    // Hero: sword and robe; mage: robe; then the herb and the empty place.
    std::vector<std::string> c = cells(list);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0], "2:E:7");
    EXPECT_EQ(c[1], "3:E:7");
    EXPECT_EQ(c[2], "3:E:7");
    EXPECT_EQ(c[3], "0:1:7");
    EXPECT_EQ(list.at(4)->id, -1);
    EXPECT_EQ(list.at(4)->flags, 1);
}

TEST_F(ItemList, BattleUseTakesTheInstalledTest)
{
    SSLCLIST list;
    filllist(bag, list, hero, nullptr, 3, 0, -1, 100);
    // Equipment first (no use effect: left out), then the herb; the cancel command.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(cells(list)[0], "0:2:7");
    EXPECT_EQ(list.at(1)->id, -31 - 2);
    itemlisttests.canstartuse = [](CBCHARA &, int16_t) { return false; };
    SSLCLIST refused;
    filllist(bag, refused, hero, nullptr, 3, 0, -1, 100);
    EXPECT_EQ(cells(refused)[0], "0:2:5");
    // View only: every item shown, none chosen.
    SSLCLIST view;
    filllist(bag, view, hero, nullptr, 11, 0, -1, 100);
    EXPECT_EQ(cells(view)[0], "0:2:6");
    EXPECT_EQ(view.count(), 4);
}

// Use in battle (kind 3) passes an item with a use effect, a free place, and any item at all
// under option bit 0x400; item 0 is an item like any other. Every kind but 3 and 4 passes all.
TEST_F(ItemList, BattleUseFilterByEffectFreePlaceAndOption)
{
    ASSERT_NE(gamedb.items.at(HERB)->effect, nullptr);
    ASSERT_EQ(gamedb.items.at(SWORD)->effect, nullptr);
    const struct {
        int kind;
        int16_t item;
        bool effect0; // item 0 keeps its use effect
        int32_t option;
        bool usable;
    } rows[] = {
        {3, HERB, true, 0, true},      {3, HERB, false, 0, false},    {3, HERB, false, 0x400, true},
        {3, SWORD, true, 0, false},    {3, SWORD, true, 0x400, true}, {3, -1, true, 0, true},
        {3, 99, true, 0, false},       {3, 99, true, 0x400, true},    {3, HERB, false, ~0x400, false},
        {0, SWORD, true, 0, true},     {11, HERB, false, 0, true},
    };
    std::unique_ptr<SSKILLINFO0> &effect = gamedb.items.at(HERB)->effect;
    std::unique_ptr<SSKILLINFO0> kept;
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " " << r.item << " " << r.effect0 << " " << r.option);
        if (r.effect0 && !effect)
            effect = std::move(kept);
        else if (!r.effect0 && effect)
            kept = std::move(effect);
        gamestate.flags.set(4, r.option);
        EXPECT_EQ(itemusable(r.kind, 0, r.item, nullptr), r.usable);
    }
    if (!effect)
        effect = std::move(kept);
}

// Battle use without a battler enables no item: there is nobody to start the use.
TEST_F(ItemList, BattleUseWithoutABattlerEnablesNothing)
{
    SSLCLIST list;
    filllist(bag, list, nullptr, nullptr, 3, 0, -1, 100);
    ASSERT_GE(list.count(), 1);
    EXPECT_EQ(cells(list)[0], "0:2:5");
}

TEST_F(ItemList, FixedSlotTypeCannotBeChanged)
{
    SSTR text;
    EXPECT_TRUE(typechangeable(*hero, SLOTITEM, 0, &text));
    EXPECT_FALSE(typechangeable(*hero, SLOTITEM, -1, &text));
    EXPECT_TRUE(typechangeable(*hero, SLOTITEM, 9, &text));
    hero->current.eqtflags.setvalue(0, SLOTNOBLANK);
    EXPECT_FALSE(typechangeable(*hero, SLOTITEM, 0, &text));
    EXPECT_STREQ(text.c_str(), "text19");
    // The equipment list of a fixed slot offers no "take off" (30), only "cancel" (31); nor does a
    // list without a member.
    for (CBCHARA *holder : {static_cast<CBCHARA *>(hero), static_cast<CBCHARA *>(nullptr)}) {
        SSLCLIST list;
        filllist(bag, list, holder, parties.at(0), 4, 0, 0, 100);
        ASSERT_GE(list.count(), 1);
        EXPECT_EQ(list.at(list.count() - 1)->id, -31 - 2);
        for (int i = 0; i < list.count(); i++)
            EXPECT_NE(list.at(i)->id, -30 - 2) << (holder != nullptr);
    }
}

} // namespace

TEST_F(ItemList, CommandCellsOfEachKind)
{
    // The command cells after the items, as system message numbers, for each kind with its list
    // flags and event switches.
    struct CASE {
        int kind;
        int options;
        int32_t switches;
        std::vector<int> commands;
    } cases[] = {
        {0, 0, 0, {23, 24, 25}},       {1, 0, 0, {23, 24, 22, 29}},  {5, 0, 0, {23, 22, 25}},
        {2, 0, 0, {26, 29}},           {2, 1, 0, {29}},              {3, 0, 0, {31}},
        {3, 0, 0x400, {32}},           {9, 0, 0, {34, 29}},          {9, 1, 0x800, {28}},
        {10, 0, 0, {33, 29}},          {10, 0, 0x800, {33, 28}},     {1, 0, 0x800, {23, 24, 22, 28}},
        {4, 0, 0, {30, 31}},           {4, 0, 0x10000, {30, 32}},
        // Only the switch's own bit counts: every other bit set changes nothing.
        {3, 0, ~0x400, {31}},          {9, 1, ~0x800, {29}},         {4, 0, ~0x10000, {30, 31}},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " options " << c.options << " switches "
                                        << c.switches);
        gamestate.flags.set(4, c.switches);
        SSLCLIST list;
        filllist(bag, list, hero, parties.at(0), c.kind, c.options, 0, 100);
        std::vector<int> commands;
        for (int i = 0; i < list.count(); i++)
            if (list.at(i)->id <= -3)
                commands.push_back(-list.at(i)->id - 2);
        EXPECT_EQ(commands, c.commands);
    }
}

// Kind 7 lists the equipment of the party's formation first, kind 8 that of every member: a
// member out of the formation counts only for kind 8, and kind 7 without a party lists none.
TEST_F(ItemList, EquipmentOfTheFormationOrOfEveryMember)
{
    SFORMATION &f = parties.at(0)->formation;
    for (SFORMSLOT &s : f.items)
        if (s.member == 1)
            s.member = -1;
    SITEMBAG small{{HERB, 1}};
    const struct {
        int kind;
        const SPARTY *party;
        std::vector<std::string> cells;
    } rows[] = {
        {7, parties.at(0), {"2:E:7", "3:E:7", "0:1:7"}},
        {8, parties.at(0), {"2:E:7", "3:E:7", "3:E:7", "0:1:7"}},
        {7, nullptr, {"0:1:7"}},
    };
    for (const auto &r : rows) {
        SSLCLIST list;
        filllist(small, list, nullptr, r.party, r.kind, 0, -1, 100);
        EXPECT_EQ(cells(list), r.cells) << r.kind;
    }
}

// Item 0 worn in a slot is listed with its mark like any other item.
TEST_F(ItemList, ItemZeroWornIsListedWithItsMark)
{
    hero->equipment.items = {SSRCIND{0, SWORD}, SSRCIND{1, HERB}};
    SITEMBAG small{{HERB, 1}};
    SSLCLIST list;
    filllist(small, list, nullptr, parties.at(0), 8, 0, -1, 100);
    EXPECT_EQ(cells(list), (std::vector<std::string>{"2:E:7", "0:E:7", "3:E:7", "0:1:7"}));
}

// The price at a rate in percent: (price x rate + 99) / 100, the division truncating toward zero.
TEST_F(ItemList, PriceAtARateRoundsTheHundredthsUp)
{
    const struct {
        int64_t price;
        int32_t rate;
        int64_t at;
    } rows[] = {
        {100, 50, 50}, {100, 100, 100}, {101, 1, 2}, {1, 1, 1},     {199, 1, 2},
        {0, 100, 0},   {10, 0, 0},      {-1, 100, 0}, {-100, 100, -99}, {-1, 200, -1},
    };
    for (const auto &r : rows) {
        gamedb.items.at(HERB)->itemc.set64(SITEMINFO_C::PRICE, r.price);
        EXPECT_EQ(itemprice(HERB, r.rate), r.at) << r.price << " " << r.rate;
    }
}

// An empty place of the bag is an empty cell that may be chosen, except in the list that is only
// viewed (kind 11).
TEST_F(ItemList, AnEmptyPlaceIsChosenExceptInAViewedList)
{
    SITEMBAG small{{HERB, 1}, {-1, 0}};
    for (int kind : {0, 1, 8, 11}) {
        SSLCLIST list;
        filllist(small, list, hero, parties.at(0), kind, 0, -1, 100);
        int empty = -1;
        for (int i = 0; i < list.count(); i++)
            if (list.at(i)->id == -1)
                empty = i;
        ASSERT_GE(empty, 0) << kind;
        EXPECT_EQ(list.at(empty)->flags, kind == 11 ? 0 : 1) << kind;
        EXPECT_LT(list.at(empty)->icon, 0) << kind;  // an empty place draws no icon
    }
}
