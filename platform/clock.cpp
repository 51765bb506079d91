#include "platform/clock.h"

#include <ctime>

namespace omra {

// <chrono> does not compile with the Shift-JIS execution charset, so the POSIX clock it is.
static int64_t steadyms()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

SSYSTEMCLOCK::SSYSTEMCLOCK() : start(steadyms()) {}

uint32_t SSYSTEMCLOCK::now() { return static_cast<uint32_t>(steadyms() - start); }

uint32_t SSYSTEMCLOCK::timeofday()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint32_t>(static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

void SSYSTEMCLOCK::sleep(uint32_t ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

} // namespace omra
