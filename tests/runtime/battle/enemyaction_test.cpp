// The usefulness and risk tests of enemy action choice over effects and conditions converted from
// definition lines: counters that the hit battler would answer with, and conditions that a
// target's high defence makes unlikely.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/skilluse.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/memberlist.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleaction.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/rules/conditions.h"
#include "tests/runtime/battle/battlefixture.h"
#include "tests/runtime/rules/effectgame.h"

namespace {

using namespace effectgame;

class EnemyRisks : public EFFECTGAME {
protected:
    void SetUp() override
    {
        // The enemy's fire attack and poison; the counter's hit points by the user's attack at
        // the full rate against an anti-attack of 1.
        SPEC burn;
        burn.elems = "(fire:100)";
        burn.scope = "rd1";
        SPEC smite;
        smite.set = "flat";
        smite.scope = "rd1";
        SPEC venom;
        venom.basic = "(,1,1,0,inf,1,1)";
        venom.rates = "";
        venom.conds = "(poison:1)";
        venom.scope = "rd1";
        convert(skillline("burn", spec(burn)) + skillline("smite", spec(smite)) + skillline("venom", spec(venom)));
        // The condition names a skill, so it is converted once the skills are known.
        game->folder.write("t_info/cond.txt", readfile(demogamepath() + "/t_info/cond.txt") +
                                                  condline("counter", "((ctr,,0,,,smite,600,(fire:1)))"));
        ASSERT_TRUE(game->convert()) << game->reporttext();
        counter = int16_t(findrecord(gamedb.conds, "counter"));
        ASSERT_GE(counter, 0);
        // No turn counter: the rules' turn ranges hold on every turn.
        gamedb.base.turncdp = -1;
        battle = emptybattle();
    }
    void TearDown() override
    {
        battle.reset();
        own.clear();
        battleseams = defaultbattleseams();
        EFFECTGAME::TearDown();
    }
    // A present battler of a side with an attack and hit points (of a maximum of 500).
    CBCHARA &add(uint8_t side, int32_t attack, int32_t hitpoints)
    {
        own.push_back(std::make_unique<CBCHARA>());
        CBCHARA &b = *own.back();
        b.side = side;
        b.present = 1;
        b.battle = battle.get();
        b.current.main.set(atk, attack);
        b.current.main.set(maxhp, 500);
        b.points.set(hp, hitpoints);
        battle->battlers.push_back(&b);
        battle->states.emplace_back();
        return b;
    }
    int16_t skillid(const char *key) { return int16_t(findrecord(gamedb.skills, key)); }
    SBTLKOUKA action(const char *key, CBCHARA &user)
    {
        const SSKILLINFO &record = *gamedb.skills.at(skillid(key));
        return SBTLKOUKA(record, record.skill, &user);
    }

    int16_t counter = -1;
    std::unique_ptr<CBATTLE> battle;
    std::vector<std::unique_ptr<CBCHARA>> own;
};

} // namespace

