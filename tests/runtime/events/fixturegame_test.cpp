// Events of a game converted by the real converter: initial flag values read back from the data
// file, and message tags naming the game's records.
#include <gtest/gtest.h>

#include <string>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/task.h"
#include "runtime/script/evrunner.h"
#include "runtime/text/msgexpand.h"
#include "tests/support/fixturegame.h"
#include "tests/support/limitedchild.h"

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
                                 "subevent(resetcheck); evflag(chat, =, 5);\n"
                                 "<appendone>\n"
                                 "evtext(place, +=, *a); evflag(chat, =, 5);\n"
                                 "<appendwide>\n"
                                 "evtext(place, +=, *あ); evflag(chat, =, 5);\n";

// A text variable doubled onto itself far past the bound: the 34 lines, the same in a
// loop, and through a tag that the expansion stores back.
std::string doublingevents()
{
    std::string lines = "<doubling>\nevtext(place, =, *ab);\n";
    for (int i = 0; i < 34; i++)
        lines += "evtext(place, +=, place);\n";
    lines += "evflag(chat, =, 5);\n";
    lines += "<doublingloop>\nevtext(place, =, *ab); evflag(quest, =, 0);\n"
             "while; evtext(place, +=, place); evflag(quest, +=, 1); evflag(quest, <, 40); if(nowres); next; endif; wend;\n"
             "evflag(chat, =, 5);\n";
    lines += "<tagdoubling>\nevtext(place, =, *ab);\n";
    for (int i = 0; i < 34; i++)
        lines += "evtext(place, =, *%str[1]%str[1]);\n";
    lines += "evflag(chat, =, 5);\n";
    lines += "<doublingforever>\nevtext(place, =, *ab);\nwhile; evtext(place, +=, place); next; wend;\n";
    return lines;
}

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
    FIXTUREGAME game{FILE("t_info/commonev.txt", COMMONEVENTS + doublingevents()),
                     FILE("t_info/evflag.txt", "chat,0\nstory,7\ngold,0\nquest,0\n")};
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

// The bound of a text variable, row by row: one under and at it the text grows whole, one over
// it is cut (a two-byte character that would straddle it is left out), reported once, and the
// event goes on.
TEST_F(FIXTUREEVENTTEST, TextVariableGrowsWholeUpToTheBound)
{
    const size_t M = SSTRMAXLENGTH;
    struct ROW {
        size_t have;
        int event; // 7 appends "a", 8 appends "あ"
        size_t length;
        bool cut;
    } rows[] = {
        {M - 2, 7, M - 1, false},
        {M - 1, 7, M, false},
        {M, 7, M, true},
        {M - 2, 8, M, false},
        {M - 1, 8, M - 1, true},
    };
    for (const ROW &row : rows) {
        gamestate.flags.set(0, 0);
        capture.clear();
        rearmtextbound();
        *gamestate.strings.atgrow(1) = std::string(row.have, 'z').c_str();
        run(row.event);
        EXPECT_EQ(gamestate.strings.getat(1).length(), row.length) << row.have << " " << row.event;
        EXPECT_EQ(gamestate.flags.get(0), 5) << row.have << " " << row.event;
        ASSERT_EQ(capture.reports.size(), row.cut ? 1u : 0u) << row.have << " " << row.event;
        if (row.cut) {
            EXPECT_EQ(capture.reports[0].caption, "警告");
        }
    }
}

// The script, its loop and the tag form: the text stops at the bound, one report, and the
// command after them runs. Each runs in a child with little memory: unbounded, it would take
// gigabytes and abort there.
TEST_F(FIXTUREEVENTTEST, DoublingATextVariableStopsAtTheBound)
{
    for (int event : {9, 10, 11}) {
        int result = runlimitedchild(
            [&] {
                capture.clear();
                rearmtextbound();
                run(event);
                const SSTR &place = gamestate.strings.getat(1);
                // "ab" doubled 19 times is exactly the bound; every later doubling is cut.
                if (place.length() != SSTRMAXLENGTH || std::string(place.c_str(), 4) != "abab")
                    return 1;
                if (gamestate.flags.get(0) != 5)
                    return 2;
                if (capture.reports.size() != 1 || capture.reports[0].caption != "警告" ||
                    capture.reports[0].text != "文字列が上限の1048576バイトを超えました。上限までで切り詰めます。")
                    return 3;
                return 0;
            },
            256ul << 20, 60);
        EXPECT_EQ(result, 0) << event;
    }
}

// A loop that doubles a text for ever: every turn past the bound handles a text at the bound,
// far more work than a command, and counts as such, so that each step gives the chain back in a
// moment, with the text at the bound, the bound's report and the loop's. In a child with a time
// limit: counted as one command a turn, a step takes minutes.
TEST_F(FIXTUREEVENTTEST, DoublingATextForEverGivesEachStepBackInAMoment)
{
    int result = runlimitedchild(
        [&] {
            capture.clear();
            rearmtextbound();
            startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, 12), -1, -1, nullptr);
            for (int i = 0; i < 3; i++)
                if (stepevent(&task.evchain) != 1)
                    return 1;
            if (gamestate.strings.getat(1).length() != SSTRMAXLENGTH)
                return 2;
            if (capture.reports.size() != 2 || capture.reports[0].caption != "警告" ||
                capture.reports[1].text != EVENTLOOPREPORT)
                return 3;
            hostdeleteevents(task.evchain);
            return 0;
        },
        1ul << 30, 20);
    EXPECT_EQ(result, 0);
}

// "%ene" with ".df" prints the value of the enemy id in table 0 of the game state's tables: enemy 0
// reads key 0, and table 1 is not read. The demo has three enemies: an index at the count names
// none, even with a value for it.
TEST_F(FIXTUREEVENTTEST, DefeatCountTagReadsTheEnemysKeyInTableZero)
{
    gamestate.bags.resize(2);
    gamestate.bags.at(0)->set(0, 3);
    gamestate.bags.at(0)->set(1, 1234);
    gamestate.bags.at(1)->set(0, 8);
    gamestate.bags.at(1)->set(2, 9);
    gamestate.bags.at(0)->set(3, 4);
    gamestate.flags.set(7, 3);
    struct CASE {
        const char *tag;
        const char *text;
    } cases[] = {
        {"%ene[0].df", "3"}, {"%ene[1].df", "1,234"}, {"%ene[2].df", "0"}, {"%ene[1].df.w", "１，２３４"},
        {"<%ene[3].df>", "<>"},
    };
    for (const CASE &c : cases) {
        SSTR out;
        expandmessage(out, c.tag, SEXPANDENV());
        EXPECT_EQ(std::string(out.c_str()), c.text) << c.tag;
    }
}
