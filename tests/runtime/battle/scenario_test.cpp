// Whole battles of a game converted from text, run headless one step per pass: the demo game
// with a lone test enemy and its group added, and the hero's stats set for the fight.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "converter/members.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/battletables.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/battle/popups.h"
#include "runtime/battle/presentation.h"
#include "runtime/battle/targetselect.h"
#include "runtime/dialogs/btlcmddialog.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evrunner.h"
#include "runtime/events/evworld.h"
#include "runtime/host/display.h"
#include "runtime/host/glyph.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/picturesource.h"
#include "runtime/host/texture.h"
#include "runtime/host/winstyle.h"
#include "platform/gldevice.h"
#include "runtime/host/keyscript.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"
#include "tests/support/files.h"
#include "tests/support/goldenframe.h"
#include "tests/support/fixturegame.h"

namespace {

int findrecord(const SNMICEXARRAY &list, const char *name)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->getname() == name)
            return i;
    return -1;
}

std::string demofile(const char *name) { return readfile(demogamepath() + "/t_info/" + name); }

// The hero's line with the stats of the fight: MHP 50, ATK 40, DEF 8, SPD 10.
std::string members()
{
    std::string text = demofile("member.txt");
    std::string from = "((40,5,8,6,2,5)";
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), "((50,0,40,8,0,10)");
    return text;
}

// The demo's skills, their physical attacks taking hit points by the attack equation.
std::string skills()
{
    std::string text = demofile("skill.txt");
    const std::string from = "efslash,attack,,,(", to = "efslash,attack,,(hp:1),(";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The demo's conditions, poison without its cost limit (a negative limit forbids every action
// while it holds, and these fights poison the party).
std::string conditions()
{
    std::string text = demofile("cond.txt");
    const std::string from = ",hp:-5,";
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), ",,");
    return text;
}


int16_t hitpoints = -1;

class BattleScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedworld = evworld;
        makegame();
    }
    // The game of the fights, with further texts written over it.
    void makegame(const std::vector<std::pair<std::string, std::string>> &more = {})
    {
        game = std::make_unique<FIXTUREGAME>(std::initializer_list<std::pair<std::string, std::string>>{
            {"t_info/enemy.txt",
             demofile("enemy.txt") + "tslime,Slime,,,,,,(stand=bslime),,,,,,,((5,0,16,8,0,1),,,,),,,,,,(bite),100,30,"
                                     "(herb(600)),,x\n"},
            {"t_info/enemygroup.txt", demofile("enemygroup.txt") + "solo,Solo,,,,,(tslime(x=200,y=240)),,x\n"},
            {"t_info/member.txt", members()},
            {"t_info/cond.txt", conditions()},
            {"t_info/skill.txt", skills() + "flee,Flee,,,(escp,,,,,,,,(,,1,,std,,1,,0,0,0,,),,1,,,,,0),,x\n"},
        });
        for (const auto &[name, bytes] : more)
            game->folder.write(name, bytes);
        ASSERT_TRUE(game->convert()) << game->reporttext();
        prepare();
    }
    // The game state, the party (the hero alone) and the members as at the start of a battle.
    void prepare()
    {
        gamestate.reset();
        ASSERT_TRUE(parties.load());
        gamestate.party = 0;
        SPARTY &party = *parties.at(0);
        // The hero alone.
        for (int s = 1; s < party.formation.count(); ++s)
            party.formation[s].member = -1;
        party.bag.clear();
        // The member table as the data file holds it, each member fighting with its own stat
        // block (no jobs or equipment), so the stats are those of its line.
        SBUFFER section;
        loadsection(&section, SECTION_MEMBERS, -1);
        SMEMBERDEFS defs;
        uint32_t cursor = 0;
        defs.read(section, cursor);
        ASSERT_GE(defs.count(), 2);
        ::members.resize(defs.count());
        for (int m = 0; m < defs.count(); ++m) {
            SBUFFER bytes;
            defs.at(m)->write(bytes);
            uint32_t at = 0;
            ::members.at(m)->read(bytes, at);
            ::members.at(m)->current = ::members.at(m)->stats;
        }
        hitpoints = int16_t(findrecord(gamedb.cdps, "ＨＰ"));
        ASSERT_GE(hitpoints, 0);
        CMEMBER &hero = *::members.at(0);
        hero.points.set(hitpoints, cdpmax(hero, hitpoints));
        hero.memc.set64(SMEMVARIA_C::EXP, 10);
        hero.current.skilluse.clear();
        SSKILLUSE attack;
        attack.skill = int16_t(findrecord(gamedb.skills, "攻撃"));
        attack.priority1 = attack.frequency = attack.target1 = 1;
        attack.flags = 0x03;
        attack.turn1 = 1;
        attack.turnrange2 = 12252240;
        attack.count = 1;
        hero.current.skilluse.add(attack);
        battleseams = defaultbattleseams();
        // The demo counts turns on the gauge itself; these fights keep no turn counter, so the
        // rules' turn ranges hold on every turn.
        gamedb.base.turncdp = -1;
        gamedb.base.expgain.rate = gamedb.base.moneygain.rate = 6000;
        gamedb.base.expgain.rate2 = gamedb.base.moneygain.rate2 = 6000;
        keystate.clear();
    }
    void TearDown() override
    {
        // The battles' and the presentation's entries of the scene table go with the game.
        evworld = savedworld;
        battleseams = defaultbattleseams();
        ::members.clear();
        parties.clear();
        gamestate.reset();
        game.reset();
    }

    // A fight of the converted game: the enemy group, the battle flags, the strike byte (1 the
    // party strikes first), the seed, and whether the mage joins the hero (at full hit points,
    // with the hero's rules).
    struct FIGHT {
        int group = 2;
        int32_t flags = 0;
        int8_t strike = 0;
        uint32_t seed = 1;
        bool mage = false;
        SINDEXCOMBI backlayers{};   // the battle field's scene layers
        CESSENCE *parent = nullptr; // whose window style the battle takes
    };
    // The battle of a fight; drawsbefore holds the count of random draws just before it starts.
    // The battle has no field; the test steps it as the field would.
    std::unique_ptr<CBATTLE> begin(const FIGHT &f)
    {
        if (f.mage) {
            parties.at(0)->formation[1].member = 1;
            CMEMBER &mage = *::members.at(1);
            mage.points.set(hitpoints, cdpmax(mage, hitpoints));
            mage.current.skilluse = ::members.at(0)->current.skilluse;
        }
        setrandseed(f.seed);
        drawsbefore = randdrawcount();
        SBTLPARAM param;
        param.battleflags.set(1, f.flags);
        param.block.set8(SBTLPARAM_C::STRIKE, f.strike);
        param.block.set16(SBTLPARAM_C::GROUP, int16_t(f.group));
        // No main fade (the battle command takes it from the map).
        param.block.set16(SBTLPARAM_C::FADEVALUE, 0);
        param.backlayers = f.backlayers;
        param.frontlayers = SINDEXCOMBI{};
        return std::make_unique<CBATTLE>(f.parent, nullptr, param);
    }
    // Steps the battle until it has an outcome; the passes taken.
    static int run(CBATTLE &battle, int limit = 5000)
    {
        int k = 0;
        while (battle.outcome == 0 && k++ < limit) {
            battle.tick();
        }
        return k;
    }

    std::unique_ptr<FIXTUREGAME> game;
    uint64_t drawsbefore = 0;
    SEVWORLD savedworld;
};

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
        REPORTCAPTURE capture;
        std::unique_ptr<CBATTLE> battle = begin({.seed = seed});
        ASSERT_EQ(battle->battlercount(), 3) << seed;
        run(*battle);
        EXPECT_EQ(battle->outcome, 1) << seed;
        CMEMBER &hero = *::members.at(0);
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
        // The party's reward lines.
        EXPECT_TRUE(text.notempty()) << seed;
        SPARTY &party = *parties.at(0);
        const int herb = findrecord(gamedb.items, "薬草");
        ASSERT_GE(herb, 0);
        EXPECT_EQ(party.bag.get(int16_t(herb)), 1) << seed;
        // The defeat count of the enemy record (the fourth enemy) and the group met.
        ASSERT_NE(gamestate.bags.at(0), nullptr);
        EXPECT_EQ(gamestate.bags.at(0)->get(3), 1) << seed;
        // (when the game keeps a dictionary of groups)
        EXPECT_EQ(gamestate.inzuk(6, 2), SEVVARIA::zukslot(6) >= 0) << seed;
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
    // The slime, knocked out by its pending result, runs its defeat event on the battle's chain.
    CBCHARA &slime = *battle->battlerat(2);
    // (the battle's own start event is dropped first)
    delete battle->evchain;
    battle->evchain = nullptr;
    slime.current.events2.add(0);
    slime.result.points.set(hitpoints, -999);
    battleseams.settle(slime);
    EXPECT_EQ(slime.points.get(hitpoints), 0);
    EXPECT_TRUE(slime.result.points.values().empty() || slime.result.points.get(hitpoints) == 0);
    EXPECT_NE(battle->evchain, nullptr);
    // The hero's escape ends the battle instead of applying the result.
    CBCHARA &hero = *battle->battlerat(0);
    const int32_t before = hero.points.get(hitpoints);
    hero.result.dmgc.set8(SDMG::ESCAPE, 2);
    hero.result.points.set(hitpoints, -10);
    battleseams.settle(hero);
    EXPECT_EQ(battle->escaped, 2);
    EXPECT_EQ(hero.points.get(hitpoints), before);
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

