// The number entry dialog: digits, limits, and the transactions it carries out itself.
#include "runtime/dialogs/numinput.h"

#include "runtime/dialogs/shopentry.h"
#include "runtime/text/msgtemplate.h"
#include "shopfixture.h"

namespace {

class NUMINPUT : public SHOPTEST {
protected:
    void SetUp() override
    {
        SHOPTEST::SetUp();
        owner = adopt(root, new CSLCDLGBASE(&root, nullptr, nullptr, 8, 4, 0), 9);
        loadshop(shop, 1);
    }
    CINPNUMDLG *open(int digits, int64_t price, const SSHOPENTRY *entry, int64_t max, int64_t start, uint8_t kind,
                     int16_t item, uint8_t cancelable = 1)
    {
        auto *d = new CINPNUMDLG(owner, "How many?", digits, 64, 64, price, entry, 0, max, start, kind, item,
                                 cancelable);
        return adopt(*owner, d, 13);
    }
    CSLCDLGBASE *owner = nullptr;
    SSHOPLIST shop;
};

TEST_F(NUMINPUT, DigitsWrapWithoutCarry)
{
    CINPNUMDLG *d = open(3, 0, nullptr, -1, 5, 0, NUMINPUT_PLAIN);
    EXPECT_EQ(d->columns, 3);
    EXPECT_EQ(d->column, 2);
    tickwith(KEY_LEFT);
    EXPECT_EQ(d->column, 1);
    tickwith(KEY_DOWN);
    EXPECT_EQ(d->value, 95);
    tickwith(KEY_UP);
    EXPECT_EQ(d->value, 5);
    tickwith(KEY_RIGHT);
    tickwith(KEY_DOWN);
    EXPECT_EQ(d->value, 4);
    for (int i = 0; i < 6; i++)
        tickwith(KEY_UP);
    EXPECT_EQ(d->value, 0); // 9 wraps to 0
    EXPECT_EQ(sounds().back(), SOUND_CURSOR);
}

// Every digit key plays the cursor sound once, whether the digit changes, wraps or is held back
// by a limit.
TEST_F(NUMINPUT, EachDigitKeyPlaysTheCursorSoundOnce)
{
    const struct {
        int key;
        int64_t max, start, after;
    } rows[] = {
        {KEY_UP, -1, 5, 6},   {KEY_UP, -1, 9, 0},   {KEY_UP, 5, 5, 5},
        {KEY_DOWN, -1, 5, 4}, {KEY_DOWN, -1, 0, 9}, {KEY_DOWN, 5, 0, 5},
        {KEY_EXTRA2, -1, 5, 0}, {KEY_EXTRA3, -1, 5, 9},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "key " << r.key << ", maximum " << r.max << ", from " << r.start);
        owner->deletechildren();
        CINPNUMDLG *d = open(1, 0, nullptr, r.max, r.start, 0, NUMINPUT_PLAIN);
        soundqueue.clear();
        tickwith(r.key);
        EXPECT_EQ(d->value, r.after);
        EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    }
}

TEST_F(NUMINPUT, DigitCountsAreHeldWithinOneAndEighteen)
{
    CINPNUMDLG *d = open(0, 0, nullptr, -1, 0, 0, NUMINPUT_PLAIN);
    EXPECT_EQ(d->columns, 1);
    d = open(40, 0, nullptr, -1, 0, 0, NUMINPUT_PLAIN);
    EXPECT_EQ(d->columns, CINPNUMDLG::MAXDIGITS);
    d->extra3();
    EXPECT_EQ(d->value, 999999999999999999LL);
}

TEST_F(NUMINPUT, AllNinesAreClampedToTheMaximum)
{
    CINPNUMDLG *d = open(4, 0, nullptr, 250, 0, 0, NUMINPUT_PLAIN);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->value, 250);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
    soundqueue.clear();
    tickwith(KEY_EXTRA2);
    EXPECT_EQ(d->value, 0);
    EXPECT_EQ(sounds(), std::vector<int16_t>{SOUND_CURSOR});
}

TEST_F(NUMINPUT, PlainNumberGoesToFlagWordsOneAndTwo)
{
    CINPNUMDLG *d = open(5, 0, nullptr, -1, 0, 0, NUMINPUT_PLAIN);
    d->value = 12345;
    tickwith(KEY_DECIDE);
    EXPECT_EQ(gamestate.flags.getint64(1), 12345);
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    EXPECT_EQ(owner->childresult, 0);
}

// The plain number fills event flag words 1 (low) and 2 (high), however short the flag table
// was; the words around them keep their values.
TEST_F(NUMINPUT, ThePlainNumberFillsFlagWordsOneAndTwo)
{
    constexpr int64_t BIG = (int64_t(3) << 32) + 7;
    const struct {
        int size;
        int64_t value;
        int32_t low, high;
    } rows[] = {{0, 12345, 12345, 0}, {1, BIG, 7, 3}, {2, BIG, 7, 3}, {4, BIG, 7, 3}, {4, 0, 0, 0}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.size << " words, " << r.value);
        gamestate.flags.clear();
        for (int i = 0; i < r.size; i++)
            gamestate.flags.set(i, 100 + i);
        owner->deletechildren();
        CINPNUMDLG *d = open(11, 0, nullptr, -1, 0, 0, NUMINPUT_PLAIN);
        d->value = r.value;
        tickwith(KEY_DECIDE);
        EXPECT_EQ(gamestate.flags.get(1), r.low);
        EXPECT_EQ(gamestate.flags.get(2), r.high);
        EXPECT_EQ(gamestate.flags.getint64(1), r.value);
        if (r.size > 0) {
            EXPECT_EQ(gamestate.flags.get(0), 100);
        }
        if (r.size > 3) {
            EXPECT_EQ(gamestate.flags.get(3), 103);
        }
        EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    }
}

