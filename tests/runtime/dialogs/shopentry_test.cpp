// Prices of items and shop entries, and buying with money and materials.
#include "runtime/dialogs/shopentry.h"

#include "shopfixture.h"

namespace {

class SHOPENTRY : public SHOPTEST {
protected:
    void SetUp() override
    {
        SHOPTEST::SetUp();
        loadshop(shop, 1);
    }
    const SSHOPENTRY &entry(int i) { return shop.entries.at(size_t(i)); }
    SSHOPLIST shop;
};

TEST_F(SHOPENTRY, ItemPrices)
{
    struct CASE {
        int16_t item;
        int64_t rate, price;
    } cases[] = {
        {ITEM_GEM, 100, 120}, {ITEM_GEM, 50, 60}, {ITEM_GEM, 33, 40}, {ITEM_GEM, 0, 0},
        {ITEM_ORE, 150, 152}, {ITEM_ORE, 1, 2},   {ITEM_CURSE, 100, 0}, {ITEM_CURSE, 1000, -9},
        {-1, 100, 0},         {999, 100, 0},         {ITEM_HERB, 100, 10}, {ITEM_HERB, 150, 15},
    };
    for (const CASE &c : cases)
        EXPECT_EQ(itemprice(c.item, c.rate), c.price) << c.item << " at " << c.rate;
    EXPECT_EQ(itemprice(ITEM_GEM, INT32_MAX), (120LL * INT32_MAX + 99) / 100);
}

TEST_F(SHOPENTRY, EntryPricesTakeRateAndAddend)
{
    ASSERT_EQ(shop.count(), 5);
    EXPECT_EQ(shop.text, SSTR("宝石店"));
    EXPECT_EQ(shopprice(entry(0)), 120);
    EXPECT_EQ(shopprice(entry(1)), 157); // (150 x 101 + 99) / 100 + 5
    EXPECT_EQ(shopprice(entry(3)), -10);
    SSHOPENTRY none;
    none.entryc.set16(SSHOPENTRY_C::ITEM, -1);
    none.entryc.set64(SSHOPENTRY_C::PRICE, 77);
    EXPECT_EQ(shopprice(none), 77);
    // A fresh entry: no rate, so the addend alone.
    SSHOPENTRY fresh;
    EXPECT_EQ(fresh.entryc.get16(SSHOPENTRY_C::SOUND), -1);
    EXPECT_EQ(fresh.entryc.get8(SSHOPENTRY_C::DSPUNKNOWN), 1);
    EXPECT_EQ(shopprice(fresh), 0);
}

TEST_F(SHOPENTRY, LoadAndResize)
{
    SSHOPLIST s;
    loadshop(s, -1);
    EXPECT_EQ(s.count(), 0);
    loadshop(s, 0);
    EXPECT_EQ(s.count(), 3);
    resizeshop(s, 1);
    EXPECT_EQ(s.count(), 1);
    resizeshop(s, 2);
    ASSERT_EQ(s.count(), 2);
    EXPECT_EQ(s.entries[1].entryc.get16(SSHOPENTRY_C::SOUND), -1);
    resizeshop(s, -1); // fewer than none: none
    EXPECT_EQ(s.count(), 0);
}

TEST_F(SHOPENTRY, CanBuyChecksMoneyMaterialsAndRoom)
{
    setmoney(240);
    EXPECT_TRUE(canbuy(entry(0), nullptr, 2, party()));
    EXPECT_FALSE(canbuy(entry(0), nullptr, 3, party()));
    // None costs nothing and needs nothing; fewer than none is no purchase.
    EXPECT_TRUE(canbuy(entry(0), nullptr, 0, party()));
    EXPECT_TRUE(canbuy(entry(2), nullptr, 0, party()));
    EXPECT_FALSE(canbuy(entry(0), nullptr, -1, party()));
    EXPECT_FALSE(canbuy(entry(2), nullptr, 1, party())); // two herbs needed
    party().bag.additem(ITEM_HERB, 3);
    EXPECT_TRUE(canbuy(entry(2), nullptr, 1, party()));
    EXPECT_FALSE(canbuy(entry(2), nullptr, 2, party())); // four herbs for two
    party().bag.additem(ITEM_HERB, 1);
    EXPECT_TRUE(canbuy(entry(2), nullptr, 2, party())); // exactly the four herbs for two
    // Room for five pearls: five are bought, six are not.
    EXPECT_TRUE(canbuy(entry(4), nullptr, 5, party()));
    EXPECT_FALSE(canbuy(entry(4), nullptr, 6, party()));
    party().bag.additem(ITEM_PEARL, 5);
    EXPECT_FALSE(canbuy(entry(4), nullptr, 1, party())); // no room
    // A negative price is never bought: it would pay the player.
    EXPECT_FALSE(canbuy(entry(3), nullptr, 1, party()));
}

TEST_F(SHOPENTRY, RefusalsAreShownOverTheDialog)
{
    auto *owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
    setmoney(0);
    EXPECT_FALSE(canbuy(entry(0), owner, 1, party()));
    ASSERT_NE(owner->child.get(), nullptr);
    owner->deletechildren();
    setmoney(1000);
    EXPECT_FALSE(canbuy(entry(2), owner, 1, party()));
    EXPECT_NE(owner->child.get(), nullptr);
}

// Each refusal says why over the dialog, money before materials before room: system text 12
// with the item, 36 with the item and the material that is short, 20 with the item.
TEST_F(SHOPENTRY, EachRefusalHasItsOwnText)
{
    gamedb.systexts[12] = "money:%[mn]";
    gamedb.systexts[20] = "room:%[mn]";
    gamedb.systexts[36] = "material:%[mn]/%[sn]";
    auto *owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
    const std::string gem = gamedb.items.at(ITEM_GEM)->getname().c_str();
    const std::string herb = gamedb.items.at(ITEM_HERB)->getname().c_str();
    const std::string pearl = gamedb.items.at(ITEM_PEARL)->getname().c_str();
    setmoney(239); // short of money and of herbs: the money is told
    EXPECT_FALSE(canbuy(entry(2), owner, 2, party()));
    EXPECT_EQ(childmessage(*owner), "money:" + gem);
    setmoney(1000);
    EXPECT_FALSE(canbuy(entry(2), owner, 1, party()));
    EXPECT_EQ(childmessage(*owner), "material:" + gem + "/" + herb);
    party().bag.additem(ITEM_PEARL, 5); // a full stack, and money for more
    EXPECT_FALSE(canbuy(entry(4), owner, 1, party()));
    EXPECT_EQ(childmessage(*owner), "room:" + pearl);
    EXPECT_TRUE(canbuy(entry(0), owner, 1, party()));
    EXPECT_EQ(childmessage(*owner), "");
}

TEST_F(SHOPENTRY, BuyTakesMoneyAndMaterials)
{
    party().bag.additem(ITEM_HERB, 5);
    EXPECT_EQ(buy(entry(2), 2, party()), 2);
    EXPECT_EQ(money(), 1000 - 240);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 2);
    EXPECT_EQ(party().bag.get(ITEM_HERB), 1);
    EXPECT_TRUE(gamestate.inzuk(7, ITEM_GEM));
    EXPECT_EQ(buy(entry(2), 1, party()), 0); // one herb is short
    EXPECT_EQ(buy(entry(3), 1, party()), 0); // negative price
    EXPECT_EQ(money(), 760);
    EXPECT_EQ(buy(entry(1), 9, party()), 0); // 9 x 157 is more than the money
    EXPECT_EQ(buy(entry(1), 4, party()), 4);
    EXPECT_EQ(money(), 760 - 4 * 157);
    // Exactly all the money buys, one unit more does not.
    setmoney(240);
    EXPECT_EQ(buy(entry(0), 2, party()), 2);
    EXPECT_EQ(money(), 0);
    setmoney(239);
    EXPECT_EQ(buy(entry(0), 2, party()), 0);
    EXPECT_EQ(money(), 239);
    // Exactly the herbs needed, and exactly the room there is.
    setmoney(1000);
    party().bag.additem(ITEM_HERB, 3); // four with the one left
    EXPECT_EQ(buy(entry(2), 2, party()), 2);
    EXPECT_EQ(party().bag.get(ITEM_HERB), 0);
    EXPECT_EQ(buy(entry(4), 6, party()), 0);
    EXPECT_EQ(buy(entry(4), 5, party()), 5);
    EXPECT_EQ(party().bag.get(ITEM_PEARL), 5);
}

