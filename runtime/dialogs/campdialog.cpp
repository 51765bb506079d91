#include "runtime/dialogs/campdialog.h"

#include "core/data/gamedb.h"
#include "runtime/dialogs/dialogseams.h"

namespace {
SSELECTOPTS campopts()
{
    SMENUPLACE p;
    p.anchorx = screenrect.left + 424;
    p.anchory = screenrect.top + 88;
    p.maxrows = 11;
    p.mincolwidth = 0;
    p.helpwrap = 68;
    p.helpwidth = 68;
    return menuopts(gamedb.fieldmenu, p);
}
} // namespace

int campselectmode(int16_t id)
{
    switch (id) {
    case CMD_MEMBERINFO:
        return 5;
    case CMD_MEMBERORDER:
        return 4;
    case CMD_POSITION:
        return 6;
    case CMD_SKILLS:
        return 3;
    case CMD_EQUIPMENT:
        return 1;
    case CMD_JOBS:
        return 2;
    default:
        return -1;
    }
}

CCAMPDIALOG::CCAMPDIALOG(CESSENCE *owner, CFIELD *fieldtask) : CSELECTBOX(owner, fieldtask, nullptr, campopts())
{
    placement = 3;
    start(campopts());
}

void CCAMPDIALOG::selected(int index, int16_t id)
{
    int mode = campselectmode(id);
    if (mode >= 0) {
        // Positions are chosen only where the database has them; otherwise nothing opens.
        if (!child && (mode != 6 || gamedb.positions.count() > 0)) {
            std::unique_ptr<CSELECTBASE> d = dialogseams.memberselect ? dialogseams.memberselect(this, mode) : nullptr;
            if (!d) {
                playdialogsound(DLGSOUND_BUZZER);
                return;
            }
            attachchild(std::move(d), CHILD_MEMBERSELECT);
        }
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    // Ids past the skill table are ordinary cells.
    if (id < 0 || id >= gamedb.skills.count()) {
        CSELECTBOX::selected(index, id);
        return;
    }
    if (dialogseams.useskill)
        dialogseams.useskill(this, id);
    playdialogsound(DLGSOUND_DECIDE);
}

void CCAMPDIALOG::afterchild()
{
    if (childkind != CHILD_ASK && childresult == 0)
        close(0);
    layout();
}
