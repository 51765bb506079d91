// Field characters: walking cell by cell, what they meet, following, riding, animating, drawing.
#include "runtime/field/charawalk.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/numeric.h"
#include "core/data/battler.h"
#include "core/data/gamestate.h"
#include "core/data/sections.h"
#include "runtime/field/direction.h"
#include "runtime/field/field.h"
#include "runtime/host/host.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/host/sceneobjects.h"

namespace {

// This bit switches two rules: in stepcomplete, whether a POSFLAG_VC cell outside the mover's
// regions starts its event on arrival, and in trymove, whether a rider stopped by its carrier's
// limits starts the carrier's event.
bool systemflag2000()
{
    return (gamestate.flags.get(4) & 0x2000) != 0;
}

// A carrier index that names no character on the field counts as being on foot. Callers rely on a
// true result when they use the carrier without a null check.
bool riding(const CFCHARA &c)
{
    return c.field && c.field->chara(c.chara.carrier) != nullptr;
}

bool has(const SPOSINFO0 &p, uint8_t flag)
{
    return (p.pos.flags & flag) != 0;
}

// Turns a character whose event was started towards the one that started it.
void face(CFCHARA *target, const CFCHARA &other)
{
    // A null target is accepted, because the event may belong to the map cell and not to a
    // character. CHARAFLAG_ND keeps the facing as it is.
    if (target && !(target->chara.flags & CHARAFLAG_ND))
        target->chara.dir = uint8_t(oppositedir(other.chara.dir));
}

// A place without a cell counts as ground of height 0.
int groundat(CFCHARA &c, int x, int y)
{
    SMAPCELL *k = c.field->cellkind(c.field->cellindexat(x, y));
    return k ? k->pos.height : 0;
}

int groundheight(CFCHARA &c)
{
    return groundat(c, c.chara.x, c.chara.y);
}

// The character belongs to the new cell at once; subx and suby hold how far it still is from
// there, in 1/128 of a cell, and walkstep slides them to 0. A step right from x = 4 gives x = 5
// with subx = -128. Nothing is tested here, so the caller must have decided that the step is
// allowed.
void startstep(CFCHARA &c, int dx, int dy)
{
    CFIELD *f = c.field;
    SFCHLOAD_C &k = c.chara;
    int x = k.x + dx, y = k.y + dy;
    bool camera = f->chara(f->cameraindex) == &c;
    int w = f->grid.width * 32, h = f->grid.height * 32;
    if (x >= f->grid.right() && f->sideloops(SIDE_RIGHT)) {
        x = f->loopx(x);
        // When the camera's character goes round a looping edge, the view jumps by the whole map
        // size in pixels with it. Both shift by the same amount, so the picture on the screen does
        // not jump.
        if (camera)
            f->view.viewx -= w;
    } else if (x < f->grid.left() && f->sideloops(SIDE_LEFT)) {
        x = f->loopx(x);
        if (camera)
            f->view.viewx += w;
    }
    if (y >= f->grid.bottom() && f->sideloops(SIDE_BOTTOM)) {
        y = f->loopy(y);
        if (camera)
            f->view.viewy -= h;
    } else if (y < f->grid.top() && f->sideloops(SIDE_TOP)) {
        y = f->loopy(y);
        if (camera)
            f->view.viewy += h;
    }
    k.x = int16_t(x);
    k.y = int16_t(y);
    k.subx = int16_t(-128 * dx);
    k.suby = int16_t(-128 * dy);
    k.lastmove = uint8_t((dx > 0 ? MOVE_RIGHT : dx < 0 ? MOVE_LEFT : 0) | (dy > 0 ? MOVE_DOWN : dy < 0 ? MOVE_UP : 0));
}

// The player checks the cell in front (over a counter) or the one it stands on.
void check(CFCHARA &c, const SCELLPROBE &own)
{
    CFIELD *f = c.field;
    bool ride = riding(c);
    // The cell ahead is looked at unless the own cell has POSFLAG_SR; a rider also needs
    // POSFLAG_AV there, or the check goes ahead as well.
    if (!has(own.pos, POSFLAG_SR) || (ride && !has(own.pos, POSFLAG_AV))) {
        int fx = c.chara.x + dirx(c.chara.dir), fy = c.chara.y + diry(c.chara.dir);
        SCELLPROBE p = probecell(c, fx, fy);
        // A POSFLAG_TK cell without an event acts as the counter: the probe moves one cell further
        // in the same direction, once only, so two counters in a row are not reached across.
        if (has(p.pos, POSFLAG_TK) && !p.pos.event.isset())
            p = probecell(c, fx + dirx(c.chara.dir), fy + diry(c.chara.dir));
        if (has(p.pos, POSFLAG_TK) && (!ride || has(p.pos, POSFLAG_AV))) {
            if (!f->eventrunning() && f->startevent(p.pos.event, p.chara)) {
                CFCHARA *t = f->chara(p.chara);
                face(t, c);
                if (t)
                    t->chara.subx = t->chara.suby = 0;
            }
        } else if (ride && !f->eventrunning()) {
            // With nothing to check ahead, a rider's check goes to the carrier itself. The pointer
            // cannot be null here, since ride is true.
            CFCHARA *carrier = f->chara(c.chara.carrier);
            if (carrier->event.isset())
                f->startevent(carrier->event, carrier->index);
        }
    } else if (!f->eventrunning()) {
        f->startevent(own.pos.event, own.chara);
    }
}

// The player arrived on a cell: its events, the per-step work, or the edge exits.
void stepcomplete(CFCHARA &c)
{
    CFIELD *f = c.field;
    if (f->player() == &c && !f->eventrunning()) {
        SCELLPROBE p = probecell(c, c.chara.x, c.chara.y);
        if (!p.outside) {
            bool enterable = mover(c).moveregions.containsall(p.pos.regions);
            bool fires = has(p.pos, POSFLAG_OV) || (!enterable && has(p.pos, POSFLAG_HL)) ||
                         (!enterable && has(p.pos, POSFLAG_VC) && systemflag2000());
            // A cell that fires takes the place of the per-step work, so playerstep does not run
            // for that arrival, even if no event starts. For a rider, only cells with POSFLAG_AV
            // fire.
            if (fires && !(riding(c) && !has(p.pos, POSFLAG_AV)))
                f->startevent(p.pos.event, p.chara);
            else
                f->playerstep(c, p.cellkind, p.chara >= 0);
        } else {
            int side = c.chara.x >= f->grid.right() ? SIDE_RIGHT
                       : c.chara.x < f->grid.left() ? SIDE_LEFT
                       : c.chara.y >= f->grid.bottom() ? SIDE_BOTTOM
                                                        : SIDE_TOP;
            // At a corner the player can be past two edges. Starting from the first side found,
            // the higher-numbered sides are tried too, until one of the edge events starts.
            for (int s = side; s < 4; ++s) {
                bool past = (s == SIDE_RIGHT && c.chara.x >= f->grid.right()) ||
                            (s == SIDE_LEFT && c.chara.x < f->grid.left()) ||
                            (s == SIDE_BOTTOM && c.chara.y >= f->grid.bottom()) ||
                            (s == SIDE_TOP && c.chara.y < f->grid.top());
                if (past && f->startevent(f->mapinfo.edgeevents[s], -1))
                    break;
            }
        }
    }
    // Each finished step uses up one forced cell per axis, for every character and not only the
    // player. With forcex 3 and forcey 1 the walker makes one diagonal step and then two
    // horizontal ones.
    c.forcex = int16_t(c.forcex - sign(c.forcex));
    c.forcey = int16_t(c.forcey - sign(c.forcey));
}

} // namespace

