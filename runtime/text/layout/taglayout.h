#pragma once
// Layout of marked-up text: colours, typewriter speed, ruby, inline icons, line and page breaks.
// One walk both measures and draws, so what is measured and what is shown never differ. The
// walk needs no window: drawing goes through STAGCANVAS, and without one it only lays out.
#include <cstdint>

class SSTR;

struct TAGLAYOUT {
    uint8_t speed = 1;    // the last speed tag's value, 0 once the text or page is finished
    int32_t shown = 0;    // counted items laid out
    int32_t widest = 0;   // widest line in half-width cells
    int32_t lines = 0;    // lines from the first line to the last one reached
};

// What drawing a marked-up text needs from the display.
class STAGCANVAS {
public:
    virtual ~STAGCANVAS() = default;
    // One character (one or two bytes) in cells of the given size; shadow < 0 draws none.
    virtual void glyph(int32_t x, int32_t y, const char *ch, int bytes, uint32_t colour, int32_t shadow,
                       int cellwidth, int cellheight) = 0;
    // An inline icon, top-left at (x, y); drawn after every glyph of the text.
    virtual void icon(int32_t number, int32_t x, int32_t y) = 0;
    virtual void endcursor(int32_t x, int32_t y, int animate) = 0;
    // Colour i of the window style (0 to 4 the text colours t1, t2, t3, tu, td; 5 the shadow).
    virtual uint32_t stylecolour(int i) const = 0;
    // The greyed form of a colour.
    virtual uint32_t faded(uint32_t colour) const = 0;
};

enum {
    TAG_ENDCURSOR = 1,
    TAG_ANIMATE = 2,
    TAG_SHADOW = 4,
    TAG_RUBY = 8,
};

struct TAGPARAMS {
    int32_t x = 0, y = 0;
    uint32_t limit = 0xFFFFFFFFu; // typewriter limit in counted items; -1 shows all
    uint32_t colour = 0;          // the starting colour and that of "%cd"
    int32_t wrap = 0;             // half-width cells, 0 no wrapping
    int32_t pagelines = 0;        // 0 one endless page
    int32_t firstline = 0;        // lines before it are laid out, not drawn
    int8_t align = 1;             // 1 left at x, 0 centred on x, -1 right at x
    int flags = 0;
    int8_t gap = 0;               // pixels below each 16-pixel line
    SSTR *wrapped = nullptr;      // receives the text with "\n" before every item that wrapped
};

// Lays the text out and, with a canvas, draws it. A null text gives speed 1 and nothing else.
TAGLAYOUT tagtextlayout(const char *text, const TAGPARAMS &p, STAGCANVAS *canvas);

// 4 x the widest line laid out as one-line pages: half the pixel width of the text's first line.
int32_t textwidth(const char *text, int32_t wrap, int flags, int8_t gap);
// Layout only at 0,0, default colour 0, alignment 1, line gap 0.
TAGLAYOUT layouttext(const char *text, uint32_t limit, int32_t wrap, int32_t pagelines, int32_t firstline,
                     int flags);
// 1 + the number of "\n" in a plain text.
int16_t linecount(const char *text);
