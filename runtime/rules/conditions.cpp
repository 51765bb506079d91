/*
 * Works out which conditions count for a battler and what follows from them: flags, factors, stat
 * values, states and changes over time. allconds merges the battler's conditions with the global
 * and fixed ones, dropunmet removes those whose point requirement fails, and effectiveconds joins
 * the two steps. Most queries take such a table, so a caller can compute it once and ask several
 * questions. Tables are edited through addcond, while tickconds and its neighbours only write
 * pending changes, with negative amounts for losses. An emptied slot is the pair -1, 0, which
 * loops must skip.
 */
#include "runtime/rules/conditions.h"

#include <cmath>

#include "core/base/numeric.h"
#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/pointvalues.h"

namespace {

bool active(const SSRCSHORT &p)
{
    return p.key >= 0 && p.value > 0;
}

// Calls f with the record of every active pair of a known condition.

double factorproduct(const SCOND &table, size_t offset)
{
    double f = 1;
    for (const SSRCSHORT &p : table.slots()) {
        if (p.key < 0 || p.value == 0)
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (!info)
            continue;
        int16_t v = info->condc.get16(offset);
        // 60 is neutral: values of 90 and 30 multiply to 1.5 x 0.5 = 0.75. The level of the
        // condition plays no part.
        if (v != 60)
            f *= v / 60.0;
    }
    return f;
}

SSRCSHORTARRAY modsum(const SCOND &table, SSRCSHORTARRAY SCONDINFO::*member)
{
    SSRCSHORTARRAY sum;
    int16_t limit = gamedb.base.resistlimit;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        // The limit goes in as both bounds of each addition, once for every active condition.
        sum.addtable(info.*member, limit, (int16_t)-limit, true);
    });
    return sum;
}

bool held(const SSRCSHORTARRAY &table, int16_t id)
{
    // A negative level also counts as held.
    return table.indexof(id) >= 0 && table.get(id) != 0;
}

} // namespace

const SCONDINFO *condinfo(int id)
{
    return gamedb.conds.at(id);
}

bool roll600(int32_t chance)
{
    // The remainder stays below 600, so a chance of 600 always succeeds.
    return randvalue() % 600 < chance;
}

// Mode 0 only tests, on a copy; mode 1 writes; mode 2 writes and sorts after a change. The result
// tells whether the table changed or would change.
bool addcond(SCOND &table, int16_t id, int16_t amount, int mode)
{
    if (id < 0 || amount == 0)
        return false;
    if (mode == 0) {
        SCOND copy = table;
        return addcond(copy, id, amount, 1);
    }
    bool changed = false;
    int16_t level = table.get(id);
    if (amount < 0) {
        if (level <= 0)
            return false;
        // Removal subtracts: level 5 with -2 leaves 3, while level 2 with -2 empties the slot.
        if (level + amount > 0) {
            // Finite amounts cannot wear down an infinite level; only a removal of infinite size
            // reaches the branch that empties the slot.
            if (level == SSRCSHORTARRAY::INFINITE)
                return false;
            table.set(id, int16_t(level + amount));
        } else {
            int16_t i = table.indexof(id);
            table[i] = SSRCSHORT{-1, 0};
        }
        changed = true;
    } else {
        // Gains do not add up, the higher level wins: 3 with a gain of 5 becomes 5, and with a
        // gain of 2 stays 3.
        if (amount > level) {
            table.set(id, amount);
            changed = true;
        }
        // Cancelling runs even when the level was not raised, so a repeated gain can still remove
        // other conditions and report a change.
        if (const SCONDINFO *info = condinfo(id)) {
            for (int16_t c : info->ida.ids()) {
                // A condition never cancels itself: it would be gone the moment it is added.
                if (c == id || !held(table, c))
                    continue;
                table[table.indexof(c)] = SSRCSHORT{-1, 0};
                changed = true;
            }
        }
    }
    if (changed && mode == 2)
        table.sort(0);
    return changed;
}

bool addconds(SCOND &table, const SSRCSHORTARRAY &changes, int mode)
{
    bool changed = false;
    std::vector<SSRCSHORT> pairs = changes.slots();
    for (const SSRCSHORT &p : pairs) {
        // Mode 1 keeps addcond from sorting after every pair; the one sort below covers them all.
        if (addcond(table, p.key, p.value, mode == 0 ? 0 : 1)) {
            changed = true;
            if (mode == 0)
                return true;
        }
    }
    if (changed)
        table.sort(0);
    return changed;
}