TEST_F(SHOPENTRY, MaxBuyIsTheSmallestLimit)
{
    setmoney(1000);
    EXPECT_EQ(maxbuy(entry(0), party()), 8);  // by money
    EXPECT_EQ(maxbuy(entry(4), party()), 5);  // by room
    EXPECT_EQ(maxbuy(entry(2), party()), 0);  // no herbs
    party().bag.additem(ITEM_HERB, 7);
    EXPECT_EQ(maxbuy(entry(2), party()), 3);  // three times two herbs
    setmoney(SPARTY::MAXMONEY);
    EXPECT_EQ(maxbuy(entry(3), party()), 0);  // negative price: nothing fits
    // What costs nothing is bought as often as the money counts, as if it cost 1.
    SSHOPENTRY free = entry(0);
    free.entryc.set16(SSHOPENTRY_C::RATE, 0);
    ASSERT_EQ(shopprice(free), 0);
    setmoney(5);
    EXPECT_EQ(maxbuy(free, party()), 5);
}

// Item 0 is an item like any other: its entry is priced from the item (the herb costs 10) and
// buys herbs; a negative item id, any one, is no item and costs the addend alone.
TEST_F(SHOPENTRY, AnEntryForItemZeroAndEntriesWithoutAnItem)
{
    SSHOPENTRY herb;
    herb.entryc.set16(SSHOPENTRY_C::ITEM, ITEM_HERB);
    herb.entryc.set16(SSHOPENTRY_C::RATE, 150);
    herb.entryc.set64(SSHOPENTRY_C::PRICE, 3);
    EXPECT_EQ(shopitem(herb), 0);
    EXPECT_EQ(shopprice(herb), (150 * 10 + 99) / 100 + 3);
    setmoney(100);
    EXPECT_EQ(maxbuy(herb, party()), 100 / 18);
    EXPECT_TRUE(canbuy(herb, nullptr, 5, party()));
    EXPECT_FALSE(canbuy(herb, nullptr, 6, party()));
    EXPECT_EQ(buy(herb, 2, party()), 2);
    EXPECT_EQ(party().bag.get(ITEM_HERB), 2);
    EXPECT_EQ(money(), 100 - 2 * 18);
    EXPECT_TRUE(gamestate.inzuk(7, ITEM_HERB));
    for (int16_t id : {-1, -2, -300}) {
        SSHOPENTRY none = herb;
        none.entryc.set16(SSHOPENTRY_C::ITEM, id);
        EXPECT_EQ(shopitem(none), -1) << id;
        EXPECT_EQ(shopprice(none), 3) << id;
        EXPECT_EQ(buy(none, 1, party()), 0) << id;
    }
    EXPECT_EQ(money(), 100 - 2 * 18);
}

