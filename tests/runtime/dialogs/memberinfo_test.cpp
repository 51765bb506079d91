// Member cells of the event's choice lists: an empty equipment or job slot shows what its slot
// type shows for nothing, as the member's status does.
#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "core/data/slccell.h"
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

} // namespace
