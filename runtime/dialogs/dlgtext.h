#pragma once
// Texts of the dialogs, laid out and drawn as plain text (line and page breaks, wrapping) until
// the marked-up text engine is in; the parameters are the engine's, so each caller switches by
// renaming the call.
#include <cstdint>

#include "runtime/host/host.h"

struct SWINSTYLE;

struct SDLGLAYOUT {
    uint8_t speed = 1;   // 0 once the text or the page is completely laid out
    uint32_t shown = 0;  // characters laid out
    int32_t widest = 0;  // widest line in half-width cells
    int32_t lines = 0;   // lines from the first line to the last reached
};

enum DLGTEXTFLAGS { DLGTEXT_ENDCURSOR = 1, DLGTEXT_ANIMATE = 2, DLGTEXT_SHADOW = 4, DLGTEXT_RUBY = 8, DLGTEXT_NOWINDOW = 16 };

// Lays out (and with draw 1 draws) the lines of a text from `first` on, at most `perpage` lines
// (0: no pages), wrapping at `wrap` cells (0: none), showing at most `toshow` characters.
SDLGLAYOUT dlgtext(int32_t x, int32_t y, const char *text, uint32_t toshow, int32_t colour, int32_t wrap,
                   int32_t perpage, int32_t first, int8_t align, int flags, int8_t gap, const SWINSTYLE &style,
                   int draw);

// A framed body text: the window around it (opening over `steps` steps), then the text. Anchor
// 0 puts the contents after margin and border, 2 centres them, 3 ends them at the point, 4 ends
// the window there; others start them at the point. Returns the window rectangle.
SRECT dlgtextwindow(int32_t x, int32_t y, const char *text, uint32_t toshow, int32_t colour, int32_t wrap,
                    int32_t perpage, int32_t first, int8_t align, int flags, int8_t margin, int8_t gap,
                    int32_t mincells, int32_t minlines, int hanchor, int vanchor, int32_t step, int32_t steps,
                    int32_t extrawidth, const SWINSTYLE &style, int draw);
