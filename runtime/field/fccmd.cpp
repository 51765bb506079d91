// The field-character command: tests and changes one character of the field (visibility, cell,
// direction, map, motion, pictures, movement pattern, links, music) and moves it on the map.
// Every operand is read, also when the reference names no character.
#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/pictrecords.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evoptions.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/direction.h"
#include "runtime/field/field.h"
#include "runtime/host/picture.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/condpictures.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

// Sub-command 31 and the animation sub-commands' picture category of field characters.
constexpr int SUB_LAST = 31;

// The state one command shares among its helpers. pc refers to the runner's own read position, so
// an operand left unread would make the following bytes decode as something else. c is looked up
// through field, so a set c means field is set too; the helpers test only c before they use field.
struct SFCRUN {
    SEVRUNNER &cx;
    const SBUFFER &code;
    uint32_t &pc;
    SJUDGE &judge;
    CFIELD *field;
    CFCHARA *c;
};

int16_t sign(int v) { return int16_t(v > 0 ? 1 : v < 0 ? -1 : 0); }

// The character a position mode names: this one (1 and others), the player (2), the caller (3).
CFCHARA *modechara(const SFCRUN &r, int mode)
{
    if (!r.field)
        return nullptr;
    switch (mode) {
    case 2: return r.field->player();
    case 3: return r.field->chara(r.cx.caller.character);
    default: return r.c;
    }
}

// Where a position mode starts from; found is false when its object is missing (nothing is
// added then). Mode 6's operands are read here.
struct SBASE {
    bool found = false;
    int x = 0, y = 0, dir = 0;
};

// Copies out the cell and direction a mode refers to, so later changes to the character don't
// alter the base. Modes without an object of their own, such as 0, leave found false and the base
// at zero.
SBASE positionbase(SFCRUN &r, int mode)
{
    SBASE b;
    auto take = [&](const CFCHARA *c) {
        if (c) {
            b.found = true;
            b.x = c->chara.x;
            b.y = c->chara.y;
            b.dir = c->chara.dir;
        }
    };
    switch (mode) {
    case 1:
        take(r.c);
        break;
    case 2:
        take(r.field ? r.field->player() : nullptr);
        break;
    case 3:
        take(r.field ? r.field->chara(r.cx.caller.character) : nullptr);
        break;
    case 4:
        if (const SPARTY *p = currentpartyrecord()) {
            b.found = true;
            b.x = p->partyc.get16(SPARTY_C::CELLX);
            b.y = p->partyc.get16(SPARTY_C::CELLY);
            b.dir = p->partyc.getu8(SPARTY_C::FACING);
        }
        break;
    case 5:
        if (r.c) {
            // The definition is loaded into a copy, so the live character keeps its state. If
            // there is no definition, reloadchara changes nothing and the base is the character's
            // present place.
            CFCHARA definition = *r.c;
            reloadchara(definition, r.c->index);
            take(&definition);
        }
        break;
    case 6: {
        int64_t list = readevalexpr(r.code, r.pc, &r.cx, r.field, r.cx.battle, &r.judge);
        int16_t key = codes16(r.code, r.pc);
        SWARPPOS warp;
        if (list >= 0 && list <= INT16_MAX && CFIELD::loadwarp(int(list), warp)) {
            int i = findentry(warp, key, &r.cx, r.field, r.cx.battle);
            if (i >= 0) {
                const SWARPENTRY &e = warp.entries[size_t(i)];
                b.found = true;
                b.x = e.x;
                b.y = e.y;
                b.dir = e.dir;
            }
        }
        break;
    }
    default:
        break;
    }
    return b;
}

