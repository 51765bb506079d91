#pragma once
// A task's window style: text colours, cursor and skin picture ids. This is the data part that
// every task holds; the cursor animations, the skin and their drawing join it with the display.
#include <cstdint>

struct SWINSTYLE {
    // -2 everywhere means "not given", for the event commands that merge style options.
    uint32_t colour[6] = {0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE};
    int8_t greyalpha = -2;
    int8_t tiling = -2;           // bit 0 tiles the background across, bit 1 down
    uint16_t cursor[3] = {0xFFFE, 0xFFFE, 0xFFFE}; // selection, arrow, end of message (category 0)
    uint16_t frame = 0xFFFE;      // category 1
    uint16_t background = 0xFFFE; // category 2

    static constexpr int HEADSIZE = 36;
    // The 36-byte head, as the base settings and the window options store it.
    void headfrombytes(const uint8_t *p);
    void headtobytes(uint8_t *p) const;

    // Takes over another style's head and resolves its pictures.
    void copy(const SWINSTYLE &source);
    void copyhead(const uint8_t *head);
    void loadcursors();
    void loadskin();
    // Steps the cursor and frame animations (only the deepest task's style moves).
    void tick();
    // colour 5 blended over c with the grey alpha, per channel.
    uint32_t blendcolour(uint32_t c) const;
};

// The game database's default style, for the root task.
SWINSTYLE defaultwinstyle();
