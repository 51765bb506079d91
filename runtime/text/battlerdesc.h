#pragma once
// Descriptions of members and enemies, with the slot lines and the point and condition block of
// a battler that they show.
#include <cstdint>

#include "core/base/sstr.h"

class CBCHARA;
class CMEMBER;
class SBCHLOAD;
class SNMICEX;

// The record in a member's equipment (kind 7) or job (kind 9) slot type; an empty slot gives the
// type's own word for nothing; null for a type outside the table.
const SNMICEX *slotinfo(const CMEMBER &member, int type, int kind);
// One label-and-value line per equipment (kind 7) or job (kind 9) slot type the member shows:
// the type and what it holds.
void slotstext(SSTR &description, const CMEMBER &member, int kind);
// The battler's name text: flag 1 leaves the name out and puts headings over the parts; flag 2
// adds the point values the database names with their maxima. Then the standing position and
// the conditions, when the game has conditions.
void battlernametext(SSTR &text, const CBCHARA &battler, int flags);
// A member or an enemy: names, level, experience and slots of a member, the battler's points
// and conditions, its stat block, the rewards and drops and, for an enemy, the defeat count of
// defeatkey (bag 0; -1 none). Event flag word 4 bit 18 (brief) keeps the title and the rewards.
void describebattler(SSTR *description, SSTR *title, const CBCHARA *battler, const SBCHLOAD *record,
                     int16_t defeatkey);
void describemember(const CMEMBER &member, SSTR *description, SSTR *title);
