// The start of a battler's action (tests, refusals, dialog events, list skills and items), the
// pose a battler plays once, and battlers loaded for a battle.
#include <gtest/gtest.h>

#include "battlefixture.h"
#include "core/base/numeric.h"
#include "core/data/infoclasses.h"
#include "core/data/memberlist.h"
#include "runtime/battle/actionstart.h"
#include "runtime/battle/battlehost.h"
#include "runtime/battle/enemyaction.h"
#include "runtime/battle/enemyload.h"
#include "runtime/dialogs/actiontests.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/rules/conditions.h"
#include "runtime/script/evrunner.h"

namespace {

class ActionStart : public BATTLEGAME {
protected:
    void SetUp() override
    {
        BATTLEGAME::SetUp();
        gamedb.systexts[25] = "%[s] cannot be used.";
        gamedb.systexts[33] = "%[m] cannot act.";
        gamedb.base.turncdp = 0;
        gamedb.base.gaugecdp = 1;
    }
    // A plain task a refusal can open over.
    class OWNER : public CESSENCE {
    public:
        int step() override { return 1; }
        void draw() override {}
    };
    // A text of the refusal shown over the task, empty without one.
    static std::string shown(const CESSENCE &task)
    {
        const CMESSAGEBOX *box = dynamic_cast<const CMESSAGEBOX *>(task.child.get());
        return box ? std::string(box->text.c_str()) : std::string();
    }
};

} // namespace

TEST_F(ActionStart, TheTestChangesNothingAndTheStartHoldsTheAction)
{
    CBCHARA &b = add(1);
    int16_t hit = addskill(2);
    EXPECT_EQ(startskill(b, nullptr, hit, 0), ACTIONSTARTED);
    EXPECT_EQ(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).actionstate, 0);
    EXPECT_EQ(startskill(b, nullptr, hit, 1), ACTIONSTARTED);
    ASSERT_NE(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).actionstate, 3);
    EXPECT_EQ(battle->state(0).action->caster, &b);
    EXPECT_EQ(battle->state(0).action->targetkind(), 2);
    // Skills outside the table start nothing.
    EXPECT_EQ(startskill(b, nullptr, -1, 1), ACTIONNOTSTARTED);
    EXPECT_EQ(startskill(b, nullptr, 99, 1), ACTIONNOTSTARTED);
}

TEST_F(ActionStart, RefusalsStartNothingAndShowTheirTextOverTheTask)
{
    CBCHARA &b = add(1);
    int16_t hit = addskill(2), none = addskill(0);
    // An effect of no kind is never usable.
    EXPECT_EQ(startskill(b, nullptr, none, 1), ACTIONNOTSTARTED);
    b.present = 0;
    OWNER owner;
    EXPECT_EQ(startskill(b, &owner, hit, 1), ACTIONNOTSTARTED);
    EXPECT_EQ(owner.child, nullptr);
    EXPECT_EQ(startskill(b, &owner, hit, 2), ACTIONNOTSTARTED);
    EXPECT_EQ(battle->state(0).action, nullptr);
    // The refusal names the battler.
    b.names.add("Slime");
    owner.deletechildren();
    EXPECT_EQ(startskill(b, &owner, hit, 2), ACTIONNOTSTARTED);
    EXPECT_NE(shown(owner).find("Slime cannot act."), std::string::npos) << shown(owner);
    owner.deletechildren();
    // Without a task the refusal has nowhere to show; an empty refusal text opens no box.
    EXPECT_EQ(startskill(b, nullptr, hit, 2), ACTIONNOTSTARTED);
    gamedb.systexts[33] = "";
    EXPECT_EQ(startskill(b, &owner, hit, 2), ACTIONNOTSTARTED);
    EXPECT_EQ(owner.child, nullptr);
    gamedb.systexts[33] = "%[m] cannot act.";
    // A knocked-out battler cannot act either.
    b.present = 1;
    cond(3).condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
    b.conds.set(3, 1);
    EXPECT_EQ(startskill(b, nullptr, hit, 0), ACTIONNOTSTARTED);
    SSTR text;
    EXPECT_FALSE(canuse(b, gamedb.skills.at(hit)->skill, &text));
    EXPECT_STREQ(text.c_str(), "Slime cannot act.");
}

