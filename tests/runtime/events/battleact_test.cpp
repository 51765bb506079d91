// The battler commands in a battle: effects given to a battler, its source record and index,
// queued actions and sides, consumed costs, on a battle task with the party's members and one
// enemy.
#include <algorithm>
#include <memory>

#include "core/data/skillrecords.h"
#include "fieldcmdfixture.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/battle/battlerview.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"

namespace {

class BATTLEACTTEST : public PARTYCMDTEST {
protected:
    void SetUp() override
    {
        PARTYCMDTEST::SetUp();
        consttable.entries[8].keys = "Fire,Heal,";
        consttable.entries[13].keys = "hp,";
        consttable.entries[30].keys = "fall,";
        consttable.entries[0].keys = "dtype,sysmsg,namekind,member,party,enemy,";
        SCDPINFO *hp = gamedb.cdps.atgrow(0);
        hp->cdpc.set16(SCDPINFO::MAXSTAT, -1);
        hp->cdpc.set16(SCDPINFO::ZEROCOND, -1);
        battleseams = defaultbattleseams();
        installbattleworld();
        SBTLPARAM param;
        param.block.set16(SBTLPARAM_C::GROUP, -1);
        battle = std::make_unique<CBATTLE>(nullptr, nullptr, param);
        battle->fadestate = FADE_NONE;
        battle->counter = 0;
        enemy.side = 1;
        enemy.present = 1;
        enemy.battle = battle.get();
        enemy.points.set(0, 5);
        enemyindex = int16_t(battle->battlers.size());
        battle->battlers.push_back(&enemy);
        battle->states.emplace_back();
        battle->state(enemyindex).sourcekind = 0;
        battle->state(enemyindex).sourceid = 1;
    }
    void TearDown() override
    {
        battle.reset();
        gamedb.cdps.clear();
        battleseams = defaultbattleseams();
        PARTYCMDTEST::TearDown();
    }
    // Runs a script in the battle with an acting battler; the judgement afterwards.
    int8_t inbattle(const char *script, int16_t actor)
    {
        SBUFFER code = ev(script);
        SEVCALLER caller(-1, actor, -1, -1, -1);
        SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1,
                          nullptr);
        SJUDGE judge;
        context.run(judge);
        EXPECT_EQ(context.pc, code.len()) << script;
        return judge.value;
    }

    std::unique_ptr<CBATTLE> battle;
    CBCHARA enemy;
    int16_t enemyindex = -1;
};

} // namespace

TEST_F(BATTLEACTTEST, TheBattlersOfTheBattle)
{
    // The three members come first.
    ASSERT_EQ(enemyindex, 3);
    EXPECT_EQ(inbattle("bc(*self, exi, exis);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, bchind, ==, 3);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, bchind, ==, 9);", enemyindex), 0);
}

TEST_F(BATTLEACTTEST, SourceRecordOfAnEnemy)
{
    EXPECT_EQ(inbattle("bc(*self, exi, enekind, ==, Bat);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, enekind, ==, Slime);", enemyindex), 0);
    EXPECT_EQ(inbattle("bc(*self, exi, enekind:src, ==, ene);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, enekind:src, ==, mem);", enemyindex), 0);
    // Copied into the result register (the compiler writes no copy of these without a report, so
    // the operator byte is written here): the record id, and with src the source kind.
    auto copied = [&](const char *script, uint32_t operandbytes) {
        SBUFFER full = ev(script), code;
        code.addbytes(full.data(), full.len() - operandbytes - 1);
        code.adddata(0xFF, 1);
        SEVCALLER caller(-1, enemyindex, -1, -1, -1);
        SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1,
                          nullptr);
        SJUDGE judge;
        gamestate.flags.set(1, -9);
        context.run(judge);
        EXPECT_EQ(context.pc, code.len()) << script;
        return flag(1);
    };
    EXPECT_EQ(copied("bc(*self, exi, enekind, ==, Bat);", 4), 1);
    EXPECT_EQ(copied("bc(*self, exi, enekind:src, ==, ene);", 2), 0);
}