// Copies the animation state out of the character record, so that SANIPLAYER can work on it;
// takeplayer writes it back. A field added to one of the two must be added to the other, or its
// changes are lost after each call. A picture of -1 becomes 65535 here and -1 again on the way
// back.
SANIPLAYER playerof(const SFCHLOAD_C &k)
{
    SANIPLAYER p;
    p.base = uint16_t(k.picture);
    p.oneshot = uint16_t(k.oneshot);
    p.basetime = k.basetime;
    p.oneshottime = k.oneshottime;
    p.loopcount = k.loopcount;
    p.baseframe = k.baseframe;
    p.oneshotframe = k.oneshotframe;
    p.actionmode = k.actionmode;
    p.actioncounter = k.actioncounter;
    p.actionlength = k.actionlength;
    p.action = k.action;
    p.phase = k.blinkphase;
    p.phasespeed = k.phasespeed;
    p.zoom = k.zoom;
    return p;
}

void takeplayer(SFCHLOAD_C &k, const SANIPLAYER &p)
{
    k.picture = int16_t(p.base);
    k.oneshot = int16_t(p.oneshot);
    k.basetime = p.basetime;
    k.oneshottime = p.oneshottime;
    k.loopcount = p.loopcount;
    k.baseframe = p.baseframe;
    k.oneshotframe = p.oneshotframe;
    k.actionmode = p.actionmode;
    k.actioncounter = p.actioncounter;
    k.actionlength = p.actionlength;
    k.action = p.action;
    k.blinkphase = p.phase;
    k.phasespeed = p.phasespeed;
    k.zoom = p.zoom;
}


