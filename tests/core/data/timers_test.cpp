/*
 * Exercises a list of countdown timers, each naming an event to start, and the conversion between
 * ticks and time units. Counting down and starting are separate steps: tick lowers the times, and
 * fireexpired offers the event of a run-out timer to a callback whose bool answer says whether it
 * started. The tests record what the callback receives and compare it with the timers left in the
 * list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/data/timers.h"

namespace {

// The default kind 0 and index 1 name an event that can start, so tests about time alone need not
// give one.
STIMER timer(int16_t id, int32_t time, uint8_t flags = 0, int16_t kind = 0, int16_t index = 1)
{
    STIMER t;
    t.id = id;
    t.time = time;
    t.flags = flags;
    t.eventkind = kind;
    t.eventindex = index;
    return t;
}

std::vector<int16_t> ids(const STIMERLIST &list)
{
    std::vector<int16_t> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.get(i)->id);
    return out;
}

TEST(TIMERS, ATimerOfThreeFiresOnTheThirdCallAfterThreeTicks)
{
    STIMERLIST list;
    list.setoradd(timer(4, 3, 0, 0, 12));
    std::vector<SEVREF> started;
    auto start = [&](const SEVREF &e) {
        started.push_back(e);
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        // The check comes before the tick, so these calls see 3, 2 and 1 and start nothing; the
        // call after the loop sees 0.
        EXPECT_FALSE(list.fireexpired(false, start)) << i;
        list.tick(0, false, false);
    }
    EXPECT_TRUE(list.fireexpired(false, start));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], SEVREF(0, 12));
    EXPECT_EQ(list.count(), 0);
}

TEST(TIMERS, SetOrAddReplacesInPlaceAndNeverStoresANegativeId)
{
    STIMERLIST list;
    list.setoradd(timer(1, 50));
    list.setoradd(timer(2, 60));
    // Same id as the first entry: it must take over that slot, so the order stays 1, 2 and the
    // count does not grow.
    STIMER again = timer(1, 7, 0x0C, 1, 9);
    again.args.set(0, 5);
    list.setoradd(again);
    list.setoradd(timer(-1, 80));
    EXPECT_EQ(ids(list), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(list.get(0)->time, 7);
    EXPECT_EQ(list.get(0)->event().args.get(0), 5);
    EXPECT_EQ(list.find(2)->time, 60);
    EXPECT_EQ(list.find(3), nullptr);
}

TEST(TIMERS, TickStandsStillByFlagsAndRunsOnFromAHundred)
{
    struct CASE {
        uint8_t flags, stopped;
        int32_t time, transition;
        bool child, covers;
        int32_t after;
    };
    // Flag 0x01 holds the time during a transition, or under a child only if it covers. Flag 0x02
    // holds it under a child even without covering, but not during a transition. Flag 0x10 turns 1
    // into 100 instead of 0. A plain 0 rests, while -3 still falls to -4.
    const CASE cases[] = {
        {0, 0, 10, 0, false, false, 9},     {0, 1, 10, 0, false, false, 10},   {0, 0, 0, 0, false, false, 0},
        {0x01, 0, 10, 5, false, false, 10}, {0x01, 0, 10, 0, true, true, 10},  {0x01, 0, 10, 0, true, false, 9},
        {0x02, 0, 10, 0, true, false, 10},  {0x02, 0, 10, 7, false, false, 9}, {0x10, 0, 1, 0, false, false, 100},
        {0x10, 0, 2, 0, false, false, 1},   {0, 0, 1, 0, false, false, 0},     {0, 0, -3, 0, false, false, -4},
    };
    for (const CASE &c : cases) {
        STIMERLIST list;
        STIMER t = timer(1, c.time, c.flags);
        t.stopped = c.stopped;
        list.setoradd(t);
        list.tick(c.transition, c.child, c.covers);
        // The cast prints the flags as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(list.get(0)->time, c.after) << int(c.flags) << " " << c.time;
    }
}

TEST(TIMERS, FireExpiredStartsOneEventAtATimeAndDropsItsTimer)
{
    STIMERLIST list;
    list.setoradd(timer(1, 0, 0, -1, -1)); // run out, nothing to start: stays
    list.setoradd(timer(2, 0, 0, 0, 5));   // cannot start: dropped all the same
    list.setoradd(timer(3, 4));
    list.setoradd(timer(4, 0, 0, 1, 6));
    list.setoradd(timer(5, 0, 0, 0, 7));
    std::vector<int16_t> tried;
    auto start = [&](const SEVREF &e) {
        tried.push_back(e.index);
        return e.index != 5;
    };
    EXPECT_TRUE(list.fireexpired(true, start)); // an event runs already: nothing starts
    EXPECT_TRUE(tried.empty());
    EXPECT_EQ(list.count(), 5);
    // Timer 2 is refused and dropped, 3 still has time left, and 4 starts and ends the pass, so 5
    // is not tried and stays for a later call.
    EXPECT_TRUE(list.fireexpired(false, start));
    EXPECT_EQ(tried, (std::vector<int16_t>{5, 6}));
    EXPECT_EQ(ids(list), (std::vector<int16_t>{1, 3, 5}));
}

TEST(TIMERS, AnEventOfKindAndIndexZeroOrMoreStarts)
{
    struct CASE {
        int16_t kind, index;
        bool starts;
    } cases[] = {{0, 0, true}, {1, 0, true}, {0, 3, true}, {-1, 0, false}, {0, -1, false}, {-1, -1, false}};
    for (const CASE &c : cases) {
        STIMERLIST list;
        list.setoradd(timer(1, 0, 0, c.kind, c.index));
        std::vector<SEVREF> started;
        auto start = [&](const SEVREF &e) {
            started.push_back(e);
            return true;
        };
        EXPECT_EQ(list.fireexpired(false, start), c.starts) << c.kind << " " << c.index;
        EXPECT_EQ(started.size(), c.starts ? 1u : 0u) << c.kind << " " << c.index;
        EXPECT_EQ(list.count(), c.starts ? 0 : 1) << c.kind << " " << c.index;
        // EXPECT_EQ does not stop the test, so an empty list must be ruled out before reading
        // started[0].
        if (c.starts && !started.empty()) {
            EXPECT_EQ(started[0], SEVREF(c.kind, c.index));
        }
    }
}

TEST(TIMERS, RemoveAndDropMapEventsCloseTheGaps)
{
    STIMERLIST list;
    for (int16_t i = 0; i < 5; ++i)
        list.setoradd(timer(i, 100, 0, i % 2, 3));
    list.remove(2);
    list.remove(-1);
    list.remove(9);
    EXPECT_EQ(ids(list), (std::vector<int16_t>{0, 1, 3, 4}));
    // Kinds were i % 2, so ids 1 and 3 carry kind 1 and go, while 0 and 4 stay.
    list.dropmapevents();
    EXPECT_EQ(ids(list), (std::vector<int16_t>{0, 4}));
    list.resize(-4);
    EXPECT_EQ(list.count(), 0);
    list.resize(2);
    EXPECT_EQ(list.get(1)->eventkind, -1);
    EXPECT_EQ(list.get(1)->time, 0);
}

TEST(TIMERS, ACountWithTheHighBitSetCountsAsNone)
{
    STIMERLIST list;
    // 0x18000 is positive as an int, but its low 16 bits are 0x8000, negative as a signed 16-bit
    // count.
    for (int n : {0x8000, 0xFFFF, 0x18000}) {
        list.resize(3);
        list.resize(n);
        EXPECT_EQ(list.count(), 0) << n;
    }
}

TEST(TIMERS, SaveFormRoundTripsAndAShortBufferMakesNoMoreThanItHolds)
{
    STIMERLIST list;
    STIMER a = timer(7, 1234, 0x1C, 1, 2);
    a.stopped = 1;
    a.args.set(1, -9);
    list.setoradd(a);
    list.setoradd(timer(8, 5));
    SBUFFER saved;
    list.write(saved);
    // Two bytes of count, 14 per timer, and 16 more for the one with an argument set: 46 in all.
    EXPECT_EQ(saved.len(), 2u + (14 + 16) + 14);
    STIMERLIST back;
    uint32_t cursor = 0;
    back.read(saved, cursor);
    EXPECT_EQ(cursor, saved.len());
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.get(0)->stopped, 1);
    EXPECT_EQ(back.get(0)->flags, 0x1C);
    EXPECT_EQ(back.get(0)->event(), a.event());
    EXPECT_EQ(back.get(1)->time, 5);

    SBUFFER huge;
    // The count claims 32767 timers, but the 4 bytes behind it cannot hold even one of 14; the two
    // read earlier must go as well.
    huge.adddata(0x7FFF, 2);
    huge.adddata(0, 4);
    cursor = 0;
    back.read(huge, cursor);
    EXPECT_EQ(back.count(), 0);

    // A count with the sign bit set is no count, though the timers after it would fit.
    SBUFFER negative;
    negative.adddata(0x8002, 2);
    // Skips the saved count, so exactly two whole timers follow 0x8002.
    negative.addbytes(saved.data() + 2, saved.len() - 2);
    cursor = 0;
    back.read(negative, cursor);
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(cursor, 2u);
}

TEST(TIMERS, TimeUnits)
{
    struct CASE {
        uint32_t value;
        int unit;
        uint32_t tounit, toticks;
    };
    // Unit 2 multiplies by 10 one way and divides rounding up the other, so 251 gives 26 ticks.
    // Unit 3 does the reverse with 100, so 250 gives 3, and unit 0 acts like it here.
    const CASE cases[] = {{250, 1, 250, 250}, {250, 2, 2500, 25}, {251, 2, 2510, 26},
                          {250, 3, 3, 25000}, {0, 3, 0, 0},       {100, 0, 1, 10000}};
    for (const CASE &c : cases) {
        EXPECT_EQ(tickstounit(c.value, c.unit), c.tounit) << c.value << "/" << c.unit;
        EXPECT_EQ(unittoticks(c.value, c.unit), c.toticks) << c.value << "/" << c.unit;
    }
}

} // namespace
