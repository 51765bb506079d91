// Small lookups of the member records: the largest stat, a skill's count, a slot's value, a
// member in a formation, and the OR merge of type flags.
#include <gtest/gtest.h>

#include "core/data/containers.h"
#include "core/data/partyrecords.h"
#include "core/data/statblock.h"

TEST(Lookups, MaxIndexTakesTheFirstOfTies)
{
    EXPECT_EQ(SLONGVECTOR().maxindex(), -1);
    EXPECT_EQ(SLONGVECTOR({3, 9, 9, -1}).maxindex(), 1);
    EXPECT_EQ(SLONGVECTOR({-5, -2}).maxindex(), 1);
}

TEST(Lookups, FindValueOfASlot)
{
    SSRCINDARRAY t;
    t.add(SSRCIND{2, 7});
    t.add(SSRCIND{0, -1});
    EXPECT_EQ(t.findvalue(2), 7);
    EXPECT_EQ(t.findvalue(0), -1);
    EXPECT_EQ(t.findvalue(5), -1);
    EXPECT_EQ(t.findvalue(-1), -1);
}

TEST(Lookups, FindSkillGivesItsCount)
{
    SJSKILLLIST list;
    SSKILLUSE e;
    e.skill = 4;
    e.count = 3;
    list.add(e);
    EXPECT_EQ(list.findskill(4), 3);
    EXPECT_EQ(list.findskill(5), 0);
    EXPECT_EQ(list.findskill(-1), 0);
}

TEST(Lookups, FormationHasMember)
{
    SFORMATION f;
    SFORMSLOT s;
    s.member = 3;
    f.add(s);
    f.add(SFORMSLOT());
    EXPECT_TRUE(f.hasmember(3));
    EXPECT_FALSE(f.hasmember(2));
    EXPECT_FALSE(f.hasmember(-1));
}

TEST(Lookups, OrMergeOfFlagTables)
{
    SSRCVALARRAY a, b;
    a.setvalue(1, 0x01);
    b.setvalue(1, 0x20);
    b.setvalue(4, 0x02);
    a.ormerge(b);
    EXPECT_EQ(a.valueof(1), 0x21);
    EXPECT_EQ(a.valueof(4), 0x02);
    a.ormerge(a);
    EXPECT_EQ(a.valueof(1), 0x21);
}
