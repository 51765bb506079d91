// The pieces of the effect computation that stand on their own: the fields of effects and
// definitions, element and position factors, one amount, the saturating change, and the small
// tests other rules ask of an effect.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/skillrecords.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/gamenumber.h"

namespace {

// Point-value record flag bits of the display flag byte.
constexpr uint8_t CDPFLAGSHOWN = 0x01;
constexpr uint8_t CDPFLAGTICK = 0x04;

// The infinite marker lies one above the largest finite amount, so a plain range test tells the
// two apart.
constexpr int32_t POINTMAX = 99999999;
constexpr int32_t POINTINF = 100000000;

// An unknown point value has no flags, hence is neither shown nor ticking.
uint8_t cdpflags(int16_t cdp)
{
    const SCDPINFO *info = gamedb.cdps.at(cdp);
    return info ? info->cdpc.getu8(SCDPINFO::FLAGS) : 0;
}

// Elements without a record fall into group 0, which elementfactor skips by starting at group 1.
int8_t elementgroup(int16_t element)
{
    const SELEMINFO *info = gamedb.elements.at(element);
    return info ? info->elemc.get8(0) : 0;
}

} // namespace

uint8_t effectkind(const SKOUKA0 &effect)
{
    // The head exists only from SKOUKA1 on; a plain SKOUKA0 reads as kind none.
    const SKOUKA1 *k1 = dynamic_cast<const SKOUKA1 *>(&effect);
    return k1 ? k1->head().kind : (uint8_t)EFFECTNONE;
}

uint8_t effectscope(const SKOUKA0 &effect)
{
    const SKOUKA1 *k1 = dynamic_cast<const SKOUKA1 *>(&effect);
    return k1 ? k1->head().targets : 0;
}

int32_t effectrepeat(const SKOUKA0 &effect)
{
    const SKOUKA1 *k1 = dynamic_cast<const SKOUKA1 *>(&effect);
    // Without a head the effect counts as carried out once.
    return k1 ? k1->head().count : 1;
}

uint16_t effectflags(const SKOUKA0 &effect)
{
    return effect.k0c.getu16(SKOUKA0_C::FLAGS);
}

int8_t effecthitcount(const SKOUKA0 &effect)
{
    return effect.k0c.get8(SKOUKA0_C::VALUE14);
}

int32_t effectvalue(const SKOUKA0 &effect, EFFECTVALUE which)
{
    return which >= 0 && which < 6 ? effect.basic[which] : 0;
}

void seteffectvalue(SKOUKA0 &effect, EFFECTVALUE which, int32_t value)
{
    if (which >= 0 && which < 6)
        effect.basic[which] = value;
}

int32_t definitionrate(const SSKILLINFO0 &definition, EFFECTVALUE which)
{
    // The rates lie one after another as 32-bit values, so VALUECRITICAL (4) is read at byte 16.
    return which >= 0 && which < 6 ? definition.sk0body.get32(size_t(4 * which)) : 0;
}

SEVREF effectevent(const SKOUKA0 &effect)
{
    SEVREF ev(effect.value1, effect.value2);
    ev.args = effect.args;
    return ev;
}

int16_t definitionkey(const SSKILLINFO0 &definition)
{
    return definition.sk0head.get16(2);
}

bool cdpshown(int16_t cdp)
{
    return (cdpflags(cdp) & CDPFLAGSHOWN) != 0;
}

bool cdptickondamage(int16_t cdp)
{
    return (cdpflags(cdp) & CDPFLAGTICK) != 0;
}

// The average of 2^-resistance, weighted by the attack values. Two elements of 100 each against
// resistances 1 and -1 give (50 + 200) / 200 = 1.25.
double elementgroupfactor(const SSRCSHORTARRAY &resists, const SSRCSHORTARRAY &attack, int group)
{
    double numerator = 0, denominator = 0;
    for (const SSRCSHORT &p : attack.slots()) {
        if (p.key < 0 || p.value <= 0 || !gamedb.elements.at(p.key) || elementgroup(p.key) != group)
            continue;
        int32_t r = resists.get(p.key);
        if (r <= -SSRCSHORTARRAY::INFINITE)
            return GAMEINF;
        // An infinite resistance adds nothing above the line but still counts below it, so it
        // lowers the average, down to 0 when every element of the group meets one.
        if (r < SSRCSHORTARRAY::INFINITE)
            numerator += satmul(p.value, satpow(2, -r, GAMEINF), 0);
        denominator += p.value;
    }
    // No attack element in this group: neutral, and no division by 0.
    if (denominator == 0)
        return 1;
    return clampreal(numerator / denominator, GAMEMAX, 0);
}

double elementfactor(const SSRCSHORTARRAY &resists, const SSRCSHORTARRAY &attack)
{
    int largest = 0;
    for (int16_t e = 0; e < gamedb.elements.count(); ++e)
        largest = std::max<int>(largest, elementgroup(e));
    double factor = 1;
    for (int g = 1; g <= largest; ++g) {
        double f = elementgroupfactor(resists, attack, g);
        // Returning at once lets an infinite group win even over an earlier group whose factor was
        // 0.
        if (f == GAMEINF)
            return GAMEINF;
        factor = satmul(factor, f, 0);
    }
    return factor;
}

