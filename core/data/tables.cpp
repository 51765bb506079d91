/*
 * Implements tables of key and value pairs and an array of such tables. A pair with a negative key
 * is an empty slot, and slotfor() also takes a pair of value 0 as free, so changes can reuse slots
 * without moving others. Additions run through clampsum() for limits and infinite values, then
 * through slotfor() for a place. Empty slots stay until compact() drops them, which sort() and the
 * SCOND cleanup call at their end.
 */
#include "core/data/tables.h"

#include <algorithm>

#include "core/base/numeric.h"
#include "core/data/recordlimits.h"

using namespace omra;

// One object, built on the first call and shared: a change made through the reference is seen by
// later callers.
SRECORDLIMITS &recordlimits()
{
    static SRECORDLIMITS limits;
    return limits;
}

// Names no key as better, so with this answer sort() in a mode of 2 or more leaves the used
// entries in their order.
double SSRCSHORTARRAY::compare(int16_t, int16_t, int8_t) const { return 0; }

// Infinite values absorb finite ones, and opposite infinities cancel to 0. Finite sums are limited
// only in the direction of the change: with max 100, 90 plus 20 gives 100, but 120 minus 5 gives
// 115.
int16_t SSRCSHORTARRAY::clampsum(int16_t current, int16_t add, int16_t max, int16_t min)
{
    if (current == INFINITE)
        return add == -INFINITE ? 0 : INFINITE;
    if (current == -INFINITE)
        return add == INFINITE ? 0 : -INFINITE;
    if (add == INFINITE || add == -INFINITE)
        return add;
    // Added in 32 bits, since two int16_t values can sum past the 16-bit range before the limits
    // apply.
    int32_t sum = int32_t(current) + int32_t(add);
    if (add > 0 && sum > max)
        return max;
    if (add < 0 && sum < min)
        return min;
    // A sum already outside the limits and moving toward them is kept as it is.
    return int16_t(sum);
}

// A missing key and a stored 0 give the same answer; indexof() tells them apart.
int16_t SSRCSHORTARRAY::get(int16_t key) const
{
    if (key < 0)
        return 0;
    for (auto &s : items)
        if (s.key == key)
            return s.value;
    return 0;
}

int16_t SSRCSHORTARRAY::room(int16_t key) const { return key < 0 ? int16_t(0) : int16_t(LIMIT - get(key)); }

int16_t SSRCSHORTARRAY::shortfall(int16_t key, int16_t amount) const
{
    // Negative when the table holds more than asked: amount 5 against a stored 8 gives -3.
    return key < 0 ? int16_t(0) : int16_t(amount - get(key));
}

// Negative keys are not turned away here: -1 finds the first slot with that key. set(), setvalue()
// and addpair() therefore refuse negative keys beforehand.
int16_t SSRCSHORTARRAY::indexof(int16_t key) const
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].key == key)
            return int16_t(i);
    return -1;
}

SINDEXCOMBI SSRCSHORTARRAY::keys() const
{
    SINDEXCOMBI out;
    for (auto &s : items)
        out.addunique(s.key);
    return out;
}

bool SSRCSHORTARRAY::anykeyin(const SINDEXARRAY &list) const
{
    for (auto &s : items)
        if (list.contains(s.key))
            return true;
    return false;
}

bool SSRCSHORTARRAY::sharesnonzero(const SSRCSHORTARRAY &other) const
{
    for (auto &s : items)
        if (s.key >= 0 && other.get(s.key) != 0)
            return true;
    return false;
}

int32_t SSRCSHORTARRAY::firstshortfall(const SSRCSHORTARRAY &other) const
{
    for (auto &s : items)
        if (s.key >= 0 && s.value > other.get(s.key))
            return int32_t(uint32_t(uint16_t(s.key)) | (uint32_t(uint16_t(s.value)) << 16));
    return -1;
}

int32_t SSRCSHORTARRAY::positivesum() const
{
    int32_t sum = 0;
    for (auto &s : items)
        if (s.value > 0)
            sum += s.value;
    return sum;
}

// Picks a key with a chance in proportion to its positive value. With values 3, 0 and 5 the sum is
// 8; a draw of 4 is not below 3, becomes 1, passes over the 0 and falls on the third entry.
int16_t SSRCSHORTARRAY::randomkey() const
{
    int32_t sum = positivesum();
    if (sum <= 0)
        return -1;
    int32_t r = int32_t(random31() % uint32_t(sum));
    for (auto &s : items) {
        if (s.value <= 0)
            continue;
        if (r < s.value)
            return s.key;
        r -= s.value;
    }
    return -1;
}

