// The picture of the whole screen for a scripted run's "shot" step. It is read from the X server
// as it stands: the toolkit's screen device context hands back the first picture it took for
// every later one.
#include "editor/ui/mainframe.h"

#include <wx/image.h>
#include <wx/utils.h>

// Last: the X headers define names (None, Status, Bool) that the toolkit's headers use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One colour channel of an X pixel, scaled to 8 bits.
unsigned char channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long top = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

bool screenshot(const std::string &path)
{
    wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || !info.dpy)
        return false;
    Display *display = static_cast<Display *>(info.dpy);
    // Everything the windows have drawn has reached the screen.
    XSync(display, False);
    Window root = DefaultRootWindow(display);
    XWindowAttributes size;
    if (!XGetWindowAttributes(display, root, &size) || size.width <= 0 || size.height <= 0)
        return false;
    XImage *shot = XGetImage(display, root, 0, 0, unsigned(size.width), unsigned(size.height), AllPlanes, ZPixmap);
    if (!shot)
        return false;
    wxImage image(size.width, size.height, false);
    unsigned char *d = image.GetData();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            unsigned long pixel = XGetPixel(shot, x, y);
            *d++ = channel(pixel, shot->red_mask);
            *d++ = channel(pixel, shot->green_mask);
            *d++ = channel(pixel, shot->blue_mask);
        }
    XDestroyImage(shot);
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}
