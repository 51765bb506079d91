/*
 * Shows a paged list of cells and turns a choice into an event run or a closing result. The cells
 * come from the caller or from a build event; start copies the options, and layout then gets the
 * cells, derives rows, columns and window from them and refreshes the description. Cells run down
 * a column first, so row plus rows times column is the index that drawing and marking use. decide
 * and cancel pass through selected and cancelled, and afterinput keeps the description in step
 * with the cursor.
 */
#include "runtime/dialogs/selectbox.h"

#include <algorithm>

#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/dialogs/textinput.h"
#include "runtime/host/eventchain.h"
#include "runtime/host/keys.h"
#include "runtime/host/winstyle.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/text/tagtext.h"

CSELECTBOX::CSELECTBOX(CESSENCE *creator, CFIELD *fieldtask, CBATTLE *battletask, const SSELECTOPTS &opts)
    : CSLCDLGBASE(creator, fieldtask, battletask, opts.margin, opts.linegap, opts.frames)
{
}

CSELECTBOX::CSELECTBOX(CESSENCE *creator, CFIELD *fieldtask, CBATTLE *battletask, const char *lines, int count,
                       const SSELECTOPTS &opts)
    : CSELECTBOX(creator, fieldtask, battletask, opts)
{
    cells.setlines(lines, count);
    start(opts);
}

CSELECTBOX::CSELECTBOX(CESSENCE *creator, CFIELD *fieldtask, CBATTLE *battletask, const SSLCLIST &list,
                       const SSELECTOPTS &opts)
    : CSELECTBOX(creator, fieldtask, battletask, opts)
{
    cells = list;
    start(opts);
}

void CSELECTBOX::start(const SSELECTOPTS &o)
{
    help = o.help;
    // Far-off anchors (event code may give any value) stay far off without overflowing.
    constexpr int32_t far = 1 << 20;
    anchorx = std::clamp(o.anchorx, -far, far);
    anchory = std::clamp(o.anchory, -far, far);
    if (o.style)
        winstyle.copy(*o.style);
    if (o.maxrows > 0)
        maxrows = o.maxrows;
    if (o.maxcolumns > 0)
        maxcolumns = o.maxcolumns;
    if (o.minrows > 0)
        minrows = o.minrows;
    if (o.mincolumns > 0)
        mincolumns = o.mincolumns;
    maxcolwidth = o.maxcolwidth;
    mincolwidth = o.mincolwidth;
    // A negative width means the least column width times the column limit, so 20 and 2 give 40;
    // maxcolumns has to be set before this.
    helpwrap = o.helpwrap < 0 ? mincolwidth * maxcolumns : o.helpwrap;
    helpboxwidth = o.helpwidth < 0 ? mincolwidth * maxcolumns : o.helpwidth;
    cancelallowed = o.cancelallowed;
    cancelvalue = o.cancelvalue;
    alwaysarrows = o.alwaysarrows;
    buildevent = o.buildevent;
    cellevent = o.cellevent;
    std::copy(o.caller, o.caller + 5, caller);
    clearonrebuild = o.clearonrebuild;
    layout();
    for (int i = 0; i < cells.count(); i++)
        if (cells.at(i)->id == o.cursorid && visiblerows > 0) {
            // With 5 visible rows, cell 7 lies in column 7 / 5 = 1 and row 7 % 5 = 2.
            column = int16_t(i / visiblerows);
            row = int16_t(i % visiblerows);
            break;
        }
    // layout has already described a cell, but the cursor may have moved since.
    afterinput();
}

void CSELECTBOX::layout()
{
    // A list made by the build event is emptied before the event runs again; the message box's
    // choice passes 0, so its fixed lines survive.
    if (clearonrebuild)
        cells.clear();
    buildlist();
    int32_t n = cells.count();
    int32_t vr = n;
    if (maxrows >= 1 && maxrows < vr)
        vr = maxrows;
    if (minrows > 0 && vr < minrows)
        vr = minrows;
    visiblerows = int16_t(vr);
    rows = visiblerows;
    int32_t e = rows > 0 ? (n + rows - 1) / rows : 0;
    int32_t vc = e;
    if (maxcolumns >= 1 && maxcolumns < vc)
        vc = maxcolumns;
    if (mincolumns > 0 && vc < mincolumns)
        vc = mincolumns;
    visiblecolumns = int16_t(vc);
    // The column count is rounded up to whole pages: 5 columns at 2 to a page make 2 * 3 = 6.
    columns = int16_t(vc > 0 ? vc * ((std::max(e, 1) + vc - 1) / vc) : 0);
    // A rebuilt list may be smaller, and a cursor outside it goes back to the first cell.
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        row = column = 0;

    int32_t w = mincolwidth;
    for (int i = 0; i < n; i++)
        w = std::max(w, cellwidth(*cells.at(i)));
    if (maxcolwidth >= 0)
        w = std::min<int32_t>(w, maxcolwidth);
    int32_t hw = helpwidth();
    // Columns too narrow for the help line are widened, even past maxcolwidth. The division may
    // drop a remainder, which the comparison with 8 * hw below makes up for.
    if (vc > 0 && vc * w < hw)
        w = hw / vc;
    colwidth = int16_t(w);

    int32_t contentw = std::max(vc * (8 * w + 2 * linegap) - linegap, 8 * hw);
    rect.left = anchorx - margin;
    rect.top = anchory - margin;
    rect.right = anchorx + contentw + margin;
    rect.bottom = anchory + visiblerows * (linegap + 16) - linegap + margin + helpheight();
    cliprect(rect, anchorx, anchory);
    afterinput();
}

