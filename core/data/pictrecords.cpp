#include "core/data/pictrecords.h"

#include "core/data/rawfield.h"
#include "core/data/serial.h"

#include <cstring>

using namespace omra::raw;

void SANIPICT_C::toraw(uint8_t *p) const
{
    std::memset(p, 0, size);
    putu8(p, 0, directions);
    putu8(p, 1, firstdir);
    puti16(p, 2, framesperdir);
    for (int i = 0; i < 3; ++i)
        putu8(p, 4 + i, anim[i]);
    puti32(p, 8, rectx);
    puti32(p, 12, recty);
    puti32(p, 16, rectw);
    puti32(p, 20, recth);
    puti32(p, 24, colourkey);
    puti16(p, 28, partwidth);
    puti16(p, 30, partlength);
    puti16(p, 32, partthird);
}

void SANIPICT_C::fromraw(const uint8_t *p)
{
    directions = getu8(p, 0);
    firstdir = getu8(p, 1);
    framesperdir = geti16(p, 2);
    for (int i = 0; i < 3; ++i)
        anim[i] = getu8(p, 4 + i);
    rectx = geti32(p, 8);
    recty = geti32(p, 12);
    rectw = geti32(p, 16);
    recth = geti32(p, 20);
    colourkey = geti32(p, 24);
    partwidth = geti16(p, 28);
    partlength = geti16(p, 30);
    partthird = geti16(p, 32);
}

void SANIFRAME::toraw(uint8_t *p) const
{
    const int16_t v[8] = {srcx, srcy, width, height, centrex, centrey, angle, wait};
    for (int i = 0; i < 8; ++i)
        puti16(p, 2 * i, v[i]);
}

void SANIFRAME::fromraw(const uint8_t *p)
{
    int16_t *v[8] = {&srcx, &srcy, &width, &height, &centrex, &centrey, &angle, &wait};
    for (int i = 0; i < 8; ++i)
        *v[i] = geti16(p, 2 * i);
}

void SANIPICT::clear()
{
    int16_t slot = cacheslot;
    *this = SANIPICT();
    cacheslot = slot;
}

void SANIPICT::write(SBUFFER &target) const
{
    SNMICEX::write(target);
    omra::ser::writecount(target, frames.size());
    uint8_t raw[SANIFRAME::size];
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
    uint8_t raw[SANIFRAME::size];
    for (SANIFRAME &f : frames) {
        source.readdata2(raw, sizeof raw, cursor);
        f.fromraw(raw);
    }
    c.finish();
    uint8_t block[SANIPICT_C::size] = {};
    source.readdata2(block, sizeof block, cursor);
    pict.fromraw(block);
    file.read(source, cursor);
}

void SWARPPOS::write(SBUFFER &target) const
{
    SNMICEX::write(target);
    omra::ser::writecount(target, entries.size());
    for (size_t i = 0; i < entries.size() && i < omra::ser::MAXCOUNT; ++i) {
        const SWARPENTRY &e = entries[i];
        uint8_t raw[SWARPENTRY::possize] = {};
        puti16(raw, 0, e.x);
        puti16(raw, 2, e.y);
        putu8(raw, 4, e.dir);
        puti16(raw, 6, e.map);
        target.addbytes(raw, sizeof raw);
        e.condition.write(target);
        target.adddata((uint32_t)e.target, 2);
    }
}

void SWARPPOS::read(const SBUFFER &source, uint32_t &cursor)
{
    entries.clear();
    SNMICEX::read(source, cursor);
    omra::ser::COUNTREADER c(source, cursor, SWARPENTRY::possize + 4 + 2);
    entries.resize((size_t)c.count());
    for (SWARPENTRY &e : entries) {
        uint8_t raw[SWARPENTRY::possize] = {};
        source.readdata2(raw, sizeof raw, cursor);
        e.x = geti16(raw, 0);
        e.y = geti16(raw, 2);
        e.dir = getu8(raw, 4);
        e.map = geti16(raw, 6);
        e.condition.read(source, cursor);
        e.target = (int16_t)source.readdata(2, cursor);
    }
    c.finish();
}

SNMICEX readas(const SBUFFER &buffer, int kind, uint32_t &cursor)
{
    SNMICEX named;
    if (kind == DATATYPE_MUSIC || kind == DATATYPE_SOUND) {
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
