// The item command's bag sub-commands over the current party, the members' equipment, the
// global bag and the other parties.
#include "core/data/skillrecords.h"
#include "fieldcmdfixture.h"

#include <string>

TEST_F(PARTYCMDTEST, GainOverflowsIntoTheGlobalBag)
{
    party(0).bag.additem(0, 2);
    EXPECT_EQ(once("item(get:bank, Herb, 5);"), 1);
    EXPECT_EQ(party(0).bag.get(0), 5);
    EXPECT_EQ(gamestate.items.get(0), 2);
    EXPECT_TRUE(gamestate.inzuk(7, 0));
    // Without the global bag what does not fit is lost; nothing fits: the judgement is false.
    EXPECT_EQ(once("item(get, Herb, 1);"), 0);
    EXPECT_EQ(gamestate.items.get(0), 2);
}

TEST_F(PARTYCMDTEST, GainSpillsIntoOtherParties)
{
    party(0).bag.additem(2, 1);
    EXPECT_EQ(once("item(get:alpt, Key, 1);"), 1);
    EXPECT_EQ(party(1).bag.get(2), 1);
    // One piece gained is enough for the dictionary.
    EXPECT_TRUE(gamestate.inzuk(7, 2));
}

TEST_F(PARTYCMDTEST, FullMeansTheStackLimit)
{
    once("item(get, Potion, full);");
    EXPECT_EQ(party(0).bag.get(1), 9);
}

TEST_F(PARTYCMDTEST, LossTakesWornPiecesToo)
{
    party(0).bag.additem(0, 1);
    wear(0, 0, 0);
    EXPECT_EQ(once("item(lost:eq, Herb, 2);"), 1);
    EXPECT_EQ(party(0).bag.get(0), 0);
    EXPECT_EQ(members.at(0)->equipment[0].value, -1);
}

TEST_F(PARTYCMDTEST, LossWithoutEquipmentLeavesItWorn)
{
    wear(1, 0, 0);
    EXPECT_EQ(once("item(lost, Herb, 1);"), 0);
    EXPECT_EQ(members.at(1)->equipment[0].value, 0);
}

TEST_F(PARTYCMDTEST, CountingPutsTheTotalInTheResultRegister)
{
    party(0).bag.additem(0, 3);
    wear(2, 0, 0);
    gamestate.items.addvalue(0, 4);
    party(1).bag.additem(0, 2);
    // Printing leaves the judgement alone.
    EXPECT_EQ(once("item(print, Herb);"), -1);
    EXPECT_EQ(flag(1), 3);
    EXPECT_EQ(once("item(check:aleq|bank|alpt, Herb, 10);"), 1);
    EXPECT_EQ(flag(1), 10);
    EXPECT_EQ(once("item(check:eq, Herb, 4);"), 0);
    EXPECT_EQ(flag(1), 3);
}

// Every place the count flags add, alone and together, and the check at, under and over its count:
// the bag holds 3, the formation's member A wears 1 and C outside it another, the global bag
// holds 4 and the other party 6.
TEST_F(PARTYCMDTEST, EveryCountingFlag)
{
    party(0).bag.additem(0, 3);
    wear(0, 0, 0);
    wear(2, 0, 0);
    gamestate.items.addvalue(0, 4);
    party(1).bag.set(0, 6);
    const struct {
        const char *script;
        int8_t judged;
        int32_t total;
    } rows[] = {
        {"item(print, Herb);", -1, 3},
        {"item(print:eq, Herb);", -1, 4},
        {"item(print:aleq, Herb);", -1, 5},
        {"item(print:bank, Herb);", -1, 7},
        {"item(print:alpt, Herb);", -1, 9},
        {"item(print:eq|aleq, Herb);", -1, 5}, // every member's equipment takes the place of the formation's
        {"item(print:eq|bank|alpt, Herb);", -1, 14},
        {"item(print:aleq|bank|alpt, Herb);", -1, 15},
        {"item(check, Herb, 2);", 1, 3},
        {"item(check, Herb, 3);", 1, 3},
        {"item(check, Herb, 4);", 0, 3},
        {"item(check:bank, Herb, 7);", 1, 7},
        {"item(check:bank, Herb, 8);", 0, 7},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(flag(1), r.total) << r.script;
    }
}

