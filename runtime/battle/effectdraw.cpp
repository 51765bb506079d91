// The six drawing kinds of an effect layer. Layer data that would divide by 0 or step by 0
// draws nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/numeric.h"
#include "runtime/battle/visualeffects.h"
#include "runtime/host/picture.h"

namespace {

const double PI = std::acos(-1.0);
double rad(double degrees) { return degrees * PI / 180; }

// The scatter value taken modulo m (0 when m is 0, as the divisor would be).
int64_t scatter(double n, int64_t m) { return m == 0 ? 0 : int64_t(sinscaled(n)) % m; }

// A chain of points for drawlines: each inner point closes one segment and opens the next.
void chainpoint(SVERTEXLIST &list, double x, double y, uint32_t argb, bool once)
{
    // Lines are read as pairs of vertices, so the points a, b, c have to be stored as a, b, b, c
    // to give the segments a-b and b-c. The two ends of a chain are passed with once set; doubling
    // an end would shift the pairing of what follows.
    list.addvertex(float(x), float(y), 0, argb, 0, 0);
    if (!once)
        list.addvertex(float(x), float(y), 0, argb, 0, 0);
}

} // namespace

// Hands one element to the drawing of the layer's kind at frame f; an unknown kind draws nothing.
// Nothing is kept between frames: the drawings work everything out from f and the layer data, so
// the same f gives the same image.
void CEFFECT_SUB::drawat(const SEFCELEMENT &e, const SEFCRECT &area, int32_t ox, int32_t oy, int32_t f) const
{
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    // The rect's x and y are used as the centre, not a corner. The minimum of 32 gives small
    // elements some area and keeps W and H usable as divisors.
    int32_t W = std::max(e.rect.width, 32), H = std::max(e.rect.height, 32);
    switch (kind()) {
    case 1:
        drawpicture(e, area, ox, oy, f);
        break;
    case 2:
        drawmosaic(e, ox, oy, f);
        break;
    case 3:
        efccanvas().negate(0xFFFFFF, SRECT{x0 - W / 2, y0 - H / 2, x0 + W / 2, y0 + H / 2});
        break;
    case 4:
        drawchains(e, ox, oy, f);
        break;
    case 5:
        drawband(e, ox, oy, f);
        break;
    case 6:
        drawrings(e, ox, oy, f);
        break;
    default:
        break;
    }
}

