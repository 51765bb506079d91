#pragma once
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
};

// The battlers of the current party's formation (slots with a member), for the rules that count
// the party outside a battle. Without a view set the party counts as empty.
void setcurrentparty(const SBATTLERSET *party);
const SBATTLERSET *currentparty();
