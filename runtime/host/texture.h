#pragma once
// Textures and the two texture caches. picturecache holds image files, glyphcache glyphs and
// the program's own bitmaps. Each frame's trim keeps what the frame used plus older entries up
// to the keep count.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/sstr.h"
#include "platform/gldevice.h"

class SVERTEXLIST;

enum { TEXKIND_FILE = 0, TEXKIND_RESOURCE = 1, TEXKIND_GLYPH = 2 };
// Glyph formats: 4, 5 and 6 grey levels (4, 16, 64); anything else one bit.
enum { GLYPH_ONEBIT = 1, GLYPH_GRAY4 = 4, GLYPH_GRAY16 = 5, GLYPH_GRAY64 = 6 };

// A texture with the size drawing divides texel coordinates by.
class SCHARTEX {
public:
    SCHARTEX() = default;
    ~SCHARTEX();
    SCHARTEX(const SCHARTEX &) = delete;
    SCHARTEX &operator=(const SCHARTEX &) = delete;

    omra::GLTEXTURE texture;
    int32_t width = 0, height = 0; // of the image, or of the glyph texture
    int32_t format = 0;
    int32_t advance = 0;    // glyphs: the horizontal cell increment
    int32_t textheight = 0; // glyphs: the font's height

    bool exists() const { return texture.id != 0; }
    // An image file (name as game data gives it, Shift-JIS) with a colour key 0x00BBGGRR
    // (negative: none). Failure is reported as the name + "ロード失敗".
    void loadfile(const char *name, int32_t colourkey);
    // One of the program's own bitmaps.
    void loadresource(int id, int32_t colourkey);
    // A glyph texture: white with the coverage as alpha, cleared elsewhere.
    void makeglyph(const char *character, int cellwidth, int cellheight, const char *face, int format);
    // 0xAARRGGBB pixels, rows top first.
    void loadpixels(int w, int h, const uint32_t *pixels);
    void release();

    // Colour operations: 2 texture colour, 3 vertex colour, 4 texture x vertex colour, 7 add,
    // 10 vertex minus texture. A nonzero tint lerps the result towards the tint by its alpha.
    void drawlist(const SVERTEXLIST &list, int colourop, uint32_t tint, int blend = omra::BLEND_ALPHA) const;
    void drawrect(float x, float y, float z, float w, float h, float texleft, float textop, float texright,
                  float texbottom, int alpha, uint32_t colour, int colourop, uint32_t tint, double angle) const;
};

// One cache entry: the key it was made from and its texture.
class STEXENTRY {
public:
    SSTR name; // file name or glyph character
    int32_t resource = 0;
    int32_t colourkey = -1;
    SCHARTEX texture;
    uint8_t loaded = 0;
    int16_t kind = 0;
    int32_t width = 0, height = 0; // glyph cell size, 0 otherwise
    SSTR face;

    bool matches(const char *n, int32_t res, int32_t key, int k, int32_t w, int32_t h, const char *f) const;
    // Loads once: a failed entry stays marked loaded and draws nothing.
    void load(const char *n, int32_t res, int32_t key, int k, int32_t w, int32_t h, const char *f);
    // Makes the texture again from its source (after the device was made anew).
    void reload();
};

class STEXCACHE {
public:
    std::vector<std::unique_ptr<STEXENTRY>> entries;
    std::vector<int16_t> used; // entries used since the last trim, in order of first use
    int16_t keep = -1;

    // Entry index (loading it when new), or -1 without a name. Records the use. Kinds 0 and 2;
    // the program's bitmaps go through lookupresource.
    int16_t lookup(const char *name, int32_t colourkey, int kind, int32_t width = 0, int32_t height = 0,
                   const char *face = nullptr);
    int16_t lookupresource(int32_t id, int32_t colourkey);
    SCHARTEX *get(int16_t index);
    int16_t count() const { return int16_t(entries.size()); }

    void resize(int n);
    // Entries of the use list to the front in that order, the rest after them in their order.
    void sort();
    // Once per frame: sort, free unused entries at or beyond the keep count, empty the use list.
    void trim();
    void clear();
    // Re-makes every texture from its source.
    void reload();

private:
    int16_t lookupkey(const char *name, int32_t resource, int32_t colourkey, int kind, int32_t width,
                      int32_t height, const char *face);
};

extern STEXCACHE picturecache;
extern STEXCACHE glyphcache;
// Textures the caches' entries have made since the program started. An entry that a trim freed
// and a later frame needs again counts again, so its growth per frame shows cache churn.
extern uint64_t texturebuilds;
// Trims picturecache, then glyphcache: once per frame, after the task tree was drawn.
void trimcaches();

// The pixels of a glyph texture from its outline: size 2^ceil(log2 advance) by
// 2^ceil(log2 text height), clear except the glyph's coverage. Exposed for tests.
struct SGLYPHPIXELS {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
int glyphrowpitch(int boxwidth, int format);
int nextpow2(int n);