// The battler index and the source kind are only judged or copied: an assignment to them (which
// the compiler does not write; here the operator byte of a "==" twin is made one) changes nothing
// and leaves the judgement as it was.
TEST_F(BATTLEACTTEST, AssignmentsToTheIndexAndTheSourceKindDoNothing)
{
    const struct {
        const char *twin;
        std::vector<uint8_t> before; // the bytes before the operator byte
    } rows[] = {{"bc(*self, exi, bchind, ==, 3);", {14}}, {"bc(*self, exi, enekind:src, ==, ene);", {13, 1}}};
    for (const auto &r : rows)
        for (uint8_t op : {20, 21}) {
            SCOPED_TRACE(testing::Message() << r.twin << " " << int(op));
            SBUFFER code = ev(r.twin), changed;
            uint32_t at = code.len();
            for (uint32_t i = 0; i + r.before.size() < code.len(); i++)
                if (std::equal(r.before.begin(), r.before.end(), code.data() + i) && code.data()[i + r.before.size()] == 0)
                    at = i + uint32_t(r.before.size());
            ASSERT_LT(at, code.len());
            for (uint32_t i = 0; i < code.len(); i++)
                changed.adddata(i == at ? op : code.data()[i], 1);
            SEVCALLER caller(-1, enemyindex, -1, -1, -1);
            SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &changed, nullptr, &caller, false, -1,
                              nullptr);
            SJUDGE judge;
            context.run(judge);
            EXPECT_EQ(context.pc, changed.len());
            EXPECT_EQ(judge.value, -1);
            EXPECT_EQ(battle->state(enemyindex).sourcekind, 0);
            EXPECT_EQ(battle->state(enemyindex).sourceid, 1);
        }
}

TEST_F(BATTLEACTTEST, RefillingAnEnemyKeepsItsRewardsWhenMerging)
{
    REPORTCAPTURE loading; // no data file: the enemy record is the default one
    enemy.bchc.set64(SBCHLOAD_C::MONEY, 30);
    inbattle("bc(*self, exi, enekind, +=, Slime, fall);", enemyindex);
    EXPECT_EQ(battle->state(enemyindex).sourceid, 0);
    EXPECT_EQ(enemy.bchc.get64(SBCHLOAD_C::MONEY), 30);
    // A party member as the source: a copy of it, its money not kept.
    inbattle("bc(*self, exi, enekind, =, B, fall);", enemyindex);
    EXPECT_EQ(battle->state(enemyindex).sourcekind, 1);
    EXPECT_EQ(battle->state(enemyindex).sourceid, 1);
    EXPECT_EQ(enemy.bchc.get64(SBCHLOAD_C::MONEY), 0);
    EXPECT_EQ(enemy.side, 1);
}

TEST_F(BATTLEACTTEST, RecoveryInABattleIsShownAndSettled)
{
    inbattle("bc(*self, exi, recover, 2, (hp:10));", enemyindex);
    EXPECT_EQ(enemy.points.get(0), 15);
    EXPECT_EQ(enemy.result.points.get(0), 0);
}

// A recovery without bit 1 in its flag byte is given quietly (its result's flag word 0x600),
// whatever its other bits; with bit 1 it shows as it is.
TEST_F(BATTLEACTTEST, ARecoveryIsQuietUnlessItsFlagsHaveBitOne)
{
    static uint16_t shown;
    evworld.showbattlerresult = [](CBATTLE *, CBCHARA *b) { shown = b->result.dmgc.get16(SDMG::FLAGS2); };
    const struct {
        const char *script;
        uint16_t flags2;
    } rows[] = {
        {"bc(*self, exi, recover, 0, (hp:10));", 0x600},  {"bc(*self, exi, recover, 1, (hp:10));", 0x600},
        {"bc(*self, exi, recover, 2, (hp:10));", 0},      {"bc(*self, exi, recover, 3, (hp:10));", 0},
        {"bc(*self, exi, recover, 8, (hp:10));", 0x600},  {"bc(*self, exi, recover, 10, (hp:10));", 0},
        {"bc(*self, exi, recover, -1, (hp:10));", 0},
    };
    for (const auto &r : rows) {
        shown = 0xFFFF;
        inbattle(r.script, enemyindex);
        EXPECT_EQ(shown, r.flags2) << r.script;
    }
}

