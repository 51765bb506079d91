#include "editor/ui/wxutil.h"

#include "core/base/report.h"
#include "platform/codec/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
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
    if (p.empty()) {
        last = SPIXMAP();
        bmp = wxBitmap();
        return wxRect();
    }
    if (!bmp.IsOk() || p.width != last.width || p.height != last.height) {
        last = p;
        bmp = tobitmap(p);
        return wxRect(0, 0, p.width, p.height);
    }
    const size_t w = size_t(p.width);
    int top = -1, bottom = -1, left = p.width, right = -1;
    for (int y = 0; y < p.height; ++y) {
        const uint32_t *a = p.pixels.data() + size_t(y) * w, *b = last.pixels.data() + size_t(y) * w;
        if (std::memcmp(a, b, w * sizeof *a) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        int l = 0, r = p.width - 1;
        while (a[l] == b[l])
            ++l;
        while (a[r] == b[r])
            --r;
        left = std::min(left, l);
        right = std::max(right, r);
    }
    if (top < 0)
        return wxRect();
    wxRect changed(left, top, right - left + 1, bottom - top + 1);
    SPIXMAP part(changed.width, changed.height);
    part.blit(0, 0, p, changed.x, changed.y, changed.width, changed.height);
    {
        wxMemoryDC mem(bmp);
        mem.DrawBitmap(tobitmap(part), changed.x, changed.y);
    }
    std::copy(p.pixels.begin() + ptrdiff_t(size_t(top) * w), p.pixels.begin() + ptrdiff_t(size_t(bottom + 1) * w),
              last.pixels.begin() + ptrdiff_t(size_t(top) * w));
    return changed;
}

bool wxdecodeimage(const char *path, SPIXMAP &out)
{
    wxLogNull quiet; // a failure is reported by the caller
    wxImage image;
    if (!wxFileExists(wxString(path, wxConvFile)) || !image.LoadFile(wxString(path, wxConvFile)) || !image.IsOk())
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

} // namespace

void installreportbox(bool scripted) { setreportbox(scripted ? scriptbox : box); }
