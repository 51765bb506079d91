/*
 * Turns shapes into vertices in render texture pixels and hands them to the display device.
 * SVERTEXLIST gathers vertices up to its limit and counts refused ones; the plain fills and lines
 * end in drawuntextured, which does nothing without a device. The two screen copies read the
 * render texture they also change, so they pass through the offscreen texture and finish with the
 * render texture as target again.
 */
#include "runtime/host/drawing.h"

#include <cmath>

#include "core/base/numeric.h"
#include "runtime/host/display.h"

uint32_t makeargb(int alpha, uint32_t colour)
{
    // Red and blue change places while green stays: alpha 255 with 0x00112233 gives 0xFF332211.
    // Alpha wraps at 256 and is not clamped, so 256 becomes 0.
    return (uint32_t(alpha & 255) << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t blendcolour(uint32_t a, uint32_t b, int alpha)
{
    uint32_t out = 0;
    uint32_t al = uint32_t(alpha & 255);
    for (int s = 0; s < 24; s += 8) {
        uint32_t x = (a >> s) & 255, y = (b >> s) & 255;
        // The division truncates: channels 100 and 200 at alpha 128 give 38200 / 255 = 149. Alpha
        // 255 returns a exactly and 0 returns b.
        out |= ((x * al + y * (255 - al)) / 255) << s;
    }
    return out;
}

SRECT offsetrectcopy(const SRECT &r, int32_t dx, int32_t dy)
{
    return SRECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

SRECTCENTRE rectcentre(const SRECT &r)
{
    // Halving drops the odd half: edges 0 and 5 give centre 2 and width 5.
    return SRECTCENTRE{int16_t((r.left + r.right) / 2), int16_t((r.top + r.bottom) / 2), int16_t(r.right - r.left),
                       int16_t(r.bottom - r.top)};
}

void SVERTEXLIST::addvertex(float x, float y, float z, uint32_t argb, float u, float v)
{
    if (!room(1)) {
        dropped++;
        return;
    }
    vertices.push_back(omra::GLVERTEX{x, y, z, 1.0f, argb, u, v, u, v});
}

void SVERTEXLIST::addrect(float left, float top, float right, float bottom, float z, int alpha, uint32_t colour)
{
    // Room for all six is checked first, so the addvertex calls below cannot stop halfway through
    // a triangle. After 5461 rectangles one slot is left, and the next rectangle is refused whole.
    if (!room(6)) {
        dropped += 6;
        return;
    }
    uint32_t c = makeargb(alpha, colour);
    addvertex(left, top, z, c, 0, 0);
    addvertex(right, top, z, c, 1, 0);
    addvertex(right, bottom, z, c, 1, 1);
    addvertex(right, bottom, z, c, 1, 1);
    addvertex(left, bottom, z, c, 0, 1);
    addvertex(left, top, z, c, 0, 0);
}

void SVERTEXLIST::addquad(float left, float top, float right, float bottom, float z, int alpha, uint32_t colour,
                          float texleft, float textop, float texright, float texbottom, double angle, int texwidth,
                          int texheight)
{
    // A texture without a size would mean dividing by zero below; this quad is skipped without
    // counting as dropped.
    if (texwidth <= 0 || texheight <= 0)
        return;
    if (!room(6)) {
        dropped += 6;
        return;
    }
    // Texel edges sit exactly between texels; the nudge keeps point sampling on the inner side.
    const double up = 1.0 + std::ldexp(1.0, -19), down = 1.0 - std::ldexp(1.0, -19);
    double fu = up, fv = up;
    double xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    if (angle != 0) {
        double s = sindeg(angle), c = cosdeg(angle);
        // The turn decides which way is inward on each axis. At 90 degrees s is 1 and c is 0, so u
        // is nudged up and v down; at 180 both go down.
        fu = s + c < 0 ? down : up;
        fv = c - s < 0 ? down : up;
        double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
        for (int i = 0; i < 4; i++) {
            double x = xs[i] - cx, y = ys[i] - cy;
            // Both results use the offsets saved in x and y, since xs[i] is overwritten first. At
            // 90 degrees a corner 10 right of the centre lands 10 below it.
            xs[i] = cx + x * c - y * s;
            ys[i] = cy + x * s + y * c;
        }
    }
    float us[4] = {float(texleft / texwidth * fu), float(texright / texwidth * fu), float(texright / texwidth * fu),
                   float(texleft / texwidth * fu)};
    float vs[4] = {float(textop / texheight * fv), float(textop / texheight * fv),
                   float(texbottom / texheight * fv), float(texbottom / texheight * fv)};
    uint32_t argb = makeargb(alpha, colour);
    // Corners are numbered around the edge from top-left; 0 and 2 are the diagonal the two
    // triangles share.
    static const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i : order)
        addvertex(float(xs[i]), float(ys[i]), z, argb, us[i], vs[i]);
}

namespace {

void drawuntextured(int prim, const omra::GLVERTEX *v, int n)
{
    omra::GLDEVICE *d = displaydevice();
    if (d)
        d->draw(prim, v, n, omra::GLTEXTURE(), omra::COLOUROP_VERTEX, 0);
}

} // namespace

void fillrect(uint32_t colour, int alpha, const SRECT &r, float z)
{
    uint32_t c = makeargb(alpha, colour);
    // A fan needs its corners in order around the edge; swapping two neighbours would fold the
    // rectangle over itself.
    omra::GLVERTEX v[4] = {{float(r.left), float(r.top), z, 1, c, 0, 0, 0, 0},
                           {float(r.right), float(r.top), z, 1, c, 0, 0, 0, 0},
                           {float(r.right), float(r.bottom), z, 1, c, 0, 0, 0, 0},
                           {float(r.left), float(r.bottom), z, 1, c, 0, 0, 0, 0}};
    drawuntextured(omra::PRIM_FAN, v, 4);
}

void drawlines(const SVERTEXLIST &list)
{
    drawuntextured(omra::PRIM_LINES, list.data(), list.count());
}

void drawtriangles(const SVERTEXLIST &list)
{
    drawuntextured(omra::PRIM_TRIANGLES, list.data(), list.count());
}

// Slices the shape into columns one pixel wide whose slanted ends join the curve's heights at x
// and x + 1. Inside, a column spans the centre line plus and minus those heights; outside, one
// column runs from the top to the curve and another from the curve to the bottom.
void ellipsecolumns(SVERTEXLIST &list, int32_t left, int32_t top, int32_t right, int32_t bottom, float z,
                    uint32_t argb, bool outside)
{
    double cx = (double(left) + right) / 2, cy = (double(top) + bottom) / 2;
    double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
    // An empty or inverted box adds nothing, which also keeps the division by rx below from
    // meeting zero.
    if (rx <= 0 || ry <= 0)
        return;
    // Half the ellipse's height at x. In a box from 0 to 10 both ways, x = 2 gives d = -0.6, q =
    // 0.64 and a half height of 4, so the column edge runs from 1 to 9. At the rim q is 0 or may
    // round below it, hence the test before the root.
    auto half = [&](double x) {
        double d = (x - cx) / rx;
        double q = 1 - d * d;
        return q > 0 ? ry * std::sqrt(q) : 0.0;
    };
    auto column = [&](double x0, double x1, double t0, double t1, double b0, double b1) {
        list.addvertex(float(x0), float(t0), z, argb, 0, 0);
        list.addvertex(float(x1), float(t1), z, argb, 0, 0);
        list.addvertex(float(x1), float(b1), z, argb, 0, 0);
        list.addvertex(float(x1), float(b1), z, argb, 0, 0);
        list.addvertex(float(x0), float(b0), z, argb, 0, 0);
        list.addvertex(float(x0), float(t0), z, argb, 0, 0);
    };
    // Twelve vertices is what one step of the outside form takes, so its upper and lower columns
    // are added together or not at all. Starting from an empty list, that form yields at most 2730
    // steps.
    for (int32_t x = left; x < right && list.room(12); x++) {
        double h0 = half(x), h1 = half(x + 1);
        if (!outside) {
            column(x, x + 1, cy - h0, cy - h1, cy + h0, cy + h1);
        } else {
            column(x, x + 1, top, top, cy - h0, cy - h1);
            column(x, x + 1, cy + h0, cy + h1, bottom, bottom);
        }
    }
}

void fillellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, float z, int alpha, uint32_t colour)
{
    SVERTEXLIST list;
    ellipsecolumns(list, left, top, right, bottom, z, makeargb(alpha, colour), false);
    drawtriangles(list);
}

void fillaroundellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, float z, int alpha,
                       uint32_t colour, const SRECT &clip)
{
    // The bands of the clip area outside the ellipse's box, then the box's corners outside it.
    int32_t l = std::max(left, clip.left), r = std::min(right, clip.right);
    int32_t t = std::max(top, clip.top), b = std::min(bottom, clip.bottom);
    // With no overlap the whole clip rectangle lies outside the ellipse, so one plain fill does
    // it.
    if (l >= r || t >= b) {
        fillrect(colour, alpha, clip, z);
        return;
    }
    // The side bands take the full height and the other two only l to r, so no band overlaps
    // another and a translucent colour is not laid twice. A box of 20 to 80 in a clip of 0 to 100
    // gives sides 0-20 and 80-100, then top and bottom pieces across 20-80.
    if (clip.left < l)
        fillrect(colour, alpha, SRECT{clip.left, clip.top, l, clip.bottom}, z);
    if (r < clip.right)
        fillrect(colour, alpha, SRECT{r, clip.top, clip.right, clip.bottom}, z);
    if (clip.top < t)
        fillrect(colour, alpha, SRECT{l, clip.top, r, t}, z);
    if (b < clip.bottom)
        fillrect(colour, alpha, SRECT{l, b, r, clip.bottom}, z);
    SVERTEXLIST list;
    ellipsecolumns(list, left, top, right, bottom, z, makeargb(alpha, colour), true);
    omra::GLDEVICE *d = displaydevice();
    if (!d)
        return;
    // Only the part inside the clip rectangle (the box's own part of it) is filled.
    d->setclip(true, l, t, r - l, b - t);
    drawtriangles(list);
    // The clip has to be switched off again, or later drawing would stay confined to this box.
    d->setclip(false, 0, 0, 0, 0);
}

