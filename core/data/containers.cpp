/*
 * Implements the counted containers that records use to hold objects, ids, numbers and keyed
 * entries. Writers put a count before the elements, and readers take the count through
 * COUNTREADER, which is given the smallest size of one element, then call finish after the last
 * one. Object arrays create their elements through the virtual newitem, so shared code can grow an
 * array of a derived class. Sparse setters treat a missing tail as default values and trim it,
 * while keyed tables reuse entries whose key is negative.
 */
#include "core/data/containers.h"

#include <algorithm>

#include "core/base/sjis.h"

using namespace omra;

// ---- SVOIDARRAY ----

void SVOIDARRAY::resize(int n)
{
    if (n < 0)
        n = 0;
    if (size_t(n) > ser::MAXCOUNT)
        n = int(ser::MAXCOUNT);
    size_t old = items.size();
    if (size_t(n) == old)
        return;
    if (size_t(n) < old) {
        items.resize(size_t(n));
        if (n == 0)
            items.shrink_to_fit();
        return;
    }
    // Reserving first means the loop never reallocates. Existing objects stay at their addresses
    // in any case, because the vector holds only pointers to them.
    items.reserve(size_t(n));
    for (size_t i = old; i < size_t(n); i++)
        items.emplace_back(newitem());
}

void SVOIDARRAY::copy(const SVOID &src)
{
    // A source that is not an object array leaves this one unchanged. Otherwise existing elements
    // are reused and each one copies its counterpart, so pointers to the elements that remain stay
    // valid.
    auto *o = dynamic_cast<const SVOIDARRAY *>(&src);
    if (!o || o == this)
        return;
    resize(o->count());
    for (size_t i = 0; i < items.size(); i++)
        items[i]->copy(*o->items[i]);
}

void SVOIDARRAY::write(SBUFFER &dst) const
{
    // The count and the loop share n, so the stored count always matches the elements written.
    size_t n = std::min(items.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++)
        items[i]->write(dst);
}

void SVOIDARRAY::read(const SBUFFER &src, uint32_t &cursor)
{
    // The elements there are read again; new ones are made only as the bytes reach them.
    ser::COUNTREADER c(src, cursor, minitemsize());
    int n = 0;
    while (c.next()) {
        if (size_t(n) == items.size())
            items.emplace_back(newitem());
        items[size_t(n++)]->read(src, cursor);
    }
    // Drops what was left from earlier contents: an array of 5 that reads 3 elements ends with 3.
    resize(n);
    c.finish();
}

SVOID *SVOIDARRAY::atgrow(int i)
{
    // Indexes are clamped, not refused, so the caller gets an element even for a bad index: -3
    // gives element 0, made if the array is empty.
    if (i < 0)
        i = 0;
    if (size_t(i) >= ser::MAXCOUNT)
        i = int(ser::MAXCOUNT) - 1;
    if (size_t(i) >= items.size())
        resize(i + 1);
    return items[size_t(i)].get();
}

SVOID *SVOIDARRAY::get(int i) const { return i >= 0 && size_t(i) < items.size() ? items[size_t(i)].get() : nullptr; }

SVOID *SVOIDARRAY::last() const { return items.empty() ? nullptr : items.back().get(); }

void SVOIDARRAY::addcopy(const SVOID *object)
{
    if (!object || items.size() >= ser::MAXCOUNT)
        return;
    // The object may be an element of this array: growing the vector moves the pointers, not the
    // objects they own.
    items.emplace_back(newitem());
    items.back()->copy(*object);
}

// ---- SSTRARRAY ----

SSTR SSTRARRAY::getat(int i) const
{
    SSTR *s = at(i);
    return s ? SSTR(*s) : SSTR();
}

int SSTRARRAY::maxlength() const
{
    size_t best = 0;
    for (int i = 0; i < count(); i++)
        best = std::max(best, sjischarcount(getat(i).c_str()));
    return int(best);
}

void SSTRARRAY::add(const char *text)
{
    if (items.size() >= ser::MAXCOUNT)
        return;
    items.emplace_back(new SSTR(text));
}

// ---- SINDEXARRAY ----

void SINDEXARRAY::copy(const SVOID &src)
{
    // A source of another class leaves the list as it was.
    if (auto *o = dynamic_cast<const SINDEXARRAY *>(&src))
        items = o->items;
}

