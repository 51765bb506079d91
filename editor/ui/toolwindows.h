#pragma once
// The palette window (the tiles of the current image) and the pen window (sixteen tool icons).
#include "editor/core/editor.h"
#include "editor/ui/wxutil.h"

#include <wx/frame.h>

// What the tool windows ask of the window they float on.
class CTOOLOWNER {
public:
    virtual void redrawall() = 0;
    virtual void refreshchecks() = 0;
    // A tool window closes: the owner lets go of it, checks its menu anew and comes to the front.
    virtual void toolclosed(wxFrame *tool) = 0;

protected:
    ~CTOOLOWNER() = default;
};

class CPALETTEWIN : public wxFrame {
public:
    CPALETTEWIN(wxWindow *parent, CTOOLOWNER *main, CEDITOR &ed);
    void fitpalette();
    // Asks for a paint of only what changed in the palette and its pointer's number.
    void refreshchanged();
    // The window that shows the tiles and takes the mouse.
    wxWindow *tilearea() const { return area; }

private:
    void onpaint(wxPaintEvent &e);
    void onmouse(wxMouseEvent &e);
    void onkey(wxKeyEvent &e);
    void onscroll(wxScrollWinEvent &e);
    void onclose(wxCloseEvent &e);
    void updatescrollbar();
    CTOOLOWNER *main;
    CEDITOR &ed;
    wxWindow *area;
    SBITMAPCACHE picture;
    int shownpointer = -1; // the tile number last painted over the palette
};

class CPENWIN : public wxFrame {
public:
    CPENWIN(wxWindow *parent, CTOOLOWNER *main, CEDITOR &ed);
    // Asks for a paint of only what changed in the icons.
    void refreshchanged();
    // The window that shows the icons and takes the mouse.
    wxWindow *iconarea() const { return area; }

private:
    void onpaint(wxPaintEvent &e);
    void onmouse(wxMouseEvent &e);
    void onclose(wxCloseEvent &e);
    CTOOLOWNER *main;
    CEDITOR &ed;
    wxWindow *area;
    SBITMAPCACHE picture;
};
