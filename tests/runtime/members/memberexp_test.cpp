// Experience gains with their message lines and the refusal lines of equipment slots, on a
// small game converted by the converter.
#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "runtime/host/sound.h"
#include "runtime/members/memberexp.h"
#include "runtime/rules/statmerge.h"
#include "tests/support/membergame.h"

namespace {

class MemberExp : public MEMBERGAME {
protected:
    void SetUp() override
    {
        MEMBERGAME::SetUp();
        soundqueue.clear();
        recalc(*hero);
    }
    void TearDown() override
    {
        soundqueue.clear();
        MEMBERGAME::TearDown();
    }
    static constexpr int16_t FIRE = 1;
    // Max HP grows with the level (reference 1, exponent 1 on a curve of L^2); fire comes at 3.
    void growswithfire()
    {
        gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::GROWTH, 1);
        hero->stats.statc.setreal(SJSKSTAT_C::LEVELRATE, 1);
        hero->stats.statc.set16(SJSKSTAT_C::LEVELA, 1);
        SSKILLUSE fire;
        fire.skill = FIRE;
        fire.level = 3;
        hero->stats.skilluse.add(fire);
    }
};

TEST_F(MemberExp, GainWithLevelLines)
{
    growswithfire();
    // Skill 0 learned on the way gets its line too (neither the jobs nor the common list grant it
    // here); an id outside the skill table none. The lines follow the list, which
    // is in skill order.
    while (gamedb.commonskills.removeskill(0, 1)) {
    }
    for (int j = 0; j < gamedb.jobs.count(); j++)
        while (gamedb.jobs.at(j)->stats.skilluse.removeskill(0, 1)) {
        }
    SSKILLUSE attack;
    attack.skill = 0;
    attack.level = 2;
    hero->stats.skilluse.add(attack);
    SSKILLUSE unknown;
    unknown.skill = int16_t(gamedb.skills.count()); // the first id past the table
    unknown.level = 2;
    hero->stats.skilluse.add(unknown);
    recalc(*hero);
    ASSERT_EQ(hero->current.main.get(0), 70);
    gamestate.flags.set(4, 0x100000);

    SSTR text("前の行");
    EXPECT_EQ(gainexp(*hero, 80, 0, &text), 80);
    EXPECT_EQ(hero->memc.get16(SMEMVARIA_C::LEVEL), 3);
    EXPECT_STREQ(text.c_str(), "前の行\n"
                               "ユウは経験値を80得た\n"
                               "ユウのレベルが2上がった\n"
                               "ユウの最大ＨＰが320上がった\n"
                               "ユウは攻撃を覚えた\n"
                               "ユウはファイアを覚えた");
    ASSERT_EQ(soundqueue.count(), 1);
    EXPECT_EQ(soundqueue[0], gamedb.base.systemsounds[3]);
}

TEST_F(MemberExp, GainWithoutLevelOrText)
{
    SSTR text;
    EXPECT_EQ(gainexp(*hero, 5, 0, &text), 5);
    EXPECT_STREQ(text.c_str(), "ユウは経験値を5得た");
    EXPECT_EQ(soundqueue.count(), 0);
    // Without switch 0x100000 no stat lines; a loss has its own line and loses levels silently.
    text = SSTR();
    EXPECT_EQ(gainexp(*hero, -10, 0, &text), -10);
    EXPECT_STREQ(text.c_str(), "ユウは経験値を10失った");
    EXPECT_EQ(hero->memc.get16(SMEMVARIA_C::LEVEL), 0);
    EXPECT_EQ(gainexp(*hero, 1000, 0, nullptr), 1000);
    EXPECT_EQ(hero->memc.get16(SMEMVARIA_C::LEVEL), 10);
}

// A gain of one point has the gain line, a loss of one point the loss line.
TEST_F(MemberExp, GainAndLossOfOnePoint)
{
    const struct {
        int64_t amount;
        const char *line;
    } rows[] = {
        {1, "ユウは経験値を1得た"},
        {-1, "ユウは経験値を1失った"},
        {2, "ユウは経験値を2得た"},
        {-2, "ユウは経験値を2失った"},
    };
    for (const auto &r : rows) {
        SSTR text;
        EXPECT_EQ(gainexp(*hero, r.amount, 0, &text), r.amount);
        EXPECT_STREQ(text.c_str(), r.line) << r.amount;
    }
}

TEST_F(MemberExp, ScaledByTheRateByte)
{
    // No condition changes the experience: the factor is 1 whatever the rate.
    EXPECT_EQ(gainexp(*hero, 30, 60, nullptr), 30);
    EXPECT_EQ(hero->memc.get64(SMEMVARIA_C::EXP), 40);
}

TEST_F(MemberExp, RefusalTexts)
{
    SSTR text;
    EXPECT_TRUE(canequip(*hero, 0, SWORD, SLOTITEM, &text));
    EXPECT_FALSE(canequip(*hero, 1, SWORD, SLOTITEM, &text));
    EXPECT_STREQ(text.c_str(), "ユウは防具に装備できない");
    text = SSTR();
    EXPECT_FALSE(canequip(*hero, 0, ROBE, SLOTITEM, &text)); // slot 0 is named too
    EXPECT_STREQ(text.c_str(), "ユウは武器に装備できない");
    text = SSTR();
    EXPECT_FALSE(canequip(*members.at(1), 0, SWORD, SLOTITEM, &text));
    EXPECT_STREQ(text.c_str(), "ミナは職業が合わない");
    text = SSTR();
    EXPECT_FALSE(canequip(*hero, 2, SWORD, SLOTITEM, &text));  // no such slot type
    EXPECT_FALSE(canequip(*hero, 0, -1, SLOTITEM, &text));
    EXPECT_TRUE(canequip(*hero, 0, WIZARD, SLOTJOB, &text));
    EXPECT_TRUE(canequip(*hero, 0, FIGHTER, SLOTJOB, &text));  // job 0 like any other
    EXPECT_FALSE(canequip(*hero, 0, 9, SLOTJOB, &text));
    EXPECT_STREQ(text.c_str(), "");
}

