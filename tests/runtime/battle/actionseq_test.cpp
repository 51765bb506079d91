// A battler's turn as the battle runs it: what the turn start resets, what an extra (queued or
// reflected) action leaves alone, and when queued actions wait.
#include <gtest/gtest.h>

#include "battlefixture.h"
#include "core/data/partyrecords.h"
#include "runtime/rules/conditions.h"
#include "runtime/script/evrunner.h"

namespace {

class ACTIONSEQ : public BATTLEGAME {
protected:
    // Steps the battle until the acting battler has handed it back (at most a few steps).
    void finishturn()
    {
        for (int k = 0; k < 20 && battle->acting >= 0; ++k)
            battle->stepaction(battle->acting);
        EXPECT_EQ(battle->acting, -1);
    }
    // An event that runs on the battle's chain.
    void runningevent()
    {
        battle->evchain = new SEVRUNNER(SEVSCENE{battle.get(), nullptr, battle.get(), nullptr}, nullptr, nullptr,
                                        nullptr, false, -1, nullptr);
    }
};

// A dialog that stays open.
class STAYOPEN : public CESSENCE {
public:
    explicit STAYOPEN(const CESSENCE *parent) : CESSENCE(parent) {}
    int step() override { return 1; }
    void draw() override {}
};

} // namespace

// The turn start clears the pending result of every present battler, not only the actor's: a
// result left from before is never settled at the end of the turn. The hint delay counts down
// by one, not below 0.
TEST_F(ACTIONSEQ, TheTurnStartClearsEveryPendingResultAndCountsTheHintDown)
{
    // An enemy without rules: it loses its turn, which still ends with the settlement.
    add(1);
    CBCHARA &other = add(0);
    // An absent battler keeps what it has pending.
    CBCHARA &away = add(0);
    away.present = 0;
    const struct {
        int16_t delay, after;
    } cases[] = {{3, 2}, {1, 0}, {0, 0}, {10, 9}};
    for (auto c : cases) {
        other.points.set(2, 10);
        other.result.points.set(2, -5);
        away.result.points.set(2, -7);
        battle->hintdelay = c.delay;
        battle->acting = 0;
        // The turn start also sets the battle phase (the glow of a choosing battler) back to 0.
        battlephase = 300;
        finishturn();
        EXPECT_EQ(other.points.get(2), 10) << c.delay;
        EXPECT_EQ(away.result.points.get(2), -7) << c.delay;
        EXPECT_EQ(battle->hintdelay, c.after) << c.delay;
        EXPECT_EQ(battlephase, 0) << c.delay;
    }
}

// A turn the gauge gives is an ordinary one even when the battler's last action was an extra
// one: it counts the turn and pays its gauge.
TEST_F(ACTIONSEQ, ATurnFromTheGaugeIsOrdinaryAfterAnExtraAction)
{
    gamedb.base.turncdp = 3;
    gamedb.base.gaugecdp = 4;
    // An enemy without rules: it loses its turn, which still ends as a turn.
    CBCHARA &e = add(1);
    e.points.set(3, 7);
    e.points.set(4, 99999999 + 5);
    SBTLSTATE &s = battle->state(0);
    s.extra = 1;
    s.actionstate = 0;
    battle->acting = 0;
    finishturn();
    EXPECT_EQ(s.extra, 0);
    EXPECT_EQ(e.points.get(3), 8);
    EXPECT_EQ(e.points.get(4), 5);
}

// With target flag 0x80 the list becomes its first entry repeated; a list without entries has
// no first one and stays empty.
TEST_F(ACTIONSEQ, TheFirstTargetRepeatedNeedsAFirstTarget)
{
    CBCHARA &u = add(0);
    add(1);
    add(1);
    for (int chosen : {0, 1, 2}) {
        const int16_t skill = addskill(2, 0x80, 3);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(skill, &u);
        s.action->targets = SINDEXCOMBI();
        for (int k = 0; k < chosen; ++k)
            s.action->targets.add(int16_t(2 - k));
        s.actionstate = 5;
        battle->acting = 0;
        battle->stepaction(0);
        // Three slots: the first entry three times.
        const int want = chosen == 0 ? 0 : 3;
        ASSERT_EQ(s.action->targets.count(), want) << chosen;
        for (int k = 0; k < want; ++k)
            EXPECT_EQ(s.action->targets[k], 2) << chosen;
    }
    battle->state(0).action.reset();
    battle->acting = -1;
}

