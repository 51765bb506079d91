/*
 * Rebuilds a member's current stat block from its base block, jobs, equipment, job mixes and the
 * common skills, and makes the experience, recovery and regeneration changes around it. The member
 * recalculation is the centre: setting experience, refreshing and loading an initial record all
 * end in it or pass through it. It reads the global game database and tables, and also writes to
 * the member's slots, the party's bag and the known ids. Its order matters, since slot flags
 * merged early decide which later slots count, and mixes are tested only on slots already cleared
 * of misfits.
 */
#include "runtime/rules/recalc.h"

#include <algorithm>
#include <cmath>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/statmerge.h"

namespace {

// Recalculation clamps experience to this, and setexp falls back to it when an addition overflows
// 64 bits.
constexpr int64_t MAXEXP = 9999999999999999LL;
// Bit of DEFVALUE; without it the stored level stays as it is, whatever the experience.
constexpr int LEVELFOLLOWS = 0x04;

// Data types of the dictionary.
enum : int {
    KNOWNMEMBER = 3,
    KNOWNITEM = 7,
    KNOWNSKILL = 8,
    KNOWNJOB = 9,
    KNOWNCOND = 10,
    KNOWNEQTYPE = 14,
    KNOWNJOBTYPE = 15,
    KNOWNJOBMIX = 18,
};

bool (*jobmixtest)(const SEQUATION &, const CMEMBER &) = nullptr;

SPARTY *currentpartyof() { return parties.at(gamestate.party); }

const SITEMINFO *iteminfo(int16_t id) { return id >= 0 && id < gamedb.items.count() ? gamedb.items.at(id) : nullptr; }
const SJOBINFO *jobinfo(int16_t id) { return id >= 0 && id < gamedb.jobs.count() ? gamedb.jobs.at(id) : nullptr; }

bool mixmatches(const SJOBMIX &mix, const CMEMBER &member)
{
    // matchcondset returns the first unmet slot, so a result of 0 or more means failure.
    if (matchcondset(mix.sets1, member.jobs) >= 0 || matchcondset(mix.sets2, member.equipment) >= 0)
        return false;
    if (mix.condition.empty())
        return true;
    // Reached only once both slot requirements hold, so the installed test is not run for members
    // that fail them.
    return jobmixtest && jobmixtest(mix.condition, member);
}

// Climbs from the stored level one step at a time, restarting from 0 when the experience no longer
// covers that level, so lost experience lowers it. With needs of 0, 100 and 300 for levels 1 to 3
// and 150 experience, a stored level 3 drops to 0, climbs to 2 and stops because 300 > 150.
void followexperience(CMEMBER &member, int64_t exp)
{
    SMEMVARIA_C &c = member.memc;
    const int16_t last = c.get16(SMEMVARIA_C::MAXLEVEL);
    const int16_t reference = c.get16(SMEMVARIA_C::REFLEVEL);
    int16_t level = c.get16(SMEMVARIA_C::LEVEL);
    // Only -1 marks a level that cannot be reached: a curve that ends below its start asks for
    // less than nothing, and such a level is reached like any other.
    int64_t need = gamedb.expneeded(level, last, reference);
    if (need == -1 || need > exp)
        level = 0;
    // The bound keeps level + 1 within 16 bits.
    while (level < INT16_MAX) {
        int64_t next = gamedb.expneeded(int16_t(level + 1), last, reference);
        if (next == -1 || next > exp)
            break;
        level++;
    }
    c.set16(SMEMVARIA_C::LEVEL, level);
}

} // namespace

void setjobmixtest(bool (*test)(const SEQUATION &, const CMEMBER &))
{
    jobmixtest = test;
}

// Compares addresses, not contents, so a copy of a member gives -1.
int16_t memberindex(const CMEMBER &member)
{
    for (int i = 0; i < members.count(); i++)
        if (members.at(i) == &member)
            return int16_t(i);
    return -1;
}

int16_t memberindex(const CBCHARA *battler)
{
    return battler && battler->ismember && battler->owner ? memberindex(*battler->owner) : int16_t(-1);
}

// The result points into holder or into the live member table, so it is valid only while that
// object lives and follows its later changes.
const SJSKSTAT *sourcestats(const CBCHARA &battler, int16_t kind, int16_t id, CMEMBER &holder)
{
    if (battler.ismember) {
        // A member battler without an owner must itself be a CMEMBER, or this cast is invalid.
        const CMEMBER *member = battler.owner ? battler.owner : static_cast<const CMEMBER *>(&battler);
        return loadinitial(holder, memberindex(*member)) ? &holder.stats : nullptr;
    }
    if (kind == 1) {
        const CMEMBER *member = members.at(id);
        return member ? &member->current : nullptr;
    }
    if (kind != 0 || id < 0)
        return nullptr;
    holder.copyrecord(SBCHLOAD(id));
    return &holder.stats;
}