// The party's battler counters fire with its own attack of 40: in the estimate's best case (both
// critical levels) 40 x 4 = 160 hit points off the enemy that burns it.
TEST_F(EnemyRisks, CounterRisksKeepCarefulEnemiesAway)
{
    CBCHARA &foe = add(0, 40, 50);
    foe.conds.set(counter, 1);
    CBCHARA &e = add(1, 1, 100);
    const SBTLKOUKA burn = action("burn", e);
    EXPECT_EQ(targetrisk(e, foe, burn), 1);
    EXPECT_EQ(actionrisk(*battle, 1, burn, false), 1);
    auto usable = [&](int mode) {
        SJSKILLLIST c;
        int P = 0;
        return ruleusable(*battle, 1, c, plainrule(skillid("burn")), P, false, mode);
    };
    EXPECT_TRUE(usable(0));
    EXPECT_TRUE(usable(1));
    EXPECT_FALSE(usable(2));
    // A counter by a battler under full control loss is the worst risk.
    gamedb.conds.at(counter)->condc.set16(SCONDINFO::CONTROLLOSS, 600);
    EXPECT_EQ(targetrisk(e, foe, burn), 2);
    EXPECT_FALSE(usable(1));
    EXPECT_TRUE(usable(0));
    // An enemy wary of counters finds such a foe of no use; another still hits it.
    EXPECT_TRUE(foeuseful(e, foe, burn));
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTCOUNTERRISK);
    EXPECT_FALSE(foeuseful(e, foe, burn));
    gamedb.conds.at(counter)->condc.set16(SCONDINFO::CONTROLLOSS, -1);
    EXPECT_EQ(targetrisk(e, foe, burn), 1);
    EXPECT_TRUE(foeuseful(e, foe, burn)); // a lesser risk keeps the foe useful
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, 0);
    // 160 hit points fall to 0; with 161 one is left, and there is no risk.
    e.points.set(hp, 160);
    EXPECT_EQ(actionrisk(*battle, 1, burn, false), 1);
    e.points.set(hp, 161);
    EXPECT_EQ(actionrisk(*battle, 1, burn, false), 0);
    EXPECT_TRUE(usable(2));
    // A counter the foe has queued already is no risk either.
    e.points.set(hp, 100);
    foe.result.dmgc.set8(SDMG::COUNTERMARKS, 0x01);
    EXPECT_EQ(targetrisk(e, foe, burn), 0);
}

// An enemy with "atenctr2" first draws among its risk-free rules only: burn would meet the foe's
// counter, smite would not, so smite is drawn however heavily burn weighs. With only burn the
// first pass finds nothing, and the second (no counter test) takes it.
TEST_F(EnemyRisks, ACarefulEnemyFirstDrawsAmongRiskFreeRulesOnly)
{
    CBCHARA &foe = add(0, 40, 50);
    foe.conds.set(counter, 1);
    CBCHARA &e = add(1, 1, 100);
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTSAFEFIRST);
    SSKILLUSE risky = plainrule(skillid("burn"));
    risky.frequency = 99;
    e.current.skilluse.add(risky);
    e.current.skilluse.add(plainrule(skillid("smite")));
    auto drawn = [&](uint32_t seed) {
        setrandseed(seed);
        battle->state(1).action.reset();
        battle->state(1).actionstate = 1;
        choosecommand(*battle, 1);
        return battle->state(1).action ? std::string(battle->state(1).action->getname().c_str()) : std::string();
    };
    const std::string smite = gamedb.skills.at(skillid("smite"))->getname().c_str();
    const std::string burn = gamedb.skills.at(skillid("burn"))->getname().c_str();
    ASSERT_NE(smite, burn);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u})
        EXPECT_EQ(drawn(seed), smite) << seed;
    e.current.skilluse.items.pop_back();
    for (uint32_t seed : {1u, 2u})
        EXPECT_EQ(drawn(seed), burn) << seed;
}

// A rule is drawn only without the worst counter risk when either the enemy ("atenctr") or the
// rule itself asks for the test, and the rule's "noatenctr" does not turn it off: burn would meet
// a counter by a foe under full control loss, smite would not.
TEST_F(EnemyRisks, EitherTheEnemyOrTheRuleAsksForTheCounterTest)
{
    CBCHARA &foe = add(0, 40, 50);
    foe.conds.set(counter, 1);
    gamedb.conds.at(counter)->condc.set16(SCONDINFO::CONTROLLOSS, 600);
    CBCHARA &e = add(1, 1, 100);
    const std::string smite = gamedb.skills.at(skillid("smite"))->getname().c_str();
    const std::string burn = gamedb.skills.at(skillid("burn"))->getname().c_str();
    ASSERT_NE(smite, burn);
    const struct {
        uint8_t enemyflags, ruleflags;
        bool tested;
    } rows[] = {{ACTCOUNTERRISK, 0, true},
                {0, RULECOUNTERRISK, true},
                {ACTCOUNTERRISK, RULECOUNTERRISK, true},
                {0, RULENOCOUNTERRISK, false},
                {0, RULECOUNTERRISK | RULENOCOUNTERRISK, false},
                {0, 0, false}};
    for (const auto &r : rows) {
        e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, r.enemyflags);
        e.current.skilluse.items.clear();
        SSKILLUSE risky = plainrule(skillid("burn"));
        risky.frequency = 99;
        risky.flags = uint8_t(risky.flags | r.ruleflags);
        e.current.skilluse.add(risky);
        e.current.skilluse.add(plainrule(skillid("smite")));
        int burns = 0;
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            setrandseed(seed);
            battle->state(1).action.reset();
            battle->state(1).actionstate = 1;
            choosecommand(*battle, 1);
            ASSERT_TRUE(battle->state(1).action);
            burns += std::string(battle->state(1).action->getname().c_str()) == burn;
        }
        if (r.tested)
            EXPECT_EQ(burns, 0) << int(r.enemyflags) << " " << int(r.ruleflags);
        else
            EXPECT_GT(burns, 0) << int(r.enemyflags) << " " << int(r.ruleflags);
    }
}

