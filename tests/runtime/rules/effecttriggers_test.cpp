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

// A condition line with one field (by default the passive-effect list, field 6) and nothing else.
std::string condline(const char *key, const char *value, int field = 6)
{
    std::string line = std::string(key) + "," + key + ",,";
    for (int i = 1; i <= 27; ++i)
        line += std::string(",") + (i == field ? value : "");
    return line + ",," + key + "\n";
}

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
        SPEC strike;
        strike.basic = "((hp:7),0,1,0,inf,1,1)";
        strike.set = "flat";
        strike.rates = "";
        SPEC burn;
        burn.elems = "(fire:100)";
        convert(skillline("mendself", spec(mend)) + skillline("strike", spec(strike)) +
                skillline("burn", spec(burn)));
        // The conditions are written after the skills they name are known: a second conversion
        // with the condition lines.
        std::string conds = readfile(demogamepath() + "/t_info/cond.txt") +
                            condline("seal", "((sea,,0,,,(fire:10000)))") +
                            condline("regen", "((dok,,0,,,,0,mendself,600))") +
                            condline("counter", "((ctr,,0,,,strike,600,(fire:1)))") +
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
    // Nothing held: nothing happens.
    EXPECT_FALSE(fieldcondeffects(b, SINDEXCOMBI(), view));
    EXPECT_EQ(b.points.get(hp), 50);
    // Held: the skill heals the holder and the field shows it.
    b.conds.set(regen, 1);
    EXPECT_TRUE(fieldcondeffects(b, SINDEXCOMBI(), view));
    EXPECT_EQ(b.points.get(hp), 80);
    EXPECT_EQ(view.shown, 1);
    if (gamestate.zukset(8))
        EXPECT_TRUE(gamestate.inzuk(8, (int16_t)findrecord(gamedb.skills, "mendself")));
    // The map cell's extra conditions count as held.
    b.conds.clear();
    SINDEXCOMBI cell;
    cell.add(regen);
    EXPECT_TRUE(fieldcondeffects(b, cell, view));
    EXPECT_EQ(b.points.get(hp), 100);
}

TEST_F(Triggers, CountersAreEstimatedOnTheTarget)
{
    CBCHARA attacker, target;
    attacker.current.main.set(atk, 40);
    target.current.main.set(def, 8);
    target.conds.set(counter, 1);
    SKOUKA2 effect;
    fromdef(skill("burn"), effect, &attacker);
    const uint32_t seed = getrandseed();
    SDMG result;
    estimatetriggers(result, target, attacker, effect, 0);
    // The counter's skill, prepared for the attacker, applied to the target in the estimate, with
    // the estimate's best case of both critical levels: 7 x 4.
    EXPECT_EQ(result.points.get(hp), -28);
    EXPECT_EQ(getrandseed(), seed);
    // A counter already queued is not estimated again.
    attacker.result.dmgc.set8(SDMG::COUNTERMARKS, 0x01);
    SDMG none;
    estimatetriggers(none, target, attacker, effect, 0);
    EXPECT_EQ(none.points.get(hp), 0);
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
    if (gamedb.systexts[33].notempty() && gamedb.systexts[34].notempty())
        EXPECT_NE(std::string(two.c_str()).find('\n'), std::string::npos);
}
