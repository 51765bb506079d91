// The battler commands on a member's battler part.
#include "fieldcmdfixture.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/script/dialogseams.h"

namespace {

class BATTLERCMDTEST : public PARTYCMDTEST {
protected:
    void SetUp() override
    {
        PARTYCMDTEST::SetUp();
        consttable.entries[11].keys = "fire,ice,";
        consttable.entries[12].keys = "atk,def,";
        savedlimit = gamedb.base.resistlimit;
        gamedb.base.resistlimit = 200;
    }
    void TearDown() override
    {
        gamedb.base.resistlimit = savedlimit;
        PARTYCMDTEST::TearDown();
    }
    CMEMBER &a() { return *members.at(0); }
    int16_t savedlimit = 0;
};

} // namespace

TEST_F(BATTLERCMDTEST, ExistenceOfTheBattlerPart)
{
    EXPECT_EQ(once("member(*A, exis);"), 1);
    EXPECT_EQ(once("member(_7, exis);"), 0);
}

TEST_F(BATTLERCMDTEST, BaseStatsAreAssignedOnlyInTheBaseBlock)
{
    once("member(*A, status, atk, org, =, 30);");
    EXPECT_EQ(a().stats.main.get(0), 30);
    EXPECT_EQ(once("member(*A, status, atk, org, ==, 30);"), 1);
    EXPECT_EQ(flag(1), 30);
    a().current.main.set(1, 12);
    EXPECT_EQ(once("member(*A, status, def, all, >, 10);"), 1);
    EXPECT_EQ(flag(1), 12);
    // A reset reads no operator: the next bytes are the next command's.
    once("member(*A, status, atk, reset);");
}

// The blocks a stat command reads: "org" the base block, "all" the current one; a missing key
// reads 0; the value judged goes into the result register. "capture" takes the current value
// into the base block.
TEST_F(BATTLERCMDTEST, StatBlocksByMode)
{
    const struct {
        const char *script;
        int8_t judged;
        int32_t value;
    } rows[] = {
        {"member(*A, status, atk, org, ==, 7);", 1, 7},    {"member(*A, status, atk, org, ==, 12);", 0, 7},
        {"member(*A, status, atk, all, ==, 12);", 1, 12},  {"member(*A, status, atk, all, <, 12);", 0, 12},
        {"member(*A, status, def, org, ==, 0);", 1, 0},    {"member(*A, cutelem, fire, org, ==, 30);", 1, 30},
        {"member(*A, cutelem, fire, all, ==, 40);", 1, 40}, {"member(*A, cutelem, fire, all, >, 40);", 0, 40},
        {"member(*A, cutelem, ice, org, ==, 0);", 1, 0},
        // A whole table is judged against the base table whatever the block, and copies nothing.
        {"member(*A, cutelem, , org, ==, (fire:30));", 1, -1}, {"member(*A, cutelem, , all, ==, (fire:30));", 1, -1},
        {"member(*A, cutelem, , all, ==, (fire:40));", 0, -1},
    };
    for (const auto &r : rows) {
        a().stats.main.set(0, 7);
        a().current.main.set(0, 12);
        a().stats.elemtable.set(0, 30);
        a().current.elemtable.set(0, 40);
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(flag(1), r.value) << r.script;
    }
    a().stats.main.set(0, 7);
    a().current.main.set(0, 12);
    once("member(*A, status, atk, capture);");
    EXPECT_EQ(a().stats.main.get(0), 12);
}

TEST_F(BATTLERCMDTEST, ResistanceSaturatesAtTheTableLimit)
{
    once("member(*A, cutelem, fire, org, =, 150);");
    EXPECT_EQ(a().stats.elemtable.get(0), 150);
    once("member(*A, cutelem, fire, org, +=, 100);");
    EXPECT_EQ(a().stats.elemtable.get(0), 200);
    EXPECT_EQ(once("member(*A, cutelem, fire, org, ==, 200);"), 1);
    EXPECT_EQ(once("member(_7, cutelem, fire, org, ==, 200);"), -1);
}

TEST_F(BATTLERCMDTEST, SideOfTheBattler)
{
    EXPECT_EQ(once("member(*A, fmt, ==, <);"), 1);
    // Outside a battle there are no sides to check.
    EXPECT_EQ(once("member(*A, checkfmt, <);"), -1);
}

TEST_F(BATTLERCMDTEST, SideMarkOfTheActorInABattle)
{
    // Battler 5, the actor, stands on side 1.
    static CBCHARA enemy;
    enemy.side = 1;
    usebattle();
    evworld.battlerat = [](CBATTLE *, int i) -> CBCHARA * { return i == 5 ? &enemy : nullptr; };
    auto inbattle = [&](const char *script, int16_t actor) {
        SBUFFER code = ev(script);
        SEVCALLER caller(-1, actor, -1, -1, -1);
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask, battleptr()}, &code, nullptr, &caller, false, -1, nullptr);
        SJUDGE judge;
        context.run(judge);
        return judge.value;
    };
    inbattle("member(*A, fmt, =, +);", 5);
    EXPECT_EQ(a().side, 1);
    EXPECT_EQ(inbattle("member(*A, fmt, ==, +);", 5), 1);
    a().side = 0;
    EXPECT_EQ(inbattle("member(*A, fmt, ==, +);", 5), 0);
    // Without an actor the mark is the side number 255 itself.
    inbattle("member(*A, fmt, =, +);", -1);
    EXPECT_EQ(a().side, 255);
}

TEST_F(BATTLERCMDTEST, BattleReferencesOutsideABattleNameMembers)
{
    SEVCALLER caller(-1, -1, 1, -1, -1);
    EXPECT_EQ(run("bc(*slcmem, exi, exis);", &caller), 1);
    EXPECT_EQ(run("bc(*slcmem, -exi, exis);", &caller), 0); // an existing member fails the negated level
    EXPECT_EQ(run("bc(*self, exi, exis);", &caller), 0);
    run("bc(*slcmem, exi, status, def, org, =, 9);", &caller);
    EXPECT_EQ(members.at(1)->stats.main.get(1), 9);
}

TEST_F(PARTYCMDTEST, EquipmentSlots)
{
    twoslots();
    // Only equipment stays in a slot through the recalculation that follows.
    gamedb.items.at(2)->equip = std::make_unique<SITEMEQUIP>();
    EXPECT_EQ(once("member(*A, equip, *all, ==, *some);"), 0);
    once("member(*A, equip, armor, =, Key);");
    EXPECT_EQ(once("member(*A, equip, *all, ==, *some);"), 1);
    EXPECT_EQ(once("member(*A, equip, weapon, ==, Key);"), 0);
    EXPECT_EQ(once("member(*A, equip, armor, ==, Key);"), 1);
    once("member(*A, equip, armor, print);");
    once("member(*A, equip, *all, lost, Key);");
    EXPECT_EQ(once("member(*A, equip, *all, ==, *some);"), 0);
    gamedb.eqtypes.clear();
}

namespace {

// One point value, hp, without a maximum.
class BATTLERACTTEST : public BATTLERCMDTEST {
protected:
    void SetUp() override
    {
        BATTLERCMDTEST::SetUp();
        consttable.entries[13].keys = "hp,";
        SCDPINFO *hp = gamedb.cdps.atgrow(0);
        hp->cdpc.set16(SCDPINFO::MAXSTAT, -1);
        hp->cdpc.set16(SCDPINFO::ZEROCOND, -1);
        a().points.set(0, 5);
    }
    void TearDown() override
    {
        gamedb.cdps.clear();
        gamedb.conds.clear();
        BATTLERCMDTEST::TearDown();
    }
};

} // namespace

