// Whole battles of a game converted from text, run headless one step per pass: the demo game
// with a lone test enemy and its group added, and the hero's stats set for the fight.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/members.h"
#include "core/base/datafile.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/battler.h"
#include "core/data/battletables.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "platform/gldevice.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/presentation.h"
#include "runtime/battle/targetselect.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/dialogs/btlcmddialog.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/events/evcommands.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/keys.h"
#include "runtime/host/keyscript.h"
#include "runtime/host/picture.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/sound.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgtemplate.h"
#include "tests/runtime/battle/scenariofixture.h"
#include "tests/core/data/datafilebuilder.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"
#include "tests/support/goldenframe.h"
#include "tests/support/tempfolder.h"

using namespace battlefights;

namespace {

// A command dialog that picks one skill for its battler at once.
class PICKSKILL : public CESSENCE {
public:
    PICKSKILL(CBATTLE &battle, int battler, int16_t skill) : battle(battle), battler(battler), skill(skill) {}
    int step() override
    {
        const SSKILLINFO *record = gamedb.skills.at(skill);
        battle.state(battler).action = std::make_unique<SBTLKOUKA>(*record, record->skill, battle.battlerat(battler));
        battle.state(battler).actionstate = 3;
        ++opened;
        finish();
        return 1;
    }
    void draw() override {}
    CBATTLE &battle;
    int battler;
    int16_t skill;
    static inline int opened = 0;
    static inline int16_t pick = -1;
};

} // namespace

TEST_F(BattleScenario, ThePartyEscapesWithHalfTheExperience)
{
    PICKSKILL::pick = int16_t(findrecord(gamedb.skills, "Flee"));
    ASSERT_GE(PICKSKILL::pick, 0);
    ASSERT_EQ(gamedb.skills.at(PICKSKILL::pick)->skill.head().kind, 4);
    PICKSKILL::opened = 0;
    battleseams.commanddialog = [](CBATTLE &battle, int i) -> std::unique_ptr<CESSENCE> {
        return std::make_unique<PICKSKILL>(battle, i, PICKSKILL::pick);
    };
    gamedb.base.expgain.rate2 = 3000;
    // The party strikes first, so the hero's command comes before the slime can act.
    std::unique_ptr<CBATTLE> battle = begin({.flags = BATTLESUREESCAPE, .strike = 1, .seed = 3});
    // Every enemy gauge starts a full turn behind.
    EXPECT_LT(CBATTLE::gaugeof(*battle->battlerat(2)), 0);
    run(*battle);
    EXPECT_EQ(battle->outcome, 3);
    EXPECT_EQ(battle->escaped, 3);
    EXPECT_GE(PICKSKILL::opened, 1);
    SREWARD granted;
    battlerewards(nullptr, battle->outcome, *battle, battle->escaped | 8, &granted);
    EXPECT_EQ(granted.exp, 50);
    EXPECT_EQ(granted.money, 30);
    EXPECT_EQ(granted.items.count(), 0);
    EXPECT_EQ(::members.at(0)->memc.get64(SMEMVARIA_C::EXP), 60);
}

