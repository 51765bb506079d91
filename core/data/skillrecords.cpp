/*
 * Copies effect and skill records and moves them to and from a byte stream, one class layer at a
 * time. Each derived layer first calls the write or read of a layer below it, then handles its own
 * fields. The calls name that layer outright and the effect layers are not virtual, so a call
 * through a SKOUKA0 reference stores the basic effect alone. Each read follows its write step by
 * step, and a new field needs the same place in both.
 */
#include "core/data/skillrecords.h"

#include <cstring>

#include "core/data/gamestate.h"

using namespace omra;

// Copy constructor and assignment both end here, so a field missing from this list would silently
// keep its old or default value.
void SKOUKA0::copy(const SKOUKA0 &o)
{
    // memcpy must not be given overlapping memory, which a self-copy would do.
    if (this == &o)
        return;
    k0c = o.k0c;
    std::memcpy(basic, o.basic, sizeof basic);
    basicpoints = o.basicpoints;
    points1 = o.points1;
    condchanges = o.condchanges;
    elements = o.elements;
    points2 = o.points2;
    // Each effect owns its stat block, so the copy gets a block of its own, or none when the
    // source has none.
    doping.reset(o.doping ? new SJSKSTAT(*o.doping) : nullptr);
    value1 = o.value1;
    value2 = o.value2;
    args = o.args;
}

void SKOUKA0::copybasic(const SKOUKA0 &o)
{
    std::memcpy(basic, o.basic, sizeof basic);
    basicpoints = o.basicpoints;
}

void SKOUKA0::write(SBUFFER &dst) const
{
    k0c.writeblock(dst);
    for (int32_t v : basic)
        ser::write32(dst, v);
    basicpoints.write(dst);
    points1.write(dst);
    points2.write(dst);
    condchanges.write(dst);
    elements.write(dst);
    dst.adddata(doping ? 1 : 0, 1);
    if (doping)
        doping->write(dst);
    ser::write16(dst, value1);
    ser::write16(dst, value2);
    args.write(dst);
}

void SKOUKA0::readstat(const SBUFFER &src, uint32_t &cursor)
{
    doping.reset();
    // Any value but 0 means that a block follows; write() puts 1.
    if (ser::read8(src, cursor) != 0) {
        doping.reset(new SJSKSTAT);
        doping->read(src, cursor);
    }
}

void SKOUKA0::read(const SBUFFER &src, uint32_t &cursor)
{
    k0c.read(src, cursor);
    for (int32_t &v : basic)
        v = ser::read32(src, cursor);
    basicpoints.read(src, cursor);
    points1.read(src, cursor);
    points2.read(src, cursor);
    condchanges.read(src, cursor);
    elements.read(src, cursor);
    readstat(src, cursor);
    value1 = ser::read16(src, cursor);
    value2 = ser::read16(src, cursor);
    args.read(src, cursor);
}

SKOUKA1::HEAD SKOUKA1::head() const
{
    HEAD h;
    uint32_t a = uint32_t(k1a), b = uint32_t(k1b);
    h.visual = int16_t(uint16_t(a));
    h.action = int16_t(uint16_t(a >> 16));
    h.last = uint8_t(b);
    h.kind = uint8_t(b >> 8);
    h.targets = uint8_t(b >> 16);
    h.count = uint8_t(b >> 24);
    return h;
}

void SKOUKA1::sethead(const HEAD &h)
{
    // The casts to uint16_t stop a negative low half from filling the high half with ones: visual
    // -1 and action 2 give 0x0002FFFF, which head() splits back into -1 and 2.
    k1a = int32_t(uint32_t(uint16_t(h.visual)) | uint32_t(uint16_t(h.action)) << 16);
    k1b = int32_t(uint32_t(h.last) | uint32_t(h.kind) << 8 | uint32_t(h.targets) << 16 | uint32_t(h.count) << 24);
}

void SKOUKA1::write(SBUFFER &dst) const
{
    SKOUKA0::write(dst);
    ser::write32(dst, k1a);
    ser::write32(dst, k1b);
    pairs.write(dst);
}

void SKOUKA1::read(const SBUFFER &src, uint32_t &cursor)
{
    SKOUKA0::read(src, cursor);
    k1a = ser::read32(src, cursor);
    k1b = ser::read32(src, cursor);
    pairs.read(src, cursor);
}

void SSKILLINFO0::write(SBUFFER &dst) const
{
    SKOUKA1::write(dst);
    // SKOUKA2 has no write of its own, so its costs are stored here, between the effect and the
    // skill's settings.
    costs.write(dst);
    costitems.write(dst);
    sk0head.writeblock(dst);
    sk0body.writeblock(dst);
    skillpoints.write(dst);
    skillids.write(dst);
    skillsets.write(dst);
}

void SSKILLINFO0::read(const SBUFFER &src, uint32_t &cursor)
{
    SKOUKA1::read(src, cursor);
    costs.read(src, cursor);
    costitems.read(src, cursor);
    sk0head.readblock(src, cursor);
    sk0body.readblock(src, cursor);
    skillpoints.read(src, cursor);
    skillids.read(src, cursor);
    skillsets.read(src, cursor);
}

void SSKILLINFO::write(SBUFFER &dst) const
{
    // The qualified call matters: an unqualified write(dst) would call this override again without
    // end.
    SNMICEX::write(dst);
    skill.write(dst);
}

void SSKILLINFO::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    skill.read(src, cursor);
}

void SKOUKA0::logids() const
{
    // Collects ids only: pairs that fail pairnonzero are left out, and the amounts are not passed
    // on.
    auto idsof = [](const SSRCSHORTARRAY &table) {
        SINDEXCOMBI ids;
        for (const SSRCSHORT &p : table.slots())
            if (SSRCSHORTARRAY::pairnonzero(p))
                ids.add(p.key);
        return ids;
    };
    // Data types 10 and 11: conditions and elements.
    gamestate.addzukset(10, idsof(condchanges));
    gamestate.addzukset(11, idsof(elements));
}
