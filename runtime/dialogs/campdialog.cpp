#include "runtime/dialogs/campdialog.h"

#include "core/data/gamedb.h"
#include "runtime/dialogs/dialogseams.h"

namespace {
SSELECTOPTS campopts()
{
    const SMENUDEF &m = gamedb.fieldmenu;
    SSELECTOPTS o;
    o.anchorx = screenrect.left + 424;
    o.anchory = screenrect.top + 88;
    o.margin = m.margin;
    o.linegap = m.linegap;
    o.frames = m.frames;
    o.maxrows = 11;
    o.mincolwidth = 0;
    o.helpwrap = 68;
    o.helpwidth = 68;
    o.cursorid = 0;
    o.cancelallowed = 1;
    o.cancelvalue = -1;
    o.buildevent = m.opened;
    o.cellevent = m.closed;
    o.clearonrebuild = 1;
    return o;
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
