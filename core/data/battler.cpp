/*
 * Builds, stores and loads enemy and member records. Each class handles its own parts and calls
 * its bases by name, all passing one cursor along, so every read must take the parts in the order
 * of its write. After loading, ids are checked against the limits of the loaded data.
 */
#include "core/data/battler.h"

#include "core/data/sections.h"

#include "core/base/datafile.h"
#include "core/data/recordlimits.h"

using namespace omra;

void SDROP::put(uint8_t *p) const
{
    // An empty item of -1 is stored as 65535 and becomes -1 again in the 16-bit field.
    ser::put16(p, uint16_t(item));
    ser::put16(p + 2, uint16_t(amount));
    ser::put16(p + 4, uint16_t(chance));
}

void SDROP::get(const uint8_t *p)
{
    item = ser::get16(p);
    amount = ser::get16(p + 2);
    chance = ser::get16(p + 4);
}

SBCHLOAD::SBCHLOAD()
{
    stats.pictures.walkspeed = 1;
    stats.pictures.battlespeed = 1;
}

SBCHLOAD::SBCHLOAD(int id) : SBCHLOAD()
{
    // A negative id leaves the defaults from the delegated constructor.
    if (id < 0)
        return;
    SBUFFER buf;
    DATAFILEREADS datareads;
    loadsection(&buf, 5, id);
    // A record that could not be loaded has been reported; it stays a new record instead of
    // reading zeros over its defaults.
    if (buf.empty())
        return;
    uint32_t cursor = 0;
    // A damaged record is said once to be damage in the data file and not used either.
    readdatarecord(*this, buf, cursor);
}

void SBCHLOAD::copyrecord(const SBCHLOAD &o)
{
    // Battlers cannot be copied whole; this takes over the stored record and leaves any battle
    // state as it is.
    if (this == &o)
        return;
    assign(o);
    bchc = o.bchc;
    drops = o.drops;
    stats = o.stats;
}

void SBCHLOAD::write(SBUFFER &dst) const
{
    // The stats go before the drops, unlike the order of the members in the class.
    SNMICEX::write(dst);
    bchc.writeblock(dst);
    stats.write(dst);
    drops.write(dst);
}

void SBCHLOAD::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    bchc.read(src, cursor);
    stats.read(src, cursor);
    drops.read(src, cursor);
}

void SPCOND::write(SBUFFER &dst) const
{
    points.write(dst);
    conds.write(dst);
}

void SPCOND::read(const SBUFFER &src, uint32_t &cursor)
{
    points.read(src, cursor);
    conds.read(src, cursor);
    conds.dropunknown();
}

void SDMG::clear()
{
    dmgc.zero();
    points.clear();
    points2.clear();
    conds.clear();
    conds2.clear();
    stats.clear();
}

void SMEMVARIA::write(SBUFFER &dst) const
{
    memc.writeblock(dst);
    jobs.write(dst);
    equipment.write(dst);
}

void SMEMVARIA::read(const SBUFFER &src, uint32_t &cursor)
{
    memc.read(src, cursor);
    jobs.read(src, cursor);
    equipment.read(src, cursor);
    const SRECORDLIMITS &lim = recordlimits();
    // Turns a count into the highest id: 12 gives 11 and 0 gives -1. A negative count gives 32767,
    // the largest 16-bit id, so it sets no real bound.
    auto upper = [](int n) { return n < 0 ? 32767 : n - 1; };
    jobs.cutpairs(upper(lim.jobtypes), -1, upper(lim.jobs), -1, -1);
    equipment.cutpairs(upper(lim.eqtypes), -1, upper(lim.items), -1, -1);
}

CMEMBER::CMEMBER()
{
    owner = this;
    membervalue1 = 0;
    membervalue2 = 0;
    ismember = 1;
}

void CMEMBER::write(SBUFFER &dst) const
{
    // These two lines match SPCOND::write, which is why read can use SPCOND::read. The qualified
    // calls below bypass virtual dispatch, which would lead back here.
    points.write(dst);
    conds.write(dst);
    SBCHLOAD::write(dst);
    SMEMVARIA::write(dst);
    ser::write16(dst, membervalue1);
    ser::write16(dst, membervalue2);
}

void CMEMBER::read(const SBUFFER &src, uint32_t &cursor)
{
    SPCOND::read(src, cursor);
    SBCHLOAD::read(src, cursor);
    SMEMVARIA::read(src, cursor);
    membervalue1 = ser::read16(src, cursor);
    membervalue2 = ser::read16(src, cursor);
}
