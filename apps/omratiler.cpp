// omratiler: the tile-map editor.
#include "core/base/report.h"
#include "editor/core/editor.h"
#include "editor/ui/mainframe.h"
#include "editor/ui/wxutil.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/image.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Starts the tile-map editor and, on request, feeds it a script of steps. main answers --help and
// checks the steps before the toolkit starts; wxEntry then creates OMRATILER, whose OnInit reads
// the arguments again, builds the editor and its windows and hands the script to the main frame.
const char *const USAGE =
    "usage: omratiler [--help] [--play SCRIPT]\n"
    "\n"
    "Edits tile maps. \"imagesrc.txt\" and its images are read from the folder the editor\n"
    "is started in; the file dialogs never change that folder.\n"
    "\n"
    "  --help         this text\n"
    "  --play SCRIPT  test hook: after the windows open, play the steps of SCRIPT (separated\n"
    "                 by ';'), one group per timer tick, then go on as usual:\n"
    "                   tile N          make tile N the current tile\n"
    "                   command ID      run menu command ID (32787 pen, 32789 no correction, ...)\n"
    "                   click X Y       left click on map cell (X, Y) with the current pen\n"
    "                   drag X1 Y1 X2 Y2  left drag from one cell to another\n"
    "                   mouse WINDOW EVENT X Y [TURN]  a mouse event as the toolkit delivers it to\n"
    "                                   canvas, palette or pens at pixel (X, Y): leftdown,\n"
    "                                   leftdclick, leftup, rightdown, rightdclick, rightup,\n"
    "                                   motion, wheel or hwheel (TURN: the wheel's rotation)\n"
    "                   open PATH       open the map file PATH, as the open dialog would\n"
    "                   save PATH       save the map to PATH, as the save dialog would\n"
    "                   key return|escape  an Enter or Esc key event to the focused window\n"
    "                                   (a dialog that a command opens stays open while\n"
    "                                   the script goes on)\n"
    "                   nodialog        end the editor with status 3 when a dialog is open\n"
    "                   shot PATH       write a PNG picture of the whole screen\n"
    "                   wait            let the windows paint\n"
    "                   still           remember how often the windows have painted\n"
    "                   expectstill     end the editor with status 4 when a window has painted\n"
    "                                   since \"still\" (an idle editor paints nothing)\n"
    "                   close           ask the main window to close, as a window manager\n"
    "                                   does (its close button, Alt+F4, a logout)\n"
    "                   quit            close the editor\n"
    "                 A report that would show a box ends a --play run at once with status 5,\n"
    "                 a failed toolkit assertion with status 6; the text goes to standard error.\n"
    "  example: omratiler --play 'tile 1;click 2 3;drag 0 0 4 0;save out.dat;quit'\n";

// Cuts at each ';', strips leading spaces and drops blank steps: "tile 1; ;quit " gives "tile 1"
// and "quit ", the trailing space kept. There is no escape, so a path with ';' cannot be part of a
// step. main and OnInit both split with it, so the steps checked are the steps played.
std::vector<std::string> splitscript(const std::string &s)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t end = s.find(';', pos);
        if (end == std::string::npos)
            end = s.size();
        std::string step = s.substr(pos, end - pos);
        size_t a = step.find_first_not_of(' ');
        if (a != std::string::npos)
            out.push_back(step.substr(a));
        pos = end + 1;
    }
    return out;
}

class OMRATILER : public wxApp {
public:
    // Does not call wxApp::OnInit, whose own command-line parser would refuse --play. Returning
    // false ends the program before its event loop runs.
    bool OnInit() override
    {
        std::string script;
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i].ToStdString();
            if (a == "--play" && i + 1 < argc) {
                script = argv[++i].ToStdString();
                continue;
            }
            std::fprintf(stderr, "omratiler: unknown argument %s\n%s", a.c_str(), USAGE);
            exitcode = 2;
            return false;
        }
        wxInitAllImageHandlers();
        // Set before the editor loads its first image, so that a report raised by then is already
        // handled the way this run wants. An empty script counts as none.
        installreportbox(!script.empty());
        char cwd[4096];
        std::string startdir = getcwd(cwd, sizeof cwd) ? cwd : ".";

        ed = std::make_unique<CEDITOR>();
        // The decoder must be in place before the first image is selected.
        ed->tiles.setdecoder(wxdecodeimage);
        ed->selectimage(0);
        // Not deleted here: wxWidgets destroys a top-level window itself after it closes. The
        // frame is given the editor that this class owns.
        CMAINFRAME *frame = new CMAINFRAME(*ed, startdir);
        frame->Show();
        frame->showtoolwindows();
        if (!script.empty())
            frame->playscript(splitscript(script));
        return true;
    }
    int OnRun() override
    {
        int r = wxApp::OnRun();
        return exitcode ? exitcode : r;
    }
    int OnExit() override
    {
        // Released while the toolkit is still up; left to the destructor, the editor would go only
        // with the application object, after the toolkit's cleanup.
        ed.reset();
        return wxApp::OnExit();
    }
    int exitcode = 0;

private:
    std::unique_ptr<CEDITOR> ed;
};

} // namespace

// Leaves out the toolkit's main, so that the one below can run its checks first.
wxIMPLEMENT_APP_NO_MAIN(OMRATILER);

int main(int argc, char **argv)
{
    // Looked for in every position, even as the value of --play, and before wxEntry, so the help
    // needs no display.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
    // A step the player does not know would pass unnoticed, and the script would prove nothing.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--play")
            for (const std::string &step : splitscript(argv[++i]))
                if (!CMAINFRAME::knownstep(step)) {
                    // Each --play is checked, though OnInit keeps only the last. A --play at the
                    // very end has no script: the loop bound skips it and OnInit refuses it as
                    // unknown.
                    std::fprintf(stderr, "omratiler: unknown step \"%s\" in --play\n%s", step.c_str(), USAGE);
                    return 2;
                }
    return wxEntry(argc, argv);
}
