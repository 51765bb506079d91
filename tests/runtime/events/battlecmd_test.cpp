// The battle commands: a battle started as the field's child, its outcome event (or its
// suppression), and the commands that act on a running battle through the event world.
#include <gtest/gtest.h>

#include "cmdfamily.h"
#include "core/data/namedrecords.h"

namespace {

struct SSTARTED {
    int count = 0;
    SBTLPARAM param;
} started;

SEVREF outcomes[4];

class BATTLECMD : public CMDFAMILYTEST {
protected:
    void SetUp() override
    {
        CMDFAMILYTEST::SetUp();
        started = SSTARTED();
        usefield();
        fieldarg = fieldptr();
        evworld.startbattle = [](CFIELD *f, const SBTLPARAM &param) {
            started.count++;
            started.param = param;
            fake(f)->task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_BATTLE);
            return true;
        };
        evworld.outcomeevent = [](CFIELD *, int outcome) { return outcomes[outcome]; };
        outcomes[1] = SEVREF(0, int16_t(common("evflag(w5, =, 11);")));
        outcomes[2] = SEVREF(0, int16_t(common("evflag(w5, =, 22);")));
        outcomes[3] = SEVREF();
    }
    void TearDown() override
    {
        field.task.deletechildren();
        CMDFAMILYTEST::TearDown();
    }
    // The battle ends with an outcome: the field's pending flag is set and the battle goes.
    void endbattle(int16_t outcome)
    {
        field.task.childresult = outcome;
        field.task.resultpending = 1;
        field.task.child.reset();
    }
};

} // namespace

TEST_F(BATTLECMD, ABattleWaitsAndThenRunsItsWonEvent)
{
    start(common("battle((enegr=*2, stm=1)); evflag(w2, =, evf(*selected));"));
    ASSERT_EQ(started.count, 1);
    EXPECT_EQ(started.param.block.get16(SBTLPARAM_C::GROUP), 2);
    EXPECT_EQ(started.param.block.get8(SBTLPARAM_C::STRIKE), 1);
    EXPECT_EQ(field.task.childkind, CHILD_BATTLE);
    ASSERT_NE(task.evchain, nullptr);
    endbattle(1);
    stepevent(&task.evchain);
    EXPECT_EQ(task.evchain, nullptr);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(5), 11);
    EXPECT_EQ(started.count, 1);
}

TEST_F(BATTLECMD, TheSuppressionBitSkipsTheOutcomeEvent)
{
    start(common("battle((enegr=*2, btm=iw)); evflag(w2, =, evf(*selected));"));
    ASSERT_EQ(started.count, 1);
    endbattle(1);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(5), 0);
    // The lost event is not suppressed by the won bit.
    start(common("battle((enegr=*2, btm=iw));"));
    endbattle(2);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(5), 22);
}

TEST_F(BATTLECMD, NoGroupOrNoFieldMeansNoBattle)
{
    start(common("battle((enegr=*-1)); evflag(w2, =, 1);"));
    EXPECT_EQ(started.count, 0);
    EXPECT_EQ(flag(2), 1);
    fieldarg = nullptr;
    start(common("battle((enegr=*3)); evflag(w3, =, 1);"));
    EXPECT_EQ(started.count, 0);
    EXPECT_EQ(flag(3), 1);
}

TEST_F(BATTLECMD, ARandomStrikeTakesEitherSideWithChanceOne)
{
    gamedb.base.strikechance = 1;
    for (int i = 0; i < 6; i++) {
        start(common("battle((enegr=*2));"));
        int8_t strike = started.param.block.get8(SBTLPARAM_C::STRIKE);
        EXPECT_TRUE(strike == 1 || strike == 2) << int(strike);
        field.task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    gamedb.base.strikechance = 0;
}

TEST_F(BATTLECMD, CommandsForARunningBattleReachItsSeams)
{
    usebattle();
    battlearg = battleptr();
    static int16_t ended = 0;
    static bool downs = true;
    evworld.endbattle = [](CBATTLE *, int16_t outcome) { ended = outcome; };
    evworld.downpending = [](CBATTLE *) { return downs; };
    start(common("btover(-1); btwaitdown; evflag(w2, =, 1);"));
    EXPECT_EQ(ended, -1);
    EXPECT_EQ(flag(2), 0);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 0);
    downs = false;
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
}
