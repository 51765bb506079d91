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
template <class T> class SINFOARRAY : public SNMICEXARRAY {
public:
    SVOID *newitem() const override { return new T; }
    T *at(int i) const { return static_cast<T *>(get(i)); }
    T *atgrow(int i) { return static_cast<T *>(SVOIDARRAY::atgrow(i)); }
};

// Actions: an id set.
class SACTINFO : public SNMICEX {
public:
    SINDEXCOMBI ids;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Point values of battlers.
class SCDPINFO : public SNMICEX {
public:
    enum : size_t {
        LABEL = 0,     // text of 24 bytes and a NUL
        MAXSTAT = 26,  // i16 the stat that gives the maximum, -1 none
        STAT2 = 28,    // i16
        STAT3 = 30,    // i16
        REGEN = 32,    // i8 regeneration in 1/3600 of the maximum
        LOWER = 36,    // i32 lower bound
        ZEROCOND = 40, // i16 the condition held while the value is 0, -1 none
        VALUE42 = 42,  // u8
        FLAGS = 43,    // u8 display flags
    };
    omra::ser::SRAWBLOCK<44> cdpc;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Down effects.
class SDOWNEFC : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<40> downc;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Data types: the slot of the dictionary set in the id-set variables; negative for none.
class SDTPINFO : public SNMICEX {
public:
    int16_t dictslot = -1;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Elements.
class SELEMINFO : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<1> elemc;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Status values.
class SSTATINFO : public SNMICEX {
public:
    enum : size_t {
        LOWER = 0,   // double lower bound of the value
        UPPER = 8,   // double upper bound
        GROWTH = 16, // double growth exponent
    };
    omra::ser::SRAWBLOCK<24> statinfoc;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Job types and equipment types: a 2-byte block and a second named record.
class SJTYPE : public SNMICEX {
public:
    omra::ser::SRAWBLOCK<2> jtypec;
    SNMICEX second;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Jobs: a stat block and an id set.
class SJOBINFO : public SNMICEX {
public:
    SJSKSTAT stats;
    SINDEXCOMBI ids;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// The equipment part of an item: the job/condition sets, the slot list and the stat block.
class SITEMEQUIP {
public:
    SINDEXCOMBIARRAY jobsets;
    SINDEXCOMBI slots;
    SJSKSTAT stats;
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

// 16 plain bytes of an item; the first field is the stack limit.
class SITEMINFO_C : public omra::ser::SRAWBLOCK<16> {
public:
    enum : size_t {
        STACKLIMIT = 0, // i16
        STORABLE = 2,   // u8, non-zero: may go into the shared bag
        PRICE = 8,      // i64, negative: not for sale
    };
};

// Items: settings, an optional use effect and an optional equipment part. Each part is
// announced by a 32-bit presence word (0 absent, any other value present).
class SITEMINFO : public SNMICEX {
public:
    SITEMINFO_C itemc;
    std::unique_ptr<SSKILLINFO0> effect;
    std::unique_ptr<SITEMEQUIP> equip;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// A recoil entry of a passive effect: two point-value ids and a value.
struct SRECOIL {
    static constexpr size_t SIZE = 8;
    int16_t cdp1 = -1;
    int16_t cdp2 = -1;
    int32_t value = 0;
    void put(uint8_t *p) const;
    void get(const uint8_t *p);
    // The same entry kept in an effect's pair list: both ids in the first word, low half first,
    // the value in the second.
    SVALPAIR topair() const
    {
        return SVALPAIR{int32_t(uint32_t(uint16_t(cdp1)) | uint32_t(uint16_t(cdp2)) << 16), value};
    }
    static SRECOIL frompair(const SVALPAIR &p)
    {
        SRECOIL r;
        r.cdp1 = int16_t(uint32_t(p.a) & 0xFFFF);
        r.cdp2 = int16_t(uint32_t(p.a) >> 16);
        r.value = p.b;
        return r;
    }
    bool operator==(const SRECOIL &) const = default;
};

// A passive or triggered effect of a condition.
class SPASSIVE {
public:
    enum : size_t {
        TRIGGER = 0,     // i16: sea 0x01, dok 0x02, ctr 0x04, rct 0x08, flw 0x10, rfl 0x20, ref 0x40, rfc 0x80
        SKILL = 2,       // i16 battle skill, -1 none
        CHANCE = 4,      // i16 in 1/600
        FIELDSKILL = 6,  // i16 field skill, -1 none
        FIELDCHANCE = 8, // i16 in 1/600
        SCOPE = 10,      // u8 target-scope bits
        REPEAT = 11,     // i8 repeat bonus
    };
    omra::ser::SRAWBLOCK<12> passc;
    SSRCSHORTARRAY elements;
    SFLATARRAY<SRECOIL> recoil1;
    SFLATARRAY<SRECOIL> recoil2;

    SPASSIVE() { reset(); }
    void reset();
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

class SPASSIVELIST {
public:
    std::vector<SPASSIVE> entries;
    int16_t count() const { return int16_t(entries.size()); }
    void resize(int n);
    // Appends copies of the other list's entries.
    void append(const SPASSIVELIST &o);
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

// Status conditions.
class SCONDINFO : public SNMICEX {
public:
    enum : size_t {
        PICTURES = 0,      // three {i16 picture kind, i8 priority} at 0, 4, 8: data types 20, 21, other
        POLARITY = 12,     // i8: positive good, negative bad
        FLAGS = 16,        // i32 condition flags
        COSTCDP = 20,      // i16 point value whose cost is limited, negative none
        COSTLIMIT = 24,    // i32 largest cost of that point value
        CONTROLLOSS = 28,  // i16, -1 none
        EXPFACTOR = 30,    // i16 in 1/60
        MONEYFACTOR = 32,  // i16 in 1/60
        DROPFACTOR = 34,   // i16 in 1/60
        ENCOUNTER = 36,    // i16 encounter rate in 1/3600
        REQCDP = 40,       // i16 point value of the requirement, negative none
        REQUPPER = 44,     // i32 in 1/3600 of its maximum, negative none
        REQLOWER = 48,     // i32 likewise
        FOLLOWCHANCE = 52, // i16 in 1/600, with the follow-up table condtable
        TICKCHANCE = 54,   // three i16 in 1/600: battle turn, hit, field step
        TICKROLLS = 60,    // three i16 roll counts, same order
        DECAY = 66,        // i16 levels lost at each limit refresh
        FLAGS2 = 68,       // u8: 0x10 announced
    };
    omra::ser::SRAWBLOCK<72> condc;
    SINDEXCOMBI ida; // cancel list: conditions removed when this one is added
    SCOND condtable; // follow-up conditions
    SPASSIVELIST passives;
    SSRCSHORTARRAY t1;    // condition-resistance modifiers
    SSRCSHORTARRAY t2;    // element-resistance modifiers
    SSRCSHORTARRAY t3;    // attack-element modifiers
    SINDEXCOMBI idb;      // removal elements
    SMAINSTATUS statmult; // stat rates in 1/3600
    SSRCINDARRAY pairs;   // conversions: incoming condition, resulting condition
    SEVREF event;         // started when the condition ends on the field
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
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
