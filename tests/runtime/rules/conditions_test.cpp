#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/numeric.h"
#include "core/base/sstr.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/effectuse.h"
#include "runtime/rules/gamenumber.h"
#include "rulesfixture.h"

namespace {

class Conditions : public RULESGAME {};

SCOND table(std::initializer_list<SSRCSHORT> pairs)
{
    return SCOND(pairs);
}

} // namespace

TEST_F(Conditions, AddAndRemove)
{
    const int16_t INF = SSRCSHORTARRAY::INFINITE;
    const struct {
        SCOND before;
        int16_t id, amount;
        bool changes;
        SCOND after;
    } cases[] = {
        {table({{1, 5}}), 1, 3, false, table({{1, 5}})},        // levels never add up
        {table({{1, 2}}), 1, 3, true, table({{1, 3}})},
        {table({}), 4, 2, true, table({{4, 2}})},
        {table({{1, 1}}), 1, -2, true, table({})},              // freed
        {table({{1, 3}}), 1, -1, true, table({{1, 2}})},
        {table({{1, 2}}), 1, -1, true, table({{1, 1}})},        // down to level 1, still held
        {table({}), 0, 1, true, table({{0, 1}})},               // condition 0 like any other
        {table({{0, 2}}), 0, -1, true, table({{0, 1}})},
        {table({{0, 1}}), 0, -1, true, table({})},
        {table({{1, INF}}), 1, -9999, false, table({{1, INF}})}, // finite removal of infinity
        {table({{1, INF}}), 1, -INF, true, table({})},
        {table({{2, 1}}), 1, -1, false, table({{2, 1}})},       // not held
        {table({{1, 1}}), -1, 5, false, table({{1, 1}})},
        {table({{1, 1}}), 1, 0, false, table({{1, 1}})},
        // Only a change sorts the table and drops its free slots.
        {table({{5, 3}, {-1, 0}, {2, 1}}), 5, 2, false, table({{5, 3}, {-1, 0}, {2, 1}})},
        {table({{5, 3}, {-1, 0}, {2, 1}}), 7, -1, false, table({{5, 3}, {-1, 0}, {2, 1}})},
        {table({{5, 3}, {-1, 0}, {2, 1}}), 2, 4, true, table({{2, 4}, {5, 3}})},
        {table({{5, 3}, {-1, 0}, {2, 1}}), 5, -3, true, table({{2, 1}})},
    };
    for (const auto &c : cases) {
        SCOND t = c.before;
        EXPECT_EQ(addcond(t, c.id, c.amount, 0), c.changes) << c.id << " " << c.amount;
        EXPECT_EQ(t, c.before);
        EXPECT_EQ(addcond(t, c.id, c.amount, 2), c.changes);
        EXPECT_EQ(t, c.after) << c.id << " " << c.amount;
    }
}

TEST_F(Conditions, AddingCancelsListedConditions)
{
    cond(3).ida.add(1);
    cond(3).ida.add(3); // itself: never cancelled
    SCOND t = table({{1, 2}, {3, 5}});
    // Level 3 under a held 5 does not rise, but the cancel of 1 is a change.
    EXPECT_TRUE(addcond(t, 3, 3, 2));
    EXPECT_EQ(t, table({{3, 5}}));
    EXPECT_FALSE(addcond(t, 3, 3, 2));
    // addconds stops at the first change when testing, applies and sorts otherwise.
    SCOND u = table({{5, 1}});
    SSRCSHORTARRAY changes{{4, 2}, {0, 1}, {5, -1}};
    EXPECT_TRUE(testadd(u, changes));
    EXPECT_TRUE(addconds(u, changes, 0));
    EXPECT_EQ(u, table({{5, 1}}));
    EXPECT_TRUE(addconds(u, changes, 1));
    EXPECT_EQ(u, table({{0, 1}, {4, 2}}));
}

TEST_F(Conditions, EffectiveConditionsAndRequirement)
{
    CBCHARA b;
    b.conds = table({{5, 2}});
    b.current.conds = table({{5, 4}, {1, 1}});
    gamestate.globalids.add(2);
    gamedb.fixedconds.add(4);
    EXPECT_EQ(effectiveconds(b), table({{1, 1}, {2, 1}, {4, 1}, {5, 4}}));
    // Poison counts only while hp is at most a quarter of its maximum (vit).
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
    setstats(b, {0, 100});
    cond(5).condc.set16(SCONDINFO::REQCDP, 2);
    cond(5).condc.set32(SCONDINFO::REQUPPER, 900);
    cond(5).condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    b.points.set(2, 25);
    EXPECT_EQ(effectiveconds(b).get(5), 4);
    EXPECT_FALSE(teststate(b, 4));
    b.points.set(2, 26);
    EXPECT_EQ(effectiveconds(b).get(5), 0);
    EXPECT_TRUE(teststate(b, 4));
    EXPECT_EQ(b.conds.get(5), 2); // still held
    EXPECT_EQ(allconds(b).get(5), 4);
}

TEST_F(Conditions, RequirementRatesAtTheirBounds)
{
    // The value must lie within upper and lower rate of the maximum (1/3600); a rate of 0 is a bound too,
    // only a negative rate means none.
    CBCHARA b;
    b.current.conds = table({{5, 4}});
    gamedb.cdps.at(2)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
    setstats(b, {0, 100});
    cond(5).condc.set16(SCONDINFO::REQCDP, 2);
    const struct {
        int32_t upper, lower, value, level;
    } rows[] = {
        {900, -1, 24, 4}, {900, -1, 25, 4}, {900, -1, 26, 0}, {-1, 900, 24, 0}, {-1, 900, 25, 4},
        {-1, 900, 26, 4}, {0, -1, 0, 4},    {0, -1, 1, 0},    {-1, 0, 0, 4},    {-1, -1, 100, 4},
        {-1, 0, -1, 0},   {0, -1, -1, 4},   // a value below 0 lies under a lower rate of 0
    };
    for (const auto &r : rows) {
        cond(5).condc.set32(SCONDINFO::REQUPPER, r.upper);
        cond(5).condc.set32(SCONDINFO::REQLOWER, r.lower);
        b.points.set(2, r.value);
        EXPECT_EQ(effectiveconds(b).get(5), r.level) << r.upper << " " << r.lower << " " << r.value;
    }
}

TEST_F(Conditions, StateTests)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    cond(2).condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    cond(3).condc.set16(SCONDINFO::CONTROLLOSS, 300);
    // A control loss of 0 is a level of its own: only -1 leaves the battler in control.
    cond(4).condc.set16(SCONDINFO::CONTROLLOSS, 0);
    // Which of the levels 1 to 6 each holding passes.
    const struct {
        int cond;
        bool present;
        bool pass[6];
    } cases[] = {
        {-1, true, {true, true, true, true, true, true}},
        {0, true, {true, false, false, false, false, false}},
        {1, true, {true, true, false, false, false, false}},
        {2, true, {true, true, true, false, true, false}},
        {3, true, {true, true, true, true, false, false}},
        {4, true, {true, true, true, true, false, false}},
        {-1, false, {false, false, false, false, false, false}},
    };
    for (const auto &c : cases) {
        CBCHARA b;
        b.present = c.present;
        if (c.cond >= 0)
            b.conds.set(c.cond, 1);
        EXPECT_TRUE(teststate(b, 0));
        for (int level = 1; level <= 6; ++level) {
            EXPECT_EQ(teststate(b, level), c.pass[level - 1]) << c.cond << " level " << level;
            EXPECT_EQ(teststate(b, -level), !c.pass[level - 1]);
        }
    }
    EXPECT_EQ(controlloss(table({{3, 1}, {0, 1}})), 300);
    EXPECT_EQ(controlloss(table({{0, 1}})), -1);
    EXPECT_EQ(controlloss(table({{4, 1}})), 0);
    EXPECT_EQ(controlloss(table({{4, 1}, {3, 1}})), 300);
}