TEST_F(PARTYCMDTEST, ATotalOverManyBagsIsNotCutTo16Bits)
{
    // Four bags of 9999 each: the count goes whole into the 32-bit result register.
    parties.atgrow(2);
    party(0).bag.set(0, 9999);
    gamestate.items.set(0, 9999);
    for (int p = 1; p < 3; p++)
        party(p).bag.set(0, 9999);
    EXPECT_EQ(once("item(check:bank|alpt, Herb, 32767);"), 1);
    EXPECT_EQ(flag(1), 4 * 9999);
}

TEST_F(PARTYCMDTEST, ExchangeNeedsRoomForTheNewItem)
{
    party(0).bag.additem(0, 3);
    party(0).bag.additem(2, 0);
    // Nothing to exchange: no dictionary entry for the new item.
    EXPECT_EQ(once("item(change, Potion, Key, 3);"), 0);
    EXPECT_FALSE(gamestate.inzuk(7, 2));
    // Only one Key fits; one exchanged enters it in the dictionary.
    EXPECT_EQ(once("item(change, Herb, Key, 3);"), 1);
    EXPECT_EQ(party(0).bag.get(0), 2);
    EXPECT_EQ(party(0).bag.get(2), 1);
    EXPECT_TRUE(gamestate.inzuk(7, 2));
    wear(0, 0, 0);
    EXPECT_EQ(once("item(change:eq, Herb, Potion, 3);"), 1);
    // A Potion is no equipment: the worn Herb's slot empties and the Potion goes to the bag.
    EXPECT_EQ(party(0).bag.get(1), 3);
    EXPECT_EQ(members.at(0)->equipment[0].value, -1);
}

TEST_F(PARTYCMDTEST, ClearingBags)
{
    party(0).bag.additem(0, 3);
    gamestate.items.addvalue(1, 3);
    once("item(clear);");
    EXPECT_EQ(party(0).bag.get(0), 0);
    EXPECT_EQ(gamestate.items.get(1), 3);
    once("item(clearbk);");
    EXPECT_EQ(gamestate.items.get(1), 0);
}

TEST_F(PARTYCMDTEST, TakingAnotherPartysItems)
{
    party(1).bag.additem(0, 4);
    party(1).bag.additem(2, 1);
    party(0).bag.additem(0, 3);
    EXPECT_EQ(once("item(mixableotherpt, P1);"), 1);
    once("item(mixotherpt, P1);");
    EXPECT_EQ(party(0).bag.get(0), 5);
    EXPECT_EQ(party(0).bag.get(2), 1);
    EXPECT_EQ(party(1).bag.get(0), 2);
    EXPECT_EQ(party(1).bag.get(2), 0);
    party(0).bag.additem(0, 5);
    party(1).bag.removeitem(2, 1, true);
    EXPECT_EQ(once("item(mixableotherpt, P1);"), 0);
}

// A bag that gave items away is compacted: an item it gave whole leaves no empty entry behind,
// one it gave in part keeps the rest.
TEST_F(PARTYCMDTEST, ABagThatGaveItemsAwayKeepsNoEmptyEntry)
{
    party(1).bag.additem(0, 4);
    party(1).bag.additem(2, 1);
    party(0).bag.additem(0, 3);
    once("item(mixotherpt, P1);");
    ASSERT_EQ(party(1).bag.count(), 1);
    EXPECT_EQ(party(1).bag[0].key, 0);
    EXPECT_EQ(party(1).bag[0].value, 2);
}

TEST_F(PARTYCMDTEST, NoCurrentPartyChangesNothing)
{
    gamestate.party = 7;
    EXPECT_EQ(once("item(get:bank, Herb, 5);"), -1);
    EXPECT_EQ(gamestate.items.get(0), 0);
    once("item(mixotherpt, P1);");
    once("item(clear);");
}