// Tests or sets the facing. For modes 1 to 5 the operand is a signed turn added to the base's
// direction: base 44 with value 8 gives 52, wrapped to 4. Mode 0, or mode 6 without an entry,
// takes the value as it stands, and an assignment then ignores a negative one.
void direction(SFCRUN &r)
{
    uint8_t op = codeu8(r.code, r.pc);
    uint8_t mode = codeu8(r.code, r.pc);
    int8_t value = int8_t(codeu8(r.code, r.pc));
    SBASE base = positionbase(r, mode);
    int v = value;
    if (mode == 6)
        v = base.found ? adddir(base.dir, value) : value;
    else if (mode >= 1 && mode <= 5)
        v = adddir(base.found ? base.dir : 0, value);
    if (!r.c)
        return;
    if (op < 20) {
        r.judge.apply(judgeint(r.c->chara.dir, v, op));
    } else if (v >= 0) {
        // A direction is kept within its 48 steps whatever the script gives.
        r.c->chara.dir = uint8_t(op == 21 ? adddir(r.c->chara.dir, v) : posmod(v, 48));
    }
}

// The walking picture a pic operand names for a member: the picture of kind k of its set (or of
// the first of the kind's fallbacks it has a picture for), or its condition picture for a
// negative kind; the plain value when there is no such member.
int16_t memberpicture(int16_t member, int16_t kind, int16_t plain)
{
    if (member < 0 || member >= members.count())
        return plain;
    if (kind < 0)
        return condpicture(*members.at(member), 20);
    const SPICSET *set = fieldhooks.memberpictures ? fieldhooks.memberpictures(member) : nullptr;
    return set ? findpicture(set->walkpics, kind, false) : int16_t(-1);
}

// Tests or replaces the entry of kind 0 in the character's walking pictures. The layout of the
// operands depends on source: 1 has a member and a kind, 2 and 3 only a kind, 4 nothing, and
// others a picture number.
void picture(SFCRUN &r)
{
    uint8_t op = codeu8(r.code, r.pc);
    uint8_t source = codeu8(r.code, r.pc);
    int16_t p = 0, k = -1;
    if (source == 1) {
        p = codes16(r.code, r.pc);
        k = codes16(r.code, r.pc);
    } else if (source == 2 || source == 3) {
        k = codes16(r.code, r.pc);
    } else if (source != 4) {
        p = codes16(r.code, r.pc);
    }
    int16_t o = p;
    switch (source) {
    case 1:
        o = memberpicture(p, k, p);
        break;
    case 2: {
        const SPARTY *party = r.field ? currentpartyrecord() : nullptr;
        int16_t m = party ? party->slotmember(party->partyc.get16(SPARTY_C::LEADER)) : int16_t(-1);
        o = m >= 0 ? memberpicture(m, k, p) : p;
        break;
    }
    case 3:
        o = memberpicture(r.cx.caller.member, k, p);
        break;
    case 4:
        if (r.c) {
            CFCHARA definition = *r.c;
            reloadchara(definition, r.c->index);
            o = picturekind(definition.pictures, 0);
        }
        break;
    default:
        break;
    }
    if (!r.c)
        return;
    int16_t walking = picturekind(r.c->pictures, 0);
    if (op < 20) {
        r.judge.apply(judgeint(walking, o, op));
        return;
    }
    SSRCINDARRAY &table = r.c->pictures.walkpics;
    // findoradd may create the entry, so its key and value are both written; refreshcharas then
    // carries the new number into the shown picture of a visible character on this map.
    int16_t slot = table.findoradd(0);
    if (!table.valid(slot))
        return;
    table[slot].key = 0;
    table[slot].value = int16_t(assignint(walking, o, op));
    r.field->refreshcharas();
}

// Sets up a forced step rather than moving the character. While forcex or forcey is nonzero on a
// visible character of the current map, CFIELD::step returns before it runs events.
void walk(SFCRUN &r)
{
    uint8_t mode = codeu8(r.code, r.pc);
    int16_t speed = codes16(r.code, r.pc);
    int16_t a = codes16(r.code, r.pc);
    int16_t b = codes16(r.code, r.pc);
    int8_t turn = int8_t(codeu8(r.code, r.pc));
    if (!r.c)
        return;
    SFCHLOAD_C &k = r.c->chara;
    if (mode == 0) {
        r.c->forcex = a;
        r.c->forcey = b;
        if (turn >= 0)
            k.dir = uint8_t(posmod(turn, 48));
    } else {
        // The facing is taken before turn is added, so the step follows the old direction while
        // the character ends up facing the new one.
        int d = k.dir;
        r.c->forcex = int16_t(dirx(d) * a + diry(d) * b);
        r.c->forcey = int16_t(diry(d) * a + dirx(d) * b);
        if (turn >= 0)
            k.dir = uint8_t(adddir(k.dir, turn));
    }
    r.c->forcespeed = speed >= 1 ? speed : k.speed;
}

