// The rules on records made by the converter from definition lines: the fields they read sit
// where the converter writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/conditions.h"
#include "converter/infoloaders.h"
#include "converter/keylist.h"
#include "converter/recordline.h"
#include "core/base/numeric.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"
#include "rulesfixture.h"

namespace {

// A condition line: identifier and name, then the 27 fields (given by number, the rest empty),
// then the value code and the description.
std::string condline(const char *key, std::initializer_list<std::pair<int, const char *>> fields)
{
    std::vector<std::string> f(28);
    for (auto &p : fields)
        f[(size_t)p.first] = p.second;
    std::string line = std::string(key) + ", " + key + ", , ";
    for (int i = 1; i <= 27; ++i)
        line += ", " + f[(size_t)i];
    return line + ", , text\n";
}

class Converted : public RULESGAME {
protected:
    void SetUp() override
    {
        RULESGAME::SetUp();
        game.write("t_info/condflag.txt", "bad,poison,curse\n");
        game.write("t_info/elemflag.txt", "\n");
        {
            REPORTCAPTURE quiet; // the flag files this game has no use for are missing
            initkeylists();
        }
        REPORTCAPTURE capture;
        game.write("t_info/stat.txt", "str, Str, , , 0, max, 1, , .\nvit, Vit, , , 0, 200, 1, , .\n"
                                      "agi, Agi, , , 0, max, 1, , .\natk, Atk, , , 0, max, 1, , .\n"
                                      "def, Def, , , 0, max, 1, , .\n");
        game.write("t_info/cdp.txt", "mp, MP, , , Magic, str, , 0, 0, 0, , , 0, , .\n"
                                     "sp, SP, , , Skill, , , 0, 0, 0, , , 0, , .\n"
                                     "hp, HP, , , Life, vit, sleep, 0, -10, 0, , , 0, , .\n");
        std::string conds = condline("sleep", {{5, "snf1"}}) + condline("mute", {{7, "300"}}) +
                            condline("blind", {{9, "(0.5, 1, 1, 1, 1)"}}) + condline("stun", {{5, "mah"}}) +
                            condline("curse", {{4, "-1"}, {19, "(stun)"}, {20, "600((poison:2))"}, {22, "0:0"}, {23, "0:0"}, {24, "0:0"}}) +
                            condline("poison", {{4, "-1"}, {18, "hp:0-0.25"}, {22, "300:3"}, {23, "0:1"}, {24, "0:1"}, {25, "2"}, {27, "16"}});
        game.write("t_info/cond.txt", conds);
        gamedb.stats.clear();
        gamedb.cdps.clear();
        gamedb.conds.clear();
        EXPECT_TRUE(loadlist(gamedb.stats, "t_info/stat.txt", 0, loadstat));
        EXPECT_TRUE(loadlist(gamedb.cdps, "t_info/cdp.txt", 0, loadcdp));
        EXPECT_TRUE(loadlist(gamedb.conds, "t_info/cond.txt", 0, loadcondition));
        EXPECT_EQ(capture.texts(), std::vector<std::string>{});
    }
};

} // namespace

TEST_F(Converted, ConditionFlagWordsGiveTheirBits)
{
    const struct {
        const char *word;
        int32_t bit, constant;
    } words[] = {
        {"snf1", 0x001, CONDKNOCKOUT},   {"snf2", 0x002, CONDOUT2},        {"mah", 0x004, CONDSKIPTURN},
        {"nra", 0x008, CONDNOPOSE},      {"dst", 0x010, CONDSHOWENEMY},    {"nds", 0x020, CONDHIDEPARTY},
        {"stp", 0x040, CONDSTOPGAUGE},   {"tpk", 0x080, CONDLOWERBOUND},   {"nsav", 0x100, CONDNOSAVE},
        {"snf1|mah", 0x005, CONDKNOCKOUT | CONDSKIPTURN},
    };
    for (const auto &w : words) {
        REPORTCAPTURE capture;
        game.write("t_info/cond.txt", condline("sleep", {{5, w.word}}));
        gamedb.conds.clear();
        ASSERT_TRUE(loadlist(gamedb.conds, "t_info/cond.txt", 0, loadcondition));
        EXPECT_EQ(capture.texts(), std::vector<std::string>{}) << w.word;
        EXPECT_EQ(condflags(SCOND{{0, 1}}), w.bit) << w.word;
        EXPECT_EQ(w.constant, w.bit) << w.word;
    }
}

