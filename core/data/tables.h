// Key-value tables with saturating arithmetic: items with counts, conditions with levels,
// element and condition rates. 9999 is the ordinary limit, 10000 stands for infinity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/containers.h"

struct SSRCSHORT {
    int16_t key = -1;
    int16_t value = 0;
    bool operator==(const SSRCSHORT &) const = default;
};

class SSRCSHORTARRAY {
public:
    static constexpr int16_t INFINITE = 10000;
    static constexpr int16_t LIMIT = 9999;

    SSRCSHORTARRAY() = default;
    SSRCSHORTARRAY(std::initializer_list<SSRCSHORT> slots) : items(slots) {}
    SSRCSHORTARRAY(const SSRCSHORTARRAY &) = default;
    SSRCSHORTARRAY &operator=(const SSRCSHORTARRAY &) = default;
    virtual ~SSRCSHORTARRAY() = default;
    // Ordering of the sort modes other than 0 and 1: non-zero when key b sorts before key a.
    virtual double compare(int16_t a, int16_t b, int8_t mode) const;

    static int16_t clampsum(int16_t current, int16_t add, int16_t max, int16_t min);
    static bool pairnegative(SSRCSHORT p) { return p.key >= 0 && p.value < 0; }
    static bool pairpositive(SSRCSHORT p) { return p.key >= 0 && p.value > 0; }
    static bool pairnonzero(SSRCSHORT p) { return p.key >= 0 && p.value != 0; }

    int16_t count() const { return int16_t(items.size()); }
    const SSRCSHORT &operator[](int i) const { return items[size_t(i)]; }
    SSRCSHORT &operator[](int i) { return items[size_t(i)]; }
    const std::vector<SSRCSHORT> &slots() const { return items; }

    // Queries.
    int16_t get(int16_t key) const;
    int16_t room(int16_t key) const;
    int16_t shortfall(int16_t key, int16_t amount) const;
    int16_t indexof(int16_t key) const;
    SINDEXCOMBI keys() const;
    bool anykeyin(const SINDEXARRAY &list) const;
    bool sharesnonzero(const SSRCSHORTARRAY &other) const;
    int32_t firstshortfall(const SSRCSHORTARRAY &other) const;
    int32_t positivesum() const;
    int16_t randomkey() const;

    // Changes.
    // The key's slot; a missing key takes the first free slot (key negative or value 0) or a
    // new one at the end, with value 0.
    int16_t slotfor(int16_t key);
    // Whether slotfor would find or make a slot for the key.
    bool hasslotfor(int16_t key) const;
    int16_t findoradd(int16_t key);
    void set(int16_t key, int16_t value);
    void setpair(SSRCSHORT p) { set(p.key, p.value); }
    // Find-or-add the key and set its value; whether it changed. A negative key does nothing.
    bool setvalue(int16_t key, int16_t value);
    // Every pair of the other table with a key of 0 or more, found or added.
    void setall(const SSRCSHORTARRAY &other);
    // Adds within max and min; the change, 0 when a full table has no slot for the key.
    int16_t addpair(SSRCSHORT p, int16_t max, int16_t min, bool apply);
    int16_t increment(int16_t key) { return addvalue(key, 1); }
    int16_t addvalue(int16_t key, int16_t n);
    bool addtable(const SSRCSHORTARRAY &other, int16_t max, int16_t min, bool apply);
    bool addtable(const SSRCSHORTARRAY &other) { return addtable(other, LIMIT, -LIMIT, true); }
    void scale(int32_t factor, int16_t max, int16_t min);
    void negate();
    SSRCSHORTARRAY negated() const;
    void mergedups(int16_t max, int16_t min);
    void maxmerge(const SSRCSHORTARRAY &other);
    void sort(int8_t mode);
    void compact();
    void clear() { items.clear(); }
    void copy(const SSRCSHORTARRAY &o) { items = o.items; }

    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);

    bool operator==(const SSRCSHORTARRAY &o) const { return items == o.items; }

protected:
    std::vector<SSRCSHORT> items;
};

// Items and their counts. The item orders of the inventory override compare.
// Every addition is capped by the item's stack limit from the game database; pairs naming an
// item outside the item list are ignored.
class SITEMBAG : public SSRCSHORTARRAY {
public:
    using SSRCSHORTARRAY::SSRCSHORTARRAY;
    // Item orders 2-7: names, prices (low 32 bits, unsigned), equipment keys; ascending then
    // descending. Non-zero when item y sorts before item x.
    double compare(int16_t x, int16_t y, int8_t kind) const override;

    static bool validitem(int16_t item);
    static int16_t stacklimit(int16_t item);
    // The stack limit minus the count held; 0 for an invalid item.
    int16_t room(int16_t item) const;
    // Each returns the number actually added.
    void addpair(SSRCSHORT pair) { additem(pair.key, pair.value); }
    int16_t addone(int16_t item) { return additem(item, 1); }
    int16_t additem(int16_t item, int16_t n);
    // Normalises this bag first, then adds every pair of the other.
    void addbag(const SITEMBAG &other);
    // Every count multiplied by n (held in 16 bits), added with the cap into a new bag.
    SITEMBAG times(int32_t n) const;
    // Each returns the number removed; counts never drop below 0.
    int16_t removepair(SSRCSHORT pair, bool compactafter) { return removeitem(pair.key, pair.value, compactafter); }
    int16_t removeone(int16_t item, bool compactafter) { return removeitem(item, 1, compactafter); }
    int16_t removeitem(int16_t item, int16_t n, bool compactafter);
    // Removes every pair of the other, then compacts.
    void removebag(const SITEMBAG &other);
    // How many times the requirements fit into this bag; 9999 when they ask for nothing.
    int16_t fitcount(const SSRCSHORTARRAY &requirements) const;
    // Exchanges the whole pairs of the first entries of a and b; nothing when either is absent.
    void swapitems(int16_t a, int16_t b);
    // Merges equal ids, caps each count at its stack limit, frees every other pair, compacts.
    void normalize();
    // Records every item of the bag in the items' dictionary set.
    void addzuk() const;
};

// Conditions and their levels.
class SCOND : public SSRCSHORTARRAY {
public:
    using SSRCSHORTARRAY::SSRCSHORTARRAY;
    // Frees every slot naming a condition id at or past condcount, then compacts.
    void dropunknown(int condcount);
    // The same with the number of conditions of the loaded game data (recordlimits).
    void dropunknown();
};

// Owning list of tables.
class SSRCSHORTARRAYARRAY {
public:
    SSRCSHORTARRAYARRAY() = default;
    SSRCSHORTARRAYARRAY(const SSRCSHORTARRAYARRAY &o);
    SSRCSHORTARRAYARRAY &operator=(const SSRCSHORTARRAYARRAY &o);
    virtual ~SSRCSHORTARRAYARRAY() = default;

    int16_t count() const { return int16_t(tables.size()); }
    void resize(int n);
    SSRCSHORTARRAY *at(int i);
    SSRCSHORTARRAY getcopy(int i) const;
    void clear()
    {
        tables.clear();
        tables.shrink_to_fit();
    }
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);

private:
    std::vector<std::unique_ptr<SSRCSHORTARRAY>> tables;
};
