// What events read of the field task: its map, flags, map events and characters.
#include "core/data/fieldchara.h"
#include "runtime/events/evworld.h"
#include "runtime/field/field.h"

namespace {

// Null without a field, so the attribute readers and table entries below need one test for a
// missing field and a missing character alike.
CFCHARA *charaof(CFIELD *field, int i) { return field ? field->chara(i) : nullptr; }

// A field character's attribute by its expression code; 0 for codes that name nothing here.
int64_t charattribute(CFIELD *field, int i, int attr)
{
    const CFCHARA *c = charaof(field, i);
    if (!c)
        return 0;
    const SFCHLOAD_C &s = c->chara;
    switch (attr) {
    case 1: return s.visible;
    case 2: return s.x;
    case 3: return s.y;
    // The direction goes out as a signed byte: a low byte of 255 reads as -1.
    case 4: return int8_t(s.dir);
    case 5: return s.map;
    case 6: return s.z;
    case 7: return s.vspeed;
    case 8: return s.gravity;
    case 9: return s.speed;
    case 10: return c->pictures.walkspeed;
    case 26: return c->pos.height;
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
    // Only the first entry of each of the two lists goes out; an expression gets one number, not a
    // list.
    case 5: return c->battlefields.first();
    case 6: return c->battlefieldref.first();
    case 7: return c->cell.encount;
    case 12: return c->pos.height;
    default: return 0;
    }
}

} // namespace

// Until this has run, the entries set here are null and events find no field. The lambdas capture
// nothing, which lets them convert to the table's plain function pointers.
void installfieldworld()
{
    // The return type is spelled out because a lambda returning CFIELD * would not convert to an
    // entry that returns the base class pointer.
    evworld.fieldtask = [](CFIELD *f) -> CFLBTBASE * { return f; };
    evworld.mapnumber = [](const CFIELD *f) { return f->mapnumber; };
    // Gives the map's own flag words, not a copy, so what an event writes through the pointer
    // changes the map.
    evworld.mapflags = [](CFIELD *f) { return &f->mapinfo.flags; };
    evworld.mapevents = [](CFIELD *f) -> const SCODETABLE * { return &f->mapinfo.events; };
    evworld.riding = [](CFIELD *f) {
        const CFCHARA *p = f->player();
        // Carrier 0 is a valid list index, so riding is tested with >= 0; a player with carrier -1
        // rides nobody.
        return p && p->chara.carrier >= 0 ? 1 : 0;
    };
    evworld.charcount = [](CFIELD *f) { return int(f->charas.size()); };
    // The id and member are written only when the result is true; on false the caller's variables
    // keep their old values.
    evworld.chara = [](CFIELD *f, int i, int16_t *id, int16_t *member) {
        const CFCHARA *c = charaof(f, i);
        if (!c)
            return false;
        *id = c->chara.id;
        *member = c->chara.member;
        return true;
    };
    evworld.player = [](CFIELD *f) { return f->playerindex; };
    evworld.carrier = [](CFIELD *f, int i) {
        const CFCHARA *c = charaof(f, i);
        return c ? c->chara.carrier : int16_t(-1);
    };
    evworld.charattr = charattribute;
    evworld.cellattr = cellattribute;
}
