#include "platform/events.h"

#include <SDL.h>

#include "platform/window.h"

namespace omra {

bool SSDLEVENTS::next(SWINEVENT &e)
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        e = SWINEVENT();
        switch (ev.type) {
        case SDL_QUIT:
            e.kind = WE_CLOSE;
            return true;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                e.kind = WE_CLOSE;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                e.kind = WE_ACTIVATE;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                e.kind = WE_DEACTIVATE;
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                e.kind = WE_RESIZE;
                e.w = ev.window.data1;
                e.h = ev.window.data2;
                return true;
            case SDL_WINDOWEVENT_MINIMIZED:
                e.kind = WE_MINIMIZE;
                return true;
            case SDL_WINDOWEVENT_RESTORED:
                e.kind = WE_RESTORE;
                return true;
            case SDL_WINDOWEVENT_MAXIMIZED:
                // The game's window has no maximise box: a window manager that maximises it
                // anyway (a double click on the caption) is undone; sizing by the border stays.
                if (SDL_Window *w = SDL_GetWindowFromID(ev.window.windowID); w && w == mainsdlwindow())
                    SDL_RestoreWindow(w);
                break;
            default:
                break;
            }
            break;
        default:
            // Text input, the mouse and the rest are of no use to the game.
            break;
        }
    }
    return false;
}

void SSDLEVENTS::postclose()
{
    SDL_Event ev;
    SDL_zero(ev);
    ev.type = SDL_QUIT;
    SDL_PushEvent(&ev);
}

} // namespace omra