// Sends the character towards a cell, not all the way: only the sign of each distance is stored. A
// target 3 cells right and 1 up gives forcex 1 and forcey -1. Flag 1 asks for the step and flag 2
// for turning towards the target, so either can be used alone.
void walkto(SFCRUN &r)
{
    uint8_t flags = codeu8(r.code, r.pc);
    int16_t speed = codes16(r.code, r.pc);
    uint8_t target = codeu8(r.code, r.pc);
    int tx = 0, ty = 0;
    if (target == 0) {
        tx = codes16(r.code, r.pc);
        ty = codes16(r.code, r.pc);
    } else {
        int16_t other = readcharref(r.code, r.pc, &r.cx, r.field, &r.judge);
        CFCHARA *o = r.field ? r.field->chara(other) : nullptr;
        if (target == 1 && o) {
            tx = o->chara.x;
            ty = o->chara.y;
        }
    }
    if (!r.c)
        return;
    SFCHLOAD_C &k = r.c->chara;
    if (flags & 1) {
        r.c->forcex = sign(tx - k.x);
        r.c->forcey = sign(ty - k.y);
        r.c->forcespeed = speed >= 1 ? speed : k.speed;
    }
    if (flags & 2)
        k.dir = uint8_t(dirof(tx - k.x, ty - k.y));
}

// One axis of a placing: the operand, turned into a vector when asked, and the mode's base.
struct SAXIS {
    uint8_t mode = 0;
    uint8_t turn = 0;
    int16_t value = 0;
    SBASE base;
};

SAXIS readaxis(SFCRUN &r)
{
    SAXIS a;
    a.mode = codeu8(r.code, r.pc);
    a.turn = codeu8(r.code, r.pc);
    a.value = codes16(r.code, r.pc);
    // Mode 6 reads its own operands inside positionbase, and they follow the value, so this call
    // must stay last.
    a.base = positionbase(r, a.mode);
    return a;
}

// The direction an axis turns along: its mode's character's, quantised by the turn.
int turndir(SFCRUN &r, const SAXIS &a)
{
    const CFCHARA *c = modechara(r, a.mode);
    int d = c ? c->chara.dir : 0;
    // Rounds up to the next quarter turn: 13 becomes 24 / 12 * 12 = 24, while 12 stays 12 and 37
    // wraps to 0.
    if (a.turn == 2)
        return posmod(d + 11, 48) / 12 * 12;
    // Rounds down to the quarter turn: 13 gives 12 and 47 gives 36.
    if (a.turn == 3)
        return posmod(d, 48) / 12 * 12;
    return d;
}

// The target cell of move and mvable.
void placetarget(SFCRUN &r, const SAXIS &ax, const SAXIS &ay, int &tx, int &ty)
{
    tx = ty = 0;
    // A turned operand moves along the direction and can change both axes: with direction 12 an x
    // operand of 2 adds nothing to tx and 2 to ty. On a diagonal both change by the full value.
    if (ax.turn) {
        int d = turndir(r, ax);
        tx += dirx(d) * ax.value;
        ty += diry(d) * ax.value;
    } else {
        tx += ax.value;
    }
    if (ay.turn) {
        int d = turndir(r, ay);
        tx += dirx(d) * ay.value;
        ty += diry(d) * ay.value;
    } else {
        ty += ay.value;
    }
    // Each axis takes only its own coordinate from its base, so x can start from one character and
    // y from another.
    if (ax.mode != 0 && ax.base.found)
        tx += ax.base.x;
    if (ay.mode != 0 && ay.base.found)
        ty += ay.base.y;
}

// Whether the character may stand on the cell: inside the map and able to enter it.
bool mayenter(CFCHARA &c, const SINDEXARRAY &abilities, int x, int y)
{
    SCELLPROBE p = probecell(c, x, y);
    if (p.outside)
        return false;
    // Each region on the cell must be among the abilities; a cell without regions passes with any
    // abilities, even none.
    for (int16_t id : p.pos.regions.ids())
        if (!abilities.contains(id))
            return false;
    return true;
}