TEST_F(BATTLERACTTEST, RecoveryOnTheFieldIsAppliedAtOnce)
{
    once("member(*A, recover, 0, (hp:10));");
    EXPECT_EQ(a().points.get(0), 15);
    once("member(_7, recover, 0, (hp:10));");
    EXPECT_EQ(a().points.get(0), 15);
}

// On the field a recovery or an attack is followed by the party-down check, which starts the
// map's party-down event when nobody can act, unless bit 3 of the flag byte is set.
TEST_F(BATTLERACTTEST, TheFieldsPartyDownCheckUnlessFlagBitThree)
{
    auto savedcanact = fieldhooks.partycanact;
    fieldhooks.partycanact = [] { return false; };
    installeventinterpreter();
    fieldtask.mapinfo.flstevent = SEVREF(0, int16_t(common("evflag(w2, =, 1);")));
    const struct {
        const char *script;
        bool checked;
    } rows[] = {
        {"member(*A, recover, 0, (hp:10));", true},  {"member(*A, recover, 1, (hp:10));", true},
        {"member(*A, recover, 2, (hp:10));", true},  {"member(*A, recover, 7, (hp:10));", true},
        {"member(*A, recover, 8, (hp:10));", false}, {"member(*A, recover, 9, (hp:10));", false},
        {"member(*A, recover, 10, (hp:10));", false}, {"member(*A, recover, -1, (hp:10));", false},
        {"member(*A, attack, 0, (,,,,,,1,,,,,,));", true}, {"member(*A, attack, 8, (,,,,,,1,,,,,,));", false},
    };
    for (const auto &r : rows) {
        hostdeleteevents(fieldtask.evchain);
        fieldtask.evchain = nullptr;
        once(r.script);
        EXPECT_EQ(fieldtask.evchain != nullptr, r.checked) << r.script;
    }
    hostdeleteevents(fieldtask.evchain);
    fieldtask.evchain = nullptr;
    fieldhooks.partycanact = savedcanact;
}

TEST_F(BATTLERACTTEST, DropListsAppendOrReplace)
{
    once("member(*A, dropit, =, (Herb:2(60), Key(30)));");
    ASSERT_EQ(a().drops.count(), 2);
    EXPECT_EQ(a().drops[0].item, 0);
    EXPECT_EQ(a().drops[0].amount, 2);
    EXPECT_EQ(a().drops[0].chance, 60);
    once("member(*A, dropit, +=, (Potion(10)));");
    ASSERT_EQ(a().drops.count(), 3);
    EXPECT_EQ(a().drops[2].item, 1);
    once("member(*A, dropit, =, (Potion(10)));");
    EXPECT_EQ(a().drops.count(), 1);
}

TEST_F(BATTLERACTTEST, EnemyOnlyKindsJudgeNothingForMembers)
{
    EXPECT_EQ(once("member(*A, bchind, ==, 0);"), -1);
    EXPECT_EQ(once("member(*A, enekind:src, ==, ene);"), -1);
    // Without a battler the judgement is left alone.
    EXPECT_EQ(run("evflag(w2, ==, 0); member(_7, bchind, ==, 0);"), 1);
    EXPECT_EQ(run("evflag(w2, ==, 0); member(_7, enekind:src, ==, ene);"), 1);
    EXPECT_EQ(run("evflag(w2, ==, 0); member(_7, apr, ==, 1);"), 1);
    // Nor for a member: an assignment changes nothing and leaves a judgement made before alone.
    const uint8_t present = a().present;
    EXPECT_EQ(run("evflag(w2, ==, 0); member(*A, apr, =, 0, 0);"), 1);
    EXPECT_EQ(a().present, present);
    EXPECT_EQ(run("evflag(w2, ==, 0); member(*A, apr, =, 7, 2);"), 1);
    EXPECT_EQ(a().present, present);
    EXPECT_EQ(run("evflag(w2, ==, 0); member(*A, enekind, =, Bat, *none);"), 1);
}

TEST_F(BATTLERACTTEST, MovementStepsTowardTheTarget)
{
    a().x = 0;
    a().y = 0;
    EXPECT_EQ(once("member(*A, move, =100, =0, 10);"), 1);
    EXPECT_EQ(a().x, 10);
    EXPECT_EQ(a().y, 0);
    // Relative to where it stands; a speed that covers the distance lands exactly.
    EXPECT_EQ(once("member(*A, move, +3, +4, 5);"), 0);
    EXPECT_EQ(a().x, 13);
    EXPECT_EQ(a().y, 4);
    EXPECT_EQ(once("member(_7, move, +3, +4, 5);"), -1);
}

// Short of the target each axis moves by its share of the speed, (target - position) x speed / d,
// cut toward zero; the judgement says it is still on its way.
TEST_F(BATTLERACTTEST, MovementShareOfEachAxisIsCutTowardZero)
{
    const struct {
        int32_t x, y;
        const char *script;
        int8_t moving;
        int32_t wantx, wanty;
    } rows[] = {
        {0, 0, "member(*A, move, =30, =40, 10);", 1, 6, 8},
        {6, 8, "member(*A, move, =0, =0, 5);", 1, 3, 4},
        {0, 0, "member(*A, move, =10, =-10, 5);", 1, 3, -3},
        {0, 0, "member(*A, move, =-10, =10, 5);", 1, -3, 3},
        {0, 0, "member(*A, move, =0, =-20, 5);", 1, 0, -5},
        // Exactly the distance away: it lands.
        {0, 0, "member(*A, move, =-6, =-8, 10);", 0, -6, -8},
    };
    for (const auto &r : rows) {
        a().x = r.x;
        a().y = r.y;
        EXPECT_EQ(once(r.script), r.moving) << r.script;
        EXPECT_EQ(a().x, r.wantx) << r.script;
        EXPECT_EQ(a().y, r.wanty) << r.script;
    }
}

TEST_F(BATTLERACTTEST, SealedElementsNeedAConditionThatSeals)
{
    EXPECT_EQ(once("member(*A, sealelem, (fire:100));"), 0);
    EXPECT_EQ(once("member(_7, sealelem, (fire:100));"), -1);
}

TEST_F(BATTLERACTTEST, NoActionIsQueuedOutsideABattle)
{
    consttable.entries[8].keys = "Fire,";
    bool queued = false;
    static bool *seen = nullptr;
    seen = &queued;
    evworld.queueaction = [](CBATTLE *, int16_t, int16_t, int16_t, uint8_t, uint8_t) { *seen = true; };
    once("member(*A, action, Fire, 0, 0, *self, exi);");
    EXPECT_FALSE(queued);
}

TEST_F(BATTLERACTTEST, SkillsBackToTheInitialRecordOrKeptFromNow)
{
    SSKILLUSE rule;
    rule.skill = 3;
    rule.level = 7;
    a().current.skilluse.add(rule);
    once("member(*A, skill, capture);");
    ASSERT_GE(a().stats.skilluse.find(3), 0);
    EXPECT_EQ(a().stats.skilluse[a().stats.skilluse.find(3)].level, 0);
    // Without a data file there is no initial record: the list stays.
    once("member(*A, skill, reset);");
    EXPECT_GE(a().stats.skilluse.find(3), 0);
}

