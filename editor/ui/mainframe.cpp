/*
 * Runs the editor's main window and ties the menus, the canvas and the two tool windows to one
 * CEDITOR. A menu choice or accelerator becomes a command id for the editor, which answers with an
 * EDACTION; doaction carries that out as a dialog, a tool window toggle or a close, and the menu
 * ticks and windows are then brought up to date from the editor's state. The palette and pens
 * pointers are null while those windows are closed, and code that uses them checks that first. A
 * timer can also play a list of script steps that drive the editor and its windows and end the
 * program with an error code when a check fails.
 */
#include "editor/ui/mainframe.h"

#include "editor/core/artwork.h"
#include "editor/ui/canvas.h"
#include "editor/ui/dialogs.h"
#include "editor/ui/wxutil.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/menu.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// One row of a menu table. A row with null text becomes a separator and its id is not used.
struct MENUITEM {
    // The editor's command id; wxid turns it into the menu item id.
    int id;
    const char *text; // Shift-JIS; null for a separator
    // True for items that can carry a tick. Items that refreshchecks ticks must have it set, since
    // wxWidgets can only check items made checkable.
    bool check;
};

// The items of the six popup menus.
const MENUITEM FILEMENU[] = {{CMD_LOAD, "ロード[L](&L)", false}, {CMD_SAVE, "セーブ[S](&S)", false},
                             {0, nullptr, false}, {CMD_IMAGE, "画像選択(&G)", false},
                             {0, nullptr, false}, {CMD_EXIT, "終了(&X)", false}};
const MENUITEM VIEWMENU[] = {{CMD_PALETTEWIN, "パレットウインドウ(&P)", true}, {CMD_PENWIN, "ペンタイプウインドウ(&T)", true},
                             {0, nullptr, false}, {CMD_GRID, "グリッド表示(&G)", true}, {CMD_GRIDSET, "グリッド設定...", false},
                             {0, nullptr, false}, {CMD_RESETVIEW, "位置のリセット[Num0](&I)", false},
                             {CMD_COMPOSITE, "レイヤー合成表示[Y](&Y)", true}, {0, nullptr, false},
                             {CMD_ZOOM1, "ズーム：標準", true}, {CMD_ZOOM2, "ズーム：1/2", true},
                             {CMD_ZOOM4, "ズーム：1/4", true}, {CMD_ZOOM8, "ズーム：1/8", true}};
const MENUITEM DRAWMENU[] = {{CMD_PEN, "ペン（通常描画）", true}, {CMD_BRUSH, "ブラシ（３×３）", true},
                             {CMD_NOCORRECT, "境界補正無し", true}, {CMD_FILL, "塗り潰し[P]", true},
                             {CMD_RECOLOUR, "変色[C]", true}, {CMD_ALIGN, "参照レイヤーへの整合[V]", true},
                             {0, nullptr, false}, {CMD_RECT, "矩形", true}, {CMD_COPY, "コピー[Q]", true},
                             {CMD_PASTE, "貼り付け[W]", true}, {CMD_PALETTEPASTE, "パレットの貼り付け", true},
                             {0, nullptr, false}, {CMD_INSCOLUMN, "列の挿入", true}, {CMD_DELCOLUMN, "列の削除", true},
                             {CMD_INSROW, "行の挿入", true}, {CMD_DELROW, "行の削除", true}};
const MENUITEM PROCMENU[] = {{CMD_CLEARLAYER, "現在のレイヤーをクリア[R]", false}, {CMD_UNDO, "戻す(&U)       Ctrl+Z", false},
                             {0, nullptr, false}, {CMD_ADDLAYEREND, "最後の所にレイヤーを追加[INS]", false},
                             {CMD_DELLAYEREND, "最後のレイヤーを削除[DEL]", false},
                             {CMD_ADDLAYERHERE, "現在の所にレイヤーを追加", false},
                             {CMD_DELLAYERHERE, "現在のレイヤーを削除", false}};
const MENUITEM EDGEMENU[] = {{CMD_HLINK, "左右：連続", true}, {CMD_HCUT, "左右：分断", true}, {CMD_HLOOP, "左右：ループ", true},
                             {0, nullptr, false}, {CMD_VLINK, "上下：連続", true}, {CMD_VCUT, "上下：分断", true},
                             {CMD_VLOOP, "上下：ループ", true}};
