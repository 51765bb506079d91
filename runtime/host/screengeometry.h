#pragma once
// Rectangles and the screen's geometry: the base size of the game, the game area inside the
// render texture, the client area and the back buffer. Everything that draws needs these and
// nothing of the main loop.
#include <cstdint>

struct SRECT {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const SRECT &) const = default;
};

extern SRECT clientrect;     // the client area as last read
extern SRECT backbufferrect; // {0, 0, back-buffer width, back-buffer height}
extern SRECT screenrect;     // the game area inside the render texture

// The base screen size of the game database; every size computation uses it.
int32_t basewidth();
int32_t baseheight();