TEST_F(NUMINPUT, CancelClosesOnlyWhenAllowed)
{
    open(2, 0, nullptr, -1, 0, 0, NUMINPUT_PLAIN, 0);
    tickwith(KEY_CANCEL);
    EXPECT_EQ(sounds().back(), SOUND_BUZZER);
    ASSERT_NE(owner->child.get(), nullptr);
    static_cast<CINPNUMDLG *>(owner->child.get())->cancelallowed = 1;
    tickwith(KEY_CANCEL);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    tick();
    EXPECT_EQ(owner->child.get(), nullptr);
    EXPECT_EQ(owner->childresult, -1);
}

TEST_F(NUMINPUT, BuyingIsCutToWhatCanBeBought)
{
    const SSHOPENTRY &gem = shop.entries[0];
    CINPNUMDLG *d = open(4, shopprice(gem), &gem, -1, 0, NUMINPUT_BUY, ITEM_GEM);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->value, 8); // 1000 / 120
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 8);
    EXPECT_EQ(money(), 40);
    EXPECT_EQ(d->value, 0);
    EXPECT_NE(owner->child.get(), nullptr); // stays open for the next purchase
    tickwith(KEY_UP);
    EXPECT_EQ(d->value, 0); // nothing more is affordable
}

// A purchase too large for the money, the bag's room or the materials becomes the entry's
// purchasable maximum in both clamp modes: on opening as for all nines; one that fits stands.
TEST_F(NUMINPUT, PurchasesAreCutToTheMostThatCanBeBoughtInBothModes)
{
    party().bag.additem(ITEM_HERB, 4); // materials for two of entry 2
    const struct {
        int entry;
        int64_t start, opened, nines;
    } rows[] = {
        {0, 7, 7, 8}, {0, 8, 8, 8}, {0, 9, 8, 8},   // 1000 / 120
        {4, 4, 4, 5}, {4, 5, 5, 5}, {4, 6, 5, 5},   // room for five pearls
        {2, 1, 1, 2}, {2, 2, 2, 2}, {2, 3, 2, 2},   // herbs for two
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "entry " << r.entry << ", start " << r.start);
        const SSHOPENTRY &e = shop.entries[size_t(r.entry)];
        owner->deletechildren();
        CINPNUMDLG *d = open(4, shopprice(e), &e, -1, r.start, NUMINPUT_BUY, shopitem(e));
        EXPECT_EQ(d->value, r.opened);
        tickwith(KEY_EXTRA3);
        EXPECT_EQ(d->value, r.nines);
    }
}

// A material needed once limits the purchase as any other: with two herbs, a gem asking one herb
// a piece is cut to two however many are entered.
TEST_F(NUMINPUT, AMaterialNeededOnceLimitsThePurchaseToo)
{
    party().bag.additem(ITEM_HERB, 2);
    SSHOPENTRY once = shop.entries[0];
    once.materials.set(ITEM_HERB, 1);
    const struct {
        int64_t start, opened;
    } rows[] = {{1, 1}, {2, 2}, {3, 2}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.start);
        owner->deletechildren();
        CINPNUMDLG *d = open(4, shopprice(once), &once, -1, r.start, NUMINPUT_BUY, ITEM_GEM);
        EXPECT_EQ(d->value, r.opened);
        tickwith(KEY_EXTRA3);
        EXPECT_EQ(d->value, 2);
    }
}

// More than a full stack entered: the purchase is one of 9999, and the value starts again at 0.
TEST_F(NUMINPUT, BuyingMoreThanAFullStackBuysOne)
{
    gamedb.items.at(ITEM_GEM)->itemc.set16(SITEMINFO_C::STACKLIMIT, 9999);
    setmoney(2000000);
    const SSHOPENTRY &gem = shop.entries[0];
    CINPNUMDLG *d = open(5, shopprice(gem), &gem, -1, 12000, NUMINPUT_BUY, ITEM_GEM);
    ASSERT_EQ(d->value, 12000); // a full stack fits: the entered value is kept
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 9999);
    EXPECT_EQ(money(), 2000000 - 9999 * 120);
    EXPECT_EQ(d->value, 0);
}

TEST_F(NUMINPUT, SellingAddsMoneyAndRemovesItems)
{
    party().bag.additem(ITEM_GEM, 3);
    int64_t price = itemprice(ITEM_GEM, 50);
    CINPNUMDLG *d = open(4, price, nullptr, -1, 0, NUMINPUT_SELL, ITEM_GEM);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->value, 3);
    tickwith(KEY_DOWN);
    EXPECT_EQ(d->value, 2);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 1120);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 1);
    EXPECT_EQ(d->value, 0); // a completed sale starts again from 0
}