const MENUITEM HELPMENU[] = {{CMD_HELP, "操作方法(&A) ...", false}};

// wxWidgets takes item ids below 0x7FFF: the command ids above 32767 are shifted down.
int wxid(int command) { return command > 32767 - 1000 ? command - 32000 : command; }
// Undoes wxid: command 32771 becomes item 771 and comes back as 32771. This works for shifted
// commands from 32700 to 32999, and an unshifted command must stay out of 700 to 999 or it would
// come back 32000 too high.
int commandof(int id) { return id >= 700 && id < 1000 ? id + 32000 : id; }

// Taking the table by reference keeps its length N, so a row can be added to a table without a
// count to update. The menu bar owns the menu once it is appended.
template <size_t N>
wxMenu *makemenu(const MENUITEM (&items)[N])
{
    wxMenu *m = new wxMenu;
    for (const MENUITEM &i : items) {
        if (!i.text)
            m->AppendSeparator();
        else if (i.check)
            m->AppendCheckItem(wxid(i.id), sjis(i.text));
        else
            m->Append(wxid(i.id), sjis(i.text));
    }
    return m;
}

} // namespace

CMAINFRAME::CMAINFRAME(CEDITOR &e, const std::string &dir)
    : wxFrame(nullptr, wxID_ANY, sjis(e.title()), wxDefaultPosition, wxSize(760, 560)), ed(e), startdir(dir), timer(this)
{
    wxIcon icon;
    icon.CopyFromBitmap(tobitmap(programicon()));
    SetIcon(icon);

    wxMenuBar *bar = new wxMenuBar;
    bar->Append(makemenu(FILEMENU), sjis("ﾌｧｲﾙ(&F)"));
    bar->Append(makemenu(VIEWMENU), sjis("表示(&V)"));
    bar->Append(makemenu(DRAWMENU), sjis("描画ﾓｰﾄﾞ(&D)"));
    bar->Append(makemenu(PROCMENU), sjis("処理(&L)"));
    bar->Append(makemenu(EDGEMENU), sjis("境界ﾓｰﾄﾞ(&R)"));
    bar->Append(makemenu(HELPMENU), sjis("ﾍﾙﾌﾟ(&H)"));
    SetMenuBar(bar);

    // Accelerators arrive as menu events, so these keys take the same way through onmenu as the
    // items do. Undo needs wxid here for the same reason as in its menu.
    wxAcceleratorEntry keys[] = {{wxACCEL_ALT, '/', CMD_HELP}, {wxACCEL_ALT | wxACCEL_SHIFT, '/', CMD_HELP},
                                 {wxACCEL_ALT, '?', CMD_HELP}, {wxACCEL_CTRL, 'Z', wxid(CMD_UNDO)}};
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));

    // The canvas belongs to the frame, which destroys it; there is no delete for it.
    canvas = new CCANVAS(this, ed);
    Bind(wxEVT_MENU, &CMAINFRAME::onmenu, this);
    Bind(wxEVT_ACTIVATE, &CMAINFRAME::onactivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMAINFRAME::onclose, this);
    Bind(wxEVT_TIMER, &CMAINFRAME::ontimer, this);
}

void CMAINFRAME::showtoolwindows()
{
    // These are toggles, so both windows must be closed when this is called; an open one would be
    // closed instead.
    togglepalette();
    togglepens();
    refreshchecks();
    // The new windows may have taken the focus, and the editor's keys are handled by the canvas.
    canvas->SetFocus();
}

