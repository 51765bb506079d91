/*
 * Does arithmetic on doubles in which 100,000,000 stands for infinity. The basic operations first
 * clean their inputs with gamenumber, then settle the infinite cases, and clamp only finite
 * results. The rates, success rolls and shares further down build on them.
 */
#include "runtime/rules/gamenumber.h"

#include <cmath>

#include "core/base/numeric.h"
#include "core/data/basesettings.h"
#include "core/data/battletables.h"
#include "core/data/partyrecords.h"

double gamenumber(double x)
{
    if (std::isnan(x))
        return 0;
    if (std::isinf(x))
        return x > 0 ? GAMEINF : -GAMEINF;
    return x;
}

double satadd(double a, double b, double lower)
{
    a = gamenumber(a);
    b = gamenumber(b);
    // An infinity absorbs any finite number, whatever lower is. Opposite infinities pass both
    // tests and add up to 0. A finite sum stops one short of infinity: 60,000,000 + 60,000,000
    // gives 99,999,999.
    if ((a == GAMEINF && b != -GAMEINF) || (b == GAMEINF && a != -GAMEINF))
        return GAMEINF;
    if ((a == -GAMEINF && b != GAMEINF) || (b == -GAMEINF && a != GAMEINF))
        return -GAMEINF;
    return clampreal(a + b, GAMEMAX, lower);
}

double satmul(double a, double b, double lower)
{
    a = gamenumber(a);
    b = gamenumber(b);
    double s = (a >= 0 ? 1.0 : -1.0) * (b >= 0 ? 1.0 : -1.0);
    bool ainf = std::fabs(a) == GAMEINF, binf = std::fabs(b) == GAMEINF;
    if (!ainf && !binf)
        return clampreal(a * b, GAMEMAX, lower);
    double other = ainf ? b : a;
    // Zero times an infinity gives 1 or -1 by sign, not 0.
    return other == 0 ? s : s * GAMEINF;
}

double satdiv(double a, double b, double lower)
{
    b = gamenumber(b);
    // Division is multiplication by the reciprocal, so 5 / 0 is infinite and 0 / 0 is 1.
    double reciprocal = b == 0 ? GAMEINF : std::fabs(b) == GAMEINF ? 0 : 1 / b;
    return satmul(a, reciprocal, lower);
}

double satpow(double a, double b, double limit)
{
    a = gamenumber(a);
    b = gamenumber(b);
    if (b == 0)
        return 1;
    if (a == GAMEINF)
        return limit;
    if (b == GAMEINF)
        return a == 1 ? 1 : a > 1 ? limit : 0;
    if (b == -GAMEINF)
        return a == 1 ? 1 : a < 1 ? limit : 0;
    double r = std::pow(a, b);
    // A negative base with a fractional exponent has no real power and gives 0. Other negative
    // powers are clamped to 0 as well: (-2)^3 gives 0, not -8.
    if (std::isnan(r))
        return 0;
    return clampreal(r, limit < GAMEMAX ? limit : GAMEMAX, 0);
}

double sataddto(double *p, double b, double lower)
{
    return *p = satadd(*p, b, lower);
}

double satmulto(double *p, double b, double lower)
{
    return *p = satmul(*p, b, lower);
}

double satdivto(double *p, double b, double lower)
{
    return *p = satdiv(*p, b, lower);
}

double satmulzeroto(double *p, double b, double lower)
{
    // Tested first because satmul would turn zero times an infinity into 1 or -1.
    if (gamenumber(*p) == 0 || gamenumber(b) == 0)
        return *p = lower > 0 ? lower : 0;
    return *p = satmul(*p, b, lower);
}

double rate3600(double a, double r)
{
    a = gamenumber(a);
    r = gamenumber(r);
    if (a == 0 || r == 0)
        return 0;
    return satmul(a, satmul(r, 1.0 / 3600, GAMELOW), GAMELOW);
}

double roundnonzero(double x)
{
    x = gamenumber(x);
    if (x > 0)
        return x <= 1 ? 1 : std::floor(x);
    if (x < 0)
        return x >= -1 ? -1 : std::ceil(x);
    return 0;
}

// Levels gained while x is at least 1 do not count against maxchance, though a maxchance of 0
// still allows none. With factor 0.5, a chance of 3 goes to 1.5, 0.75 and then 0.5, where it
// stays.
int32_t successlevels(int8_t maxlevels, int8_t maxchance, double factor, double x)
{
    int32_t level = 0, chancelevels = 0;
    if (maxlevels < 1)
        return 0;
    x = gamenumber(x);
    while (chancelevels < maxchance) {
        if (randomround(x) == 0)
            break;
        ++level;
        if (x < 1)
            ++chancelevels;
        if (x > factor)
            x = satmul(x > 1 ? x : 1, factor, 0);
        if (level >= maxlevels)
            break;
    }
    return level;
}

int32_t successlevels(const SDMGLABELS &setting, double x)
{
    return successlevels((int8_t)(uint8_t)setting.rowcount(), (int8_t)setting.levelbyte, setting.values[0], x);
}

double powcombine(const SRATEOPTS &setting, double v, double x1, double x2, double x3)
{
    // The exponents are in eighths: 4 takes the square root.
    satmulto(&v, satpow(x1, setting.first * 0.125, setting.limit), 0);
    satmulto(&v, satpow(x2, setting.second * 0.125, GAMEMAX), 0);
    double f = gamenumber(x3) * setting.rate / 3600 + 1;
    satmulto(&v, f > 0 ? f : 0, 0);
    return v;
}

int64_t shareexp(const SFORMATION &formation, int8_t mode, int64_t amount)
{
    int64_t n = 0;
    if (mode != 0) {
        for (const SFORMSLOT &slot : formation.items)
            if (slot.member >= 0)
                ++n;
    }
    if (n < 2)
        return amount;
    if (mode == '<') {
        // 100 among 3 members is 33 with a remainder, so each gets 34; -100 gives -34.
        int64_t q = amount / n;
        if (amount % n != 0)
            q += amount > 0 ? 1 : -1;
        return q;
    }
    // With 4 members and mode 30 the factor is 4^-0.5 = 0.5.
    if (mode > 0)
        return scale64(amount, std::pow((double)n, -mode / 60.0), true);
    return amount;
}
