#pragma once
// The sort order dialog of the item lists: eight orders and the auto-sort switch, which it keeps
// in event flag word 3 (negative: auto-sort off).
#include "runtime/dialogs/selectbox.h"

class SITEMBAG;

class CSORTDIALOG : public CSELECTBOX {
public:
    // Sorts `bag` (the current party's) for the item dialog that opens it.
    CSORTDIALOG(CSELECTBASE *itemdialog, SITEMBAG *bag);
    void selected(int index, int16_t id) override;
    void buildlist() override;

    SITEMBAG *bag;
};

// Whether the item bag is sorted again by itself: unless flag word 3 exists and is negative.
bool autosorton();
// Stores a value in flag word 3; a shorter vector grows to 4 words only for a non-zero value, and
// one of exactly 4 words loses its trailing zeros.
void storesortflag(int32_t value);
