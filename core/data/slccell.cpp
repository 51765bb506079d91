/*
 * Fills, copies and stores one cell of a selection list. The label lives in the SNMICEX base,
 * while the plain values travel as one 16-byte block between it and the second record. The offsets
 * in write() and read() must agree, and together the fields fill the block with no gap.
 */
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

// Leaves event and the two spare bytes alone, so a cell that is used again keeps the event it had.
// Without a second record, sub is emptied and an earlier one does not stay.
void SSLCCELL::set(const SNMICEX &main, const SNMICEX *second, uint8_t cellflags, int32_t labelcolour, int16_t cellid,
                   int16_t cellsound, int32_t secondcolour, uint8_t secondalign)
{
    assign(main);
    sub = second ? *second : SNMICEX();
    flags = cellflags;
    colour = labelcolour;
    id = cellid;
    sound = cellsound;
    subcolour = secondcolour;
    subalign = secondalign;
}

void SSLCCELL::settext(const char *label, int16_t labelicon, const char *help, const SNMICEX *second, uint8_t cellflags,
                       int32_t labelcolour, int16_t cellid, int16_t cellsound, int32_t secondcolour,
                       uint8_t secondalign)
{
    SNMICEX main;
    // A null label still adds a name, an empty one.
    main.names.add(label ? label : "");
    main.icon = labelicon;
    main.text = help;
    set(main, second, cellflags, labelcolour, cellid, cellsound, secondcolour, secondalign);
}

void SSLCCELL::copy(const SVOID &source)
{
    // The cell type is tested first because a cell is also an SNMICEX: the other order would copy
    // its label and lose the rest. A plain label record replaces the label part only, and a source
    // of another type changes nothing.
    if (const auto *o = dynamic_cast<const SSLCCELL *>(&source))
        *this = *o;
    else if (const auto *n = dynamic_cast<const SNMICEX *>(&source))
        assign(*n);
}
