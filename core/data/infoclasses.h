// The record classes of the fifteen info lists of the game database. Each is a named record
// followed by its own members; their plain blocks are filled by the converter's info-list
// loaders, which give each offset its meaning.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/data/namedrecords.h"
#include "core/data/skillrecords.h"
#include "core/data/statblock.h"

// An info array: a named-record array whose new elements are of class T.
template <class T>
class SINFOARRAY : public SNMICEXARRAY {
public:
    SVOID* newitem() const override { return new T; }
    T* at(int i) const { return static_cast<T*>(get(i)); }
    T* atgrow(int i) { return static_cast<T*>(SVOIDARRAY::atgrow(i)); }
};

// Actions: an id set.
class SACTINFO : public SNMICEX {
public:
    SINDEXCOMBI ids;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Point values of battlers.
class SCDPINFO : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<44> cdpc;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Down effects.
class SDOWNEFC : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<40> downc;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Data types: the slot of the dictionary set in the id-set variables; negative for none.
class SDTPINFO : public SNMICEX {
public:
    int16_t dictslot = -1;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Elements.
class SELEMINFO : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<1> elemc;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Status values.
class SSTATINFO : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<24> statinfoc;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Job types and equipment types: a 2-byte block and a second named record.
class SJTYPE : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<2> jtypec;
    SNMICEX second;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// Jobs: a stat block and an id set.
class SJOBINFO : public SNMICEX {
public:
    SJSKSTAT stats;
    SINDEXCOMBI ids;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};


// The equipment part of an item: the job/condition sets, the slot list and the stat block.
class SITEMEQUIP {
public:
    SINDEXCOMBIARRAY jobsets;
    SINDEXCOMBI slots;
    SJSKSTAT stats;
    void write(SBUFFER& dst) const;
    void read(const SBUFFER& src, uint32_t& cursor);
};

// 16 plain bytes of an item; the first field is the stack limit.
class SITEMINFO_C : public omra::ser::SRAWBLOCK<16> {
public:
    enum : size_t { STACKLIMIT = 0 };  // i16
};

// Items: settings, an optional use effect and an optional equipment part. Each part is
// announced by a 32-bit presence word (0 absent, any other value present).
class SITEMINFO : public SNMICEX {
public:
    SITEMINFO_C itemc;
    std::unique_ptr<SSKILLINFO0> effect;
    std::unique_ptr<SITEMEQUIP> equip;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

// A recoil entry of a passive effect: two point-value ids and a value.
struct SRECOIL {
    static constexpr size_t SIZE = 8;
    int16_t cdp1 = -1;
    int16_t cdp2 = -1;
    int32_t value = 0;
    void put(uint8_t* p) const;
    void get(const uint8_t* p);
    bool operator==(const SRECOIL&) const = default;
};

// A passive or triggered effect of a condition.
class SPASSIVE {
public:
    omra::ser::SRAWBLOCK<12> passc;
    SSRCSHORTARRAY elements;
    SFLATARRAY<SRECOIL> recoil1;
    SFLATARRAY<SRECOIL> recoil2;

    SPASSIVE() { reset(); }
    void reset();
    void write(SBUFFER& dst) const;
    void read(const SBUFFER& src, uint32_t& cursor);
};

class SPASSIVELIST {
public:
    std::vector<SPASSIVE> entries;
    int16_t count() const { return int16_t(entries.size()); }
    void resize(int n);
    void write(SBUFFER& dst) const;
    void read(const SBUFFER& src, uint32_t& cursor);
};

// Status conditions.
class SCONDINFO : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<72> condc;
    SINDEXCOMBI ida;          // condition ids
    SCOND condtable;
    SPASSIVELIST passives;
    SSRCSHORTARRAY t1;        // conditions
    SSRCSHORTARRAY t2;        // elements
    SSRCSHORTARRAY t3;        // elements
    SINDEXCOMBI idb;          // element ids
    SMAINSTATUS statmult;     // status multipliers
    SSRCINDARRAY pairs;
    SEVREF event;
    void write(SBUFFER& dst) const override;
    void read(const SBUFFER& src, uint32_t& cursor) override;
};

class SACTINFOARRAY : public SINFOARRAY<SACTINFO> {};
class SCDPINFOARRAY : public SINFOARRAY<SCDPINFO> {};
class SCONDINFOARRAY : public SINFOARRAY<SCONDINFO> {};
class SDOWNEFCARRAY : public SINFOARRAY<SDOWNEFC> {};
class SDTPINFOARRAY : public SINFOARRAY<SDTPINFO> {};
class SELEMINFOARRAY : public SINFOARRAY<SELEMINFO> {};
class SITEMINFOARRAY : public SINFOARRAY<SITEMINFO> {};
class SJOBINFOARRAY : public SINFOARRAY<SJOBINFO> {};
class SJTYPEARRAY : public SINFOARRAY<SJTYPE> {};
class SSKILLINFOARRAY : public SINFOARRAY<SSKILLINFO> {};
class SSTATINFOARRAY : public SINFOARRAY<SSTATINFO> {};
