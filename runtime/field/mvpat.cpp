// The movement-pattern interpreter: runs a character's pattern until a command asks for a move
// or for nothing in this step.
#include <cstdint>

#include "core/base/numeric.h"
#include "core/base/sbuffer.h"
#include "core/code/mvpatcode.h"
#include "core/data/gamedb.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/direction.h"
#include "runtime/field/field.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/keys.h"
#include "runtime/host/picture.h"
#include "runtime/host/sound.h"

namespace {

// A cursor over one pattern's code. Reads past the end give 0 and leave the cursor at the end, so
// a cut operand ends the pattern instead of reading beyond it.
struct MVCURSOR {
    const SBUFFER &code;
    // A reference to the character's own counter, so each read moves the stored position, and the
    // next call resumes where this one stopped.
    uint32_t &pc;

    bool atend() const { return pc >= code.len(); }
    uint32_t take(uint8_t size)
    {
        // The subtraction is unsigned: with a length of 3 and a position of 5 it wraps to a huge
        // number and passes the first test. The second test catches that case.
        if (code.len() - pc < size || pc > code.len()) {
            pc = code.len();
            return 0;
        }
        return code.readdata(size, pc);
    }
    uint16_t u16() { return uint16_t(take(2)); }
    int16_t i16() { return int16_t(take(2)); }
    uint8_t byte() { return uint8_t(take(1)); }
    int8_t i8() { return int8_t(take(1)); }
};

// Indexed by the command id minus MV_L, so the entries must keep the order of the ids from MV_L to
// MV_RD.
const uint16_t fixedmoves[8] = {MOVE_LEFT, MOVE_RIGHT, MOVE_DOWN, MOVE_UP, MOVE_LEFT | MOVE_UP, MOVE_RIGHT | MOVE_UP,
                                MOVE_LEFT | MOVE_DOWN, MOVE_RIGHT | MOVE_DOWN};

uint16_t bitsof(int dx, int dy)
{
    uint16_t r = 0;
    if (dx > 0)
        r |= MOVE_RIGHT;
    else if (dx < 0)
        r |= MOVE_LEFT;
    if (dy > 0)
        r |= MOVE_DOWN;
    else if (dy < 0)
        r |= MOVE_UP;
    return r;
}

// Right wins over left and down over up when both are held. The vertical keys count only if no
// horizontal one is held or diagonal moves are allowed: right and up together give both bits with
// diagonal, otherwise just MOVE_RIGHT.
uint16_t keybits(bool reversed, bool diagonal)
{
    uint16_t r = 0;
    if (keystate.down(KEY_RIGHT))
        r = reversed ? MOVE_LEFT : MOVE_RIGHT;
    else if (keystate.down(KEY_LEFT))
        r = reversed ? MOVE_RIGHT : MOVE_LEFT;
    if (r == 0 || diagonal) {
        if (keystate.down(KEY_DOWN))
            r |= reversed ? MOVE_UP : MOVE_DOWN;
        else if (keystate.down(KEY_UP))
            r |= reversed ? MOVE_DOWN : MOVE_UP;
    }
    return r;
}

bool directionheld()
{
    return keystate.down(KEY_RIGHT) || keystate.down(KEY_LEFT) || keystate.down(KEY_DOWN) || keystate.down(KEY_UP);
}

// Towards (or away from) the player, one axis after the other as the follow commands take them.
uint16_t followbits(CFCHARA &c, bool away, bool diagonal)
{
    CFIELD *f = c.field;
    CFCHARA *p = f ? f->player() : nullptr;
    if (!p)
        return 0;
    int tx, ty;
    // To move away, the direction is measured from the player to the character; going on in that
    // direction widens the distance.
    if (away) {
        tx = towardx(*p, c.chara.x);
        ty = towardy(*p, c.chara.y);
    } else {
        tx = towardx(c, p->chara.x);
        ty = towardy(c, p->chara.y);
    }
    // Turns one axis result into a move bit. 1 and -1 name a side in both modes. A toss picks the
    // side for 2 when following and for 0 when fleeing; in the opposite mode these two values give
    // no move on the axis.
    auto part = [away](int t, uint16_t positive, uint16_t negative) -> uint16_t {
        if (!away) {
            if (t == 1)
                return positive;
            if (t == -1)
                return negative;
            if (t == 2)
                return randvalue() % 2 ? negative : positive;
            return 0;
        }
        if (t == 1)
            return positive;
        if (t == -1)
            return negative;
        if (t == 0)
            return randvalue() % 2 ? negative : positive;
        return 0;
    };
    uint16_t r = 0;
    // Without diagonal a single axis is used, chosen by a toss: tx 1 and ty -1 give either
    // MOVE_RIGHT or MOVE_UP. The horizontal axis is tried first whenever ty is 0, and the vertical
    // one still gets its turn if it yields nothing.
    if (ty == 0 || randvalue() % 2 == 1 || diagonal) {
        r = part(tx, MOVE_RIGHT, MOVE_LEFT);
        if (r && !diagonal)
            return r;
    }
    return r | part(ty, MOVE_DOWN, MOVE_UP);
}

void setflag(uint16_t &flags, uint16_t bit, bool on)
{
    flags = on ? uint16_t(flags | bit) : uint16_t(flags & ~bit);
}

// The wait frame of the one-shot picture that plays, or -1 when none plays.
int oneshotwaitframe(const CFCHARA &c)
{
    if (c.chara.oneshot < 0)
        return -1;
    SPICTURE *p = piccategories[PIC_WALK].getpict(uint16_t(c.chara.oneshot));
    return p ? p->waitframe : -1;
}

} // namespace

