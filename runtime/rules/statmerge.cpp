/*
 * Grows, merges and bounds stat blocks, and answers whether slots accept, require or enable
 * things. A merge first grows the incoming block's stats to the level, adds them to the target,
 * then brings in tables, conditions and skills. It holds stats only to the general number limits;
 * the bounds of the stat records are a separate step for the caller, once all merges are done. The
 * slot tests read the game database, and hastypeflags also reads the current block that merges
 * fill, so its answer can change between merges.
 */
#include "runtime/rules/statmerge.h"

#include <cmath>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/gamenumber.h"

namespace {

const SSTATINFO *statrecord(int i)
{
    return i >= 0 && i < gamedb.stats.count() ? gamedb.stats.at(i) : nullptr;
}

// A later merge replaces the value of a key already present: 3 to 10 merged with 3 to 20 leaves
// 20. Iterating over a copy keeps the loop valid when both arguments are the same table.
void setall(SSRCINDARRAY &table, const SSRCINDARRAY &other)
{
    for (const SSRCIND &e : SSRCINDARRAY(other).items) {
        if (e.key < 0)
            continue;
        int16_t i = table.findoradd(e.key);
        table.items[size_t(i)] = e;
    }
}

} // namespace

SMAINSTATUS mainstatus(const SJSKSTAT &block, int level)
{
    SMAINSTATUS out = block.main;
    const double factor = block.statc.getreal(SJSKSTAT_C::LEVELRATE);
    // A negative level means no growth at all, which is how granted blocks are merged.
    if (factor == 0 || !std::isfinite(factor) || level < 0)
        return out;
    const int reference = block.statc.get16(SJSKSTAT_C::LEVELA);
    const int lowest = block.statc.get16(SJSKSTAT_C::LEVELB);
    const int highest = block.statc.get16(SJSKSTAT_C::LEVELC);
    // A highest level below 1 (the converter writes -1 when none is given) sets no bound.
    if (highest > 0 && highest < level)
        level = highest;
    // Checked after the highest level, so the lowest wins if the two cross: with highest 10 and
    // lowest 20, level 15 becomes 10, then 20.
    if (lowest > 0 && lowest > level)
        level = lowest;
    double c = 1;
    if (level != reference) {
        double f = gamedb.expcurve(int16_t(reference));
        // Curve values of 100 at the reference and 400 at the level give c = 4; a stat of 30 with
        // exponent 0.5 is then multiplied by 2 and becomes 60.
        c = f > 0 ? gamedb.expcurve(int16_t(level)) / f : 1;
    }
    for (int i = 0; i < out.count(); i++) {
        const SSTATINFO *stat = statrecord(i);
        // A stat without a record gets exponent 0, hence a multiplier of 1.
        double e = (stat ? stat->statinfoc.getreal(SSTATINFO::GROWTH) : 0) * factor;
        double v = gamenumber(out.get(i) * std::pow(c, e));
        out.set(i, roundaway(clampreal(v, GAMEMAX, GAMELOW)));
    }
    return out;
}

bool addallskills(SJSKILLLIST &list, const SJSKILLLIST &other, int level, bool apply)
{
    bool changed = false;
    std::vector<SSKILLUSE> entries = other.items;  // other may be list
    for (const SSKILLUSE &e : entries) {
        if (e.skill < 0)
            continue;
        // An entry level of 0 or less sets no requirement. At level 5, entries of level 0 and 5
        // are taken and one of level 6 is left out.
        if (level < 0 || e.level <= 0 || e.level <= level)
            changed |= list.addskill(e, apply ? 1 : 0, false);
    }
    return changed;
}