TEST_F(BattleScenario, TheHeroBeatsALoneSlimeWhateverTheSeed)
{
    for (uint32_t seed : {1u, 77u, 31337u}) {
        prepare();
        // The hero acts by itself and its level follows its experience.
        CMEMBER &hero = *::members.at(0);
        hero.memc.set8(SMEMVARIA_C::DEFVALUE, 0x0C);
        ASSERT_EQ(hero.memc.get16(SMEMVARIA_C::LEVEL), 1);
        // Dictionaries of enemies and enemy groups.
        for (int type : {5, 6})
            if (SEVVARIA::zukslot(type) < 0)
                gamedb.datatypes.at(type)->dictslot = int16_t(40 + type);
        soundqueue.clear();
        REPORTCAPTURE capture;
        std::unique_ptr<CBATTLE> battle = begin({.seed = seed});
        ASSERT_EQ(battle->battlercount(), 3) << seed;
        run(*battle);
        EXPECT_EQ(battle->outcome, 1) << seed;
        // The slime's bites graze (the attack equation against the hero's defence) but never
        // beat the hero.
        EXPECT_GT(hero.points.get(hitpoints), 0) << seed;
        EXPECT_LE(hero.points.get(hitpoints), 50) << seed;
        SSTR text;
        SREWARD granted;
        battlerewards(&text, battle->outcome, *battle, battle->escaped, &granted);
        EXPECT_EQ(granted.exp, 100);
        EXPECT_EQ(granted.money, 30);
        EXPECT_EQ(hero.memc.get64(SMEMVARIA_C::EXP), 110) << seed;
        // 110 lies between level 3 (90) and level 4 (160): one line tells of both levels.
        EXPECT_EQ(hero.memc.get16(SMEMVARIA_C::LEVEL), 3) << seed;
        MSGTEMPLATE levelline;
        levelline.text = gamedb.systexts[3];
        levelline.actor = &hero;
        levelline.second = getsysmsg(52);
        levelline.number = 2;
        const std::string line = filltemplate(levelline).c_str();
        ASSERT_FALSE(line.empty());
        const std::string all = text.c_str();
        size_t lines = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << all;
        EXPECT_TRUE(soundqueue.contains(gamedb.base.systemsounds[3])) << seed;
        // The party's reward lines.
        EXPECT_TRUE(text.notempty()) << seed;
        SPARTY &party = *parties.at(0);
        const int herb = findrecord(gamedb.items, "薬草");
        ASSERT_GE(herb, 0);
        EXPECT_EQ(party.bag.get(int16_t(herb)), 1) << seed;
        // The defeat count of the enemy record (the fourth enemy) and the group met.
        ASSERT_NE(gamestate.bags.at(0), nullptr);
        EXPECT_EQ(gamestate.bags.at(0)->get(3), 1) << seed;
        // The group met and the enemy seen.
        EXPECT_TRUE(gamestate.inzuk(6, sologroup())) << seed;
        EXPECT_TRUE(gamestate.inzuk(5, 3)) << seed;
        EXPECT_TRUE(capture.reports.empty()) << seed;
        battle.reset();
        // The members leave the battle present again.
        EXPECT_EQ(hero.battle, nullptr);
        EXPECT_EQ(hero.present, 1);
    }
}

namespace {

// One line per finished turn: who acted, then every battler's hit points and its conditions.
std::string turnline(const CBATTLE &battle, int actor)
{
    std::string line = "actor " + std::to_string(actor) + ":";
    for (int i = 0; i < battle.battlercount(); ++i) {
        const CBCHARA &b = *battle.battlerat(i);
        if (b.side != 0 || b.present) {
            line += " " + std::to_string(b.points.get(hitpoints));
            for (const SSRCSHORT &c : b.conds.slots())
                if (c.value > 0)
                    line += "+c" + std::to_string(c.key);
        }
    }
    return line;
}

} // namespace

TEST_F(BattleScenario, TwoAgainstTwoRepeatsItselfTurnForTurn)
{
    std::vector<std::string> traces[2];
    uint64_t draws[2] = {};
    for (int run = 0; run < 2; ++run) {
        prepare();
        std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 4242, .mage = true});
        ASSERT_EQ(battle->battlercount(), 4);
        int16_t wasacting = -1;
        for (int k = 0; k < 20000 && battle->outcome == 0; ++k) {
            battle->tick();
            if (wasacting >= 0 && battle->acting < 0)
                traces[run].push_back(turnline(*battle, wasacting));
            wasacting = battle->acting;
            for (int i = 0; i < battle->battlercount(); ++i) {
                const CBCHARA &b = *battle->battlerat(i);
                int32_t hp = b.points.get(hitpoints);
                ASSERT_GE(hp, 0);
                ASSERT_LE(hp, cdpmax(b, hitpoints));
            }
        }
        EXPECT_NE(battle->outcome, 0);
        draws[run] = randdrawcount() - drawsbefore;
    }
    EXPECT_GE(traces[0].size(), 2u);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(draws[0], draws[1]);
}

