/*
 * Edits the members of one party in a working copy and stores it on confirm. The constructor lists
 * the candidates and loads the copy; key handling then switches between list and commands, and
 * deciding goes to a member or a command by the current column. Each entry of the copy stands for
 * the formation slot of the same index, a rule that loading, removing, adding, storing and drawing
 * share. Confirm writes the copy, repairs the leader, refreshes the field for the current party
 * and closes with 0; leaving otherwise closes with -1.
 */
#include "runtime/dialogs/memchange.h"

#include <algorithm>
#include <cstdio>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/partyrecords.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "runtime/host/keys.h"
#include "runtime/host/names.h"
#include "runtime/host/picture.h"
#include "runtime/host/winstyle.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/fieldseam.h"
#include "runtime/script/slclist.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int FLAG_LISTED = 1;
constexpr int FLAG_MOVABLE = 2;
constexpr int ROWHEIGHT = 64;
constexpr int FACEPICTURES = 19;
constexpr int TITLEMESSAGE = 13;
enum { TEXT_FIXED = 26, TEXT_NOTMOVABLE = 27, TEXT_OTHERPARTY = 28, TEXT_FULL = 29, TEXT_NOBODY = 30 };

// The order must match MEMCHANGECOMMAND, because the row number picks both the text drawn and the
// case run.
const char *const commandnames[CMEMCHANGEDIALOG::COMMANDS] = {"決定", "戻す", "全て外す", "中止"};

// The line gap of this dialog: its own base setting unless that asks for the default.
int linegapsetting()
{
    uint8_t own = gamedb.base.margins[3];
    return (own & 0x80) ? CDIALOG::DEFAULTBYTE : own;
}

bool movable(int16_t m)
{
    const CMEMBER *member = members.at(m);
    return member && (memberflags(*member) & FLAG_MOVABLE);
}

// A member that can still act counts towards a party worth confirming.
bool canact(int16_t m)
{
    const CMEMBER *member = members.at(m);
    return member && testcondstate(*member, 3);
}

} // namespace

uint8_t memberflags(const CMEMBER &member) { return uint8_t(member.memc.get8(SMEMVARIA_C::DEFVALUE)); }

CMEMCHANGEDIALOG::CMEMCHANGEDIALOG(CESSENCE *parentdialog, CFIELD *fieldtask, int16_t partyindex, uint8_t flagbits)
    : CSELECTBASE(parentdialog, fieldtask, nullptr, DEFAULTBYTE, linegapsetting(), gamedb.base.margin5),
      party(partyindex), flags(flagbits)
{
    const SNMICEX *title = getsysmsg(TITLEMESSAGE);
    // The help text has to be set before the rectangle, whose bottom depends on helpheight.
    help = bracketlabel(title ? displayname(*title).c_str() : "", nullptr);
    for (int i = 0; i < members.count(); i++)
        if (memberflags(*members.at(i)) & FLAG_LISTED)
            candidates.push_back(int16_t(i));
    reload();
    column = 0;
    row = 0;
    rows = int16_t(candidates.size());
    columns = 2;
    const SRECT &s = screenrect;
    rect.left = s.left - margin + 32;
    rect.top = s.top - margin + 32;
    rect.right = s.left + 2 * margin + 288;
    // Six rows have five gaps between them, so one gap is taken off. With a gap of 4 that is 6 *
    // 68 - 4 = 404 pixels, plus the help text and a margin above and below.
    rect.bottom = s.top + LISTROWS * (linegap + ROWHEIGHT) + margin + helpheight() - linegap + 32;
    afterinput();
}

SPARTY *CMEMCHANGEDIALOG::partyrecord() const { return parties.at(party); }

void CMEMCHANGEDIALOG::reload()
{
    edited.clear();
    if (const SPARTY *p = partyrecord())
        for (int j = 0; j < p->formation.count(); j++)
            edited.push_back(p->slotmember(j));
    trim();
}

// Only empty entries at the end go: {4, -1, 7, -1} becomes {4, -1, 7}. The gap in the middle
// stays, as dropping it would move member 7 to another slot.
void CMEMCHANGEDIALOG::trim()
{
    while (!edited.empty() && edited.back() < 0)
        edited.pop_back();
}

bool CMEMCHANGEDIALOG::inedited(int16_t m) const
{
    // The test for a negative number keeps the -1 of an empty slot from being found as a member.
    return m >= 0 && std::find(edited.begin(), edited.end(), m) != edited.end();
}

bool CMEMCHANGEDIALOG::isfree(int16_t m) const
{
    if (!movable(m))
        return false;
    return parties.findparty(m, party) < 0 || (flags & MEMCHANGE_TAKEOTHERS);
}

bool CMEMCHANGEDIALOG::valid() const
{
    // any_of is false for an empty list, so without MEMCHANGE_ANYLIST a party with nobody in it
    // cannot be confirmed.
    return (flags & MEMCHANGE_ANYLIST) || std::any_of(edited.begin(), edited.end(), canact);
}

