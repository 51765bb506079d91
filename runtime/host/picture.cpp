/*
 * Fetches pictures by category and index and turns them into textured quads. A category fills its
 * list through picturesource on first use, and getpict looks up the texture's cache index.
 * SPICTURE then picks a frame by direction and number, scales it against the box of all frames and
 * passes it to SPICTUREFRAME, which builds the vertex list and draws it. Frames reach the texture
 * through a pointer back to their picture, so code that copies or refills pictures must set those
 * pointers again. Drawing relies on the cache index, so fetch with getpict first.
 */
#include "runtime/host/picture.h"

#include <cmath>
#include <cstring>

#include "core/base/numeric.h"
#include "platform/gldevice.h"
#include "core/data/gamedb.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/texture.h"

SPICTABLE piccategories;
PICTURESOURCE picturesource = nullptr;
PICTURESEEN pictureseen = nullptr;

namespace {

// Both tables are indexed by the PIC_ numbers, so a category keeps the same place in each.
const int sections[PIC_CATEGORIES] = {17, 18, 19, 14, 15, 16, 13, 12, 0, 0, 0};
const int datatypes[PIC_CATEGORIES] = {23, 24, 25, 20, 21, 22, 19, 18, -1, -1, -1};

// Clipping by the scissor of the device, for the duration of one draw.
class SCLIP {
public:
    explicit SCLIP(const SRECT *r)
    {
        // Without a rectangle d stays null, and the destructor then leaves the device's clip
        // alone.
        d = r ? displaydevice() : nullptr;
        if (d)
            d->setclip(true, r->left, r->top, r->right - r->left, r->bottom - r->top);
    }
    ~SCLIP()
    {
        if (d)
            d->setclip(false, 0, 0, 0, 0);
    }

private:
    omra::GLDEVICE *d;
};

} // namespace

int picturesection(int category)
{
    return category >= 0 && category < PIC_CATEGORIES ? sections[category] : 0;
}

int picturedatatype(int category)
{
    return category >= 0 && category < PIC_CATEGORIES ? datatypes[category] : -1;
}

const char *picturefolder(int category)
{
    // One buffer serves all calls: the next call overwrites the text returned by the last.
    static char folder[42];
    if (category < 0 || category >= SGAMEDB_C::picturefoldercount)
        return "";
    std::memcpy(folder, gamedb.base.picturefolders[category], 41);
    // Ends the text even when the field fills all 41 bytes.
    folder[41] = 0;
    return folder;
}

// The copy constructor comes through here too, so a new field must be added to this list or copies
// lose it.
SPICTURE &SPICTURE::operator=(const SPICTURE &o)
{
    if (this == &o)
        return *this;
    directions = o.directions;
    firstdirection = o.firstdirection;
    framesperdir = o.framesperdir;
    waitframe = o.waitframe;
    loopstart = o.loopstart;
    loopend = o.loopend;
    colourkey = o.colourkey;
    corner = o.corner;
    edge = o.edge;
    border = o.border;
    file = o.file;
    frames = o.frames;
    // The copied frames still point at the other picture; left so, they would draw with its
    // texture or dangle once it is gone.
    for (SPICTUREFRAME &f : frames)
        f.pict = this;
    cacheindex = o.cacheindex;
    return *this;
}

const SPICTUREFRAME *SPICTURE::frameat(int32_t d, int32_t n) const
{
    if (frames.empty() || directions == 0 || framesperdir <= 0)
        return nullptr;
    int32_t D = directions;
    // The circle has 48 direction steps. With 4 directions a group spans 12 and the offset is 6,
    // so direction 45 falls in group 0 and direction 6 in group 1; at 3 frames per direction,
    // frame number 4 of group 1 is index 3 + 1 = 4.
    int32_t s = ceildiv(48, D);
    int32_t o = firstdirection ? 0 : 24 / D;
    int32_t k = posmod(o + d, 48) / s;
    size_t i = size_t(framesperdir) * size_t(k) + size_t(posmod(n, framesperdir));
    return i < frames.size() ? &frames[i] : nullptr;
}