// A stat under conditions: a negative stat id is 0 at once and a stat beyond the main status 0;
// the stat record's bounds hold on either side.
TEST_F(Conditions, StatValueOutsideTheStatusAndAtTheBounds)
{
    CBCHARA b;
    setstats(b, {10, 20});
    const SCOND none;
    EXPECT_EQ(statvalue(b, -1), 0);
    EXPECT_EQ(statvaluewith(b, -1, none), 0);
    EXPECT_EQ(statvaluewith(b, 1, none), 20);
    EXPECT_EQ(statvaluewith(b, 3, none), 0);
    gamedb.stats.at(3)->statinfoc.setreal(SSTATINFO::LOWER, 5);
    EXPECT_EQ(statvaluewith(b, 3, none), 5);
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::UPPER, 8);
    EXPECT_EQ(statvaluewith(b, 0, none), 8);
    EXPECT_EQ(statvalue(b, 0), 8);
}

TEST_F(Conditions, Matches)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDOUT2);
    CBCHARA b;
    b.side = 1;
    b.group = 2;
    EXPECT_TRUE(matches(b, 1, 2, 0x01, 0));
    EXPECT_FALSE(matches(b, 0, 2, 0x01, 0));
    EXPECT_TRUE(matches(b, 0, 2, 0x01, 0x02));
    EXPECT_TRUE(matches(b, 0x80, 2, 0x01, 0));
    EXPECT_FALSE(matches(b, 1, 3, 0x01, 0));
    EXPECT_TRUE(matches(b, 1, 3, 0x01, 0x04));
    EXPECT_TRUE(matches(b, 1, -1, 0x01, 0));
    b.conds.set(0, 1);
    EXPECT_FALSE(matches(b, 1, 2, 0x01, 0));
    EXPECT_TRUE(matches(b, 1, 2, 0x02, 0));
    EXPECT_FALSE(matches(b, 1, 2, 0x04, 0));
    b.current.statc.set16(SJSKSTAT_C::DOWNEFC, 3);
    EXPECT_TRUE(matches(b, 1, 2, 0x04, 0));
    // Skill 0 is a down action like any other; only a negative one is none.
    b.current.statc.set16(SJSKSTAT_C::DOWNEFC, 0);
    EXPECT_TRUE(matches(b, 1, 2, 0x04, 0));
    EXPECT_FALSE(matches(b, 1, 2, 0x02, 0));
    b.current.statc.set16(SJSKSTAT_C::DOWNEFC, -1);
    EXPECT_FALSE(matches(b, 1, 2, 0x04, 0));
    EXPECT_TRUE(matches(b, 1, 2, 0x02, 0));
    // The turn-start conditions with filter 0x08; 0x01 counts the second out state.
    b.conds.clear();
    b.conds2 = table({{1, 1}});
    EXPECT_TRUE(matches(b, 1, 2, 0x01, 0x08));
    EXPECT_FALSE(matches(b, 1, 2, 0x01, 0x09));
    b.present = 0;
    EXPECT_FALSE(matches(b, 0x80, -1, 0x07, 0));
}

TEST_F(Conditions, TickWithChancesAndFollowUps)
{
    // Sleep: a turn tick at 300/600 with three rolls; stun at the hit tick.
    cond(0).condc.set16(SCONDINFO::TICKCHANCE, 300);
    cond(0).condc.set16(SCONDINFO::TICKROLLS, 3);
    cond(3).condc.set16(SCONDINFO::TICKCHANCE + 2, 1);
    SCOND own = table({{0, 5}, {3, 2}});
    setrandseed(1); // 41 % 600 = 41, 18467 % 600 = 467, 6334 % 600 = 334
    SDMG r;
    tickconds(own, r, 0, false);
    EXPECT_EQ(r.conds.get(0), -1);
    EXPECT_EQ(r.conds.get(3), 0);
    // Sure ticking makes a chance of 1 certain.
    SDMG hit;
    tickconds(own, hit, 1, true);
    EXPECT_EQ(hit.conds.get(3), -1);
    EXPECT_EQ(hit.conds.get(0), 0); // no hit chance
    // A result that already removes the condition rolls nothing.
    SDMG removing;
    removing.conds.set(0, -2);
    uint64_t before = randdrawcount();
    tickconds(table({{0, 5}}), removing, 0, false);
    EXPECT_EQ(removing.conds.get(0), -2);
    EXPECT_EQ(randdrawcount(), before);

    // Curse turns into poison on a field step: follow-up chance 600.
    cond(4).condc.set16(SCONDINFO::FOLLOWCHANCE, 600);
    cond(4).condtable = table({{5, 3}});
    cond(5).condc.set8(SCONDINFO::FLAGS2, 0x10);
    cond(5).condc.set8(SCONDINFO::POLARITY, -1);
    SDMG step;
    tickconds(table({{4, 1}}), step, 2, false);
    EXPECT_EQ(step.conds, table({{4, -10000}, {5, 3}}));
    // The flag of the announcement and no other bit: a follow-up shows nothing else.
    EXPECT_EQ(step.dmgc.getu16(SDMG::FLAGS), 0x20);
    EXPECT_EQ(step.conds2.get(5), 3);
    // The follow-up's announced additions set the flag of their polarity: good 0x10, bad 0x20,
    // neither both.
    for (const auto &[polarity, flags] : {std::pair<int8_t, uint16_t>{1, 0x10}, {-1, 0x20}, {0, 0x30}}) {
        cond(5).condc.set8(SCONDINFO::POLARITY, polarity);
        SDMG after;
        tickconds(table({{4, 1}}), after, 2, false);
        EXPECT_EQ(after.dmgc.getu16(SDMG::FLAGS), flags) << int(polarity);
    }
    cond(5).condc.set8(SCONDINFO::POLARITY, -1);
    // No follow-up when the table would not change (poison already held at 3).
    SDMG none;
    tickconds(table({{4, 1}, {5, 3}}), none, 2, false);
    EXPECT_EQ(none.conds.get(4), 0);
}

// After a follow-up the result's change table is sorted only when the follow-up changed it: one
// that the result already holds at a higher level leaves the pairs in the order they came.
TEST_F(Conditions, AFollowUpSortsTheChangesOnlyWhenItChangesThem)
{
    cond(1).condc.set16(SCONDINFO::FOLLOWCHANCE, 600);
    cond(1).condtable = table({{3, 1}});
    const struct {
        SSRCSHORT held;
        std::vector<SSRCSHORT> after;
    } rows[] = {
        {{3, 2}, {{3, 2}, {1, -10000}}},
        {{5, 1}, {{1, -10000}, {3, 1}, {5, 1}}},
    };
    for (const auto &r : rows) {
        SDMG step;
        step.conds.set(r.held.key, r.held.value);
        tickconds(table({{1, 1}}), step, 2, false);
        EXPECT_EQ(step.conds.slots(), r.after) << r.held.key;
    }
}

TEST_F(Conditions, EachTickKindReadsItsOwnChanceAndAHitFollowsNothing)
{
    // Kind 0 a battle turn, 1 a hit, 2 a field step: each rolls its own chance slot.
    for (int slot = 0; slot < 3; ++slot) {
        for (int i = 0; i < 3; ++i)
            cond(0).condc.set16(SCONDINFO::TICKCHANCE + 2 * i, i == slot ? 600 : 0);
        for (int kind = 0; kind < 3; ++kind) {
            SDMG r;
            tickconds(table({{0, 1}}), r, kind, false);
            EXPECT_EQ(r.conds.get(0), kind == slot ? -1 : 0) << "slot " << slot << " kind " << kind;
        }
    }
    // A follow-up comes at a battle turn and at a field step, never at a hit.
    cond(4).condc.set16(SCONDINFO::FOLLOWCHANCE, 600);
    cond(4).condtable = table({{5, 3}});
    const struct {
        int kind;
        bool follows;
    } follow[] = {{0, true}, {1, false}, {2, true}};
    for (const auto &f : follow) {
        SDMG r;
        tickconds(table({{4, 1}}), r, f.kind, false);
        EXPECT_EQ(r.conds.get(4), f.follows ? -10000 : 0) << f.kind;
        EXPECT_EQ(r.conds.get(5), f.follows ? 3 : 0) << f.kind;
    }
    // Only those three kinds tick: any other kind neither rolls nor follows up.
    cond(4).condc.set16(SCONDINFO::TICKCHANCE, 600);
    cond(4).condc.set16(SCONDINFO::TICKROLLS, 1);
    for (int kind : {-1, 3}) {
        SDMG r;
        tickconds(table({{4, 1}}), r, kind, true);
        EXPECT_EQ(r.conds.count(), 0) << kind;
    }
    cond(4).condc.set16(SCONDINFO::TICKCHANCE, 0);
    cond(4).condc.set16(SCONDINFO::TICKROLLS, 0);
    // The chance in 1/600: 0 and below never, 600 and above always; the first draw of seed 1
    // is 41, which a chance of 41 misses and 42 takes.
    const struct {
        int32_t chance;
        int hits;
    } rolls[] = {{-1, 0}, {0, 0}, {600, 600}, {601, 600}};
    setrandseed(7);
    for (const auto &c : rolls) {
        int hits = 0;
        for (int i = 0; i < 600; ++i)
            hits += roll600(c.chance);
        EXPECT_EQ(hits, c.hits) << c.chance;
    }
    const struct {
        int32_t chance;
        bool hit;
    } first[] = {{40, false}, {41, false}, {42, true}};
    for (const auto &c : first) {
        setrandseed(1);
        EXPECT_EQ(roll600(c.chance), c.hit) << c.chance;
    }
}