namespace {

// The trace of a battle: per turn the acting battler, its skill and targets, then each result
// shown (battler, hit point change, flags, hits of tries, success level, counter marks), then
// every battler's hit points and conditions after the turn.
std::vector<std::string> *trace = nullptr;
int headerfor = -1; // the acting battler whose line the trace has

int skillof(const SBTLKOUKA &a)
{
    for (int i = 0; i < gamedb.skills.count(); ++i)
        if (gamedb.skills.at(i)->getname() == a.getname())
            return i;
    return -1;
}

void traceresult(CBATTLE &battle, CBCHARA &b, const SDMG &r)
{
    if (!trace)
        return;
    if (battle.acting >= 0 && battle.acting != headerfor) {
        headerfor = battle.acting;
        std::string line = "actor " + std::to_string(battle.acting);
        if (const SBTLKOUKA *a = battle.state(battle.acting).action.get()) {
            line += " skill " + std::to_string(skillof(*a)) + " ->";
            for (int16_t t : a->targets.ids())
                line += " " + std::to_string(t);
        }
        trace->push_back(line);
    }
    trace->push_back("  b" + std::to_string(battle.indexof(&b)) + " d" + std::to_string(r.points.get(hitpoints)) +
                     " f" + std::to_string(r.dmgc.getu16(SDMG::FLAGS)) + " h" + std::to_string(r.dmgc.get16(SDMG::HITS)) +
                     "/" + std::to_string(r.dmgc.get16(SDMG::TRIES)) + " L" + std::to_string(r.dmgc.get8(SDMG::SUCCESSLEVEL)) +
                     " c" + std::to_string(r.dmgc.getu8(SDMG::COUNTERMARKS)));
}

std::string afterturn(const CBATTLE &battle)
{
    std::string line = "  hp";
    for (int i = 0; i < battle.battlercount(); ++i) {
        const CBCHARA &b = *battle.battlerat(i);
        if (b.side != 0 || b.present) {
            line += " " + std::to_string(b.points.get(hitpoints));
            for (const SSRCSHORT &c : b.conds.slots())
                if (c.value > 0)
                    line += "+c" + std::to_string(c.key);
        }
    }
    return line;
}

std::string goldenpath() { return std::string(OMRA_SOURCE_DIR) + "/tests/runtime/battle/golden/twoagainsttwo.txt"; }

} // namespace

TEST_F(BattleScenario, TwoAgainstTwoFollowsItsTrace)
{
    std::vector<std::string> traces[2];
    uint64_t draws[2] = {};
    battleseams.showresult = traceresult;
    for (int run = 0; run < 2; ++run) {
        prepare();
        battleseams.showresult = traceresult;
        trace = &traces[run];
        headerfor = -1;
        std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 4242, .mage = true});
        ASSERT_EQ(battle->battlercount(), 4);
        int16_t wasacting = -1;
        for (int k = 0; k < 20000 && battle->outcome == 0; ++k) {
            battle->tick();
            if (wasacting >= 0 && battle->acting < 0) {
                if (headerfor != wasacting)
                    trace->push_back("actor " + std::to_string(wasacting) + " (nothing shown)");
                trace->push_back(afterturn(*battle));
                headerfor = -1;
            }
            wasacting = battle->acting;
            for (int i = 0; i < battle->battlercount(); ++i) {
                const CBCHARA &b = *battle->battlerat(i);
                int32_t hp = b.points.get(hitpoints);
                ASSERT_GE(hp, 0);
                ASSERT_LE(hp, cdpmax(b, hitpoints));
            }
        }
        trace->push_back("outcome " + std::to_string(battle->outcome));
        draws[run] = randdrawcount() - drawsbefore;
        trace = nullptr;
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(draws[0], draws[1]);
    std::string text;
    for (const std::string &l : traces[0])
        text += l + "\n";
    if (writinggolden()) {
        std::filesystem::create_directories(std::filesystem::path(goldenpath()).parent_path());
        writefile(goldenpath(), text);
    }
    EXPECT_EQ(text, readfile(goldenpath())) << "OMRA_WRITE_GOLDEN=1 writes the trace anew";
}

TEST_F(BattleScenario, TheBattleIsBuiltFromItsGroup)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 2, .seed = 9});
    // Both members of the table take places; only the formation's hero is present.
    ASSERT_EQ(battle->battlercount(), 4);
    EXPECT_EQ(battle->battlerat(0), ::members.at(0));
    EXPECT_EQ(battle->battlerat(0)->present, 1);
    EXPECT_EQ(battle->battlerat(1)->present, 0);
    EXPECT_EQ(battle->state(0).view.shown, 1);
    for (int i : {2, 3}) {
        const CBCHARA &e = *battle->battlerat(i);
        EXPECT_EQ(e.side, 1);
        EXPECT_EQ(e.present, 1);
        EXPECT_EQ(battle->state(i).sourceid, 0); // the demo's slime
        EXPECT_EQ(e.points.get(hitpoints), 20);
        EXPECT_GE(e.standpos, 0);
    }
    EXPECT_EQ(battle->battlerat(2)->x, 200);
    EXPECT_EQ(battle->battlerat(3)->y, 260);
    // A surprise: the party's gauges start a full turn behind.
    EXPECT_LT(CBATTLE::gaugeof(*battle->battlerat(0)), 0);
    EXPECT_GE(CBATTLE::gaugeof(*battle->battlerat(2)), 0);
    EXPECT_EQ(battle->hintdelay, 10);
    EXPECT_EQ(::members.at(0)->battle, battle.get());
    // When the battle goes, the members are the battle's no more; the reserve member stays absent.
    battle.reset();
    EXPECT_EQ(::members.at(0)->battle, nullptr);
    EXPECT_EQ(::members.at(1)->battle, nullptr);
    EXPECT_EQ(::members.at(0)->present, 1);
    EXPECT_EQ(::members.at(1)->present, 0);
}

