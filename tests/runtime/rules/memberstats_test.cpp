// Members' stats on a small game converted by the converter: the base block merged with jobs,
// equipment, job mixes and the common skills, the level following the experience, and the
// tests of the slots.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/rules/equipment.h"
#include "runtime/rules/recalc.h"
#include "runtime/rules/statmerge.h"
#include "tests/support/membergame.h"

namespace {

class MemberStats : public MEMBERGAME {};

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
    // The fighter's attack, the mix's heal, the common attack and escape: sorted, each skill once.
    ASSERT_EQ(hero->current.skilluse.count(), 3);
    EXPECT_EQ(hero->current.skilluse[0].skill, ATTACK);
    EXPECT_EQ(hero->current.skilluse[1].skill, HEAL);
    EXPECT_EQ(hero->current.skilluse[2].skill, FLEE);
    EXPECT_EQ(hero->memc.get16(SMEMVARIA_C::SKILL), ATTACK);
    EXPECT_EQ(lastmatching(*hero), 0);
    // The mage is no fighter: no mix.
    recalc(*members.at(1));
    EXPECT_EQ(stats(*members.at(1)), (std::vector<int32_t>{43, 30, 4, 7, 14, 9}));
    EXPECT_EQ(lastmatching(*members.at(1)), -1);
    // Her job names its spells but gives her no skill-use entries: her skill id list ends empty,
    // and she fights with the common skills alone.
    EXPECT_TRUE(members.at(1)->current.skills.ids().empty());
    ASSERT_EQ(members.at(1)->current.skilluse.count(), 2);
    EXPECT_EQ(members.at(1)->current.skilluse[0].skill, ATTACK);
    EXPECT_EQ(members.at(1)->current.skilluse[1].skill, FLEE);
}

TEST_F(MemberStats, SkillIdListKeepsTheUsableSkillsOnce)
{
    // The skill id list keeps, in its order and once each, the ids that the skill-use list holds:
    // the first listed skill (skill 0 here) as much as the others.
    hero->stats.skills = SINDEXCOMBI();
    for (int16_t id : {FLEE, int16_t(5), ATTACK, FLEE, HEAL})
        hero->stats.skills.add(id);
    recalc(*hero);
    ASSERT_GT(hero->current.skilluse.count(), 0);
    ASSERT_EQ(hero->current.skilluse[0].skill, ATTACK);
    EXPECT_EQ(hero->current.skills.ids(), (std::vector<int16_t>{FLEE, ATTACK, HEAL}));
}

TEST_F(MemberStats, RefreshTakesTheIconOfTheMixOnlyWhenAsked)
{
    const int16_t own = hero->icon;
    ASSERT_NE(own, SWORDICON);
    refresh(*hero, 0);
    EXPECT_EQ(hero->icon, own);
    // Recalculated either way.
    EXPECT_EQ(stats(*hero), (std::vector<int32_t>{70, 5, 17, 12, 2, 107}));
    refresh(*hero, REFRESH_MIXICON);
    EXPECT_EQ(hero->icon, SWORDICON);
    // The mage satisfies no mix and keeps its icon; other flags take nothing.
    CMEMBER *mage = members.at(1);
    const int16_t mages = mage->icon;
    refresh(*mage, 0xFF);
    EXPECT_EQ(mage->icon, mages);
    EXPECT_EQ(stats(*mage), (std::vector<int32_t>{43, 30, 4, 7, 14, 9}));
}