TEST_F(Conditions, RewardFactorsInTheirOrder)
{
    // The three factors in 1/60 follow one another: experience, money, item drops.
    double (*const factor[3])(const SCOND &) = {expfactor, moneyfactor, dropfactor};
    for (int slot = 0; slot < 3; ++slot) {
        for (int i = 0; i < 3; ++i)
            cond(1).condc.set16(SCONDINFO::EXPFACTOR + 2 * i, i == slot ? 120 : 60);
        cond(2).condc.set16(SCONDINFO::EXPFACTOR + 2 * slot, 15);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(factor[k](table({{1, 1}})), k == slot ? 2.0 : 1.0) << slot << " " << k;
            EXPECT_EQ(factor[k](table({{1, 1}, {2, 1}})), k == slot ? 0.5 : 1.0) << slot << " " << k;
            EXPECT_EQ(factor[k](table({})), 1.0);
            // Condition 0 counts like the others.
            cond(0).condc.set16(SCONDINFO::EXPFACTOR + 2 * slot, 30);
            EXPECT_EQ(factor[k](table({{0, 1}, {2, 1}})), k == slot ? 0.125 : 1.0) << slot << " " << k;
            cond(0).condc.set16(SCONDINFO::EXPFACTOR + 2 * slot, 60);
        }
        cond(2).condc.set16(SCONDINFO::EXPFACTOR + 2 * slot, 60);
    }
}

TEST_F(Conditions, ActionsRefusedByTheBattlersStateAndItsPoints)
{
    // Text 33: absent, knocked out, or losing its turn without "nmh"; 34: a point value below
    // the cost plus its lower bound. With a text every refusal is collected.
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(1).condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    SKOUKA2 effect;
    SEQENTRY cost;
    cost.kind = 0;
    static_cast<SEQUATION &>(cost.equation) = compile("4");
    effect.costs.entries.push_back(cost);
    const struct {
        bool present;
        int16_t cond;
        bool whileskip;
        int32_t mp, lower;
        std::vector<int16_t> texts;
    } cases[] = {
        {true, -1, false, 4, 0, {}},
        {false, -1, false, 4, 0, {33}},
        {true, 0, false, 4, 0, {33}},
        {true, 0, true, 4, 0, {33}},
        {true, 1, false, 4, 0, {33}},
        {true, 1, true, 4, 0, {}},
        {true, -1, false, 3, 0, {34}},
        {true, -1, false, 6, 2, {}},
        {true, -1, false, 5, 2, {34}},
        {true, -1, false, 1, -3, {}},
        {false, -1, false, 3, 0, {33, 34}},
    };
    for (const auto &c : cases) {
        CBCHARA b;
        b.present = c.present;
        if (c.cond >= 0)
            b.conds.set(c.cond, 1);
        b.points.set(0, c.mp);
        gamedb.cdps.at(0)->cdpc.set32(SCDPINFO::LOWER, c.lower);
        effect.k0c.set16(SKOUKA0_C::FLAGS, c.whileskip ? 0x080 : 0);
        std::vector<SREFUSAL> refusals;
        EXPECT_EQ(actionrefusals(b, effect, &refusals), c.texts.empty()) << c.cond << " " << c.mp;
        std::vector<int16_t> texts;
        for (const SREFUSAL &r : refusals)
            texts.push_back(r.text);
        EXPECT_EQ(texts, c.texts) << c.present << " " << c.cond << " " << c.whileskip << " " << c.mp;
        EXPECT_EQ(actionrefusals(b, effect, nullptr), c.texts.empty());
    }
}

TEST_F(Conditions, FactorsAndModifiers)
{
    cond(1).condc.set16(SCONDINFO::EXPFACTOR, 120);
    cond(2).condc.set16(SCONDINFO::EXPFACTOR, 30);
    cond(2).condc.set16(SCONDINFO::ENCOUNTER, 1800);
    cond(1).condc.set16(SCONDINFO::ENCOUNTER, 7200);
    SCOND t = table({{1, 1}, {2, 1}});
    EXPECT_EQ(expfactor(t), 1.0);
    EXPECT_EQ(expfactor(table({{1, 1}})), 2.0);
    EXPECT_EQ(expfactor(table({})), 1.0);
    EXPECT_EQ(rateproduct(t, true, true), 1.0);
    EXPECT_EQ(rateproduct(t, true, false), 2.0);
    EXPECT_EQ(rateproduct(t, false, true), 0.5);
    // One step of rate either side of 3600: an increase or a decrease all the same.
    const struct {
        int16_t rate;
        bool increase, decrease;
        double product;
    } bounds[] = {
        {3601, true, false, 3601 / 3600.0}, {3601, false, true, 1.0},
        {3599, false, true, 3599 / 3600.0}, {3599, true, false, 1.0},
        {3600, true, true, 1.0},
    };
    for (const auto &b : bounds) {
        cond(1).condc.set16(SCONDINFO::ENCOUNTER, b.rate);
        EXPECT_EQ(rateproduct(table({{1, 1}}), b.increase, b.decrease), b.product)
            << b.rate << " " << b.increase << b.decrease;
    }
    cond(1).condc.set16(SCONDINFO::ENCOUNTER, 7200);
    gamedb.base.resistlimit = 10;
    cond(1).t2 = SSRCSHORTARRAY{{0, 8}};
    cond(2).t2 = SSRCSHORTARRAY{{0, 8}, {3, -1}};
    EXPECT_EQ(elemresistmods(t), (SSRCSHORTARRAY{{0, 10}, {3, -1}}));
    cond(5).pairs.add(SSRCIND{1, 2});
    EXPECT_EQ(convertcond(table({{5, 1}}), 1), 2);
    EXPECT_EQ(convertcond(table({{5, 1}}), 3), 3);
}

TEST_F(Conditions, PicturesAndTexts)
{
    SSRCINDARRAY pictures;
    pictures.add(SSRCIND{0, 100});
    pictures.add(SSRCIND{7, 107});
    gamedb.actions.atgrow(8)->ids.add(7); // kind 8 falls back to 7
    cond(0).condc.set16(SCONDINFO::PICTURES + 4, 8);
    cond(0).condc.set8(SCONDINFO::PICTURES + 6, 0); // priority 0: ignored
    EXPECT_EQ(picturekind(table({{0, 1}}), pictures, 21), 100);
    cond(0).condc.set8(SCONDINFO::PICTURES + 6, 2);
    EXPECT_EQ(picturekind(table({{0, 1}}), pictures, 21), 107);
    EXPECT_EQ(picturekind(table({{0, 1}}), pictures, 20), 100);
    EXPECT_EQ(findpicture(pictures, 9, false), -2);
    EXPECT_EQ(findpicture(pictures, 9, true), 100);
    // Picture data types, their categories and their data-file sections.
    const struct {
        int type, category, section;
    } kinds[] = {{23, 0, 17}, {24, 1, 18}, {25, 2, 19}, {20, 3, 14},
                 {21, 4, 15}, {22, 5, 16}, {19, 6, 13}, {18, 7, 12}};
    for (const auto &k : kinds) {
        EXPECT_EQ(typetocategory(k.type), k.category) << k.type;
        EXPECT_EQ(categorytotype(k.category), k.type) << k.category;
        EXPECT_EQ(categorysection(k.category), k.section) << k.category;
    }
    for (int other : {17, 26, -1, 0})
        EXPECT_EQ(typetocategory(other), -1) << other;
    for (int other : {-1, 8, 9}) {
        EXPECT_EQ(categorytotype(other), 0) << other;
        EXPECT_EQ(categorysection(other), 0) << other;
    }

    SSTR t;
    condlisttext(t, 10000);
    EXPECT_STREQ(t.c_str(), " ∞");
    condlisttext(t, -10000);
    EXPECT_STREQ(t.c_str(), " -∞");
    condlisttext(t, 3);
    EXPECT_STREQ(t.c_str(), " 3");
}

