// The self-serialising containers every record is built from: owning object arrays, id
// lists, sparse integer vectors and the plain entry lists that records embed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/base/sstr.h"
#include "core/base/svoid.h"
#include "core/data/serial.h"

// Owning array of self-serialising objects with a 16-bit count.
class SVOIDARRAY : public SVOID {
public:
    SVOIDARRAY() = default;
    SVOIDARRAY(const SVOIDARRAY &) = delete; // element class is only known to derived arrays
    SVOIDARRAY &operator=(const SVOIDARRAY &) = delete;
    ~SVOIDARRAY() override = default;

    void copy(const SVOID &src) override;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
    virtual SVOID *newitem() const { return new SVOID; }
    // The fewest bytes one element can take when read; bounds the stored count.
    virtual uint32_t minitemsize() const { return 1; }

    int16_t count() const { return int16_t(items.size()); }
    void resize(int n);
    SVOID *atgrow(int i);
    SVOID *get(int i) const;
    SVOID *last() const;
    void addcopy(const SVOID *object);
    void clear() { items.clear(); }

protected:
    std::vector<std::unique_ptr<SVOID>> items;
};

class SSTRARRAY : public SVOIDARRAY {
public:
    SSTRARRAY() = default;
    SSTRARRAY(const SSTRARRAY &o) : SVOIDARRAY() { copy(o); }
    SSTRARRAY &operator=(const SSTRARRAY &o)
    {
        if (this != &o)
            copy(o);
        return *this;
    }
    SVOID *newitem() const override { return new SSTR; }
    SSTR *at(int i) const { return static_cast<SSTR *>(get(i)); }
    SSTR *atgrow(int i) { return static_cast<SSTR *>(SVOIDARRAY::atgrow(i)); }
    SSTR getat(int i) const; // copy of the text, empty for a bad index
    int maxlength() const;   // longest text in characters
    void add(const char *text);
};

class SINDEXARRAY : public SVOID {
public:
    SINDEXARRAY() = default;
    SINDEXARRAY(const SINDEXARRAY &o) : SVOID(), items(o.items) {}
    SINDEXARRAY &operator=(const SINDEXARRAY &o)
    {
        items = o.items;
        return *this;
    }
    SINDEXARRAY(std::initializer_list<int16_t> ids) : items(ids) {}

    void copy(const SVOID &src) override;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;

    int16_t count() const { return int16_t(items.size()); }
    int16_t operator[](int i) const { return items[size_t(i)]; }
    const std::vector<int16_t> &ids() const { return items; }

    void resize(int n, int16_t fill = -1);
    void add(int16_t id);
    void addunique(int16_t id);
    void addall(const SINDEXARRAY &other);
    SINDEXARRAY &addset(const SINDEXARRAY &other);
    void remove(int16_t id);
    void removelast();
    void setsingle(int16_t id);
    void setat(int i, int16_t value, int16_t def);
    void trimtail(int16_t value);
    bool contains(int16_t id) const { return find(id) >= 0; }
    int16_t find(int16_t id) const;
    int16_t first() const { return items.empty() ? int16_t(-1) : items[0]; }
    int16_t getor(int i, int16_t def) const;
    void clear() { items.clear(); }
    void copyfrom(const SINDEXARRAY &other) { items = other.items; }

    bool containsall(const SINDEXARRAY &other) const;
    bool containsany(const SINDEXARRAY &other) const;
    void removeall(const SINDEXARRAY &other);
    void toggleall(const SINDEXARRAY &other);

    bool operator==(const SINDEXARRAY &o) const { return items == o.items; }

protected:
    std::vector<int16_t> items;
};

class SINDEXCOMBI : public SINDEXARRAY {
public:
    using SINDEXARRAY::SINDEXARRAY;
};
class SINDEXVECTOR : public SINDEXARRAY {
public:
    using SINDEXARRAY::SINDEXARRAY;
};

