/*
 * Prices shop entries and carries out purchases paid in money and materials. shopitem and
 * shopprice read an entry's fields, and canbuy, buy and maxbuy build on them with the same limits:
 * money, materials and bag room. canbuy tells the player why a purchase is refused, while buy
 * repeats the checks on its own before it changes the bag and the money. loadshop and resizeshop
 * manage the entry list itself.
 */
#include "runtime/dialogs/shopentry.h"

#include <algorithm>

#include "core/data/datatypes.h"
#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/partyrecords.h"
#include "core/data/sections.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/text/msgtemplate.h"

namespace {

constexpr int TEXT_NOMONEY = 12;
constexpr int TEXT_NOROOM = 20;
constexpr int TEXT_NOMATERIAL = 36;
constexpr int32_t MAXBUY = 9999;

void refuse(CSELECTBASE *dialog, int text, int16_t actor, int16_t second)
{
    if (!dialog)
        return;
    MSGTEMPLATE t;
    t.text = gamedb.systexts[text];
    t.actor = gamedb.items.at(actor);
    t.second = gamedb.items.at(second);
    openmessage(dialog, t, dialog->rect);
}

// The first material the bag holds fewer of than n times the need, -1 when none; counted in 64
// bits, since a bag's own multiplication stops at the stack limit.
int16_t shortmaterial(const SITEMBAG &materials, int64_t n, const SITEMBAG &bag)
{
    // Holding exactly the need is enough: a need of 3 for 5 pieces asks for 15, so 15 in the bag
    // passes and 14 returns this key.
    for (const SSRCSHORT &p : materials.slots())
        if (p.key >= 0 && p.value > 0 && mulsat64(p.value, n) > bag.get(p.key))
            return p.key;
    return -1;
}

} // namespace

int16_t shopitem(const SSHOPENTRY &entry)
{
    int16_t item = entry.entryc.get16(SSHOPENTRY_C::ITEM);
    return item >= 0 ? item : int16_t(-1);
}

int64_t shopprice(const SSHOPENTRY &entry)
{
    int64_t addend = entry.entryc.get64(SSHOPENTRY_C::PRICE);
    int16_t item = shopitem(entry);
    if (item < 0)
        return addend;
    // A negative addend lowers the price and can push it below 0, which canbuy, buy and maxbuy all
    // turn down.
    return addsat64(itemprice(item, entry.entryc.get16(SSHOPENTRY_C::RATE)), addend);
}

bool canbuy(const SSHOPENTRY &entry, CSELECTBASE *dialog, int32_t n, const SPARTY &party)
{
    int64_t price = shopprice(entry);
    int16_t item = shopitem(entry);
    // A negative price would pay the player for buying.
    if (price < 0 || n < 0)
        return false;
    // Money, materials and room are tested in this order, and the first failure picks the message.
    if (party.money() < mulsat64(price, n)) {
        refuse(dialog, TEXT_NOMONEY, item, -1);
        return false;
    }
    int16_t missing = shortmaterial(entry.materials, n, party.bag);
    if (missing >= 0) {
        refuse(dialog, TEXT_NOMATERIAL, item, missing);
        return false;
    }
    if (party.bag.room(item) < n) {
        refuse(dialog, TEXT_NOROOM, item, -1);
        return false;
    }
    return true;
}

int32_t buy(const SSHOPENTRY &entry, int32_t n, SPARTY &party)
{
    int16_t item = shopitem(entry);
    int64_t price = shopprice(entry);
    // The cap also keeps n within the int16_t passed to additem.
    n = std::min(n, MAXBUY);
    if (item < 0 || price < 0 || n <= 0)
        return 0;
    if (party.money() < mulsat64(price, n) || shortmaterial(entry.materials, n, party.bag) >= 0 ||
        party.bag.room(item) < n)
        return 0;
    // The items go in first, because materials and money are charged for the number added, not the
    // number asked for.
    int32_t added = party.bag.additem(item, int16_t(n));
    if (added <= 0)
        return 0;
    // Checked above: each material's need is at most what the bag holds, so it fits 16 bits.
    for (const SSRCSHORT &p : entry.materials.slots())
        if (p.key >= 0 && p.value > 0)
            party.bag.removeitem(p.key, int16_t(p.value * added), false);
    party.bag.compact();
    party.addmoney(-mulsat64(price, added));
    gamestate.addzuk(DATATYPE_ITEM, item);
    return added;
}

int32_t maxbuy(const SSHOPENTRY &entry, const SPARTY &party)
{
    int64_t price = shopprice(entry);
    if (price < 0)
        return 0;
    // A price of 0 is raised to 1 to avoid dividing by zero. With 1000 money and a price of 300
    // this gives 3.
    int64_t byMoney = party.money() / std::max<int64_t>(price, 1);
    int64_t most = std::min<int64_t>(byMoney, MAXBUY);
    most = std::min<int64_t>(most, party.bag.fitcount(entry.materials));
    most = std::min<int64_t>(most, party.bag.room(shopitem(entry)));
    return int32_t(std::max<int64_t>(most, 0));
}

void loadshop(SSHOPLIST &shop, int16_t id)
{
    shop.clear();
    // A failed read may leave entries behind, so the list is emptied again.
    if (id >= 0 && !loadrecord(shop, SECTION_SHOPS, id))
        shop.clear();
}

void resizeshop(SSHOPLIST &shop, int n)
{
    if (n < 0)
        n = 0;
    if (size_t(n) < shop.entries.size())
        shop.entries.resize(size_t(n));
    // Stops when addentry fails, so the list can end shorter than n rather than loop forever.
    while (shop.entries.size() < size_t(n))
        if (!shop.addentry())
            break;
}