// Chooses the animation frame n from the layer's speed and the picture's first duration, then
// places one or more copies according to the mode.
void CEFFECT_SUB::drawpicture(const SEFCELEMENT &e, const SEFCRECT &area, int32_t ox, int32_t oy, int32_t f) const
{
    const SPICTURE *p = piccategories[PIC_EFFECT].getpict(picture());
    if (!p)
        return;
    int32_t D = p->framesperdir > 0 ? p->duration(0) : 256;
    if (D == 0)
        return;
    int64_t q = int64_t(speed()) * f / D;
    // The frame number stops at 127, so a long effect with a looping picture comes to rest on
    // whatever frame 127 maps to.
    int32_t n = q > 126 ? 127 : int32_t(int16_t(q));
    int32_t F = p->framesperdir;
    if (n >= F) {
        int32_t b = p->loopstart;
        if (b >= F)
            return;
        // Past the last frame the animation repeats from loopstart: with F 6 and b 2, n 9 becomes
        // 2 + 7 % 4 = 5. A loopstart at or past the end means no loop, and the picture has already
        // vanished above.
        n = b + (n - b) % (F - b);
    }
    int8_t s = int8_t(e.side);
    int32_t d = s == -1 ? 24 : 0;
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    int32_t W = std::max(e.rect.width, 32), H = std::max(e.rect.height, 32);
    int32_t P3 = param(3), P4 = param(4), P6 = param(6);
    SEFCCANVAS &c = efccanvas();
    switch (mode()) {
    case 1: {
        // The copies keep their places for P4 frames and then jump. With P3 5, P4 4 and f 9 the
        // period is 2 and the seeds are 10 to 14. P4 0 keeps them in place throughout.
        int32_t ep = P4 ? f / P4 : 0;
        for (int32_t i = 0; i < P3; i++) {
            int64_t ni = int64_t(P3) * ep + i;
            if (P6 != 0) {
                int64_t v = sinscaled(double(ni));
                // The radius stays below half of P6: for P6 40 the remainder is at most 1599,
                // giving just under 20. The square root spreads copies evenly over the disc
                // instead of crowding its centre.
                double r = std::sqrt(double(v % (int64_t(P6) * P6))) / 2;
                double th = rad(double(v % 360));
                c.picture(*p, d, n, x0 + int32_t(std::trunc(r * std::cos(th))),
                          y0 + int32_t(std::trunc(r * std::sin(th))), 1);
            } else {
                // y takes the seeds of the following period so that it does not repeat x, which
                // would line the copies up on a diagonal.
                c.picture(*p, d, n, x0 + int32_t(scatter(double(ni), W)) - W / 2,
                          y0 + int32_t(scatter(double(int64_t(P3) * (ep + 1) + i), H)) - H / 2, 1);
            }
        }
        break;
    }
    case 2:
    case 3:
    case 6:
        drawparticles(*p, d, n, e, area, ox, oy, f);
        break;
    case 4: {
        int32_t P0 = param(0), P1 = param(1), P2 = param(2), P7 = param(7);
        if (P6 + 1 == 0)
            return;
        int32_t bw = P6 > 0 ? P6 : W, bh = P7 > 0 ? P7 : H;
        int32_t pw = p->width(), ph = p->height();
        for (int32_t i = 0; i < P3; i++) {
            // Each copy has a fixed speed of its own, a multiple of P2, and its distance is
            // recomputed from f instead of being added up. P6 and P7 serve twice here: as speed
            // and angle spread, and as the size of the box.
            double v = (1 + double(scatter(i, P6 + 1)) / 60) * P2;
            double A = P0 + P7 * (2.0 * double(scatter(P3 + i, 360)) - 359) / 720 + P1 * f * 0.5;
            double r = f * v;
            int64_t x = int64_t(sinscaled(P3 + 2.0 * i)) + int64_t(std::trunc(r * std::cos(rad(A)) * s));
            int64_t y = int64_t(sinscaled(P3 + 3.0 * i)) - int64_t(std::trunc(r * std::sin(rad(A))));
            int32_t mx = pw + bw, my = ph + bh;
            // The double remainder brings negative positions into range: -5 with mx 100 becomes
            // 95. The wrapping range is the box plus the picture's own size.
            int32_t px = mx ? int32_t(((x % mx) + mx) % mx) : 0, py = my ? int32_t(((y % my) + my) % my) : 0;
            c.picture(*p, d, n, x0 - mx / 2 + px, y0 - my / 2 + py, 1);
        }
        break;
    }
    case 5:
        drawtiles(*p, n, e, ox, oy, f);
        break;
    default:
        // The single copy is not drawn in the last two frames: with length 10 the last one shown
        // is at f 7.
        if (f < length() - 2)
            c.picture(*p, d, n, x0, y0, 1);
        break;
    }
}

