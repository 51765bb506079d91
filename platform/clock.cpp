#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace omra {

static int64_t steadyms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SSYSTEMCLOCK::SSYSTEMCLOCK() : start(steadyms()) {}

uint32_t SSYSTEMCLOCK::now() { return static_cast<uint32_t>(steadyms() - start); }

void SSYSTEMCLOCK::sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace omra
