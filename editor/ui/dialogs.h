#pragma once
// The editor's dialogs: image selection, grid settings and help.
#include "editor/core/editor.h"

#include <wx/window.h>

// Lets the user choose an entry of "imagesrc.txt"; true with index set on OK or a double click.
bool chooseimage(wxWindow *parent, CEDITOR &ed, int &index);
// Edits the grid spacings; true with both set (each 1 or more) on OK.
bool gridsettings(wxWindow *parent, int &w, int &h);
void showhelp(wxWindow *parent);
