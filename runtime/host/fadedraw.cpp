// Drawing of the screen transitions: the fade, the veil, the zooms, the spiral, the blinds and
// the circles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/base/numeric.h"
#include "platform/gldevice.h"
#include "runtime/host/display.h"
#include "runtime/host/drawing.h"
#include "runtime/host/fades.h"

bool zoomrect(int32_t cx, int32_t cy, const SRECT &t, int32_t n, int32_t p, int32_t strength, SRECT &z)
{
    // Integer steps, each product divided as it comes, so that every frame lands on the same
    // pixels whatever the arithmetic of the machine.
    const int64_t o = int64_t(n) + 1;
    const int64_t r = o + int64_t(p) * strength / 16;
    if (p < 0 || r <= 0)
        return false;
    z = SRECT{int32_t(cx - o * (cx - t.left) / r), int32_t(cy - o * (cy - t.top) / r),
              int32_t(cx + (t.right - cx) * o / r), int32_t(cy + (t.bottom - cy) * o / r)};
    return true;
}

void blindbars(SVERTEXLIST &list, double f, int a, int b, uint32_t colour, const SRECT &area)
{
    const double W = area.right - area.left, H = area.bottom - area.top;
    for (int i = 0; i < a; ++i) {
        double l = area.left + i * W / a, r = area.left + (i + 1) * W / a;
        list.addrect(float(l), float(area.top), float(area.left + (W * f / 2 + i * W) / a), float(area.bottom), 0,
                     255, colour);
        list.addrect(float(area.left + (W * i + W * (1 - f / 2)) / a), float(area.top), float(r),
                     float(area.bottom), 0, 255, colour);
    }
    for (int i = 0; i < b; ++i) {
        double t = area.top + i * H / b, btm = area.top + (i + 1) * H / b;
        list.addrect(float(area.left), float(t), float(area.right), float(area.top + (H * f / 2 + i * H) / b), 0,
                     255, colour);
        list.addrect(float(area.left), float(area.top + (H * i + H * (1 - f / 2)) / b), float(area.right),
                     float(btm), 0, 255, colour);
    }
}

namespace {

// Where a ray from the centre at angle t (radians, y down) leaves the area.
std::pair<int32_t, int32_t> borderpoint(double t, const SRECT &a, int32_t cx, int32_t cy, double wd)
{
    const int32_t W = a.right - a.left, H = a.bottom - a.top;
    const double c = std::cos(t), s = std::sin(t);
    if (c >= wd)
        return {a.right, cy + int32_t(std::tan(t) * W / 2)};
    if (c <= -wd)
        return {a.left, cy - int32_t(std::tan(t) * W / 2)};
    if (s < 0)
        return {cx - int32_t(cotrad(t) * H / 2), a.top};
    return {cx + int32_t(cotrad(t) * H / 2), a.bottom};
}

} // namespace

void spiralwedges(SVERTEXLIST &list, double f, int n, double r, uint32_t colour, const SRECT &a)
{
    const int32_t W = a.right - a.left, H = a.bottom - a.top;
    // No wedges, no growth or no area: nothing to cover (and no zero diagonal to divide by).
    if (n <= 0 || f == 0 || W <= 0 || H <= 0)
        return;
    const double pi = 3.14159265358979323846;
    const double wd = W / std::sqrt(double(W) * W + double(H) * H);
    const int32_t cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
    // The corners in the order a growing angle meets them, from bottom-right on.
    const int32_t corner[4][2] = {{a.right, a.bottom}, {a.left, a.bottom}, {a.left, a.top}, {a.right, a.top}};
    double cornerangle[4];
    for (int i = 0; i < 4; ++i) {
        cornerangle[i] = std::atan2(double(corner[i][1] - cy), double(corner[i][0] - cx));
        if (cornerangle[i] < 0)
            cornerangle[i] += 2 * pi;
    }
    const uint32_t argb = makeargb(255, colour);
    for (int k = 0; k < n; ++k) {
        const double t0 = pi * (0.5 + 2.0 * (k + r) / n);
        const double t1 = t0 + 2 * pi * f / n;
        const double first = std::min(t0, t1), second = std::max(t0, t1);
        std::vector<std::pair<int32_t, int32_t>> rim{borderpoint(first, a, cx, cy, wd)};
        // The corners between the two rays, counted from the first ray's angle in [0, 2 pi).
        const double from = first - 2 * pi * std::floor(first / (2 * pi));
        const double to = from + (second - first);
        for (int turn = 0; turn < 2; ++turn)
            for (int i = 0; i < 4; ++i) {
                const double c = cornerangle[i] + 2 * pi * turn;
                if (c > from && c < to)
                    rim.push_back({corner[i][0], corner[i][1]});
            }
        rim.push_back(borderpoint(second, a, cx, cy, wd));
        if (!list.room(int(rim.size() - 1) * 3))
            return;
        for (size_t i = 0; i + 1 < rim.size(); ++i) {
            list.addvertex(float(cx), float(cy), 0, argb, 0, 0);
            list.addvertex(float(rim[i].first), float(rim[i].second), 0, argb, 0, 0);
            list.addvertex(float(rim[i + 1].first), float(rim[i + 1].second), 0, argb, 0, 0);
        }
    }
}