// Only an ordinary action sets the actor's last target (which "conc" allies and the target
// cursor start from); a queued or a reflected action leaves it where it was.
TEST_F(ACTIONSEQ, OnlyAnOrdinaryActionSetsTheLastTarget)
{
    CBCHARA &u = add(0);
    add(1);
    add(1);
    const int16_t hit = addskill(2);
    const SSKILLINFO &record = *gamedb.skills.at(hit);
    enum { ORDINARY, QUEUED, REFLECTED };
    const struct {
        const char *name;
        int how;
        int16_t last;
    } cases[] = {
        {"ordinary", ORDINARY, 1},
        {"queued", QUEUED, 2},
        {"reflected", REFLECTED, 2},
    };
    for (auto c : cases) {
        SBTLSTATE &s = battle->state(0);
        s.lasttarget = 2;
        if (c.how == ORDINARY) {
            // The battler's own action at battler 1, in a turn the gauge gave it.
            s.action = std::make_unique<SBTLKOUKA>(record, record.skill, &u);
            s.presettarget = 1;
            s.actionstate = 3;
            s.extra = 0;
            battle->acting = 0;
        } else if (c.how == QUEUED) {
            battle->queueaction(0, hit, 1, 0, 0);
            battle->step();
        } else {
            // Battler 1 sends battler 0's action back at it.
            s.action = std::make_unique<SBTLKOUKA>(record, record.skill, &u);
            static_cast<SBATTLERSET &>(*battle).queuerepeat(u, *battle->battlerat(1));
            s.action.reset();
            battle->step();
        }
        ASSERT_EQ(battle->acting, 0) << c.name;
        finishturn();
        EXPECT_EQ(s.lasttarget, c.last) << c.name;
        // The turn leaves no preset target behind for the next one.
        EXPECT_EQ(s.presettarget, -1) << c.name;
    }
}

// With battle flag 0x80 or 0x100 queued actions wait while an event runs (a counter does not
// strike in the middle of a scene); without them, or without an event, they start at once.
TEST_F(ACTIONSEQ, QueuedActionsWaitForARunningEventUnderTheWaitFlags)
{
    add(1);
    add(0);
    const int16_t wait = addskill(3);
    const struct {
        int32_t flags;
        bool event, waits;
    } cases[] = {
        {0x80, true, true}, {0x100, true, true}, {0x180, true, true},
        {0, true, false},   {0x80, false, false}, {0x100, false, false},
    };
    for (auto c : cases) {
        delete battle->evchain;
        battle->evchain = nullptr;
        battle->queue.clear();
        battle->acting = -1;
        battle->flags.set(1, c.flags);
        if (c.event)
            runningevent();
        battle->queueaction(0, wait, -1, 0, 0);
        battle->step();
        EXPECT_EQ(battle->acting, c.waits ? -1 : 0) << c.flags << " " << c.event;
        EXPECT_EQ(battle->queue.size(), c.waits ? 1u : 0u) << c.flags << " " << c.event;
    }
}

// The action's pose plays once its targets are set, with the pose kind of the action's head, only
// while the actor's turn-start conditions lack the no-pose flag and bit 0x8000 of event flag 4 is
// clear; other bits of the flag word leave it alone.
TEST_F(ACTIONSEQ, ThePosePlaysUnlessTheTurnStartConditionsOrTheSwitchHoldIt)
{
    static std::vector<int16_t> played;
    battleseams.playpose = [](CBATTLE &, CBCHARA &, int16_t kind) {
        played.push_back(kind);
        return true;
    };
    CBCHARA &u = add(1);
    const int16_t wait = addskill(3);
    gamedb.skills.at(wait)->skill.sethead({-1, 5, 0, 3, 0, 1});
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDNOPOSE);
    gamestate.flags.resize(5);
    const struct {
        int32_t flag4;
        bool held, plays;
    } cases[] = {
        {0, false, true},       {0x8000, false, false}, {0x7FFF, false, true}, {0x10000, false, true},
        {0x18000, false, false}, {0, true, false},       {0x8000, true, false},
    };
    for (auto c : cases) {
        played.clear();
        gamestate.flags.set(4, c.flag4);
        u.conds2.clear();
        if (c.held)
            u.conds2.set(0, 1);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(wait, &u);
        s.actionstate = 3;
        battle->acting = 0;
        battle->stepaction(0);
        EXPECT_EQ(played, c.plays ? std::vector<int16_t>{5} : std::vector<int16_t>{}) << c.flag4 << " " << c.held;
        finishturn();
    }
}

