/*
 * Builds a small converter environment around each test and takes it down again afterwards. SetUp
 * writes key files and a type table, loads that table, and only then starts the trackers, which
 * are each given a type number. The code under test works on this state through globals, so
 * TearDown clears or restores it before the next test. Tests pass their text to line(), give the
 * returned cursor to a parser, and then look at the record, the captured reports and the ids left
 * in the trackers.
 */
#pragma once
// A small game for the battler, member, enemy-group and party parsers: key lists of the types
// these lines name, trackers filled, two status kinds and an experience curve.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/usage.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "cvdtype.h"
#include "cvfixture.h"

// Stands in for the expression compiler: the value code is the expression text.
inline void battlertextcompiler(SEQUATION &code, const char *text, const char *context)
{
    (void)context;
    // strlen leaves out the terminating zero, so the code holds just the characters of the
    // expression.
    code.addbytes(text, uint32_t(std::strlen(text)));
}

class BATTLERGAME : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.write("t_info/member.txt", "hero, Hero\nmage, Mage\n");
        game.write("t_info/party.txt", "party1, Party\n");
        game.write("t_info/downefc.txt", "fade\nburst\n");
        game.write("t_info/cmnev.txt", "ev0\nev1\n");
        // A key's position in its list is its id: in type 7 potion is 0, ether 1 and sword 2.
        // Expected values in the tests rest on this order, so a new key belongs at the end of its
        // list.
        writedtype(game, {{0, {TYPENAMES, ""}},
                          {3, {"t_info/member.txt", ""}},
                          {4, {"t_info/party.txt", ""}},
                          {5, {"*(slime,boss)", ""}},
                          {6, {"*(grp)", ""}},
                          {7, {"*(potion,ether,sword)", ""}},
                          {8, {"*(fire,ice,bolt)", ""}},
                          {9, {"*(knight,wizard)", ""}},
                          {10, {"*(poison,sleep)", ""}},
                          {11, {"*(flame,water)", ""}},
                          {13, {"*(hp,mp)", ""}},
                          {14, {"*(weapon,armor)", ""}},
                          {15, {"*(main,sub)", ""}},
                          {18, {"*(none,ic)", ""}},
                          {19, {"*(f0,f1)", ""}},
                          {20, {"*(w0,w1)", ""}},
                          {21, {"*(b0,b1)", ""}},
                          {29, {"*(stand,walk)", ""}},
                          {30, {"t_info/downefc.txt", ""}},
                          {33, {"t_info/cmnev.txt", ""}},
                          {39, {"*(low,high)", ""}}});
        REPORTCAPTURE capture;
        loadconsttable();
        recordexprcompiler = battlertextcompiler;
        keydskflag = KEYLIST("first,second,");
        usedskills.clear();
        useditems.clear();
        usedenemies.clear();
        usedgroups.clear();
        usedevents.clear();
        inittracker(usedskills, 8);
        inittracker(useditems, 7);
        inittracker(usedenemies, 5);
        inittracker(usedgroups, 6);
        inittracker(usedevents, 33);
        // Two values make a complete status list: ((1)) is reported as too short and, at warning
        // level 1, ((1,2,3)) as too long.
        gamedb.stats.resize(2);
        gamedb.base.expA = 1;
        gamedb.base.expB = 2;
        gamedb.base.expC = 1;
        gamedb.base.expP = 1;
        gamedb.base.expscale = 1000;
        savedwarn = warnlevel;
        saveddup = warnduplicates;
        warnlevel = 0;
        warnduplicates = 1;
    }
    void TearDown() override
    {
        consttable.clear();
        recordexprcompiler = savedcompiler;
        keydskflag = KEYLIST("");
        for (SUSAGETRACKER *t : {&usedskills, &useditems, &usedenemies, &usedgroups, &usedevents}) {
            t->clear();
            t->keys = nullptr;
        }
        gamedb.clear();
        warnlevel = savedwarn;
        warnduplicates = saveddup;
    }
    // A modifiable copy of a line; its cursor.
    char *line(const char *text)
    {
        // Assigning replaces the text, so a cursor from an earlier call must not be used after
        // this.
        buf = text;
        return buf.data();
    }
    TEMPGAME game;
    std::string buf;
    // Taken when the fixture object is built, which happens before SetUp installs
    // battlertextcompiler.
    RECORDEXPRCOMPILER savedcompiler = recordexprcompiler;
    uint8_t savedwarn = 0;
    uint8_t saveddup = 0;
};

using IDLIST = std::vector<int16_t>;
