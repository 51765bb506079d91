// The effect computation on effects converted from skill lines, with neutral battle settings:
// a damage table computed by hand, the hit roll, immunity and infinity, maximum-rate amounts,
// condition tries, and previews that leave the random sequence alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/equation.h"
#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/skillrecords.h"
#include "effectgame.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/gamenumber.h"

namespace {

using namespace effectgame;

class Effect : public EFFECTGAME {
protected:
    // Prepares the skill for a user of the attack and applies it to a target of the defence.
    SDMG hit(const char *key, int32_t attack, int32_t defence, int mode = 0)
    {
        CBCHARA user;
        setstat(user, atk, attack);
        target.current.main.set(def, defence);
        SKOUKA2 effect;
        fromdef(skill(key), effect, &user);
        SDMG result;
        apply(effect, result, target, mode);
        return result;
    }
    // Converts one skill per row from its key, basic effect and flag words.
    template <class ROWS> void convertbasic(const ROWS &rows)
    {
        std::string skills;
        for (const auto &r : rows) {
            SPEC s;
            s.basic = r.basic;
            s.flags = r.flags;
            skills += skillline(r.skill, spec(s));
        }
        convert(skills);
    }
    CBCHARA target;
};

} // namespace

TEST_F(Effect, DamageTableByHand)
{
    SPEC crit, block, burn, three, miss;
    crit.basic = "(,0,1,5,inf,1,1)";
    block.basic = "(,0,1,0,0,1,1)";
    burn.elems = "(fire:100)";
    three.hitcount = 3;
    miss.basic = "(,0,0,0,inf,1,1)";
    miss.hitcount = 1;
    convert(effectgame::skillline("plain", spec(SPEC())) + effectgame::skillline("crit", spec(crit)) +
            effectgame::skillline("block", spec(block)) + effectgame::skillline("burn", spec(burn)) +
            effectgame::skillline("three", spec(three)) + effectgame::skillline("miss", spec(miss)));
    target.current.elemtable.set(fire, 1);
    setrandseed(1);

    struct ROW {
        const char *skill;
        int32_t attack, defence;
        int32_t delta;
        int8_t level;
        int16_t hits, tries;
    };
    const ROW rows[] = {
        {"plain", 40, 8, -5, 0, 1, 0},  // 40 / 8
        {"burn", 80, 8, -5, 0, 1, 0},   // resistance 1 halves: 80 x 0.5 / 8
        {"crit", 40, 8, -20, 2, 1, 0},  // two critical levels: 40 x 4 / 8
        {"block", 80, 8, -5, -1, 1, 0}, // one block level: 80 x 0.5 / 8
        {"three", 40, 8, -5, 0, 3, 3},  // three hits of three tries: the factor stays 1
        {"miss", 40, 8, 0, 0, 0, 1},    // no hit chance and no minimum: the application ends
    };
    for (const ROW &r : rows) {
        SDMG t = hit(r.skill, r.attack, r.defence);
        EXPECT_EQ(t.points.get(hp), r.delta) << r.skill << "\n" << game->reporttext();
        EXPECT_EQ(t.dmgc.get8(SDMG::SUCCESSLEVEL), r.level) << r.skill;
        EXPECT_EQ(t.dmgc.get16(SDMG::HITS), r.hits) << r.skill;
        EXPECT_EQ(t.dmgc.get16(SDMG::TRIES), r.tries) << r.skill;
        EXPECT_TRUE(t.dmgc.getu16(SDMG::FLAGS) & RESULTLEVELLED) << r.skill;
    }
    // Only a miss leaves no rates: the application ended before them.
    EXPECT_EQ(hit("miss", 40, 8).points2.count(), 0);
    EXPECT_EQ(hit("plain", 40, 8).points2.get(hp), 3600);
    EXPECT_TRUE(hit("burn", 80, 8).dmgc.getu16(SDMG::FLAGS) & RESULTWEAK);
    EXPECT_TRUE(hit("three", 40, 8).dmgc.getu16(SDMG::FLAGS) & RESULTROLLED);
}

TEST_F(Effect, ImmunityAndInfinity)
{
    SPEC burn;
    burn.elems = "(fire:100)";
    convert(effectgame::skillline("burn", spec(burn)));

    // Immune: no amount, but the rates and the success level are still recorded.
    target.current.elemtable.set(fire, 10000);
    SDMG immune = hit("burn", 80, 8);
    EXPECT_EQ(immune.points.get(hp), 0);
    EXPECT_TRUE(immune.dmgc.getu16(SDMG::FLAGS) & RESULTIMMUNE);
    EXPECT_TRUE(immune.dmgc.getu16(SDMG::FLAGS) & RESULTLEVELLED);
    EXPECT_EQ(immune.points2.get(hp), 3600);

    // A resistance of -10,000 makes the element factor infinite, and the damage with it.
    target.current.elemtable.set(fire, -10000);
    SDMG infinite = hit("burn", 80, 8);
    EXPECT_TRUE(infinite.dmgc.getu16(SDMG::FLAGS) & RESULTINFINITE);
    EXPECT_EQ(infinite.points.get(hp), -99999999);
}

TEST_F(Effect, ElementFactorFlags)
{
    SPEC burn;
    burn.elems = "(fire:100)";
    convert(effectgame::skillline("burn", spec(burn)) + effectgame::skillline("plain", spec(SPEC())));
    // 0x1000 infinite, 0x0400 above 1, 0x2000 zero, 0x0800 between 0 and 1; none at exactly 1.
    const struct {
        const char *skill;
        int16_t resistance;
        uint16_t flags;
    } cases[] = {
        {"burn", 0, 0},
        {"burn", -1, 0x0400},
        {"burn", 1, 0x0800},
        {"burn", 20, 0x0800},
        {"burn", 10000, 0x2000},
        {"burn", -9999, 0x0400},
        {"burn", -10000, 0x1000},
        {"plain", -10000, 0},  // no attack element: the factor stays 1
    };
    for (const auto &c : cases) {
        target.current.elemtable = SSRCSHORTARRAY{};
        target.current.elemtable.set(fire, c.resistance);
        SDMG r = hit(c.skill, 80, 8);
        EXPECT_EQ(r.dmgc.getu16(SDMG::FLAGS) & 0x3C00, c.flags) << c.skill << " " << c.resistance;
    }
}

TEST_F(Effect, MaximumRateAmounts)
{
    SPEC heal;
    heal.kind = "recv";
    heal.set = "flat";
    heal.rates = "";
    heal.maxrates = "(hp:-0.5)";
    convert(effectgame::skillline("heal", spec(heal)));
    target.current.main.set(maxhp, 120);
    // Half of the maximum, as recovery.
    EXPECT_EQ(hit("heal", 0, 0).points.get(hp), 60);
    // A maximum of 0 gives only the base amount, which is none here.
    target.current.main.set(maxhp, 0);
    EXPECT_EQ(hit("heal", 0, 0).points.get(hp), 0);
}

TEST_F(Effect, ConditionTriesWithoutDefence)
{
    SPEC sting;
    sting.basic = "(,1,1,0,inf,1,1)";
    sting.rates = "";
    sting.conds = "(poison:1)";
    sting.stacking = 3;
    convert(effectgame::skillline("sting", spec(sting)));
    // A defence of 0 lets every try succeed: three tries of level 1 give level 3.
    SDMG t = hit("sting", 10, 0);
    EXPECT_EQ(t.conds.get(poison), 3);
    EXPECT_TRUE(t.dmgc.getu16(SDMG::FLAGS) & RESULTCONDPART);
}

