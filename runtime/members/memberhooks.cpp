/*
 * Connects the field to the member and party tables by filling the fieldhooks pointers with the
 * functions here. Members and parties are saved as one buffer per record in table order and read
 * back into records that already exist, so the tables have to be loaded before a save is applied
 * to them. The walking hooks look up the current party at each call and do nothing, or answer
 * neutrally, when there is none. After a new game or a load the members are recalculated before
 * the formation is placed.
 */
#include "runtime/members/memberhooks.h"

#include <vector>

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/sound.h"
#include "runtime/host/task.h"
#include "runtime/members/fieldhooks.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/partyrules.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/expreval.h"
#include "runtime/script/fieldseam.h"

namespace {

// The stored form keeps the standing position and the battle group as the two member values.
void storeplacement(CMEMBER &m)
{
    m.membervalue1 = m.standpos;
    m.membervalue2 = m.group;
}

void takeplacement(CMEMBER &m)
{
    // The reverse of storeplacement. It has to follow a read, which brings in the two member
    // values copied here.
    m.standpos = m.membervalue1;
    m.group = m.membervalue2;
}

void savemembers(std::vector<SBUFFER> &blocks)
{
    blocks.clear();
    for (int i = 0; i < members.count(); i++) {
        CMEMBER *m = members.at(i);
        // Has to come before write, or the block would hold the placement of an earlier save or
        // load.
        storeplacement(*m);
        blocks.emplace_back();
        m->write(blocks.back());
    }
}

void loadmembers(const std::vector<SBUFFER> &blocks)
{
    for (size_t i = 0; i < blocks.size(); i++) {
        CMEMBER *m = members.at(int(i));
        // The table sets the limit: with 12 blocks and 10 members the last two blocks are dropped.
        // With fewer blocks than members the remaining members stay as they are.
        if (!m)
            break;
        uint32_t cursor = 0;
        m->read(blocks[i], cursor);
        takeplacement(*m);
    }
}

void saveparties(std::vector<SBUFFER> &blocks)
{
    blocks.clear();
    for (int i = 0; i < parties.count(); i++) {
        blocks.emplace_back();
        parties.at(i)->write(blocks.back());
    }
}

void loadparties(const std::vector<SBUFFER> &blocks)
{
    for (size_t i = 0; i < blocks.size(); i++) {
        SPARTY *p = parties.at(int(i));
        if (!p)
            break;
        uint32_t cursor = 0;
        p->read(blocks[i], cursor);
    }
}

void loadtables()
{
    members.clear();
    members.load();
    // Freshly loaded records carry their placement in the two member values just as saved ones do.
    for (int i = 0; i < members.count(); i++)
        takeplacement(*members.at(i));
    parties.clear();
    parties.load();
}

void cleartables()
{
    members.clear();
    parties.clear();
}

void recalcmembers()
{
    for (int i = 0; i < members.count(); i++)
        recalc(*members.at(i));
}

bool leader(const char *&name, int16_t &level)
{
    // Static because the caller receives only a pointer into it; the name holds until the next
    // call overwrites it.
    static SSTR first;
    const SPARTY *party = currentpartyrecord();
    int16_t m = party ? party->slotmember(party->partyc.get16(SPARTY_C::LEADER)) : int16_t(-1);
    const CMEMBER *member = members.at(m);
    // Without a party, or with an empty leader slot, the number is -1 and finds no member; the
    // first member of the table then stands in.
    if (!member)
        member = members.at(0);
    if (!member)
        return false;
    first = member->getname();
    name = first.c_str();
    level = member->memc.get16(SMEMVARIA_C::LEVEL);
    return true;
}

const SPICSET *memberpictures(int member)
{
    const CMEMBER *m = members.at(member);
    return m ? &m->current.pictures : nullptr;
}

double encounterrate(bool first, bool second)
{
    const SPARTY *party = currentpartyrecord();
    // 1.0 is the neutral factor, so a missing party leaves the encounter rate unchanged.
    return party ? rateproduct(partyconds(party->formation), first, second) : 1.0;
}

bool encounterstep(int32_t chance)
{
    SPARTY *party = currentpartyrecord();
    return party && party->encounterstep(chance, gamedb.base.encounterstability);
}

// What a member's field effects show on the field: the field-damage sound (the fifth system
// sound) and the pop-up over the member's characters.
class SMEMBERSTEPVIEW : public SFIELDRESULTVIEW {
public:
    SMEMBERSTEPVIEW(CFIELD *f, int16_t m) : field(f), member(m) {}
    void damagesound() override { soundqueue.addunique(gamedb.base.systemsounds[4]); }
    void showmemberdamage(CBCHARA &, const SDMG &result) override
    {
        if (field)
            fieldseam.showmemberdamage(field, result, member);
    }
    CFIELD *field;
    int16_t member;
};

// One step for the members of the current party. Conditions tick and their result is applied even
// without effects or a field; the map's extra conditions, the redraw and the end events need a
// field.
void conditionstep(CFIELD *field, int cellkind, bool effects)
{
    const SPARTY *party = currentpartyrecord();
    if (!party)
        return;
    // The conditions the map and the cell kind under the player add to the field effects.
    SINDEXCOMBI extra;
    if (effects && field) {
        const CFLDMAPINFO &mapinfo = *fieldseam.mapinfo(field);
        for (int16_t id : mapinfo.damageconds.ids())
            extra.add(id);
        if (const SMAPCELL *cell = mapinfo.cells.get(cellkind))
            for (int16_t id : cell->conds.ids())
                extra.add(id);
    }
    bool shown = false;
    struct ENDED {
        SEVREF event;
        int16_t member;
    };
    std::vector<ENDED> ended;
    // Runs over a copy of the slots, so a formation changed by an effect can't upset the loop.
    for (const SFORMSLOT &slot : std::vector<SFORMSLOT>(party->formation.items)) {
        CMEMBER *m = members.at(slot.member);
        if (!m)
            continue;
        SDMG result;
        // Copied before the tick, because endevents finds the ended conditions by comparing the
        // two states.
        SCOND before = m->conds;
        tickconds(m->conds, result, 2, false);
        applyresult(*m, result, 1);
        if (effects) {
            SMEMBERSTEPVIEW view(field, slot.member);
            // The |= runs the effects for each member; a short-circuiting || would stop running
            // them after the first one that showed something.
            shown |= fieldcondeffects(*m, extra, view);
        }
        // A condition that the tick or a condition's field skill took away both count as ended.
        for (const SEVREF &ref : endevents(before, m->conds))
            ended.push_back({ref, slot.member});
    }
    if (shown && field)
        fieldseam.refreshcharas(field);
    // The end events last, on the field's chain with the member as their actor.
    if (field)
        for (const ENDED &e : ended) {
            CESSENCE *task = fieldseam.task(field);
            hoststartevent(&task->evchain, SEVSCENE{task, field, nullptr, nullptr}, e.event, -1, e.member);
        }
}

bool partycanact()
{
    const SPARTY *party = currentpartyrecord();
    return party && !alldown(party->formation);
}

int16_t walker(int position)
{
    const SPARTY *party = currentpartyrecord();
    return party ? partywalker(*party, position) : int16_t(-1);
}

void recordposition(int16_t map, int16_t x, int16_t y, uint8_t dir)
{
    SPARTY *party = currentpartyrecord();
    if (!party)
        return;
    party->partyc.set16(SPARTY_C::MAP, map);
    party->partyc.set16(SPARTY_C::CELLX, x);
    party->partyc.set16(SPARTY_C::CELLY, y);
    party->partyc.set8(SPARTY_C::FACING, dir);
}

bool jobmixcondition(const SEQUATION &condition, const CMEMBER &)
{
    // The four context arguments are null and the member isn't passed on, so the answer is the
    // same whichever member is asked about. A result other than 0 counts as met.
    return evalexpr(condition, nullptr, nullptr, nullptr, nullptr) != 0;
}

} // namespace

