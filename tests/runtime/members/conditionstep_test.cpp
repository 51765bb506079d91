// A player step for the party's conditions: they tick, and with the map's step effects on they
// use their field skills, also those of the conditions the map and the cell kind add.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/field/field.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/sound.h"
#include "runtime/members/memberhooks.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/evrunner.h"
#include "tests/runtime/rules/effectgame.h"

namespace {

using namespace effectgame;

// A condition line with its passive-effect list (field 6) and nothing else.
std::string condline(const char *key, const char *passives)
{
    std::string line = std::string(key) + "," + key + ",,";
    for (int i = 1; i <= 27; ++i)
        line += std::string(",") + (i == 6 ? passives : "");
    return line + ",," + key + "\n";
}

class ConditionStep : public EFFECTGAME {
protected:
    void SetUp() override
    {
        SPEC mend;
        mend.kind = "recv";
        mend.basic = "((hp:-30),0,1,0,inf,1,1)";
        mend.set = "flat";
        mend.rates = "";
        // A field skill that takes poison away, as the demo's antidote does.
        SPEC cure;
        cure.kind = "recv";
        cure.basic = "(,1,1,0,inf,1,1)";
        cure.set = "fixed";
        cure.rates = "";
        cure.conds = "(poison:-100)";
        convert(skillline("mendself", spec(mend)) + skillline("cure", spec(cure)));
        game->folder.write("t_info/cond.txt", readfile(demogamepath() + "/t_info/cond.txt") +
                                                  condline("regen", "((dok,,0,,,,0,mendself,600))") +
                                                  condline("remedy", "((dok,,0,,,,0,cure,600))"));
        ASSERT_TRUE(game->convert()) << game->reporttext();
        regen = int16_t(findrecord(gamedb.conds, "regen"));
        remedy = int16_t(findrecord(gamedb.conds, "remedy"));
        ASSERT_GE(regen, 0);
        ASSERT_GE(remedy, 0);
        installmemberhooks();
        members.clear();
        members.resize(1);
        hero = members.at(0);
        hero->current.main.set(maxhp, 100);
        hero->points.set(hp, 50);
        SPARTY *party = parties.atgrow(0);
        party->formation.clear();
        SFORMSLOT slot;
        slot.member = 0;
        party->formation.add(slot);
        gamestate.party = 0;
    }
    void TearDown() override
    {
        fieldhooks = SFIELDHOOKS();
        setjobmixtest(nullptr);
        members.clear();
        parties.clear();
        EFFECTGAME::TearDown();
    }
    int16_t regen = -1, remedy = -1;
    CMEMBER *hero = nullptr;
};

} // namespace

TEST_F(ConditionStep, HeldConditionsUseTheirFieldSkillsWhenTheMapAllows)
{
    ASSERT_NE(fieldhooks.conditionstep, nullptr);
    hero->conds.set(regen, 10);
    // Without the map's step effects the conditions only tick.
    fieldhooks.conditionstep(nullptr, -1, false);
    EXPECT_EQ(hero->points.get(hp), 50);
    fieldhooks.conditionstep(nullptr, -1, true);
    EXPECT_EQ(hero->points.get(hp), 80);
}

TEST_F(ConditionStep, TheMapAndTheCellKindAddTheirConditions)
{
    CFIELD field;
    field.mapinfo.cells.resize(2);
    field.mapinfo.cells.get(1)->conds.add(regen);
    // Not held, and the player stands on a cell kind that adds nothing.
    fieldhooks.conditionstep(&field, 0, true);
    EXPECT_EQ(hero->points.get(hp), 50);
    // The cell kind under the player adds the condition for the step.
    fieldhooks.conditionstep(&field, 1, true);
    EXPECT_EQ(hero->points.get(hp), 80);
    EXPECT_FALSE(hero->conds.get(regen) > 0);
    // So does the map for every cell.
    field.mapinfo.damageconds.add(regen);
    fieldhooks.conditionstep(&field, 0, true);
    EXPECT_EQ(hero->points.get(hp), 100);
    // A cell kind outside the map's list adds nothing of its own.
    field.mapinfo.damageconds.clear();
    fieldhooks.conditionstep(&field, 7, true);
    EXPECT_EQ(hero->points.get(hp), 100);
}

