// Money lines and the party's subject on the demo game converted by the converter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/data/memberlist.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/evworld.h"
#include "tests/runtime/text/textgame.h"

namespace {

// Tests the money, goods and subject rules of a party, its reload from the data, and the view
// events get of it. SetUp builds party 0 in the global tables with two slots, the first empty and
// the second holding member 2 as leader; each test then changes those tables and checks the
// result. TearDown restores system texts 6 and 7 and clears the parties and members, so a test
// that alters other globals for its own use saves and restores them itself.
class PartyWorld : public TEXTGAME {
protected:
    void SetUp() override
    {
        TEXTGAME::SetUp();
        savedtexts[0] = gamedb.systexts[6];
        savedtexts[1] = gamedb.systexts[7];
        // Short templates that show just the subject and the amount, so an expected line can be
        // written out in full.
        gamedb.systexts[6] = "%[m]:+%[s]";
        gamedb.systexts[7] = "%[m]:-%[s]";
        members.resize(3);
        members.at(0)->names.add("A");
        members.at(2)->names.add("C");
        parties.clear();
        party = parties.atgrow(0);
        party->names.add("P");
        // Slot number and member id differ on purpose: slot 1 holds member 2, so code that mixes
        // them up gives a wrong name or id.
        for (int16_t m : {-1, 2}) {
            SFORMSLOT s;
            s.member = m;
            party->formation.add(s);
        }
        party->partyc.set16(SPARTY_C::LEADER, 1);
        gamestate.party = 0;
    }
    void TearDown() override
    {
        gamedb.systexts[6] = savedtexts[0];
        gamedb.systexts[7] = savedtexts[1];
        parties.clear();
        members.clear();
    }
    SSTR currency(int64_t n) { return moneyname(n).getname(); }
    SSTR savedtexts[2];
    SPARTY *party = nullptr;
};

TEST_F(PartyWorld, SubjectIsTheLeaderAloneOrTheParty)
{
    // Leader slot 1 holds the sole member, so the subject is that member and not the party.
    EXPECT_EQ(partysubject(*party), members.at(2));
    party->partyc.set16(SPARTY_C::LEADER, 0);
    EXPECT_EQ(partysubject(*party), nullptr);
    // Slot 5 lies past the two slots and counts like an empty one.
    party->partyc.set16(SPARTY_C::LEADER, 5);
    EXPECT_EQ(partysubject(*party), nullptr);
    // With two members the party itself is the subject, even though the leader slot is still 5.
    party->formation[0].member = 0;
    EXPECT_EQ(partysubject(*party), party);
    EXPECT_EQ(currentpartyrecord(), party);
    gamestate.party = 3;
    EXPECT_EQ(currentpartyrecord(), nullptr);
}

TEST_F(PartyWorld, MoneyLines)
{
    SSTR text;
    EXPECT_EQ(addmoney(*party, 120, &text), 120);
    EXPECT_EQ(text, SSTR("C:+") + currency(120));
    // Money stops at 0 (120 - 500), yet the line states the full 500; it is appended after a
    // newline.
    EXPECT_EQ(addmoney(*party, -500, &text), 0);
    EXPECT_EQ(text, SSTR("C:+") + currency(120) + "\nC:-" + currency(500));
    // Nothing gained reads as a loss.
    SSTR zero;
    addmoney(*party, 0, &zero);
    EXPECT_EQ(zero, SSTR("C:-") + currency(0));
    // INT64_MIN has no positive counterpart in 64 bits, so here the resulting balance is what
    // counts.
    EXPECT_EQ(addmoney(*party, INT64_MIN, &zero), 0);
    EXPECT_EQ(addmoney(*party, SPARTY::MAXMONEY + 1, nullptr), SPARTY::MAXMONEY);
    // An empty template adds no line.
    gamedb.systexts[6] = "";
    SSTR none;
    addmoney(*party, 1, &none);
    EXPECT_FALSE(none.notempty());
}

TEST_F(PartyWorld, RewardedGoodsAndTheirLines)
{
    ASSERT_GE(gamedb.items.count(), 2);
    SITEMINFO &item = *gamedb.items.at(1);
    int16_t limit = item.itemc.get16(SITEMINFO_C::STACKLIMIT);
    item.itemc.set16(SITEMINFO_C::STACKLIMIT, 3);
    SSTR saved = gamedb.systexts[8];
    gamedb.systexts[8] = "%[m]:%[s]x%[n]";
    party->bag = SITEMBAG{{1, 2}};

    SSTR text;
    // Item 1 goes from 2 to 7 and is cut to its limit of 3; the entries for -1 and 9999 leave
    // neither a slot nor a line.
    rewardgoods(*party, 50, SITEMBAG{{1, 5}, {-1, 0}, {9999, 1}}, &text);
    EXPECT_EQ(party->money(), 50);
    EXPECT_EQ(party->bag.slots(), (std::vector<SSRCSHORT>{{1, 3}}));
    // The line states the rewarded count, not what the stack limit let in.
    EXPECT_EQ(text, SSTR("C:+") + currency(50) + "\nC:" + displayname(item) + "x5");
    // Checked only if data type 7 has a dictionary slot in this game.
    if (SEVVARIA::zukslot(7) >= 0) {
        EXPECT_TRUE(gamestate.inzuk(7, 1));
    }

    SSTR none;
    rewardgoods(*party, 0, SITEMBAG(), &none);
    EXPECT_FALSE(none.notempty());
    rewardgoods(*party, 0, SITEMBAG{{0, 1}}, nullptr);
    // One piece is granted, so a limit of 3 leaves 1 and a limit of 0 leaves 0.
    EXPECT_EQ(party->bag.get(0), std::clamp<int16_t>(SITEMBAG::stacklimit(0), 0, 1));

    gamedb.systexts[8] = saved;
    item.itemc.set16(SITEMINFO_C::STACKLIMIT, limit);
}

TEST_F(PartyWorld, PartiesLoadFromTheGameData)
{
    ASSERT_TRUE(parties.load());
    ASSERT_GE(parties.count(), 1);
    SBUFFER first, loaded;
    parties.at(parties.count() - 1)->write(first);
    SPARTY p;
    ASSERT_TRUE(p.load(parties.count() - 1));
    p.write(loaded);
    // Equal lengths are asserted first, so memcmp stays inside both buffers.
    ASSERT_EQ(loaded.len(), first.len());
    EXPECT_EQ(std::memcmp(loaded.data(), first.data(), first.len()), 0);
    // Out of range: the record stays as it was.
    p.names.add("kept");
    EXPECT_FALSE(p.load(parties.count()));
    EXPECT_FALSE(p.load(-1));
    EXPECT_STREQ(p.names.getat(p.names.count() - 1).c_str(), "kept");

    // The layout comes back from the data; the members stay.
    gamestate.party = 0;
    SPARTY &current = *parties.at(0);
    // A copy taken before the clear; the reload is compared with it.
    SFORMATION data = current.formation;
    current.formation.clear();
    SFORMSLOT s;
    s.x = 999;
    s.member = 6;
    current.formation.add(s);
    current.reloadformation();
    ASSERT_EQ(current.formation.count(), data.count());
    if (data.count() > 0) {
        EXPECT_EQ(current.formation[0].x, data[0].x);
        EXPECT_EQ(current.formation[0].member, 6);
    }
}

TEST_F(PartyWorld, EventsSeeTheTables)
{
    // installmembers fills the global evworld, so the old value is put back at the end; EXPECT
    // rather than ASSERT lets a failing check still reach that line.
    SEVWORLD saved = evworld;
    installmembers();
    EXPECT_EQ(evworld.membercount(), 3);
    // The size counts slots, the empty one included.
    EXPECT_EQ(evworld.formationsize(), 2);
    EXPECT_EQ(evworld.formationmember(1), 2);
    EXPECT_EQ(evworld.formationmember(2), -1);
    EXPECT_EQ(evworld.leaderslot(), 1);
    EXPECT_EQ(evworld.formationmember(0), -1); // the empty first slot
    gamestate.party = 1;
    EXPECT_EQ(evworld.formationsize(), 0);
    EXPECT_EQ(evworld.leaderslot(), -1);
    // Without a current party no slot holds a member.
    for (int slot : {0, 1})
        EXPECT_EQ(evworld.formationmember(slot), -1) << slot;
    evworld = saved;
}

// Rewarded items are met in the items' dictionary (data type 7), with or without a text, and in
// no other type's.
TEST_F(PartyWorld, RewardedItemsAreMetInTheItemsDictionary)
{
    ASSERT_GE(gamedb.items.count(), 2);
    // The three types get separate dictionary slots (26, 27 and 28), so an entry filed under a
    // neighbouring type would show.
    for (int t : {6, 7, 8})
        gamedb.datatypes.atgrow(t)->dictslot = int16_t(20 + t);
    SSTR text;
    rewardgoods(*party, 0, SITEMBAG{{1, 1}}, &text);
    rewardgoods(*party, 0, SITEMBAG{{0, 1}}, nullptr);
    for (int id : {0, 1}) {
        EXPECT_TRUE(gamestate.inzuk(7, id)) << id;
        EXPECT_FALSE(gamestate.inzuk(6, id)) << id;
        EXPECT_FALSE(gamestate.inzuk(8, id)) << id;
    }
}

} // namespace
