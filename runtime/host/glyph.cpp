/*
 * Turns characters into textures and draws strings with them. On the drawing path drawtext splits
 * the text into one- and two-byte characters, asks the glyph cache for a texture of each and tints
 * it. On the building path makeglyph converts a character to a code point, fetches its outline,
 * has buildglyphpixels expand that to 32-bit pixels and loads the result. Textures hold white with
 * the coverage in alpha, so one texture serves every text colour.
 */
#include "runtime/host/glyph.h"

#include <cstring>

#include "core/base/report.h"
#include "core/base/sjis.h"
#include "core/base/sstr.h"
#include "platform/codec/textcodec.h"
#include "runtime/host/drawing.h"
#include "runtime/host/winstyle.h"

int textoutlinewidth = 1;
SNUMTEXT numtext;
const char *const systemface = "ＭＳ ゴシック";

// Bytes per row of glyph bits, rounded up to a multiple of 4. A box 10 wide takes 12 bytes in the
// gray formats, which use a byte per pixel, and 4 in the one-bit format; 33 wide takes 8 in
// one-bit.
int glyphrowpitch(int boxwidth, int format)
{
    if (boxwidth <= 0)
        return 0;
    if (format == GLYPH_GRAY4 || format == GLYPH_GRAY16 || format == GLYPH_GRAY64)
        return ((boxwidth + 3) / 4) * 4;
    // One-bit rows are padded to whole 32-bit words.
    return ((boxwidth + 31) / 32) * 4;
}

namespace {

// The highest gray value of a format, with 0 standing for one bit per pixel.
int graylevels(int format)
{
    switch (format) {
    case GLYPH_GRAY4:
        return 4;
    case GLYPH_GRAY16:
        return 16;
    case GLYPH_GRAY64:
        return 64;
    default:
        return 0;
    }
}

} // namespace

void buildglyphpixels(const omra::SGLYPHOUTLINE &g, int format, SGLYPHPIXELS &out)
{
    out.width = nextpow2(g.advance > 0 ? g.advance : 1);
    out.height = nextpow2(g.textheight > 0 ? g.textheight : 1);
    // Everything outside the glyph is transparent.
    out.pixels.assign(size_t(out.width) * out.height, 0);
    // An empty glyph (a space) has no rows to read.
    if (g.boxwidth <= 0 || g.boxheight <= 0)
        return;
    int levels = graylevels(format);
    size_t pitch = size_t(glyphrowpitch(g.boxwidth, format));
    // Bits too short for the box would be read past their end, so the glyph stays transparent
    // instead.
    if (g.bits.size() < pitch * size_t(g.boxheight))
        return;
    for (int i = 0; i < g.boxheight; i++) {
        const unsigned char *row = &g.bits[pitch * size_t(i)];
        for (int j = 0; j < g.boxwidth; j++) {
            uint32_t c;
            // Gray values run from 0 up to and including the level count, so in GLYPH_GRAY16 a 16
            // gives 255 and an 8 gives 127. One-bit rows have their leftmost pixel in the high
            // bit: pixel 10 is bit 5 of byte 1.
            if (levels)
                c = uint32_t(row[j] > levels ? levels : row[j]) * 255 / uint32_t(levels);
            else
                c = ((row[j / 8] >> (7 - j % 8)) & 1) ? 255 : 0;
            // The vertical origin is measured upwards from the baseline: with an ascent of 14 and
            // an origin of 12 the first row lands at y 2. The box may reach outside the texture,
            // which is sized from the advance and text height, so stray pixels are dropped.
            int x = j + g.originx, y = g.ascent + i - g.originy;
            if (x >= 0 && x < out.width && y >= 0 && y < out.height)
                out.pixels[size_t(y) * out.width + x] = (c << 24) | 0xFFFFFFu;
        }
    }
}