int16_t lastmatching(const CMEMBER &member)
{
    int16_t found = -1;
    // Runs to the end of the list because the last match wins: if entries 2 and 5 match, the
    // result is 5.
    for (size_t i = 0; i < gamedb.jobmixer.entries.size(); i++)
        if (mixmatches(gamedb.jobmixer.entries[i], member))
            found = int16_t(i);
    return found;
}

void recalc(CMEMBER &member)
{
    SMEMVARIA_C &c = member.memc;
    int64_t exp = std::clamp<int64_t>(c.get64(SMEMVARIA_C::EXP), 0, MAXEXP);
    c.set64(SMEMVARIA_C::EXP, exp);
    if (c.get8(SMEMVARIA_C::DEFVALUE) & LEVELFOLLOWS)
        followexperience(member, exp);
    const int level = c.get16(SMEMVARIA_C::LEVEL);

    SJSKSTAT &current = member.current;
    // The merges below add to the block, so without this clear each recalculation would stack on
    // the one before.
    current.clear();
    mergestats(current, member.stats, level, true);

    // Jobs that no longer fit their slot leave it; the enabled slots' jobs count.
    for (SSRCIND &e : member.jobs.items) {
        if (e.key < 0 || e.value < 0)
            continue;
        if (e.key >= slottypecount(SLOTJOB) || !canequipslot(e.key, e.value, SLOTJOB))
            e.value = -1;
    }
    // Each merged job can add slot type flags to the current block, which hastypeflags reads, so a
    // job in an earlier slot can enable or disable a later one. A job in a slot that is not
    // enabled stays there but gives nothing.
    for (const SSRCIND &e : std::vector<SSRCIND>(member.jobs.items)) {
        const SJOBINFO *job = e.key >= 0 ? jobinfo(e.value) : nullptr;
        if (job && hastypeflags(member, SLOTJOB, e.key, SLOTENABLED, SLOTDISABLED))
            mergestats(current, job->stats, level, true);
    }

    // Equipment that no longer fits goes back to the party's bag.
    for (SSRCIND &e : member.equipment.items) {
        if (e.key < 0 || e.value < 0)
            continue;
        const SITEMINFO *item = iteminfo(e.value);
        bool fits = e.key < slottypecount(SLOTITEM) && canequipslot(e.key, e.value, SLOTITEM) && item &&
                    item->equip && matchcondset(item->equip->jobsets, member.jobs) < 0;
        if (fits)
            continue;
        // Saved before the slot is emptied, since the bag and the known ids still need it.
        int16_t id = e.value;
        e.value = -1;
        if (SPARTY *party = currentpartyof())
            party->bag.addone(id);
        gamestate.addzuk(KNOWNITEM, id);
    }
    for (const SSRCIND &e : std::vector<SSRCIND>(member.equipment.items)) {
        const SITEMINFO *item = e.key >= 0 ? iteminfo(e.value) : nullptr;
        if (item && item->equip && hastypeflags(member, SLOTITEM, e.key, SLOTENABLED, SLOTDISABLED))
            mergestats(current, item->equip->stats, level, true);
    }

    // Every matching mix counts here, not just the last one that lastmatching reports.
    for (const SJOBMIX &mix : gamedb.jobmixer.entries)
        if (mixmatches(mix, member))
            mergestats(current, mix, level, true);

    current.pictures.merge(member.stats.pictures);
    // Stat bounds are applied once, after all the merges, so bonuses and penalties can offset each
    // other first. With an upper bound of 999, 900 + 200 - 150 gives 950; clamping at each step
    // would give 849.
    clampstatus(current.main);
    addallskills(current.skilluse, gamedb.commonskills, level, true);
    current.skilluse.sort();

    // A selected skill that is gone falls back to the first entry, so this must follow the sort;
    // -1 means no skill is left.
    int16_t selected = c.get16(SMEMVARIA_C::SKILL);
    if (current.skilluse.find(selected) < 0)
        c.set16(SMEMVARIA_C::SKILL, current.skilluse.count() > 0 ? current.skilluse[0].skill : int16_t(-1));

    // Keeps only ids that still have a skill-use entry, each once and in their old order.
    SINDEXCOMBI kept;
    for (int16_t id : current.skills.ids())
        if (current.skilluse.find(id) >= 0 && !kept.contains(id))
            kept.add(id);
    current.skills = kept;

    // Only members in the current party's formation become known; this comes last because markseen
    // reads the rebuilt block.
    const SPARTY *party = currentpartyof();
    int16_t index = memberindex(member);
    if (party && index >= 0 && party->formation.slotbyid(index) >= 0)
        markseen(member);
}