// Draws P3 staggered groups of P4 copies. Each group's age gives t, its place along the path; mode
// 3 moves the copies as a row along a line, modes 2 and 6 along radii of a circle.
void CEFFECT_SUB::drawparticles(const SPICTURE &p, int32_t d, int32_t n, const SEFCELEMENT &e, const SEFCRECT &area,
                                int32_t ox, int32_t oy, int32_t f) const
{
    int32_t L = length();
    int32_t P0 = param(0), P1 = param(1), P2 = param(2), P3 = param(3), P4 = param(4), P5 = param(5), P6 = param(6),
            P7 = param(7), P8 = param(8), P9 = param(9);
    int32_t lambda = P8 > 0 ? P8 : L;
    if (lambda <= 0 || P3 <= 0)
        return;
    int8_t s = int8_t(e.side);
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    int32_t W = std::max(e.rect.width, 32), H = std::max(e.rect.height, 32);
    double ax = area.x + ox, ay = area.y + oy;
    uint8_t m = mode();
    if (m == 6 && p.framesperdir < 1)
        return;
    // P3 x P4 copies can reach about 10^9 a frame; past the guard, in particle order, the copies
    // are not computed.
    int32_t budget = maxcopies;
    for (int32_t pp = 0; pp < P3 && budget > 0; pp++) {
        // Ages are spread over the lifetime: with lambda 20, P3 4 and f 10 they are 10, 14, 19 and
        // 4.
        int32_t a = posmod(int32_t(f + int64_t(pp) * (lambda - 1) / P3), lambda);
        // Leaves out groups that would have started before frame 0 or would still be alive after
        // the last frame, so no particle appears or is cut off in mid-path.
        if (a > f || lambda - 1 - a > L - f - 1)
            continue;
        // Movement takes M frames, and the copies rest for the last P9 of their life. For P2 of 0
        // or more t counts down from M to 0, otherwise it counts up, which reverses the path.
        int32_t M = std::max(lambda - 1 - P9, 0);
        int32_t t = std::min(a, M);
        if (P2 >= 0)
            t = M - t;
        int32_t u = t;
        // With this placement bit the turning by P1 follows the whole effect's frame instead of
        // the group's age, so all groups turn together.
        if (placement() & 0x08)
            u = P2 >= 0 ? L - f - 1 : f;
        // The limit of 60 keeps the square root for the circular modes valid: the scatter there is
        // taken modulo 60 * J + 1, so at most 3600 is subtracted from 3600.
        int32_t J = P6 >= 0 && P6 <= 60 ? P6 : 0;
        for (int32_t q = 0; q < P4 && budget > 0; q++, budget--) {
            double X, Y;
            if (m == 3) {
                // A negative P5 makes the jitter proportional to the path: P5 -30 with M 20 gives
                // 10.
                int32_t sigma = P5 >= 0 ? P5 : int32_t(std::trunc(-double(P5) * M / 60));
                // D runs along the direction P0 and passes the centre halfway: P2 4 with M 20 goes
                // from -40 to 40 before speed scatter and jitter.
                double D = (60 - double(scatter(double(int64_t(P3) * q + pp), J + 1))) / 60 * std::abs(P2) *
                               (M / 2 - t) +
                           double(scatter(double(int64_t(P4 + q) * P3 + pp), int64_t(sigma) + 1) - sigma / 2);
                double al = rad(P0);
                // Without a given P7 the row is as wide as the element's ellipse measured across
                // the movement: H for horizontal movement, W for vertical.
                double ew = P7 >= 0 ? P7
                                    : std::trunc(std::sqrt(1 / (std::pow(std::cos(al) / H, 2) +
                                                                std::pow(std::sin(al) / W, 2))));
                int32_t e32 = int32_t(ew);
                double G = (P4 > 1 ? q * e32 / (P4 - 1) : e32) - e32 / 2 + (u - M / 2) * P1 * 0.5;
                X = x0 + s * (D * std::cos(al) - G * std::sin(al));
                Y = y0 - (D * std::sin(al) + G * std::cos(al));
            } else {
                int32_t k = m == 6 ? 3 : 0;
                // The radius ends at P5 when P2 is positive and starts there when it is negative:
                // P5 100, P2 4 and M 20 go from 20 to 100. J 30 keeps copies in the outer part,
                // from about 0.71 of that radius.
                double R = std::sqrt(3600 - double(scatter(double(int64_t(P3) * q + pp), 60 * int64_t(J) + 1))) *
                           (P5 - std::abs(P2) * (t - k)) / 60;
                // The scatter seed leaves out q, so a group's copies share one random turn and
                // stay evenly spaced, 360 / P4 degrees apart.
                double A = P0 + P7 * (2.0 * double(scatter(double(int64_t(P4) * P3 + pp), 360)) - 359) / 720 +
                           P1 * u * 0.5 + q * 360.0 / P4;
                X = x0 + s * R * std::cos(rad(A));
                Y = y0 - R * std::sin(rad(A));
            }
            if ((placement() & 0x02) && M != 0) {
                // Blends towards the area's point, reached at t equal to M. Copies therefore start
                // there when t counts down and end there when it counts up.
                X = (X * (M - t) + ax * t) / M;
                Y = (Y * (M - t) + ay * t) / M;
            }
            if (m == 6) {
                // Depth for mode 6: with M 20 the scale is 1 at t 20 and 7.25 at t 0. Position and
                // size use the same z, so copies move outwards as they grow.
                double z = (M + 3.2) / (t + 3.2);
                double cx = screenrect.left + e.rect.width / 2, cy = screenrect.top + e.rect.height / 2;
                efccanvas().picture(p, d, n, int32_t(std::trunc((X - cx) * z * 0.8 + cx)),
                                    int32_t(std::trunc((Y - cy) * z * 0.8 + cy)), z);
            } else {
                efccanvas().picture(p, d, n, int32_t(std::trunc(X)), int32_t(std::trunc(Y)), 1);
            }
        }
    }
}

