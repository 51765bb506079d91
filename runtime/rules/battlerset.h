#pragma once
#include <cstdint>

// What the game rules read of the battlers around a battler: the battle it fights in, or on the
// field the current party. The battle task and the member table implement these views; the
// rules know neither.
class CBCHARA;
class SINDEXARRAY;

class SBATTLERSET {
public:
    virtual ~SBATTLERSET() = default;
    virtual int battlercount() const = 0;
    // Battler i, null for an empty place.
    virtual CBCHARA *battlerat(int i) const = 0;
    // The battle's global conditions; null when it has none.
    virtual const SINDEXARRAY *globalconds() const { return nullptr; }
    // Queues an action of user with a skill on target, outside the turn order (counters,
    // follow-ups, actions that conditions start each turn).
    virtual void queueaction(CBCHARA &user, int16_t skill, CBCHARA &target)
    {
        (void)user, (void)skill, (void)target;
    }
    // Repeats the action being applied, by caster on target: the battle keeps one pending
    // repeated action and adds to it.
    virtual void queuerepeat(CBCHARA &caster, CBCHARA &target) { (void)caster, (void)target; }
};

// The battlers of the current party's formation (slots with a member), for the rules that count
// the party outside a battle. Without a view set the party counts as empty.
void setcurrentparty(const SBATTLERSET *party);
const SBATTLERSET *currentparty();
