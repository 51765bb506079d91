#pragma once
// Fixed operand records of event commands: the 16-byte parameter block that many commands read
// their optional operands over (it starts from zeroed bytes, so reserved bytes are always
// written as 0). The timer record is the core's STIMER, which the runtime reads back.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/timers.h" // the timer record of the timer command

// The 16-byte parameter block, holding its defaults (reserved bytes 3 and 11 are 0).
struct SCMDPARAMS {
    uint8_t bytes[16] = {};

    SCMDPARAMS() { reset(); }
    void reset();
    void write(SBUFFER &target) const { target.addbytes(bytes, sizeof bytes); }
};