TEST_F(NUMINPUT, SellingAtPriceZeroLeavesTheMoney)
{
    party().bag.additem(ITEM_GEM, 3);
    CINPNUMDLG *d = open(4, 0, nullptr, -1, 2, NUMINPUT_SELL, ITEM_GEM);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 1);
    EXPECT_EQ(d->value, 0);
}

// An entry that costs nothing is bought like any other: a price of 0 is not negative.
TEST_F(NUMINPUT, BuyingAtPriceZeroTakesNoMoney)
{
    SSHOPENTRY free = shop.entries[0];
    free.entryc.set16(SSHOPENTRY_C::RATE, 0);
    ASSERT_EQ(shopprice(free), 0);
    CINPNUMDLG *d = open(4, 0, &free, -1, 3, NUMINPUT_BUY, ITEM_GEM);
    ASSERT_EQ(d->value, 3);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 3);
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(d->value, 0);
}

// A full stack of 9999 is sold at once, as any smaller count is.
TEST_F(NUMINPUT, AFullStackIsSoldAtOnce)
{
    gamedb.items.at(ITEM_GEM)->itemc.set16(SITEMINFO_C::STACKLIMIT, 9999);
    party().bag.additem(ITEM_GEM, 9999);
    ASSERT_EQ(party().bag.get(ITEM_GEM), 9999);
    CINPNUMDLG *d = open(4, 1, nullptr, -1, 9999, NUMINPUT_SELL, ITEM_GEM);
    ASSERT_EQ(d->value, 9999);
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(ITEM_GEM), 0);
    EXPECT_EQ(money(), 1000 + 9999);
    EXPECT_EQ(d->value, 0);
}

TEST_F(NUMINPUT, StorageLimitsByBothBags)
{
    party().bag.additem(ITEM_ORE, 15);
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_ORE, 9990}, 9999, 0, true);
    CINPNUMDLG *d = open(4, 0, nullptr, -1, 0, NUMINPUT_PUTIN, ITEM_ORE);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->value, 9); // 9999 - 9990
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(ITEM_ORE), 6);
    EXPECT_EQ(gamestate.items.get(ITEM_ORE), 9999);
    owner->deletechildren();
    d = open(4, 0, nullptr, -1, 0, NUMINPUT_TAKEOUT, ITEM_ORE);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->value, 14); // the bag's room: 20 - 6
    tickwith(KEY_DECIDE);
    EXPECT_EQ(party().bag.get(ITEM_ORE), 20);
    EXPECT_EQ(gamestate.items.get(ITEM_ORE), 9985);
    EXPECT_TRUE(gamestate.inzuk(7, ITEM_ORE));
}

// Each holding the sale and the storage transfers are held to, at it and on either side: a start
// value over the limit is taken as 0 (the entry's first clamp is the down key's), one at or
// under it stands, and all nines give the limit.
TEST_F(NUMINPUT, StorageAndSaleLimitsAtTheirBounds)
{
    const struct {
        const char *what;
        uint8_t kind;
        int16_t held, stored, limit;
        int16_t heldafter, storedafter;  // once the limit is decided: exactly the limit moves
    } rows[] = {
        {"sell: what is held", NUMINPUT_SELL, 5, 0, 5, 0, 0},
        {"take out: what is stored", NUMINPUT_TAKEOUT, 0, 3, 3, 3, 0},
        {"take out: the bag's room", NUMINPUT_TAKEOUT, 15, 100, 5, 20, 95},
        {"put in: what is held", NUMINPUT_PUTIN, 5, 0, 5, 0, 5},
        {"put in: the storage's room", NUMINPUT_PUTIN, 15, 9990, 9, 6, 9999},
    };
    for (const auto &r : rows) {
        party().bag.clear();
        gamestate.items.clear();
        party().bag.additem(ITEM_ORE, r.held);
        if (r.stored)
            gamestate.items.SSRCSHORTARRAY::addpair({ITEM_ORE, r.stored}, 9999, 0, true);
        ASSERT_EQ(party().bag.get(ITEM_ORE), r.held) << r.what;
        ASSERT_EQ(party().bag.room(ITEM_ORE), 20 - r.held) << r.what;
        for (int64_t start : {int64_t(r.limit - 1), int64_t(r.limit), int64_t(r.limit + 1)}) {
            owner->deletechildren();
            CINPNUMDLG *d = open(4, 0, nullptr, -1, start, r.kind, ITEM_ORE);
            EXPECT_EQ(d->value, start <= r.limit ? start : 0) << r.what << ", start " << start;
        }
        tickwith(KEY_EXTRA3);
        auto *d = dynamic_cast<CINPNUMDLG *>(owner->child.get());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->value, r.limit) << r.what << ", all nines";
        tickwith(KEY_DECIDE);
        EXPECT_EQ(party().bag.get(ITEM_ORE), r.heldafter) << r.what << ", decided";
        EXPECT_EQ(gamestate.items.get(ITEM_ORE), r.storedafter) << r.what << ", decided";
    }
}

