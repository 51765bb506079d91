#include "runtime/host/display.h"

#include "platform/window.h"
#include "runtime/host/basesettings.h"
#include "runtime/host/config.h"
#include "runtime/host/host.h"
#include "runtime/host/task.h"

static bool device = false;

int createdevice(omra::SWINDOW *window, int32_t width, int32_t height, int, SRECT *rect)
{
    device = window && window->exists();
    if (rect)
        *rect = SRECT{0, 0, width, height};
    return device ? 1 : 0;
}

void releasedevice() { device = false; }
void createdisplay() {}
void releasedisplay() {}
void resetdisplay() {}

void drawframe()
{
    if (game)
        game->drawtree(nullptr);
}

void setwindowsize(int c)
{
    omra::SWINDOW *window = hostservices.window;
    if (!settings.winmode || !window || !window->exists())
        return;
    int bw = basewidth(), bh = baseheight();
    int cw, ch;
    window->clientsize(cw, ch);
    clientrect = SRECT{0, 0, cw, ch};
    if (c <= 0) {
        if (cw == bw && ch == bh)
            c = 3;
        else if (cw == bw * 3 / 2 && ch == bh * 3 / 2)
            c = 4;
        else
            c = 2;
    }
    clientrect = SRECT{0, 0, c * bw / 2, c * bh / 2};
    window->setclientsize(clientrect.right, clientrect.bottom);
}

void togglefullscreen() {}
void screenshot() {}
