#pragma once
// The display device and the frame. Minimal stand-ins so the host links and runs before the
// display lands; the display replaces this pair whole.
#include <cstdint>

namespace omra {
class SWINDOW;
}
struct SRECT;

// 1 when the device was made for the window with the back-buffer size.
int createdevice(omra::SWINDOW *window, int32_t width, int32_t height, int windowmode, SRECT *backbufferrect);
void releasedevice();
void createdisplay();
void releasedisplay();
void resetdisplay();
// Draws the task tree and presents it.
void drawframe();
// c/2 times the base size as the client size, cycling 1x, 1.5x, 2x when c <= 0.
void setwindowsize(int c);
void togglefullscreen();
void screenshot();