// An enemy with "atenctr2" aims at the foes whose counters put it at no risk: the foe that would
// answer the burn is passed over while a risk-free foe is left.
TEST_F(EnemyRisks, ACarefulEnemyAimsAtARiskFreeFoe)
{
    CBCHARA &countering = add(0, 40, 50);
    countering.conds.set(counter, 1);
    CBCHARA &plain = add(0, 40, 50);
    CBCHARA &e = add(1, 1, 100);
    e.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTSAFEFIRST);
    ASSERT_EQ(targetrisk(e, countering, action("burn", e)), 1);
    ASSERT_EQ(targetrisk(e, plain, action("burn", e)), 0);
    SBTLSTATE &s = battle->state(2);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        setrandseed(seed);
        s.action = std::make_unique<SBTLKOUKA>(action("burn", e));
        s.actionstate = 4;
        choosetargets(*battle, 2);
        EXPECT_EQ(s.actionstate, 5) << seed;
        ASSERT_GT(s.action->targets.count(), 0) << seed;
        for (int16_t t : s.action->targets.ids())
            EXPECT_EQ(t, 1) << seed;
    }
}

// Poison of power 1 against a condition defence of 1000 almost never takes in a trial, but the
// effect would still change what the foe holds; a foe already poisoned gains nothing from it.
TEST_F(EnemyRisks, AConditionTheFoeLacksIsUsefulWhateverTheRoll)
{
    CBCHARA &foe = add(0, 1, 50);
    foe.current.main.set(def, 1000);
    CBCHARA &e = add(1, 1, 50);
    const SBTLKOUKA venom = action("venom", e);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        setrandseed(seed);
        EXPECT_TRUE(foeuseful(e, foe, venom)) << seed;
    }
    foe.conds.set(poison, 1);
    EXPECT_FALSE(foeuseful(e, foe, venom));
}

