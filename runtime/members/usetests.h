#pragma once
// The tests of whether a battler may use an effect and whether an item can be used now, which
// the item and skill lists, the item member selection and the field use ask. Nothing is shown
// and nothing changes; refusal lines go to the text when one is given.
#include <cstdint>

class CBCHARA;
class SSKILLINFO0;
class SSTR;

// A member must meet the definition's job requirements; then every battler must be able to act
// (present, standing, the points to pay, no condition in the way).
bool canuse(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text);
// The start of an action: a definition of kind none never; the usable-when rules and, for a
// member, the items the cost needs in the current party's bag; then canuse.
bool canuseaction(const CBCHARA &battler, const SSKILLINFO0 &definition, SSTR *text);
// Whether the item can be used outside battle now: it has a use effect that the field use in
// test form accepts (usable-when rules, required items, someone in the party who may use it).
bool itemusablenow(int16_t item);
// Whether the holder can start using the item: it has a use effect and canuseaction passes.
bool canstartuseitem(const CBCHARA &holder, int16_t item);

// Points the dialogs' member test and the item lists' use tests at these.
void installusetests();
