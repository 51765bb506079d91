#pragma once
// What the window system tells the runtime between steps.
#include <deque>

namespace omra {

enum WINEVENTKIND {
    WE_CLOSE,      // the user (or the program) asks to close the window
    WE_ACTIVATE,   // the window became the active one
    WE_DEACTIVATE, // another window became active
    WE_RESIZE,     // the client area changed size (w, h)
    WE_MINIMIZE,
    WE_RESTORE,
};

struct SWINEVENT {
    WINEVENTKIND kind = WE_CLOSE;
    int w = 0, h = 0;
};

class SEVENTS {
public:
    virtual ~SEVENTS() = default;
    // Takes the next waiting event without blocking; false when none waits.
    virtual bool next(SWINEVENT &e) = 0;
    // Queues a close request behind the events already waiting.
    virtual void postclose() = 0;
};

// The SDL event queue.
class SSDLEVENTS : public SEVENTS {
public:
    bool next(SWINEVENT &e) override;
    void postclose() override;
};

class SFAKEEVENTS : public SEVENTS {
public:
    bool next(SWINEVENT &e) override
    {
        if (queue.empty())
            return false;
        e = queue.front();
        queue.pop_front();
        return true;
    }
    void postclose() override { push(WE_CLOSE); }
    void push(WINEVENTKIND k, int w = 0, int h = 0)
    {
        SWINEVENT e;
        e.kind = k;
        e.w = w;
        e.h = h;
        queue.push_back(e);
    }

    std::deque<SWINEVENT> queue;
};

} // namespace omra
