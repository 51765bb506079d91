/*
 * Carries out the battler command's kinds that reach into the scene: giving results and effects,
 * moving, queueing actions, and reading or changing an enemy's source record and drops.
 * battleractcmd() reads the operands of a kind and then acts, so pc is right for the next command
 * even when there is no battler. Results go through giveresult(), which treats battle and field
 * differently. Where an op byte is read, bit 7 copies a value to flag 1, values below 20 judge and
 * those from 20 on change something.
 */
#include "runtime/events/battleract.h"

#include <cmath>

#include "core/data/battler.h"
#include "core/data/gamestate.h"
#include "core/data/skillrecords.h"
#include "runtime/events/battlerref.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpassives.h"
#include "runtime/rules/effect.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/recalc.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/fieldseam.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

namespace {

// These values must stay the same as those of the battler command's own list of kinds, since its
// kind byte is passed on unchanged.
enum : uint8_t {
    B_RECOVER = 10, B_ATTACK = 11, B_ENEKIND = 13, B_BCHIND = 14, B_DROPIT = 15, B_MOVE = 17, B_ACTION = 18,
    B_SEALELEM = 24,
};
// Recover flags: bit 1 shows the result as it is (else no pop-up and no field-damage sound); bit 3
// skips the field's party-down check.
constexpr uint8_t RECOVERSHOWN = 0x02, NODOWNCHECK = 0x08;
// Two flag bits, 0x200 and 0x400, written into a result that is not to be shown as it is.
constexpr uint16_t RECOVERQUIET = 0x600;
// The state level an acting battler must pass.
constexpr int ACTIONLEVEL = 2;

void setflag1(int64_t v) { gamestate.flags.set(1, int32_t(v)); }

// Gives the battle only when it has a battle scene behind it, so callers need a single null test;
// fieldof() does the same for the field.
CBATTLE *battleof(SEVRUNNER &context) { return battlescene(context.battle) ? context.battle : nullptr; }
CFIELD *fieldof(SEVRUNNER &context) { return fieldscene(context.field) ? context.field : nullptr; }

// A result given to the battler: in a battle it waits as its pending result and shows; on the
// field it is applied at once over the member's characters.
void giveresult(SEVRUNNER &context, CBCHARA &b, const SDMG &result, uint8_t flags)
{
    // The battle comes first: a battle runs as the field's child, so both can be present at once.
    if (CBATTLE *battle = battleof(context)) {
        b.result.copy(result);
        if (evworld.showbattlerresult)
            evworld.showbattlerresult(battle, &b);
    } else if (CFIELD *field = fieldof(context)) {
        applyresult(b, result, 1);
        fieldseam.showmemberdamage(field, result, memberindex(&b));
        fieldseam.refreshcharas(field);
        // The party-down check comes last, after the result has been applied and the characters
        // refreshed.
        if (!(flags & NODOWNCHECK))
            fieldseam.partydown(field);
    }
}

// Judges, copies or replaces the record an enemy was made from. With sub set, the kind alone is
// concerned; otherwise it is the pair of kind and id.
void sourcecmd(SEVRUNNER &context, CBCHARA *b, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t sub = codeu8(code, pc);
    uint8_t op = codeu8(code, pc);
    bool copy = op & 0x80;
    // The operands depend on both bytes: a copy has none, sub has one value, and the pair has two
    // plus a parameter when op is 20 or more.
    int16_t value = 0, kind = -1, id = -1, parameter = 0;
    if (!copy && sub) {
        value = codes16(code, pc);
    } else if (!copy) {
        kind = codes16(code, pc);
        id = codes16(code, pc);
        if (op >= 20)
            parameter = codes16(code, pc);
    }
    if (!b)
        return;
    // A member's record cannot be judged or replaced here: a judgement becomes undefined and the
    // other ops do nothing.
    if (b->ismember) {
        if (!copy && op < 20)
            judge.apply(-1);
        return;
    }
    int16_t ownkind = -1, ownid = -1;
    battlersource(context, *b, ownkind, ownid);
    if (sub) {
        if (copy)
            setflag1(ownkind);
        else if (op < 20)
            judge.apply(judgeint(ownkind, value, op));
        return;
    }
    if (copy) {
        setflag1(ownid);
    } else if (op < 20) {
        // Both parts must match, and every op below 20 is treated as this same test for equality.
        judge.apply(ownkind == kind && ownid == id);
    } else if (kind >= 0 && id >= 0 && evworld.setenemy) {
        // Replacing needs the battler's place in a running battle. Op 21 differs from the other
        // changing ops by the true it passes on.
        CBATTLE *battle = battleof(context);
        int16_t i = battlerindex(battle, b);
        if (i >= 0)
            evworld.setenemy(battle, i, kind, id, op == 21, parameter);
    }
}

// Moves the battler on the screen toward a target by at most speed pixels; true while it has
// not arrived.
bool movetoward(CBCHARA &b, int32_t tx, int32_t ty, int16_t speed)
{
    double dx = double(tx) - b.x, dy = double(ty) - b.y;
    double d = std::sqrt(dx * dx + dy * dy);
    // A speed that covers the remaining distance lands exactly on the target. A battler already
    // there has distance 0 and arrives even at speed 0, before the division below.
    if (speed >= d) {
        b.x = tx;
        b.y = ty;
        return false;
    }
    // The step is split in proportion to the distances: with 30 and 40 pixels to go the distance
    // is 50, and speed 10 moves by 6 and 8. Fractions are cut off toward zero.
    b.x += int32_t(dx * speed / d);
    b.y += int32_t(dy * speed / d);
    return true;
}

} // namespace

