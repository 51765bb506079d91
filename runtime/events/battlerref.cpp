// The battle reference of event code: a fixed battler (actor, selected battler, selected
// member's battler, the actor's target) or a search by side, relation and source.
#include "runtime/events/battlerref.h"

#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"

namespace {

// A null battle or an unset battlercount gives 0, so the search loop does not run at all.
int count(CBATTLE *battle) { return battle && evworld.battlercount ? evworld.battlercount(battle) : 0; }

// The outputs are written even when the result is false, so test the result before using them.
// Null is accepted for an output the caller does not need.
bool present(CBATTLE *battle, int i, uint8_t *side, int16_t *kind, int16_t *id)
{
    uint8_t s = 0;
    int16_t k = -1, r = -1;
    bool ok = i >= 0 && i < count(battle) && evworld.battler && evworld.battler(battle, i, &s, &k, &r);
    if (side)
        *side = s;
    if (kind)
        *kind = k;
    if (id)
        *id = r;
    return ok;
}

bool passes(CBATTLE *battle, int i, int level)
{
    if (battle)
        return present(battle, i, nullptr, nullptr, nullptr) && evworld.teststate && evworld.teststate(battle, i, level);
    return false;
}

} // namespace

// The first byte picks the form: 254 stands alone, 250 to 253 take one level byte, and any other
// value starts a search whose reference is 12 bytes long in all. Operands are read before any
// early return, so pc ends past the whole reference even when the result is -1.
int16_t readbattlerref(SEVRUNNER &context)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    CBATTLE *battle = context.battle;
    uint8_t first = codeu8(code, pc);
    if (first == 254)
        return -2;
    if (first >= 250 && first <= 253) {
        int8_t level = int8_t(codeu8(code, pc)); // sign x level: a negative level is its negation
        int16_t index = -1;
        bool member = false; // outside a battle the member's battler part is tested
        switch (first) {
        case 253: index = context.caller.actor; break;
        case 252: index = context.caller.battler; break;
        case 251:
            if (context.caller.member >= 0) {
                if (battle)
                    index = evworld.memberbattler ? evworld.memberbattler(battle, context.caller.member) : int16_t(-1);
                else {
                    index = context.caller.member;
                    member = true;
                }
            }
            break;
        default:
            // The actor has to be present in the battle before its target is asked for; outside a
            // battle this selector gives -1.
            if (context.caller.actor >= 0 && battle && evworld.actiontarget &&
                present(battle, context.caller.actor, nullptr, nullptr, nullptr))
                index = evworld.actiontarget(battle, context.caller.actor);
            break;
        }
        if (index < 0)
            return -1;
        // Outside a battle there is no battler list to test against, so the index goes to
        // memberteststate, whichever selector gave it.
        bool ok = battle && !member ? passes(battle, index, level)
                                    : evworld.memberteststate && evworld.memberteststate(index, level);
        return ok ? index : int16_t(-1);
    }
    uint8_t side = codeu8(code, pc);
    uint8_t relation = codeu8(code, pc);
    uint8_t flip = codeu8(code, pc);
    int16_t filterkind = codes16(code, pc);
    int16_t filterid = codes16(code, pc);
    uint8_t cont = codeu8(code, pc);
    uint16_t skip = codeu16(code, pc);
    int8_t level = int8_t(codeu8(code, pc));
    if (!battle)
        return -1;
    int16_t actor = context.caller.actor;
    // 255 means the side of the acting battler, so without a present actor the search has no side
    // to compare and fails.
    if (side == 255) {
        uint8_t s = 0;
        if (actor < 0 || !present(battle, actor, &s, nullptr, nullptr))
            return -1;
        side = s;
    }
    int from = 0;
    // A continued search starts just after the caller's battler: with battler 3 it begins at 4,
    // and earlier matches are not seen again.
    if (cont) {
        if (context.caller.battler < 0)
            return -1;
        from = context.caller.battler + 1;
    }
    // A confused actor may take friend for foe: the draw is made only with an actor.
    if (flip && actor >= 0 && evworld.controllossdraw && evworld.controllossdraw(battle, actor))
        relation = relation ? 0 : 1;
    int matches = 0;
    for (int i = from; i < count(battle); i++) {
        uint8_t s;
        int16_t k, r;
        if (!present(battle, i, &s, &k, &r))
            continue;
        // Relation 0 keeps battlers of other sides and any other value keeps those of the same
        // side; side 254 turns the test off.
        if (side != 254 && (relation == 0 ? s != side : s == side))
            continue;
        // The filter applies only when kind and id are both 0 or above, and then both must agree.
        if (filterkind >= 0 && filterid >= 0 && (k != filterkind || r != filterid))
            continue;
        if (!passes(battle, i, level))
            continue;
        // Only battlers that passed every test are counted: with skip 2 the first two matches are
        // passed over and the third is returned.
        if (matches++ == skip)
            return int16_t(i);
    }
    return -1;
}
