#pragma once
// Rules over a whole party: the walking order, counting members that can still act, and the
// conditions the party holds together. Members are looked up in the member table.
#include <cstdint>

#include "core/data/partyrecords.h"

// The member shown as the n-th walking character: slots taken cyclically from the leader,
// first the members that walk visibly, then those whose conditions both skip turns and show no
// pose; -1 when there are fewer.
int16_t partywalker(const SPARTY &party, int n);
// Members of the formation that are not out at all (by their conditions).
int16_t countable(const SFORMATION &formation);
// True when no member of the formation is still in the fight.
bool alldown(const SFORMATION &formation);
// The union of the members' effective conditions, the larger level per condition.
SCOND partyconds(const SFORMATION &formation);

// Sets every member of the formation on its place: the slot's placements, when not negative,
// replace the member's standing position and battle group; its position is the slot's, moved
// by the standing position along the spacing of the positions. Only the formation's members
// stay present; each is recorded as seen.
void placemembers(const SFORMATION &formation);
// How many of the item the formation's members have equipped.
int16_t equippedcount(const SFORMATION &formation, int16_t item);
