#pragma once
// A task's window style: text colours, the three cursor animations and the window skin. A new
// task copies its creator's style; the root copies the game database's default.
#include <cstdint>

#include "core/data/basesettings.h"
#include "runtime/host/pictureskin.h"

struct SRECT;

struct SWINSTYLE {
    // The 36-byte head: colours 0-5, grey alpha, background tiling (bit 0 across, bit 1 down),
    // the three cursor ids (category 0), the frame id (1) and the background id (2).
    // -2 everywhere means "not given", for the event commands that merge style options.
    SWINSTYLEHEAD head;
    // Selection cursor, arrow cursor, end-of-message cursor.
    SANIPLAYER cursors[3];
    SWINSKIN skin;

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

    // A window with this style's skin, tiling and fill colour.
    void drawwindow(const SRECT &r, int animate) const;
    // The arrow cursor at the middle of an edge of r, pointing outwards.
    void drawarrowdown(const SRECT &r, int animate) const;
    void drawarrowleft(const SRECT &r, int animate) const;
    void drawarrowright(const SRECT &r, int animate) const;
    void drawarrowup(const SRECT &r, int animate) const;
};

// The game database's default style, for the root task.
SWINSTYLE defaultwinstyle();