// The one whose abilities count: the carrier while riding, otherwise the character itself.
// Regions, speed, gravity and several flags are read through this, while position and step state
// stay with the rider.
const CFCHARA &mover(const CFCHARA &c)
{
    const CFCHARA *carrier = c.field ? c.field->chara(c.chara.carrier) : nullptr;
    return carrier ? *carrier : c;
}

int movespeed(const CFCHARA &c)
{
    const CFCHARA &m = mover(c);
    int v = m.chara.speed;
    // The hurry mark is the character's own, but CHARAFLAG_HS is asked of the mover: a hurried
    // rider goes at double speed only if its carrier has the flag.
    if (c.chara.hurried && (m.chara.flags & CHARAFLAG_HS))
        v *= 2;
    return v;
}

// The first entry of the kind wins; -1 means the set has no such picture.
int16_t picturekind(const SPICSET &set, int kind)
{
    for (const SSRCIND &e : set.walkpics.items)
        if (e.key == kind)
            return e.value;
    return -1;
}

// Tells what c would meet at a cell, leaving c itself out. Coordinates are wrapped round looping
// sides first, and outside is set if the wrapped place still lies off the grid. Either one
// character or the map cell supplies the position data, decided by priority.
SCELLPROBE probecell(CFCHARA &c, int x, int y)
{
    CFIELD *f = c.field;
    SCELLPROBE p;
    p.cellkind = int16_t(f->cellindexat(x, y));
    int wx = f->wrapx(x), wy = f->wrapy(y);
    p.outside = !f->grid.inside(wx, wy);
    const CFCHARA *best = nullptr;
    for (CFCHARA *o : f->charas) {
        if (!o || o == &c || !o->chara.visible || o->chara.map != f->mapnumber)
            continue;
        // A size of 0 counts as one cell. Larger characters reach right and down from their x and
        // y, and as startstep changes these at once, a walker already blocks the cell it is
        // heading for.
        int w = std::max<int>(o->chara.width, 1), h = std::max<int>(o->chara.height, 1);
        if (wx < o->chara.x || wx >= o->chara.x + w || wy < o->chara.y || wy >= o->chara.y + h)
            continue;
        // Priorities are compared as signed bytes, so 255 counts as -1. Among characters with
        // equal priority the earlier one in the list stays; against the map cell a character wins
        // a tie.
        if (!best || int8_t(o->pos.priority) > int8_t(best->pos.priority))
            best = o;
    }
    const SMAPCELL *cell = f->cellkind(p.cellkind);
    if (best && (p.outside || !cell || int8_t(cell->pos.priority) <= int8_t(best->pos.priority))) {
        p.pos = static_cast<const SPOSINFO0 &>(*best);
        // The character hides the cell's data but not its terrain: without regions of its own it
        // takes those of the cell, and its height is raised to the ground if that is higher.
        if (p.pos.regions.count() == 0 && cell)
            p.pos.regions = cell->regions;
        if (cell && cell->pos.height > p.pos.pos.height)
            p.pos.pos.height = cell->pos.height;
        p.chara = best->index;
    } else if (cell) {
        p.pos = static_cast<const SPOSINFO0 &>(*cell);
    }
    return p;
}

