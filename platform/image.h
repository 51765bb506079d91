#pragma once
// Decoding picture files (PNG, JPEG, BMP, recognised by content) into 0xAARRGGBB pixels,
// rows top first, and the colour key that makes matching pixels transparent.
#include <cstdint>
#include <string>
#include <vector>

namespace omra {

struct SIMAGE {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
};

// The largest picture file read: one that holds a picture of the largest allowed size (8192 x
// 8192 pixels) at 8 bytes a pixel (16-bit RGBA, the widest pixel of the formats, stored
// uncompressed), with room for headers, palettes, row filters and chunk or block framing.
inline constexpr uint64_t MAXIMAGEFILEBYTES = uint64_t(8192) * 8192 * 8 + (uint64_t(16) << 20);

// Decodes a file (path as the OS takes it). False when it is missing, not a regular file, larger
// than MAXIMAGEFILEBYTES or cannot be decoded.
bool loadimage(const std::string &path, SIMAGE &image);

// Decodes bytes held in memory.
bool decodeimage(const unsigned char *data, size_t size, SIMAGE &image);

// Colour key 0x00BBGGRR (negative: none): every opaque pixel of exactly that colour becomes
// transparent black.
void applycolourkey(SIMAGE &image, int32_t colourkey);

// Writes a PNG file of 0xAARRGGBB pixels (alpha dropped when opaque is set). fast trades file size
// for speed (frames written in bulk); the pixels are the same either way.
bool savepng(const std::string &path, int width, int height, const uint32_t *pixels, bool opaque,
             bool fast = false);

} // namespace omra