TEST_F(PARTYCMDTEST, ItemDictionary)
{
    once("zukan(it:Potion, =, 1);");
    EXPECT_TRUE(gamestate.inzuk(7, 1));
    EXPECT_EQ(once("zukan(it:Potion, ==, 1);"), 1);
    EXPECT_EQ(once("zukan(it:Key, ==, 1);"), 0);
    once("zukan(it:Potion, =, 0);");
    EXPECT_FALSE(gamestate.inzuk(7, 1));
    // Entry 0 is an entry like any other.
    once("zukan(it:Herb, =, 1);");
    EXPECT_TRUE(gamestate.inzuk(7, 0));
    EXPECT_EQ(once("zukan(it:Herb, ==, 1);"), 1);
    once("zukan(it:Herb, =, 0);");
    EXPECT_FALSE(gamestate.inzuk(7, 0));
    once("zukan(it:*all, =, (Herb, Key));");
    EXPECT_TRUE(gamestate.inzuk(7, 0));
    EXPECT_TRUE(gamestate.inzuk(7, 2));
    once("zukan(it:*clear);");
    EXPECT_FALSE(gamestate.inzuk(7, 0));
    // A party made current is recorded as met.
    once("enparty(=, P1);");
    EXPECT_TRUE(gamestate.inzuk(4, 1));
}

TEST_F(PARTYCMDTEST, ADictionaryEntryThatNamesNothingStillHasItsOperands)
{
    // An entry name the converter could not find is written as -1, followed like any named entry
    // by the operator and the value byte; they are read over and the next command runs.
    SBUFFER code = ev("zukan(it:Potion, =, 1); evflag(w2, =, 7);");
    code.data()[4] = 0xFF;
    code.data()[5] = 0xFF;
    runcode(code);
    EXPECT_FALSE(gamestate.inzuk(7, 1));
    EXPECT_EQ(flag(2), 7);
}
TEST_F(PARTYCMDTEST, RewardGrantsMoneyAndScaledItems)
{
    once("getdlg(found, head, 0, 0, 0, 30, (Herb:2, Key:3), 2);");
    EXPECT_EQ(party(0).money(), 30);
    EXPECT_EQ(party(0).bag.get(0), 4);
    // Six keys are rewarded; one fits.
    EXPECT_EQ(party(0).bag.get(2), 1);
    EXPECT_EQ(std::string(gamestate.firststr()->c_str()).rfind("found", 0), 0u);
    // The reward opens no window: the event goes on with its next command in the same step.
    run("getdlg(found, head, 0, 0, 0, 5, ); evflag(w2, =, 7);");
    EXPECT_EQ(party(0).money(), 35);
    EXPECT_EQ(flag(2), 7);
}

TEST_F(PARTYCMDTEST, RewardExperienceGoesToTheNamedMembers)
{
    auto exp = [](int m) { return members.at(m)->memc.get64(SMEMVARIA_C::EXP); };
    // One member alone.
    once("getdlg(found, *A, 100, 0, 0, 0, );");
    EXPECT_EQ(exp(0), 100);
    EXPECT_EQ(exp(1), 0);
    // Every member of the formation, the amount shared with '<' between the two.
    once("getdlg(found, all, 101, 60, 0, 0, );");
    EXPECT_EQ(exp(0), 151);
    EXPECT_EQ(exp(1), 51);
    EXPECT_EQ(exp(2), 0);
}

namespace {

// Events started by an item or skill carry a copy of its cost.
class CONSUMETEST : public PARTYCMDTEST {
protected:
    void SetUp() override
    {
        PARTYCMDTEST::SetUp();
        evworld.copycost = [](const SCOST *c) { return c ? new SCOST(*c) : nullptr; };
        evworld.deletecost = [](SCOST *c) { delete c; };
        cost.costitems.additem(0, 2);
        party(0).bag.additem(0, 5);
    }
    // Runs the script as an event with the cost and an actor.
    void consume(const char *script, int16_t actor, const SCOST *with)
    {
        SBUFFER code = ev(script);
        SEVCALLER caller(-1, actor, -1, -1, -1);
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, &caller, false, -1, with);
        SJUDGE judge;
        context.run(judge);
    }
    SCOST cost;
};

} // namespace

