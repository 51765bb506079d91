#pragma once
// The converter's window: one text, drawn word-wrapped in a Japanese face, repainted whenever it
// changes. The caller decides which clicks count: events are handled one at a time while the
// work runs, and a loop afterwards waits for the left click that closes the window.
#include <memory>
#include <string_view>

namespace omra {

class SPROGRESSWINDOW {
public:
    SPROGRESSWINDOW();
    ~SPROGRESSWINDOW();
    SPROGRESSWINDOW(const SPROGRESSWINDOW &) = delete;
    SPROGRESSWINDOW &operator=(const SPROGRESSWINDOW &) = delete;

    // Creates the window hidden (title in UTF-8); false when no window can be had.
    bool open(const char *title, int width = 480, int height = 160);
    // Shows the window.
    void show();
    bool isopen() const;

    // Shows a Shift-JIS text at once.
    void settext(std::string_view sjistext);
    // Handles at most one pending event: a repaint request repaints, a close request is
    // remembered, clicks do nothing.
    void pumpone();
    // Drops every pending event.
    void droppending();
    // Waits until a left click in the window or a close request (also one made earlier).
    void waitforclose();
    bool closerequested() const;

    // Pixels of the drawn text (not background), for tests of the drawing.
    int inkpixels() const;

private:
    struct IMPL;
    std::unique_ptr<IMPL> impl;
};

// A message box for reports (Shift-JIS text and caption); null caption: the program's name.
void showprogressbox(const char *sjistext, const char *sjiscaption);

} // namespace omra
