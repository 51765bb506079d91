#pragma once
// The runtime's one window. Titles are Shift-JIS; positions and sizes are of the client area.
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace omra {

class GLDEVICE;

class SWINDOW {
public:
    virtual ~SWINDOW() = default;
    // Creates and shows the window with its client area at x, y; false when that fails.
    virtual bool create(const char *sjistitle, int x, int y, int clientw, int clienth, bool fullscreen) = 0;
    virtual void destroy() = 0;
    virtual bool exists() const = 0;
    virtual void clientsize(int &w, int &h) = 0;
    virtual void position(int &x, int &y) = 0;
    virtual bool minimized() = 0;
    // Resizes the client area; the size change arrives later as an event.
    virtual void setclientsize(int w, int h) = 0;
    // Size of the screen the window is (or will be) on.
    virtual void screensize(int &w, int &h) = 0;
    virtual void showcursor(bool show) = 0;
    // Makes the drawing device on this window. Null with `error` empty when the window has
    // nothing to draw on (a stand-in); null with the reason when the device cannot be made.
    virtual std::unique_ptr<GLDEVICE> makedevice(std::string &error);
    // The display modes the window can take in full screen, in the system's order. Full screen
    // covers the desktop in the mode it has (no other mode is switched to), so by default that
    // is the one mode.
    virtual std::vector<std::pair<int, int>> fullscreenmodes()
    {
        int w = 0, h = 0;
        screensize(w, h);
        return {{w, h}};
    }
};

// Starts and stops SDL's video and event parts. Safe to call more than once.
bool platforminit();
void platformquit();
// True when the video driver shows nothing (offscreen, dummy): what a window shows is seen by no one.
bool videounseen();

// The SDL window, created for OpenGL so that the display can make its context on it. When the
// video driver has no OpenGL the window is made without it and the display reports its failure.
class SSDLWINDOW : public SWINDOW {
public:
    ~SSDLWINDOW() override;
    bool create(const char *sjistitle, int x, int y, int clientw, int clienth, bool fullscreen) override;
    void destroy() override;
    bool exists() const override { return window != nullptr; }
    void clientsize(int &w, int &h) override;
    void position(int &x, int &y) override;
    bool minimized() override;
    void setclientsize(int w, int h) override;
    void screensize(int &w, int &h) override;
    void showcursor(bool show) override;
    std::unique_ptr<GLDEVICE> makedevice(std::string &error) override;
    // For the display inside platform/: the window to make the OpenGL context on.
    SDL_Window *sdlwindow() const { return window; }
    bool hasopengl() const { return opengl; }
    std::string title() const;

private:
    SDL_Window *window = nullptr;
    bool opengl = false;
};

// The SDL window of the run, or null before it is made (set by SSDLWINDOW::create).
SDL_Window *mainsdlwindow();

// A window that only remembers what is asked of it.
class SFAKEWINDOW : public SWINDOW {
public:
    bool create(const char *sjistitle, int x0, int y0, int w, int h, bool full) override
    {
        if (failcreate)
            return false;
        title = sjistitle;
        x = x0;
        y = y0;
        cw = w;
        ch = h;
        fullscreen = full;
        live = true;
        return true;
    }
    void destroy() override { live = false; ++destroyed; }
    bool exists() const override { return live; }
    void clientsize(int &w, int &h) override
    {
        w = isminimized ? 0 : cw;
        h = isminimized ? 0 : ch;
    }
    void position(int &px, int &py) override
    {
        px = isminimized ? -32000 : x;
        py = isminimized ? -32000 : y;
    }
    bool minimized() override { return isminimized; }
    void setclientsize(int w, int h) override
    {
        cw = w;
        ch = h;
    }
    void screensize(int &w, int &h) override
    {
        w = sw;
        h = sh;
    }
    void showcursor(bool show) override { cursor = show; }
    std::vector<std::pair<int, int>> fullscreenmodes() override
    {
        if (modes.empty())
            return SWINDOW::fullscreenmodes();
        return modes;
    }

    std::string title;
    std::vector<std::pair<int, int>> modes; // empty: the screen size only
    int x = 0, y = 0, cw = 0, ch = 0;
    int sw = 1920, sh = 1080;
    bool fullscreen = false, live = false, isminimized = false, failcreate = false, cursor = true;
    int destroyed = 0;
};

} // namespace omra
