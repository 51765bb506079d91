/*
 * Turns, reverses and measures directions on the 48-step circle, with posmod bringing every
 * computed direction back into 0..47.
 */
#include "runtime/field/direction.h"

#include <cmath>

#include "core/base/numeric.h"

int oppositedir(int d)
{
    return posmod(d + 24, 48);
}

int adddir(int a, int b)
{
    return posmod(a + b, 48);
}

int dirx(int d)
{
    if (d < 12 || d > 36)
        return 1;
    if (d >= 13 && d <= 35)
        return -1;
    return 0;
}

int diry(int d)
{
    if (d >= 1 && d <= 23)
        return 1;
    if (d >= 25)
        return -1;
    return 0;
}

int dirof(int dx, int dy)
{
    // Straight up gives -12 steps here, which wraps to 36.
    double steps = std::atan2(double(dy), double(dx)) * 24.0 / M_PI;
    return posmod(int(std::lround(steps)), 48);
}
