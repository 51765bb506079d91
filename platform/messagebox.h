#pragma once
// Message boxes for reports. A box is shown only where a display is available and boxes are not
// turned off (OMRA_NO_BOXES set to anything but "0"); otherwise the text goes to standard error.
#include <string_view>

namespace omra {

// Shows a Shift-JIS text under a Shift-JIS caption and returns when the box is closed.
void showmessagebox(std::string_view sjistext, std::string_view sjiscaption);

// True when showmessagebox would show a box rather than write to standard error.
bool messageboxesavailable();

// The report box of the base library, shown through showmessagebox.
void reportbox(const char *sjistext, const char *sjiscaption);

} // namespace omra