TEST_F(Conditions, PictureKindsByDataTypeAndPriority)
{
    // Each condition names a kind and a priority for data type 20, for 21 and for any other.
    auto setkind = [](int c, int slot, int16_t kind, int8_t priority) {
        cond(c).condc.set16(SCONDINFO::PICTURES + size_t(4 * slot), kind);
        cond(c).condc.set8(SCONDINFO::PICTURES + size_t(4 * slot + 2), priority);
    };
    setkind(0, 0, 7, 1);
    setkind(0, 1, 8, 1);
    setkind(0, 2, 9, 1);
    setkind(1, 0, 6, 1);  // ties with condition 0: the first wins
    setkind(1, 1, 5, 2);  // outranks condition 0
    setkind(2, 2, 5, -1); // a negative priority does not count
    SSRCINDARRAY pictures;
    for (int16_t k : {0, 5, 6, 7, 8, 9})
        pictures.add(SSRCIND{k, int16_t(100 + k)});
    const struct {
        SCOND held;
        int type;
        int16_t picture;
    } cases[] = {
        {table({{0, 1}}), 20, 107},
        {table({{0, 1}}), 21, 108},
        {table({{0, 1}}), 18, 109},
        {table({{0, 1}}), 22, 109},
        {table({{0, 1}}), 25, 109},
        {table({{0, 1}, {1, 1}}), 21, 105},
        {table({{0, 1}, {1, 1}}), 20, 107},
        {table({{1, 1}}), 20, 106},
        {table({{2, 1}}), 18, 100},
        {table({}), 21, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(picturekind(c.held, pictures, c.type), c.picture) << c.type;
}

TEST_F(Conditions, CollectAnnounced)
{
    cond(1).condc.set8(SCONDINFO::POLARITY, 1);
    cond(2).condc.set8(SCONDINFO::POLARITY, -1);
    SCOND out;
    // Additions record by polarity; removals of held conditions with the other sign.
    EXPECT_TRUE(collectannounced(table({}), SSRCSHORTARRAY{{1, 2}, {2, 1}}, 2, false, out));
    EXPECT_EQ(out, table({{1, 2}}));
    SCOND out2;
    EXPECT_TRUE(collectannounced(table({{2, 3}}), SSRCSHORTARRAY{{2, -5}}, 2, false, out2));
    EXPECT_FALSE(collectannounced(table({{2, 3}}), SSRCSHORTARRAY{{2, -1}}, 3, false, out2));
    EXPECT_FALSE(collectannounced(table({{2, 10000}}), SSRCSHORTARRAY{{2, -5}}, 2, false, out2));
    EXPECT_FALSE(collectannounced(table({}), SSRCSHORTARRAY{{1, 2}}, 2, true, out2));
    EXPECT_TRUE(wouldaffect(table({}), SSRCSHORTARRAY{{2, 1}}, -2, false));
    // A condition of no polarity counts for either sign; a partial removal only up to |p| = 2.
    for (int p : {2, -2, 3, -3})
        EXPECT_TRUE(wouldaffect(table({}), SSRCSHORTARRAY{{3, 1}}, p, false)) << p;
    EXPECT_TRUE(wouldaffect(table({{3, 2}}), SSRCSHORTARRAY{{3, -1}}, -2, false));
    EXPECT_FALSE(wouldaffect(table({{3, 2}}), SSRCSHORTARRAY{{3, -1}}, 3, false));
    EXPECT_TRUE(wouldaffect(table({{3, 2}}), SSRCSHORTARRAY{{3, -2}}, 3, false));
}

// The enemies' choice asks with polarity 0 (any change) and 1 (a change for the better): a
// removal is one only of a condition whose polarity times the asked one is not positive.
TEST_F(Conditions, WouldAffectForPolaritiesZeroAndOne)
{
    const int16_t INF = SSRCSHORTARRAY::INFINITE;
    const struct {
        int16_t held, change;
        int8_t quality;
        int polarity;
        bool affects;
    } rows[] = {
        {0, 1, 1, 1, true},     {0, 1, -1, 1, false},    {0, 1, 0, 1, true},     {2, -1, 1, 1, false},
        {2, -1, 2, 1, false},   {2, -1, -1, 1, true},    {2, -1, 0, 1, true},    {2, -2, 1, 1, false},
        {INF, -5, -1, 1, false}, {INF, -INF, -1, 1, true}, {2, 3, -1, 1, false},  {0, -1, -1, 1, false},
        {0, 1, -1, 0, true},    {0, 1, 1, 0, true},      {2, -1, 1, 0, true},    {2, -1, -1, 0, true},
        {0, -1, 1, 0, false},   {INF, -5, 1, 0, false},
    };
    for (const auto &r : rows) {
        cond(1).condc.set8(SCONDINFO::POLARITY, uint8_t(r.quality));
        SCOND held = r.held ? table({{1, r.held}}) : table({});
        EXPECT_EQ(wouldaffect(held, SSRCSHORTARRAY{{1, r.change}}, r.polarity, false), r.affects)
            << r.held << " " << r.change << " q " << int(r.quality) << " p " << r.polarity;
    }
}

TEST_F(Conditions, AnnouncedChangesNotCoveredByTheResultFlags)
{
    // Mute is a good and blind a bad announced condition; either is added by the result.
    cond(1).condc.set8(SCONDINFO::POLARITY, 1);
    cond(2).condc.set8(SCONDINFO::POLARITY, -1);
    for (int id : {1, 2})
        cond(id).condc.set8(SCONDINFO::FLAGS2, 0x10);
    const struct {
        int16_t added;
        uint16_t flags;
        bool uncovered;
    } cases[] = {
        {1, 0x0000, true}, {1, 0x0010, false}, {1, 0x0040, false}, {1, 0x0020, true},
        {2, 0x0000, true}, {2, 0x0020, false}, {2, 0x0040, false}, {2, 0x0010, true},
        // The other result flags leave the change uncovered.
        {1, 0x0001, true}, {2, 0x0001, true}, {1, 0x0020 | 0x0001, true}, {2, 0x0010 | 0x0001, true},
    };
    for (const auto &c : cases) {
        CBCHARA b;
        SDMG r;
        r.conds.set(c.added, 1);
        r.dmgc.set16(SDMG::FLAGS, c.flags);
        announceresult(b, r);
        EXPECT_EQ(r.dmgc.getu16(SDMG::FLAGS), c.flags | (c.uncovered ? 0x0080 : 0))
            << c.added << " " << std::hex << c.flags;
        EXPECT_EQ(r.conds2.get(c.added), 1);
    }
    // Removals of a held level 3: only one that removes it all is announced.
    const struct {
        int16_t id, change;
        bool announced;
    } removals[] = {{1, -1, false}, {1, -2, false}, {1, -3, true}, {2, -1, false}, {2, -3, true}};
    for (const auto &c : removals) {
        CBCHARA b;
        b.conds.set(c.id, 3);
        SDMG r;
        r.conds.set(c.id, c.change);
        announceresult(b, r);
        EXPECT_EQ(r.dmgc.getu16(SDMG::FLAGS), c.announced ? 0x0080 : 0) << c.id << " " << c.change;
        EXPECT_EQ(r.conds2.get(c.id), c.announced ? c.change : 0) << c.id << " " << c.change;
    }
}

// Only a condition with the announce bit 0x10 is announced, a good one as much as a bad one and
// an addition as much as a removal: without the bit a result records nothing and keeps its flags.
TEST_F(Conditions, OnlyConditionsWithTheAnnounceBitAreAnnounced)
{
    cond(1).condc.set8(SCONDINFO::POLARITY, 1);
    cond(2).condc.set8(SCONDINFO::POLARITY, -1);
    cond(3).condc.set8(SCONDINFO::POLARITY, 0);
    const struct {
        int16_t id;
        uint8_t flags2;
        int16_t held, change;
        bool announced;
    } rows[] = {
        {1, 0x10, 0, 1, true},  {1, 0x00, 0, 1, false},  {1, 0xEF, 0, 1, false},
        {2, 0x10, 0, 1, true},  {2, 0x00, 0, 1, false},  {2, 0xEF, 0, 1, false},
        {3, 0x10, 0, 1, true},  {3, 0x00, 0, 1, false},
        {1, 0x10, 2, -2, true}, {1, 0x00, 2, -2, false}, {2, 0x10, 2, -2, true}, {2, 0x00, 2, -2, false},
    };
    for (const auto &r : rows) {
        cond(r.id).condc.set8(SCONDINFO::FLAGS2, int8_t(r.flags2));
        CBCHARA b;
        if (r.held)
            b.conds.set(r.id, r.held);
        SDMG result;
        result.conds.set(r.id, r.change);
        announceresult(b, result);
        EXPECT_EQ(result.dmgc.getu16(SDMG::FLAGS), r.announced ? 0x0080 : 0)
            << r.id << " " << int(r.flags2) << " " << r.change;
        EXPECT_EQ(result.conds2.get(r.id), r.announced ? r.change : 0) << r.id << " " << int(r.flags2) << " " << r.change;
    }
}

TEST_F(Conditions, PassiveEntries)
{
    // Mute: a fire-only entry (element 1) adding a scope bit, two repeats and a user drain;
    // blind: an entry without elements adding a target drain.
    cond(1).passives.resize(1);
    SPASSIVE &fire = cond(1).passives.entries[0];
    fire.elements.set(1, 1);
    fire.passc.set8(SPASSIVE::SCOPE, 0x40);
    fire.passc.set8(SPASSIVE::REPEAT, 2);
    fire.passc.set16(SPASSIVE::TRIGGER, 0x04);
    fire.recoil1.add(SRECOIL{2, 0, 1800});
    cond(2).passives.resize(1);
    cond(2).passives.entries[0].recoil2.add(SRECOIL{1, 2, 900});
    cond(2).passives.entries[0].passc.set8(SPASSIVE::REPEAT, -3);
    SCOND t = table({{1, 1}, {2, 1}});
    const SSRCSHORTARRAY firehit{{1, 5}}, icehit{{0, 5}};
    EXPECT_TRUE(passiveelementtest(fire, firehit));
    EXPECT_FALSE(passiveelementtest(fire, icehit));
    // Any weight but 0 makes the attack of that element: 1 does, 0 does not.
    EXPECT_TRUE(passiveelementtest(fire, SSRCSHORTARRAY{{1, 1}}));
    EXPECT_FALSE(passiveelementtest(fire, SSRCSHORTARRAY{{1, 0}}));
    EXPECT_EQ(scopebits(t, firehit), 0x40);
    EXPECT_EQ(scopebits(t, icehit), 0);
    EXPECT_EQ(repeatbonus(t, firehit), 2);
    EXPECT_EQ(repeatbonus(t, icehit), 0);
    SFLATARRAY<SRECOIL> drains;
    adddrains(t, firehit, drains);
    adddrains(t, icehit, drains);
    ASSERT_EQ(drains.count(), 1);
    EXPECT_EQ(drains[0].value, 1800);
    addtargetdrains(t, icehit, drains);
    EXPECT_EQ(drains.count(), 2);
    EXPECT_EQ(triggerflags(t), 0x04);
}

TEST_F(Conditions, DecayElementsAndCostLimits)
{
    cond(0).condc.set16(SCONDINFO::DECAY, 2);
    cond(1).idb.add(3);
    cond(2).condc.set16(SCONDINFO::COSTCDP, 0);
    cond(2).condc.set32(SCONDINFO::COSTLIMIT, 10);
    SCOND t = table({{0, 5}, {1, 2}, {2, 1}});
    SSRCSHORTARRAY changes;
    decayconds(t, changes);
    EXPECT_EQ(changes, (SSRCSHORTARRAY{{0, -2}}));
    SDMG r;
    removebyelements(t, r, SSRCSHORTARRAY{{3, 1}});
    EXPECT_EQ(r.conds.get(1), -1);
    r.conds.set(1, -5);
    removebyelements(t, r, SSRCSHORTARRAY{{3, 1}});
    EXPECT_EQ(r.conds.get(1), -5);
    // Element 0 removes like any other element; a weight of 0 is no element of the action.
    cond(3).idb.add(0);
    SDMG byzero;
    removebyelements(table({{3, 2}}), byzero, SSRCSHORTARRAY{{0, 1}});
    EXPECT_EQ(byzero.conds.get(3), -1);
    SDMG weightless;
    removebyelements(table({{3, 2}}), weightless, SSRCSHORTARRAY{{0, 0}});
    EXPECT_EQ(weightless.conds.get(3), 0);
    EXPECT_FALSE(costlimited(t, SLONGVECTOR{10}));
    EXPECT_TRUE(costlimited(t, SLONGVECTOR{11}));
    EXPECT_FALSE(costlimited(table({{0, 1}}), SLONGVECTOR{11}));
}

TEST_F(Conditions, TurnPassivesQueueTheirSkills)
{
    struct QUEUE : TESTBATTLERS {
        std::vector<int16_t> queued;
        void queueaction(CBCHARA &user, int16_t skill, CBCHARA &target) override
        {
            EXPECT_EQ(&user, &target);
            queued.push_back(skill);
        }
    } battle;
    cond(1).passives.resize(2);
    cond(1).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, 0x02);
    cond(1).passives.entries[0].passc.set16(SPASSIVE::SKILL, 6);
    cond(1).passives.entries[0].passc.set16(SPASSIVE::CHANCE, 600);
    cond(1).passives.entries[1].passc.set16(SPASSIVE::TRIGGER, 0x04); // a counter: not each turn
    cond(1).passives.entries[1].passc.set16(SPASSIVE::SKILL, 7);
    cond(1).passives.entries[1].passc.set16(SPASSIVE::CHANCE, 600);
    CBCHARA b;
    b.conds.set(1, 1);
    turnpassives(b); // outside a battle: nothing
    b.battle = &battle;
    battle.list = {&b};
    turnpassives(b);
    EXPECT_EQ(battle.queued, (std::vector<int16_t>{6}));
    cond(1).passives.entries[0].passc.set16(SPASSIVE::CHANCE, 0);
    uint64_t before = randdrawcount();
    turnpassives(b);
    EXPECT_EQ(battle.queued.size(), 1u);
    EXPECT_EQ(randdrawcount() - before, 1u); // a chance of 0 still rolls
}

TEST_F(Conditions, OnlyTheEachTurnTriggerQueuesAtTurnStart)
{
    struct QUEUE : TESTBATTLERS {
        std::vector<int16_t> queued;
        void queueaction(CBCHARA &, int16_t skill, CBCHARA &) override { queued.push_back(skill); }
    } battle;
    // Trigger words: sea 0x01, dok 0x02, ctr 0x04, rct 0x08, flw 0x10, rfl 0x20, ref 0x40, rfc 0x80.
    const struct {
        int16_t trigger;
        bool queues;
    } rows[] = {{0x01, false}, {0x02, true},  {0x04, false}, {0x08, false},
                {0x10, false}, {0x20, false}, {0x40, false}, {0x80, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.trigger);
        cond(1).passives.resize(1);
        cond(1).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, row.trigger);
        cond(1).passives.entries[0].passc.set16(SPASSIVE::SKILL, 9);
        cond(1).passives.entries[0].passc.set16(SPASSIVE::CHANCE, 600);
        CBCHARA b;
        b.conds.set(1, 1);
        b.battle = &battle;
        battle.list = {&b};
        battle.queued.clear();
        turnpassives(b);
        EXPECT_EQ(battle.queued, row.queues ? std::vector<int16_t>{9} : std::vector<int16_t>{});
    }
}