// What costs nothing is bought without any money: the entry is offered for one and for several,
// and buying them takes no money and adds the items.
TEST_F(SHOPENTRY, WhatCostsNothingIsBoughtWithoutMoney)
{
    SSHOPENTRY free = entry(0);
    free.entryc.set16(SSHOPENTRY_C::RATE, 0);
    ASSERT_EQ(shopprice(free), 0);
    setmoney(0);
    const int16_t before = party().bag.get(ITEM_GEM);
    EXPECT_TRUE(canbuy(free, nullptr, 1, party()));
    EXPECT_TRUE(canbuy(free, nullptr, 3, party()));
    EXPECT_EQ(buy(free, 1, party()), 1);
    EXPECT_EQ(buy(free, 3, party()), 3);
    EXPECT_EQ(party().bag.get(ITEM_GEM), before + 4);
    EXPECT_EQ(money(), 0);
}

// A material needed once counts as any other: without it the entry is refused with system text
// 36, and with it the purchase takes it.
TEST_F(SHOPENTRY, AMaterialNeededOnceIsNeeded)
{
    gamedb.systexts[36] = "material:%[mn]/%[sn]";
    auto *owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
    SSHOPENTRY once = entry(0);
    once.materials.set(ITEM_HERB, 1);
    const std::string gem = gamedb.items.at(ITEM_GEM)->getname().c_str();
    const std::string herb = gamedb.items.at(ITEM_HERB)->getname().c_str();
    ASSERT_EQ(party().bag.get(ITEM_HERB), 0);
    EXPECT_FALSE(canbuy(once, owner, 1, party()));
    EXPECT_EQ(childmessage(*owner), "material:" + gem + "/" + herb);
    EXPECT_EQ(buy(once, 1, party()), 0);
    EXPECT_EQ(money(), 1000);
    party().bag.additem(ITEM_HERB, 1);
    EXPECT_TRUE(canbuy(once, nullptr, 1, party()));
    EXPECT_FALSE(canbuy(once, nullptr, 2, party()));
    EXPECT_EQ(buy(once, 2, party()), 0);
    EXPECT_EQ(buy(once, 1, party()), 1);
    EXPECT_EQ(party().bag.get(ITEM_HERB), 0);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 1);
    EXPECT_EQ(money(), 1000 - 120);
}

} // namespace
