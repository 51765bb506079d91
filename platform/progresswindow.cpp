/*
 * Shows one text in an SDL window, wrapped to the window's width and drawn with FreeType glyphs.
 * settext() decodes the text into code points, and draw() lays them out, paints them on an own
 * canvas, counts the inked pixels and copies the canvas to the window. The same draw() runs again
 * when the window is shown, exposed or resized, so the stored text is all that is needed to
 * rebuild the picture. Close requests are kept in closereq, which lets one that arrives during the
 * work end the later wait at once.
 */
#include "platform/progresswindow.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/codec/textcodec.h"
#include "platform/leakpause.h"

namespace omra {

namespace {

constexpr int MARGIN = 8;
constexpr int FONTPIXELS = 16;
// draw() also tells ink from background by comparing with this value.
constexpr uint8_t BACKGROUND = 0xF0; // the usual light window colour
constexpr const char *FACE = "IPAGothic";

// Decodes UTF-8 by the leading byte: E3 81 82 gives 3, then 0xC1, then 0x3042. A byte that cannot
// lead a sequence stands for itself, and a sequence cut off at the end is filled up with zero
// bits.
std::vector<unsigned int> codepoints(const std::string &utf8)
{
    std::vector<unsigned int> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        unsigned int cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < n; k++)
            cp = (cp << 6) | (i + k < utf8.size() ? (static_cast<unsigned char>(utf8[i + k]) & 0x3F) : 0);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

// Fontconfig answers with the nearest font it has, so the file may belong to another face than the
// one named. The path is empty when nothing is found.
std::string fontpath(const char *name)
{
    OMRA_LEAKPAUSE;
    std::string path;
    if (!FcInit())
        return path;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(name));
    if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8 *file = nullptr;
            // The string belongs to the match, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char *>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    return path;
}

// CJK text may break between any two characters; Latin text only at blanks.
bool breaksanywhere(unsigned int cp)
{
    return cp >= 0x2E80;
}

} // namespace

struct SPROGRESSWINDOW::IMPL {
    SDL_Window *window = nullptr;
    SDL_Surface *canvas = nullptr;
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    std::vector<unsigned int> text;
    std::unordered_map<unsigned int, int> advances;
    bool closereq = false;
    int ink = 0;

    // The face must go before its library, and the video subsystem last. A non-null window is the
    // sign that open() left the subsystem running, so the pointer is still tested after the window
    // is destroyed.
    ~IMPL()
    {
        if (canvas)
            SDL_FreeSurface(canvas);
        if (window)
            SDL_DestroyWindow(window);
        if (face)
            FT_Done_Face(face);
        if (ft)
            FT_Done_FreeType(ft);
        if (window)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Width in whole pixels, cached because layout and drawing ask for the same characters
    // repeatedly. The cache stays right only while the face and its pixel size do not change.
    // Without a face, or for a glyph that fails to load, half the font size is used.
    int advance(unsigned int cp)
    {
        if (!face)
            return FONTPIXELS / 2;
        auto it = advances.find(cp);
        if (it != advances.end())
            return it->second;
        // FreeType counts advances in 64ths of a pixel, so 1024 becomes 16.
        int a = FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0 ? int(face->glyph->advance.x >> 6) : FONTPIXELS / 2;
        advances.emplace(cp, a);
        return a;
    }

    void drawglyph(unsigned int cp, int penx, int baseline)
    {
        if (!face || FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0)
            return;
        const FT_Bitmap &bm = face->glyph->bitmap;
        // The loop below reads one coverage byte per pixel, which holds only for gray bitmaps.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
            return;
        int left = penx + face->glyph->bitmap_left;
        // bitmap_top is measured upwards from the baseline, while rows on the canvas count
        // downwards.
        int top = baseline - face->glyph->bitmap_top;
        auto *pixels = static_cast<uint32_t *>(canvas->pixels);
        int pitch = canvas->pitch / 4;
        for (unsigned int y = 0; y < bm.rows; y++) {
            int py = top + int(y);
            if (py < 0 || py >= canvas->h)
                continue;
            for (unsigned int x = 0; x < bm.width; x++) {
                int px = left + int(x);
                if (px < 0 || px >= canvas->w)
                    continue;
                unsigned a = bm.buffer[y * unsigned(bm.pitch) + x];
                // Uncovered pixels are left alone, so a glyph's box does not wipe out a neighbour
                // it overlaps.
                if (!a)
                    continue;
                // Black text over the background: coverage 255 gives 0, 128 gives 119, and even 1
                // gives 239, which still counts as ink.
                unsigned v = BACKGROUND * (255 - a) / 255;
                pixels[py * pitch + px] = 0xFF000000u | v << 16 | v << 8 | v;
            }
        }
    }

    // Splits the text into lines that fit the width: at line feeds, at blanks, and between
    // CJK characters; a word wider than a whole line is broken where it must be.
    std::vector<std::vector<unsigned int>> layout(int width)
    {
        std::vector<std::vector<unsigned int>> lines(1);
        int x = 0;
        const int room = width - 2 * MARGIN;
        size_t i = 0;
        while (i < text.size()) {
            unsigned int cp = text[i];
            if (cp == '\n') {
                lines.emplace_back();
                x = 0;
                i++;
                continue;
            }
            // The piece from i to j is a whole word, or a single blank or CJK character.
            size_t j = i + 1;
            if (cp != ' ' && !breaksanywhere(cp))
                while (j < text.size() && text[j] != ' ' && text[j] != '\n' && !breaksanywhere(text[j]))
                    j++;
            int w = 0;
            for (size_t k = i; k < j; k++)
                w += advance(text[k]);
            // At a width of 480 the room is 464 pixels: a word 40 wide at x = 430 would end at
            // 470, so it moves to a new line.
            if (x > 0 && x + w > room) {
                lines.emplace_back();
                x = 0;
                // A blank that does not fit is swallowed by the break, so the next line does not
                // start with it.
                if (cp == ' ') {
                    i = j;
                    continue;
                }
            }
            for (size_t k = i; k < j; k++) {
                int a = advance(text[k]);
                // Breaks a word wider than the whole room. The test for x > 0 puts at least one
                // character on each such line, even one that is too wide by itself.
                if (x > 0 && x + a > room) {
                    lines.emplace_back();
                    x = 0;
                }
                lines.back().push_back(text[k]);
                x += a;
            }
            i = j;
        }
        return lines;
    }

    void draw()
    {
        if (!window)
            return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0)
            return;
        if (!canvas || canvas->w != w || canvas->h != h) {
            if (canvas)
                SDL_FreeSurface(canvas);
            // On failure canvas is null, so the next draw tries again.
            canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!canvas)
                return;
        }
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, BACKGROUND, BACKGROUND, BACKGROUND));
        int lineheight = face ? int(face->size->metrics.height >> 6) : FONTPIXELS;
        int ascent = face ? int(face->size->metrics.ascender >> 6) : FONTPIXELS;
        // Glyphs hang from the baseline, so the ascent is added to keep the top of the first line
        // at the margin.
        int y = MARGIN + ascent;
        for (const auto &line : layout(w)) {
            int x = MARGIN;
            for (unsigned int cp : line) {
                drawglyph(cp, x, y);
                x += advance(cp);
            }
            y += lineheight;
        }
        ink = 0;
        auto *pixels = static_cast<const uint32_t *>(canvas->pixels);
        for (int py = 0; py < canvas->h; py++)
            for (int px = 0; px < canvas->w; px++)
                if ((pixels[py * (canvas->pitch / 4) + px] & 0xFF) != BACKGROUND)
                    ink++;
        // Asked for anew each time, because SDL invalidates the window surface when the size
        // changes.
        if (SDL_Surface *surface = SDL_GetWindowSurface(window)) {
            SDL_BlitSurface(canvas, nullptr, surface, nullptr);
            SDL_UpdateWindowSurface(window);
        }
    }

    // True when the event closes the window while waiting for the close.
    bool handle(const SDL_Event &e, bool waiting)
    {
        switch (e.type) {
        case SDL_QUIT:
            closereq = true;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closereq = true;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                draw();
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // A click during the work is taken from the queue without effect; only waitforclose()
            // passes waiting as true.
            return waiting && e.button.button == SDL_BUTTON_LEFT;
        default:
            return false;
        }
    }
};

