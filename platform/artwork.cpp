#include "platform/artwork.h"

#include <cmath>

namespace omra {

namespace {

uint32_t rgb(int r, int g, int b)
{
    auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}

// A ring of eight diamonds around a bright core, two images side by side in two colours, on
// green: the opening keys green away.
void logo(SIMAGE &image, int hue)
{
    image.width = 256;
    image.height = 128;
    image.pixels.assign(size_t(image.width) * image.height, 0xFF00FF00u);
    const double cx = 128, cy = 64;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double r = std::sqrt(dx * dx + dy * dy);
            double a = std::atan2(dy, dx);
            uint32_t &p = image.pixels[size_t(y) * image.width + x];
            if (r < 14) {
                int v = int(255 - r * 6);
                p = hue ? rgb(v, v * 3 / 4, v / 3) : rgb(v / 3, v * 3 / 4, v);
            }
            // Eight diamonds on a circle of radius 40.
            for (int k = 0; k < 8; k++) {
                double ka = k * M_PI / 4;
                double ex = cx + 40 * std::cos(ka), ey = cy + 40 * std::sin(ka);
                if (std::fabs(x + 0.5 - ex) + std::fabs(y + 0.5 - ey) < 9)
                    p = hue ? rgb(230, 140 + 10 * k, 40) : rgb(40, 120 + 12 * k, 230);
            }
            if (std::fabs(r - 40) < 1.5 && std::fmod(a + 4 * M_PI, M_PI / 4) > 0.3)
                p = rgb(160, 160, 170);
        }
}

// The name strip under the falling logo: a row of diamonds in the logo's colours on white (the
// opening keys white away), 288 x 64 at the left of the image.
void namestrip(SIMAGE &image)
{
    image.width = 512;
    image.height = 64;
    image.pixels.assign(size_t(image.width) * image.height, 0xFFFFFFFFu);
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < 288; x++) {
            int k = x / 36;
            double ex = 18 + 36 * k, ey = 32;
            if (std::fabs(x + 0.5 - ex) + std::fabs(y + 0.5 - ey) < 14)
                image.pixels[size_t(y) * image.width + x] = k % 2 ? rgb(230, 140 + 10 * k, 40) : rgb(40, 120 + 12 * k, 230);
            else if (y >= 54 && y < 58)
                image.pixels[size_t(y) * image.width + x] = rgb(160, 160, 170);
        }
}

void icon(SIMAGE &image)
{
    image.width = 32;
    image.height = 32;
    image.pixels.assign(32 * 32, 0);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            int d = std::abs(x - 16) + std::abs(y - 16);
            if (d < 15)
                image.pixels[size_t(y) * 32 + x] = d < 6 ? rgb(250, 240, 200) : rgb(40, 90 + d * 8, 200);
        }
}

} // namespace

bool programbitmap(int id, SIMAGE &image)
{
    image = SIMAGE();
    switch (id) {
    case ARTWORK_ICON:
        icon(image);
        return true;
    case ARTWORK_LOGO1:
        logo(image, 0);
        return true;
    case ARTWORK_LOGO2:
        namestrip(image);
        return true;
    default:
        return false;
    }
}

} // namespace omra