TEST_F(Conditions, CountersFollowUpsAndRepeats)
{
    struct QUEUE : TESTBATTLERS {
        std::vector<std::string> log;
        void queueaction(CBCHARA &user, int16_t skill, CBCHARA &target) override
        {
            log.push_back(std::string(user.side ? "caster" : "target") + " uses " + std::to_string(skill) + " on " +
                          (target.side ? "caster" : "target"));
        }
        void queuerepeat(CBCHARA &caster, CBCHARA &target) override
        {
            EXPECT_EQ(caster.side, 1);
            EXPECT_EQ(target.side, 0);
            log.push_back("repeat");
        }
    } battle;
    CBCHARA target, caster;
    caster.side = 1;
    target.battle = caster.battle = &battle;
    // Mute holds a fire counter and a fire repeat; blind a fire follow-up for the caster's side.
    cond(1).passives.resize(3);
    auto entry = [](SPASSIVE &e, int16_t trigger, int16_t skill) {
        e.elements.set(1, 1);
        e.passc.set16(SPASSIVE::TRIGGER, trigger);
        e.passc.set16(SPASSIVE::SKILL, skill);
        e.passc.set16(SPASSIVE::CHANCE, 600);
    };
    entry(cond(1).passives.entries[0], 0x04, 3);
    entry(cond(1).passives.entries[1], 0x40, -1);
    entry(cond(1).passives.entries[2], 0x10, 4);
    cond(1).passives.entries[2].elements.clear(); // no element table: never triggers
    SCOND held = table({{1, 1}});
    const SSRCSHORTARRAY fire{{1, 2}}, ice{{0, 2}};
    EXPECT_EQ(queuecounters(held, target, caster, ice, 0), 0);
    EXPECT_TRUE(battle.log.empty());
    EXPECT_EQ(queuecounters(held, target, caster, fire, 0), 0x01);
    EXPECT_EQ(battle.log, (std::vector<std::string>{"target uses 3 on caster", "repeat"}));
    // A target already marked as countering counters no more.
    target.result.dmgc.set8(SDMG::COUNTERMARKS, 0x01);
    battle.log.clear();
    EXPECT_EQ(queuecounters(held, target, caster, fire, 0), 0);
    EXPECT_EQ(battle.log, (std::vector<std::string>{"repeat"}));
    // The caster's side reads its own bits: a follow-up (0x10) with an element table.
    cond(1).passives.entries[2].elements.set(1, 1);
    battle.log.clear();
    EXPECT_EQ(queuecounters(held, target, caster, fire, 1), 0x02);
    EXPECT_EQ(battle.log, (std::vector<std::string>{"caster uses 4 on target"}));
    // The battle is the target's, else the caster's; outside a battle nothing is queued and no
    // mark comes back.
    target.result.dmgc.set8(SDMG::COUNTERMARKS, 0);
    target.battle = nullptr;
    battle.log.clear();
    EXPECT_EQ(queuecounters(held, target, caster, fire, 0), 0x01);
    EXPECT_EQ(battle.log, (std::vector<std::string>{"target uses 3 on caster", "repeat"}));
    caster.battle = nullptr;
    battle.log.clear();
    for (int side : {0, 1})
        EXPECT_EQ(queuecounters(held, target, caster, fire, side), 0) << side;
    EXPECT_TRUE(battle.log.empty());
}