// Returns 1 if c may enter the cell dx, dy away. A refusal has effects of its own: it can start an
// event, turn the one met or mark it as hurried, so this is no mere question and callers must look
// at eventrunning afterwards.
int trymove(CFCHARA &c, int dx, int dy)
{
    CFIELD *f = c.field;
    int tx = c.chara.x + dx, ty = c.chara.y + dy;
    SCELLPROBE p = probecell(c, tx, ty);
    bool isplayer = f->player() == &c;
    bool ride = riding(c);
    if (p.outside) {
        int side = tx >= f->grid.right() ? SIDE_RIGHT
                   : tx < f->grid.left() ? SIDE_LEFT
                   : ty >= f->grid.bottom() ? SIDE_BOTTOM
                                            : SIDE_TOP;
        // Off the map only the player may go, and only over a side with an exit; stepcomplete then
        // starts the edge event on arrival.
        return isplayer && f->sidehasexit(side) ? 1 : 0;
    }
    if (mover(c).moveregions.containsall(p.pos.regions))
        return 1;
    bool pass = has(p.pos, POSFLAG_HL) || has(p.pos, POSFLAG_VC);
    if (isplayer && pass && (!ride || has(p.pos, POSFLAG_AV)))
        return 1;
    if (!f->eventrunning()) {
        CFCHARA *target = f->chara(p.chara);
        // The carrier cannot enter, but the rider on foot could. The step is refused either way;
        // only straight moves get here, so a diagonal try does not start the carrier's event.
        if (isplayer && ride && (dx == 0 || dy == 0) && (c.moveregions.containsall(p.pos.regions) || pass)) {
            CFCHARA *carrier = f->chara(c.chara.carrier);
            if (systemflag2000())
                f->startevent(carrier->event, carrier->index);
            return 0;
        }
        if (isplayer) {
            if (has(p.pos, POSFLAG_HT) && (!ride || has(p.pos, POSFLAG_AV))) {
                if (f->startevent(p.pos.event, p.chara))
                    face(target, c);
            } else if (target) {
                // Bumping into a character without a contact event hurries it, which doubles its
                // speed if its mover has CHARAFLAG_HS. walkstep clears the mark once the character
                // is at rest.
                target->chara.hurried = 1;
            }
        } else if ((c.chara.flags & CHARAFLAG_AH) && target && target == f->player() &&
                   (!riding(*target) || has(c, POSFLAG_AV))) {
            if (f->startevent(c.event, c.index))
                face(target, c);
        }
    }
    return 0;
}

// One axis of the way to a coordinate; loopslow/loopshigh: whether the side the way round would
// cross loops.
static int toward(int from, int to, int size, bool crosslow, bool crosshigh)
{
    int d = to - from;
    if (d == 0)
        return 0;
    int direct = d > 0 ? 1 : -1;
    bool loops = d > 0 ? crosslow : crosshigh;
    if (!loops || size <= 0)
        return direct;
    // The way round is compared with the direct one. On a looping axis of 20 cells, from 1 to 18
    // is 17 cells directly but 3 the other way, so the result is -1. From 0 to 10 both are 10, and
    // 2 reports the tie, which the caller must settle before using it as a step.
    int round = size - std::abs(d);
    if (round < std::abs(d))
        return -direct;
    if (round == std::abs(d))
        return 2;
    return direct;
}

int towardx(const CFCHARA &c, int x)
{
    const CFIELD *f = c.field;
    if (!f)
        return sign(x - c.chara.x);
    return toward(c.chara.x, x, f->grid.width, f->sideloops(SIDE_LEFT), f->sideloops(SIDE_RIGHT));
}

int towardy(const CFCHARA &c, int y)
{
    const CFIELD *f = c.field;
    if (!f)
        return sign(y - c.chara.y);
    return toward(c.chara.y, y, f->grid.height, f->sideloops(SIDE_TOP), f->sideloops(SIDE_BOTTOM));
}

// Moves the view only as far as needed to keep it between centre - a and centre + b. With centre
// 100 and a and b both 16, a view at 130 goes to 116, while one at 110 stays.
static int cameraaxis(int current, int centre, int a, int b)
{
    if (current < centre - a)
        return centre - a;
    if (current > centre + b)
        return centre + b;
    return current;
}

