#pragma once
// The demo game converted with neutral battle settings and a few effects of our own, for the
// effect computation and the use of items and skills: no minimum damage or hit rate, step curves
// whose value at the ratio 1 is 1 (penetration and precision of 1 against 1 change nothing), critical and block tables
// of two and one levels, an attack setting whose ratio follows the element factor and the level
// factor to the first power, and three damage-equation sets:
//   neut: attack atk, anti-attack def, hit and its anti 1, penetration and precision and their
//         antis 1, critical 0, anti-critical 1, anti-block 0, block 1, condition defence def;
//   flat: the same with an anti-attack of 1;
//   less: neut with an attack of atk - 50.
#include <gtest/gtest.h>

#include <string>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/skillrecords.h"
#include "tests/support/files.h"
#include "tests/support/fixturegame.h"

namespace effectgame {

inline void replace(std::string &text, const std::string &from, const std::string &to)
{
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Replaces the whole line that begins with the given text.
inline void replaceline(std::string &text, const std::string &start, const std::string &to)
{
    size_t at = text.rfind("\n" + start);
    ASSERT_NE(at, std::string::npos) << start;
    ++at;
    size_t end = text.find('\n', at);
    text.replace(at, end == std::string::npos ? std::string::npos : end - at, to);
}

inline std::string neutralbase()
{
    std::string base = readfile(demogamepath() + "/t_info/base.txt");
    replace(base, "\n0.05\n0.05,1,0,0,4\n", "\n0\n0,0,0,0,4\n");
    replaceline(base, "攻撃,防御,", "攻撃,防御,0,1,8,inf,8,0");
    replaceline(base, "命中,回避,", "命中,回避,0,1,0,inf,0,0");
    replaceline(base, "貫通,", "貫通,5,1,1,1,0,0,inf,0,0,0,0,0");
    replaceline(base, "守備,", "守備,5,1,1,1,0,0,inf,0,0,0,0,0");
    replaceline(base, "会心,阻止,", "会心,阻止,0,2,2,1,1,1,(c1,damage,0,0,0),(c2,damage,0,0,0)");
    replaceline(base, "ブロック,防止,", "ブロック,防止,0,1,1,1,1,1,(b1,damage,0,0,0)");
    return base;
}

// Fire in element group 1, so that resistances to it count; ice in group 0, which takes no part.
inline std::string firstgroup()
{
    std::string elems = "\n" + readfile(demogamepath() + "/t_info/elem.txt");
    replaceline(elems, "fire,", "fire,炎,,,1,,炎の力");
    replaceline(elems, "ice,", "ice,氷,,,0,,氷の力");
    return elems.substr(1);
}

// Extra lines for a definition file of the demo.
inline std::string demofile(const char *name, const std::string &more)
{
    return readfile(demogamepath() + "/t_info/" + name) + more;
}

inline int findrecord(const SNMICEXARRAY &list, const char *name)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.at(i)->getname() == name)
            return i;
    return -1;
}

// A skill line with the given specification.
inline std::string skillline(const char *key, const std::string &spec)
{
    return std::string(key) + "," + key + ",,,(" + spec + "),," + key + "\n";
}

// The fields of an effect definition that the tests vary.
struct SPEC {
    const char *basic = "(,0,1,0,inf,1,1)"; // condition power, hit, critical, anti-block, penetration, precision
    const char *set = "neut";
    const char *elems = "";
    int hitcount = 0;
    const char *conds = "";
    int stacking = 1;
    const char *flags = "";
    const char *maxrates = "";
    const char *rates = "((hp:1),0,0,0,0,0,0)";
    const char *kind = "attk";
    const char *ustime = "";
    const char *scope = "al1";
    const char *costs = "";
    const char *costitems = "";
    const char *spread = "0"; // a rate from 0 to 1
};

// A skill specification whose effect attacks hit points with the attack equation at full rate.
inline std::string spec(const SPEC &s)
{
    std::string effect = std::string("(") + s.basic + "," + s.maxrates + ",0,," + s.set + "," + s.conds + "," +
                         std::to_string(s.stacking) + "," + s.elems + ",0," + s.spread + "," + std::to_string(s.hitcount) + "," +
                         s.flags + ",)";
    return std::string(s.kind) + ",," + s.ustime + ",,,,," + s.rates + "," + effect + "," + s.scope + ",1,,," + s.costs +
           "," + s.costitems + ",0";
}

// A condition line with one field (by default the passive-effect list, field 6) and nothing else.
inline std::string condline(const char *key, const char *value, int field = 6)
{
    std::string line = std::string(key) + "," + key + ",,";
    for (int i = 1; i <= 27; ++i)
        line += std::string(",") + (i == field ? value : "");
    return line + ",," + key + "\n";
}

// An item line whose use effect has the given specification: at most 99 held, price 10.
inline std::string itemline(const char *key, const std::string &spec)
{
    return std::string(key) + "," + key + ",,,(" + spec + "),no_eq,99,0,10,," + key + "\n";
}

} // namespace effectgame

class EFFECTGAME : public ::testing::Test {
protected:
    // Skills: definitions given by the test in extra skill lines.
    void convert(const std::string &skills, const std::string &items = "", const std::string &ustimes = "")
    {
        using namespace effectgame;
        game = std::make_unique<FIXTUREGAME>(std::initializer_list<std::pair<std::string, std::string>>{
            {"t_info/base.txt", neutralbase()},
            {"t_info/dmgeq.txt", demofile("dmgeq.txt", "neut,中立,atk,def,1,1,1,1,1,1,0,1,0,1,def\n"
                                                      "flat,平,atk,1,1,1,1,1,1,1,0,1,0,1,def\n"
                                                      "less,減,atk-50,def,1,1,1,1,1,1,0,1,0,1,def\n")},
            {"t_info/skill.txt", demofile("skill.txt", skills)},
            {"t_info/item.txt", demofile("item.txt", items)},
            {"t_info/ustime.txt", demofile("ustime.txt", ustimes)},
            {"t_info/elem.txt", firstgroup()},
        });
        ASSERT_TRUE(game->convert()) << game->reporttext();
        gamestate.reset();
        hp = (int16_t)findrecord(gamedb.cdps, "ＨＰ");
        mp = (int16_t)findrecord(gamedb.cdps, "ＭＰ");
        maxhp = (int16_t)findrecord(gamedb.stats, "最大ＨＰ");
        atk = (int16_t)findrecord(gamedb.stats, "攻撃力");
        def = (int16_t)findrecord(gamedb.stats, "防御力");
        fire = (int16_t)findrecord(gamedb.elements, "炎");
        poison = (int16_t)findrecord(gamedb.conds, "毒");
        ASSERT_TRUE(hp >= 0 && mp >= 0 && maxhp >= 0 && atk >= 0 && def >= 0 && fire >= 0 && poison >= 0);
    }
    void TearDown() override
    {
        game.reset();
        gamestate.reset();
    }

    const SSKILLINFO0 &skill(const char *key)
    {
        int id = effectgame::findrecord(gamedb.skills, key);
        EXPECT_GE(id, 0) << key;
        return gamedb.skills.at(id < 0 ? 0 : id)->skill;
    }
    static void setstat(CBCHARA &b, int16_t stat, int32_t v) { b.current.main.set(stat, v); }

    std::unique_ptr<FIXTUREGAME> game;
    int16_t hp = -1, mp = -1, maxhp = -1, atk = -1, def = -1, fire = -1, poison = -1;
};