// The condition defence is the target's own defence equation: with an anti-attack of 1 the effect
// factor stays small, so a defence of 0 lets every try succeed whatever the target's attack, and a
// defence of 999 stops the first try.
TEST_F(Effect, TheConditionDefenceIsTheTargetsDefence)
{
    SPEC sting;
    sting.basic = "(,1,1,0,inf,1,1)";
    sting.rates = "";
    sting.conds = "(poison:1)";
    sting.stacking = 3;
    sting.set = "flat";
    convert(effectgame::skillline("sting", spec(sting)));
    target.current.main.set(atk, 999);
    EXPECT_EQ(hit("sting", 10, 0).conds.get(poison), 3);
    target.current.main.set(atk, 0);
    setrandseed(1);
    EXPECT_EQ(hit("sting", 10, 999).conds.get(poison), 0);
}

TEST_F(Effect, PreviewsLeaveTheRandomSequence)
{
    SPEC sting;
    sting.basic = "(,1,1,0,0,1,1)";
    sting.conds = "(poison:1)";
    sting.stacking = 3;
    sting.hitcount = 2;
    sting.flags = "sk";
    convert(effectgame::skillline("sting", spec(sting)));
    target.conds.set(poison, 2);
    for (int mode : {2, 3}) {
        setrandseed(7);
        const uint64_t draws = randdrawcount();
        SDMG t = hit("sting", 40, 8, mode);
        EXPECT_EQ(getrandseed(), 7u) << mode;
        EXPECT_EQ(randdrawcount(), draws) << mode;
        EXPECT_NE(t.points.get(hp), 0) << mode;
    }
    // The real application draws.
    const uint64_t draws = randdrawcount();
    hit("sting", 40, 8, 0);
    EXPECT_GT(randdrawcount(), draws);
}

TEST_F(Effect, ModeTwoShowsTheTopOfTheSpreadAndModeThreeNoLevels)
{
    SPEC crit, wide;
    crit.basic = "(,0,1,5,inf,1,1)";
    wide.spread = "0.5";
    convert(effectgame::skillline("crit", spec(crit)) + effectgame::skillline("wide", spec(wide)));
    // The best case: both critical levels (40 x 4 / 8 = 20) and the top of a spread of a half
    // (20 + 20 x 1800 / 3600).
    EXPECT_EQ(hit("wide", 40, 8, 2).points.get(hp), -30);
    // The real application lands within the spread.
    for (uint32_t seed : {1u, 2u, 3u}) {
        setrandseed(seed);
        int32_t d = hit("wide", 40, 8, 0).points.get(hp);
        EXPECT_TRUE(d <= -3 && d >= -7) << d;
    }
    // Mode 2 takes the best case: both critical levels.
    EXPECT_EQ(hit("crit", 40, 8, 2).points.get(hp), -20);
    // Mode 3 rolls no level: the level factor is 1, and no level is stored.
    SDMG expected = hit("crit", 40, 8, 3);
    EXPECT_EQ(expected.points.get(hp), -5);
    EXPECT_FALSE(expected.dmgc.getu16(SDMG::FLAGS) & RESULTLEVELLED);
    EXPECT_EQ(expected.dmgc.get32(SDMG::HITCHANCE), 10000);
}

TEST_F(Effect, PenetrationAndPrecisionEachApplyTheirCurve)
{
    // A curve worth 1/2 at the ratio 1, on penetration (0) or on precision (1); its selector sends
    // it to the effect factor F (0) or to the hit chance H (1). Without a hit count H also scales
    // the amount: 40 / 8 x 0.5 = 2.5, away from zero in the expected value.
    convert(effectgame::skillline("plain", spec(SPEC())));
    const SPENRATE keep[2] = {gamedb.base.penrates[0], gamedb.base.penrates[1]};
    const struct {
        int which;
        uint8_t selector;
        int32_t delta, hitchance;
    } rows[] = {
        {-1, 0, -5, 10000}, {0, 0, -3, 10000}, {0, 1, -3, 5000}, {1, 0, -3, 10000}, {1, 1, -3, 5000},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.which << " " << int(r.selector));
        gamedb.base.penrates[0] = keep[0];
        gamedb.base.penrates[1] = keep[1];
        if (r.which >= 0) {
            SPENRATE &c = gamedb.base.penrates[r.which];
            c.mode = 2;
            c.p = 1;
            c.q = 0.5;
            c.scale = 1;
            c.selector = r.selector;
        }
        SDMG t = hit("plain", 40, 8, 3);
        EXPECT_EQ(t.points.get(hp), r.delta);
        EXPECT_EQ(t.dmgc.get32(SDMG::HITCHANCE), r.hitchance);
    }
}

TEST_F(Effect, HitsBelowTheMinimumRateInPreviews)
{
    SPEC one, none;
    one.hitcount = 1;
    convert(effectgame::skillline("one", spec(one)) + effectgame::skillline("none", spec(none)));
    // An anti-hit of 2 halves the hit chance: H = 0.5.
    SDMGEQ &antihit = gamedb.dmgeqsets.sets[size_t(skill("one").k0c.get16(SKOUKA0_C::KEY))].antiattack[1];
    antihit = SDMGEQ();
    compileequation(antihit, "2", "test");
    const struct {
        const char *skill;
        int mode;
        int16_t minimum;
        uint8_t scaling;
        int32_t delta;
    } rows[] = {
        {"one", 2, 3600, 1, -10},  // both critical levels, scaled by H / m: 40 x 4 x 0.5 / 8
        {"one", 2, 3600, 0, -20},  // unscaled: the estimate assumes a hit
        {"one", 2, 0, 1, -20},     // no minimum to scale against
        {"one", 3, 3600, 1, -5},   // the expected value takes no hit roll and no level
        {"none", 3, 0, 0, -3},     // without a hit count the factor takes min(H, 1): 2.5 away from 0
        {"none", 2, 0, 0, -10},
    };
    for (const auto &r : rows) {
        gamedb.base.minhitrate = r.minimum;
        gamedb.base.hitscaling = r.scaling;
        SDMG t = hit(r.skill, 40, 8, r.mode);
        EXPECT_EQ(t.points.get(hp), r.delta) << r.skill << " " << r.mode << " " << r.minimum << " " << int(r.scaling);
        EXPECT_EQ(t.dmgc.get32(SDMG::HITCHANCE), 5000);
        EXPECT_EQ(t.dmgc.get16(SDMG::HITS), 0);
    }
}

TEST(EffectParts, AmountEdges)
{
    const int16_t keep = gamedb.base.mindamage;
    const struct {
        int16_t mindamage;
        double factor, base, maxrate, maximum;
        int32_t spread;
        int mode, amount;
    } rows[] = {
        {0, 1, 10, 1800, 101, 0, 3, 61},         // 10 + 101 / 2, away from zero
        {0, 0.003, 0, 3600, 100, 0, 3, 1},       // a part of a maximum that rounds below 1 gives 1
        {0, 1, 7, 3600, 0, 0, 3, 7},             // a maximum of 0 adds nothing
        {0, 1, 7, 3600, 1, 0, 3, 8},             // a maximum of 1 adds its whole part
        {0, 1, 10, -1800, 100, 0, 3, 0},         // never below 0
        {0, 1, 10.5, 0, 0, 1800, 2, 16},         // 10.5 + 10 x 1800 / 3600
        {0, 1, 10, 0, 0, 1, 2, 10},              // the spread's integer division
        {0, 100000000, 5, 0, 0, 0, 0, 100000000}, // infinity stays
        {0, 2, 99999999, 0, 0, 0, 3, 99999999},
        {1, 0, 5, 0, 0, 0, 3, 1},                // a minimum damage keeps 1 in the estimates
        {1, 0, 5, 0, 0, 0, 2, 1},
        {3600, 0, 5, 0, 0, 0, 0, 1},             // and raises the real amount to it
    };
    for (const auto &r : rows) {
        gamedb.base.mindamage = r.mindamage;
        EXPECT_EQ(effectamount(r.factor, r.base, r.maxrate, r.maximum, r.spread, r.mode), r.amount)
            << r.factor << " " << r.base << " " << r.maxrate << " " << r.mode;
    }
    gamedb.base.mindamage = keep;
}

