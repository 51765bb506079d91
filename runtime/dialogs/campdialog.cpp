/*
 * Turns a chosen camp menu cell into an action: a reserved id opens a member selection as a child,
 * an id inside the skill table goes to the skill seam, and the rest falls to the select box. When
 * a child ends, its result decides whether the menu closes with it. Drawing puts the party panel
 * and the information window beside the select box, and that window follows the menu's opening
 * step.
 */
#include "runtime/dialogs/campdialog.h"

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/fieldseam.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"
#include "runtime/text/textpieces.h"

namespace {
SSELECTOPTS campopts()
{
    return menuopts(gamedb.fieldmenu, {.anchorx = screenrect.left + 424,
                                       .anchory = screenrect.top + 88,
                                       .maxrows = 11,
                                       .mincolwidth = 0,
                                       .helpwrap = 68,
                                       .helpwidth = 68});
}

SSTR messagename(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? m->getname() : SSTR();
}

void addinfoline(SSTR &text, const SSTR &line)
{
    // The break goes between lines, so a missing map line leaves no blank first row.
    if (text.notempty())
        text = text + "\n";
    text = text + line;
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
            std::unique_ptr<CSELECTBASE> d =
                dialogseams.memberselect ? dialogseams.memberselect(this, mode, this) : nullptr;
            // An unset seam and a seam that returns null both end here with the buzzer, and no
            // child is attached.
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
        // With 100 skills, id 99 is used as a skill and id 100 lands here, as do the negative ids
        // without a mode.
        CSELECTBOX::selected(index, id);
        return;
    }
    if (dialogseams.useskill)
        dialogseams.useskill(this, id);
    playdialogsound(DLGSOUND_DECIDE);
}

void CCAMPDIALOG::afterchild()
{
    // A result of 0, which decide() sets, closes the menu too, while the -1 of cancel() keeps it
    // open. The 0 of an ask window belongs to the waiting event and must not close anything.
    if (childkind != CHILD_ASK && childresult == 0)
        close(0);
    layout();
}

SSTR CCAMPDIALOG::infotext() const
{
    SSTR text;
    // This check also guards the dereference of the map record below.
    if (field && fieldseam.mapnumber(field) >= 0)
        addinfoline(text, headingtext(messagename(51).c_str(), displayname(*fieldseam.mapinfo(field)).c_str()));
    const SPARTY *party = currentpartyrecord();
    addinfoline(text, headingtext(messagename(48).c_str(), displayname(moneyname(party ? party->money() : 0)).c_str()));
    if (gamedb.base.playtimemode)
        addinfoline(text, headingtext(messagename(50).c_str(),
                                      (icontag(gamedb.base.playtimeicon) + playtimetext()).c_str()));
    return text;
}

void CCAMPDIALOG::drawcontents(int32_t x, int32_t y)
{
    CSELECTBOX::drawcontents(x, y);
    if (!(child && childkind == CHILD_MEMBERSELECT))
        drawpartypanel(*this, nullptr, 0);
    SSTR body = infotext();
    TEXTWINDOWPARAMS w;
    w.x = rect.left + margin;
    // With a border of 8 and a margin of 4, the point lies 20 pixels under the menu's rectangle.
    w.y = rect.bottom + 2 * winstyle.skin.border + margin;
    w.body = body.c_str();
    w.colour = uint32_t(winstyle.head.colours[0]);
    w.align = 1;
    w.flags = TAG_SHADOW | (child ? 0 : TAG_ANIMATE);
    w.margin = int8_t(margin);
    w.gap = linegap;
    w.mincells = 21;
    w.minlines = 2;
    w.hanchor = 1;
    w.vanchor = 1;
    int32_t step = openingstep();
    // Without frames openingstep() gives -1, which is raised to 0 here.
    w.step = int16_t(step < 0 ? 0 : step);
    w.steps = frames;
    drawtextwindow(w, winstyle, 1);
}
