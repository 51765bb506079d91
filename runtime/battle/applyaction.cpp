/*
 * Carries one hit of an action through: battleseams.apply() works the effect into the target's
 * pending result, then the caster's pending result takes its gains, losses and drains, and
 * counters are queued. showresult() reads a pending result and either hands it to the presentation
 * or clears its flags.
 */
#include "runtime/battle/applyaction.h"

#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "runtime/battle/battle.h"
#include "runtime/battle/battleseams.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/pointvalues.h"

namespace {

constexpr int32_t POINTLIMIT = 99999999;

void adddelta(SDMG &result, int16_t cdp, double amount)
{
    addclamped(result.points, cdp, POINTLIMIT, -POINTLIMIT, roundaway(amount), true);
}

// Whether the result changes the condition held at zero of the point value.
bool zerocondchanged(const SDMG &result, int16_t cdp)
{
    const SCDPINFO *info = gamedb.cdps.at(cdp);
    if (!info)
        return false;
    int16_t cond = info->cdpc.get16(SCDPINFO::ZEROCOND);
    return cond >= 0 && result.conds.get(cond) != 0;
}

} // namespace

void applyaction(CBATTLE &battle, CBCHARA &B, SBTLKOUKA &A)
{
    (void)battle;
    // The result may already hold earlier hits, so its points are copied before apply() and
    // compared afterwards: -10 before and -40 after give 30 taken by this hit.
    SCDPOINT before = B.result.points;
    battleseams.apply(A, B, B.result, 0);
    int n = gamedb.cdps.count();
    SCDPOINT removed;
    for (int i = 0; i < n; ++i) {
        // Positive: what this hit took away.
        int32_t v = before.get(i);
        addclamped(removed, int16_t(i), POINTLIMIT, -POINTLIMIT, v, true);
        addclamped(removed, int16_t(i), POINTLIMIT, -POINTLIMIT, -B.result.points.get(i), true);
    }
    // Without a caster, as in a reflected action, there is nobody to gain, drain or be countered.
    // The knockout test reads the conditions the target holds, not those pending in its result.
    CBCHARA *U = A.caster;
    if ((A.effectflags() & EFFECTNOCOUNTER) || !U || hascondflag(B.conds, CONDKNOCKOUT))
        return;
    for (int i = 0; i < n; ++i) {
        const SCDPINFO *info = gamedb.cdps.at(i);
        if (!info)
            continue;
        int16_t gain = info->cdpc.get16(SCDPINFO::STAT2);
        int16_t loss = info->cdpc.get16(SCDPINFO::STAT3);
        if (gain >= 0)
            adddelta(U->result, int16_t(i), statvalue(*U, gain));
        if (loss >= 0)
            adddelta(U->result, int16_t(i), -statvalue(B, loss));
    }
    SSRCSHORTARRAY elems = A.elements;
    uint8_t marks = queuecounters(effectiveconds(B), B, *U, elems, 0) |
                    queuecounters(effectiveconds(*U), B, *U, elems, 1);
    // Combined with the old marks, so those of earlier hits stay.
    B.result.dmgc.set8(SDMG::COUNTERMARKS, B.result.dmgc.getu8(SDMG::COUNTERMARKS) | marks);

    SFLATARRAY<SRECOIL> drains;
    for (const SVALPAIR &p : A.pairs.items)
        drains.add(SRECOIL::frompair(p));
    addtargetdrains(effectiveconds(B), elems, drains);
    for (const SRECOIL &d : drains.items) {
        if (d.cdp2 < 0)
            continue;
        double m;
        if (d.cdp1 < 0)
            m = d.value;
        else {
            double current = B.points.get(d.cdp1);
            // A drain counts at most what the target still has: with 30 points left and 50
            // removed, v is 30. If the hit changes the zero condition, the full current points
            // count. A value of -1800 then makes m -15, and the caster gains 15.
            double v = zerocondchanged(B.result, d.cdp1) ? current : std::min<double>(current, removed.get(d.cdp1));
            m = (v == 0 || d.value == 0) ? 0 : randomround(v * d.value / 3600.0);
        }
        addclamped(U->result.points, d.cdp2, POINTLIMIT, -POINTLIMIT, -int32_t(m), true);
    }
}

void showresult(CBATTLE &battle, CBCHARA &battler)
{
    SDMG &R = battler.result;
    bool change = false;
    for (int i = 0; i < gamedb.cdps.count(); ++i)
        if (R.points.get(i) != 0)
            change = true;
    uint16_t flags = R.dmgc.getu16(SDMG::FLAGS);
    if (!battler.present || (!change && !(flags & (0x0001 | 0x0010 | 0x0020 | 0x0040 | 0x0080 | 0x0100)))) {
        R.dmgc.set16(SDMG::FLAGS, 0);
        return;
    }
    // Tried on a copy, so the battler's own conditions stay as they are. A battler knocked out
    // both before and after shows nothing.
    SCOND after = battler.conds;
    addconds(after, R.conds, 1);
    if (hascondflag(battler.conds, CONDKNOCKOUT) && hascondflag(after, CONDKNOCKOUT)) {
        R.dmgc.set16(SDMG::FLAGS, 0);
        return;
    }
    if (battleseams.showresult)
        battleseams.showresult(battle, battler, R);
}
