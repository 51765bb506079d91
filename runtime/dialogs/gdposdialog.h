#pragma once
// The standing position dialog of a member: one cell per standing position of the database; a
// choice moves the member there and the dialog stays until cancelled.
#include "runtime/dialogs/selectbox.h"

class CMEMBER;

class CGDPOSDIALOG : public CSELECTBOX {
public:
    // Over a rectangle of the dialog that opens it (the battle command menu's).
    CGDPOSDIALOG(CSELECTBASE *parent, CMEMBER *member, const SRECT &over);
    void selected(int index, int16_t id) override;

    CMEMBER *member;
};