SEVCALLER CSELECTBOX::callerrecord() const { return SEVCALLER(caller[0], caller[1], caller[2], caller[3], caller[4]); }

void CSELECTBOX::buildlist()
{
    if (!buildevent.isset() || !eventinterpreter.starteventex)
        return;
    // The build event runs to its end here, all its runs within one step's commands; one that
    // keeps waiting or looping is stopped, and a looping one is reported once for the box.
    SEVSTEPBUDGET budget(&buildlooped);
    SEVRUNNER *chain = nullptr;
    SEVCALLER who = callerrecord();
    eventinterpreter.starteventex(&chain, SEVSCENE{this, field, battle, this}, buildevent, &who, false, -1, nullptr);
    int guard = 100000;
    while (hoststepevent(&chain) && --guard > 0 && !stepcommandsspent()) {
    }
    // chain is a local pointer, so runners still in it are deleted here, while they can be
    // reached.
    if (chain) {
        writelog("選択ダイアログ：項目作成イベントが終了しませんでした");
        hostdeleteevents(chain);
    }
}

void CSELECTBOX::readinput()
{
    CSELECTBASE::readinput();
    if (keystate.firstpress() && (keystate.down(KEY_F7) || keystate.down(KEY_F8)))
        layout();
}

void CSELECTBOX::decide()
{
    int index = cursorindex();
    const SSLCCELL *cell = cells.at(index);
    // Bit 0 of flags marks a cell that can be chosen. With decidedisabled, an unavailable or
    // absent cell still leads to selected, with -1 as the id.
    if (cell && (cell->flags & 1))
        selected(index, cell->id);
    else if (decidedisabled)
        selected(index, -1);
    else
        playdialogsound(DLGSOUND_BUZZER);
}

void CSELECTBOX::cancel()
{
    if (cancelallowed)
        cancelled();
    else
        playdialogsound(DLGSOUND_BUZZER);
}

void CSELECTBOX::cancelled()
{
    close(cancelvalue);
    playdialogsound(DLGSOUND_CURSOR);
}

void CSELECTBOX::selected(int index, int16_t id)
{
    const SSLCCELL *cell = cells.at(index);
    const SEVREF &ev = cell && cell->event.isset() ? cell->event : cellevent;
    if (ev.isset()) {
        // The event reads the chosen id, which need not be the cursor's (a button's command, or
        // -1 for a disabled cell); it goes on from this box's own chain while it runs, and the
        // box stays open.
        if (eventinterpreter.runeventex) {
            SEVCALLER who = callerrecord();
            eventinterpreter.runeventex(&evchain, SEVSCENE{this, field, battle, this}, ev, &who, true, id, nullptr);
        }
    } else {
        close(id);
    }
    // A choice where no cell stands still sounds as a decision.
    int16_t sound = cell ? cell->sound : int16_t(CELLSOUND_DECIDE);
    // Tested before the sign, so silence is told apart from a negative value, which plays the
    // decision sound; 0 and up go to playsound.
    if (sound == CELLSOUND_NONE)
        return;
    if (sound < 0)
        playdialogsound(DLGSOUND_DECIDE);
    else
        playsound(sound);
}

void CSELECTBOX::afterinput()
{
    // describe leaves the text alone when there is no cell or its text is empty, so the old
    // description has to go first.
    description.clear();
    describe(description);
}

void CSELECTBOX::describe(SSTR &text)
{
    if (const SSLCCELL *cell = cells.at(cursorindex()))
        if (cell->text.notempty())
            text = cell->text;
}

