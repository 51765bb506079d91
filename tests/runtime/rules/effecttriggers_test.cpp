// What conditions add to effects, on conditions and skills converted from definition lines:
// sealed elements, the skills that conditions use at a field step, the estimate of counters, and
// the stat changes a result hands to a member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "effectgame.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/pointvalues.h"

namespace {

using namespace effectgame;

class FIELDVIEW : public SFIELDRESULTVIEW {
public:
    void damagesound() override { ++sounds; }
    void showmemberdamage(CBCHARA &, const SDMG &) override { ++shown; }
    int sounds = 0, shown = 0;
};

class Triggers : public EFFECTGAME {
protected:
    void SetUp() override
    {
        SPEC mend;
        mend.kind = "recv";
        mend.basic = "((hp:-30),0,1,0,inf,1,1)";
        mend.set = "flat";
        mend.rates = "";
        SPEC burn;
        burn.elems = "(fire:100)";
        // Hit points by the user's attack at the full rate, against an anti-attack of 1.
        SPEC smite;
        smite.set = "flat";
        convert(skillline("mendself", spec(mend)) + skillline("burn", spec(burn)) +
                skillline("smite", spec(smite)));
        // The conditions are written after the skills they name are known: a second conversion
        // with the condition lines.
        std::string conds = readfile(demogamepath() + "/t_info/cond.txt") +
                            condline("seal", "((sea,,0,,,(fire:10000)))") +
                            condline("regen", "((dok,,0,,,,0,mendself,600))") +
                            condline("counter", "((ctr,,0,,,smite,600,(fire:1)))") +
                            condline("limit", "hp:-5", 8);
        game->folder.write("t_info/cond.txt", conds);
        ASSERT_TRUE(game->convert()) << game->reporttext();
        seal = (int16_t)findrecord(gamedb.conds, "seal");
        regen = (int16_t)findrecord(gamedb.conds, "regen");
        counter = (int16_t)findrecord(gamedb.conds, "counter");
        limit = (int16_t)findrecord(gamedb.conds, "limit");
        ASSERT_TRUE(seal >= 0 && regen >= 0 && counter >= 0 && limit >= 0) << game->reporttext();
    }
    int16_t seal = -1, regen = -1, counter = -1, limit = -1;
};

} // namespace

TEST_F(Triggers, SealedElementsGiveAFactorOfZero)
{
    SCOND conds;
    conds.set(seal, 1);
    SSRCSHORTARRAY firy, icy;
    firy.set(fire, 100);
    icy.set((int16_t)findrecord(gamedb.elements, "氷"), 100);
    EXPECT_TRUE(sealsaction(conds, firy));
    EXPECT_FALSE(sealsaction(conds, icy));
    EXPECT_FALSE(sealsaction(SCOND(), firy));
}

TEST_F(Triggers, ConditionsUseTheirFieldSkillAtAStep)
{
    CBCHARA b;
    b.current.main.set(maxhp, 100);
    b.points.set(hp, 50);
    FIELDVIEW view;
    // Skills get a place in the dictionary.
    gamedb.datatypes.atgrow(8)->dictslot = 40;
    // Nothing held: nothing happens.
    EXPECT_FALSE(fieldcondeffects(b, SINDEXCOMBI(), view));
    EXPECT_EQ(b.points.get(hp), 50);
    // Held: the skill heals the holder and the field shows it.
    b.conds.set(regen, 1);
    EXPECT_TRUE(fieldcondeffects(b, SINDEXCOMBI(), view));
    EXPECT_EQ(b.points.get(hp), 80);
    EXPECT_EQ(view.shown, 1);
    // The skill used becomes a known skill (data kind 8).
    ASSERT_NE(gamestate.zukset(8), nullptr);
    EXPECT_TRUE(gamestate.inzuk(8, (int16_t)findrecord(gamedb.skills, "mendself")));
    // Skill 0 is a field skill like any other: it is used and becomes known.
    ASSERT_FALSE(gamestate.inzuk(8, 0));
    ASSERT_GT(gamedb.conds.at(regen)->passives.entries.size(), 0u);
    gamedb.conds.at(regen)->passives.entries[0].passc.set16(SPASSIVE::FIELDSKILL, 0);
    fieldcondeffects(b, SINDEXCOMBI(), view);
    EXPECT_TRUE(gamestate.inzuk(8, 0));
    gamedb.conds.at(regen)->passives.entries[0].passc.set16(
        SPASSIVE::FIELDSKILL, (int16_t)findrecord(gamedb.skills, "mendself"));
    // The map cell's extra conditions count as held.
    b.conds.clear();
    SINDEXCOMBI cell;
    cell.add(regen);
    EXPECT_TRUE(fieldcondeffects(b, cell, view));
    EXPECT_EQ(b.points.get(hp), 100);
}

