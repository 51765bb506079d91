// The member selection: its set-up from the current party and what deciding a slot does in each
// mode.
#include "runtime/dialogs/memselect.h"

#include <algorithm>

#include "core/data/datatypes.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "runtime/dialogs/gdposdialog.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/fieldseam.h"
#include "runtime/text/msgtemplate.h"

namespace {

// The party panel pages by five as well and must agree with this: it shows page cursorindex() / 5,
// while the marks go by the rows that setup limits to this number.
constexpr int ROWSPERPAGE = 5;

// The system message that names each mode (the standing position's by its display name).
int titlemessage(int mode)
{
    switch (mode) {
    case MEMSEL_EQUIPMENT:
        return 16;
    case MEMSEL_JOBS:
        return 17;
    case MEMSEL_SKILLS:
        return 14;
    case MEMSEL_LEADER:
        return 11;
    case MEMSEL_SWAP:
        return 10;
    case MEMSEL_POSITION:
        return 12;
    default:
        return -1;
    }
}

SSTR modetitle(int mode)
{
    const SNMICEX *m = getsysmsg(titlemessage(mode));
    if (!m)
        return SSTR();
    return mode == MEMSEL_POSITION ? displayname(*m) : m->getname();
}

int16_t slotcount(const SPARTY *party) { return party ? party->formation.count() : 0; }

} // namespace

// The widest scopes are tested first, since scope is a set of bits and a wide one settles the
// answer. A slot without a member is never a target. A group scope compares the two members'
// groups, so it reaches nobody from an empty slot; without such bits only the slot itself counts.
bool istargetslot(int scope, int from, int to)
{
    const SPARTY *party = currentpartyrecord();
    int16_t m = party ? party->slotmember(to) : -1;
    if (m < 0 || !members.at(m))
        return false;
    if (scope & (SCOPEAL2 | SCOPEAL3 | SCOPERD2 | SCOPERD3))
        return true;
    if (scope & (SCOPEAL1 | SCOPERD1)) {
        const CMEMBER *a = members.at(party->slotmember(from));
        return a && a->group == members.at(m)->group;
    }
    return from == to;
}

CMEMSELECTDLG::CMEMSELECTDLG(CESSENCE *parentdialog, int modearg, CFIELD *fieldtask, CSELECTBASE *owner)
    : CSLCDLGBASE(parentdialog, fieldtask, nullptr, DEFAULTBYTE, DEFAULTBYTE, DEFAULTFRAMES), mode(uint8_t(modearg))
{
    setup(parentdialog, fieldtask, owner, nullptr, SSTR("［") + modetitle(modearg) + "］");
}

// Leaves the rows, the help text and the window to a later call of setup; scope has to be set
// before that, as setup reads it to place the cursor.
CMEMSELECTDLG::CMEMSELECTDLG(CESSENCE *parentdialog)
    : CSLCDLGBASE(parentdialog, nullptr, nullptr, DEFAULTBYTE, DEFAULTBYTE, DEFAULTFRAMES)
{
}

void CMEMSELECTDLG::setup(CESSENCE *parentdialog, CFIELD *fieldtask, CSELECTBASE *owner, CBCHARA *who,
                          const SSTR &helptext)
{
    field = fieldtask;
    ownerdialog = owner;
    user = who;
    if (parentdialog)
        winstyle.copy(parentdialog->winstyle);
    // Opened from the battle command menu, its events see that battle.
    if (const auto *menu = dynamic_cast<const CSELECTBASE *>(parentdialog))
        battle = menu->battle;
    int16_t slots = slotcount(currentpartyrecord());
    // A party without slots still has one (empty) row to stand on.
    rows = int16_t(std::clamp<int>(slots, 1, ROWSPERPAGE));
    visiblerows = rows;
    visiblecolumns = 1;
    // Rounds up to whole pages: seven slots in pages of five give (7 + 4) / 5 = 2. Without slots
    // the division gives 0, and the maximum keeps one column.
    columns = int16_t(std::max(1, (slots + rows - 1) / rows));
    help = helptext;
    rect.left = screenrect.left + 160;
    rect.top = screenrect.top + 144;
    rect.right = screenrect.left + 384;
    rect.bottom = rect.top + helpheight() + rows * (linegap + 16);
    // Puts the cursor on the user's own slot: slot 7 with five rows is column 1, row 2. A user
    // outside the party leaves the cursor where it was.
    if (user && (scope & SCOPESELF)) {
        int s = anchorslot();
        if (s >= 0) {
            column = int16_t(s / rows);
            row = int16_t(s % rows);
        }
    }
    afterinput();
}

