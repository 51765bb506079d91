#pragma once
// Helpers of the editor tests: files written into the test's temporary folder.
#include "editor/core/pixmap.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/tempfolder.h"

namespace edtest {

// Whole files, through the shared helpers.
using ::readfile;
using ::writefile;

inline bool writepng(const std::string &path, const SPIXMAP &p)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(p.width);
    image.height = png_uint_32(p.height);
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> px(p.pixels);
    for (uint32_t &v : px)
        v |= 0xFF000000u;
    return png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr) != 0;
}

// A tile sheet whose pixel (x, y) is 0xTTYYXX-like: tile number in red, in-tile y in green, x in blue.
inline SPIXMAP numberedsheet(int columns, int rows)
{
    SPIXMAP p(columns * 32, rows * 32);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.set(x, y, uint32_t(((y / 32) * columns + x / 32) << 16 | (y % 32) << 8 | (x % 32)));
    return p;
}

} // namespace edtest