TEST_F(MemberStats, MergeWithoutApplyOnlyTests)
{
    SJSKSTAT block;
    block.main.set(0, 5);
    SJSKSTAT other;
    other.main.set(0, 3);
    other.skills.add(HEAL);
    EXPECT_TRUE(mergestats(block, other, -1, false));
    EXPECT_EQ(block.main.get(0), 5);
    EXPECT_EQ(block.skills.count(), 0);
    EXPECT_TRUE(mergestats(block, other, -1, true));
    EXPECT_EQ(block.main.get(0), 8);
    EXPECT_TRUE(block.skills.contains(HEAL));
    EXPECT_FALSE(mergestats(block, SJSKSTAT(), -1, true));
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
    // A stored experience at the very top of 64 bits (a raw value, not yet recalculated): one
    // more point still saturates at the top, a point less is taken as it is and then clamped.
    hero->memc.set64(SMEMVARIA_C::EXP, INT64_MAX);
    setexp(*hero, 1, '+');
    EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), 9999999999999999LL);
    hero->memc.set64(SMEMVARIA_C::EXP, INT64_MIN);
    setexp(*hero, -1, '+');
    EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), 0);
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
    // Items, skills, jobs and job mixes in id sets of their own: the first of each (id 0) counts too.
    gamedb.datatypes.at(7)->dictslot = 40;
    gamedb.datatypes.at(8)->dictslot = 41;
    gamedb.datatypes.at(9)->dictslot = 42;
    gamedb.datatypes.at(18)->dictslot = 43;
    // An empty slot holds no item and no job to know.
    hero->equipment.add(SSRCIND{7, -1});
    hero->jobs.add(SSRCIND{3, -1});
    recalc(*hero);
    const SINDEXARRAY *known = gamestate.zukset(3);
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(known->contains(0));
    ASSERT_NE(gamestate.zukset(7), nullptr);
    EXPECT_TRUE(gamestate.zukset(7)->contains(SWORD)); // in equipment slot 0
    EXPECT_TRUE(gamestate.zukset(7)->contains(ROBE));
    EXPECT_FALSE(gamestate.zukset(7)->contains(-1));
    ASSERT_NE(gamestate.zukset(8), nullptr);
    EXPECT_TRUE(gamestate.zukset(8)->contains(ATTACK)); // skill 0
    ASSERT_NE(gamestate.zukset(9), nullptr);
    EXPECT_TRUE(gamestate.zukset(9)->contains(FIGHTER)); // job 0
    EXPECT_FALSE(gamestate.zukset(9)->contains(-1));
    ASSERT_NE(gamestate.zukset(18), nullptr);
    EXPECT_TRUE(gamestate.zukset(18)->contains(0)); // the fighters' mix, mix 0
}

TEST_F(MemberStats, RecalcMarksWhatTheSkillsDoAsSeen)
{
    // Dictionaries of skills, conditions and elements in id sets 1 to 3.
    gamedb.datatypes.at(8)->dictslot = 1;
    gamedb.datatypes.at(10)->dictslot = 2;
    gamedb.datatypes.at(11)->dictslot = 3;
    // The heal that the mix teaches lifts condition 1 and carries element 0.
    SSKILLINFO0 &heal = gamedb.skills.at(HEAL)->skill;
    heal.condchanges.setvalue(1, -1);
    heal.elements.setvalue(0, 2);
    recalc(*hero);
    EXPECT_TRUE(gamestate.zukset(8)->contains(HEAL));
    EXPECT_TRUE(gamestate.zukset(10)->contains(1));
    EXPECT_TRUE(gamestate.zukset(11)->contains(0));
}

TEST_F(MemberStats, RecalcMarksTheShownSlotTypesUnderTheirOwnKinds)
{
    // Dictionaries of equipment-slot types and job-slot types in id sets 4 and 5. Only the
    // weapon slot is shown ("dsp" in its flags 3); the armor slot (2) and the job slot (2) are not.
    gamedb.datatypes.at(14)->dictslot = 4;
    gamedb.datatypes.at(15)->dictslot = 5;
    recalc(*hero);
    EXPECT_EQ(gamestate.zukset(14)->ids(), (std::vector<int16_t>{0}));
    EXPECT_TRUE(gamestate.zukset(15)->ids().empty());
    // A shown job slot (flags "dsp" and "enab") is known under its own kind; an armor slot that
    // is shown but also hidden ("undsp") stays unknown.
    gamedb.jobtypes.at(0)->jtypec.set16(0, 0x03);
    gamedb.eqtypes.at(1)->jtypec.set16(0, 0x13);
    recalc(*hero);
    EXPECT_EQ(gamestate.zukset(15)->ids(), (std::vector<int16_t>{0}));
    EXPECT_EQ(gamestate.zukset(14)->ids(), (std::vector<int16_t>{0}));
    // Flags granted for the id just past each table of types name no slot type: nothing more
    // becomes known.
    hero->stats.eqtflags.setvalue(int16_t(gamedb.eqtypes.count()), 0x03);
    hero->stats.jbtflags.setvalue(int16_t(gamedb.jobtypes.count()), 0x03);
    recalc(*hero);
    EXPECT_EQ(gamestate.zukset(15)->ids(), (std::vector<int16_t>{0}));
    EXPECT_EQ(gamestate.zukset(14)->ids(), (std::vector<int16_t>{0}));
}