namespace {

void copyregion(omra::GLDEVICE &d, const omra::GLTEXTURE &source, const SRECT &from, const SRECT &to, double angle,
                int colourop, uint32_t colour)
{
    SVERTEXLIST list;
    // The colour arrives as 0xAARRGGBB, but addquad expects 0x00BBGGRR and swaps through makeargb,
    // so red and blue are swapped here beforehand to cancel that out.
    list.addquad(float(to.left), float(to.top), float(to.right), float(to.bottom), 0, int(colour >> 24),
                 ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF), float(from.left),
                 float(from.top), float(from.right), float(from.bottom), angle, source.width, source.height);
    d.draw(omra::PRIM_TRIANGLES, list.data(), list.count(), source, colourop, 0);
}

} // namespace

void copyscreenrect(const SRECT &a, const SRECT &b, int flag, double angle)
{
    omra::GLDEVICE *d = displaydevice();
    if (!d || !d->side())
        return;
    d->settarget(omra::TARGET_OFFSCREEN);
    // With flag 1 region b is squeezed into a and then stretched back: b 64 wide through a 8 wide
    // leaves 8 samples across 64 pixels. The angle is applied in both passes, so 30 turns the
    // picture by 60 in total.
    copyregion(*d, d->rendertexture(), flag ? b : a, a, angle, omra::COLOUROP_TEXTURE, 0xFFFFFFFFu);
    d->settarget(omra::TARGET_RENDER);
    copyregion(*d, d->offscreentexture(), a, b, angle, omra::COLOUROP_TEXTURE, 0xFFFFFFFFu);
}

void negatescreen(uint32_t colour, const SRECT &r)
{
    omra::GLDEVICE *d = displaydevice();
    if (!d || !d->side())
        return;
    d->settarget(omra::TARGET_OFFSCREEN);
    copyregion(*d, d->rendertexture(), r, r, 0, omra::COLOUROP_TEXTURE, 0xFFFFFFFFu);
    // Drawn over the copy just made, still reading the untouched render texture: with white a
    // channel of 200 becomes 55, and with a colour channel of 100 it stops at 0.
    copyregion(*d, d->rendertexture(), r, r, 0, omra::COLOUROP_SUBTRACT, makeargb(255, colour));
    d->settarget(omra::TARGET_RENDER);
    copyregion(*d, d->offscreentexture(), r, r, 0, omra::COLOUROP_TEXTURE, 0xFFFFFFFFu);
}