TEST_F(CONSUMETEST, TheActingMemberPaysTheItems)
{
    consume("consume;", 1, &cost);
    EXPECT_EQ(party(0).bag.get(0), 3);
    consume("consume;", 0, &cost);
    EXPECT_EQ(party(0).bag.get(0), 1);
}

TEST_F(CONSUMETEST, NothingToPayWithoutCostOrPayer)
{
    consume("consume;", 1, nullptr);
    consume("consume;", -1, &cost);
    consume("consume;", 7, &cost);
    EXPECT_EQ(party(0).bag.get(0), 5);
}

// Another party's items can be taken while one of its held items has room in the current
// party's bag: room for a single piece counts. Herb stacks to 5.
TEST_F(PARTYCMDTEST, AnotherPartysItemsFitWhileOneHasRoom)
{
    const struct {
        int16_t have;
        int8_t judged;
    } rows[] = {{5, 0}, {4, 1}, {3, 1}, {0, 1}};
    for (const auto &r : rows) {
        party(0).bag.clear();
        party(1).bag.clear();
        party(1).bag.additem(0, 2);
        if (r.have > 0)
            party(0).bag.additem(0, r.have);
        EXPECT_EQ(once("item(mixableotherpt, P1);"), r.judged) << r.have;
    }
}

// An item taken from another party's bag is met: it goes into the item dictionary.
TEST_F(PARTYCMDTEST, ItemsTakenFromAnotherPartyAreMet)
{
    party(1).bag.additem(1, 2);
    once("item(mixotherpt, P1);");
    EXPECT_EQ(party(0).bag.get(1), 2);
    EXPECT_TRUE(gamestate.inzuk(7, 1));
    EXPECT_FALSE(gamestate.inzuk(7, 0));
}

// Every place a loss takes from, in its order: the bag, then the equipment (the formation's
// members, or every member), then the global bag, then the other parties' bags. The bag holds a
// Herb, A in the formation wears one and C outside it another, the global bag holds 2 and
// party 1 holds 3.
TEST_F(PARTYCMDTEST, EveryPlaceALossTakesFrom)
{
    const struct {
        const char *script;
        int8_t judged;
        int16_t bag;
        bool worna, wornc;
        int16_t global, other;
    } rows[] = {
        {"item(lost, Herb, 9);", 1, 0, true, true, 2, 3},
        {"item(lost:eq, Herb, 9);", 1, 0, false, true, 2, 3},
        {"item(lost:aleq, Herb, 9);", 1, 0, false, false, 2, 3},
        // The bag's Herb and A's make 2: C keeps the one it wears.
        {"item(lost:aleq, Herb, 2);", 1, 0, false, true, 2, 3},
        {"item(lost:bank, Herb, 9);", 1, 0, true, true, 0, 3},
        {"item(lost:alpt, Herb, 9);", 1, 0, true, true, 2, 0},
        {"item(lost:bank, Herb, 2);", 1, 0, true, true, 1, 3},
        // The bag and A's piece make 2: the global bag is not reached.
        {"item(lost:eq|bank, Herb, 2);", 1, 0, false, true, 2, 3},
        {"item(lost:aleq|bank|alpt, Herb, 4);", 1, 0, false, false, 1, 3},
        {"item(lost:aleq|bank|alpt, Herb, 9);", 1, 0, false, false, 0, 0},
        {"item(lost:eq|bank|alpt, Potion, 1);", 0, 1, true, true, 2, 3},
    };
    for (const auto &r : rows) {
        herbseverywhere();
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(party(0).bag.get(0), r.bag) << r.script;
        EXPECT_EQ(members.at(0)->equipment[0].value, r.worna ? 0 : -1) << r.script;
        EXPECT_EQ(members.at(2)->equipment[0].value, r.wornc ? 0 : -1) << r.script;
        EXPECT_EQ(gamestate.items.get(0), r.global) << r.script;
        EXPECT_EQ(party(1).bag.get(0), r.other) << r.script;
    }
}

