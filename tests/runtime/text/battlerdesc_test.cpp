// Member descriptions and slot lines on a game converted from the demo's definitions with slot
// types that show: the hero wears a sword and is a fighter, the mage has no weapon.
#include "runtime/text/battlerdesc.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/members/recorddesc.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"
#include "tests/support/fixturegame.h"

namespace {

SSTR heading(int msg) { return SSTR("%ct3《") + displayname(*getsysmsg(msg)) + "》%ct1"; }
SSTR labelline(const SSTR &label, const SSTR &value) { return SSTR("%ct3") + label + "%ct1 " + value; }
bool has(const SSTR &text, const SSTR &part) { return std::string(text.c_str()).find(part.c_str()) != std::string::npos; }

class BATTLERDESC : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.convert()) << game.reporttext();
        gamestate.reset();
        ASSERT_TRUE(members.load());
        ASSERT_TRUE(parties.load());
        gamestate.party = 0;
        for (int i = 0; i < members.count(); i++)
            recalc(*members.at(i));
        hero = members.at(0);
        mage = members.at(1);
    }
    void TearDown() override
    {
        members.clear();
        parties.clear();
        gamestate.reset();
    }
    static SSTR type(int kind, int i)
    {
        const SJTYPE *t = kind == SLOTITEM ? gamedb.eqtypes.at(i) : gamedb.jobtypes.at(i);
        return t ? displayname(*t) : SSTR("?");
    }
    static SSTR item(int i) { return displayname(*gamedb.items.at(i)); }
    static SSTR job(int i) { return displayname(*gamedb.jobs.at(i)); }

    // Weapons (which may be changed) and jobs show; armour is kept from view; an empty weapon
    // slot says "素手".
    FIXTUREGAME game{{
        {"t_info/eqtype.txt", std::string("weapon,武器,,,7,素手,,,,手に持つもの\narmor,防具,,,2,なし,,,,身に着けるもの\n")},
        {"t_info/jobtype.txt", std::string("main,職業,,,3,無職,,,,主な職業\n")},
    }};
    CMEMBER *hero = nullptr, *mage = nullptr;
    static constexpr int SWORD = 2, FIGHTER = 0, WIZARD = 1;
};

TEST_F(BATTLERDESC, SlotLinesOfShownTypes)
{
    struct CASE {
        int member, kind;
        std::string expected;
    };
    const CASE cases[] = {
        {0, SLOTITEM, std::string(labelline(type(SLOTITEM, 0), item(SWORD)).c_str())},
        {1, SLOTITEM, std::string(labelline(type(SLOTITEM, 0), "素手").c_str())},
        {0, SLOTJOB, std::string(labelline(type(SLOTJOB, 0), job(FIGHTER)).c_str())},
        {1, SLOTJOB, std::string(labelline(type(SLOTJOB, 0), job(WIZARD)).c_str())},
    };
    for (const CASE &c : cases) {
        SSTR d;
        slotstext(d, *members.at(c.member), c.kind);
        EXPECT_STREQ(d.c_str(), c.expected.c_str()) << c.member << " " << c.kind;
    }
}

TEST_F(BATTLERDESC, SlotInfoGivesTheTypesWordForAnEmptySlot)
{
    EXPECT_EQ(slotinfo(*hero, 0, SLOTITEM), static_cast<const SNMICEX *>(gamedb.items.at(SWORD)));
    ASSERT_NE(slotinfo(*mage, 0, SLOTITEM), nullptr);
    EXPECT_EQ(slotinfo(*mage, 0, SLOTITEM)->getname(), SSTR("素手"));
    EXPECT_EQ(slotinfo(*hero, 7, SLOTITEM), nullptr);
    EXPECT_EQ(slotinfo(*hero, -1, SLOTJOB), nullptr);
}

