// Records that only the game database holds: job-mixing entries, damage-equation sets and
// usable-when records, each with its list.
#pragma once

#include <cstdint>
#include <vector>

#include "core/data/namedrecords.h"
#include "core/data/statblock.h"

// One job-mixing entry: a stat block, a 16-bit value, two id-set arrays and a condition
// (expression byte code).
class SJOBMIX : public SJSKSTAT {
public:
    int16_t mixvalue = 0; // the icon a member who satisfies the mix may be given to show
    SINDEXCOMBIARRAY sets1;
    SINDEXCOMBIARRAY sets2;
    SEQUATION condition;

    SJOBMIX() = default;
    SJOBMIX(const SJOBMIX &) = default;
    SJOBMIX &operator=(const SJOBMIX &) = default;
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

class CJOBMIXER {
public:
    std::vector<SJOBMIX> entries;
    int16_t count() const { return int16_t(entries.size()); }
    void write(SBUFFER &dst) const;
    // The old entries go; the stored count of new entries is read.
    void read(const SBUFFER &src, uint32_t &cursor);
};

// A damage-equation set: a name of at most 24 bytes and thirteen equations.
class SDMGEQSET {
public:
    static constexpr int NAMELEN = 24;
    char name[NAMELEN + 1] = {};
    SDMGEQ attack[2];          // attack, hit
    SDMGEQ antiattack[2];      // anti-attack, anti-hit
    SDMGEQ penetration[2];     // penetration, accuracy
    SDMGEQ antipenetration[2]; // anti-penetration, anti-accuracy
    SDMGEQ critical;
    SDMGEQ anticritical;
    SDMGEQ antiblock;
    SDMGEQ block;
    SDMGEQ conddefence;

    // The equations by slot: 0 critical, 1 anti-critical, 2 anti-block, 3 block, 4 condition
    // defence, 5 attack, 6 hit, 7 anti-attack, 8 anti-hit, 9 penetration, 10 precision,
    // 11 anti-penetration, 12 anti-precision; null for another slot.
    const SDMGEQ *slot(int n) const;
    void setname(const char *text);
    void write(SBUFFER &dst) const;
    // Keeps the first 24 bytes of the stored name.
    void read(const SBUFFER &src, uint32_t &cursor);
};

class SDMGEQSETARRAY {
public:
    std::vector<SDMGEQSET> sets;
    int16_t count() const { return int16_t(sets.size()); }
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

// A usable-when record: flags, a name, a condition (expression byte code) and a message.
class SUSTIME {
public:
    uint8_t flags = 0;
    SSTR name;
    SEQUATION condition;
    SSTR message;
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

class SUSTIMEARRAY {
public:
    std::vector<SUSTIME> records;
    int16_t count() const { return int16_t(records.size()); }
    void write(SBUFFER &dst) const;
    // The old records go; the stored count of new records is read.
    void read(const SBUFFER &src, uint32_t &cursor);
};