TEST_F(BATTLERACTTEST, ANewSkillPlacesTheMembersAgain)
{
    consttable.entries[8].keys = "Fire,Ice,";
    static int placed = 0;
    placed = 0;
    auto saved = dialogseams.placemembers;
    dialogseams.placemembers = [] { placed++; };
    once("member(*A, skill, get, Ice);");
    EXPECT_GE(a().stats.skilluse.find(1), 0);
    EXPECT_EQ(placed, 1);
    once("member(_7, skill, get, Ice);");
    EXPECT_EQ(placed, 1);
    dialogseams.placemembers = saved;
}

// A skill got merges into the battler's own list: a new one is added, a known one takes the lower
// level, and a rule with a negative count takes the skill away.
TEST_F(BATTLERACTTEST, AGottenSkillMergesIntoTheOwnList)
{
    consttable.entries[8].keys = "Fire,Ice,";
    const struct {
        const char *script;
        bool fire, ice;
        int16_t icelevel;
    } rows[] = {
        {"member(*A, skill, get, Fire);", true, true, 5},
        {"member(*A, skill, get, (Ice, 3));", false, true, 3},
        {"member(*A, skill, get, (Ice, 8));", false, true, 5},
        {"member(*A, skill, get, Ice(count=-1));", false, false, -1},
    };
    for (const auto &r : rows) {
        SSKILLUSE ice;
        ice.skill = 1;
        ice.level = 5;
        a().stats.skilluse.clear();
        a().stats.skilluse.add(ice);
        once(r.script);
        const SJSKILLLIST &own = a().stats.skilluse;
        EXPECT_EQ(own.find(0) >= 0, r.fire) << r.script;
        ASSERT_EQ(own.find(1) >= 0, r.ice) << r.script;
        if (r.ice) {
            EXPECT_EQ(own[own.find(1)].level, r.icelevel) << r.script;
        }
    }
}

// Losing a skill takes it from the battler's own list and makes no judgement.
TEST_F(BATTLERACTTEST, ALostSkillLeavesTheOwnListAndTheJudgement)
{
    consttable.entries[8].keys = "Fire,Ice,";
    SSKILLUSE fire, ice;
    fire.skill = 0;
    ice.skill = 1;
    const struct {
        const char *script;
        int8_t judged;
        bool fireleft, iceleft;
    } rows[] = {
        {"true; member(*A, skill, lost, Ice);", 1, true, false},
        {"false; member(*A, skill, lost, Fire);", 0, false, true},
        {"member(*A, skill, lost, Ice);", -1, true, false},
    };
    for (const auto &r : rows) {
        a().stats.skilluse.clear();
        a().stats.skilluse.add(fire);
        a().stats.skilluse.add(ice);
        EXPECT_EQ(run(r.script), r.judged) << r.script;
        EXPECT_EQ(a().stats.skilluse.find(0) >= 0, r.fireleft) << r.script;
        EXPECT_EQ(a().stats.skilluse.find(1) >= 0, r.iceleft) << r.script;
    }
}

TEST_F(BATTLERACTTEST, AnUnknownSkillModeReadsOverItsSkill)
{
    consttable.entries[8].keys = "Fire,Ice,";
    SSKILLUSE rule;
    rule.skill = 1;
    a().stats.skilluse.add(rule);
    // The event goes on behind the command, and the skill stays.
    runcode(unknownmode("member(*A, skill, lost, Ice); evflag(w2, =, 5);",
                        "member(*A, skill, checkadd, Ice); evflag(w2, =, 5);"));
    EXPECT_EQ(flag(2), 5);
    EXPECT_GE(a().stats.skilluse.find(1), 0);
}

TEST_F(BATTLERACTTEST, AnAttackReadsItsWholeEffect)
{
    // Every operand is read with and without a battler; on the field the result is applied. The
    // effect's "sk" ticks the conditions of the battler it hits: Poison loses a level on each of
    // its two sure rolls.
    SCONDINFO *poison = gamedb.conds.atgrow(0);
    poison->condc.set16(SCONDINFO::TICKCHANCE + 2, 600);
    poison->condc.set16(SCONDINFO::TICKROLLS + 2, 2);
    a().conds.set(0, 3);
    once("member(_7, attack, 2, (((hp:10),1,2,3,4,5,6),(hp:5),1,,,,1,,,,,sk,));");
    EXPECT_EQ(a().conds.get(0), 3);
    once("member(*A, attack, 8, (,,,,,,1,,,,,sk,));");
    EXPECT_EQ(a().conds.get(0), 1);
    EXPECT_EQ(a().points.get(0), 5);
}

TEST_F(BATTLERACTTEST, AddingToAConditionFollowsTheConditionRules)
{
    consttable.entries[10].keys = "poison,sleep,stun,";
    gamedb.conds.atgrow(2);
    gamedb.conds.at(1)->ida.add(0); // sleep cancels poison
    const struct {
        SCOND before;
        const char *script;
        SCOND after;
    } cases[] = {
        {SCOND({{1, 3}}), "member(*A, pcond, cond, sleep, +=, 2);", SCOND({{1, 3}})}, // levels never add up
        {SCOND({{1, 2}}), "member(*A, pcond, cond, sleep, +=, 4);", SCOND({{1, 4}})},
        {SCOND({{1, 2}}), "member(*A, pcond, cond, sleep, +=, -5);", SCOND({})},      // removed, not -3
        {SCOND({{1, 3}}), "member(*A, pcond, cond, sleep, +=, -1);", SCOND({{1, 2}})},
        {SCOND({{0, 2}}), "member(*A, pcond, cond, sleep, +=, 1);", SCOND({{1, 1}})}, // poison cancelled
    };
    for (const auto &c : cases) {
        a().conds = c.before;
        once(c.script);
        EXPECT_EQ(a().conds, c.after) << c.script;
    }
    gamedb.conds.clear();
}

TEST_F(PARTYCMDTEST, SlotsTakeOnlyWhatFits)
{
    twoslots({2});
    CMEMBER &m = *members.at(0);
    // An item that is no equipment stays out of the slot.
    once("member(*A, equip, armor, =, Herb);");
    EXPECT_EQ(m.equipment.findvalue(1), -1);
    // A change takes the piece from the party's bag: none there, nothing changes.
    once("member(*A, equip, armor, change, Key);");
    EXPECT_EQ(m.equipment.findvalue(1), -1);
    party(0).bag.additem(2, 1);
    once("member(*A, equip, armor, change, Key);");
    EXPECT_EQ(m.equipment.findvalue(1), 2);
    EXPECT_EQ(party(0).bag.get(2), 0);
    // Released, the piece goes back to the bag; lost, it is gone.
    once("member(*A, equip, armor, release, Key);");
    EXPECT_EQ(m.equipment.findvalue(1), -1);
    EXPECT_EQ(party(0).bag.get(2), 1);
    once("member(*A, equip, armor, =, Key);");
    EXPECT_EQ(m.equipment.findvalue(1), 2);  // set straight, not taken from the bag
    EXPECT_EQ(party(0).bag.get(2), 1);
    party(0).bag.clear();  // room in the bag: a lost piece still does not go there
    once("member(*A, equip, armor, lost, Key);");
    EXPECT_EQ(m.equipment.findvalue(1), -1);
    EXPECT_EQ(party(0).bag.get(2), 0);
    gamedb.eqtypes.clear();
}