// The members' group counter starts at 0 and grows after each member with the chance 1/sqrt(n),
// n the current party's slot count: with one slot it grows every time; without a party it stays
// at 0. (Enemy-only battles place nobody, so every member keeps its counted group.)
TEST_F(BattleScenario, TheMembersGroupsCountWithThePartysSlots)
{
    parties.at(0)->formation.resize(1);
    {
        std::unique_ptr<CBATTLE> battle = begin({.group = 0, .flags = BATTLEENEMYONLY, .seed = 9});
        ASSERT_EQ(battle->battlercount(), 4);
        EXPECT_EQ(battle->battlerat(0)->group, 0);
        EXPECT_EQ(battle->battlerat(1)->group, 1);
    }
    gamestate.party = -1;
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .flags = BATTLEENEMYONLY, .seed = 9});
    ASSERT_EQ(battle->battlercount(), 4);
    EXPECT_EQ(battle->battlerat(0)->group, 0);
    EXPECT_EQ(battle->battlerat(1)->group, 0);
}

TEST_F(BattleScenario, TheStrikeByteSetsWhoseGaugesStartAFullTurnBehind)
{
    // 1: the party strikes first, so every enemy starts behind; 2: a surprise, so the party does.
    const struct {
        int8_t strike;
        bool partybehind, enemiesbehind;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, false, false}};
    for (const auto &c : cases) {
        std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = c.strike, .seed = 9});
        ASSERT_EQ(battle->battlercount(), 4);
        for (int i = 0; i < 4; ++i) {
            bool behind = battle->battlerat(i)->side == 0 ? c.partybehind : c.enemiesbehind;
            int32_t g = CBATTLE::gaugeof(*battle->battlerat(i));
            EXPECT_EQ(g < 0, behind) << int(c.strike) << " battler " << i << " gauge " << g;
            EXPECT_GE(g, behind ? -99999999 : 0);
            EXPECT_LT(g, behind ? 0 : 99999999);
        }
    }
}

TEST_F(BattleScenario, EventsReadTheEnemiesOfAGroup)
{
    REPORTCAPTURE capture;
    std::unique_ptr<CBATTLE> battle = begin({});
    ASSERT_NE(evworld.groupsize, nullptr);
    const int solo = sologroup();
    EXPECT_EQ(evworld.groupsize(solo), 1);
    EXPECT_EQ(evworld.groupsize(0), 2);
    EXPECT_EQ(evworld.groupsize(-1), 0);
    SNMICEX record;
    ASSERT_TRUE(evworld.groupenemy(solo, 0, &record));
    EXPECT_STREQ(record.getname().c_str(), "Slime");
    EXPECT_FALSE(evworld.groupenemy(solo, 1, &record));
    EXPECT_FALSE(evworld.groupenemy(solo, -1, &record));
    // The slime's pictures: its battle stand.
    const SPICSET *pictures = evworld.enemypictures(3);
    ASSERT_NE(pictures, nullptr);
    EXPECT_GT(pictures->battlepics.count(), 0);
    EXPECT_EQ(evworld.enemypictures(-1), nullptr);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts().front();
    // Records beyond the data file: nothing (the data file's reader tells of the search number).
    EXPECT_EQ(evworld.groupsize(999), 0);
    EXPECT_FALSE(evworld.groupenemy(999, 0, &record));
    EXPECT_EQ(evworld.enemypictures(999), nullptr);
}

TEST_F(BattleScenario, EnemyOnlyBattlesHaveASidePerEnemy)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .flags = BATTLEENEMYONLY, .seed = 9});
    ASSERT_EQ(battle->battlercount(), 4);
    EXPECT_EQ(battle->battlerat(0)->present, 0);
    EXPECT_EQ(battle->battlerat(2)->side, 1);
    EXPECT_EQ(battle->battlerat(3)->side, 2);
    EXPECT_EQ(battle->hintdelay, 0);
    // The slimes fight each other until one is left.
    run(*battle);
    EXPECT_EQ(battle->outcome, 4);
}

