#pragma once
// Effects used outside the battle's per-target path: the cost of an effect and its payment, and
// one application that is first tested and then, when asked, done for real.
#include <cstdint>
#include <vector>

class CBCHARA;
class SITEMBAG;
class SSTR;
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
// One refusal of the action test: the system text that says it and the point value that text
// names (-1 none).
struct SREFUSAL {
    int16_t text = -1;
    int16_t cdp = -1;
};
// Whether the battler may carry out the effect now: present, not knocked out, not skipping its
// turn unless the effect allows it, every point-value cost covered above the value's lower bound,
// no condition limiting the cost and none sealing the effect's elements. Refusals are appended to
// the list; without one the test stops at the first refusal.
bool actionrefusals(const CBCHARA &battler, const SKOUKA2 &effect, std::vector<SREFUSAL> *refusals);
// The same with each refusal's system text as a line of the text, unfilled.
bool checkaction(const CBCHARA &battler, const SKOUKA2 &effect, SSTR *text);
