#pragma once
// Glyph outlines for text: FreeType renders, fontconfig finds the face. The result has the
// form the glyph textures are built from: a black box with its origin, the advance, and the
// bitmap rows (one-bit rows padded to 4 bytes, most significant bit first, or grey rows of
// 0..levels padded to 4 bytes).
#include <string>
#include <vector>

namespace omra {

struct SGLYPHOUTLINE {
    int advance = 0;    // horizontal cell increment
    int textheight = 0; // the font's height (ascent + descent)
    int ascent = 0;
    int boxwidth = 0, boxheight = 0; // black box; 0 x 0 for an empty glyph such as a space
    int originx = 0;                 // box left, right of the pen
    int originy = 0;                 // box top, above the baseline
    std::vector<unsigned char> bits;
};

// One glyph of a face (a Shift-JIS face name) for a cell of width w and height h: the font is
// h high and its half-width characters are w wide. levels 0 gives one-bit rows; 4, 16 or 64
// grey rows. False when no face or no glyph could be had.
bool glyphoutline(const std::string &face, unsigned int codepoint, int cellwidth, int cellheight, int levels,
                  SGLYPHOUTLINE &out);

// The font file fontconfig picks for a Shift-JIS face name ("" when none).
std::string fontfile(const std::string &face);

} // namespace omra