void SINDEXARRAY::write(SBUFFER &dst) const
{
    size_t n = std::min(items.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    uint8_t b[2];
    for (size_t i = 0; i < n; i++) {
        ser::put16(b, uint16_t(items[i]));
        ser::writebytes(dst, b, 2);
    }
}

void SINDEXARRAY::read(const SBUFFER &src, uint32_t &cursor)
{
    ser::COUNTREADER c(src, cursor, 2);
    items.assign(size_t(c.count()), -1);
    for (auto &id : items)
        id = ser::read16(src, cursor);
    c.finish();
}

void SINDEXARRAY::resize(int n, int16_t fill)
{
    if (n < 0)
        n = 0;
    if (size_t(n) > ser::MAXCOUNT)
        n = int(ser::MAXCOUNT);
    items.resize(size_t(n), fill);
}

void SINDEXARRAY::add(int16_t id)
{
    if (items.size() < ser::MAXCOUNT)
        items.push_back(id);
}

void SINDEXARRAY::addunique(int16_t id)
{
    if (!contains(id))
        add(id);
}

void SINDEXARRAY::addall(const SINDEXARRAY &other)
{
    std::vector<int16_t> o = other.items; // other may be this list
    for (int16_t id : o)
        add(id);
}

SINDEXARRAY &SINDEXARRAY::addset(const SINDEXARRAY &other)
{
    // Works on a snapshot because add may reallocate items while other is this list. Ids added
    // earlier in the loop count as present, so {1} with {2, 2} gives {1, 2}; duplicates already in
    // the list stay.
    std::vector<int16_t> o = other.items;
    for (int16_t id : o)
        addunique(id);
    return *this;
}

void SINDEXARRAY::remove(int16_t id)
{
    // Only the first match goes: removing 3 from {3, 5, 3} leaves {5, 3}.
    auto it = std::find(items.begin(), items.end(), id);
    if (it != items.end())
        items.erase(it);
}

void SINDEXARRAY::removelast()
{
    if (!items.empty())
        items.pop_back();
}

void SINDEXARRAY::setsingle(int16_t id) { items.assign(1, id); }

void SINDEXARRAY::setat(int i, int16_t value, int16_t def)
{
    if (i < 0 || size_t(i) >= ser::MAXCOUNT)
        return;
    if (size_t(i) >= items.size()) {
        // Default values past the end are already implied, so storing one must not grow the list.
        if (value == def)
            return;
        items.resize(size_t(i) + 1, def);
    }
    items[size_t(i)] = value;
    // Only a write to the last place can expose a default tail. With def -1, clearing index 2 of
    // {4, -1, 7} leaves {4}.
    if (size_t(i) + 1 == items.size() && value == def)
        trimtail(def);
}

void SINDEXARRAY::trimtail(int16_t value)
{
    while (!items.empty() && items.back() == value)
        items.pop_back();
}

int16_t SINDEXARRAY::find(int16_t id) const
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i] == id)
            return int16_t(i);
    return -1;
}

int16_t SINDEXARRAY::getor(int i, int16_t def) const
{
    return i >= 0 && size_t(i) < items.size() ? items[size_t(i)] : def;
}

bool SINDEXARRAY::containsall(const SINDEXARRAY &other) const
{
    // Duplicates are not counted, and an empty other list gives true; containsany gives false for
    // it.
    for (int16_t id : other.items)
        if (!contains(id))
            return false;
    return true;
}

bool SINDEXARRAY::containsany(const SINDEXARRAY &other) const
{
    for (int16_t id : other.items)
        if (contains(id))
            return true;
    return false;
}

void SINDEXARRAY::removeall(const SINDEXARRAY &other)
{
    // The snapshot keeps the loop valid when other is this list. Each id in it removes one
    // occurrence, so {3, 3, 5} without {3} is {3, 5}.
    std::vector<int16_t> o = other.items;
    for (int16_t id : o)
        remove(id);
}

void SINDEXARRAY::toggleall(const SINDEXARRAY &other)
{
    std::vector<int16_t> o = other.items;
    // Ids are toggled in order: {1, 2} with {2, 3} becomes {1, 3}. An id listed twice is toggled
    // twice, so one that was absent ends absent.
    for (int16_t id : o) {
        if (contains(id))
            remove(id);
        else
            add(id);
    }
}

