#pragma once
// Free pictures shown over a task's scene, each an SSCRPICTURE record.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/code/scrpicture.h"

class SBUFFER;
class SANIPLAYER;

// The animation player of a record from its 40 stored bytes, and back.
SANIPLAYER playerfrom(const uint8_t *anim);
void playerto(const SANIPLAYER &player, uint8_t *anim);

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
    // Each record in use whose picture exists, with alpha and both zooms nonzero, over the game
    // area: its box at the position, grown by the zoom about its centre, clipped to the area.
    void draw() const;
    // The save form: one block holding the count, a presence word per slot and the records.
    void write(SBUFFER &target) const;
    // Replaces the list by a saved one; a short or damaged block yields the records it holds whole.
    void read(const SBUFFER &source, uint32_t &cursor);

private:
    std::vector<std::unique_ptr<SSCRPICTURE>> slots;
};
