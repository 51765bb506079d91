// The member lists: the compact name list, the party status panel and the row marks that show
// which members a choice reaches.
#include <algorithm>
#include <cstdio>

#include "core/data/gamedb.h"
#include "core/data/memberlist.h"
#include "runtime/dialogs/memselect.h"
#include "runtime/host/glyph.h"
#include "runtime/host/names.h"
#include "runtime/host/picture.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/rules/pointvalues.h"
#include "runtime/rules/statmerge.h"
#include "runtime/script/slclist.h"
#include "runtime/text/battlerdesc.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"
#include "runtime/text/textpieces.h"

namespace {

constexpr int ROWSPERPAGE = 5;
constexpr int ROWHEIGHT = 64;
constexpr int FACEPICTURES = 19;
constexpr uint8_t CDP_ONPANEL = 0x02;

int16_t slotcount(const SPARTY *party) { return party ? party->formation.count() : 0; }

// Name, job and level, then a line per point value the panel shows.
SSTR paneltext(const CMEMBER &m)
{
    SSTR text = displayname(cutname(m, 24));
    char line[96];
    text = text + "\n";
    if (gamedb.jobtypes.count() > 0) {
        // A member without a job shows what the slot type shows for nothing.
        if (const SNMICEX *job = slotinfo(m, 0, SLOTJOB))
            text = text + cutname(*job, 24).getname();
        text = text + " ";
    }
    // The precision keeps at most 25 bytes of the label; with an int of up to 11 characters and
    // the terminator that makes 37 of the 96 bytes.
    std::snprintf(line, sizeof line, "%.25s%d", gamedb.base.labels[1], int(m.memc.get16(SMEMVARIA_C::LEVEL)));
    text = text + line;
    for (int k = 0; k < gamedb.cdps.count(); k++) {
        const SCDPINFO *cdp = gamedb.cdps.at(k);
        if (!cdp || !(cdp->cdpc.get8(SCDPINFO::FLAGS) & CDP_ONPANEL))
            continue;
        text = text + "\n" + cdp->getname() + " " + fractiontext(m.points.get(k), cdpmax(m, int16_t(k)));
    }
    return text;
}

SRECT intersect(const SRECT &a, const SRECT &b)
{
    return SRECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

} // namespace

// The panel ends two borders left of the dialog. The help text extends it upwards, so the rows
// start level with the dialog's top. With a margin of 8, three slots reach 3 * 72 + 8 = 224 pixels
// below that top; slots beyond five add no height because they go to further pages.
SRECT partypanelrect(const CSELECTBASE &dialog, const CMEMSELECTDLG *list)
{
    int16_t slots = slotcount(currentpartyrecord());
    int32_t m = dialog.margin, b = dialog.winstyle.skin.border;
    SRECT panel;
    panel.left = dialog.rect.left - 3 * m - 2 * b - 344;
    panel.right = dialog.rect.left - 2 * b;
    panel.top = dialog.rect.top - (list ? list->helpheight() : 0);
    panel.bottom = dialog.rect.top + std::min<int>(slots, ROWSPERPAGE) * (m + ROWHEIGHT) + m;
    return panel;
}

// Works with or without a member selection: a list adds its help text, its own colours and the
// shifted faces. The rectangle is returned even when nothing inside was drawn, since drawlist
// places its row marks by it.
SRECT drawpartypanel(const CSELECTBASE &dialog, const CMEMSELECTDLG *list, int page)
{
    const SWINSTYLE &style = dialog.winstyle;
    const SPARTY *party = currentpartyrecord();
    int16_t slots = slotcount(party);
    int32_t m = dialog.margin;
    int32_t help = list ? list->helpheight() : 0;
    SRECT panel = partypanelrect(dialog, list);
    // The panel is animated only while the window in charge of it has nothing open above: the list
    // if there is one, otherwise the dialog.
    int animate = list ? !list->child : !dialog.child;
    if (!style.skin.drawopening(panel, animate, style.head.tiling, uint32_t(style.head.colours[5]),
                                dialog.openingstep(), dialog.frames))
        return panel;
    if (list)
        list->drawhelptextat(panel.left + m, panel.top + m);
    if (!party)
        return panel;
    const int32_t *c = style.head.colours;
    int16_t leader = party->partyc.get16(SPARTY_C::LEADER);
    // Faces shifted by a standing position can pass the panel's edge, so they are clipped to the
    // part of the panel on the screen.
    SRECT clip = intersect(panel, screenrect);
    const SSTANDPOS &positions = gamedb.positions;
    for (int r = 0; r < ROWSPERPAGE; r++) {
        // Row 2 of page 1 is slot 1 * 5 + 2 = 7. A slot without a member skips only its own row,
        // while the first number past the end stops the loop.
        int slot = page * ROWSPERPAGE + r;
        if (slot >= slots)
            break;
        const CMEMBER *member = members.at(party->slotmember(slot));
        if (!member)
            continue;
        int32_t top = panel.top + help + r * (m + ROWHEIGHT) + m;
        // Three colours compete: the leader's or the common one first, then its blend for a member
        // with a knockout flag, and last the list's own colour, which replaces both unless it is
        // negative.
        int32_t colour = slot == leader ? c[1] : c[0];
        if (hascondflag(effectiveconds(*member), CONDKNOCKOUT | CONDOUT2))
            colour = int32_t(style.blendcolour(uint32_t(colour)));
        if (list) {
            int32_t own = list->membercolour(party->slotmember(slot));
            if (own >= 0)
                colour = own;
        }
        drawtagtext(panel.left + 2 * m + ROWHEIGHT, top, paneltext(*member).c_str(), UINT32_MAX, uint32_t(colour), 0,
                    0, 0, 1, TAG_SHADOW, 0, nullptr, style, 1);
        int32_t facex = panel.left + m, facey = top;
        bool positioning = list && list->mode == MEMSEL_POSITION && positions.count() > 0;
        if (positioning) {
            // The face moves around its usual place. With three positions 16 apart the offsets are
            // 16, 0 and -16 for positions 0, 1 and 2, so there a higher position stands further
            // left and up.
            int32_t n = positions.count(), p = member->standpos;
            facex += positions.spacingx * (n - 1) / 2 - positions.spacingx * p;
            facey += positions.spacingy * (n - 1) / 2 - positions.spacingy * p;
        }
        int16_t face = condpicture(*member, FACEPICTURES);
        if (face >= 0)
            piccategories[PIC_FACE].drawpict(face, 0, 0, facex, facey, 0, 0, 0, 1, 1, 255, 0, 0, 0, &clip);
        if (positioning) {
            const char *name = positions.name(member->standpos);
            if (name) {
                // The copy one pixel down and right goes first to serve as a shadow. Both come
                // after the face, which would otherwise cover them.
                drawtext(panel.left + m + 1, top + 49, name, c[5], -1, 8, 16, systemface, 1);
                drawtext(panel.left + m, top + 48, name, colour, -1, 8, 16, systemface, 1);
            }
        }
    }
    if (page > 0)
        style.drawarrowleft(panel, animate);
    if (slots > (page + 1) * ROWSPERPAGE)
        style.drawarrowright(panel, animate);
    return panel;
}

void CMEMSELECTDLG::draw()
{
    // The plain list shows its window and names at once, without the dialogs' opening; beside
    // the camp menu the panel is the list, drawn only while nothing is open above.
    drawlist();
    // The pictures and the transition of its own events stand over the screen, as over every
    // dialog's window, whether or not the panel is drawn.
    scrpictures.draw();
    SFADES::draw((screenrect.left + screenrect.right) / 2, (screenrect.top + screenrect.bottom) / 2);
}

void CMEMSELECTDLG::drawcontents(int32_t, int32_t) { drawlist(); }

// Returns the rectangle the rows are measured from: the window itself for the plain list, the
// party panel beside an owner. The marks are drawn last, over the names and faces.
SRECT CMEMSELECTDLG::drawlist()
{
    SRECT mark = rect;
    int32_t help = helpheight();
    const SPARTY *party = currentpartyrecord();
    int page = pagecolumn();
    if (!ownerdialog) {
        int16_t leader = party ? party->partyc.get16(SPARTY_C::LEADER) : -1;
        const int32_t *c = winstyle.head.colours;
        winstyle.skin.draw(rect, !child, winstyle.head.tiling, uint32_t(c[5]));
        drawhelptext();
        for (int i = 0; party && i < visiblerows; i++) {
            int s = i + rows * page;
            const CMEMBER *member = members.at(party->slotmember(s));
            if (member)
                drawname(*member, rect.left + 16, rect.top + help + (linegap + 16) * i, s == leader ? c[1] : c[0],
                         c[5]);
        }
        drawpagearrows();
    } else {
        if (child)
            return mark;
        mark = drawpartypanel(*ownerdialog, this, cursorindex() / ROWSPERPAGE);
    }
    for (const SROWMARK &m : rowmarks())
        markrow(mark, m.slot, m.mode, m.xoffset, help);
    return mark;
}

// Collects the marks in the order they are painted: crossed rows, reached members, the anchor's
// cursor, then the marked cells. A slot may appear more than once; a group effect gives its anchor
// a plain mark and then a cursor.
std::vector<CMEMSELECTDLG::SROWMARK> CMEMSELECTDLG::rowmarks() const
{
    std::vector<SROWMARK> marks;
    const SPARTY *party = currentpartyrecord();
    // Seven slots in pages of five leave indexes 7, 8 and 9 of page 1 without a slot; the swap
    // crosses those out.
    if (ownerdialog && mode == MEMSEL_SWAP)
        for (int i = 0; i < visiblerows; i++)
            if (i + rows * pagecolumn() >= slotcount(party))
                marks.push_back({i + rows * pagecolumn(), MARKROW_CROSSED, 0});
    int a = anchorslot();
    // True in steps 0 and 1 of every eight, so a blinking cursor is hidden for two steps and shown
    // for six.
    bool blink = (stepcounter / 2) % 4 == 0;
    // These scopes reach members whatever the anchor is, so the cursors go on the targets and the
    // anchor gets none of its own.
    bool spread = scope & (SCOPEAL2 | SCOPEAL3 | SCOPERD2 | SCOPERD3);
    // Effects on many members mark each of them with a cursor of its own; a row effect blinks.
    if (scope & 0x3F)
        for (int i = 0; i < slotcount(party); i++)
            if (istargetslot(scope, a, i)) {
                bool plain = ((scope & (SCOPERD2 | SCOPERD3)) && blink) || !spread;
                marks.push_back({i, plain ? MARKROW_PLAIN : MARKROW_CURSOR, 0});
            }
    if (!spread && a >= 0)
        marks.push_back({a, (scope & SCOPERD1) && blink ? MARKROW_PLAIN : MARKROW_CURSOR, 0});
    // A marked cell under the cursor shows its mark cursor beside the normal one.
    for (int i = 0; i < marked.count(); i++)
        marks.push_back({marked[i], MARKROW_CURSOR, int8_t(marked[i] == cursorindex() ? -8 : 0)});
    return marks;
}

// Marks of other pages are dropped: slot 7 with five rows is row 2 of page 1 and shows only there.
// The test for no visible rows must stay ahead of the division.
void CMEMSELECTDLG::markrow(const SRECT &mark, int slot, int markmode, int8_t xoffset, int32_t help) const
{
    if (slot < 0 || visiblerows <= 0 || slot / visiblerows != pagecolumn())
        return;
    int animate = !child;
    int r = slot % visiblerows;
    if (ownerdialog) {
        if (child)
            return;
        int32_t m = ownerdialog->margin;
        // The frame lies one pixel outside the row's text area on each side and leaves out the
        // face, which stands to its left.
        SRECT row{mark.left + 2 * m + 63, mark.top + help + r * (m + ROWHEIGHT) + m - 1, mark.right - m + 1,
                  mark.top + help + (r + 1) * (m + ROWHEIGHT) + 1};
        markrect(row, markmode == MARKROW_CROSSED, winstyle);
        if (markmode == MARKROW_CURSOR)
            winstyle.cursors[0].drawcursor(row.left + xoffset + 9, row.top + 9, 0, animate);
        return;
    }
    // The plain list shows only cursors; plain and crossed marks leave no trace there.
    if (markmode == MARKROW_CURSOR)
        winstyle.cursors[0].drawcursor(mark.left + xoffset + 8, mark.top + help + r * (linegap + 16) + 8, 0, animate);
}
