#pragma once
// Fixed operand records of event commands: the 16-byte parameter block that many commands read
// their optional operands over, the timer record of the timer command and the screen picture
// that the image command sets. Both start from
// zeroed bytes, so reserved bytes are always written as 0 and the data file is the same for the
// same input.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"

// The 16-byte parameter block, holding its defaults (reserved bytes 3 and 11 are 0).
struct SCMDPARAMS {
    uint8_t bytes[16] = {};

    SCMDPARAMS() { reset(); }
    void reset();
    void write(SBUFFER &target) const { target.addbytes(bytes, sizeof bytes); }
};

// Timer record: id i16, flag byte, a zero byte, time i32 (10 ms steps), event kind i16, event
// index i16, then the event's arguments as a 64-bit vector.
struct STIMER {
    int16_t id = -1;
    uint8_t flags = 0;
    int32_t time = 0;
    int16_t eventkind = -1;
    int16_t eventindex = -1;
    SINT64VECTOR args;

    void reset();
    void write(SBUFFER &target) const;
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