void CSELECTBOX::drawcontents(int32_t x, int32_t y)
{
    int32_t vr = visiblerows, vc = visiblecolumns;
    if (vr <= 0 || vc <= 0)
        return;
    int32_t firstrow = pagerow() * vr, firstcol = pagecolumn() * vc;
    for (int32_t i = 0; i < vr * vc; i++) {
        int32_t r = i % vr, c = i / vr;
        // With 5 rows and 2 columns to a page, i = 6 on the second page gives r = 1 and c = 1, so
        // the index is 1 + 5 * (2 + 1) = 16.
        int32_t index = firstrow + r + rows * (firstcol + c);
        const SSLCCELL *cell = cells.at(index);
        if (!cell)
            continue;
        drawcell(*cell, x + linegap + 16 + c * columnstep(), y + r * (linegap + 16), std::max(colwidth - 2, 0),
                 highlight && index == cursorindex(), winstyle);
    }
    drawpagenumber(pagecolumn(), (columns + vc - 1) / vc);
    int animate = !child;
    winstyle.cursors[0].drawcursor(x + (column % vc) * columnstep() + 8, y + (row % vr) * (linegap + 16) + 8, 0,
                                   animate);
    for (int i = 0; i < marked.count(); i++) {
        int32_t m = marked[i];
        if (rows <= 0 || m < 0)
            continue;
        int32_t mr = m % rows, mc = m / rows;
        if (mr / vr != pagerow() || mc / vc != pagecolumn())
            continue;
        // A mark on the cursor's cell moves 8 pixels left so that the two do not cover each other
        // exactly.
        int32_t shift = m == cursorindex() ? 8 : 0;
        winstyle.cursors[0].drawcursor(x + (mc % vc) * columnstep() + 8 - shift, y + (mr % vr) * (linegap + 16) + 8,
                                       0, animate);
    }
    drawpagearrows();
    drawhelp();
}

SRECT CSELECTBOX::helprect(int draw)
{
    int32_t b = winstyle.skin.border;
    const SRECT &s = screenrect;
    TEXTWINDOWPARAMS w;
    w.body = description.c_str();
    w.colour = uint32_t(winstyle.head.colours[0]);
    w.wrap = helpwrap;
    w.flags = TAG_SHADOW | (child ? 0 : TAG_ANIMATE);
    w.margin = int8_t(margin);
    w.gap = linegap;
    // The first pass takes 0 for drawing and serves to measure the text, whose height is needed to
    // place the window above the list.
    SRECT probe = drawtextwindow(w, winstyle, 0);
    int32_t g = probe.height() - 2 * margin;
    int32_t pw = probe.width() - 2 * margin;
    int32_t x = (placement & 1) ? rect.right - 8 * helpboxwidth - margin : rect.left + margin;
    int32_t below = rect.bottom + 2 * b + margin;
    int32_t above = rect.top - 2 * b - margin - g;
    bool fitsbelow = below + g + margin + b <= s.bottom;
    bool fitsabove = above - margin - b >= s.top;
    // Below is the default; above is taken when placement asks for it or when it alone fits. If
    // neither fits, the window stays below.
    w.y = (placement & 2) || (fitsabove && !fitsbelow) ? above : below;
    if (x + pw + margin + b > s.right)
        x = s.right - b - margin - pw;
    w.x = x;
    return drawtextwindow(w, winstyle, draw);
}

void CSELECTBOX::drawhelp()
{
    if (description.notempty())
        helprect(1);
}

int16_t cursorcellid(CSELECTBOX *box)
{
    const SSLCCELL *cell = box ? box->cells.at(box->cursorindex()) : nullptr;
    // The same -1 stands for no box, no cell and a cell that cannot be chosen.
    return cell && (cell->flags & 1) ? cell->id : int16_t(-1);
}

void installdialogs()
{
    evworld.selectboxcell = cursorcellid;
    installtextinput();
    installitemdialogs();
    installmemberinfo();
}

SSELECTOPTS menuopts(const SMENUDEF &m, const SMENUPLACE &place)
{
    SSELECTOPTS o;
    o.anchorx = place.anchorx;
    o.anchory = place.anchory;
    o.margin = m.margin;
    o.linegap = m.linegap;
    o.frames = m.frames;
    o.maxrows = place.maxrows;
    o.mincolwidth = place.mincolwidth;
    o.helpwrap = place.helpwrap;
    o.helpwidth = place.helpwidth;
    o.cancelallowed = place.cancelallowed;
    o.cancelvalue = -1;
    o.cursorid = place.cursorid;
    o.buildevent = m.opened;
    o.cellevent = m.closed;
    // The opened event runs again on each layout, so the cells of the last run must go first.
    o.clearonrebuild = 1;
    return o;
}
