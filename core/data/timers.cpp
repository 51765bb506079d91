/*
 * Keeps a list of countdown timers, each carrying the event to start at 0, and converts them to
 * and from bytes. Counting and firing are separate: tick only lowers times, and fireexpired takes
 * timers standing at 0 and hands their events to the caller's start function. Methods that free
 * timers leave null entries while looping and then call compact, because write and read
 * dereference every entry.
 */
#include "core/data/timers.h"

#include <algorithm>

#include "core/data/serial.h"

void STIMER::reset() { *this = STIMER(); }

SEVREF STIMER::event() const
{
    SEVREF e(eventkind, eventindex);
    e.args = args;
    return e;
}

// The fields before args take 2 + 1 + 1 + 4 + 2 + 2 = 12 bytes. read must take the same widths in
// the same order, or everything after them is misread.
void STIMER::write(SBUFFER &target) const
{
    target.adddata(uint16_t(id), 2);
    target.adddata(flags, 1);
    target.adddata(stopped, 1);
    target.adddata(uint32_t(time), 4);
    target.adddata(uint16_t(eventkind), 2);
    target.adddata(uint16_t(eventindex), 2);
    args.write(target);
}

void STIMER::read(const SBUFFER &source, uint32_t &cursor)
{
    id = int16_t(source.readdata(2, cursor));
    flags = uint8_t(source.readdata(1, cursor));
    stopped = uint8_t(source.readdata(1, cursor));
    time = int32_t(source.readdata(4, cursor));
    eventkind = int16_t(source.readdata(2, cursor));
    eventindex = int16_t(source.readdata(2, cursor));
    args.read(source, cursor);
}

void STIMERLIST::resize(int n)
{
    // A count is 16 bits; one with the high bit set counts as 0, as every count of a list does.
    n &= 0xFFFF;
    if (n & 0x8000)
        n = 0;
    if (size_t(n) < timers.size())
        timers.resize(size_t(n));
    // Existing entries are kept, so growing by one leaves a fresh timer at the end, which setoradd
    // then fills.
    while (timers.size() < size_t(n))
        timers.push_back(std::make_unique<STIMER>());
}

STIMER *STIMERLIST::find(int16_t id) const
{
    for (const auto &t : timers)
        if (t && t->id == id)
            return t.get();
    return nullptr;
}

void STIMERLIST::setoradd(const STIMER &timer)
{
    if (timer.id < 0)
        return;
    STIMER *t = find(timer.id);
    if (!t) {
        resize(count() + 1);
        t = timers.back().get();
    }
    *t = timer;
}

void STIMERLIST::remove(int16_t id)
{
    if (id < 0)
        return;
    for (auto &t : timers)
        if (t && t->id == id) {
            t.reset();
            break;
        }
    compact();
}

void STIMERLIST::dropmapevents()
{
    for (auto &t : timers)
        if (t && t->eventkind == 1)
            t.reset();
    compact();
}

void STIMERLIST::compact() { timers.erase(std::remove(timers.begin(), timers.end(), nullptr), timers.end()); }

void STIMERLIST::tick(int32_t transition, bool haschild, bool childcovers)
{
    for (auto &t : timers) {
        if (!t || t->time == 0 || t->stopped)
            continue;
        if ((t->flags & STIMER::STILLINTRANSITION) && (childcovers || transition != 0))
            continue;
        if ((t->flags & STIMER::STILLUNDERCHILD) && haschild)
            continue;
        // With LASTDIGIT a time of 1 becomes 100, so counting down from above 0 never expires it;
        // otherwise 1 becomes 0 and fireexpired can take it.
        t->time = (t->flags & STIMER::LASTDIGIT) && t->time == 1 ? 100 : t->time - 1;
    }
}

bool STIMERLIST::fireexpired(bool running, const std::function<bool(const SEVREF &)> &start)
{
    for (auto &t : timers) {
        // Once an event runs, the remaining expired timers keep their 0 and wait for a later call.
        if (running)
            break;
        if (!t || t->time != 0 || t->eventkind < 0 || t->eventindex < 0)
            continue;
        // The timer goes whether or not its event could start.
        SEVREF e = t->event();
        t.reset();
        running = start && start(e);
    }
    compact();
    return running;
}

void STIMERLIST::write(SBUFFER &target) const
{
    target.adddata(uint16_t(count()), 2);
    for (const auto &t : timers)
        t->write(target);
}

void STIMERLIST::read(const SBUFFER &source, uint32_t &cursor)
{
    // The count is signed: one with the sign bit set means no timers, as every count does.
    // Each timer takes at least its 14 fixed bytes: a count beyond what the buffer could hold
    // is cut to that before anything is made.
    int16_t stored = int16_t(source.readdata(2, cursor));
    uint32_t n = stored < 0 ? 0 : uint32_t(stored);
    uint32_t left = cursor < source.len() ? source.len() - cursor : 0;
    // With 30 bytes left, 30 / 14 = 2, so a stored count of 500 makes 2 timers.
    resize(int(std::min<uint32_t>(n, left / 14)));
    for (auto &t : timers)
        t->read(source, cursor);
}

uint32_t tickstounit(uint32_t ticks, int unit)
{
    if (unit == 1)
        return ticks;
    if (unit == 2)
        return ticks * 10;
    // Adding 999 rounds up: 101 steps give 2009 / 1000 = 2 seconds, 100 steps give 1.
    return (ticks * 10 + 999) / 1000;
}

uint32_t unittoticks(uint32_t value, int unit)
{
    if (unit == 1)
        return value;
    if (unit == 2)
        return (value + 9) / 10;
    return value * 100;
}
