/*
 * Shows a text in a window that types it out, turns its pages and can end in a choice. The
 * constructors and settext fix the size and place of a page; after that readinput goes one step at
 * a time, first raising shown until the page is complete, then waiting for a key or the close
 * timer. Both of those request a close, which readinput withdraws while another page or a choice
 * remains. draw lays out the text from the same shown, page and layoutflags.
 */
#include "runtime/dialogs/messagebox.h"

#include <algorithm>
#include <cstring>

#include "core/data/gamedb.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/host/picture.h"
#include "runtime/host/winstyle.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"

CMESSAGEBOX::CMESSAGEBOX(CESSENCE *creator, CFIELD *fieldtask, CBATTLE *battletask, const char *message,
                         const SMESSAGEOPTS &o)
    : CDIALOG(creator, o.margin, o.linegap, o.frames),
      speedfactor(o.speedfactor),
      closetimer(o.closetime),
      closetime(o.closetime),
      styleflags(o.styleflags),
      boxflags(o.boxflags),
      alignment(o.alignment),
      field(fieldtask),
      battle(battletask),
      faceanimation(o.faceanimation),
      choice(o.choice),
      initialchoice(o.initialchoice)
{
    if (o.style)
        winstyle.copy(*o.style);
    if (o.face >= 0)
    {
        face.base = uint16_t(o.face);
        face.loopcount = 64;
    }
    settext(message, o.columns, o.linesperpage, o.x, o.y);
}

CMESSAGEBOX::CMESSAGEBOX(CSELECTBASE *dialog, const char *message, const SRECT &over, int16_t linelimit,
                         int16_t speed, int16_t time, int framesarg, int marginarg, int gaparg)
    : CDIALOG(dialog, marginarg, gaparg, framesarg),
      speedfactor(speed),
      closetimer(time),
      closetime(time),
      field(dialog ? dialog->field : nullptr),
      battle(dialog ? dialog->battle : nullptr)
{
    TAGLAYOUT l = drawtagtext(0, 0, message, UINT32_MAX, 0, 0, 0, 0, 1, TAG_RUBY, linegap, nullptr, winstyle, 0);
    int32_t lines = l.lines;
    // Lines past the limit are not lost: the capped count becomes the page length, so they follow
    // on later pages.
    if (linelimit > 0 && lines > linelimit)
        lines = linelimit;
    // Two lines with a gap of 4 are 2 * 20 - 4 = 36 pixels high. A column is 8 pixels wide, so 4 *
    // widest is half the text's width.
    int32_t height = lines * (linegap + 16) - linegap;
    int32_t x = (over.left + over.right) / 2 - 4 * l.widest;
    int32_t y = (over.top + over.bottom) / 2 - height / 2;
    settext(message, int16_t(l.widest), int16_t(lines), x, y);
}

void CMESSAGEBOX::settext(const char *message, int16_t cols, int16_t lines, int32_t x, int32_t y)
{
    text = message;
    // With a negative closetime the timer branch in readinput never fires, so a key has to be able
    // to close the box.
    if (closetime < 0)
        boxflags |= MSGBOX_KEYCLOSES;
    if (cols < 1 || lines < 1) {
        TAGLAYOUT l = drawtagtext(0, 0, text.c_str(), UINT32_MAX, 0, 0, 0, 0, 1, 0, linegap, nullptr, winstyle, 0);
        if (cols < 1)
            cols = int16_t(l.widest);
        if (lines < 1)
            lines = int16_t(l.lines);
    }
    columns = cols;
    linesperpage = lines;
    if (speedfactor == 0)
        shown = UINT32_MAX;
    rect = SRECT{x, y, x + 8 * columns, y + linesperpage * (linegap + 16) - linegap};
}

int CMESSAGEBOX::layoutflags() const
{
    int flags = linegap >= 4 ? TAG_RUBY : 0;
    if ((boxflags & MSGBOX_KEYCLOSES) && (styleflags & MSGSTYLE_ENDCURSOR))
        flags |= TAG_ENDCURSOR;
    return flags;
}

