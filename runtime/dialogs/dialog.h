#pragma once
// The bases of every window that waits for the player: the opening and closing animation and
// the close flag (CDIALOG), the cursor grid with its keys and help text (CSELECTBASE), and the
// paged grid with its arrows and page number (CSLCDLGBASE).
#include <cstdint>

#include "core/base/sstr.h"
#include "core/data/containers.h"
#include "runtime/host/host.h"
#include "runtime/host/task.h"

class CFIELD;
class CBATTLE;

// The three sounds every dialog plays, by their place in the database's system sounds.
enum DIALOGSOUND { DLGSOUND_CURSOR = 0, DLGSOUND_DECIDE = 1, DLGSOUND_BUZZER = 2 };
// Queues a sound once; a negative id plays nothing.
void playsound(int32_t id);
void playdialogsound(int which);

// Keeps a window on the game area, per axis: an anchor before the area's edge centres the
// window; a window ending past the far edge less 16 moves back. Never moves right or down.
void cliprect(SRECT &r, int32_t anchorx, int32_t anchory);

class CDIALOG : public CESSENCE {
public:
    // Margin and line gap with bit 0x80 set, and frames with bit 0x8000 set, take the
    // database's defaults.
    static constexpr int DEFAULTBYTE = 0x80;
    static constexpr int DEFAULTFRAMES = -1;

    CDIALOG(CESSENCE *creator, int marginarg, int gaparg, int framesarg);

    int step() override;
    void childended() override;
    virtual void readinput() = 0;
    virtual void afterchild() {}
    // One step of the dialog's own events with the scenes it belongs to.
    virtual int stepevents() { return runevents(nullptr, nullptr); }

    // Sets the close flag and the result.
    void close(int16_t value);
    // The step of the opening (or closing) picture: -1 without frames.
    int32_t openingstep() const;
    // The scene whose dialog-redraw flag counts: the nearest scene above the dialog.
    const CFLBTBASE *scene() const;

    uint8_t margin;
    int8_t linegap;
    int16_t framecounter = 0;
    int16_t frames;
    int32_t closeflag = 0;
    SRECT rect; // the window (for a message box its text area)
};

class CSELECTBASE : public CDIALOG {
public:
    CSELECTBASE(CESSENCE *creator, CFIELD *field, CBATTLE *battle, int marginarg, int gaparg, int framesarg);

    int stepevents() override { return runevents(field, battle); }
    void childended() override;
    void draw() override;
    void readinput() override;

    virtual void keydispatch();
    virtual void decide();
    virtual void cancel();
    virtual void extra1() {}
    virtual void extra2() {}
    virtual void extra3() {}
    virtual void extra4() {}
    virtual void extra5() {}
    virtual void cursorright();
    virtual void cursorleft();
    virtual void cursordown();
    virtual void cursorup();
    virtual void afterinput() { inputhook(); }
    virtual void drawcontents(int32_t, int32_t) {}
    virtual void inputhook() {}

    int16_t cursorindex() const { return int16_t(column * rows + row); }
    // The window with its help text and contents, as far as it is open and may be drawn now.
    void drawwindow();
    // The help text's block: width in half-width cells and height in pixels (0 x 0 without one).
    int32_t helpwidth() const;
    int32_t helpheight() const;
    void drawhelptext() const { drawhelptextat(rect.left + margin, rect.top + margin); }
    void drawhelptextat(int32_t x, int32_t y) const;

    CFIELD *field;
    CBATTLE *battle;
    SSTR help;
    uint8_t cancelallowed = 1;
    int16_t row = 0, rows = 1;
    int16_t column = 0, columns = 1;
    uint8_t armed = 0;
};

class CSLCDLGBASE : public CSELECTBASE {
public:
    using CSELECTBASE::CSELECTBASE;

    int32_t pagecolumn() const { return visiblecolumns > 0 ? column / visiblecolumns : 0; }
    int32_t pagerow() const { return visiblerows > 0 ? row / visiblerows : 0; }
    void drawpagearrows() const;
    // "page/pages" in half-size glyphs centred under the contents, only past a single page.
    void drawpagenumber(int32_t page, int32_t pages) const;

    int16_t visiblerows = 16, visiblecolumns = 1;
    int16_t minrows = 1, mincolumns = 1;
    int16_t maxrows = 16, maxcolumns = 1;
    SINDEXCOMBI marked;
    uint8_t alwaysarrows = 0;
};

// The text of the page number, empty when nothing is shown.
SSTR pagenumbertext(int32_t page, int32_t pages);
