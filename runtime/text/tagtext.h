#pragma once
// Marked-up text on screen: drawtagtext over the layout walk, the framed text window that most
// screens show a title, a body and a picture in, and the one-line label.
#include <cstdint>

#include "runtime/host/host.h"
#include "runtime/text/layout/taglayout.h"

class SSTR;
class SANIPLAYER;
struct SWINSTYLE;

// Lays out and, when draw is 1, draws the text with the style's colours, shadow and end cursor.
TAGLAYOUT drawtagtext(int32_t x, int32_t y, const char *text, uint32_t limit, uint32_t colour, int32_t wrap,
                      int32_t pagelines, int32_t firstline, int8_t align, int flags, int8_t gap, SSTR *wrapped,
                      const SWINSTYLE &style, int draw);
// The style only colours what is drawn; these measure and take it for the callers' convenience.
int32_t textwidth(const char *text, int32_t wrap, int flags, int8_t gap, const SWINSTYLE &style);
TAGLAYOUT layouttext(const char *text, uint32_t limit, int32_t wrap, int32_t pagelines, int32_t firstline,
                     int flags, const SWINSTYLE &style);

enum {
    TEXTWINDOW_NOBACKGROUND = 16,
};

struct TEXTWINDOWPARAMS {
    int32_t x = 0, y = 0;
    const char *title = nullptr;
    const char *body = nullptr;
    uint32_t limit = 0xFFFFFFFFu;   // characters of the body to show
    uint32_t colour = 0;            // the body's default colour
    int32_t wrap = 0;
    int32_t pagelines = 0;          // of the body
    int32_t firstline = 0;          // of the body
    int8_t align = 1;
    int flags = 0;                  // those of drawtagtext, plus TEXTWINDOW_NOBACKGROUND
    int8_t margin = 0;
    int8_t gap = 0;
    int32_t mincells = 0;           // 0 none
    int32_t minlines = 0;           // of the body, 0 none
    uint8_t hanchor = 1, vanchor = 1; // 0 after the border, 2 centred, 3 before, 4 before the border
    int16_t step = 0, steps = 0;    // opening animation; step >= steps is open
    int picturecategory = -1;       // a picture beside the body, -1 none
    const SANIPLAYER *picture = nullptr;
    int32_t picturedirection = 0;
    uint16_t extrawidth = 0;        // added on the left of the content
};

// The window's rectangle; with draw 1 the window, the picture, the title and the body are drawn.
SRECT drawtextwindow(const TEXTWINDOWPARAMS &w, const SWINSTYLE &style, int draw);

enum {
    LABEL_RIGHTTEXT = 1, // the text at the right of its box
    LABEL_RIGHT = 2,     // x is the box's right edge
    LABEL_CENTRE = 4,    // x is the box's centre
};

// A plain one-line text (no tags) on a window background at least mincells wide.
void drawlabel(int32_t x, int32_t y, const char *text, int32_t mincells, int32_t colour, int32_t shadow, int flags,
               const SWINSTYLE &style);
