#pragma once
// The camp menu of the field: member selections in their modes and the party's skills; every
// other command is the select box's own.
#include "runtime/dialogs/selectbox.h"

enum CAMPCOMMAND {
    CMD_MEMBERINFO = -12,  // member selection mode 5
    CMD_MEMBERORDER = -13, // mode 4
    CMD_POSITION = -14,    // mode 6, only with standing positions
    CMD_SKILLS = -16,      // mode 3
    CMD_EQUIPMENT = -18,   // mode 1
    CMD_JOBS = -19,        // mode 2
};

class CCAMPDIALOG : public CSELECTBOX {
public:
    CCAMPDIALOG(CESSENCE *owner, CFIELD *field);
    void selected(int index, int16_t id) override;
    void afterchild() override;
    // The menu, the party panel (a member selection draws its own) and the information window.
    void drawcontents(int32_t x, int32_t y) override;
    // The lines of the information window: map, money and, when the game shows it, play time.
    SSTR infotext() const;
};

// The member selection mode of a camp command; -1 for the other ids.
int campselectmode(int16_t id);
