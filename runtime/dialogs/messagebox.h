#pragma once
// The message window: a text typed out page by page with an optional face, end-of-page cursor,
// close timer and a follow-up choice whose line number becomes the result.
#include <cstdint>
#include <memory>

#include "runtime/dialogs/dialog.h"
#include "runtime/host/pictureplayer.h"

class CSELECTBOX;

enum MSGSTYLEFLAGS { MSGSTYLE_WINDOW = 1, MSGSTYLE_SHADOW = 2, MSGSTYLE_ENDCURSOR = 4 };
enum MSGBOXFLAGS { MSGBOX_SKIP = 1, MSGBOX_KEYCLOSES = 2 };

struct SMESSAGEOPTS {
    int32_t x = 0, y = 0;
    int16_t columns = 0;      // less than 1: the text's widest line
    int16_t linesperpage = 0; // less than 1: the text's line count
    int16_t speedfactor = 0;  // steps per character at speed 1; 0 shows the whole text at once
    int16_t closetime = -1;   // negative: no close timer
    int frames = CDIALOG::DEFAULTFRAMES;
    const SWINSTYLE *style = nullptr; // null: the parent's
    int16_t face = -1;
    int16_t faceanimation = 8;
    int8_t alignment = 1;
    int margin = CDIALOG::DEFAULTBYTE;
    int linegap = CDIALOG::DEFAULTBYTE;
    uint8_t styleflags = MSGSTYLE_WINDOW | MSGSTYLE_SHADOW;
    uint8_t boxflags = MSGBOX_SKIP | MSGBOX_KEYCLOSES;
    SSTR choice;
    int16_t initialchoice = 0;
};

class CMESSAGEBOX : public CDIALOG {
public:
    CMESSAGEBOX(CESSENCE *creator, CFIELD *field, CBATTLE *battle, const char *text, const SMESSAGEOPTS &opts);
    // A short message centred over a rectangle, in the style of the dialog that shows it.
    CMESSAGEBOX(CSELECTBASE *dialog, const char *text, const SRECT &over, int16_t linelimit, int16_t speedfactor,
                int16_t closetime, int framesarg, int marginarg, int gaparg);

    int stepevents() override { return runevents(field, battle); }
    void readinput() override;
    void afterchild() override;
    void draw() override;

    // Text layout flags of the current state; the page's first line.
    int layoutflags() const;
    int32_t firstline() const { return int32_t(page) * linesperpage; }
    // The choice box of the choice text, placed above (or below) the window.
    std::unique_ptr<CSELECTBOX> makechoicebox();

    uint8_t page = 0;
    int16_t tickcounter = 0;
    int16_t speedfactor = 0;
    int16_t closetimer = -1;
    int16_t closetime = -1;
    uint32_t shown = 0;
    SSTR text;
    uint8_t styleflags = 3;
    uint8_t boxflags = 3;
    int8_t alignment = 1;
    CFIELD *field = nullptr;
    CBATTLE *battle = nullptr;
    int16_t columns = 0;
    int16_t linesperpage = 0;
    SANIPLAYER face;
    int16_t faceanimation = 8;
    SSTR choice;
    int16_t initialchoice = 0;

private:
    void settext(const char *message, int16_t cols, int16_t lines, int32_t x, int32_t y);
};

// Shows a text over a dialog when the dialog has no child yet (the child kind stays).
void openmessagebox(CSELECTBASE *dialog, const char *text, const SRECT &over);