// A refusal over a task that is not a dialog opens its box at the screen's top-left corner.
TEST_F(ActionStart, ARefusalOverAPlainTaskStandsAtTheScreensTopLeft)
{
    CBCHARA &b = add(1);
    gamedb.items.atgrow(0)->names.add("Stone");
    const SRECT saved = screenrect;
    screenrect = SRECT{48, 24, 688, 504};
    OWNER owner;
    EXPECT_EQ(useitem(b, &owner, 0, 2), ACTIONNOTSTARTED);
    const CMESSAGEBOX *box = dynamic_cast<const CMESSAGEBOX *>(owner.child.get());
    screenrect = saved;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.left, 48);
    EXPECT_EQ(box->rect.top, 24);
}

TEST_F(ActionStart, AnEscapeIsSureInABattleThatMakesItSo)
{
    CBCHARA &b = add(1);
    int16_t flee = addskill(4);
    EXPECT_EQ(startskill(b, nullptr, flee, 0), ACTIONSTARTED);
    battle->flags.set(1, BATTLESUREESCAPE);
    EXPECT_EQ(startskill(b, nullptr, flee, 0), ACTIONSUREESCAPE);
    EXPECT_EQ(startskill(b, nullptr, flee, 1), ACTIONSUREESCAPE);
    EXPECT_EQ(battle->state(0).actionstate, 3);
}

TEST_F(ActionStart, ADialogEventStartsOnTheTaskAndNoAction)
{
    add(0);
    CBCHARA &b = add(1);
    int16_t talk = addskill(6);
    gamedb.skills.at(talk)->skill.value1 = 0;
    gamedb.skills.at(talk)->skill.value2 = 3;
    // The test only answers.
    EXPECT_EQ(startskill(b, nullptr, talk, 0), ACTIONSTARTED);
    EXPECT_EQ(battle->evchain, nullptr);
    OWNER owner;
    EXPECT_EQ(startskill(b, &owner, talk, 1), ACTIONNOTSTARTED);
    EXPECT_EQ(battle->state(1).action, nullptr);
    ASSERT_NE(owner.evchain, nullptr);
    // The battler is the event's actor.
    EXPECT_EQ(owner.evchain->caller.actor, 1);
    EXPECT_EQ(owner.evchain->caller.member, -1);
    // Without a task it runs on the battle.
    EXPECT_EQ(startskill(b, nullptr, talk, 1), ACTIONNOTSTARTED);
    ASSERT_NE(battle->evchain, nullptr);
    EXPECT_EQ(battle->evchain->caller.actor, 1);
}

TEST_F(ActionStart, ListSkillsAndItems)
{
    CBCHARA &b = add(1);
    int16_t hit = addskill(2);
    b.current.skilluse.add(rule(hit));
    EXPECT_EQ(startlistskill(b, nullptr, 1, 1), ACTIONNOTSTARTED);
    EXPECT_EQ(startlistskill(b, nullptr, -1, 1), ACTIONNOTSTARTED);
    EXPECT_EQ(startlistskill(b, nullptr, 0, 1), ACTIONSTARTED);
    EXPECT_EQ(battle->state(0).actionstate, 3);

    // An item without a use says so in mode 2 only.
    SITEMINFO *stone = gamedb.items.atgrow(0);
    stone->names.add("Stone");
    battle->state(0).action.reset();
    OWNER owner;
    EXPECT_EQ(useitem(b, &owner, 0, 1), ACTIONNOTSTARTED);
    EXPECT_EQ(owner.child, nullptr);
    EXPECT_EQ(useitem(b, &owner, 0, 2), ACTIONNOTSTARTED);
    EXPECT_NE(shown(owner).find("Stone cannot be used."), std::string::npos) << shown(owner);
    EXPECT_EQ(useitem(b, &owner, 5, 2), ACTIONNOTSTARTED);
    // The battle's item list refuses it with the same text.
    SSTR refusal;
    EXPECT_FALSE(battlehost(*battle).useitem(0, 0, refusal, nullptr));
    EXPECT_STREQ(refusal.c_str(), "Stone cannot be used.");
    // An item with a use starts it under the item's name.
    SITEMINFO *potion = gamedb.items.atgrow(1);
    potion->names.add("Potion");
    potion->effect = std::make_unique<SSKILLINFO0>();
    SKOUKA1::HEAD h;
    h.kind = 1;
    potion->effect->sethead(h);
    EXPECT_EQ(useitem(b, nullptr, 1, 1), ACTIONSTARTED);
    ASSERT_NE(battle->state(0).action, nullptr);
    EXPECT_STREQ(battle->state(0).action->getname().c_str(), "Potion");
}