// The distance of the battler from the average position of its side, times both rates. On
// positions 0, 1 and 2 with both rates at 3600, the battler at 0 gets 1, the middle one 0 and the
// one at 2 gets -1. Alone on its side it gets 0.
double positionfactor(const CBCHARA &battler, double ratea, double rateb)
{
    const SBATTLERSET *battle = battler.battle;
    if (!battle || hascondflag(effectiveconds(battler), CONDKNOCKOUT))
        return 0;
    int n = 0;
    double sum = 0;
    for (int i = 0; i < battle->battlercount(); ++i) {
        const CBCHARA *b = battle->battlerat(i);
        if (!b || !b->present || b->side != battler.side)
            continue;
        // Knocked-out allies do not shift the average; the battler itself was tested above.
        if (b != &battler && hascondflag(effectiveconds(*b), CONDKNOCKOUT))
            continue;
        ++n;
        sum += b->standpos;
    }
    if (n == 0)
        return 0;
    return (sum / n - battler.standpos) * (ratea / 3600) * (rateb / 3600);
}

int32_t effectamount(double factor, double base, double maxrate, double maximum, int32_t spread, int mode)
{
    // The share of the maximum: 500 at rate 360 gives 50.
    double g = maximum == 0 || maxrate == 0 ? 0 : satmul(maximum, satmul(maxrate, 1.0 / 3600, GAMELOW), GAMELOW);
    double s = satadd(base, g, 0);
    double r = satmul(factor, s, 0);
    // A positive share never shrinks below 1 unless the factor makes it 0 or less. An infinite
    // amount leaves here as the marker, past the clamps below.
    if (g > 0 && r > 0 && r < 1)
        r = 1;
    else if (r == GAMEINF)
        return POINTINF;
    const int32_t floor = gamedb.base.mindamage != 0 ? 1 : 0;
    if (mode == 2) {
        // The upper end of the spread, in whole points: 100 with spread 360 gives 110, while 5
        // gains nothing because 1800 / 3600 truncates to 0.
        int64_t whole = (int64_t)clampreal(std::fabs(r), GAMEINF, 0);
        double top = r + (double)(whole * spread / 3600);
        return std::clamp(roundaway(top), floor, POINTMAX);
    }
    if (mode == 3)
        return std::clamp(roundaway(r), floor, POINTMAX);
    // In the real application the minimum is a fraction of a point: 1800 lifts the amount to at
    // least 0.5 before the random rounding. The spread comes last, on the clamped integer.
    double least = gamedb.base.mindamage / 3600.0;
    if (r < least)
        r = least;
    int32_t v = std::clamp(randomround(r), 0, POINTMAX);
    return spreadratio(v, spread, 3600);
}

// Adds in 64 bits, then clamps: 99,999,990 + 20 becomes 99,999,999. Values beyond the limit, an
// addition of 0, and a value already at the limit in that direction count as no change and leave
// *p alone.
bool addclamped(int32_t *p, int32_t a, bool store)
{
    int64_t v = *p;
    if (v > POINTMAX || v < -POINTMAX || a == 0)
        return false;
    if ((a > 0 && v > POINTMAX - 1) || (a < 0 && v < -(POINTMAX - 1)))
        return false;
    int64_t sum = std::clamp<int64_t>(v + a, -POINTMAX, POINTMAX);
    if (store)
        *p = (int32_t)sum;
    return true;
}

bool touchescdp(const SKOUKA2 &effect, int16_t cdp, int sign)
{
    for (int32_t v : {effect.basicpoints.get(cdp), effect.points1.get(cdp)}) {
        if (v != 0 && (sign == 0 || (sign > 0 && v > 0) || (sign < 0 && v < 0)))
            return true;
    }
    return false;
}

// Looks at the rates alone: fixed amounts in basicpoints or condition changes do not make it true.
bool haseffect(const SSKILLINFO0 &definition)
{
    for (const SSRCSHORT &p : definition.costitems.slots())
        if (SSRCSHORTARRAY::pairnonzero(p))
            return true;
    for (int32_t v : definition.skillpoints.values())
        if (v != 0)
            return true;
    for (int i = 0; i < 6; ++i)
        if (definitionrate(definition, EFFECTVALUE(i)) != 0)
            return true;
    return false;
}

double powi(double x, int n)
{
    bool inverse = n < 0;
    // Widened before the unsigned negation, so even the smallest int has a valid magnitude.
    unsigned long long e = inverse ? 0ULL - (unsigned long long)(long long)n : (unsigned long long)n;
    double result = 1;
    while (e != 0) {
        // Each set bit of the exponent multiplies in the current square: for 2^5, bits 1 and 4
        // give 2 x 16 = 32.
        if (e & 1)
            result *= x;
        x *= x;
        e >>= 1;
    }
    return inverse ? 1 / result : result;
}
