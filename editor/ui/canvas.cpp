#include "editor/ui/canvas.h"

#include "editor/ui/mainframe.h"
#include "editor/ui/toolwindows.h"
#include "editor/ui/wxutil.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

CCANVAS::CCANVAS(CMAINFRAME *f, CEDITOR &e)
    : wxWindow(f, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      frame(f), ed(e)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CCANVAS::onpaint, this);
    Bind(wxEVT_SIZE, &CCANVAS::onsize, this);
    // The toolkit reports the second press of a double click as a double click of its own: it
    // is a press like any other.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                      wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        Bind(type, &CCANVAS::onmouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CCANVAS::oncapturelost, this);
    Bind(wxEVT_KEY_DOWN, &CCANVAS::onkeydown, this);
    Bind(wxEVT_KEY_UP, &CCANVAS::onkeyup, this);
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                      wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE, wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM})
        Bind(type, &CCANVAS::onscroll, this);
}

// However the canvas goes (with its frame, or with the program at its end), it gives the mouse
// back first.
CCANVAS::~CCANVAS()
{
    if (HasCapture())
        ReleaseMouse();
}

void CCANVAS::releasepointer()
{
    if (HasCapture())
        ReleaseMouse();
    ed.leftlost();
}

bool CCANVAS::editorkey(int code, EDKEY &k)
{
    switch (code) {
    case WXK_PAGEUP: k = EDKEY::PAGEUP; return true;
    case WXK_PAGEDOWN: k = EDKEY::PAGEDOWN; return true;
    case WXK_HOME: k = EDKEY::HOME; return true;
    case WXK_END: k = EDKEY::END; return true;
    case WXK_LEFT: k = EDKEY::LEFT; return true;
    case WXK_RIGHT: k = EDKEY::RIGHT; return true;
    case WXK_UP: k = EDKEY::UP; return true;
    case WXK_DOWN: k = EDKEY::DOWN; return true;
    case WXK_INSERT: k = EDKEY::INSERT; return true;
    case WXK_DELETE: k = EDKEY::DELETE; return true;
    case 'C': k = EDKEY::C; return true;
    case 'P': k = EDKEY::P; return true;
    case 'V': k = EDKEY::V; return true;
    case 'W': k = EDKEY::W; return true;
    case 'Q': k = EDKEY::Q; return true;
    case 'R': k = EDKEY::R; return true;
    case 'L': k = EDKEY::L; return true;
    case 'S': k = EDKEY::S; return true;
    case 'Y': k = EDKEY::Y; return true;
    // The number pad, with NumLock on and off.
    case WXK_NUMPAD0: case WXK_NUMPAD_INSERT: k = EDKEY::NUM0; return true;
    case WXK_NUMPAD1: case WXK_NUMPAD_END: k = EDKEY::NUM1; return true;
    case WXK_NUMPAD2: case WXK_NUMPAD_DOWN: k = EDKEY::NUM2; return true;
    case WXK_NUMPAD3: case WXK_NUMPAD_PAGEDOWN: k = EDKEY::NUM3; return true;
    case WXK_NUMPAD4: case WXK_NUMPAD_LEFT: k = EDKEY::NUM4; return true;
    case WXK_NUMPAD5: case WXK_NUMPAD_BEGIN: k = EDKEY::NUM5; return true;
    case WXK_NUMPAD6: case WXK_NUMPAD_RIGHT: k = EDKEY::NUM6; return true;
    case WXK_NUMPAD7: case WXK_NUMPAD_HOME: k = EDKEY::NUM7; return true;
    case WXK_NUMPAD8: case WXK_NUMPAD_UP: k = EDKEY::NUM8; return true;
    case WXK_NUMPAD9: case WXK_NUMPAD_PAGEUP: k = EDKEY::NUM9; return true;
    default: return false;
    }
}

namespace {

// The status lines stand at the top, one every 18 pixels; the band they cover has a line's
// room to spare below the last.
constexpr int STATUSLINE = 18;
int statusheight(size_t lines) { return lines ? int(lines + 1) * STATUSLINE : 0; }

} // namespace

wxRect CCANVAS::compose()
{
    wxSize size = GetClientSize();
    return picture.update(ed.paint(size.x, size.y));
}

void CCANVAS::refreshchanged()
{
    wxRect changed = compose();
    std::vector<std::string> lines = ed.statuslines();
    if (lines != shownlines)
        changed.Union(wxRect(0, 0, GetClientSize().x, statusheight(std::max(lines.size(), shownlines.size()))));
    if (!changed.IsEmpty())
        RefreshRect(changed, false);
    updatescrollbars();
}