TEST_F(BattleScenario, TheTurnSettlementRunsDefeatEventsAndEscapes)
{
    std::unique_ptr<CBATTLE> battle = begin({.seed = 5});
    ASSERT_EQ(battle->battlercount(), 3);
    // The slime, knocked out by its pending result, runs its defeat event at once; the event (the
    // title menu's cells) ends in that first step, so nothing is left on the battle's chain.
    CBCHARA &slime = *battle->battlerat(2);
    // (the battle's own start event is dropped first)
    delete battle->evchain;
    battle->evchain = nullptr;
    slime.current.events2.add(0);
    slime.result.points.set(hitpoints, -999);
    battleseams.settle(slime);
    EXPECT_EQ(slime.points.get(hitpoints), 0);
    EXPECT_TRUE(slime.result.points.values().empty() || slime.result.points.get(hitpoints) == 0);
    EXPECT_EQ(battle->evchain, nullptr);
    // The hero's escape ends the battle instead of applying the result.
    CBCHARA &hero = *battle->battlerat(0);
    const int32_t before = hero.points.get(hitpoints);
    hero.result.dmgc.set8(SDMG::ESCAPE, 2);
    hero.result.points.set(hitpoints, -10);
    battleseams.settle(hero);
    EXPECT_EQ(battle->escaped, 2);
    EXPECT_EQ(hero.points.get(hitpoints), before);
}

TEST_F(BattleScenario, SettledValuesAreShownStepByStep)
{
    installbattlepresentation();
    std::unique_ptr<CBATTLE> battle = begin({.seed = 5});
    ASSERT_EQ(battle->battlercount(), 3);
    CBCHARA &hero = *battle->battlerat(0);
    ASSERT_EQ(hero.points.get(hitpoints), 50);
    ASSERT_EQ(hero.points2.get(hitpoints), 50);
    // A hit of 25 is applied at once; the line beside the hero still shows 50 and then counts
    // down by the largest power of ten within the difference: 40, then 30, 29 ... 25.
    hero.result.points.set(hitpoints, -25);
    battleseams.settle(hero);
    EXPECT_EQ(hero.points.get(hitpoints), 25);
    EXPECT_EQ(hero.points2.get(hitpoints), 50);
    battleseams.tickdisplay(*battle, hero);
    EXPECT_EQ(hero.points2.get(hitpoints), 40);
    battleseams.tickdisplay(*battle, hero);
    EXPECT_EQ(hero.points2.get(hitpoints), 30);
    battleseams.tickdisplay(*battle, hero);
    EXPECT_EQ(hero.points2.get(hitpoints), 29);
    // Outside a battle the result alone is applied and cleared, and the values shown are the
    // settled ones at once.
    SBATTLERSET *own = hero.battle;
    hero.battle = nullptr;
    hero.result.points.set(hitpoints, -5);
    battleseams.settle(hero);
    EXPECT_EQ(hero.points.get(hitpoints), 20);
    EXPECT_EQ(hero.points2.get(hitpoints), 20);
    EXPECT_EQ(hero.result.points.get(hitpoints), 0);
    hero.battle = own;
}

TEST_F(BattleScenario, ActionsPlayTheirVisualEffectAndPopUpTheirResults)
{
    installbattlepresentation();
    // The hero acts by itself.
    gamestate.flags.resize(5);
    gamestate.flags.set(4, AUTOBATTLEBIT);
    std::unique_ptr<CBATTLE> battle = begin({.seed = 3});
    ASSERT_EQ(battle->battlercount(), 3);
    int seen = 0, popups = 0;
    for (int k = 0; k < 50000 && battle->outcome == 0; ++k) {
        battle->tick();
        for (int o = 0; o < battle->backobjects.count(); ++o) {
            const CEFFECT *e = dynamic_cast<const CEFFECT *>(battle->backobjects.get(o));
            if (!e || e->frame != 0)
                continue;
            // A single-target attack: one target, drawn on the one battler it hits.
            ++seen;
            ASSERT_EQ(e->targets.size(), 1u);
            EXPECT_EQ(e->targets[0].elements.size(), 1u);
            EXPECT_TRUE(e->busy());
        }
        for (int o = 0; o < battle->frontobjects.count(); ++o)
            if (dynamic_cast<const SDMGOBJ *>(battle->frontobjects.get(o)))
                ++popups;
    }
    EXPECT_EQ(battle->outcome, 1);
    EXPECT_GT(seen, 0);
    // The results pop up over the battlers.
    EXPECT_GT(popups, 0);
}