// Sets the ticks from the editor's state and not from the click. The toolkit flips a check item
// when it is chosen, so choosing the active pen mode again would leave it without a tick if this
// did not follow.
void CMAINFRAME::refreshchecks()
{
    wxMenuBar *bar = GetMenuBar();
    for (int id : {CMD_HLINK, CMD_HCUT, CMD_HLOOP, CMD_VLINK, CMD_VCUT, CMD_VLOOP, CMD_GRID, CMD_COMPOSITE, CMD_ZOOM1,
                   CMD_ZOOM2, CMD_ZOOM4, CMD_ZOOM8, CMD_PEN, CMD_BRUSH, CMD_NOCORRECT, CMD_FILL, CMD_RECOLOUR, CMD_ALIGN,
                   CMD_RECT, CMD_COPY, CMD_PASTE, CMD_PALETTEPASTE, CMD_INSCOLUMN, CMD_DELCOLUMN, CMD_INSROW, CMD_DELROW})
        bar->Check(wxid(id), ed.checked(id));
    // These two ticks depend on the frame's own pointers, so refreshchecks has to run after a tool
    // window opens or closes.
    bar->Check(wxid(CMD_PALETTEWIN), palette != nullptr);
    bar->Check(wxid(CMD_PENWIN), pens != nullptr);
}

void CMAINFRAME::updatetitle()
{
    wxString t = sjis(ed.title());
    // Setting the title only on a change matters because redrawall runs on every mouse move of a
    // stroke.
    if (GetTitle() != t)
        SetTitle(t);
}

// Brings the title and the open windows in line with the editor. Each window works out for itself
// what changed, so this can be called after any event.
void CMAINFRAME::redrawall()
{
    updatetitle();
    canvas->refreshchanged();
    if (palette)
        palette->refreshchanged();
    if (pens)
        pens->refreshchanged();
}

// Forgets a tool window that has closed, so that redrawall does not reach it through an old
// pointer, and takes its tick off the menu.
void CMAINFRAME::toolclosed(wxFrame *tool)
{
    if (tool == palette)
        palette = nullptr;
    if (tool == pens)
        pens = nullptr;
    refreshchecks();
    Raise();
}

void CMAINFRAME::onmenu(wxCommandEvent &e) { docommand(commandof(e.GetId())); }

// The editor acts first and names what is left for the user interface to do; the redraw comes last
// so that it shows the result of both, including a dialog's.
void CMAINFRAME::docommand(int id)
{
    doaction(ed.command(id));
    refreshchecks();
    redrawall();
}

void CMAINFRAME::doaction(EDACTION a)
{
    switch (a) {
    case EDACTION::NONE: break;
    case EDACTION::OPENDIALOG: opendialog(false); break;
    case EDACTION::OPENDIALOGKEY: opendialog(true); break;
    case EDACTION::SAVEDIALOG: savedialog(); break;
    case EDACTION::IMAGEDIALOG: imagedialog(); break;
    case EDACTION::GRIDDIALOG: griddialog(); break;
    case EDACTION::HELP: helpdialog(); break;
    // Close runs onclose at once, but wxWidgets deletes a top-level window later, when the program
    // is idle. The calls that follow in this function and in docommand therefore still have a
    // frame to work on.
    case EDACTION::EXIT: Close(); break;
    case EDACTION::TOGGLEPALETTE: togglepalette(); break;
    case EDACTION::TOGGLEPEN: togglepens(); break;
    }
    refreshchecks();
}

void CMAINFRAME::togglepalette()
{
    if (palette) {
        // Destroy also only queues the deletion, so the pointer is cleared here and not when the
        // window is gone.
        palette->Destroy();
        palette = nullptr;
        return;
    }
    palette = new CPALETTEWIN(this, this, ed);
    palette->Show();
}

void CMAINFRAME::togglepens()
{
    if (pens) {
        pens->Destroy();
        pens = nullptr;
        return;
    }
    pens = new CPENWIN(this, this, ed);
    pens->Show();
}

// Follows a change of the tile image, which can change the number of tiles and their row length.
void CMAINFRAME::resizepalette()
{
    if (palette)
        palette->fitpalette();
}

void CMAINFRAME::onactivate(wxActivateEvent &e)
{
    // Only the loss of activation is passed to the editor. Skip lets the toolkit do its own work
    // for the event.
    if (!e.GetActive())
        ed.focuslost();
    e.Skip();
}

void CMAINFRAME::onclose(wxCloseEvent &e)
{
    // Stopped first, so that no script step runs on a frame that is going away.
    timer.Stop();
    // The window manager's close, Alt+F4 or a logout can come while the left button holds the
    // canvas.
    canvas->releasepointer();
    if (pens)
        pens->Destroy();
    if (palette)
        palette->Destroy();
    // The frame outlives this handler for a while, and a redrawall in that time must not find the
    // destroyed windows.
    pens = nullptr;
    palette = nullptr;
    // Skipping hands the event to wxFrame's own handler, which destroys the frame; without it the
    // window would stay open.
    e.Skip();
}