bool testadd(const SCOND &table, const SSRCSHORTARRAY &changes)
{
    SCOND copy = table;
    return addconds(copy, changes, 1);
}

void ensureall(SSRCSHORTARRAY &table, const SINDEXARRAY &ids)
{
    for (int16_t id : ids.ids()) {
        // Levels of 1 or more are kept; a missing, zero or negative one becomes 1.
        if (id >= 0 && table.get(id) < 1)
            table.set(id, 1);
    }
}

SCOND withall(const SCOND &table, const SINDEXARRAY &ids)
{
    SCOND copy = table;
    ensureall(copy, ids);
    return copy;
}

// The first matching pair in slot order wins, so the order of the table matters. The conversion is
// a single step: the new id is not looked up again. Without a match the id comes back unchanged.
int16_t convertcond(const SCOND &table, int16_t id)
{
    for (const SSRCSHORT &p : table.slots()) {
        if (!active(p))
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (!info)
            continue;
        for (const SSRCIND &pair : info->pairs.items)
            if (pair.key == id)
                return pair.value;
    }
    return id;
}

SCOND convertedconds(const CBCHARA &battler, const SSRCSHORTARRAY &changes)
{
    // Taken once before the loop, so one change in the list does not alter how the next is
    // converted.
    SCOND effective = effectiveconds(battler);
    SCOND out;
    for (const SSRCSHORT &p : changes.slots()) {
        SSRCSHORT q = p;
        // Only gains are converted; a removal keeps naming the condition it was written for.
        if (q.key >= 0 && q.value > 0)
            q.key = convertcond(effective, q.key);
        out.addpair(q, SSRCSHORTARRAY::INFINITE, -SSRCSHORTARRAY::INFINITE, true);
    }
    return out;
}

void dropunmet(SCOND &table, const CBCHARA &battler)
{
    // The maxima of the requirements are taken under the conditions before this filter: the
    // filter cannot depend on its own outcome.
    const SCOND before = table;
    for (int i = 0; i < table.count(); ++i) {
        SSRCSHORT p = table[i];
        if (!active(p))
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (!info)
            continue;
        int16_t cdp = info->condc.get16(SCONDINFO::REQCDP);
        if (cdp < 0)
            continue;
        int32_t upper = info->condc.get32(SCONDINFO::REQUPPER);
        int32_t lower = info->condc.get32(SCONDINFO::REQLOWER);
        double value = battler.points.get(cdp);
        double maximum = cdpmaxwith(battler, cdp, before);
        // Bounds are in 3600ths of the maximum, and a negative bound is no bound. With a maximum
        // of 200 and an upper bound of 1800, up to 100 points meet it, the limit included.
        bool met = (upper < 0 || value * 3600 <= maximum * upper) && (lower < 0 || value * 3600 >= maximum * lower);
        // The slot is emptied in place so that the index stays right during the loop; compact
        // follows once at the end.
        if (!met)
            table[i] = SSRCSHORT{-1, 0};
    }
    table.compact();
}

SCOND allconds(const CBCHARA &battler)
{
    SCOND table = battler.conds;
    // The higher level of the two tables counts. This comes before the ensureall calls, which then
    // add level 1 only where nothing is active yet.
    table.maxmerge(battler.current.conds);
    if (battler.battle) {
        if (const SINDEXARRAY *ids = battler.battle->globalconds())
            ensureall(table, *ids);
    }
    ensureall(table, gamestate.globalids);
    ensureall(table, gamedb.fixedconds);
    // Sorted last, after the additions, because convertcond depends on slot order.
    table.sort(0);
    return table;
}

// The table is rebuilt on each call, so code with several questions about one battler should keep
// the result and use the functions that take a table.
SCOND effectiveconds(const CBCHARA &battler)
{
    SCOND table = allconds(battler);
    dropunmet(table, battler);
    return table;
}

int32_t condflags(const SCOND &table)
{
    int32_t f = 0;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) { f |= info.condc.get32(SCONDINFO::FLAGS); });
    return f;
}

bool hascondflag(const SCOND &table, int32_t mask)
{
    return (condflags(table) & mask) != 0;
}

int16_t controlloss(const SCOND &table)
{
    // -1 stands for no loss of control; testcondstate reads 0 and above as lost.
    int16_t best = -1;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        int16_t v = info.condc.get16(SCONDINFO::CONTROLLOSS);
        if (v > best)
            best = v;
    });
    return best;
}

