// The battle commands: a battle started as the field's child, its outcome event (or its
// suppression), and the commands that act on a running battle through the event world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfamily.h"
#include "core/data/namedrecords.h"

namespace {

struct SSTARTED {
    int count = 0;
    SBTLPARAM param;
} started;

// The map's events by outcome, 4 included: a map may name one, the command never asks for it.
SEVREF outcomes[5];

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

// The battle, win and lose music of the command each fill their own setting of the block: the
// music number and its volume offset.
TEST_F(BATTLECMD, TheThreeMusicSettingsOfTheBattle)
{
    start(common("battle((enegr=*2, bgm=*silent:-30, winbgm=*nochange:-40, losebgm=*silent:-50));"));
    ASSERT_EQ(started.count, 1);
    const struct {
        size_t at;
        int16_t music;
        int32_t mode;
    } rows[] = {
        {SBTLPARAM_C::MUSIC1, -1, -30},
        {SBTLPARAM_C::MUSIC2, -2, -40},
        {SBTLPARAM_C::MUSIC3, -1, -50},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(started.param.block.get16(r.at), r.music) << r.at;
        EXPECT_EQ(started.param.block.get32(r.at + 4), r.mode) << r.at;
    }
    EXPECT_EQ(started.param.block.get16(SBTLPARAM_C::GROUP), 2);
}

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
    SRANDKEEP keep;
    setrandseed(1);
    gamedb.base.strikechance = 1;
    bool seen[3] = {};
    for (int i = 0; i < 16; i++) {
        start(common("battle((enegr=*2));"));
        int8_t strike = started.param.block.get8(SBTLPARAM_C::STRIKE);
        EXPECT_TRUE(strike == 1 || strike == 2) << int(strike);
        if (strike == 1 || strike == 2)
            seen[strike] = true;
        field.task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    // The draw's low bit chooses the side: both come up.
    EXPECT_TRUE(seen[1]);
    EXPECT_TRUE(seen[2]);
    gamedb.base.strikechance = 0;
}

TEST_F(BATTLECMD, CommandsForARunningBattleReachItsSeams)
{
    usebattle();
    battlearg = battleptr();
    static int16_t ended;
    static bool downs;
    ended = 0; // set anew each run: the lambdas cannot capture them
    downs = true;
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

// Outside a battle the commands for a running battle read their operands and reach nothing: the
// event goes on past each of them in the same step.
TEST_F(BATTLECMD, CommandsForARunningBattleReachNothingOnTheField)
{
    consttable.entries[26].keys = "Boom,Spark,";
    static int calls;
    calls = 0;
    evworld.endbattle = [](CBATTLE *, int16_t) { calls++; };
    evworld.downpending = [](CBATTLE *) { return ++calls > 0; };
    evworld.topdisplay = [](CBATTLE *, const SNMIC &) { calls++; };
    evworld.firstevents = [](CBATTLE *, SEVRUNNER **) { return ++calls > 0; };
    evworld.battleeffect = [](CBATTLE *, int16_t, uint8_t, const SINDEXARRAY &, const SINDEXARRAY &, uint8_t, uint8_t,
                              uint8_t) { calls++; };
    evworld.battlerewards = [](CBATTLE *, SSTR *, uint8_t) { calls++; };
    for (const char *script : {"btover(1);", "btover(-1);", "btwaitdown;", "bttopdsp(Top,,);", "btfstevs;",
                               "beffect(Boom,0,*auto,,3,4);", "btres(Won, win);"}) {
        calls = 0;
        start(common((std::string(script) + " evflag(w2, =, 1);").c_str()));
        EXPECT_EQ(calls, 0) << script;
        EXPECT_EQ(flag(2), 1) << script;
        EXPECT_EQ(task.evchain, nullptr) << script;
        gamestate.flags.set(2, 0);
        delete task.evchain;
        task.evchain = nullptr;
    }
}

namespace {

struct SEFFECTASK {
    int calls = 0;
    int16_t effect = -9;
    int count = -1, elements = -1, area = -1;
    int mode = -1, mask = -1, busy = -1;
} effectask;

} // namespace

// A battle effect as the compiler wrote it: the effect (or the value of a flag named with "*"),
// the number of listed battlers, and the target flags, state mask and busy flag in their order.
TEST_F(BATTLECMD, BattleEffectsReachTheBattleAsWritten)
{
    consttable.entries[26].keys = "Boom,Spark,";
    usebattle();
    battlearg = battleptr();
    evworld.battleeffect = [](CBATTLE *, int16_t effect, uint8_t count, const SINDEXARRAY &elements,
                              const SINDEXARRAY &area, uint8_t mode, uint8_t mask, uint8_t busy) {
        effectask = {effectask.calls + 1, effect, count, elements.count(), area.count(), mode, mask, busy};
    };
    gamestate.flags.set(0, 55);
    gamestate.flags.set(2, 77);
    const struct {
        const char *script;
        int16_t effect;
        int count, mode, mask, busy;
    } rows[] = {
        {"beffect(Spark,0,*auto,al2|cnc,,);", 1, 0, 0x82, 1, 0},
        {"beffect(Boom,0,*auto,,3,4);", 0, 0, 0, 3, 4},
        {"beffect(Boom,2,*auto,*auto,*auto,rd1,0,1);", 0, 2, 0x08, 0, 1},
        {"beffect(*w2,0,*auto,slf,,);", 77, 0, 0x40, 1, 0},
        {"beffect(*w0,0,*auto,slf,,);", 55, 0, 0x40, 1, 0}, // flag word 0 like any other
    };
    for (const auto &r : rows) {
        effectask = SEFFECTASK();
        start(common(r.script));
        EXPECT_EQ(effectask.calls, 1) << r.script;
        EXPECT_EQ(effectask.effect, r.effect) << r.script;
        EXPECT_EQ(effectask.count, r.count) << r.script;
        EXPECT_EQ(effectask.elements, r.count) << r.script;
        EXPECT_EQ(effectask.area, r.count) << r.script;
        EXPECT_EQ(effectask.mode, r.mode) << r.script;
        EXPECT_EQ(effectask.mask, r.mask) << r.script;
        EXPECT_EQ(effectask.busy, r.busy) << r.script;
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
}

namespace {

struct STARGETASK {
    int mode = -1;
    int16_t from = -9;
    uint8_t kind = 0;
    SINDEXCOMBI chosen;
} targetask;

} // namespace

TEST_F(BATTLECMD, ATargetChoiceOpensOnceAndGivesItsFirstTarget)
{
    usebattle();
    targetask = STARGETASK();
    evworld.targetselect = [](CBATTLE *b, int16_t battler, uint8_t kind, int mode) {
        targetask.mode = mode;
        targetask.from = battler;
        targetask.kind = kind;
        fakeb(b)->task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_ASK);
        return true;
    };
    evworld.chosentargets = [](CBATTLE *) -> const SINDEXCOMBI * { return &targetask.chosen; };
    // The event runs on the battle's chain, which holds while the selection is its child.
    SEVRUNNER *&chain = battle.task.evchain;
    const SEVSCENE scene{&battle.task, nullptr, battleptr()};
    startevent(&chain, scene, SEVREF(0, int16_t(common("bcmslc(2, 1); evflag(w2, =, nowres); evflag(w3, =, 1);"))), -1,
               -1, nullptr);
    chain->caller.battler = 3;
    stepevent(&chain);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(targetask.mode, 4 | 3);
    EXPECT_EQ(targetask.kind, 2);
    EXPECT_EQ(targetask.from, 3);
    EXPECT_EQ(flag(3), 0);
    // The selection ends with its targets: the first becomes the selected battler.
    targetask.chosen.add(4);
    targetask.chosen.add(1);
    battle.task.child.reset();
    battle.task.childresult = 4;
    battle.task.resultpending = 1;
    targetask.mode = -1;
    SEVRUNNER *context = chain;
    SJUDGE judge;
    EXPECT_EQ(context->run(judge), 0);
    EXPECT_EQ(targetask.mode, -1);
    EXPECT_EQ(context->caller.battler, 4);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(flag(3), 1);
    EXPECT_EQ(battle.task.resultpending, 0);
    delete chain;
    chain = nullptr;
    // A second byte of 0 asks in the other mode.
    startevent(&chain, scene, SEVREF(0, int16_t(common("bcmslc(1, 0);"))), -1, -1, nullptr);
    stepevent(&chain);
    EXPECT_EQ(targetask.mode, 4 | 1);
    battle.task.deletechildren();
    delete chain;
    chain = nullptr;
}

// The event for each outcome: won (1), lost (2) and escaped (3) each with its own suppression
// bit (iw, if, ie: bits 0, 1 and 2 of battle flag word 1); outcomes 0 and 4 run none. The outcome
// is the selected value either way.
TEST_F(BATTLECMD, EachOutcomeRunsItsEventUnlessItsOwnBitSuppressesIt)
{
    outcomes[3] = SEVREF(0, int16_t(common("evflag(w5, =, 33);")));
    outcomes[4] = SEVREF(0, int16_t(common("evflag(w5, =, 44);")));
    outcomes[0] = SEVREF(0, int16_t(common("evflag(w5, =, 55);")));
    const struct {
        int16_t outcome;
        const char *modes;
        int32_t ran;
    } rows[] = {
        {1, "", 11}, {1, ", btm=iw", 0},  {1, ", btm=if", 11}, {1, ", btm=ie", 11}, {2, "", 22},
        {2, ", btm=if", 0}, {2, ", btm=iw", 22}, {2, ", btm=ie", 22}, {3, "", 33}, {3, ", btm=ie", 0},
        {3, ", btm=iw|if", 33}, {4, "", 0}, {4, ", btm=iw|if|ie", 0}, {0, "", 0},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(5, 0);
        gamestate.flags.set(2, -1);
        start(common((std::string("battle((enegr=*2") + r.modes + ")); evflag(w2, =, evf(*selected));").c_str()));
        ASSERT_NE(task.evchain, nullptr) << r.outcome << r.modes;
        endbattle(r.outcome);
        stepevent(&task.evchain);
        EXPECT_EQ(task.evchain, nullptr) << r.outcome << r.modes;
        EXPECT_EQ(flag(2), r.outcome) << r.outcome << r.modes;
        EXPECT_EQ(flag(5), r.ran) << r.outcome << r.modes;
        delete task.evchain;
        task.evchain = nullptr;
    }
    outcomes[3] = SEVREF();
    outcomes[4] = SEVREF();
    outcomes[0] = SEVREF();
}

// The enemy group by an expression or drawn from a weighted table; the layer lists by an
// expression; without a map cell the cell's group is none (no battle) and its lists stay marked.
TEST_F(BATTLECMD, GroupsAndLayersByExpressionOrTable)
{
    consttable.entries[6].keys = "g0,g1,g2,";
    const struct {
        const char *options;
        int16_t group;
        std::vector<int16_t> back, front;
    } rows[] = {
        {"enegr=*1+2", 3, {-5}, {-5}},
        {"enegr=*0", 0, {-5}, {-5}}, // group 0 is a group like any other
        {"enegr=(g2:1)", 2, {-5}, {-5}},
        {"enegr=(g1:3)", 1, {-5}, {-5}},
        {"enegr=*1, back=*4, front=*2*3", 1, {4}, {6}},
        {"enegr=*1, back=*def, front=*7", 1, {-5}, {7}},
    };
    for (const auto &r : rows) {
        started = SSTARTED();
        start(common((std::string("battle((") + r.options + "));").c_str()));
        ASSERT_EQ(started.count, 1) << r.options;
        EXPECT_EQ(started.param.block.get16(SBTLPARAM_C::GROUP), r.group) << r.options;
        EXPECT_EQ(started.param.backlayers.ids(), r.back) << r.options;
        EXPECT_EQ(started.param.frontlayers.ids(), r.front) << r.options;
        field.task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    // The group of the map cell under the player, with no cell there: no battle, the event goes on.
    started = SSTARTED();
    start(common("battle((enegr=*def)); evflag(w2, =, 1);"));
    EXPECT_EQ(started.count, 0);
    EXPECT_EQ(flag(2), 1);
}

// A strike that is given (0 included) is taken whatever the base chance; a random one with the
// base chance 0 is none.
TEST_F(BATTLECMD, AGivenStrikeOrNoneWithChanceZero)
{
    const struct {
        int16_t chance;
        const char *stm;
        int8_t strike;
    } rows[] = {{0, "", 0},       {0, ", stm=-1", 0}, {0, ", stm=0", 0}, {0, ", stm=1", 1},
                {0, ", stm=2", 2}, {1, ", stm=0", 0},  {1, ", stm=1", 1}, {1, ", stm=2", 2}};
    for (const auto &r : rows) {
        gamedb.base.strikechance = r.chance;
        start(common((std::string("battle((enegr=*2") + r.stm + "));").c_str()));
        ASSERT_EQ(started.count, 1) << r.stm;
        EXPECT_EQ(started.param.block.get8(SBTLPARAM_C::STRIKE), r.strike) << r.chance << r.stm;
        started = SSTARTED();
        field.task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
    }
    gamedb.base.strikechance = 0;
}

// The selected battler is judged by its index, 0 included; none (-1) is false.
TEST_F(BATTLECMD, TheSelectedBattlerIsJudgedByItsIndex)
{
    usebattle();
    battlearg = battleptr();
    evworld.battlercount = [](CBATTLE *) { return 2; };
    evworld.battler = [](CBATTLE *, int, uint8_t *side, int16_t *, int16_t *) {
        if (side)
            *side = 0;
        return true;
    };
    evworld.teststate = [](CBATTLE *, int, int) { return true; };
    const struct {
        int16_t actor;
        int32_t judged, selected;
    } rows[] = {{0, 1, 0}, {1, 1, 1}, {-1, 0, -1}};
    for (const auto &r : rows) {
        SBUFFER code = ev("bcslc(*self,); evflag(w2, =, nowres);");
        SEVCALLER caller(-1, r.actor, -1, -1, 5);
        SEVRUNNER context(SEVSCENE{&task, nullptr, battleptr()}, &code, nullptr, &caller, false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.run(judge), 0);
        EXPECT_EQ(flag(2), r.judged) << r.actor;
        EXPECT_EQ(context.caller.battler, r.selected) << r.actor;
    }
}

// A target choice that ends with result 0 is a choice; the first chosen target, when there is
// one, becomes the selected battler.
TEST_F(BATTLECMD, ATargetChoiceEndingWithZeroOrWithoutTargets)
{
    usebattle();
    static SINDEXCOMBI chosen;
    evworld.chosentargets = [](CBATTLE *) -> const SINDEXCOMBI * { return &chosen; };
    const struct {
        int16_t result;
        std::vector<int16_t> targets;
        int32_t judged;
        int16_t selected;
    } rows[] = {{0, {6}, 1, 6}, {0, {}, 1, 3}, {1, {2, 6}, 1, 2}, {-1, {}, 0, 3}};
    for (const auto &r : rows) {
        chosen = SINDEXCOMBI();
        for (int16_t t : r.targets)
            chosen.add(t);
        SBUFFER code = ev("bcmslc(2, 1); evflag(w2, =, nowres);");
        SEVCALLER caller(-1, -1, -1, -1, 3);
        SEVRUNNER context(SEVSCENE{&battle.task, nullptr, battleptr()}, &code, nullptr, &caller, false, -1, nullptr);
        battle.task.childresult = r.result;
        battle.task.resultpending = 1;
        SJUDGE judge;
        EXPECT_EQ(context.run(judge), 0) << r.result;
        EXPECT_EQ(flag(2), r.judged) << r.result;
        EXPECT_EQ(context.caller.battler, r.selected) << r.result;
        EXPECT_EQ(battle.task.resultpending, 0) << r.result;
    }
}

// The set operator on the battle's condition changes judges them in a battle; without a battle a
// judgement is undefined and an assignment leaves the judgement as it was.
TEST_F(BATTLECMD, ConditionChangesJudgedInABattleOnly)
{
    static SINDEXCOMBI changes;
    changes = SINDEXCOMBI{1};
    evworld.condchanges = [](CBATTLE *) { return &changes; };
    const struct {
        bool inbattle;
        const char *script;
        int8_t judged;
    } rows[] = {
        {true, "false; btchdmg(==, (Stun));", 1},
        {true, "true; btchdmg(==, (Sleep));", 0},
        {false, "false; btchdmg(==, (Stun));", -1},
        {false, "true; btchdmg(=, (Sleep));", 1},
    };
    for (const auto &r : rows) {
        SBUFFER code = ev(r.script);
        SEVRUNNER context(SEVSCENE{&task, nullptr, r.inbattle ? battleptr() : nullptr}, &code, nullptr, nullptr,
                          false, -1, nullptr);
        SJUDGE judge;
        EXPECT_EQ(context.run(judge), 0);
        EXPECT_EQ(judge.value, r.judged) << r.script << " " << r.inbattle;
    }
    EXPECT_EQ(changes.ids(), (std::vector<int16_t>{1}));
}

// The reward mode of the battle result: each word its own (win 1, lose 2, escape 3, end 4), none
// the battle's own result byte; the message goes into string variable 0 first.
TEST_F(BATTLECMD, BattleRewardsByTheModeWordOrTheBattlesOwnResult)
{
    usebattle();
    battlearg = battleptr();
    battle.result = 5;
    static int asked;
    static std::string text;
    evworld.battlerewards = [](CBATTLE *, SSTR *message, uint8_t mode) {
        asked = mode;
        text = message->c_str();
    };
    const struct {
        const char *script;
        int mode;
    } rows[] = {
        {"btres(Won, win);", 1}, {"btres(Won, lose);", 2}, {"btres(Won, escape);", 3},
        {"btres(Won, end);", 4}, {"btres(Won, );", 5},
    };
    for (const auto &r : rows) {
        asked = -1;
        text.clear();
        start(common(r.script));
        EXPECT_EQ(asked, r.mode) << r.script;
        EXPECT_EQ(text, "Won") << r.script;
    }
}

// In a battle the commands that act on it go on in the same step when there is nothing to wait
// for: no down animation, no start event, no target choice to open.
TEST_F(BATTLECMD, BattleCommandsGoOnInTheSameStepInABattle)
{
    consttable.entries[26].keys = "Boom,Spark,";
    consttable.entries[27].keys = "b0,b1,";
    usebattle();
    battlearg = battleptr();
    evworld.endbattle = [](CBATTLE *, int16_t) {};
    evworld.downpending = [](CBATTLE *) { return false; };
    evworld.topdisplay = [](CBATTLE *, const SNMIC &) {};
    evworld.firstevents = [](CBATTLE *, SEVRUNNER **) { return false; };
    evworld.battleeffect = [](CBATTLE *, int16_t, uint8_t, const SINDEXARRAY &, const SINDEXARRAY &, uint8_t, uint8_t,
                              uint8_t) {};
    evworld.battlerewards = [](CBATTLE *, SSTR *, uint8_t) {};
    for (const char *script : {"bcslc(*self,);", "bcmslc(1, 0);", "beffect(Boom,0,*auto,,3,4);", "btfield((b0));",
                               "frontefc((b1));", "btchdmg(==, (Sleep));", "btover(1);", "bttopdsp(Top,,);",
                               "btwaitdown;", "btres(Won, win);", "btfstevs;", "battle((enegr=*2));"}) {
        gamestate.flags.set(3, 0);
        start(common((std::string(script) + " evflag(w3, =, 1); return;").c_str()));
        EXPECT_EQ(flag(3), 1) << script;
        hostdeleteevents(task.evchain);
        task.evchain = nullptr;
    }
}