// A frame reaches from -pivotx to width - pivotx: 32 wide with pivot 10 gives left -10 and right
// 22. Starting from 0 keeps the pivot itself inside the box, here and in the three methods below.
int32_t SPICTURE::right() const
{
    int32_t r = 0;
    for (const SPICTUREFRAME &f : frames)
        r = std::max(r, int32_t(f.width) - f.pivotx);
    return r;
}

int32_t SPICTURE::left() const
{
    int32_t l = 0;
    for (const SPICTUREFRAME &f : frames)
        l = std::min(l, -int32_t(f.pivotx));
    return l;
}

int32_t SPICTURE::bottom() const
{
    int32_t b = 0;
    for (const SPICTUREFRAME &f : frames)
        b = std::max(b, int32_t(f.height) - f.pivoty);
    return b;
}

int32_t SPICTURE::top() const
{
    int32_t t = 0;
    for (const SPICTUREFRAME &f : frames)
        t = std::min(t, -int32_t(f.pivoty));
    return t;
}

int32_t SPICTURE::duration(int32_t n) const
{
    if (n < 0 || size_t(n) >= frames.size())
        return 0;
    return frames[size_t(n)].duration;
}

void SPICTURE::draw(int32_t direction, int32_t n, int32_t x, int32_t y, float z, int32_t ew, int32_t eh,
                    double zx, double zy, int alpha, uint32_t tint, double angle, int flags, const SRECT *clip) const
{
    drawfull(direction, n, x, y, z, ew, eh, zx, zy, alpha, tint, angle, flags, SWAVE(), clip);
}

void SPICTURE::drawfull(int32_t direction, int32_t n, int32_t x, int32_t y, float z, int32_t ew, int32_t eh,
                        double zx, double zy, int alpha, uint32_t tint, double angle, int flags, const SWAVE &wave,
                        const SRECT *clip) const
{
    const SPICTUREFRAME *f = frameat(direction, n);
    if (!f)
        return;
    int32_t W = width(), H = height();
    if (W <= 0 || H <= 0)
        return;
    int32_t lw = int32_t(std::ceil(W * zx)), lh = int32_t(std::ceil(H * zy));
    // A frame takes its share of the zoomed box: with a box 40 wide at zoom 1.5, a frame 20 wide
    // is drawn 60 * 20 / 40 = 30 wide.
    int32_t dw = (ew + lw) * f->width / W, dh = (eh + lh) * f->height / H;
    // Moves from the box's corner to the pivot, which the frame's own drawing expects; left and
    // top are 0 or less, so this adds.
    if (!(flags & 1)) {
        x -= (ew + lw) * left() / W;
        y -= (eh + lh) * top() / H;
    }
    f->drawfull(x, y, z, dw, dh, alpha, tint, angle, flags, wave, clip);
}

void SPICTUREFRAME::draw(int32_t x, int32_t y, float z, int32_t w, int32_t h, int alpha, uint32_t tint,
                         double a, int flags, const SRECT *clip) const
{
    drawfull(x, y, z, w, h, alpha, tint, a, flags, SWAVE(), clip);
}

