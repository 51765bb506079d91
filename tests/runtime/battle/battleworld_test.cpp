// The battle's entries of the event layer's scene table, reached through the event commands that
// use them in a running battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "converter/consttable.h"
#include "core/data/infoclasses.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "tests/runtime/battle/testscene.h"
#include "tests/runtime/events/cmdfamily.h"

namespace {

class BattleWorld : public CMDFAMILYTEST {
protected:
    void SetUp() override
    {
        CMDFAMILYTEST::SetUp();
        consttable.entries[16].keys = "M0,M1,M2,M3,";
        battleseams = defaultbattleseams();
        members.clear();
        gamestate.party = -1;
        gamedb.base.gaugecdp = -1;
        gamedb.base.turncdp = -1;
        SBTLPARAM param;
        param.block.set16(SBTLPARAM_C::GROUP, -1);
        param.block.set16(SBTLPARAM_C::MUSIC1, 7);
        param.block.set16(SBTLPARAM_C::MUSIC1 + 8, 8);
        param.block.set16(SBTLPARAM_C::MUSIC1 + 16, 9);
        param.block.set16(SBTLPARAM_C::FADEVALUE, 120);
        param.block.set32(SBTLPARAM_C::FADECOLOUR, 0x123456);
        installbattleworld();
        battle = std::make_unique<CBATTLE>(nullptr, nullptr, param);
        battle->fadestate = FADE_NONE;
        battle->counter = 0;
        // The battle's own start event is not part of these tests.
        delete battle->evchain;
        battle->evchain = nullptr;
        battlearg = battle.get();
    }
    void TearDown() override
    {
        task.deletechildren();
        delete task.evchain;
        task.evchain = nullptr;
        battle.reset();
        own.clear();
        members.clear();
        parties.clear();
        battleseams = defaultbattleseams();
        CMDFAMILYTEST::TearDown();
    }
    CBCHARA &add(uint8_t side)
    {
        own.push_back(std::make_unique<CBCHARA>());
        CBCHARA &b = *own.back();
        b.side = side;
        b.present = 1;
        b.battle = battle.get();
        battle->battlers.push_back(&b);
        battle->states.emplace_back();
        return b;
    }
    // A condition that knocks its holder out (or puts it in another state of the flags); its id.
    static int16_t knockout(int32_t flags = CONDKNOCKOUT)
    {
        const int16_t out = int16_t(gamedb.conds.count());
        flagcond(out, flags).names.add("out");
        return out;
    }
    // An event's caller record: character, actor, selected member, field character and battler.
    static std::vector<int> callerfields(const SEVRUNNER &e)
    {
        const SEVCALLER &c = e.caller;
        return {c.character, c.actor, c.member, c.fchara, c.battler};
    }
    // Runs common event n on the task to its end.
    void runall(int n)
    {
        start(n);
        for (int k = 0; k < 50 && task.evchain; ++k)
            stepevent(&task.evchain);
    }

    std::unique_ptr<CBATTLE> battle;
    std::vector<std::unique_ptr<CBCHARA>> own;
};

} // namespace

TEST_F(BattleWorld, MusicCommandsChangeTheBattlesMusicAndTheBlockKeepsItsOwn)
{
    EXPECT_EQ(battle->music[1].music, 8);
    runall(common("music(battle, =, M3); music(win, =, M2); music(lose, =, M1); return;"));
    EXPECT_EQ(battle->music[0].music, 3);
    EXPECT_EQ(battle->music[1].music, 2);
    EXPECT_EQ(battle->music[2].music, 1);
    ASSERT_NE(evworld.battleparammusic, nullptr);
    EXPECT_EQ(evworld.battleparammusic(battle.get(), 0)->music, 7);
    EXPECT_EQ(evworld.battleparammusic(battle.get(), 2)->music, 9);
    EXPECT_EQ(evworld.battleparammusic(battle.get(), 3), nullptr);
    EXPECT_EQ(evworld.battlemusic(battle.get(), -1), nullptr);
}

TEST_F(BattleWorld, TheMainFadeDefaultIsTheBlocks)
{
    battle->view.mainfade = 0;
    battle->view.mainfadecolour = 0;
    runall(common("mfade(0, def, def); return;"));
    EXPECT_EQ(battle->view.mainfade, 120);
    EXPECT_EQ(battle->view.mainfadecolour, 0x123456u);
}