bool hasannounced(const SCOND &table)
{
    bool any = false;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        any |= (info.condc.getu8(SCONDINFO::FLAGS2) & 0x10) != 0;
    });
    return any;
}

double expfactor(const SCOND &table)
{
    return factorproduct(table, SCONDINFO::EXPFACTOR);
}

double moneyfactor(const SCOND &table)
{
    return factorproduct(table, SCONDINFO::MONEYFACTOR);
}

double dropfactor(const SCOND &table)
{
    return factorproduct(table, SCONDINFO::DROPFACTOR);
}

double rateproduct(const SCOND &table, bool allowincrease, bool allowdecrease)
{
    double f = 1;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        int16_t r = info.condc.get16(SCONDINFO::ENCOUNTER);
        // 3600 is neutral. Rates of 7200 and 1800 cancel out to 1 when both directions are
        // allowed, but give 0.5 when increases are not.
        if ((r > 3600 && allowincrease) || (r < 3600 && allowdecrease))
            f *= r / 3600.0;
    });
    return f;
}

SSRCSHORTARRAY condresistmods(const SCOND &table)
{
    return modsum(table, &SCONDINFO::t1);
}

SSRCSHORTARRAY elemresistmods(const SCOND &table)
{
    return modsum(table, &SCONDINFO::t2);
}

SSRCSHORTARRAY attackelemmods(const SCOND &table)
{
    return modsum(table, &SCONDINFO::t3);
}

bool costlimited(const SCOND &table, const SLONGVECTOR &costs)
{
    bool limited = false;
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        int16_t cdp = info.condc.get16(SCONDINFO::COSTCDP);
        // A cost equal to the limit still passes. A negative point kind means the condition sets
        // no limit.
        if (cdp >= 0 && costs.get(cdp) > info.condc.get32(SCONDINFO::COSTLIMIT))
            limited = true;
    });
    return limited;
}

bool teststate(const CBCHARA &battler, int level)
{
    if (level == 0)
        return true;
    // A negative level asks for the opposite, so -2 also holds for a battler that is not present.
    if (level < 0)
        return !teststate(battler, -level);
    if (!battler.present)
        return false;
    if (level == 1)
        return true;
    return testcondstate(battler, level);
}

// Presence is not checked here; teststate does that first. The levels are not a plain ladder: 5
// ignores CONDSKIPTURN, so a battler that skips its turn fails 4 and can pass 5.
bool testcondstate(const CBCHARA &battler, int level)
{
    if (level < 2)
        return true;
    SCOND effective = effectiveconds(battler);
    int32_t f = condflags(effective);
    bool lost = controlloss(effective) >= 0;
    switch (level) {
    case 2:
        return !(f & CONDKNOCKOUT);
    case 3:
        return !(f & (CONDKNOCKOUT | CONDOUT2));
    case 4:
        return !(f & (CONDKNOCKOUT | CONDOUT2 | CONDSKIPTURN));
    case 5:
        return !(f & (CONDKNOCKOUT | CONDOUT2)) && !lost;
    default:
        return !(f & (CONDKNOCKOUT | CONDOUT2 | CONDSKIPTURN)) && !lost;
    }
}

bool matches(const CBCHARA &battler, uint8_t side, int8_t group, uint8_t statemask, uint8_t filterflags)
{
    if (!battler.present)
        return false;
    // Filter bit 0x08 reads the battler's conds2 as it stands instead of deriving the effective
    // conditions.
    int32_t f = condflags((filterflags & 0x08) ? battler.conds2 : effectiveconds(battler));
    bool out = (f & ((filterflags & 0x01) ? (CONDKNOCKOUT | CONDOUT2) : CONDKNOCKOUT)) != 0;
    bool hasdown = battler.current.statc.get16(SJSKSTAT_C::DOWNEFC) >= 0;
    // State bit 0x01 admits battlers that are not out, 0x02 those out with a negative DOWNEFC,
    // 0x04 those out with DOWNEFC of 0 or more. A mask without these bits matches nobody.
    bool accepted = (!out && (statemask & 0x01)) || (out && !hasdown && (statemask & 0x02)) ||
                    (out && hasdown && (statemask & 0x04));
    if (!accepted)
        return false;
    // Bit 0x80 in side accepts any side. Otherwise filter bit 0x02 turns the comparison round:
    // equal sides are rejected when it is set, different ones when it is clear. The group below
    // works the same way with bit 0x04.
    if (!(side & 0x80)) {
        bool same = battler.side == side;
        if (same == ((filterflags & 0x02) != 0))
            return false;
    }
    if (!(group & 0x80)) {
        bool same = battler.group == group;
        if (same == ((filterflags & 0x04) != 0))
            return false;
    }
    return true;
}