class SINDEXCOMBIARRAY : public SVOIDARRAY {
public:
    SINDEXCOMBIARRAY() = default;
    SINDEXCOMBIARRAY(const SINDEXCOMBIARRAY &o) : SVOIDARRAY() { copy(o); }
    SINDEXCOMBIARRAY &operator=(const SINDEXCOMBIARRAY &o)
    {
        if (this != &o)
            copy(o);
        return *this;
    }
    SVOID *newitem() const override { return new SINDEXCOMBI; }
    uint32_t minitemsize() const override { return 2; }
    SINDEXCOMBI *at(int i) const { return static_cast<SINDEXCOMBI *>(get(i)); }
    SINDEXCOMBI *atgrow(int i) { return static_cast<SINDEXCOMBI *>(SVOIDARRAY::atgrow(i)); }
    SINDEXCOMBI getcopy(int i) const;
};

// Sparse vector of 32-bit values: an index past the end reads as 0 and the setters drop
// trailing zeros; write writes what is there.
class SLONGVECTOR {
public:
    SLONGVECTOR() = default;
    SLONGVECTOR(std::initializer_list<int32_t> v) : items(v) {}
    virtual ~SLONGVECTOR() = default;
    SLONGVECTOR(const SLONGVECTOR &) = default;
    SLONGVECTOR &operator=(const SLONGVECTOR &) = default;

    virtual void write(SBUFFER &dst) const;
    virtual void read(const SBUFFER &src, uint32_t &cursor);

    int16_t count() const { return int16_t(items.size()); }
    int32_t get(int i) const { return i >= 0 && size_t(i) < items.size() ? items[size_t(i)] : 0; }
    const std::vector<int32_t> &values() const { return items; }
    void resize(int n);
    int32_t &at(int i);
    void set(int i, int32_t value);
    void addat(int i, int32_t delta);
    void trim();
    int64_t getint64(int i) const;
    // The index of the largest value, the first on ties; -1 when empty.
    int16_t maxindex() const;
    void setint64(int i, int64_t value);
    void clear() { items.clear(); }
    bool operator==(const SLONGVECTOR &o) const { return items == o.items; }

protected:
    std::vector<int32_t> items;
};
class SCDPOINT : public SLONGVECTOR {
public:
    using SLONGVECTOR::SLONGVECTOR;
};
class SMAINSTATUS : public SLONGVECTOR {
public:
    using SLONGVECTOR::SLONGVECTOR;
};

class SINT64VECTOR {
public:
    SINT64VECTOR() = default;
    SINT64VECTOR(std::initializer_list<int64_t> v) : items(v) {}
    virtual ~SINT64VECTOR() = default;
    SINT64VECTOR(const SINT64VECTOR &) = default;
    SINT64VECTOR &operator=(const SINT64VECTOR &) = default;

    virtual void write(SBUFFER &dst) const;
    virtual void read(const SBUFFER &src, uint32_t &cursor);

    int16_t count() const { return int16_t(items.size()); }
    const std::vector<int64_t> &values() const { return items; }
    void resize(int n);
    void copy(const SINT64VECTOR &o) { items = o.items; }
    int64_t get(int i) const { return i >= 0 && size_t(i) < items.size() ? items[size_t(i)] : 0; }
    void set(int i, int64_t value);
    void trim();
    void clear() { items.clear(); }
    bool operator==(const SINT64VECTOR &o) const { return items == o.items; }

private:
    std::vector<int64_t> items;
};

// Plain list of fixed-size entries with a 16-bit count. T provides SIZE, put(uint8_t*) and
// get(const uint8_t*); the list writes the count, then each entry's bytes.
template <class T> class SFLATARRAY {
public:
    std::vector<T> items;

    int16_t count() const { return int16_t(items.size()); }
    T &operator[](int i) { return items[size_t(i)]; }
    const T &operator[](int i) const { return items[size_t(i)]; }
    bool valid(int i) const { return i >= 0 && size_t(i) < items.size(); }
    void clear() { items.clear(); }
    void resize(int n, const T &fill = T())
    {
        if (n < 0)
            n = 0;
        if (size_t(n) > omra::ser::MAXCOUNT)
            n = int(omra::ser::MAXCOUNT);
        items.resize(size_t(n), fill);
    }
    void add(const T &e)
    {
        if (items.size() < omra::ser::MAXCOUNT)
            items.push_back(e);
    }
    void write(SBUFFER &dst) const
    {
        omra::ser::writecount(dst, items.size());
        uint8_t b[T::SIZE];
        for (const T &e : items) {
            std::memset(b, 0, sizeof b);
            e.put(b);
            omra::ser::writebytes(dst, b, T::SIZE);
        }
    }
    void read(const SBUFFER &src, uint32_t &cursor)
    {
        omra::ser::COUNTREADER c(src, cursor, T::SIZE);
        items.assign(size_t(c.count()), T());
        uint8_t b[T::SIZE];
        for (T &e : items) {
            omra::ser::readbytes(src, cursor, b, T::SIZE);
            e.get(b);
        }
        c.finish();
    }
    bool operator==(const SFLATARRAY &o) const { return items == o.items; }
};