// Carries out both the move and its test. Both axes are read with all their operands before the
// character is checked, and the test form has no view byte.
void place(SFCRUN &r, bool move)
{
    SAXIS ax = readaxis(r);
    SAXIS ay = readaxis(r);
    uint8_t view = move ? codeu8(r.code, r.pc) : 0;
    if (!r.c)
        return;
    int tx, ty;
    placetarget(r, ax, ay, tx, ty);
    if (!move) {
        r.judge.apply(mayenter(*r.c, r.c->moveregions, tx, ty) ? 1 : 0);
        return;
    }
    SFCHLOAD_C &k = r.c->chara;
    // The view is scrolled by the same distance as the character, 32 pixels a cell, so the
    // character's cell keeps its place on the screen. This has to come before k.x and k.y are
    // changed, because the shift is the difference from the old cell.
    if (view == 1) {
        r.field->view.viewx += (tx - k.x) * 32;
        r.field->view.viewy += (ty - k.y) * 32;
        moveattached(*r.c, tx - k.x, ty - k.y);
    }
    k.x = int16_t(tx);
    k.y = int16_t(ty);
    k.subx = k.suby = 0;
    // cameraviewx and cameraviewy look at the character, so they are called after it has its new
    // cell. A value other than 1 and 2 leaves the view and the followers alone.
    if (view == 2) {
        r.field->view.viewx = cameraviewx(*r.c, 0, 0);
        r.field->view.viewy = cameraviewy(*r.c, 0, 0);
        syncattached(*r.c);
    }
}

void pattern(SFCRUN &r)
{
    uint8_t temporary = codeu8(r.code, r.pc);
    int16_t number = codes16(r.code, r.pc);
    uint32_t start = codeu32(r.code, r.pc);
    if (!r.c || number >= gamedb.mvpatterns.count())
        return;
    uint32_t length = number >= 0 ? gamedb.mvpatterns.get(number)->len() : 0;
    // A start at or past the pattern's end falls back to 0: length 40 with start 52 gives 0. A
    // negative number, which stands for no pattern, also starts at 0.
    uint32_t at = number < 0 || start >= length ? 0 : start;
    if (temporary) {
        r.c->chara.tmpmvpat = number;
        r.c->chara.tmppc = at;
    } else {
        r.c->chara.mvpat = number;
        r.c->chara.pc = at;
    }
}