// The application takes the slots of the target count that the target list fills: a slot past
// the count is not hit, and a target index past the end of the battler list names nobody.
TEST_F(ACTIONSEQ, TheApplicationTakesTheSlotsOfTheTargetCount)
{
    static int hits;
    battleseams.apply = [](const SBTLKOUKA &, CBCHARA &, SDMG &, int) { ++hits; };
    CBCHARA &u = add(1);
    add(0);
    const struct {
        uint8_t count;
        SINDEXCOMBI targets;
        int hits;
    } cases[] = {
        {2, SINDEXCOMBI{1, 1}, 2},
        {1, SINDEXCOMBI{1, 1}, 1},
        {2, SINDEXCOMBI{1}, 1},
        {2, SINDEXCOMBI{2, 1}, 1},
    };
    for (const auto &c : cases) {
        hits = 0;
        const int16_t hit = addskill(2, 0, c.count);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(hit, &u);
        s.action->targets = c.targets;
        s.actionstate = 9;
        battle->acting = 0;
        finishturn();
        EXPECT_EQ(hits, c.hits) << int(c.count) << " " << c.targets.count();
    }
}

// Every target kind pays the action's costs but kinds 5 and 6, which cost nothing.
TEST_F(ACTIONSEQ, EveryTargetKindButFiveAndSixPaysTheCosts)
{
    static int paid;
    battleseams.paycost = [](CBCHARA &, const SBTLKOUKA &, SITEMBAG *) { ++paid; };
    CBCHARA &u = add(1);
    add(0);
    for (uint8_t kind = 0; kind <= 7; ++kind) {
        paid = 0;
        u.present = 1;
        const int16_t skill = addskill(kind);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(skill, &u);
        s.action->targets = SINDEXCOMBI{1};
        s.actionstate = 5;
        battle->acting = 0;
        battle->stepaction(0);
        EXPECT_EQ(paid, kind == 5 || kind == 6 ? 0 : 1) << int(kind);
        finishturn();
    }
}

// A battler whose conditions take its turn (flag 4) does nothing: no command dialog for a member,
// no drawn rule for an enemy; its result says so (0x100) and the turn still counts.
TEST_F(ACTIONSEQ, ALostTurnOpensNoCommandAndDrawsNoRule)
{
    static int dialogs;
    static uint16_t shownflags;
    battleseams.commanddialog = [](CBATTLE &, int) -> std::unique_ptr<CESSENCE> {
        ++dialogs;
        return nullptr;
    };
    battleseams.showresult = [](CBATTLE &b, CBCHARA &x, const SDMG &r) {
        if (b.indexof(&x) == b.acting)
            shownflags = r.dmgc.getu16(SDMG::FLAGS);
    };
    static int16_t started;
    battleseams.playpose = [](CBATTLE &, CBCHARA &, int16_t) {
        ++started;
        return false;
    };
    gamedb.base.turncdp = 1;
    cond(0).condc.set32(SCONDINFO::FLAGS, CONDSKIPTURN);
    addmember();
    CBCHARA &e = add(1);
    e.current.skilluse.add(rule(addskill(3)));
    for (int i : {0, 1}) {
        for (bool lost : {false, true}) {
            dialogs = 0;
            shownflags = 0;
            started = 0;
            CBCHARA &b = *battle->battlerat(i);
            b.conds.clear();
            if (lost)
                b.conds.set(0, 5);
            b.points.set(1, 0);
            battle->acting = int16_t(i);
            battle->state(i).actionstate = 0;
            finishturn();
            if (i == 0) {
                EXPECT_EQ(dialogs, lost ? 0 : 1) << lost;
            } else {
                EXPECT_EQ(started, lost ? 0 : 1) << lost;
            }
            // A member without rules passes its turn as well once the dialog gives nothing.
            if (lost || i == 0) {
                EXPECT_EQ(shownflags & 0x100, 0x100) << i << " " << lost;
            }
            EXPECT_EQ(b.points.get(1), 1) << i << " " << lost;
        }
    }
}

// At the results every present battler marks the announced condition changes of its pending
// result; one that is not present (an enemy not shown) marks none. The acting enemy has no rules,
// so its turn goes from the command straight to the results.
TEST_F(ACTIONSEQ, OnlyPresentBattlersAnnounceTheirResults)
{
    static int16_t shownmute;
    static uint16_t shownflags;
    battleseams.showresult = [](CBATTLE &b, CBCHARA &x, const SDMG &r) {
        if (b.indexof(&x) == 1) {
            shownmute = r.conds2.get(1);
            shownflags = r.dmgc.getu16(SDMG::FLAGS);
        }
    };
    cond(1).condc.set8(SCONDINFO::FLAGS2, 0x10); // mute is announced
    add(1);
    CBCHARA &here = add(0);
    CBCHARA &away = add(1);
    away.present = 0;
    for (CBCHARA *b : {&here, &away})
        b->result.conds.set(1, 1);
    shownmute = 0;
    shownflags = 0;
    battle->state(0).actionstate = 1; // past the turn start, which would clear the results
    battle->acting = 0;
    finishturn();
    EXPECT_EQ(shownmute, 1);
    EXPECT_EQ(shownflags & 0x0080, 0x0080);
    EXPECT_EQ(away.result.conds2.get(1), 0);
}