SPROGRESSWINDOW::SPROGRESSWINDOW() : impl(std::make_unique<IMPL>()) {}

// Defined here because unique_ptr needs the complete IMPL to delete it.
SPROGRESSWINDOW::~SPROGRESSWINDOW() = default;

bool SPROGRESSWINDOW::open(const char *title, int width, int height)
{
    // A second call keeps the existing window with its title and size.
    if (impl->window)
        return true;
    OMRA_LEAKPAUSE; // the video driver and the font libraries keep allocations to the end
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    impl->window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!impl->window) {
        // The destructor leaves the subsystem alone when there is no window, so it must be shut
        // down here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    std::string path = fontpath(FACE);
    // A missing font does not make open() fail: the window then comes up without visible text.
    if (!path.empty() && FT_Init_FreeType(&impl->ft) == 0) {
        if (FT_New_Face(impl->ft, path.c_str(), 0, &impl->face) != 0)
            impl->face = nullptr;
        else
            FT_Set_Pixel_Sizes(impl->face, 0, FONTPIXELS);
    }
    // Drawn while still hidden, so inkpixels() has a count before show().
    impl->draw();
    return true;
}

void SPROGRESSWINDOW::show()
{
    if (!impl->window)
        return;
    SDL_ShowWindow(impl->window);
    impl->draw();
}

bool SPROGRESSWINDOW::isopen() const
{
    return impl->window != nullptr;
}

void SPROGRESSWINDOW::settext(std::string_view sjistext)
{
    // The text is kept even without a window, and open() draws it later.
    impl->text = codepoints(sjistoutf8(sjistext));
    impl->draw();
}

void SPROGRESSWINDOW::pumpone()
{
    if (!impl->window)
        return;
    SDL_Event e;
    if (SDL_PollEvent(&e))
        impl->handle(e, false);
}

void SPROGRESSWINDOW::droppending()
{
    if (!impl->window)
        return;
    // Pumping first brings events still held by the system into the queue, so they are dropped
    // too, close requests included.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Repaint requests were dropped with the rest, so the window is painted once here.
    impl->draw();
}

void SPROGRESSWINDOW::waitforclose()
{
    if (!impl->window || impl->closereq)
        return;
    SDL_Event e;
    // The wait also ends if SDL reports an error; repaint requests are served meanwhile.
    while (SDL_WaitEvent(&e))
        if (impl->handle(e, true))
            return;
}

bool SPROGRESSWINDOW::closerequested() const
{
    return impl->closereq;
}

int SPROGRESSWINDOW::inkpixels() const
{
    return impl->ink;
}

void showprogressbox(const char *sjistext, const char *sjiscaption)
{
    std::string text = sjistoutf8(sjistext ? sjistext : "");
    std::string caption = sjiscaption ? sjistoutf8(sjiscaption) : std::string("omrabake");
    // The box has no parent, so it does not depend on an open progress window.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

} // namespace omra
