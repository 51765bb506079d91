#pragma once
// Whether a battler may use an item's or skill's effect: the member's jobs, the action test of
// the battler's state and costs, and before an action starts also the usable-when rules and the
// required items. Refusals are lines of a text; without one a test stops at the first refusal.
#include <cstdint>

class CBATTLE;
class CBCHARA;
class CFIELD;
class SSKILLINFO0;
class SSTR;

// The action test with each refusal line filled with the battler's names.
bool checkactionnamed(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text);
// For a member its jobs' permission, then the action test; for others the action test.
bool canuse(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text);
// The test before an action starts: an effect of kind "none" never; the usable-when rules and the
// escape rule of the battle (with the current party's bag for the required items of a member),
// then canuse. field and battle: where the rules are evaluated (either may be null).
bool canuseaction(const CBCHARA &battler, const SSKILLINFO0 &definition, CFIELD *field, CBATTLE *battle,
                  SSTR *text);
// Whether the item can be used outside battle now: it has a use effect that the field use in
// test form accepts (usable-when rules, required items, someone in the party who may use it).
bool itemusablenow(int16_t item);
// Whether the holder can start using the item: it has a use effect and canuseaction passes.
bool canstartuseitem(const CBCHARA &holder, int16_t item);
// Lets the dialogs ask whether a member can use an effect, and the item lists whether an item
// can be used now.
void installactiontests();
