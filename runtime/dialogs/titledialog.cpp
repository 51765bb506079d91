/*
 * Runs the title menu, where a chosen cell either closes the dialog with a result or opens a
 * save-file dialog on top of it. selected() attaches that dialog as a child of kind
 * CHILD_SAVECHOSEN, and afterchild() knows it by that kind once it has ended. The menu closes with
 * 0 for a new game, 1 for a chosen save slot and 7 for quit.
 */
#include "runtime/dialogs/titledialog.h"

#include "core/data/gamedb.h"
#include "runtime/host/config.h"
#include "runtime/script/dialogseams.h"

namespace {
SSELECTOPTS titleopts()
{
    return menuopts(gamedb.titlemenu, {.anchorx = screenrect.left + 32,
                                       .anchory = screenrect.top + 32,
                                       .maxrows = 12,
                                       .mincolwidth = 32,
                                       .cancelallowed = 0,
                                       .cursorid = int16_t(settings.svfind >= 0 ? CMD_LOAD : 0)});
}
} // namespace

CTITLEDLG::CTITLEDLG(CESSENCE *root) : CSELECTBOX(root, nullptr, nullptr, titleopts())
{
    start(titleopts());
}

void CTITLEDLG::selected(int index, int16_t id)
{
    switch (id) {
    case CMD_NEWGAME:
        close(0);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case CMD_LOAD:
    case CMD_DELETE:
    case CMD_SWAP: {
        char mode = id == CMD_LOAD ? 'L' : id == CMD_DELETE ? 'D' : 'M';
        // An open child blocks a second file dialog; that case, an unset seam and a seam that
        // returns nothing all end in the buzzer.
        std::unique_ptr<CSELECTBASE> files = dialogseams.filedialog && !child ? dialogseams.filedialog(this, mode) : nullptr;
        if (!files) {
            playdialogsound(DLGSOUND_BUZZER);
            return;
        }
        attachchild(std::move(files), CHILD_SAVECHOSEN);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    case CMD_QUIT:
        close(7);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    default:
        CSELECTBOX::selected(index, id);
    }
}

void CTITLEDLG::afterchild()
{
    if (childkind != CHILD_SAVECHOSEN) {
        CSELECTBOX::afterchild();
        return;
    }
    // A negative result means no slot was chosen: the child kind is cleared and the menu stays
    // open.
    if (childresult < 0) {
        childkind = CHILD_NONE;
        return;
    }
    // A chosen slot: the root goes on with that save file.
    if (parent)
        parent->childkind = CHILD_SAVECHOSEN;
    close(1);
}
