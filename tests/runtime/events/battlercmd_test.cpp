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
