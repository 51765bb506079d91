#pragma once
// Point values of battlers (hit points and the like, one per point-value kind): their upper
// limits, the limited addition that keeps them within their bounds and infinities, the
// application of an effect's result, and the battler's speed and element tables.
#include <cstdint>

#include "core/data/tables.h"

class CBCHARA;
class CMEMBER;
class SCDPOINT;
class SCOND;
class SDMG;

// The ceiling of the maximum stat's value under the battler's conditions; 99,999,999 when the
// point value has no maximum stat.
int32_t cdpmax(const CBCHARA &battler, int16_t cdp);
int32_t cdpmaxwith(const CBCHARA &battler, int16_t cdp, const SCOND &conds);

// Adds delta to *value within upper and lower; an infinite value never changes. Returns whether
// the value changes (and stores it with apply).
bool pointaddlimited(int32_t *value, int32_t upper, int32_t lower, int32_t delta, bool apply);
// The same on one entry of a point vector, which grows to hold it.
bool addclamped(SCDPOINT &points, int16_t cdp, int32_t upper, int32_t lower, int32_t delta, bool apply);
// Pays a cost down to the point value's lower bound.
bool paycost(SCDPOINT &points, int16_t cdp, int32_t upper, int32_t cost);

// Applies a result's condition and point-value changes to the battler (mode 0 only tests,
// 1 applies); returns whether anything changes.
bool applyresult(CBCHARA &battler, const SDMG &result, int mode);

// What the field does with a result applied there: the field-damage sound and the pop-up over
// the member's characters. The field task implements it.
class SFIELDRESULTVIEW {
public:
    virtual ~SFIELDRESULTVIEW() = default;
    virtual void damagesound() = 0;
    virtual void showmemberdamage(CBCHARA &battler, const SDMG &result) = 0;
};
// Whether a result lowers any point value; raises any.
bool anyloss(const SDMG &result);
bool anygain(const SDMG &result);
// Applies a result on the field: its announcements are marked first (as in battle), then a
// battler that was knocked out before, or a result that changed nothing and has nothing to show,
// shows nothing; otherwise the sound (unless the result silences it) when it lowers a point
// value or announces a bad condition, then the pop-up. Returns whether anything changed.
bool applyfieldresult(CBCHARA &battler, SDMG &result, SFIELDRESULTVIEW &field);

// The battler's gauge speed: the game database's speed equation evaluated for it.
double battlerspeed(const CBCHARA &battler);

// The element-like tables of the current stat block with the modifiers of the effective
// conditions, each value within +- the resistance limit.
SSRCSHORTARRAY attackelems(const CBCHARA &battler);
SSRCSHORTARRAY condresists(const CBCHARA &battler);
SSRCSHORTARRAY elemresists(const CBCHARA &battler);

// The number of the member's equipment slots that hold the item; 0 for a negative id.
int32_t countequipped(const CMEMBER &member, int16_t item);

// Experience scaled by the experience factor of the member's conditions raised to rate / 60.
int64_t scaleexp(const CMEMBER &member, int64_t amount, int8_t rate);