// Rule options as the converter writes them from their words and the rule test reads them: the
// turn period and offset, the turn range, the frequency, the point-value range and the flags.
TEST_F(EnemyRisks, ConvertedRuleOptionsAsTheRuleTestReadsThem)
{
    add(0, 1, 50);
    CBCHARA &e = add(1, 1, 250);
    // A turn of NOCOUNTER: the game has no turn counter entry, so every battler's turn counts as
    // 0 whatever its point values hold.
    constexpr int32_t NOCOUNTER = -1;
    {
        // The names of the converted game, as the converter knows them.
        REPORTCAPTURE capture;
        loadconsttable();
    }
    const struct {
        const char *text;
        int32_t turn, hitpoints;
        bool usable;
    } cases[] = {
        {"burn", 0, 250, true},
        {"burn()", 7, 250, true},
        {"burn(turn=3+1)", 1, 250, true},
        {"burn(turn=3+1)", 2, 250, false},
        {"burn(turn=3+1)", 4, 250, true},
        {"burn(turnrg=2-4)", 1, 250, false},
        {"burn(turnrg=2-4)", 2, 250, true},
        {"burn(turnrg=2-4)", 4, 250, true},
        {"burn(turnrg=2-4)", 5, 250, false},
        {"burn(turnrg=2)", 12252240, 250, true},
        {"burn(turn=3+1)", NOCOUNTER, 250, false},
        {"burn(turn=3)", NOCOUNTER, 250, true},
        {"burn(turnrg=1-4)", NOCOUNTER, 250, false},
        {"burn(turnrg=0-0)", NOCOUNTER, 250, true},
        {"burn(freq=0)", 0, 250, false},
        {"burn(cdp=hp:0-0.5)", 0, 250, true},   // half of 500
        {"burn(cdp=hp:0-0.5)", 0, 251, false},
        {"burn(cdp=hp:0.5-1)", 0, 249, false},
        {"burn(cdp=hp:0.5-1)", 0, 250, true},
        {"burn(flag=group)", 0, 250, false},    // alone on its side
        {"burn(flag=alone)", 0, 250, true},
        {"burn(flag=alone|group)", 0, 250, true},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        char *cursor = text.data();
        SSKILLUSE rule;
        REPORTCAPTURE capture;
        parseskilluse(rule, cursor, "test");
        EXPECT_TRUE(capture.reports.empty()) << c.text;
        gamedb.base.turncdp = c.turn == NOCOUNTER ? -1 : mp; // the turn counter
        e.points.set(mp, c.turn == NOCOUNTER ? 1 : c.turn);
        e.points.set(hp, c.hitpoints);
        SJSKILLLIST candidates;
        int P = 0;
        EXPECT_EQ(ruleusable(*battle, 1, candidates, rule, P, false, 0), c.usable)
            << c.text << " turn " << c.turn << " hp " << c.hitpoints;
    }
    consttable.clear();
}

// "nusatenctr": a rule is left out while a battler of the opposing side under full control loss
// (600) holds a condition that counters ("ctr") or repeats ("ref") a hit; a lesser control loss,
// another trigger, a knocked-out holder or a rule without the flag leave it usable. A battler
// under control loss weighs its own side instead.
TEST_F(EnemyRisks, ARuleWaryOfControlledCountersLeavesThemAlone)
{
    int16_t knockedout = -1;
    for (int c = 0; c < gamedb.conds.count() && knockedout < 0; ++c)
        if (gamedb.conds.at(c)->condc.get32(SCONDINFO::FLAGS) & CONDKNOCKOUT)
            knockedout = int16_t(c);
    ASSERT_GE(knockedout, 0);
    CBCHARA &foe = add(0, 1, 50);
    add(0, 1, 50); // a foe without the condition, so the rule always has a useful target
    CBCHARA &ally = add(1, 1, 50);
    add(1, 1, 100);
    SCONDINFO &held = *gamedb.conds.at(counter);
    ASSERT_GT(held.passives.entries.size(), 0u);
    const int16_t trigger = held.passives.entries[0].passc.get16(SPASSIVE::TRIGGER);
    struct CASE {
        const char *name;
        bool onally;      // the condition is the ally's, not the foe's
        int16_t control;  // its control loss level
        int16_t trigger;  // its trigger word
        bool out;         // its holder is knocked out
        uint8_t flags;    // the rule's flags
        bool controlled;  // the actor is under control loss
        bool usable;
    };
    const CASE cases[] = {
        {"a controlled countering foe", false, 600, 0x04, false, 0x13, false, false},
        {"a controlled repeating foe", false, 600, 0x40, false, 0x13, false, false},
        {"both", false, 600, 0x44, false, 0x13, false, false},
        {"more than full control", false, 1000, 0x04, false, 0x13, false, false},
        {"one short of full control", false, 599, 0x04, false, 0x13, false, true},
        {"no control loss", false, -1, 0x04, false, 0x13, false, true},
        {"a counter of the user's side", false, 600, 0x08, false, 0x13, false, true},
        {"a follow-up", false, 600, 0x20, false, 0x13, false, true},
        {"a knocked-out holder", false, 600, 0x04, true, 0x13, false, true},
        {"a rule without the flag", false, 600, 0x04, false, 0x03, false, true},
        {"an ally is not weighed", true, 600, 0x04, false, 0x13, false, true},
        {"controlled: the own side is", true, 600, 0x04, false, 0x13, true, false},
        {"controlled: the foe is not", false, 600, 0x04, false, 0x13, true, true},
    };
    for (const CASE &c : cases) {
        foe.conds.clear();
        ally.conds.clear();
        CBCHARA &holder = c.onally ? ally : foe;
        holder.conds.set(counter, 1);
        if (c.out)
            holder.conds.set(knockedout, 1);
        held.condc.set16(SCONDINFO::CONTROLLOSS, c.control);
        held.passives.entries[0].passc.set16(SPASSIVE::TRIGGER, c.trigger);
        SSKILLUSE rule = plainrule(skillid("burn"));
        rule.flags = c.flags;
        SJSKILLLIST candidates;
        int P = 0;
        EXPECT_EQ(ruleusable(*battle, 3, candidates, rule, P, c.controlled, 0), c.usable) << c.name;
    }
    held.condc.set16(SCONDINFO::CONTROLLOSS, -1);
    held.passives.entries[0].passc.set16(SPASSIVE::TRIGGER, trigger);
}

