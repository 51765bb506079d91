/*
 * Tests whether a battler can carry out an effect, takes its cost, and applies an effect to a
 * single battler. The cost equations are evaluated through one function, so the test and the
 * payment read them alike. The test changes nothing and the payment does not repeat it, so a
 * caller has to test first. Refusals travel as text numbers and become lines only when a text is
 * wanted.
 */
#include "runtime/rules/effectuse.h"

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/skillrecords.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/pointvalues.h"

int32_t cdpcost(const SCOST &cost, const CBCHARA &battler, int16_t cdp)
{
    const SEQENTRY *entry = cost.costs.find(cdp);
    return entry ? roundtozero(evalequation(entry->equation, &battler)) : 0;
}

void paycost(const SCOST &cost, CBCHARA *battler, SITEMBAG *bag)
{
    if (battler) {
        for (int16_t i = 0; i < gamedb.cdps.count(); ++i) {
            int32_t c = cdpcost(cost, *battler, i);
            if (c != 0)
                paycost(battler->points, i, cdpmax(*battler, i), c);
        }
    }
    if (bag)
        bag->removebag(cost.costitems);
}

bool applyone(const SKOUKA2 &effect, CBCHARA &battler, int mode)
{
    SDMG result;
    // The answer comes from this best-case estimate, so it can be true although the real
    // application then misses.
    apply(effect, result, battler, 2);
    const bool changed = applyresult(battler, result, 0);
    if (mode != 0) {
        // apply adds to the record, so the estimate must be cleared first or it would count twice.
        result.clear();
        apply(effect, result, battler, 0);
        applyresult(battler, result, 1);
    }
    return changed;
}

namespace {

// Records a refusal; whether the test goes on (only while refusals are collected).
bool refuse(std::vector<SREFUSAL> *refusals, int16_t text, int16_t cdp = -1)
{
    if (refusals)
        refusals->push_back(SREFUSAL{text, cdp});
    return refusals != nullptr;
}

} // namespace

bool actionrefusals(const CBCHARA &battler, const SKOUKA2 &effect, std::vector<SREFUSAL> *refusals)
{
    bool ok = true;
    const SCOND conds = effectiveconds(battler);
    const int32_t flags = condflags(conds);
    if (!battler.present || (flags & CONDKNOCKOUT) || ((flags & CONDSKIPTURN) && !(effectflags(effect) & EFFECTWHILESKIP))) {
        ok = false;
        if (!refuse(refusals, 33))
            return false;
    }
    SLONGVECTOR costs;
    for (int16_t i = 0; i < gamedb.cdps.count(); ++i) {
        const int32_t c = cdpcost(effect, battler, i);
        // Set even for costs of 0 or less, since the cost limit below is tested on the whole
        // vector.
        costs.set(i, c);
        if (c <= 0)
            continue;
        const SCDPINFO *info = gamedb.cdps.at(i);
        const int64_t lower = info ? info->cdpc.get32(SCDPINFO::LOWER) : 0;
        // In 64 bits, so cost plus lower bound cannot overflow. With lower bound 1, 10 points do
        // not cover a cost of 10.
        if (int64_t(battler.points.get(i)) < int64_t(c) + lower) {
            ok = false;
            if (!refuse(refusals, 34, i))
                return false;
        }
    }
    if (costlimited(conds, costs) || sealsaction(conds, effect.elements)) {
        ok = false;
        // The last test, so whether to go on no longer matters.
        refuse(refusals, 35);
    }
    return ok;
}

bool checkaction(const CBCHARA &battler, const SKOUKA2 &effect, SSTR *text)
{
    if (!text)
        return actionrefusals(battler, effect, nullptr);
    std::vector<SREFUSAL> refusals;
    const bool ok = actionrefusals(battler, effect, &refusals);
    for (const SREFUSAL &r : refusals)
        if (r.text >= 0 && r.text < SGAMEDB::systextcount)
            addline(text, gamedb.systexts[r.text].c_str());
    return ok;
}