void CMESSAGEBOX::readinput()
{
    TAGLAYOUT l = drawtagtext(0, 0, text.c_str(), shown, 0, columns, linesperpage, firstline(), alignment,
                           layoutflags(), linegap, nullptr, winstyle, 0);
    face.step(faceanimation, PIC_FACE);
    if (l.speed) {
        tickcounter++;
        // With speedfactor 2 and a layout speed of 3, a character is added on the sixth step.
        if (tickcounter >= speedfactor * l.speed) {
            shown++;
            tickcounter = 0;
        }
        if ((boxflags & MSGBOX_SKIP) && advancekey()) {
            TAGLAYOUT end = drawtagtext(0, 0, text.c_str(), UINT32_MAX, 0, columns, linesperpage, firstline(), alignment,
                                     layoutflags(), linegap, nullptr, winstyle, 0);
            shown = std::max(shown, uint32_t(end.shown));
        }
        // Returning here keeps the key press that completes the page from also closing it in the
        // same step.
        return;
    }
    if ((boxflags & MSGBOX_KEYCLOSES) && advancekey()) {
        playdialogsound(DLGSOUND_DECIDE);
        close(-1);
    }
    // The countdown runs once the page is complete: from 3 it takes three steps to reach 0 and
    // closes on the fourth. A negative timer stays as it is.
    if (closetimer > 0)
        closetimer--;
    else if (closetimer == 0)
        close(-1);
    if (!closeflag)
        return;
    TAGLAYOUT next = drawtagtext(0, 0, text.c_str(), UINT32_MAX, 0, columns, linesperpage, firstline() + linesperpage,
                              alignment, layoutflags(), linegap, nullptr, winstyle, 0);
    // page is a uint8_t, so turning stops at 255 instead of wrapping to the first page. shown is
    // not reset, since it counts on through the text.
    if (next.lines > 0 && page < 255) {
        page++;
        closetimer = closetime;
        closeflag = 0;
    } else if (choice.notempty()) {
        attachchild(makechoicebox(), CHILD_NONE);
        closeflag = 0;
    }
}

std::unique_ptr<CSELECTBOX> CMESSAGEBOX::makechoicebox()
{
    const char *c = choice.c_str();
    // A newline at the very end closes the last line; it starts no empty choice.
    size_t length = std::strlen(c);
    // "Yes", a newline and "No" have one newline and an open last line, giving 2; a closing
    // newline makes it 2 + 0. An empty text counts 0 and is raised to 1 below.
    int lines = int(std::count(c, c + length, '\n')) + (length > 0 && c[length - 1] != '\n' ? 1 : 0);
    lines = std::max(lines, 1);
    int32_t defmargin = gamedb.base.margins[0];
    int32_t defgap = int8_t(gamedb.base.margins[1]);
    int32_t b = winstyle.skin.border;
    SSELECTOPTS o;
    o.margin = margin;
    o.frames = frames;
    o.style = &winstyle;
    o.cursorid = initialchoice;
    o.clearonrebuild = 0;
    o.anchorx = rect.left - margin + defmargin;
    // With margins of 8, gaps of 4, a border of 4 and two lines this is rect.top - 60. The choice
    // then ends at rect.top - 16, two borders above the message's outer edge at rect.top - 8.
    o.anchory = rect.top + defgap - 2 * b - lines * (defgap + 16) - defmargin - margin;
    if (o.anchory - margin - b < screenrect.top)
        o.anchory = rect.bottom + 2 * b + defmargin + margin;
    return std::make_unique<CSELECTBOX>(this, field, battle, c, lines, o);
}

void CMESSAGEBOX::afterchild()
{
    close(childresult);
}

void CMESSAGEBOX::draw()
{
    int flags = layoutflags();
    if (!(styleflags & MSGSTYLE_WINDOW))
        flags |= TEXTWINDOW_NOBACKGROUND;
    if (!child)
        flags |= TAG_ANIMATE;
    if (styleflags & MSGSTYLE_SHADOW)
        flags |= TAG_SHADOW;
    bool hasface = !(face.base & 0x8000);
    TEXTWINDOWPARAMS w;
    w.x = rect.left;
    w.y = rect.top;
    w.body = text.c_str();
    w.limit = shown;
    w.colour = uint32_t(winstyle.head.colours[0]);
    w.wrap = columns;
    w.pagelines = linesperpage;
    w.firstline = firstline();
    w.align = alignment;
    w.flags = flags;
    w.margin = int8_t(margin);
    w.gap = linegap;
    // The window fits the page, so a short last page gets a smaller one.
    w.step = int16_t(openingstep());
    w.steps = frames;
    w.extrawidth = uint16_t(hasface ? margin + 64 : 0);
    drawtextwindow(w, winstyle, 1);
    // With opening frames, the face waits until they have run and is left out once the box is
    // closing.
    bool open = frames == 0 || (!closeflag && framecounter >= frames);
    if (hasface && open)
        face.draw(rect.left, rect.top, 0, 0, 255, 0, PIC_FACE);
}

void openmessagebox(CSELECTBASE *dialog, const char *message, const SRECT &over)
{
    if (!dialog || dialog->child || !message || !*message)
        return;
    dialog->attachchild(std::make_unique<CMESSAGEBOX>(dialog, message, over, 0, 0, -1, 0, CDIALOG::DEFAULTBYTE,
                                                      CDIALOG::DEFAULTBYTE),
                        dialog->childkind);
}

void openmessage(CSELECTBASE *dialog, const MSGTEMPLATE &message, const SRECT &over)
{
    openmessagebox(dialog, filltemplate(message).c_str(), over);
}
