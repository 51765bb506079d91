#pragma once
// The builders of sections 1 to 22 of "b_info.dat": each reads its definition file line by
// line, turns every logical line into one record (a line whose parse failed still gives a record
// with its defaults, so record indexes match the key lists) and serialises the records into the
// section buffer. convert then finishes the section.
#include <cstdint>

#include "core/base/sbuffer.h"

// Count form: a 16-bit count and the records in line order.
void buildmembers(SBUFFER &section, int32_t number);      // 1
void buildparties(SBUFFER &section, int32_t number);      // 2
void buildfixedcharas(SBUFFER &section, int32_t number);  // 3
void buildinitstate(SBUFFER &section, int32_t number);    // 4: one game state
void buildmusic(SBUFFER &section, int32_t number);        // 10 music, 11 sounds
void buildpictures(SBUFFER &section, int32_t number);     // 12 to 17 and 19
void buildframes(SBUFFER &section, int32_t number);       // 18
void buildinputscreen(SBUFFER &section, int32_t number);  // 21: one structure

// Record-list form: every record appended scrambled on its own.
void buildenemies(SBUFFER &section, int32_t number);      // 5
void buildenemygroups(SBUFFER &section, int32_t number);  // 6
void buildeffects(SBUFFER &section, int32_t number);      // 7
void buildbattlefields(SBUFFER &section, int32_t number); // 8
void buildmaps(SBUFFER &section, int32_t number);         // 9
void buildshops(SBUFFER &section, int32_t number);        // 20
void buildmovepoints(SBUFFER &section, int32_t number);   // 22
