/*
 * Checks the random generator and the arithmetic helpers against fixed values and ranges. The
 * random functions share one seed and one draw counter, so tests set the seed first wherever exact
 * results matter and measure the counter as a difference. Both the values and the number of draws
 * are pinned, because one draw more or less would shift every later value from the same seed. The
 * arithmetic tests are mostly tables that concentrate on signs, zero divisors, NaN and results
 * beyond the integer range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/numeric.h"

namespace {

// Counts how many values a call draws from the generator, by replaying the seed.
template <typename F>
int drawsof(F call)
{
    setrandseed(12345);
    call();
    uint32_t after = getrandseed();
    setrandseed(12345);
    // The seed is compared before each draw, so a call that draws nothing gives 0. A seed state
    // does not recur within so few steps, which makes the first match the true count. More than 32
    // draws give -1.
    for (int n = 0; n <= 32; ++n) {
        if (getrandseed() == after)
            return n;
        randvalue();
    }
    return -1;
}

} // namespace

TEST(Random, GeneratorSequence)
{
    setrandseed(1);
    EXPECT_EQ(randvalue(), 41);
    EXPECT_EQ(randvalue(), 18467);
    EXPECT_EQ(randvalue(), 6334);
    setrandseed(1);
    EXPECT_EQ(randvalue(), 41);
    // One step multiplies the seed and adds a constant. From seed 1 this gives 2745024, whose bits
    // above the lowest 16 are 41, the first value drawn.
    EXPECT_EQ(getrandseed(), 1u * 214013u + 2531011u);
    for (int i = 0; i < 1000; ++i) {
        int v = randvalue();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, RANDVALUEMAX);
    }
}

TEST(Random, EachFunctionDrawsItsNumberOfValues)
{
    EXPECT_EQ(drawsof([] { random31(); }), 3);
    EXPECT_EQ(drawsof([] { random01(); }), 3);
    EXPECT_EQ(drawsof([] { random62(); }), 5);
    EXPECT_EQ(drawsof([] { spread(10); }), 6);
    // A width of zero still uses up its draws, so the sequence does not depend on the width. A
    // zero divisor in spreadratio is different and draws nothing.
    EXPECT_EQ(drawsof([] { spread(0); }), 6);
    EXPECT_EQ(drawsof([] { spread64(10); }), 10);
    EXPECT_EQ(drawsof([] { randomround(2.5); }), 1);
    EXPECT_EQ(drawsof([] { randomround(3.0); }), 1);
    EXPECT_EQ(drawsof([] { spreadratio(100, 1, 10); }), 6);
    EXPECT_EQ(drawsof([] { spreadratio(100, 1, 0); }), 0);
}

TEST(Random, BitsComeFromTheDrawsInOrder)
{
    setrandseed(1); // draws 41, 18467, 6334, 26500, 19169
    // Each draw supplies 15 bits, so 31 bits need two full draws and one bit of the first: 1 + 15
    // + 15. Here 41 & 1 is 1, and the result is 1678874814.
    EXPECT_EQ(random31(), (int32_t)(((41 & 1) << 30) | (18467 << 15) | 6334));
    setrandseed(1);
    // Two bits of the first draw and four full draws make 62 bits.
    EXPECT_EQ(random62(), (int64_t)(((uint64_t)(41 & 3) << 60) | ((uint64_t)18467 << 45) |
                                    ((uint64_t)6334 << 30) | ((uint64_t)26500 << 15) | 19169));
    setrandseed(1);
    double r = random01();
    setrandseed(1);
    // The divisor is 2^31, one more than the largest random31 result, which keeps the quotient
    // below 1.
    EXPECT_EQ(r, random31() / 2147483648.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}

TEST(Random, SpreadStaysInItsRange)
{
    setrandseed(7);
    EXPECT_EQ(spread(0), 0);
    int seenlow = 0, seenhigh = 0;
    for (int i = 0; i < 2000; ++i) {
        int v = spread(3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        // Collects over all rounds whether each end was hit, since a range check alone would pass
        // if the ends were never reached.
        seenlow |= v == -3;
        seenhigh |= v == 3;
        // A negative width spreads over its magnitude instead of dividing by zero.
        int w = spread(-1);
        ASSERT_GE(w, -1);
        ASSERT_LE(w, 1);
        int64_t big = spread64(-5000000000LL);
        ASSERT_GE(big, -5000000000LL);
        ASSERT_LE(big, 5000000000LL);
        // A tenth of the magnitude is 10, so the result lies around -100 by at most that much.
        int r = spreadratio(-100, 1, 10);
        ASSERT_GE(r, -110);
        ASSERT_LE(r, -90);
    }
    EXPECT_TRUE(seenlow && seenhigh);
    EXPECT_EQ(spreadratio(100, 5, 0), 100);
    // The magnitude of INT32_MIN does not fit in 32 bits, so the width has to stop at INT32_MAX.
    EXPECT_EQ(spread(INT32_MIN) >= -INT32_MAX, true);
    EXPECT_LE(spread64(INT64_MIN), INT64_MAX);
}

TEST(Random, RandomroundKeepsTheSign)
{
    setrandseed(3);
    for (int i = 0; i < 200; ++i) {
        // The fraction is the chance of going one step away from zero, so 1.25 gives mostly 1 and
        // sometimes 2, and whole numbers never change.
        int up = randomround(1.25);
        ASSERT_TRUE(up == 1 || up == 2);
        int down = randomround(-1.25);
        ASSERT_TRUE(down == -1 || down == -2);
        ASSERT_EQ(randomround(4.0), 4);
        ASSERT_EQ(randomround(0.0), 0);
    }
    // A draw of 41 / 32768 is below 0.5: rounds up.
    setrandseed(1);
    EXPECT_EQ(randomround(2.5), 3);
    // The second draw, 18467 / 32768, is above 0.5: rounds down.
    EXPECT_EQ(randomround(-2.5), -2);
}

TEST(Numeric, Rounding)
{
    EXPECT_EQ(roundaway(-1.2), -2);
    EXPECT_EQ(roundaway(1.2), 2);
    EXPECT_EQ(roundaway(0.0), 0);
    // NaN becomes 0, and values too large for 32 bits stop at the limits, since converting them
    // directly is undefined in C++.
    EXPECT_EQ(roundaway(std::nan("")), 0);
    EXPECT_EQ(roundtozero(-1.8), -1);
    EXPECT_EQ(roundtozero(1.8), 1);
    // The second argument gives only the direction: 1.5 goes up to 2 toward 2.0 and down to 1
    // toward 1.0.
    EXPECT_EQ(roundtoward(1.5, 2.0), 2);
    EXPECT_EQ(roundtoward(1.5, 1.0), 1);
    EXPECT_EQ(roundtoward(-1.5, 0.0), -1);
    EXPECT_EQ(roundaway(1e12), INT32_MAX);
    EXPECT_EQ(roundaway(-1e12), INT32_MIN);
}

TEST(Numeric, DivisionAndSigns)
{
    struct Case {
        int32_t a, b, ceil, floor, mod;
    };
    // For -7 / 2 the floor is -4, so the remainder is -7 + 8 = 1 and never negative. A zero
    // divisor gives 0 in all three functions. The INT32_MAX row would overflow a 32-bit ceiling
    // computed by adding b - 1 first.
    const Case cases[] = {
        {7, 2, 4, 3, 1}, {-7, 2, -3, -4, 1}, {-8, 2, -4, -4, 0}, {6, 3, 2, 2, 0},
        {-1, 5, 0, -1, 4}, {0, 5, 0, 0, 0}, {5, 0, 0, 0, 0},
        {INT32_MAX, 2, 1073741824, 1073741823, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ceildiv(c.a, c.b), c.ceil) << c.a << "/" << c.b;
        EXPECT_EQ(floordiv(c.a, c.b), c.floor) << c.a << "/" << c.b;
        EXPECT_EQ(posmod(c.a, c.b), c.mod) << c.a << "%" << c.b;
    }
    EXPECT_EQ(sign(-5), -1);
    EXPECT_EQ(sign(0), 0);
    EXPECT_EQ(sign(9), 1);
    EXPECT_EQ(signreal(-0.5), -1);
    EXPECT_EQ(signreal(0.0), 0);
    EXPECT_EQ(maxvalue(3, 5), 5);
    EXPECT_EQ(minvalue(3, 5), 3);
    EXPECT_EQ(maxvalue64(-1, 1LL << 40), 1LL << 40);
    EXPECT_EQ(minvalue64(-1, 1LL << 40), -1);
    EXPECT_EQ(abs64(-(1LL << 40)), 1LL << 40);
    // 2^63 has no positive 64-bit form, so the result stops one short of it.
    EXPECT_EQ(abs64(INT64_MIN), INT64_MAX);
}

TEST(Numeric, SaturatingProductsAndSums)
{
    EXPECT_EQ(mulsat64(120, 33), 3960);
    EXPECT_EQ(mulsat64(-7, 6), -42);
    EXPECT_EQ(mulsat64(INT64_MAX / 2, 3), INT64_MAX);
    EXPECT_EQ(mulsat64(INT64_MAX / 2, -3), INT64_MIN);
    // The one product with -1 that overflows, by exactly one.
    EXPECT_EQ(mulsat64(INT64_MIN, -1), INT64_MAX);
    EXPECT_EQ(addsat64(INT64_MAX, 99), INT64_MAX);
    EXPECT_EQ(addsat64(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(addsat64(5, -9), -4);
}

TEST(Numeric, Clamping)
{
    // The upper limit comes before the lower one in these calls.
    EXPECT_EQ(clampreal(5, 3, 0), 3);
    EXPECT_EQ(clampreal(-1, 3, 0), 0);
    EXPECT_EQ(clampreal(2, 3, 0), 2);
    EXPECT_EQ(clamp64(1e30, 9999999999999999LL, 0), 9999999999999999LL);
    EXPECT_EQ(clamp64(-7.9, 100, -100), -7);
    // INT64_MAX turned into a double rounds up to 2^63, which cannot be converted back, so the
    // limit has to be returned as an integer.
    EXPECT_EQ(clamp64(1e300, INT64_MAX, INT64_MIN), INT64_MAX);
}

TEST(Numeric, Trigonometry)
{
    const double h = std::sqrt(0.5);
    struct Case {
        double degrees, sine, cosine;
    };
    const Case cases[] = {
        {0, 0, 1},     {30, 0.5, std::sqrt(3.0) / 2}, {45, h, h},  {90, 1, 0},
        {135, h, -h},  {180, 0, -1},                  {225, -h, -h}, {270, -1, 0},
        {315, -h, h},  {-90, -1, 0},                  {720, 0, 1},   {-45, -h, h},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(sindeg(c.degrees), c.sine, 1e-15) << c.degrees;
        EXPECT_NEAR(cosdeg(c.degrees), c.cosine, 1e-15) << c.degrees;
    }
    // The exact points are exact.
    EXPECT_EQ(sindeg(135), h);
    // Exact equality, where the loop above allows 1e-15: multiples of 45 degrees must not carry
    // the rounding error of a conversion to radians.
    EXPECT_EQ(sindeg(315), -h);
    EXPECT_EQ(cosdeg(135), -h);
    EXPECT_EQ(cosdeg(315), h);
    EXPECT_EQ(sindeg(-90), -1.0);
    EXPECT_EQ(cosdeg(720), 1.0);
    EXPECT_DOUBLE_EQ(sindeg(30), 0.5);
    EXPECT_EQ(cosscaled(0), 2000000);
    // The argument is in radians, and acos(-1) is pi. The result runs from 2000000 at angle 0 down
    // to 0 at pi.
    EXPECT_EQ(cosscaled(std::acos(-1.0)), 0);
    EXPECT_NEAR(tanrad(std::acos(-1.0) / 4), 1.0, 1e-15);
    EXPECT_NEAR(cotrad(std::acos(-1.0) / 4), 1.0, 1e-15);
    EXPECT_NEAR(cotrad(3 * std::acos(-1.0) / 4), -1.0, 1e-15);
    EXPECT_NEAR(cotrad(std::acos(-1.0) / 6), std::sqrt(3.0), 1e-15);
}

TEST(Numeric, Scale64)
{
    struct Case {
        int64_t value;
        double factor;
        bool roundup;
        int64_t expect;
    };
    // Without roundup a fraction is dropped toward zero, with it the result moves away from zero:
    // 1.5 gives 1 or 2, and -1.5 gives -1 or -2. Negative overflow stops at -INT64_MAX, not
    // INT64_MIN. The row with 9999999999999999 needs integer precision, as a double would round
    // that value to 10^16.
    const Case cases[] = {
        {10, 0.5, false, 5},
        {3, 0.5, true, 2},
        {-3, 0.5, true, -2},
        {3, 0.5, false, 1},
        {-3, 0.5, false, -1},
        {123456789, 1.0, true, 123456789},
        {123456789, -1.0, false, -123456789},
        {1LL << 62, 4.0, false, INT64_MAX},
        {-(1LL << 62), 4.0, false, -INT64_MAX},
        // Products from 2^63 up to 2^64 saturate too; 2^63 - 2 is the largest that does not.
        {1LL << 62, 3.0, false, INT64_MAX},
        {-(1LL << 62), 3.0, true, -INT64_MAX},
        {1LL << 62, 2.0, false, INT64_MAX},
        {(1LL << 62) - 1, 2.0, false, INT64_MAX - 1},
        {0, 3.5, true, 0},
        {99999999, 1.5, false, 149999998},
        {99999999, 1.5, true, 149999999},
        {1000000000000LL, 0.001, false, 1000000000},
        {9999999999999999LL, 100.0, false, 999999999999999900LL},
        {7, -2.0, false, -14},
        {-7, -2.0, false, 14},
        {5, 100000.0, false, 500000},
        {INT64_MAX, 1e6, false, INT64_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scale64(c.value, c.factor, c.roundup), c.expect)
            << c.value << " x " << c.factor << (c.roundup ? " up" : "");
}

TEST(Random, DrawCountFollowsEveryDraw)
{
    setrandseed(1);
    // The counter is not reset by seeding and carries on from earlier tests, so only differences
    // from this start mean anything.
    uint64_t before = randdrawcount();
    EXPECT_EQ(randvalue(), 41);
    EXPECT_EQ(randvalue(), 18467);
    EXPECT_EQ(randvalue(), 6334);
    EXPECT_EQ(randvalue(), 26500);
    EXPECT_EQ(randvalue(), 19169);
    EXPECT_EQ(randdrawcount() - before, 5u);
    random31();
    EXPECT_EQ(randdrawcount() - before, 8u);
    // Seeding is no draw.
    setrandseed(9);
    EXPECT_EQ(randdrawcount() - before, 8u);
}

TEST(Random, RandomroundOfInfinityAndNaN)
{
    const double inf = std::numeric_limits<double>::infinity();
    uint64_t before = randdrawcount();
    // Infinities map to a fixed limit of either sign instead of an undefined conversion.
    EXPECT_EQ(randomround(inf), 100000000);
    EXPECT_EQ(randomround(-inf), -100000000);
    EXPECT_EQ(randomround(std::nan("")), 0);
    // Each still draws once.
    EXPECT_EQ(randdrawcount() - before, 3u);
}
