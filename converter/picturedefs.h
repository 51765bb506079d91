#pragma once
// Pictures with their frame tables (sections 12 to 17 and 19) and window frames (section 18).
#include <cstdint>

class SANIPICT;
struct SANIFRAME;

// The grid a picture line's frames are cut from.
struct SFRAMEGRID {
    int32_t w = 0;     // frame width
    int32_t h = 0;     // frame height
    int32_t icols = 0; // columns of the grid, 0 for no wrap
    int32_t ifst = 0;  // first frame number
    int32_t istep = 1; // step between frame numbers
    int32_t wait = 256;
};

// The most frames a picture holds: its frame count is a signed 16-bit value.
inline constexpr int32_t MAXFRAMES = 32767;

// One picture line; listcontext names the picture list (its file). The result of the tail;
// true for a line without identifier.
bool parsepicture(SANIPICT &picture, char *&cursor, const char *listcontext);

// One explicit frame (the item's options, "(" already skipped) as frame index of the list.
int32_t parsekeyframe(SANIFRAME &frame, char *&cursor, int32_t index, const SFRAMEGRID &grid, const char *context);

// One window-frame line: eight parts of part width, taken four to a row.
bool parsewindowframe(SANIPICT &picture, char *&cursor);
