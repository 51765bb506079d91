/*
 * Works out the limits of a battler's point values and applies costs and results to them. Changes
 * to points pass through pointaddlimited, which can also just report whether a change would
 * happen, so a trial and the real thing follow the same limits. applyfieldresult wraps applyresult
 * with the announcement, sound and damage display. The rest combines battler tables and experience
 * with the effective conditions.
 */
#include "runtime/rules/pointvalues.h"

#include <cmath>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/statgrant.h"

namespace {

// The integer forms of GAMEMAX and GAMEINF.
constexpr int32_t POINTMAX = 99999999;
constexpr int32_t POINTINF = 100000000;

int32_t toint32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

// Works on a copy, so the battler's own table keeps its unmodified values.
SSRCSHORTARRAY withmods(const SSRCSHORTARRAY &base, const SSRCSHORTARRAY &mods)
{
    SSRCSHORTARRAY out = base;
    int16_t limit = gamedb.base.resistlimit;
    out.addtable(mods, limit, (int16_t)-limit, true);
    return out;
}

} // namespace

// A value without a maximum stat is limited only by 99,999,999. Otherwise the stat is rounded up,
// so 0.2 gives 1, and an infinite stat gives an infinite maximum.
int32_t cdpmaxwith(const CBCHARA &battler, int16_t cdp, const SCOND &conds)
{
    const SCDPINFO *info = gamedb.cdps.at(cdp);
    int16_t stat = info ? info->cdpc.get16(SCDPINFO::MAXSTAT) : -1;
    if (stat < 0)
        return POINTMAX;
    double v = std::ceil(statvaluewith(battler, stat, conds));
    return (int32_t)clampreal(v, POINTINF, -POINTINF);
}

int32_t cdpmax(const CBCHARA &battler, int16_t cdp)
{
    const SCDPINFO *info = gamedb.cdps.at(cdp);
    if (!info || info->cdpc.get16(SCDPINFO::MAXSTAT) < 0)
        return POINTMAX;
    return cdpmaxwith(battler, cdp, effectiveconds(battler));
}

// Returns whether the value changes, or would change when apply is false. An infinite value stays
// as it is. A value already past a limit is not pulled back: with upper 100, 95 + 10 gives 100,
// but 120 + 10 stays 120 and returns false. Sums are made in 64 bits so they cannot overflow.
bool pointaddlimited(int32_t *value, int32_t upper, int32_t lower, int32_t delta, bool apply)
{
    int64_t v = *value, d = delta;
    if (v > POINTMAX || v < -POINTMAX || d == 0)
        return false;
    int64_t sum = v + d, result;
    if (d > 0) {
        if (v >= upper)
            return false;
        if (upper < POINTMAX && sum > upper)
            result = upper;
        else if (v < POINTMAX && sum > POINTMAX)
            result = POINTMAX;
        else
            result = sum;
    } else {
        if (v <= lower)
            return false;
        if (lower > -POINTMAX && sum < lower)
            result = lower;
        else if (v > -POINTMAX && sum < -POINTMAX)
            result = -POINTMAX;
        else
            result = sum;
    }
    if (apply)
        *value = toint32(result);
    return true;
}

bool addclamped(SCDPOINT &points, int16_t cdp, int32_t upper, int32_t lower, int32_t delta, bool apply)
{
    if (cdp < 0)
        return false;
    if (!apply) {
        int32_t v = points.get(cdp);
        return pointaddlimited(&v, upper, lower, delta, false);
    }
    return pointaddlimited(&points.at(cdp), upper, lower, delta, true);
}

// True means that the value moved, not that the cost was covered: with 5 points, a cost of 8 and a
// lower bound of 0, the value drops to 0 and the result is true. Check beforehand whether the cost
// can be paid.
bool paycost(SCDPOINT &points, int16_t cdp, int32_t upper, int32_t cost)
{
    const SCDPINFO *info = gamedb.cdps.at(cdp);
    int32_t lower = info ? info->cdpc.get32(SCDPINFO::LOWER) : 0;
    return addclamped(points, cdp, upper, lower, toint32(-(int64_t)cost), true);
}

