// A scripted run's "close" step: the close request that a window manager sends a top-level
// window (its close button, Alt+F4, a logout), sent through the X server, so that the toolkit
// takes it with its own handler as it would from a window manager.
#include "editor/ui/mainframe.h"

#include <wx/utils.h>

#include <string>
#include <unistd.h>

// Last: the X headers define names (None, Status, Bool) that the toolkit's headers use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Property prop of w as bytes, or empty. Xlib hands 32-bit items over as longs.
std::string property(Display *d, Window w, Atom prop, Atom type)
{
    Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::string out;
    if (XGetWindowProperty(d, w, prop, 0, 1024, False, type, &got, &format, &count, &after, &data) == Success && data &&
        got == type)
        out.assign(reinterpret_cast<const char *>(data), count * (format == 32 ? sizeof(long) : size_t(format / 8)));
    if (data)
        XFree(data);
    return out;
}

// The top-level window of this process titled title, at or below w (a window manager puts each
// top-level window into a frame of its own); 0 when there is none.
Window findwindow(Display *d, Window w, const std::string &title, int depth)
{
    Atom pidatom = XInternAtom(d, "_NET_WM_PID", False), nameatom = XInternAtom(d, "_NET_WM_NAME", False),
         utf8 = XInternAtom(d, "UTF8_STRING", False);
    std::string pid = property(d, w, pidatom, XA_CARDINAL);
    if (pid.size() >= sizeof(long) && *reinterpret_cast<const long *>(pid.data()) == long(getpid()) &&
        property(d, w, nameatom, utf8) == title)
        return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (depth > 0 && XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = findwindow(d, children[i], title, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool windowmanagerclose(wxTopLevelWindow *window)
{
    wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11 || !info.dpy)
        return false;
    Display *d = static_cast<Display *>(info.dpy);
    XSync(d, False); // the title the window has now is on the server
    Window w = findwindow(d, DefaultRootWindow(d), std::string(window->GetTitle().utf8_str()), 2);
    if (!w)
        return false;
    // A window manager asks only a window that takes the request; another it would kill.
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Atom *list = nullptr;
    int n = 0;
    bool takes = false;
    if (XGetWMProtocols(d, w, &list, &n))
        for (int i = 0; i < n; ++i)
            takes = takes || list[i] == del;
    if (list)
        XFree(list);
    if (!takes)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(del);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    return true;
}