void SFADES::draw(int32_t cx, int32_t cy) const
{
    const SRECT &a = screenrect;
    if (negative)
        negatescreen(0xFFFFFF, a);
    const int32_t N = fadeset.duration;
    if (fadestate == FADE_NONE || fadeset.kind == 0 || N <= 0)
        return;
    const int32_t p = fadestate == FADE_OUT ? N - counter + 1 : fadestate == FADE_IN ? counter - 1 : N;
    const uint32_t colour = uint32_t(fadeset.colour) & 0xFFFFFF;
    const int32_t strength = fadeset.strength;
    const double f = double(strength) * p / N / 256.0;
    switch (int8_t(fadeset.kind)) {
    case 1:
        fillrect(colour, std::clamp(ceildiv(p * strength, N), 0, 255), a, 0);
        break;
    case 6:
        fillrect(colour, std::clamp(int(strength), 0, 255), a, 0);
        break;
    case 2:
    case 3: {
        if (p < 0)
            break;
        // The whole square render texture: for a game of odd width the area's edges do not add
        // up to its side.
        const omra::GLDEVICE *d = displaydevice();
        if (!d)
            break;
        const int32_t s = d->side();
        const SRECT T{0, 0, s, s};
        SRECT Z;
        if (!zoomrect(cx, cy, T, N, p, strength, Z))
            break;
        copyscreenrect(Z, T, fadeset.kind == 3 ? 1 : 0, double(p) * fadeset.rotation / N);
        break;
    }
    case 4: {
        // Fading out the wedges turn the other way; a sub-parameter of 0 or less turns them back.
        const int sub = int8_t(fadeset.param1);
        double g = fadestate == FADE_OUT ? -f : f;
        if (sub <= 0)
            g = -g;
        SVERTEXLIST list;
        spiralwedges(list, g, std::abs(sub), fadeset.param2 / 12.0, colour, a);
        drawtriangles(list);
        break;
    }
    case 5: {
        SVERTEXLIST list;
        blindbars(list, f, int8_t(fadeset.param1), fadeset.param2, colour, a);
        drawtriangles(list);
        break;
    }
    case 7:
    case 8: {
        const double g = fadeset.kind == 7 ? f : 1.0 - f;
        const double mx = (a.left + a.right) / 2.0 * g + cx * (1 - g);
        const double my = (a.top + a.bottom) / 2.0 * g + cy * (1 - g);
        const double w = a.right - a.left, h = a.bottom - a.top;
        const double rad = g * std::sqrt(w * w + h * h) / 2.0;
        int32_t l = int32_t(mx - rad), t = int32_t(my - rad), rr = int32_t(mx + rad), b = int32_t(my + rad);
        if (fadeset.kind == 7)
            fillellipse(l, t, rr, b, 0, 255, colour);
        else
            fillaroundellipse(l, t, rr, b, 0, 255, colour, a);
        break;
    }
    default:
        break;
    }
}
