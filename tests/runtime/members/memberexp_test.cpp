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
};

TEST_F(MemberExp, GainWithLevelLines)
{
    // Max HP grows with the level (reference 1, exponent 1 on a curve of L^2); fire comes at 3.
    gamedb.stats.at(0)->statinfoc.setreal(SSTATINFO::GROWTH, 1);
    hero->stats.statc.setreal(SJSKSTAT_C::LEVELRATE, 1);
    hero->stats.statc.set16(SJSKSTAT_C::LEVELA, 1);
    SSKILLUSE fire;
    fire.skill = FIRE;
    fire.level = 3;
    hero->stats.skilluse.add(fire);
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

} // namespace
