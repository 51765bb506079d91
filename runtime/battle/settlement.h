#pragma once
// The turn settlement of a battler (its escape, its pending result, its defeat events), the
// defeat of a whole side, and the battler's battle-start events and start pose.
#include <cstdint>

class CBCHARA;
struct SBCHARAVIEW;

// What the settlement does through the battle.
class SSETTLEHOST {
public:
    virtual ~SSETTLEHOST() = default;
    // The party escapes with this escape byte.
    virtual void setescape(uint8_t value) = 0;
    // Runs a common event at once on the battle's chain, owned by the battle, with the battler as
    // the actor.
    virtual void runcommonevent(int16_t id, int battler) = 0;
};

// At the turn end: an escape takes the battler off (an enemy) or ends the battle (the party);
// otherwise the pending result is applied and cleared, and a battler it knocked out runs its
// defeat events.
void settle(CBCHARA &b, int index, SSETTLEHOST &host);
// Its side was beaten: a battler out by the second out state but not knocked out runs its
// defeat events.
void sidedefeated(CBCHARA &b, int index, SSETTLEHOST &host);
// At battle start: the start events, the dictionary entry of an enemy record (enemy >= 0), the
// name balloon of an enemy and the start pose of a shown battler.
void runstartevents(CBCHARA &b, SBCHARAVIEW &v, int index, int16_t enemy, SSETTLEHOST &host);