double applystatrates(const SCOND &table, int16_t stat, double value)
{
    eachactivecond(table, [&](const SSRCSHORT &, const SCONDINFO &info) {
        // An empty rate table leaves the stat alone, whereas a stat beyond the end of a filled
        // table counts as rate 0. A rate of 5400 multiplies by 1.5.
        int16_t n = info.statmult.count();
        if (n == 0)
            return;
        if (stat >= n) {
            value *= 0;
            return;
        }
        int32_t rate = info.statmult.get(stat);
        if (rate != 3600)
            value *= rate / 3600.0;
    });
    return value;
}

double statvaluewith(const CBCHARA &battler, int16_t stat, const SCOND &conds)
{
    if (stat < 0)
        return 0;
    double v = applystatrates(conds, stat, battler.current.main.get(stat));
    // Clamped after the rates, so the limits hold for the final value and not for the base.
    if (const SSTATINFO *info = gamedb.stats.at(stat))
        v = clampreal(v, info->statinfoc.getreal(SSTATINFO::UPPER), info->statinfoc.getreal(SSTATINFO::LOWER));
    return v;
}

double statvalue(const CBCHARA &battler, int16_t stat)
{
    if (stat < 0)
        return 0;
    return statvaluewith(battler, stat, effectiveconds(battler));
}

// Writes one tick of the battler's own conditions into the result. A condition either loses levels
// or, for kinds 0 and 2, may turn into its follow-up conditions; own is only read.
void tickconds(const SCOND &own, SDMG &result, int kind, bool sure)
{
    if (kind < 0 || kind > 2)
        return;
    std::vector<SSRCSHORT> pairs = own.slots();
    for (const SSRCSHORT &p : pairs) {
        if (p.key < 0 || p.value == 0)
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (!info)
            continue;
        // The kind picks one of three neighbouring 16-bit values, hence two bytes a step.
        int32_t chance = info->condc.get16(SCONDINFO::TICKCHANCE + 2 * kind);
        int32_t rolls = info->condc.get16(SCONDINFO::TICKROLLS + 2 * kind);
        // A chance of 0 stays 0, so sure does not touch conditions that never tick.
        if (sure && chance != 0)
            chance = 600;
        // Every successful roll takes one level: two successes in three rolls store -2. A removal
        // already pending is left as it is.
        if (chance > 0 && rolls > 0 && !(result.conds.get(p.key) < 0)) {
            int16_t n = 0;
            for (int32_t i = 0; i < rolls; ++i)
                if (roll600(chance))
                    ++n;
            if (n > 0)
                result.conds.set(p.key, int16_t(-n));
        }
        // A condition that is losing levels does not turn into another in the same tick.
        if (kind == 1 || result.conds.get(p.key) < 0)
            continue;
        if (!roll600(info->condc.get16(SCONDINFO::FOLLOWCHANCE)))
            continue;
        bool follows = false;
        for (const SSRCSHORT &f : info->condtable.slots()) {
            SCOND copy = own;
            // Tested against the battler's own conditions: unless one follow-up would change them,
            // the old condition stays.
            if (addcond(copy, f.key, f.value, 0)) {
                follows = true;
                break;
            }
        }
        if (!follows)
            continue;
        // An infinite removal, so that the old condition goes whatever its level.
        result.conds.set(p.key, -SSRCSHORTARRAY::INFINITE);
        uint16_t flags = result.dmgc.getu16(SDMG::FLAGS);
        // Both collections must come before the follow-ups are added below, because they compare
        // against what the result holds at this point.
        if (collectannounced(result.conds, info->condtable, 2, true, result.conds2))
            flags |= 0x0010;
        if (collectannounced(result.conds, info->condtable, -2, true, result.conds2))
            flags |= 0x0020;
        result.dmgc.set16(SDMG::FLAGS, flags);
        bool changed = false;
        for (const SSRCSHORT &f : info->condtable.slots())
            changed |= addcond(result.conds, f.key, f.value, 1);
        if (changed)
            result.conds.sort(0);
    }
}

