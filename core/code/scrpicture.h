#pragma once
// A screen picture: the 88-byte record that the image command carries in event code and that a
// task keeps in its picture list and its save block. The two numbers of the command, the
// position in 1/16 pixel and its change per step, alpha, zoom and angle with their changes, the
// wrap switches, the picture category and the picture's animation player in its stored form.
#include <cstddef>
#include <cstdint>

class SBUFFER;

struct SSCRPICTURE {
    static constexpr size_t SIZE = 88;
    static constexpr size_t ANIMSIZE = 40;

    int16_t first = 0, second = 0; // the command's two numbers
    int32_t x = 0, y = 0;          // 1/16 pixel, relative to the game area
    int16_t vx = 0, vy = 0;        // per step
    int16_t alpha = 255;
    int8_t dalpha = 0;
    int16_t zoomx = 1000, zoomy = 1000; // per mille
    int16_t dzoomx = 0, dzoomy = 0;
    int16_t angle = 0, dangle = 0; // degrees
    uint8_t wrapx = 0, wrapy = 0;
    int16_t category = -1;  // negative: slot unused
    uint8_t anim[ANIMSIZE]; // the animation player; its first 16 bits are the picture
    uint16_t timeunits = 0;

    // An idle animation: no picture, no one-shot, no action, zoom 1.0.
    SSCRPICTURE();
    int16_t basepicture() const { return static_cast<int16_t>(anim[0] | (anim[1] << 8)); }
    void setbasepicture(int16_t id);

    void tobytes(uint8_t *p) const;
    void frombytes(const uint8_t *p);
    // The record appended as its 88 bytes.
    void write(SBUFFER &target) const;
    // Reads 88 bytes at the cursor; false (the record and cursor unchanged) when fewer remain.
    bool read(const SBUFFER &source, uint32_t &cursor);

    template <class SELF, class IO> static void fields(SELF &r, IO &io)
    {
        io(0, r.first);
        io(2, r.second);
        io(4, r.x);
        io(8, r.y);
        io(12, r.vx);
        io(14, r.vy);
        io(16, r.alpha);
        io(18, r.dalpha);
        io(20, r.zoomx);
        io(22, r.zoomy);
        io(24, r.dzoomx);
        io(26, r.dzoomy);
        io(28, r.angle);
        io(30, r.dangle);
        io(32, r.wrapx);
        io(33, r.wrapy);
        io(34, r.category);
        io.bytes(40, r.anim, ANIMSIZE);
        io(80, r.timeunits);
    }
};