TEST_F(NUMINPUT, DepositsAreCutToTheMoneyUpAndToZeroDown)
{
    CINPNUMDLG *d = open(4, 1, nullptr, -1, 999, NUMINPUT_BUY, NUMINPUT_MONEY);
    EXPECT_EQ(d->value, 999);
    d->column = 0;
    tickwith(KEY_UP); // 1999 is more than the money
    EXPECT_EQ(d->value, 1000);
    d->value = 999;
    tickwith(KEY_DOWN); // 8999
    EXPECT_EQ(d->value, 0);
    d->value = 600;
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 400);
    EXPECT_EQ(bankmoney(), 600);
    EXPECT_EQ(d->value, 0); // a completed transfer starts the entry again from 0
    owner->deletechildren();
    d = open(4, 1, nullptr, -1, 0, NUMINPUT_SELL, NUMINPUT_MONEY);
    tickwith(KEY_EXTRA3);
    EXPECT_EQ(d->value, 600);
    d->value = 250;
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 650);
    EXPECT_EQ(bankmoney(), 350);
    EXPECT_EQ(d->value, 0);
}

TEST_F(NUMINPUT, ADepositNeverGivesTheBankUnpaidMoney)
{
    CINPNUMDLG *d = open(6, 3, nullptr, -1, 0, NUMINPUT_BUY, NUMINPUT_MONEY);
    d->value = 500; // 1500 is more than the money; set past the clamp
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 1000);
    EXPECT_EQ(bankmoney(), 0);
    EXPECT_EQ(sounds().back(), SOUND_DECIDE);
    // Exactly all the money is paid in.
    owner->deletechildren();
    d = open(4, 1, nullptr, -1, 0, NUMINPUT_BUY, NUMINPUT_MONEY);
    d->value = 1000;
    tickwith(KEY_DECIDE);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(bankmoney(), 1000);
}

TEST_F(NUMINPUT, BankTransfersAtTheirBounds)
{
    constexpr int64_t LIMIT = 9999999999999999LL;
    struct Row {
        uint8_t kind;
        int64_t bank, value, bankafter, moneyafter;
    };
    const Row rows[] = {
        {NUMINPUT_BUY, LIMIT - 500, 500, LIMIT, 500},         // fills the bank exactly
        {NUMINPUT_BUY, LIMIT - 499, 500, LIMIT - 499, 1000},  // one past the bank's limit: nothing moves
        {NUMINPUT_SELL, 300, 300, 0, 1300},                   // all the bank is taken out
        {NUMINPUT_SELL, 299, 300, 299, 1000},                 // one more than the bank holds
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.kind) << " " << r.bank << " " << r.value);
        setmoney(1000);
        setbankmoney(r.bank);
        owner->deletechildren();
        CINPNUMDLG *d = open(4, 1, nullptr, -1, 0, r.kind, NUMINPUT_MONEY);
        d->value = r.value; // set past the clamp
        tickwith(KEY_DECIDE);
        EXPECT_EQ(bankmoney(), r.bankafter);
        // The bank is event flag words 5 and 6.
        EXPECT_EQ(gamestate.flags.getint64(5), r.bankafter);
        EXPECT_EQ(money(), r.moneyafter);
    }
}

// The bank sits in event flag words 5 (low) and 6 (high), whether the flag table stops short of
// them, holds only the low word or holds both; the words before them keep their values.
TEST_F(NUMINPUT, TheBankFillsFlagWordsFiveAndSixWhateverTheTablesSize)
{
    constexpr int64_t AMOUNT = (int64_t(1) << 32) + 5;
    for (int size : {5, 6, 7}) {
        SCOPED_TRACE(size);
        gamestate.flags.clear();
        gamestate.flags.resize(size);
        gamestate.flags.set(4, 0x800);
        setmoney(AMOUNT);
        owner->deletechildren();
        CINPNUMDLG *d = open(11, 1, nullptr, -1, 0, NUMINPUT_BUY, NUMINPUT_MONEY);
        d->value = AMOUNT;
        tickwith(KEY_DECIDE);
        EXPECT_EQ(gamestate.flags.get(5), 5);
        EXPECT_EQ(gamestate.flags.get(6), 1);
        EXPECT_EQ(gamestate.flags.get(4), 0x800);
        EXPECT_EQ(bankmoney(), AMOUNT);
        EXPECT_EQ(money(), 0);
    }
}

TEST_F(NUMINPUT, DepositsAreCutAtTheBanksLimit)
{
    constexpr int64_t LIMIT = 9999999999999999LL;
    struct Row {
        int64_t bank, start, value;
    };
    const Row rows[] = {
        {LIMIT - 500, 499, 499}, // under the limit
        {LIMIT - 500, 500, 500}, // exactly at it
        {LIMIT - 500, 501, 0},   // one over: on opening an excess value becomes 0
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.bank << " " << r.start);
        setmoney(1000);
        setbankmoney(r.bank);
        owner->deletechildren();
        EXPECT_EQ(open(4, 1, nullptr, -1, r.start, NUMINPUT_BUY, NUMINPUT_MONEY)->value, r.value);
    }
}