// The real amount is spread by the spread's part of itself in 1/3600, drawn after its rounding:
// the same draws give what the triangular spread of that width gives.
TEST(EffectParts, RealAmountSpreadsByItsPartIn3600)
{
    const int16_t keep = gamedb.base.mindamage;
    gamedb.base.mindamage = 0;
    const struct {
        double base;
        int32_t spread;
    } rows[] = {{3599, 3600}, {7199, 1800}, {100, 360}, {100, 0}};
    for (const auto &r : rows) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            setrandseed(seed);
            randomround(r.base);
            const int32_t expected = spreadratio(int32_t(r.base), r.spread, 3600);
            setrandseed(seed);
            EXPECT_EQ(effectamount(1, r.base, 0, 0, r.spread, 0), expected) << r.base << " " << r.spread << " " << seed;
        }
    }
    gamedb.base.mindamage = keep;
}

// A definition depends on its user when it has cost items, a non-zero attack rate for some point
// value, or one of its six value rates.
TEST(EffectParts, HasEffectByItsFields)
{
    const struct {
        const char *name;
        void (*set)(SSKILLINFO0 &);
        bool has;
    } rows[] = {
        {"nothing", [](SSKILLINFO0 &) {}, false},
        {"attack rate 1 of point 0", [](SSKILLINFO0 &d) { d.skillpoints.set(0, 1); }, true},
        {"attack rate 1 after a zero", [](SSKILLINFO0 &d) { d.skillpoints.set(1, 1); }, true},
        {"attack rate -5 after a zero", [](SSKILLINFO0 &d) { d.skillpoints.set(2, -5); }, true},
        {"a cost item", [](SSKILLINFO0 &d) { static_cast<SSRCSHORTARRAY &>(d.costitems).set(0, 1); }, true},
        {"condition-power rate", [](SSKILLINFO0 &d) { d.sk0body.set32(0, 1); }, true},
        {"hit rate", [](SSKILLINFO0 &d) { d.sk0body.set32(4, 1); }, true},
        {"penetration rate", [](SSKILLINFO0 &d) { d.sk0body.set32(8, 1); }, true},
        {"precision rate", [](SSKILLINFO0 &d) { d.sk0body.set32(12, -1); }, true},
        {"critical rate", [](SSKILLINFO0 &d) { d.sk0body.set32(16, 1); }, true},
        {"anti-block rate", [](SSKILLINFO0 &d) { d.sk0body.set32(20, 1); }, true},
    };
    for (const auto &r : rows) {
        SSKILLINFO0 d;
        r.set(d);
        EXPECT_EQ(haseffect(d), r.has) << r.name;
    }
}

TEST(EffectParts, AddClampedAndPowers)
{
    int32_t v = 99999998;
    EXPECT_TRUE(addclamped(&v, 5, true));
    EXPECT_EQ(v, 99999999);
    EXPECT_FALSE(addclamped(&v, 1, true));
    v = 100000000;
    EXPECT_FALSE(addclamped(&v, -5, true));
    v = -3;
    EXPECT_TRUE(addclamped(&v, -4, false));
    EXPECT_EQ(v, -3);
    EXPECT_FALSE(addclamped(&v, 0, true));
    EXPECT_EQ(powi(2, 3), 8);
    EXPECT_EQ(powi(2, -2), 0.25);
    EXPECT_EQ(powi(3, 0), 1);
}

namespace {

class SIDE : public SBATTLERSET {
public:
    std::vector<CBCHARA *> list;
    int battlercount() const override { return (int)list.size(); }
    CBCHARA *battlerat(int i) const override { return list[(size_t)i]; }
};

} // namespace

TEST_F(Effect, PositionFactorAgainstTheMeanOfTheSide)
{
    convert("");
    CBCHARA a, b, c, foe;
    SIDE battle;
    battle.list = {&a, &b, &c, &foe};
    int16_t pos = 0;
    for (CBCHARA *x : {&a, &b, &c}) {
        x->battle = &battle;
        x->standpos = pos++;
    }
    foe.battle = &battle;
    foe.side = 1;
    foe.standpos = 9;
    // Outside a battle: 0.
    CBCHARA alone;
    EXPECT_EQ(positionfactor(alone, 3600, 3600), 0);
    // The mean of 0, 1 and 2 is 1: the front battler stands 1 before it, the back one 1 behind.
    EXPECT_DOUBLE_EQ(positionfactor(a, 3600, 1800), 0.5);
    EXPECT_DOUBLE_EQ(positionfactor(c, 3600, 3600), -1);
    // A knocked-out battler counts neither in the mean nor for itself.
    const int16_t dead = (int16_t)findrecord(gamedb.conds, "戦闘不能");
    c.conds.set(dead, 1);
    EXPECT_DOUBLE_EQ(positionfactor(a, 3600, 3600), 0.5);
    EXPECT_EQ(positionfactor(c, 3600, 3600), 0);
}

TEST_F(Effect, ElementFactorByGroups)
{
    convert("");
    const int16_t ice = (int16_t)findrecord(gamedb.elements, "氷");
    SSRCSHORTARRAY resist, attack;
    attack.set(fire, 100);
    // No resistance: 1; resistance 1 halves, -1 doubles.
    EXPECT_EQ(elementfactor(resist, attack), 1);
    resist.set(fire, 1);
    EXPECT_EQ(elementfactor(resist, attack), 0.5);
    resist.set(fire, -1);
    EXPECT_EQ(elementfactor(resist, attack), 2);
    // A weight of 1 as well: its part falls below 1 and is not raised to it.
    SSRCSHORTARRAY light;
    light.set(fire, 1);
    const struct {
        int16_t resist;
        double factor;
    } parts[] = {{1, 0.5}, {3, 0.125}, {0, 1}, {-1, 2}};
    for (const auto &r : parts) {
        SSRCSHORTARRAY res;
        res.set(fire, r.resist);
        EXPECT_EQ(elementfactor(res, light), r.factor) << r.resist;
    }
    // Ice is in group 0: it takes no part.
    attack.set(ice, 100);
    resist.set(ice, 10000);
    EXPECT_EQ(elementfactor(resist, attack), 2);
    // Within one group the parts are weighed: fire immune (weight 100, nothing) and another
    // element of the group at 0 would give a half; with fire alone immune the factor is 0.
    resist.set(fire, 10000);
    EXPECT_EQ(elementgroupfactor(resist, attack, 1), 0);
    EXPECT_EQ(elementgroupfactor(resist, attack, 0), 0);
    resist.set(fire, -10000);
    EXPECT_EQ(elementfactor(resist, attack), 100000000);
    // An element of weight 0 takes no part, not even with a resistance of minus infinity: its
    // group has no weight and gives 1.
    SSRCSHORTARRAY unweighted{{fire, 0}};
    EXPECT_EQ(elementgroupfactor(resist, unweighted, 1), 1);
    EXPECT_EQ(elementfactor(resist, unweighted), 1);
}