// Commands that only change the character go on with the loop, so several can run in one call; a
// move or a wait returns. A move comes back with the marker of the pattern that asked for it, and
// 0 means nothing to do. When commandstart is given it receives the offset of the last command
// begun, and is left untouched if there was no pattern to run.
uint16_t runmvpat(CFCHARA &c, uint32_t *commandstart)
{
    // The flag word of the mover decides; the commands change the character's own.
    auto flags = [&]() { return mover(c).chara.flags; };
    bool normalwrapped = false;
    for (;;) {
        const SBUFFER *code = nullptr;
        uint32_t *pc = nullptr;
        uint16_t marker;
        if (c.chara.tmpmvpat >= 0) {
            code = gamedb.mvpatterns.get(c.chara.tmpmvpat);
            // A temporary pattern does not loop. At its end, or when its record is missing, it is
            // dropped, and the same call carries on with the normal pattern, whose own counter was
            // not moved meanwhile.
            if (!code || c.chara.tmppc >= code->len()) {
                c.chara.tmpmvpat = -1;
                c.chara.tmppc = 0;
                continue;
            }
            pc = &c.chara.tmppc;
            marker = MOVE_TEMPORARY;
        } else {
            code = c.chara.mvpat >= 0 ? gamedb.mvpatterns.get(c.chara.mvpat) : nullptr;
            if (!code)
                return 0;
            if (c.chara.pc >= code->len()) {
                // A pattern loops; one that comes round twice in one call never yields (or is
                // empty) and would hold the game, so it gives nothing for this step.
                if (normalwrapped || code->len() == 0) {
                    c.chara.pc = 0;
                    return 0;
                }
                normalwrapped = true;
                c.chara.pc = 0;
            }
            pc = &c.chara.pc;
            marker = MOVE_NORMAL;
        }
        MVCURSOR cur{*code, *pc};
        // Kept so that the animation waits below can set the counter back and meet the same
        // command again in the next call.
        uint32_t start = *pc;
        if (commandstart)
            *commandstart = start;
        uint16_t id = cur.u16();
        // Read anew for each command, because an earlier one in this same call may have changed
        // the flag.
        bool diagonal = (flags() & CHARAFLAG_DG) != 0;
        CFIELD *f = c.field;
        switch (id) {
        case MV_KEY: {
            uint16_t r = keybits(false, diagonal);
            // The decide key counts only for the player's character, on its first press and with
            // no direction given. With no key at all the marker alone is returned, which is not 0.
            if (!r && f && f->player() == &c && keystate.down(KEY_DECIDE) && keystate.firstpress())
                r = MOVE_CHECK;
            return marker | r;
        }
        case MV_UNKEY:
            return marker | keybits(true, diagonal);
        case MV_WAITKEY:
            if (directionheld())
                continue;
            return 0;
        case MV_WAITNOKEY:
            if (!directionheld())
                continue;
            return 0;
        case MV_NO:
            return 0;
        case MV_RAND: {
            static const uint16_t four[4] = {MOVE_RIGHT, MOVE_LEFT, MOVE_DOWN, MOVE_UP};
            // Even with diagonal moves allowed, a toss first decides between a straight step and a
            // slanted one.
            if (!diagonal || randvalue() % 2 == 0)
                return marker | four[randvalue() % 4];
            uint16_t h = randvalue() % 2 ? MOVE_LEFT : MOVE_RIGHT;
            uint16_t v = randvalue() % 2 ? MOVE_UP : MOVE_DOWN;
            return marker | h | v;
        }
        case MV_FOLLOW:
            return marker | followbits(c, false, diagonal);
        case MV_UNFOLLOW:
            return marker | followbits(c, true, diagonal);
        case MV_FR:
            return marker | bitsof(dirx(c.chara.dir), diry(c.chara.dir));
        case MV_BK:
            return marker | bitsof(-dirx(c.chara.dir), -diry(c.chara.dir));
        case MV_WAIT:
            c.chara.wait = cur.i16();
            return 0;
        case MV_SPD:
            c.chara.speed = cur.i16();
            continue;
        case MV_ANS: {
            int16_t rate = cur.i16();
            // A non-zero second operand makes the rate a multiple of the speed: rate 2 at speed 8
            // gives 16.
            if (cur.byte())
                rate = int16_t(rate * c.chara.speed);
            c.pictures.walkspeed = rate;
            continue;
        }
        case MV_ANI: {
            // A negative frame counts in speeds, as a negative anw does.
            int8_t n = cur.i8();
            c.chara.baseframe = n < 0 ? int16_t(-n * c.chara.speed) : n;
            continue;
        }
        case MV_ANW: {
            int16_t n = cur.i16();
            // At speed 8 an operand of -3 becomes 24, while 3 stays 3.
            c.chara.basetime = n < 0 ? int16_t(-n * c.chara.speed) : n;
            continue;
        }
        case MV_JUMP:
            c.chara.vspeed = cur.i16();
            continue;
        case MV_FLOAT:
            c.chara.z = cur.i16();
            continue;
        case MV_G:
            c.chara.gravity = cur.i16();
            continue;
        case MV_DAPR:
            setvisible(c, 0);
            continue;
        case MV_SOUND:
            soundqueue.addunique(cur.i16());
            continue;
        case MV_NOSTOP:
            setflag(c.chara.flags, CHARAFLAG_NS, cur.byte() != 0);
            continue;
        case MV_DIAG:
            setflag(c.chara.flags, CHARAFLAG_DG, cur.byte() != 0);
            continue;
        case MV_AUTHIT:
            setflag(c.chara.flags, CHARAFLAG_AH, cur.byte() != 0);
            continue;
        case MV_FLAG4: // the animate-while-moving flag
            // This operand takes two bytes, where the flag commands above take one; reading a
            // single byte would leave the other to be taken as part of the next id.
            setflag(c.chara.flags, CHARAFLAG_AM, cur.u16() != 0);
            continue;
        case MV_EVENT: {
            SEVREF ref;
            // Read straight through the counter that the cursor shares, and before the test, so
            // the reference is passed over even when a running event keeps this one from starting.
            ref.read(*code, *pc);
            if (f && !f->eventrunning() && f->startevent(ref, c.index))
                hoststepevent(&f->evchain);
            continue;
        }
        case MV_DIRE: {
            uint8_t relative = cur.byte();
            int8_t d = cur.i8(); // a relative turn may go back
            // An absolute direction is wrapped into 0 to 47, so -12 becomes 36.
            c.chara.dir = uint8_t(relative ? adddir(c.chara.dir, d) : posmod(d, 48));
            continue;
        }
        case MV_EVTIME:
            c.pos.flags = cur.byte();
            continue;
        case MV_BLRGN:
            c.regions.read(*code, *pc);
            continue;
        case MV_STARTAN: {
            // Both operands go into locals first: the order in which call arguments are evaluated
            // is not fixed, and reading them inside the call could swap them.
            int16_t kind = cur.i16();
            int16_t loops = cur.i16();
            playanimation(c, kind, loops);
            continue;
        }
        case MV_WAITSTAN:
            // Holds the character until the one-shot picture reaches its wait frame. A negative
            // oneshot means none plays, and the pattern goes on at once.
            if (c.chara.oneshot >= 0 && c.chara.oneshotframe < oneshotwaitframe(c)) {
                *pc = start;
                return 0;
            }
            continue;
        case MV_ENDAN:
            c.chara.loopcount = 0;
            continue;
        case MV_WAITEDAN:
            // Only -2 lets the pattern go on; unlike the wait above, another negative value still
            // holds it.
            if (c.chara.oneshot != -2) {
                *pc = start;
                return 0;
            }
            continue;
        case MV_BLINK:
            c.chara.phasespeed = cur.i16();
            // Speed 0 also clears the phase, so that no half-finished blink is left behind.
            if (c.chara.phasespeed == 0)
                c.chara.blinkphase = 0;
            continue;
        default:
            if (id >= MV_L && id <= MV_RD)
                return marker | fixedmoves[id - MV_L];
            return 0; // unknown ids hold the character for this call
        }
    }
}
