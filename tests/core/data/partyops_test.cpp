/*
 * Checks what parties do with their money, members, leader, formation and encounters. Most tests
 * use the global party and member tables, which are rebuilt before each test and cleared after it,
 * since moving a member changes other parties too. A slot with member -1 is empty, and moves
 * between parties leave such slots behind. The encounter tests draw from the shared random
 * generator and set its seed where the outcome depends on it.
 */
#include <gtest/gtest.h>

#include "core/base/numeric.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"

namespace {

// A member table of eight and three parties whose slots hold the given members.
class PartyOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Valid member ids are 0 to 7. With the parties below, 3, 4, 6 and 7 belong to no party,
        // and party 1 has two empty slots for the tests to fill.
        members.resize(8);
        parties.clear();
        setslots(0, {0, -1, 1});
        setslots(1, {-1, -1});
        setslots(2, {2, 5});
    }
    void TearDown() override
    {
        parties.clear();
        members.clear();
    }
    // Grows the party table if needed and replaces the formation. Each slot's x is its own index,
    // so a slot can be told by its position.
    static void setslots(int p, std::vector<int16_t> ids)
    {
        SPARTY* party = parties.atgrow(p);
        party->formation.clear();
        int16_t x = 0;
        for (int16_t id : ids) {
            SFORMSLOT s;
            s.x = x++;
            s.member = id;
            party->formation.add(s);
        }
    }
    static std::vector<int16_t> ids(const SFORMATION& f)
    {
        std::vector<int16_t> out;
        for (int i = 0; i < f.count(); i++) out.push_back(f[i].member);
        return out;
    }
};

TEST_F(PartyOps, MoneyStaysWithinItsLimits)
{
    SPARTY p;
    EXPECT_TRUE(p.canaddmoney(5000000000000000LL));
    p.addmoney(5000000000000000LL);
    // Adding the same amount again would give 10000000000000000, and the result has to end at
    // MAXMONEY, after which not even 1 more fits.
    EXPECT_EQ(p.addmoney(5000000000000000LL), SPARTY::MAXMONEY);
    EXPECT_FALSE(p.canaddmoney(1));
    EXPECT_TRUE(p.canaddmoney(0));
    // Adding the largest 64-bit number to a full purse would overflow in a plain sum, so the limit
    // must be applied without forming it.
    EXPECT_EQ(p.addmoney(INT64_MAX), SPARTY::MAXMONEY);
    EXPECT_TRUE(p.canaddmoney(INT64_MIN));
    p.partyc.set64(SPARTY_C::MONEY, 10);
    // 10 - 20 would be -10. Money stops at 0, even for the lowest 64-bit number.
    EXPECT_EQ(p.addmoney(-20), 0);
    EXPECT_EQ(p.addmoney(INT64_MIN), 0);
}

TEST_F(PartyOps, PutMemberTakesItFromItsParty)
{
    SFORMATION& one = parties.at(1)->formation;
    // The second argument decides about members of other parties: 0 refuses them, 1 takes them and
    // leaves -1 in their old slot.
    EXPECT_FALSE(one.addmember(2, 0));  // party 2 holds it
    EXPECT_EQ(ids(parties.at(2)->formation), (std::vector<int16_t>{2, 5}));
    EXPECT_TRUE(one.addmember(2, 1));
    EXPECT_EQ(ids(one), (std::vector<int16_t>{2, -1}));
    EXPECT_EQ(ids(parties.at(2)->formation), (std::vector<int16_t>{-1, 5}));
    // Already standing here: refused.
    EXPECT_FALSE(one.putmember(-1, 2, 1));
    // A free member put where no slot matches still answers true.
    EXPECT_TRUE(one.putmember(7, 6, 0));
    EXPECT_EQ(ids(one), (std::vector<int16_t>{2, -1}));
    EXPECT_EQ(parties.findparty(6), -1);
    EXPECT_EQ(parties.findparty(5), 2);
    // The party asking is left out: a member it holds itself is in no other party.
    EXPECT_EQ(parties.findparty(5, 2), -1);
    EXPECT_EQ(parties.findparty(2, 2), 1);
}

