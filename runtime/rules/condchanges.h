#pragma once
// The condition part of an effect on its target: each change is converted by the target's
// conditions, weighed against its resistance, rolled up to a number of tries against its
// defence, and stored in the target's result when it would raise (or lower) what counts.
#include <cstdint>

class CBCHARA;
class SDMG;
class SSRCSHORTARRAY;

// The resistance factor of a condition-resistance value k: 2^(-k x influence / 8); -1 for a
// resistance of -10,000 or less (always succeeds), 0 for 10,000 or more (immune).
double condresistance(int32_t k, int32_t influence);

// The successes of up to `tries` tries of a power against a defence with resistance factor r;
// the first failure ends them. Sure (no draw) for an infinite power, r < 0, a defence of 0 or
// less, or mode 2.
int32_t condsuccesses(double power, double r, double defence, int32_t tries, int mode);

// Stores the changes of an effect with the given condition power in the target's result.
void addcondchanges(SDMG &result, const CBCHARA &target, const SSRCSHORTARRAY &changes, double power,
                    double defence, int32_t tries, int mode);