// Full recovery clears the own conditions and fills each point value to its maximum: one value
// per point record (the gauge at the speed, the turn counter without a maximum stat at
// 99,999,999) and none beyond them.
TEST_F(MemberStats, FullRecoveryFillsEveryPointValueOnce)
{
    recalc(*hero);
    hero->conds.set(2, 3);
    hero->points = SCDPOINT();
    recoverall(*hero);
    EXPECT_TRUE(hero->conds.slots().empty());
    EXPECT_EQ(hero->points.values(), (std::vector<int32_t>{70, 5, 107, 99999999}));
}

TEST_F(MemberStats, RegenerationAtEachRefresh)
{
    recalc(*hero);
    recoverall(*hero);
    ASSERT_EQ(hero->points.get(0), 70);
    hero->points.set(0, 10);
    hero->points.set(1, 0);
    gamedb.cdps.at(0)->cdpc.set8(SCDPINFO::REGEN, 100);  // 100/3600 of the maximum
    hero->current.main.set(1, 0);                         // MP has no maximum now
    gamedb.cdps.at(1)->cdpc.set8(SCDPINFO::REGEN, 100);
    refreshmembers(parties.at(0)->formation);
    EXPECT_EQ(hero->points.get(0), 12);  // ceil(70 x 100 / 3600)
    EXPECT_EQ(hero->points.get(1), 0);
    hero->points.set(0, 69);
    refreshlimits(*hero);
    EXPECT_EQ(hero->points.get(0), 70);
    // The smallest rate gains at least one point: ceil(70 x 1 / 3600).
    gamedb.cdps.at(0)->cdpc.set8(SCDPINFO::REGEN, 1);
    hero->points.set(0, 60);
    refreshlimits(*hero);
    EXPECT_EQ(hero->points.get(0), 61);
    // Each held condition with a decay loses that many levels at a refresh; one without keeps
    // its level.
    gamedb.conds.at(2)->condc.set16(SCONDINFO::DECAY, 2);
    gamedb.conds.at(1)->condc.set16(SCONDINFO::DECAY, 0);
    hero->conds.set(2, 3);
    hero->conds.set(1, 2);
    refreshlimits(*hero);
    EXPECT_EQ(hero->conds.get(2), 1);
    EXPECT_EQ(hero->conds.get(1), 2);
    refreshlimits(*hero);
    EXPECT_EQ(hero->conds.get(2), 0);
    EXPECT_EQ(hero->conds.get(1), 2);
}

TEST_F(MemberStats, EquipFromTheBag)
{
    SITEMBAG &bag = parties.at(0)->bag;
    bag.clear();
    // Not in the bag: nothing changes.
    EXPECT_FALSE(equip(*hero, 1, ROBE, 0x03, SLOTITEM));
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    // Taking the robe off returns it; putting it on again takes it back.
    EXPECT_TRUE(equip(*hero, 1, -1, 0x03, SLOTITEM));
    EXPECT_EQ(hero->equipment.findvalue(1), -1);
    EXPECT_EQ(bag.get(ROBE), 1);
    EXPECT_EQ(stats(*hero)[3], 9);
    EXPECT_TRUE(equip(*hero, 1, ROBE, 0x03, SLOTITEM));
    EXPECT_EQ(bag.get(ROBE), 0);
    EXPECT_EQ(stats(*hero)[3], 12);
    // What does not fit is refused; a job goes straight into its slot.
    EXPECT_FALSE(equip(*hero, 0, ROBE, 0x00, SLOTITEM));
    EXPECT_FALSE(equip(*members.at(1), 0, SWORD, 0x00, SLOTITEM));
    EXPECT_TRUE(equip(*hero, 0, WIZARD, 0x02, SLOTJOB));
    EXPECT_EQ(hero->jobs.findvalue(0), WIZARD);
    EXPECT_EQ(hero->equipment.findvalue(0), -1);  // the sword went back at the recalculation
    EXPECT_EQ(bag.get(SWORD), 1);
}