TEST_F(NUMINPUT, HugeValuesSaturate)
{
    setmoney(SPARTY::MAXMONEY);
    CINPNUMDLG *d = open(18, INT64_MAX / 2, nullptr, -1, 0, NUMINPUT_SELL, ITEM_GEM);
    party().bag.additem(ITEM_GEM, 5);
    d->extra3();
    EXPECT_EQ(d->value, 0); // no money can be added
    EXPECT_FALSE(d->valuetext().length() == 0);
}

// A value whose total at the unit price passes 9,999,999,999,999,999 is over: taken as 0 on
// opening, cut to the limit / the price by all nines; a total exactly at the limit stands, one
// unit of value too (a single unit already over it is over too).
TEST_F(NUMINPUT, ATotalOverTheMoneyLimitIsCut)
{
    constexpr int64_t LIMIT = 9999999999999999LL;
    const struct {
        int64_t price, start, opened, nines;
    } rows[] = {
        {LIMIT, 1, 1, 1},         {LIMIT + 1, 1, 0, 0}, {LIMIT / 3, 3, 3, 3},
        {LIMIT / 3, 4, 0, 3},     {LIMIT / 3 + 1, 3, 0, 2},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.price << " x " << r.start);
        owner->deletechildren();
        CINPNUMDLG *d = open(4, r.price, nullptr, -1, r.start, 0, NUMINPUT_PLAIN);
        EXPECT_EQ(d->value, r.opened);
        tickwith(KEY_EXTRA3);
        EXPECT_EQ(d->value, r.nines);
    }
}

TEST_F(NUMINPUT, OddLimitsAndValuesStayHarmless)
{
    auto *d = adopt(*owner, new CINPNUMDLG(owner, "", 3, 64, 64, 0, nullptr, 50, 10, -7, 0, NUMINPUT_PLAIN, 1), 13);
    EXPECT_EQ(d->value, 50); // the minimum wins over a smaller maximum
    d->value = INT64_MIN;
    for (int c = 0; c < 3; c++) {
        EXPECT_LE(d->digitat(c), 9);
        EXPECT_GE(d->digitat(c), 0);
    }
    tickwith(KEY_DOWN);
    tickwith(KEY_UP);
    EXPECT_GE(d->value, 10);
    auto *m = adopt(*owner, new CINPNUMDLG(owner, "", 4, 64, 64, -5, nullptr, 0, -1, 3, NUMINPUT_SELL, 999, 1), 13);
    m->decide(); // an item outside the table: nothing happens
    EXPECT_EQ(money(), 1000);
}

// Selling, and taking money out of the bank, stop where the party's money would pass
// 9,999,999,999,999,999: all nines give (that limit - the money) / the price, a start over it is
// taken as 0 and one that fills the money exactly stands; the sale of the limit fills it.
TEST_F(NUMINPUT, SalesStopWhereTheMoneyWouldPassItsLimit)
{
    constexpr int64_t LIMIT = 9999999999999999LL;
    const struct {
        int16_t item;
        int64_t price, start, opened, nines;
    } rows[] = {
        {ITEM_GEM, 100, 9, 9, 10},          {ITEM_GEM, 100, 10, 10, 10},       {ITEM_GEM, 100, 11, 0, 10},
        {ITEM_GEM, 30, 33, 33, 33},         {ITEM_GEM, 30, 34, 0, 33},         {NUMINPUT_MONEY, 1, 1000, 1000, 1000},
        {NUMINPUT_MONEY, 1, 1001, 0, 1000}, {NUMINPUT_MONEY, 7, 143, 0, 142},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.item << " at " << r.price << ", start " << r.start);
        party().bag.clear();
        party().bag.additem(ITEM_GEM, 50);
        setmoney(LIMIT - 1000);
        setbankmoney(5000);
        owner->deletechildren();
        CINPNUMDLG *d = open(4, r.price, nullptr, -1, r.start, NUMINPUT_SELL, r.item);
        EXPECT_EQ(d->value, r.opened);
        tickwith(KEY_EXTRA3);
        EXPECT_EQ(d->value, r.nines);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(money(), LIMIT - 1000 + r.nines * r.price);
    }
}