TEST_F(BATTLEACTTEST, AnActionIsQueuedAtATarget)
{
    inbattle("bc(*self, exi, action, Heal, 1, 2, *self, exi);", enemyindex);
    ASSERT_EQ(battle->queue.size(), 1u);
    EXPECT_EQ(battle->queue[0].battler, enemyindex);
    EXPECT_EQ(battle->queue[0].skill, 1);
    EXPECT_EQ(battle->queue[0].target, enemyindex);
    // No battler (-2) is a target too; a reference that finds nobody (-1) queues nothing.
    inbattle("bc(*self, exi, action, Heal, 1, 2, *auto);", enemyindex);
    ASSERT_EQ(battle->queue.size(), 2u);
    EXPECT_EQ(battle->queue[1].target, -2);
    inbattle("bc(*self, exi, action, Heal, 1, 2, *select, exi);", enemyindex);
    ASSERT_EQ(battle->queue.size(), 2u);
    battle->queue.pop_back();
    // A battler that does not pass the action's state test queues nothing.
    enemy.present = 0;
    inbattle("bc(*self, exi, action, Heal, 1, 2, *self, exi);", enemyindex);
    EXPECT_EQ(battle->queue.size(), 1u);
}

// A member's battler part acts under its own battle index; one that has no place among the
// battle's battlers (it joined the member table after the battle began) queues nothing, rather
// than an action for whichever battler stands first.
TEST_F(BATTLEACTTEST, OnlyABattlerOfTheBattleQueuesAnAction)
{
    inbattle("member(*A, action, Heal, 1, 2, *auto);", -1);
    ASSERT_EQ(battle->queue.size(), 1u);
    EXPECT_EQ(battle->queue[0].battler, 0);
    EXPECT_EQ(battle->queue[0].target, -2);
    battle->queue.clear();
    CBCHARA standin;
    standin.present = 1;
    standin.battle = battle.get();
    battle->battlers[0] = &standin;
    inbattle("member(*A, action, Heal, 1, 2, *auto);", -1);
    EXPECT_TRUE(battle->queue.empty());
    battle->battlers[0] = members.at(0);
}

TEST_F(BATTLEACTTEST, SidesOfTheActor)
{
    // The enemy stands on side 1: not the party's, its own (the actor's), any.
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, <);", enemyindex), 0);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, >);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, ++);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, --);", enemyindex), 0);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, );", enemyindex), 1);
    // Without an actor its side is unknown.
    EXPECT_EQ(inbattle("bc(3, exi, checkfmt, ++);", -1), -1);
    // "+" and "-" may flip: in control the enemy is on its own side; once its control is lost
    // (a sure draw at 600) it takes its own side for the other, and the other for its own.
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, +);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, -);", enemyindex), 0);
    SCONDINFO *c = gamedb.conds.atgrow(0);
    c->names.add("c");
    for (size_t f : {SCONDINFO::REQCDP, SCONDINFO::COSTCDP})
        c->condc.set16(f, -1);
    c->condc.set32(SCONDINFO::REQUPPER, -1);
    c->condc.set32(SCONDINFO::REQLOWER, -1);
    c->condc.set16(SCONDINFO::CONTROLLOSS, 600);
    enemy.conds.set(0, 1);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, +);", enemyindex), 0);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, -);", enemyindex), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, checkfmt, ++);", enemyindex), 1); // no flip asked
    gamedb.conds.clear();
}

TEST_F(BATTLEACTTEST, ScreenMovementRelativeToTheActor)
{
    enemy.x = 0;
    enemy.y = 0;
    members.at(0)->x = 50;
    members.at(0)->y = 20;
    EXPECT_EQ(inbattle("bc(*self, exi, move, ~0, ~0, 100);", 0), 0);
    EXPECT_EQ(members.at(0)->x, 50);
    inbattle("bc(*self, exi, move, =0, =0, 100);", 0);
    EXPECT_EQ(members.at(0)->x, 0);
    EXPECT_EQ(inbattle("bc(*self, exi, move, ~10, ~0, 100);", enemyindex), 0);
    EXPECT_EQ(enemy.x, 10);
}