// 4-byte entry whose halves the owner interprets (an id and a value, a key and a skill id).
struct SSRCIND {
    static constexpr size_t SIZE = 4;
    int16_t key = 0;
    int16_t value = 0;
    void put(uint8_t *p) const
    {
        omra::ser::put16(p, uint16_t(key));
        omra::ser::put16(p + 2, uint16_t(value));
    }
    void get(const uint8_t *p)
    {
        key = omra::ser::get16(p);
        value = omra::ser::get16(p + 2);
    }
    bool operator==(const SSRCIND &) const = default;
};
class SSRCINDARRAY : public SFLATARRAY<SSRCIND> {
public:
    // Replaces keys outside keymin..keymax and, independently, values outside
    // valmin..valmax by the replacement.
    void cutpairs(int keymax, int keymin, int valmax, int valmin, int16_t replacement);
    // The slot of key: its entry, else the first free entry (key below 0), else a new entry
    // {-1, -1} at the end (the last entry when the list is full). The caller stores its pair.
    int16_t findoradd(int16_t key);
    // The value of the first entry with the key; -1 when absent or for a negative key.
    int16_t findvalue(int16_t key) const;
};

// 8-byte entry: a 16-bit key, 2 reserved bytes (written as 0) and a 32-bit value.
struct SSRCVAL {
    static constexpr size_t SIZE = 8;
    int16_t key = -1;
    int32_t value = 0;
    void put(uint8_t *p) const
    {
        omra::ser::put16(p, uint16_t(key));
        omra::ser::put32(p + 4, uint32_t(value));
    }
    void get(const uint8_t *p)
    {
        key = omra::ser::get16(p);
        value = omra::ser::get32(p + 4);
    }
    bool operator==(const SSRCVAL &) const = default;
};
class SSRCVALARRAY : public SFLATARRAY<SSRCVAL> {
public:
    int32_t valueof(int16_t key) const;
    // The key's entry, else the first with a negative key, else a new one (-1, 0); -1 when the
    // table is full.
    int16_t slotfor(int16_t key);
    // Sets a key's value in its slot (a free or new one when missing); a negative key or a full
    // table does nothing. True when the value read for the key changed.
    bool setvalue(int16_t key, int32_t value);
    // Every key of the other table found or added, its bits ORed in.
    void ormerge(const SSRCVALARRAY &other);
};

// 8-byte pair of two 32-bit values (value-pair lists of effects, recoil lists, sub-effects).
struct SVALPAIR {
    static constexpr size_t SIZE = 8;
    int32_t a = 0;
    int32_t b = 0;
    void put(uint8_t *p) const
    {
        omra::ser::put32(p, uint32_t(a));
        omra::ser::put32(p + 4, uint32_t(b));
    }
    void get(const uint8_t *p)
    {
        a = omra::ser::get32(p);
        b = omra::ser::get32(p + 4);
    }
    bool operator==(const SVALPAIR &) const = default;
};
using SVALPAIRLIST = SFLATARRAY<SVALPAIR>;

// A list of 32-bit integers that only grows.
void growintlist(std::vector<int32_t> &list, int n);

// Owning pointer lists.
template <class T> bool ptrarrayhas(const std::vector<std::unique_ptr<T>> &list, int i)
{
    return i >= 0 && size_t(i) < list.size() && list[size_t(i)] != nullptr;
}
template <class T> T *ptrarrayget(const std::vector<std::unique_ptr<T>> &list, int i)
{
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
template <class T> int16_t objarrayindex(const std::vector<T> &list, int i)
{
    return i >= 0 && size_t(i) < list.size() ? int16_t(i) : int16_t(-1);
}