TEST_F(Conditions, EachTriggerWordAnswersOnItsOwnSide)
{
    struct QUEUE : TESTBATTLERS {
        std::vector<std::string> log;
        void queueaction(CBCHARA &user, int16_t skill, CBCHARA &target) override
        {
            log.push_back(std::string(user.side ? "caster" : "target") + " uses " + std::to_string(skill) + " on " +
                          (target.side ? "caster" : "target"));
        }
        void queuerepeat(CBCHARA &caster, CBCHARA &target) override
        {
            log.push_back(caster.side == 1 && target.side == 0 ? "repeat" : "repeat turned round");
        }
    } battle;
    CBCHARA target, caster;
    caster.side = 1;
    target.battle = caster.battle = &battle;
    // Side 0 reads the hit battler's conditions: "ref" 0x40, "ctr" 0x04, "rfl" 0x20; side 1 the
    // caster's: "rfc" 0x80, "rct" 0x08, "flw" 0x10. "sea" and "dok" answer no hit.
    const std::string counter = "target uses 5 on caster", follow = "caster uses 5 on target";
    const struct {
        int16_t trigger;
        int side;
        const char *log;
        uint8_t marks;
    } cases[] = {
        {0x01, 0, "", 0}, {0x01, 1, "", 0},
        {0x02, 0, "", 0}, {0x02, 1, "", 0},
        {0x04, 0, "counter", 0x01}, {0x04, 1, "", 0},
        {0x08, 0, "", 0}, {0x08, 1, "counter", 0x01},
        {0x10, 0, "", 0}, {0x10, 1, "follow", 0x02},
        {0x20, 0, "follow", 0x02}, {0x20, 1, "", 0},
        {0x40, 0, "repeat", 0}, {0x40, 1, "", 0},
        {0x80, 0, "", 0}, {0x80, 1, "repeat", 0},
    };
    const SSRCSHORTARRAY fire{{1, 2}};
    for (const auto &c : cases) {
        cond(1).passives.resize(0);
        cond(1).passives.resize(1);
        SPASSIVE &e = cond(1).passives.entries[0];
        e.elements.set(1, 1);
        e.passc.set16(SPASSIVE::TRIGGER, c.trigger);
        e.passc.set16(SPASSIVE::SKILL, 5);
        e.passc.set16(SPASSIVE::CHANCE, 600);
        battle.log.clear();
        target.result.dmgc.set8(SDMG::COUNTERMARKS, 0);
        EXPECT_EQ(queuecounters(table({{1, 1}}), target, caster, fire, c.side), c.marks)
            << c.trigger << " side " << c.side;
        std::vector<std::string> expected;
        std::string name = c.log;
        if (name == "counter")
            expected.push_back(counter);
        else if (name == "follow")
            expected.push_back(follow);
        else if (!name.empty())
            expected.push_back(name);
        EXPECT_EQ(battle.log, expected) << c.trigger << " side " << c.side;
    }
}

TEST_F(Conditions, SkillZeroAndElementZeroTriggerLikeTheOthers)
{
    struct QUEUE : TESTBATTLERS {
        std::vector<std::string> log;
        void queueaction(CBCHARA &user, int16_t skill, CBCHARA &target) override
        {
            log.push_back(std::string(user.side ? "caster" : "target") + " uses " + std::to_string(skill) + " on " +
                          (target.side ? "caster" : "target"));
        }
    } battle;
    CBCHARA target, caster;
    caster.side = 1;
    target.battle = caster.battle = &battle;
    // A counter and a follow-up of skill 0, both tested against element 0.
    cond(1).passives.resize(2);
    for (int i = 0; i < 2; ++i) {
        SPASSIVE &e = cond(1).passives.entries[size_t(i)];
        e.elements.set(0, 1);
        e.passc.set16(SPASSIVE::TRIGGER, i == 0 ? 0x04 : 0x20);
        e.passc.set16(SPASSIVE::SKILL, 0);
        e.passc.set16(SPASSIVE::CHANCE, 600);
    }
    EXPECT_EQ(queuecounters(table({{1, 1}}), target, caster, SSRCSHORTARRAY{{0, 2}}, 0), 0x03);
    EXPECT_EQ(battle.log, (std::vector<std::string>{"target uses 0 on caster", "caster uses 0 on target"}));
    // A turn passive of skill 0 queues it too.
    struct TURNS : TESTBATTLERS {
        std::vector<int16_t> queued;
        void queueaction(CBCHARA &, int16_t skill, CBCHARA &) override { queued.push_back(skill); }
    } turns;
    cond(2).passives.resize(1);
    cond(2).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, 0x02);
    cond(2).passives.entries[0].passc.set16(SPASSIVE::SKILL, 0);
    cond(2).passives.entries[0].passc.set16(SPASSIVE::CHANCE, 600);
    CBCHARA b;
    b.conds.set(2, 1);
    b.battle = &turns;
    turns.list = {&b};
    turnpassives(b);
    EXPECT_EQ(turns.queued, (std::vector<int16_t>{0}));
}

TEST_F(Conditions, ConvertedChangesFollowTheHoldersConversions)
{
    // Stun turns incoming sleep into mute; sleep (condition 0) turns incoming poison into curse.
    cond(3).pairs.add(SSRCIND{0, 1});
    cond(0).pairs.add(SSRCIND{5, 4});
    CBCHARA b;
    b.conds.set(3, 1);
    SCOND out = convertedconds(b, SSRCSHORTARRAY{{0, 2}, {2, -1}, {5, 1}});
    EXPECT_EQ(out.get(1), 2);
    EXPECT_EQ(out.get(0), 0);
    EXPECT_EQ(out.get(2), -1);
    EXPECT_EQ(out.get(5), 1);
    // A removal is not converted.
    EXPECT_EQ(convertedconds(b, SSRCSHORTARRAY{{0, -1}}).get(0), -1);
    // The converting condition may be condition 0.
    CBCHARA asleep;
    asleep.conds.set(0, 1);
    SCOND slept = convertedconds(asleep, SSRCSHORTARRAY{{5, 3}});
    EXPECT_EQ(slept.get(4), 3);
    EXPECT_EQ(slept.get(5), 0);
}