int cameraviewx(const CFCHARA &c, int a, int b)
{
    // A cell is 32 pixels and 128 sub-units, hence the division by 4. The field is used without a
    // test, so c must be on one.
    int centre = c.chara.x * 32 + c.chara.subx / 4 - basewidth() / 2;
    return c.field->clampscrollx(cameraaxis(c.field->view.viewx, centre, a, b));
}

int cameraviewy(const CFCHARA &c, int a, int b)
{
    int centre = c.chara.y * 32 + c.chara.suby / 4 - baseheight() / 2;
    return c.field->clampscrolly(cameraaxis(c.field->view.viewy, centre, a, b));
}

bool airborne(const CFCHARA &c)
{
    int g = groundheight(const_cast<CFCHARA &>(c));
    // Standing below the ground counts too, as the character is still climbing. One that hovers
    // above the ground without gravity or vertical speed does not count, or isbusy would never end
    // for it.
    return c.chara.z < g || c.chara.vspeed != 0 || (c.chara.z > g && mover(c).chara.gravity != 0);
}

bool isbusy(const CFCHARA &c)
{
    // Hidden characters and those of other maps are never busy, whatever step they were left in.
    if (!c.field || !c.chara.visible || c.chara.map != c.field->mapnumber)
        return false;
    return c.chara.subx || c.chara.suby || c.forcex || c.forcey || airborne(c);
}

