#pragma once
// The editor's three top-level windows: the main window with the map canvas and menu, and the
// palette and pen windows floating on it.
#include "editor/core/editor.h"
#include "editor/ui/toolwindows.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <string>
#include <vector>

class CCANVAS;

class CMAINFRAME : public wxFrame, public CTOOLOWNER {
public:
    CMAINFRAME(CEDITOR &ed, const std::string &startdir);
    CEDITOR &ed;
    CCANVAS *canvas = nullptr;
    CPALETTEWIN *palette = nullptr;
    CPENWIN *pens = nullptr;
    std::string startdir; // where the file dialogs start; the working directory never changes

    void showtoolwindows();
    void refreshchecks() override;
    void docommand(int id);
    void doaction(EDACTION a);
    void redrawall() override;
    void toolclosed(wxFrame *tool) override;
    void updatetitle();
    void togglepalette();
    void togglepens();
    void resizepalette();
    // Plays a test script (see --help) one step per timer tick.
    void playscript(const std::vector<std::string> &steps);
    // Whether a script step begins with the name of a step playscript knows.
    static bool knownstep(const std::string &step);

private:
    void onmenu(wxCommandEvent &e);
    void onactivate(wxActivateEvent &e);
    void onclose(wxCloseEvent &e);
    void ontimer(wxTimerEvent &e);
    void opendialog(bool bykey);
    void savedialog();
    void imagedialog();
    void griddialog();
    void helpdialog();
    bool runstep(const std::string &step);
    wxTimer timer;
    std::vector<std::string> script;
    size_t scriptpos = 0;
    long stillfrom = 0; // the paint count at the script's "still" step
    int stillquiet = 0;  // ticks in a row without a paint while "still" waits for the windows to settle
    int stillticks = 0;  // ticks spent in "still" so far
};

// Takes a picture of the whole screen into a PNG file.
bool screenshot(const std::string &ospath);
// Asks window to close as a window manager does; false when it cannot be asked.
bool windowmanagerclose(wxTopLevelWindow *window);
