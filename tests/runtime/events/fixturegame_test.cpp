// Events of a game converted by the real converter: initial flag values read back from the data
// file, and message tags naming the game's records.
#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/host/task.h"
#include "runtime/script/evrunner.h"
#include "runtime/text/msgexpand.h"
#include "tests/support/fixturegame.h"

namespace {

class CTASK : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

// The demo game with its common events replaced: the four it names, then the test's own.
const char *const COMMONEVENTS = "<opening>\n"
                                 "end;\n"
                                 "<ending>\n"
                                 "end;\n"
                                 "<gameover>\n"
                                 "gameover;\n"
                                 "<menuopen>\n"
                                 "end;\n"
                                 "<resetcheck>\n"
                                 "evflag(story, =, 3); evflag(gold, =, evf(*reset:story) * 10 + evf(story));\n"
                                 "<tags>\n"
                                 "evtext(place, =, *%it[1]/%ene[2]/%eng[1]/%map[1]/%music[2]/%ev[1]/%sound[s]/%%);\n"
                                 "<caller>\n"
                                 "subevent(resetcheck); evflag(chat, =, 5);\n";

class FIXTUREEVENTTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.convert()) << game.reporttext();
        ASSERT_TRUE(gamestate.loadinitial());
        ASSERT_GE(gamedb.commonevents.count(), 7);
    }
    void TearDown() override
    {
        hostdeleteevents(task.evchain);
        gamestate.reset();
    }
    void run(int n)
    {
        startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(n)), -1, -1, nullptr);
        for (int i = 0; i < 50 && task.evchain; i++)
            stepevent(&task.evchain);
    }

    using FILE = std::pair<std::string, std::string>;
    FIXTUREGAME game{FILE("t_info/commonev.txt", COMMONEVENTS), FILE("t_info/evflag.txt", "chat,0\nstory,7\ngold,0\n")};
    CTASK task;
    REPORTCAPTURE capture;
};

} // namespace

TEST_F(FIXTUREEVENTTEST, ResetReadsTheInitialValueAfterAChange)
{
    EXPECT_EQ(gamestate.flags.get(1), 7);
    run(4);
    EXPECT_EQ(gamestate.flags.get(1), 3);
    EXPECT_EQ(gamestate.flags.get(2), 73);
    EXPECT_TRUE(capture.reports.empty());
}

TEST_F(FIXTUREEVENTTEST, SubeventByName)
{
    run(6);
    EXPECT_EQ(gamestate.flags.get(2), 73);
    EXPECT_EQ(gamestate.flags.get(0), 5);
}

TEST_F(FIXTUREEVENTTEST, TagsNameTheGamesRecords)
{
    run(5);
    EXPECT_EQ(std::string(gamestate.strings.getat(1).c_str()), "毒消し草/ゴーレム/洞窟の魔物/北の洞窟/洞窟/7/" +
                                              std::string(getsysmsg(37) ? getsysmsg(37)->getname().c_str() : "") + "/%");
    EXPECT_TRUE(capture.reports.empty()) << capture.reports[0].text;
}

TEST_F(FIXTUREEVENTTEST, EveryRecordTagOfTheGame)
{
    struct CASE {
        const char *tag;
        const char *text;
    } cases[] = {
        {"%dtp[1]", "システムメッセージ"}, {"%nams[0]", "略称"}, {"%sk[1]", "ファイア"},
        {"%job[1]", "魔法使い"},           {"%cond[2]", "睡眠"}, {"%elem[1]", "氷"},
        {"%stat[2]", "攻撃力"},            {"%cdp[1]", "ＭＰ"},  {"%eqt[1]", "防具"},
        {"%jbt[0]", "職業"},               {"%face[1]", "mage"}, {"%fcp[2]", "villager"},
        {"%bcp[2]", "slime"},              {"%efp[1]", "fire"},  {"%efc[2]", "回復"},
        {"%btf[1]", "洞窟"},               {"%act[1]", "歩く"},  {"%sound[2]", "取消"},
        {"%eng[0]", "スライム２匹"},       {"%ene[0]", "スライム"}, {"%map[0]", "ルミナ村"},
        {"%music[0]", "タイトル"},         {"%it[0]", "薬草"},   {"%tm", "000:00:00"},
        {"%num[evf:1]", "7"},              {"%ene[0].df", "0"},  {"%ene[99].df", ""},
        {"%ene.df.w", ""},
        {"%face[99]", ""},                 {"%efc[99]", ""},     {"%it[99]", ""},
    };
    for (const CASE &c : cases) {
        SSTR out;
        expandmessage(out, c.tag, SEXPANDENV());
        EXPECT_EQ(std::string(out.c_str()), c.text) << c.tag;
    }
    SSTR out;
    expandmessage(out, "%sysm[2]", SEXPANDENV());
    ASSERT_NE(getsysmsg(2), nullptr);
    EXPECT_EQ(out, getsysmsg(2)->getname());
}
