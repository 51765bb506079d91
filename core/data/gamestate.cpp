/*
 * Keeps the running game state in one global object and moves it to and from a buffer in a fixed
 * order. It also holds sets of ids by data type: zukslot turns a type into a slot through gamedb,
 * and the other zuk methods work on idsets at that slot. The database must be filled first,
 * because without a record for the type there is no slot and these methods do nothing.
 */
#include "core/data/gamestate.h"

#include "core/data/gamedb.h"
#include "core/data/sections.h"

SEVVARIA gamestate;

namespace {
// The data type of the system messages.
constexpr int DATATYPE_SYSMSG = 1;
} // namespace

void SEVVARIA::write(SBUFFER &target) const
{
    target.adddata(playtime, 4);
    target.adddata((uint32_t)party, 2);
    target.addbytes(spare, 2);
    flags.write(target);
    strings.write(target);
    idsets.write(target);
    globalids.write(target);
    bags.write(target);
    items.write(target);
}

void SEVVARIA::read(const SBUFFER &source, uint32_t &cursor)
{
    playtime = source.readdata(4, cursor);
    party = (int16_t)source.readdata(2, cursor);
    // Cleared first, so that a buffer ending here does not leave old bytes.
    spare[0] = spare[1] = 0;
    source.readdata2(spare, 2, cursor);
    flags.read(source, cursor);
    strings.read(source, cursor);
    idsets.read(source, cursor);
    globalids.read(source, cursor);
    bags.read(source, cursor);
    items.read(source, cursor);
}

bool SEVVARIA::loadinitial()
{
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_INITSTATE, -1);
    // The reset comes before the empty check, so a failed load also ends in a new state.
    reset();
    if (buffer.empty())
        return false;
    uint32_t cursor = 0;
    read(buffer, cursor);
    return true;
}

void SEVVARIA::reset() { *this = SEVVARIA(); }

SSTR *SEVVARIA::firststr() { return strings.atgrow(0); }

int SEVVARIA::zukslot(int type)
{
    const SDTPINFO *dtp = gamedb.datatype(type);
    // A negative result means the type has no set; callers test for that before using the slot.
    return dtp ? dtp->dictslot : -1;
}

SINDEXARRAY *SEVVARIA::zukset(int type)
{
    int slot = zukslot(type);
    if (slot < 0)
        return nullptr;
    // Asking for a set can enlarge idsets, which inzuk and subzuk avoid by using at.
    return idsets.atgrow(slot);
}

bool SEVVARIA::inzuk(int type, int id) const
{
    int slot = zukslot(type);
    const SINDEXCOMBI *set = slot >= 0 ? idsets.at(slot) : nullptr;
    return set && set->contains((int16_t)id);
}

SINDEXARRAY *SEVVARIA::addzuk(int type, int id)
{
    SINDEXARRAY *set = zukset(type);
    if (set)
        set->addunique((int16_t)id);
    // Null when the type has no set, and then nothing was added.
    return set;
}

void SEVVARIA::subzuk(int type, int id)
{
    // Removing needs no set to exist, so the id sets are not grown for it.
    int slot = zukslot(type);
    if (SINDEXCOMBI *set = slot >= 0 ? idsets.at(slot) : nullptr)
        set->remove((int16_t)id);
}

void SEVVARIA::addzukset(int type, SINDEXCOMBI ids)
{
    // ids is a copy, so one of this object's own sets can be passed even if idsets grows here.
    if (SINDEXARRAY *set = zukset(type))
        set->addset(ids);
}

SNMICEX *getsysmsg(int n)
{
    // Every number asked for is recorded, whether or not the message exists.
    gamestate.addzuk(DATATYPE_SYSMSG, n);
    return gamedb.sysmsgs.at(n);
}
