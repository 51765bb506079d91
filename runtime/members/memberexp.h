#pragma once
// A member's experience and equipment as the player reads of them: the experience gain with
// its message lines (gain, level, raised stats, new skills) and the refusal lines of slots.
#include <cstdint>

class CMEMBER;
class SSTR;

// Scales the amount by the member's conditions (the low byte of mode is the rate, see scaleexp), adds it and
// recalculates. With a text: the gain line, then when levels were gained the level line, a
// line per raised stat (when event switch 0x100000 asks for them) and a line per new skill;
// the level-up sound is queued once. The scaled amount.
int64_t gainexp(CMEMBER &member, int64_t amount, int mode, SSTR *text);
// Whether the member may take the item (kind 7) or job (kind 9) in the slot; a refused item
// appends its reason to the text when one is given.
bool canequip(const CMEMBER &member, int slot, int16_t id, int kind, SSTR *text);