// One tick of a character. At rest and without a wait it may choose a new step, from its movement
// pattern, a forced move or its leader; the same call then already slides it, counts the wait down
// and handles height. stepcomplete runs in the call in which the slide reaches 0.
void walkstep(CFCHARA &c)
{
    CFIELD *f = c.field;
    if (!f)
        return;
    SFCHLOAD_C &k = c.chara;
    bool isplayer = f->player() == &c;
    if (k.subx == 0 && k.suby == 0 && k.wait == 0) {
        int dx = 0, dy = 0;
        uint16_t request = 0;
        uint32_t commandstart = 0;
        bool ride = riding(c);
        const SINDEXCOMBI &abilities = mover(c).moveregions;
        CFCHARA *leader = f->chara(k.leader);
        bool started = false;
        if (!leader) {
            if (!f->child && !f->eventrunning()) {
                request = runmvpat(c, &commandstart);
                int v = movespeed(c);
                SCELLPROBE own = probecell(c, k.x, k.y);
                // On a POSFLAG_HL cell outside its regions the character makes no step by its own
                // pattern; for the player the cell's event is started again instead.
                if (!abilities.containsall(own.pos.regions) && has(own.pos, POSFLAG_HL) &&
                    (!ride || has(own.pos, POSFLAG_AV))) {
                    if (!f->eventrunning() && isplayer)
                        f->startevent(own.pos.event, own.chara);
                } else if (!(request & MOVE_CHECK)) {
                    if (v != 0) {
                        dx = request & MOVE_RIGHT ? 1 : request & MOVE_LEFT ? -1 : 0;
                        dy = request & MOVE_DOWN ? 1 : request & MOVE_UP ? -1 : 0;
                    }
                    if (dx || dy) {
                        k.stepspeed = int16_t(v);
                        k.dir = uint8_t(dirof(dx, dy));
                    }
                } else if (isplayer) {
                    check(c, own);
                }
            }
            // Asked again because the pattern or the check above may have started an event, which
            // cancels the step just chosen.
            if (!f->eventrunning()) {
                // Each axis is tried alone and then the diagonal cell. If only the diagonal is
                // blocked, the vertical part is dropped and the character slides along sideways.
                // Any of these tries can start an event, so that is tested once more before the
                // step begins.
                if (dx && !trymove(c, dx, 0))
                    dx = 0;
                if (dy && !trymove(c, 0, dy))
                    dy = 0;
                if (dx && dy && !trymove(c, dx, dy))
                    dy = 0;
                if ((dx || dy) && !f->eventrunning() && k.stepspeed != 0) {
                    startstep(c, dx, dy);
                    started = true;
                } else {
                    k.stepspeed = 0;
                }
            } else if (c.forcex || c.forcey) {
                dx = sign(c.forcex);
                dy = sign(c.forcey);
                k.stepspeed = c.forcespeed;
                // A forced move keeps the facing: a script turns the walker itself when it wants.
                if (k.stepspeed != 0) {
                    startstep(c, dx, dy);
                    started = true;
                }
            }
        } else {
            const SFCHLOAD_C &l = leader->chara;
            int tx = l.x, ty = l.y;
            // While the leader is in a step, the follower heads for the cell the leader is
            // leaving. A leader stepping from 4 to 5 has x = 5 and a negative subx, which gives 4.
            if (l.subx || l.suby) {
                tx = f->wrapx(l.x + sign(l.subx));
                ty = f->wrapy(l.y + sign(l.suby));
            }
            dx = towardx(c, tx);
            dy = towardy(c, ty);
            if (dx == 2)
                dx = 1;
            if (dy == 2)
                dy = 1;
            k.stepspeed = l.stepspeed;
            if ((dx || dy) && k.stepspeed != 0) {
                k.dir = uint8_t(dirof(dx, dy));
                // The follower is first put right beside its target cell and then steps into it.
                // If it was left at x = 0 and the target is 4, it starts from 3, so it cannot
                // trail behind by more than that step.
                k.x = int16_t(f->wrapx(tx - dx));
                k.y = int16_t(f->wrapy(ty - dy));
                startstep(c, dx, dy);
                started = true;
            }
        }
        // A step that could not start sets the script position back to its command, so the same
        // move is tried again next time. With CHARAFLAG_NS the command is given up and the script
        // goes on.
        if (!started && (request & (MOVE_NORMAL | MOVE_TEMPORARY)) && !(mover(c).chara.flags & CHARAFLAG_NS)) {
            if (request & MOVE_TEMPORARY)
                k.tmppc = commandstart;
            else
                k.pc = commandstart;
        }
    }

    // Taken before the slide, so that an arrival is reported once and not on each tick of standing
    // still.
    bool moving = k.subx != 0 || k.suby != 0;
    // An open child freezes the character where it is, even in the middle of a step.
    if (f->child)
        return;
    int v = f->eventrunning() ? c.forcespeed : movespeed(c);
    int s = std::max<int>(k.stepspeed, 1);
    // Moves an offset towards 0 without passing it: at speed 48, -128 goes to -80, -32 and 0. Both
    // axes use the same speed, so a diagonal step ends on both together.
    auto slide = [s](int16_t &o) {
        if (o > 0)
            o = int16_t(std::max(o - s, 0));
        else if (o < 0)
            o = int16_t(std::min(o + s, 0));
    };
    slide(k.subx);
    slide(k.suby);
    if (k.wait > 0)
        k.wait = int16_t(std::max(k.wait - std::max(v, 1), 0));
    if (!(k.flags & CHARAFLAG_NOMVZ)) {
        int g0 = groundheight(c), g = mover(c).chara.gravity;
        // Below the ground, the character climbs by its step speed until level. x and y already
        // name the new cell, so the climb starts with the step. A jump faster than that climb is
        // left to the vertical speed below.
        if (k.z < g0 && k.vspeed <= 16 * s) {
            k.z = int16_t(std::min(k.z + s, g0));
            if (k.z >= g0)
                k.vspeed = 0;
        } else if (k.vspeed != 0 || g != 0) {
            k.vspeed = int16_t(std::max(k.vspeed - g, -9999));
            // Vertical speed is in sixteenths of a height unit per tick. With speed 64 and gravity
            // 16, the first tick lowers the speed to 48 and raises z by 3. Landing is tested only
            // while falling, so a jump is not stopped as it leaves the ground.
            k.z = int16_t(k.z + k.vspeed / 16);
            if (k.vspeed < 0 && k.z <= g0) {
                k.z = int16_t(g0);
                k.vspeed = 0;
            }
        }
    }
    if (k.subx == 0 && k.suby == 0) {
        k.stepspeed = 0;
        k.hurried = 0;
        if (moving)
            stepcomplete(c);
    }
}

