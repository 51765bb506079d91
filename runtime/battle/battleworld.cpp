// The battle's entries of the event layer's scene table and of the message tags' sources.
#include "core/data/battler.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/battle/battle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/partyrules.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/evworld.h"
#include "runtime/text/msgexpand.h"

namespace {

CFLBTBASE *battletask(CBATTLE *battle) { return battle; }
SLONGVECTOR *battleflagwords(CBATTLE *battle) { return battle ? &battle->flags : nullptr; }
uint8_t *battleresult(CBATTLE *battle) { return battle ? reinterpret_cast<uint8_t *>(&battle->outcome) : nullptr; }
int battlercount(CBATTLE *battle) { return battle ? battle->battlercount() : 0; }

bool battler(CBATTLE *battle, int i, uint8_t *side, int16_t *sourcekind, int16_t *sourceid)
{
    CBCHARA *b = battle ? battle->battlerat(i) : nullptr;
    if (!b)
        return false;
    if (side)
        *side = b->side;
    if (sourcekind)
        *sourcekind = battle->state(i).sourcekind;
    if (sourceid)
        *sourceid = battle->state(i).sourceid;
    return true;
}

int16_t actiontarget(CBATTLE *battle, int i)
{
    if (!battle || !battle->battlerat(i))
        return -1;
    const SBTLSTATE &s = battle->state(i);
    if (s.action && s.action->targets.count() > 0)
        return s.action->targets[0];
    return s.lasttarget;
}

bool battlerstate(CBATTLE *battle, int i, int level)
{
    CBCHARA *b = battle ? battle->battlerat(i) : nullptr;
    return b && teststate(*b, level);
}

int16_t memberbattler(CBATTLE *battle, int member)
{
    // Members take the first places of the list, in table order, on whatever side an event has
    // put them.
    return battle && member >= 0 && battle->battlerat(member) &&
                   member < battle->battlercount() - int(battle->enemies.size())
               ? int16_t(member)
               : int16_t(-1);
}

bool controllossdraw(CBATTLE *battle, int actor)
{
    CBCHARA *b = battle ? battle->battlerat(actor) : nullptr;
    return b && roll600(controlloss(effectiveconds(*b)));
}

const SNMIC *battlername(CBATTLE *battle, int index)
{
    CBCHARA *b = battle ? battle->battlerat(index) : nullptr;
    return b ? static_cast<const SBCHLOAD *>(b) : nullptr;
}

const SNMIC *soleenemy(CBATTLE *battle) { return battle ? battle->soleenemy() : nullptr; }

SMUSICSET *battlemusic(CBATTLE *battle, int which)
{
    return battle && which >= 0 && which < 3 ? &battle->music[which] : nullptr;
}

const SMUSICSET *battleparammusic(CBATTLE *battle, int which)
{
    return battle && which >= 0 && which < 3 ? &battle->parammusic[which] : nullptr;
}

const SINDEXCOMBI *battlelayers(CBATTLE *battle, bool front)
{
    return battle ? (front ? &battle->param.frontlayers : &battle->param.backlayers) : nullptr;
}

bool battlemainfade(CBATTLE *battle, int32_t *colour, int16_t *strength)
{
    if (!battle)
        return false;
    if (colour)
        *colour = battle->param.block.get32(SBTLPARAM_C::FADECOLOUR);
    if (strength)
        *strength = battle->param.block.get16(SBTLPARAM_C::FADEVALUE);
    return true;
}

SINDEXCOMBI *condchanges(CBATTLE *battle) { return battle ? &battle->globalcondlist : nullptr; }

bool downpending(CBATTLE *battle) { return battle && battle->downpending(); }

// The battle ends with the outcome (negative: its own); the party is refreshed and placed again
// unless only enemies fought.
void endbattle(CBATTLE *battle, int16_t outcome)
{
    if (!battle)
        return;
    if (SPARTY *party = currentpartyrecord()) {
        if (!battle->enemyonly())
            refreshmembers(party->formation);
        placemembers(party->formation);
    }
    battle->finish(outcome < 0 ? int16_t(battle->outcome) : outcome);
}

// The rewards of a kind, with the party's escape and whether escape was certain.
void rewards(CBATTLE *battle, SSTR *text, uint8_t kind)
{
    if (!battle)
        return;
    const int info = (battle->escaped & 7) | ((battle->battleflags() & BATTLESUREESCAPE) ? 8 : 0);
    battlerewards(text, kind, *battle, info);
}

bool firstevents(CBATTLE *battle, SEVRUNNER **chain) { return battle && chain && battle->runfirstevents(chain); }

// The enemy group as the data file holds it; false when there is none.
bool loadgroup(int16_t group, SENEMYGROUP &out) { return group >= 0 && loadrecord(out, SECTION_ENEMYGROUPS, group); }

int groupsize(int16_t group)
{
    SENEMYGROUP g;
    return loadgroup(group, g) ? g.enemies.count() : 0;
}

// The name record of the battler that entry i of the group makes: an enemy record or a party
// member.
bool groupenemy(int16_t group, int i, SNMICEX *record)
{
    SENEMYGROUP g;
    if (!record || !loadgroup(group, g) || i < 0 || i >= g.enemies.count())
        return false;
    const SENEMYENTRY &e = g.enemies[i];
    if (e.kind == 1) {
        const CMEMBER *m = members.at(e.id);
        if (!m)
            return false;
        record->assign(*m);
        return true;
    }
    SBCHLOAD enemy;
    if (e.kind != 0 || e.id < 0 || !loadrecord(enemy, SECTION_ENEMIES, e.id))
        return false;
    record->assign(enemy);
    return true;
}

// The picture set of an enemy record, kept until the next one is asked for.
const SPICSET *enemypictures(int16_t enemy)
{
    static SBCHLOAD record;
    if (enemy < 0 || !loadrecord(record, SECTION_ENEMIES, enemy))
        return nullptr;
    return &record.stats.pictures;
}

} // namespace

void installbattleworld()
{
    installbattlerworld();
    evworld.battletask = battletask;
    evworld.battleflags = battleflagwords;
    evworld.battleresult = battleresult;
    evworld.battlercount = battlercount;
    evworld.battler = battler;
    evworld.actiontarget = actiontarget;
    evworld.teststate = battlerstate;
    evworld.memberbattler = memberbattler;
    evworld.controllossdraw = controllossdraw;
    evworld.battlemusic = battlemusic;
    evworld.battleparammusic = battleparammusic;
    evworld.battlelayers = battlelayers;
    evworld.battlemainfade = battlemainfade;
    evworld.condchanges = condchanges;
    evworld.downpending = downpending;
    evworld.endbattle = endbattle;
    evworld.battlerewards = rewards;
    evworld.firstevents = firstevents;
    evworld.groupsize = groupsize;
    evworld.groupenemy = groupenemy;
    evworld.enemypictures = enemypictures;
    expandsources.battler = battlername;
    expandsources.soleenemy = soleenemy;
}
