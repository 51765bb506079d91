// Members' stats on a small game converted by the converter: the base block merged with jobs,
// equipment, job mixes and the common skills, the level following the experience, and the
// tests of the slots.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "tests/support/fixturegame.h"

namespace {

std::string demofile(const std::string &name)
{
    std::ifstream in(demogamepath() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo's base settings with another experience-curve line.
std::string basewithcurve(const std::string &curve)
{
    std::string base = demofile("t_info/base.txt");
    const std::string demo = "10,0.1,20,2,0,0,2,9999999,1,-1,0";
    size_t at = base.find(demo);
    if (at != std::string::npos)
        base.replace(at, demo.size(), curve);
    return base;
}

// A job mix line: the given fields by position, the rest empty.
std::string mixline(std::initializer_list<std::pair<int, const char *>> fields)
{
    std::vector<std::string> f(20);
    for (auto &p : fields)
        f[size_t(p.first)] = p.second;
    std::string line;
    for (size_t i = 0; i < f.size(); i++)
        line += (i ? "," : "") + f[i];
    return line + "\n";
}

// Stats of the demo: max HP, max MP, attack, defence, magic, speed. Slot types are enabled
// here (the demo's types have no flags); the hero's level follows its experience on a curve of
// 10 L^2 (A = 1, B = 2, reference 10, scale 1000, P = 1).
class MemberStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<FIXTUREGAME>(std::initializer_list<std::pair<std::string, std::string>>{
            {"t_info/jobtype.txt", "main,職業,,,2,職業,,,,主な職業\n"},
            {"t_info/eqtype.txt", "weapon,武器,,,3,武器,,,,手に持つもの\narmor,防具,,,2,防具,,,,身に着けるもの\n"},
            {"t_info/member.txt",
             "hero,ユウ,,,4,0,0,(main=fighter),(weapon=sword,armor=robe),10,99,1,,,(stand=whero),,"
             "(stand=bhero),,(stand=fhero),,,,,((40,5,8,6,2,5),,,,),,,,,,,0,0,,,村の若者\n"
             "mage,ミナ,,,0,0,0,(main=wizard),(armor=robe),1,20,1,,,(stand=wmage),,(stand=bmage),,"
             "(stand=fmage),,,,,((28,20,3,3,9,6),,,,),,,,,,,0,0,,,見習いの魔法使い\n"},
            {"t_info/jobmix.txt", mixline({{1, "(fighter)"}, {13, "((0,0,0,0,0,100),,,,)"}, {19, "(heal)"}})},
            {"t_info/base.txt", basewithcurve("0,0,1,2,0,0,1,1000,10,99,0")},
        });
        ASSERT_TRUE(game->convert()) << game->reporttext();
        gamestate.reset();
        ASSERT_TRUE(members.load());
        ASSERT_TRUE(parties.load());
        gamestate.party = 0;
        ASSERT_EQ(members.count(), 2);
        hero = members.at(0);
    }
    void TearDown() override
    {
        members.clear();
        parties.clear();
        gamestate.reset();
        setjobmixtest(nullptr);
    }
    std::vector<int32_t> stats(const CMEMBER &m) { return m.current.main.values(); }
    int16_t level(const CMEMBER &m) { return m.memc.get16(SMEMVARIA_C::LEVEL); }
    int16_t bagcount(int16_t item) { return parties.at(0)->bag.get(item); }

    std::unique_ptr<FIXTUREGAME> game;
    CMEMBER *hero = nullptr;
    static constexpr int16_t FIGHTER = 0, WIZARD = 1;
    static constexpr int16_t SWORD = 2, ROBE = 3;
    static constexpr int16_t ATTACK = 0, HEAL = 2;
};

TEST_F(MemberStats, ExperienceTableOfTheCurve)
{
    for (int16_t L : {0, 1, 5, 10, 30})
        EXPECT_EQ(gamedb.expneeded(L, 99, 10), 10 * L * L) << L;
    EXPECT_EQ(gamedb.expneeded(100, 99, 10), -1);
}

TEST_F(MemberStats, RecalculationMergesJobEquipmentAndMix)
{
    recalc(*hero);
    // Base, the fighter's block, the sword and the robe; the mix of fighters adds 100 speed.
    EXPECT_EQ(stats(*hero), (std::vector<int32_t>{70, 5, 17, 12, 2, 107}));
    // The fighter's attack, the mix's heal, the common attack: sorted, each skill once.
    ASSERT_EQ(hero->current.skilluse.count(), 2);
    EXPECT_EQ(hero->current.skilluse[0].skill, ATTACK);
    EXPECT_EQ(hero->current.skilluse[1].skill, HEAL);
    EXPECT_EQ(hero->memc.get16(SMEMVARIA_C::SKILL), ATTACK);
    EXPECT_EQ(lastmatching(*hero), 0);
    // The mage is no fighter: no mix.
    recalc(*members.at(1));
    EXPECT_EQ(stats(*members.at(1)), (std::vector<int32_t>{43, 30, 4, 7, 14, 9}));
    EXPECT_EQ(lastmatching(*members.at(1)), -1);
}

TEST_F(MemberStats, DisabledSlotTypeAddsNothing)
{
    hero->stats.eqtflags.setvalue(1, SLOTDISABLED);  // the armor slot
    recalc(*hero);
    EXPECT_EQ(stats(*hero), (std::vector<int32_t>{70, 5, 17, 9, 2, 107}));
    EXPECT_TRUE(hastypeflags(*hero, SLOTITEM, 0, SLOTSHOWN, SLOTHIDDEN));
    EXPECT_FALSE(hastypeflags(*hero, SLOTITEM, 1, SLOTSHOWN, SLOTHIDDEN));
    EXPECT_FALSE(hastypeflags(*hero, SLOTITEM, 1, SLOTENABLED, SLOTDISABLED));
}

TEST_F(MemberStats, EquipmentOfAnotherJobGoesBackToTheBag)
{
    const int16_t before = bagcount(SWORD);
    hero->jobs[0].value = WIZARD;
    recalc(*hero);
    EXPECT_EQ(hero->equipment.findvalue(0), -1);
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    EXPECT_EQ(bagcount(SWORD), before + 1);
    // Wizard's block, the robe; no mix of fighters any more.
    EXPECT_EQ(stats(*hero), (std::vector<int32_t>{55, 15, 9, 10, 7, 8}));
}

TEST_F(MemberStats, SlotTests)
{
    EXPECT_TRUE(canequipslot(0, SWORD, SLOTITEM));
    EXPECT_FALSE(canequipslot(1, SWORD, SLOTITEM));
    EXPECT_TRUE(canequipslot(-1, SWORD, SLOTITEM));
    EXPECT_FALSE(canequipslot(0, 0, SLOTITEM));  // the herb has no equipment part
    EXPECT_FALSE(canequipslot(0, -1, SLOTITEM));
    EXPECT_FALSE(canequipslot(0, 999, SLOTITEM));
    EXPECT_TRUE(canequipslot(0, FIGHTER, SLOTJOB));
    EXPECT_FALSE(canequipslot(0, 999, SLOTJOB));
    EXPECT_FALSE(canequipslot(0, FIGHTER, 3));
    const SINDEXCOMBIARRAY &sets = gamedb.items.at(SWORD)->equip->jobsets;
    EXPECT_EQ(matchcondset(sets, hero->jobs), -1);
    SSRCINDARRAY nojob;
    EXPECT_EQ(matchcondset(sets, nojob), 0);
}

TEST_F(MemberStats, LevelFollowsTheExperience)
{
    hero->memc.set64(SMEMVARIA_C::EXP, 90);
    recalc(*hero);
    EXPECT_EQ(level(*hero), 3);
    EXPECT_EQ(nextlevelexp(*hero), 160);
    setexp(*hero, 69, '+');
    EXPECT_EQ(level(*hero), 3);
    setexp(*hero, 1, '+');
    EXPECT_EQ(level(*hero), 4);
    // Down again: the level restarts from 0 and climbs to what the experience reaches.
    setexp(*hero, 10, '=');
    EXPECT_EQ(level(*hero), 1);
    // Past the last level nothing more is reached; the experience saturates.
    setexp(*hero, INT64_MAX, '+');
    EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), 9999999999999999LL);
    EXPECT_EQ(level(*hero), 99);
    setexp(*hero, -5, '=');
    EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), 0);
    EXPECT_EQ(level(*hero), 0);
}