TEST_F(BattleWorld, ConditionChangesOfTheBattle)
{
    runall(common("btchdmg(=, Stun); return;"));
    EXPECT_EQ(battle->globalcondlist.ids(), std::vector<int16_t>{1});
    EXPECT_EQ(battle->globalconds()->ids(), std::vector<int16_t>{1});
}

TEST_F(BattleWorld, TheEndTakesTheBattlesOwnOutcome)
{
    battle->outcome = 3;
    runall(common("btover(def); return;"));
    EXPECT_TRUE(battle->isdone());
    EXPECT_EQ(battle->result, 3);
}

TEST_F(BattleWorld, TheEndTakesTheGivenOutcome)
{
    battle->outcome = 3;
    runall(common("btover(won); return;"));
    EXPECT_TRUE(battle->isdone());
    EXPECT_EQ(battle->result, 1);
}

TEST_F(BattleWorld, EveryOutcomeWordEndsWithItsResult)
{
    // "def" and any negative outcome stand for the battle's own, here 4; 0 is an outcome of its own.
    const std::pair<const char *, int> words[] = {{"won", 1}, {"lost", 2}, {"escaped", 3}, {"def", 4},
                                                  {"5", 5},   {"0", 0},    {"-1", 4},      {"-2", 4}};
    for (auto [word, result] : words) {
        battle->outcome = 4;
        battle->result = 0;
        runall(common((std::string("btover(") + word + "); return;").c_str()));
        EXPECT_TRUE(battle->isdone()) << word;
        EXPECT_EQ(battle->result, result) << word;
    }
}

TEST_F(BattleWorld, WaitingForDownMotions)
{
    add(1);
    static bool downs;
    downs = true; // set anew each run: the lambda cannot capture it
    battleseams.downbusy = [](const CBCHARA &) { return downs; };
    start(common("btwaitdown; evflag(w2, =, 1); return;"));
    EXPECT_EQ(flag(2), 0);
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 0);
    downs = false;
    stepevent(&task.evchain);
    EXPECT_EQ(flag(2), 1);
}

// The presence commands' scene entries: a battler that comes or goes is no longer shown; one
// that appears from nothing is neither visible nor has a picture, though still counted as shown,
// so that its next pose update plays the re-appear motion.
TEST_F(BattleWorld, PresenceLeavesTheBattlerHiddenOrWithoutAPicture)
{
    add(1);
    add(1);
    SBCHARAVIEW &gone = battle->state(0).view, &back = battle->state(1).view;
    gone.shown = 1;
    evworld.battlerhidden(battle.get(), 0);
    EXPECT_EQ(gone.shown, 0);
    back.shown = 1;
    back.visible = 1;
    back.sprite.base = 12;
    evworld.battlerappears(battle.get(), 1);
    EXPECT_EQ(back.visible, 0);
    EXPECT_EQ(back.sprite.base, 0xFFFF);
    EXPECT_EQ(back.shown, 1);
    // Indexes outside the battle change nothing.
    evworld.battlerappears(battle.get(), 2);
    evworld.battlerhidden(battle.get(), -1);
    EXPECT_EQ(back.shown, 1);
}

// The sprite an event animates is that of the battler's own place in the battle, the first one
// included; a battler outside the battle, or no battle, has none.
TEST_F(BattleWorld, EachBattlersSpriteIsThatOfItsPlace)
{
    CBCHARA &first = add(0);
    CBCHARA &second = add(1);
    CBCHARA outside;
    EXPECT_EQ(evworld.battlerplayer(battle.get(), &first), &battle->state(0).view.sprite);
    EXPECT_EQ(evworld.battlerplayer(battle.get(), &second), &battle->state(1).view.sprite);
    EXPECT_EQ(evworld.battlerplayer(battle.get(), &outside), nullptr);
    EXPECT_EQ(evworld.battlerplayer(battle.get(), nullptr), nullptr);
    EXPECT_EQ(evworld.battlerplayer(nullptr, &first), nullptr);
}

TEST_F(BattleWorld, RewardsGoToTheCurrentParty)
{
    parties.atgrow(0);
    gamestate.party = 0;
    CBCHARA &slime = add(1);
    slime.bchc.set64(SBCHLOAD_C::MONEY, 30);
    gamedb.base.moneygain.rate = gamedb.base.moneygain.rate2 = 6000;
    gamedb.base.expgain.rate = gamedb.base.expgain.rate2 = 6000;
    runall(common("btres(Won, win); return;"));
    EXPECT_EQ(parties.at(0)->money(), 30);
    // An escape in a battle whose escape is certain, with the money flag that then keeps none.
    gamedb.base.moneygain.flags = 2;
    battle->flags.set(1, BATTLESUREESCAPE);
    battle->escaped = 3;
    runall(common("btres(Fled, escape); return;"));
    EXPECT_EQ(parties.at(0)->money(), 30);
    gamedb.base.moneygain.flags = 0;
    runall(common("btres(Fled, escape); return;"));
    EXPECT_EQ(parties.at(0)->money(), 60);
}

