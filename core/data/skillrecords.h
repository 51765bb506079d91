// Effect definitions in three layers (SKOUKA0 basic effect, SKOUKA1 scalars and value pairs,
// SKOUKA2 consumed items and point costs), a skill's own settings (SSKILLINFO0) and the skill
// record of the game database (SSKILLINFO).
#pragma once

#include <cstdint>
#include <memory>

#include "core/data/namedrecords.h"
#include "core/data/statblock.h"

// The 20-byte basic block of an effect.
class SKOUKA0_C : public omra::ser::SRAWBLOCK<20> {
public:
    enum : size_t {
        KEY = 0,       // i16
        AMOUNT1 = 4,   // i32
        AMOUNT2 = 8,   // i32
        VALUE12 = 12,  // i16, limit 3600
        VALUE14 = 14,  // u8
        FLAGS = 16,    // u16
        STACKING = 18, // i16 condition stacking degree
    };
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{2, 2}, {15, 1}}); }
};

class SKOUKA0 {
public:
    SKOUKA0_C k0c;
    int32_t basic[6] = {}; // the basic effect specification
    SCDPOINT basicpoints;
    SCDPOINT points1;
    SCOND condchanges;
    SSRCSHORTARRAY elements;
    SCDPOINT points2;
    std::unique_ptr<SJSKSTAT> doping; // permanent stat change, only when specified
    int16_t value1 = -1;
    int16_t value2 = -1;
    SINT64VECTOR args;

    SKOUKA0() = default;
    SKOUKA0(const SKOUKA0 &o) { copy(o); }
    SKOUKA0 &operator=(const SKOUKA0 &o)
    {
        copy(o);
        return *this;
    }
    virtual ~SKOUKA0() = default;

    void copy(const SKOUKA0 &o);
    void copybasic(const SKOUKA0 &o);
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
    // The presence byte and, when it is set, a new stat block; the old one always goes.
    void readstat(const SBUFFER &src, uint32_t &cursor);
    // Records the condition and element ids the effect names as known to the player.
    void logids() const;
};

class SKOUKA1 : public SKOUKA0 {
public:
    int32_t k1a = 0;
    int32_t k1b = 0;
    SVALPAIRLIST pairs;

    // The fields that skill specifications keep in the two words, low bytes first:
    // k1a = visual effect (i16), action (i16); k1b = last field, effect kind, target flags,
    // activation count (a byte each).
    struct HEAD {
        int16_t visual = -1;
        int16_t action = 0;
        uint8_t last = 0;
        uint8_t kind = 0;
        uint8_t targets = 0;
        uint8_t count = 1;
        bool operator==(const HEAD &) const = default;
    };
    HEAD head() const;
    void sethead(const HEAD &h);

    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

// The cost of an effect: the items it consumes and an equation per point kind. Events that an
// item or skill starts keep a copy of it.
struct SCOST {
    SITEMBAG costitems;
    SEQLIST costs;
};

// Adds the cost view to an effect.
class SKOUKA2 : public SKOUKA1, public SCOST {};

class SSKILLINFO0 : public SKOUKA2 {
public:
    omra::ser::SRAWBLOCK<4> sk0head;
    omra::ser::SRAWBLOCK<24> sk0body;
    SCDPOINT skillpoints;
    SINDEXCOMBI skillids;
    SINDEXCOMBIARRAY skillsets;

    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

class SSKILLINFO : public SNMICEX {
public:
    SSKILLINFO0 skill;

    SSKILLINFO() = default;
    SSKILLINFO(const SSKILLINFO &) = default;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};