TEST_F(MemberStats, FlatCurveRisesToTheLastLevel)
{
    gamedb.base.expA = 0;
    gamedb.base.expC = 5;
    recalc(*hero);
    EXPECT_EQ(level(*hero), 99);
}

TEST_F(MemberStats, MixConditionNeedsItsTest)
{
    gamedb.jobmixer.entries[0].condition = SEQUATION();
    gamedb.jobmixer.entries[0].condition.adddata(1, 1);
    recalc(*hero);
    EXPECT_EQ(stats(*hero)[5], 7);
    setjobmixtest([](const SEQUATION &, const CMEMBER &) { return true; });
    recalc(*hero);
    EXPECT_EQ(stats(*hero)[5], 107);
}

TEST_F(MemberStats, InitialMemberIsFullyRecovered)
{
    CMEMBER m;
    ASSERT_TRUE(loadinitial(m, 1));
    EXPECT_EQ(m.points.get(0), 43);  // HP at max HP
    EXPECT_EQ(m.points.get(1), 30);
    EXPECT_FALSE(loadinitial(m, 2));
}

TEST_F(MemberStats, RecalcMarksTheFormationsMembersAsSeen)
{
    // The demo keeps no dictionary of members; this one does in id set 0.
    gamedb.datatypes.at(3)->dictslot = 0;
    recalc(*hero);
    const SINDEXARRAY *known = gamestate.zukset(3);
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(known->contains(0));
}

} // namespace