// Every place an exchange of Herbs for Potions takes from, in its order: the bag, the equipment
// (the formation's members, or every member; a worn Herb's Potion goes to the bag), the global
// bag, the other parties' bags, each until the count is made. The bag holds a Herb, A in the
// formation wears one and C outside it another, the global bag holds 2 and party 1 holds 3.
// A Potion count of -1 is not looked at.
TEST_F(PARTYCMDTEST, EveryPlaceAnExchangeTakesFrom)
{
    const struct {
        const char *script;
        int16_t bagherb, bagpotion;
        bool worna, wornc;
        int16_t globalherb, globalpotion, otherherb, otherpotion;
    } rows[] = {
        {"item(change, Herb, Potion, 9);", 0, 1, true, true, 2, 0, 3, 0},
        {"item(change:eq, Herb, Potion, 9);", 0, 2, false, true, 2, 0, 3, 0},
        {"item(change:aleq, Herb, Potion, 9);", 0, -1, false, false, 2, 0, 3, 0},
        {"item(change:aleq, Herb, Potion, 2);", 0, 2, false, true, 2, 0, 3, 0},
        {"item(change:bank, Herb, Potion, 9);", 0, 1, true, true, 0, 2, 3, 0},
        {"item(change:bank, Herb, Potion, 2);", 0, 1, true, true, 1, 1, 3, 0},
        {"item(change:eq|bank, Herb, Potion, 2);", 0, 2, false, true, 2, 0, 3, 0},
        {"item(change:alpt, Herb, Potion, 9);", 0, 1, true, true, 2, 0, 0, 3},
        {"item(change:alpt, Herb, Potion, 2);", 0, 1, true, true, 2, 0, 2, 1},
        {"item(change:bank|alpt, Herb, Potion, 4);", 0, 1, true, true, 0, 2, 2, 1},
    };
    for (const auto &r : rows) {
        herbseverywhere();
        EXPECT_EQ(once(r.script), 1) << r.script;
        EXPECT_EQ(party(0).bag.get(0), r.bagherb) << r.script;
        if (r.bagpotion >= 0) {
            EXPECT_EQ(party(0).bag.get(1), r.bagpotion) << r.script;
        }
        EXPECT_EQ(members.at(0)->equipment[0].value, r.worna ? 0 : -1) << r.script;
        EXPECT_EQ(members.at(2)->equipment[0].value, r.wornc ? 0 : -1) << r.script;
        EXPECT_EQ(gamestate.items.get(0), r.globalherb) << r.script;
        EXPECT_EQ(gamestate.items.get(1), r.globalpotion) << r.script;
        EXPECT_EQ(party(1).bag.get(0), r.otherherb) << r.script;
        EXPECT_EQ(party(1).bag.get(1), r.otherpotion) << r.script;
    }
}

// What the bag cannot take goes to the global bag first, then to the other parties, each as far
// as it takes it (a Herb stacks to 5). The bag holds 4.
TEST_F(PARTYCMDTEST, WhereAGainGoesThatTheBagCannotTake)
{
    const struct {
        const char *script;
        int16_t bag, global, other;
    } rows[] = {
        {"item(get, Herb, 3);", 5, 0, 0},
        {"item(get:bank, Herb, 3);", 5, 2, 0},
        {"item(get:alpt, Herb, 3);", 5, 0, 2},
        {"item(get:bank|alpt, Herb, 3);", 5, 2, 0},
        {"item(get:alpt, Herb, 9);", 5, 0, 5},
        {"item(get:alpt, Herb, 1);", 5, 0, 0},
    };
    for (const auto &r : rows) {
        party(0).bag.clear();
        party(0).bag.set(0, 4);
        gamestate.items.clear();
        party(1).bag.clear();
        EXPECT_EQ(once(r.script), 1) << r.script;
        EXPECT_EQ(party(0).bag.get(0), r.bag) << r.script;
        EXPECT_EQ(gamestate.items.get(0), r.global) << r.script;
        EXPECT_EQ(party(1).bag.get(0), r.other) << r.script;
    }
}