TEST_F(BATTLERDESC, AMemberShowsLevelExperienceSlotsAndStats)
{
    SSTR d, t;
    describemember(*hero, &d, &t);
    EXPECT_EQ(t, SSTR("［") + displayname(*hero) + "］");
    int64_t next = nextlevelexp(*hero);
    SSTR exp = next < 0 ? SSTR("－")
                        : groupednumber(hero->memc.get64(SMEMVARIA_C::EXP), 0) + "/" + groupednumber(next, 0);
    EXPECT_TRUE(has(d, labelline(displayname(*getsysmsg(52)), SSTR(int32_t(hero->memc.get16(SMEMVARIA_C::LEVEL))))))
        << d.c_str();
    EXPECT_TRUE(has(d, SSTR("\n") + labelline(displayname(*getsysmsg(53)), exp))) << d.c_str();
    EXPECT_TRUE(has(d, heading(58) + "\n" + labelline(type(SLOTJOB, 0), job(FIGHTER)))) << d.c_str();
    EXPECT_TRUE(has(d, heading(57) + "\n" + labelline(type(SLOTITEM, 0), item(SWORD)))) << d.c_str();
    // Jobs come before the equipment, the stats after.
    std::string s = d.c_str();
    EXPECT_LT(s.find(heading(58).c_str()), s.find(heading(57).c_str()));
    EXPECT_NE(s.find(displayname(*gamedb.datatype(12)).c_str()), std::string::npos) << s;
    // A member has no defeat count.
    EXPECT_FALSE(has(d, heading(68)));
}

TEST_F(BATTLERDESC, TheBriefFormOfAMemberWithoutRewardsIsTheTitleAlone)
{
    gamestate.flags.resize(5);
    gamestate.flags.at(4) = 1 << 18;
    hero->bchc.set64(SBCHLOAD_C::EXP, 0);
    hero->bchc.set64(SBCHLOAD_C::EXPSPREAD, 0);
    hero->bchc.set64(SBCHLOAD_C::MONEY, 0);
    hero->bchc.set64(SBCHLOAD_C::MONEYSPREAD, 0);
    hero->drops.clear();
    SSTR d, t;
    describemember(*hero, &d, &t);
    EXPECT_STREQ(d.c_str(), "");
    EXPECT_EQ(t, SSTR("［") + displayname(*hero) + "］");
}

TEST_F(BATTLERDESC, TheNameTextListsNamedPointsAndConditions)
{
    SSTR plain;
    battlernametext(plain, *hero, 0);
    EXPECT_TRUE(has(plain, displayname(*hero))) << plain.c_str();
    SSTR full;
    battlernametext(full, *hero, 3);
    EXPECT_FALSE(has(full, displayname(*hero))) << full.c_str();
    EXPECT_TRUE(has(full, heading(13))) << full.c_str();
    EXPECT_TRUE(has(full, heading(10))) << full.c_str();
}

TEST_F(BATTLERDESC, AnEnemyRecordKeepsItsDescription)
{
    // The enemy description goes the same way: no member lines, the defeat count.
    SBCHLOAD enemy(0);
    SSTR d, t;
    describeenemy(enemy, 0, &d, &t);
    EXPECT_FALSE(has(d, heading(58)));
    EXPECT_FALSE(has(d, heading(57)));
    EXPECT_TRUE(has(d, heading(68) + "\n0")) << d.c_str();
}