namespace {

// The demo's battle command menu, which has no cells of its own: the attack (skill 0), the party
// command and the inspection.
const char *COMMANDMENU = "<btlmenu>\nselect(+攻撃(id=0));\nselect(+作戦(id=-23));\nselect(+調べる(id=-20));\n";

// Plays a key script into the battle through the keyboard path (keys, first presses and repeats),
// one battle step per scripted step.
void playinto(CBATTLE &battle, const std::string &text)
{
    SKEYSCRIPT script;
    std::string error;
    ASSERT_TRUE(script.parse(text, error)) << error;
    openinput(&script);
    while (!script.finished()) {
        pollkeyboard();
        keystate.update();
        battle.tick();
    }
    closeinput();
    keystate.clear();
}

// Steps the battle without keys until the test holds; false when it never did.
template <class TEST> bool until(CBATTLE &battle, TEST test, int limit = 3000)
{
    keystate.clear();
    for (int k = 0; k < limit; ++k) {
        if (test())
            return true;
        battle.tick();
    }
    return test();
}

} // namespace

class PlayerCommands : public BattleScenario {
protected:
    void SetUp() override
    {
        savedworld = evworld;
        std::copy(std::begin(evcommands), std::end(evcommands), savedcommands);
        makegame({{"t_info/base.txt", withmenu(demofile("base.txt"))},
                 {"t_info/commonev.txt", demofile("commonev.txt") + COMMANDMENU}});
        installeventinterpreter();
        installselectcommands();
        installbattlecommands();
        installbattlepresentation();
        presentationshowresult = battleseams.showresult;
        battleseams.showresult = recordshown;
        shown.clear();
    }
    void TearDown() override
    {
        eventinterpreter = SEVENTINTERPRETER();
        std::copy(std::begin(savedcommands), std::end(savedcommands), evcommands);
        BattleScenario::TearDown();
        // What the frame test set up.
        releasedevice();
        picturesource = nullptr;
        pictureseen = nullptr;
        actionblock = nullptr;
        piccategories.clear();
        glyphcache.clear();
        picturecache.clear();
    }
    // The base settings with the battle menu's build event.
    static std::string withmenu(std::string text)
    {
        const std::string from = "\n,,0,0,0";
        size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), "\nbtlmenu,,0,0,0");
        return text;
    }
    // A dialog that reads keys: its opening done, its build event run, not closing.
    template <class DIALOG> static DIALOG *ready(CESSENCE *task)
    {
        auto *d = dynamic_cast<DIALOG *>(task);
        return d && !d->evchain && d->framecounter >= d->frames && !d->closeflag ? d : nullptr;
    }
    static CBTLBASESLCDIALOG *commandmenu(CBATTLE &battle) { return ready<CBTLBASESLCDIALOG>(battle.child.get()); }
    // The battlers whose results were shown, in order.
    static inline std::vector<int> shown;
    static void recordshown(CBATTLE &battle, CBCHARA &b, const SDMG &r)
    {
        shown.push_back(battle.indexof(&b));
        presentationshowresult(battle, b, r);
    }
    static inline void (*presentationshowresult)(CBATTLE &, CBCHARA &, const SDMG &) = nullptr;
    static CSELECTTARGET *selection(CBATTLE &battle) { return dynamic_cast<CSELECTTARGET *>(battle.child.get()); }
    EVCOMMAND savedcommands[256] = {};
};

