// The member choice box shows the members by name, from the member table and the current party.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cmdfamily.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/field/field.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgexpand.h"

namespace {

// Runs choice scripts on a small fixed world of three named members and one party, then reads the
// select box that the event hangs under the task as its child. SetUp changes global tables, so
// each test depends on TearDown to restore or empty them.
class MEMSLCBOX : public CMDFAMILYTEST {
protected:
    void SetUp() override
    {
        CMDFAMILYTEST::SetUp();
        // Both copies must be taken before the lines below change these globals, or TearDown would
        // put the changed values back.
        savedworld = evworld;
        savedhooks = fieldhooks;
        members.resize(3);
        members.at(0)->names.add("Ann");
        members.at(1)->names.add("Bo");
        members.at(2)->names.add("Cy");
        SPARTY *party = parties.atgrow(0);
        // The formation is out of member order and has -1 in the middle, so a box that sorted by
        // id or made a cell for the empty slot would fail.
        for (int16_t m : {2, -1, 0}) {
            SFORMSLOT s;
            s.member = m;
            party->formation.add(s);
        }
        gamestate.party = 0;
        installmembers();
        // Only the names: the cells' own information comes from elsewhere.
        evworld.memberinfocell = nullptr;
        evworld.memberlisted = nullptr;
    }
    void TearDown() override
    {
        evworld = savedworld;
        fieldhooks = savedhooks;
        // No copy of this one was kept, so it goes back to its default-constructed value.
        expandsources = SEXPANDSOURCES();
        members.clear();
        parties.clear();
        CMDFAMILYTEST::TearDown();
    }
    // Joins id and name per cell, such as "2:Cy", so one comparison checks order, ids, names and
    // the number of cells.
    std::vector<std::string> names(const CSELECTBOX &box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box.cells.count(); i++)
            out.push_back(std::to_string(box.cells.at(i)->id) + ":" + box.cells.at(i)->getname().c_str());
        return out;
    }
    SEVWORLD savedworld;
    SFIELDHOOKS savedhooks;
};

} // namespace

TEST_F(MEMSLCBOX, TheFormationsMembersByName)
{
    start(common("memslcbox(party, Who, 0, 0, 1);"));
    auto *box = childas<CSELECTBOX>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"2:Cy", "0:Ann"}));
}

TEST_F(MEMSLCBOX, EveryMemberByName)
{
    start(common("memslcbox(all, Who, 0, 0, 1);"));
    auto *box = childas<CSELECTBOX>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(names(*box), (std::vector<std::string>{"0:Ann", "1:Bo", "2:Cy"}));
}

// The box starts on the selected member's cell and offers a cancel only when its byte says so.
TEST_F(MEMSLCBOX, TheBoxStartsOnTheSelectedMemberAndCancelsByItsByte)
{
    const struct {
        int cancel;
        int16_t member;
        int cursor; // the cells are Cy (2), Ann (0)
    } rows[] = {{0, 2, 0}, {1, 0, 1}};
    // With member 0 selected the cursor is expected at 1, because Ann is the second cell: the
    // index counts cells, not member ids.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.member);
        // The third argument is the selected member.
        SEVCALLER caller(-1, -1, r.member, -1, -1);
        std::string script = "memslcbox(party, Who, 0, 0, " + std::to_string(r.cancel) + ");";
        starteventex(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(common(script.c_str()))), &caller, false, -1,
                     nullptr);
        stepevent(&task.evchain);
        auto *box = childas<CSELECTBOX>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->cancelallowed, r.cancel);
        EXPECT_EQ(box->cursorindex(), r.cursor);
        task.deletechildren();
        // Deleting leaves the pointer dangling, so it is nulled before the next row starts an
        // event on the same task.
        delete task.evchain;
        task.evchain = nullptr;
    }
}

// While the owner shows another window the choice opens nothing and the event goes on at once.
TEST_F(MEMSLCBOX, AnotherWindowOpensNothingAndTheEventGoesOn)
{
    task.attachchild(std::make_unique<CEVTESTTASK>(), CHILD_NONE);
    CESSENCE *other = task.child.get();
    for (const char *script : {"memslcbox(party, Who, 0, 0, 1);", "memslcbox(all, Who, 0, 0, 1);"}) {
        // Cleared on each pass, otherwise the 1 left by the first script would satisfy the check
        // for the second.
        gamestate.flags.set(2, 0);
        start(common((std::string(script) + " evflag(w2, =, 1); return;").c_str()));
        EXPECT_EQ(task.child.get(), other) << script;
        EXPECT_EQ(flag(2), 1) << script;
        hostdeleteevents(task.evchain);
        task.evchain = nullptr;
    }
    task.deletechildren();
}