void SPICTUREFRAME::drawfull(int32_t x, int32_t y, float z, int32_t dw, int32_t dh, int alpha, uint32_t tint,
                             double a, int flags, const SWAVE &wv, const SRECT *clip) const
{
    if (!pict || pict->cacheindex < 0 || width <= 0 || height <= 0)
        return;
    SCHARTEX *tex = picturecache.get(pict->cacheindex);
    if (!tex || !tex->exists())
        return;
    // From the pivot to the top-left corner, with the pivot scaled like the frame.
    x -= dw * pivotx / width;
    y -= dh * pivoty / height;
    double ang = angle + a;
    SVERTEXLIST list;
    // Takes screen edges, then texture edges relative to the frame; this-> is needed because the
    // parameters x and y hide the frame's own.
    auto quad = [&](double l, double t, double r, double b, double tl, double tt, double tr, double tb) {
        list.addquad(float(l), float(t), float(r), float(b), z, alpha, 0, float(this->x + tl), float(this->y + tt),
                     float(this->x + tr), float(this->y + tb), ang, tex->width, tex->height);
    };
    // The first row the wave leaves alone; at 0 the whole frame is drawn plain at the end.
    int32_t K = 0;
    // A slice height below 1 would never advance: such a wave is not drawn.
    if (wv.S > 0) {
        int32_t S = wv.S;
        int32_t n = std::abs(wv.E);
        // Starts at or above row 0 so that the phase shifts the slices without a gap at the top: S
        // 8 and phase 3 give rows -5, 3, 11.
        for (K = -posmod(-wv.p, S); K < height; K += S) {
            // The amplitude drops by 1 every |C| rows; once it is used up the loop ends, and K
            // marks where the plain part begins.
            double P = wv.a0 - (wv.C != 0 ? double(K / std::abs(wv.C)) : 0.0);
            if (P <= 0)
                break;
            for (int32_t i = 0; i < n; i++) {
                // Each strip is weaker than the one before by A / n: amplitude 10, A 8 and 4
                // strips give 10, 8, 6 and 4. A strip whose value reaches S has no rows left and
                // is skipped.
                double ai = std::max(P - wv.A * i / n, 0.0);
                if (!(ai < S))
                    continue;
                double sine = wv.D != 0 ? std::sin(2 * M_PI * K / wv.D) : 0.0;
                // A sideways sine along the rows, plus a spread away from the middle: 4 strips are
                // weighted -1.5, -0.5, 0.5 and 1.5.
                int32_t xi = x + int32_t(sine * ai * wv.U / S + (i + 0.5 - n / 2.0) * ai * wv.B);
                int32_t tai = int32_t(ai);
                // The slice loses tai rows, half of them at its top: S 8 and amplitude 4 keep 4
                // rows, starting at K + 2.
                int32_t Z = K + tai / 2;
                int32_t h = std::min(S - tai, int32_t(height) - Z);
                if (wv.C < 0)
                    Z = height - Z - h;
                int32_t yi = y + int32_t(wv.T * ai);
                int32_t j = wv.E > 0 ? i : n - 1 - i;
                // Neighbouring strips share an edge, so rounding leaves no gap: width 10 in 3
                // strips is cut at 0, 3, 6 and 10.
                int32_t cl = j * width / n, cr = (j + 1) * width / n;
                if (h > 0) {
                    int32_t z0 = std::max(Z, 0), z1 = std::max(Z + h, 0);
                    quad(xi + dw * cl / width, yi + z0 * dh / height, xi + dw * cr / width, yi + z1 * dh / height, cl,
                         z0, cr, z1);
                }
            }
        }
    }
    int32_t m = std::max(K, 0);
    if (m < height) {
        // The untouched rows lie below the slices, or above them when C is negative. With C 0 the
        // amplitude never falls, so the frame is either all slices or all plain.
        if (wv.S > 0 && wv.C > 0)
            quad(x, y + dh * m / height, x + dw, y + dh, 0, m, width, height);
        else
            quad(x, y, x + dw, y + dh * (height - m) / height, 0, 0, width, height - m);
    }
    SCLIP c(clip);
    tex->drawlist(list, (flags & 2) ? omra::COLOUROP_VERTEX : omra::COLOUROP_TEXTURE, tint);
}