TEST_F(ActionStart, APosePlaysOnceUnlessHeld)
{
    CBCHARA &b = add(1);
    b.current.pictures.battlepics.add(SSRCIND{5, 12});
    SANIPLAYER &sprite = battle->state(0).view.sprite;
    EXPECT_FALSE(setpose(b, 4, 1));
    EXPECT_EQ(sprite.oneshot, 0xFFFE);
    EXPECT_TRUE(setpose(b, 5, 2));
    EXPECT_EQ(sprite.oneshot, 12);
    // Picture 0 is a picture like any other.
    b.current.pictures.battlepics.add(SSRCIND{6, 0});
    EXPECT_TRUE(setpose(b, 6, 1));
    EXPECT_EQ(sprite.oneshot, 0);
    // Poses held by the turn-start conditions or by event switch 0x8000.
    sprite.oneshot = 0xFFFE;
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDNOPOSE);
    b.conds2.set(0, 1);
    EXPECT_FALSE(setpose(b, 5, 2));
    b.conds2.clear();
    gamestate.flags.resize(5);
    gamestate.flags.set(4, 0x8000);
    EXPECT_FALSE(setpose(b, 5, 2));
    EXPECT_EQ(sprite.oneshot, 0xFFFE);
    // The other bits of the flag word hold nothing.
    gamestate.flags.set(4, 0x7FFF);
    EXPECT_TRUE(setpose(b, 5, 2));
    EXPECT_EQ(sprite.oneshot, 12);
    sprite.oneshot = 0xFFFE;
    // Outside a battle there is no sprite to play on.
    CBCHARA alone;
    alone.current.pictures.battlepics.add(SSRCIND{5, 12});
    gamestate.flags.set(4, 0);
    EXPECT_FALSE(setpose(alone, 5, 2));
}

