#pragma once
// A task's screen transition: its 16 settings bytes and its state. Drawing is the display's.
#include <cstdint>

#include "core/data/basesettings.h"
#include "runtime/host/screengeometry.h"

class SVERTEXLIST;

// The 16-byte transition settings, as the base settings and the maps store them: kind (signed;
// negative = not set), sub-parameter, parameter, colour, strength, mode byte, turn, duration.
using SFADES0 = STRANSITION;

// Copies the set fields of source over target.
void mergefadesettings(SFADES0 &target, const SFADES0 &source);

// What a map adds to the transitions of its field (the field task fills it).
struct SFADEMAP {
    bool alternate = false; // the map's second flag word is set: the base's alternate blocks apply
    SFADES0 fadeout, fadein; // the map's own settings; negative fields are not set
};

enum FADESTATE : uint8_t { FADE_NONE = 0, FADE_OUT = 1, FADE_IN = 2, FADE_HELD = 3 };

struct SFADES {
    SFADES0 fadeset;
    uint8_t fadestate = FADE_NONE;
    uint8_t negative = 0;
    int32_t negativeparam = 0; // what the event that switched the negative image on gave with it
    int16_t counter = 0; // counts down from the duration; negative waits for the advance key

    // a: kind, sub-parameter and parameter bytes; b: colour; c: strength (low 16 bits) and mode
    // (third byte); d: turn (low 16 bits) and duration (high 16 bits). -2 takes the fade-out
    // settings, -3 the fade-in settings.
    void setfade(int32_t a, int32_t b, int32_t c, int32_t d, int state, const SFADEMAP *map = nullptr);
    void start(bool in);
    void fadein();
    void clear();
    // Draws the current step over the game area; (cx, cy) is where the zooms and circles start.
    void draw(int32_t cx, int32_t cy) const;
};

// The rectangle a zoom transition at progress p of n steps copies through, shrinking towards
// (cx, cy) inside the texture rectangle t, in integers; false when nothing is drawn.
bool zoomrect(int32_t cx, int32_t cy, const SRECT &t, int32_t n, int32_t p, int32_t strength, SRECT &z);

// The bars of the blinds at progress f (1 closes them): a vertical strips across the width,
// b strips across the height, as triangles in the colour.
void blindbars(SVERTEXLIST &list, double f, int a, int b, uint32_t colour, const SRECT &area);

// The wedges of the spiral wipe at progress f (|f| = 1 covers the area; f > 0 grows them
// clockwise on the screen, f < 0 the other way): n wedges, rotation offset r in wedges, each a
// fan of triangles from the area's centre in the colour.
void spiralwedges(SVERTEXLIST &list, double f, int n, double r, uint32_t colour, const SRECT &area);

// The base settings' default transition and the fade-out and fade-in settings built from it.
SFADES0 defaulttransition();
SFADES0 fadeoutsettings(const SFADEMAP *map);
SFADES0 fadeinsettings(const SFADEMAP *map);
