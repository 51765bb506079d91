#pragma once
// Milliseconds and sleeping for the main loop. The loop only ever subtracts two readings, so a
// clock may start anywhere and wrap: differences are taken as signed 32-bit values.
#include <cstdint>

namespace omra {

class SCLOCK {
public:
    virtual ~SCLOCK() = default;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t now() = 0;
    virtual void sleep(uint32_t ms) = 0;
    // The time of day in milliseconds (wrapping at 2^32), which differs from run to run: the
    // seed of a run that was given none.
    virtual uint32_t timeofday() { return now(); }
};

// The machine's monotonic clock.
class SSYSTEMCLOCK : public SCLOCK {
public:
    SSYSTEMCLOCK();
    uint32_t now() override;
    void sleep(uint32_t ms) override;
    uint32_t timeofday() override;

private:
    int64_t start;
};

// A clock that moves only when told to: tests and scripted runs. Sleeping advances it.
class SFAKECLOCK : public SCLOCK {
public:
    explicit SFAKECLOCK(uint32_t start = 0) : ms(start) {}
    uint32_t now() override { return ms; }
    void sleep(uint32_t t) override
    {
        ms += t;
        slept += t;
        ++sleeps;
    }
    void advance(int32_t t) { ms += static_cast<uint32_t>(t); }
    void set(uint32_t t) { ms = t; }
    uint32_t timeofday() override { return daytime; }

    uint32_t ms;
    uint32_t daytime = 0;
    uint32_t slept = 0;
    int sleeps = 0;
};

// Signed difference a - b of two clock readings.
inline int32_t clockdiff(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b); }

} // namespace omra
