/*
 * Compiles script text to event code and steps it to its end against global game state. A script
 * goes through ev(), which turns each compiler report into a test failure, then into the common
 * event table under the index that common() returns; runcommon() starts that index on the
 * fixture's task. Flags, common events and the scene table are globals shared by the tests in a
 * process, so they are cleared both before and after each one. The scene table starts blank, and a
 * test that needs a field or battle calls usefield() or usebattle() first.
 */
#pragma once
// Events compiled from short scripts by the real script compiler, run on a test task with a
// fake field and battle behind the scene table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/consttable.h"
#include "converter/script/eventfile.h"
#include "converter/script/expr.h"
#include "core/base/numeric.h"
#include "core/base/report.h"
#include "core/data/codetable.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/task.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "tests/support/consttablefixture.h"

// A scene task that does nothing of its own.
class CEVTESTTASK : public CFLBTBASE {
public:
    int step() override { return 1; }
    void draw() override {}
};

// What the fake field holds; its address stands for the CFIELD.
struct SFAKEFIELD {
    // Separate from the fixture's own task, so a test can tell a value read through the field from
    // one read through the task running the event.
    CEVTESTTASK task;
    int16_t map = 3;
    SLONGVECTOR flags;
    SCODETABLE events;
    struct CHARA {
        bool present = true;
        int16_t id = -1;
        int16_t member = -1;
        int16_t carrier = -1;
    };
    std::vector<CHARA> charas;
    int16_t player = -1;
    int riding = 0;
};

struct SFAKEBATTLE {
    CEVTESTTASK task;
    SLONGVECTOR flags;
    uint8_t result = 0;
};

class EVENTTEST : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A name's place in its list, counted from 0, is its number: w2 stands at place 2, so
        // evflag(w2, =, 1) is seen as flag(2) == 1. Inserting a name shifts those after it.
        consts.install({{7, "Herb,Potion,Key,"},
                        {10, "Poison,Stun,Sleep,"},
                        {33, "E0,E1,E2,E3,E4,E5,"},
                        {34, "w0,res,w2,w3,w4,w5,w6,w7,w8,w9,w10,w11,"},
                        {35, "s0,s1,s2,"},
                        {36, "seen,met,"}},
                       "low(w10,3),", "b0,b1,");
        gamestate.reset();
        gamedb.commonevents.clear();
        evworld = SEVWORLD();
        // A fixed seed gives each test the same random sequence, whatever ran before it.
        setrandseed(1);
    }
    void TearDown() override
    {
        evworld = SEVWORLD();
        eventinterpreter = SEVENTINTERPRETER();
        gamedb.commonevents.clear();
        gamestate.reset();
    }

    // One event's code; the compiler must not report anything.
    SBUFFER ev(const char *script, const char *mapevents = nullptr)
    {
        REPORTCAPTURE compiling;
        SBUFFER code;
        compileevent(code, script, mapevents, nullptr, "EV");
        for (const REPORTENTRY &r : compiling.reports)
            ADD_FAILURE() << script << ": " << r.text;
        return code;
    }
    // Adds a common event; its index.
    int common(const char *script) { return gamedb.commonevents.add(ev(script)); }
    SBUFFER ex(const char *text)
    {
        REPORTCAPTURE compiling;
        SBUFFER out;
        compileexpr(out, text, nullptr, nullptr, "C");
        EXPECT_TRUE(compiling.reports.empty()) << text;
        return out;
    }
    // Starts common event n on the task and steps the chain until it ends (at most steps).
    int runcommon(int n, int steps = 100)
    {
        // The index is narrowed to 16 bits, so n must fit in an int16_t.
        startevent(&task.evchain, SEVSCENE{&task}, SEVREF(0, int16_t(n)), -1, -1, nullptr);
        int count = 0;
        // The chain becomes null when the event ends. An event that waits is stepped again, so a
        // command holding for three steps gives a count of 3; a result equal to the limit can mean
        // the event is still running.
        while (task.evchain && count < steps) {
            stepevent(&task.evchain);
            count++;
        }
        return count;
    }
    int32_t flag(int i) const { return gamestate.flags.get(i); }

    // The fake field and battle behind the scene table.
    void usefield()
    {
        evworld.fieldtask = [](CFIELD *f) -> CFLBTBASE * { return &fake(f)->task; };
        evworld.mapnumber = [](const CFIELD *f) { return fake(const_cast<CFIELD *>(f))->map; };
        // Hands out the address of the fixture's own vector, so writes by an event can be read
        // back from field.flags.
        evworld.mapflags = [](CFIELD *f) { return &fake(f)->flags; };
        evworld.mapevents = [](CFIELD *f) -> const SCODETABLE * { return &fake(f)->events; };
        evworld.riding = [](CFIELD *f) { return fake(f)->riding; };
        evworld.charcount = [](CFIELD *f) { return int(fake(f)->charas.size()); };
        // The index is not checked, so i must be below charcount. The id and member are filled in
        // even for a character that is not present.
        evworld.chara = [](CFIELD *f, int i, int16_t *id, int16_t *member) {
            const SFAKEFIELD::CHARA &c = fake(f)->charas[size_t(i)];
            *id = c.id;
            *member = c.member;
            return c.present;
        };
        evworld.player = [](CFIELD *f) { return fake(f)->player; };
        evworld.carrier = [](CFIELD *f, int i) { return fake(f)->charas[size_t(i)].carrier; };
    }
    void usebattle()
    {
        evworld.battletask = [](CBATTLE *b) -> CFLBTBASE * { return &fakeb(b)->task; };
        evworld.battleflags = [](CBATTLE *b) { return &fakeb(b)->flags; };
        evworld.battleresult = [](CBATTLE *b) { return &fakeb(b)->result; };
    }
    // Valid only for a pointer made by fieldptr(), since the cast just undoes that one; no real
    // CFIELD lies behind it.
    static SFAKEFIELD *fake(CFIELD *f) { return reinterpret_cast<SFAKEFIELD *>(f); }
    static SFAKEBATTLE *fakeb(CBATTLE *b) { return reinterpret_cast<SFAKEBATTLE *>(b); }
    CFIELD *fieldptr() { return reinterpret_cast<CFIELD *>(&field); }
    CBATTLE *battleptr() { return reinterpret_cast<CBATTLE *>(&battle); }

    // Lives as long as the test, while ev() and ex() collect compiler reports in captures of their
    // own.
    REPORTCAPTURE capture;
    CEVTESTTASK task;
    SFAKEFIELD field;
    SFAKEBATTLE battle;

private:
    CONSTTABLEFIXTURE consts;
};