// A swap gives a slot that holds the first id the second and one that holds the second the
// first; a slot holding neither keeps what it holds. Nothing comes from or goes to the bag.
TEST_F(PARTYCMDTEST, SwapExchangesEitherIdInEachNamedSlot)
{
    twoslots({1, 2});
    CMEMBER &m = *members.at(0);
    const struct {
        int16_t weapon, armor;
        const char *script;
        int16_t wantweapon, wantarmor;
    } rows[] = {
        {-1, 2, "member(*A, equip, armor, swap, Key, Potion);", -1, 1},
        {-1, 1, "member(*A, equip, armor, swap, Key, Potion);", -1, 2},
        {-1, -1, "member(*A, equip, armor, swap, Key, Potion);", -1, -1},
        {2, 1, "member(*A, equip, weapon, swap, Key, Potion);", 1, 1},
        {2, 1, "member(*A, equip, *all, swap, Key, Potion, Key, Potion);", 1, 2},
        {1, 2, "member(*A, equip, *all, swap, Key, Potion, Key, Potion);", 2, 1},
        {2, 2, "member(*A, equip, *all, swap, Key, Potion, Potion, Herb);", 1, 2},
    };
    for (const auto &r : rows) {
        m.equipment.clear();
        if (r.weapon >= 0)
            wear(0, 0, r.weapon);
        if (r.armor >= 0)
            wear(0, 1, r.armor);
        party(0).bag.clear();
        party(0).bag.additem(1, 1);
        party(0).bag.additem(2, 1);
        once(r.script);
        EXPECT_EQ(m.equipment.findvalue(0), r.wantweapon) << r.script;
        EXPECT_EQ(m.equipment.findvalue(1), r.wantarmor) << r.script;
        EXPECT_EQ(party(0).bag.get(1), 1) << r.script;
        EXPECT_EQ(party(0).bag.get(2), 1) << r.script;
    }
    gamedb.eqtypes.clear();
}

// All slots ("*all", "*each") begin with slot 0: a piece worn there alone is found, lost or
// replaced, and the ids of "=" fill the slots from slot 0 on.
TEST_F(PARTYCMDTEST, AllSlotsBeginWithSlotZero)
{
    twoslots({1, 2});
    CMEMBER &m = *members.at(0);
    const struct {
        const char *script;
        int8_t judged;
        int16_t weapon, armor;
    } rows[] = {
        {"member(*A, equip, *all, ==, Key);", 1, 2, -1},
        {"member(*A, equip, *all, ==, *some);", 1, 2, -1},
        {"member(*A, equip, *all, exis, , (Key));", 1, 2, -1},
        {"member(*A, equip, *each, lost, Key);", 1, -1, -1},
        {"member(*A, equip, *all, release, *some);", 1, -1, -1},
        {"member(*A, equip, *all, =, Potion, Key);", -1, 1, 2},
        {"member(*A, equip, *all, swap, Key, Potion, Key, Potion);", -1, 1, -1},
    };
    for (const auto &r : rows) {
        m.equipment.clear();
        wear(0, 0, 2);
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(m.equipment.findvalue(0), r.weapon) << r.script;
        EXPECT_EQ(m.equipment.findvalue(1), r.armor) << r.script;
    }
    gamedb.eqtypes.clear();
}

TEST_F(PARTYCMDTEST, SlotsHoldingOneOfASet)
{
    twoslots();
    wear(0, 1, 2);
    EXPECT_EQ(once("member(*A, equip, *all, exis, , (Herb, Key));"), 1);
    EXPECT_EQ(once("member(*A, equip, *all, exis, , (Herb));"), 0);
    // Only slots that may be changed outside a battle count.
    EXPECT_EQ(once("member(*A, equip, *all, exis, chab, (Key));"), 0);
    gamedb.eqtypes.at(1)->jtypec.set16(0, 4);
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(once("member(*A, equip, *all, exis, slc|chab, (Key));", &context), 1);
    EXPECT_EQ(context->selected, 2);
    delete context;
    // Outside a battle a slot counts when its type may be changed (4) and is not locked (0x40);
    // the bits for battles, and having the slot (1) alone, do not make it count.
    const struct {
        int16_t typeflags;
        int8_t judged;
    } rows[] = {
        {4, 1}, {4 | 1, 1}, {4 | 8, 1}, {4 | 0x80, 1}, {4 | 0x40, 0}, {1, 0}, {8, 0}, {0x40, 0}, {0, 0},
    };
    for (const auto &r : rows) {
        gamedb.eqtypes.at(1)->jtypec.set16(0, r.typeflags);
        EXPECT_EQ(once("member(*A, equip, *all, exis, chab, (Key));"), r.judged) << r.typeflags;
    }
    gamedb.eqtypes.clear();
}

// Adding to one key of a resistance table in the base block stays within plus and minus the
// base settings' limit, for each of the three tables, at the limit and on either side of it; a
// whole table added saturates the same way.
TEST_F(BATTLERCMDTEST, ResistanceAdditionsStayWithinTheLimitOfEachTable)
{
    const struct {
        const char *script;
        SSRCSHORTARRAY SEXSTATUS::*table;
        int16_t key, limit, before, after;
    } rows[] = {
        {"member(*A, cutelem, fire, org, +=, 100);", &SEXSTATUS::elemtable, 0, 200, 150, 200},
        {"member(*A, cutelem, fire, org, +=, 49);", &SEXSTATUS::elemtable, 0, 200, 150, 199},
        {"member(*A, cutelem, fire, org, +=, 50);", &SEXSTATUS::elemtable, 0, 200, 150, 200},
        {"member(*A, cutelem, fire, org, +=, -100);", &SEXSTATUS::elemtable, 0, 200, -150, -200},
        {"member(*A, cutelem, fire, org, +=, -49);", &SEXSTATUS::elemtable, 0, 200, -150, -199},
        {"member(*A, cutcond, Stun, org, +=, 5);", &SEXSTATUS::condtable, 1, 1, 0, 1},
        {"member(*A, cutcond, Stun, org, +=, -5);", &SEXSTATUS::condtable, 1, 1, 0, -1},
        {"member(*A, ampelem, ice, org, +=, 5);", &SEXSTATUS::elemtable2, 1, 1, 0, 1},
        {"member(*A, ampelem, ice, org, +=, 3);", &SEXSTATUS::elemtable2, 1, 2, -1, 2},
        {"member(*A, cutelem, ice, org, +=, 2000);", &SEXSTATUS::elemtable, 1, 9999, 9000, 9999},
        // The whole table.
        {"member(*A, cutelem, , org, +=, (fire:100));", &SEXSTATUS::elemtable, 0, 200, 150, 200},
        {"member(*A, cutcond, , org, +=, (Stun:5));", &SEXSTATUS::condtable, 1, 1, 0, 1},
        {"member(*A, ampelem, , org, +=, (ice:-9));", &SEXSTATUS::elemtable2, 1, 2, 0, -2},
    };
    for (const auto &r : rows) {
        gamedb.base.resistlimit = r.limit;
        (a().stats.*r.table).clear();
        (a().stats.*r.table).set(r.key, r.before);
        once(r.script);
        EXPECT_EQ((a().stats.*r.table).get(r.key), r.after) << r.script << " limit " << r.limit;
    }
    // A whole table assigned replaces the base table, and the current block follows.
    gamedb.base.resistlimit = 200;
    a().stats.elemtable.set(0, 30);
    once("member(*A, cutelem, , org, =, (ice:9));");
    EXPECT_EQ(a().stats.elemtable.get(0), 0);
    EXPECT_EQ(a().stats.elemtable.get(1), 9);
    EXPECT_EQ(a().current.elemtable.get(1), 9);
}