int16_t battlerindex(CBATTLE *battle, const CBCHARA *b)
{
    if (!battle || !b || !evworld.battlerat || !evworld.battlercount)
        return -1;
    int n = evworld.battlercount(battle);
    // The battler is found by its address, so a copy of a battler has no index.
    for (int i = 0; i < n; i++)
        if (evworld.battlerat(battle, i) == b)
            return int16_t(i);
    return -1;
}

void battlersource(SEVRUNNER &context, const CBCHARA &b, int16_t &kind, int16_t &id)
{
    // Both are set first, so a caller sees -1 for an enemy that is not found in a battle.
    kind = -1;
    id = -1;
    if (b.ismember) {
        kind = 1;
        id = memberindex(&b);
        return;
    }
    CBATTLE *battle = battleof(context);
    int16_t i = battlerindex(battle, &b);
    // The null stands for the battler itself, which the caller already has.
    if (i >= 0 && evworld.battler)
        evworld.battler(battle, i, nullptr, &kind, &id);
}

// True means that the kind belongs here, not that anything was done; its operands have then been
// consumed. False leaves pc directly behind the kind byte.
bool battleractcmd(SEVRUNNER &context, CBCHARA *b, uint8_t kind, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    switch (kind) {
    case B_RECOVER: {
        uint8_t flags = codeu8(code, pc);
        SDMG result;
        {
            // A result cut short by the end of the code is not given.
            READOVERRUNS reads;
            result.SPCOND::read(code, pc);
            if (reads.damaged())
                return true;
        }
        if (!(flags & RECOVERSHOWN))
            result.dmgc.set16(SDMG::FLAGS2, RECOVERQUIET);
        if (b)
            giveresult(context, *b, result, flags);
        return true;
    }
    case B_ATTACK: {
        uint8_t flags = codeu8(code, pc);
        SKOUKA2 effect;
        {
            READOVERRUNS reads;
            effect.SKOUKA0::read(code, pc);
            if (!b || reads.damaged())
                return true;
        }
        // The effect is first worked out against this battler into a result, which is then given
        // in the same way as a recovery.
        SDMG result;
        apply(effect, result, *b, 0);
        giveresult(context, *b, result, flags);
        return true;
    }
    case B_ENEKIND:
        sourcecmd(context, b, judge);
        return true;
    case B_BCHIND: {
        uint8_t op = codeu8(code, pc);
        // A copy carries no expression in the code, so none may be read for it.
        int64_t v = op & 0x80 ? 0 : readevalexpr(code, pc, &context, context.field, context.battle, &judge);
        // Enemies only: a member's battler makes a judgement undefined, no battler leaves it alone.
        if (!b)
            return true;
        if (b->ismember) {
            if (!(op & 0x80) && op < 20)
                judge.apply(-1);
            return true;
        }
        int16_t index = battlerindex(battleof(context), b);
        if (op & 0x80)
            setflag1(index);
        else if (op < 20)
            judge.apply(judgeint(index, int16_t(v), op));
        return true;
    }
    case B_DROPIT: {
        uint8_t op = codeu8(code, pc);
        SDROPLIST drops;
        if (!coderecord(drops, code, pc))
            return true;
        // Op 20 replaces the drop list and op 21 adds to it; other ops have no effect.
        if (b && op == 20)
            b->drops.copy(drops);
        else if (b && op == 21)
            b->drops.append(drops);
        return true;
    }
    case B_MOVE: {
        uint8_t xmode = codeu8(code, pc);
        int16_t x = codes16(code, pc);
        uint8_t ymode = codeu8(code, pc);
        int16_t y = codes16(code, pc);
        int16_t speed = codes16(code, pc);
        if (!b) {
            judge.apply(-1);
            return true;
        }
        CBATTLE *battle = battleof(context);
        const CBCHARA *actor =
            battle && evworld.battlerat ? evworld.battlerat(battle, context.caller.actor) : nullptr;
        // Mode 1 counts from the battler's own position and mode 2 from the actor's; otherwise the
        // value is a screen position. With x = -16, mode 1 and the battler at 200, the target is
        // 184. Mode 2 without an actor counts from 0.
        int32_t tx = x + (xmode == 1 ? b->x : xmode == 2 && actor ? actor->x : 0);
        int32_t ty = y + (ymode == 1 ? b->y : ymode == 2 && actor ? actor->y : 0);
        // One command makes one step and judges 1 while the battler is under way and 0 on arrival,
        // so the script has to repeat it.
        judge.apply(movetoward(*b, tx, ty, speed) ? 1 : 0);
        return true;
    }
    case B_ACTION: {
        int16_t skill = readid(code, pc, context.selected);
        uint8_t flag1 = codeu8(code, pc);
        uint8_t flag2 = codeu8(code, pc);
        int16_t target = readbattlerref(context);
        CBATTLE *battle = battleof(context);
        int16_t index = battlerindex(battle, b);
        // An action is queued only for a battler that stands in the battle, has a target other
        // than -1 and passes the state test.
        if (b && index >= 0 && target != -1 && teststate(*b, ACTIONLEVEL) && evworld.queueaction)
            evworld.queueaction(battle, index, skill, target, flag1, flag2);
        return true;
    }
    case B_SEALELEM: {
        SSRCSHORTARRAY table;
        uint16_t n = codeu16(code, pc);
        for (uint16_t i = 0; i < n && pc < code.len(); i++) {
            int16_t key = codes16(code, pc);
            table.set(key, codes16(code, pc));
        }
        // The seal is tested with the conditions in effect on the battler, not just with its own
        // list; no battler makes the judgement undefined.
        judge.apply(b ? (sealsaction(effectiveconds(*b), table) ? 1 : 0) : -1);
        return true;
    }
    default:
        return false;
    }
}