static const char *const FILTER = "datafiles (*.dat)|*.dat|allfiles (*.*)|*.*";

void CMAINFRAME::opendialog(bool bykey)
{
    // wxFileDialog leaves the working directory alone (no wxFD_CHANGE_DIR): "imagesrc.txt" and
    // its images stay relative to where the editor started.
    wxFileDialog d(this, wxEmptyString, wxString::FromUTF8(startdir), wxEmptyString, FILTER, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Stays empty on Cancel, and openmap is called with the empty path all the same. bykey tells
    // the editor whether the key or the menu asked for the dialog.
    std::string path;
    if (d.ShowModal() == wxID_OK)
        path = ospath(d.GetPath());
    ed.openmap(path, bykey);
    redrawall();
}

void CMAINFRAME::savedialog()
{
    wxFileDialog d(this, wxEmptyString, wxString::FromUTF8(startdir), wxEmptyString, FILTER, wxFD_SAVE);
    std::string path;
    if (d.ShowModal() == wxID_OK) {
        wxFileName name(d.GetPath());
        // "map" is saved as "map.dat", while "map.txt" keeps its own extension.
        if (!name.HasExt())
            name.SetExt("dat");
        path = ospath(name.GetFullPath());
    }
    // As with opening, the editor gets an empty path after Cancel.
    ed.savemap(path);
    redrawall();
}

void CMAINFRAME::imagedialog()
{
    // Starts the dialog on the loaded entry; -1, when nothing was loaded yet, selects no row.
    int index = ed.tiles.selected;
    if (!chooseimage(this, ed, index))
        return;
    // The image has to be selected before the palette is fitted, since the palette is sized for
    // the new tiles.
    ed.selectimage(index);
    resizepalette();
    redrawall();
}

void CMAINFRAME::griddialog()
{
    int w = ed.gridw, h = ed.gridh;
    // w and h are copies, so the editor's spacings change only through setgrid.
    if (gridsettings(this, w, h))
        ed.setgrid(w, h);
    redrawall();
}

void CMAINFRAME::helpdialog() { showhelp(this); }

// Replaces the running script, if any, and starts from its first step on the next tick, 150 ms
// later. It returns at once; the steps run from ontimer.
void CMAINFRAME::playscript(const std::vector<std::string> &steps)
{
    script = steps;
    scriptpos = 0;
    timer.Start(150);
}

void CMAINFRAME::ontimer(wxTimerEvent &)
{
    while (scriptpos < script.size()) {
        // The position moves on before the step runs. A "command" step may open a modal dialog
        // whose event loop delivers further ticks, and this function is then entered again inside
        // the first call; the inner call must go on with the next step and not repeat this one.
        // When the dialog closes, the outer loop continues from wherever the inner calls got to.
        const std::string &step = script[scriptpos++];
        if (!runstep(step))
            return; // the rest comes on the next tick, after the windows have painted
    }
    timer.Stop();
}

namespace {

// The dialog open on the editor, if any.
wxDialog *modaldialog()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *d = dynamic_cast<wxDialog *>(w); d && d->IsModal())
            return d;
    return nullptr;
}

} // namespace

// Checks only the first word of a step, not its arguments. runstep passes over a word it does not
// know without a message, so a new kind of step needs both a branch there and its name in this
// list.
bool CMAINFRAME::knownstep(const std::string &step)
{
    std::istringstream in(step);
    std::string op;
    in >> op;
    for (const char *name : {"tile", "command", "click", "drag", "mouse", "open", "key", "nodialog", "save", "shot", "wait", "still",
                             "expectstill", "close", "quit"})
        if (op == name)
            return true;
    return false;
}

