// Preparing an effect for its user and applying it to a target.
#include "runtime/rules/effect.h"

#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/skillrecords.h"
#include "runtime/rules/condchanges.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/equation.h"
#include "runtime/rules/gamenumber.h"
#include "runtime/rules/numbertext.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/statgrant.h"

namespace {

// Damage-equation slots.
enum : int {
    // The values index the equation set directly. prepare evaluates EQCRITICAL, EQANTIBLOCK,
    // EQATTACK, EQHIT, EQPENETRATION and EQPRECISION for the user; the other slots are evaluated
    // for the target while applying.
    EQCRITICAL = 0,
    EQANTICRITICAL = 1,
    EQANTIBLOCK = 2,
    EQBLOCK = 3,
    EQCONDDEFENCE = 4,
    EQATTACK = 5,
    EQHIT = 6,
    EQANTIATTACK = 7,
    EQANTIHIT = 8,
    EQPENETRATION = 9,
    EQPRECISION = 10,
    EQANTIPENETRATION = 11,
    EQANTIPRECISION = 12,
};

// The equation of a slot in the effect's damage-equation set; null when the set is missing.
const SEQUATION *equationof(const SKOUKA0 &effect, int slot)
{
    int16_t set = effect.k0c.get16(SKOUKA0_C::KEY);
    if (set < 0 || set >= gamedb.dmgeqsets.count())
        return nullptr;
    return gamedb.dmgeqsets.sets[size_t(set)].slot(slot);
}

double equationvalue(const SKOUKA0 &effect, int slot, const CBCHARA &battler)
{
    const SEQUATION *eq = equationof(effect, slot);
    return eq ? evalequation(*eq, &battler) : 0;
}

// The three doubles of a critical or block table: the per-level factor, the multiplier and the
// exponent.
double levelmultiplier(const SDMGLABELS &table)
{
    return table.values[1];
}

double levelexponent(const SDMGLABELS &table)
{
    return table.values[2];
}

// The standing-position rates: offensive first, defensive second.
double offensiverate()
{
    return gamedb.positions.rate1;
}

double defensiverate()
{
    return gamedb.positions.rate2;
}

// roundnonzero(satadd(value, rate3600(the equation for the user, rate), 0)), for a rate that is
// not 0.
void raisevalue(SKOUKA2 &effect, EFFECTVALUE which, int32_t rate, int slot, const CBCHARA &user)
{
    if (rate == 0)
        return;
    double v = satadd(effectvalue(effect, which), rate3600(equationvalue(effect, slot, user), rate), 0);
    seteffectvalue(effect, which, (int32_t)roundnonzero(v));
}

// The variant for values that also take the element and position factors: accumulateamount works
// on a local copy, which is then written back. Its lower argument is 0 here, unlike for the point
// values in prepare.
void raisevalue(SKOUKA2 &effect, EFFECTVALUE which, const SSKILLINFO0 &definition, int slot, const SRATEOPTS &setting,
                const CBCHARA &user, double x1, double x3)
{
    int32_t v = effectvalue(effect, which);
    accumulateamount(v, definitionrate(definition, which), user, equationof(effect, slot), &setting, 0, x1, x3);
    seteffectvalue(effect, which, v);
}

// Takes over only the visual and the action of the source; kind, targets and count stay those of
// the effect.
void setheadfrom(SKOUKA2 &effect, const SKOUKA1 &source)
{
    SKOUKA1::HEAD head = effect.head();
    SKOUKA1::HEAD other = source.head();
    head.visual = other.visual;
    head.action = other.action;
    effect.sethead(head);
}

// The success level of the result, rolled once per result record. Returns the level factor.
double successlevel(const SKOUKA2 &effect, SDMG &result, const CBCHARA &target, int mode)
{
    uint16_t flags = result.dmgc.getu16(SDMG::FLAGS);
    // Later applications into the same record reuse the stored level instead of rolling again: a
    // stored 2 gives factor 4, a stored -1 gives 0.5.
    if (flags & RESULTLEVELLED)
        return powi(2, result.dmgc.get8(SDMG::SUCCESSLEVEL));
    const uint16_t eflags = effectflags(effect);
    const SDMGLABELS &critical = gamedb.critical;
    const SDMGLABELS &block = gamedb.block;
    // With the fixed flag the table's constant replaces the target's equation.
    double anticrit = (eflags & EFFECTFIXEDANTICRIT) ? critical.value : equationvalue(effect, EQANTICRITICAL, target);
    // Multiplier x (critical value / anti-critical) ^ exponent. With multiplier 0.1, exponent 2
    // and a critical value twice the anti-critical, this is 0.1 x 4 = 0.4.
    double crit = satmul(levelmultiplier(critical),
                         satpow(satdiv(effectvalue(effect, VALUECRITICAL), anticrit, 0), levelexponent(critical), GAMEMAX), 0);
    // The block ratio is the other way round: the target's block value is divided by the effect's
    // anti-block.
    double blockvalue = (eflags & EFFECTFIXEDBLOCK) ? block.value : equationvalue(effect, EQBLOCK, target);
    double blocked = satmul(levelmultiplier(block),
                            satpow(satdiv(blockvalue, effectvalue(effect, VALUEANTIBLOCK), 0), levelexponent(block), GAMEMAX), 0);
    result.dmgc.set32(SDMG::CRITCHANCE, ratepermyriad(crit));
    result.dmgc.set32(SDMG::NONBLOCK, ratepermyriad(satadd(1, -blocked, GAMELOW)));
    // The chances are stored by now, but the levelled flag is not set, so a later application into
    // this record can still determine a level.
    if (mode == 3)
        return 1;
    // The best case: a critical without bound and no block. The chances stored above keep their
    // real values.
    if (mode == 2) {
        crit = GAMEINF;
        blocked = 0;
    }
    int32_t b = successlevels(block, blocked);
    int32_t c = successlevels(critical, crit);
    result.dmgc.set8(SDMG::SUCCESSLEVEL, int8_t(c - b));
    result.dmgc.set16(SDMG::FLAGS, flags | RESULTLEVELLED);
    // Block levels cancel critical levels: two critical and one block give 2^1 = 2, none and one
    // give 2^-1 = 0.5.
    return powi(2, c - b);
}

bool announced(int16_t cond)
{
    const SCONDINFO *info = condinfo(cond);
    return info && (info->condc.getu8(SCONDINFO::FLAGS2) & 0x10);
}

// Whether the effect has something to show on the target: an amount on a shown point value or a
// change of an announced condition.
bool showsomething(const SKOUKA2 &effect)
{
    // The two arrays can differ in length, so the longer one sets the range.
    int16_t n = std::max(effect.basicpoints.count(), effect.points1.count());
    for (int16_t i = 0; i < n; ++i)
        if (cdpshown(i) && touchescdp(effect, i, 0))
            return true;
    for (const SSRCSHORT &p : effect.condchanges.slots())
        if (SSRCSHORTARRAY::pairnonzero(p) && announced(p.key))
            return true;
    return false;
}

// The granted stat block goes into the result's: merged with every skill level, removals of
// conditions kept as they are, and each skill-use entry taking the place of one that needs a
// higher level.
void grantstats(SDMG &result, const SJSKSTAT &granted)
{
    SJSKSTAT &into = result.stats;
    mergegranted(into, granted);
    // Must follow the merge: set then overwrites whatever the merge left under that key with the
    // removal's value.
    for (const SSRCSHORT &p : granted.conds.slots())
        if (SSRCSHORTARRAY::pairnegative(p))
            into.conds.set(p.key, p.value);
    for (const SSKILLUSE &entry : granted.skilluse.items) {
        if (entry.skill < 0)
            continue;
        // The lower required level wins: an entry of level 3 replaces one of level 5, while an
        // equal or higher one is dropped.
        int16_t at = into.skilluse.find(entry.skill);
        if (at < 0)
            into.skilluse.add(entry);
        else if (into.skilluse[at].level > entry.level)
            into.skilluse[at] = entry;
    }
}

// Works out the factor f for the amounts and the hit ratio h first, then the hits, and only then
// the point values, conditions and grants. Results are added to what the record holds, so the
// order of applications into one record matters for the level and the clamping.
void applyinmode(const SKOUKA2 &effect, SDMG &result, CBCHARA &target, int mode)
{
    const uint16_t eflags = effectflags(effect);
    const double p = positionfactor(target, defensiverate(), effect.k0c.get32(SKOUKA0_C::AMOUNT2));
    // Reads the flags anew at each call, because successlevel writes the same field in between.
    auto addflags = [&](uint16_t bits) { result.dmgc.set16(SDMG::FLAGS, result.dmgc.getu16(SDMG::FLAGS) | bits); };

    double x = 1;
    if (effect.elements.count() > 0) {
        x = elementfactor(elemresists(target), effect.elements);
        // Infinity is tested before "above 1" and 0 before "below 1", so each factor sets one flag
        // at most; exactly 1 sets none.
        addflags(x == GAMEINF ? RESULTINFINITE : x > 1 ? RESULTSTRONG : x == 0 ? RESULTIMMUNE : x < 1 ? RESULTWEAK : 0);
    }
    const double l = successlevel(effect, result, target, mode);
    if (showsomething(effect))
        addflags(RESULTSHOW);

    // f scales the amounts, h is the hit ratio. Penetration and precision each give a chance
    // between 0 and 1, and the setting's selector decides which of the two it lowers.
    double f = 1, h = 1;
    const int antislots[2] = {EQANTIPENETRATION, EQANTIPRECISION};
    const EFFECTVALUE values[2] = {VALUEPENETRATION, VALUEPRECISION};
    for (int k = 0; k < 2; ++k) {
        const SPENRATE &setting = gamedb.base.penrates[k];
        double ratio = satdiv(powcombine(setting.opts, effectvalue(effect, values[k]), x, l, p),
                              equationvalue(effect, antislots[k], target), 0);
        double chance = clampreal(gamenumber(setting.curve(ratio)), 1, 0);
        satmulto(setting.selector == 0 ? &f : &h, chance, GAMELOW);
    }
    // A factor already at 0 skips the opposed ratio, so even an infinite ratio has no part in it.
    if (f != 0)
        satmulto(&f, opposedratio(effect, target, x, l, p, 0), GAMELOW);
    if (h != 0)
        satmulto(&h, opposedratio(effect, target, x, l, p, 1), GAMELOW);
    // Stored before the hit roll, so the record shows the chance and not the outcome.
    result.dmgc.set32(SDMG::HITCHANCE, ratepermyriad(h));

    // An effect without a hit count is not rolled: it counts as one hit and has f scaled by h,
    // capped at 1, instead.
    int16_t hits = 1;
    const int8_t count = effecthitcount(effect);
    if (count > 0 && (mode == 0 || mode == 1)) {
        addflags(RESULTROLLED);
        result.dmgc.set16(SDMG::TRIES, result.dmgc.get16(SDMG::TRIES) + count);
        // The roll gets a local copy of the flags and may change it, so it has to be written back
        // before the next addflags.
        uint16_t flags = result.dmgc.getu16(SDMG::FLAGS);
        double fraction = gamedb.rollhits(h, count, &hits, &flags);
        result.dmgc.set16(SDMG::FLAGS, flags);
        satmulzeroto(&f, fraction, 0);
    } else if (count > 0 && mode == 2) {
        // The estimate rolls nothing. With hit scaling on, a ratio below the minimum lowers f in
        // proportion: a minimum rate of 1800 is 0.5, so h = 0.25 halves f. Otherwise f becomes 0
        // only when both h and the minimum are 0.
        const double least = gamedb.base.minhitrate / 3600.0;
        if (gamedb.base.hitscaling != 0 && least > h)
            satmulzeroto(&f, std::min(h / least, 1.0), 0);
        else if (std::max(h, least) == 0)
            f = 0;
    } else if (count <= 0)
        satmulzeroto(&f, std::min(h, 1.0), 0);
    if (mode == 0 || mode == 1)
        result.dmgc.set16(SDMG::HITS, result.dmgc.get16(SDMG::HITS) + hits);

    // Stands before the test for a miss, so these ticks happen even when no hit landed.
    if (eflags & EFFECTTICKS) {
        addflags(RESULTSHOW);
        tickconds(target.conds, result, 1, mode == 2);
    }
    // A complete miss keeps the flags, chances and counters set so far but brings no amounts,
    // conditions, recorded rates or grants.
    if (hits == 0)
        return;

    const int32_t spread = effect.k0c.get16(SKOUKA0_C::VALUE12);
    const int16_t n = std::max(effect.basicpoints.count(), effect.points1.count());
    for (int16_t i = 0; i < n; ++i) {
        int32_t a = effect.basicpoints.get(i), b = effect.points1.get(i);
        if ((a == 0 && b == 0) || !gamedb.cdps.at(i))
            continue;
        // Flagged before the immunity test, so an immune target's result still tells that the
        // effect has an amount.
        if (cdpshown(i))
            addflags(RESULTAMOUNT);
        if (x == 0)
            continue;
        // The sign comes from the base, or from the maximum rate when the base is 0. It is taken
        // out so that effectamount applies its minimum and rounding to a positive base, then put
        // back reversed, as positive amounts lower the points: with f = 1, a = 50 leads to a
        // change of -50 and a = -30 to +30.
        int32_t s = a != 0 ? (a > 0 ? 1 : -1) : (b > 0 ? 1 : -1);
        int32_t r = effectamount(f, (double)a * s, (double)b * s, cdpmax(target, i), spread, mode);
        // Negated in 64 bits and clamped, since the negative of INT32_MIN does not fit 32 bits.
        int32_t change = (int32_t)std::clamp<int64_t>(-(int64_t)r * s, INT32_MIN, INT32_MAX);
        int32_t delta = result.points.get(i);
        if (addclamped(&delta, change, true))
            result.points.set(i, delta);
        // Runs once for each such point value that is lowered, so an effect lowering two of them
        // ticks the conditions twice.
        if (mode != 2 && change < 0 && cdptickondamage(i) && !(eflags & EFFECTNOTICK))
            tickconds(target.conds, result, 1, false);
    }

    const double defence = equationvalue(effect, EQCONDDEFENCE, target);
    const int32_t power = effectvalue(effect, VALUECONDPOWER);
    const int32_t condrate = effect.k0c.get32(SKOUKA0_C::AMOUNT1);
    if (power != 0 || condrate != 0) {
        addflags(RESULTCONDPART);
        if (x != 0) {
            // Here the target's defence takes the place of the maximum: with f = 1, power 100,
            // defence 200 and rate 1800 the amount is 100 + 200 x 0.5 = 200. The spread is 0, so
            // this amount does not vary by it.
            int32_t q = effectamount(f, power, condrate, defence, 0, mode);
            result.dmgc.set32(SDMG::CONDPOWER, q);
            if (q != 0)
                addcondchanges(result, target, effect.condchanges, q, defence, effect.k0c.get16(SKOUKA0_C::STACKING), mode);
        }
    }

    // A rate of 0 stands for the full 3600. The highest rate of all applications is kept rather
    // than their sum, and immune targets get it too.
    for (int16_t i = 0; i < gamedb.cdps.count(); ++i) {
        int32_t rate = effect.points2.get(i);
        if (rate == 0)
            rate = 3600;
        result.points2.set(i, std::max(result.points2.get(i), rate));
    }
    result.dmgc.set16(SDMG::FLAGS2, result.dmgc.getu16(SDMG::FLAGS2) | (eflags & EFFECTRESULTBITS));
    if (x != 0 && effect.doping)
        grantstats(result, *effect.doping);
}

} // namespace

