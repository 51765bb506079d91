// Rewards granted to a party and the placing of a formation, on a small game converted by the
// converter.
#include <gtest/gtest.h>

#include "core/base/sstr.h"
#include "core/data/gamedb.h"
#include "runtime/field/field.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/partyrules.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evworld.h"
#include "tests/support/membergame.h"

namespace {

class PartyReward : public MEMBERGAME {
protected:
    void SetUp() override
    {
        MEMBERGAME::SetUp();
        for (int i = 0; i < members.count(); i++)
            recalc(*members.at(i));
        party = parties.at(0);
    }
    int64_t exp(int m) { return members.at(m)->memc.get64(SMEMVARIA_C::EXP); }
    SPARTY *party = nullptr;
};

TEST_F(PartyReward, RateInSixThousandthsRoundsUp)
{
    EXPECT_EQ(scalereward(100, 9000), 150);
    EXPECT_EQ(scalereward(101, 9000), 152);
    EXPECT_EQ(scalereward(101, 6000), 101);
    EXPECT_EQ(scalereward(101, 0), 0);
    // One six-thousandth either side of the whole rate still scales, rounding up.
    EXPECT_EQ(scalereward(100, 6001), 101);
    EXPECT_EQ(scalereward(6000, 6001), 6001);
    EXPECT_EQ(scalereward(100, 5999), 100);
    EXPECT_EQ(scalereward(6000, 5999), 5999);
}

// The money line takes system text 6 for a gain and 7 otherwise (0 included); its number is
// always 0, the amount going into the money name instead.
TEST_F(PartyReward, MoneyLineHasTheNumberZeroAndItsTextBySign)
{
    gamedb.systexts[6] = "gain %[n]";
    gamedb.systexts[7] = "loss %[n]";
    party->partyc.set64(SPARTY_C::MONEY, 100);
    const struct {
        int64_t amount;
        int64_t money;
        const char *line;
    } rows[] = {{50, 150, "gain 0"}, {1, 151, "gain 0"}, {-30, 121, "loss 0"}, {0, 121, "loss 0"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.amount);
        SSTR text;
        EXPECT_EQ(addmoney(*party, r.amount, &text), r.money);
        EXPECT_STREQ(text.c_str(), r.line);
    }
}

TEST_F(PartyReward, ExperienceSharedAmongTheFormation)
{
    const int64_t hero0 = exp(0), mage0 = exp(1);
    const int64_t money0 = party->money();
    SREWARD r;
    r.exp = scalereward(133, 9000);  // 200
    r.money = 30;
    r.items.additem(0, 2);
    const uint8_t share[2] = {0, '<'};
    SSTR text;
    partyreward(*party, &text, r, share, -2);
    EXPECT_EQ(exp(0), hero0 + 100);
    EXPECT_EQ(exp(1), mage0 + 100);
    EXPECT_EQ(members.at(0)->memc.get16(SMEMVARIA_C::LEVEL), 3);
    EXPECT_EQ(party->money(), money0 + 30);
    EXPECT_TRUE(text.notempty());
    // One member alone, then nobody.
    partyreward(*party, nullptr, r, share, 1);
    EXPECT_EQ(exp(0), hero0 + 100);
    EXPECT_EQ(exp(1), mage0 + 200);
    partyreward(*party, nullptr, r, share, -1);
    EXPECT_EQ(exp(1), mage0 + 200);
    // Member 0 alone is one member too, not the formation.
    partyreward(*party, nullptr, r, share, 0);
    EXPECT_EQ(exp(0), hero0 + 200);
    EXPECT_EQ(exp(1), mage0 + 200);
}

TEST_F(PartyReward, PlaceMembersAlongTheSpacing)
{
    gamedb.positions.resize(3);
    gamedb.positions.spacingx = 10;
    gamedb.positions.spacingy = -4;
    SFORMATION &f = party->formation;
    ASSERT_GE(f.count(), 2);
    f[0].x = 100;
    f[0].y = 50;
    f[0].placea = -1;
    f[0].placeb = -1;
    f[1].placea = 2;
    f[1].placeb = 1;
    members.at(0)->standpos = 0;
    members.at(0)->group = 3;
    members.at(0)->present = 0;
    placemembers(f);
    EXPECT_EQ(members.at(0)->x, 110);
    EXPECT_EQ(members.at(0)->y, 46);
    EXPECT_EQ(members.at(0)->group, 3);
    EXPECT_EQ(members.at(0)->present, 1);
    EXPECT_EQ(members.at(1)->standpos, 2);
    EXPECT_EQ(members.at(1)->group, 1);
    EXPECT_EQ(members.at(1)->x, f[1].x + 10 - 20);
    // A member out of the formation is no longer present.
    f[1].member = -1;
    placemembers(f);
    EXPECT_EQ(members.at(1)->present, 0);
    EXPECT_EQ(equippedcount(f, 3), 1);  // the hero's robe
    // Place 0 and group 0 are taken like any other; member 0 out of the formation is no longer
    // present either.
    members.at(1)->standpos = 2;
    members.at(1)->group = 1;
    f[1].member = 1;
    f[1].placea = 0;
    f[1].placeb = 0;
    f[0].member = -1;
    placemembers(f);
    EXPECT_EQ(members.at(0)->present, 0);
    EXPECT_EQ(members.at(1)->present, 1);
    EXPECT_EQ(members.at(1)->standpos, 0);
    EXPECT_EQ(members.at(1)->group, 0);
}

TEST_F(PartyReward, EventsReadMemberAndPartyAttributes)
{
    installmembers();
    members.at(0)->memc.set64(SMEMVARIA_C::EXP, 4321);
    members.at(0)->jobs[0].value = WIZARD;
    party->addmoney(100);
    EXPECT_EQ(evworld.memberattr(0, 0, 0, 0), 4321);
    EXPECT_EQ(evworld.memberattr(0, 1, 0, 0), 10);  // as the data file has it: level 1
    EXPECT_EQ(evworld.memberattr(0, 0, 1, 0), WIZARD);
    EXPECT_EQ(evworld.memberattr(0, 1, 1, 0), FIGHTER);
    EXPECT_EQ(evworld.memberattr(0, 0, 1, 5), -1);
    EXPECT_EQ(evworld.memberattr(0, 0, 2, 1), ROBE);
    EXPECT_EQ(evworld.memberattr(1, 0, 3, 0), 0);
    EXPECT_EQ(evworld.memberattr(9, 0, 0, 0), 0);
    EXPECT_EQ(evworld.memberattr(9, 1, 0, 0), 0);
    EXPECT_EQ(evworld.partyattr(0, 0, 5), 2);
    EXPECT_EQ(evworld.partyattr(0, 0, 14), party->money());
    EXPECT_EQ(evworld.partyattr(0, 1, 14), 50);
    EXPECT_EQ(evworld.partyattr(3, 0, 14), 0);
    // What installmembers set goes again.
    evworld.memberattr = nullptr;
    evworld.partyattr = nullptr;
    evworld.membercount = nullptr;
    evworld.formationsize = nullptr;
    evworld.formationmember = nullptr;
    evworld.leaderslot = nullptr;
    fieldhooks = SFIELDHOOKS();
    dialogseams.placemembers = nullptr;
}

// Every attribute code events read of a member and of a party, and a code beyond them.
TEST_F(PartyReward, AttributeCodesOfMembersAndParties)
{
    CMEMBER &hero = *members.at(0);
    hero.memc.set64(SMEMVARIA_C::EXP, 777);
    hero.jobs.items = {SSRCIND{0, WIZARD}};
    hero.equipment.items = {SSRCIND{1, ROBE}};
    hero.icon = 12345;
    const struct {
        int attr;
        int16_t key;
        int64_t value;
    } memberrows[] = {{0, 0, 777}, {1, 0, WIZARD}, {1, 1, -1}, {2, 1, ROBE}, {2, 0, -1},
                      {12, 0, 12345}, {3, 0, 0}, {11, 0, 0}, {13, 0, 0}};
    for (const auto &r : memberrows)
        EXPECT_EQ(memberattribute(hero, r.attr, r.key), r.value) << r.attr << " " << r.key;
    SPARTY p;
    p.formation.add(SFORMSLOT{0, 0, 0, 0, 0});
    p.formation.add(SFORMSLOT{});
    p.formation.add(SFORMSLOT{0, 0, 0, 0, 1});
    p.icon = 321;
    p.addmoney(55);
    const struct {
        int attr;
        int64_t value;
    } partyrows[] = {{5, 2}, {7, 3}, {13, 321}, {14, 55}, {4, 0}, {6, 0}, {12, 0}, {15, 0}};
    for (const auto &r : partyrows)
        EXPECT_EQ(partyattribute(p, r.attr), r.value) << r.attr;
}

TEST_F(PartyReward, PlacementOnBothAxesTruncatesTowardZero)
{
    // x = slot x + ((N - 1) × Sx) / 2 - P × Sx and y the same with Sy, for N standing positions
    // and placement P; each division truncates toward zero.
    const struct {
        int n;
        int16_t sx, sy, place, slotx, sloty, x, y;
    } rows[] = {
        {3, 10, -4, 2, 100, 50, 90, 54},
        {2, 3, -3, 1, 0, 0, -2, 2},
        {2, -3, 3, 0, 10, 10, 9, 11},
        {1, 5, 7, 0, 20, 30, 20, 30},
    };
    SFORMATION &f = party->formation;
    ASSERT_GE(f.count(), 1);
    for (const auto &r : rows) {
        gamedb.positions.resize(r.n);
        gamedb.positions.spacingx = r.sx;
        gamedb.positions.spacingy = r.sy;
        f[0].x = r.slotx;
        f[0].y = r.sloty;
        f[0].placea = r.place;
        placemembers(f);
        const CMEMBER &m = *members.at(f[0].member);
        EXPECT_EQ(m.x, r.x) << r.n << " " << r.sx << " " << r.place;
        EXPECT_EQ(m.y, r.y) << r.n << " " << r.sy << " " << r.place;
    }
}

} // namespace