// One step of a test script; false when the windows should paint before the next one.
bool CMAINFRAME::runstep(const std::string &step)
{
    std::istringstream in(step);
    std::string op;
    in >> op;
    // Pixels per cell at the current zoom.
    int cs = CEDITOR::CELL / ed.zoom;
    auto pixel = [&](int cx, int cy, int &px, int &py) {
        // Aims at the middle of the cell, so rounding cannot land in a neighbour. With cs = 32 and
        // viewx = 3, cell 5 gives (5 - 3) * 32 + 16 = 80.
        px = (cx - ed.viewx) * cs + cs / 2;
        py = (cy - ed.viewy) * cs + cs / 2;
    };
    if (op == "tile") {
        int n = 0;
        in >> n;
        // The tile number is cut to 16 bits, so 65536 would become 0.
        ed.tile = uint16_t(n);
    } else if (op == "command") {
        int id = 0;
        in >> id;
        // A dialog the command opens runs a loop of its own inside this tick, and a timer does
        // not tick inside its own handler: restarted, it is a new timer that goes on ticking.
        timer.Start(150);
        docommand(id);
    } else if (op == "click" || op == "drag") {
        int x1 = 0, y1 = 0;
        in >> x1 >> y1;
        int x2 = x1, y2 = y1;
        if (op == "drag")
            in >> x2 >> y2;
        int px, py;
        pixel(x1, y1, px, py);
        // Strokes of "click" and "drag" go straight to the editor and bypass the canvas and its
        // mouse capture, so the focus flag is set by hand.
        ed.focus = true;
        ed.pointermove(px, py);
        ed.leftdown(px, py);
        // One move per cell along the longer side, so no column or row is jumped over. A drag from
        // 0 0 to 4 2 takes 4 steps, through (1,0), (2,1), (3,1) and (4,2). A click has 0 steps, so
        // the loop and its division by steps are not reached.
        int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 1; i <= steps; ++i) {
            pixel(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, px, py);
            ed.pointermove(px, py);
        }
        ed.leftup(px, py);
        redrawall();
        return false;
    } else if (op == "mouse") {
        // A mouse event as the toolkit hands it to a window (pixel positions in the window), so
        // that the script goes through the windows' own event tables.
        std::string where, what;
        int x = 0, y = 0, turn = 0;
        in >> where >> what >> x >> y >> turn;
        // A tool window that is closed gives no target, which ends the program below just like a
        // misspelt name.
        wxWindow *target = where == "canvas" ? static_cast<wxWindow *>(canvas)
                           : where == "palette" && palette ? palette->tilearea()
                           : where == "pens" && pens ? pens->iconarea()
                                                     : nullptr;
        const struct {
            const char *name;
            wxEventType type;
        } kinds[] = {{"leftdown", wxEVT_LEFT_DOWN}, {"leftdclick", wxEVT_LEFT_DCLICK}, {"leftup", wxEVT_LEFT_UP},
                     {"rightdown", wxEVT_RIGHT_DOWN}, {"rightdclick", wxEVT_RIGHT_DCLICK}, {"rightup", wxEVT_RIGHT_UP},
                     {"motion", wxEVT_MOTION}, {"wheel", wxEVT_MOUSEWHEEL}, {"hwheel", wxEVT_MOUSEWHEEL}};
        wxEventType type = wxEVT_NULL;
        for (auto &k : kinds)
            if (what == k.name)
                type = k.type;
        if (!target || type == wxEVT_NULL) {
            std::fprintf(stderr, "omratiler: no window or event for \"%s\"\n", step.c_str());
            // _Exit ends the program without destructors and need not flush streams, so the
            // message is flushed first. Code 2 stands for a step that cannot be carried out, 3 for
            // a dialog left open and 4 for unwanted painting.
            std::fflush(stderr);
            std::_Exit(2);
        }
        if (target == canvas)
            ed.focus = true; // as "click": the script's main window has the focus
        wxMouseEvent e(type);
        e.SetEventObject(target);
        e.SetId(target->GetId());
        e.SetPosition(wxPoint(x, y));
        // Set for presses only: on a release the button is already up. A "motion" step reports no
        // button as held, and the canvas does not need it, as it follows the event type and the
        // editor's own state.
        e.m_leftDown = what == "leftdown" || what == "leftdclick";
        e.m_rightDown = what == "rightdown" || what == "rightdclick";
        e.m_clickCount = what.find("dclick") != std::string::npos ? 2 : 1;
        if (type == wxEVT_MOUSEWHEEL) {
            e.m_wheelAxis = what == "hwheel" ? wxMOUSE_WHEEL_HORIZONTAL : wxMOUSE_WHEEL_VERTICAL;
            e.m_wheelRotation = turn;
            // 120 units make one notch of the wheel. The canvas looks only at the sign of the
            // turn.
            e.m_wheelDelta = 120;
        }
        target->GetEventHandler()->ProcessEvent(e);
        return false;
    } else if (op == "open") {
        std::string path;
        // Takes the rest of the line, so a path may contain blanks; those in front of it are
        // dropped.
        std::getline(in >> std::ws, path);
        ed.openmap(path, false);
        updatetitle();
        redrawall();
    } else if (op == "key") {
        // A key event as the window system delivers it first: to the focused window, rising to its
        // dialog or frame (the script goes on while a dialog is open).
        std::string name;
        in >> name;
        wxWindow *top = modaldialog();
        if (!top)
            top = this;
        wxWindow *target = wxWindow::FindFocus();
        // A focus left in the main window does not count while a dialog is open, as the dialog
        // would get the key.
        if (!target || wxGetTopLevelParent(target) != top)
            target = top;
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        // Any name other than "escape" sends Enter.
        press.m_keyCode = name == "escape" ? WXK_ESCAPE : WXK_RETURN;
        press.SetEventObject(target);
        // Lets the event rise from a text field to its dialog, where the hook set by
        // enterpressesok waits for it.
        press.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        target->GetEventHandler()->ProcessEvent(press);
        return false;
    } else if (op == "nodialog") {
        if (modaldialog()) {
            std::fprintf(stderr, "omratiler: a dialog is still open\n");
            std::fflush(stderr);
            std::_Exit(3);
        }
    } else if (op == "save") {
        std::string path;
        std::getline(in >> std::ws, path);
        ed.savemap(path);
        redrawall();
    } else if (op == "shot") {
        std::string path;
        std::getline(in >> std::ws, path);
        // Paints what is still pending, so the picture also shows changes made by earlier steps of
        // the same tick.
        Update();
        screenshot(path);
    } else if (op == "wait") {
        return false;
    } else if (op == "still") {
        // Marks the paint count once the windows have settled: three ticks in a row without a
        // paint (a busy machine may deliver the last paint of a change a few ticks late). An
        // editor that never stops painting fails here.
        if (editorpaints != stillfrom || stillquiet < 3) {
            // With stillfrom at 12 and editorpaints at 15, this tick sets the quiet count to 0 and
            // stillfrom to 15. Three ticks at 15 then raise the count to 3, and the tick after
            // them passes.
            stillquiet = editorpaints == stillfrom ? stillquiet + 1 : 0;
            stillfrom = editorpaints;
            // Counts the waiting ticks; at 150 ms each, the limit is reached after about 15
            // seconds.
            if (++stillticks > 100) {
                std::fprintf(stderr, "omratiler: the windows never stopped painting\n");
                std::fflush(stderr);
                std::_Exit(4);
            }
            --scriptpos; // this step again on the next tick
            return false;
        }
    } else if (op == "expectstill") {
        // Compares with the count kept by the last "still". That step passes on within the same
        // tick, so a "wait" has to stand between the two for any paint to arrive.
        if (editorpaints != stillfrom) {
            std::fprintf(stderr, "omratiler: %ld paints while nothing changed\n", editorpaints - stillfrom);
            std::fflush(stderr);
            std::_Exit(4);
        }
    } else if (op == "close") {
        // The frame closes as after its close button: the toolkit's close handler ends the
        // program, and the script with it.
        if (!windowmanagerclose(this)) {
            std::fprintf(stderr, "omratiler: the main window cannot be asked to close\n");
            std::fflush(stderr);
            std::_Exit(2);
        }
        return false;
    } else if (op == "quit") {
        // Close(true) runs onclose, which stops the timer. Returning false then leaves the loop in
        // ontimer, so no later step touches the closed frame.
        Close(true);
        wxTheApp->ExitMainLoop();
        return false;
    }
    // Steps that end here are followed by the next one in the same tick, with no paint in between
    // unless the step asked for it.
    return true;
}
