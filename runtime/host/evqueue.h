#pragma once
// The events waiting to be started on a task, oldest first. Saved with the field.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/namedrecords.h"

struct SEVQUEUEENTRY {
    int16_t callerchara = 0;
    int16_t callermember = 0;
    int16_t mapnumber = 0;
    SEVREF ref; // kind and index -1, no arguments
};

class SEVQUEUE {
public:
    int count() const { return static_cast<int>(entries.size()); }
    SEVQUEUEENTRY *get(int i) const { return i >= 0 && i < count() ? entries[i].get() : nullptr; }
    SEVQUEUEENTRY *first() const { return get(0); }
    // Appends an entry with a copy of the reference and its arguments.
    void push(const SEVREF &ref, int16_t callerchara, int16_t callermember, int16_t mapnumber);
    // n with the high bit set counts as 0; entries past n go, new ones are empty.
    void resize(int n);
    // Frees the first entry; the rest keep their order.
    void removefirst();
    // The save form: the 16-bit count, then per entry the caller character, caller member and map
    // number, the reference's kind and index, and its argument vector.
    void write(SBUFFER &target) const;
    // Replaces the queue; reads no further than the buffer holds.
    void read(const SBUFFER &source, uint32_t &cursor);

private:
    std::vector<std::unique_ptr<SEVQUEUEENTRY>> entries;
};