TEST_F(PlayerCommands, AttackTheSecondEnemyAfterACancelThenEndThroughTheBattleMenu)
{
    // The two slimes of the village; the party strikes first.
    // The hero knows the attack.
    ::members.at(0)->current.skills.add(0);
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_EQ(battle->battlercount(), 4);
    ASSERT_TRUE(battle->playercontrolled(0));
    CBCHARA &first = *battle->battlerat(2), &second = *battle->battlerat(3);
    ASSERT_LT(first.x, second.x);

    // The hero's command menu opens as the battle's child, with the attack and the party command.
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->acting, 0);
    EXPECT_EQ(battle->state(0).actionstate, 1);
    ASSERT_EQ(commandmenu(*battle)->cells.count(), 3);
    EXPECT_EQ(commandmenu(*battle)->cells.at(0)->id, 0);
    EXPECT_EQ(commandmenu(*battle)->cells.at(1)->id, -23);

    // Attack: the target cursor starts on the first slime; right moves it to the second.
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 4);
    EXPECT_EQ(selection(*battle)->cursor, 2);
    playinto(*battle, "1 right\n1 -\n");
    ASSERT_NE(selection(*battle), nullptr);
    EXPECT_EQ(selection(*battle)->cursor, 3);
    // The preview of the attack on the slime under the cursor; none on an empty place.
    SDMG preview;
    SACTIONPREVIEW p;
    EXPECT_TRUE(battlehost(*battle).previewaction(3, preview, p));
    EXPECT_EQ(p.result, &preview);
    EXPECT_EQ(p.hitcount, effecthitcount(*battle->state(0).action));
    EXPECT_FALSE(battlehost(*battle).previewaction(9, preview, p));
    EXPECT_TRUE(battlehost(*battle).choosing(0));
    EXPECT_FALSE(battlehost(*battle).choosing(3));

    // Cancel: back to the command menu, nobody hit.
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 1);
    EXPECT_TRUE(shown.empty());

    // Attack again, the second slime.
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(selection(*battle)->cursor, 2);
    playinto(*battle, "1 right\n1 -\n1 decide\n1 -\n");
    EXPECT_EQ(selection(*battle), nullptr);
    ASSERT_EQ(battle->chosentargets.count(), 1);
    EXPECT_EQ(battle->chosentargets[0], 3);
    // The turn ends with the result shown on the second slime alone, its pop-up over it.
    ASSERT_TRUE(until(*battle, [&] { return battle->acting != 0; }));
    EXPECT_EQ(shown, std::vector<int>{3});
    EXPECT_EQ(battle->state(0).lasttarget, 3);
    bool overit = false;
    for (int o = 0; o < battle->frontobjects.count(); ++o)
        if (const auto *p = dynamic_cast<const SDMGOBJ *>(battle->frontobjects.get(o)))
            overit = overit || p->anchorx == scenex(second, battle->state(3).view);
    EXPECT_TRUE(overit);

    // The hero's next command: the party command opens the battle menu under the command
    // menu; its first entry ends the battle as lost.
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr || battle->outcome != 0; }));
    ASSERT_EQ(battle->outcome, 0);
    playinto(*battle, "1 down\n1 -\n1 decide\n1 -\n");
    ASSERT_NE(commandmenu(*battle), nullptr);
    EXPECT_EQ(commandmenu(*battle)->childkind, CHILD_PARTYCOMMAND);
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) && ready<CSELECTBOX>(commandmenu(*battle)->child.get()); }));
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return battle->outcome != 0; }));
    EXPECT_EQ(battle->menustate, 2);
    EXPECT_EQ(battle->outcome, 2);
    EXPECT_EQ(battle->child, nullptr);
}