TEST_F(Effect, TouchesAndHasEffect)
{
    SPEC heal;
    heal.kind = "recv";
    heal.rates = "";
    heal.basic = "((hp:-30),0,1,0,inf,1,1)";
    heal.maxrates = "(mp:0.5)";
    convert(skillline("heal", spec(heal)) + skillline("plain", spec(SPEC())));
    SKOUKA2 e;
    fromdef(skill("heal"), e, nullptr);
    EXPECT_TRUE(touchescdp(e, hp, 0));
    EXPECT_TRUE(touchescdp(e, hp, -1));
    EXPECT_FALSE(touchescdp(e, hp, 1));
    EXPECT_TRUE(touchescdp(e, mp, 1));
    EXPECT_FALSE(touchescdp(e, def, 0));
    // Any amount or maximum rate counts, down to 1 and -1: non-zero for sign 0, positive for a
    // positive sign, negative for a negative one.
    const struct {
        int32_t amount, maxrate;
        bool none, positive, negative;
    } rows[] = {
        {1, 0, true, true, false},   {-1, 0, true, false, true},  {0, 1, true, true, false},
        {0, -1, true, false, true},  {0, 0, false, false, false}, {-1, 1, true, true, true},
        {2, -2, true, true, true},   {30, 0, true, true, false},
    };
    for (const auto &r : rows) {
        SKOUKA2 x;
        x.basicpoints.set(def, r.amount);
        x.points1.set(def, r.maxrate);
        EXPECT_EQ(touchescdp(x, def, 0), r.none) << r.amount << " " << r.maxrate;
        EXPECT_EQ(touchescdp(x, def, 1), r.positive) << r.amount << " " << r.maxrate;
        EXPECT_EQ(touchescdp(x, def, -1), r.negative) << r.amount << " " << r.maxrate;
    }
    // The heal depends on nothing of its user; the attack has an attack rate.
    EXPECT_FALSE(haseffect(skill("heal")));
    EXPECT_TRUE(haseffect(skill("plain")));
}

TEST_F(Effect, CostsAreTruncatedAndKeptWithinTheBounds)
{
    SPEC costly, giving;
    costly.costs = "(hp:2.9)";
    giving.costs = "(hp:0-2.9)";
    convert(skillline("costly", spec(costly)) + skillline("giving", spec(giving)));
    CBCHARA b;
    b.present = true;
    setstat(b, maxhp, 100);
    EXPECT_EQ(cdpcost(skill("costly"), b, hp), 2);
    EXPECT_EQ(cdpcost(skill("giving"), b, hp), -2);
    EXPECT_EQ(cdpcost(skill("giving"), b, mp), 0);
    const struct {
        const char *skill;
        int32_t lower, before, after;
    } rows[] = {
        {"costly", 0, 10, 8},
        {"giving", 0, 99, 100}, // a negative cost gives, up to the maximum
        {"costly", 0, 1, 0},    // down to the point value's lower bound
        {"costly", -20, -19, -20},
    };
    for (const auto &r : rows) {
        gamedb.cdps.at(hp)->cdpc.set32(SCDPINFO::LOWER, r.lower);
        b.points.set(hp, r.before);
        paycost(skill(r.skill), &b, nullptr);
        EXPECT_EQ(b.points.get(hp), r.after) << r.skill << " " << r.before;
    }
    // The action test wants the cost above the lower bound.
    std::vector<SREFUSAL> refusals;
    b.points.set(hp, -18);
    EXPECT_TRUE(actionrefusals(b, skill("costly"), &refusals));
    b.points.set(hp, -19);
    EXPECT_FALSE(actionrefusals(b, skill("costly"), &refusals));
    // Only a cost above 0 is tested: a point value the action costs nothing of, or gives, may lie
    // below its bound.
    refusals.clear();
    b.points.set(hp, -25);
    EXPECT_TRUE(actionrefusals(b, skill("giving"), &refusals));
    b.points.set(hp, -18);
    gamedb.cdps.at(mp)->cdpc.set32(SCDPINFO::LOWER, 5);
    b.points.set(mp, 0);
    EXPECT_TRUE(actionrefusals(b, skill("costly"), &refusals));
    EXPECT_TRUE(refusals.empty());
}

TEST_F(Effect, PreparationByTheEffectsKind)
{
    // Attack rate 1 on hp, condition-power rate 1, hit rate 1: a user of atk 40 with the hit
    // equation 1 raises hp to 40, the condition power to 40 and the hit value from 1 to 2. The
    // same definition under each kind byte.
    SPEC s;
    s.rates = "((hp:1),1,1,0,0,0,0)";
    convert(skillline("attk", spec(s)));
    const struct {
        uint8_t kind;
        int32_t amount, power, hitvalue;
    } cases[] = {
        {0, 0, 0, 1},    // none
        {1, 40, 40, 2},  // recv
        {2, 40, 40, 2},  // attk
        {3, 40, 40, 2},  // wait
        {4, 0, 40, 2},   // escp: only the condition power and the hit value
        {5, 0, 0, 1},    // event
        {6, 0, 0, 1},    // dlgev
        {7, 0, 0, 1},    // popup
    };
    CBCHARA user;
    setstat(user, atk, 40);
    for (const auto &c : cases) {
        SSKILLINFO0 d = skill("attk");
        SKOUKA1::HEAD h = d.head();
        h.kind = c.kind;
        d.sethead(h);
        SKOUKA2 e;
        fromdef(d, e, &user);
        EXPECT_EQ(e.basicpoints.get(hp), c.amount) << int(c.kind);
        EXPECT_EQ(effectvalue(e, VALUECONDPOWER), c.power) << int(c.kind);
        EXPECT_EQ(effectvalue(e, VALUEHIT), c.hitvalue) << int(c.kind);
    }
}

TEST_F(Effect, PreparedMagnitudesStopAtZeroWhereAmountsGoOn)
{
    // An attack equation of atk - 50 for users of attack 90, 50 and 10: the point amount on hp
    // keeps its sign (lower bound -99,999,999), the condition power is a magnitude and stops
    // at 0.
    SPEC s;
    s.set = "less";
    s.rates = "((hp:1),1,1,0,0,0,0)";
    convert(skillline("attk", spec(s)));
    const struct {
        int32_t attack, amount, power;
    } rows[] = {{90, 40, 40}, {50, 0, 0}, {10, -40, 0}};
    for (const auto &r : rows) {
        CBCHARA user;
        setstat(user, atk, r.attack);
        SKOUKA2 e;
        fromdef(skill("attk"), e, &user);
        EXPECT_EQ(e.basicpoints.get(hp), r.amount) << r.attack;
        EXPECT_EQ(effectvalue(e, VALUECONDPOWER), r.power) << r.attack;
    }
}

// One target of a use outside battle: the test run (the best case) only tells whether the effect
// would change the target; the use changes it. An effect of no amount, or one roll without any
// hit chance, changes nothing in either.
TEST_F(Effect, ApplyOneTestsFirstAndChangesOnlyWhenUsed)
{
    SPEC none, miss;
    none.rates = "";
    miss.basic = "(,0,0,0,inf,1,1)";
    miss.hitcount = 1;
    convert(skillline("attk", spec(SPEC())) + skillline("none", spec(none)) + skillline("miss", spec(miss)));
    CBCHARA user;
    setstat(user, atk, 40);
    const struct {
        const char *skill;
        int mode;
        bool changes;
        int32_t after;
    } rows[] = {{"attk", 0, true, 100}, {"attk", 1, true, 60}, {"none", 0, false, 100}, {"none", 1, false, 100},
                {"miss", 0, false, 100}, {"miss", 1, false, 100}};
    for (const auto &r : rows) {
        SKOUKA2 e;
        fromdef(skill(r.skill), e, &user);
        CBCHARA t;
        setstat(t, maxhp, 120);
        setstat(t, def, 1); // an amount of 40 against a defence of 1: 40
        t.points.set(hp, 100);
        EXPECT_EQ(applyone(e, t, r.mode), r.changes) << r.skill << " " << r.mode;
        EXPECT_EQ(t.points.get(hp), r.after) << r.skill << " " << r.mode;
    }
}