// Item 0 in a slot is held like any other: the set test finds it and hands it on, and the
// comparison with it holds for that slot only.
TEST_F(PARTYCMDTEST, ASlotHoldingItemZeroHoldsIt)
{
    twoslots();
    wear(0, 0, 0);
    SEVRUNNER *context = nullptr;
    EXPECT_EQ(once("member(*A, equip, *all, exis, slc, (Herb));", &context), 1);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->selected, 0);
    delete context;
    EXPECT_EQ(once("member(*A, equip, weapon, ==, Herb);"), 1);
    EXPECT_EQ(once("member(*A, equip, armor, ==, Herb);"), 0);
    gamedb.eqtypes.clear();
}

// Capturing a resistance takes the current block's value of the key into the base block, that key
// only (key 0 as well as any other); without a key, the whole table.
TEST_F(BATTLERCMDTEST, CaptureTakesOneKeyOrTheWholeTable)
{
    const struct {
        const char *script;
        int16_t fire, ice;
    } rows[] = {
        {"member(*A, cutelem, fire, capture);", 5, 40},
        {"member(*A, cutelem, ice, capture);", 30, 6},
        {"member(*A, cutelem, , capture);", 5, 6},
    };
    for (const auto &r : rows) {
        a().stats.elemtable.clear();
        a().stats.elemtable.set(0, 30);
        a().stats.elemtable.set(1, 40);
        a().current.elemtable.clear();
        a().current.elemtable.set(0, 5);
        a().current.elemtable.set(1, 6);
        once(r.script);
        EXPECT_EQ(a().stats.elemtable.get(0), r.fire) << r.script;
        EXPECT_EQ(a().stats.elemtable.get(1), r.ice) << r.script;
    }
}

// The automatic conditions of the base block are assigned and judged there; the current block
// follows the assignment at once.
TEST_F(BATTLERCMDTEST, AutomaticConditionsOfTheBaseBlock)
{
    once("member(*A, autcond, org, =, (Stun:3));");
    EXPECT_EQ(a().stats.conds.get(1), 3);
    EXPECT_EQ(a().current.conds.get(1), 3);
    EXPECT_EQ(once("member(*A, autcond, org, ==, (Stun:3));"), 1);
    EXPECT_EQ(once("member(*A, autcond, all, ==, (Stun:3));"), 1);
    EXPECT_EQ(once("member(*A, autcond, org, ==, (Poison:3));"), 0);
    EXPECT_EQ(once("member(_7, autcond, org, ==, (Stun:3));"), -1);
}

// Mode encd reads the current table with the modifiers of the conditions in force added, each of
// the three tables with its own modifiers, within the table limit.
TEST_F(BATTLERCMDTEST, ResistancesUnderConditions)
{
    SCONDINFO *stun = gamedb.conds.atgrow(1);
    stun->t1.set(0, 11);
    stun->t2.set(0, 22);
    stun->t3.set(0, 33);
    a().conds.set(1, 1);
    a().current.condtable.set(0, 100);
    a().current.elemtable.set(0, 100);
    a().current.elemtable2.set(0, 190);
    const struct {
        const char *script;
        int32_t value;
    } rows[] = {
        {"member(*A, cutcond, Poison, encd, ==, 111);", 111},
        {"member(*A, cutelem, fire, encd, ==, 122);", 122},
        {"member(*A, ampelem, fire, encd, ==, 200);", 200},
        {"member(*A, cutelem, fire, all, ==, 100);", 100},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(r.script), 1) << r.script;
        EXPECT_EQ(flag(1), r.value) << r.script;
    }
    // A limit of 1 or 2 holds too: a table at the limit stays there under a modifier above it.
    for (int16_t limit : {1, 2}) {
        gamedb.base.resistlimit = limit;
        a().current.elemtable.set(0, limit);
        gamestate.flags.set(1, -1);
        once("member(*A, cutelem, fire, encd, ==, 0);");
        EXPECT_EQ(flag(1), limit) << limit;
    }
    gamedb.conds.clear();
}

// The state tests of the battler: the flags of the conditions in force (compared as unsigned
// words), the strongest control loss among them (-1 with none), the existence level; each copied
// into the result register or judged, and undefined without a battler.
TEST_F(BATTLERCMDTEST, ConditionFlagsControlLossAndStateLevels)
{
    // Poison knocks out and stops the turn (snf1|mah), Stun takes control at 300, Sleep carries
    // the top bit alone.
    const int32_t flags[] = {0x5, 0, int32_t(0x80000000u)};
    const int16_t loss[] = {-1, 300, -1};
    for (int i = 0; i < 3; i++) {
        SCONDINFO *info = gamedb.conds.atgrow(i);
        info->condc.set16(SCONDINFO::REQCDP, -1);
        info->condc.set32(SCONDINFO::FLAGS, flags[i]);
        info->condc.set16(SCONDINFO::CONTROLLOSS, loss[i]);
    }
    const struct {
        int16_t cond; // the one condition held, -1 none
        uint8_t present;
        const char *script;
        int8_t judged;  // 99: not looked at (a copy)
        int32_t copied; // the result register after a copy, else untouched (-7)
    } rows[] = {
        {-1, 1, "member(*A, cdtp2, ==, snf1);", 0, -7},
        {-1, 1, "member(*A, cdtp2, ==, );", 1, -7},
        {0, 1, "member(*A, cdtp2, ==, snf1|mah);", 1, -7},
        {0, 1, "member(*A, cdtp2, ==, snf1);", 0, -7},
        {0, 1, "member(*A, cdtp2, >, snf1);", 1, -7},
        {2, 1, "member(*A, cdtp2, >, nsav);", 1, -7},
        {-1, 1, "member(*A, rannrate, ==, -1);", 1, -7},
        {1, 1, "member(*A, rannrate, ==, 300);", 1, -7},
        {1, 1, "member(*A, rannrate, <, 300);", 0, -7},
        {1, 1, "member(*A, rannrate, >=, 300);", 1, -7},
        {-1, 1, "member(*A, exilev, exi);", 1, -7},
        {-1, 0, "member(*A, exilev, exi);", 0, -7},
        {-1, 1, "member(*A, exilev, mca);", 1, -7},
        {0, 1, "member(*A, exilev, exi);", 1, -7},
        {0, 1, "member(*A, exilev, alv);", 0, -7},
        {1, 1, "member(*A, exilev, mva);", 1, -7},
        {1, 1, "member(*A, exilev, cta);", 0, -7},
        {-1, 1, "member(_7, cdtp2, ==, snf1);", -1, -7},
        {-1, 1, "member(_7, rannrate, ==, -1);", -1, -7},
        {-1, 1, "member(_7, exilev, exi);", -1, -7},
    };
    // No operator word copies: the code of a "==" twin with its operator byte made a copy and its
    // operand (n bytes) taken out.
    auto copying = [&](const char *twin, uint8_t kind, uint32_t n) {
        SBUFFER code = ev(twin), out;
        uint32_t at = code.len();
        for (uint32_t i = 0; i + 1 + n < code.len(); i++)
            if (code.data()[i] == kind && code.data()[i + 1] == 0)
                at = i;
        EXPECT_LT(at, code.len()) << twin;
        if (at >= code.len())
            return code;
        for (uint32_t i = 0; i < code.len(); i++)
            if (i <= at || i >= at + 2 + n)
                out.adddata(code.data()[i], 1);
            else if (i == at + 1)
                out.adddata(0xFF, 1);
        return out;
    };
    const SBUFFER copies[] = {copying("member(*A, cdtp2, ==, snf1|snf2|stp);", 22, 4),
                              copying("member(*A, rannrate, ==, 77);", 23, 2)};
    const struct {
        int16_t cond;
        int which;
        int32_t copied;
    } copyrows[] = {{-1, 0, 0}, {0, 0, 5}, {2, 0, int32_t(0x80000000u)}, {-1, 1, -1}, {1, 1, 300}};
    for (const auto &r : copyrows) {
        a().conds.clear();
        if (r.cond >= 0)
            a().conds.set(r.cond, 1);
        a().present = 1;
        gamestate.flags.set(1, -7);
        const SBUFFER &code = copies[r.which];
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        context.command(judge);
        SOPCURSOR walk(code);
        EXPECT_TRUE(walkcommand(walk)) << r.which << ": " << walk.why();
        EXPECT_EQ(context.pc, walk.pos()) << r.which;
        EXPECT_EQ(judge.value, -1) << r.which;
        EXPECT_EQ(flag(1), r.copied) << r.which << " holding " << r.cond;
    }
    for (const auto &r : rows) {
        a().conds.clear();
        if (r.cond >= 0)
            a().conds.set(r.cond, 1);
        a().present = r.present;
        gamestate.flags.set(1, -7);
        int8_t judged = once(r.script);
        if (r.judged != 99) {
            EXPECT_EQ(judged, r.judged) << r.script << " holding " << r.cond;
        }
        EXPECT_EQ(flag(1), r.copied) << r.script << " holding " << r.cond;
    }
    // Both are only judged or copied: an assignment (which the compiler does not write) leaves the
    // judgement as it was. The code of a "==" twin with its operator byte made an assignment.
    auto assigning = [&](const char *twin, uint8_t kind, uint8_t op) {
        SBUFFER code = ev(twin), out;
        uint32_t at = code.len();
        for (uint32_t i = 0; i + 1 < code.len(); i++)
            if (code.data()[i] == kind && code.data()[i + 1] == 0)
                at = i + 1;
        EXPECT_LT(at, code.len()) << twin;
        for (uint32_t i = 0; i < code.len(); i++)
            out.adddata(i == at ? op : code.data()[i], 1);
        return out;
    };
    a().conds.clear();
    a().conds.set(1, 1);
    a().present = 1;
    for (uint8_t op : {20, 21}) {
        EXPECT_EQ(oncecode(assigning("member(*A, cdtp2, ==, );", 22, op)), -1) << int(op);
        EXPECT_EQ(oncecode(assigning("member(*A, rannrate, ==, 300);", 23, op)), -1) << int(op);
    }
    a().conds.clear();
    gamedb.conds.clear();
}

