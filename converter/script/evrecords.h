#pragma once
// Fixed operand records of event commands: the 16-byte parameter block that many commands read
// their optional operands over (it starts from zeroed bytes, so reserved bytes are always
// written as 0). The timer record is the core's STIMER, which the runtime reads back; the
// screen picture of the image command is written here.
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

// A screen picture as the image command hands it to the task's picture list: 88 bytes with the
// two numbers of the command, the position in 1/16 pixel, alpha, zoom, angle, the picture and
// the animation time units; the idle animation player keeps its defaults.
struct SSCRPICTREC {
    static constexpr uint32_t SIZE = 88;
    int16_t first = 0;
    int16_t second = 0;
    int32_t x = 0;
    int32_t y = 0;
    int16_t alpha = 255;
    int16_t zoomx = 1000;
    int16_t zoomy = 1000;
    int16_t angle = 0;
    int16_t category = -1;
    int16_t picture = -1;
    int16_t timeunits = 8;

    void write(SBUFFER &target) const;
};