bool applyresult(CBCHARA &battler, const SDMG &result, int mode)
{
    bool apply = mode == 1;
    // Read before the result's conditions are added, so a condition that this result brings does
    // not protect against its own loss.
    bool lock = hascondflag(effectiveconds(battler), CONDLOWERBOUND);
    bool changed = addconds(battler.conds, result.conds, apply ? 1 : 0);
    const int16_t cdpcount = gamedb.cdps.count();
    const uint16_t flags2 = result.dmgc.getu16(SDMG::FLAGS2);
    for (int16_t i = 0; i < cdpcount; ++i) {
        const SCDPINFO *info = gamedb.cdps.at(i);
        int16_t zero = info->cdpc.get16(SCDPINFO::ZEROCOND);
        int32_t zc = zero < 0 ? -1 : battler.conds.get(zero);
        int32_t v = battler.points.get(i);
        // Brings the value in line with the condition tied to zero, before the change is added. If
        // the result lifts that condition and gives 30 points, the value goes from 0 to 1 and then
        // to 31. While the condition holds, the value is 0 and the change is skipped.
        if (apply && zc >= 0) {
            if (v == 0 && zc == 0)
                battler.points.at(i) = v = 1;
            else if (v != 0 && zc >= 1)
                battler.points.at(i) = v = 0;
        }
        if (zc >= 1)
            continue;
        int32_t d = result.points.get(i);
        if (d == 0)
            continue;
        // The share of the maximum, in 1/3600, up to which a gain may go; 0 stands for the whole.
        // A rate of 1800 with a maximum of 101 gives 51.
        int32_t rate = result.points2.get(i);
        if (rate == 0)
            rate = 3600;
        int32_t maximum = cdpmax(battler, i);
        int32_t upper = maximum == 0 ? 0 : (int32_t)clampreal(std::ceil((double)maximum * rate / 3600), POINTINF, -POINTINF);
        int32_t bound = info->cdpc.get32(SCDPINFO::LOWER);
        // The lock works only from above the bound. With a bound of 1, a loss of 10 takes 5 to 1,
        // but the next loss takes 1 to 0. Flag 0x100 uses the bound in either case.
        int32_t lower = ((flags2 & 0x100) || (lock && v > bound)) ? bound : 0;
        if (i == gamedb.base.gaugecdp)
            lower = -POINTMAX;
        if (apply)
            changed |= pointaddlimited(&battler.points.at(i), upper, lower, d, true);
        else
            changed |= pointaddlimited(&v, upper, lower, d, false);
    }
    if (apply) {
        // A separate loop, because a condition added during the first one could block a later
        // value tied to the same condition.
        for (int16_t i = 0; i < cdpcount; ++i) {
            int16_t zero = gamedb.cdps.at(i)->cdpc.get16(SCDPINFO::ZEROCOND);
            if (zero >= 0 && battler.points.get(i) == 0)
                addcond(battler.conds, zero, 1, 2);
        }
        battler.conds.sort(0);
        logknownids(10, battler.conds);
    }
    if (battler.owner && grantmember(battler, result.stats, apply ? 1 : 0))
        return true;
    return changed;
}

bool anyloss(const SDMG &result)
{
    for (int32_t d : result.points.values())
        if (d < 0)
            return true;
    return false;
}

bool anygain(const SDMG &result)
{
    for (int32_t d : result.points.values())
        if (d > 0)
            return true;
    return false;
}

bool applyfieldresult(CBCHARA &battler, SDMG &result, SFIELDRESULTVIEW &field)
{
    announceresult(battler, result);
    // Taken before the result is applied, so a battler knocked out by this result still gets its
    // display, while one already out does not.
    bool out = hascondflag(battler.conds, CONDKNOCKOUT);
    bool changed = applyresult(battler, result, 1);
    uint16_t flags = result.dmgc.getu16(SDMG::FLAGS);
    if ((!changed && !(flags & 0x0001)) || out)
        return changed;
    if (!(result.dmgc.getu16(SDMG::FLAGS2) & 0x400) && (anyloss(result) || (flags & 0x0020)))
        field.damagesound();
    field.showmemberdamage(battler, result);
    return changed;
}

double battlerspeed(const CBCHARA &battler)
{
    return evalequation(gamedb.gaugeequation, &battler);
}

SSRCSHORTARRAY attackelems(const CBCHARA &battler)
{
    return withmods(battler.current.elemtable2, attackelemmods(effectiveconds(battler)));
}

SSRCSHORTARRAY condresists(const CBCHARA &battler)
{
    return withmods(battler.current.condtable, condresistmods(effectiveconds(battler)));
}

SSRCSHORTARRAY elemresists(const CBCHARA &battler)
{
    return withmods(battler.current.elemtable, elemresistmods(effectiveconds(battler)));
}

int32_t countequipped(const CMEMBER &member, int16_t item)
{
    // Emptied slots hold -1, so a negative item would count them.
    if (item < 0)
        return 0;
    int32_t n = 0;
    for (const SSRCIND &slot : member.equipment.items)
        if (slot.key >= 0 && slot.value == item)
            ++n;
    return n;
}

int64_t scaleexp(const CMEMBER &member, int64_t amount, int8_t rate)
{
    const int64_t LIMIT = 9999999999999999LL;
    int64_t e = amount;
    // The rate is an exponent in sixtieths: a factor of 4 with rate 30 becomes 2. A factor of 0
    // skips the power, since a negative rate would make it infinite.
    if (rate != 0) {
        double f = expfactor(effectiveconds(member));
        if (f != 0)
            f = std::pow(f, rate / 60.0);
        f = clampreal(f, 100, 0);
        e = scale64(e, f, true);
    }
    // Applies at rate 0 too, where the amount is otherwise unchanged.
    return e > LIMIT ? LIMIT : e < -LIMIT ? -LIMIT : e;
}