void accumulateamount(int32_t &value, int32_t rate, const CBCHARA &user, const SEQUATION *equation,
                      const SRATEOPTS *setting, double lower, double x1, double x3)
{
    // With no rate the value stays exactly as defined: the element and position factors are not
    // applied to it either.
    if (rate == 0)
        return;
    double v = equation ? evalequation(*equation, &user) : 0;
    double s = satadd(value, rate3600(v, rate), lower);
    // The combination works on the magnitude and the sign is put back afterwards. The 1 takes the
    // place of the level factor, which is known only once the effect meets a target.
    if (setting)
        s = (s < 0 ? -1 : 1) * powcombine(*setting, std::fabs(s), x1, 1, x3);
    value = (int32_t)roundnonzero(s);
}

// The combined start value times the setting's multiplier, divided by the target's anti value. The
// attack ratio starts from 1 because prepare has already put the user's attack into the amounts;
// the hit ratio starts from the effect's hit value.
double opposedratio(const SKOUKA2 &effect, const CBCHARA &target, double x, double l, double p, int which)
{
    const SATKRATE &setting = gamedb.base.atkrates[which == 0 ? 0 : 1];
    const uint16_t fixed = which == 0 ? EFFECTFIXEDANTIATTACK : EFFECTFIXEDANTIHIT;
    double anti = (effectflags(effect) & fixed) ? setting.value
                                                : equationvalue(effect, which == 0 ? EQANTIATTACK : EQANTIHIT, target);
    double start = which == 0 ? 1 : effectvalue(effect, VALUEHIT);
    return satdiv(satmul(powcombine(setting.opts, start, x, l, p), setting.multiplier, 0), anti, 0);
}

