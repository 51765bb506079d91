// Drawing of the screen transitions: the fade, the veil, the zooms, the blinds and the circles.
#include <algorithm>
#include <cmath>

#include "core/base/numeric.h"
#include "runtime/host/drawing.h"
#include "runtime/host/fades.h"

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
        // The game area sits centred in the square render texture.
        const int32_t s = a.left + a.right;
        const SRECT T{0, 0, s, s};
        const double o = N + 1;
        const double r = o + double(p) * strength / 16.0;
        if (r <= 0)
            break;
        SRECT Z{int32_t(cx - o * (cx - T.left) / r), int32_t(cy - o * (cy - T.top) / r),
                int32_t(cx + (T.right - cx) * o / r), int32_t(cy + (T.bottom - cy) * o / r)};
        copyscreenrect(Z, T, fadeset.kind == 3 ? 1 : 0, double(p) * fadeset.rotation / N);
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
        break; // the spiral wipe is not drawn yet
    }
}
