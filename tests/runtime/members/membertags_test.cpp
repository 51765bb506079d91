// The member, party and item tags of message texts on a small game converted by the converter.
#include <gtest/gtest.h>

#include <string>

#include "core/data/gamedb.h"
#include "runtime/members/partyworld.h"
#include "runtime/text/msgexpand.h"
#include "tests/support/membergame.h"

namespace {

class MemberTags : public MEMBERGAME {
protected:
    void SetUp() override
    {
        MEMBERGAME::SetUp();
        expandsources = SEXPANDSOURCES();
        installmembertags();
    }
    void TearDown() override
    {
        expandsources = SEXPANDSOURCES();
        MEMBERGAME::TearDown();
    }
    std::string expand(const char *text, int16_t member = -1, int16_t selected = -1)
    {
        SEXPANDENV env;
        env.member = member;
        env.selected = selected;
        SSTR out;
        expandmessage(out, text, env);
        return out.c_str();
    }
    static constexpr int16_t HERB = 0;
};

} // namespace

TEST_F(MemberTags, MemberNamesByIndexLeaderAndSelection)
{
    EXPECT_EQ(expand("%mem[0]/%mem[1]"), "ユウ/ミナ");
    EXPECT_EQ(expand("%mem[h]"), "ユウ");
    EXPECT_EQ(expand("%mem[s]", 1), "ミナ");
    EXPECT_EQ(expand("%mem[s]"), "");
    EXPECT_EQ(expand("%mem[s]", -1, 1), "");  // the selected value is not the selected member
    EXPECT_EQ(expand("<%mem[2]|%mem>"), "<|>");
}

TEST_F(MemberTags, TheLeaderFollowsTheLeaderSlot)
{
    SPARTY *party = parties.at(0);
    party->partyc.set16(SPARTY_C::LEADER, 1);
    EXPECT_EQ(expand("%mem[h]"), "ミナ");
    party->partyc.set16(SPARTY_C::LEADER, 2);  // the empty third slot
    EXPECT_EQ(expand("[%mem[h]]"), "[]");
    gamestate.party = 5;
    EXPECT_EQ(expand("[%mem[h]]"), "[]");
}

TEST_F(MemberTags, MemberExperience)
{
    members.at(1)->memc.set64(SMEMVARIA_C::EXP, 1234567);
    gamestate.flags.set(7, 3);
    EXPECT_EQ(expand("%mem[1].ex"), "1,234,567");
    EXPECT_EQ(expand("%mem[1].ex.w"), "１，２３４，５６７");
    EXPECT_EQ(expand("[%mem[9].ex]"), "[]"); // no member 9: the tag goes
}

TEST_F(MemberTags, PartyNameMoneyAndSubject)
{
    EXPECT_EQ(expand("%pty[0]"), "ユウの一行");
    EXPECT_EQ(expand("%pty[e]"), "ユウの一行");
    EXPECT_EQ(expand("%pty[e].gd"), "50");
    EXPECT_EQ(expand("%pty[0].ormem"), "ユウの一行");
    // With one member left the party is spoken of by its leader.
    parties.at(0)->formation[1].member = -1;
    EXPECT_EQ(expand("%pty[0].ormem"), "ユウ");
    EXPECT_EQ(expand("<%pty[3]|%pty[3].gd>"), "<|>");
    EXPECT_EQ(expandsources.partycount(), 1);
}

TEST_F(MemberTags, ItemsHeldAndEquippedByTheCurrentParty)
{
    EXPECT_EQ(expand("%it[0]:%it[0].hv"), "薬草:2");
    EXPECT_EQ(expand("%it[3].eq %it[2].eq %it[0].eq"), "2 1 0");
    EXPECT_EQ(expand("%it[3].hv [%it[99].hv][%it[99].eq]"), "0 [][]"); // 99 is no item
    gamestate.party = 4;
    EXPECT_EQ(expand("%it[0].hv %it[3].eq"), "0 0");
}

TEST_F(MemberTags, StringCommandsAndNameTextsReadTheSameRecords)
{
    EXPECT_NE(expandsources.member(0), nullptr);
    EXPECT_EQ(expandsources.member(-1), nullptr);
    EXPECT_EQ(expandsources.member(2), nullptr);
    EXPECT_EQ(expandsources.memberexp(1), members.at(1)->memc.get64(SMEMVARIA_C::EXP));
    EXPECT_EQ(expandsources.memberexp(2), 0);
    EXPECT_EQ(expandsources.memberexp(-1), 0);
    EXPECT_EQ(expandsources.party(0, false), parties.at(0));
    EXPECT_EQ(expandsources.party(1, false), nullptr);
}

// The party's counts take every item id of 16 bits, the last one included; an id past 16 bits
// names no item and counts nothing.
TEST_F(MemberTags, ItemCountsTakeEveryIdOfSixteenBits)
{
    ASSERT_TRUE(expandsources.itemheld && expandsources.itemequipped);
    SPARTY &party = *parties.at(gamestate.party);
    party.bag.set(INT16_MAX, 5);
    members.at(party.slotmember(0))->equipment.add(SSRCIND{0, INT16_MAX});
    const struct {
        int item;
        int32_t held, worn;
    } rows[] = {{INT16_MAX, 5, 1}, {INT16_MAX + 1, 0, 0}};
    for (const auto &r : rows) {
        EXPECT_EQ(expandsources.itemheld(r.item), r.held) << r.item;
        EXPECT_EQ(expandsources.itemequipped(r.item), r.worn) << r.item;
    }
}
