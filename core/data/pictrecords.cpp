/*
 * Converts pictures and move points to the byte records of the data file and back. Each fixed
 * block has one list of fields and offsets that serves both directions, and the record classes
 * join these blocks with the named part and the parts of varying length. A reader must take the
 * parts in the order its writer adds them, since one cursor runs through them all.
 */
#include "core/data/pictrecords.h"

#include "core/base/fieldlist.h"
#include "core/data/serial.h"

#include <cstring>

// Bytes 7, 34 and 35 of the 36 belong to no field.
template <class SELF, class IO> void SANIPICT_C::fields(SELF &r, IO &io)
{
    io(0, r.directions);
    io(1, r.firstdir);
    io(2, r.framesperdir);
    io.array(4, r.anim);
    io(8, r.rectx);
    io(12, r.recty);
    io(16, r.rectw);
    io(20, r.recth);
    io(24, r.colourkey);
    io(28, r.partwidth);
    io(30, r.partlength);
    io(32, r.partthird);
}

void SANIPICT_C::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SANIPICT_C::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

template <class SELF, class IO> void SANIFRAME::fields(SELF &r, IO &io)
{
    io(0, r.srcx);
    io(2, r.srcy);
    io(4, r.width);
    io(6, r.height);
    io(8, r.centrex);
    io(10, r.centrey);
    io(12, r.angle);
    io(14, r.wait);
}

void SANIFRAME::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SANIFRAME::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

void SANIPICT::clear()
{
    // The assignment below would reset the slot to -1. As read starts with clear, a picture read
    // again keeps its slot too.
    int16_t slot = cacheslot;
    *this = SANIPICT();
    cacheslot = slot;
}

void SANIPICT::write(SBUFFER &target) const
{
    SNMICEX::write(target);
    omra::ser::writecount(target, frames.size());
    uint8_t raw[SANIFRAME::size];
    // The loop stops where writecount caps the count: of 40000 frames, 32767 are counted and
    // stored.
    for (size_t i = 0; i < frames.size() && i < omra::ser::MAXCOUNT; ++i) {
        frames[i].toraw(raw);
        target.addbytes(raw, sizeof raw);
    }
    uint8_t block[SANIPICT_C::size];
    pict.toraw(block);
    target.addbytes(block, sizeof block);
    file.write(target);
}

void SANIPICT::read(const SBUFFER &source, uint32_t &cursor)
{
    clear();
    SNMICEX::read(source, cursor);
    omra::ser::COUNTREADER c(source, cursor, SANIFRAME::size);
    frames.assign((size_t)c.count(), SANIFRAME());
    // Needs no initial value: the count was already cut to the whole 16-byte frames left, so a
    // count of 10 with 40 bytes left gives 2.
    uint8_t raw[SANIFRAME::size];
    for (SANIFRAME &f : frames) {
        source.readdata2(raw, sizeof raw, cursor);
        f.fromraw(raw);
    }
    c.finish();
    // Zeroed because the cursor stands at the buffer's end after a damaged frame list, and bytes
    // that cannot be read must give zero fields.
    uint8_t block[SANIPICT_C::size] = {};
    source.readdata2(block, sizeof block, cursor);
    pict.fromraw(block);
    file.read(source, cursor);
}

namespace {

// The position part of a warp entry.
template <class SELF, class IO> void warpposition(SELF &e, IO &io)
{
    io(0, e.x);
    io(2, e.y);
    io(4, e.dir);
    io(6, e.map);
}

} // namespace

void SWARPPOS::write(SBUFFER &target) const
{
    SNMICEX::write(target);
    omra::ser::writecount(target, entries.size());
    for (size_t i = 0; i < entries.size() && i < omra::ser::MAXCOUNT; ++i) {
        const SWARPENTRY &e = entries[i];
        uint8_t raw[SWARPENTRY::possize];
        omra::FIELDWRITER io(raw, sizeof raw);
        warpposition(e, io);
        target.addbytes(raw, sizeof raw);
        e.condition.write(target);
        target.adddata((uint32_t)e.target, 2);
    }
}

void SWARPPOS::read(const SBUFFER &source, uint32_t &cursor)
{
    entries.clear();
    SNMICEX::read(source, cursor);
    // The smallest entry takes 14 bytes: 8 of position, 4 for the length of the condition's block
    // and 2 for the target.
    omra::ser::COUNTREADER c(source, cursor, SWARPENTRY::possize + 4 + 2);
    while (c.next()) {
        SWARPENTRY &e = entries.emplace_back();
        uint8_t raw[SWARPENTRY::possize] = {};
        source.readdata2(raw, sizeof raw, cursor);
        omra::FIELDREADER io(raw, sizeof raw);
        warpposition(e, io);
        e.condition.read(source, cursor);
        e.target = (int16_t)source.readdata(2, cursor);
    }
    c.finish();
}

SNMICEX readas(const SBUFFER &buffer, int kind, uint32_t &cursor)
{
    SNMICEX named;
    if (kind == DATATYPE_MUSIC || kind == DATATYPE_SOUND) {
        // The whole record is read though only its named part is kept, which leaves the cursor
        // behind the record.
        SMSCINFO music;
        music.read(buffer, cursor);
        named.assign(music);
    } else if (kind >= DATATYPE_PICTURE_FIRST && kind <= DATATYPE_PICTURE_LAST) {
        SANIPICT pict;
        pict.read(buffer, cursor);
        named.assign(pict);
    }
    return named;
}
