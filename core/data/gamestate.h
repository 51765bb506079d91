#pragma once
// The game state: everything that changes while a game is played and is saved whole with
// it. Section 4 of the data file holds the state a new game starts from, in the same form.
//
// Dictionary sets: for every data type whose data-type record names a dictionary slot, the
// id-set variable at that slot records the ids of that type the player has met.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"

class SEVVARIA {
public:
    // The first 8 bytes, written and read as one block.
    uint32_t playtime = 0; // 10 ms steps played
    int16_t party = 0;     // current party
    uint8_t spare[2] = {};

    // Word 0 system flags, 1 the result register, 3 the item sort order, 4 system switches.
    SLONGVECTOR flags;
    SSTRARRAY strings;
    SINDEXCOMBIARRAY idsets; // the event script's id sets and the dictionary sets
    SINDEXCOMBI globalids;   // the global conditions
    SSRCSHORTARRAYARRAY bags;
    SITEMBAG items; // the bag shared by all parties

    SEVVARIA() = default;
    SEVVARIA(const SEVVARIA &) = default;
    SEVVARIA &operator=(const SEVVARIA &) = default;
    virtual ~SEVVARIA() = default;

    // The save form: the 8-byte head, then flags, strings, id sets, global ids, bags, items.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    // Replaces the state by the initial state of section 4; false when it could not be loaded.
    bool loadinitial();
    // Play time, party, flags, strings, id sets, global ids, bags and items all cleared.
    void reset();
    // String variable 0, created empty when there is none.
    SSTR *firststr();

    // The dictionary set of a data type, made (with the id sets grown to reach it) when
    // missing; null for a type outside the data-type list or one that keeps no set.
    SINDEXARRAY *zukset(int type);
    // Whether the type's set holds the id; never grows the id sets.
    bool inzuk(int type, int id) const;
    // Adds the id unless the set holds it; returns the set, null when the type keeps none.
    SINDEXARRAY *addzuk(int type, int id);
    // Removes the first occurrence of the id.
    void subzuk(int type, int id);
    // Adds every id of the list that the set does not hold yet, in order.
    void addzukset(int type, SINDEXCOMBI ids);

    // The dictionary slot of a data type; -1 when it keeps none or is outside the list.
    static int zukslot(int type);
};

// The one game state of the program.
extern SEVVARIA gamestate;

// System message n of the game database, null for an n outside the list. A message that
// exists is recorded as met in the dictionary set of the system messages.
SNMICEX *getsysmsg(int n);