// After an action on battlers (kinds 1, 2 and 3) the actor's conditions that end when it acts
// with one of the action's elements go at the turn's settlement; other kinds leave them.
TEST_F(ACTIONSEQ, AnActionOnBattlersEndsTheActorsConditionsOfItsElements)
{
    battleseams.checkaction = [](CBCHARA &, const SBTLKOUKA &) { return true; };
    cond(4).idb.add(3);
    CBCHARA &u = add(1);
    add(0);
    for (uint8_t kind : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(5), uint8_t(6)}) {
        u.conds.clear();
        u.conds.set(4, 1);
        const int16_t skill = addskill(kind);
        SBTLSTATE &s = battle->state(0);
        s.action = skillaction(skill, &u);
        s.action->elements.set(3, 1);
        s.presettarget = kind == 1 ? 0 : 1;
        s.actionstate = 3;
        battle->acting = 0;
        finishturn();
        EXPECT_EQ(u.conds.get(4), kind <= 3 ? 0 : 1) << int(kind);
    }
}

// The costs are paid from the current party's bag for a member, from no bag for an enemy.
TEST_F(ACTIONSEQ, AMemberPaysFromThePartysBagAnEnemyFromNone)
{
    static const SITEMBAG *bag;
    battleseams.paycost = [](CBCHARA &, const SBTLKOUKA &, SITEMBAG *b) { bag = b; };
    parties.atgrow(0);
    gamestate.party = 0;
    addmember();
    add(1);
    const int16_t self = addskill(3);
    for (int i : {0, 1}) {
        bag = reinterpret_cast<const SITEMBAG *>(&bag);
        SBTLSTATE &s = battle->state(i);
        s.action = skillaction(self, battle->battlerat(i));
        s.actionstate = 5;
        battle->acting = int16_t(i);
        battle->stepaction(i);
        EXPECT_EQ(bag, i == 0 ? &parties.at(0)->bag : nullptr) << i;
        finishturn();
    }
    gamestate.party = -1;
    parties.clear();
}

// Of two queued actions the first acts and the second waits in the queue for the next step.
TEST_F(ACTIONSEQ, OfTwoQueuedActionsTheFirstActsAndTheSecondWaits)
{
    add(1);
    add(1);
    add(0);
    const int16_t self = addskill(3);
    battle->queueaction(1, self, -1, 0, 0);
    battle->queueaction(0, self, 2, 0, 0);
    battle->step();
    EXPECT_EQ(battle->acting, 1);
    ASSERT_EQ(battle->queue.size(), 1u);
    EXPECT_EQ(battle->queue[0].battler, 0);
    EXPECT_EQ(battle->queue[0].target, 2);
    finishturn();
    battle->step();
    EXPECT_EQ(battle->acting, 0);
    EXPECT_EQ(battle->state(0).presettarget, 2);
    EXPECT_TRUE(battle->queue.empty());
}

// A closed inspection goes back to the command within the same step: the player's dialog opens on
// the next one, but a battler that no longer answers to the player (auto battle switched on
// meanwhile, or a member that acts by itself) draws its own command at once; with no rule to draw
// its turn then passes in that same step.
TEST_F(ACTIONSEQ, AClosedInspectionGoesOnToTheCommand)
{
    add(1);
    add(1);
    CMEMBER &m = addmember();
    battleseams.commanddialog = [](CBATTLE &b, int) -> std::unique_ptr<CESSENCE> { return std::make_unique<STAYOPEN>(&b); };
    const struct {
        int32_t flags4;
        uint8_t memberflags;
        int state, acting;
    } cases[] = {
        {0, 0x00, 1, 2},              // the player's command
        {AUTOBATTLEBIT, 0x00, 0, -1}, // auto battle
        {0, 0x08, 0, -1},             // a member acting by itself
    };
    for (const auto &c : cases) {
        gamestate.flags.set(4, c.flags4);
        m.memc.set8(SMEMVARIA_C::DEFVALUE, c.memberflags);
        SBTLSTATE &s = battle->state(2);
        s.actionstate = 2;
        battle->acting = 2;
        battle->deletechildren();
        battle->resultpending = 1;
        battle->stepaction(2);
        EXPECT_EQ(s.actionstate, c.state) << c.flags4 << " " << int(c.memberflags);
        EXPECT_EQ(battle->acting, c.acting) << c.flags4 << " " << int(c.memberflags);
        EXPECT_EQ(battle->resultpending, 0) << c.flags4 << " " << int(c.memberflags);
    }
    gamestate.flags.set(4, 0);
    battle->deletechildren();
}