TEST_F(ConditionStep, AConditionTheStepEndsStartsItsEndEventOnTheField)
{
    // The condition wears off for sure at a field step and names a common event at its end.
    SCONDINFO *info = gamedb.conds.at(regen);
    ASSERT_NE(info, nullptr);
    info->condc.set16(SCONDINFO::TICKCHANCE + 4, 600);
    info->condc.set16(SCONDINFO::TICKROLLS + 4, 1);
    info->event = SEVREF(0, 0);
    SEVENTINTERPRETER old = eventinterpreter;
    installeventinterpreter();
    CFIELD field;
    hero->conds.set(regen, 1);
    fieldhooks.conditionstep(&field, -1, false);
    EXPECT_FALSE(hero->conds.get(regen) > 0);
    EXPECT_TRUE(field.eventrunning());
    // A condition still held starts nothing.
    CFIELD other;
    info->condc.set16(SCONDINFO::TICKCHANCE + 4, 0);
    hero->conds.set(regen, 5);
    fieldhooks.conditionstep(&other, -1, false);
    EXPECT_FALSE(other.eventrunning());
    // A chance of 1 in 600 is no sure tick: with the first roll at 41 the condition stays.
    CFIELD third;
    info->condc.set16(SCONDINFO::TICKCHANCE + 4, 1);
    setrandseed(1);
    fieldhooks.conditionstep(&third, -1, false);
    EXPECT_EQ(hero->conds.get(regen), 5);
    EXPECT_FALSE(third.eventrunning());
    eventinterpreter = old;
}

// A condition that another condition's field skill takes away has ended as much as one that ticks
// away: its end event starts too.
TEST_F(ConditionStep, AConditionAFieldSkillEndsStartsItsEndEvent)
{
    // Neither wears off at a field step; poison names a common event at its end.
    for (int16_t id : {poison, remedy})
        gamedb.conds.at(id)->condc.set16(SCONDINFO::TICKCHANCE + 4, 0);
    gamedb.conds.at(poison)->event = SEVREF(0, 0);
    SEVENTINTERPRETER old = eventinterpreter;
    installeventinterpreter();
    CFIELD field;
    hero->conds.set(poison, 10);
    hero->conds.set(remedy, 10);
    fieldhooks.conditionstep(&field, -1, true);
    EXPECT_FALSE(hero->conds.get(poison) > 0);
    EXPECT_TRUE(hero->conds.get(remedy) > 0);
    EXPECT_TRUE(field.eventrunning());
    eventinterpreter = old;
}

// A step whose field skill takes points plays the field-damage sound, the fifth system sound, once;
// a step that only heals plays none.
TEST_F(ConditionStep, AFieldSkillThatHurtsPlaysTheFieldDamageSound)
{
    soundqueue.clear();
    hero->conds.set(regen, 10);
    CFIELD field;
    fieldhooks.conditionstep(&field, -1, true);
    EXPECT_EQ(hero->points.get(hp), 80);
    EXPECT_EQ(soundqueue.count(), 0);
    SSKILLINFO *mend = gamedb.skills.at(findrecord(gamedb.skills, "mendself"));
    ASSERT_NE(mend, nullptr);
    mend->skill.basicpoints.set(hp, 20);
    fieldhooks.conditionstep(&field, -1, true);
    EXPECT_EQ(hero->points.get(hp), 60);
    ASSERT_EQ(soundqueue.count(), 1);
    EXPECT_EQ(soundqueue[0], gamedb.base.systemsounds[4]);
    soundqueue.clear();
}

// An end event starts without a triggering character, with the member whose condition ended as
// its actor.
TEST_F(ConditionStep, AnEndEventHasNoCharacterAndTheMemberAsItsActor)
{
    SCONDINFO *info = gamedb.conds.at(regen);
    ASSERT_NE(info, nullptr);
    info->condc.set16(SCONDINFO::TICKCHANCE + 4, 600);
    info->condc.set16(SCONDINFO::TICKROLLS + 4, 1);
    info->event = SEVREF(0, 0);
    static std::vector<std::pair<int16_t, int16_t>> started;
    started.clear();
    SEVENTINTERPRETER old = eventinterpreter;
    eventinterpreter.startevent = [](SEVRUNNER **, const SEVSCENE &, const SEVREF &, int16_t character,
                                     int16_t actor, const SCOST *) {
        started.push_back({character, actor});
        return 1;
    };
    CFIELD field;
    hero->conds.set(regen, 1);
    fieldhooks.conditionstep(&field, -1, false);
    eventinterpreter = old;
    EXPECT_EQ(started, (std::vector<std::pair<int16_t, int16_t>>{{-1, 0}}));
}