void newgamemembers()
{
    for (int i = 0; i < members.count(); i++) {
        recalc(*members.at(i));
        // Recovery follows the recalculation so that it works with the fresh limits.
        recoverall(*members.at(i));
    }
    for (int i = 0; i < parties.count(); i++) {
        parties.at(i)->validate();
        // The leader is chosen after validate, from a formation that has been checked.
        parties.at(i)->resetleader();
    }
    if (const SPARTY *party = currentpartyrecord())
        placemembers(party->formation);
}

void afterloadmembers()
{
    for (int i = 0; i < parties.count(); i++)
        parties.at(i)->validate();
    // An index that doesn't fit the table falls back to the first party: with 2 parties, 5 becomes
    // 0. This has to happen before currentpartyrecord is asked below.
    if (gamestate.party < 0 || gamestate.party >= parties.count())
        gamestate.party = 0;
    // No recoverall here, unlike in a new game, so loading heals nobody.
    for (int i = 0; i < members.count(); i++)
        recalc(*members.at(i));
    if (const SPARTY *party = currentpartyrecord())
        placemembers(party->formation);
}

// Stores function pointers and reads no table itself, so it doesn't depend on the tables being
// loaded.
void installmemberhooks()
{
    fieldhooks.savemembers = savemembers;
    fieldhooks.loadmembers = loadmembers;
    fieldhooks.saveparties = saveparties;
    fieldhooks.loadparties = loadparties;
    fieldhooks.loadtables = loadtables;
    fieldhooks.cleartables = cleartables;
    fieldhooks.recalcmembers = recalcmembers;
    fieldhooks.leader = leader;
    fieldhooks.newgame = newgamemembers;
    fieldhooks.afterload = afterloadmembers;
    fieldhooks.memberpictures = memberpictures;
    fieldhooks.encounterrate = encounterrate;
    fieldhooks.encounterstep = encounterstep;
    fieldhooks.conditionstep = conditionstep;
    fieldhooks.partycanact = partycanact;
    fieldhooks.walker = walker;
    fieldhooks.recordposition = recordposition;
    setjobmixtest(jobmixcondition);
}