// One of an item is a transaction like any larger count, and item 0 is an item like any other:
// every transaction kind carries it out, and the entry starts again from 0.
TEST_F(NUMINPUT, OneOfAnItemIsBoughtSoldOrMovedToo)
{
    const SSHOPENTRY &gem = shop.entries[0]; // 120 at 100%
    SSHOPENTRY herb = shop.entries[0];       // 100%, no materials
    herb.entryc.set16(SSHOPENTRY_C::ITEM, ITEM_HERB);
    ASSERT_EQ(shopprice(herb), 10);
    const struct {
        const char *what;
        int16_t item, count;
        uint8_t kind;
        int64_t price;
        const SSHOPENTRY *entry;
        int16_t held, stored, heldafter, storedafter;
        int64_t moneyafter;
    } rows[] = {
        {"buy", ITEM_GEM, 1, NUMINPUT_BUY, 120, &gem, 0, 0, 1, 0, 880},
        {"sell", ITEM_GEM, 1, NUMINPUT_SELL, 60, nullptr, 2, 0, 1, 0, 1060},
        {"take out", ITEM_GEM, 1, NUMINPUT_TAKEOUT, 0, nullptr, 0, 2, 1, 1, 1000},
        {"put in", ITEM_GEM, 1, NUMINPUT_PUTIN, 0, nullptr, 2, 0, 1, 1, 1000},
        {"buy item 0", ITEM_HERB, 2, NUMINPUT_BUY, 10, &herb, 0, 0, 2, 0, 980},
        {"sell item 0", ITEM_HERB, 2, NUMINPUT_SELL, 5, nullptr, 3, 0, 1, 0, 1010},
        {"take out item 0", ITEM_HERB, 2, NUMINPUT_TAKEOUT, 0, nullptr, 0, 3, 2, 1, 1000},
        {"put in item 0", ITEM_HERB, 2, NUMINPUT_PUTIN, 0, nullptr, 3, 0, 1, 2, 1000},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        setmoney(1000);
        party().bag.clear();
        gamestate.items.clear();
        if (r.held)
            party().bag.additem(r.item, r.held);
        if (r.stored)
            gamestate.items.SSRCSHORTARRAY::addpair({r.item, r.stored}, 9999, 0, true);
        owner->deletechildren();
        CINPNUMDLG *d = open(4, r.price, r.entry, -1, r.count, r.kind, r.item);
        ASSERT_EQ(d->value, r.count);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(party().bag.get(r.item), r.heldafter);
        EXPECT_EQ(gamestate.items.get(r.item), r.storedafter);
        EXPECT_EQ(money(), r.moneyafter);
        EXPECT_EQ(d->value, 0);
    }
}

// A transaction done resets the value to 0, and the limits then apply again: with a minimum of 1
// every kind of transaction leaves the value at 1.
TEST_F(NUMINPUT, ADoneTransactionStartsAgainFromTheMinimum)
{
    const SSHOPENTRY &gem = shop.entries[0]; // 120 at 100%
    const struct {
        const char *what;
        uint8_t kind;
        int16_t item;
        int64_t price;
        const SSHOPENTRY *entry;
        int16_t held, stored, heldafter, storedafter;
        int64_t moneyafter, bankafter;
    } rows[] = {
        {"buy", NUMINPUT_BUY, ITEM_GEM, 120, &gem, 0, 0, 2, 0, 760, 300},
        {"sell", NUMINPUT_SELL, ITEM_GEM, 10, nullptr, 3, 0, 1, 0, 1020, 300},
        {"take out", NUMINPUT_TAKEOUT, ITEM_GEM, 0, nullptr, 0, 3, 2, 1, 1000, 300},
        {"put in", NUMINPUT_PUTIN, ITEM_GEM, 0, nullptr, 3, 0, 1, 2, 1000, 300},
        {"deposit", NUMINPUT_BUY, NUMINPUT_MONEY, 1, nullptr, 0, 0, 0, 0, 998, 302},
        {"withdraw", NUMINPUT_SELL, NUMINPUT_MONEY, 1, nullptr, 0, 0, 0, 0, 1002, 298},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        setmoney(1000);
        setbankmoney(300);
        party().bag.clear();
        gamestate.items.clear();
        if (r.held)
            party().bag.additem(ITEM_GEM, r.held);
        if (r.stored)
            gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, r.stored}, 9999, 0, true);
        owner->deletechildren();
        auto *d = adopt(*owner, new CINPNUMDLG(owner, "How many?", 4, 64, 64, r.price, r.entry, 1, -1, 2, r.kind,
                                               r.item, 1), 13);
        ASSERT_EQ(d->value, 2);
        tickwith(KEY_DECIDE);
        EXPECT_EQ(party().bag.get(ITEM_GEM), r.heldafter);
        EXPECT_EQ(gamestate.items.get(ITEM_GEM), r.storedafter);
        EXPECT_EQ(money(), r.moneyafter);
        EXPECT_EQ(bankmoney(), r.bankafter);
        EXPECT_EQ(d->value, 1);
        EXPECT_EQ(d->closeflag, 0);
    }
}

// A maximum of 0 holds every value at 0, one of 1 at 1; a negative one is no maximum.
TEST_F(NUMINPUT, AMaximumOfZeroIsALimitToo)
{
    const struct {
        int64_t maximum, nines;
    } rows[] = {{-1, 9999}, {0, 0}, {1, 1}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.maximum);
        owner->deletechildren();
        CINPNUMDLG *d = open(4, 0, nullptr, r.maximum, 0, 0, NUMINPUT_PLAIN);
        tickwith(KEY_EXTRA3);
        EXPECT_EQ(d->value, r.nines);
    }
}

// A deposit of exactly the money (at a unit price: the money / the price) and a withdrawal of
// exactly the bank stand when the entry opens; one more is over and taken as 0.
TEST_F(NUMINPUT, TransfersOpenedAtTheMoneyOrTheBankStand)
{
    const struct {
        uint8_t kind;
        int64_t price, start, opened;
    } rows[] = {
        {NUMINPUT_BUY, 1, 999, 999},   {NUMINPUT_BUY, 1, 1000, 1000}, {NUMINPUT_BUY, 1, 1001, 0},
        {NUMINPUT_BUY, 3, 333, 333},   {NUMINPUT_BUY, 3, 334, 0},     {NUMINPUT_SELL, 1, 299, 299},
        {NUMINPUT_SELL, 1, 300, 300},  {NUMINPUT_SELL, 1, 301, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.kind) << " at " << r.price << ", start " << r.start);
        setmoney(1000);
        setbankmoney(300);
        owner->deletechildren();
        EXPECT_EQ(open(4, r.price, nullptr, -1, r.start, r.kind, NUMINPUT_MONEY)->value, r.opened);
    }
}

