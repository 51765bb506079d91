#pragma once
// The item lists of the item dialog: which items a dialog kind offers, the cell of each item
// with its count or its equipped mark, and the commands below them.
//
// Kinds (the dialog's modes): 0 use, 1 discard, 2 sell, 3 use in battle, 4 equip, 5 the list of
// a shop, 7 the formation's equipment, 8 every member's equipment, 9 store in the shared bag,
// 10 take from it, 11 view only.
#include <cstdint>

#include "core/base/sstr.h"

class CBCHARA;
class CMEMBER;
class SITEMBAG;
class SPARTY;
class SSLCLIST;
class SSRCINDARRAY;

// Whether the item passes the filter of a dialog kind: kind 3 wants a use effect, kind 4 an
// equipment part that fits the slot and the job table (when given); option switches let all
// through. A negative item (an empty place) passes.
bool itemusable(int kind, int slot, int16_t item, const SSRCINDARRAY *jobs);
// The item's price at a rate in percent, rounded up; 0 for a negative item.
int64_t itemprice(int16_t item, int32_t rate);
// Whether the member may change what is in a slot type; a fixed type refuses, appending its
// reason to the text when one is given.
bool typechangeable(const CMEMBER &member, int kind, int type, SSTR *text);

// The tests of using an item that belong to item use, which the runtime installs; without them
// an item with a use effect counts as usable.
struct SITEMLISTTESTS {
    // Whether the item can be used outside battle now.
    bool (*usablenow)(int16_t item) = nullptr;
    // Whether the holder can start using the item.
    bool (*canstartuse)(CBCHARA &holder, int16_t item) = nullptr;
};
extern SITEMLISTTESTS itemlisttests;

// Fills the list with the equipment the kind shows (the holder's in kind 3, the party's
// formation's in kind 7, every member's in kind 8), then the bag's items and empty places, then
// the commands of the kind. options bit 0 leaves out the kind's extra command; rate is the
// price rate of selling in percent.
void filllist(const SITEMBAG &bag, SSLCLIST &list, CBCHARA *holder, const SPARTY *party, int kind, int options,
              int slot, int32_t rate);
