/*
 * Builds window boxes and the gauge bar as textured quads. A skin gets its two picture numbers in
 * set, and the drawing methods look the pictures up again each time: drawopening shortens the
 * rectangle for draw, which lays the background first and then the frame through drawborder. The
 * gauge splits its width with gaugecolumns and takes each run from its own row of one picture. Its
 * init needs the game database and the picture categories loaded; while its size is 0, nothing is
 * drawn.
 */
#include "runtime/host/pictureskin.h"

#include <cmath>

#include "core/base/numeric.h"
#include "platform/gldevice.h"
#include "core/data/gamedb.h"
#include "runtime/host/drawing.h"
#include "runtime/host/texture.h"

SGAUGE gauge;

uint16_t SWINSKIN::set(uint16_t framepict, uint16_t backgroundpict)
{
    frame.base = framepict;
    background = backgroundpict;
    // The border size is copied once, so changing frame.base directly leaves the old size in
    // place; a missing picture gives 0.
    SPICTURE *p = piccategories[PIC_FRAME].getpict(framepict);
    border = p ? p->border : 0;
    return backgroundpict;
}

void SWINSKIN::draw(const SRECT &r, int animate, int flags, uint32_t colour) const
{
    SPICTURE *bg = piccategories[PIC_PICTURE].getpict(background);
    if (bg)
        bg->drawtiled(r, flags);
    else
        fillrect(colour, 255, r, 0);
    drawframe(r, animate);
}

void SWINSKIN::drawframe(const SRECT &r, int animate) const
{
    SPICTURE *p = piccategories[PIC_FRAME].getpict(frame.base);
    if (p)
        drawborder(p, animate ? frame.baseframe : 0, r);
}

int SWINSKIN::drawopening(SRECT r, int animate, int flags, uint32_t colour, int32_t e, int32_t g) const
{
    // With e = 3, g = 8 and a height of 160 the box is 60 high; g = 0 counts as fully open and
    // avoids the division.
    if (g != 0)
        r.bottom = r.top + (r.bottom - r.top) * e / g;
    draw(r, animate, flags, colour);
    return (g != 0 && e < g) ? 0 : 1;
}

void drawborder(const SPICTURE *p, int32_t n, const SRECT &r)
{
    // A frame picture without frames per direction has no bands to choose from.
    if (!p || p->framesperdir <= 0 || p->cacheindex < 0)
        return;
    SCHARTEX *tex = picturecache.get(p->cacheindex);
    if (!tex || !tex->exists())
        return;
    int32_t c = p->corner, d = p->edge;
    if (c <= 0)
        return;
    // A band is a row of corners, c high, above the edge strips: two horizontal ones stacked (2 *
    // c) beside the vertical ones (d high). With c = 8 and d = 32 it is 40 high.
    int32_t band = c + std::max(d, 2 * c);
    int32_t b = posmod(n, p->framesperdir) * band;
    SVERTEXLIST list;
    auto piece = [&](int32_t x, int32_t y, int32_t w, int32_t h, int32_t tx, int32_t ty) {
        if (!list.room(6)) {
            tex->drawlist(list, omra::COLOUROP_TEXTURE, 0);
            list.clear();
        }
        list.addquad(float(x), float(y), float(x + w), float(y + h), 0, 255, 0, float(tx), float(ty), float(tx + w),
                     float(ty + h), 0, tex->width, tex->height);
    };
    piece(r.left - c, r.top - c, c, c, 0, b);
    piece(r.right, r.top - c, c, c, c, b);
    piece(r.left - c, r.bottom, c, c, 2 * c, b);
    piece(r.right, r.bottom, c, c, 3 * c, b);
    // A zero edge step would never get anywhere: the edges are left out.
    if (d > 0) {
        for (int32_t x = r.left; x < r.right; x += d) {
            // The last piece is cropped, not squeezed: 100 pixels with d = 32 give three full
            // pieces and one of 4.
            int32_t w = std::min(d, r.right - x);
            piece(x, r.top - c, w, c, 0, b + c);
            piece(x, r.bottom, w, c, 0, b + 2 * c);
        }
        for (int32_t y = r.top; y < r.bottom; y += d) {
            int32_t h = std::min(d, r.bottom - y);
            piece(r.left - c, y, c, h, d, b + c);
            piece(r.right, y, c, h, d + c, b + c);
        }
    }
    tex->drawlist(list, omra::COLOUROP_TEXTURE, 0);
}

SGAUGECOLUMNS gaugecolumns(int32_t width, double fraction)
{
    SGAUGECOLUMNS g;
    if (width <= 0)
        return g;
    double f = std::isnan(fraction) ? 0.0 : clampreal(fraction, 1.0, -1.0);
    // Rounding down turns 0.255 of 100 columns into 25 full and 75 empty, but -0.255 into 26
    // negative and 74 empty.
    int32_t d = int32_t(std::floor(width * f));
    if (d >= 0) {
        g.full = d;
        g.empty = width - d;
    } else {
        g.empty = width + d;
        g.negative = -d;
    }
    return g;
}

void SGAUGE::init()
{
    picture = uint16_t(gamedb.base.gaugepicture);
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(picture);
    if (p && !p->frames.empty()) {
        width = p->frames[0].width;
        height = p->frames[0].height;
    }
}

void SGAUGE::draw(int32_t x, int32_t y, double fraction) const
{
    SPICTURE *p = piccategories[PIC_PICTURE].getpict(picture);
    if (!p || p->cacheindex < 0 || width <= 0 || height <= 0)
        return;
    SCHARTEX *tex = picturecache.get(p->cacheindex);
    if (!tex || !tex->exists())
        return;
    SGAUGECOLUMNS g = gaugecolumns(width, fraction);
    SVERTEXLIST list;
    auto part = [&](int32_t from, int32_t count, int row) {
        if (count > 0)
            list.addquad(float(x + from), float(y), float(x + from + count), float(y + height), 0, 255, 0, float(from),
                         float(row * height), float(from + count), float((row + 1) * height), 0, tex->width,
                         tex->height);
    };
    if (g.negative == 0) {
        part(0, g.full, 0);
        part(g.full, g.empty, 1);
    } else {
        // The negative part grows from the right end: -0.25 of 100 columns fills columns 75 to 99.
        part(0, g.empty, 1);
        part(g.empty, g.negative, 2);
    }
    tex->drawlist(list, omra::COLOUROP_TEXTURE, 0);
}
