/*
 * Shows a report in an SDL box, or writes it to standard error when boxes are unavailable or SDL
 * fails to show one, so the text is not lost. Both routes use the same UTF-8 conversion.
 */
#include "platform/messagebox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codec/textcodec.h"
#include "platform/window.h"

namespace omra {

bool messageboxesavailable()
{
    // An empty value counts like "0" and leaves boxes on.
    const char *off = std::getenv("OMRA_NO_BOXES");
    if (off && *off && std::strcmp(off, "0") != 0)
        return false;
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void showmessagebox(std::string_view sjistext, std::string_view sjiscaption)
{
    std::string text = sjistoutf8(sjistext);
    std::string caption = sjistoutf8(sjiscaption);
    if (messageboxesavailable() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), mainsdlwindow()) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace omra

namespace omra {

void reportbox(const char *sjistext, const char *sjiscaption)
{
    // A null pointer becomes an empty text, since a string_view cannot be built from null.
    showmessagebox(sjistext ? sjistext : "", sjiscaption ? sjiscaption : "");
}

} // namespace omra
