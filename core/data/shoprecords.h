#pragma once
// Shops (section 20) and the text-entry screen (section 21): records that only these two
// sections hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/serial.h"
#include "core/data/tables.h"

// The 24-byte plain part of a shop entry.
class SSHOPENTRY_C : public omra::ser::SRAWBLOCK<24> {
public:
    enum : size_t {
        ITEM = 0,        // i16 item sold
        RATE = 2,        // i16 "gdr"
        PRICE = 8,       // i64 "gdc"
        SOUND = 16,      // i16 sound effect, -1 none
        DSPUNKNOWN = 18, // u8
    };
    SSHOPENTRY_C() { reset(); }
    void reset()
    {
        zero();
        set16(SOUND, -1);
        set8(DSPUNKNOWN, 1);
    }
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{4, 4}, {19, 5}}); }
};

// One entry: what is sold, the materials it takes and when it is offered.
class SSHOPENTRY {
public:
    SSHOPENTRY_C entryc;
    SITEMBAG materials;
    SEQUATION requirement; // expression byte code; empty: always

    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SSHOPENTRY &o) const
    {
        return entryc == o.entryc && materials == o.materials && requirement == o.requirement;
    }

    static constexpr uint32_t minsize = 24 + 2 + 4;
};

class SSHOPLIST {
public:
    SSTR text;
    std::vector<SSHOPENTRY> entries;

    int16_t count() const { return int16_t(entries.size()); }
    // Adds a new entry (the defaults of a new entry); null once the list is full.
    SSHOPENTRY *addentry();
    void clear();

    // The text, the count, then per entry its plain part, its materials and its requirement
    // as a block.
    void write(SBUFFER &target) const;
    // Drops the old entries first.
    void read(const SBUFFER &source, uint32_t &cursor);
};

// The text-entry screen: the rows of its character table and five texts.
class SINPDLG {
public:
    static constexpr int TEXTCOUNT = 5;
    SSTRARRAY rows;
    SSTR texts[TEXTCOUNT];

    // The rows (count and texts), then the five texts.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
};
