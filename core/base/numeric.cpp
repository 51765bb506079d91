/*
 * Does the rounding, integer division, clamping, degree trigonometry and random draws in which
 * overflow, NaN and a zero divisor have set results. Every random function draws through
 * randvalue, which advances one shared seed and a draw counter; the order and number of draws are
 * therefore part of each function's behaviour, and an added or dropped draw shifts all later
 * values. Real results become integers through the saturating conversions at the top. Wider steps
 * use 64-bit integers, overflow builtins or, in scale64, 16-bit pieces.
 */
#include "core/base/numeric.h"

#include <cmath>
#include <numbers>

namespace {

// The generator state is plain and unlocked, so draws have to stay on one thread.
uint32_t randseed = 1;
uint64_t randdraws = 0;

const double PI = std::numbers::pi;
const double HALFROOT = std::sqrt(0.5);

// Doubles to 32-bit integers without the undefined conversion of an out-of-range value.
int32_t toint32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return (int32_t)x;
}

int64_t toint64(double x)
{
    if (std::isnan(x))
        return 0;
    // As a double this literal rounds to 2^63, so >= catches the first value out of range; the
    // next double below it still fits.
    if (x >= 9223372036854775807.0)
        return INT64_MAX;
    if (x <= -9223372036854775808.0)
        return INT64_MIN;
    return (int64_t)x;
}

int32_t toint32(int64_t x) { return x > INT32_MAX ? INT32_MAX : x < INT32_MIN ? INT32_MIN : (int32_t)x; }

double radians(double degrees) { return degrees * PI / 180.0; }

// The angle in [0, 360).
double reduce(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a;
}

} // namespace

int randvalue()
{
    ++randdraws;
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. From seed 1 the new
    // seed is 2745024, and its upper half gives 41.
    randseed = randseed * 214013u + 2531011u;
    return (int)((randseed >> 16) & 0x7FFF);
}

// The draw count runs on; only the seed changes.
void setrandseed(uint32_t seed) { randseed = seed; }

uint32_t getrandseed() { return randseed; }

uint64_t randdrawcount() { return randdraws; }

SRANDKEEP::SRANDKEEP() : seed(randseed), draws(randdraws) {}

SRANDKEEP::~SRANDKEEP()
{
    // A setrandseed made during the scope is undone as well.
    randseed = seed;
    randdraws = draws;
}

int32_t roundaway(double x)
{
    // NaN fails both comparisons and falls through to 0. 2.1 gives 3 and -2.1 gives -3.
    if (x > 0)
        return toint32(std::ceil(x));
    if (x < 0)
        return toint32(std::floor(x));
    return 0;
}

int32_t roundtozero(double x)
{
    if (x > 0)
        return toint32(std::floor(x));
    if (x < 0)
        return toint32(std::ceil(x));
    return 0;
}

int32_t roundtoward(double x, double target) { return toint32(x < target ? std::ceil(x) : std::floor(x)); }

int32_t randomround(double x)
{
    double magnitude = std::fabs(x);
    // An infinity from a real division is the game's infinity; it still draws like any value.
    if (std::isinf(x)) {
        randvalue();
        return x > 0 ? 100000000 : -100000000;
    }
    double down = std::floor(magnitude);
    double r = randvalue() / 32768.0;
    // 2.3 becomes 3 when r is below 0.3, otherwise 2. A whole number has fraction 0 and never
    // moves, yet still costs its draw.
    double rounded = r < magnitude - down ? std::ceil(magnitude) : down;
    if (x < 0)
        rounded = -rounded;
    else if (!(x > 0))
        rounded = 0;
    return toint32(rounded);
}

int32_t ceildiv(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // Division truncates toward zero, which is already the ceiling for a negative a over a
    // positive b: -7 / 2 gives -3. For 7 / 2 the added b - 1 makes it 8 / 2 = 4. The 64-bit sum
    // cannot overflow.
    int64_t q = a >= 0 ? ((int64_t)a + b - 1) / b : (int64_t)a / b;
    return toint32(q);
}

int32_t floordiv(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // For -7 / 2 this is -6 / 2 - 1 = -4; for the even -8 / 2 it is -7 / 2 - 1 = -4 too.
    int64_t q = a >= 0 ? (int64_t)a / b : ((int64_t)a + 1) / b - 1;
    return toint32(q);
}