TEST_F(Converted, FieldsReadWhereTheConverterWritesThem)
{
    ASSERT_EQ(gamedb.conds.count(), 6);
    CBCHARA b;
    setstats(b, {10, 400, 0, 0, 0});
    // vit is held to its upper bound of 200; hp's maximum follows it.
    EXPECT_EQ(statvalue(b, 1), 200);
    EXPECT_EQ(cdpmax(b, 2), 200);
    EXPECT_EQ(cdpmax(b, 1), 99999999);
    // blind halves str.
    b.conds.set(2, 1);
    EXPECT_EQ(statvalue(b, 0), 5);
    b.conds.clear();
    // sleep knocks out, stun skips the turn, mute takes control.
    b.conds.set(0, 1);
    EXPECT_FALSE(teststate(b, 2));
    b.conds = SCOND{{3, 1}};
    EXPECT_TRUE(teststate(b, 3));
    EXPECT_FALSE(teststate(b, 4));
    b.conds = SCOND{{1, 1}};
    EXPECT_EQ(controlloss(b.conds), 300);
    EXPECT_FALSE(teststate(b, 5));
    // Adding curse cancels stun.
    b.conds = SCOND{{3, 1}};
    EXPECT_TRUE(addcond(b.conds, 4, 1, 2));
    EXPECT_EQ(b.conds, (SCOND{{4, 1}}));
    // Poison counts only at a quarter of hp or less, ticks three times at 300/600 each battle
    // turn, decays by 2 and is announced.
    b.conds = SCOND{{5, 6}};
    b.points.set(2, 50);
    EXPECT_EQ(effectiveconds(b).get(5), 6);
    b.points.set(2, 51);
    EXPECT_EQ(effectiveconds(b).get(5), 0);
    SDMG r;
    tickconds(b.conds, r, 2, true);
    EXPECT_EQ(r.conds.get(5), 0); // no field-step chance
    tickconds(b.conds, r, 0, true);
    EXPECT_EQ(r.conds.get(5), -3);
    SSRCSHORTARRAY decay;
    decayconds(b.conds, decay);
    EXPECT_EQ(decay.get(5), -2);
    EXPECT_TRUE(hasannounced(b.conds));
    // Curse follows up into poison on a field step.
    SDMG step;
    tickconds(SCOND{{4, 1}}, step, 2, false);
    EXPECT_EQ(step.conds, (SCOND{{4, -10000}, {5, 2}}));
    EXPECT_EQ(step.dmgc.getu16(SDMG::FLAGS) & 0x20, 0x20);
}

TEST_F(Converted, ZeroConditionAndLowerBound)
{
    CBCHARA b;
    setstats(b, {10, 100});
    b.points.set(2, 30);
    SDMG hit;
    hit.points.set(2, -100);
    applyresult(b, hit, 1);
    EXPECT_EQ(b.points.get(2), 0);
    EXPECT_EQ(b.conds.get(0), 1);
    EXPECT_FALSE(teststate(b, 2));
    SDMG revive;
    revive.conds.set(0, -1);
    revive.points.set(2, 40);
    revive.dmgc.set16(SDMG::FLAGS2, 0x100);
    applyresult(b, revive, 1);
    EXPECT_EQ(b.points.get(2), 41);
    hit.dmgc.set16(SDMG::FLAGS2, 0x100);
    applyresult(b, hit, 1);
    EXPECT_EQ(b.points.get(2), -10); // the lower bound binds: above 0, so no knock-out
    EXPECT_EQ(b.conds.get(0), 0);
}
