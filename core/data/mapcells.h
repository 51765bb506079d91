#pragma once
// What stands on a map besides its grid: the position part shared by event cells and field
// characters, and the event cells (map-cell kinds) of a map.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"

// Event trigger flags of a position part.
enum : uint8_t {
    POSFLAG_TK = 0x01, // checkable
    POSFLAG_HT = 0x02, // bumping into it starts its event
    POSFLAG_SR = 0x04, // checking while standing on it
    POSFLAG_OV = 0x08, // stepping onto it
    POSFLAG_HL = 0x10,
    POSFLAG_AV = 0x20, // also while riding
    POSFLAG_VC = 0x40,
};

// The 4-byte plain part of a position: trigger flags, priority, ground height.
struct SPOSINFO0_C {
    static constexpr size_t size = 4;
    uint8_t flags = 0;    // 0
    uint8_t priority = 0; // 1
    int16_t height = 0;   // 2

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SPOSINFO0_C &) const = default;
};

// A position part: the plain part, the regions (abilities) needed to enter, and the event.
class SPOSINFO0 {
public:
    SPOSINFO0_C pos;
    SINDEXCOMBI regions;
    SEVREF event;

    SPOSINFO0() = default;
    SPOSINFO0(const SPOSINFO0 &) = default;
    SPOSINFO0 &operator=(const SPOSINFO0 &) = default;
    virtual ~SPOSINFO0() = default;

    void copy(const SPOSINFO0 &other) { *this = other; }
    // Raw 4, the regions, the event reference.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SPOSINFO0 &) const = default;

    // The fewest bytes a position part takes when read.
    static constexpr uint32_t minsize = 4 + 2 + 4 + 2;
};

// The 12-byte plain part of a map cell.
struct SMAPCELL_C {
    static constexpr size_t size = 12;
    int16_t encount = 0; // 0: mean steps between encounters
    int16_t ani = 0;     // 2: current animation frame, an index into the pictures
    int16_t ans = 0;     // 4: frame speed
    int16_t anw = 0;     // 6: phase
    int16_t bdtype = 0;  // 8: boundary group
    uint8_t blh = 0;     // 10: stack count

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SMAPCELL_C &) const = default;
};

// An event cell (map-cell kind) of a map.
class SMAPCELL : public SPOSINFO0 {
public:
    SMAPCELL_C cell;
    SINDEXCOMBI pictures;       // A: tile numbers by animation frame
    SINDEXCOMBI conds;          // B: conditions of the per-step effects
    SSRCSHORTARRAY enemygroups; // enemy groups with their weights
    SINDEXCOMBI groupref;       // C: cells whose enemy groups are added
    SINDEXCOMBI bdmodes;        // D: boundary groups joining this one
    SINDEXCOMBI battlefields;   // E
    SINDEXCOMBI battlefieldref; // F

    SMAPCELL() = default;
    SMAPCELL(const SMAPCELL &) = default;
    SMAPCELL &operator=(const SMAPCELL &) = default;

    void copy(const SMAPCELL &other) { *this = other; }
    // Position part, raw 12, A, the table, C, B, E, F, D.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SMAPCELL &) const = default;

    static constexpr uint32_t minsize = SPOSINFO0::minsize + SMAPCELL_C::size + 7 * 2;
};

// The event cells of a map, by cell number.
class SMAPCELLLIST {
public:
    std::vector<SMAPCELL> cells;

    int16_t count() const { return (int16_t)cells.size(); }
    SMAPCELL *get(int i) { return i >= 0 && i < (int)cells.size() ? &cells[i] : nullptr; }
    const SMAPCELL *get(int i) const { return i >= 0 && i < (int)cells.size() ? &cells[i] : nullptr; }
    void resize(int n);
    void clear() { cells.clear(); }

    void write(SBUFFER &target) const;
    // Drops the old cells, makes the stored number of new ones and reads each.
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SMAPCELLLIST &) const = default;
};