// After a gain, a loss or an exchange the bags that took part are sorted: the global bag by
// ascending id with "bank", the other parties' with "alpt"; the others keep their order.
TEST_F(PARTYCMDTEST, TheBagsThatTookPartAreSorted)
{
    auto order = [](const SITEMBAG &bag) {
        std::vector<int16_t> keys;
        for (const SSRCSHORT &p : bag.slots())
            if (p.value != 0)
                keys.push_back(p.key);
        return keys;
    };
    const struct {
        const char *script;
        std::vector<int16_t> global, other;
    } rows[] = {
        {"item(lost, Potion, 1);", {2, 0}, {2, 0}},
        {"item(lost:bank, Potion, 1);", {0, 2}, {2, 0}},
        {"item(lost:alpt, Potion, 1);", {2, 0}, {0, 2}},
        {"item(get:bank|alpt, Potion, 1);", {0, 2}, {0, 2}},
    };
    for (const auto &r : rows) {
        gamestate.items.clear();
        gamestate.items.set(2, 1);
        gamestate.items.set(0, 1);
        party(1).bag.clear();
        party(1).bag.set(2, 1);
        party(1).bag.set(0, 1);
        once(r.script);
        EXPECT_EQ(order(gamestate.items), r.global) << r.script;
        EXPECT_EQ(order(party(1).bag), r.other) << r.script;
    }
    // The parties' bags take the order of event flag word 3: 1 is descending list order.
    gamestate.flags.set(2, 0);
    gamestate.flags.set(3, 1);
    party(1).bag.clear();
    party(1).bag.set(0, 1);
    party(1).bag.set(2, 1);
    once("item(lost:alpt, Potion, 1);");
    EXPECT_EQ(order(party(1).bag), (std::vector<int16_t>{2, 0}));
    gamestate.flags.set(3, 0);
}

// A count of 0 gains or loses nothing (only a negative count means the stack limit); item 0 is
// an item like any other, also as the new item of an exchange.
TEST_F(PARTYCMDTEST, ACountOfZeroAndItemZero)
{
    party(0).bag.clear();
    EXPECT_EQ(once("item(get, Herb, 0);"), 0);
    EXPECT_EQ(party(0).bag.get(0), 0);
    party(0).bag.set(1, 2);
    EXPECT_EQ(once("item(lost, Potion, 0);"), 0);
    EXPECT_EQ(party(0).bag.get(1), 2);
    EXPECT_EQ(once("item(change, Potion, Herb, 2);"), 1);
    EXPECT_EQ(party(0).bag.get(1), 0);
    EXPECT_EQ(party(0).bag.get(0), 2);
    EXPECT_TRUE(gamestate.inzuk(7, 0));
}

// Party 0 named while another party is the current one gives its items to the current party.
TEST_F(PARTYCMDTEST, PartyZeroGivesItsItemsToAnotherCurrentParty)
{
    gamestate.party = 1;
    party(0).bag.clear();
    party(1).bag.clear();
    party(0).bag.additem(1, 2);
    EXPECT_EQ(once("item(mixableotherpt, P0);"), 1);
    once("item(mixotherpt, P0);");
    EXPECT_EQ(party(1).bag.get(1), 2);
    EXPECT_EQ(party(0).bag.get(1), 0);
    gamestate.party = 0;
}