// The rewards of an escape read the party's escape flag from the battle (2: the money-keeping
// test passed as well) and whether the battle makes escape certain: the money flags' bit 0 keeps
// the money back after an escape flag of 2, their bit 1 after a certain escape.
TEST_F(BattleWorld, AnEscapesRewardsReadTheEscapeFlagAndTheCertainEscape)
{
    parties.atgrow(0);
    gamestate.party = 0;
    add(1).bchc.set64(SBCHLOAD_C::MONEY, 30);
    gamedb.base.moneygain.rate = gamedb.base.moneygain.rate2 = 6000;
    gamedb.base.expgain.rate = gamedb.base.expgain.rate2 = 6000;
    const struct {
        int8_t escaped;
        bool sure;
        uint8_t moneyflags;
        int64_t money;
    } cases[] = {
        {1, false, 1, 30}, {2, false, 1, 0}, {2, false, 2, 30}, {3, false, 1, 30},
        {3, true, 1, 30},  {3, true, 2, 0},  {1, true, 1, 30},  {1, true, 2, 0},  {2, true, 1, 0},
    };
    for (const auto &c : cases) {
        battle->flags.set(1, c.sure ? BATTLESUREESCAPE : 0);
        battle->escaped = c.escaped;
        gamedb.base.moneygain.flags = c.moneyflags;
        const int64_t before = parties.at(0)->money();
        runall(common("btres(Fled, escape); return;"));
        EXPECT_EQ(parties.at(0)->money() - before, c.money)
            << int(c.escaped) << " " << c.sure << " " << int(c.moneyflags);
    }
}

TEST_F(BattleWorld, StartEventsRunNestedUntilNoneAreLeft)
{
    CBCHARA &a = add(1);
    CBCHARA &b = add(1);
    a.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 1);")));
    b.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 10);")));
    runall(common("btfstevs; evflag(w2, =, evf(w3)); return;"));
    EXPECT_EQ(flag(2), 11);
    EXPECT_EQ(battle->state(0).startevents, 1);
    EXPECT_EQ(battle->state(1).startevents, 1);
    // Nothing ran on the battle's own chain.
    EXPECT_EQ(battle->evchain, nullptr);
}

// Each of a battler's three event lists runs at its own moment, and at once: the battle-start list
// when the battle starts, the per-turn list at the end of each of its turns, the defeat list when
// its result knocks it out. The battler is each event's actor.
TEST_F(BattleWorld, StartPerTurnAndDefeatEventsRunAtOnceEachAtItsOwnMoment)
{
    // A knocked-out condition for the defeat.
    const int16_t out = knockout();
    CBCHARA &a = add(1);
    CBCHARA &b = add(1);
    a.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 1);")));
    a.current.events2.add(int16_t(common("evflag(w3, =, evf(w3) + 10);")));
    a.current.events3.add(int16_t(common("evflag(w3, =, evf(w3) + 100);")));
    b.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 1000);")));

    // The start: both battlers' start events have run when the call returns; none waits.
    EXPECT_FALSE(battle->runfirstevents(nullptr));
    EXPECT_EQ(flag(3), 1001);
    EXPECT_EQ(battle->evchain, nullptr);

    // The end of a's turn: its per-turn list alone.
    battle->acting = 0;
    battle->state(0).actionstate = 11;
    battle->stepaction(0);
    EXPECT_EQ(flag(3), 1101);
    EXPECT_EQ(battle->evchain, nullptr);

    // The end of an extra (queued or reflected) action of a's is not a turn: no per-turn list.
    battle->acting = 0;
    battle->state(0).actionstate = 11;
    battle->state(0).extra = 1;
    battle->stepaction(0);
    EXPECT_EQ(flag(3), 1101);
    battle->state(0).extra = 0;

    // Knocked out by its result at the next turn's end: its defeat list alone.
    a.result.conds.set(out, 1);
    battle->acting = 1;
    battle->state(1).actionstate = 11;
    battle->stepaction(1);
    EXPECT_EQ(flag(3), 1111);
    EXPECT_EQ(battle->evchain, nullptr);

    // An event that waits stays on the battle's chain with the battler as its actor.
    b.current.events3 = SINDEXCOMBI{int16_t(common("wait(3); evflag(w3, =, 0); return;"))};
    battle->acting = 1;
    battle->state(1).actionstate = 11;
    battle->stepaction(1);
    ASSERT_NE(battle->evchain, nullptr);
    EXPECT_EQ(battle->evchain->caller.actor, 1);
    EXPECT_EQ(battle->evchain->caller.member, -1);
    EXPECT_EQ(callerfields(*battle->evchain), (std::vector<int>{-1, 1, -1, -1, -1}));
}

