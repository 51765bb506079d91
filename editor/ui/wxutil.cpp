#include "editor/ui/wxutil.h"

#include "core/base/report.h"
#include "platform/codec/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>

wxString sjis(const char *text) { return wxString::FromUTF8(omra::sjistoutf8(text ? text : "")); }
wxString sjis(const std::string &text) { return wxString::FromUTF8(omra::sjistoutf8(text)); }

long editorpaints = 0;

void setscrollbar(wxWindow *w, int orient, int pos, int page, int range)
{
    if (w->GetScrollPos(orient) == pos && w->GetScrollThumb(orient) == page && w->GetScrollRange(orient) == range)
        return;
    w->SetScrollbar(orient, pos, page, range);
}

std::string ospath(const wxString &name) { return std::string(name.fn_str()); }

wxBitmap tobitmap(const SPIXMAP &p)
{
    if (p.empty())
        return wxBitmap();
    wxImage image(p.width, p.height, false);
    unsigned char *d = image.GetData();
    for (uint32_t px : p.pixels) {
        *d++ = uint8_t(px >> 16);
        *d++ = uint8_t(px >> 8);
        *d++ = uint8_t(px);
    }
    return wxBitmap(image);
}

wxRect SBITMAPCACHE::update(const SPIXMAP &p)
{
    SRECT changed = shown.update(p);
    if (p.empty()) {
        bmp = wxBitmap();
        return wxRect();
    }
    if (!bmp.IsOk() || bmp.GetWidth() != p.width || bmp.GetHeight() != p.height) {
        bmp = tobitmap(p);
        return wxRect(0, 0, p.width, p.height);
    }
    if (changed.empty())
        return wxRect();
    SPIXMAP part(changed.w, changed.h);
    part.blit(0, 0, p, changed.x, changed.y, changed.w, changed.h);
    {
        wxMemoryDC mem(bmp);
        mem.DrawBitmap(tobitmap(part), changed.x, changed.y);
    }
    return wxRect(changed.x, changed.y, changed.w, changed.h);
}

bool wxdecodeimage(const char *path, SPIXMAP &out)
{
    wxLogNull quiet; // a failure is reported by the caller
    wxImage image;
    // Read by the platform's reader: only a regular file, only of a size a picture may have.
    std::vector<unsigned char> bytes;
    if (!path || !omra::readregular(path, MAXSHEETFILEBYTES, bytes))
        return false;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!image.LoadFile(stream) || !image.IsOk())
        return false;
    out.create(image.GetWidth(), image.GetHeight());
    const unsigned char *s = image.GetData();
    for (uint32_t &px : out.pixels) {
        px = uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
        s += 3;
    }
    return true;
}

namespace {

void box(const char *text, const char *caption)
{
    wxMessageBox(sjis(text), sjis(caption ? caption : "omratiler"), wxOK);
}

// A scripted run has no one to close a box: the box's text goes to standard error, the log
// gets its line as after a box, and the run ends at once.
void scriptbox(const char *text, const char *caption)
{
    std::fprintf(stderr, "omratiler: [%s] %s\n", omra::sjistoutf8(caption ? caption : "omratiler").c_str(),
                 omra::sjistoutf8(text ? text : "").c_str());
    writelog(text);
    std::fflush(nullptr);
    std::_Exit(SCRIPTBOXEXIT);
}

// Nor is there anyone for the toolkit's assertion dialog: a failed assertion is a fault the
// script has found.
void scriptassert(const wxString &file, int line, const wxString &func, const wxString &cond, const wxString &msg)
{
    std::fprintf(stderr, "omratiler: toolkit assertion \"%s\" failed in %s (%s:%d): %s\n", cond.utf8_str().data(),
                 func.utf8_str().data(), file.utf8_str().data(), line, msg.utf8_str().data());
    std::fflush(nullptr);
    std::_Exit(SCRIPTASSERTEXIT);
}

} // namespace

void installreportbox(bool scripted)
{
    setreportbox(scripted ? scriptbox : box);
    if (scripted)
        wxSetAssertHandler(scriptassert);
}