void CEFFECT_SUB::drawtiles(const SPICTURE &p, int32_t n, const SEFCELEMENT &e, int32_t ox, int32_t oy,
                            int32_t f) const
{
    if (n < 0 || size_t(n) >= p.frames.size())
        return;
    const SPICTUREFRAME &fr = p.frames[size_t(n)];
    int32_t fw = fr.width, fh = fr.height;
    if (fw <= 0 || fh <= 0)
        return;
    int32_t L = length(), P3 = param(3), P4 = param(4), P5 = param(5), P6 = param(6);
    int8_t s = int8_t(e.side);
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    // Corner of the base tile, drifting by sixteenths of a pixel: P3 8 has moved it 5 pixels at f
    // 10.
    int32_t X0 = x0 - fw / 2 + P3 * s * f / 16, Y0 = y0 - fh / 2 + P4 * f / 16;
    // Steps back by whole tiles to the first column and row at or before 0: X0 70 with width 32
    // gives 6, then -26. The grid stays aligned with X0, which the equality tests in the loops
    // rely on.
    int32_t x1 = X0 % fw, y1 = Y0 % fh;
    if (x1 > 0)
        x1 -= fw;
    if (y1 > 0)
        y1 -= fh;
    int32_t beta = 255;
    if (P6 != 0) {
        // Fades over P6 frames at each end: with P6 10, f 3 gives 76. Fading in takes precedence
        // when the two overlap.
        int32_t in = f * 255 / P6, out = (L - f - 1) * 255 / P6;
        beta = in < 255 ? in : out < 255 ? out : 255;
    }
    const SRECT &sr = screenrect;
    if (x1 >= sr.right)
        return;
    // Frames of a pixel or two would make hundreds of thousands of draws: past the guard, column
    // by column, the tiles are not drawn.
    int32_t budget = maxcopies;
    for (int32_t x = x1; x < sr.right && budget > 0; x += fw) {
        // Bit 1 of P5 repeats the tile across and bit 2 down; without them only the base column or
        // row is drawn.
        if (!(P5 & 1) && x != X0)
            continue;
        for (int32_t y = y1; y < sr.bottom && budget > 0; y += fh)
            if ((P5 & 2) || y == Y0) {
                efccanvas().frame(fr, x + fw / 2, y + fh / 2, fw, fh, beta);
                budget--;
            }
    }
}

