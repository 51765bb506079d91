#pragma once
// A small game for the rule tests: the converter's constant table knows the names of five stats,
// three point values, six conditions and two event variables, so equations compile from texts;
// the game database holds records of the same names that each test sets as it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/equation.h"
#include "core/base/report.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/battlerset.h"
#include "tests/converter/cvdtype.h"

// A condition record as the converter makes one from an empty line: no pictures, no cost
// limit, no control loss, neutral factors, no requirement, ticking at full chance once.
inline void newcondition(SCONDINFO &c)
{
    c.condc.zero();
    for (int i = 0; i < 3; ++i)
        c.condc.set16(size_t(4 * i), -1);
    c.condc.set16(SCONDINFO::COSTCDP, -1);
    c.condc.set16(SCONDINFO::CONTROLLOSS, -1);
    for (int i = 0; i < 3; ++i) {
        c.condc.set16(SCONDINFO::EXPFACTOR + 2 * i, 60);
        c.condc.set16(SCONDINFO::TICKCHANCE + 2 * i, 0);
        c.condc.set16(SCONDINFO::TICKROLLS + 2 * i, 1);
    }
    c.condc.set16(SCONDINFO::ENCOUNTER, 3600);
    c.condc.set16(SCONDINFO::REQCDP, -1);
    c.condc.set32(SCONDINFO::REQUPPER, -1);
    c.condc.set32(SCONDINFO::REQLOWER, -1);
    c.condc.set16(SCONDINFO::FOLLOWCHANCE, -1);
}

// Stats str 0, vit 1, agi 2, atk 3, def 4; point values mp 0, sp 1, hp 2; conditions sleep 0,
// mute 1, blind 2, stun 3, curse 4, poison 5; event variables door 0, boss 1.
class RULESGAME : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("t_info/evf.txt", "door\nboss\n");
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {10, {"*(sleep,mute,blind,stun,curse,poison)", ""}},
                          {12, {"*(str,vit,agi,atk,def)", ""}},
                          {13, {"*(mp,sp,hp)", ""}},
                          {34, {"t_info/evf.txt", ""}}});
        REPORTCAPTURE capture;
        loadconsttable();
        gamedb.clear();
        gamestate.reset();
        for (const char *n : {"str", "vit", "agi", "atk", "def"}) {
            SSTATINFO *s = gamedb.stats.atgrow(gamedb.stats.count());
            s->names.add(n);
            s->statinfoc.setreal(SSTATINFO::LOWER, -99999999);
            s->statinfoc.setreal(SSTATINFO::UPPER, 99999999);
        }
        for (const char *n : {"mp", "sp", "hp"}) {
            SCDPINFO *c = gamedb.cdps.atgrow(gamedb.cdps.count());
            c->names.add(n);
            c->cdpc.set16(SCDPINFO::MAXSTAT, -1);
            c->cdpc.set16(SCDPINFO::ZEROCOND, -1);
        }
        for (const char *n : {"sleep", "mute", "blind", "stun", "curse", "poison"}) {
            SCONDINFO *c = gamedb.conds.atgrow(gamedb.conds.count());
            c->names.add(n);
            newcondition(*c);
        }
        gamedb.base.gaugecdp = -1;
    }
    void TearDown() override
    {
        setcurrentparty(nullptr);
        consttable.clear();
        gamedb.clear();
        gamestate.reset();
    }

    static SCONDINFO &cond(int id) { return *gamedb.conds.at(id); }

    // The code the converter compiles from an equation text; a test fails on any report.
    static SEQUATION compile(const char *text)
    {
        REPORTCAPTURE capture;
        SEQUATION code;
        compileequation(code, text, "test");
        EXPECT_TRUE(capture.reports.empty()) << text;
        return code;
    }

    // A battler with the given stats in its current main status.
    static void setstats(CBCHARA &b, std::initializer_list<int32_t> stats)
    {
        int i = 0;
        for (int32_t v : stats)
            b.current.main.set(i++, v);
    }

    TEMPGAME game;
};

// A list of battlers serving as a battle or as the current party.
class TESTBATTLERS : public SBATTLERSET {
public:
    std::vector<CBCHARA *> list;
    SINDEXCOMBI globals;
    int battlercount() const override { return (int)list.size(); }
    CBCHARA *battlerat(int i) const override { return list[(size_t)i]; }
    const SINDEXARRAY *globalconds() const override { return &globals; }
};
