#pragma once
// Free pictures shown over a task's scene. Each record is stored raw in save files, so its 88
// bytes are kept field by field at their offsets. Drawing joins with the pictures.
#include <cstdint>
#include <memory>
#include <vector>

class SBUFFER;

struct SSCRPICTURE {
    int32_t x = 0, y = 0;   // 1/16 pixel, relative to the game area
    int16_t vx = 0, vy = 0; // per step
    int16_t alpha = 255;
    int8_t dalpha = 0;
    int16_t zoomx = 1000, zoomy = 1000; // per mille
    int16_t dzoomx = 0, dzoomy = 0;
    int16_t angle = 0, dangle = 0; // degrees
    uint8_t wrapx = 0, wrapy = 0;
    int16_t category = -1; // negative: slot unused
    uint8_t anim[40];      // the picture's animation player, in its stored form
    uint16_t timeunits = 0;

    static constexpr int SIZE = 88;
    SSCRPICTURE();
    int16_t basepicture() const { return static_cast<int16_t>(anim[0] | (anim[1] << 8)); }
    void setbasepicture(int16_t id);
    void tobytes(uint8_t *p) const;
    void frombytes(const uint8_t *p);
};

class SSCRPICTURES {
public:
    int count() const { return static_cast<int>(slots.size()); }
    SSCRPICTURE *get(int i) const { return i >= 0 && i < count() ? slots[i].get() : nullptr; }
    // Makes slot n hold a record (with the defaults when it was empty).
    SSCRPICTURE *create(int n);
    // Drops the records after the last one in use; returns the new count.
    int trim();
    void clear() { slots.clear(); }
    // Once per step: each record in use whose picture exists moves, wraps, fades, zooms and turns
    // by its changes, and its animation runs on by its time units.
    void step();
    // The save form: one block holding the count, a presence word per slot and the records.
    void write(SBUFFER &target) const;
    // Replaces the list by a saved one; a short or damaged block yields the records it holds whole.
    void read(const SBUFFER &source, uint32_t &cursor);

private:
    std::vector<std::unique_ptr<SSCRPICTURE>> slots;
};