TEST_F(BATTLEACTTEST, TheActingEnemyPaysPointsButNoItems)
{
    evworld.copycost = [](const SCOST *c) { return c ? new SCOST(*c) : nullptr; };
    evworld.deletecost = [](SCOST *c) { delete c; };
    party(0).bag.additem(0, 5);
    SCOST cost;
    cost.costitems.additem(0, 2);
    SBUFFER code = ev("consume;");
    SEVCALLER caller(-1, enemyindex, -1, -1, -1);
    {
        SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1, &cost);
        SJUDGE judge;
        context.run(judge);
    }
    EXPECT_EQ(party(0).bag.get(0), 5);
    // A member acting in the battle pays from the party's bag.
    caller.actor = 0;
    SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1, &cost);
    SJUDGE judge;
    context.run(judge);
    EXPECT_EQ(party(0).bag.get(0), 3);
}

TEST_F(BATTLEACTTEST, AnEnemyThatAppearsStartsFromNoPicture)
{
    struct KEEP {
        ACTIONBLOCK old = actionblock;
        int16_t motions[3] = {gamedb.base.revivedowns[0], gamedb.base.revivedowns[1], gamedb.base.revivedowns[2]};
        ~KEEP()
        {
            actionblock = old;
            std::copy(motions, motions + 3, gamedb.base.revivedowns);
        }
    } keep;
    // Every motion lasts 4 steps.
    actionblock = [](int index) -> const int16_t * {
        static const int16_t block[20] = {4};
        return index >= 0 ? block : nullptr;
    };
    gamedb.base.revivedowns[0] = 6; // the first appearance
    gamedb.base.revivedowns[1] = 7; // the re-appearance
    SBCHARAVIEW &view = battle->state(enemyindex).view;
    enemy.present = 0;
    view.shown = 1;
    view.visible = 1;
    view.sprite.base = 4;
    inbattle("bc(3, , apr, =, 1, 2);", -1);
    EXPECT_EQ(enemy.present, 1);
    EXPECT_EQ(view.visible, 0);
    EXPECT_EQ(view.sprite.base, 0xFFFF);
    EXPECT_EQ(view.shown, 1);
    // Still shown, it comes back with the re-appear motion.
    updatepose(enemy, view, SPOSESTATE());
    EXPECT_EQ(view.sprite.action, 7);
    EXPECT_EQ(view.sprite.actionmode, 2);
    EXPECT_EQ(view.visible, 1);
    // Leaving with mode 0 hides it at once.
    battle->state(enemyindex).view.shown = 1;
    inbattle("bc(3, , apr, =, 0, 0);", -1);
    EXPECT_EQ(enemy.present, 0);
    EXPECT_EQ(battle->state(enemyindex).view.shown, 0);
}

