// The battler commands on a member's battler part.
#include "fieldcmdfixture.h"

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

TEST_F(BATTLERCMDTEST, BattleReferencesOutsideABattleNameMembers)
{
    SEVCALLER caller(-1, -1, 1, -1, -1);
    EXPECT_EQ(run("bc(*slcmem, exi, exis);", &caller), 1);
    EXPECT_EQ(run("bc(*self, exi, exis);", &caller), 0);
    run("bc(*slcmem, exi, status, def, org, =, 9);", &caller);
    EXPECT_EQ(members.at(1)->stats.main.get(1), 9);
}

TEST_F(PARTYCMDTEST, EquipmentSlots)
{
    gamedb.eqtypes.atgrow(1);
    consttable.entries[14].keys = "weapon,armor,";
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