bool mergestats(SJSKSTAT &block, const SJSKSTAT &other, int level, bool apply)
{
    bool changed = false;
    SMAINSTATUS grown = mainstatus(other, level);
    for (int i = 0; i < grown.count(); i++) {
        int32_t now = block.main.get(i);
        int32_t sum = roundaway(clampreal(satadd(now, grown.get(i), GAMELOW), GAMEMAX, GAMELOW));
        // Compared after clamping, so a bonus to a stat already at the limit does not count as a
        // change.
        if (sum != now) {
            changed = true;
            block.main.set(i, sum);
        }
    }
    const int16_t limit = gamedb.base.resistlimit;
    changed |= block.condtable.addtable(other.condtable, limit, int16_t(-limit), true);
    changed |= block.elemtable.addtable(other.elemtable, limit, int16_t(-limit), true);
    changed |= block.elemtable2.addtable(other.elemtable2, limit, int16_t(-limit), true);
    changed |= addconds(block.conds, other.conds, 1);
    changed |= addallskills(block.skilluse, other.skilluse, level, apply);
    if (apply) {
        block.skills.addset(other.skills);
        block.events1.addset(other.events1);
        block.events2.addset(other.events2);
        block.events3.addset(other.events3);
        // Type flags are or-ed, so a bit once set by any source stays set, and a disabling bit
        // cannot be merged away.
        block.jbtflags.ormerge(other.jbtflags);
        block.eqtflags.ormerge(other.eqtflags);
        setall(block.skillpairs, other.skillpairs);
        block.pictures.merge(other.pictures);
    }
    return changed;
}

void clampstatus(SMAINSTATUS &main)
{
    for (int i = 0; i < main.count(); i++) {
        const SSTATINFO *stat = statrecord(i);
        if (!stat)
            continue;
        double lower = stat->statinfoc.getreal(SSTATINFO::LOWER);
        double upper = stat->statinfoc.getreal(SSTATINFO::UPPER);
        double v = main.get(i);
        if (v > upper)
            v = upper;
        // Tested last, so the lower bound wins if the two bounds cross.
        if (v < lower)
            v = lower;
        main.set(i, roundaway(clampreal(v, GAMEMAX, GAMELOW)));
    }
}

int slottypecount(int kind)
{
    // An unknown kind has no slots, so loops over its types do nothing.
    return kind == SLOTITEM ? gamedb.eqtypes.count() : kind == SLOTJOB ? gamedb.jobtypes.count() : 0;
}

bool canequipslot(int slot, int16_t id, int kind)
{
    if (id < 0)
        return false;
    const SINDEXCOMBI *slots = nullptr;
    if (kind == SLOTITEM) {
        const SITEMINFO *item = id < gamedb.items.count() ? gamedb.items.at(id) : nullptr;
        if (!item || !item->equip)
            return false;
        slots = &item->equip->slots;
    } else if (kind == SLOTJOB) {
        const SJOBINFO *job = id < gamedb.jobs.count() ? gamedb.jobs.at(id) : nullptr;
        if (!job)
            return false;
        slots = &job->ids;
    } else {
        return false;
    }
    return slots->count() == 0 || slot < 0 || slots->contains(int16_t(slot));
}

// The position of a list in sets is the slot number it applies to. With an empty first list and
// {4, 7} second, a table holding 5 in slot 1 returns 1, and one holding 7 returns -1.
int matchcondset(const SINDEXCOMBIARRAY &sets, const SSRCINDARRAY &table)
{
    for (int s = 0; s < sets.count(); s++) {
        const SINDEXCOMBI *allowed = sets.at(s);
        if (!allowed || allowed->count() == 0)
            continue;
        if (!allowed->contains(table.findvalue(int16_t(s))))
            return s;
    }
    return -1;
}

// Any one required bit is enough, while a single forbidden bit from either source overrides it: a
// type with 0x002 and a block with 0x020 fails a test for enabled slots.
bool hastypeflags(const CBCHARA &battler, int kind, int type, int32_t required, int32_t forbidden)
{
    const SJTYPEARRAY &types = kind == SLOTITEM ? gamedb.eqtypes : gamedb.jobtypes;
    const SSRCVALARRAY &own = kind == SLOTITEM ? battler.current.eqtflags : battler.current.jbtflags;
    int32_t flags = own.valueof(int16_t(type));
    if (const SJTYPE *record = type >= 0 && type < types.count() ? types.at(type) : nullptr)
        flags |= uint16_t(record->jtypec.get16(0));
    return (flags & required) != 0 && (flags & forbidden) == 0;
}