// ---- SINDEXCOMBIARRAY ----

SINDEXCOMBI SINDEXCOMBIARRAY::getcopy(int i) const
{
    SINDEXCOMBI *s = at(i);
    return s ? SINDEXCOMBI(*s) : SINDEXCOMBI();
}

// ---- SLONGVECTOR ----

void SLONGVECTOR::write(SBUFFER &dst) const
{
    size_t n = std::min(items.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    uint8_t b[4];
    for (size_t i = 0; i < n; i++) {
        ser::put32(b, uint32_t(items[i]));
        ser::writebytes(dst, b, 4);
    }
}

void SLONGVECTOR::read(const SBUFFER &src, uint32_t &cursor)
{
    ser::COUNTREADER c(src, cursor, 4);
    // Trailing zeros in the data are kept, unlike after set, and operator== does tell {1} from {1,
    // 0}.
    items.assign(size_t(c.count()), 0);
    for (auto &v : items)
        v = ser::read32(src, cursor);
    c.finish();
}

void SLONGVECTOR::resize(int n)
{
    if (n < 0)
        n = 0;
    if (size_t(n) > ser::MAXCOUNT)
        n = int(ser::MAXCOUNT);
    items.resize(size_t(n), 0);
}

int32_t &SLONGVECTOR::at(int i)
{
    // One slot shared by all vectors, zeroed on each bad index so that an earlier write to it is
    // not read back.
    static int32_t scratch;
    if (i < 0 || size_t(i) >= ser::MAXCOUNT) {
        // Out of what a vector can hold: a throwaway slot keeps the caller safe.
        scratch = 0;
        return scratch;
    }
    // Growth happens even if the caller only reads, and it can invalidate references returned
    // earlier.
    if (size_t(i) >= items.size())
        items.resize(size_t(i) + 1, 0);
    return items[size_t(i)];
}

void SLONGVECTOR::set(int i, int32_t value)
{
    if (i < 0 || size_t(i) >= ser::MAXCOUNT)
        return;
    if (size_t(i) >= items.size()) {
        if (value == 0)
            return;
        items.resize(size_t(i) + 1, 0);
    }
    items[size_t(i)] = value;
    // Zeroing the last value also drops zeros before it: {5, 0, 8} with index 2 set to 0 becomes
    // {5}.
    if (size_t(i) + 1 == items.size() && value == 0)
        trim();
}

// The sum is unsigned so that it wraps instead of overflowing a signed int, which is undefined. A
// missing value counts as 0.
void SLONGVECTOR::addat(int i, int32_t delta) { set(i, int32_t(uint32_t(get(i)) + uint32_t(delta))); }

void SLONGVECTOR::trim()
{
    while (!items.empty() && items.back() == 0)
        items.pop_back();
}

namespace {

// The word after i, for the high half of a pair; after the largest index there is none (-1)
// rather than an overflow.
int highword(int i) { return i < INT32_MAX ? i + 1 : -1; }

} // namespace

int64_t SLONGVECTOR::getint64(int i) const
{
    // Each half goes through uint32_t, since a negative low word would otherwise sign-extend over
    // the high half. The words {-1, 2} give 0x2FFFFFFFF.
    return int64_t(uint64_t(uint32_t(get(i))) | (uint64_t(uint32_t(get(highword(i)))) << 32));
}

void SLONGVECTOR::setint64(int i, int64_t value)
{
    set(i, int32_t(uint32_t(uint64_t(value))));
    set(highword(i), int32_t(uint32_t(uint64_t(value) >> 32)));
}

// ---- SINT64VECTOR ----

void SINT64VECTOR::write(SBUFFER &dst) const
{
    size_t n = std::min(items.size(), ser::MAXCOUNT);
    ser::writecount(dst, n);
    for (size_t i = 0; i < n; i++)
        ser::write64(dst, items[i]);
}

void SINT64VECTOR::read(const SBUFFER &src, uint32_t &cursor)
{
    ser::COUNTREADER c(src, cursor, 8);
    items.assign(size_t(c.count()), 0);
    for (auto &v : items)
        v = ser::read64(src, cursor);
    c.finish();
}

void SINT64VECTOR::resize(int n)
{
    if (n < 0)
        n = 0;
    if (size_t(n) > ser::MAXCOUNT)
        n = int(ser::MAXCOUNT);
    items.resize(size_t(n), 0);
}

void SINT64VECTOR::set(int i, int64_t value)
{
    if (i < 0 || size_t(i) >= ser::MAXCOUNT)
        return;
    // Same sparse rule as the 32-bit vector: a zero past the end is not stored, and a zero in the
    // last place trims the tail.
    if (size_t(i) >= items.size()) {
        if (value == 0)
            return;
        items.resize(size_t(i) + 1, 0);
    }
    items[size_t(i)] = value;
    if (size_t(i) + 1 == items.size() && value == 0)
        trim();
}

void SINT64VECTOR::trim()
{
    while (!items.empty() && items.back() == 0)
        items.pop_back();
}

// ---- plain entry lists ----

void SSRCINDARRAY::cutpairs(int keymax, int keymin, int valmax, int valmin, int16_t replacement)
{
    // Both ranges are inclusive, and each maximum precedes its minimum in the arguments:
    // cutpairs(99, 0, 9, 1, -1) turns {120, 5} into {-1, 5}. Entries keep their positions.
    for (auto &e : items) {
        if (e.key < keymin || e.key > keymax)
            e.key = replacement;
        if (e.value < valmin || e.value > valmax)
            e.value = replacement;
    }
}

int16_t SSRCINDARRAY::findvalue(int16_t key) const
{
    // Negative keys mark free entries, so they must not match one.
    if (key < 0)
        return -1;
    for (auto &e : items)
        if (e.key == key)
            return e.value;
    return -1;
}

int16_t SSRCINDARRAY::findoradd(int16_t key)
{
    // The whole list is searched for the key before a free entry is taken; otherwise a free entry
    // ahead of it would give the key a second slot. With keys {-1, 7}, key 7 gets slot 1 and key 9
    // gets slot 0.
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].key == key)
            return int16_t(i);
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].key < 0)
            return int16_t(i);
    if (items.size() >= ser::MAXCOUNT)
        return int16_t(items.size() - 1);
    items.push_back(SSRCIND{-1, -1});
    return int16_t(items.size() - 1);
}