TEST_F(PartyOps, TakePartyAndRemove)
{
    SFORMATION& one = parties.at(1)->formation;
    // Both members move into the empty slots of party 1. The second try finds party 2 empty, and
    // party 9 does not exist, so both are refused.
    EXPECT_TRUE(one.takeparty(2));
    EXPECT_EQ(ids(one), (std::vector<int16_t>{2, 5}));
    EXPECT_EQ(ids(parties.at(2)->formation), (std::vector<int16_t>{-1, -1}));
    EXPECT_FALSE(one.takeparty(2));
    EXPECT_FALSE(one.takeparty(9));
    one.removemember(5);
    one.removemember(-1);
    EXPECT_EQ(ids(one), (std::vector<int16_t>{2, -1}));
}

TEST_F(PartyOps, SlotsAndGetMember)
{
    const SPARTY& p = *parties.at(0);
    EXPECT_EQ(p.formation.membercount(), 2);
    EXPECT_EQ(p.slotmember(2), 1);
    EXPECT_EQ(p.slotmember(3), -1);
    EXPECT_EQ(p.slotmember(-1), -1);
    int16_t m = -9;
    // The slot number wraps around the three slots, but below zero only -1 is accepted. A
    // formation without slots answers false, as there is nothing to wrap around.
    EXPECT_TRUE(p.formation.getmember(m, 5));  // 5 mod 3 = 2
    EXPECT_EQ(m, 1);
    EXPECT_TRUE(p.formation.getmember(m, -1));  // wraps to the last slot
    EXPECT_EQ(m, 1);
    EXPECT_FALSE(p.formation.getmember(m, -2));
    EXPECT_FALSE(SFORMATION().getmember(m, 0));
    EXPECT_EQ(p.formation.slotbyid(1), 2);
    EXPECT_EQ(p.formation.slotbyid(4), -1);
}

TEST_F(PartyOps, LeaderMovesToTheNextMember)
{
    SPARTY& p = *parties.at(0);
    // LEADER holds a slot number, not a member id. From slot 0 the next leader is slot 2, as slot
    // 1 is empty, and from there it wraps back to 0.
    p.partyc.set16(SPARTY_C::LEADER, 0);
    p.nextleader();
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 2);
    p.nextleader();
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 0);
    // Slot 1 is empty, so fixleader falls back to slot 0. A leader on an occupied slot, such as 2
    // below, is left alone, and a party without members gets 0.
    p.partyc.set16(SPARTY_C::LEADER, 1);
    p.fixleader();
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 0);
    p.partyc.set16(SPARTY_C::LEADER, 2);
    p.fixleader();
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 2);
    SPARTY& empty = *parties.at(1);
    empty.partyc.set16(SPARTY_C::LEADER, 7);
    empty.fixleader();
    EXPECT_EQ(empty.partyc.get16(SPARTY_C::LEADER), 0);
    empty.nextleader();
    EXPECT_EQ(empty.partyc.get16(SPARTY_C::LEADER), 0);
}

TEST_F(PartyOps, ValidateEmptiesDuplicatesAndUnknownMembers)
{
    // The member table has eight entries, so 9 and 8 are unknown. Of the two 3s the first stays.
    // The slots are emptied, not removed, so 4 keeps its place.
    setslots(0, {3, 9, 3, 8, 4});
    SPARTY& p = *parties.at(0);
    p.bag = SITEMBAG{{-1, 0}};
    // Slot 1 is emptied by the validation, so the leader has to be corrected after the slots.
    p.partyc.set16(SPARTY_C::LEADER, 1);
    p.validate();
    EXPECT_EQ(ids(p.formation), (std::vector<int16_t>{3, -1, -1, -1, 4}));
    EXPECT_EQ(p.partyc.get16(SPARTY_C::LEADER), 0);
    EXPECT_EQ(p.bag.count(), 0);
}

