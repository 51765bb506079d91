// Battle references compiled from battler selectors, resolved in a battle with the battle's
// entries of the scene table as the runtime installs them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/data/battler.h"
#include "core/data/memberlist.h"
#include "evfixture.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/events/battlerref.h"
#include "runtime/rules/conditions.h"

namespace {

class BATTLEREFTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        consttable.entries[3].keys = "Alice,Bob,";
        consttable.entries[5].keys = "Slime,Bat,";
        gamedb.clear();
        // Condition 0 knocks out; condition 1 takes the control away.
        for (int i = 0; i < 2; ++i) {
            SCONDINFO *c = gamedb.conds.atgrow(i);
            c->names.add("c");
            for (size_t f : {SCONDINFO::REQCDP, SCONDINFO::COSTCDP, SCONDINFO::CONTROLLOSS})
                c->condc.set16(f, -1);
            c->condc.set32(SCONDINFO::REQUPPER, -1);
            c->condc.set32(SCONDINFO::REQLOWER, -1);
        }
        gamedb.conds.at(0)->condc.set32(SCONDINFO::FLAGS, CONDKNOCKOUT);
        gamedb.conds.at(1)->condc.set16(SCONDINFO::CONTROLLOSS, 600);
        gamedb.base.gaugecdp = -1;

        // Two members, in the battle's first places, on side 0; the enemies follow on side 1:
        // Slime, Bat (absent), Bat (knocked out), Bat, Slime.
        battleseams = defaultbattleseams();
        installbattleworld();
        members.resize(2);
        gamestate.party = -1;
        SBTLPARAM param;
        param.block.set16(SBTLPARAM_C::GROUP, -1);
        param.backlayers = SINDEXCOMBI{};
        param.frontlayers = SINDEXCOMBI{};
        battle = std::make_unique<CBATTLE>(nullptr, nullptr, param);
        delete battle->evchain;
        battle->evchain = nullptr;
        for (int m = 0; m < 2; ++m) {
            members.at(m)->present = 1;
            members.at(m)->side = 0;
        }
        const struct {
            int16_t id;
            uint8_t present, knockedout;
        } enemies[] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}};
        for (auto e : enemies) {
            own.push_back(std::make_unique<CBCHARA>());
            CBCHARA &b = *own.back();
            b.side = 1;
            b.present = e.present;
            b.battle = battle.get();
            if (e.knockedout)
                b.conds.set(0, 1);
            battle->battlers.push_back(&b);
            battle->states.emplace_back();
            battle->states.back().sourcekind = 0;
            battle->states.back().sourceid = e.id;
        }
        // Alice's last target is the Slime at 2; the Bat at 5 last hit Alice.
        battle->state(0).lasttarget = 2;
        battle->state(5).lasttarget = 0;
    }
    void TearDown() override
    {
        battle.reset();
        own.clear();
        members.clear();
        battleseams = defaultbattleseams();
        gamedb.clear();
        EVENTTEST::TearDown();
    }
    int16_t resolve(const char *selector, int16_t actor = 0, int16_t selectedbattler = -1, bool inbattle = true,
                    int16_t member = -1)
    {
        SBUFFER code = ev((std::string("bcslc(") + selector + ");").c_str());
        SEVRUNNER context(SEVSCENE{&task, nullptr, inbattle ? battle.get() : nullptr, nullptr}, &code, nullptr,
                          nullptr, false, -1, nullptr);
        context.caller.actor = actor;
        context.caller.battler = selectedbattler;
        context.caller.member = member;
        context.pc = 2;
        int16_t r = readbattlerref(context);
        EXPECT_EQ(context.pc, code.len()) << selector;
        return r;
    }

    std::unique_ptr<CBATTLE> battle;
    std::vector<std::unique_ptr<CBCHARA>> own;
};

} // namespace