TEST_F(ActionStart, AnEnemyCopiedFromAMemberKeepsWhatItWouldGiveWhenMerged)
{
    members.resize(1);
    CMEMBER &hero = *members.at(0);
    hero.names.add("Hero");
    hero.current.main.set(0, 77);
    hero.points.set(2, 5);
    CBCHARA &b = add(1);
    b.bchc.set64(SBCHLOAD_C::EXP, 100);
    b.bchc.set64(SBCHLOAD_C::MONEY, 30);
    b.drops.add(SDROP{4, 1, 600});
    battle->state(0).action = std::make_unique<SBTLKOUKA>();
    battle->state(0).actionstate = 7;
    b.points.set(1, 555);
    // A battler linked to a member loses the link; one on a side of its own joins side 1.
    b.owner = &hero;
    b.side = 3;
    setenemy(b, 1, 0, true, 9);
    EXPECT_STREQ(b.getname().c_str(), "Hero");
    EXPECT_EQ(b.current.main.get(0), 77);
    EXPECT_EQ(b.stats.statc.get16(SJSKSTAT_C::DOWNEFC), 9);
    // Its current stat block is the base one, the down action with it.
    EXPECT_EQ(b.current.statc.get16(SJSKSTAT_C::DOWNEFC), 9);
    EXPECT_EQ(b.side, 1);
    EXPECT_EQ(b.owner, nullptr);
    // The rewards and drops it had stay, the member's (none) are added.
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::EXP), 100);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::MONEY), 30);
    ASSERT_EQ(b.drops.count(), 1);
    // Prepared for battle: gauge and turn counter 0, no action, displayed values copied.
    EXPECT_EQ(b.points.get(1), 0);
    EXPECT_EQ(b.points.get(0), 0);
    EXPECT_EQ(battle->state(0).action, nullptr);
    EXPECT_EQ(battle->state(0).actionstate, 0);
    EXPECT_EQ(b.points2.values(), b.points.values());
    // Not merging starts from nothing.
    setenemy(b, 1, 0, false, -2);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::EXP), 0);
    EXPECT_EQ(b.drops.count(), 0);
    EXPECT_EQ(b.stats.statc.get16(SJSKSTAT_C::DOWNEFC), -1);
    EXPECT_EQ(b.current.statc.get16(SJSKSTAT_C::DOWNEFC), -1);
    // Nor does merging over a battler that is not there.
    b.bchc.set64(SBCHLOAD_C::EXP, 100);
    b.bchc.set64(SBCHLOAD_C::MONEY, 30);
    b.drops.add(SDROP{4, 1, 600});
    b.present = 0;
    setenemy(b, 1, 0, true, -2);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::EXP), 0);
    EXPECT_EQ(b.bchc.get64(SBCHLOAD_C::MONEY), 0);
    EXPECT_EQ(b.drops.count(), 0);
    b.present = 1;
    // A random turn start draws the turn counter within one cycle.
    hero.bchc.set8(SBCHLOAD_C::PATTERNFLAGS, ACTRANDOMTURN);
    // The turn counter here is point value 0: index 0 is a turn counter like any other.
    setrandseed(7);
    const int32_t drawn = int32_t(randvalue() % 12252240);
    ASSERT_NE(drawn, 0);
    setrandseed(7);
    setenemy(b, 1, 0, false, -2);
    EXPECT_EQ(b.points.get(0), drawn);
    // A source of another kind, or a member that is not there, changes nothing.
    loadref(b, 3, 0);
    loadref(b, 1, 5);
    EXPECT_STREQ(b.getname().c_str(), "Hero");
    members.clear();
}

TEST_F(ActionStart, BattlePreparationTakesTheTurnStartConditionsFromTheOwnOnes)
{
    // Poisoned, with the turn-start conditions of an earlier battle.
    CBCHARA &b = add(0);
    b.conds.set(5, 2);
    b.conds2.set(0, 1);
    resetbattle(b);
    EXPECT_EQ(b.conds2, b.conds);
    EXPECT_EQ(b.conds2.get(5), 2);
    EXPECT_EQ(b.conds2.get(0), 0);
    // A battler outside any battle takes the same values and no battle state.
    CBCHARA loose;
    loose.conds.set(5, 1);
    loose.points.set(0, 7);
    resetbattle(loose);
    EXPECT_EQ(loose.conds2, loose.conds);
    EXPECT_EQ(loose.points2, loose.points);
}

