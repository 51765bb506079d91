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
    int level; // the highest state level it passes: 0 absent, 1 knocked out, 6 able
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
        // Battler 3 is an empty entry, battler 4 is knocked out.
        battlers = {{true, 0, 1, 0, 2, 6},  {true, 0, 1, 1, -1, 6}, {true, 1, 0, 0, -1, 6}, {false, 1, 0, 1, -1, 6},
                    {true, 1, 0, 1, -1, 1}, {true, 1, 0, 1, 0, 6},  {true, 1, 0, 0, -1, 6}};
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
        // Level 0 always passes; a negative level is the negation of its level.
        evworld.teststate = [](CBATTLE *, int i, int level) {
            return level < 0 ? battlers[size_t(i)].level < -level : battlers[size_t(i)].level >= level;
        };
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
    EXPECT_EQ(resolve("*self,", 4), 4);     // level 0: any battler
    EXPECT_EQ(resolve("*self,alv", 4), -1); // knocked out
    EXPECT_EQ(resolve("*self,-alv", 4), 4);
    EXPECT_EQ(resolve("*self,-alv", 1), -1);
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
    EXPECT_EQ(resolve("--2,", 0), 5);  // skip 2: the third match (the empty entry skipped)
    EXPECT_EQ(resolve("--2,alv", 0), 6); // the knocked-out one skipped too
    EXPECT_EQ(resolve("--3,alv", 0), -1);
    EXPECT_EQ(resolve(">*Bat:0,alv", 0), 5);
    EXPECT_EQ(resolve(">1,alv", 0), 5);
    EXPECT_EQ(resolve("<*Bob:0,", 0), 1);
    EXPECT_EQ(resolve("+0,", 0), 0);   // may flip, but the actor keeps its head
    EXPECT_EQ(resolve("next:0,alv", 0, 2), 5); // continues after the selected battler, any side
    EXPECT_EQ(resolve("next:0,", 0, -1), -1);
    EXPECT_EQ(resolve("--0,", 0, -1, false), -1); // no battle
}

TEST_F(BATTLEREFTEST, ANegativeLevelFindsThoseThatFailIt)
{
    // The first enemy knocked out or absent, the first member that is.
    EXPECT_EQ(resolve("--0,-alv", 0), 4);
    EXPECT_EQ(resolve("++0,-alv", 0), -1);
}

TEST_F(BATTLEREFTEST, ConfusedActorFlipsTheRelation)
{
    flipped = true;
    EXPECT_EQ(resolve("-0,", 0), 0); // "the other side" becomes the actor's own
    EXPECT_EQ(resolve("-0,", -1), -1);
}