TEST_F(BATTLEREFTEST, FixedBattlers)
{
    EXPECT_EQ(resolve("*auto"), -2);
    EXPECT_EQ(resolve("*self,", 1), 1);
    EXPECT_EQ(resolve("*self,", 4), 4);     // level 0: any battler
    EXPECT_EQ(resolve("*self,alv", 4), -1); // knocked out
    EXPECT_EQ(resolve("*self,-alv", 4), 4);
    EXPECT_EQ(resolve("*self,-alv", 1), -1);
    EXPECT_EQ(resolve("*self,exi", 3), -1); // absent
    EXPECT_EQ(resolve("*select,", 0, 5), 5);
    EXPECT_EQ(resolve("*select,", 0, -1), -1);
    EXPECT_EQ(resolve("*target,", 0), 2);
    EXPECT_EQ(resolve("*target,", 5), 0);
    EXPECT_EQ(resolve("*target,", 1), -1);
    // The selected member's battler: members hold the first places of the list.
    EXPECT_EQ(resolve("*slcmem,", 0, -1, true, 1), 1);
    EXPECT_EQ(resolve("*slcmem,alv", 0, -1, true, 0), 0);
    EXPECT_EQ(resolve("*slcmem,", 0, -1, true, -1), -1);
    members.at(1)->conds.set(0, 1);
    EXPECT_EQ(resolve("*slcmem,alv", 0, -1, true, 1), -1);
}

TEST_F(BATTLEREFTEST, SearchBySideSkipAndSource)
{
    EXPECT_EQ(resolve("++0,", 0), 0);  // the actor's own side, first match
    EXPECT_EQ(resolve("++1,", 0), 1);
    EXPECT_EQ(resolve("--0,", 0), 2);  // the other side
    EXPECT_EQ(resolve("--2,", 0), 4);  // skip 2: the third match, the absent Bat counted at level 0
    EXPECT_EQ(resolve("--2,exi", 0), 5); // the absent one skipped
    EXPECT_EQ(resolve("--2,alv", 0), 6); // the knocked-out one skipped too
    EXPECT_EQ(resolve("--3,alv", 0), -1);
    EXPECT_EQ(resolve(">*Bat:0,alv", 0), 5);
    EXPECT_EQ(resolve(">1,alv", 0), 5);
    EXPECT_EQ(resolve(">*Slime:1,", 0), 6); // side 1, the second Slime
    EXPECT_EQ(resolve("<*Slime:0,", 5), -1); // side 0 has none
    EXPECT_EQ(resolve("+0,", 0), 0);   // may flip, but the actor keeps its head
    EXPECT_EQ(resolve("next:0,alv", 0, 2), 5); // continues after the selected battler, any side
    EXPECT_EQ(resolve("next:0,", 0, -1), -1);
    EXPECT_EQ(resolve("--0,", 0, -1, false), -1); // no battle
}

TEST_F(BATTLEREFTEST, ANegativeLevelFindsThoseThatFailIt)
{
    // The first enemy knocked out or absent, the first member that is.
    EXPECT_EQ(resolve("--0,-alv", 0), 3);
    EXPECT_EQ(resolve("++0,-alv", 0), -1);
    members.at(1)->present = 0;
    EXPECT_EQ(resolve("++0,-alv", 0), 1);
}

TEST_F(BATTLEREFTEST, ConfusedActorFlipsTheRelation)
{
    // Alice has lost her control: the draw always succeeds.
    members.at(0)->conds.set(1, 1);
    EXPECT_EQ(resolve("-0,", 0), 0); // "the other side" becomes the actor's own
    EXPECT_EQ(resolve("+0,", 0), 2); // and "the own side" the other: the first enemy
    EXPECT_EQ(resolve("-0,", 1), 2); // Bob keeps his head
    EXPECT_EQ(resolve("-0,", -1), -1);
}

// The actor's side needs an actor that is a battler of the battle: an actor index beyond the list
// has no side, so a search on its side, or on the other, finds nobody.
TEST_F(BATTLEREFTEST, TheActorsSideNeedsTheActorInTheBattle)
{
    EXPECT_EQ(resolve("++0,", 6), 2); // the last battler, an enemy: the first of its own side
    EXPECT_EQ(resolve("--0,", 6), 0);
    EXPECT_EQ(resolve("++0,", 7), -1);
    EXPECT_EQ(resolve("--0,", 7), -1);
}
