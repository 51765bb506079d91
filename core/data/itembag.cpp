// The operations of an item bag that know about the items: stack limits, orders, the dictionary.
#include <algorithm>

#include "core/base/sjis.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/tables.h"

namespace {

constexpr int ITEMTYPE = 7; // the items' data type in the dictionary

// Largest slot id of the item's equipment part; -1 for an empty slot list, -2 without one.
int equipkey(const SITEMINFO *info)
{
    if (!info || !info->equip)
        return -2;
    int best = -1;
    const SINDEXCOMBI &slots = info->equip->slots;
    for (int i = 0; i < slots.count(); i++)
        best = std::max(best, int(slots[i]));
    return best;
}

// A count of items is always finite: the tables' infinity (10000) would pass every cap, so it
// counts as the largest finite number.
int16_t finitecount(int32_t n)
{
    return int16_t(std::clamp<int32_t>(n, -SSRCSHORTARRAY::LIMIT, SSRCSHORTARRAY::LIMIT));
}

uint32_t pricelow(const SITEMINFO *info)
{
    return info ? uint32_t(uint64_t(info->itemc.get64(SITEMINFO_C::PRICE))) : 0;
}

// Order of two names by their Shift-JIS characters.
int namecompare(const SITEMINFO *a, const SITEMINFO *b)
{
    SSTR x = a ? a->getname() : SSTR();
    SSTR y = b ? b->getname() : SSTR();
    return sjiscompare(x.c_str(), y.c_str());
}

} // namespace

bool SITEMBAG::validitem(int16_t item) { return item >= 0 && item < gamedb.items.count(); }

int16_t SITEMBAG::stacklimit(int16_t item)
{
    if (!validitem(item))
        return 0;
    const SITEMINFO *info = gamedb.items.at(item);
    return info ? info->itemc.get16(SITEMINFO_C::STACKLIMIT) : int16_t(0);
}

int16_t SITEMBAG::room(int16_t item) const
{
    if (!validitem(item))
        return 0;
    return int16_t(int32_t(stacklimit(item)) - int32_t(get(item)));
}

int16_t SITEMBAG::additem(int16_t item, int16_t n)
{
    if (!validitem(item) || n == 0)
        return 0;
    return SSRCSHORTARRAY::addpair(SSRCSHORT{item, finitecount(n)}, std::max<int16_t>(stacklimit(item), 0), 0,
                                   true);
}

void SITEMBAG::addbag(const SITEMBAG &other)
{
    std::vector<SSRCSHORT> pairs = other.slots(); // other may be this bag
    normalize();
    for (auto &p : pairs)
        addpair(p);
}

SITEMBAG SITEMBAG::times(int32_t n) const
{
    SITEMBAG out;
    for (auto &p : items) {
        // The product is held in a count's 16 bits; beyond them it saturates.
        int64_t product = std::clamp<int64_t>(int64_t(n) * p.value, INT16_MIN, INT16_MAX);
        out.additem(p.key, int16_t(product));
    }
    return out;
}

int16_t SITEMBAG::removeitem(int16_t item, int16_t n, bool compactafter)
{
    // An absent item must not take a slot on its way to nothing.
    if (item < 0 || n <= 0 || indexof(item) < 0)
        return 0;
    int16_t removed = int16_t(-SSRCSHORTARRAY::addpair(SSRCSHORT{item, finitecount(-n)}, LIMIT, 0, true));
    if (compactafter && removed != 0)
        compact();
    return removed;
}

void SITEMBAG::removebag(const SITEMBAG &other)
{
    std::vector<SSRCSHORT> pairs = other.slots();
    for (auto &p : pairs)
        removepair(p, false);
    compact();
}

int16_t SITEMBAG::fitcount(const SSRCSHORTARRAY &requirements) const
{
    int32_t fit = -1;
    for (auto &r : requirements.slots()) {
        if (r.key < 0 || r.value <= 0)
            continue;
        int32_t times = int32_t(get(r.key)) / r.value;
        if (fit < 0 || times < fit)
            fit = times;
    }
    return fit < 0 ? LIMIT : int16_t(fit);
}

void SITEMBAG::swapitems(int16_t a, int16_t b)
{
    int16_t i = indexof(a);
    int16_t j = indexof(b);
    if (i < 0 || j < 0)
        return;
    std::swap(items[size_t(i)], items[size_t(j)]);
}

void SITEMBAG::normalize()
{
    mergedups(LIMIT, -LIMIT);
    for (auto &p : items) {
        if (p.key < 0)
            continue;
        if (p.value > 0 && validitem(p.key))
            p.value = std::min(p.value, std::max<int16_t>(stacklimit(p.key), 0));
        else
            p = SSRCSHORT{-1, 0};
    }
    compact();
}

void SITEMBAG::addzuk() const
{
    for (auto &p : items) {
        if (p.key < 0)
            continue;
        gamestate.addzuk(ITEMTYPE, p.key);
        // What an item does becomes known with it: the conditions and elements of its use.
        if (validitem(p.key))
            if (const SITEMINFO *item = gamedb.items.at(p.key); item && item->effect)
                item->effect->logids();
    }
}

double SITEMBAG::compare(int16_t x, int16_t y, int8_t kind) const
{
    const SITEMINFO *a = validitem(x) ? gamedb.items.at(x) : nullptr;
    const SITEMINFO *b = validitem(y) ? gamedb.items.at(y) : nullptr;
    switch (kind) {
    case 2: return namecompare(b, a) < 0;
    case 3: return namecompare(b, a) > 0;
    case 4: return pricelow(b) < pricelow(a);
    case 5: return pricelow(b) > pricelow(a);
    case 6: return equipkey(b) < equipkey(a);
    case 7: return equipkey(b) > equipkey(a);
    default: return 0;
    }
}