TEST_F(MemberExp, SkillOfAnotherJob)
{
    SSKILLINFO0 fire;
    fire.skillsets.atgrow(0)->add(WIZARD);
    SSTR text;
    EXPECT_TRUE(canuseskill(*members.at(1), fire, &text));
    EXPECT_FALSE(canuseskill(*hero, fire, &text));
    EXPECT_STREQ(text.c_str(), "ユウは職業が違う");
    SSKILLINFO0 any;
    EXPECT_TRUE(canuseskill(*hero, any, nullptr));
}

// A gain of nothing writes no line; a level-up sound already queued is not queued twice.
TEST_F(MemberExp, NoLineForNothingAndOneLevelUpSound)
{
    SSTR text;
    EXPECT_EQ(gainexp(*hero, 0, 0, &text), 0);
    EXPECT_STREQ(text.c_str(), "");
    soundqueue.addunique(gamedb.base.systemsounds[3]);
    ASSERT_EQ(soundqueue.count(), 1);
    EXPECT_EQ(gainexp(*hero, 1000, 0, &text), 1000);
    EXPECT_GT(hero->memc.get16(SMEMVARIA_C::LEVEL), 1);
    EXPECT_EQ(soundqueue.count(), 1);
}

// The stat lines of a level-up come with switch 0x100000 of event flag word 4 (its neighbours do
// nothing) and a stat-line text; the skill lines with a skill-line text.
TEST_F(MemberExp, LevelUpLinesFollowTheirSwitchAndTexts)
{
    growswithfire();
    const SSTR stattext = gamedb.systexts[10], skilltext = gamedb.systexts[9];
    const struct {
        int32_t switches;
        bool nostattext, noskilltext, statline, skillline;
    } rows[] = {
        {0x100000, false, false, true, true},
        {0, false, false, false, true},
        {0x080000 | 0x200000, false, false, false, true},
        {int32_t(~0x100000u), false, false, false, true},
        {-1, false, false, true, true},
        {0x100000, true, false, false, true},
        {0x100000, false, true, true, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.switches << " " << r.nostattext << r.noskilltext);
        gamedb.systexts[10] = r.nostattext ? SSTR("") : stattext;
        gamedb.systexts[9] = r.noskilltext ? SSTR("") : skilltext;
        gamestate.flags.set(4, r.switches);
        setexp(*hero, 10, '=');
        ASSERT_EQ(hero->memc.get16(SMEMVARIA_C::LEVEL), 1);
        SSTR text;
        gainexp(*hero, 80, 0, &text);
        ASSERT_EQ(hero->memc.get16(SMEMVARIA_C::LEVEL), 3);
        const std::string t = text.c_str();
        EXPECT_NE(t.find("ユウのレベルが2上がった"), std::string::npos) << t;
        EXPECT_EQ(t.find("ユウの最大ＨＰが320上がった") != std::string::npos, r.statline) << t;
        EXPECT_EQ(t.find("ユウはファイアを覚えた") != std::string::npos, r.skillline) << t;
    }
    // A skill line names the skill and no number: a text that asks for one gets 0.
    gamedb.systexts[9] = "%[s]:%[n]";
    setexp(*hero, 10, '=');
    SSTR text;
    gainexp(*hero, 80, 0, &text);
    EXPECT_NE(std::string(text.c_str()).find("ファイア:0"), std::string::npos) << text.c_str();
}

// The refusal lines and the skill lines name a member and a record and no number: a text that
// asks for one gets 0.
TEST_F(MemberExp, LinesWithoutANumberFillItWithZero)
{
    gamedb.systexts[14] = "%[m]:%[s]:%[n]";
    gamedb.systexts[15] = "%[m]:%[s]:%[n]";
    gamedb.systexts[16] = "%[m]:%[s]:%[n]";
    SSTR text;
    EXPECT_FALSE(canequip(*hero, 1, SWORD, SLOTITEM, &text));
    EXPECT_STREQ(text.c_str(), "ユウ:防具:0");
    text = SSTR();
    EXPECT_FALSE(canequip(*members.at(1), 0, SWORD, SLOTITEM, &text));
    EXPECT_STREQ(text.c_str(), "ミナ:職業:0");
    text = SSTR();
    SSKILLINFO0 fire;
    fire.skillsets.atgrow(0)->add(WIZARD);
    EXPECT_FALSE(canuseskill(*hero, fire, &text));
    EXPECT_STREQ(text.c_str(), "ユウ:職業:0");
}

} // namespace

// Skill 0 learned at a level-up gets its line like any other skill.
TEST_F(MemberExp, SkillZeroLearnedAtALevelUpHasItsLine)
{
    growswithfire();
    gamedb.commonskills.removeskill(0, 1);
    hero->stats.skilluse.removeskill(0, 1);
    SSKILLUSE first;
    first.skill = 0;
    first.level = 3;
    hero->stats.skilluse.add(first);
    setexp(*hero, 10, '=');
    ASSERT_EQ(hero->current.skilluse.find(0), -1);
    SSTR text;
    gainexp(*hero, 80, 0, &text);
    ASSERT_EQ(hero->memc.get16(SMEMVARIA_C::LEVEL), 3);
    const std::string line = std::string("ユウは") + gamedb.skills.at(0)->getname().c_str() + "を覚えた";
    EXPECT_NE(std::string(text.c_str()).find(line), std::string::npos) << text.c_str();
}
