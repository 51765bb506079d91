#pragma once
// Prices of items and shop entries, and buying from a shop entry with money and materials.
// Every amount is 64-bit and saturates: a price times a count never wraps.
#include <cstdint>

#include "core/data/shoprecords.h"
#include "runtime/members/itemlist.h"

class SPARTY;
class CSELECTBASE;

// The entry's item, -1 when it sells nothing.
int16_t shopitem(const SSHOPENTRY &entry);
// With an item: the rated item price plus the addend; without: the addend.
int64_t shopprice(const SSHOPENTRY &entry);
// Whether the party can buy n: money for price x n, the materials n times over and room for n
// more. A refusal is shown over the dialog when one is given. A negative price is refused.
bool canbuy(const SSHOPENTRY &entry, CSELECTBASE *dialog, int32_t n, const SPARTY &party);
// Buys n or as many as fit: the items added, the materials and the money taken for the number
// added, the item recorded as met. The number bought.
int32_t buy(const SSHOPENTRY &entry, int32_t n, SPARTY &party);
// The most the party can buy now: by money, 9999, materials and room; 0 at a negative price.
int32_t maxbuy(const SSHOPENTRY &entry, const SPARTY &party);

// Reads shop `id` of the game data; an empty shop for a negative id or one that is missing.
void loadshop(SSHOPLIST &shop, int16_t id);
// Keeps entries 0 .. n-1; a longer list gets new entries.
void resizeshop(SSHOPLIST &shop, int n);
