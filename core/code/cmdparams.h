#pragma once
// The 16-byte parameter block that many event commands carry their optional operands in. It
// starts from its defaults over zeroed bytes, so reserved bytes (3 and 11) are always 0.
#include <cstdint>

#include "core/base/sbuffer.h"

struct SCMDPARAMS {
    static constexpr uint32_t SIZE = 16;
    uint8_t bytes[SIZE] = {};

    SCMDPARAMS() { reset(); }
    void reset();
    void write(SBUFFER &target) const { target.addbytes(bytes, SIZE); }
    // Reads 16 bytes at the cursor; false (block and cursor unchanged) when fewer remain.
    bool read(const SBUFFER &source, uint32_t &cursor);
};