// A point value or a condition of the battler: judged or copied into the result register, set,
// or added to (a point value not below 0; a condition by the condition rules); a condition set
// keeps the table in key order and is recorded in the dictionary; a whole condition table is
// judged or assigned as a table.
TEST_F(BATTLERACTTEST, PointValuesAndConditionsJudgedCopiedAndSet)
{
    gamedb.datatypes.atgrow(10)->dictslot = 9;
    gamedb.conds.atgrow(2);
    const struct {
        SCOND before;
        const char *script;
        int8_t judged; // 99: not looked at
        int32_t copied, hp;
        SCOND after;
        bool recorded;
    } rows[] = {
        {SCOND({}), "member(*A, pcond, hp, ==, 5);", 1, 5, 5, SCOND({}), false},
        {SCOND({}), "member(*A, pcond, hp, >, 5);", 0, 5, 5, SCOND({}), false},
        {SCOND({}), "member(*A, pcond, hp, );", 99, 5, 5, SCOND({}), false},
        {SCOND({}), "member(*A, pcond, hp, =, 9);", 99, -7, 9, SCOND({}), false},
        {SCOND({}), "member(*A, pcond, hp, +=, 3);", 99, -7, 8, SCOND({}), false},
        {SCOND({}), "member(*A, pcond, hp, +=, -9);", 99, -7, 0, SCOND({}), false},
        {SCOND({{1, 3}}), "member(*A, pcond, cond, Stun, ==, 3);", 1, 3, 5, SCOND({{1, 3}}), false},
        {SCOND({}), "member(*A, pcond, cond, Poison, ==, 0);", 1, 0, 5, SCOND({}), false},
        {SCOND({{0, 2}}), "member(*A, pcond, cond, Poison, ==, 2);", 1, 2, 5, SCOND({{0, 2}}), false},
        {SCOND({{1, 3}}), "member(*A, pcond, cond, Stun, );", 99, 3, 5, SCOND({{1, 3}}), false},
        {SCOND({{2, 1}}), "member(*A, pcond, cond, Stun, =, 3);", 99, -7, 5, SCOND({{1, 3}, {2, 1}}), true},
        {SCOND({{2, 1}}), "member(*A, pcond, cond, Stun, +=, 2);", 99, -7, 5, SCOND({{1, 2}, {2, 1}}), true},
        {SCOND({{1, 3}}), "member(*A, pcond, cond, , ==, (Stun:3));", 1, -7, 5, SCOND({{1, 3}}), false},
        {SCOND({{1, 3}}), "member(*A, pcond, cond, , ==, (Sleep:3));", 0, -7, 5, SCOND({{1, 3}}), false},
        // A whole table assigned: the conditions it leaves are recorded as known.
        {SCOND({}), "member(*A, pcond, cond, , =, (Stun:3));", 99, -7, 5, SCOND({{1, 3}}), true},
    };
    for (const auto &r : rows) {
        a().points.set(0, 5);
        a().conds = r.before;
        gamestate.subzuk(10, 1);
        gamestate.flags.set(1, -7);
        int8_t judged = once(r.script);
        if (r.judged != 99) {
            EXPECT_EQ(judged, r.judged) << r.script;
        }
        EXPECT_EQ(flag(1), r.copied) << r.script;
        EXPECT_EQ(a().points.get(0), r.hp) << r.script;
        EXPECT_EQ(a().conds, r.after) << r.script;
        EXPECT_EQ(gamestate.inzuk(10, 1), r.recorded) << r.script;
    }
    a().conds.clear();
}

// Mode encd reads a stat under the rates of the conditions in force, cut toward zero to a whole
// number, into the result register.
TEST_F(BATTLERCMDTEST, StatUnderConditionsIsCutTowardZero)
{
    // Stun halves attack (rate 1800 of 3600) and keeps defence.
    SCONDINFO *stun = gamedb.conds.atgrow(1);
    stun->statmult.set(0, 1800);
    stun->statmult.set(1, 3600);
    a().conds.set(1, 1);
    const struct {
        int32_t attack;
        const char *script;
        int8_t judged;
        int32_t value;
    } rows[] = {
        {7, "member(*A, status, atk, encd, ==, 3);", 1, 3},    // 3.5
        {7, "member(*A, status, atk, encd, ==, 4);", 0, 3},
        {-7, "member(*A, status, atk, encd, ==, -3);", 1, -3}, // -3.5
        {-7, "member(*A, status, atk, encd, ==, -4);", 0, -3},
        {8, "member(*A, status, atk, encd, ==, 4);", 1, 4},
        {7, "member(*A, status, atk, all, ==, 7);", 1, 7},     // the current block without rates
    };
    for (const auto &r : rows) {
        a().current.main.set(0, r.attack);
        gamestate.flags.set(1, -1);
        EXPECT_EQ(once(r.script), r.judged) << r.attack << " " << r.script;
        EXPECT_EQ(flag(1), r.value) << r.attack << " " << r.script;
    }
    gamedb.conds.clear();
}