TEST_F(Conditions, EndEventsOfConditionsThatEnded)
{
    cond(1).event = SEVREF(0, 4);
    cond(2).event = SEVREF(1, 7);
    cond(3).event = SEVREF(0, 9);
    std::vector<SEVREF> ended = endevents(table({{1, 2}, {2, 1}, {3, 1}, {4, 1}}), table({{2, 1}}));
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], SEVREF(0, 4));
    EXPECT_EQ(ended[1], SEVREF(0, 9));
    EXPECT_TRUE(endevents(table({{1, 2}}), table({{1, 1}})).empty());
    // A free slot (level 0) has not ended anything.
    EXPECT_TRUE(endevents(table({{1, 0}}), table({})).empty());
    // Condition 0 ends like the others.
    cond(0).event = SEVREF(1, 2);
    std::vector<SEVREF> first = endevents(table({{0, 1}}), table({}));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], SEVREF(1, 2));
}

TEST_F(Conditions, SealTable)
{
    gamedb.base.resistlimit = 10000;
    cond(1).passives.resize(2);
    cond(1).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, 0x01);
    cond(1).passives.entries[0].elements = SSRCSHORTARRAY{{2, 10000}};
    cond(1).passives.entries[1].passc.set16(SPASSIVE::TRIGGER, 0x04); // not a seal
    cond(1).passives.entries[1].elements = SSRCSHORTARRAY{{3, 5}};
    cond(2).passives.resize(1);
    cond(2).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, 0x01);
    cond(2).passives.entries[0].elements = SSRCSHORTARRAY{{2, 5}, {4, 1}};
    EXPECT_EQ(sealtable(table({{1, 1}, {2, 1}})), (SSRCSHORTARRAY{{2, 10000}, {4, 1}}));
    EXPECT_EQ(sealtable(table({})), SSRCSHORTARRAY());
}

// A kind missing from the table tries the fallback kinds of its kind record in order and takes
// the first one present with a picture of 0 or above; a kind present in the table is taken as it
// is. Failing that: -2 without a default, else the picture of kind 0 (-1 without one).
TEST_F(Conditions, FindPictureThroughTheFallbackKinds)
{
    SSRCINDARRAY pictures;
    for (SSRCIND e : {SSRCIND{0, 100}, SSRCIND{3, 0}, SSRCIND{4, -1}, SSRCIND{5, 105}})
        pictures.add(e);
    gamedb.datatypes.atgrow(29)->dictslot = 40; // the action kinds keep a dictionary here
    for (int16_t k : {4, 3})
        gamedb.actions.atgrow(8)->ids.add(k);
    for (int16_t k : {6, 5, 3})
        gamedb.actions.atgrow(9)->ids.add(k);
    gamedb.actions.atgrow(10)->ids.add(4);
    gamedb.actions.atgrow(12)->ids.add(0); // kind 0 is a fallback like any other
    const struct {
        int16_t kind;
        int16_t plain, withdefault;
    } rows[] = {
        {0, 100, 100}, {3, 0, 0},     {4, -1, -1},     {5, 105, 105}, {8, 0, 0},
        {9, 105, 105}, {10, -2, 100}, {11, -2, 100},   {12, 100, 100}, {-1, -2, 100},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(findpicture(pictures, r.kind, false), r.plain) << r.kind;
        EXPECT_EQ(findpicture(pictures, r.kind, true), r.withdefault) << r.kind;
    }
    // Every kind asked for from 0 on becomes known under the action kinds' data type (29); a
    // negative one does not, nor does a kind that was only tried as a fallback.
    const SINDEXARRAY *known = gamestate.zukset(29);
    ASSERT_NE(known, nullptr);
    for (const auto &r : rows)
        EXPECT_EQ(known->contains(r.kind), r.kind >= 0) << r.kind;
    EXPECT_FALSE(known->contains(6));
    SSRCINDARRAY nodefault;
    nodefault.add(SSRCIND{5, 105});
    EXPECT_EQ(findpicture(nodefault, 10, true), -1);
    EXPECT_EQ(findpicture(nodefault, 9, true), 105);
}

// Only bit 0x10 of the second flag byte makes a condition announced; the other bits of the byte
// do not.
TEST_F(Conditions, OnlyTheAnnounceBitAnnounces)
{
    const struct {
        uint8_t flags;
        bool announced;
    } rows[] = {{0x00, false}, {0x01, false}, {0x08, false}, {0x20, false}, {0xEF, false},
                {0x10, true},  {0x11, true},  {0xFF, true}};
    for (const auto &r : rows) {
        cond(0).condc.set8(SCONDINFO::FLAGS2, r.flags);
        EXPECT_EQ(hasannounced(table({{0, 1}})), r.announced) << int(r.flags);
        EXPECT_EQ(wouldaffect(table({}), SSRCSHORTARRAY{{0, 1}}, 0, true), r.announced) << int(r.flags);
        SCOND out;
        EXPECT_EQ(collectannounced(table({}), SSRCSHORTARRAY{{0, 1}}, 0, true, out), r.announced) << int(r.flags);
    }
}

// Only held pairs tick: a free slot that still names a condition (level 0) does not.
TEST_F(Conditions, FreeSlotsDoNotTick)
{
    cond(1).condc.set16(SCONDINFO::TICKCHANCE, 600);
    cond(1).condc.set16(SCONDINFO::TICKROLLS, 1);
    const struct {
        int16_t level, change;
    } rows[] = {{0, 0}, {2, -1}, {10000, -1}};
    for (const auto &r : rows) {
        SCOND own = table({{1, r.level}});
        ASSERT_EQ(own.count(), 1);
        SDMG result;
        tickconds(own, result, 0, false);
        EXPECT_EQ(result.conds.get(1), r.change) << r.level;
    }
}

// The repeat bonus of the passive entries is the sum of their positive bonuses, at most 127.
TEST_F(Conditions, RepeatBonusSumsThePositiveBonusesUpTo127)
{
    const struct {
        std::vector<int8_t> bonuses;
        int32_t sum;
    } rows[] = {
        {{}, 0},           {{0}, 0},          {{5, -3, 0}, 5},     {{126}, 126},
        {{127}, 127},      {{100, 27}, 127},  {{100, 28}, 127},    {{127, 127}, 127},
    };
    for (const auto &r : rows) {
        cond(1).passives.resize(int(r.bonuses.size()));
        for (size_t i = 0; i < r.bonuses.size(); ++i)
            cond(1).passives.entries[i].passc.set8(SPASSIVE::REPEAT, r.bonuses[i]);
        EXPECT_EQ(repeatbonus(table({{1, 1}}), SSRCSHORTARRAY{}), r.sum) << r.bonuses.size();
    }
}

// The side a battler must be on: the same one (another with filter flag 0x02); any given side
// with bit 0x80 takes every side, the sides below it only themselves.
TEST_F(Conditions, MatchesBySide)
{
    const struct {
        uint8_t battlerside, side, filter;
        bool match;
    } rows[] = {
        {0, 0, 0, true},     {0, 1, 0, false},    {1, 0, 0, false},    {3, 3, 0, true},
        {2, 3, 0, false},    {1, 1, 0x02, false}, {0, 1, 0x02, true},  {2, 0x82, 0, true},
        {1, 0x80, 0x02, true}, {0, 0x81, 0, true},
        {1, 1, 0x01, true},  {0, 1, 0x01, false},
    };
    for (const auto &r : rows) {
        CBCHARA b;
        b.side = r.battlerside;
        b.group = 0;
        EXPECT_EQ(matches(b, r.side, 0, 0x01, r.filter), r.match)
            << int(r.battlerside) << " " << int(r.side) << " " << int(r.filter);
    }
}