// A wide action weighs the counters of every battler it may reach: one on both sides (0x04) or
// on a random side (0x20) those of the actor's own side too; any other area or random action,
// and a single target, only those of the other sides.
TEST_F(EnemyRisks, AWideActionWeighsTheCountersOfTheSidesItReaches)
{
    add(0, 1, 50);
    CBCHARA &ally = add(1, 40, 50);
    ally.conds.set(counter, 1);
    CBCHARA &e = add(1, 1, 100);
    const struct {
        uint8_t flags;
        int risk;
    } cases[] = {
        {0x00, 0}, {0x01, 0}, {0x02, 0}, {0x04, 1}, {0x05, 1}, {0x08, 0},
        {0x10, 0}, {0x20, 1}, {0x28, 1}, {0x40, 0}, {0x80, 0},
    };
    for (const auto &c : cases) {
        SBTLKOUKA burn = action("burn", e);
        SKOUKA1::HEAD h = burn.head();
        h.targets = c.flags;
        burn.sethead(h);
        EXPECT_EQ(actionrisk(*battle, 2, burn, false), c.risk) << "flags " << int(c.flags);
    }
}

// With nobody on the other sides to weigh, a single-target action keeps the worst risk it starts
// from (2), a random one the least (0), and an area one weighs the actor's own values alone. So a
// careful rule on one target that needs no useful target (a minimum of 0) is left out, a plain
// one is not.
TEST_F(EnemyRisks, AnActionWithNobodyToWeighIsRiskedByItsScope)
{
    CBCHARA &e = add(1, 1, 100);
    add(1, 1, 100); // an ally: not weighed
    const struct {
        uint8_t flags;
        int risk;
    } cases[] = {{0x00, 2}, {0x80, 2}, {0x08, 0}, {0x10, 0}, {0x01, 0}, {0x02, 0}};
    for (const auto &c : cases) {
        SBTLKOUKA burn = action("burn", e);
        SKOUKA1::HEAD h = burn.head();
        h.targets = c.flags;
        burn.sethead(h);
        EXPECT_EQ(actionrisk(*battle, 0, burn, false), c.risk) << "flags " << int(c.flags);
    }
    // The rule's own effect, on one target.
    SSKILLINFO &record = *gamedb.skills.at(skillid("burn"));
    SKOUKA1::HEAD h = record.skill.head();
    h.targets = 0;
    record.skill.sethead(h);
    SSKILLUSE rule = plainrule(skillid("burn"));
    rule.target1 = 0;
    for (int mode : {0, 1}) {
        SJSKILLLIST candidates;
        int P = 0;
        EXPECT_EQ(ruleusable(*battle, 0, candidates, rule, P, false, mode), mode == 0) << mode;
    }
}
