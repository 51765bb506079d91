/*
 * The palette and pen windows show pictures that the editor core draws and hand their input back
 * to it. Scroll position, pointers and selection live in the shared CEDITOR; a window keeps just
 * its cached bitmap and, for the palette, the number last painted. Input handlers change the
 * editor first, then either refresh their own area or call the owner. Paint handlers fetch the
 * picture anew, so a paint shows the editor's state at that moment.
 */
#include "editor/ui/toolwindows.h"

#include "editor/ui/canvas.h"
#include "editor/ui/wxutil.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace {

// There is no resize border, so the code alone sets the size. Floating on the parent requires a
// parent that is not null.
const long TOOLSTYLE = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW;

} // namespace

CPALETTEWIN::CPALETTEWIN(wxWindow *parent, CTOOLOWNER *m, CEDITOR &e)
    : wxFrame(parent, wxID_ANY, sjis(PALETTETITLE), wxDefaultPosition, wxDefaultSize, TOOLSTYLE), main(m), ed(e)
{
    // wxWANTS_CHARS lets the arrow keys reach onkey instead of being taken for keyboard
    // navigation.
    area = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxWANTS_CHARS);
    area->SetBackgroundStyle(wxBG_STYLE_PAINT);
    area->Bind(wxEVT_PAINT, &CPALETTEWIN::onpaint, this);
    // The second press of a double click comes as a double click: a press all the same.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_MOUSEWHEEL, wxEVT_LEAVE_WINDOW})
        area->Bind(type, &CPALETTEWIN::onmouse, this);
    area->Bind(wxEVT_KEY_DOWN, &CPALETTEWIN::onkey, this);
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                      wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        area->Bind(type, &CPALETTEWIN::onscroll, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPALETTEWIN::onclose, this);
    fitpalette();
    wxRect r = parent->GetRect();
    SetPosition(wxPoint(r.GetRight() + 8, r.GetTop()));
}

// The tiles set the client size of the area, and the frame then takes the area's full size, scroll
// bar included. A picture 256 wide beside a bar of 15 would make the frame's client area 271 wide.
void CPALETTEWIN::fitpalette()
{
    int w, h;
    ed.palettesize(w, h);
    area->SetMinClientSize(wxSize(w, h));
    area->SetClientSize(w, h);
    SetClientSize(area->GetSize());
    updatescrollbar();
    Refresh(false);
}

void CPALETTEWIN::updatescrollbar()
{
    setscrollbar(area, wxVERTICAL, ed.palettescroll, ed.palettevisiblerows(), ed.paletterows());
}

// picture.update also stores the new picture, so the next paint finds no difference. The rectangle
// it returns must therefore be refreshed here or the change stays off the screen.
void CPALETTEWIN::refreshchanged()
{
    wxRect changed = picture.update(ed.paintpalette());
    // The number is painted over the picture and is not part of it, so comparing pictures cannot
    // notice that it moved.
    if (ed.palettepointer != shownpointer)
        changed = wxRect(area->GetClientSize());
    if (!changed.IsEmpty())
        area->RefreshRect(changed, false);
    updatescrollbar();
}

void CPALETTEWIN::onpaint(wxPaintEvent &)
{
    wxPaintDC dc(area);
    editorpaints++;
    picture.update(ed.paintpalette());
    shownpointer = ed.palettepointer;
    if (!picture.bitmap().IsOk())
        return;
    // A pointer of -1, or one past the last tile, gets no number.
    if (ed.palettepointer >= 0 && ed.palettepointer < ed.tiles.tilecount) {
        // The number is drawn on a copy, as on a picture.
        wxBitmap marked = picture.bitmap().GetSubBitmap(wxRect(picture.bitmap().GetSize()));
        {
            // The cached bitmap must stay free of digits: an update replaces just the rectangle
            // that differs and would leave them standing. The inner block ends the memory DC,
            // which releases the bitmap before it is drawn.
            wxMemoryDC mem(marked);
            mem.SetTextForeground(*wxWHITE);
            mem.SetTextBackground(*wxBLACK);
            mem.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            mem.DrawText(wxString::Format("%d", ed.palettepointer), 0, 0);
        }
        dc.DrawBitmap(marked, 0, 0);
    } else {
        dc.DrawBitmap(picture.bitmap(), 0, 0);
    }
    updatescrollbar();
}

