/*
 * Lets the player choose a member's standing position from a select box with one cell per database
 * position. Each cell's id is the position's index, which the starting cursor and selected() both
 * rely on. A choice is written straight into the member and the members are placed again, while
 * the box stays open.
 */
#include "runtime/dialogs/gdposdialog.h"

#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int SYSMSG_POSITION = 12;

SSELECTOPTS positionopts(const CMEMBER *member, const SRECT &over)
{
    SSELECTOPTS o;
    const SNMICEX *label = getsysmsg(SYSMSG_POSITION);
    o.help = bracketlabel(label ? displayname(*label).c_str() : "", member ? displayname(*member).c_str() : "");
    o.frames = 0;
    o.mincolwidth = 2;
    o.helpwrap = 64;
    o.cancelallowed = 1;
    o.anchorx = screenrect.right / 2 - 80;
    o.anchory = (over.top + over.bottom) / 2 - 16;
    o.cursorid = member ? member->standpos : 0;
    o.clearonrebuild = 0;
    return o;
}

} // namespace

CGDPOSDIALOG::CGDPOSDIALOG(CSELECTBASE *parent, CMEMBER *who, const SRECT &over)
    : CSELECTBOX(parent, parent ? parent->field : nullptr, parent ? parent->battle : nullptr,
                 positionopts(who, over)),
      member(who)
{
    const SSTANDPOS &p = gamedb.positions;
    for (int i = 0; i < p.count(); i++)
        cells.addtext(p.name(i), -1, nullptr, nullptr, 3, COLOUR_T1, int16_t(i));
    // Started only after the cells exist, so the cursor can find the one whose id is the member's
    // present position.
    start(positionopts(who, over));
}

void CGDPOSDIALOG::selected(int index, int16_t)
{
    // Choices without a member or outside the table change nothing, yet the sound still plays.
    if (member && index >= 0 && index < gamedb.positions.count()) {
        member->standpos = int16_t(index);
        if (dialogseams.placemembers)
            dialogseams.placemembers();
    }
    playdialogsound(DLGSOUND_CURSOR);
}