TEST_F(BattleScenario, ThePartyStandsOnItsFormationAtTheStart)
{
    SFORMATION &formation = parties.at(0)->formation;
    // The hero's slot names its standing position and group.
    formation[0].x = 500;
    formation[0].y = 300;
    formation[0].placea = 0;
    formation[0].placeb = 3;
    ::members.at(0)->x = ::members.at(0)->y = 0;
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 9});
    CMEMBER &hero = *::members.at(0);
    const SSTANDPOS &p = gamedb.positions;
    const int32_t n = p.count();
    EXPECT_EQ(hero.standpos, 0);
    EXPECT_EQ(hero.group, 3);
    EXPECT_EQ(hero.x, int16_t(500 + ((n - 1) * p.spacingx) / 2));
    EXPECT_EQ(hero.y, int16_t(300 + ((n - 1) * p.spacingy) / 2));
    EXPECT_TRUE(hero.present);
    EXPECT_TRUE(battle->state(0).view.shown);
    // Mina is outside the formation: absent and not shown.
    EXPECT_FALSE(::members.at(1)->present);
    EXPECT_FALSE(battle->state(1).view.shown);
}

TEST_F(BattleScenario, MainFadeMarkersResolveWithoutTheBattleCommand)
{
    // A block as it comes new: both main-fade words hold the marker of the map's battle fade.
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, 2);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    ASSERT_EQ(param.block.get16(SBTLPARAM_C::FADEVALUE), -10);
    CBATTLE battle(nullptr, nullptr, param);
    // No map: the defaults, no main fade at all (the raw marker would be a full fade).
    EXPECT_EQ(battle.view.mainfade, 0);
    EXPECT_EQ(battle.view.mainfadecolour, 0u);
    EXPECT_EQ(battle.param.block.get16(SBTLPARAM_C::FADEVALUE), 0);

    // With a map the markers take its values, as the battle command does.
    CFLDMAPINFO_C map;
    map.btlmainfadedepth = 120;
    map.btlmainfadecolour = 0x00112233;
    map.mainfadedepth = 40;
    map.mainfadecolour = 0x00445566;
    SBTLPARAM marked;
    marked.block.set16(SBTLPARAM_C::FADEVALUE, -5);
    marked.resolvemainfade(map);
    EXPECT_EQ(marked.block.get16(SBTLPARAM_C::FADEVALUE), 40);
    EXPECT_EQ(marked.block.get32(SBTLPARAM_C::FADECOLOUR), 0x00112233);
    // Other values stay as they are.
    marked.block.set16(SBTLPARAM_C::FADEVALUE, 7);
    marked.block.set32(SBTLPARAM_C::FADECOLOUR, -2);
    marked.resolvemainfade(map);
    EXPECT_EQ(marked.block.get16(SBTLPARAM_C::FADEVALUE), 7);
    EXPECT_EQ(marked.block.get32(SBTLPARAM_C::FADECOLOUR), -2);
}

