#pragma once
// Stat blocks of members: a block's main status grown to a level, the merge of one block into
// another, the bounds of the stats, and the tests of the equipment and job slots.
#include <cstdint>

#include "core/data/statblock.h"

class CBCHARA;
class SINDEXCOMBIARRAY;
class SSRCINDARRAY;

// The flags of equipment and job slot types, in bit order.
enum : int32_t {
    SLOTSHOWN = 0x001,      // "dsp"
    SLOTENABLED = 0x002,    // "enab"
    SLOTCHANGE = 0x004,     // "chab"
    SLOTBATTLE = 0x008,     // "bcab"
    SLOTHIDDEN = 0x010,     // "undsp"
    SLOTDISABLED = 0x020,   // "unenab"
    SLOTNOCHANGE = 0x040,   // "unchab"
    SLOTNOBATTLE = 0x080,   // "unbcab"
    SLOTNOBLANK = 0x100,    // "noblank"
};

// Kinds of what goes into a slot: items into equipment slots, jobs into job slots.
enum : int { SLOTITEM = 7, SLOTJOB = 9 };

// The block's main status at a level. Without a growth factor, or for a negative level, the
// values as stored; otherwise the level is held within the block's lowest and highest level
// and every stat v becomes v x (f(level) / f(reference))^(growth exponent x factor), rounded
// away from zero. A curve of 0 at the reference level gives no growth.
SMAINSTATUS mainstatus(const SJSKSTAT &block, int level);
// Merges the other block, grown to the level, into this one: stats, resistance tables and
// conditions, and the skill-use entries the level reaches; with apply also the id lists, the
// type flags, the key-to-skill table and the pictures. Whether the block changes.
bool mergestats(SJSKSTAT &block, const SJSKSTAT &other, int level, bool apply);
// Adds the entries of the other list the level reaches (every entry for a negative level);
// without apply only tests. Whether the list changes.
bool addallskills(SJSKILLLIST &list, const SJSKILLLIST &other, int level, bool apply);
// Every stat within the bounds of its stat record.
void clampstatus(SMAINSTATUS &main);

// Whether the item's (SLOTITEM) or job's (SLOTJOB) slot list allows the slot; a negative slot
// or an empty list allows any.
bool canequipslot(int slot, int16_t id, int kind);
// The first slot whose allowed list (when not empty) does not hold the table's id for the
// slot; -1 when every requirement is met.
int matchcondset(const SINDEXCOMBIARRAY &sets, const SSRCINDARRAY &table);
// The battler's flags for a slot type (from its current stat block) with the type's own: true
// when they have a required bit and no forbidden bit.
bool hastypeflags(const CBCHARA &battler, int kind, int type, int32_t required, int32_t forbidden);
// The slot types of a kind.
int slottypecount(int kind);
