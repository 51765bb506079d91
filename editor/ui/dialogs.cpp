/*
 * Builds and runs three modal dialogs, each living on the stack of its function until ShowModal
 * returns. The image and grid dialogs write to the caller's variables only once the user has
 * accepted, so Cancel leaves them as they were. The grid and help dialogs share one Enter key
 * hook, which acts as a press of their OK button.
 */
#include "editor/ui/dialogs.h"

#include "editor/core/artwork.h"
#include "editor/ui/wxutil.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>

bool chooseimage(wxWindow *parent, CEDITOR &ed, int &index)
{
    std::vector<SIMAGESRCENTRY> entries;
    ed.tiles.readentries(entries); // a missing list is reported; the dialog then lists nothing
    wxDialog d(parent, wxID_ANY, sjis("画像選択"));
    // The dialog owns its child controls and, from SetSizerAndFit on, the sizers too, so nothing
    // created with new here is deleted by hand.
    wxBoxSizer *top = new wxBoxSizer(wxVERTICAL);
    wxListBox *list = new wxListBox(&d, 1001, wxDefaultPosition, wxSize(260, 200));
    // Entries without tokens get a blank row, which keeps the row number equal to the entry index
    // that is handed back.
    for (const auto &e : entries)
        list->Append(sjis(e.tokens.empty() ? std::string() : e.tokens[0]));
    // An index of -1, or one past the list, selects nothing; OK without a selection then counts as
    // Cancel.
    if (index >= 0 && index < int(list->GetCount()))
        list->SetSelection(index);
    top->Add(list, 1, wxEXPAND | wxALL, 8);
    wxBoxSizer *buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(&d, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(&d, wxID_CANCEL, sjis("ｷｬﾝｾﾙ")), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    d.SetSizerAndFit(top);
    list->Bind(wxEVT_LISTBOX_DCLICK, [&d](wxCommandEvent &) { d.EndModal(wxID_OK); });
    if (d.ShowModal() != wxID_OK || list->GetSelection() == wxNOT_FOUND)
        return false;
    index = list->GetSelection();
    return true;
}

namespace {

// Enter presses OK wherever the focus is in the dialog, in a text field too, as a person expects.
void enterpressesok(wxDialog &d, wxButton *ok)
{
    ok->SetDefault();
    // The hook sees a key before the focused control does. Skip passes other keys on; without it
    // nothing could be typed in the fields.
    d.Bind(wxEVT_CHAR_HOOK, [ok](wxKeyEvent &e) {
        if (e.GetKeyCode() != WXK_RETURN && e.GetKeyCode() != WXK_NUMPAD_ENTER) {
            e.Skip();
            return;
        }
        // A made-up click runs whatever a real one would: the check of both values in
        // gridsettings, or the dialog's own handling of wxID_OK in showhelp, which binds nothing
        // to the button.
        wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    });
}

// A decimal spacing of 1 or more, as typed.
bool spacing(const wxString &text, int &value)
{
    std::string s = text.ToStdString();
    char *end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at the x and is refused. A value too large for
    // long is cut to the largest long by strtol and fails the upper limit.
    if (s.empty() || (end && *end) || v < 1 || v > 999999999)
        return false;
    value = int(v);
    return true;
}

} // namespace

bool gridsettings(wxWindow *parent, int &w, int &h)
{
    wxDialog d(parent, wxID_ANY, sjis("グリッド設定"));
    wxFlexGridSizer *grid = new wxFlexGridSizer(2, 4, 8);
    wxTextCtrl *we = new wxTextCtrl(&d, 1007, wxString::Format("%d", w));
    wxTextCtrl *he = new wxTextCtrl(&d, 1008, wxString::Format("%d", h));
    // Nine digits match the limit of 999999999 in spacing.
    we->SetMaxLength(9);
    he->SetMaxLength(9);
    grid->Add(new wxStaticText(&d, wxID_ANY, sjis("幅")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(we);
    grid->Add(new wxStaticText(&d, wxID_ANY, sjis("高さ")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(he);
    wxBoxSizer *top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    wxBoxSizer *buttons = new wxBoxSizer(wxHORIZONTAL);
    wxButton *ok = new wxButton(&d, wxID_OK, "OK");
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(&d, wxID_CANCEL, sjis("ｷｬﾝｾﾙ")), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    d.SetSizerAndFit(top);
    // Typed values land here first. With 12 and 0 typed, nw becomes 12 before the height is
    // refused, and w must not change if the user then cancels.
    int nw = w, nh = h;
    // Spacings below 1 would leave the grid without lines to draw: OK waits for sound values.
    ok->Bind(wxEVT_BUTTON, [&](wxCommandEvent &) {
        // The event is not skipped, so the toolkit's own OK handling does not close the dialog on
        // bad values.
        if (spacing(we->GetValue(), nw) && spacing(he->GetValue(), nh))
            d.EndModal(wxID_OK);
        else
            wxBell();
    });
    enterpressesok(d, ok);
    if (d.ShowModal() != wxID_OK)
        return false;
    w = nw;
    h = nh;
    return true;
}

void showhelp(wxWindow *parent)
{
    wxDialog d(parent, wxID_ANY, sjis("操作方法"));
    wxBoxSizer *top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer *head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(&d, wxID_ANY, tobitmap(programicon())), 0, wxALL, 8);
    head->Add(new wxStaticText(&d, wxID_ANY, sjis("omratiler マップエディタ")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 8);
    top->Add(head);
    wxString text = sjis(helptext());
    // wxTextCtrl takes a single "\n" as its line end.
    text.Replace("\r\n", "\n");
    wxTextCtrl *edit = new wxTextCtrl(&d, 1006, text, wxDefaultPosition, wxSize(560, 320), wxTE_MULTILINE | wxTE_READONLY);
    top->Add(edit, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    wxButton *ok = new wxButton(&d, wxID_OK, "OK");
    top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 8);
    d.SetSizerAndFit(top);
    enterpressesok(d, ok);
    d.ShowModal();
}
