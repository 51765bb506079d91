#pragma once
// Game numbers: doubles standing for point values, stats, amounts and multipliers. Exactly
// +-100,000,000 are the two infinities; every finite result stays within 99,999,999 and a lower
// bound that each call names (-99,999,999 for signed quantities, 0 for magnitudes). A NaN or an
// IEEE infinity coming in is taken as 0 or as the game's infinity, so no operation here ever
// hands one on.
#include <cstdint>

struct SRATEOPTS;
class SDMGLABELS;
class SFORMATION;

constexpr double GAMEINF = 100000000.0;
constexpr double GAMEMAX = 99999999.0;
constexpr double GAMELOW = -99999999.0;

// NaN becomes 0, an IEEE infinity the game's infinity of its sign; anything else stays.
double gamenumber(double x);

double satadd(double a, double b, double lower);
double satmul(double a, double b, double lower);
double satdiv(double a, double b, double lower);
// Between 0 and min(limit, 99,999,999); only the infinite cases reach a limit of 100,000,000.
double satpow(double a, double b, double limit);
double sataddto(double *p, double b, double lower);
double satmulto(double *p, double b, double lower);
double satdivto(double *p, double b, double lower);
// As satmulto, but a zero factor on either side stores max(0, lower).
double satmulzeroto(double *p, double b, double lower);

// a x (r / 3600); 0 when a or r is 0.
double rate3600(double a, double r);
// (0, 1] gives 1, [-1, 0) gives -1, beyond them toward zero; 0 stays 0.
double roundnonzero(double x);

// Levels gained by a success roll at chance x: at most maxlevels, of which at most maxchance
// are gained by chance; a chance above factor is multiplied by it after each level.
int32_t successlevels(int8_t maxlevels, int8_t maxchance, double factor, double x);
// The same with the success-level setting of a critical or block table.
int32_t successlevels(const SDMGLABELS &setting, double x);

// v x x1^(a/8) x x2^(b/8) x max(1 + x3 x c / 3600, 0), every step saturating.
double powcombine(const SRATEOPTS &setting, double v, double x1, double x2, double x3);

// The share of an amount for each member of a party of the given formation. mode is the
// signed share-mode byte: '<' divides rounding away from zero, another positive m scales by
// n^(-m/60), 0 or a negative mode leaves the amount.
int64_t shareexp(const SFORMATION &formation, int8_t mode, int64_t amount);