int32_t posmod(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    // The remainder takes the sign of a, so -7 by 3 leaves -1, lifted to 2. Widening also avoids
    // the overflow of INT32_MIN % -1.
    int64_t r = (int64_t)a % b;
    if (r < 0)
        r += b;
    return (int32_t)r;
}

int32_t sign(int32_t a) { return a > 0 ? 1 : a < 0 ? -1 : 0; }

int32_t signreal(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

int32_t maxvalue(int32_t a, int32_t b) { return b < a ? a : b; }

int32_t minvalue(int32_t a, int32_t b) { return a < b ? a : b; }

int64_t maxvalue64(int64_t a, int64_t b) { return a > b ? a : b; }

int64_t minvalue64(int64_t a, int64_t b) { return a < b ? a : b; }

int64_t abs64(int64_t a)
{
    if (a == INT64_MIN)
        return INT64_MAX;
    return a < 0 ? -a : a;
}

int64_t mulsat64(int64_t a, int64_t b)
{
    int64_t r;
    // A product that overflows has no zero factor, so the signs alone tell which limit was passed.
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return r;
}

int64_t addsat64(int64_t a, int64_t b)
{
    int64_t r;
    // A sum overflows only when both operands have the same sign, so the sign of a decides.
    if (__builtin_add_overflow(a, b, &r))
        return a < 0 ? INT64_MIN : INT64_MAX;
    return r;
}

double clampreal(double x, double upper, double lower)
{
    // NaN fails the comparison and becomes lower. The upper bound is applied last and wins if the
    // bounds are crossed.
    double m = x > lower ? x : lower;
    return upper < m ? upper : m;
}

int64_t clamp64(double x, int64_t upper, int64_t lower)
{
    // Bounds past 2^53 round when made doubles (9,999,999,999,999,999 becomes 10^16): the
    // integer result is held to the bounds themselves.
    int64_t result = toint64(clampreal(x, (double)upper, (double)lower));
    if (result < lower)
        result = lower;
    if (result > upper)
        result = upper;
    return result;
}

double sindeg(double degrees)
{
    // Each branch hands the library an angle within 45 degrees of zero, where it is most accurate:
    // 150 becomes -sin(-30), and 90 becomes cos(0), exactly 1.
    double a = reduce(degrees);
    if (a < 45)
        return std::sin(radians(a));
    if (a == 45)
        return HALFROOT;
    if (a < 135)
        return std::cos(radians(90 - a));
    if (a == 135)
        return HALFROOT;
    if (a < 225)
        return -std::sin(radians(a - 180));
    if (a == 225)
        return -HALFROOT;
    if (a < 315)
        return -std::cos(radians(270 - a));
    if (a == 315)
        return -HALFROOT;
    return std::sin(radians(a - 360));
}

double cosdeg(double degrees)
{
    double a = reduce(degrees);
    if (a < 45)
        return std::cos(radians(a));
    if (a == 45)
        return HALFROOT;
    if (a < 135)
        return std::sin(radians(90 - a));
    if (a == 135)
        return -HALFROOT;
    if (a < 225)
        return -std::cos(radians(a - 180));
    if (a == 225)
        return -HALFROOT;
    if (a < 315)
        return -std::sin(radians(270 - a));
    if (a == 315)
        return HALFROOT;
    return std::cos(radians(a - 360));
}

double tanrad(double x) { return std::sin(x) / std::cos(x); }
double cotrad(double x) { return std::cos(x) / std::sin(x); }

int32_t cosscaled(double x) { return toint32((std::cos(x) + 1) * 1000000); }

int32_t random31()
{
    // Separate statements fix the order of the draws; inside one expression the compiler could
    // choose it. The bits add up as 1 + 15 + 15.
    uint32_t high = (uint32_t)randvalue() & 1;
    uint32_t middle = (uint32_t)randvalue();
    uint32_t low = (uint32_t)randvalue();
    return (int32_t)((high << 30) | (middle << 15) | low);
}

double random01() { return random31() * (1.0 / 2147483648.0); }

int64_t random62()
{
    // Two bits here and four draws of 15 make 62, so the result is never negative.
    uint64_t value = (uint64_t)randvalue() & 3;
    for (int i = 0; i < 4; ++i)
        value = (value << 15) | (uint64_t)randvalue();
    return (int64_t)value;
}

int32_t spread(int32_t a)
{
    // Spread over the magnitude: a negative width would divide by zero at -1.
    int64_t width = a < 0 ? -(int64_t)a : a;
    if (width > INT32_MAX)
        width = INT32_MAX;
    // The sum of two even draws favours the middle: for a = 2 each is 0 to 2, so 0 comes up about
    // 3 times in 9 and 2 or -2 about once each. A width of 0 still uses all six draws.
    int64_t first = random31() % (width + 1);
    int64_t second = random31() % (width + 1);
    return (int32_t)(first + second - width);
}

int64_t spread64(int64_t v)
{
    int64_t width = abs64(v);
    // Unsigned, because a width of INT64_MAX plus 1 does not fit a signed 64-bit integer.
    uint64_t modulus = (uint64_t)width + 1;
    int64_t first = (int64_t)((uint64_t)random62() % modulus);
    int64_t second = (int64_t)((uint64_t)random62() % modulus);
    // Each draw is below 2^62, so the sum stays inside 64 bits.
    return first + second - width;
}

int32_t spreadratio(int32_t a, int32_t num, int32_t den)
{
    if (den == 0)
        return a;
    // With a = 200, num = 10 and den = 100 the width is 20 and the result lies between 180 and
    // 220. A negative ratio counts by its magnitude.
    int64_t product = ((a < 0 ? -(int64_t)a : (int64_t)a) * num) / den;
    int32_t width = toint32(product < 0 ? -product : product);
    return toint32((int64_t)a + spread(width));
}

int64_t scale64(int64_t value, double factor, bool roundup)
{
    if (factor == 1.0)
        return value;
    if (factor == -1.0)
        return value == INT64_MIN ? INT64_MAX : -value;
    int sgn = (value < 0 ? -1 : 1) * (factor < 0 ? -1 : 1);
    // Negating as unsigned turns INT64_MIN into 2^63, where a signed negation would overflow.
    uint64_t magnitude = value < 0 ? (uint64_t)0 - (uint64_t)value : (uint64_t)value;
    double f = std::fabs(factor);
    if (std::isnan(f) || magnitude == 0)
        return 0;
    // An infinite factor also comes this way and saturates.
    if (!(f < 65536.0)) {
        // Limb products would pass 2^32; a wide product still gives the right magnitude.
        long double product = (long double)magnitude * (long double)f;
        if (product >= 9223372036854775807.0L)
            return sgn * INT64_MAX;
        uint64_t whole = (uint64_t)product;
        if (roundup && product != (long double)whole && whole < (uint64_t)INT64_MAX)
            ++whole;
        return sgn * (int64_t)whole;
    }
    double p[4];
    for (int k = 0; k < 4; ++k)
        p[k] = (double)((magnitude >> (16 * k)) & 0xFFFF) * f;
    // Fractions move down first, from the top piece: 65536 * 0.5 leaves 0.5 in p[1], which becomes
    // 32768 in p[0].
    for (int k = 3; k > 0; --k)
        p[k - 1] += (p[k] - std::floor(p[k])) * 65536.0;
    // Then whole parts past 16 bits move up: 40000 * 2 puts 80000 in p[0], so 1 goes to p[1] and
    // the mask below keeps 14464.
    for (int k = 1; k < 4; ++k)
        p[k] += (double)((uint64_t)std::floor(p[k - 1]) >> 16);
    if (p[3] > 32767)
        return sgn * INT64_MAX;
    uint64_t result = 0;
    for (int k = 0; k < 4; ++k)
        result |= ((uint64_t)std::floor(p[k]) & 0xFFFF) << (16 * k);
    // The higher fractions were passed down, so p[0] alone shows whether one is left: 3 * 1.5
    // leaves 4.5 and rounds up to 5. The sign is applied afterwards, so -4.5 becomes -5.
    if (roundup && p[0] != std::floor(p[0]) && result < (uint64_t)INT64_MAX)
        ++result;
    return sgn * (int64_t)result;
}
