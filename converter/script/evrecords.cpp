/*
 * Lays out fixed operand bytes for event code: the parameter block takes its defaults from
 * resetcmdparams, and the picture record is placed field by field at set offsets, so struct
 * padding never reaches the output.
 */
#include "converter/script/evrecords.h"

#include <cstring>

#include "core/data/namedrecords.h"
#include "core/data/serial.h"

void SCMDPARAMS::reset()
{
    std::memset(bytes, 0, sizeof bytes);
    resetcmdparams(bytes);
}

void SSCRPICTREC::write(SBUFFER &target) const
{
    using namespace omra::ser;
    // Offsets without a put below go out as 0.
    uint8_t p[SIZE] = {};
    put16(p + 0, uint16_t(first));
    put16(p + 2, uint16_t(second));
    put32(p + 4, uint32_t(x));
    put32(p + 8, uint32_t(y));
    put16(p + 16, uint16_t(alpha));
    put16(p + 20, uint16_t(zoomx));
    put16(p + 22, uint16_t(zoomy));
    put16(p + 28, uint16_t(angle));
    put16(p + 34, uint16_t(category));
    // The animation player: picture, no one-shot, no action, speed scale 1.0.
    put16(p + 40, uint16_t(picture));
    put16(p + 42, uint16_t(-2));
    put16(p + 60, uint16_t(-1));
    putreal(p + 72, 1.0);
    put16(p + 80, uint16_t(timeunits));
    target.addbytes(p, SIZE);
}