void SCHARTEX::makeglyph(const char *character, int cellwidth, int cellheight, const char *face, int fmt)
{
    if (exists())
        report("文字テクスチャ重複作成", "警告");
    if (!character || !*character)
        return;
    // The unsigned casts keep bytes of 0x80 and above from being sign-extended; the pair 0x82 0xA0
    // becomes 0x82A0.
    unsigned int code = (unsigned char)character[0];
    if (sjischarlen(character) == 2)
        code = (code << 8) | (unsigned char)character[1];
    unsigned int cp = omra::sjiscodepoint(code);
    if (!cp) {
        report("MultiByteToWideChar失敗", "失敗");
        return;
    }
    omra::SGLYPHOUTLINE outline;
    if (!omra::glyphoutline(face ? face : "", cp, cellwidth, cellheight, graylevels(fmt), outline)) {
        report("文字CreateTexture失敗", "失敗");
        return;
    }
    SGLYPHPIXELS px;
    buildglyphpixels(outline, fmt, px);
    // The old texture is released only now, so a failed conversion or outline above leaves it in
    // place.
    release();
    loadpixels(px.width, px.height, px.pixels.data());
    advance = outline.advance;
    textheight = outline.textheight;
    if (!exists()) {
        report("文字CreateTexture失敗", "失敗");
        return;
    }
    width = px.width;
    height = px.height;
    format = fmt;
}

void drawtext(int32_t x, int32_t y, const char *text, int32_t c1, int32_t c2, int cellwidth, int cellheight,
              const char *face, int style)
{
    if (!text)
        return;
    for (int g = 0; text[g];) {
        int n = sjischarlen(text + g);
        SSTR ch(text + g, size_t(n));
        // The offset counts bytes, not characters, so a two-byte character takes two cells: with a
        // cell width of 8 the next one starts 16 further on. The glyph's own advance does not
        // affect the spacing.
        float px = float(x + cellwidth * g), py = float(y);
        g += n;
        int16_t index = glyphcache.lookup(ch.c_str(), 0xFFFFFF, TEXKIND_GLYPH, cellwidth, cellheight, face);
        SCHARTEX *t = glyphcache.get(index);
        // The byte index has already moved on, so a glyph that cannot be drawn leaves a gap and
        // the rest keep their places.
        if (!t || !t->exists())
            continue;
        auto glyphat = [&](float gx, float gy, uint32_t colour) {
            t->drawrect(gx, gy, 0, float(t->width), float(t->height), 0, 0, float(t->width), float(t->height), 255,
                        colour, omra::COLOUROP_VERTEX, 0, 0);
        };
        // A negative c2 turns the decoration off. It is drawn before the glyph, which must end up
        // on top, but a later character's decoration can still cover an earlier glyph.
        if (c2 >= 0) {
            if (style == 1) {
                glyphat(px + 1, py + 1, uint32_t(c2));
            } else if (style == 2) {
                // Stamps the glyph at every offset around the centre: 8 copies for a width of 1,
                // 24 for 2.
                int w = textoutlinewidth;
                for (int dy = -w; dy <= w; dy++)
                    for (int dx = -w; dx <= w; dx++)
                        if (dx || dy)
                            glyphat(px + dx, py + dy, uint32_t(c2));
            } else if (style == 3) {
                fillrect(uint32_t(c2), 255,
                         SRECT{int32_t(px), int32_t(py), int32_t(px) + t->advance, int32_t(py) + t->textheight}, 0);
            }
        }
        glyphat(px, py, uint32_t(c1));
    }
}

void SNUMTEXT::reset()
{
    metrics[0] = 12;
    metrics[1] = 16;
    metrics[2] = 6;
    metrics[3] = 8;
}

void SNUMTEXT::draw(int32_t centrex, int32_t y, const char *text, int sign, const SWINSTYLE &colours)
{
    // The length is in bytes, matching the 8-pixel step per byte in drawtext: "1234" is 32 wide
    // and starts 16 left of the centre.
    int32_t length = text ? int32_t(std::strlen(text)) : 0;
    int32_t c = sign > 0 ? colours.head.colours[3] : sign < 0 ? colours.head.colours[4] : colours.head.colours[0];
    drawtext(centrex - (length * 8) / 2, y, text, c, colours.head.colours[5], 8, 16, systemface, 2);
}
