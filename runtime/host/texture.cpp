/*
 * Makes textures from image files, program bitmaps and glyphs, draws them, and caches them under
 * the full key they were made from. A lookup finds or loads an entry, notes its index in the use
 * list and returns that index, which get turns into a texture. A trim moves the used entries to
 * the front, may cut off the tail and empties the use list, so an index taken before a trim can
 * name another entry, or none, after it. Entries keep their key, which lets their textures be made
 * again for a new device.
 */
#include "runtime/host/texture.h"

#include <cstring>

#include "core/base/report.h"
#include "platform/artwork.h"
#include "platform/codec/textcodec.h"
#include "platform/image.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"

STEXCACHE picturecache;
STEXCACHE glyphcache;
uint64_t texturebuilds = 0;

// The smallest power of two not below n, held at 16384: 17 gives 32, 0 and 1 give 1, 20000 gives
// 16384.
int nextpow2(int n)
{
    int p = 1;
    while (p < n && p < (1 << 14))
        p <<= 1;
    return p;
}

SCHARTEX::~SCHARTEX()
{
    release();
}

void SCHARTEX::release()
{
    omra::GLDEVICE *d = displaydevice();
    if (d)
        d->freetexture(texture);
    // Reset even when there is no device, so exists() turns false; width and height keep their old
    // values.
    texture = omra::GLTEXTURE();
}

// Overwrites the handle without freeing the old texture and leaves width and height alone:
// loadfile and loadresource call release first and set the size afterwards.
void SCHARTEX::loadpixels(int w, int h, const uint32_t *pixels)
{
    omra::GLDEVICE *d = displaydevice();
    if (!d)
        return;
    texture = d->maketexture(w, h, pixels);
}

void SCHARTEX::loadfile(const char *name, int32_t colourkey)
{
    if (exists())
        report3(name, "重複ロード", nullptr, "警告");
    omra::SIMAGE image;
    if (!name || !omra::loadimage(omra::resolvepath(name), image)) {
        report3(name, "ロード失敗", nullptr, "エラー");
        return;
    }
    omra::applycolourkey(image, colourkey);
    // The old texture goes only once the new image is decoded, so a failed load leaves the
    // previous picture and its size in place.
    release();
    loadpixels(image.width, image.height, image.pixels.data());
    width = image.width;
    height = image.height;
}

void SCHARTEX::loadresource(int id, int32_t colourkey)
{
    if (exists())
        report("リソース画像重複ロード", "警告");
    omra::SIMAGE image;
    if (!omra::programbitmap(id, image)) {
        report("リソース画像ロード失敗", "失敗");
        return;
    }
    omra::applycolourkey(image, colourkey);
    release();
    loadpixels(image.width, image.height, image.pixels.data());
    width = image.width;
    height = image.height;
}

void SCHARTEX::drawlist(const SVERTEXLIST &list, int colourop, uint32_t tint, int blend) const
{
    omra::GLDEVICE *d = displaydevice();
    if (!d || !exists())
        return;
    d->draw(omra::PRIM_TRIANGLES, list.data(), list.count(), texture, colourop, tint, blend);
}

void SCHARTEX::drawrect(float x, float y, float z, float w, float h, float texleft, float textop, float texright,
                        float texbottom, int alpha, uint32_t colour, int colourop, uint32_t tint, double angle) const
{
    if (!exists())
        return;
    SVERTEXLIST list;
    list.addquad(x, y, x + w, y + h, z, alpha, colour, texleft, textop, texright, texbottom, angle, width, height);
    drawlist(list, colourop, tint);
}

namespace {

// Null counts as empty, so resource entries, looked up with a null name and face, match on id,
// colour key and kind.
bool sametext(const SSTR &a, const char *b)
{
    return std::strcmp(a.c_str(), b ? b : "") == 0;
}

} // namespace

bool STEXENTRY::matches(const char *n, int32_t res, int32_t key, int k, int32_t w, int32_t h, const char *f) const
{
    return sametext(name, n) && resource == res && colourkey == key && kind == k && width == w && height == h &&
           sametext(face, f);
}

void STEXENTRY::load(const char *n, int32_t res, int32_t key, int k, int32_t w, int32_t h, const char *f)
{
    // Without the loaded test a missing file would be read and reported again at each lookup.
    if (texture.exists() || loaded)
        return;
    name = n;
    resource = res;
    colourkey = key;
    kind = int16_t(k);
    width = w;
    height = h;
    face = f;
    // Counted before the load, so a failed one counts too; a remake through reload does not.
    texturebuilds++;
    reload();
    loaded = 1;
}

