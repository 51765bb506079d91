#pragma once
// Stand-ins for member rules that the member and battler commands call: putting an id into a
// slot as the commands do it (without the slot and bag checks of the menus' equipping), and the
// stat block of a battler's source record.
#include "core/data/battler.h"
#include "runtime/rules/recalc.h"

namespace standin {

// Puts an id into a job (kind 9) or equipment slot; flag 2 recalculates.
inline bool equip(CMEMBER &member, int slot, int16_t id, int flags, int kind)
{
    SSRCINDARRAY &table = kind == 9 ? member.jobs : member.equipment;
    int16_t at = table.findoradd(int16_t(slot));
    if (!table.valid(at))
        return false;
    table[at] = SSRCIND{int16_t(slot), id};
    if (flags & 2)
        recalc(member);
    return true;
}

// The stat block of the battler's source record; the battler's own base block meanwhile.
inline const SJSKSTAT &sourcestats(const CBCHARA &battler, SBCHLOAD &) { return battler.stats; }

} // namespace standin