// The reward's items are scaled by the low 16 bits of the factor, none below 0: a factor of 0 or
// below grants none of them.
TEST_F(PARTYCMDTEST, RewardItemsScaledByTheFactor)
{
    const struct {
        const char *factor;
        int16_t herbs;
    } rows[] = {{"1", 2}, {"2", 4}, {"0", 0}, {"0 - 1", 0}, {"65537", 2}, {"65536", 0}};
    for (const auto &r : rows) {
        party(0).bag = SITEMBAG();
        const std::string script = std::string("getdlg(found, head, 0, 0, 0, 0, (Herb:2), ") + r.factor + ");";
        once(script.c_str());
        EXPECT_EQ(party(0).bag.get(0), r.herbs) << r.factor;
    }
}

// An exchange for no item (a negative second id, here the result register's -1) reads its count
// and changes and judges nothing, whatever the first item is.
TEST_F(PARTYCMDTEST, AnExchangeForNoItemDoesNothing)
{
    party(0).bag.clear();
    party(0).bag.additem(0, 3);
    gamestate.flags.set(1, -1);
    EXPECT_EQ(run("true; item(change, Herb, *nowval, 2); evflag(w2, =, 5);"), 1);
    EXPECT_EQ(flag(2), 5);
    EXPECT_EQ(party(0).bag.get(0), 3);
    EXPECT_EQ(party(0).bag.count(), 1);
}

// Without an owner task the reward is only its message: nothing is granted to the party.
TEST_F(PARTYCMDTEST, ARewardWithoutAnOwnerTaskGrantsNothing)
{
    const SBUFFER code = ev("getdlg(found, head, 10, 0, 0, 30, (Herb:2), 1);");
    SEVRUNNER *context = new SEVRUNNER(SEVSCENE{nullptr, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
    SJUDGE judge;
    context->command(judge);
    delete context;
    EXPECT_EQ(party(0).money(), 0);
    EXPECT_EQ(party(0).bag.get(0), 0);
    EXPECT_EQ(members.at(0)->memc.get64(SMEMVARIA_C::EXP), 0);
    EXPECT_EQ(std::string(gamestate.firststr()->c_str()).rfind("found", 0), 0u);
}

// The bag sub-commands wait for nothing: the command after each runs in the same step, with
// and without a current party.
TEST_F(PARTYCMDTEST, BagSubCommandsGoOnAtOnce)
{
    const char *const scripts[] = {
        "item(get, Herb, 1);",   "item(lost, Herb, 1);",    "item(check, Herb, 1);",
        "item(print, Herb);",    "item(change, Herb, Potion, 1);", "item(clear);",
        "item(reset);",          "item(clearbk);",          "item(mixotherpt, P1);",
        "item(mixableotherpt, P1);",
    };
    for (int16_t current : {0, 7})
        for (const char *script : scripts) {
            gamestate.reset();
            gamestate.party = current;
            party(0).bag.set(0, 2);
            party(1).bag.set(1, 1);
            run((std::string(script) + " evflag(w3, =, 1);").c_str());
            EXPECT_EQ(flag(3), 1) << script << " party " << current;
        }
}

// Only a gain or an exchange of at least one piece enters the item in the dictionary: a count of
// 0 or a bag that takes none leaves it out.
TEST_F(PARTYCMDTEST, OnlyAPieceGainedOrExchangedEntersTheDictionary)
{
    const struct {
        const char *script;
        int16_t potions; // held before: 9 is the stack limit
        bool met;
    } rows[] = {
        {"item(get, Potion, 0);", 0, false},          {"item(get, Potion, 1);", 9, false},
        {"item(get, Potion, 1);", 0, true},           {"item(get, Potion, 2);", 8, true},
        {"item(change, Herb, Potion, 0);", 0, false}, {"item(change, Herb, Potion, 1);", 9, false},
        {"item(change, Herb, Potion, 1);", 0, true},  {"item(change, Herb, Potion, 2);", 8, true},
    };
    for (const auto &r : rows) {
        gamestate.reset();
        gamestate.party = 0;
        party(0).bag.clear();
        party(0).bag.set(0, 2);
        if (r.potions)
            party(0).bag.set(1, r.potions);
        once(r.script);
        EXPECT_EQ(gamestate.inzuk(7, 1), r.met) << r.script << " " << r.potions;
    }
}