int CMEMSELECTDLG::step()
{
    stepcounter++;
    return CSLCDLGBASE::step();
}

// The slot an effect's reach is measured from: the user's for SCOPESELF, wherever the cursor is,
// otherwise the cursor's. The -1 for a user outside the party makes rowmarks leave out the
// anchor's cursor.
int CMEMSELECTDLG::anchorslot() const
{
    if (user && (scope & SCOPESELF)) {
        const SPARTY *party = currentpartyrecord();
        for (int s = 0; party && s < slotcount(party); s++) {
            int16_t m = party->slotmember(s);
            if (m >= 0 && members.at(m) == user)
                return s;
        }
        return -1;
    }
    return cursorindex();
}

// A negative colour tells drawpartypanel to keep its own; an override can return one that replaces
// it.
int32_t CMEMSELECTDLG::membercolour(int16_t) const { return -1; }

void CMEMSELECTDLG::decide()
{
    SPARTY *party = currentpartyrecord();
    int slot = cursorindex();
    // The last page can have cells beyond the last slot, such as 7 to 9 with seven slots. A
    // missing party counts as no slots, so this also guards the uses of party below.
    if (slot < 0 || slot >= slotcount(party)) {
        playdialogsound(DLGSOUND_CURSOR);
        return;
    }
    int16_t m = party->slotmember(slot);
    CMEMBER *member = members.at(m);
    // Only the swap deals with empty slots; every other mode needs a member there.
    if (mode != MEMSEL_SWAP && !member) {
        playdialogsound(DLGSOUND_CURSOR);
        return;
    }
    switch (mode) {
    case MEMSEL_EQUIPMENT:
    case MEMSEL_JOBS:
    case MEMSEL_SKILLS: {
        std::unique_ptr<CSELECTBASE> list;
        if (!child && mode == MEMSEL_SKILLS && dialogseams.skilllist)
            list = dialogseams.skilllist(this, member);
        else if (!child && mode != MEMSEL_SKILLS && dialogseams.slotlist)
            list = dialogseams.slotlist(this, member, mode == MEMSEL_EQUIPMENT ? DATATYPE_EQTYPE : DATATYPE_JOBTYPE);
        // An open child, an unset seam or a seam that returned nothing all leave list empty and
        // end in the buzzer.
        if (!list) {
            playdialogsound(DLGSOUND_BUZZER);
            return;
        }
        attachchild(std::move(list), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    case MEMSEL_LEADER:
        // The leader is stored as a slot number, not as a member, which is why the swap below has
        // to adjust it.
        party->partyc.set16(SPARTY_C::LEADER, int16_t(slot));
        if (field)
            fieldseam.refreshcharas(field);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case MEMSEL_SWAP: {
        // The first choice marks a slot and the second swaps it with the marked one. A mark
        // outside the formation counts as none, and choosing the marked slot again clears the mark
        // and leaves the order as it was.
        int other = marked.count() ? marked[0] : -1;
        if (other < 0 || other >= slotcount(party)) {
            marked.clear();
            marked.add(int16_t(slot));
            playdialogsound(DLGSOUND_DECIDE);
            return;
        }
        marked.clear();
        SFORMSLOT &a = party->formation[other];
        SFORMSLOT &b = party->formation[slot];
        std::swap(a.member, b.member);
        // The leader stays with its member.
        int16_t leader = party->partyc.get16(SPARTY_C::LEADER);
        // With the leader in slot 1, swapping 1 and 4 makes 4 the leader's slot; a leader in 4
        // goes to 1.
        if (leader == other)
            party->partyc.set16(SPARTY_C::LEADER, int16_t(slot));
        else if (leader == slot)
            party->partyc.set16(SPARTY_C::LEADER, int16_t(other));
        if (dialogseams.placemembers)
            dialogseams.placemembers();
        if (field)
            fieldseam.refreshcharas(field);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    case MEMSEL_POSITION:
        if (!child && gamedb.positions.count() > 0)
            attachchild(std::make_unique<CGDPOSDIALOG>(this, member, rect), CHILD_SUBDIALOG);
        playdialogsound(DLGSOUND_CURSOR);
        return;
    default:
        playdialogsound(DLGSOUND_CURSOR);
    }
}

// A child result other than 0 leaves the selection open for another choice.
void CMEMSELECTDLG::afterchild()
{
    // A completed action ends the selection, and with it the menu that opened it.
    if (childresult == 0)
        close(0);
}

std::unique_ptr<CSELECTBASE> openmemberselect(CSELECTBASE *parent, int mode, CSELECTBASE *owner)
{
    return std::make_unique<CMEMSELECTDLG>(parent, mode, parent ? parent->field : nullptr, owner);
}