TEST_F(BATTLEACTTEST, AnimationSubCommandsWorkOnTheBattlersSprite)
{
    // Battle picture 0 has four frames a direction.
    std::vector<SPICTURE> pictures(1);
    pictures[0].framesperdir = 4;
    piccategories[PIC_BATTLE].setpictures(std::move(pictures));
    struct SCASE {
        const char *script;
        void (*before)(SANIPLAYER &);
        bool waits;
        void (*after)(const SANIPLAYER &);
    };
    const SCASE cases[] = {
        {"bc(*self, exi, waitstan);", [](SANIPLAYER &p) { p.oneshot = 0, p.oneshotframe = 3; }, true, nullptr},
        {"bc(*self, exi, waitstan);", [](SANIPLAYER &p) { p.oneshot = 0, p.oneshotframe = 4; }, false, nullptr},
        {"bc(*self, exi, endan);", [](SANIPLAYER &p) { p.loopcount = 5; }, false,
         [](const SANIPLAYER &p) { EXPECT_EQ(p.loopcount, 0); }},
        {"bc(*self, exi, waitedan);", [](SANIPLAYER &p) { p.oneshot = 0; }, true, nullptr},
        {"bc(*self, exi, waitedan);", [](SANIPLAYER &p) { p.oneshot = 0xFFFE; }, false, nullptr},
        {"bc(*self, exi, setdown, fall, 1);", [](SANIPLAYER &) {}, false,
         [](const SANIPLAYER &p) {
             EXPECT_EQ(p.action, 0);
             EXPECT_EQ(p.actionmode, 1);
         }},
        {"bc(*self, exi, waitdown);", [](SANIPLAYER &p) { p.actioncounter = 2; }, true, nullptr},
        {"bc(*self, exi, waitdown);", [](SANIPLAYER &p) { p.actioncounter = 0; }, false, nullptr},
        // A new interval keeps the blink where it is; 0 stops it shown.
        {"bc(*self, exi, blink, 5);", [](SANIPLAYER &p) { p.phase = 100; }, false,
         [](const SANIPLAYER &p) {
             EXPECT_EQ(p.phasespeed, 5);
             EXPECT_EQ(p.phase, 100);
         }},
        {"bc(*self, exi, blink, 0);", [](SANIPLAYER &p) { p.phase = 100, p.phasespeed = 5; }, false,
         [](const SANIPLAYER &p) {
             EXPECT_EQ(p.phasespeed, 0);
             EXPECT_EQ(p.phase, 0);
         }},
    };
    for (const SCASE &k : cases) {
        SANIPLAYER &sprite = battle->state(enemyindex).view.sprite;
        sprite = SANIPLAYER();
        k.before(sprite);
        SBUFFER code = ev(k.script);
        SEVCALLER caller(-1, enemyindex, -1, -1, -1);
        SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1,
                          nullptr);
        SJUDGE judge;
        context.run(judge);
        // A waiting command stays at its start to run again in the next step.
        EXPECT_EQ(context.pc != code.len(), k.waits) << k.script;
        if (k.after)
            k.after(sprite);
    }
    piccategories[PIC_BATTLE].clear();
}

TEST_F(BATTLEACTTEST, DownEffectOfTheSourceRecord)
{
    battle->state(enemyindex).sourcekind = 1;
    battle->state(enemyindex).sourceid = 1;
    members.at(1)->current.statc.set16(SJSKSTAT_C::DOWNEFC, 7);
    enemy.stats.statc.set16(SJSKSTAT_C::DOWNEFC, 2);
    inbattle("bc(*self, exi, downefc, =, *reset);", enemyindex);
    EXPECT_EQ(enemy.stats.statc.get16(SJSKSTAT_C::DOWNEFC), 7);
    EXPECT_EQ(inbattle("bc(*self, exi, downefc, ==, fall);", enemyindex), 0);
}

TEST_F(BATTLEACTTEST, TheSelectedEnemysRecordInTheDictionary)
{
    gamedb.datatypes.atgrow(5)->dictslot = 8;
    SBUFFER code = ev("zukan(enemy:*slcbcheneid, =, 1);");
    SEVCALLER caller(-1, -1, -1, -1, enemyindex);
    SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1, nullptr);
    SJUDGE judge;
    context.run(judge);
    EXPECT_TRUE(gamestate.inzuk(5, 1));
    // A member names no enemy record.
    caller.battler = 0;
    gamestate.subzuk(5, 1);
    SEVRUNNER again(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1, nullptr);
    again.run(judge);
    EXPECT_FALSE(gamestate.inzuk(5, 1));
    // Nor does an enemy made from a member's record: no entry goes in, entry 0 neither.
    battle->state(enemyindex).sourcekind = 1;
    caller.battler = int16_t(enemyindex);
    SEVRUNNER third(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1, nullptr);
    third.run(judge);
    EXPECT_FALSE(gamestate.inzuk(5, 0));
    EXPECT_FALSE(gamestate.inzuk(5, 1));
}