TEST_F(Effect, PrepareAddsTheUsersPassiveBonuses)
{
    SPEC burn;
    burn.elems = "(fire:100)";
    convert(skillline("plain", spec(SPEC())) + skillline("burn", spec(burn)));
    SCONDINFO &c = *gamedb.conds.at(poison);
    c.passives.entries.clear();
    // Poison adds two activations, the "slf" scope and a drain to every effect of its holder.
    SPASSIVE a;
    a.passc.set8(SPASSIVE::REPEAT, 2);
    a.passc.set8(SPASSIVE::SCOPE, 0x40);
    SRECOIL r;
    r.cdp1 = hp;
    r.cdp2 = mp;
    r.value = -1800;
    a.recoil1.add(r);
    // A negative bonus adds nothing; an entry whose elements the effect lacks takes no part.
    SPASSIVE neg;
    neg.passc.set8(SPASSIVE::REPEAT, -5);
    SPASSIVE onfire;
    onfire.passc.set8(SPASSIVE::REPEAT, 10);
    onfire.passc.set8(SPASSIVE::SCOPE, 0x80);
    onfire.elements.set(fire, 1);
    c.passives.entries = {a, neg, onfire};
    CBCHARA user;
    setstat(user, atk, 40);
    user.conds.set(poison, 1);
    SKOUKA2 e;
    fromdef(skill("plain"), e, &user);
    EXPECT_EQ(effectrepeat(e), 3);
    EXPECT_EQ(effectscope(e), 0x41);
    ASSERT_EQ(e.pairs.count(), 1);
    EXPECT_EQ(e.pairs[0].a, int32_t(uint16_t(hp)) | (int32_t(mp) << 16));
    EXPECT_EQ(e.pairs[0].b, -1800);
    SKOUKA2 f;
    fromdef(skill("burn"), f, &user);
    EXPECT_EQ(effectrepeat(f), 13);
    EXPECT_EQ(effectscope(f), 0xC1);
    // The count stops at 127.
    c.passives.entries[2].passc.set8(SPASSIVE::REPEAT, 127);
    SKOUKA2 g;
    fromdef(skill("burn"), g, &user);
    EXPECT_EQ(effectrepeat(g), 127);
}

TEST_F(Effect, TheSuccessLevelIsRolledOncePerResult)
{
    SPEC crit;
    crit.basic = "(,0,1,5,inf,1,1)";
    convert(skillline("crit", spec(crit)));
    CBCHARA user;
    setstat(user, atk, 40);
    target.current.main.set(def, 8);
    SKOUKA2 e;
    fromdef(skill("crit"), e, &user);
    // The estimate takes both critical levels; a later application into the same result keeps them.
    SDMG r;
    apply(e, r, target, 2);
    EXPECT_EQ(r.points.get(hp), -20);
    EXPECT_EQ(r.dmgc.get8(SDMG::SUCCESSLEVEL), 2);
    apply(e, r, target, 3);
    EXPECT_EQ(r.points.get(hp), -40);
    // A stored block level halves.
    SDMG b;
    b.dmgc.set8(SDMG::SUCCESSLEVEL, -1);
    b.dmgc.set16(SDMG::FLAGS, RESULTLEVELLED);
    apply(e, b, target, 3);
    EXPECT_EQ(b.points.get(hp), -3);  // 40 x 0.5 / 8 = 2.5 -> 3
}

TEST_F(Effect, GrantedStatBlocksGoIntoTheResult)
{
    convert(skillline("plain", spec(SPEC())));
    CBCHARA user;
    setstat(user, atk, 40);
    target.current.main.set(def, 8);
    SKOUKA2 e;
    fromdef(skill("plain"), e, &user);
    e.doping = std::make_unique<SJSKSTAT>();
    e.doping->main.set(atk, 3);
    e.doping->conds.set(poison, -2);
    SSKILLUSE s;
    s.skill = 1;
    s.level = 5;
    e.doping->skilluse.add(s);
    SDMG r;
    apply(e, r, target, 3);
    EXPECT_EQ(r.stats.main.get(atk), 3);
    EXPECT_EQ(r.stats.conds.get(poison), -2);
    ASSERT_EQ(r.stats.skilluse.count(), 1);
    EXPECT_EQ(r.stats.skilluse[0].level, 5);
    e.doping->skilluse[0].level = 2;
    apply(e, r, target, 3);
    EXPECT_EQ(r.stats.main.get(atk), 6);
    ASSERT_EQ(r.stats.skilluse.count(), 1);
    EXPECT_EQ(r.stats.skilluse[0].level, 2);
    // An entry needing a higher level leaves the result's entry.
    e.doping->skilluse[0].level = 4;
    apply(e, r, target, 3);
    EXPECT_EQ(r.stats.skilluse[0].level, 2);
    // Skill 0 is granted like any other.
    s.skill = 0;
    s.level = 1;
    e.doping->skilluse.add(s);
    apply(e, r, target, 3);
    ASSERT_EQ(r.stats.skilluse.count(), 2);
    EXPECT_GE(r.stats.skilluse.find(0), 0);
}

TEST_F(Effect, OnlyAnAmountOnAShownPointValueShows)
{
    // The hit points are shown, the action gauge is not; an effect with no amount shows nothing.
    SPEC onhp, ongauge, none;
    onhp.rates = ongauge.rates = none.rates = "";
    onhp.basic = "((hp:5),0,1,0,inf,1,1)";
    ongauge.basic = "((gauge:5),0,1,0,inf,1,1)";
    convert(skillline("onhp", spec(onhp)) + skillline("ongauge", spec(ongauge)) + skillline("none", spec(none)));
    struct ROW {
        const char *skill;
        bool shown;
    };
    const ROW rows[] = {{"onhp", true}, {"ongauge", false}, {"none", false}};
    for (const ROW &r : rows) {
        const uint16_t flags = hit(r.skill, 0, 0).dmgc.getu16(SDMG::FLAGS);
        EXPECT_EQ((flags & RESULTSHOW) != 0, r.shown) << r.skill;
        EXPECT_EQ((flags & RESULTAMOUNT) != 0, r.shown) << r.skill;
    }
}

// The four fixing flags: "ng" puts the attack setting's fixed anti value in place of the
// anti-attack equation, "ne" the hit setting's in place of the anti-hit equation, "nac" the
// critical table's fixed value in place of the anti-critical equation and "nbl" the block table's
// in place of the block equation; each flag fixes its own value only.
TEST_F(Effect, FixingFlagsEachFixTheirOwnValue)
{
    const struct {
        const char *skill, *basic, *flags;
        int32_t delta, hitchance, critchance, nonblock;
    } rows[] = {
        {"plain", "(,0,1,0,inf,1,1)", "", -5, 10000, 0, 10000},   // 40 / 8, a hit value of 1 against 1
        {"ng", "(,0,1,0,inf,1,1)", "ng", -10, 10000, 0, 10000},   // 40 / 4
        {"ne", "(,0,1,0,inf,1,1)", "ne", -3, 5000, 0, 10000},     // 1 / 2 of the hit chance scales 40 / 8
        {"ngne", "(,0,1,0,inf,1,1)", "ng|ne", -5, 5000, 0, 10000}, // 40 / 4 x 1 / 2
        {"crit", "(,0,1,5,inf,1,1)", "", -5, 10000, 50000, 10000}, // 5 against an anti-critical of 1
        {"nac", "(,0,1,5,inf,1,1)", "nac", -5, 10000, 5000, 10000}, // 5 against 10
        {"block", "(,0,1,0,2,1,1)", "", -5, 10000, 0, 5000},       // a block of 1 against 2
        {"nbl", "(,0,1,0,2,1,1)", "nbl", -5, 10000, 0, -10000},    // 4 against 2
    };
    convertbasic(rows);
    gamedb.base.atkrates[0].value = 4;
    gamedb.base.atkrates[1].value = 2;
    gamedb.critical.value = 10;
    gamedb.block.value = 4;
    for (const auto &r : rows) {
        SDMG t = hit(r.skill, 40, 8, 3);
        EXPECT_EQ(t.points.get(hp), r.delta) << r.skill;
        EXPECT_EQ(t.dmgc.get32(SDMG::HITCHANCE), r.hitchance) << r.skill;
        EXPECT_EQ(t.dmgc.get32(SDMG::CRITCHANCE), r.critchance) << r.skill;
        EXPECT_EQ(t.dmgc.get32(SDMG::NONBLOCK), r.nonblock) << r.skill;
    }
}