// The whole table is searched for the key before a free slot is taken; otherwise a free slot ahead
// of the key would produce a duplicate. A new slot already carries the key with value 0 and counts
// as free until the caller stores another value.
int16_t SSRCSHORTARRAY::slotfor(int16_t key)
{
    int16_t i = indexof(key);
    if (i >= 0)
        return i;
    // A slot is free when its key is negative or its value 0: either takes the new key.
    for (size_t j = 0; j < items.size(); j++) {
        if (items[j].key < 0 || items[j].value == 0) {
            items[j] = SSRCSHORT{key, 0};
            return int16_t(j);
        }
    }
    if (items.size() >= ser::MAXCOUNT)
        return -1;
    items.push_back(SSRCSHORT{key, 0});
    return int16_t(items.size() - 1);
}

// Must accept the same slots as slotfor(), because addpair() uses it to foretell the result
// without changing the table.
bool SSRCSHORTARRAY::hasslotfor(int16_t key) const
{
    if (indexof(key) >= 0 || items.size() < ser::MAXCOUNT)
        return true;
    for (auto &s : items)
        if (s.key < 0 || s.value == 0)
            return true;
    return false;
}

// Unlike slotfor(), this takes only slots with a negative key and does not put the new key in. The
// caller has to write the whole pair, as setvalue() does.
int16_t SSRCSHORTARRAY::findoradd(int16_t key)
{
    int16_t i = indexof(key);
    if (i >= 0)
        return i;
    for (size_t j = 0; j < items.size(); j++)
        if (items[j].key < 0)
            return int16_t(j);
    if (items.size() >= ser::MAXCOUNT)
        return int16_t(items.size() - 1);
    items.push_back(SSRCSHORT{-1, -1});
    return int16_t(items.size() - 1);
}

void SSRCSHORTARRAY::set(int16_t key, int16_t value)
{
    if (key < 0)
        return;
    int16_t i = slotfor(key);
    if (i >= 0)
        items[size_t(i)].value = value;
}

bool SSRCSHORTARRAY::setvalue(int16_t key, int16_t value)
{
    if (key < 0)
        return false;
    int16_t i = findoradd(key);
    if (i < 0)
        return false;
    SSRCSHORT &s = items[size_t(i)];
    // Comparing the key as well makes a newly placed key count as a change even if the slot
    // already held the same value.
    bool changed = s.key != key || s.value != value;
    s = SSRCSHORT{key, value};
    return changed;
}

void SSRCSHORTARRAY::setall(const SSRCSHORTARRAY &other)
{
    std::vector<SSRCSHORT> o = other.items; // other may be this table
    for (auto &s : o)
        if (s.key >= 0)
            setvalue(s.key, s.value);
}

// Returns the change that takes effect, not the one asked for: 95 plus 10 with max 99 returns 4.
// With apply false the same figure comes back and the table stays as it is.
int16_t SSRCSHORTARRAY::addpair(SSRCSHORT p, int16_t max, int16_t min, bool apply)
{
    if (p.key < 0 || p.value == 0)
        return 0;
    int16_t old = get(p.key);
    int16_t now = clampsum(old, p.value, max, min);
    if (!apply)
        return hasslotfor(p.key) ? int16_t(now - old) : int16_t(0);
    int16_t i = slotfor(p.key);
    // A full table has no slot for a new key: nothing changes, and the change says so.
    if (i < 0)
        return 0;
    // A pair that reaches 0 gives up its key too, so the slot becomes empty and no other pair
    // moves.
    if (now == 0)
        items[size_t(i)] = SSRCSHORT{-1, 0};
    else
        items[size_t(i)].value = now;
    return int16_t(now - old);
}

int16_t SSRCSHORTARRAY::addvalue(int16_t key, int16_t n) { return addpair(SSRCSHORT{key, n}, LIMIT, -LIMIT, true); }