TEST_F(BATTLERDESC, EquipmentNamesWhoMayWearItWithTheChangeOfItsMainStat)
{
    const SITEMINFO &sword = *gamedb.items.at(SWORD);
    ASSERT_TRUE(sword.equip);
    SSTR d, t;
    describeitem(sword, SWORD, &d, &t);
    // The hero wears it: no change, worn. The mage is no fighter.
    EXPECT_TRUE(has(d, heading(64) + "\n" + hero->getname() + "(E)")) << d.c_str();
    EXPECT_FALSE(has(d, mage->getname())) << d.c_str();
    // With the weapon slot empty the sword adds its attack.
    hero->equipment.clear();
    int16_t k = sword.equip->stats.main.maxindex();
    ASSERT_GE(k, 0);
    SSTR delta;
    signeddelta(delta, mainstatus(sword.equip->stats, hero->memc.get16(SMEMVARIA_C::LEVEL)).get(k));
    d = t = SSTR();
    describeitem(sword, SWORD, &d, &t);
    EXPECT_TRUE(has(d, heading(64) + "\n" + hero->getname() + "(" + delta + ")")) << d.c_str();
    // Nobody in the party may wear it.
    parties.at(0)->formation.clear();
    d = t = SSTR();
    describeitem(sword, SWORD, &d, &t);
    EXPECT_TRUE(has(d, heading(64) + "\n－")) << d.c_str();
}

// The defeat count is the enemy id's value in table 0 of the game state's tables; enemy 0 is an
// enemy like the others, and the other tables do not count.
TEST_F(BATTLERDESC, TheDefeatCountIsTheEnemysValueInTableZero)
{
    // Table 0 alone, then with a table 1 that holds other counts.
    gamestate.bags.resize(1);
    gamestate.bags.at(0)->set(0, 3);
    gamestate.bags.at(0)->set(1, 5);
    const struct {
        int16_t enemy;
        const char *count;
    } rows[] = {{0, "3"}, {1, "5"}, {2, "0"}};
    for (int tables : {1, 2}) {
        if (tables == 2) {
            gamestate.bags.resize(2);
            gamestate.bags.at(1)->set(0, 8);
            gamestate.bags.at(1)->set(2, 9);
        }
        for (const auto &r : rows) {
            SBCHLOAD enemy(r.enemy);
            SSTR d, t;
            describeenemy(enemy, r.enemy, &d, &t);
            EXPECT_TRUE(has(d, heading(68) + "\n" + r.count)) << tables << " " << r.enemy << " " << d.c_str();
        }
    }
    // Without a defeat key there is no count.
    SBCHLOAD enemy(0);
    SSTR d, t;
    describeenemy(enemy, -1, &d, &t);
    EXPECT_FALSE(has(d, heading(68))) << d.c_str();
}

// The name text by its flags: 1 leaves the name out and puts headings over the points and the
// conditions, 2 adds a line per point value with its name flag against its maximum.
TEST_F(BATTLERDESC, TheNameTextByItsFlags)
{
    ASSERT_GE(gamedb.cdps.count(), 4);
    // Only point values with the name flag are listed.
    const uint8_t pointflags[4] = {0x02, 0x01, 0x03, 0xFD};
    for (int k = 0; k < 4; k++)
        gamedb.cdps.at(k)->cdpc.set8(SCDPINFO::FLAGS, pointflags[k]);
    hero->points.set(0, 12);
    hero->points.set(2, 7);
    auto pointline = [this](int k) {
        return labelline(displayname(*gamedb.cdps.at(k)),
                         fractiontext(hero->points.get(k), cdpmax(*hero, int16_t(k))));
    };
    for (int flags = 0; flags < 4; flags++) {
        SSTR text;
        battlernametext(text, *hero, flags);
        EXPECT_EQ(has(text, displayname(*hero)), !(flags & 1)) << flags << " " << text.c_str();
        EXPECT_EQ(has(text, heading(13)), flags == 3) << flags << " " << text.c_str();
        EXPECT_EQ(has(text, heading(10)), (flags & 1) != 0) << flags << " " << text.c_str();
        EXPECT_EQ(has(text, pointline(0)), (flags & 2) != 0) << flags << " " << text.c_str();
        EXPECT_EQ(has(text, pointline(2)), (flags & 2) != 0) << flags << " " << text.c_str();
        EXPECT_FALSE(has(text, pointline(1))) << flags << " " << text.c_str();
        EXPECT_FALSE(has(text, pointline(3))) << flags << " " << text.c_str();
    }
}