TEST_F(MemberStats, UnequipCountsEmptiesAndReplaces)
{
    SITEMBAG &bag = parties.at(0)->bag;
    bag.clear();
    EXPECT_EQ(unequipitem(*hero, ROBE, 0, 0, -1), 1);
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    // A replacement that fits takes the slot; the bag gets nothing.
    EXPECT_EQ(unequipitem(*hero, ROBE, 2, 1, ROBE), 1);
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    EXPECT_EQ(bag.get(ROBE), 0);
    // The sword cannot replace the robe: the slot empties and the sword goes to the bag.
    EXPECT_EQ(unequipitem(*hero, ROBE, 2, 1, SWORD), 1);
    EXPECT_EQ(hero->equipment.findvalue(1), -1);
    EXPECT_EQ(bag.get(SWORD), 1);
    EXPECT_EQ(unequipitem(*hero, SWORD, 1, 1, -1), 1);
    EXPECT_EQ(hero->equipment.findvalue(0), -1);
    EXPECT_EQ(unequipitem(*hero, SWORD, 1, 1, -1), 0);
}

TEST_F(MemberStats, UnequipStopsAfterItsCount)
{
    // The robe in both slots; mode 0 only counts.
    const struct {
        int mode, count;
        int matches;
        int16_t weapon, armor;
    } cases[] = {
        {0, 0, 2, ROBE, ROBE},
        {1, 0, 0, ROBE, ROBE},
        {1, 1, 1, -1, ROBE},
        {1, 2, 2, -1, -1},
        {1, 5, 2, -1, -1},
    };
    for (const auto &c : cases) {
        for (SSRCIND &e : hero->equipment.items)
            e.value = ROBE;
        EXPECT_EQ(unequipitem(*hero, ROBE, c.mode, c.count, -1), c.matches) << c.mode << " " << c.count;
        EXPECT_EQ(hero->equipment.findvalue(0), c.weapon) << c.mode << " " << c.count;
        EXPECT_EQ(hero->equipment.findvalue(1), c.armor) << c.mode << " " << c.count;
    }
}

// Requirement sets by slot: a slot with an empty list asks nothing, a slot with a list must hold
// one of its ids (an absent slot holds -1), and the first slot that fails is the answer.
TEST_F(MemberStats, RequirementSetsReportTheFirstFailingSlot)
{
    SINDEXCOMBIARRAY sets;
    sets.atgrow(0);
    sets.atgrow(1)->add(2);
    sets.at(1)->add(3);
    sets.atgrow(2)->add(5);
    const struct {
        std::vector<SSRCIND> table;
        int failing;
    } rows[] = {
        {{{1, 3}, {2, 5}}, -1},
        {{{0, 9}, {1, 2}, {2, 5}}, -1},
        {{{1, 4}, {2, 5}}, 1},
        {{{1, 2}}, 2},
        {{{1, 2}, {2, -1}}, 2},
        {{{1, 4}, {2, 4}}, 1},
        {{}, 1},
    };
    for (const auto &r : rows) {
        SSRCINDARRAY table;
        table.items = r.table;
        EXPECT_EQ(matchcondset(sets, table), r.failing) << r.table.size();
    }
    EXPECT_EQ(matchcondset(SINDEXCOMBIARRAY(), SSRCINDARRAY()), -1);
}

