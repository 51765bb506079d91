/*
 * Animates the logo in two phases that share one counter. step() moves position by speed, under
 * gravity above the rest height and under a damped spring below it, until the logo stands still;
 * landed() then turns true and the counter restarts to time the exit. draw() changes nothing in
 * this state and derives every size, fade and angle from position and counter.
 */
#include "runtime/game/opening.h"

#include <algorithm>
#include <cstdlib>

#include "platform/artwork.h"
#include "runtime/host/drawing.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/texture.h"

COPENING::COPENING(const CESSENCE *creator) : CESSENCE(creator) { coverparents = 1; }

int COPENING::step()
{
    const int d = divisor;
    int q = position / d;
    int s = speed;
    if (q >= 176) {
        // A spring back towards its rest, damped.
        s += (d * 176 - position) / 8;
        // Damping takes 8 off the speed either way: at position 1840 and speed 0 the pull is -10,
        // leaving -2.
        if (s < -7)
            s += 8;
        else if (s <= 7)
            s = 0;
        else
            s -= 8;
        // Damping can stop the logo short of its rest: at 1800 the pull of -5 becomes 0. This
        // nudge keeps it creeping up to 176, without which it would never land.
        if (s == 0 && q > 176)
            s = -2;
    } else {
        s += 8; // gravity
    }
    speed = int16_t(s);
    int p = position + speed;
    if (p / d >= 304)
        p = d * 303; // the floor
    position = int16_t(p);
    if (landed()) {
        // The limit also keeps the zoom in draw() finite: 18 * 53 = 954 stays under its 960.
        if (counter >= 53)
            finish();
        else
            ++counter;
    } else {
        if (counter < 256)
            ++counter;
        if (speed == 0 && position / d == 176) {
            childkind = LANDED;
            counter = 0;
        }
    }
    return 1;
}

void drawramp(const SCHARTEX *texture, float x, float y, float z, int32_t width, int32_t height, float tx0,
              float ty0, float tx1, float ty1, int alpha, int32_t shine)
{
    if (!texture || !texture->exists() || width <= 0)
        return;
    // One strip spreads over the whole width; a single strip has nothing to spread over.
    const float step = width > 1 ? float(width) / float(width - 1) : float(width);
    SVERTEXLIST list;
    for (int32_t i = 0; i < width; ++i) {
        // Brightness falls by 16 a strip: 255 at the centre, 128 eight strips away, 0 from sixteen
        // on.
        int g = std::clamp(256 - std::abs(16 * shine - 16 * i), 0, 255);
        uint32_t grey = uint32_t(g) | uint32_t(g) << 8 | uint32_t(g) << 16;
        float left = x + float(i) * step;
        float right = x + float(i + 1) * step;
        float tl = tx0 + float(i) * (tx1 - tx0) / float(width);
        float tr = tx0 + float(i + 1) * (tx1 - tx0) / float(width);
        if (!list.room(6)) {
            texture->drawlist(list, 7, 0);
            list.clear();
        }
        list.addquad(left, y, right, y + float(height), z, alpha, grey, tl, ty0, tr, ty1, 0.0, texture->width,
                     texture->height);
    }
    texture->drawlist(list, 7, 0);
}

void COPENING::draw()
{
    const SRECT &a = screenrect;
    const int32_t T = a.top, B = a.bottom, L = a.left, R = a.right;
    const int32_t H = B - T;
    const double cx = (L + R) / 2.0, cy = (T + B) / 2.0;
    const int n = counter;
    const bool down = landed();
    fillrect(0xFFFFFF, 255, a, 0.0f);

    int16_t i1 = glyphcache.lookupresource(omra::ARTWORK_LOGO1, 0x00FF00);
    int16_t i2 = glyphcache.lookupresource(omra::ARTWORK_LOGO2, 0xFFFFFF);
    const SCHARTEX *logo = glyphcache.get(i1);
    const SCHARTEX *name = glyphcache.get(i2);
    if (!logo || !name || !logo->exists() || !name->exists())
        return;
    auto px = [H](double base) { return base * H / 480.0; };

    if (n > 56 || down) {
        // Before landing the name fades in, from alpha 4 at count 57 to 255 at 120; after it,
        // alpha drops by 16 a count and reaches 0 at 16.
        int f = down ? (n < 16 ? 16 * n : 255) : std::max(479 - 4 * n, 0);
        double w = down ? px(288.0 * (1.0 + n / 16.0)) : px(288.0);
        double g = down ? px(64.0 - 4.0 * std::min(n, 16)) : px(64.0 + f / 8.0);
        int32_t wp = int32_t(w);
        // At a width of 288 the band moves 8 strips a count, from -24 at 57 to 288 at 96. After
        // landing the value stays negative, so no band shows.
        int32_t shine = int32_t((int64_t(n - 56) * wp * 8) / 288 - 32);
        drawramp(name, float(cx - w / 2), float(cy + px(96.0) - g / 2), 0.0f, wp, int32_t(g), 0, 0, 288, 64,
                 std::clamp(255 - f, 0, 255), shine);
    }

    const double y0 = T + double(H) * position / 480.0 / divisor;
    const double ground = cy + 128.0 * H / 960.0;
    const double m = px(128.0);
    const double t = std::min(m, ground - y0);
    if (t <= 0)
        return;
    // Squashing keeps the area: with H 480, a height of 64 instead of 128 gives a width of 256.
    const double u = m * m / t / 2.0;
    double left = cx - u, right = cx + u, top = y0, bottom = y0 + t;
    double angle = 0.0;
    if (down) {
        double z = 1.0 / (1.0 - 18.0 * n / 960.0);
        double mx = (left + right) / 2, my = (top + bottom) / 2;
        left = mx + (left - mx) * z;
        right = mx + (right - mx) * z;
        top = my + (top - my) * z;
        bottom = my + (bottom - my) * z;
        angle = 2.0 * n;
    }
    float w = float(right - left), h = float(bottom - top);
    logo->drawrect(float(left), float(top), 0.0f, w, h, 0, 0, 128, 128, 255, 0xFFFFFF, 2, 0, 0.0);
    logo->drawrect(float(left), float(top), 0.0f, w, h, 128, 0, 256, 128, 255, 0xFFFFFF, 2, 0, angle);
}