void CMEMCHANGEDIALOG::keydispatch()
{
    if (keystate.down(KEY_RIGHT) || keystate.down(KEY_LEFT)) {
        // With two columns, left and right do the same: 1 - 0 gives 1 and 1 - 1 gives 0. Row and
        // row count change together before afterinput, and each column returns to the row it was
        // left on.
        column = int16_t(1 - column);
        playdialogsound(DLGSOUND_CURSOR);
        row = column == 0 ? listrow : commandrow;
        rows = column == 0 ? int16_t(candidates.size()) : COMMANDS;
        afterinput();
    } else {
        CSELECTBASE::keydispatch();
    }
    (column == 0 ? listrow : commandrow) = row;
    // Keeps listrow among the six rows shown. Row 8 with scrolltop 0 gives 6 < 9, so scrolltop
    // becomes 8 - 5 = 3 and rows 3 to 8 show.
    scrolltop = std::min(scrolltop, listrow);
    if (scrolltop + LISTROWS < listrow + 1)
        scrolltop = int16_t(listrow - (LISTROWS - 1));
}

void CMEMCHANGEDIALOG::refuse(int text, const CMEMBER *actor, int64_t number)
{
    MSGTEMPLATE t;
    t.text = gamedb.systexts[text];
    t.actor = actor;
    t.number = number;
    openmessage(this, t, rect);
    playdialogsound(DLGSOUND_BUZZER);
}

void CMEMCHANGEDIALOG::decide()
{
    if (column == 0)
        decidemember();
    else
        decidecommand();
}

