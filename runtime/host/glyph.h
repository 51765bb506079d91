#pragma once
// Glyph textures and text drawn glyph by glyph through glyphcache.
#include <cstdint>

#include "platform/font.h"
#include "runtime/host/texture.h"

struct SWINSTYLE;

// The pixels of a glyph texture built from its outline (exposed for tests).
void buildglyphpixels(const omra::SGLYPHOUTLINE &outline, int format, SGLYPHPIXELS &out);

// The decoration thickness of text style 2 (outline); taken from the base settings at start.
extern int textoutlinewidth;

// Draws a Shift-JIS text with one cell per byte (a two-byte character takes two cells) in
// colour c1; with c2 >= 0 a decoration first: style 1 shadow, 2 outline, 3 a box.
void drawtext(int32_t x, int32_t y, const char *text, int32_t c1, int32_t c2, int cellwidth, int cellheight,
              const char *face, int style);

// Metrics of the battle's number pop-ups.
struct SNUMTEXT {
    int32_t metrics[4] = {12, 16, 6, 8};
    void reset();
    // Centred on x; the colour by the sign from the style's colour set, outlined.
    static void draw(int32_t centrex, int32_t y, const char *text, int sign, const SWINSTYLE &colours);
};
extern SNUMTEXT numtext;

// The face the runtime's own texts use.
extern const char *const systemface;
