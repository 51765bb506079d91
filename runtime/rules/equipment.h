#pragma once
// Putting items into a member's equipment slots and jobs into its job slots, and taking items
// out again. Items move between the slots and the current party's bag.
#include <cstdint>

class CMEMBER;

// Whether the item (kind 7) or job (kind 9) may go into the slot: the slot within the types,
// allowed by the item's or job's slot list and, for items, by their job requirements.
bool fitsslot(const CMEMBER &member, int slot, int16_t id, int kind);
// Puts the id into the slot; a negative id empties it, an id that does not fit changes nothing.
// For items, flag 0x01 takes the new item from the current party's bag (nothing happens when
// the bag has none) and returns the old one to it; flag 0x02 recalculates. Whether the slot
// was set.
bool equip(CMEMBER &member, int slot, int16_t id, int flags, int kind);
// For each equipment slot holding the item, in order and, unless mode is 0, at most count of
// them: mode 1 empties the slot, mode 2 puts the replacement there when it fits, else empties
// the slot and adds the replacement to the party's bag; mode 0 only counts. The matches.
int unequipitem(CMEMBER &member, int16_t item, int mode, int count, int16_t replacement);
