// Battle references compiled from battler selectors, resolved against a fake battle.
#include <gtest/gtest.h>

#include <vector>

#include "evfixture.h"
#include "runtime/events/battlerref.h"

namespace {

struct SFAKEBATTLER {
    bool present;
    uint8_t side;
    int16_t kind, id;
    int16_t target;
    bool alive;
};
std::vector<SFAKEBATTLER> battlers;
bool flipped = false;

class BATTLEREFTEST : public EVENTTEST {
protected:
    void SetUp() override
    {
        EVENTTEST::SetUp();
        consttable.entries[3].keys = "Alice,Bob,";
        consttable.entries[5].keys = "Slime,Bat,";
        // Members (source kind 1) on side 0, enemies (source kind 0) on side 1.
        battlers = {{true, 0, 1, 0, 2, true},  {true, 0, 1, 1, -1, true}, {true, 1, 0, 0, -1, true},
                    {false, 1, 0, 1, -1, true}, {true, 1, 0, 1, -1, false}, {true, 1, 0, 1, 0, true},
                    {true, 1, 0, 0, -1, true}};
        flipped = false;
        usebattle();
        evworld.battlercount = [](CBATTLE *) { return int(battlers.size()); };
        evworld.battler = [](CBATTLE *, int i, uint8_t *side, int16_t *kind, int16_t *id) {
            const SFAKEBATTLER &b = battlers[size_t(i)];
            *side = b.side;
            *kind = b.kind;
            *id = b.id;
            return b.present;
        };
        evworld.actiontarget = [](CBATTLE *, int i) { return battlers[size_t(i)].target; };
        evworld.teststate = [](CBATTLE *, int i, int) { return battlers[size_t(i)].alive; };
        evworld.controllossdraw = [](CBATTLE *, int) { return flipped; };
    }
    int16_t resolve(const char *selector, int16_t actor = 0, int16_t selectedbattler = -1, bool inbattle = true)
    {
        SBUFFER code = ev((std::string("bcslc(") + selector + ");").c_str());
        SEVRUNNER context(SEVSCENE{&task, nullptr, inbattle ? battleptr() : nullptr, nullptr}, &code, nullptr, nullptr, false, -1,
                          nullptr);
        context.caller.actor = actor;
        context.caller.battler = selectedbattler;
        context.pc = 2;
        int16_t r = readbattlerref(context);
        EXPECT_EQ(context.pc, code.len()) << selector;
        return r;
    }
};

} // namespace

TEST_F(BATTLEREFTEST, FixedBattlers)
{
    EXPECT_EQ(resolve("*auto"), -2);
    EXPECT_EQ(resolve("*self,", 1), 1);
    EXPECT_EQ(resolve("*self,", 4), -1); // fails its state test
    EXPECT_EQ(resolve("*select,", 0, 5), 5);
    EXPECT_EQ(resolve("*select,", 0, -1), -1);
    EXPECT_EQ(resolve("*target,", 0), 2);
    EXPECT_EQ(resolve("*target,", 1), -1);
}

TEST_F(BATTLEREFTEST, SearchBySideSkipAndSource)
{
    EXPECT_EQ(resolve("++0,", 0), 0);  // the actor's own side, first match
    EXPECT_EQ(resolve("++1,", 0), 1);
    EXPECT_EQ(resolve("--0,", 0), 2);  // the other side
    EXPECT_EQ(resolve("--2,", 0), 6);  // skip 2: the third match (the absent and the failing ones skipped)
    EXPECT_EQ(resolve("--3,", 0), -1);
    EXPECT_EQ(resolve(">*Bat:0,", 0), 5);
    EXPECT_EQ(resolve(">1,", 0), 5);
    EXPECT_EQ(resolve("<*Bob:0,", 0), 1);
    EXPECT_EQ(resolve("+0,", 0), 0);   // may flip, but the actor keeps its head
    EXPECT_EQ(resolve("next:0,", 0, 2), 5); // continues after the selected battler, any side
    EXPECT_EQ(resolve("next:0,", 0, -1), -1);
    EXPECT_EQ(resolve("--0,", 0, -1, false), -1); // no battle
}

TEST_F(BATTLEREFTEST, ConfusedActorFlipsTheRelation)
{
    flipped = true;
    EXPECT_EQ(resolve("-0,", 0), 0); // "the other side" becomes the actor's own
    EXPECT_EQ(resolve("-0,", -1), -1);
}