// Presence by mode: leaving with mode 0 and coming with mode 1 hide the battler, coming with mode 2
// lets it appear from no picture; every other change of presence, or none, does nothing more.
TEST_F(BATTLEACTTEST, PresenceChangesByMode)
{
    const SEVWORLD saved = evworld;
    static int hidden = 0, appeared = 0;
    evworld.battlerhidden = [](CBATTLE *, int i) { hidden = i + 1; };
    evworld.battlerappears = [](CBATTLE *, int i) { appeared = i + 1; };
    const struct {
        uint8_t was;
        const char *script;
        bool hides, appears;
    } rows[] = {
        {1, "bc(3, , apr, =, 0, 0);", true, false},  {0, "bc(3, , apr, =, 1, 1);", true, false},
        {0, "bc(3, , apr, =, 1, 2);", false, true},  {1, "bc(3, , apr, =, 0, 1);", false, false},
        {1, "bc(3, , apr, =, 0, 2);", false, false}, {0, "bc(3, , apr, =, 1, 0);", false, false},
        {1, "bc(3, , apr, =, 1, 0);", false, false}, {1, "bc(3, , apr, =, 1, 2);", false, false},
        {0, "bc(3, , apr, =, 0, 1);", false, false}, {0, "bc(3, , apr, =, 0, 2);", false, false},
    };
    for (const auto &r : rows) {
        enemy.present = r.was;
        hidden = appeared = 0;
        inbattle(r.script, -1);
        EXPECT_EQ(hidden, r.hides ? enemyindex + 1 : 0) << int(r.was) << " " << r.script;
        EXPECT_EQ(appeared, r.appears ? enemyindex + 1 : 0) << int(r.was) << " " << r.script;
    }
    evworld = saved;
}

// A reset takes the value of the source record (here member 0, whose current block stands in)
// into the enemy's base block: one stat, one key of each resistance table or the whole table, the
// automatic conditions; nothing else changes.
TEST_F(BATTLEACTTEST, AResetTakesTheSourceRecordsValues)
{
    consttable.entries[11].keys = "fire,ice,";
    consttable.entries[12].keys = "atk,def,";
    battle->state(enemyindex).sourcekind = 1;
    battle->state(enemyindex).sourceid = 0;
    SJSKSTAT &from = members.at(0)->current;
    from.main.set(0, 44);
    from.main.set(1, 55);
    from.condtable.set(1, 21);
    from.elemtable.set(0, 25);
    from.elemtable2.set(1, 26);
    from.conds.set(0, 2);
    const struct {
        const char *script;
        int32_t atk, def;
        int16_t stun, fire, ice, ice2, fire2, poison;
    } rows[] = {
        {"bc(*self, exi, status, atk, reset);", 44, 3, 1, 2, 9, 4, 8, 0},
        {"bc(*self, exi, status, def, reset);", 4, 55, 1, 2, 9, 4, 8, 0},
        {"bc(*self, exi, cutcond, Stun, reset);", 4, 3, 21, 2, 9, 4, 8, 0},
        {"bc(*self, exi, cutelem, fire, reset);", 4, 3, 1, 25, 9, 4, 8, 0},
        {"bc(*self, exi, cutelem, , reset);", 4, 3, 1, 25, 0, 4, 8, 0},
        {"bc(*self, exi, ampelem, ice, reset);", 4, 3, 1, 2, 9, 26, 8, 0},
        {"bc(*self, exi, autcond, reset);", 4, 3, 1, 2, 9, 4, 8, 2},
    };
    for (const auto &r : rows) {
        enemy.stats.main.set(0, 4);
        enemy.stats.main.set(1, 3);
        enemy.stats.condtable.clear();
        enemy.stats.condtable.set(1, 1);
        enemy.stats.elemtable.clear();
        enemy.stats.elemtable.set(0, 2);
        enemy.stats.elemtable.set(1, 9);
        enemy.stats.elemtable2.clear();
        enemy.stats.elemtable2.set(1, 4);
        enemy.stats.elemtable2.set(0, 8);
        enemy.stats.conds.clear();
        inbattle(r.script, enemyindex);
        EXPECT_EQ(enemy.stats.main.get(0), r.atk) << r.script;
        EXPECT_EQ(enemy.stats.main.get(1), r.def) << r.script;
        EXPECT_EQ(enemy.stats.condtable.get(1), r.stun) << r.script;
        EXPECT_EQ(enemy.stats.elemtable.get(0), r.fire) << r.script;
        EXPECT_EQ(enemy.stats.elemtable.get(1), r.ice) << r.script;
        EXPECT_EQ(enemy.stats.elemtable2.get(1), r.ice2) << r.script;
        EXPECT_EQ(enemy.stats.elemtable2.get(0), r.fire2) << r.script;
        EXPECT_EQ(enemy.stats.conds.get(0), r.poison) << r.script;
    }
}