// The critical chance is the critical table's multiplier times (critical value / anti-critical)
// to its exponent; the block the same with the block table, the non-block chance being 1 minus
// it. The per-level factor takes no part in the chances.
TEST_F(Effect, ChancesTakeTheirTablesMultiplierAndExponent)
{
    const struct {
        const char *skill, *basic, *flags;
        int32_t critchance, nonblock;
    } rows[] = {
        {"crit", "(,0,1,5,inf,1,1)", "", 750000, 10000},   // 3 x (5 / 1)^2
        {"nac", "(,0,1,5,inf,1,1)", "nac", 7500, 10000},   // 3 x (5 / 10)^2
        {"block", "(,0,1,0,2,1,1)", "", 0, 9375},          // 1 - 0.5 x (1 / 2)^3
        {"nbl", "(,0,1,0,2,1,1)", "nbl", 0, -30000},       // 1 - 0.5 x (4 / 2)^3
    };
    convertbasic(rows);
    gamedb.critical.value = 10;
    gamedb.block.value = 4;
    gamedb.critical.values[0] = 0.25;
    gamedb.critical.values[1] = 3;
    gamedb.critical.values[2] = 2;
    gamedb.block.values[0] = 0.25;
    gamedb.block.values[1] = 0.5;
    gamedb.block.values[2] = 3;
    for (const auto &r : rows) {
        SDMG t = hit(r.skill, 40, 8, 3);
        EXPECT_EQ(t.dmgc.get32(SDMG::CRITCHANCE), r.critchance) << r.skill;
        EXPECT_EQ(t.dmgc.get32(SDMG::NONBLOCK), r.nonblock) << r.skill;
    }
}

// Bits 8 to 10 of the effect flags ("nsnf", "nddm", "nact") go into the result's second flags;
// the other flags stay out of them.
TEST_F(Effect, ResultTakesTheThreeFlagsOfItsEffect)
{
    const struct {
        const char *skill, *flags;
        uint16_t second;
    } rows[] = {
        {"none", "", 0},          {"nsnf", "nsnf", 0x100}, {"nddm", "nddm", 0x200},
        {"nact", "nact", 0x400},  {"mixed", "ng|nmh|nddm|nc", 0x200},
        {"all", "nsnf|nddm|nact", 0x700}, {"others", "ng|ne|nac|nbl|nc|nsk|nmh", 0},
    };
    std::string skills;
    for (const auto &r : rows) {
        SPEC s;
        s.flags = r.flags;
        skills += effectgame::skillline(r.skill, spec(s));
    }
    convert(skills);
    for (const auto &r : rows)
        for (int mode : {0, 2, 3})
            EXPECT_EQ(hit(r.skill, 40, 8, mode).dmgc.getu16(SDMG::FLAGS2), r.second) << r.skill << " " << mode;
}

// The saturating change at both ends of the band: one step from the end still moves and stops
// at the end, the end itself takes no further change its way, an infinite value none at all.
TEST(EffectParts, AddClampedAtBothEnds)
{
    const struct {
        int32_t v, a;
        bool changes;
        int32_t after;
    } rows[] = {
        {99999998, 5, true, 99999999},    {99999999, 1, false, 99999999},  {99999999, -1, true, 99999998},
        {-99999998, -5, true, -99999999}, {-99999999, -1, false, -99999999}, {-99999999, 1, true, -99999998},
        {100000000, -5, false, 100000000}, {-100000000, 5, false, -100000000}, {0, 0, false, 0},
        {0, -7, true, -7},                {5, 99999999, true, 99999999},    {-5, -99999999, true, -99999999},
    };
    for (const auto &r : rows) {
        int32_t v = r.v;
        EXPECT_EQ(addclamped(&v, r.a, true), r.changes) << r.v << " " << r.a;
        EXPECT_EQ(v, r.after) << r.v << " " << r.a;
        int32_t w = r.v;
        EXPECT_EQ(addclamped(&w, r.a, false), r.changes) << r.v << " " << r.a;
        EXPECT_EQ(w, r.v) << r.v << " " << r.a;
    }
}

