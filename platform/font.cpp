/*
 * Turns a face name and a code point into a glyph bitmap sized for a fixed character cell. A
 * request goes from glyphoutline to faceof, which asks fontfile for a path and opens it with
 * FreeType; the glyph is then scaled, rendered and repacked into rows padded to 4 bytes. Both
 * lookups are remembered in one process-wide FONTS, failures included, so a face that was not
 * found is not searched for again.
 */
#include "platform/font.h"

#include "platform/codec/textcodec.h"
#include "platform/leakpause.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

namespace omra {

namespace {

// Holds the FreeType library and the two caches. Several face names may lead to one file and then
// share its FT_Face, whose size setting is changed by each glyphoutline call.
struct FONTS {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces; // by font file
    std::map<std::string, std::string> files; // by face name
    ~FONTS()
    {
        // Faces belong to the library, so they are closed before it is shut down.
        for (auto &f : faces)
            if (f.second)
                FT_Done_Face(f.second);
        if (library)
            FT_Done_FreeType(library);
    }
};

FONTS &fonts()
{
    static FONTS f;
    return f;
}

// The Windows faces the games name have no copy here; a monospaced Japanese face stands in.
std::string familyfor(const std::string &face)
{
    // Literals here are Shift-JIS, like the face names the games give.
    if (face.empty() || face == "ＭＳ ゴシック" || face == "ＭＳ Ｐゴシック" || face == "ＭＳ 明朝" ||
        face == "ＭＳ Ｐ明朝" || face == "MS Gothic")
        return "IPAGothic";
    // Fontconfig takes family names in UTF-8.
    return sjistoutf8(face);
}

FT_Face faceof(const std::string &face)
{
    FONTS &f = fonts();
    std::string file = fontfile(face);
    if (file.empty())
        return nullptr;
    auto it = f.faces.find(file);
    if (it != f.faces.end())
        return it->second;
    FT_Face ft = nullptr;
    if (!f.library && FT_Init_FreeType(&f.library) != 0)
        f.library = nullptr;
    // The first face in the file is used. A failure leaves null, which is stored below like a
    // success.
    if (f.library && FT_New_Face(f.library, file.c_str(), 0, &ft) != 0)
        ft = nullptr;
    f.faces[file] = ft;
    return ft;
}

} // namespace

std::string fontfile(const std::string &face)
{
    OMRA_LEAKPAUSE;
    FONTS &f = fonts();
    auto it = f.files.find(face);
    if (it != f.files.end())
        return it->second;
    std::string result;
    if (FcInit()) {
        std::string family = familyfor(face);
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(""));
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
        // Asks for a face that covers Japanese, which steers the choice when the family itself is
        // not installed.
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
        // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult r;
        FcPattern *match = FcFontMatch(nullptr, pattern, &r);
        if (match) {
            FcChar8 *path = nullptr;
            // The path belongs to the match, so it is copied into result before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                result = reinterpret_cast<const char *>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    f.files[face] = result;
    return result;
}

// Scales the face so that ascent plus descent fills the cell height, then renders and repacks one
// glyph. An empty glyph still returns true, with its advance and font heights filled in but no box
// and no bits.
bool glyphoutline(const std::string &face, unsigned int codepoint, int cellwidth, int cellheight, int levels,
                  SGLYPHOUTLINE &out)
{
    OMRA_LEAKPAUSE;
    out = SGLYPHOUTLINE();
    if (cellwidth <= 0 || cellheight <= 0 || cellwidth > 1024 || cellheight > 1024)
        return false;
    FT_Face ft = faceof(face);
    if (!ft)
        return false;
    // The cell height is ascent + descent; half-width characters are the cell width wide.
    long span = FT_IS_SCALABLE(ft) ? long(ft->ascender) - long(ft->descender) : 0;
    if (span <= 0)
        span = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
    // Gives the em height in 1/64 pixel, rounded. With 1000 units per em, an ascender of 1000, a
    // descender of -200 and a cell height of 24, span is 1200 and emy is 1280, an em of 20 pixels.
    long emy = (long(cellheight) * ft->units_per_EM * 64 + span / 2) / span;
    // At 72 dpi a point is a pixel. The em is two cells wide because a half-width character takes
    // half an em.
    if (FT_Set_Char_Size(ft, FT_F26Dot6(cellwidth) * 2 * 64, FT_F26Dot6(emy), 72, 72) != 0)
        return false;
    out.textheight = cellheight;
    out.ascent = int((long(cellheight) * ft->ascender + span / 2) / span);
    FT_UInt index = FT_Get_Char_Index(ft, codepoint);
    FT_Int32 flags = FT_LOAD_RENDER | (levels ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    if (FT_Load_Glyph(ft, index, flags) != 0)
        return false;
    FT_GlyphSlot g = ft->glyph;
    // The advance is in 1/64 pixel; adding 32 rounds it, so 768 gives 12.
    out.advance = int((g->advance.x + 32) >> 6);
    const FT_Bitmap &b = g->bitmap;
    if (b.width == 0 || b.rows == 0)
        return true;
    out.boxwidth = int(b.width);
    out.boxheight = int(b.rows);
    out.originx = g->bitmap_left;
    out.originy = g->bitmap_top;
    if (!levels) {
        // Rows are padded to whole 32-bit words: a width of 12 takes 4 bytes, a width of 33 takes
        // 8.
        size_t pitch = ((size_t(b.width) + 31) / 32) * 4;
        out.bits.assign(pitch * b.rows, 0);
        for (unsigned y = 0; y < b.rows; y++)
            for (unsigned x = 0; x < b.width; x++) {
                bool on;
                // The pixel mode is tested in both branches because FreeType may return a face's
                // embedded bitmap in another form than the one asked for.
                if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                    on = (b.buffer[long(y) * b.pitch + x / 8] >> (7 - x % 8)) & 1;
                else
                    on = b.buffer[long(y) * b.pitch + x] >= 128;
                if (on)
                    out.bits[y * pitch + x / 8] |= 0x80 >> (x % 8);
            }
    } else {
        size_t pitch = ((size_t(b.width) + 3) / 4) * 4;
        out.bits.assign(pitch * b.rows, 0);
        for (unsigned y = 0; y < b.rows; y++)
            for (unsigned x = 0; x < b.width; x++) {
                int v;
                if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = ((b.buffer[long(y) * b.pitch + x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
                else
                    v = b.buffer[long(y) * b.pitch + x];
                // Maps 0..255 to 0..levels with rounding: with 16 levels, 255 gives 16 and 128
                // gives 8.
                out.bits[y * pitch + x] = (unsigned char)((v * levels + 127) / 255);
            }
    }
    // A glyph that covers nothing (some faces give a space a tiny empty box) is empty.
    bool any = false;
    for (unsigned char c : out.bits)
        any = any || c;
    if (!any) {
        out.boxwidth = out.boxheight = out.originx = out.originy = 0;
        out.bits.clear();
    }
    return true;
}

} // namespace omra
