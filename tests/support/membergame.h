#pragma once
// A small game of two members for the member tests, converted by the converter from the demo's
// definitions with a few files of its own: slot types that are enabled, a hero whose level
// follows its experience on a curve of 10 L^2 (A = 1, B = 2, reference 10, scale 1000, P = 1),
// a job mix of fighters that adds 100 speed and the heal skill and shows the sword icon, and
// system texts with placeholders for the experience and equipment lines.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/recalc.h"
#include "tests/support/fixturegame.h"

namespace membergame {

inline std::string demofile(const std::string &name)
{
    std::ifstream in(demogamepath() + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo's base settings with another experience-curve line.
inline std::string basewithcurve(const std::string &curve)
{
    std::string base = demofile("t_info/base.txt");
    const std::string demo = "\n0,0,1,2,0,0,1,15,1,-1,0\n";
    size_t at = base.find(demo);
    EXPECT_NE(at, std::string::npos) << "the demo's curve line";
    if (at != std::string::npos)
        base.replace(at, demo.size(), "\n" + curve + "\n");
    return base;
}

// The system texts: numbered placeholders except for the lines the member tests read.
inline std::string systemtexts()
{
    std::string out;
    for (int i = 0; i < 52; i++) {
        switch (i) {
        case 3: out += "%[m]の%[s]が%[n]上がった"; break;
        case 4: out += "%[m]は%[s]を%[n]得た"; break;
        case 5: out += "%[m]は%[s]を%[n]失った"; break;
        case 9: out += "%[m]は%[s]を覚えた"; break;
        case 10: out += "%[m]の%[s]が%[n]上がった"; break;
        case 14: out += "%[m]は%[s]が合わない"; break;
        case 15: out += "%[m]は%[s]が違う"; break;
        case 16: out += "%[m]は%[s]に装備できない"; break;
        default: out += "text" + std::to_string(i);
        }
        out += "\n";
    }
    return out;
}

// A job mix line: the given fields by position, the rest empty.
inline std::string mixline(std::initializer_list<std::pair<int, const char *>> fields)
{
    std::vector<std::string> f(20);
    for (auto &p : fields)
        f[size_t(p.first)] = p.second;
    std::string line;
    for (size_t i = 0; i < f.size(); i++)
        line += (i ? "," : "") + f[i];
    return line + "\n";
}

// Stats of the demo: max HP, max MP, attack, defence, magic, speed. Slot types are enabled
// here (the demo's types have no flags); the hero's level follows its experience on a curve of
// 10 L^2 (A = 1, B = 2, reference 10, scale 1000, P = 1).
class MEMBERGAME : public ::testing::Test {
protected:
    void SetUp() override
    {
        game = std::make_unique<FIXTUREGAME>(std::initializer_list<std::pair<std::string, std::string>>{
            {"t_info/jobtype.txt", "main,職業,,,2,職業,,,,主な職業\n"},
            {"t_info/eqtype.txt", "weapon,武器,,,3,武器,,,,手に持つもの\narmor,防具,,,2,防具,,,,身に着けるもの\n"},
            {"t_info/member.txt",
             "hero,ユウ,,,4,0,0,(main=fighter),(weapon=sword,armor=robe),10,99,1,,,(stand=whero),,"
             "(stand=bhero),,(stand=fhero),,,,,((40,5,8,6,2,5),,,,),,,,,,,0,0,,,村の若者\n"
             "mage,ミナ,,,0,0,0,(main=wizard),(armor=robe),1,20,1,,,(stand=wmage),,(stand=bmage),,"
             "(stand=fmage),,,,,((28,20,3,3,9,6),,,,),,,,,,,0,0,,,見習いの魔法使い\n"},
            {"t_info/jobmix.txt",
             mixline({{0, "isword"}, {1, "(fighter)"}, {13, "((0,0,0,0,0,100),,,,)"}, {19, "(heal)"}})},
            {"t_info/base.txt", basewithcurve("0,0,1,2,0,0,1,1000,10,99,0")},
            {"t_info/sysmsg.txt", systemtexts()},
        });
        ASSERT_TRUE(game->convert()) << game->reporttext();
        gamestate.reset();
        ASSERT_TRUE(members.load());
        ASSERT_TRUE(parties.load());
        gamestate.party = 0;
        ASSERT_EQ(members.count(), 2);
        hero = members.at(0);
    }
    void TearDown() override
    {
        members.clear();
        parties.clear();
        gamestate.reset();
        setjobmixtest(nullptr);
    }
    std::vector<int32_t> stats(const CMEMBER &m) { return m.current.main.values(); }
    int16_t level(const CMEMBER &m) { return m.memc.get16(SMEMVARIA_C::LEVEL); }
    int16_t bagcount(int16_t item) { return parties.at(0)->bag.get(item); }

    std::unique_ptr<FIXTUREGAME> game;
    CMEMBER *hero = nullptr;
    static constexpr int16_t FIGHTER = 0, WIZARD = 1;
    static constexpr int16_t SWORD = 2, ROBE = 3;
    static constexpr int16_t ATTACK = 0, HEAL = 2, FLEE = 6;
    static constexpr int16_t SWORDICON = 1;
};

} // namespace membergame

using membergame::MEMBERGAME;
