// The stat block shared by jobs, battlers, effects and the game database: status values,
// rate and condition tables, level influence, skill-use rules, granted skills, type flags,
// event lists and pictures.
#pragma once

#include <cstdint>

#include "core/data/containers.h"
#include "core/data/tables.h"

// Status part of a stat block.
class SEXSTATUS {
public:
    SMAINSTATUS main;
    SSRCSHORTARRAY condtable;
    SSRCSHORTARRAY elemtable;
    SSRCSHORTARRAY elemtable2;
    SCOND conds;

    void copy(const SEXSTATUS &o) { *this = o; }
};

// 24 plain bytes: level influence and the down effect.
class SJSKSTAT_C : public omra::ser::SRAWBLOCK<24> {
public:
    enum : size_t {
        LEVELA = 0,    // i16
        LEVELB = 2,    // i16
        LEVELC = 4,    // i16
        LEVELRATE = 8, // double
        DOWNEFC = 16,  // i16, -1 none
    };
    SJSKSTAT_C() { reset(); }
    void reset()
    {
        zero();
        set16(DOWNEFC, -1);
    }
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{6, 2}, {18, 6}}); }
};

// One skill-use rule for automatic actions (44 bytes).
struct SSKILLUSE {
    static constexpr size_t SIZE = 44;
    int16_t skill = 0;
    uint8_t priority1 = 0;
    uint8_t priority2 = 0;
    uint8_t frequency = 0;
    uint8_t target1 = 0;
    uint8_t target2 = 0;
    uint8_t flags = 0;
    int32_t turn1 = 0;
    int32_t turn2 = 0;
    int32_t turnrange1 = 0;
    int32_t turnrange2 = 0;
    int16_t count = 0;
    int16_t pointkind = -1;
    int32_t pointbound1 = 0;
    int32_t pointbound2 = 0;
    int16_t level = 0;

    void put(uint8_t *p) const;
    void get(const uint8_t *p);
    bool operator==(const SSKILLUSE &) const = default;
};

class SJSKILLLIST : public SFLATARRAY<SSKILLUSE> {
public:
    virtual ~SJSKILLLIST() = default;
    void copy(const SJSKILLLIST &o) { items = o.items; }
    // Distinct skill ids of at least 0, in entry order.
    SINDEXCOMBI idset() const;
    // Merges one entry (the required level is its rank): mode 0 tests, 1 replaces an entry of the
    // same skill only by one of lower rank, 2 always appends. Without keepblocks a negative count
    // removes the skill instead. Returns whether the list changes.
    bool addskill(const SSKILLUSE &entry, int mode, bool keepblocks);
    // Removes the first entry of the skill (mode 0 only tests); false when there is none.
    bool removeskill(int16_t skill, int mode);
    // Position of the first entry of the skill; -1 when none or for a negative skill.
    int16_t find(int16_t skill) const;
    // The "count" value of the skill's first entry; 0 when the skill is absent.
    int16_t findskill(int16_t skill) const;
    // Ascending skill ids, empty entries (negative ids) last.
    void sort();
};

// Pictures by action: walking, battle and face pictures with the two speeds.
class SPICSET {
public:
    int16_t walkspeed = -1;
    int16_t battlespeed = -1;
    SSRCINDARRAY walkpics;
    SSRCINDARRAY battlepics;
    SSRCINDARRAY facepics;

    virtual ~SPICSET() = default;
    void copy(const SPICSET &o) { *this = o; }
    void clear();
    // Takes every picture of the other set's tables and each of its speeds of 0 or more.
    void merge(const SPICSET &o);
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
    bool operator==(const SPICSET &o) const;
};

class SJSKSTAT : public SEXSTATUS {
public:
    SJSKSTAT_C statc;
    SJSKILLLIST skilluse;
    SINDEXCOMBI skills;
    SSRCVALARRAY jbtflags;
    SSRCVALARRAY eqtflags;
    SSRCINDARRAY skillpairs;
    SINDEXCOMBI events1;
    SINDEXCOMBI events2;
    SINDEXCOMBI events3;
    SPICSET pictures;

    SJSKSTAT() = default;
    SJSKSTAT(const SJSKSTAT &) = default;
    SJSKSTAT &operator=(const SJSKSTAT &) = default;
    virtual ~SJSKSTAT() = default;

    void copy(const SJSKSTAT &o) { *this = o; }
    void clear();
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};
