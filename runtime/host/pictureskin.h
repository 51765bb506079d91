#pragma once
// Window skins (a tiled background and a framed border) and the gauge.
#include <cstdint>

#include "runtime/host/screengeometry.h"
#include "runtime/host/pictureplayer.h"

class SWINSKIN {
public:
    SANIPLAYER frame;              // the frame picture's animation (category 1)
    int16_t border = 0;            // from the frame picture
    uint16_t background = 0xFFFF;  // category 2

    // Stores both pictures; the border size comes from the frame picture. Gives the background.
    uint16_t set(uint16_t framepict, uint16_t backgroundpict);
    // The background tiled (flags bit 0 across, bit 1 down) or, without one, a fill; then the
    // border outside the rectangle.
    void draw(const SRECT &r, int animate, int flags, uint32_t colour) const;
    void drawframe(const SRECT &r, int animate) const;
    // Opens downwards over g steps; 1 once fully open.
    int drawopening(SRECT r, int animate, int flags, uint32_t colour, int32_t e, int32_t g) const;
};

// The border of a window frame picture around r, from band n of its image.
void drawborder(const SPICTURE *framepict, int32_t n, const SRECT &r);

// How many gauge columns show the full, empty and negative rows.
struct SGAUGECOLUMNS {
    int32_t full = 0, empty = 0, negative = 0;
};
SGAUGECOLUMNS gaugecolumns(int32_t width, double fraction);

class SGAUGE {
public:
    int16_t width = 0, height = 0;
    uint16_t picture = 0xFFFF; // category 2
    void init();
    void draw(int32_t x, int32_t y, double fraction) const;
};
extern SGAUGE gauge;