void refresh(CMEMBER &member, int flags)
{
    if (flags & REFRESH_MIXICON) {
        int16_t mix = lastmatching(member);
        if (mix >= 0)
            member.icon = gamedb.jobmixer.entries[size_t(mix)].mixvalue;
    }
    recalc(member);
}

void recalc(CBCHARA &battler)
{
    if (battler.ismember && battler.owner) {
        recalc(*battler.owner);
        return;
    }
    battler.current = battler.stats;
}

int64_t nextlevelexp(const CMEMBER &member)
{
    const SMEMVARIA_C &c = member.memc;
    return gamedb.expneeded(int16_t(c.get16(SMEMVARIA_C::LEVEL) + 1), c.get16(SMEMVARIA_C::MAXLEVEL),
                            c.get16(SMEMVARIA_C::REFLEVEL));
}

void setexp(CMEMBER &member, int64_t amount, int op)
{
    int64_t exp = member.memc.get64(SMEMVARIA_C::EXP);
    if (op == '=')
        exp = amount;
    else if (__builtin_add_overflow(exp, amount, &exp))
        exp = amount > 0 ? MAXEXP : 0;
    member.memc.set64(SMEMVARIA_C::EXP, exp);
    recalc(member);
}

void markseen(const CMEMBER &member)
{
    int16_t index = memberindex(member);
    if (index >= 0)
        gamestate.addzuk(KNOWNMEMBER, index);
    for (const SSRCIND &e : member.equipment.items)
        if (e.key >= 0 && e.value >= 0)
            gamestate.addzuk(KNOWNITEM, e.value);
    for (int t = 0; t < slottypecount(SLOTITEM); t++)
        if (hastypeflags(member, SLOTITEM, t, SLOTSHOWN, SLOTHIDDEN))
            gamestate.addzuk(KNOWNEQTYPE, t);
    for (const SSRCIND &e : member.jobs.items)
        if (e.key >= 0 && e.value >= 0)
            gamestate.addzuk(KNOWNJOB, e.value);
    for (int t = 0; t < slottypecount(SLOTJOB); t++)
        if (hastypeflags(member, SLOTJOB, t, SLOTSHOWN, SLOTHIDDEN))
            gamestate.addzuk(KNOWNJOBTYPE, t);
    int16_t mix = lastmatching(member);
    if (mix >= 0)
        gamestate.addzuk(KNOWNJOBMIX, mix);
    logknownids(KNOWNCOND, member.current.conds);
    for (const SSKILLUSE &e : member.current.skilluse.items) {
        if (e.skill < 0)
            continue;
        gamestate.addzuk(KNOWNSKILL, e.skill);
        // What the skill does becomes known with it: its conditions and elements.
        if (const SSKILLINFO *skill = gamedb.skills.at(e.skill))
            skill->skill.logids();
    }
}

void recoverall(CBCHARA &battler)
{
    // Cleared before the loop because cdpmax depends on the battler's conditions.
    battler.conds.clear();
    for (int16_t cdp = 0; cdp < gamedb.cdps.count(); cdp++)
        battler.points.set(cdp, cdpmax(battler, cdp));
}

bool loadinitial(CMEMBER &member, int n)
{
    // Names the member list's loader explicitly; an unqualified call would recurse into this
    // function.
    if (!SMEMBERLIST::loadinitial(member, n))
        return false;
    // Must precede the recovery, so that the maxima are taken with the current block already
    // rebuilt.
    recalc(member);
    recoverall(member);
    return true;
}

void refreshlimits(CBCHARA &battler)
{
    SDMG result;
    result.clear();
    // Decay is collected in the same result as the regeneration, and the single applyresult call
    // below applies both.
    decayconds(battler.conds, result.conds);
    for (int16_t cdp = 0; cdp < gamedb.cdps.count(); cdp++) {
        const SCDPINFO *info = gamedb.cdps.at(cdp);
        int32_t rate = info ? int8_t(info->cdpc.get8(SCDPINFO::REGEN)) : 0;
        if (rate <= 0)
            continue;
        // Rounding up lets even a small maximum gain something: 500 at rate 10 is 1.39 and gives
        // 2.
        double gain = std::ceil(double(cdpmax(battler, cdp)) * rate / 3600.0);
        if (gain > 0)
            result.points.set(cdp, int32_t(std::min(gain, 99999999.0)));
    }
    applyresult(battler, result, 1);
}

void refreshmembers(const SFORMATION &formation)
{
    // Walks a copy of the slots, so the loop stays valid even if the formation changes meanwhile.
    for (const SFORMSLOT &slot : std::vector<SFORMSLOT>(formation.items))
        if (CMEMBER *m = members.at(slot.member))
            refreshlimits(*m);
}