void animatechara(CFCHARA &c)
{
    SFCHLOAD_C &k = c.chara;
    // With CHARAFLAG_AM the walking picture moves only during a step; without it, it moves all the
    // time.
    if (!(k.flags & CHARAFLAG_AM) || k.stepspeed != 0) {
        const CFCHARA &m = mover(c);
        int rate = m.pictures.walkspeed;
        if (k.hurried && (m.chara.flags & CHARAFLAG_HS))
            rate *= 2;
        SANIPLAYER p = playerof(k);
        p.step(rate, PIC_WALK);
        takeplayer(k, p);
    }
    if (k.actionmode && k.actioncounter <= 0) {
        SANIPLAYER p = playerof(k);
        p.setaction(-1, 0);
        takeplayer(k, p);
    }
}

// Draws the picture once for each cell the character covers, plus sideways copies where the map
// loops. Copies above or below come from the caller: copy shifts everything by that many map
// heights.
void drawchara(const CFCHARA &c, int copy)
{
    const SFCHLOAD_C &k = c.chara;
    const CFIELD *f = c.field;
    if (!f || k.picture < 0)
        return;
    SANIPLAYER p = playerof(k);
    int mw = f->grid.width * 32, mh = f->grid.height * 32;
    int w = std::max<int>(k.width, 1), h = std::max<int>(k.height, 1);
    // The shadow lies on the ground between the cell the character comes from and its own, by
    // the part of the step still to go; it shows only above both.
    bool shadow = ((k.flags | mover(c).chara.flags) & CHARAFLAG_SD) != 0;
    CFCHARA &self = const_cast<CFCHARA &>(c);
    int g1 = groundheight(self), g0 = groundat(self, k.x + sign(k.subx), k.y + sign(k.suby));
    int remaining = std::max(std::abs(int(k.subx)), std::abs(int(k.suby)));
    // Blends the two ground heights by the part of the step left: from 64 down to 0 with 32 of 128
    // remaining gives 16.
    int ground = g1 + (g0 - g1) * remaining / 128;
    shadow = shadow && k.z > g1 && k.z > g0;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) {
            int x = (k.x + i) * 32 + k.subx / 4 - f->view.viewx + screenrect.left;
            // Height uses the same scale as the offsets, so z = 128 lifts the picture by one cell
            // of 32 pixels.
            int y = (k.y + j) * 32 + (k.suby - k.z) / 4 - f->view.viewy + screenrect.top + copy * mh;
            int gy = (k.y + j) * 32 + (k.suby - ground) / 4 - f->view.viewy + screenrect.top + copy * mh;
            int shifts[3] = {0, 0, 0}, n = 1;
            if (f->sideloops(SIDE_RIGHT))
                shifts[n++] = -mw;
            if (f->sideloops(SIDE_LEFT))
                shifts[n++] = mw;
            for (int s = 0; s < n; ++s) {
                if (shadow)
                    p.drawhalf(x + shifts[s], gy, 0.0f, k.dir, 0x80, 0, PIC_WALK);
                p.draw(x + shifts[s], y, 0.0f, k.dir, 255, 0, PIC_WALK);
            }
        }
}

// Puts the direct followers on c's own cell with its facing and height, and hides them while c
// rides. Followers of a follower are not reached.
void syncattached(CFCHARA &c)
{
    CFIELD *f = c.field;
    if (!f)
        return;
    for (CFCHARA *o : f->charas) {
        if (!o || o == &c || f->chara(o->chara.leader) != &c)
            continue;
        o->chara.x = c.chara.x;
        o->chara.y = c.chara.y;
        o->chara.dir = c.chara.dir;
        o->chara.map = c.chara.map;
        o->chara.z = c.chara.z;
        o->chara.vspeed = c.chara.vspeed;
        o->chara.visible = riding(c) ? 0 : c.chara.visible;
    }
}

void moveattached(CFCHARA &c, int dx, int dy)
{
    CFIELD *f = c.field;
    if (!f)
        return;
    for (CFCHARA *o : f->charas) {
        if (!o || o == &c || f->chara(o->chara.leader) != &c)
            continue;
        o->chara.x = int16_t(o->chara.x + dx);
        o->chara.y = int16_t(o->chara.y + dy);
    }
}

