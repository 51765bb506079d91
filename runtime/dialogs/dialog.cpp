/*
 * Drives a dialog from opening to closing and gives the select dialogs their keys, help text and
 * page marks. Each step first runs the frame counter, then any wait, then the dialog's own events,
 * and reads keys when none of these holds it up. A key reaches a virtual handler, which may call
 * close(); that merely sets the flag and the result, and the same frame counter then runs again
 * for the closing picture before finish(). An ending child comes in through childended(), where
 * afterchild() may also close the dialog.
 */
#include "runtime/dialogs/dialog.h"

#include <cstdio>

#include "core/data/gamedb.h"
#include "runtime/text/tagtext.h"
#include "runtime/host/config.h"
#include "runtime/host/glyph.h"
#include "runtime/host/keys.h"
#include "runtime/host/sound.h"

void playsound(int32_t id)
{
    // The queue holds 16-bit ids, so a larger one is dropped rather than cut to another sound.
    if (id >= 0 && id <= INT16_MAX)
        soundqueue.addunique(int16_t(id));
}

void playdialogsound(int which)
{
    if (which >= 0 && which < 3)
        playsound(gamedb.base.systemsounds[which]);
}

void cliprect(SRECT &r, int32_t anchorx, int32_t anchory)
{
    const SRECT &s = screenrect;
    auto axis = [](int32_t &lo, int32_t &hi, int32_t anchor, int32_t slo, int32_t shi) {
        int32_t size = hi - lo;
        // The anchor is tested, not the window's own edge. On an area from 0 to 640, a window 200
        // wide with its anchor at -1 goes to 220..420.
        if (anchor < slo) {
            lo = (slo + shi - size) / 2;
            hi = lo + size;
        } else if (hi > shi - 16) {
            // The near edge must move first, as the shift is taken from the old far edge: 500..700
            // on the same area becomes 424..624.
            lo -= hi - (shi - 16);
            hi = shi - 16;
        }
    };
    axis(r.left, r.right, anchorx, s.left, s.right);
    axis(r.top, r.bottom, anchory, s.top, s.bottom);
}

// An argument of -1 has both tested bits set and so takes the default for any of the three. A
// negative line gap cannot be passed directly for the same reason.
CDIALOG::CDIALOG(CESSENCE *creator, int marginarg, int gaparg, int framesarg)
    : CESSENCE(creator),
      margin((marginarg & DEFAULTBYTE) ? gamedb.base.margins[0] : uint8_t(marginarg)),
      linegap((gaparg & DEFAULTBYTE) ? int8_t(gamedb.base.margins[1]) : int8_t(gaparg)),
      frames((framesarg & 0x8000) ? gamedb.base.margin5 : int16_t(framesarg))
{
}

int CDIALOG::step()
{
    // Counts the opening and, once the counter is reset, the closing; no event or key is handled
    // meanwhile.
    if (framecounter < frames) {
        framecounter++;
        return 1;
    }
    // A positive counter runs down by itself, a negative one waits for the advance key.
    if (counter > 0)
        counter--;
    else if (counter < 0 && advancekey())
        counter = 0;
    if (counter != 0)
        return 1;
    if (fadestate == FADE_OUT)
        fadestate = FADE_HELD;
    else if (fadestate == FADE_IN)
        clear();
    // Reached with the flag set only after the closing frames have run, since they return above.
    if (closeflag) {
        finish();
        return 1;
    }
    // No key is read while the dialog's own events run.
    if (int r = stepevents())
        return r - 1;
    readinput();
    // Restarting the counter plays the closing picture. Without frames the next step finishes the
    // dialog.
    if (closeflag && frames)
        framecounter = 0;
    return 1;
}

void CDIALOG::childended()
{
    // A window opened by an event of this dialog: the waiting event takes its result.
    if ((childkind == CHILD_ASK || childkind == CHILD_DIALOG) && child) {
        const auto *d = dynamic_cast<const CDIALOG *>(child.get());
        // A dialog that ended without close() leaves no result pending; a child of another type
        // always does.
        resultpending = d ? d->closeflag : 1;
    }
    afterchild();
    if (closeflag) {
        if (frames)
            framecounter = 0;
        else
            finish();
    }
}

void CDIALOG::close(int16_t value)
{
    closeflag = 1;
    result = value;
}

int32_t CDIALOG::openingstep() const
{
    if (frames == 0)
        return -1;
    // With 8 frames, a counter of 3 gives step 3 while opening and 5 while closing.
    return closeflag ? frames - framecounter : framecounter;
}

const CFLBTBASE *CDIALOG::scene() const
{
    for (const CESSENCE *t = parent; t; t = t->parent)
        if (const auto *s = dynamic_cast<const CFLBTBASE *>(t))
            return s;
    // Reached when no ancestor is a scene; the result can be null, so callers must check it.
    return dynamic_cast<const CFLBTBASE *>(game);
}

CSELECTBASE::CSELECTBASE(CESSENCE *creator, CFIELD *fieldtask, CBATTLE *battletask, int marginarg, int gaparg,
                         int framesarg)
    : CDIALOG(creator, marginarg, gaparg, framesarg), field(fieldtask), battle(battletask)
{
}

void CSELECTBASE::childended()
{
    CDIALOG::childended();
    // A key still held from the child does nothing here until pressed again.
    armed = 0;
}

void CSELECTBASE::readinput()
{
    if (!keystate.fire())
        return;
    // A held key repeats only after a first press was seen here, so a key held since before the
    // dialog opened does nothing.
    if (keystate.firstpress())
        armed = 1;
    else if (!armed)
        return;
    keydispatch();
}