void fromdef(const SSKILLINFO0 &definition, SKOUKA2 &effect, const CBCHARA *user)
{
    // Copies the SKOUKA2 part alone. The user rates stay in the definition, which is why prepare
    // needs both.
    static_cast<SKOUKA2 &>(effect) = static_cast<const SKOUKA2 &>(definition);
    if (user)
        prepare(effect, definition, *user);
}

// Adds to the values already in the effect, so it must run once on a fresh copy; a second run
// would raise them again.
void prepare(SKOUKA2 &effect, const SSKILLINFO0 &definition, const CBCHARA &user)
{
    const uint8_t kind = effectkind(definition);
    if (kind == EFFECTESCP) {
        raisevalue(effect, VALUECONDPOWER, definitionrate(definition, VALUECONDPOWER), EQATTACK, user);
        raisevalue(effect, VALUEHIT, definitionrate(definition, VALUEHIT), EQHIT, user);
        return;
    }
    // The remaining kinds keep the values of their definition.
    if (kind < EFFECTRECV || kind > EFFECTWAIT)
        return;

    int16_t key = definitionkey(definition);
    if (key >= 0) {
        // The user's first pair with this key names the skill that lends its elements and look.
        // This has to come before the element factor, scope, repeat and drain steps below, which
        // all read effect.elements.
        for (const SSRCIND &pair : user.current.skillpairs.items) {
            if (pair.key != key)
                continue;
            if (const SSKILLINFO *skill = gamedb.skills.at(pair.value)) {
                effect.elements = skill->skill.elements;
                setheadfrom(effect, skill->skill);
            }
            break;
        }
    }

    // elementfactor expects resistances, where a positive value weakens. Negated, an attack
    // element of 1 counts as resistance -1 and gives 2^1 = 2.
    const double xu = elementfactor(attackelems(user).negated(), effect.elements);
    const double pu = positionfactor(user, offensiverate(), effect.k0c.get32(SKOUKA0_C::AMOUNT2));
    const SRATEOPTS &attack = gamedb.base.atkrates[0].opts;
    for (int16_t i = 0; i < gamedb.cdps.count(); ++i) {
        int32_t v = effect.basicpoints.get(i);
        // GAMELOW as the lower argument leaves room for negative amounts, which raise the target's
        // points.
        accumulateamount(v, definition.skillpoints.get(i), user, equationof(effect, EQATTACK), &attack, GAMELOW, xu, pu);
        effect.basicpoints.set(i, v);
    }
    raisevalue(effect, VALUECONDPOWER, definition, EQATTACK, attack, user, xu, pu);
    raisevalue(effect, VALUEHIT, definition, EQHIT, gamedb.base.atkrates[1].opts, user, xu, pu);
    raisevalue(effect, VALUEPENETRATION, definition, EQPENETRATION, gamedb.base.penrates[0].opts, user, xu, pu);
    raisevalue(effect, VALUEPRECISION, definition, EQPRECISION, gamedb.base.penrates[1].opts, user, xu, pu);
    // Critical and anti-block take the plain sum, without element or position factor.
    raisevalue(effect, VALUECRITICAL, definitionrate(definition, VALUECRITICAL), EQCRITICAL, user);
    raisevalue(effect, VALUEANTIBLOCK, definitionrate(definition, VALUEANTIBLOCK), EQANTIBLOCK, user);

    const SCOND conds = effectiveconds(user);
    SKOUKA1::HEAD head = effect.head();
    // Conditions can only add target bits, never remove any, and the repeat count is capped at
    // 127.
    head.targets |= scopebits(conds, effect.elements);
    head.count = (uint8_t)std::min<int32_t>(head.count + repeatbonus(conds, effect.elements), 127);
    effect.sethead(head);
    SFLATARRAY<SRECOIL> drains;
    adddrains(conds, effect.elements, drains);
    for (const SRECOIL &r : drains.items)
        effect.pairs.add(r.topair());
}

void apply(const SKOUKA2 &effect, SDMG &result, CBCHARA &target, int mode)
{
    if (mode == 2 || mode == 3) {
        // A named local, so that it lives until applyinmode has returned; a temporary would end
        // before the call.
        SRANDKEEP keep;
        applyinmode(effect, result, target, mode);
        return;
    }
    applyinmode(effect, result, target, mode);
}