void SPICTURE::drawtiled(const SRECT &r, int flags) const
{
    if (!hasframes() || cacheindex < 0)
        return;
    SCHARTEX *tex = picturecache.get(cacheindex);
    if (!tex || !tex->exists())
        return;
    int32_t w = frames[0].width, h = frames[0].height;
    int32_t rw = r.right - r.left, rh = r.bottom - r.top;
    if (w <= 0 || h <= 0 || rw <= 0 || rh <= 0)
        return;
    // Rounded up, and the last tile is cropped, not squeezed: 100 pixels over tiles of 32 make 4
    // columns, the last 4 wide.
    int32_t cols = (flags & 1) ? ceildiv(rw, w) : 1;
    int32_t rows = (flags & 2) ? ceildiv(rh, h) : 1;
    SVERTEXLIST list;
    for (int32_t j = 0; j < rows; j++) {
        int32_t top = (flags & 2) ? r.top + j * h : r.top;
        int32_t bottom = (flags & 2) ? std::min(top + h, r.bottom) : r.bottom;
        int32_t tb = (flags & 2) ? bottom - top : h;
        for (int32_t i = 0; i < cols; i++) {
            // A full list is drawn and emptied here; the call after the loops draws the rest.
            if (!list.room(6)) {
                tex->drawlist(list, omra::COLOUROP_TEXTURE, 0);
                list.clear();
            }
            int32_t left = (flags & 1) ? r.left + i * w : r.left;
            int32_t right = (flags & 1) ? std::min(left + w, r.right) : r.right;
            int32_t tr = (flags & 1) ? right - left : w;
            list.addquad(float(left), float(top), float(right), float(bottom), 0, 255, 0, 0, 0, float(tr), float(tb), 0,
                         tex->width, tex->height);
        }
    }
    tex->drawlist(list, omra::COLOUROP_TEXTURE, 0);
}

// The result points into the category's own list and is void after clear or setpictures. A load
// that yields nothing leaves loaded false, so the next call tries again.
SPICTURE *SPICCATEGORY::getpict(uint16_t index)
{
    if (index & 0x8000)
        return nullptr;
    if (!loaded) {
        pictures.clear();
        int count = picturesource ? picturesource(category, pictures) : 0;
        if (count <= 0 || pictures.empty()) {
            pictures.clear();
            return nullptr;
        }
        for (SPICTURE &p : pictures)
            for (SPICTUREFRAME &f : p.frames)
                f.pict = &p;
        loaded = true;
    }
    if (index >= pictures.size())
        return nullptr;
    SPICTURE &p = pictures[index];
    if (!p.frames.empty()) {
        SSTR path = SSTR("image/") + picturefolder(category) + p.file;
        p.cacheindex = picturecache.lookup(path.c_str(), p.colourkey, TEXKIND_FILE);
    }
    if (pictureseen)
        pictureseen(picturedatatype(category), index);
    return &p;
}

void SPICCATEGORY::drawpict(int32_t index, int32_t direction, int32_t n, int32_t x, int32_t y, float z,
                            int32_t ew, int32_t eh, double zx, double zy, int alpha, uint32_t tint, double angle,
                            int flags, const SRECT *clip)
{
    // Tested before the cast, which would wrap -65536 to picture 0.
    if (index < 0)
        return;
    SPICTURE *p = getpict(uint16_t(index));
    if (p)
        p->draw(direction, n, x, y, z, ew, eh, zx, zy, alpha, tint, angle, flags, clip);
}

void SPICCATEGORY::setpictures(std::vector<SPICTURE> list)
{
    pictures = std::move(list);
    for (SPICTURE &p : pictures)
        for (SPICTUREFRAME &f : p.frames)
            f.pict = &p;
    // An empty list counts as not loaded, so the next fetch asks picturesource.
    loaded = !pictures.empty();
}

void SPICCATEGORY::clear()
{
    pictures.clear();
    loaded = false;
}

SPICTABLE::SPICTABLE()
{
    // getpict hands this number to picturesource and picturefolder, so it must match the array
    // index.
    for (int i = 0; i < PIC_CATEGORIES; i++)
        categories[i].category = int16_t(i);
}

void SPICTABLE::clear()
{
    for (SPICCATEGORY &c : categories)
        c.clear();
}
