/*
 * Lets the player choose the party members that an item or skill effect is used on, and applies it
 * through the hooks in dialogseams. If the effect depends on a user and none is given, the dialog
 * runs in mode 1 to choose one, and decide opens a second dialog for that user. In mode 0, decide
 * collects slots in marked until the repetitions are covered, then passes them to fielduse. The
 * same hook, called as a test, decides which members appear dimmed.
 */
#include "runtime/dialogs/itemmemdialog.h"

#include <vector>

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "core/data/skillrecords.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/script/dialogseams.h"
#include "runtime/text/condlist.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"

namespace {

constexpr int SYSMSG_CHOOSEUSER = 45;
// With one of these scopes decide accepts a slot with nobody in it, as long as the formation has a
// member.
constexpr int SPREAD = SCOPEAL2 | SCOPEAL3 | SCOPERD2 | SCOPERD3;

SSTR typename_(int type)
{
    const SDTPINFO *t = gamedb.datatype(type);
    return t ? displayname(*t) : SSTR();
}

// The sound of the effect's visual effect, -1 when it has none.
int32_t effectsound(const SSKILLINFO0 &effect)
{
    SEFCLOAD visual;
    if (!loadrecord(visual, SECTION_EFFECTS, effect.head().visual))
        return -1;
    return visual.efcc.get16(SEFCLOAD_C::SOUND);
}

} // namespace

// A valuearg of 0 or more is an item id and adds the held count to the help line; a negative one
// means a skill.
CITEMMEMDIALOG::CITEMMEMDIALOG(CSELECTBASE *parentdialog, const SSKILLINFO0 *def, const SNMIC &rec, int16_t valuearg,
                               CBCHARA *who, CESSENCE *owner)
    : CMEMSELECTDLG(parentdialog), record(rec), value(valuearg), effect(def)
{
    basehelp = typename_(value >= 0 ? DATATYPE_ITEM : DATATYPE_SKILL) + "：" + displayname(record);
    user = who;
    mode = uint8_t(!who && def && dialogseams.dependsonuser && dialogseams.dependsonuser(*def) ? 1 : 0);
    CSELECTBASE *camp = nullptr;
    if (owner && owner->childkind == CHILD_CAMP)
        camp = dynamic_cast<CSELECTBASE *>(owner->child.get());
    // refresh reads basehelp, user and mode, and setup takes the help text it produces, so this
    // order must be kept.
    refresh();
    setup(parentdialog, parentdialog ? parentdialog->field : nullptr, camp, who, help);
}

void CITEMMEMDIALOG::refresh()
{
    // The line is rebuilt from basehelp each time, so after the bag goes from 3 to 2 it shows
    // "(2)" and not "(3)(2)".
    SSTR text = basehelp;
    if (value >= 0) {
        const SPARTY *party = currentpartyrecord();
        text = text + "(" + SSTR(std::to_string(party ? party->bag.get(value) : 0).c_str()) + ")";
    }
    if (mode == 1) {
        const SNMICEX *m = getsysmsg(SYSMSG_CHOOSEUSER);
        text = text + "：" + (m ? m->getname() : SSTR());
    } else if (user) {
        text = text + "：" + user->getname();
    }
    help = text;
    if (mode == 1 || !effect)
        scope = 0;
    else
        scope = dialogseams.preparedscope ? dialogseams.preparedscope(*effect, user) : effect->head().targets;
}

int CITEMMEMDIALOG::repeatcount() const
{
    int n = effect ? effect->head().count : 1;
    return n > 0 ? n : 1;
}

bool CITEMMEMDIALOG::canuse(const CBCHARA *member, SSTR *refusal) const
{
    if (!member || !effect)
        return false;
    // Without the hook every member passes. refusal may be null when only the answer matters, as
    // in membercolour.
    return !dialogseams.canuse || dialogseams.canuse(member, *effect, value, refusal);
}

