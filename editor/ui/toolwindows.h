#pragma once
// The palette window (the tiles of the current image) and the pen window (sixteen tool icons).
#include "editor/core/editor.h"
#include "editor/ui/wxutil.h"

#include <wx/frame.h>

class CMAINFRAME;

class CPALETTEWIN : public wxFrame {
public:
    CPALETTEWIN(CMAINFRAME *main, CEDITOR &ed);
    void fitpalette();
    // Asks for a paint of only what changed in the palette and its pointer's number.
    void refreshchanged();

private:
    void onpaint(wxPaintEvent &e);
    void onmouse(wxMouseEvent &e);
    void onkey(wxKeyEvent &e);
    void onscroll(wxScrollWinEvent &e);
    void onclose(wxCloseEvent &e);
    void updatescrollbar();
    CMAINFRAME *main;
    CEDITOR &ed;
    wxWindow *area;
    SBITMAPCACHE picture;
    int shownpointer = -1; // the tile number last painted over the palette
};

class CPENWIN : public wxFrame {
public:
    CPENWIN(CMAINFRAME *main, CEDITOR &ed);
    // Asks for a paint of only what changed in the icons.
    void refreshchanged();

private:
    void onpaint(wxPaintEvent &e);
    void onmouse(wxMouseEvent &e);
    void onclose(wxCloseEvent &e);
    CMAINFRAME *main;
    CEDITOR &ed;
    wxWindow *area;
    SBITMAPCACHE picture;
};
