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
    bool operator==(const SSRCSHORT&) const = default;
};

class SSRCSHORTARRAY {
public:
    static constexpr int16_t INFINITE = 10000;
    static constexpr int16_t LIMIT = 9999;

    SSRCSHORTARRAY() = default;
    SSRCSHORTARRAY(std::initializer_list<SSRCSHORT> slots) : items(slots) {}
    SSRCSHORTARRAY(const SSRCSHORTARRAY&) = default;
    SSRCSHORTARRAY& operator=(const SSRCSHORTARRAY&) = default;
    virtual ~SSRCSHORTARRAY() = default;
    // Ordering of the sort modes other than 0 and 1: non-zero when key b sorts before key a.
    virtual double compare(int16_t a, int16_t b, int8_t mode) const;

    static int16_t clampsum(int16_t current, int16_t add, int16_t max, int16_t min);
    static bool pairnegative(SSRCSHORT p) { return p.key >= 0 && p.value < 0; }
    static bool pairpositive(SSRCSHORT p) { return p.key >= 0 && p.value > 0; }
    static bool pairnonzero(SSRCSHORT p) { return p.key >= 0 && p.value != 0; }

    int16_t count() const { return int16_t(items.size()); }
    const SSRCSHORT& operator[](int i) const { return items[size_t(i)]; }
    SSRCSHORT& operator[](int i) { return items[size_t(i)]; }
    const std::vector<SSRCSHORT>& slots() const { return items; }

    // Queries.
    int16_t get(int16_t key) const;
    int16_t room(int16_t key) const;
    int16_t shortfall(int16_t key, int16_t amount) const;
    int16_t indexof(int16_t key) const;
    SINDEXCOMBI keys() const;
    bool anykeyin(const SINDEXARRAY& list) const;
    bool sharesnonzero(const SSRCSHORTARRAY& other) const;
    int32_t firstshortfall(const SSRCSHORTARRAY& other) const;
    int32_t positivesum() const;
    int16_t randomkey() const;

    // Changes.
    int16_t slotfor(int16_t key);
    int16_t findoradd(int16_t key);
    void set(int16_t key, int16_t value);
    void setpair(SSRCSHORT p) { set(p.key, p.value); }
    // Find-or-add the key and set its value; whether it changed. A negative key does nothing.
    bool setvalue(int16_t key, int16_t value);
    // Every pair of the other table with a key of 0 or more, found or added.
    void setall(const SSRCSHORTARRAY& other);
    int16_t addpair(SSRCSHORT p, int16_t max, int16_t min, bool apply);
    int16_t increment(int16_t key) { return addvalue(key, 1); }
    int16_t addvalue(int16_t key, int16_t n);
    bool addtable(const SSRCSHORTARRAY& other, int16_t max, int16_t min, bool apply);
    bool addtable(const SSRCSHORTARRAY& other) { return addtable(other, LIMIT, -LIMIT, true); }
    void scale(int32_t factor, int16_t max, int16_t min);
    void negate();
    SSRCSHORTARRAY negated() const;
    void mergedups(int16_t max, int16_t min);
    void maxmerge(const SSRCSHORTARRAY& other);
    void sort(int8_t mode);
    void compact();
    void clear() { items.clear(); }
    void copy(const SSRCSHORTARRAY& o) { items = o.items; }

    void write(SBUFFER& dst) const;
    void read(const SBUFFER& src, uint32_t& cursor);

    bool operator==(const SSRCSHORTARRAY& o) const { return items == o.items; }

protected:
    std::vector<SSRCSHORT> items;
};

// Items and their counts. The item orders of the inventory override compare.
class SITEMBAG : public SSRCSHORTARRAY {
public:
    using SSRCSHORTARRAY::SSRCSHORTARRAY;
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
    SSRCSHORTARRAYARRAY(const SSRCSHORTARRAYARRAY& o);
    SSRCSHORTARRAYARRAY& operator=(const SSRCSHORTARRAYARRAY& o);
    virtual ~SSRCSHORTARRAYARRAY() = default;

    int16_t count() const { return int16_t(tables.size()); }
    void resize(int n);
    SSRCSHORTARRAY* at(int i);
    SSRCSHORTARRAY getcopy(int i) const;
    void clear() { tables.clear(); tables.shrink_to_fit(); }
    void write(SBUFFER& dst) const;
    void read(const SBUFFER& src, uint32_t& cursor);

private:
    std::vector<std::unique_ptr<SSRCSHORTARRAY>> tables;
};
