#pragma once
// The fights of the battle scenario tests: the demo game converted with a lone test enemy and its
// group added and the hero's stats set for the fight, the members and the party as at the start
// of a battle, and one builder for a fight (its group, flags, strike, seed and members).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "converter/members.h"
#include "core/base/numeric.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/host/keys.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/script/evworld.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"

// A namespace of their own: other test fixtures have helpers of the same names.
namespace battlefights {

inline int findrecord(const SNMICEXARRAY &list, const char *name)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->getname() == name)
            return i;
    return -1;
}

inline std::string demofile(const char *name) { return readfile(demogamepath() + "/t_info/" + name); }

// Replaces the first occurrence of from; the fixture must hold it.
inline void replacefirst(std::string &text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
}

// The hero's line with the stats of the fight: MHP 50, ATK 40, DEF 8, SPD 10; its level follows
// its experience on a curve normalised at level 10.
inline std::string fightmembers()
{
    std::string text = demofile("member.txt");
    replacefirst(text, "((40,5,8,6,2,5)", "((50,0,40,8,0,10)");
    replacefirst(text, ",,,4,0,0,(main=fighter),(weapon=sword,armor=robe),1,20,1,",
                 ",,,4,0,0,(main=fighter),(weapon=sword,armor=robe),10,20,1,");
    return text;
}

// The experience curve of these fights: A = 1, B = 2, scale 1000, P = 1, so level L needs 10 L^2.
// The demo's battle menu and battle-end event are left out: these fights are fought by the
// battlers' own rules and end when the test says.
inline std::string fightbase()
{
    std::string text = demofile("base.txt");
    replacefirst(text, "\n0,0,1,2,0,0,1,15,1,-1,0", "\n0,0,1,2,0,0,1,1000,10,-1,0");
    replacefirst(text, "\nbattlemenu,*none,0,0,0", "\n,,0,0,0");
    replacefirst(text, "\n*none,battleend", "\n*none,*none");
    return text;
}

// The lone test enemy's group, added after the demo's own (one line each).
inline int sologroup()
{
    const std::string text = demofile("enemygroup.txt");
    return int(std::count(text.begin(), text.end(), '\n'));
}

// The demo's skills, their physical attacks taking hit points by the attack equation.
inline std::string fightskills()
{
    std::string text = demofile("skill.txt");
    const std::string from = "efslash,attack,,,(", to = "efslash,attack,,(hp:1),(";
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The demo's conditions. Its knocked-out condition must stop the gauge: without that a
// knocked-out battler still takes turns, and at the start of each its one-level condition ticks
// away and its hit points come back to 1.
inline std::string fightconditions()
{
    std::string text = demofile("cond.txt");
    EXPECT_NE(text.find(",snf1|mah|stp,"), std::string::npos);
    return text;
}

inline int16_t hitpoints = -1;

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
            {"t_info/member.txt", fightmembers()},
            {"t_info/base.txt", fightbase()},
            {"t_info/cond.txt", fightconditions()},
            {"t_info/skill.txt", fightskills() + "tflee,Flee,,,(escp,,,,,,,,(,,1,,std,,1,,0,0,0,,),,1,,,,,0),,x\n"},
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
        // The hero and Mina, the two members these fights were written for; members who join
        // later in the demo stay out of them.
        ASSERT_GE(defs.count(), 2);
        ::members.resize(2);
        for (int m = 0; m < 2; ++m) {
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
        installbattleworld();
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
        int group = -1; // the lone test enemy's group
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
        param.block.set16(SBTLPARAM_C::GROUP, int16_t(f.group < 0 ? sologroup() : f.group));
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

} // namespace battlefights