// An empty slot list accepts every slot, for items and for jobs; a list accepts its own slots
// and a negative slot.
TEST_F(MemberStats, SlotListsOfItemsAndJobs)
{
    gamedb.items.at(ROBE)->equip->slots = SINDEXCOMBI();
    gamedb.jobs.at(WIZARD)->ids = SINDEXCOMBI();
    for (int slot : {-1, 0, 1, 5}) {
        EXPECT_TRUE(canequipslot(slot, ROBE, SLOTITEM)) << slot;
        EXPECT_TRUE(canequipslot(slot, WIZARD, SLOTJOB)) << slot;
    }
    gamedb.jobs.at(WIZARD)->ids.add(1);
    const struct {
        int slot;
        bool fits;
    } rows[] = {{-1, true}, {0, false}, {1, true}, {2, false}};
    for (const auto &r : rows)
        EXPECT_EQ(canequipslot(r.slot, WIZARD, SLOTJOB), r.fits) << r.slot;
}

// Entries that no longer fit leave their slots at the recalculation, item 0 and job 0 like any
// other: an item without an equipment part, an item or a job in a slot beyond the slot types.
// The items go back to the bag.
TEST_F(MemberStats, EntriesThatNoLongerFitLeaveTheirSlots)
{
    ASSERT_EQ(gamedb.items.at(0)->equip, nullptr);
    const int16_t herbs = bagcount(0), swords = bagcount(SWORD);
    hero->equipment.items = {SSRCIND{0, 0}, SSRCIND{1, ROBE}, SSRCIND{2, SWORD}};
    hero->jobs.items = {SSRCIND{0, FIGHTER}, SSRCIND{1, FIGHTER}};
    recalc(*hero);
    EXPECT_EQ(hero->equipment.findvalue(0), -1);
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    EXPECT_EQ(hero->equipment.findvalue(2), -1);
    EXPECT_EQ(bagcount(0), herbs + 1);
    EXPECT_EQ(bagcount(SWORD), swords + 1);
    EXPECT_EQ(hero->jobs.findvalue(0), FIGHTER);
    EXPECT_EQ(hero->jobs.findvalue(1), -1);
}

// Either test empties a slot at the recalculation: a slot beyond the slot types, even for a job
// or an item whose slot list is empty (any slot), and a slot the slot list does not name.
TEST_F(MemberStats, AJobOrAnItemLeavesItsSlotWhenEitherTestFails)
{
    const struct {
        int kind;
        std::vector<int16_t> list;
        int16_t slot;
        bool kept;
    } rows[] = {
        {SLOTJOB, {}, 1, false}, {SLOTJOB, {1}, 0, false}, {SLOTJOB, {}, 0, true}, {SLOTJOB, {0}, 0, true},
        {SLOTITEM, {}, 2, false}, {SLOTITEM, {0}, 1, false}, {SLOTITEM, {}, 1, true}, {SLOTITEM, {1}, 1, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " slot " << r.slot << " list " << r.list.size());
        SINDEXCOMBI list;
        for (int16_t s : r.list)
            list.add(s);
        hero->jobs.items = {SSRCIND{0, FIGHTER}};
        hero->equipment.items = {};
        if (r.kind == SLOTJOB) {
            gamedb.jobs.at(WIZARD)->ids = list;
            hero->jobs.items = {SSRCIND{r.slot, WIZARD}};
            if (r.slot != 0)
                hero->jobs.items.insert(hero->jobs.items.begin(), SSRCIND{0, FIGHTER});
        } else {
            gamedb.items.at(ROBE)->equip->slots = list;
            hero->equipment.items = {SSRCIND{r.slot, ROBE}};
        }
        parties.at(0)->bag.clear(); // room for the robe that comes back
        recalc(*hero);
        if (r.kind == SLOTJOB) {
            EXPECT_EQ(hero->jobs.findvalue(r.slot), r.kept ? WIZARD : -1);
        } else {
            EXPECT_EQ(hero->equipment.findvalue(r.slot), r.kept ? ROBE : -1);
            EXPECT_EQ(bagcount(ROBE), r.kept ? 0 : 1);
        }
    }
}