// A start or defeat event that waits stays on the battle's chain; the battler is its actor (the
// slot battler references and message faces read), not a selected member.
TEST_F(BattleWorld, StartAndDefeatEventsNameTheBattlerAsTheirActor)
{
    const int16_t out = knockout();
    add(1);
    CBCHARA &b = add(1);
    const int16_t waits = int16_t(common("wait(3); return;"));
    b.current.events1 = SINDEXCOMBI{waits};
    EXPECT_TRUE(battle->runfirstevents(nullptr));
    ASSERT_NE(battle->evchain, nullptr);
    EXPECT_EQ(battle->evchain->caller.actor, 1);
    EXPECT_EQ(battle->evchain->caller.member, -1);
    EXPECT_EQ(callerfields(*battle->evchain), (std::vector<int>{-1, 1, -1, -1, -1}));
    delete battle->evchain;
    battle->evchain = nullptr;

    // Knocked out by its own result at the end of its turn.
    b.current.events2 = SINDEXCOMBI{waits};
    b.result.conds.set(out, 1);
    battle->acting = 1;
    battle->state(1).actionstate = 11;
    battle->stepaction(1);
    ASSERT_NE(battle->evchain, nullptr);
    EXPECT_EQ(battle->evchain->caller.actor, 1);
    EXPECT_EQ(battle->evchain->caller.member, -1);
    EXPECT_EQ(callerfields(*battle->evchain), (std::vector<int>{-1, 1, -1, -1, -1}));
}

// The side check counts an enemy in the second out state as beaten, a party battler in it as
// still standing: when the last able enemy falls, an enemy in that state runs its defeat events;
// when the last able party battler falls, a party battler in that state does not.
TEST_F(BattleWorld, TheSecondOutStateCountsAsBeatenOnTheEnemySideOnly)
{
    const int16_t out = knockout();
    const int16_t out2 = knockout(CONDOUT2);
    const int16_t falls = int16_t(common("evflag(w3, =, evf(w3) + 1);"));
    const int16_t beaten = int16_t(common("evflag(w3, =, evf(w3) + 10);"));
    const struct {
        uint8_t side;
        int32_t events;
    } cases[] = {{1, 11}, {0, 1}};
    for (auto c : cases) {
        battle->battlers.clear();
        battle->states.clear();
        own.clear();
        gamestate.flags.set(3, 0);
        // The last able battler of the side falls by its result; the other is in the second out
        // state.
        CBCHARA &last = add(c.side);
        CBCHARA &other = add(c.side);
        last.current.events2 = SINDEXCOMBI{falls};
        other.current.events2 = SINDEXCOMBI{beaten};
        other.conds.set(out2, 1);
        last.result.conds.set(out, 1);
        battle->checksides();
        EXPECT_EQ(flag(3), c.events) << int(c.side);
    }
}

// The side check runs the defeat events of a side only when its last able battler falls in this
// turn: a side that had none able before stays quiet, the party as the enemies, while the other
// side stands. A battler in the second out state may be absent (a reserve member) and still be
// one whose defeat events the side's fall would run.
TEST_F(BattleWorld, ASideBeatenBeforeTheTurnRunsNoDefeatEvents)
{
    const int16_t out = knockout();
    const int16_t out2 = knockout(CONDOUT2);
    const int16_t beaten = int16_t(common("evflag(w3, =, evf(w3) + 10);"));
    const struct {
        uint8_t side;
        bool absent; // the battler in the second out state is absent beside a knocked-out one
    } cases[] = {{1, false}, {1, true}, {0, true}};
    for (auto c : cases) {
        battle->battlers.clear();
        battle->states.clear();
        own.clear();
        gamestate.flags.set(3, 0);
        add(c.side == 0 ? 1 : 0);
        if (c.absent)
            add(c.side).conds.set(out, 1);
        CBCHARA &second = add(c.side);
        second.current.events2 = SINDEXCOMBI{beaten};
        second.conds.set(out2, 1);
        second.present = c.absent ? 0 : 1;
        battle->checksides();
        EXPECT_EQ(flag(3), 0) << int(c.side) << " " << c.absent;
    }
}