// The notes run over every slot the member may change now: each slot's difference is this item's
// main stat less the one of the item in that slot, and the notes give the smallest and, when it
// differs, the largest.
TEST_F(BATTLERDESC, EquipmentNotesGiveTheSmallestAndLargestDifference)
{
    const SITEMINFO &sword = *gamedb.items.at(SWORD);
    SITEMINFO &robe = *gamedb.items.at(3);
    ASSERT_TRUE(sword.equip && robe.equip);
    const int16_t k = sword.equip->stats.main.maxindex();
    ASSERT_GE(k, 0);
    const int level = hero->memc.get16(SMEMVARIA_C::LEVEL);
    const int32_t mine = mainstatus(sword.equip->stats, level).get(k);
    robe.equip->stats.main.set(k, 2);
    const int32_t worn = mainstatus(robe.equip->stats, level).get(k);
    ASSERT_EQ(worn, 2);
    ASSERT_GT(mine, worn);
    // Armour may be changed too: the weapon slot holds the robe, the armour slot nothing.
    gamedb.eqtypes.at(1)->jtypec.set16(0, 7);
    hero->equipment.items = {SSRCIND{0, 3}, SSRCIND{1, -1}};
    const struct {
        int16_t armourflags;
        int32_t lo, hi;
    } rows[] = {{7, mine - worn, mine}, {2, mine - worn, mine - worn}};
    for (const auto &r : rows) {
        gamedb.eqtypes.at(1)->jtypec.set16(0, r.armourflags);
        SSTR notes;
        signeddelta(notes, r.lo);
        if (r.hi != r.lo) {
            notes += "～";
            signeddelta(notes, r.hi);
        }
        SSTR d, t;
        describeitem(sword, SWORD, &d, &t);
        EXPECT_TRUE(has(d, heading(64) + "\n" + hero->getname() + "(" + notes + ")")) << r.armourflags << " " << d.c_str();
    }
}

// A single standing position is named like any other; a position beyond the list is not.
TEST_F(BATTLERDESC, TheNameTextNamesTheOnlyStandingPosition)
{
    ASSERT_GT(gamedb.conds.count(), 0);
    SSTANDPOS kept = gamedb.positions;
    gamedb.positions.names.clear();
    gamedb.positions.setname(0, "前列");
    hero->standpos = 0;
    SSTR text;
    battlernametext(text, *hero, 0);
    EXPECT_TRUE(has(text, labelline(displayname(*getsysmsg(54)), "前列"))) << text.c_str();
    hero->standpos = 1;
    SSTR beyond;
    battlernametext(beyond, *hero, 0);
    EXPECT_FALSE(has(beyond, "前列")) << beyond.c_str();
    gamedb.positions = kept;
}

// The condition changes of a stat block keep hidden conditions out of an enemy's description;
// a member's lists them all.
TEST_F(BATTLERDESC, AnEnemysConditionChangesKeepHiddenConditionsOut)
{
    ASSERT_GE(gamedb.conds.count(), 2);
    const SSTR c0 = displayname(*gamedb.conds.at(0)), c1 = displayname(*gamedb.conds.at(1));
    const SEQUATION kept = gamedb.conds.at(0)->equation;
    gamedb.conds.at(0)->equation.clear();
    SBCHLOAD enemy(0);
    enemy.stats.conds.clear();
    enemy.stats.conds.set(0, 1);
    enemy.stats.conds.set(1, 1);
    hero->stats.conds = enemy.stats.conds;
    SSTR e, m, t;
    describeenemy(enemy, -1, &e, &t);
    describemember(*hero, &m, &t);
    gamedb.conds.at(0)->equation = kept;
    EXPECT_TRUE(has(e, heading(62) + "\n" + c1)) << e.c_str();
    EXPECT_TRUE(has(m, heading(62) + "\n" + c0 + "\n" + c1)) << m.c_str();
}

} // namespace
