// Named records (names, icon, description text, value code), event references, compiled
// equations and the small records many others share.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/base/sstr.h"
#include "core/data/containers.h"
#include "core/data/tables.h"

// A piece of compiled code, serialised as a block (4-byte length and the bytes).
class SEQUATION : public SBUFFER {
public:
    using SBUFFER::SBUFFER;
    bool operator==(const SEQUATION &o) const;
};
class SDMGEQ : public SEQUATION {
public:
    using SEQUATION::SEQUATION;
};

// Names by name kind (0 the main name) and an icon (-1 none). Records are copied with their
// copy constructors; the inherited copy does nothing.
class SNMIC : public SVOID {
public:
    SSTRARRAY names;
    int16_t icon = -1;

    SNMIC() = default;
    SNMIC(const SNMIC &o) : SVOID(), names(o.names), icon(o.icon) {}
    SNMIC &operator=(const SNMIC &o);

    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
    SSTR getname() const { return names.getat(0); }
};

// Adds a description text and a value code (expression byte code).
class SNMICEX : public SNMIC {
public:
    SSTR text;
    SEQUATION equation;

    SNMICEX() = default;
    SNMICEX(const SNMICEX &o) : SNMIC(o), text(o.text), equation(o.equation) {}
    SNMICEX &operator=(const SNMICEX &o);

    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
    // Takes names, icon, text and value code of another record.
    void assign(const SNMICEX &source);
    void writenamed(SBUFFER &dst) const { SNMICEX::write(dst); }
    void readnamed(const SBUFFER &src, uint32_t &cursor) { SNMICEX::read(src, cursor); }
};

// Array of named records; the info arrays derive from it with their own element class.
class SNMICEXARRAY : public SVOIDARRAY {
public:
    SVOID *newitem() const override { return new SNMICEX; }
    uint32_t minitemsize() const override { return 9; } // empty names, icon, text, code block
    SNMICEX *at(int i) const { return static_cast<SNMICEX *>(get(i)); }
};

// Music or sound-effect record: the named part and a file name.
class SMSCINFO : public SNMICEX {
public:
    SSTR file;
    SMSCINFO() = default;
    SMSCINFO(const SMSCINFO &) = default;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};

// Event reference: kind 0 a common event, 1 an event of the current map, -1 none.
class SEVREF {
public:
    int16_t kind = -1;
    int16_t index = -1;
    SINT64VECTOR args;

    SEVREF() = default;
    SEVREF(int16_t k, int16_t i) : kind(k), index(i) {}
    bool isset() const { return kind >= 0 && index >= 0; }
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
    bool operator==(const SEVREF &) const = default;
};

// Equations by point kind (the costs of an effect).
struct SEQENTRY {
    int16_t kind = 0;
    SDMGEQ equation;
};
class SEQLIST {
public:
    std::vector<SEQENTRY> entries;

    int16_t count() const { return int16_t(entries.size()); }
    // The first entry of a point kind; null when none. The cost of that kind is its
    // equation evaluated for the battler (0 without an entry).
    const SEQENTRY *find(int16_t kind) const;
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};

// What a battle hands out. Not serialised.
struct SREWARD {
    int64_t exp = 0;
    int64_t money = 0;
    SITEMBAG items;
};

// Stores the defaults of the 16-byte parameter block of event commands, over which a command's
// optional operands are read; bytes 3 and 11 are left as they are.
void resetcmdparams(uint8_t *block);

// Battle parameter block of the battle command: 60 bytes of scalars, the layer lists, the
// condition list and the battle flags.
class SBTLPARAM_C : public omra::ser::SRAWBLOCK<60> {
public:
    enum : size_t {
        GROUP = 0,      // i16 enemy group, -5 the default encounter
        TRANSITION = 4, // 20 bytes
        MUSIC1 = 24,    // i16 music, 2 reserved, i32 mode; three of them
        MUSIC2 = 32,
        MUSIC3 = 40,
        FADEVALUE = 48,  // i16
        FADECOLOUR = 52, // i32
        DOWNEFC = 56,    // i16
        STRIKE = 20,     // i8 inside the transition area: 1 the party strikes first, 2 surprise
    };
    void reset();
    void read(const SBUFFER &src, uint32_t &cursor);
};

struct CFLDMAPINFO_C;

class SBTLPARAM {
public:
    SBTLPARAM_C block;
    SINDEXCOMBI backlayers{-5};
    SINDEXCOMBI frontlayers{-5};
    SINDEXCOMBI condlist;
    SLONGVECTOR battleflags;

    SBTLPARAM() { block.reset(); }
    void reset();
    void copy(const SBTLPARAM &o) { *this = o; }
    // The main fade's markers taken from the map: -10 its battle main fade, -5 its current one.
    void resolvemainfade(const CFLDMAPINFO_C &map);
    void write(SBUFFER &dst) const;
    void read(const SBUFFER &src, uint32_t &cursor);
};
