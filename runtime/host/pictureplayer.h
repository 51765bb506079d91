#pragma once
// Animation players: a looping base picture, a one-shot picture over it with its loop frames,
// blinking, and a linked action motion with its sounds and raster wave.
#include <cstdint>

#include "runtime/host/picture.h"

class SANIPLAYER {
public:
    uint16_t base = 0xFFFF;    // high bit set: none
    uint16_t oneshot = 0xFFFE; // 0xFFFE (-2): finished
    int16_t basetime = 0;
    int16_t oneshottime = 0; // after the one-shot finished: the hide counter
    int16_t loopcount = 0;
    int16_t baseframe = 0;
    int16_t oneshotframe = 0;
    int16_t actionmode = 0;
    int16_t actioncounter = 0;
    int16_t actionlength = 0;
    int16_t action = -1;
    int16_t phase = 0;
    int16_t phasespeed = 0;
    double zoom = 1.0;

    void step(int32_t t, int category);
    void tickcursor() { step(8, PIC_CURSOR); }
    void tickframe() { step(8, PIC_FRAME); }
    // A turning display: each full cycle ends with a hold of 64 steps in the loop frames, then
    // the picture turns one sector further.
    void stepturning(int32_t t, int category, uint8_t &direction);

    void setpict(uint16_t p, int16_t loops);
    void setaction(int16_t k, int16_t mode);
    SPICTURE *setcursor(uint16_t p);

    void draw(int32_t x, int32_t y, float z, int32_t direction, int alpha, uint32_t tint, int category) const;
    // A flattened silhouette below the picture: a character's shadow.
    void drawhalf(int32_t x, int32_t y, float z, int32_t direction, int alpha, uint32_t tint, int category) const;
    void drawcursor(int32_t x, int32_t y, int32_t direction, int animate) const;

private:
    SPICTURE *shown(int category, int16_t &frame) const;
};

// The 40-byte parameter block of an action-motion record (data type 30) as twenty 16-bit
// values, or null when there is none. Set by whoever owns the game database.
using ACTIONBLOCK = const int16_t *(*)(int index);
extern ACTIONBLOCK actionblock;