// Putting a job or an item into a slot asks the same fit as the recalculation: a slot within
// the slot types, and one the slot list names (any slot for an empty list). Other kinds of
// records have no slots.
TEST_F(MemberStats, EquipAsksForASlotWithinTheTypesAndTheList)
{
    const struct {
        int kind;
        std::vector<int16_t> list;
        int slot;
        bool done;
    } rows[] = {
        {SLOTJOB, {}, 0, true},    {SLOTJOB, {}, 1, false},  {SLOTJOB, {1}, 0, false}, {SLOTJOB, {0}, 0, true},
        {SLOTJOB, {}, -1, false},  {SLOTITEM, {}, 1, true},  {SLOTITEM, {}, 2, false}, {SLOTITEM, {0}, 1, false},
        {SLOTITEM, {1}, 1, true},  {SLOTITEM, {}, -1, false}, {8, {}, 0, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.kind << " slot " << r.slot << " list " << r.list.size());
        SINDEXCOMBI list;
        for (int16_t s : r.list)
            list.add(s);
        gamedb.jobs.at(WIZARD)->ids = list;
        gamedb.items.at(ROBE)->equip->slots = list;
        hero->jobs.items = {SSRCIND{0, FIGHTER}};
        hero->equipment.items = {};
        const int16_t id = r.kind == SLOTITEM ? ROBE : WIZARD;
        EXPECT_EQ(equip(*hero, r.slot, id, 0x00, r.kind), r.done);
        const SSRCINDARRAY &table = r.kind == SLOTITEM ? hero->equipment : hero->jobs;
        if (r.slot >= 0) {
            EXPECT_EQ(table.findvalue(int16_t(r.slot)) == id, r.done);
        }
    }
}

TEST_F(MemberStats, ALevelThatNeedsNothingIsKeptAndClimbedFrom)
{
    // Damped at 40 the curve falls to 0 there: every level from 40 on needs no experience, while
    // the levels below it need some. A level whose requirement is 0 is kept and the level climbs
    // from it; one that asks for more than the experience, or lies past the last level, starts
    // again from 0.
    gamedb.base.expD = 40;
    ASSERT_EQ(gamedb.expneeded(40, 99, 10), 0);
    ASSERT_GT(gamedb.expneeded(39, 99, 10), 0);
    ASSERT_GT(gamedb.expneeded(1, 99, 10), 0);
    const struct {
        int16_t start, expected;
    } rows[] = {{45, 99}, {40, 99}, {39, 0}, {1, 0}, {0, 0}, {100, 0}};
    for (const auto &r : rows) {
        hero->memc.set64(SMEMVARIA_C::EXP, 0);
        hero->memc.set16(SMEMVARIA_C::LEVEL, r.start);
        recalc(*hero);
        EXPECT_EQ(level(*hero), r.expected) << r.start;
    }
}

TEST_F(MemberStats, ARequirementBelowZeroIsReachedOnlyMinusOneIsNone)
{
    // With C = 100 and damping at 40 the curve ends below its value at level 0, so from level 35
    // on the requirement is below 0. Only -1 means that a level cannot be reached: a level whose
    // requirement is below 0 is kept, and passed on the way up to the last level.
    gamedb.base.expC = 100;
    gamedb.base.expD = 40;
    ASSERT_LT(gamedb.expneeded(35, 99, 10), -1);
    ASSERT_LT(gamedb.expneeded(99, 99, 10), -1);
    ASSERT_EQ(gamedb.expneeded(100, 99, 10), -1);
    const struct {
        int64_t exp;
        int16_t start, expected;
    } rows[] = {{2000, 0, 99}, {0, 50, 99}, {0, 99, 99}, {0, 10, 0}, {0, 100, 0}};
    for (const auto &r : rows) {
        hero->memc.set64(SMEMVARIA_C::EXP, r.exp);
        hero->memc.set16(SMEMVARIA_C::LEVEL, r.start);
        recalc(*hero);
        EXPECT_EQ(level(*hero), r.expected) << r.exp << " " << r.start;
    }
}