// Skill 0 of the list is a skill like any other: starting it records it as used in modes 1 and 2,
// testing it (mode 0) records nothing.
TEST_F(ActionStart, TheListsSkillZeroIsRecordedWhenStarted)
{
    gamedb.datatypes.atgrow(8)->dictslot = 4;
    CBCHARA &b = add(1);
    SKOUKA1::HEAD h;
    h.kind = 2;
    h.count = 1;
    gamedb.skills.atgrow(0)->skill.sethead(h);
    b.current.skilluse.add(rule(0));
    const struct {
        int mode;
        bool recorded;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (const auto &c : cases) {
        gamestate.reset();
        EXPECT_EQ(startlistskill(b, nullptr, 0, c.mode), ACTIONSTARTED) << c.mode;
        EXPECT_EQ(gamestate.inzuk(8, 0), c.recorded) << c.mode;
    }
}

// A skill started from the battler's list is recorded as used; only testing it records nothing.
// A started pose plays with the loop count it was given.
TEST_F(ActionStart, AListSkillStartedIsRecordedAndAPoseKeepsItsLoops)
{
    gamedb.datatypes.atgrow(8)->dictslot = 4;
    CBCHARA &b = add(1);
    const int16_t tested = addskill(2), started = addskill(2);
    b.current.skilluse.add(rule(tested));
    b.current.skilluse.add(rule(started));
    EXPECT_EQ(startlistskill(b, nullptr, 0, 0), ACTIONSTARTED);
    EXPECT_FALSE(gamestate.inzuk(8, tested));
    EXPECT_EQ(startlistskill(b, nullptr, 1, 1), ACTIONSTARTED);
    EXPECT_TRUE(gamestate.inzuk(8, started));
    EXPECT_FALSE(gamestate.inzuk(8, tested));
    b.current.pictures.battlepics.add(SSRCIND{5, 12});
    SANIPLAYER &sprite = battle->state(0).view.sprite;
    for (int16_t loops : {int16_t(1), int16_t(3)}) {
        EXPECT_TRUE(setpose(b, 5, loops));
        EXPECT_EQ(sprite.loopcount, loops);
    }
}

// The preparation for battle puts the battle state back: no pending result, no preset target,
// start events not run, and the sprite on the picture of pose kind 0 with no one-shot pose.
TEST_F(ActionStart, BattlePreparationPutsTheBattleStateBack)
{
    CBCHARA &b = add(1);
    b.current.pictures.battlepics.add(SSRCIND{3, 8});
    b.current.pictures.battlepics.add(SSRCIND{0, 6});
    SBTLSTATE &s = battle->state(0);
    s.actionstate = 7;
    s.slot = 2;
    s.extra = 1;
    s.presettarget = 3;
    s.startevents = 1;
    s.action = std::make_unique<SBTLKOUKA>();
    s.view.sprite.base = 8;
    s.view.sprite.oneshot = 8;
    // A result still pending from before.
    b.result.dmgc.set16(SDMG::FLAGS, 0x100);
    b.result.points.set(2, -5);
    resetbattle(b);
    EXPECT_EQ(b.result.dmgc.getu16(SDMG::FLAGS), 0);
    EXPECT_EQ(b.result.points.get(2), 0);
    EXPECT_EQ(s.actionstate, 0);
    EXPECT_EQ(s.slot, 0);
    EXPECT_EQ(s.extra, 0);
    EXPECT_EQ(s.action, nullptr);
    EXPECT_EQ(s.presettarget, -1);
    EXPECT_EQ(s.startevents, 0);
    EXPECT_EQ(s.view.sprite.base, 6);
    EXPECT_EQ(s.view.sprite.oneshot, 0xFFFE);
    // Picture 0 is a standing picture too; without one the sprite has no base.
    b.current.pictures.battlepics.items = {SSRCIND{0, 0}};
    resetbattle(b);
    EXPECT_EQ(s.view.sprite.base, 0);
    b.current.pictures.battlepics.items.clear();
    resetbattle(b);
    EXPECT_EQ(s.view.sprite.base, 0xFFFF);
}

// The preparation for battle sets the action gauge and the turn counter to 0, whichever point
// values the database names for them, point value 0 included, and shows the values as they are;
// a gauge or a counter the database does not name leaves its value alone.
TEST_F(ActionStart, BattlePreparationEmptiesTheGaugeAndTheTurnCounter)
{
    CBCHARA &b = add(1);
    const struct {
        int16_t gauge, turn;
        std::vector<int32_t> after;
    } cases[] = {
        {1, 0, {0, 0, 9}}, {0, 1, {0, 0, 9}}, {0, 2, {0, 9, 0}}, {2, -1, {9, 9, 0}}, {-1, 0, {0, 9, 9}},
        {-1, -1, {9, 9, 9}},
    };
    for (const auto &c : cases) {
        gamedb.base.gaugecdp = c.gauge;
        gamedb.base.turncdp = c.turn;
        for (int16_t i = 0; i < 3; ++i)
            b.points.set(i, 9);
        b.points2 = SCDPOINT();
        resetbattle(b);
        EXPECT_EQ((std::vector<int32_t>{b.points.get(0), b.points.get(1), b.points.get(2)}), c.after)
            << c.gauge << " " << c.turn;
        EXPECT_EQ(b.points2, b.points) << c.gauge << " " << c.turn;
    }
}