void CEFFECT_SUB::drawmosaic(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const
{
    int32_t h = length() / 2;
    if (h == 0)
        return;
    // The strength rises to the middle of the effect and falls again: with h 16, k is 3 at f 0 and
    // 35 at f 16.
    int32_t k = (h - std::abs(f - h) + 1) * 32 / h + 1;
    int32_t n = param(3) * k;
    if (n == 0)
        return;
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    int32_t W = std::max(e.rect.width, 32), H = std::max(e.rect.height, 32);
    const SRECT &sr = screenrect;
    SRECT B{std::max(x0 - W / 2, sr.left), std::max(y0 - H / 2, sr.top), std::min(x0 + W / 2, sr.right),
            std::min(y0 + H / 2, sr.bottom)};
    // Scales a distance from the centre by 60 / n: with n 120 an edge 100 to the right maps to 50.
    // B is clipped to the screen first, so A matches the clipped part.
    auto in = [n](int32_t v, int32_t c) { return c + int32_t(((int64_t(v) - c) * 60 + n - 1) / n); };
    SRECT A{in(B.left, x0), in(B.top, y0), in(B.right, x0), in(B.bottom, y0)};
    efccanvas().copyrect(A, B, 1);
}

void CEFFECT_SUB::drawchains(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const
{
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    int32_t W = std::max(e.rect.width, 32), H = std::max(e.rect.height, 32);
    int32_t P3 = param(3), P6 = param(6), P7 = param(7);
    // A positive P6 is a size in pixels, a negative one is in sixtieths of the element: -30 with W
    // 120 gives 60. At least 1 is kept because the size is used as a divisor.
    int32_t Wk = P6 > 0 ? P6 : std::max(int32_t(std::trunc(-double(P6) * W / 60)), 1);
    int32_t Hk = P7 > 0 ? P7 : std::max(int32_t(std::trunc(-double(P7) * H / 60)), 1);
    int8_t s = int8_t(e.side);
    int8_t m = int8_t(mode());
    SVERTEXLIST list;
    // Two chains, colourB first and colourA second; the 0.9 in the seeds gives them different
    // paths.
    for (int g = 0; g < 2; g++) {
        uint32_t argb = makeargb(255, cyclecolour(g == 0 ? colourB() : colourA(), f));
        if (m <= 7) {
            if (P3 <= 0)
                return;
            bool alongx = m & 4;
            int32_t start, end;
            if (alongx) {
                // Bits 1 and 2 extend the chain to the left and right screen edges, and side -1
                // swaps them.
                start = ((m & 1) && s == 1) || ((m & 2) && s == -1) ? 0 : x0 - Wk / 2;
                end = ((m & 2) && s == 1) || ((m & 1) && s == -1) ? screenrect.right : x0 + Wk / 2;
            } else {
                start = (m & 1) ? 0 : y0 - Hk / 2;
                end = (m & 2) ? screenrect.bottom : y0 + Hk / 2;
            }
            for (int32_t q = start; q <= end; q += P3) {
                // The frame is part of the seed, so the chain takes a new shape every frame.
                int64_t v = sinscaled(q * 0.7 + (f + 10) + g * 0.9);
                bool once = q == start || q == end;
                if (alongx)
                    chainpoint(list, q, double(y0 + v % Hk - Hk / 2), argb, once);
                else
                    chainpoint(list, double(x0 + v % Wk - Wk / 2), q, argb, once);
            }
        } else {
            int32_t sum = Wk + Hk;
            for (int32_t i = 0; i < P3; i++) {
                double nu = i * 0.7 + (f + 10) + g * 0.9;
                bool once = i == 0 || i == P3 - 1;
                if (m == 8) {
                    int64_t v = scatter(nu, sum);
                    // The factors Wk / sum and Hk / sum turn the circle into an ellipse: for 60 by
                    // 40, r is at most 50 and x reaches 30, half of Wk.
                    double r = std::sqrt(1 - double(v) / sum) * sum * 0.5;
                    double th = rad(double(scatter(nu + 0.05, 360)));
                    chainpoint(list, x0 + std::trunc(std::cos(th) * r * Wk / sum),
                               y0 + std::trunc(std::sin(th) * r * Hk / sum), argb, once);
                } else {
                    chainpoint(list, double(x0 + scatter(nu, Wk) - Wk / 2),
                               double(y0 + scatter(nu + 0.05, Hk) - Hk / 2), argb, once);
                }
            }
        }
    }
    efccanvas().lines(list);
}

void CEFFECT_SUB::drawband(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const
{
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    int32_t L = length(), P3 = param(3), P4 = param(4), P5 = param(5), P6 = param(6);
    uint8_t m = mode();
    const SRECT &sr = screenrect;
    SVERTEXLIST list;
    if (!(m & 4)) {
        if (P6 == 0)
            return;
        uint32_t argb = makeargb(255, cyclecolour(-1, f));
        for (int32_t i = 0; i < P3; i++) {
            // Lines jump to new places every frame, within P6 pixels around the centre.
            int32_t d = int32_t(scatter(10.0 * f + i, P6)) - P6 / 2;
            if (m & 1) {
                chainpoint(list, x0 + d, sr.top, argb, true);
                chainpoint(list, x0 + d, sr.bottom, argb, true);
            } else {
                chainpoint(list, sr.left, y0 + d, argb, true);
                chainpoint(list, sr.right, y0 + d, argb, true);
            }
        }
        efccanvas().lines(list);
        return;
    }
    int32_t h = P3 / 2;
    // The band opens over P5 frames and closes likewise. It starts from -P4 so that the edge lines
    // are hidden too: with P3 40, P4 10 and P5 15, h is -10 at f 0, 0 at f 5 and 20 when open.
    if (P5 > 0 && f < P5)
        h = (P4 + P3 / 2) * f / P5 - P4;
    else if (P5 > 0 && L - f < P5)
        h = (P4 + P3 / 2) * (L - f) / P5 - P4;
    bool vertical = m & 1;
    auto strip = [&](int32_t a, int32_t b, uint32_t colour) {
        if (vertical)
            list.addrect(float(x0 + a), float(sr.top), float(x0 + b), float(sr.bottom), 0, 255, colour);
        else
            list.addrect(float(sr.left), float(y0 + a), float(sr.right), float(y0 + b), 0, 255, colour);
    };
    if (h > 0)
        strip(-h, h, uint32_t(colourA()) & 0xFFFFFFu);
    uint32_t cA = cyclecolour(colourA(), f), cB = cyclecolour(colourB(), f);
    for (int32_t k = 1; k <= P4; k++) {
        if (h + k <= 0)
            continue;
        uint32_t colour = cB;
        // Blends each colour channel separately from near colourA at the band to exactly colourB
        // at k equal to P4. The loop runs only for P4 of at least 1, so the division is valid.
        if (m & 2) {
            colour = 0;
            for (int sh = 0; sh < 24; sh += 8) {
                uint32_t a = (cA >> sh) & 0xFF, b = (cB >> sh) & 0xFF;
                colour |= ((a * uint32_t(P4 - k) + b * uint32_t(k)) / uint32_t(P4)) << sh;
            }
        }
        strip(-h - k, -h - k + 1, colour);
        strip(h + k - 1, h + k, colour);
    }
    efccanvas().triangles(list);
}

void CEFFECT_SUB::drawrings(const SEFCELEMENT &e, int32_t ox, int32_t oy, int32_t f) const
{
    int32_t x0 = e.rect.x + ox, y0 = e.rect.y + oy;
    int32_t P2 = param(2), P3 = param(3), P4 = param(4);
    if (P4 == 0 || P3 <= 0)
        return;
    SVERTEXLIST list;
    // Large rings soon fill the vertex list; the points past it could not be drawn, so they are
    // not computed (data with thousands of rings would otherwise hold up the frame).
    for (int g = 0; g < 2 && list.room(1); g++) {
        uint32_t argb = makeargb(255, cyclecolour(g == 0 ? colourB() : colourA(), f));
        for (int32_t j = 0; j < P3 && list.room(1); j++) {
            // Radii wrap within P3 * P4, so a ring that shrinks away returns outside. With P4 20,
            // P3 3, P2 5 and f 2 they are 50, 10 and 30. The second pass is one pixel larger.
            int32_t r = posmod(P4 * j - P2 * f, P3 * P4) + g;
            if (r <= 0)
                continue;
            // Four segments per pixel of radius keep each about 1.6 pixels long at any size;
            // running i up to m itself closes the circle.
            int64_t m = 4 * int64_t(r);
            for (int64_t i = 0; i <= m && list.room(1); i++) {
                double th = rad(i * 360.0 / m);
                chainpoint(list, x0 + r * std::cos(th), y0 + r * std::sin(th), argb, i == 0 || i == m);
            }
        }
    }
    efccanvas().lines(list);
}
