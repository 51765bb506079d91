#include <gtest/gtest.h>

#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/partyrules.h"
#include "tests/runtime/rules/rulesfixture.h"

namespace {

// Members 0-3 in a party of four slots, slot 2 empty.
class PartyRules : public RULESGAME {
protected:
    void SetUp() override
    {
        RULESGAME::SetUp();
        members.resize(4);
        for (int16_t m : {0, 1, 3}) {
            SFORMSLOT s;
            s.member = m;
            party.formation.add(s);
            if (m == 1) party.formation.add(SFORMSLOT{});
        }
        // sleep skips turns and shows no pose; mute knocks out.
        gamedb.conds.at(0)->condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN | CONDNOPOSE);
        gamedb.conds.at(1)->condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
        gamedb.conds.at(2)->condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    }
    void TearDown() override
    {
        members.clear();
        RULESGAME::TearDown();
    }
    SPARTY party;
};

TEST_F(PartyRules, HiddenMembersWalkLast)
{
    // Slots {0, 1, -, 3}.
    party.partyc.set16(SPARTY_C::LEADER, 0);
    members.at(0)->conds.set(0, 1);  // the leader sleeps
    members.at(3)->conds.set(2, 1);  // one of the two flags alone keeps it in line
    EXPECT_EQ(partywalker(party, 0), 1);
    EXPECT_EQ(partywalker(party, 1), 3);
    EXPECT_EQ(partywalker(party, 2), 0);
    EXPECT_EQ(partywalker(party, 3), -1);
    EXPECT_EQ(partywalker(party, -1), -1);
    party.partyc.set16(SPARTY_C::LEADER, 3);
    EXPECT_EQ(partywalker(party, 0), 3);
    EXPECT_EQ(partywalker(party, 1), 1);
    EXPECT_EQ(partywalker(SPARTY(), 0), -1);
}

// A formation of one slot has its member as the first walker and no second.
TEST_F(PartyRules, AFormationOfOneSlotWalksItsMember)
{
    SPARTY one;
    SFORMSLOT s;
    s.member = 3;
    one.formation.add(s);
    EXPECT_EQ(partywalker(one, 0), 3);
    EXPECT_EQ(partywalker(one, 1), -1);
}

TEST_F(PartyRules, CountingAndConditions)
{
    EXPECT_EQ(countable(party.formation), 3);
    EXPECT_FALSE(alldown(party.formation));
    members.at(1)->conds.set(1, 1);
    members.at(0)->conds.set(1, 3);
    members.at(3)->conds.set(1, 2);
    EXPECT_EQ(countable(party.formation), 0);
    EXPECT_TRUE(alldown(party.formation));
    EXPECT_TRUE(alldown(SFORMATION()));
    members.at(3)->conds.set(2, 5);
    SCOND all = partyconds(party.formation);
    EXPECT_EQ(all.get(1), 3);
    EXPECT_EQ(all.get(2), 5);
}

TEST_F(PartyRules, TheSecondOutStateCountsAsDown)
{
    // A member in the second out state (flag 0x2) is out though not knocked out: not counted,
    // and a party of such members is all down.
    gamedb.conds.at(3)->condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    for (int16_t m : {0, 1, 3})
        members.at(m)->conds.set(3, 1);
    EXPECT_EQ(countable(party.formation), 0);
    EXPECT_TRUE(alldown(party.formation));
    members.at(0)->conds.set(3, 0);
    EXPECT_EQ(countable(party.formation), 1);
    EXPECT_FALSE(alldown(party.formation));
}

} // namespace
