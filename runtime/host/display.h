#pragma once
// The display device and the frame. The game is drawn into a square power-of-two render
// texture in which the game area (screenrect) sits centred; each frame that area is copied,
// scaled with its aspect kept, onto the window's back buffer.
#include <cstdint>
#include <string>
#include <vector>

namespace omra {
class SWINDOW;
class GLDEVICE;
} // namespace omra
struct SRECT;

// 1 when the device was made for the window with the back-buffer size.
int createdevice(omra::SWINDOW *window, int32_t width, int32_t height, int windowmode, SRECT *backbufferrect);
void releasedevice();
// Makes the render targets for the base size and computes screenrect.
void createdisplay();
void releasedisplay();
void resetdisplay();
// Draws the task tree and presents it.
void drawframe();
// c/2 times the base size as the client size, cycling 1x, 1.5x, 2x when c <= 0.
void setwindowsize(int c);
void togglefullscreen();
// F4: the game area (or, with scshomode set, the whole window) as a PNG file in the game folder.
void screenshot();

// The device, or null when there is none (no window, no OpenGL).
omra::GLDEVICE *displaydevice();
// Makes a device of its own on a hidden window, for tests, benchmarks and headless tools;
// false when no OpenGL 3.3 context can be had (lasterror tells why).
bool createheadlessdisplay(int basewidth, int baseheight);
const char *displayerror();

// Pure parts of the frame, exposed for tests.
int32_t rendertextureside(int32_t basewidth, int32_t baseheight);
SRECT screenrectfor(int32_t basewidth, int32_t baseheight);
// Destination of the game area on the back buffer for a client of cw x ch.
SRECT framecopyrect(int32_t cw, int32_t ch, int32_t basewidth, int32_t baseheight, int32_t backwidth,
                    int32_t backheight);
struct SDISPLAYMODE {
    int32_t width, height;
};
// The widest whole multiple of w x h (first of equal widths), else the widest mode.
SDISPLAYMODE choosedisplaymode(const std::vector<SDISPLAYMODE> &modes, int32_t w, int32_t h);
// The full-screen back buffer for a base of bw x bh: the mode the window offers that
// choosedisplaymode picks, or the base size when it offers none.
SRECT fullscreenbackbuffer(omra::SWINDOW *window, int32_t bw, int32_t bh);
// The cycling of F6: 3 from 1x, 4 from 1.5x, else 2.
int nextwindowscale(int32_t clientw, int32_t clienth, int32_t basewidth, int32_t baseheight);

// The game area as it was last drawn, 0xAARRGGBB rows top first; false without a device.
bool readgamearea(std::vector<uint32_t> &pixels, int32_t &width, int32_t &height);
// Writes the game area as a PNG file; fast for frames written in bulk (same pixels, larger file).
bool savegamearea(const std::string &path, bool fast = false);
// Set when no one sees the window: drawframe then leaves the window alone (no copy, no present).
extern bool windowunseen;