TEST_F(BattleScenario, EnemiesStandOnTheirGroupEntrysPosition)
{
    // Three standing positions; an entry's position inside them is kept, one outside them is
    // drawn among them. An entry without one has position 2.
    game.reset();
    makegame({{"t_info/enemygroup.txt", demofile("enemygroup.txt") + "solo,Solo,,,,,(tslime(x=200,y=240)),,x\n" +
                                            "places,Places,,,,,(tslime(gdpos=1),tslime(gdpos=0),tslime(x=10),"
                                            "tslime(gdpos=3),tslime(gdpos=-1)),,x\n"}});
    gamedb.positions.resize(3);
    std::unique_ptr<CBATTLE> battle = begin({.group = sologroup() + 1});
    ASSERT_EQ(battle->battlercount(), 2 + 5);
    const int16_t kept[] = {1, 0, 2};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(battle->battlerat(2 + k)->standpos, kept[k]) << k;
    for (int k = 3; k < 5; ++k) {
        EXPECT_GE(battle->battlerat(2 + k)->standpos, 0) << k;
        EXPECT_LT(battle->battlerat(2 + k)->standpos, 3) << k;
    // Without standing positions every enemy stands on position 0.
    battle.reset();
    gamedb.positions.resize(0);
    battle = begin({.group = sologroup() + 1});
    ASSERT_EQ(battle->battlercount(), 2 + 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(battle->battlerat(2 + k)->standpos, 0) << k;
    }
}

// A group may hold a party member (an entry of kind 1, written with the member's name): events
// read that entry as the member, and the battle makes an enemy of the member's battler.
TEST_F(BattleScenario, AGroupEntryOfAMemberReadsAsThatMember)
{
    game.reset();
    makegame({{"t_info/enemygroup.txt", demofile("enemygroup.txt") + "solo,Solo,,,,,(tslime(x=200,y=240)),,x\n" +
                                            "guest,Guest,,,,,(tslime(x=200,y=240),mage(x=320,y=240)),,x\n"}});
    const int guest = sologroup() + 1;
    REPORTCAPTURE capture;
    std::unique_ptr<CBATTLE> battle = begin({.group = guest});
    ASSERT_EQ(evworld.groupsize(guest), 2);
    SNMICEX record;
    ASSERT_TRUE(evworld.groupenemy(guest, 0, &record));
    EXPECT_STREQ(record.getname().c_str(), "Slime");
    ASSERT_TRUE(evworld.groupenemy(guest, 1, &record));
    EXPECT_EQ(record.getname(), ::members.at(1)->getname());
    EXPECT_NE(record.getname(), SSTR("Slime"));
    // After the two members of the member table: the slime, then the mage as an enemy.
    ASSERT_EQ(battle->battlercount(), 2 + 2);
    EXPECT_EQ(battle->battlerat(3)->getname(), ::members.at(1)->getname());
    EXPECT_EQ(battle->battlerat(3)->side, 1);
    EXPECT_EQ(battle->battlerat(3)->owner, nullptr);
    EXPECT_TRUE(capture.reports.empty()) << capture.texts().front();
    // An entry whose member the member table no longer holds gives no record.
    battle.reset();
    ::members.resize(1);
    EXPECT_FALSE(evworld.groupenemy(guest, 1, &record));
    EXPECT_TRUE(evworld.groupenemy(guest, 0, &record));
}

// An enemy entry reads as its enemy record only while that record is there: an entry whose enemy
// the data file does not hold gives no record, and neither does an entry without an enemy or of a
// kind that is neither an enemy nor a member.
TEST_F(BattleScenario, AGroupEntryWithoutItsRecordGivesNone)
{
    TEMPFOLDER folder;
    const std::string path = (std::filesystem::path(folder.path()) / "b_info.dat").string();
    const std::string oldpath = getdatafilepath();
    DATAFILEBUILDER file;
    SBCHLOAD enemy;
    enemy.names.add("Bat");
    SBUFFER bytes;
    enemy.write(bytes);
    file.addrecord(SECTION_ENEMIES, bytes);
    SENEMYGROUP group;
    group.names.add("Mixed");
    const struct {
        int16_t kind, id;
        bool found;
    } rows[] = {
        {0, 0, true},   // the one enemy record
        {0, 1, false},  // past the enemy records
        {0, -1, false}, // no enemy
        {2, 0, false},  // neither an enemy nor a member
        {1, 99, false}, // a member the member table does not hold
    };
    for (const auto &row : rows) {
        SENEMYENTRY e;
        e.kind = row.kind;
        e.id = row.id;
        group.enemies.add(e);
    }
    SBUFFER groupbytes;
    group.write(groupbytes);
    file.addrecord(SECTION_ENEMYGROUPS, groupbytes);
    ASSERT_TRUE(file.save(path));
    setdatafilepath(path.c_str());
    REPORTCAPTURE capture;
    ASSERT_EQ(evworld.groupsize(0), 5);
    for (int i = 0; i < 5; i++) {
        SNMICEX record;
        EXPECT_EQ(evworld.groupenemy(0, i, &record), rows[i].found) << "entry " << i;
        EXPECT_EQ(record.getname(), SSTR(rows[i].found ? "Bat" : "")) << "entry " << i;
    }
    setdatafilepath(oldpath.c_str());
}

// An entry's down effect: "*def" takes the block's default (its word at 56), "*none" none, an
// entry without one keeps its enemy's own. An entry's group is kept, group 0 included; entries
// without one are counted from group 0. An entry not shown ("q=0") is not there.
TEST_F(BattleScenario, GroupEntriesGiveTheirDownEffectGroupAndPresence)
{
    game.reset();
    makegame({{"t_info/enemygroup.txt", demofile("enemygroup.txt") + "solo,Solo,,,,,(tslime(x=200,y=240)),,x\n" +
                                            "downs,Downs,,,,,(tslime(downefc=*def),tslime(downefc=*none,subgrp=4),"
                                            "tslime(subgrp=2,q=0),tslime,tslime,tslime(subgrp=0)),,x\n"}});
    setrandseed(1);
    SBTLPARAM param;
    param.block.set16(SBTLPARAM_C::GROUP, int16_t(sologroup() + 1));
    param.block.set16(SBTLPARAM_C::FADEVALUE, 0);
    param.block.set16(56, 3);
    param.backlayers = SINDEXCOMBI{};
    param.frontlayers = SINDEXCOMBI{};
    CBATTLE battle(nullptr, nullptr, param);
    ASSERT_EQ(battle.battlercount(), 2 + 6);
    const SBCHLOAD record(battle.state(4).sourceid);
    const int16_t own = record.stats.statc.get16(SJSKSTAT_C::DOWNEFC);
    ASSERT_NE(own, 3);
    const struct {
        int16_t down, group;
        uint8_t present;
    } rows[] = {{3, 0, 1}, {-1, 4, 1}, {own, 2, 0}};
    for (int k = 0; k < 3; ++k) {
        const CBCHARA &e = *battle.battlerat(2 + k);
        EXPECT_EQ(e.current.statc.get16(SJSKSTAT_C::DOWNEFC), rows[k].down) << k;
        EXPECT_EQ(e.group, rows[k].group) << k;
        EXPECT_EQ(e.present, rows[k].present) << k;
        EXPECT_EQ(battle.state(2 + k).view.shown, rows[k].present) << k;
    }
    // Group 0 is an entry's own group too: the last entry stays in it, though the automatic
    // count of the two entries before it has moved on past 0.
    ASSERT_GT(battle.battlerat(6)->group, 0);
    EXPECT_EQ(battle.battlerat(7)->group, 0);
}

// An entry's standing position outside the table is drawn with one random number even when the
// table holds a single position; one inside it draws none.
TEST_F(BattleScenario, AStandingPositionOutsideTheTableTakesOneDraw)
{
    game.reset();
    makegame({{"t_info/enemygroup.txt", demofile("enemygroup.txt") + "solo,Solo,,,,,(tslime(x=200,y=240)),,x\n" +
                                            "inside,Inside,,,,,(tslime(gdpos=0)),,x\n" +
                                            "outside,Outside,,,,,(tslime(gdpos=1)),,x\n"}});
    gamedb.positions.resize(1);
    uint64_t draws[2];
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<CBATTLE> battle = begin({.group = sologroup() + 1 + k, .seed = 3});
        draws[k] = randdrawcount() - drawsbefore;
        ASSERT_EQ(battle->battlercount(), 2 + 1);
        EXPECT_EQ(battle->battlerat(2)->standpos, 0) << k;
    }
    EXPECT_EQ(draws[1], draws[0] + 1);
}