// Without a battler the skill tests make the judgement undefined; losing a skill makes none.
TEST_F(BATTLERACTTEST, SkillTestsWithoutABattlerAreUndefined)
{
    consttable.entries[8].keys = "Fire,Ice,";
    a().stats.skilluse.clear();
    a().current.skilluse.clear();
    const struct {
        const char *script;
        int8_t judged;
    } rows[] = {
        {"true; member(_7, skill, checkadd, Ice);", -1}, {"true; member(_7, skill, checkall, Ice);", -1},
        {"true; member(_7, skill, lost, Ice);", 1},      {"true; member(*A, skill, checkadd, Ice);", 0},
        {"true; member(*A, skill, checkall, Ice);", 0},
    };
    for (const auto &r : rows)
        EXPECT_EQ(run(r.script), r.judged) << r.script;
}

// A skill given as "*nochange" (-2) is the selected value: the selected skill is learnt.
TEST_F(BATTLERACTTEST, ASkillLearntAsTheSelectedOne)
{
    consttable.entries[8].keys = "Fire,Ice,";
    for (int16_t selected : {int16_t(1), int16_t(0)}) {
        a().stats.skilluse.clear();
        SBUFFER code = ev("member(*A, skill, get, *nochange);");
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        context.selected = selected;
        SJUDGE judge;
        context.run(judge);
        EXPECT_GE(a().stats.skilluse.find(selected), 0) << selected;
        EXPECT_LT(a().stats.skilluse.find(int16_t(1 - selected)), 0) << selected;
        EXPECT_LT(a().stats.skilluse.find(-2), 0) << selected;
    }
}

// "==" looks for the item named (Herb, item 0, as any other) or, with none named, for any piece,
// in one slot by its key (weapon, key 0, as any other) or in all of them; "=" puts an item into
// the slot named.
TEST_F(PARTYCMDTEST, SlotSearchByItemAndByKey)
{
    twoslots({1});
    CMEMBER &m = *members.at(0);
    once("member(*A, equip, weapon, =, Potion);");
    EXPECT_EQ(m.equipment.findvalue(0), 1);
    const struct {
        const char *script;
        int8_t judged;
    } rows[] = {
        {"member(*A, equip, weapon, ==, Herb);", 0},  {"member(*A, equip, weapon, ==, Potion);", 1},
        {"member(*A, equip, weapon, ==, *none);", 1}, {"member(*A, equip, armor, ==, *none);", 0},
        {"member(*A, equip, *all, ==, Potion);", 1},  {"member(*A, equip, *all, ==, Herb);", 0},
    };
    for (const auto &r : rows)
        EXPECT_EQ(once(r.script), r.judged) << r.script;
    gamedb.eqtypes.clear();
}

// Experience 0 is experience like any other: judged against 0, and set to 0.
TEST_F(PARTYCMDTEST, ExperienceOfZero)
{
    CMEMBER &m = *members.at(0);
    m.memc.set64(SMEMVARIA_C::EXP, 0);
    EXPECT_EQ(once("member(*A, exp, ==, 0);"), 1);
    EXPECT_EQ(once("member(*A, exp, >, 0);"), 0);
    m.memc.set64(SMEMVARIA_C::EXP, 10);
    once("member(*A, exp, =, 0);");
    EXPECT_EQ(m.memc.get64(SMEMVARIA_C::EXP), 0);
}

// Losing a piece from all slots: "*all" empties every slot that holds it, "*each" only the first.
TEST_F(PARTYCMDTEST, LosingFromAllSlotsOrFromTheFirst)
{
    twoslots({2});
    CMEMBER &m = *members.at(0);
    const struct {
        const char *script;
        int16_t weapon, armor;
    } rows[] = {
        {"member(*A, equip, *all, lost, Key);", -1, -1},
        {"member(*A, equip, *each, lost, Key);", -1, 2},
        {"member(*A, equip, armor, lost, Key);", 2, -1},
    };
    for (const auto &r : rows) {
        m.equipment.clear();
        wear(0, 0, 2);
        wear(0, 1, 2);
        EXPECT_EQ(once(r.script), 1) << r.script;
        EXPECT_EQ(m.equipment.findvalue(0), r.weapon) << r.script;
        EXPECT_EQ(m.equipment.findvalue(1), r.armor) << r.script;
    }
    gamedb.eqtypes.clear();
}
// Without a battler (a member beyond the table) every kind reads its operands; the judgements
// that need the battler become undefined, the others and every assignment leave the judgement
// as it was.
TEST_F(BATTLERCMDTEST, WithoutABattlerJudgementsAreUndefinedOrLeftAlone)
{
    const struct {
        const char *command;
        int8_t judged;
    } rows[] = {
        {"member(_7, exis);", 0},
        {"member(_7, status, atk, org, ==, 30);", 1},
        {"member(_7, status, atk, org, =, 30);", 1},
        {"member(_7, cutelem, fire, org, ==, 100);", 1},
        {"member(_7, cutelem, , org, ==, (fire:100));", 1},
        {"member(_7, autcond, org, ==, (Stun:3));", 1},
        {"member(_7, pcond, cond, Stun, ==, 2);", 1},
        {"member(_7, downefc, ==, *none);", -1},
        {"member(_7, downefc, =, *none);", 1},
        {"member(_7, fmt, ==, +);", -1},
        {"member(_7, fmt, =, +);", 1},
        {"member(_7, cdtp2, ==, snf1);", -1},
        {"member(_7, rannrate, ==, 5);", -1},
        {"member(_7, sealelem, (fire:100));", -1},
        {"member(_7, checkfmt, <);", -1},
        {"member(_7, move, =100, =0, 10);", -1},
        {"member(_7, bchind, ==, 0);", 1},
        {"member(_7, apr, ==, 1);", 1},
        {"member(_7, enekind:src, ==, ene);", 1},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(run((std::string("evflag(w2, ==, 0); ") + r.command + " evflag(w3, =, 7);").c_str()), r.judged)
            << r.command;
        EXPECT_EQ(flag(3), 7) << r.command;
        gamestate.flags.set(3, 0);
    }
}