int32_t SSRCVALARRAY::valueof(int16_t key) const
{
    if (key < 0)
        return 0;
    for (auto &e : items)
        if (e.key == key)
            return e.value;
    // A missing key and a stored 0 look the same to the caller.
    return 0;
}

int16_t SSRCVALARRAY::slotfor(int16_t key)
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].key == key)
            return int16_t(i);
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].key < 0)
            return int16_t(i);
    // A full table gives up no other key's entry: there is no slot.
    if (items.size() >= ser::MAXCOUNT)
        return -1;
    items.push_back(SSRCVAL{-1, 0});
    return int16_t(items.size() - 1);
}

bool SSRCVALARRAY::setvalue(int16_t key, int32_t value)
{
    if (key < 0)
        return false;
    // Read before the slot is overwritten, for the comparison at the end. Setting 0 for a missing
    // key still makes an entry but returns false.
    int32_t old = valueof(key);
    int16_t slot = slotfor(key);
    if (slot < 0)
        return false;
    SSRCVAL &e = items[size_t(slot)];
    // Storing the key claims a slot that was free or new.
    e.key = key;
    e.value = value;
    return old != value;
}

void growintlist(std::vector<int32_t> &list, int n)
{
    // A smaller, zero or negative n leaves the list alone.
    if (n > 0 && size_t(n) > list.size())
        list.resize(size_t(n), 0);
}

int16_t SLONGVECTOR::maxindex() const
{
    int16_t best = -1;
    // The strict comparison keeps the first of equal values, and best < 0 accepts the first
    // element even when it is negative: {-5, -2, -2} gives 1.
    for (size_t i = 0; i < items.size() && i < ser::MAXCOUNT; i++)
        if (best < 0 || items[i] > items[size_t(best)])
            best = int16_t(i);
    return best;
}

void SSRCVALARRAY::ormerge(const SSRCVALARRAY &other)
{
    std::vector<SSRCVAL> entries = other.items; // other may be this table
    // Free entries are skipped. A missing key starts from 0 and so takes the other value; an
    // existing 1 merged with 6 becomes 7.
    for (const SSRCVAL &e : entries)
        if (e.key >= 0)
            setvalue(e.key, valueof(e.key) | e.value);
}
