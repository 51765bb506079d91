#pragma once
// A task's window style: text colours, cursor and skin picture ids. This is the data part that
// every task holds; the cursor animations, the skin and their drawing join it with the display.
#include <cstdint>

#include "core/data/basesettings.h"

struct SWINSTYLE {
    // The 36-byte head: colours 0-5, grey alpha, background tiling (bit 0 across, bit 1 down),
    // the three cursor ids (category 0), the frame id (1) and the background id (2).
    // -2 everywhere means "not given", for the event commands that merge style options.
    SWINSTYLEHEAD head;

    SWINSTYLE();
    // Takes over another style's head and resolves its pictures.
    void copy(const SWINSTYLE &source);
    void copyhead(const SWINSTYLEHEAD &source);
    void loadcursors();
    void loadskin();
    // Steps the cursor and frame animations (only the deepest task's style moves).
    void tick();
    // colour 5 blended over c with the grey alpha, per channel.
    uint32_t blendcolour(uint32_t c) const;
};

// The game database's default style, for the root task.
SWINSTYLE defaultwinstyle();