// A member's battler is its place in the member table, on whichever side it fights; past the
// table there is none, though the enemies follow in the list.
TEST_F(BattleWorld, AMembersBattlerIsItsPlaceInTheMemberTable)
{
    add(0);
    add(1);
    battle->enemies.push_back(std::make_unique<CBCHARA>());
    CBCHARA &enemy = *battle->enemies.back();
    enemy.side = 1;
    enemy.present = 1;
    enemy.battle = battle.get();
    battle->battlers.push_back(&enemy);
    battle->states.emplace_back();
    ASSERT_NE(evworld.memberbattler, nullptr);
    const struct {
        int member;
        int16_t battler;
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, -1}, {-1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(evworld.memberbattler(battle.get(), c.member), c.battler) << c.member;
}

// An event that moves a member to the other side (a charm) still finds it as the selected
// member's battler, and so can bring it back.
TEST_F(BattleWorld, TheSelectedMembersBattlerIsFoundOnEitherSide)
{
    installfieldcommands();
    members.resize(2);
    for (int i = 0; i < 2; i++) {
        CMEMBER &m = *members.at(i);
        m.present = 1;
        m.battle = battle.get();
        battle->battlers.push_back(&m);
        battle->states.emplace_back();
    }
    members.at(1)->side = 1;
    SBUFFER code = ev("bc(*slcmem, , exis); evflag(w2, =, nowres); bc(*slcmem, , fmt, =, <);");
    SEVCALLER caller(-1, -1, 1, -1, -1);
    SEVRUNNER context(SEVSCENE{&task, nullptr, battle.get()}, &code, nullptr, &caller, false, -1, nullptr);
    SJUDGE judge;
    EXPECT_EQ(context.run(judge), 0);
    EXPECT_EQ(flag(2), 1);
    EXPECT_EQ(members.at(1)->side, 0);
    for (auto &r : capture.reports)
        ADD_FAILURE() << r.text;
}

// A battler's start events log its enemy record as met; a battler made from a member's record
// logs none, whatever the member's index.
TEST_F(BattleWorld, StartEventsLogOnlyAnEnemysRecordAsMet)
{
    gamedb.datatypes.atgrow(5)->dictslot = 3;
    add(1);
    add(0);
    battle->state(0).sourcekind = 0;
    battle->state(0).sourceid = 2;
    battle->state(1).sourcekind = 1;
    battle->state(1).sourceid = 0;
    gamestate.subzuk(5, 0);
    gamestate.subzuk(5, 2);
    EXPECT_FALSE(battle->runfirstevents(nullptr));
    EXPECT_TRUE(gamestate.inzuk(5, 2));
    EXPECT_FALSE(gamestate.inzuk(5, 0));
}

// Start events wait for a battler that is not knocked out: a knocked-out one runs none until it
// is revived, one only in the second out state runs its own, an absent one none.
TEST_F(BattleWorld, StartEventsWaitForABattlerNotKnockedOut)
{
    const int16_t out = knockout();
    const int16_t out2 = knockout(CONDOUT2);
    CBCHARA &a = add(1);
    CBCHARA &b = add(1);
    CBCHARA &c = add(1);
    CBCHARA &d = add(0);
    a.conds.set(out, 1);
    b.conds.set(out2, 1);
    c.present = 0;
    a.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 1);")));
    b.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 10);")));
    c.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 100);")));
    d.current.events1.add(int16_t(common("evflag(w3, =, evf(w3) + 1000);")));
    EXPECT_FALSE(battle->runfirstevents(nullptr));
    EXPECT_EQ(flag(3), 1010);
    const uint8_t run[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(battle->state(i).startevents, run[i]) << i;
    a.conds.clear();
    EXPECT_FALSE(battle->runfirstevents(nullptr));
    EXPECT_EQ(flag(3), 1011);
}