void CSELECTBASE::keydispatch()
{
    // One key is handled per step, the first match in this order. The hook after the chain runs
    // even when no key matched.
    if (keystate.down(KEY_RIGHT))
        cursorright();
    else if (keystate.down(KEY_LEFT))
        cursorleft();
    else if (keystate.down(KEY_DOWN))
        cursordown();
    else if (keystate.down(KEY_UP))
        cursorup();
    else if (keystate.down(KEY_DECIDE))
        decide();
    else if (keystate.down(KEY_CANCEL))
        cancel();
    else if (keystate.down(KEY_EXTRA1))
        extra1();
    else if (keystate.down(KEY_EXTRA2))
        extra2();
    else if (keystate.down(KEY_EXTRA3))
        extra3();
    else if (keystate.down(KEY_EXTRA4))
        extra4();
    else if (keystate.down(KEY_EXTRA5))
        extra5();
    afterinput();
}

void CSELECTBASE::decide()
{
    playdialogsound(DLGSOUND_DECIDE);
    close(0);
}

void CSELECTBASE::cancel()
{
    playdialogsound(DLGSOUND_CURSOR);
    close(-1);
}

void CSELECTBASE::cursorright()
{
    if (columns <= 0)
        return;
    column = int16_t((column + 1) % columns);
    playdialogsound(DLGSOUND_CURSOR);
}

void CSELECTBASE::cursorleft()
{
    if (columns <= 0)
        return;
    // Adding the count keeps the remainder from going negative: from column 0 of 4 the cursor goes
    // to 3.
    column = int16_t((column + columns - 1) % columns);
    playdialogsound(DLGSOUND_CURSOR);
}

void CSELECTBASE::cursordown()
{
    if (rows <= 0)
        return;
    row = int16_t((row + 1) % rows);
    playdialogsound(DLGSOUND_CURSOR);
}

void CSELECTBASE::cursorup()
{
    if (rows <= 0)
        return;
    row = int16_t((row + rows - 1) % rows);
    playdialogsound(DLGSOUND_CURSOR);
}

namespace {
// Measuring and drawing the help text share these flags, so the space reserved matches what is
// drawn.
int helpflags(int8_t gap) { return TAG_SHADOW | (gap >= 4 ? TAG_RUBY : 0); }
} // namespace

int32_t CSELECTBASE::helpwidth() const
{
    if (!help.notempty())
        return 0;
    return drawtagtext(0, 0, help.c_str(), UINT32_MAX, 0, 0, 0, 0, 1, helpflags(linegap), linegap, nullptr, winstyle, 0)
        .widest;
}

int32_t CSELECTBASE::helpheight() const
{
    if (!help.notempty())
        return 0;
    TAGLAYOUT l =
        drawtagtext(0, 0, help.c_str(), UINT32_MAX, 0, 0, 0, 0, 1, helpflags(linegap), linegap, nullptr, winstyle, 0);
    // The gap counts between lines only, and the margin parts the help from the contents: two
    // lines with gap 4 and margin 8 take 44 pixels.
    return margin + l.lines * (linegap + 16) - linegap;
}

void CSELECTBASE::drawhelptextat(int32_t x, int32_t y) const
{
    if (help.notempty())
        drawtagtext(x, y, help.c_str(), UINT32_MAX, uint32_t(winstyle.head.colours[2]),
                    0, 0, 0, 1, helpflags(linegap), linegap, nullptr, winstyle, 1);
}

void CSELECTBASE::draw()
{
    drawwindow();
    // The pictures and the transition that the dialog's own events started stand over it
    // whether or not its window is drawn or open.
    scrpictures.draw();
    SFADES::draw((screenrect.left + screenrect.right) / 2, (screenrect.top + screenrect.bottom) / 2);
}

void CSELECTBASE::drawwindow()
{
    if (child) {
        // Under a child the window is redrawn only if the setting allows it and the scene, if
        // there is one, does too.
        const CFLBTBASE *s = scene();
        if (!settings.redrawparent || (s && !s->view.redrawdialogs))
            return;
    }
    if (!winstyle.skin.drawopening(rect, !child, winstyle.head.tiling, uint32_t(winstyle.head.colours[5]),
                                   openingstep(), frames))
        return;
    drawhelptext();
    drawcontents(rect.left + margin, rect.top + margin + helpheight());
}

void CSLCDLGBASE::drawpagearrows() const
{
    int animate = !child;
    bool all = alwaysarrows != 0;
    bool paged = visiblecolumns > 0 && visiblerows > 0;
    // The last page is (columns - 1) / visiblecolumns: 10 columns shown 4 at a time end on page 2,
    // counted from 0. The paged test comes first to keep a zero out of the division.
    if (all || (paged && pagecolumn() < (columns - 1) / visiblecolumns))
        winstyle.drawarrowright(rect, animate);
    if (all || (paged && pagecolumn() > 0))
        winstyle.drawarrowleft(rect, animate);
    if (all || (paged && pagerow() < (rows - 1) / visiblerows))
        winstyle.drawarrowdown(rect, animate);
    if (all || (paged && pagerow() > 0))
        winstyle.drawarrowup(rect, animate);
}

SSTR pagenumbertext(int32_t page, int32_t pages)
{
    if (pages <= 1 && page == 0)
        return SSTR();
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", int(page + 1), int(pages));
    return SSTR(text);
}

void CSLCDLGBASE::drawpagenumber(int32_t page, int32_t pages) const
{
    SSTR text = pagenumbertext(page, pages);
    if (!text.notempty())
        return;
    // Each glyph is 4 pixels wide, so "3/12" takes 16.
    int32_t width = 4 * int32_t(text.length());
    drawtext((rect.left + rect.right - width) / 2, rect.bottom - 8, text.c_str(), winstyle.head.colours[0],
             winstyle.head.colours[5], 4, 8, systemface, 1);
}
