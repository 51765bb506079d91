#include "runtime/field/fieldworld.h"

#include "core/data/gamedb.h"
#include "core/data/infoclasses.h"
#include "core/data/pictrecords.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/host/fades.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/partyrules.h"
#include "runtime/script/evworld.h"

namespace {

// Installed at start-up, before any field exists: without a field each entry reads as "not
// there" (0, -1 or null).
CFLBTBASE *fieldtask(CFIELD *f) { return f; }
int16_t mapnumber(const CFIELD *f) { return f ? f->mapnumber : int16_t(-1); }
SLONGVECTOR *mapflags(CFIELD *f) { return f ? &f->mapinfo.flags : nullptr; }
const SCODETABLE *mapevents(CFIELD *f) { return f ? &f->mapinfo.events : nullptr; }

int riding(CFIELD *f)
{
    CFCHARA *p = f ? f->player() : nullptr;
    return p && f->chara(p->chara.carrier) ? 1 : 0;
}

int charcount(CFIELD *f) { return f ? int(f->charas.size()) : 0; }

bool chara(CFIELD *f, int i, int16_t *id, int16_t *member)
{
    CFCHARA *c = f ? f->chara(i) : nullptr;
    if (!c)
        return false;
    if (id)
        *id = c->chara.id;
    if (member)
        *member = c->chara.member;
    return true;
}

int16_t player(CFIELD *f) { return f ? f->playerindex : int16_t(-1); }

int16_t carrier(CFIELD *f, int i)
{
    CFCHARA *c = f ? f->chara(i) : nullptr;
    return c && f->chara(c->chara.carrier) ? c->chara.carrier : int16_t(-1);
}

int16_t charamap(CFIELD *f, int16_t character)
{
    CFCHARA *c = f ? f->chara(character) : nullptr;
    return c ? c->chara.map : int16_t(-6);
}

int16_t cellunderplayer(CFIELD *f)
{
    CFCHARA *p = f ? f->player() : nullptr;
    return p ? int16_t(f->cellindexat(p->chara.x, p->chara.y)) : int16_t(-1);
}

void play(CFCHARA *c, int64_t kind, int16_t loops)
{
    if (c)
        playanimation(*c, int(kind), loops);
}

// A field character's attribute by its expression code; 0 for codes that name nothing here.
int64_t charattribute(CFIELD *field, int i, int attr)
{
    const CFCHARA *c = field ? field->chara(i) : nullptr;
    if (!c)
        return 0;
    const SFCHLOAD_C &s = c->chara;
    switch (attr) {
    case 1: return s.visible;
    case 2: return s.x;
    case 3: return s.y;
    case 4: return int8_t(s.dir);
    case 5: return s.map;
    case 6: return s.z;
    case 7: return s.vspeed;
    case 8: return s.gravity;
    case 9: return s.speed;
    case 10: return c->pictures.walkspeed;
    // The animation player's frame and time, as the fc command judges them.
    case 11: return s.baseframe;
    case 12: return s.basetime;
    case 26: return c->pos.height;
    case 28: return s.music.music;
    default: return 0;
    }
}

// An attribute of a map event cell by its expression code.
int64_t cellattribute(CFIELD *field, int i, int attr)
{
    const SMAPCELL *c = field ? field->cellkind(i) : nullptr;
    if (!c)
        return 0;
    switch (attr) {
    case 1: return c->cell.ani;
    case 2: return c->cell.ans;
    case 3: return c->cell.anw;
    case 5: return c->battlefields.first();
    case 6: return c->battlefieldref.first();
    case 7: return c->cell.encount;
    case 12: return c->pos.height;
    default: return 0;
    }
}

// The condition flag that forbids saving.
constexpr int32_t CONDFLAG_NOSAVE = 0x100;

bool idsforbidsave(const SINDEXARRAY &ids)
{
    for (int16_t id : ids.ids())
        if (const SCONDINFO *info = gamedb.conds.at(id))
            if (info->condc.get32(SCONDINFO::FLAGS) & CONDFLAG_NOSAVE)
                return true;
    return false;
}

// A condition in force on the current party, on the map or under the player forbids saving.
int savelocked(CFIELD *f)
{
    if (const SPARTY *party = currentpartyrecord())
        if (hascondflag(partyconds(party->formation), CONDFLAG_NOSAVE))
            return 1;
    if (!f)
        return 0;
    if (idsforbidsave(f->mapinfo.damageconds))
        return 1;
    const CFCHARA *p = f->player();
    const SMAPCELL *cell = p ? f->cellkind(f->cellindexat(p->chara.x, p->chara.y)) : nullptr;
    return cell && idsforbidsave(cell->conds) ? 1 : 0;
}

// The current party's stored return map, -1 (none) as it is stored.
int16_t returnmap()
{
    const SPARTY *party = currentpartyrecord();
    return party ? party->partyc.get16(SPARTY_C::MAP) : int16_t(-1);
}

// The map an entry of a move-point list leads to; -5 when there is none.
int16_t warpmap(int64_t list, int16_t key, SEVRUNNER *context, CFIELD *field, CBATTLE *battle)
{
    SWARPPOS warp;
    if (list < 0 || list > INT16_MAX || !CFIELD::loadwarp(int(list), warp))
        return -5;
    int i = findentry(warp, key, context, field, battle);
    return i >= 0 ? warp.entries[size_t(i)].map : int16_t(-5);
}

CFLDMAPINFO_C *mapsettings(CFIELD *f) { return f ? &f->mapinfo.settings : nullptr; }
const CFLDMAPINFO_C *maploaded(CFIELD *f) { return f ? &f->loadedsettings : nullptr; }
SMUSICSET *fieldmusic(CFIELD *f) { return f ? &f->musicfield : nullptr; }

void freecamera(CFIELD *f)
{
    if (f)
        f->cameraindex = -1;
}

void placeview(CFIELD *f, int32_t x, int32_t y)
{
    if (!f)
        return;
    f->cameraindex = -1;
    f->view.viewx = f->clampscrollx(x);
    f->view.viewy = f->clampscrolly(y);
}

const SPICSET *charapictures(CFIELD *f, int i)
{
    CFCHARA *c = f ? f->chara(i) : nullptr;
    return c ? &c->pictures : nullptr;
}

// Inside the game area: the message placement compares it with heights of that area.
bool playerscreeny(CFIELD *f, int32_t *y)
{
    CFCHARA *p = f ? f->player() : nullptr;
    if (!p || !p->chara.visible)
        return false;
    *y = p->chara.y * 32 + (p->chara.suby - p->chara.z) / 4 - f->view.viewy;
    return true;
}

// The map name shows for the count of steps; a negative count takes the game's default.
void showmapname(CFIELD *f, int16_t count)
{
    if (f)
        f->balloon = count < 0 ? gamedb.base.mapnametimes[0] : count;
}

// What the map adds to transitions: its own fades, and the alternate blocks of the base
// settings while its second flag word is set.
bool fademap(CFIELD *f, SFADEMAP *map)
{
    if (!f || !map)
        return false;
    map->alternate = f->mapinfo.flags.get(1) != 0;
    map->fadeout = f->mapinfo.settings.battlefadeout;
    map->fadein = f->mapinfo.settings.battlefadein;
    return true;
}

// The map's won, lost and escape events, the game's defaults where the map leaves them unset.
SEVREF outcomeevent(CFIELD *f, int outcome)
{
    if (!f)
        return SEVREF();
    switch (outcome) {
    case 1: return CFIELD::ordefault(f->mapinfo.wonevent, CFIELD::DEFAULT_WON);
    case 2: return CFIELD::ordefault(f->mapinfo.lostevent, CFIELD::DEFAULT_LOST);
    case 3: return CFIELD::ordefault(f->mapinfo.escevent, CFIELD::DEFAULT_ESCAPE);
    default: return SEVREF();
    }
}

const SMAPCELL *mapcell(CFIELD *f, int i) { return f ? f->cellkind(i) : nullptr; }

SSRCSHORTARRAY cellgroups(CFIELD *f, int i)
{
    const SMAPCELL *kind = f ? f->cellkind(i) : nullptr;
    return kind ? enegrlist(*kind, f->mapinfo.cells) : SSRCSHORTARRAY();
}

const SINDEXCOMBI *mapconditions(CFIELD *f) { return f ? &f->mapinfo.damageconds : nullptr; }

SINDEXCOMBI *maplayers(CFIELD *f, bool front)
{
    return !f ? nullptr : front ? &f->mapinfo.frontlayers : &f->mapinfo.backlayers;
}

} // namespace

