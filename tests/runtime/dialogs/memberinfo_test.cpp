// Member cells of the event's choice lists: an empty equipment or job slot shows what its slot
// type shows for nothing, as the member's status does.
#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/slccell.h"
#include "runtime/script/evworld.h"
#include "runtime/script/slclist.h"

namespace {

class MEMBERINFO : public ::testing::Test {
protected:
    void TearDown() override
    {
        gamedb.eqtypes.clear();
        gamedb.jobtypes.clear();
        members.clear();
    }
};

TEST_F(MEMBERINFO, EmptySlotsShowTheirTypesWordForNothing)
{
    members.resize(1);
    members.at(0)->names.add("Ann");
    gamedb.eqtypes.atgrow(0)->second.names.add("Bare");
    gamedb.jobtypes.atgrow(0)->second.names.add("Idle");
    SSLCLIST list;
    list.addmemberinfo(0, 1, 0);
    list.addmemberinfo(0, 2, 0);
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list.at(0)->sub.getname().c_str(), "Bare");
    EXPECT_STREQ(list.at(1)->sub.getname().c_str(), "Idle");
}

// A filled slot shows what it holds: attribute 1 the item in the equipment slot of the type
// given, 2 the job in the job slot of the type given.
TEST_F(MEMBERINFO, FilledSlotsShowWhatTheyHold)
{
    members.resize(1);
    CMEMBER *m = members.at(0);
    m->names.add("Ann");
    for (const char *name : {"Knife", "Sword", "Cap"})
        gamedb.items.atgrow(gamedb.items.count())->names.add(name);
    for (const char *name : {"Ftr", "Mage"})
        gamedb.jobs.atgrow(gamedb.jobs.count())->names.add(name);
    for (int t = 0; t < 2; t++) {
        gamedb.eqtypes.atgrow(t)->second.names.add("Bare");
        gamedb.jobtypes.atgrow(t)->second.names.add("Idle");
    }
    m->equipment.add(SSRCIND{0, 1});
    m->equipment.add(SSRCIND{1, 2});
    m->jobs.add(SSRCIND{1, 0});
    const struct {
        int16_t attribute, index;
        const char *sub;
    } rows[] = {{1, 0, "Sword"}, {1, 1, "Cap"}, {2, 0, "Idle"}, {2, 1, "Ftr"}};
    for (const auto &r : rows) {
        SSLCLIST list;
        list.addmemberinfo(0, r.attribute, r.index);
        ASSERT_EQ(list.count(), 1);
        EXPECT_STREQ(list.at(0)->sub.getname().c_str(), r.sub) << r.attribute << " " << r.index;
    }
    gamedb.items.clear();
    gamedb.jobs.clear();
}

// A member's cell: enabled in the normal colour t1, its id the member index, the decide sound,
// the attribute right-aligned in the label's colour; flags 4 and 8 of the member show as "ON" or
// "OFF" for attributes 4 and 5; a member outside the table adds no cell.
TEST_F(MEMBERINFO, CellsAndTheFlagAttributes)
{
    members.resize(2);
    members.at(1)->names.add("Bo");
    const struct {
        uint8_t flags;
        const char *four, *five;
    } rows[] = {{0, "OFF", "OFF"}, {4, "ON", "OFF"}, {8, "OFF", "ON"}, {12, "ON", "ON"}, {3, "OFF", "OFF"}};
    for (const auto &r : rows) {
        members.at(1)->memc.set8(SMEMVARIA_C::DEFVALUE, r.flags);
        SSLCLIST list;
        list.addmemberinfo(1, 4, 0);
        list.addmemberinfo(1, 5, 0);
        list.addmemberinfo(-1, 4, 0);
        list.addmemberinfo(2, 4, 0);
        ASSERT_EQ(list.count(), 2) << int(r.flags);
        EXPECT_STREQ(list.at(0)->sub.getname().c_str(), r.four) << int(r.flags);
        EXPECT_STREQ(list.at(1)->sub.getname().c_str(), r.five) << int(r.flags);
        const SSLCCELL *c = list.at(0);
        EXPECT_STREQ(c->getname().c_str(), "Bo");
        EXPECT_EQ(c->flags, 3);
        EXPECT_EQ(c->colour, -1);
        EXPECT_EQ(c->id, 1);
        EXPECT_EQ(c->sound, -1);
        EXPECT_EQ(c->subcolour, -6);
        EXPECT_EQ(c->subalign, 2);
    }
}

// The label is the member's name record with its icon. Attribute 3 shows the member's name of
// the name kind given, 6 its experience grouped by the group size in event flag word 7 (no
// grouping without that word); any other attribute shows no second record.
TEST_F(MEMBERINFO, NameKindsExperienceAndNothingElse)
{
    members.resize(1);
    CMEMBER *m = members.at(0);
    m->names.add("Bo");
    m->names.add("Bobby");
    m->icon = 5;
    m->memc.set64(SMEMVARIA_C::EXP, 1234567);
    const struct {
        int16_t attribute, index;
        int group; // -1: fewer than 8 flag words
        const char *sub;
    } rows[] = {{3, 0, -1, "Bo"},       {3, 1, -1, "Bobby"}, {6, 0, -1, "1234567"}, {6, 0, 3, "1,234,567"},
                {6, 0, 2, "1,23,45,67"}, {0, 0, -1, ""},      {7, 0, -1, ""}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.attribute << " " << r.index << " " << r.group);
        gamestate.flags.clear();
        if (r.group >= 0)
            gamestate.flags.set(7, r.group);
        SSLCLIST list;
        list.addmemberinfo(0, r.attribute, r.index);
        ASSERT_EQ(list.count(), 1);
        EXPECT_STREQ(list.at(0)->getname().c_str(), "Bo");
        EXPECT_EQ(list.at(0)->icon, 5);
        EXPECT_STREQ(list.at(0)->sub.getname().c_str(), r.sub);
    }
    gamestate.flags.clear();
}

// The event's list of all members takes those whose flag bit 0 is set, and none past the table.
TEST_F(MEMBERINFO, AllMembersListThoseOfFlagBitZero)
{
    const SEVWORLD saved = evworld;
    installmemberinfo();
    ASSERT_NE(evworld.memberlisted, nullptr);
    members.resize(1);
    const struct {
        uint8_t flags;
        bool listed;
    } rows[] = {{0, false}, {1, true}, {2, false}, {3, true}, {0xFE, false}, {0xFF, true}};
    for (const auto &r : rows) {
        members.at(0)->memc.set8(SMEMVARIA_C::DEFVALUE, r.flags);
        EXPECT_EQ(evworld.memberlisted(0), r.listed) << int(r.flags);
    }
    EXPECT_FALSE(evworld.memberlisted(1));
    EXPECT_FALSE(evworld.memberlisted(-1));
    evworld = saved;
}

} // namespace
