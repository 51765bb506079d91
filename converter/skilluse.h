#pragma once
// Skill-use rules of battlers, jobs and the common skill list: when and how an automatic
// battler uses a skill, and the point-value range condition that rules and conditions share.
//
//   skill list text   entry; entry; ...        entry = (use, level) or use
//   use               name(option, option, ...)
//   options           pri=a+b  freq=n  tgn=a-b  turn=a+b  turnrg=a-b  cdp=kind:low-high
//                     flag=alone|group|atenctr|noatenctr|nusatenctr  count=n
//
// Every parser reports through its context and goes on; none returns a value callers need.
#include <cstddef>
#include <cstdint>

#include "core/data/serial.h"

class SJSKILLLIST;
struct SSKILLUSE;

// Turn range upper end that stands for "no limit": every turn count from 1 to 18 divides it.
inline constexpr int32_t NOTURNLIMIT = 12252240;

// A point-value range condition: the point kind (-1 none) and two bounds in 1/3600 of the
// maximum (-1 for an empty bound, 3601 for "inf"). Stored as 12 bytes: kind (i16) at 0, the
// second bound (i32) at 4, the first bound (i32) at 8.
struct SCDPRANGE {
    int16_t kind = -1;
    int32_t first = -1;  // the bound before "-"
    int32_t second = -1; // the bound after "-"

    // Puts the 12 bytes into a raw block at offset.
    template <size_t N> void store(omra::ser::SRAWBLOCK<N> &block, size_t offset) const
    {
        static_assert(N >= 12);
        block.set16(offset, kind);
        block.set16(offset + 2, 0);
        block.set32(offset + 4, second);
        block.set32(offset + 8, first);
    }
};

// "kind:first-second": the kind from the point-value keys (type 13), the bounds as bounded
// values 0 to 3600 with the scale 3600. text may be null (kind -1, bounds -1).
void parsecdprange(SCDPRANGE &out, const char *text, const char *context);

// One use text "name(options)" from the cursor into entry: every field takes its default
// (the level 0), then the options. The named skill is marked used. context gains "使用技指定".
void parseskilluse(SSKILLUSE &entry, char *&cursor, const char *context);

// A use text (bracket-aware field) and then a level (the next field) from the cursor.
void parseskillusewithvalue(SSKILLUSE &entry, char *&cursor, const char *context);

// Entries separated by ",", ";" or ")" from the cursor, appended to list; each entry is
// "(use, level)" or a bare use (level 0).
void parseskilllist(SJSKILLLIST &list, char *&cursor, const char *context);
