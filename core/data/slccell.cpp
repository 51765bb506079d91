#include "core/data/slccell.h"

using namespace omra;

void SSLCCELL::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    uint8_t v[VALUESIZE];
    ser::put16(v + 0, uint16_t(id));
    ser::put8(v + 2, flags);
    ser::put8(v + 3, spare1);
    ser::put32(v + 4, uint32_t(colour));
    ser::put16(v + 8, uint16_t(sound));
    ser::put8(v + 10, subalign);
    ser::put8(v + 11, spare2);
    ser::put32(v + 12, uint32_t(subcolour));
    ser::writebytes(dst, v, VALUESIZE);
    sub.write(dst);
    event.write(dst);
}

void SSLCCELL::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    uint8_t v[VALUESIZE];
    // Fields of a short buffer keep what they held.
    ser::put16(v + 0, uint16_t(id));
    ser::put8(v + 2, flags);
    ser::put8(v + 3, spare1);
    ser::put32(v + 4, uint32_t(colour));
    ser::put16(v + 8, uint16_t(sound));
    ser::put8(v + 10, subalign);
    ser::put8(v + 11, spare2);
    ser::put32(v + 12, uint32_t(subcolour));
    ser::readbytes(src, cursor, v, VALUESIZE);
    id = ser::get16(v + 0);
    flags = ser::getu8(v + 2);
    spare1 = ser::getu8(v + 3);
    colour = ser::get32(v + 4);
    sound = ser::get16(v + 8);
    subalign = ser::getu8(v + 10);
    spare2 = ser::getu8(v + 11);
    subcolour = ser::get32(v + 12);
    sub.read(src, cursor);
    event.read(src, cursor);
}
