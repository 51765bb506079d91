#pragma once
// Enemy-group and party lines.
//
// Enemy-group line:
//   id, name, (extra names), icon, event 1, event 2, (entry, entry, ...), value, description
//   entry = battler(x=, y=, gdpos=, subgrp=, q=, downefc=)   battler: an enemy or a member
// Party line:
//   id, name, (extra names), icon, ((member, x, y, placeA, placeB), ...), money, (items),
//   value, description
#include "core/data/containers.h"
#include "core/data/partyrecords.h"

// One enemy-group line; a line without identifier leaves the group empty. False only when
// the tail reports missing fields.
bool parseenemygroup(SENEMYGROUP &group, char *&cursor);

// One entry "battler(options)" (an optional leading "(" is skipped); every field takes its
// default first: x 0, y 0, gdpos 2, subgrp -1, q 1, downefc -2. An enemy named is marked used.
void parsegroupmember(SENEMYENTRY &entry, const char *text, const char *context);

// The parties of the party file, one per logical line, written with a 16-bit count.
class SPARTYDEFS : public SVOIDARRAY {
public:
    SVOID *newitem() const override { return new SPARTY; }
    SPARTY *at(int i) const { return static_cast<SPARTY *>(get(i)); }
};

// Reads the file of data type 4 into parties, as loadmemberdefs does for members.
bool loadpartydefs(SPARTYDEFS &parties);

// One party line; a line without identifier leaves the party as constructed.
bool parseparty(SPARTY &party, char *&cursor);

// "((member, x, y, placeA, placeB), ...)": replaces the slots. A member named in an earlier
// slot leaves the later slot empty (member -1). context gains "：セル指定" for the field checks.
void parseformation(SFORMATION &formation, const char *text, const char *context);
