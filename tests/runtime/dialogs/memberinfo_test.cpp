// Member cells of the event's choice lists: an empty equipment or job slot shows what its slot
// type shows for nothing, as the member's status does.
#include <gtest/gtest.h>

#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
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

} // namespace