// The global conditions raise every listed id, condition 0 included, to at least level 1; a
// higher level held stays.
TEST_F(Conditions, GlobalConditionsRaiseToLevelOneAtLeast)
{
    TESTBATTLERS battle;
    CBCHARA b;
    b.battle = &battle;
    b.conds = table({{3, 5}});
    const struct {
        int source; // 0 the battle's, 1 the game state's, 2 the fixed ones
        int16_t id, level;
    } rows[] = {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {0, 3, 5}, {1, 3, 5}, {2, 3, 5}, {1, 2, 1}};
    for (const auto &r : rows) {
        battle.globals = SINDEXCOMBI();
        gamestate.globalids = SINDEXCOMBI();
        gamedb.fixedconds = SINDEXCOMBI();
        SINDEXCOMBI &ids = r.source == 0 ? battle.globals : r.source == 1 ? gamestate.globalids : gamedb.fixedconds;
        ids.add(r.id);
        EXPECT_EQ(effectiveconds(b).get(r.id), r.level) << r.source << " " << r.id;
        EXPECT_EQ(b.conds.get(r.id), r.id == 3 ? 5 : 0) << r.source << " " << r.id;
    }
}

// A battler's picture by its conditions comes from the table of the type: walking pictures for
// type 20, battle pictures for 21, faces for any other; a kind without a picture does not win,
// however high its priority.
TEST_F(Conditions, ConditionPictureOfABattlerByType)
{
    CBCHARA b;
    SPICSET &set = b.current.pictures;
    for (int16_t k : {0, 5}) {
        set.walkpics.add(SSRCIND{k, int16_t(200 + k)});
        set.battlepics.add(SSRCIND{k, int16_t(210 + k)});
        set.facepics.add(SSRCIND{k, int16_t(220 + k)});
    }
    const struct {
        int type;
        int16_t plain, conditioned;
    } rows[] = {{20, 200, 205}, {21, 210, 215}, {18, 220, 225}, {22, 220, 225}, {19, 220, 225}};
    for (int slot = 0; slot < 3; ++slot) {
        cond(1).condc.set16(SCONDINFO::PICTURES + size_t(4 * slot), 5);
        cond(1).condc.set8(SCONDINFO::PICTURES + size_t(4 * slot + 2), 1);
        cond(2).condc.set16(SCONDINFO::PICTURES + size_t(4 * slot), 11); // no picture of kind 11
        cond(2).condc.set8(SCONDINFO::PICTURES + size_t(4 * slot + 2), 3);
    }
    for (const auto &r : rows) {
        b.conds.clear();
        gamestate.globalids = SINDEXCOMBI();
        EXPECT_EQ(condpicture(b, r.type), r.plain) << r.type;
        b.conds.set(2, 1);
        EXPECT_EQ(condpicture(b, r.type), r.plain) << r.type;
        // The effective conditions count: a global one as much as a held one.
        gamestate.globalids.add(1);
        EXPECT_EQ(condpicture(b, r.type), r.conditioned) << r.type;
    }
}

// A roll takes rand() % 600 against the chance: the first draws of seed 1 are 41, 18467 and 6334,
// which leave 41, 467 and 334; a chance of that much misses, one more takes it.
TEST_F(Conditions, RollsTakeTheDrawModuloSixHundred)
{
    const int32_t left[3] = {41, 467, 334};
    for (int k = 0; k < 3; ++k)
        for (int more : {0, 1}) {
            setrandseed(1);
            for (int skip = 0; skip < k; ++skip)
                roll600(0);
            EXPECT_EQ(roll600(left[k] + more), more == 1) << k << " " << more;
        }
}

// The words of several passive entries of several conditions are ORed together; every held
// condition with a decay above 0 gets its own change.
TEST_F(Conditions, SeveralPassiveEntriesAndDecaysCombine)
{
    cond(1).passives.resize(1);
    cond(1).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, 0x04);
    cond(1).passives.entries[0].passc.set8(SPASSIVE::SCOPE, 0x01);
    cond(2).passives.resize(2);
    cond(2).passives.entries[0].passc.set16(SPASSIVE::TRIGGER, 0x10);
    cond(2).passives.entries[0].passc.set8(SPASSIVE::SCOPE, 0x40);
    cond(2).passives.entries[1].passc.set16(SPASSIVE::TRIGGER, 0x80);
    cond(2).passives.entries[1].passc.set8(SPASSIVE::SCOPE, 0x02);
    EXPECT_EQ(triggerflags(table({{1, 1}, {2, 1}})), 0x94);
    EXPECT_EQ(triggerflags(table({{2, 1}})), 0x90);
    EXPECT_EQ(scopebits(table({{1, 1}, {2, 1}}), SSRCSHORTARRAY{}), 0x43);
    cond(0).condc.set16(SCONDINFO::DECAY, 2);
    cond(3).condc.set16(SCONDINFO::DECAY, 1);
    cond(4).condc.set16(SCONDINFO::DECAY, 0);
    cond(5).condc.set16(SCONDINFO::DECAY, -1);
    SSRCSHORTARRAY changes;
    decayconds(table({{0, 5}, {3, 1}, {4, 2}, {5, 2}}), changes);
    EXPECT_EQ(changes, (SSRCSHORTARRAY{{0, -2}, {3, -1}}));
}

// The group a battler must be in: the given signed 8-bit group (another with filter flag 0x04)
// compared with the battler's 16-bit group; a given group with bit 0x80 takes every group.
TEST_F(Conditions, MatchesByGroup)
{
    const struct {
        int16_t battlergroup;
        int8_t group;
        uint8_t filter;
        bool match;
    } rows[] = {
        {2, 2, 0, true},      {2, 3, 0, false},    {2, 3, 0x04, true},   {2, 2, 0x04, false},
        {0, 0, 0, true},      {127, 127, 0, true}, {2, -1, 0, true},     {2, -128, 0x04, true},
        {258, 2, 0, false},   {0, 1, 0x01, false}, {0, 0, 0x01, true},
    };
    for (const auto &r : rows) {
        CBCHARA b;
        b.side = 0;
        b.group = r.battlergroup;
        EXPECT_EQ(matches(b, 0, r.group, 0x01, r.filter), r.match)
            << r.battlergroup << " " << int(r.group) << " " << int(r.filter);
    }
}

// A condition whose cost limit the action's cost exceeds refuses it with text 35, after the
// refusals of the battler's state and points; a cost at the limit passes.
TEST_F(Conditions, ACostLimitRefusesWithItsOwnText)
{
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    cond(2).condc.set16(SCONDINFO::COSTCDP, 0);
    SKOUKA2 effect;
    SEQENTRY cost;
    cost.kind = 0;
    static_cast<SEQUATION &>(cost.equation) = compile("4");
    effect.costs.entries.push_back(cost);
    const struct {
        int32_t limit, mp;
        bool out;
        std::vector<int16_t> texts;
    } cases[] = {
        {3, 10, false, {35}},
        {4, 10, false, {}},
        {5, 10, false, {}},
        {3, 10, true, {33, 35}},
        {3, 2, false, {34, 35}},
        {3, 2, true, {33, 34, 35}},
    };
    for (const auto &c : cases) {
        cond(2).condc.set32(SCONDINFO::COSTLIMIT, c.limit);
        CBCHARA b;
        b.present = 1;
        b.conds.set(2, 1);
        if (c.out)
            b.conds.set(0, 1);
        b.points.set(0, c.mp);
        std::vector<SREFUSAL> refusals;
        EXPECT_EQ(actionrefusals(b, effect, &refusals), c.texts.empty()) << c.limit << " " << c.mp;
        std::vector<int16_t> texts;
        for (const SREFUSAL &r : refusals)
            texts.push_back(r.text);
        EXPECT_EQ(texts, c.texts) << c.limit << " " << c.mp << " " << c.out;
        EXPECT_EQ(actionrefusals(b, effect, nullptr), c.texts.empty());
    }
}

// A requirement on point value 0 holds like one on any other point value.
TEST_F(Conditions, ARequirementOnPointValueZero)
{
    CBCHARA b;
    b.current.conds = table({{5, 4}});
    gamedb.cdps.at(0)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
    setstats(b, {0, 100});
    cond(5).condc.set16(SCONDINFO::REQCDP, 0);
    cond(5).condc.set32(SCONDINFO::REQUPPER, 900);
    b.points.set(0, 25);
    EXPECT_EQ(effectiveconds(b).get(5), 4);
    b.points.set(0, 26);
    EXPECT_EQ(effectiveconds(b).get(5), 0);
}
