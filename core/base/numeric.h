#pragma once
// Rounding, integer division with defined signs, clamping, trigonometry in degrees, exact scaling
// of 64-bit point values, and random numbers, all drawn from one seedable generator so that a run
// with the same seed and the same calls repeats itself on every machine.
#include <cstdint>

// The generator: seed = seed * 214013 + 2531011, value = (seed >> 16) & 0x7FFF (0 to 32767).
// The seed starts at 1, whose first values are 41, 18467, 6334.
constexpr int RANDVALUEMAX = 0x7FFF;
int randvalue();
void setrandseed(uint32_t seed);
uint32_t getrandseed();
// Values drawn since the program started; tests read it to see that a step drew nothing.
uint64_t randdrawcount();
// Keeps the generator's state and its draw count while it lives and puts both back when it
// ends: previews compute with the same rules as the real step but leave the game's course and
// the count as they found them.
class SRANDKEEP {
public:
    SRANDKEEP();
    ~SRANDKEEP();
    SRANDKEEP(const SRANDKEEP &) = delete;
    SRANDKEEP &operator=(const SRANDKEEP &) = delete;

private:
    uint32_t seed;
    uint64_t draws;
};

// Rounding to 32-bit integers; results outside the range saturate and NaN gives 0.
int32_t roundaway(double x);                  // away from zero
int32_t roundtozero(double x);                // toward zero
int32_t roundtoward(double x, double target); // ceiling below the target, floor otherwise
int32_t randomround(double x);                // |x| up with the chance of its fraction (one draw);
                                              // an IEEE infinity gives +-100,000,000, NaN 0

// Integer division and signs. A zero divisor gives 0 instead of a crash.
int32_t ceildiv(int32_t a, int32_t b);
int32_t floordiv(int32_t a, int32_t b);
int32_t posmod(int32_t a, int32_t b);
int32_t sign(int32_t a);
int32_t signreal(double x);
int32_t maxvalue(int32_t a, int32_t b);
int32_t minvalue(int32_t a, int32_t b);
int64_t maxvalue64(int64_t a, int64_t b); // b on a tie
int64_t minvalue64(int64_t a, int64_t b); // b on a tie
int64_t abs64(int64_t a);                 // the most negative value saturates
// Products and sums that saturate at the 64-bit limits instead of wrapping.
int64_t mulsat64(int64_t a, int64_t b);
int64_t addsat64(int64_t a, int64_t b);

// Clamping; the upper bound comes first.
double clampreal(double x, double upper, double lower);
int64_t clamp64(double x, int64_t upper, int64_t lower);

// Trigonometry: angles in degrees are folded onto the first octant, with exact values at the odd
// multiples of 45.
double sindeg(double degrees);
double cosdeg(double degrees);
double tanrad(double radians);
double cotrad(double radians); // cosine over sine
int32_t cosscaled(double radians); // (cos x + 1) * 1,000,000: 0 to 2,000,000

// Random numbers, with the number of draws each makes.
int32_t random31();          // 3 draws: 31 bits
double random01();           // 3 draws: [0, 1)
int64_t random62();          // 5 draws: 62 bits
int32_t spread(int32_t a);   // 6 draws: -|a| to |a|, triangular
int64_t spread64(int64_t v); // 10 draws: the same over 64 bits
// a + spread(|a| * num / den); a zero denominator means no spread (and no draws).
int32_t spreadratio(int32_t a, int32_t num, int32_t den);

// value * factor, exact for the integer part; rounds away from zero when roundup is set and a
// fraction is left; saturates at 2^63 - 1 (with the sign).
int64_t scale64(int64_t value, double factor, bool roundup);