void STEXENTRY::reload()
{
    // Released first so that loadfile and loadresource do not report a duplicate load. If the
    // source cannot be read now, the entry is left without a texture.
    texture.release();
    switch (kind) {
    case TEXKIND_FILE:
        texture.loadfile(name.c_str(), colourkey);
        break;
    case TEXKIND_RESOURCE:
        texture.loadresource(resource, colourkey);
        break;
    case TEXKIND_GLYPH:
        texture.makeglyph(name.c_str(), width, height, face.c_str(), GLYPH_ONEBIT);
        break;
    default:
        break;
    }
}

int16_t STEXCACHE::lookup(const char *name, int32_t colourkey, int kind, int32_t width, int32_t height,
                          const char *face)
{
    if (!name || !*name || kind == TEXKIND_RESOURCE)
        return -1;
    return lookupkey(name, 0, colourkey, kind, width, height, face);
}

int16_t STEXCACHE::lookupresource(int32_t id, int32_t colourkey)
{
    return lookupkey(nullptr, id, colourkey, TEXKIND_RESOURCE, 0, 0, nullptr);
}

int16_t STEXCACHE::lookupkey(const char *name, int32_t resource, int32_t colourkey, int kind, int32_t width,
                             int32_t height, const char *face)
{
    int found = -1;
    for (size_t i = 0; i < entries.size(); i++)
        if (entries[i]->matches(name, resource, colourkey, kind, width, height, face)) {
            found = int(i);
            break;
        }
    if (found < 0) {
        // Indices and count() are signed 16-bit, so the cache stops at 32767 entries; a new key
        // then gets -1, while keys already present are still found.
        if (entries.size() >= 32767)
            return -1;
        entries.push_back(std::make_unique<STEXENTRY>());
        found = int(entries.size()) - 1;
    }
    entries[size_t(found)]->load(name, resource, colourkey, kind, width, height, face);
    bool listed = false;
    for (int16_t u : used)
        listed = listed || u == found;
    if (!listed)
        used.push_back(int16_t(found));
    return int16_t(found);
}

// Accepts the -1 of a failed lookup and gives null for it. Entries are held by pointer, so growing
// or sorting the vector does not move the texture; the result lasts until its entry is freed.
SCHARTEX *STEXCACHE::get(int16_t index)
{
    if (index < 0 || index >= count())
        return nullptr;
    return &entries[size_t(index)]->texture;
}

void STEXCACHE::resize(int n)
{
    // A count is 16 bits; one with the high bit set counts as 0.
    n &= 0xFFFF;
    if (n & 0x8000)
        n = 0;
    while (int(entries.size()) > n)
        entries.pop_back();
    while (int(entries.size()) < n)
        entries.push_back(std::make_unique<STEXENTRY>());
    // Use records of entries cut off above are dropped, or they would later stand for whatever
    // entry takes that index.
    std::vector<int16_t> keepused;
    for (int16_t u : used)
        if (u < n)
            keepused.push_back(u);
    used = keepused;
}

// Entries A B C D with the use list 2, 0 become C A B D, and the use list becomes 0, 1.
void STEXCACHE::sort()
{
    std::vector<std::unique_ptr<STEXENTRY>> sorted;
    sorted.reserve(entries.size());
    // Moving an entry out leaves a null pointer behind; the marks keep a repeated index from
    // adding that null and tell the second loop what is left.
    std::vector<char> moved(entries.size(), 0);
    for (int16_t u : used)
        if (u >= 0 && size_t(u) < entries.size() && !moved[size_t(u)]) {
            moved[size_t(u)] = 1;
            sorted.push_back(std::move(entries[size_t(u)]));
        }
    int16_t n = int16_t(sorted.size());
    for (size_t i = 0; i < entries.size(); i++)
        if (!moved[i])
            sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
    used.clear();
    for (int16_t i = 0; i < n; i++)
        used.push_back(i);
}

// With keep 10 and 30 entries, 4 used ones leave 10 entries and 14 used ones leave 14. A negative
// keep, or one not below the count, frees nothing. As each trim puts the latest entries in front,
// the back holds those unused the longest.
void STEXCACHE::trim()
{
    sort();
    int k = keep;
    int u = int(used.size());
    if (k >= 0 && k < count()) {
        // After the sort the used entries are 0 .. u - 1; entries below k stay as well.
        int n = std::max(k, u);
        while (int(entries.size()) > n)
            entries.pop_back();
    }
    used.clear();
}

void STEXCACHE::clear()
{
    entries.clear();
    used.clear();
}

void STEXCACHE::reload()
{
    for (auto &e : entries)
        if (e->loaded && e->texture.exists())
            e->reload();
}

void trimcaches()
{
    picturecache.trim();
    glyphcache.trim();
}