void decayconds(const SCOND &table, SSRCSHORTARRAY &changes)
{
    eachactivecond(table, [&](const SSRCSHORT &p, const SCONDINFO &info) {
        int16_t d = info.condc.get16(SCONDINFO::DECAY);
        // Replaces an amount already stored for this condition; a decay of 0 or less writes
        // nothing.
        if (d > 0)
            changes.set(p.key, int16_t(-d));
    });
}

void removebyelements(const SCOND &table, SDMG &result, const SSRCSHORTARRAY &attackelems)
{
    eachactivecond(table, [&](const SSRCSHORT &p, const SCONDINFO &info) {
        if (result.conds.get(p.key) < 0)
            return;
        for (const SSRCSHORT &e : attackelems.slots()) {
            if (e.key >= 0 && e.value != 0 && info.idb.contains(e.key)) {
                // One level goes however many elements match, and the return leaves only this
                // condition's turn, not the whole walk.
                result.conds.set(p.key, -1);
                return;
            }
        }
    });
}

namespace {

// The shared test of collectannounced and wouldaffect for one pair against a level t.
bool announces(const SSRCSHORT &pair, int16_t t, int polarity, bool announcedonly)
{
    if (pair.key < 0)
        return false;
    const SCONDINFO *info = condinfo(pair.key);
    if (!info)
        return false;
    if (announcedonly && !(info->condc.getu8(SCONDINFO::FLAGS2) & 0x10))
        return false;
    // The sign of polarity selects the direction and its size the strictness: beyond 2, a removal
    // must take the whole level.
    int q = info->condc.get8(SCONDINFO::POLARITY);
    int v = pair.value;
    if (t != 0) {
        // For a condition already held only a loss is announced; raising it from 2 to 5 is not.
        if (v >= 0)
            return false;
        if (t == SSRCSHORTARRAY::INFINITE && v > -SSRCSHORTARRAY::INFINITE)
            return false;
        // Losing a condition counts for the opposite direction, so one of polarity -1 passes when
        // asked with a positive polarity.
        if (q * polarity > 0)
            return false;
        // Level 5 with -2 leaves 3: polarity 2 accepts that, polarity 3 does not.
        if (t + v > 0 && std::abs(polarity) > 2)
            return false;
        return true;
    }
    // For a condition not held only a gain counts, and a condition of polarity 0 passes in both
    // directions.
    return v > 0 && q * polarity >= 0;
}

} // namespace

// Adds to out without clearing it, so two calls with opposite polarity can fill the same table.
bool collectannounced(const SCOND &table, const SSRCSHORTARRAY &changes, int polarity, bool announcedonly,
                      SCOND &out)
{
    bool any = false;
    for (const SSRCSHORT &p : changes.slots()) {
        if (announces(p, table.get(p.key), polarity, announcedonly)) {
            out.set(p.key, p.value);
            any = true;
        }
    }
    return any;
}

void announceresult(const CBCHARA &battler, SDMG &result)
{
    uint16_t flags = result.dmgc.getu16(SDMG::FLAGS);
    // collectannounced stands left of the flag test because it fills conds2, which must happen
    // even when a flag already covers this direction.
    if (collectannounced(battler.conds, result.conds, 3, true, result.conds2) && !(flags & (0x0010 | 0x0040)))
        flags |= 0x0080;
    if (collectannounced(battler.conds, result.conds, -3, true, result.conds2) && !(flags & (0x0020 | 0x0040)))
        flags |= 0x0080;
    result.dmgc.set16(SDMG::FLAGS, flags);
}

bool wouldaffect(const SCOND &table, const SSRCSHORTARRAY &changes, int polarity, bool announcedonly)
{
    for (const SSRCSHORT &p : changes.slots())
        if (announces(p, table.get(p.key), polarity, announcedonly))
            return true;
    return false;
}

std::vector<SEVREF> endevents(const SCOND &table, const SCOND &remaining)
{
    std::vector<SEVREF> events;
    for (const SSRCSHORT &p : table.slots()) {
        // A condition that merely drops from 3 to 1 has not ended and raises no event.
        if (p.key < 0 || p.value <= 0 || remaining.get(p.key) > 0)
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (info && info->event.isset())
            events.push_back(info->event);
    }
    return events;
}

void logknownids(int kind, const SSRCSHORTARRAY &table)
{
    SINDEXCOMBI ids;
    // Only active pairs are recorded; removals and emptied slots do not make an id known.
    for (const SSRCSHORT &p : table.slots())
        if (active(p))
            ids.add(p.key);
    gamestate.addzukset(kind, ids);
}
