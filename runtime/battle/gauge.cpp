/*
 * Advances all turn gauges by one common step count, just enough to fill the quickest, and counts
 * turns with a wrap.
 */
#include "runtime/battle/gauge.h"

#include <cmath>
#include <limits>

namespace {

int32_t addgauge(int32_t gauge, double add)
{
    // A gauge is a 32-bit value: the sum wraps like the plain addition it stands for.
    int64_t sum = int64_t(gauge) + int64_t(add);
    return int32_t(uint32_t(uint64_t(sum)));
}

} // namespace

int gaugestep(std::vector<SGAUGESLOT> &slots, bool hold)
{
    double m = GAUGEFULL;
    if (!hold)
        for (const SGAUGESLOT &s : slots) {
            if (!s.eligible || s.speed == 0 || std::isnan(s.speed))
                continue;
            double speed = s.speed > 1 ? s.speed : 1;
            // A gauge 90 short of full at speed 20 needs 4.5 steps, rounded up to 5. The smallest
            // such count becomes the step for all.
            double t = std::ceil((double(GAUGEFULL) - s.gauge) / speed);
            // Truncation to an integer; a value outside the 32-bit range saturates.
            double truncated = std::trunc(t);
            if (truncated > std::numeric_limits<int32_t>::max())
                truncated = std::numeric_limits<int32_t>::max();
            if (truncated < std::numeric_limits<int32_t>::min())
                truncated = std::numeric_limits<int32_t>::min();
            m = std::min(m, truncated);
        }
    for (SGAUGESLOT &s : slots)
        if (s.eligible && !std::isnan(s.speed)) {
            double add = std::ceil(s.speed * m);
            // NaN, infinite or huge additions are skipped, as converting them to an integer would
            // be undefined.
            if (std::isfinite(add) && std::fabs(add) < 4e9)
                s.gauge = addgauge(s.gauge, add);
        }
    // When several gauges are full, the lowest index goes first.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].eligible && slots[i].gauge >= GAUGEFULL)
            return int(i);
    return -1;
}

int32_t nextturn(int32_t turn)
{
    // Widened first, so adding 1 cannot overflow.
    int64_t t = int64_t(turn) + 1;
    if (t > TURNWRAP)
        t -= TURNWRAPBACK;
    return int32_t(t);
}