// Only the flag bit 0x04 makes the level follow the experience; without it the level stays as
// it is, whatever the experience and whatever the other bits.
TEST_F(MemberStats, OnlyItsFlagMakesTheLevelFollow)
{
    const struct {
        uint8_t flags;
        int64_t exp;
        int16_t start, expected;
    } rows[] = {
        {0x04, 90, 1, 3}, {0x04, 0, 5, 0}, {0xFF, 90, 1, 3}, {0x00, 90, 1, 1},
        {0x00, 0, 5, 5},  {0xFB, 90, 1, 1}, {0x03, 0, 5, 5},
    };
    for (const auto &r : rows) {
        hero->memc.set8(SMEMVARIA_C::DEFVALUE, int8_t(r.flags));
        hero->memc.set64(SMEMVARIA_C::EXP, r.exp);
        hero->memc.set16(SMEMVARIA_C::LEVEL, r.start);
        recalc(*hero);
        EXPECT_EQ(level(*hero), r.expected) << int(r.flags) << " " << r.exp << " " << r.start;
    }
}

} // namespace

// A battler's member index: a member by its place in the member table, and a battler that
// stands for a member by its owner's place; anything else -1 (no battler, an enemy, a battler
// marked as a member without an owner, a battler with an owner but not marked as a member).
TEST_F(MemberStats, ABattlersMemberIndexIsItsOwnersPlaceInTheMemberTable)
{
    CMEMBER *mage = members.at(1);
    ASSERT_NE(mage, nullptr);
    CBCHARA standin, enemy, ownerless, unmarked;
    standin.ismember = 1;
    standin.owner = mage;
    ownerless.ismember = 1;
    unmarked.owner = mage;
    const struct {
        const char *name;
        const CBCHARA *battler;
        int16_t index;
    } rows[] = {
        {"hero", hero, 0},          {"mage", mage, 1},          {"stand-in", &standin, 1},
        {"none", nullptr, -1},      {"enemy", &enemy, -1},      {"no owner", &ownerless, -1},
        {"not marked", &unmarked, -1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(memberindex(r.battler), r.index) << r.name;
}

// The selected skill stays while the skill-use list holds it, else it becomes the first listed
// skill (one or several listed), or -1 for an empty list.
TEST_F(MemberStats, SelectedSkillStaysOrTakesTheFirstListed)
{
    const struct {
        int16_t selected, after;
    } heroes[] = {{HEAL, HEAL}, {FLEE, FLEE}, {ATTACK, ATTACK}, {5, ATTACK}, {-1, ATTACK}};
    for (const auto &r : heroes) {
        hero->memc.set16(SMEMVARIA_C::SKILL, r.selected);
        recalc(*hero);
        EXPECT_EQ(hero->memc.get16(SMEMVARIA_C::SKILL), r.after) << r.selected;
    }
    // The mage lists the common skills alone: with one of them left she takes it, with none -1.
    CMEMBER &mage = *members.at(1);
    while (gamedb.commonskills.removeskill(ATTACK, 1)) {
    }
    mage.memc.set16(SMEMVARIA_C::SKILL, ATTACK);
    recalc(mage);
    ASSERT_EQ(mage.current.skilluse.count(), 1);
    EXPECT_EQ(mage.memc.get16(SMEMVARIA_C::SKILL), FLEE);
    while (gamedb.commonskills.removeskill(FLEE, 1)) {
    }
    recalc(mage);
    ASSERT_EQ(mage.current.skilluse.count(), 0);
    EXPECT_EQ(mage.memc.get16(SMEMVARIA_C::SKILL), -1);
}

// The base stats of a battler's source: an enemy record by its id (record 0 as any other), a
// party member's current block, none for a negative id or another kind.
TEST_F(MemberStats, SourceStatsByTheReferencesKind)
{
    CBCHARA enemy;
    CMEMBER holder;
    const struct {
        int16_t id;
        std::vector<int32_t> main;
    } records[] = {{0, {20, 0, 6, 2, 0, 3}}, {1, {16, 0, 24, 1, 0, 8}}};
    for (const auto &r : records) {
        const SJSKSTAT *s = sourcestats(enemy, 0, r.id, holder);
        ASSERT_NE(s, nullptr) << r.id;
        EXPECT_EQ(s->main.values(), r.main) << r.id;
    }
    EXPECT_EQ(sourcestats(enemy, 0, -1, holder), nullptr);
    EXPECT_EQ(sourcestats(enemy, 1, 1, holder), &members.at(1)->current);
    EXPECT_EQ(sourcestats(enemy, 1, 0, holder), &hero->current);
    EXPECT_EQ(sourcestats(enemy, 2, 0, holder), nullptr);
}

// The recalculated stats are kept within their records' bounds.
TEST_F(MemberStats, RecalculatedStatsStayWithinTheirBounds)
{
    recalc(*hero);
    ASSERT_EQ(stats(*hero)[5], 107);
    gamedb.stats.at(5)->statinfoc.setreal(SSTATINFO::UPPER, 50);
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::LOWER, 80);
    recalc(*hero);
    EXPECT_EQ(stats(*hero), (std::vector<int32_t>{80, 5, 17, 12, 2, 50}));
}

// An item that leaves its slot for the party's bag (flag 0x01) becomes a known item at once, before
// any recalculation; one that leaves without the bag is gone and is not recorded.
TEST_F(MemberStats, AnItemReturnedToTheBagBecomesKnown)
{
    gamedb.datatypes.at(7)->dictslot = 40;
    SITEMBAG &bag = parties.at(0)->bag;
    bag.clear();
    gamestate.subzuk(7, ROBE);
    ASSERT_FALSE(gamestate.inzuk(7, ROBE));
    EXPECT_TRUE(equip(*hero, 1, -1, 0x01, SLOTITEM));
    EXPECT_TRUE(gamestate.inzuk(7, ROBE));
    EXPECT_EQ(bag.get(ROBE), 1);
    EXPECT_TRUE(equip(*hero, 1, ROBE, 0x00, SLOTITEM));
    gamestate.subzuk(7, ROBE);
    EXPECT_TRUE(equip(*hero, 1, -1, 0x00, SLOTITEM));
    EXPECT_FALSE(gamestate.inzuk(7, ROBE));
    EXPECT_EQ(bag.get(ROBE), 1);
}

// Item 0 is equipment like any other: refused by a slot its slot list lacks, and put on from the
// bag (flag 0x01) it is taken from the bag; without one in the bag nothing changes.
TEST_F(MemberStats, ItemZeroIsEquippedLikeAnyOther)
{
    SITEMINFO &item = *gamedb.items.at(0);
    item.equip = std::make_unique<SITEMEQUIP>();
    item.equip->slots.add(0);  // the weapon slot only
    EXPECT_FALSE(equip(*hero, 1, 0, 0x00, SLOTITEM));
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    item.equip = std::make_unique<SITEMEQUIP>();  // any slot, no job needed
    SITEMBAG &bag = parties.at(0)->bag;
    bag.clear();
    EXPECT_FALSE(equip(*hero, 1, 0, 0x01, SLOTITEM));
    EXPECT_EQ(hero->equipment.findvalue(1), ROBE);
    bag.additem(0, 2);
    EXPECT_TRUE(equip(*hero, 1, 0, 0x01, SLOTITEM));
    EXPECT_EQ(hero->equipment.findvalue(1), 0);
    EXPECT_EQ(bag.get(0), 1);
    EXPECT_EQ(bag.get(ROBE), 1);
    // Worn, it counts at the recalculation and becomes known; when it no longer fits its slot it
    // goes back to the bag; unequipping it counts it.
    gamedb.datatypes.at(7)->dictslot = 40;
    gamestate.subzuk(7, 0);
    item.equip->stats.main.set(3, 7);
    recalc(*hero);
    EXPECT_EQ(stats(*hero)[3], 16);  // 9 without armour
    EXPECT_TRUE(gamestate.inzuk(7, 0));
    item.equip->slots.add(0);
    recalc(*hero);
    EXPECT_EQ(hero->equipment.findvalue(1), -1);
    EXPECT_EQ(bag.get(0), 2);
    EXPECT_EQ(stats(*hero)[3], 9);
    EXPECT_TRUE(equip(*hero, 0, 0, 0x00, SLOTITEM));
    EXPECT_EQ(unequipitem(*hero, 0, 1, 1, -1), 1);
    EXPECT_EQ(hero->equipment.findvalue(0), -1);
}
