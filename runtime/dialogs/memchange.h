#pragma once
// The party change: the player moves members into and out of an edited copy of one party's
// slots; only the confirm command writes the copy into the party. Column 0 lists the members
// that may take part, column 1 holds the four commands.
#include <cstdint>
#include <vector>

#include "runtime/dialogs/dialog.h"

class CMEMBER;
class SPARTY;

enum MEMCHANGEFLAGS {
    MEMCHANGE_TAKEOTHERS = 1, // members of other parties may be taken
    MEMCHANGE_ANYLIST = 2,    // any edited list is accepted
};
enum MEMCHANGECOMMAND { MEMCHANGE_CONFIRM = 0, MEMCHANGE_RELOAD = 1, MEMCHANGE_CLEAR = 2, MEMCHANGE_ABORT = 3 };

class CMEMCHANGEDIALOG : public CSELECTBASE {
public:
    CMEMCHANGEDIALOG(CESSENCE *parent, CFIELD *field, int16_t party, uint8_t flags);

    void keydispatch() override;
    void decide() override;
    void cancel() override;
    void drawcontents(int32_t x, int32_t y) override;

    // Whether the member belongs to the edited slots, may be moved by the player, or is free
    // to be taken here.
    bool inedited(int16_t member) const;
    bool isfree(int16_t member) const;
    // Whether confirming the edited slots is accepted.
    bool valid() const;
    SPARTY *partyrecord() const;

    int16_t party;
    uint8_t flags;
    std::vector<int16_t> candidates;
    std::vector<int16_t> edited; // member per formation slot, -1 empty, trailing -1 dropped
    int16_t scrolltop = 0;
    static constexpr int16_t LISTROWS = 6;
    int16_t listrow = 0, commandrow = 0;
    static constexpr int16_t COMMANDS = 4;

private:
    void reload();
    void trim();
    void decidemember();
    void decidecommand();
    // A refusal in a message box over the dialog, with the buzzer.
    void refuse(int text, const CMEMBER *actor, int64_t number);
};

// The flag byte of a member's own data: bit 0 listed in the party change, bit 1 movable.
uint8_t memberflags(const CMEMBER &member);