// The six values of an effect by index; an index outside them reads 0 and stores nothing.
TEST(EffectParts, EffectValuesByIndex)
{
    SKOUKA2 effect;
    effect.basicpoints.set(3, 77);
    for (int i = 0; i < 6; ++i)
        seteffectvalue(effect, EFFECTVALUE(i), 10 + i);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(effectvalue(effect, EFFECTVALUE(i)), 10 + i) << i;
    for (int i : {-1, 6, 7}) {
        seteffectvalue(effect, EFFECTVALUE(i), 99);
        EXPECT_EQ(effectvalue(effect, EFFECTVALUE(i)), 0) << i;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(effect.basic[i], 10 + i) << i;
    EXPECT_EQ(effect.basicpoints.get(3), 77);
}

// The prepare step of one value without an equation (the effect names no damage-equation set):
// the equation counts 0, so the value keeps what it had, within the lower bound; a rate of 0
// changes nothing at all.
TEST(EffectParts, AccumulateWithoutAnEquation)
{
    const CBCHARA user;
    const struct {
        int32_t value, rate;
        double lower;
        int32_t after;
    } rows[] = {
        {5, 3600, GAMELOW, 5}, {0, 3600, GAMELOW, 0}, {0, 1800, 0, 0},
        {-5, 3600, GAMELOW, -5}, {-5, 3600, 0, 0}, {-5, 0, 0, -5},
    };
    for (const auto &r : rows) {
        int32_t v = r.value;
        accumulateamount(v, r.rate, user, nullptr, nullptr, r.lower, 1, 0);
        EXPECT_EQ(v, r.after) << r.value << " " << r.rate << " " << r.lower;
    }
}

// Each prepared value combines through its own setting: the condition power through the attack
// setting, the hit value through the hit setting, the penetration and precision values through
// theirs. The user's element power of 2 goes into the first power of each.
TEST_F(Effect, EachPreparedValueTakesItsOwnSetting)
{
    SPEC s;
    s.elems = "(fire:100)";
    s.rates = "((hp:0),1,1,0,0,1,1)"; // condition power, hit, critical, anti-block, penetration, precision
    convert(skillline("attk", spec(s)));
    SRATEOPTS *settings[4] = {&gamedb.base.atkrates[0].opts, &gamedb.base.atkrates[1].opts,
                              &gamedb.base.penrates[0].opts, &gamedb.base.penrates[1].opts};
    const int16_t firsts[4] = {8, 24, 16, 40}; // x1 to the powers 1, 3, 2 and 5
    for (int i = 0; i < 4; ++i) {
        settings[i]->first = firsts[i];
        settings[i]->second = 0;
        settings[i]->limit = 1000;
        settings[i]->rate = 0;
    }
    CBCHARA user;
    setstat(user, atk, 40);
    user.current.elemtable2.set(fire, 1);
    SKOUKA2 e;
    fromdef(skill("attk"), e, &user);
    EXPECT_EQ(effectvalue(e, VALUECONDPOWER), 80);  // (0 + 40) x 2
    EXPECT_EQ(effectvalue(e, VALUEHIT), 16);        // (1 + 1) x 8
    EXPECT_EQ(effectvalue(e, VALUEPENETRATION), 8); // (1 + 1) x 4
    EXPECT_EQ(effectvalue(e, VALUEPRECISION), 64);  // (1 + 1) x 32
}

// A definition's skill key: when the user's stat block maps the key to a skill, the effect takes
// that skill's attack elements and its two leading fields; a key the user does not map, a
// negative key, or a key mapped to no skill record leaves the effect's own. Key 0 is a key like
// any other.
TEST_F(Effect, TheSkillKeyTakesTheMappedSkillsElements)
{
    SPEC burn;
    burn.elems = "(fire:100)";
    convert(skillline("plain", spec(SPEC())) + skillline("burn", spec(burn)));
    const int16_t burnid = (int16_t)findrecord(gamedb.skills, "burn");
    ASSERT_GE(burnid, 0);
    SSKILLINFO0 &burning = gamedb.skills.at(burnid)->skill;
    SKOUKA1::HEAD look = burning.head();
    look.visual = 11;
    look.action = 12;
    burning.sethead(look);
    const SKOUKA1::HEAD own = skill("plain").head();
    ASSERT_TRUE(own.visual != 11 && own.action != 12);
    ASSERT_EQ(skill("plain").elements.count(), 0);
    const struct {
        int16_t key, mapkey, mapskill;
        bool taken;
    } rows[] = {
        {3, 3, burnid, true}, {0, 0, burnid, true},  {3, 4, burnid, false},
        {-1, -1, burnid, false}, {3, 3, 999, false},
    };
    for (const auto &r : rows) {
        SSKILLINFO0 d = skill("plain");
        d.sk0head.set16(2, r.key);
        CBCHARA user;
        setstat(user, atk, 40);
        user.current.skillpairs.add(SSRCIND{r.mapkey, r.mapskill});
        SKOUKA2 e;
        fromdef(d, e, &user);
        EXPECT_EQ(e.elements.get(fire), r.taken ? 100 : 0) << r.key << " " << r.mapkey << " " << r.mapskill;
        EXPECT_EQ(e.head().visual, r.taken ? 11 : own.visual) << r.key << " " << r.mapkey;
        EXPECT_EQ(e.head().action, r.taken ? 12 : own.action) << r.key << " " << r.mapkey;
        EXPECT_EQ(e.head().kind, own.kind);
    }
}

// Every slot of the damage-equation set feeds its own value: the user's slots the prepared
// values, the target's slots the chances and the amount. Each slot holds another number here.
TEST_F(Effect, EachEquationSlotFeedsItsOwnValue)
{
    SPEC s;
    s.basic = "(,0,1,0,0,1,1)";
    s.rates = "((hp:1),1,1,1,1,1,1)"; // condition power, hit, critical, anti-block, penetration, precision
    convert(skillline("dist", spec(s)));
    SDMGEQSET &set = gamedb.dmgeqsets.sets[size_t(skill("dist").k0c.get16(SKOUKA0_C::KEY))];
    SDMGEQ *slots[13] = {&set.critical,        &set.anticritical,       &set.antiblock,     &set.block,
                         &set.conddefence,     &set.attack[0],          &set.attack[1],     &set.antiattack[0],
                         &set.antiattack[1],   &set.penetration[0],     &set.penetration[1], &set.antipenetration[0],
                         &set.antipenetration[1]};
    const char *values[13] = {"10", "20", "30", "40", "50", "800", "70", "80", "90", "100", "110", "1", "2"};
    for (int i = 0; i < 13; ++i) {
        *slots[i] = SDMGEQ();
        compileequation(*slots[i], values[i], "test");
    }
    CBCHARA user;
    SKOUKA2 e;
    fromdef(skill("dist"), e, &user);
    EXPECT_EQ(e.basicpoints.get(hp), 800);                  // attack (5)
    EXPECT_EQ(effectvalue(e, VALUECONDPOWER), 800);         // attack (5)
    EXPECT_EQ(effectvalue(e, VALUEHIT), 71);                // 1 + hit (6)
    EXPECT_EQ(effectvalue(e, VALUECRITICAL), 10);           // critical (0)
    EXPECT_EQ(effectvalue(e, VALUEANTIBLOCK), 30);          // anti-block (2)
    EXPECT_EQ(effectvalue(e, VALUEPENETRATION), 101);       // 1 + penetration (9)
    EXPECT_EQ(effectvalue(e, VALUEPRECISION), 111);         // 1 + precision (10)
    SDMG t;
    apply(e, t, target, 3);
    EXPECT_EQ(t.dmgc.get32(SDMG::CRITCHANCE), 5000);        // 10 against an anti-critical (1) of 20
    EXPECT_EQ(t.dmgc.get32(SDMG::NONBLOCK), -3333);         // 1 - a block (3) of 40 against 30
    EXPECT_EQ(t.dmgc.get32(SDMG::HITCHANCE), 7888);         // 71 against an anti-hit (8) of 90, toward 5000
    // Penetration 101 against 1 (11) and precision 111 against 2 (12) pass the step curves; the
    // amount is 800 against an anti-attack (7) of 80, times the hit chance.
    EXPECT_EQ(t.points.get(hp), -8);
}

// The critical and anti-block values are raised for any rate but 0: the smallest rate, 1 in 3600,
// still gives a fraction of the equation, which rounds up to 1.
TEST_F(Effect, TheSmallestRateStillRaisesAValue)
{
    SPEC s;
    s.basic = "(,0,1,0,0,1,1)";
    s.rates = "((hp:1),1,1,1,1,1,1)";
    convert(skillline("dist", spec(s)));
    SDMGEQSET &set = gamedb.dmgeqsets.sets[size_t(skill("dist").k0c.get16(SKOUKA0_C::KEY))];
    for (SDMGEQ *eq : {&set.critical, &set.antiblock}) {
        *eq = SDMGEQ();
        compileequation(*eq, "100", "test");
    }
    const struct {
        int32_t rate, raised;
    } rows[] = {{0, 0}, {1, 1}, {3600, 100}, {-1, 0}, {-3600, 0}}; // a fall stops at 0
    for (const auto &r : rows) {
        SSKILLINFO0 definition = skill("dist");
        for (EFFECTVALUE which : {VALUECRITICAL, VALUEANTIBLOCK})
            definition.sk0body.set32(size_t(4 * which), r.rate);
        CBCHARA user;
        SKOUKA2 e;
        fromdef(definition, e, &user);
        EXPECT_EQ(effectvalue(e, VALUECRITICAL), r.raised) << r.rate;
        EXPECT_EQ(effectvalue(e, VALUEANTIBLOCK), r.raised) << r.rate;
    }
}

// A damage type that names no set (a game without damage equations) reads every equation as an
// empty one, 0: the prepared values and the result are those of a set of empty equations.
TEST_F(Effect, ADamageTypeWithoutItsSetReadsEmptyEquations)
{
    SPEC s;
    s.basic = "(,0,1,0,0,1,1)";
    s.rates = "((hp:1),1,1,1,1,1,1)";
    convert(skillline("dist", spec(s)));
    const auto outcome = [&] {
        CBCHARA user;
        SKOUKA2 e;
        fromdef(skill("dist"), e, &user);
        SDMG t;
        apply(e, t, target, 3);
        return std::vector<int64_t>{int64_t(e.basicpoints.get(hp)),
                                   int64_t(effectvalue(e, VALUECONDPOWER)),
                                   int64_t(effectvalue(e, VALUEHIT)),
                                   int64_t(effectvalue(e, VALUECRITICAL)),
                                   int64_t(effectvalue(e, VALUEANTIBLOCK)),
                                   int64_t(effectvalue(e, VALUEPENETRATION)),
                                   int64_t(effectvalue(e, VALUEPRECISION)),
                                   int64_t(t.dmgc.get32(SDMG::CRITCHANCE)),
                                   int64_t(t.dmgc.get32(SDMG::NONBLOCK)),
                                   int64_t(t.dmgc.get32(SDMG::HITCHANCE)),
                                   int64_t(t.points.get(hp))};
    };
    const int16_t key = skill("dist").k0c.get16(SKOUKA0_C::KEY);
    ASSERT_GE(key, 0);
    gamedb.dmgeqsets.sets[size_t(key)] = SDMGEQSET();
    const std::vector<int64_t> empty = outcome();
    gamedb.dmgeqsets.sets.clear();
    EXPECT_EQ(outcome(), empty);
}

// The action fields read from an effect part that has none: no kind, no target scope, one
// repetition; a part that has them gives its own.
TEST(EffectParts, ActionFieldsOfAnEffectPartWithoutThem)
{
    const SKOUKA0 bare;
    EXPECT_EQ(effectkind(bare), 0);
    EXPECT_EQ(effectscope(bare), 0);
    EXPECT_EQ(effectrepeat(bare), 1);
    SKOUKA1 full;
    SKOUKA1::HEAD h = full.head();
    h.kind = 2;
    h.targets = 0x41;
    h.count = 3;
    full.sethead(h);
    EXPECT_EQ(effectkind(full), 2);
    EXPECT_EQ(effectscope(full), 0x41);
    EXPECT_EQ(effectrepeat(full), 3);
    h.count = 0;
    full.sethead(h);
    EXPECT_EQ(effectrepeat(full), 0);
}

// A hit ticks the target's own conditions (kind 1) with the flag "sk", in every mode, and sure in
// the estimate; an amount that lowers a point value whose record ticks on damage ticks them too,
// but not with "nsk", not in the estimate and not for a recovery. "sk" also marks the result as
// showing something when the effect has nothing else to show.
TEST_F(Effect, HitsAndDamageTickTheTargetsConditions)
{
    const struct {
        const char *skill, *kind, *rates, *flags;
    } skills[] = {
        {"plain", "attk", "((hp:1),0,0,0,0,0,0)", ""},
        {"tick", "attk", "((hp:1),0,0,0,0,0,0)", "sk"},
        {"calm", "attk", "((hp:1),0,0,0,0,0,0)", "nsk"},
        {"touch", "attk", "", "sk"},
        {"none", "attk", "", ""},
        {"mend", "recv", "((hp:-1),0,0,0,0,0,0)", ""},
    };
    std::string lines;
    for (const auto &s : skills) {
        SPEC spec1;
        spec1.kind = s.kind;
        spec1.rates = s.rates;
        spec1.flags = s.flags;
        lines += effectgame::skillline(s.skill, spec(spec1));
    }
    convert(lines);
    SCONDINFO &p = *gamedb.conds.at(poison);
    // Only the hit tick (kind 1) has a chance: the turn and step ticks would remove it as well.
    for (int kind : {0, 2})
        p.condc.set16(SCONDINFO::TICKCHANCE + 2 * size_t(kind), 0);
    p.condc.set16(SCONDINFO::TICKROLLS + 2, 1);
    const struct {
        const char *skill;
        int mode;
        uint8_t cdpflags;
        int16_t chance;
        int32_t defence;
        int16_t change;
        bool shows;
    } rows[] = {
        {"tick", 0, 0, 600, 8, -1, true},
        {"tick", 2, 0, 1, 8, -1, true},    // sure: a chance of 1 is certain
        {"plain", 0, 0, 600, 8, 0, true},
        {"plain", 0, 0x04, 600, 8, -1, true},
        {"plain", 0, 0x04, 600, 99999999, 0, true},  // an amount that rounds to 0 lowers nothing
        {"calm", 0, 0x04, 600, 8, 0, true},
        {"plain", 2, 0x04, 600, 8, 0, true},
        {"mend", 0, 0x04, 600, 8, 0, true},
        {"touch", 0, 0, 600, 8, -1, true},
        {"none", 0, 0, 600, 8, 0, false},
    };
    const uint8_t keep = gamedb.cdps.at(hp)->cdpc.getu8(SCDPINFO::FLAGS);
    for (const auto &r : rows) {
        gamedb.cdps.at(hp)->cdpc.set8(SCDPINFO::FLAGS, uint8_t((keep & ~0x04) | r.cdpflags));
        p.condc.set16(SCONDINFO::TICKCHANCE + 2, r.chance);
        target.conds = SCOND();
        target.conds.set(poison, 2);
        target.current.main.set(maxhp, 100);
        target.points.set(hp, 50);
        setrandseed(1);
        SDMG t = hit(r.skill, 40, r.defence, r.mode);
        EXPECT_EQ(t.conds.get(poison), r.change) << r.skill << " " << r.mode << " " << int(r.cdpflags);
        EXPECT_EQ((t.dmgc.getu16(SDMG::FLAGS) & RESULTSHOW) != 0, r.shows) << r.skill << " " << r.mode;
    }
    gamedb.cdps.at(hp)->cdpc.set8(SCDPINFO::FLAGS, keep);
}

// A part of a maximum that comes to less than 1 is raised to 1 before the real amount is drawn,
// so every draw gives 1; without a maximum part a fraction stays a fraction and is drawn as one.
TEST(EffectParts, APartOfAMaximumBelowOneIsOneInTheRealAmount)
{
    const int16_t keep = gamedb.base.mindamage;
    gamedb.base.mindamage = 0;
    const struct {
        double factor, base, maxrate, maximum;
        double drawn; // the value drawn by the rounding
    } rows[] = {
        {0.003, 0, 3600, 100, 1},   // 0.3 of a maximum part: 1
        {0.009, 0, 1800, 100, 1},   // 0.45: 1
        {0.5, 0, 3600, 1, 1},       // 0.5 of a maximum of 1: 1
        {0, 0, 3600, 100, 0},       // nothing is nothing
        {0.3, 1, 0, 0, 0.3},        // no maximum part: drawn as 0.3
        {0.3, 1, 3600, 0, 0.3},     // a maximum of 0 is no part either
        {0.5, 3, 0, 0, 1.5},        // 1.5 is drawn as it is
    };
    for (int mode : {0, 1}) {
        for (const auto &r : rows) {
            // Seeds far apart: the first draws after nearby small seeds are all small.
            for (uint32_t seed = 1; seed < 16 * 7919; seed += 7919) {
                setrandseed(seed);
                const int32_t expected = randomround(r.drawn);
                setrandseed(seed);
                EXPECT_EQ(effectamount(r.factor, r.base, r.maxrate, r.maximum, 0, mode), expected)
                    << mode << " " << r.factor << " " << r.base << " " << r.maxrate << " " << r.maximum << " " << seed;
            }
        }
    }
    gamedb.base.mindamage = keep;
}
