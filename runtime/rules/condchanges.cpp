/*
 * Turns an effect's condition changes into pending entries of the target's result, leaving the
 * target itself untouched. Each change is converted, weighed by resistance, rolled into a success
 * count and stored if it beats what the result and the target already hold. Announced conditions
 * also go to a second table and set flags.
 */
#include "runtime/rules/condchanges.h"

#include <cmath>
#include <cstdlib>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/pointvalues.h"

double condresistance(int32_t k, int32_t influence)
{
    if (k <= -SSRCSHORTARRAY::INFINITE)
        return -1;
    if (k >= SSRCSHORTARRAY::INFINITE)
        return 0;
    // With influence 1, k = 8 gives 0.5 and k = -8 gives 2.
    return std::pow(2.0, -k * influence / 8.0);
}

int32_t condsuccesses(double power, double r, double defence, int32_t tries, int mode)
{
    int32_t n = 0;
    while (n < tries) {
        bool sure = power == GAMEINF || r < 0 || defence <= 0 || mode == 2;
        // Each success halves the next chance: power x r = 50 against defence 100 compares 50,
        // then 25, then 12.5 with a draw times 100.
        if (!sure && !(power * r * std::pow(0.5, n) > random01() * defence))
            break;
        ++n;
    }
    return n;
}

void addcondchanges(SDMG &result, const CBCHARA &target, const SSRCSHORTARRAY &changes, double power,
                    double defence, int32_t tries, int mode)
{
    const int16_t INF = SSRCSHORTARRAY::INFINITE;
    const SSRCSHORTARRAY resist = condresists(target);
    const SCOND effective = effectiveconds(target);
    const std::vector<SSRCSHORT> pairs = changes.slots();
    for (const SSRCSHORT &p : pairs) {
        int16_t c = p.key;
        int32_t v = p.value;
        if (c < 0 || v == 0)
            continue;
        if (v > 0)
            c = convertcond(effective, c);
        const SCONDINFO *info = condinfo(c);
        if (!info)
            continue;
        int32_t cur = result.conds.get(c), own = target.conds.get(c);
        int32_t e;
        // A pending removal counts against the target's own level: own 5 with -2 pending leaves 3.
        if (cur < 0 && own > 0)
            e = own == INF ? own : (own + cur > 0 ? own + cur : 0);
        else
            e = cur > own ? cur : own;
        double r = 1;
        if (v > 0) {
            r = condresistance(resist.get(c), gamedb.base.condresinfluence);
            // Immunity is tested before the tries, so mode 2 does not get past it.
            if (r == 0)
                continue;
        }
        int32_t n = condsuccesses(power, r, defence, tries, mode);
        if (n == 0)
            continue;
        // Three successes of 4000 stop at 9999, so finite changes cannot add up to an infinite
        // one.
        int32_t amount = std::abs(v) >= INF ? v : (int32_t)clampreal((double)n * v, 9999, -9999);
        bool store = v < 0 ? amount < cur && e > 0 && (e != INF || amount <= -INF) : amount > cur && amount > e;
        if (!store)
            continue;
        result.conds.set(c, (int16_t)amount);
        if (info->condc.getu8(SCONDINFO::FLAGS2) & 0x10) {
            // Losing a condition counts as its opposite: polarity -1 with amount -2 gives 2, hence
            // 0x0010.
            int32_t product = info->condc.get8(SCONDINFO::POLARITY) * result.conds.get(c);
            uint16_t flags = result.dmgc.getu16(SDMG::FLAGS);
            if (product > 0)
                flags |= 0x0010;
            else if (product < 0)
                flags |= 0x0020;
            else if (v > 0)
                flags |= 0x0040;
            result.dmgc.set16(SDMG::FLAGS, flags);
            result.conds2.set(c, (int16_t)amount);
        }
    }
}