void CITEMMEMDIALOG::decide()
{
    const SPARTY *party = currentpartyrecord();
    // An effect on the user checks the user's own slot, wherever the cursor is.
    int slot = (user && (scope & SCOPESELF)) ? anchorslot() : cursorindex();
    CMEMBER *chosen = party ? members.at(party->slotmember(slot)) : nullptr;
    // An effect on the whole party needs only someone in it.
    bool valid = chosen || ((scope & SPREAD) && party && party->formation.membercount() > 0);
    if (!valid || !effect) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    if (mode == 1) {
        SSTR refusal;
        if (canuse(chosen, &refusal)) {
            if (!child)
                attachchild(std::make_unique<CITEMMEMDIALOG>(this, effect, record, value, chosen, nullptr),
                            CHILD_SUBDIALOG);
            playdialogsound(DLGSOUND_DECIDE);
        } else {
            if (refusal.notempty() && !child)
                openmessagebox(this, refusal.c_str(), rect);
            playdialogsound(DLGSOUND_BUZZER);
        }
        return;
    }
    int repeats = repeatcount();
    // With 3 repeats the first two decisions only mark a slot (0 + 1 and 1 + 1 are below 3), and
    // the third goes on to the use. SCOPECNC skips the marking.
    if (!(scope & SCOPECNC) && marked.count() + 1 < repeats) {
        // The same slot may be chosen again for another repetition.
        marked.add(cursorindex());
        playdialogsound(DLGSOUND_CURSOR);
        return;
    }
    std::vector<int16_t> targets;
    for (int i = 0; i < marked.count() && int(targets.size()) < repeats; i++)
        targets.push_back(marked[i]);
    // The cursor's slot fills what the marks leave open: marks 2 and 0 with the cursor on 1 give
    // 2, 0, 1, and no marks give 1, 1, 1.
    while (int(targets.size()) < repeats)
        targets.push_back(cursorindex());
    bool happened = dialogseams.fielduse && dialogseams.fielduse(this, targets, false);
    // A failed use returns before marked is cleared, so the earlier choices stay for another try.
    if (!happened) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    int32_t sound = effectsound(*effect);
    if (sound >= 0)
        playsound(sound);
    else
        playdialogsound(DLGSOUND_DECIDE);
    marked.clear();
    refresh();
}

int32_t CITEMMEMDIALOG::membercolour(int16_t member) const
{
    const CMEMBER *m = members.at(member);
    const int32_t *c = winstyle.head.colours;
    // The test for m keeps an empty slot from matching when there is no user either, as both would
    // be null.
    int32_t colour = m && m == user ? c[1] : c[0];
    bool reachable;
    if (mode == 1) {
        reachable = canuse(m, nullptr);
    } else {
        const SPARTY *party = currentpartyrecord();
        int16_t slot = party ? party->formation.slotbyid(member) : -1;
        // The member is tested as the target of every repetition.
        std::vector<int16_t> targets(size_t(repeatcount()), slot);
        // A test use changes nothing in the game; the use only takes the dialog as its window.
        reachable = dialogseams.fielduse && dialogseams.fielduse(const_cast<CITEMMEMDIALOG *>(this), targets, true);
    }
    return reachable ? colour : int32_t(winstyle.blendcolour(uint32_t(colour)));
}

// Merges the conditions of the members in scope and keeps the highest value of each: 2 on one
// member and 4 on another give 4.
SCOND CITEMMEMDIALOG::reachedconds() const
{
    SCOND merged;
    const SPARTY *party = currentpartyrecord();
    int a = anchorslot();
    for (int i = 0; party && i < party->formation.count(); i++) {
        const CMEMBER *m = members.at(party->slotmember(i));
        if (!m || !istargetslot(scope, a, i))
            continue;
        eachactivecond(effectiveconds(*m), [&](const SSRCSHORT &p, const SCONDINFO &) {
            if (merged.get(p.key) < p.value)
                merged.set(p.key, p.value);
        });
    }
    return merged;
}

void CITEMMEMDIALOG::condlistorigin(int32_t &x, int32_t &y) const
{
    SRECT list = ownerdialog ? partypanelrect(*ownerdialog, this) : rect;
    int32_t gap = int8_t(gamedb.base.margins[1]); // the default line gap is signed
    // The list stands right of the panel: with right 200, gap 4 and border 8, x is 200 + 4 + 16 =
    // 220.
    x = list.right + gap + 2 * winstyle.skin.border;
    y = list.top + gap;
}

void CITEMMEMDIALOG::draw()
{
    CMEMSELECTDLG::draw();
    // An open child suppresses the condition list, and without an active condition no window is
    // drawn either.
    if (child)
        return;
    SCOND conds = reachedconds();
    bool any = false;
    eachactivecond(conds, [&](const SSRCSHORT &, const SCONDINFO &) { any = true; });
    if (!any)
        return;
    TEXTWINDOWPARAMS w;
    condlistorigin(w.x, w.y);
    w.colour = uint32_t(winstyle.head.colours[0]);
    w.flags = TAG_SHADOW | TAG_ANIMATE;
    w.margin = int8_t(margin);
    w.gap = linegap;
    drawcondlist(conds, w, winstyle, 1);
}