// The first battler of the battle (index 0) as an enemy: its source record read and refilled, its
// action queued, its appearance shown, as for any other index.
TEST_F(BATTLEACTTEST, AnEnemyAtTheFirstPlaceOfTheBattle)
{
    std::swap(battle->battlers[0], battle->battlers[size_t(enemyindex)]);
    std::swap(battle->states[0], battle->states[size_t(enemyindex)]);
    EXPECT_EQ(inbattle("bc(*self, exi, enekind, ==, Bat);", 0), 1);
    EXPECT_EQ(inbattle("bc(*self, exi, bchind, ==, 0);", 0), 1);
    inbattle("bc(*self, exi, action, Heal, 1, 2, *self, exi);", 0);
    ASSERT_EQ(battle->queue.size(), 1u);
    EXPECT_EQ(battle->queue[0].battler, 0);
    const SEVWORLD saved = evworld;
    static int appeared = 0;
    appeared = 0;
    evworld.battlerappears = [](CBATTLE *, int i) { appeared = i + 1; };
    enemy.present = 0;
    inbattle("bc(0, , apr, =, 1, 2);", -1);
    EXPECT_EQ(appeared, 1);
    evworld = saved;
    {
        REPORTCAPTURE loading; // no data file: the enemy record is the default one
        inbattle("bc(*self, exi, enekind, =, Slime, fall);", 0);
    }
    EXPECT_EQ(battle->state(0).sourcekind, 0);
    EXPECT_EQ(battle->state(0).sourceid, 0);
}

// In a battle the battler kinds that wait for nothing go on in the same run, for the enemy and
// for a battler the reference does not find.
TEST_F(BATTLEACTTEST, KindsThatWaitForNothingGoOnInTheSameRun)
{
    const char *const kinds[] = {
        "exis",                     "bchind, ==, 3",           "enekind, ==, Slime",
        "enekind:src, ==, ene",     "enekind, =, Slime, fall", "downefc, ==, fall",
        "downefc, =, *reset",       "apr, ==, 1",              "apr, =, 1, 2",
        "action, Heal, 1, 2, *self, exi", "checkfmt, <",      "move, =0, =0, 100",
        "recover, 8, (hp:10)",      "startan, *5, 2",          "endan",
        "setdown, fall, 1",         "blink, 5",                "waitstan",
        "waitedan",                 "waitdown",
    };
    for (const char *who : {"*self, exi", "9, "})
        for (const char *kind : kinds) {
            gamestate.flags.set(3, 0);
            inbattle((std::string("bc(") + who + ", " + kind + "); evflag(w3, =, 1);").c_str(), enemyindex);
            EXPECT_EQ(flag(3), 1) << who << " " << kind;
        }
}

// Operator 19, which no word writes, is a judgement of the source pair like any other below 20:
// no parameter follows it, so the command after it is read as it stands. (The compiler has no
// "!=" here: the operator byte of "==", behind the kind 13 and the sub-command 0, is made 19.)
TEST_F(BATTLEACTTEST, OperatorNineteenJudgesTheSourcePairAndReadsNoParameter)
{
    const struct {
        const char *script;
        int8_t judged;
    } rows[] = {
        {"bc(*self, exi, enekind, ==, Bat); evflag(w3, =, 1);", 1},
        {"bc(*self, exi, enekind, ==, Slime); evflag(w3, =, 1);", 0},
    };
    for (const auto &r : rows) {
        SBUFFER code = ev(r.script);
        int found = 0;
        for (uint32_t i = 0; i + 2 < code.len(); i++)
            if (code.data()[i] == 13 && code.data()[i + 1] == 0 && code.data()[i + 2] == 0) {
                code.data()[i + 2] = 19;
                found++;
            }
        ASSERT_EQ(found, 1) << r.script;
        gamestate.flags.set(3, 0);
        SEVCALLER caller(-1, enemyindex, -1, -1, -1);
        SEVRUNNER context(SEVSCENE{battle.get(), nullptr, battle.get()}, &code, nullptr, &caller, false, -1, nullptr);
        SJUDGE judge;
        context.run(judge);
        EXPECT_EQ(judge.value, r.judged) << r.script;
        EXPECT_EQ(flag(3), 1) << r.script;
    }
}