void setvisible(CFCHARA &c, int flag)
{
    c.chara.visible = uint8_t(flag ? 1 : 0);
    syncattached(c);
}

// Does nothing if c already rides or the index names no character, so changing carriers needs
// getoff first.
void rideon(CFCHARA &c, int index)
{
    if (!c.field || riding(c) || !c.field->chara(index))
        return;
    c.chara.carrier = int16_t(index);
    c.field->refreshcharas();
}

void getoff(CFCHARA &c)
{
    if (!riding(c))
        return;
    syncattached(c);
    c.chara.carrier = -1;
    c.field->refreshcharas();
}

// The carrier's pictures come first if it has one of kind 0, then those of the party member. With
// neither, the picture is -1 and drawchara draws nothing.
void updatepicture(CFCHARA &c)
{
    const CFCHARA *carrier = c.field ? c.field->chara(c.chara.carrier) : nullptr;
    if (carrier && picturekind(carrier->pictures, 0) >= 0) {
        c.pictures = carrier->pictures;
        c.chara.picture = picturekind(carrier->pictures, 0);
        return;
    }
    const SPICSET *set = c.chara.member >= 0 && fieldhooks.memberpictures
                             ? fieldhooks.memberpictures(c.chara.member)
                             : nullptr;
    if (set) {
        c.pictures = *set;
        c.chara.picture = picturekind(*set, 0);
    } else {
        c.pictures.clear();
        c.chara.picture = -1;
    }
}

void assignchara(CFCHARA &c, const SFCHLOAD &record)
{
    // Only the SFCHLOAD part is overwritten; whatever CFCHARA adds to it keeps its value.
    static_cast<SFCHLOAD &>(c) = record;
}

// Reads the character as the data files hold it, not as it is in play. Indexes below the count of
// fixed characters refer to those, the rest to the map's own: with 5 fixed ones, index 7 is the
// map's number 2. On failure out is left untouched.
bool storedchara(const CFIELD &field, int index, SFCHLOAD &out)
{
    if (index < 0)
        return false;
    int globals = fieldcharas.count();
    if (index < globals) {
        SBUFFER buffer;
        DATAFILEREADS datareads;
        loadsection(&buffer, SECTION_FIXEDCHARAS, -1);
        SFCHARALIST list;
        uint32_t cursor = 0;
        if (!buffer.empty())
            list.read(buffer, cursor);
        if (const CFCHARA *stored = list.get(index)) {
            out = *stored;
            return true;
        }
    } else if (field.mapnumber >= 0) {
        CFLDMAPINFO fresh;
        if (fresh.load(field.mapnumber))
            if (const CFCHARA *stored = fresh.charas.get(index - globals)) {
                out = *stored;
                return true;
            }
    }
    return false;
}

bool reloadchara(CFCHARA &c, int index)
{
    SFCHLOAD stored;
    if (!c.field || !storedchara(*c.field, index, stored))
        return false;
    assignchara(c, stored);
    return true;
}

// Returns 0 and leaves the running animation alone if the character has no picture of this kind.
int playanimation(CFCHARA &c, int kind, int loops)
{
    int16_t pict = picturekind(c.pictures, kind);
    if (pict < 0)
        return 0;
    SANIPLAYER p = playerof(c.chara);
    p.setpict(uint16_t(pict), int16_t(loops));
    takeplayer(c.chara, p);
    return 1;
}

void showdamage(CFCHARA &c, const SDMG &result)
{
    // The effect flag "nddm" in the second flag word keeps a pop-up away, as in a battle.
    constexpr uint16_t NOPOPUP = 0x200;
    if (!c.field || (result.dmgc.getu16(SDMG::FLAGS2) & NOPOPUP) || !fieldhooks.damagepopup)
        return;
    // The same conversion as in drawchara but without the view, so the pop-up gets a place on the
    // map, raised with the character's height.
    int32_t x = c.chara.x * 32 + c.chara.subx / 4;
    int32_t y = c.chara.y * 32 + (c.chara.suby - c.chara.z) / 4;
    if (SOBJECT *popup = fieldhooks.damagepopup(result, x, y))
        c.field->frontobjects.add(popup);
}
