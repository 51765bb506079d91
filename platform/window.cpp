/*
 * Starts SDL's video part on demand and runs a window on it. SSDLWINDOW::create starts SDL through
 * platforminit, makes the window with or without OpenGL, and publishes it in the file's shared
 * pointer, which mainsdlwindow hands out and destroy clears. makedevice comes after a successful
 * create, because the drawing device is built on that window. The size and position queries also
 * answer when there is no window, with zeros or a fallback.
 */
#include "platform/window.h"

#include "platform/gldevice.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>

#include "platform/artwork.h"
#include "platform/codec/textcodec.h"

namespace omra {

// Not an owner: the SSDLWINDOW that made the window destroys it, and this only points at the one
// created last.
static SDL_Window *mainwindow = nullptr;

SDL_Window *mainsdlwindow() { return mainwindow; }

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software driver (and the sensors library it loads) keeps an allocation that it never
// frees and unloads itself before the leak check, so the check cannot even name it. In sanitizer builds the driver stays loaded and
// its allocations are left out of the check.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\nleak:libdbus-1.so\nleak:libsensors.so\n";
}

static void keepgldriverloaded()
{
    const char *names[] = {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                           "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "libsensors.so.5"};
    // The handles are dropped on purpose, since RTLD_NODELETE keeps a library mapped without them.
    // A name that does not exist on this machine just gives null and is passed over.
    for (const char *n : names)
        dlopen(n, RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
}
#else
static void keepgldriverloaded() {}
#endif

bool platforminit()
{
    // SDL counts the starts of a subsystem. Returning here keeps repeated calls from raising the
    // count, so one platformquit balances them all.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    keepgldriverloaded();
    // Keeps a full screen window up when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool videounseen()
{
    const char *driver = SDL_GetCurrentVideoDriver();
    // The driver name is null until video has been started, and the answer is then false.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void platformquit()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {

// The program's icon (bitmap 107) on the window's caption and task bar.
void seticon(SDL_Window *window)
{
    SIMAGE image;
    if (!programbitmap(ARTWORK_ICON, image) || image.width <= 0 || image.height <= 0)
        return;
    // The surface borrows the pixels of image instead of copying them, so image has to outlive it.
    // A row is width * 4 bytes, as each pixel takes 32 bits.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                              image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(surface);
}

} // namespace

SSDLWINDOW::~SSDLWINDOW() { destroy(); }

bool SSDLWINDOW::create(const char *sjistitle, int x, int y, int clientw, int clienth, bool fullscreen)
{
    // A second create replaces the window; if it then fails, the old one is gone too.
    destroy();
    if (!platforminit())
        return false;
    std::string title = sjistoutf8(sjistitle ? sjistitle : "");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The context attributes count only for windows created after they are set, so they come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow(title.c_str(), x, y, clientw, clienth, flags | SDL_WINDOW_OPENGL);
    // Recorded before the second try, so that a window made without OpenGL leaves this false.
    opengl = window != nullptr;
    if (!window)
        window = SDL_CreateWindow(title.c_str(), x, y, clientw, clienth, flags);
    if (!window)
        return false;
    // Without a maximise box the window can only be sized by its border, as in the design.
    SDL_SetWindowMinimumSize(window, 1, 1);
    seticon(window);
    mainwindow = window;
    SDL_StopTextInput();
    return true;
}

std::unique_ptr<GLDEVICE> SWINDOW::makedevice(std::string &error)
{
    error.clear();
    return nullptr;
}

std::unique_ptr<GLDEVICE> SSDLWINDOW::makedevice(std::string &error)
{
    error.clear();
    if (!window)
        return nullptr;
    auto device = std::make_unique<GLDEVICE>();
    if (!device->create(window)) {
        // The reason is copied out before the device that holds it is freed by the return.
        error = device->lasterror();
        return nullptr;
    }
    return device;
}

void SSDLWINDOW::destroy()
{
    if (!window)
        return;
    // Another SSDLWINDOW may have been created since; its pointer must survive this one's end.
    if (mainwindow == window)
        mainwindow = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    opengl = false;
}

void SSDLWINDOW::clientsize(int &w, int &h)
{
    // A minimized window reports 0 by 0, the same as no window.
    w = h = 0;
    if (window && !minimized())
        SDL_GetWindowSize(window, &w, &h);
}

void SSDLWINDOW::position(int &x, int &y)
{
    x = y = 0;
    if (window)
        SDL_GetWindowPosition(window, &x, &y);
}

bool SSDLWINDOW::minimized()
{
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
}

void SSDLWINDOW::setclientsize(int w, int h)
{
    if (window)
        SDL_SetWindowSize(window, w, h);
}

void SSDLWINDOW::screensize(int &w, int &h)
{
    // The fallback size, kept when video cannot start or the desktop mode cannot be read.
    w = 640;
    h = 480;
    if (!platforminit())
        return;
    // Before create there is no window to ask, so the first display is used; a negative index from
    // SDL falls back to it as well.
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        w = mode.w;
        h = mode.h;
    }
}

void SSDLWINDOW::showcursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

std::string SSDLWINDOW::title() const { return window ? SDL_GetWindowTitle(window) : ""; }

} // namespace omra