// True when at least one pair has an effect; pairs without one do not stop the rest. With apply
// false each pair is judged alone against the unchanged table, so earlier pairs do not count
// toward the limits of later ones.
bool SSRCSHORTARRAY::addtable(const SSRCSHORTARRAY &other, int16_t max, int16_t min, bool apply)
{
    std::vector<SSRCSHORT> o = other.items; // other may be this table
    bool changed = false;
    for (auto &s : o) {
        if (s.key < 0 || s.value == 0)
            continue;
        if (addpair(s, max, min, apply) != 0)
            changed = true;
    }
    return changed;
}

void SSRCSHORTARRAY::scale(int32_t factor, int16_t max, int16_t min)
{
    for (auto &s : items) {
        if (s.key < 0)
            continue;
        if (s.value == INFINITE || s.value == -INFINITE || factor == INFINITE || factor == -INFINITE) {
            // The sign follows the usual product rule: factor -2 on INFINITE gives -INFINITE.
            int sign = (factor < 0 ? -1 : 1) * (s.value < 0 ? -1 : 1);
            s.value = int16_t(((factor != 0 && s.value != 0) ? INFINITE : 1) * sign);
            continue;
        }
        // A 32-bit product could overflow, as 100000 times 30000 does, so the limits are applied
        // to the 64-bit one.
        int64_t product = int64_t(factor) * int64_t(s.value);
        if (product > max)
            s.value = max;
        else if (product < min)
            s.value = min;
        else
            s.value = int16_t(product);
    }
}

void SSRCSHORTARRAY::negate()
{
    for (auto &s : items)
        s.value = int16_t(-s.value);
}

SSRCSHORTARRAY SSRCSHORTARRAY::negated() const
{
    SSRCSHORTARRAY out(*this);
    out.negate();
    return out;
}

// The first entry of a key collects the later ones, which become empty slots: (4,10), (7,1), (4,5)
// turns into (4,15), (7,1), (-1,0) if the limits allow 15. Nothing is compacted, so positions stay
// valid.
void SSRCSHORTARRAY::mergedups(int16_t max, int16_t min)
{
    for (size_t i = 0; i < items.size(); i++) {
        if (items[i].key < 0)
            continue;
        for (size_t j = i + 1; j < items.size(); j++) {
            if (items[j].key != items[i].key)
                continue;
            items[i].value = clampsum(items[i].value, items[j].value, max, min);
            items[j] = SSRCSHORT{-1, 0};
        }
    }
}

// Raises values but does not lower them. A missing key is not taken as 0: its value is added even
// when negative.
void SSRCSHORTARRAY::maxmerge(const SSRCSHORTARRAY &other)
{
    std::vector<SSRCSHORT> o = other.items;
    for (auto &s : o) {
        if (s.key < 0 || s.value == 0)
            continue;
        int16_t i = indexof(s.key);
        if (i < 0)
            set(s.key, s.value);
        else if (s.value > items[size_t(i)].value)
            items[size_t(i)].value = s.value;
    }
}

// Selection sort: mode 0 ascending, 1 descending, higher modes by compare(). A negative mode
// returns before the compaction too, so empty slots stay.
void SSRCSHORTARRAY::sort(int8_t mode)
{
    if (mode < 0)
        return;
    for (size_t i = 0; i < items.size(); i++) {
        size_t best = i;
        for (size_t j = i + 1; j < items.size(); j++) {
            int16_t c = items[j].key;
            if (c == -1)
                continue;
            int16_t b = items[best].key;
            bool better;
            if (b < 0)
                better = true;
            else if (mode == 0)
                better = c < b;
            else if (mode == 1)
                better = c > b;
            else
                better = compare(b, c, mode) != 0;
            if (better)
                best = j;
        }
        // The best of the remainder is empty, so no used entry is left to place.
        if (items[best].key < 0)
            break;
        std::swap(items[best], items[i]);
    }
    compact();
}

// Drops pairs of value 0 as well as empty slots. Later entries move up, so positions taken earlier
// from indexof() or slotfor() no longer hold.
void SSRCSHORTARRAY::compact()
{
    std::vector<SSRCSHORT> live;
    for (auto &s : items)
        if (s.key >= 0 && s.value != 0)
            live.push_back(s);
    items = std::move(live);
}