// An actor weighing a fire action against a battler that counters fire: the counter is the hit
// battler's skill, prepared for the hit battler and landing on the actor.
TEST_F(Triggers, CountersAreEstimatedOnTheActor)
{
    CBCHARA actor, hit;
    actor.current.main.set(atk, 1);
    hit.current.main.set(atk, 40);
    hit.conds.set(counter, 1);
    SKOUKA2 effect;
    fromdef(skill("burn"), effect, &actor);
    const uint32_t seed = getrandseed();
    SDMG trial;
    estimatetriggers(effectiveconds(hit), trial, actor, hit, effect, 0);
    // The hit battler's attack of 40 at the full rate, with the estimate's best case of both
    // critical levels: 40 x 4 off the actor.
    EXPECT_EQ(trial.points.get(hp), -160);
    EXPECT_EQ(getrandseed(), seed);
    // The actor's own counters are weighed with side 1: a "ctr" entry of the actor is no risk.
    SDMG own;
    actor.conds.set(counter, 1);
    estimatetriggers(effectiveconds(actor), own, actor, hit, effect, 1);
    EXPECT_EQ(own.points.get(hp), 0);
    // A counter the hit battler has already queued is not estimated again; the actor's own
    // mark does not matter.
    actor.result.dmgc.set8(SDMG::COUNTERMARKS, 0x01);
    SDMG again;
    estimatetriggers(effectiveconds(hit), again, actor, hit, effect, 0);
    EXPECT_EQ(again.points.get(hp), -160);
    hit.result.dmgc.set8(SDMG::COUNTERMARKS, 0x01);
    SDMG none;
    estimatetriggers(effectiveconds(hit), none, actor, hit, effect, 0);
    EXPECT_EQ(none.points.get(hp), 0);
}

TEST_F(Triggers, EachTriggerWordIsEstimatedOnItsOwnSide)
{
    // Side 0 weighs "ctr" (0x04) and "ref" (0x40), side 1 "rct" (0x08) and "rfc" (0x80); every
    // other word is no risk. A counter is the hit battler's smite (40 x 4 off the actor); a
    // repeat applies the effect to the actor again.
    CBCHARA actor, hit;
    actor.current.main.set(atk, 1);
    hit.current.main.set(atk, 40);
    SKOUKA2 effect;
    fromdef(skill("burn"), effect, &actor);
    SCOND held;
    held.set(counter, 1);
    SPASSIVE &entry = gamedb.conds.at(counter)->passives.entries[0];
    enum { NONE, COUNTER, REPEAT };
    const struct {
        int16_t trigger;
        int side, what;
    } rows[] = {
        {0x01, 0, NONE}, {0x01, 1, NONE},       {0x02, 0, NONE},   {0x02, 1, NONE},
        {0x04, 0, COUNTER}, {0x04, 1, NONE},    {0x08, 0, NONE},   {0x08, 1, COUNTER},
        {0x10, 0, NONE}, {0x10, 1, NONE},       {0x20, 0, NONE},   {0x20, 1, NONE},
        {0x40, 0, REPEAT}, {0x40, 1, NONE},     {0x80, 0, NONE},   {0x80, 1, REPEAT},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.trigger << " side " << r.side);
        entry.passc.set16(SPASSIVE::TRIGGER, r.trigger);
        SDMG estimate;
        estimatetriggers(held, estimate, actor, hit, effect, r.side);
        if (r.what == COUNTER)
            EXPECT_EQ(estimate.points.get(hp), -160);
        else if (r.what == REPEAT)
            EXPECT_LT(estimate.points.get(hp), 0);
        else
            EXPECT_EQ(estimate.points.get(hp), 0);
    }
}

TEST_F(Triggers, MembersTakeTheStatChangesOfAResult)
{
    CMEMBER m;
    SDMG r;
    r.stats.main.set(atk, 5);
    EXPECT_TRUE(applyresult(m, r, 0));
    EXPECT_EQ(m.stats.main.get(atk), 0);
    EXPECT_TRUE(applyresult(m, r, 1));
    EXPECT_EQ(m.stats.main.get(atk), 5);
    EXPECT_EQ(m.current.main.get(atk), 5);
    // An enemy keeps its stats; nothing else changes, so nothing is reported.
    CBCHARA enemy;
    EXPECT_FALSE(applyresult(enemy, r, 1));
    EXPECT_EQ(enemy.stats.main.get(atk), 0);
}

TEST_F(Triggers, ActionsAreRefusedWhenTheBattlerCannotCarryThemOut)
{
    // The demo's fire spell costs 4 MP and burns.
    const SSKILLINFO0 &spell = skill("ファイア");
    SKOUKA2 effect;
    fromdef(spell, effect, nullptr);
    CBCHARA b;
    b.present = 1;
    b.current.main.set(maxhp, 100);
    b.points.set(hp, 50);
    b.points.set(mp, 4);
    EXPECT_TRUE(checkaction(b, effect, nullptr));
    // A condition whose point-value setting (HP -5) limits the HP cost of an action below any cost.
    const char *cases[] = {"absent", "short of MP", "sealed", "cost limited"};
    for (int k = 0; k < 4; ++k) {
        const char *what = cases[k];
        CBCHARA x;
        x.present = 1;
        x.current.main.set(maxhp, 100);
        x.points.set(hp, 50);
        x.points.set(mp, 4);
        if (k == 0)
            x.present = 0;
        else if (k == 1)
            x.points.set(mp, 3);
        else if (k == 2)
            x.conds.set(seal, 1);
        else
            x.conds.set(limit, 1);
        EXPECT_FALSE(checkaction(x, effect, nullptr)) << what;
        // Every refusal gives its line.
        SSTR text;
        EXPECT_FALSE(checkaction(x, effect, &text)) << what;
        EXPECT_TRUE(text.notempty() || !gamedb.systexts[33].notempty()) << what;
    }
    // Two refusals at once give two lines.
    CBCHARA y;
    y.present = 0;
    y.points.set(mp, 0);
    SSTR two;
    EXPECT_FALSE(checkaction(y, effect, &two));
    if (gamedb.systexts[33].notempty() && gamedb.systexts[34].notempty()) {
        EXPECT_NE(std::string(two.c_str()).find('\n'), std::string::npos);
    }
}