// Gets on or off a carrier (0), tests whether the character rides (1) or tests whether it could
// stand where it is (2). A reference of -3 stands for no carrier: it gets off in 0 and asks for
// not riding in 1.
void ride(SFCRUN &r)
{
    uint8_t sub = codeu8(r.code, r.pc);
    int16_t other = readcharref(r.code, r.pc, &r.cx, r.field, &r.judge);
    if (!r.c)
        return;
    CFCHARA *carrier = r.field->chara(r.c->chara.carrier);
    switch (sub) {
    case 0:
        if (other >= 0)
            rideon(*r.c, other);
        else if (other == -3)
            getoff(*r.c);
        break;
    case 1:
        r.judge.apply(other == -3 ? carrier == nullptr : other >= 0 && carrier && r.c->chara.carrier == other);
        break;
    case 2: {
        CFCHARA *o = r.field->chara(other);
        const SINDEXARRAY &abilities = o ? o->moveregions : r.c->moveregions;
        r.judge.apply(mayenter(*r.c, abilities, r.c->chara.x, r.c->chara.y) ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

void music(SFCRUN &r)
{
    uint8_t op = codeu8(r.code, r.pc);
    SMUSICSET request = readmusicref(r.cx, -1, r.judge);
    if (!r.c)
        return;
    // Music -5 and mode 5 stand for the definition's own values, each taken on its own. They have
    // to be replaced before the request is stored or merged.
    if (request.music == -5 || request.mode == 5) {
        CFCHARA definition = *r.c;
        reloadchara(definition, r.c->index);
        if (request.music == -5)
            request.music = definition.chara.music.music;
        if (request.mode == 5)
            request.mode = definition.chara.music.mode;
    }
    if (op == 20)
        r.c->chara.music = request;
    else if (op == 21)
        mergemusic(r.c->chara.music, request);
}

// A judgement or assignment on a 16-bit field with a raw 16-bit operand.
void rawfield(SFCRUN &r, int16_t *value)
{
    uint8_t op = codeu8(r.code, r.pc);
    int16_t v = codes16(r.code, r.pc);
    if (!value)
        return;
    if (op < 20)
        r.judge.apply(judgeint(*value, v, op));
    else
        *value = int16_t(assignint(*value, v, op));
}

int animation(SFCRUN &r, uint32_t start)
{
    if (!r.c)
        return animcmd(r.cx, nullptr, PIC_WALK, nullptr, nullptr, start, r.judge);
    // Only peeks at the sub-command: pc stays put because animcmd reads it itself. 0xFF stands for
    // code that has ended.
    uint8_t sub = r.pc < r.code.len() ? r.code.data()[r.pc] : 0xFF;
    SANIPLAYER player = playerof(r.c->chara);
    int wait = animcmd(r.cx, &player, PIC_WALK, r.c, nullptr, start, r.judge);
    // Starting a picture goes through the character; ending loops, the linked motion and the
    // blink change its player, a copy taken from the character.
    if (sub == 2 || sub == 4 || sub == 6)
        takeplayer(r.c->chara, player);
    return wait;
}

} // namespace

// Tests or assigns a 16-bit number, with an operand that may be a whole expression. Bit 0x80 only
// copies the current value to register 1; otherwise an op below 20 is a test and the rest assign,
// leaving the new value in register 1. A null value still has its operand read, and a test then
// applies -1.
void fieldop(SEVRUNNER &context, int16_t *value, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    int64_t e = readevalexpr(context.code, context.pc, &context, context.field, context.battle, &judge);
    if (op & 0x80) {
        if (value)
            gamestate.flags.set(1, *value);
    } else if (op < 20) {
        judge.apply(value ? judgeint(*value, e, op) : -1);
    } else if (value) {
        *value = int16_t(assignint(*value, e, op));
        gamestate.flags.set(1, *value);
    }
}

int fccmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    CFIELD *field = fieldscene(context.field) ? context.field : nullptr;
    int16_t index = readcharref(context.code, context.pc, &context, field, &judge);
    SFCRUN r{context, context.code, context.pc, judge, field, field ? field->chara(index) : nullptr};
    uint8_t sub = codeu8(r.code, r.pc);
    SFCHLOAD_C *k = r.c ? &r.c->chara : nullptr;
    auto op16 = [&](int16_t *v) { fieldop(context, k ? v : nullptr, judge); };
    switch (sub) {
    case 0:
        judge.apply(r.c ? 1 : 0);
        break;
    case 1: {
        uint8_t op = codeu8(r.code, r.pc);
        uint8_t value = codeu8(r.code, r.pc);
        if (!r.c)
            break;
        if (op < 20) {
            judge.apply(judgeint(k->visible, value, op));
        } else {
            setvisible(*r.c, value);
            field->refreshcharas();
        }
        break;
    }
    case 2: op16(k ? &k->x : nullptr); break;
    case 3: op16(k ? &k->y : nullptr); break;
    case 4: direction(r); break;
    case 5: {
        uint8_t op = codeu8(r.code, r.pc);
        int16_t map = readmapref(r.code, r.pc, index, &context, field, context.battle, &judge);
        // Without a character the map reference is only read: the result register keeps its value.
        if (!r.c)
            break;
        if (op < 20) {
            judge.apply(judgeint(k->map, map, op));
        } else {
            k->map = int16_t(assignint(k->map, map, op));
            field->refreshcharas();
        }
        gamestate.flags.set(1, map);
        break;
    }
    case 6: op16(k ? &k->z : nullptr); break;
    case 7: op16(k ? &k->vspeed : nullptr); break;
    case 8: op16(k ? &k->gravity : nullptr); break;
    case 9: op16(k ? &k->speed : nullptr); break;
    case 10: op16(r.c ? &r.c->pictures.walkspeed : nullptr); break;
    case 11: {
        uint8_t op = codeu8(r.code, r.pc);
        int64_t v = readevalexpr(r.code, r.pc, &context, field, context.battle, &judge);
        if (!r.c)
            break;
        // A character with no picture has no frame count to wrap by: a test then applies 0 and an
        // assignment is dropped.
        SPICTURE *p = k->picture >= 0 ? piccategories[PIC_WALK].getpict(uint16_t(k->picture)) : nullptr;
        if (!p) {
            if (op < 20)
                judge.apply(0);
        } else if (op < 20) {
            judge.apply(judgeint(k->baseframe, v, op));
        } else {
            // A picture without frames has only frame 0.
            int64_t frame = assignint(k->baseframe, v, op);
            // Taking the remainder in 64 bits first keeps the value in int32_t range; posmod then
            // lifts a negative one, so -1 with 4 frames gives 3.
            k->baseframe = p->framesperdir > 0 ? int16_t(posmod(int32_t(frame % p->framesperdir), p->framesperdir)) : 0;
        }
        break;
    }
    case 12: {
        uint8_t op = codeu8(r.code, r.pc);
        int64_t v = readevalexpr(r.code, r.pc, &context, field, context.battle, &judge);
        if (!r.c)
            break;
        // An assignment keeps basetime within 0 to 255: 260 becomes 4 and -1 becomes 255.
        if (op < 20)
            judge.apply(judgeint(k->basetime, v, op));
        else
            k->basetime = int16_t(posmod(int32_t(assignint(k->basetime, v, op) % 256), 256));
        break;
    }
    case 13: {
        uint8_t op = codeu8(r.code, r.pc);
        uint16_t v = codeu16(r.code, r.pc);
        if (!r.c)
            break;
        if (op < 20)
            judge.apply(judgeint(k->flags, v, op));
        else
            k->flags = uint16_t(assignint(k->flags, v, op));
        break;
    }
    case 14: {
        uint8_t op = codeu8(r.code, r.pc);
        SINDEXARRAY ids;
        codeidlist(r.code, r.pc, ids);
        if (r.c)
            setop(r.c->moveregions, ids, op, &judge);
        break;
    }
    case 15: picture(r); break;
    case 16: picsetcmd(context, nullptr, r.c, judge); break;
    case 17: {
        uint8_t mask = codeu8(r.code, r.pc);
        // One shared bit is enough: mask 0x05 matches a lastmove of 0x04. Without a character the
        // answer is 0.
        judge.apply(r.c && (k->lastmove & mask) ? 1 : 0);
        break;
    }
    case 18: walk(r); break;
    case 19: walkto(r); break;
    case 20: place(r, true); break;
    case 21: place(r, false); break;
    case 22: pattern(r); break;
    case 23: {
        int16_t leader = readcharref(r.code, r.pc, &context, field, &judge);
        // A leader that isn't in the field's list is stored as -1, so refreshcharas leaves the
        // character's place and visibility alone.
        if (r.c)
            k->leader = field->chara(leader) ? leader : int16_t(-1);
        break;
    }
    case 24: ride(r); break;
    case 25: {
        uint8_t op = codeu8(r.code, r.pc);
        int16_t other = readcharref(r.code, r.pc, &context, field, &judge);
        CFCHARA *o = field ? field->chara(other) : nullptr;
        // Compares the characters' ids rather than their list positions. If either is missing, or
        // op asks for an assignment, the judgement stays as it was.
        if (r.c && o && op < 20)
            judge.apply(judgeint(k->id, o->chara.id, op));
        break;
    }
    case 26: posinfocmd(context, r.c, judge); break;
    case 27: rawfield(r, k ? &k->wait : nullptr); break;
    case 28: music(r); break;
    case 29:
        // Only a definition actually taken back changes what the characters show.
        if (r.c && reloadchara(*r.c, r.c->index))
            field->refreshcharas();
        break;
    case 30:
        if (r.c)
            syncattached(*r.c);
        break;
    // The one sub-command whose return value can be other than 0: it passes on what animcmd gives.
    case SUB_LAST: return animation(r, start);
    default:
        break;
    }
    return 0;
}