// The battle starts its group's start event when the group names one, else the game's default;
// its end event is likewise the group's or the default. Each is told by its arguments.
TEST_F(BattleScenario, TheStartAndEndEventsAreTheGroupsOrTheDefaults)
{
    game.reset();
    makegame({{"t_info/enemygroup.txt", demofile("enemygroup.txt") + "solo,Solo,,,,,(tslime(x=200,y=240)),,x\n" +
                                            "both,Both,,,camp(5),gameover(6),(tslime(x=200,y=240)),,x\n" +
                                            "start,Start,,,camp(5),,(tslime(x=200,y=240)),,x\n" +
                                            "end,End,,,,gameover(6),(tslime(x=200,y=240)),,x\n"}});
    const SEVREF savedstart = gamedb.battlestartevent, savedend = gamedb.battleendevent;
    SEVREF defaultstart(0, 0), defaultend(0, 1);
    defaultstart.args = SINT64VECTOR{9};
    defaultend.args = SINT64VECTOR{8};
    const struct {
        int group; // after the lone enemy's group
        bool defaults;
        std::vector<int64_t> startargs, endargs;
        bool started;
    } rows[] = {
        {0, true, {9}, {8}, true},
        {1, true, {5}, {6}, true},
        {2, true, {5}, {8}, true},
        {3, true, {9}, {6}, true},
        {0, false, {}, {}, false},
        {1, false, {5}, {6}, true},
    };
    for (const auto &r : rows) {
        gamedb.battlestartevent = r.defaults ? defaultstart : SEVREF();
        gamedb.battleendevent = r.defaults ? defaultend : SEVREF();
        std::unique_ptr<CBATTLE> battle = begin({.group = sologroup() + r.group});
        ASSERT_EQ(battle->evchain != nullptr, r.started) << r.group << " " << r.defaults;
        if (battle->evchain) {
            EXPECT_EQ(battle->evchain->args.values(), r.startargs) << r.group;
            EXPECT_EQ(battle->evchain->nested, nullptr) << r.group;
        }
        EXPECT_EQ(battle->endevent.isset(), !r.endargs.empty()) << r.group << " " << r.defaults;
        EXPECT_EQ(battle->endevent.args.values(), r.endargs) << r.group << " " << r.defaults;
    }
    gamedb.battlestartevent = savedstart;
    gamedb.battleendevent = savedend;
}
