#pragma once
// Scene timers: an event command sets a timer with an id, a time and an event; every 10 ms step
// counts the timers down, and a timer that has run out starts its event on its task and goes.
// The converter writes timer records into event code and the runtime reads them back and saves
// them with the scene, so one class holds the form.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

// One timer. Its stored form: id i16, flags, stopped byte, time i32 (8 bytes), the event's kind
// and index (4 bytes), then the event's argument vector.
struct STIMER {
    enum : uint8_t {
        STILLINTRANSITION = 0x01, // stands still during the task's transition or under a covering child
        STILLUNDERCHILD = 0x02,   // stands still while the task has any child
        LASTDIGIT = 0x10,         // shown as its last digit; runs on from 100 instead of stopping
    };
    int16_t id = -1;
    uint8_t flags = 0;      // bits 2-3: the unit shown (0 hidden, 1 steps, 2 ms, 3 seconds)
    uint8_t stopped = 0;    // nonzero: does not count
    int32_t time = 0;       // 10 ms steps left
    int16_t eventkind = -1; // 0 common event, 1 map event
    int16_t eventindex = -1;
    SINT64VECTOR args;

    void reset();
    SEVREF event() const;
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
};

class STIMERLIST {
public:
    int count() const { return int(timers.size()); }
    STIMER *get(int i) const { return i >= 0 && i < count() ? timers[size_t(i)].get() : nullptr; }
    // n below 0 counts as 0; timers past n go, new ones are empty.
    void resize(int n);
    // Replaces every field of the timer with the same id, else appends a copy. Negative ids are
    // never stored.
    void setoradd(const STIMER &timer);
    STIMER *find(int16_t id) const;
    void remove(int16_t id);
    // Drops the timers that would start a map event (the map is changing).
    void dropmapevents();
    // One step: counts each running timer down. transition is the task's transition counter,
    // haschild and childcovers describe its child.
    void tick(int32_t transition, bool haschild, bool childcovers);
    // While no event runs, starts the events of the timers that have run out, in order, and
    // drops them; start(event) starts one and says whether an event now runs. A timer that has
    // run out with no event stays. True when an event runs afterwards.
    bool fireexpired(bool running, const std::function<bool(const SEVREF &)> &start);
    // The scene's save form: the 16-bit count, then each timer.
    void write(SBUFFER &target) const;
    // Replaces the list; reads no further than the buffer holds.
    void read(const SBUFFER &source, uint32_t &cursor);

private:
    void compact();
    std::vector<std::unique_ptr<STIMER>> timers;
};

// A time in 10 ms steps in an event command's unit: 1 steps, 2 milliseconds, other units whole
// seconds rounded up; and back (milliseconds rounded up to steps).
uint32_t tickstounit(uint32_t ticks, int unit);
uint32_t unittoticks(uint32_t value, int unit);