TEST_F(PlayerCommands, EventCommandsReachTheBattleScene)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 3});
    CBATTLE *b = battle.get();
    EXPECT_EQ(evworld.battlerat(b, 2), battle->battlerat(2));
    EXPECT_EQ(evworld.battlerchara(b, 3), battle->battlerat(3));
    EXPECT_EQ(evworld.battlerat(b, 9), nullptr);
    EXPECT_EQ(evworld.chosentargets(b), &battle->chosentargets);

    // A selection for an event: one battler from the selected one, the kind as the state filter.
    battle->chosentargets.add(2);
    ASSERT_TRUE(evworld.targetselect(b, 3, 1, 5));
    const auto *select = dynamic_cast<const CSELECTTARGET *>(battle->child.get());
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(battle->childkind, CHILD_ASK);
    EXPECT_EQ(select->cursor, 3);
    EXPECT_EQ(select->statefilter, 1);
    EXPECT_EQ(select->count, 1);
    EXPECT_EQ(select->keymode, 5);
    EXPECT_EQ(select->inspection, 0);
    EXPECT_EQ(battle->chosentargets.count(), 0);
    // Only one child at a time.
    EXPECT_FALSE(evworld.targetselect(b, 2, 1, 5));
    battle->deletechildren();

    // A pose: the battler's picture of the kind plays once; a kind it lacks plays nothing.
    CBCHARA &hero = *battle->battlerat(0);
    const int16_t stand = findpicture(hero.current.pictures.battlepics, gamedb.base.startaction[0], false);
    evworld.setpose(&hero, gamedb.base.startaction[0], 2);
    if (stand >= 0) {
        EXPECT_EQ(battle->state(0).view.sprite.oneshot, uint16_t(stand));
        EXPECT_EQ(battle->state(0).view.sprite.loopcount, 2);
    } else {
        EXPECT_EQ(battle->state(0).view.sprite.oneshot, 0xFFFE);
    }
    battle->state(0).view.sprite.oneshot = 0xFFFE;
    evworld.setpose(&hero, 30000, 1);
    EXPECT_EQ(battle->state(0).view.sprite.oneshot, 0xFFFE);

    // A line of the top display, and a visual effect in the back objects.
    SNMIC name;
    name.names.add("Slime");
    evworld.topdisplay(b, name);
    EXPECT_EQ(battle->topdsp.slot[0].life, gamedb.base.namedisplay[0]);
    const int before = battle->backobjects.count();
    evworld.battleeffect(b, 0, 1, SINDEXARRAY{2}, SINDEXARRAY{2}, 0, 3, 1);
    EXPECT_EQ(battle->backobjects.count(), before + 1);
    evworld.battleeffect(b, -1, 1, SINDEXARRAY{2}, SINDEXARRAY{2}, 0, 3, 1);
    EXPECT_EQ(battle->backobjects.count(), before + 1);
}

namespace {

// The task above the battle in the frame test: it only lends the battle the game's window style.
class CSTYLEROOT : public CESSENCE {
public:
    CSTYLEROOT() { winstyle = defaultwinstyle(); }
    int step() override { return 1; }
    void draw() override {}
};

const std::string BATTLEGOLDEN = std::string(OMRA_SOURCE_DIR) + "/tests/runtime/battle/golden";

// The battle as the frame shows it, against a stored frame (OMRA_WRITE_GOLDEN=1 writes it).
void expectbattleframe(CBATTLE &battle, const std::string &name)
{
    displaydevice()->settarget(omra::TARGET_RENDER);
    displaydevice()->clear(0xFF000000u, true);
    battle.drawtree();
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(readgamearea(pixels, w, h));
    expectgolden(BATTLEGOLDEN + "/" + name, w, h, pixels, 2);
}

} // namespace

// The scene the battle task draws: the field behind, the slimes and the hero in their standing
// pictures, the hero's values and gauge, the target cursor with its mark and the action's name;
// then the attack's visual effect and its pop-up over the second slime.
TEST_F(PlayerCommands, TheBattleDrawsItsScene)
{
    std::filesystem::copy(demogamepath() + "/image", "image", std::filesystem::copy_options::recursive);
    if (!createheadlessdisplay(640, 480))
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << displayerror();
    usegamedatapictures();
    piccategories.clear();
    CSTYLEROOT root;
    ::members.at(0)->current.skills.add(0);
    std::unique_ptr<CBATTLE> battle =
        begin({.group = 0, .strike = 1, .seed = 7, .backlayers = SINDEXCOMBI{0}, .parent = &root});
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    expectbattleframe(*battle, "commandmenu.png");
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    playinto(*battle, "1 right\n1 -\n");
    for (int k = 0; k < 8; ++k)
        battle->tick();
    expectbattleframe(*battle, "targetcursor.png");
    playinto(*battle, "1 decide\n1 -\n");
    // A few steps into the attack's effect, then into its pop-up.
    ASSERT_TRUE(until(*battle, [&] { return battle->backobjects.count() > 0; }));
    for (int k = 0; k < 6; ++k)
        battle->tick();
    expectbattleframe(*battle, "attackeffect.png");
    ASSERT_TRUE(until(*battle, [&] { return battle->frontobjects.count() > 0; }));
    for (int k = 0; k < 6; ++k)
        battle->tick();
    expectbattleframe(*battle, "attackpopup.png");
}