TEST_F(NUMINPUT, ValueTexts)
{
    party().bag.additem(ITEM_GEM, 2);
    CINPNUMDLG *d = open(4, 120, nullptr, -1, 0, NUMINPUT_SELL, ITEM_GEM);
    SSTR money = gamedb.sysmsgs.at(48)->getname();
    SSTR gem = SSTR("宝石");
    SSTR held = gamedb.base.labels[(923 - 548) / 25];
    EXPECT_STREQ(d->valuetext().c_str(), (money + " 1000%cd\n" + gem + "(" + held + " 2%cd)").c_str());
    d->value = 1;
    EXPECT_STREQ(d->valuetext().c_str(), (money + " %ctu1120%cd\n" + gem + "(" + held + " %ctd1%cd)").c_str());
    owner->deletechildren();
    setbankmoney(70);
    d = open(4, 2, nullptr, -1, 5, NUMINPUT_BUY, NUMINPUT_MONEY);
    EXPECT_STREQ(d->valuetext().c_str(),
                 (money + " %ctd990%cd\n" + gamedb.sysmsgs.at(49)->getname() + " %ctu75%cd×2").c_str());
    // Item 0 is an item like any other; a price with a kind other than buying or selling shows
    // the value times the price alone.
    owner->deletechildren();
    party().bag.additem(ITEM_HERB, 1);
    d = open(4, 3, nullptr, -1, 1, NUMINPUT_PUTIN, ITEM_HERB);
    EXPECT_STREQ(d->valuetext().c_str(),
                 (SSTR(" 3\n") + displayname(*gamedb.items.at(ITEM_HERB)) + "(" + held + " %ctd0%cd)").c_str());
    // A plain transfer (price 1) shows no price.
    owner->deletechildren();
    d = open(4, 1, nullptr, -1, 5, NUMINPUT_BUY, NUMINPUT_MONEY);
    EXPECT_STREQ(d->valuetext().c_str(),
                 (money + " %ctd995%cd\n" + gamedb.sysmsgs.at(49)->getname() + " %ctu75%cd").c_str());
    // A withdrawal adds to the money and takes from the bank; taking out of storage adds to the
    // count held.
    owner->deletechildren();
    d = open(4, 1, nullptr, -1, 5, NUMINPUT_SELL, NUMINPUT_MONEY);
    EXPECT_STREQ(d->valuetext().c_str(),
                 (money + " %ctu1005%cd\n" + gamedb.sysmsgs.at(49)->getname() + " %ctd65%cd").c_str());
    owner->deletechildren();
    gamestate.items.SSRCSHORTARRAY::addpair({ITEM_GEM, 3}, 9999, 0, true);
    d = open(4, 2, nullptr, -1, 1, NUMINPUT_TAKEOUT, ITEM_GEM);
    EXPECT_STREQ(d->valuetext().c_str(), (SSTR(" 2\n") + gem + "(" + held + " %ctu3%cd)").c_str());
}

// The window holds the prompt, one line of digits 8 px wide with the dialog's line gap of 2
// between them, and the value text's lines; it is as wide as the digits or as the wider of the
// prompt and the value text, and kept on the screen with its content origin as the anchors.
TEST_F(NUMINPUT, WindowHoldsThePromptTheDigitsAndTheValueText)
{
    party().bag.additem(ITEM_GEM, 2);
    struct ROW {
        int digits;
        int32_t x;
        int64_t price;
        uint8_t kind;
        int16_t item;
        int lines;   // of the value text
        int32_t width; // of the contents
    } rows[] = {
        {18, 64, 120, NUMINPUT_SELL, ITEM_GEM, 2, 18 * (2 + 8) - 2}, // the digits are the widest
        {1, 64, 0, 0, NUMINPUT_PLAIN, 0, 8 * 9},                      // "How many?": 9 cells
        {18, 600, 120, NUMINPUT_SELL, ITEM_GEM, 2, 18 * (2 + 8) - 2}, // moved left onto the screen
    };
    for (const ROW &r : rows) {
        SCOPED_TRACE(r.digits * 1000 + r.x);
        auto *d = adopt(*owner, new CINPNUMDLG(owner, "How many?", r.digits, r.x, 64, r.price, nullptr, 0, -1, 0,
                                               r.kind, r.item, 1), 13);
        EXPECT_EQ(d->linegap, 2);
        EXPECT_EQ(d->frames, 0);
        const int32_t m = d->margin, help = m + (2 + 16) - 2;
        EXPECT_EQ(d->helpheight(), help);
        int32_t left = r.x - m, right = r.x + r.width + m;
        if (right > 640 - 16) {
            left -= right - (640 - 16);
            right = 640 - 16;
        }
        EXPECT_EQ(d->rect.left, left);
        EXPECT_EQ(d->rect.right, right);
        EXPECT_EQ(d->rect.top, 64 - m);
        if (r.lines > 0) {
            EXPECT_EQ(d->rect.bottom, 64 + (r.lines + 1) * (2 + 16) + m + help - 2);
        }
        owner->deletechildren();
    }
}

