// The small list operations of the battle records: table values, skill-use merging, picture
// sets, drops, passive entries and the equation slots of a damage-equation set.
#include <gtest/gtest.h>

#include "core/data/battler.h"
#include "core/data/dbrecords.h"
#include "core/data/infoclasses.h"
#include "core/data/statblock.h"
#include "core/data/tables.h"

namespace {

SSKILLUSE entry(int16_t skill, int16_t level, int16_t count = 1)
{
    SSKILLUSE e;
    e.skill = skill;
    e.level = level;
    e.count = count;
    return e;
}

} // namespace

TEST(ListOps, TableValues)
{
    // A key of -1 marks a free slot. Setting 3 to the 4 it already holds returns false, so the
    // result tells whether the table changed.
    SSRCSHORTARRAY t{{-1, 0}, {3, 4}};
    EXPECT_FALSE(t.setvalue(3, 4));
    EXPECT_TRUE(t.setvalue(3, 5));
    EXPECT_TRUE(t.setvalue(7, 1)); // takes the free slot
    EXPECT_EQ(t, (SSRCSHORTARRAY{{7, 1}, {3, 5}}));
    EXPECT_FALSE(t.setvalue(-2, 1));
    // setall works entry by entry: 3 is overwritten with 9, the entry with key -1 is skipped, and
    // 8 is appended because 7 has already used up the free slot.
    t.setall(SSRCSHORTARRAY{{3, 9}, {-1, 4}, {8, 2}});
    EXPECT_EQ(t, (SSRCSHORTARRAY{{7, 1}, {3, 9}, {8, 2}}));
    // The table is its own source here, so the merge must neither add entries nor lose values
    // while it reads what it writes.
    t.setall(t);
    EXPECT_EQ(t, (SSRCSHORTARRAY{{7, 1}, {3, 9}, {8, 2}}));
}

TEST(ListOps, SkillUseMerge)
{
    SJSKILLLIST list;
    EXPECT_TRUE(list.addskill(entry(4, 5), 1, false));
    EXPECT_EQ(list.count(), 1);
    // Same skill with a higher or equal rank: unchanged.
    EXPECT_FALSE(list.addskill(entry(4, 5), 1, false));
    EXPECT_FALSE(list.addskill(entry(4, 9), 1, false));
    // A lower rank replaces it; mode 0 only tells.
    EXPECT_TRUE(list.addskill(entry(4, 2), 0, false));
    EXPECT_EQ(list[0].level, 5);
    EXPECT_TRUE(list.addskill(entry(4, 2), 1, false));
    EXPECT_EQ(list[0].level, 2);
    EXPECT_EQ(list.count(), 1);
    // Mode 2 appends in any case; a negative skill does nothing.
    EXPECT_TRUE(list.addskill(entry(4, 7), 2, false));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.addskill(entry(-1, 0), 2, false));
    // A negative count removes the skill, unless blocks are kept.
    EXPECT_TRUE(list.addskill(entry(4, 0, -1), 0, false));
    EXPECT_EQ(list.count(), 2);
    // Only the first match goes: the entries have levels 2 and 7, and the one with level 7 is
    // left.
    EXPECT_TRUE(list.addskill(entry(4, 0, -1), 1, false));
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list[0].level, 7);
    // With the last argument true, the entry with the negative count is stored as an entry of its
    // own.
    EXPECT_TRUE(list.addskill(entry(6, 0, -1), 1, true));
    EXPECT_EQ(list.count(), 2);
    EXPECT_FALSE(list.removeskill(9, 1));
}

TEST(ListOps, SkillUseFindAndSort)
{
    SJSKILLLIST list;
    // The level repeats the skill id, so a sort that moved ids without their levels would show.
    for (int16_t id : {5, -1, 2, 9, 2}) list.add(entry(id, id));
    EXPECT_EQ(list.find(2), 2);
    EXPECT_EQ(list.find(7), -1);
    EXPECT_EQ(list.find(-1), -1);
    list.sort();
    std::vector<int16_t> ids;
    for (int i = 0; i < list.count(); i++) ids.push_back(list[i].skill);
    // Ids rise, but the empty entry goes to the end although -1 is the smallest number.
    EXPECT_EQ(ids, (std::vector<int16_t>{2, 2, 5, 9, -1}));
    // Whole entries move.
    EXPECT_EQ(list[3].level, 9);
    EXPECT_EQ(list[4].level, -1);
}

TEST(ListOps, PictureSetsDropsAndPassives)
{
    SPICSET a, b;
    a.walkspeed = 2;
    a.battlepics.add(SSRCIND{1, 10});
    b.walkspeed = -1;
    b.battlespeed = 4;
    b.battlepics.add(SSRCIND{1, 11});
    b.battlepics.add(SSRCIND{2, 20});
    b.battlepics.add(SSRCIND{-1, 99});
    // A speed of -1 in the source means unset, so walkspeed stays 2 while battlespeed becomes 4.
    // For the pictures, key 1 changes from 10 to 11, key 2 is added and key -1 is skipped.
    a.merge(b);
    EXPECT_EQ(a.walkspeed, 2);
    EXPECT_EQ(a.battlespeed, 4);
    ASSERT_EQ(a.battlepics.count(), 2);
    EXPECT_EQ(a.battlepics[0], (SSRCIND{1, 11}));
    EXPECT_EQ(a.battlepics[1], (SSRCIND{2, 20}));

    SDROPLIST d, e;
    d.add(SDROP{1, 2, 3});
    e.add(SDROP{4, 5, 6});
    d.append(e);
    // The list grows while it is also the source, so the append must stop after the two entries it
    // had at the start.
    d.append(d);
    EXPECT_EQ(d.count(), 4);
    EXPECT_EQ(d[3], (SDROP{4, 5, 6}));

    SPASSIVELIST p, q;
    q.resize(1);
    q.entries[0].elements.set(3, 1);
    p.append(q);
    // Changing the source after the append shows that p holds its own copy of the elements, not a
    // shared one.
    q.entries[0].elements.set(3, 2);
    ASSERT_EQ(p.count(), 1);
    EXPECT_EQ(p.entries[0].elements.get(3), 1);
}

TEST(ListOps, DamageEquationSlots)
{
    SDMGEQSET set;
    // Addresses are compared, so a slot must be the member itself and not a copy. The single
    // equations take 0 to 4, the array entries 5 to 12.
    EXPECT_EQ(set.slot(0), &set.critical);
    EXPECT_EQ(set.slot(4), &set.conddefence);
    EXPECT_EQ(set.slot(5), &set.attack[0]);
    EXPECT_EQ(set.slot(8), &set.antiattack[1]);
    EXPECT_EQ(set.slot(12), &set.antipenetration[1]);
    EXPECT_EQ(set.slot(13), nullptr);
    EXPECT_EQ(set.slot(-1), nullptr);
}
