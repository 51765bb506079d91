#pragma once
// The title menu: new game, the save-file commands and quit; every other command is the select
// box's own.
#include "runtime/dialogs/selectbox.h"

// Command ids of cells made from system messages: -n-2 for message n.
enum TITLECOMMAND { CMD_NEWGAME = -2, CMD_LOAD = -3, CMD_DELETE = -5, CMD_SWAP = -6, CMD_QUIT = -9 };

class CTITLEDLG : public CSELECTBOX {
public:
    explicit CTITLEDLG(CESSENCE *root);
    void selected(int index, int16_t id) override;
    void afterchild() override;
};