// The number entry drawn by the headless renderer on grey windows: a plain number of three digits.
class NUMINPUTFRAME : public FRAMETEST {
protected:
    static constexpr uint32_t WHITE = 0xFFFFFF, SHADOW = 0x002060, T3 = 0xFFFF00; // as read back
    void SetUp() override
    {
        FRAMETEST::SetUp();
        if (displayed)
            greywindows();
    }
};

// Digit i stands at the content's left + (line gap + 8) x i, in t1 with a colour 5 shadow; the one
// under the cursor in colour 5 with a t3 shadow. Below the window, 2 x border under it, the key
// help (system text 51, in t1 shadowed in colour 5) on the window background, as wide as its
// bytes x 8 and 16 high, starting at the content's left less the margin.
TEST_F(NUMINPUTFRAME, DigitsAndKeyHelp)
{
    gamedb.systexts[51] = "keys";
    const SRECT &a = screenrect;
    auto *d = adopt(root, new CINPNUMDLG(&root, "", 3, a.left + 40, a.top + 40, 0, nullptr, 0, -1, 5, 0,
                                         NUMINPUT_PLAIN, 1), 13);
    d->winstyle.skin.border = 3;
    tick();
    redraw();
    const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight();
    ASSERT_EQ(d->column, 2);
    std::vector<std::vector<std::pair<int, int>>> digits;
    for (int i = 0; i < 3; i++)
        digits.push_back(colourdots(x + 10 * i, y, 10, 16, WHITE));
    for (int i = 0; i < 2; i++)
        EXPECT_EQ(countcolour(x + 10 * i, y, 10, 17, T3), 0) << i;
    EXPECT_GT(countcolour(x + 20, y, 10, 17, T3), 0);
    const auto shadow0 = colourdots(x, y, 10, 16, SHADOW), cursor5 = colourdots(x + 20, y, 10, 16, SHADOW);
    EXPECT_EQ(shadow0, textdots("0", 10, 0xFFFFFF, SHADOW, 0x602000));
    EXPECT_EQ(cursor5, textdots("5", 10, 0x602000, SHADOW, 0x00FFFF));
    const auto zero = textdots("0", 10, 0xFFFFFF, WHITE);
    EXPECT_FALSE(zero.empty());
    EXPECT_EQ(digits[0], zero);
    EXPECT_EQ(digits[1], zero);
    EXPECT_TRUE(digits[2].empty());
    d->column = 0;
    redraw();
    EXPECT_GT(countcolour(x, y, 10, 17, T3), 0);
    const auto five = colourdots(x + 20, y, 10, 16, WHITE);
    EXPECT_EQ(five, textdots("5", 10, 0xFFFFFF, WHITE));
    redraw();

    const int32_t left = x - d->margin, top = d->rect.bottom + 6;
    EXPECT_EQ(framepixel(left + 1, top - 1), 0u);
    EXPECT_EQ(framepixel(left + 1, top), GREYBACK);
    EXPECT_EQ(framepixel(left + 1, top + 15), GREYBACK);
    EXPECT_EQ(framepixel(left + 1, top + 16), 0u);
    EXPECT_EQ(framepixel(left + 31, top + 15), GREYBACK);
    EXPECT_EQ(framepixel(left + 32, top + 15), 0u);
    EXPECT_EQ(framepixel(left - 1, top + 1), 0u);
    const auto keys = colourdots(left, top, 40, 16, WHITE), keyshadow = colourdots(left, top, 40, 16, SHADOW);
    EXPECT_EQ(keys, textdots("keys", 40, 0xFFFFFF, WHITE));
    EXPECT_EQ(keyshadow, textdots("keys", 40, 0xFFFFFF, SHADOW, 0x602000));
}

// The value text stands one digit line (line gap + 16) below the digits at the content's left, in
// t1 shadowed in colour 5: one taken out at a price of 7 shows " 7".
TEST_F(NUMINPUTFRAME, ValueTextUnderTheDigits)
{
    const SRECT &a = screenrect;
    auto *d = adopt(root, new CINPNUMDLG(&root, "", 1, a.left + 40, a.top + 40, 7, nullptr, 0, -1, 1,
                                         NUMINPUT_TAKEOUT, NUMINPUT_PLAIN, 1), 13);
    ASSERT_STREQ(d->valuetext().c_str(), " 7");
    tick();
    redraw();
    const int32_t x = d->rect.left + d->margin, y = d->rect.top + d->margin + d->helpheight() + 2 + 16;
    const auto text = colourdots(x, y, 24, 16, WHITE), shadow = colourdots(x, y, 24, 16, SHADOW);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text, textdots(" 7", 24, 0xFFFFFF, WHITE));
    EXPECT_EQ(shadow, textdots(" 7", 24, 0xFFFFFF, SHADOW, 0x602000));
}

} // namespace
