#pragma once
// Stand-ins for the member rules that the member and battler commands call and that are being
// written beside these commands (recalculation, experience, slots, initial records). Each does
// the least that keeps the commands' own effects right; they go once the rules are here.
#include <algorithm>
#include <cstdint>

#include "core/data/battler.h"

namespace standin {

inline void recalc(CBCHARA &) {}
inline void setexp(CMEMBER &member, int64_t amount, int)
{
    member.memc.set64(SMEMVARIA_C::EXP, std::clamp<int64_t>(amount, 0, 9999999999999999LL));
    recalc(member);
}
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
inline bool loadinitial(CMEMBER &, int) { return false; }
// The stat block of the battler's source record; the battler's own base block meanwhile.
inline const SJSKSTAT &sourcestats(const CBCHARA &battler, SBCHLOAD &) { return battler.stats; }

} // namespace standin
