// The experience curve and the hit roll of the base settings. Both programs need them: the
// runtime for its battle rules, the converter for the test tables it writes to the log.
#include "core/data/gamedb.h"

#include "core/base/numeric.h"

#include <algorithm>
#include <cmath>

double SGAMEDB::expcurve(int16_t level) const
{
    const double L = level;
    double r = base.expC;
    if (base.expA != 0)
        r += base.expA * (base.expB == 0 ? 1.0 : std::pow(L, base.expB));
    if (base.expD > 0) {
        const double D = base.expD;
        if (2 * L < D) {
            double q = 2 * L / D;
            r /= 1 + q * q;
        } else if (L < D) {
            double q = (D / 2) / (D - L);
            r /= 1 + q * q;
        } else {
            r = 0;
        }
    }
    if (base.expE != 0)
        r += base.expE * std::pow(2.0, L * base.expF);
    // NaN fails the comparison and ends as 0 as well.
    return r > 0 ? r : 0;
}

int64_t SGAMEDB::expneeded(int16_t level, int16_t last, int16_t reference) const
{
    if (last < level || base.expscale <= 0)
        return -1;
    // Level 0 is where the curve starts: both ratios are the same and nothing is needed.
    if (level == 0)
        return 0;
    // A curve of 0 at the reference level cannot be scaled to it: no amount reaches the level.
    const double f = expcurve(reference);
    if (!(f > 0))
        return -1;
    double e = level == reference ? 1.0 : expcurve(level) / f;
    double g = reference == 0 ? 1.0 : expcurve(0) / f;
    double x = std::ceil((std::pow(e, base.expP) - std::pow(g, base.expP)) * (double)base.expscale);
    if (!std::isfinite(x) || x >= 1e16 || x <= -1e16)
        return -1;
    return (int64_t)x;
}

double SGAMEDB::rollhits(double rate, int8_t tries, int16_t *hits, uint16_t *flags) const
{
    const double minimum = base.minhitrate / 3600.0;
    double sum = 0;
    int hit = 0;
    for (int i = 0; i < tries; ++i) {
        if (randomround(std::max(rate, minimum)) != 0)
            ++hit;
    }
    sum = hit;
    if (base.hitscaling != 0 && rate < minimum && minimum > 0)
        sum *= rate / minimum;
    if (hit > 0) {
        if (sum > 9999)
            sum = 9999;
        else if (sum < 1) {
            if (flags)
                *flags |= 0x200;
        } else
            sum = randomround(sum);
    }
    if (hits) {
        double c = std::ceil(sum);
        *hits = (int16_t)(hit > 0 ? std::max(c, 1.0) : c);
    }
    // No tries: no hits per try (instead of a division by zero).
    return tries > 0 ? sum / tries : 0.0;
}

double SPENRATE::curve(double x) const
{
    // Only the game's own infinity is a sure success; an IEEE infinity (the ratio against 0)
    // goes through the mode's curve, which ends at 1 for the rising modes and at Q for the flat one.
    if (x == 100000000.0)
        return 1;
    if (x == 0)
        return 0;
    if (scale != 1)
        x *= scale;
    const double P = p, Q = q;
    double r;
    switch (mode) {
    case 0: r = 1 - (1 - Q) * std::pow(1 / x, P); break;
    case 1: r = 1 / (1 + (1 / Q - 1) * std::pow(1 / x, P)); break;
    case 2:
        if (x < 1)
            r = Q * std::pow(x, P);
        else if (x == 1)
            r = Q;
        else
            r = 1 - (1 - Q) * std::pow(1 / x, P);
        break;
    case 3: {
        const double t = 1 - Q;
        const double c = std::pow(1.5 * t, 1 / P);
        r = x < c ? std::pow(x, 2 * P) / (6.75 * t * t) : 1 - t * std::pow(1 / x, P);
        break;
    }
    case 4: {
        const double t = 1 - Q;
        const double k = 1 / (P - 1);
        r = x < t / (1 - k) ? k * std::pow((1 - k - t / x) / (P * k) + 1, P) : 1 - t / x;
        break;
    }
    case 5: r = x < 1 ? 0 : x == 1 ? Q : 1; break;
    default: r = Q; break;
    }
    // A curve without a real value (0/0 and the like) counts as no chance.
    if (!(r > 0))
        return 0;
    return r < 1 ? r : 1;
}