// "checkadd" asks the battler's own skill list, "checkall" the list it has now (its own with
// what jobs, equipment and conditions give).
TEST_F(BATTLERACTTEST, SkillTestsAskTheOwnOrTheCurrentList)
{
    consttable.entries[8].keys = "Fire,Ice,";
    a().stats.skilluse.clear();
    a().current.skilluse.clear();
    SSKILLUSE fire, ice;
    fire.skill = 0;
    ice.skill = 1;
    a().stats.skilluse.add(fire);
    a().current.skilluse.add(fire);
    a().current.skilluse.add(ice);
    const struct {
        const char *script;
        int8_t judged;
    } rows[] = {
        {"member(*A, skill, checkadd, Fire);", 1}, {"member(*A, skill, checkadd, Ice);", 0},
        {"member(*A, skill, checkall, Fire);", 1}, {"member(*A, skill, checkall, Ice);", 1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(once(r.script), r.judged) << r.script;
}

// The side byte judged by every comparison and assigned by any assignment (side 0 is "<", 1 ">").
TEST_F(BATTLERCMDTEST, SideJudgedAndAssignedByEveryOperator)
{
    const struct {
        const char *script;
        int8_t judged;
        uint8_t side;
    } rows[] = {
        {"member(*A, fmt, ==, <);", 1, 0}, {"member(*A, fmt, !=, <);", 0, 0}, {"member(*A, fmt, !=, >);", 1, 0},
        {"member(*A, fmt, <, >);", 1, 0},  {"member(*A, fmt, >, <);", 0, 0},  {"member(*A, fmt, =, >);", -1, 1},
        {"member(*A, fmt, +=, >);", -1, 1},
    };
    for (const auto &r : rows) {
        a().side = 0;
        EXPECT_EQ(once(r.script), r.judged) << r.script;
        EXPECT_EQ(a().side, r.side) << r.script;
    }
}

// Every operator byte below 20 judges: 19, which no word writes, judges false and changes nothing
// wherever a judgement or an assignment may follow, in the event's own commands and in the
// member, party, battler and position commands.
TEST_F(BATTLERCMDTEST, OperatorNineteenStillJudges)
{
    consttable.entries[15].keys = "Rank,Class,";
    gamestate.flags.set(5, 3);
    gamestate.playtime = 3;
    party(1).icon = 3;
    party(0).addmoney(3);
    CMEMBER &b = *members.at(1);
    b.memc.set16(SMEMVARIA_C::LEVEL, 3);
    b.memc.set8(SMEMVARIA_C::DEFVALUE, 1);
    a().stats.jbtflags.setvalue(0, 3);
    a().memc.set64(SMEMVARIA_C::EXP, 3);
    a().stats.main.set(0, 3);
    a().stats.elemtable.set(0, 3);
    a().side = 0;
    c(1).pos.height = 3;
    const struct {
        const char *script, *twin;
    } rows[] = {
        {"true; evflag(w5, ==, 5);", "true; evflag(w5, !=, 5);"},
        {"true; playtime(==, 5);", "true; playtime(!=, 5);"},
        {"true; party(P1, icon, ==, 5);", "true; party(P1, icon, !=, 5);"},
        {"true; party(P0, gold, ==, 5);", "true; party(P0, gold, !=, 5);"},
        {"true; member(*B, level, ==, 5);", "true; member(*B, level, !=, 5);"},
        {"true; member(*B, subflg, ==, 9);", "true; member(*B, subflg, !=, 9);"},
        {"true; member(*A, jbbase, org, Rank, ==, 5);", "true; member(*A, jbbase, org, Rank, !=, 5);"},
        {"true; member(*A, exp, ==, 5);", "true; member(*A, exp, !=, 5);"},
        {"true; member(*A, status, atk, org, ==, 5);", "true; member(*A, status, atk, org, !=, 5);"},
        {"true; member(*A, cutelem, fire, org, ==, 5);", "true; member(*A, cutelem, fire, org, !=, 5);"},
        {"true; member(*A, fmt, ==, >);", "true; member(*A, fmt, !=, >);"},
        {"true; member(*A, cdtp2, ==, snf1);", "true; member(*A, cdtp2, !=, snf1);"},
        {"true; member(*A, rannrate, ==, 300);", "true; member(*A, rannrate, !=, 300);"},
        {"true; fc(npc, height, ==, 5);", "true; fc(npc, height, !=, 5);"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(runcode(unknownmode(r.script, r.twin, 19)), 0) << r.script;
    EXPECT_EQ(flag(5), 3);
    EXPECT_EQ(gamestate.playtime, 3u);
    EXPECT_EQ(party(1).icon, 3);
    EXPECT_EQ(party(0).money(), 3);
    EXPECT_EQ(b.memc.get16(SMEMVARIA_C::LEVEL), 3);
    EXPECT_EQ(b.memc.getu8(SMEMVARIA_C::DEFVALUE), 1);
    EXPECT_EQ(a().stats.jbtflags.valueof(0), 3);
    EXPECT_EQ(a().memc.get64(SMEMVARIA_C::EXP), 3);
    EXPECT_EQ(a().stats.main.get(0), 3);
    EXPECT_EQ(a().stats.elemtable.get(0), 3);
    EXPECT_EQ(a().side, 0);
    EXPECT_EQ(c(1).pos.height, 3);
}

// The battler kinds wait for nothing: the command after each runs in the same step, for a member
// and for nobody.
TEST_F(BATTLERACTTEST, BattlerKindsGoOnAtOnce)
{
    const char *const kinds[] = {
        "exis",                      "status, atk, org, =, 30",  "status, atk, org, ==, 30",
        "status, atk, reset",        "status, atk, capture",     "status, atk, encd, ==, 1",
        "cutelem, fire, org, =, 150", "cutelem, fire, org, ==, 30", "cutelem, fire, reset",
        "ampelem, ice, org, +=, 5",  "skill, capture",           "skill, reset",
        "skill, clear",              "downefc, ==, *none",       "downefc, =, *none",
        "pcond, hp, ==, 5",          "pcond, hp, +=, 2",         "bchind, ==, 0",
        "dropit, +=, (Potion(10))",  "apr, ==, 1",               "move, +3, +4, 5",
        "fmt, ==, <",                "fmt, =, +",                "cdtp2, ==, ",
        "rannrate, ==, -1",          "sealelem, (fire:100)",     "checkfmt, <",
        "recover, 8, (hp:10)",
    };
    for (const char *who : {"*A", "_7"})
        for (const char *kind : kinds) {
            gamestate.reset();
            run((std::string("member(") + who + ", " + kind + "); evflag(w3, =, 1);").c_str());
            EXPECT_EQ(flag(3), 1) << who << " " << kind;
        }
}

// Operator 19 is a judgement too: for nobody the kinds that need a battler leave the judgement
// undefined, those that only read a value leave it alone; a member's battler makes the kinds
// for enemies undefined.
TEST_F(BATTLERCMDTEST, OperatorNineteenForNobodyOrAMember)
{
    const struct {
        const char *script, *twin;
        int8_t judged;
    } rows[] = {
        {"true; member(_7, downefc, ==, *none);", "true; member(_7, downefc, !=, *none);", -1},
        {"true; member(_7, fmt, ==, >);", "true; member(_7, fmt, !=, >);", -1},
        {"true; member(_7, cdtp2, ==, snf1);", "true; member(_7, cdtp2, !=, snf1);", -1},
        {"true; member(_7, rannrate, ==, 300);", "true; member(_7, rannrate, !=, 300);", -1},
        {"true; member(_7, status, atk, org, ==, 5);", "true; member(_7, status, atk, org, !=, 5);", 1},
        {"true; member(_7, cutelem, fire, org, ==, 5);", "true; member(_7, cutelem, fire, org, !=, 5);", 1},
        {"true; member(*A, enekind:src, ==, ene);", "true; member(*A, enekind:src, !=, ene);", -1},
        {"true; member(*A, bchind, ==, 0);", "true; member(*A, bchind, !=, 0);", -1},
        {"true; member(*A, apr, ==, 1);", "true; member(*A, apr, !=, 1);", -1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(runcode(unknownmode(r.script, r.twin, 19)), r.judged) << r.script;
}

// Outside a battle a battler command queues no action, whatever target its reference gives.
TEST_F(BATTLERCMDTEST, OutsideABattleNoActionIsQueuedWhateverTheTarget)
{
    consttable.entries[8].keys = "Fire,";
    static int queued;
    queued = 0;
    evworld.queueaction = [](CBATTLE *, int16_t, int16_t, int16_t, uint8_t, uint8_t) { queued++; };
    SEVCALLER caller(-1, -1, 1, -1, -1);
    for (const char *script :
         {"member(*A, action, Fire, 0, 0, *auto);", "member(*A, action, Fire, 0, 0, *slcmem, exi);"}) {
        run(script, &caller);
        EXPECT_EQ(queued, 0) << script;
    }
}