void SSRCSHORTARRAY::write(SBUFFER &dst) const
{
    // Count and loop share this limit, so the stored count matches the pairs that follow. Empty
    // slots are stored too, which keeps positions through a reload.
    size_t n = std::min(items.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    uint8_t b[4];
    for (size_t i = 0; i < n; i++) {
        ser::put16(b, uint16_t(items[i].key));
        ser::put16(b + 2, uint16_t(items[i].value));
        ser::writebytes(dst, b, 4);
    }
}

void SSRCSHORTARRAY::read(const SBUFFER &src, uint32_t &cursor)
{
    ser::COUNTREADER c(src, cursor, 4);
    items.assign(size_t(c.count()), SSRCSHORT{});
    uint8_t b[4];
    for (auto &s : items) {
        ser::readbytes(src, cursor, b, 4);
        s.key = ser::get16(b);
        s.value = ser::get16(b + 2);
    }
    c.finish();
}

// ---- SCOND ----

void SCOND::dropunknown(int condcount)
{
    for (auto &s : items)
        if (s.key >= condcount)
            s = SSRCSHORT{-1, 0};
    compact();
}

void SCOND::dropunknown()
{
    int n = recordlimits().conds;
    // A negative limit means that no key can be judged: all keys of 0 or more are spared, but the
    // table is still compacted as on the other path.
    if (n < 0) {
        compact();
        return;
    }
    dropunknown(n);
}

// ---- SSRCSHORTARRAYARRAY ----

SSRCSHORTARRAYARRAY::SSRCSHORTARRAYARRAY(const SSRCSHORTARRAYARRAY &o) { *this = o; }

SSRCSHORTARRAYARRAY &SSRCSHORTARRAYARRAY::operator=(const SSRCSHORTARRAYARRAY &o)
{
    if (this == &o)
        return *this;
    // The new tables are built aside first, so a failed allocation leaves the target untouched.
    // Missing tables stay missing.
    std::vector<std::unique_ptr<SSRCSHORTARRAY>> t;
    for (auto &p : o.tables)
        t.emplace_back(p ? new SSRCSHORTARRAY(*p) : nullptr);
    tables = std::move(t);
    return *this;
}

void SSRCSHORTARRAYARRAY::resize(int n)
{
    if (n < 0)
        n = 0;
    if (size_t(n) > ser::MAXCOUNT)
        n = int(ser::MAXCOUNT);
    size_t old = tables.size();
    tables.resize(size_t(n));
    // Only the added places are filled; a missing table among the old ones is left for at() to
    // create.
    for (size_t i = old; i < tables.size(); i++)
        tables[i].reset(new SSRCSHORTARRAY);
}

// Gives a table for any index: -3 leads to the first, one past the limit to the last, and the
// array grows as needed. Tables are held by pointer, so growth does not invalidate pointers handed
// out earlier; shrinking below the index does.
SSRCSHORTARRAY *SSRCSHORTARRAYARRAY::at(int i)
{
    if (i < 0)
        i = 0;
    if (size_t(i) >= ser::MAXCOUNT)
        i = int(ser::MAXCOUNT) - 1;
    if (size_t(i) >= tables.size())
        resize(i + 1);
    if (!tables[size_t(i)])
        tables[size_t(i)].reset(new SSRCSHORTARRAY);
    return tables[size_t(i)].get();
}

SSRCSHORTARRAY SSRCSHORTARRAYARRAY::getcopy(int i) const
{
    if (i < 0 || size_t(i) >= tables.size() || !tables[size_t(i)])
        return SSRCSHORTARRAY();
    return *tables[size_t(i)];
}

void SSRCSHORTARRAYARRAY::write(SBUFFER &dst) const
{
    size_t n = std::min(tables.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++) {
        // A missing table is stored as an empty one, so that the tables after it keep their index.
        if (tables[i])
            tables[i]->write(dst);
        else
            ser::writecount(dst, 0);
    }
}

void SSRCSHORTARRAYARRAY::read(const SBUFFER &src, uint32_t &cursor)
{
    ser::COUNTREADER c(src, cursor, 2);
    int n = 0;
    while (c.next()) {
        // Tables already present are refilled in place and new ones are added only past the end;
        // the resize below then drops those beyond the stored count.
        if (size_t(n) == tables.size())
            tables.emplace_back(new SSRCSHORTARRAY);
        std::unique_ptr<SSRCSHORTARRAY> &t = tables[size_t(n++)];
        if (!t)
            t.reset(new SSRCSHORTARRAY);
        t->read(src, cursor);
    }
    resize(n);
    c.finish();
}