// The battle's three music settings (battle, win, lose) as it plays them and as its block gave
// them, and its back and front scene layers; outside those and without a battle, none.
TEST_F(BattleWorld, TheSceneTableReachesTheBattlesMusicAndLayers)
{
    for (int which = -1; which <= 3; ++which) {
        const bool known = which >= 0 && which < 3;
        EXPECT_EQ(evworld.battlemusic(battle.get(), which), known ? &battle->music[which] : nullptr) << which;
        EXPECT_EQ(evworld.battleparammusic(battle.get(), which), known ? &battle->parammusic[which] : nullptr)
            << which;
        EXPECT_EQ(evworld.battlemusic(nullptr, which), nullptr) << which;
        EXPECT_EQ(evworld.battleparammusic(nullptr, which), nullptr) << which;
    }
    EXPECT_EQ(evworld.battlelayers(battle.get(), false), &battle->param.backlayers);
    EXPECT_EQ(evworld.battlelayers(battle.get(), true), &battle->param.frontlayers);
    EXPECT_EQ(evworld.battlelayers(nullptr, true), nullptr);
}

// The target an event names after a battler: the first target of the action it performs, else
// (no action, or one without targets yet) the last battler it hit; none for an index outside the
// battle.
TEST_F(BattleWorld, ABattlersTargetIsItsActionsFirstElseItsLast)
{
    add(0);
    add(1);
    add(1);
    battle->state(0).lasttarget = 2;
    EXPECT_EQ(evworld.actiontarget(battle.get(), 0), 2);
    battle->state(0).action = std::make_unique<SBTLKOUKA>();
    EXPECT_EQ(evworld.actiontarget(battle.get(), 0), 2);
    battle->state(0).action->targets = SINDEXCOMBI{1};
    EXPECT_EQ(evworld.actiontarget(battle.get(), 0), 1);
    battle->state(0).action->targets = SINDEXCOMBI{0, 2};
    EXPECT_EQ(evworld.actiontarget(battle.get(), 0), 0);
    EXPECT_EQ(evworld.actiontarget(battle.get(), 1), -1); // no target yet
    EXPECT_EQ(evworld.actiontarget(battle.get(), 3), -1);
    EXPECT_EQ(evworld.actiontarget(nullptr, 0), -1);
}

// A result an event gives shows on any battler of the battle, the first one included, and is
// settled at once; a battler outside the battle shows nothing.
TEST_F(BattleWorld, AGivenResultShowsOnEveryBattlerOfTheBattle)
{
    CBCHARA &first = add(0);
    CBCHARA &second = add(1);
    CBCHARA outside;
    outside.present = 1;
    static std::vector<const CBCHARA *> shown;
    shown.clear();
    battleseams.showresult = [](CBATTLE &, CBCHARA &b, const SDMG &) { shown.push_back(&b); };
    for (CBCHARA *b : {&first, &second, &outside}) {
        b->result.dmgc.set16(SDMG::FLAGS, 0x0001);
        evworld.showbattlerresult(battle.get(), b);
    }
    EXPECT_EQ(shown, (std::vector<const CBCHARA *>{&first, &second}));
    EXPECT_EQ(first.result.dmgc.getu16(SDMG::FLAGS), 0);
    EXPECT_EQ(second.result.dmgc.getu16(SDMG::FLAGS), 0);
    EXPECT_EQ(outside.result.dmgc.getu16(SDMG::FLAGS), 0x0001);
}

// An enemy is refilled from an enemy record (kind 0) or from a member of the table (kind 1):
// another kind, even with the id of a member, or a member not in the table leaves it as it was.
TEST_F(BattleWorld, AnEnemyIsRefilledOnlyFromAnEnemyRecordOrATableMember)
{
    members.resize(1);
    CBCHARA &e = add(2);
    ASSERT_NE(evworld.setenemy, nullptr);
    const struct {
        int16_t kind, id;
        bool done;
    } cases[] = {{1, 1, false}, {1, -1, false}, {2, 0, false}, {-1, 0, false}, {0, -1, false}, {1, 0, true}, {0, 0, true}};
    for (const auto &c : cases) {
        e.side = 2;
        battle->state(0).sourcekind = -7;
        EXPECT_EQ(evworld.setenemy(battle.get(), 0, c.kind, c.id, false, -2), c.done) << c.kind << " " << c.id;
        EXPECT_EQ(e.side, c.done ? 1 : 2) << c.kind << " " << c.id;
        EXPECT_EQ(battle->state(0).sourcekind, c.done ? c.kind : -7) << c.kind << " " << c.id;
    }
}