void CPALETTEWIN::onmouse(wxMouseEvent &e)
{
    wxEventType t = e.GetEventType();
    // A click redraws everything through the owner; the wheel, motion and leaving repaint this
    // area alone.
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        ed.paletteclick(e.GetX(), e.GetY());
        main->redrawall();
        return;
    }
    if (t == wxEVT_MOUSEWHEEL) {
        // The palette shows every column: a sideways wheel has nothing to move.
        if (e.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
            return;
        ed.palettewheel(e.GetWheelRotation() > 0);
    } else if (t == wxEVT_LEAVE_WINDOW) {
        // This value fails the range test in onpaint, so the number disappears with the mouse.
        ed.palettepointer = -1;
    } else {
        ed.palettepoint(e.GetX(), e.GetY());
    }
    area->Refresh(false);
}

void CPALETTEWIN::onkey(wxKeyEvent &e)
{
    switch (e.GetKeyCode()) {
    case WXK_UP: ed.palettekey(EDKEY::UP); break;
    case WXK_DOWN: ed.palettekey(EDKEY::DOWN); break;
    // A keypad key has two codes, depending on Num Lock. Keys not listed are skipped, so the
    // toolkit still handles them.
    case WXK_NUMPAD4: case WXK_NUMPAD_LEFT: ed.palettekey(EDKEY::NUM4); break;
    case WXK_NUMPAD6: case WXK_NUMPAD_RIGHT: ed.palettekey(EDKEY::NUM6); break;
    default: e.Skip(); return;
    }
    main->redrawall();
}

void CPALETTEWIN::onscroll(wxScrollWinEvent &e)
{
    wxEventType t = e.GetEventType();
    // With 40 rows and 12 visible the limit is 28, so a page down from 20 reaches 32 and is
    // clamped to 28. When all rows fit, the max keeps the limit at 0, because std::clamp needs an
    // upper bound no lower than its lower one.
    int maxscroll = std::max(0, ed.paletterows() - ed.palettevisiblerows());
    if (t == wxEVT_SCROLLWIN_LINEUP)
        ed.palettescroll--;
    else if (t == wxEVT_SCROLLWIN_LINEDOWN)
        ed.palettescroll++;
    else if (t == wxEVT_SCROLLWIN_PAGEUP)
        ed.palettescroll -= ed.palettevisiblerows();
    else if (t == wxEVT_SCROLLWIN_PAGEDOWN)
        ed.palettescroll += ed.palettevisiblerows();
    else
        ed.palettescroll = e.GetPosition();
    ed.palettescroll = std::clamp(ed.palettescroll, 0, maxscroll);
    area->Refresh(false);
}

void CPALETTEWIN::onclose(wxCloseEvent &)
{
    // The owner lets go of its pointer while the window still exists; Destroy comes after that.
    main->toolclosed(this);
    Destroy();
}

CPENWIN::CPENWIN(wxWindow *parent, CTOOLOWNER *m, CEDITOR &e)
    : wxFrame(parent, wxID_ANY, sjis(PENTITLE), wxDefaultPosition, wxDefaultSize, TOOLSTYLE), main(m), ed(e)
{
    area = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(128, 128));
    area->SetBackgroundStyle(wxBG_STYLE_PAINT);
    area->Bind(wxEVT_PAINT, &CPENWIN::onpaint, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MOTION, wxEVT_LEAVE_WINDOW})
        area->Bind(type, &CPENWIN::onmouse, this);
    Bind(wxEVT_CLOSE_WINDOW, &CPENWIN::onclose, this);
    area->SetMinClientSize(wxSize(128, 128));
    SetClientSize(128, 128);
    wxRect r = parent->GetRect();
    // Starts in the same column as the palette, 8 pixels right of the parent, with its top 180
    // pixels above the parent's bottom edge.
    SetPosition(wxPoint(r.GetRight() + 8, r.GetBottom() - 180));
}

void CPENWIN::refreshchanged()
{
    // Nothing is painted over the icons, so the changed rectangle covers everything there is to
    // refresh.
    wxRect changed = picture.update(ed.paintpens());
    if (!changed.IsEmpty())
        area->RefreshRect(changed, false);
}

void CPENWIN::onpaint(wxPaintEvent &)
{
    wxPaintDC dc(area);
    editorpaints++;
    picture.update(ed.paintpens());
    if (picture.bitmap().IsOk())
        dc.DrawBitmap(picture.bitmap(), 0, 0);
}

void CPENWIN::onmouse(wxMouseEvent &e)
{
    wxEventType t = e.GetEventType();
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        // The owner renews its menu checks only when penclick reports true; the area is repainted
        // either way.
        if (ed.penclick(e.GetX(), e.GetY()))
            main->refreshchecks();
    } else if (t == wxEVT_LEAVE_WINDOW) {
        ed.penpointer = -1;
    } else {
        ed.penpoint(e.GetX(), e.GetY());
    }
    area->Refresh(false);
}

void CPENWIN::onclose(wxCloseEvent &)
{
    main->toolclosed(this);
    Destroy();
}
