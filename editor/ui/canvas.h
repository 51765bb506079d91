#pragma once
// The map canvas: turns window events into editor events and shows the composed picture.
#include "editor/core/editor.h"
#include "editor/ui/wxutil.h"

#include <string>
#include <vector>

#include <wx/window.h>

class CMAINFRAME;

class CCANVAS : public wxWindow {
public:
    CCANVAS(CMAINFRAME *frame, CEDITOR &ed);
    ~CCANVAS() override;
    // Ends a press that holds the canvas: the toolkit must not destroy a window that still has
    // the mouse.
    void releasepointer();
    void updatescrollbars();
    // Composes the picture and asks for a paint of only what changed in it and in the status
    // lines.
    void refreshchanged();
    // Maps a key event to an editor key; false for keys the canvas does not take.
    static bool editorkey(int code, EDKEY &k);

private:
    void onpaint(wxPaintEvent &e);
    void onsize(wxSizeEvent &e);
    void onmouse(wxMouseEvent &e);
    void oncapturelost(wxMouseCaptureLostEvent &e);
    void onkeydown(wxKeyEvent &e);
    void onkeyup(wxKeyEvent &e);
    void onscroll(wxScrollWinEvent &e);
    wxRect compose();
    CMAINFRAME *frame;
    CEDITOR &ed;
    SBITMAPCACHE picture;
    std::vector<std::string> shownlines; // the status lines last painted
};