void CCANVAS::onpaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    editorpaints++;
    compose();
    const wxBitmap &bitmap = picture.bitmap();
    dc.DrawBitmap(bitmap, 0, 0);
    shownlines = ed.statuslines();
    // The lines are drawn on a copy of the band of the picture they cover, as on a picture.
    int band = std::min(statusheight(shownlines.size()), bitmap.GetHeight());
    if (!shownlines.empty() && band > 0) {
        wxBitmap status = bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), band));
        {
            wxMemoryDC mem(status);
            mem.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)));
            mem.SetTextForeground(*wxWHITE);
            mem.SetTextBackground(*wxBLACK);
            mem.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            int y = 0;
            for (const std::string &line : shownlines) {
                mem.DrawText(sjis(line), 0, y);
                y += STATUSLINE;
            }
        }
        dc.DrawBitmap(status, 0, 0);
    }
    updatescrollbars();
}

void CCANVAS::updatescrollbars()
{
    wxSize size = GetClientSize();
    SSCROLLBAR h = ed.hscrollbar(size.x), v = ed.vscrollbar(size.y);
    setscrollbar(this, wxHORIZONTAL, h.pos - h.min, h.page, h.max - h.min + 1);
    setscrollbar(this, wxVERTICAL, v.pos - v.min, v.page, v.max - v.min + 1);
}

void CCANVAS::onsize(wxSizeEvent &e)
{
    ed.fullredraw = true;
    Refresh(false);
    e.Skip();
}

void CCANVAS::onmouse(wxMouseEvent &e)
{
    int x = e.GetX(), y = e.GetY();
    wxEventType t = e.GetEventType();
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        SetFocus();
        if (!HasCapture())
            CaptureMouse();
        ed.leftdown(x, y);
    } else if (t == wxEVT_LEFT_UP) {
        if (HasCapture())
            ReleaseMouse();
        ed.leftup(x, y);
    } else if (t == wxEVT_RIGHT_DOWN || t == wxEVT_RIGHT_DCLICK) {
        SetFocus();
        ed.rightdown(x, y);
    } else if (t == wxEVT_RIGHT_UP) {
        ed.rightup();
    } else if (t == wxEVT_MOTION) {
        ed.pointermove(x, y);
    } else if (t == wxEVT_MOUSEWHEEL && e.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        // A sideways wheel or swipe moves the view a column, to the right for a positive turn.
        ed.scroll(false, e.GetWheelRotation() > 0 ? EDSCROLL::LINEDOWN : EDSCROLL::LINEUP, 0, GetClientSize().x);
    } else if (t == wxEVT_MOUSEWHEEL) {
        ed.wheel(e.GetWheelRotation() > 0);
    }
    if (t != wxEVT_MOTION || ed.drawing || ed.picking)
        frame->redrawall();
    else
        refreshchanged();
}

// A box or dialog that opens while the left button holds the canvas takes the mouse: its release
// never comes here, so the stroke ends now. The box may open in the middle of a tool's work, so
// the canvas is only marked for a paint.
void CCANVAS::oncapturelost(wxMouseCaptureLostEvent &)
{
    ed.leftlost();
    Refresh(false);
}

void CCANVAS::onkeydown(wxKeyEvent &e)
{
    EDKEY k;
    if (e.HasModifiers() || !editorkey(e.GetKeyCode(), k)) {
        e.Skip();
        return;
    }
    frame->doaction(ed.key(k, true));
    frame->refreshchecks(); // Y toggles the composite view
    frame->redrawall();
}

void CCANVAS::onkeyup(wxKeyEvent &e)
{
    EDKEY k;
    if (editorkey(e.GetKeyCode(), k) && k == EDKEY::Q) {
        ed.key(k, false);
        frame->redrawall();
        return;
    }
    e.Skip();
}

void CCANVAS::onscroll(wxScrollWinEvent &e)
{
    bool vertical = e.GetOrientation() == wxVERTICAL;
    wxSize size = GetClientSize();
    int clientsize = vertical ? size.y : size.x;
    wxEventType t = e.GetEventType();
    EDSCROLL action = EDSCROLL::THUMB;
    if (t == wxEVT_SCROLLWIN_LINEUP)
        action = EDSCROLL::LINEUP;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN)
        action = EDSCROLL::LINEDOWN;
    else if (t == wxEVT_SCROLLWIN_PAGEUP)
        action = EDSCROLL::PAGEUP;
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN)
        action = EDSCROLL::PAGEDOWN;
    // Positions count from the bar's minimum, -1.
    ed.scroll(vertical, action, e.GetPosition() - 1, clientsize);
    Refresh(false);
}
