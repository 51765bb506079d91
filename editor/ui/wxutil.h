#pragma once
// Small bridges between the editor core and wxWidgets: texts, pictures, the image decoder and
// the report box.
#include "editor/core/pixmap.h"

#include <wx/bitmap.h>
#include <wx/window.h>
#include <wx/string.h>

// A Shift-JIS text for display.
wxString sjis(const char *text);
wxString sjis(const std::string &text);
// A file name from the OS as a UTF-8 path.
std::string ospath(const wxString &name);
wxBitmap tobitmap(const SPIXMAP &p);
// A window's picture kept as a bitmap between paints: a new picture converts only the
// rectangle that differs from the last one, and a window redraws only that rectangle.
class SBITMAPCACHE {
public:
    // Takes the new picture; the rectangle that changed (empty when none did, all of it when
    // the size did).
    wxRect update(const SPIXMAP &p);
    const wxBitmap &bitmap() const { return bmp; }

private:
    SSHOWNPICTURE shown;
    wxBitmap bmp;
};
// Decodes any image file that wxWidgets reads.
bool wxdecodeimage(const char *ospath, SPIXMAP &out);
// Reports are shown in a message box; in a scripted run (--play) a report's text goes to
// standard error instead and the program ends at once with SCRIPTBOXEXIT, and a failed toolkit
// assertion ends it with SCRIPTASSERTEXIT.
constexpr int SCRIPTBOXEXIT = 5;
constexpr int SCRIPTASSERTEXIT = 6;
void installreportbox(bool scripted);
// Sets a window's scroll bar only when it differs: GTK answers every setting with a new layout
// and paint, so setting it from a paint handler would paint without end.
void setscrollbar(wxWindow *w, int orient, int pos, int page, int range);
// The paints of the editor's windows so far (the test script checks that an idle editor paints
// nothing).
extern long editorpaints;