TEST_F(PartyOps, CopyFromKeepsTheMembers)
{
    SFORMATION layout;
    for (int16_t i = 0; i < 4; i++) {
        SFORMSLOT s;
        s.x = int16_t(10 + i);
        s.placea = i;
        s.member = 7;
        layout.add(s);
    }
    SFORMATION f = parties.at(0)->formation;
    // Positions come from the layout, members from the old slots. The fourth slot has no old
    // counterpart and gets -1, not the layout's member 7.
    f.copyfrom(layout, 0);
    EXPECT_EQ(ids(f), (std::vector<int16_t>{0, -1, 1, -1}));
    EXPECT_EQ(f[3].x, 13);
    EXPECT_EQ(f[3].placea, 3);

    // Nobody left: slot 0 takes the kept slot's member.
    SFORMSLOT s;
    SFORMATION single;
    single.add(s);
    SFORMATION three = parties.at(2)->formation;  // {2, 5}
    three.copyfrom(single, 1);
    EXPECT_EQ(ids(three), (std::vector<int16_t>{2}));
    SFORMATION gone = parties.at(2)->formation;
    gone[0].member = -1;
    // Cutting to one slot would leave only the empty slot 0, so member 5 from slot 1, the one to
    // keep, moves into it. Above, member 2 was still there and nothing moved.
    gone.copyfrom(single, 1);
    EXPECT_EQ(ids(gone), (std::vector<int16_t>{5}));
    // Keep outside the old slots, or no slot to fill: nothing.
    SFORMATION none = parties.at(2)->formation;
    none[0].member = -1;
    none.copyfrom(single, 4);
    EXPECT_EQ(ids(none), (std::vector<int16_t>{-1}));
    none = parties.at(2)->formation;
    none.copyfrom(SFORMATION(), 0);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(PartyOps, EncounterSteps)
{
    SPARTY p;
    // Rate 1000 starts an encounter on every step and rate 0 on none, whatever is drawn, so no
    // seed is needed.
    for (int i = 0; i < 5; i++) EXPECT_TRUE(p.encounterstep(1000, 4));
    for (int i = 0; i < 5; i++) EXPECT_FALSE(p.encounterstep(0, 4));
    // A stability of 0 or below counts as 1 and never divides by zero.
    p.partyc.set16(SPARTY_C::ENCOUNTER, 5);
    EXPECT_TRUE(p.encounterstep(1000, 0));
    EXPECT_EQ(p.partyc.get16(SPARTY_C::ENCOUNTER), 0);
    EXPECT_FALSE(p.encounterstep(0, -3));
    // The counter carries over between steps.
    setrandseed(1);
    SPARTY q;
    int started = 0;
    // Adds 1 for each true. The wide limits below only rule out a rate of 500 that starts nearly
    // always or hardly ever.
    for (int i = 0; i < 100; i++) started += q.encounterstep(500, 10);
    EXPECT_GT(started, 20);
    EXPECT_LT(started, 80);
}

TEST_F(PartyOps, EncounterRateIsTheBoundTheDrawMustStayBelow)
{
    // From seed 1 the first draw is 41: a rate of 41 lets it pass, 42 does not.
    for (auto [rate, starts] : {std::pair{41, false}, {42, true}}) {
        // Seeding again in each pass gives both rates the same draw, and a new party means no
        // counter carries over.
        setrandseed(1);
        SPARTY p;
        EXPECT_EQ(p.encounterstep(rate, 1), starts) << rate;
    }
    // A rate of 0 never encounters, not even on a draw that is a multiple of 1000.
    setrandseed(1);
    SPARTY p;
    int started = 0;
    // So many draws make it all but certain that a multiple of 1000 is among them.
    for (int i = 0; i < 20000; i++)
        started += p.encounterstep(0, 1);
    EXPECT_EQ(started, 0);
}

}  // namespace