// A result shows its pop-up at the foot of the battler's picture and its damaged or healed pose;
// the second result flags leave either out; a damage look without a picture hides the battler.
TEST_F(PlayerCommands, ResultsShowTheirPopUpAndPose)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .seed = 3});
    CBCHARA &slime = *battle->battlerat(2);
    SANIPLAYER &sprite = battle->state(2).view.sprite;
    // No pictures of these kinds: the looks hide, and the healed pose plays nothing.
    gamedb.base.damageaction[0] = 30000;
    gamedb.base.damageaction[1] = 2;
    gamedb.base.damageaction[2] = 7;
    gamedb.base.recoveraction[0] = 30001;
    SDMGLABELROW row;
    row.action = -1;
    row.loops = -1;
    row.time = 11;
    gamedb.critical.rows.assign(1, row);
    struct CASE {
        const char *name;
        int32_t change;
        uint16_t flags, flags2;
        int8_t level;
        bool popup;
        uint16_t oneshot;
        int16_t hide, loops;
    };
    for (const CASE &c : {
             CASE{"damage", -5, 0, 0, 0, true, 0xFFFE, 7, 2},
             CASE{"critical damage takes its row's hide time", -5, 0, 0, 1, true, 0xFFFE, 11, 2},
             CASE{"hurt without a change", 0, 0x20, 0, 0, true, 0xFFFE, 7, 2},
             CASE{"no pop-up", -5, 0, 0x200, 0, false, 0xFFFE, 7, 2},
             CASE{"no pose", -5, 0, 0x400, 0, true, 5, 3, 4},
             CASE{"healing", 5, 0, 0, 0, true, 0xFFFE, 3, 4},
         }) {
        battle->frontobjects.clear();
        sprite.oneshot = 5;
        sprite.oneshottime = 3;
        sprite.loopcount = 4;
        SDMG r;
        r.points.set(hitpoints, c.change);
        r.dmgc.set16(SDMG::FLAGS, c.flags);
        r.dmgc.set16(SDMG::FLAGS2, c.flags2);
        r.dmgc.set8(SDMG::SUCCESSLEVEL, c.level);
        presentationshowresult(*battle, slime, r);
        ASSERT_EQ(battle->frontobjects.count(), c.popup ? 1 : 0) << c.name;
        if (c.popup) {
            const auto *p = dynamic_cast<const SDMGOBJ *>(battle->frontobjects.get(0));
            ASSERT_NE(p, nullptr) << c.name;
            const SBCHARAVIEW &v = battle->state(2).view;
            EXPECT_EQ(p->anchorx, scenex(slime, v)) << c.name;
            EXPECT_EQ(p->anchory, sceney(slime, v) + picheight(v) / 2) << c.name;
        }
        EXPECT_EQ(sprite.oneshot, c.oneshot) << c.name;
        EXPECT_EQ(sprite.oneshottime, c.hide) << c.name;
        EXPECT_EQ(sprite.loopcount, c.loops) << c.name;
    }
}

// Inspecting: the cursor starts on the hero and moves over every battler on screen; the decide
// key opens the battler's description, the cancel key ends the inspection back at the menu.
TEST_F(PlayerCommands, InspectionDescribesTheBattlerUnderTheCursor)
{
    std::unique_ptr<CBATTLE> battle = begin({.group = 0, .strike = 1, .seed = 7});
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    playinto(*battle, "1 up\n1 -\n1 decide\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 2);
    const CSELECTTARGET &inspect = *selection(*battle);
    EXPECT_EQ(inspect.cursor, 0);
    EXPECT_EQ(inspect.inspection, 1);
    EXPECT_EQ(inspect.keymode, 6);
    EXPECT_EQ(inspect.statefilter, 3);
    // The switch key (extra 1) goes over to the enemies.
    playinto(*battle, "1 extra1\n1 -\n");
    ASSERT_NE(selection(*battle), nullptr);
    EXPECT_EQ(selection(*battle)->cursor, 2);
    playinto(*battle, "1 decide\n1 -\n");
    ASSERT_NE(selection(*battle), nullptr);
    const auto *description = dynamic_cast<const CITEMDIALOG *>(selection(*battle)->child.get());
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->battler, battle->battlerat(2));
    EXPECT_EQ(description->mode, ITEMDLG_READONLY);
    // Its cancel closes the description; the next ends the inspection.
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) && ready<CITEMDIALOG>(selection(*battle)->child.get()); }));
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return selection(*battle) && !selection(*battle)->child; }));
    playinto(*battle, "1 cancel\n1 -\n");
    ASSERT_TRUE(until(*battle, [&] { return commandmenu(*battle) != nullptr; }));
    EXPECT_EQ(battle->state(0).actionstate, 1);
    EXPECT_EQ(battle->acting, 0);
}