// Works as a toggle: a member in the copy is taken out, another goes into the first empty slot.
// The refusals are tested in order, so a member who is both in another party and not movable gets
// the other-party message.
void CMEMCHANGEDIALOG::decidemember()
{
    if (listrow < 0 || size_t(listrow) >= candidates.size())
        return;
    int16_t m = candidates[size_t(listrow)];
    const CMEMBER *member = members.at(m);
    if (!member)
        return;
    if (inedited(m)) {
        if (!movable(m)) {
            refuse(TEXT_FIXED, member, 0);
            return;
        }
        // The entry is emptied rather than erased so that the members after it keep their slots:
        // {4, 7, 9} without 7 is {4, -1, 9}.
        std::replace(edited.begin(), edited.end(), m, int16_t(-1));
        trim();
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    if (parties.findparty(m, party) >= 0 && !(flags & MEMCHANGE_TAKEOTHERS)) {
        refuse(TEXT_OTHERPARTY, member, 0);
        return;
    }
    if (!movable(m)) {
        refuse(TEXT_NOTMOVABLE, member, 0);
        return;
    }
    const SPARTY *p = partyrecord();
    int slots = p ? p->formation.count() : 0;
    for (int j = 0; j < slots; j++) {
        // The copy may be shorter than the formation, so it grows by an empty entry when the
        // search runs past its end. With {4} and three slots, index 1 is added and filled at once.
        if (size_t(j) >= edited.size())
            edited.resize(size_t(j) + 1, -1);
        if (edited[size_t(j)] < 0) {
            edited[size_t(j)] = m;
            playdialogsound(DLGSOUND_DECIDE);
            return;
        }
    }
    trim();
    // Reached when every slot is taken or there is no party; the slot count goes into the message.
    refuse(TEXT_FULL, nullptr, slots);
}

void CMEMCHANGEDIALOG::decidecommand()
{
    switch (commandrow) {
    case MEMCHANGE_CONFIRM: {
        SPARTY *p = partyrecord();
        if (!p || !valid()) {
            refuse(TEXT_NOBODY, nullptr, 1);
            return;
        }
        // Runs over the formation, not the copy, so slots beyond the trimmed end are emptied as
        // well: {4, -1, 7} in five slots writes -1 to the last two.
        for (int j = 0; j < p->formation.count(); j++)
            p->formation[j].member = size_t(j) < edited.size() ? edited[size_t(j)] : int16_t(-1);
        // The leader is a slot number, and the loop may have emptied that slot, so this check has
        // to come after it.
        if (p->slotmember(p->partyc.get16(SPARTY_C::LEADER)) < 0)
            p->resetleader();
        if (party == gamestate.party) {
            if (dialogseams.placemembers)
                dialogseams.placemembers();
            if (field)
                fieldseam.refreshcharas(field);
        }
        p->formation.unshare();
        playdialogsound(DLGSOUND_DECIDE);
        close(0);
        return;
    }
    case MEMCHANGE_RELOAD:
        reload();
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case MEMCHANGE_CLEAR:
        // Members that are not movable keep their slots, since the other entries are emptied
        // rather than erased.
        for (int16_t &m : edited)
            if (movable(m))
                m = -1;
        trim();
        playdialogsound(DLGSOUND_DECIDE);
        return;
    default:
        playdialogsound(DLGSOUND_CURSOR);
        close(-1);
    }
}

void CMEMCHANGEDIALOG::cancel()
{
    const SPARTY *p = partyrecord();
    // Looks at the stored party, not the copy: leaving drops the edits, so what counts is whether
    // the party already has members.
    if ((p && p->formation.membercount() > 0) || (flags & MEMCHANGE_ANYLIST)) {
        playdialogsound(DLGSOUND_CURSOR);
        close(-1);
        return;
    }
    MSGTEMPLATE t;
    t.text = gamedb.systexts[TEXT_NOBODY];
    t.number = 1;
    openmessagebox(this, filltemplate(t).c_str(), screenrect);
    playdialogsound(DLGSOUND_BUZZER);
}

void CMEMCHANGEDIALOG::drawcontents(int32_t x, int32_t y)
{
    const int32_t *c = winstyle.head.colours;
    int32_t border = winstyle.skin.border;
    int animate = !child;
    for (int i = 0; i < LISTROWS && size_t(scrolltop + i) < candidates.size(); i++) {
        int16_t m = candidates[size_t(scrolltop + i)];
        const CMEMBER *member = members.at(m);
        if (!member || !(memberflags(*member) & FLAG_LISTED))
            continue;
        int32_t yi = y + i * (linegap + ROWHEIGHT) + margin - linegap;
        if (inedited(m))
            fillrect(uint32_t(c[2]), 128, SRECT{x, yi, rect.right - margin, yi + ROWHEIGHT}, 0);
        int32_t colour = isfree(m) ? c[0] : int32_t(winstyle.blendcolour(uint32_t(c[0])));
        int32_t tx = x + margin + ROWHEIGHT;
        drawtext(tx, yi, member->getname().c_str(), colour, c[5], 8, 16, systemface, 1);
        // A member without a job shows what its slot type shows for nothing.
        if (gamedb.jobtypes.count() > 0)
            if (const SNMICEX *job = slotinfo(*member, 0, SLOTJOB))
                drawtext(tx, yi + 16, job->getname().c_str(), colour, c[5], 8, 16, systemface, 1);
        char level[48];
        std::snprintf(level, sizeof level, "%.25s%d", gamedb.base.labels[1], int(member->memc.get16(SMEMVARIA_C::LEVEL)));
        drawtext(tx, yi + 32, level, colour, c[5], 8, 16, systemface, 1);
        int16_t face = condpicture(*member, FACEPICTURES);
        if (face >= 0)
            piccategories[PIC_FACE].drawpict(face, 0, 0, x, yi, 0, 0, 0, 1, 1, 255, 0, 0, 0, &screenrect);
    }
    if (column == 0 && listrow >= scrolltop && listrow < scrolltop + LISTROWS) {
        int32_t ri = y + (listrow - scrolltop) * (linegap + ROWHEIGHT) + margin - linegap;
        markrect(SRECT{x - 1, ri - 1, rect.right - margin + 1, ri + ROWHEIGHT + 1}, false, winstyle);
        winstyle.cursors[0].drawcursor(x + 8, ri + 8, 0, animate);
    }
    if (scrolltop > 0)
        winstyle.drawarrowup(rect, animate);
    if (size_t(scrolltop + LISTROWS) < candidates.size())
        winstyle.drawarrowdown(rect, animate);

    SRECT box{rect.right + 2 * border, rect.top, rect.right + 2 * border + 80, rect.top + COMMANDS * 16};
    winstyle.skin.draw(box, animate, winstyle.head.tiling, uint32_t(c[5]));
    bool ok = valid();
    for (int k = 0; k < COMMANDS; k++) {
        // Confirm is only dimmed; it can still be chosen, and decidecommand then refuses it with a
        // message.
        int32_t colour = k == 0 && !ok ? int32_t(winstyle.blendcolour(uint32_t(c[0]))) : c[0];
        drawtext(box.left + 16, box.top + 16 * k, commandnames[k], colour, c[5], 8, 16, systemface, 1);
    }
    if (column == 1)
        winstyle.cursors[0].drawcursor(box.left + 8, box.top + 16 * commandrow + 8, 0, animate);

    const SPARTY *p = partyrecord();
    int slots = p ? p->formation.count() : 0;
    // Stands below the command box: 64 is that box's four rows of 16, and the two borders keep the
    // frames apart. Its height follows the formation, so trimmed slots still show as empty lines.
    SRECT slotbox{box.left, rect.top + 2 * border + 64, box.left + 224, rect.top + 2 * border + 64 + 16 * slots};
    winstyle.skin.draw(slotbox, animate, winstyle.head.tiling, uint32_t(c[5]));
    for (size_t j = 0; j < edited.size(); j++) {
        const CMEMBER *member = members.at(edited[j]);
        if (!member)
            continue;
        int32_t colour = (memberflags(*member) & FLAG_MOVABLE) ? c[0] : c[1];
        if (!testcondstate(*member, 3))
            colour = int32_t(winstyle.blendcolour(uint32_t(colour)));
        drawname(*member, slotbox.left, slotbox.top + 16 * int32_t(j), colour, c[5]);
    }
}
