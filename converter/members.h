#pragma once
// Member and enemy lines. Both embed the battler part (battlerdef.h).
//
// Member line:
//   id, name, (extra names), icon, defvalue, value1, value2, (type=job, ...), (type=item, ...),
//   reference level, maximum level, level, experience, <battler part>, value, description
// The experience field may be empty (the amount the level needs), "L<n>" (the amount level n
// needs) or a number; a negative result becomes the experience scale of the base settings.
//
// Enemy line:
//   id, name, (extra names), icon, <battler part>, value, description
#include <cstdint>

#include "core/data/battler.h"
#include "core/data/containers.h"

// The members of the member file, one per logical line, written with a 16-bit count.
class SMEMBERDEFS : public SVOIDARRAY {
public:
    SVOID *newitem() const override { return new CMEMBER; }
    CMEMBER *at(int i) const { return static_cast<CMEMBER *>(get(i)); }
};

// Reads the file of data type 3 into members (one default member per logical line, then each
// line parsed into its member). False when the file cannot be opened (reported; no members).
bool loadmemberdefs(SMEMBERDEFS &members);

// One member line. A line without identifier leaves the member as constructed. False only
// when the tail reports missing fields.
bool parsemember(CMEMBER &member, char *&cursor);

// One enemy line; a line without identifier leaves the default record.
bool parseenemy(SBCHLOAD &enemy, char *&cursor);
