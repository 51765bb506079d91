#pragma once
// The host's view of the game database's base settings: the screen size, the cache keep counts,
// the default window style and transitions, and the game title.
// TODO(core): read these from gamedb when the game database lands.
#include <cstdint>
#include <string>

constexpr int BASEBLOCKSIZE = 3200;

// Offsets inside the base settings block.
enum BASEOFFSET {
    BASE_SCREENW = 0,
    BASE_SCREENH = 2,
    BASE_PICTUREKEEP = 480,
    BASE_GLYPHKEEP = 482,
    BASE_WINSTYLE = 484,
    BASE_TRANSITION = 528,
    BASE_FADEOUT = 2056,
    BASE_FADEIN = 2072,
    BASE_ALTFADEOUT = 2088,
    BASE_ALTFADEIN = 2104,
};

const uint8_t *baseblock();
uint8_t *mutablebaseblock();
const char *gametitle();
void setgametitle(const char *sjistitle);

int16_t basei16(int offset);
int32_t basei32(int offset);
inline int basewidth() { return basei16(BASE_SCREENW); }
inline int baseheight() { return basei16(BASE_SCREENH); }

// Sets the screen size in the block (tests and the data-less fallback).
void setbasesize(int16_t w, int16_t h);
