#pragma once
// Effects used outside the battle's per-target path: the cost of an effect and its payment, and
// one application that is first tested and then, when asked, done for real.
#include <cstdint>

class CBCHARA;
class SITEMBAG;
class SKOUKA2;
struct SCOST;

// The cost of one point value for the battler: the first cost equation of that point value,
// evaluated for the battler and truncated; 0 when the cost names none.
int32_t cdpcost(const SCOST &cost, const CBCHARA &battler, int16_t cdp);
// Pays the cost: every point value's cost taken from the battler (down to the point value's lower
// bound, within the battler's maximum) when there is one, the items removed from the bag when
// there is one.
void paycost(const SCOST &cost, CBCHARA *battler, SITEMBAG *bag);
// The effect applied to the battler as an estimate and tested against the battler (whether it
// would change it); with a mode other than 0 it is then applied for real and the result taken
// by the battler. Returns the test's answer.
bool applyone(const SKOUKA2 &effect, CBCHARA &battler, int mode);
