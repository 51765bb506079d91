#pragma once
// Stored frames: pixels read back from the headless renderer against a PNG kept beside the tests.
// With OMRA_WRITE_GOLDEN=1 in the environment the PNG is written anew instead of compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/image.h"

inline bool writinggolden()
{
    const char *v = std::getenv("OMRA_WRITE_GOLDEN");
    return v && *v == '1';
}

// Expects pixels (0xAARRGGBB, alpha ignored) of w x h to match the stored frame, each colour
// channel within tolerance; counts the pixels that do not.
inline void expectgolden(const std::string &path, int32_t w, int32_t h, const std::vector<uint32_t> &pixels,
                         int tolerance = 0)
{
    ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
    if (writinggolden()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(omra::savepng(path, w, h, pixels.data(), true)) << path;
        return;
    }
    omra::SIMAGE want;
    ASSERT_TRUE(omra::loadimage(path, want)) << path;
    ASSERT_EQ(want.width, w) << path;
    ASSERT_EQ(want.height, h) << path;
    int differ = 0;
    for (size_t i = 0; i < pixels.size(); i++)
        for (int s = 0; s < 24; s += 8) {
            int d = int((pixels[i] >> s) & 0xFF) - int((want.pixels[i] >> s) & 0xFF);
            if (d > tolerance || d < -tolerance) {
                differ++;
                break;
            }
        }
    EXPECT_EQ(differ, 0) << path;
}

// Reading back what the headless renderer drew: one pixel, a rectangle, or how many pixels of a
// rectangle have one colour (0x00RRGGBB; alpha ignored).
#include "platform/gldevice.h"
#include "runtime/host/display.h"
#include "runtime/host/screengeometry.h"

inline uint32_t framepixel(int x, int y)
{
    uint32_t p = 0;
    EXPECT_TRUE(displaydevice()->readpixels(omra::TARGET_RENDER, x, y, 1, 1, &p));
    return p & 0xFFFFFFu;
}

inline std::vector<uint32_t> framearea(int x, int y, int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    EXPECT_TRUE(displaydevice()->readpixels(omra::TARGET_RENDER, x, y, w, h, px.data()));
    return px;
}

inline int countcolour(int x, int y, int w, int h, uint32_t colour)
{
    int n = 0;
    for (uint32_t p : framearea(x, y, w, h))
        n += (p & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    return n;
}

// The pixels of one colour in a rectangle, as positions relative to its top left.
inline std::vector<std::pair<int, int>> colourdots(int x, int y, int w, int h, uint32_t colour)
{
    std::vector<std::pair<int, int>> dots;
    std::vector<uint32_t> px = framearea(x, y, w, h);
    for (int py = 0; py < h; py++)
        for (int p = 0; p < w; p++)
            if ((px[size_t(py * w + p)] & 0xFFFFFFu) == (colour & 0xFFFFFFu))
                dots.emplace_back(p, py);
    return dots;
}

// The smallest rectangle that holds the pixels of one colour in the game area (right and bottom
// one past the last); left and top INT32_MAX, right and bottom INT32_MIN for none.
inline SRECT colourbounds(uint32_t colour)
{
    const SRECT &a = screenrect;
    std::vector<uint32_t> px = framearea(a.left, a.top, a.width(), a.height());
    SRECT b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < a.height(); y++)
        for (int32_t x = 0; x < a.width(); x++)
            if ((px[size_t(y * a.width() + x)] & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                b.left = std::min(b.left, a.left + x);
                b.top = std::min(b.top, a.top + y);
                b.right = std::max(b.right, a.left + x + 1);
                b.bottom = std::max(b.bottom, a.top + y + 1);
            }
    return b;
}

// Where the pixels of one colour in the game area begin: their least x and least y, INT32_MAX
// for none.
inline std::pair<int32_t, int32_t> colourcorner(uint32_t colour)
{
    const SRECT b = colourbounds(colour);
    return {b.left, b.top};
}

// The game area as drawn, against the stored frame at path.
inline void expectgoldenarea(const std::string &path, int tolerance = 0)
{
    const SRECT &a = screenrect;
    expectgolden(path, a.width(), a.height(), framearea(a.left, a.top, a.width(), a.height()), tolerance);
}