void installfieldworld()
{
    evworld.fieldtask = fieldtask;
    evworld.mapsettings = mapsettings;
    evworld.maploaded = maploaded;
    evworld.fieldmusic = fieldmusic;
    evworld.freecamera = freecamera;
    evworld.placeview = placeview;
    evworld.charapictures = charapictures;
    evworld.playerscreeny = playerscreeny;
    evworld.mapnumber = mapnumber;
    evworld.mapflags = mapflags;
    evworld.mapevents = mapevents;
    evworld.riding = riding;
    evworld.charcount = charcount;
    evworld.chara = chara;
    evworld.player = player;
    evworld.carrier = carrier;
    evworld.charamap = charamap;
    evworld.cellunderplayer = cellunderplayer;
    evworld.warpmap = warpmap;
    evworld.savelocked = savelocked;
    if (!evworld.returnmap)
        evworld.returnmap = returnmap;
    evworld.playanimation = play;
    evworld.charattr = charattribute;
    evworld.cellattr = cellattribute;
    evworld.showmapname = showmapname;
    evworld.fademap = fademap;
    evworld.outcomeevent = outcomeevent;
    evworld.mapcell = mapcell;
    evworld.cellgroups = cellgroups;
    evworld.mapconditions = mapconditions;
    evworld.maplayers = maplayers;
}
