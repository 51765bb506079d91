#pragma once
// Field characters as the data file stores them (the fixed characters of section 3 and the
// characters of each map) and as the field uses them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data/basesettings.h"
#include "core/data/mapcells.h"
#include "core/data/statblock.h"

// Movement flags of a character (the word at 56).
enum : uint16_t {
    CHARAFLAG_AH = 0x01,
    CHARAFLAG_NS = 0x02,
    CHARAFLAG_DG = 0x04,
    CHARAFLAG_AM = 0x08,
    CHARAFLAG_ND = 0x10,
    CHARAFLAG_SD = 0x20,
    CHARAFLAG_HS = 0x40,
    CHARAFLAG_NOMVZ = 0x80,
};

// The 112-byte character block: the definition fields, the position on the map, the state
// of its animation player and of its walking. The defaults are those of a new character.
struct SFCHLOAD_C {
    static constexpr size_t size = 112;
    int16_t x = 0;    // 0: cell x
    int16_t y = 0;    // 2: cell y
    uint8_t dir = 0;  // 4: direction 0-47
    int16_t map = -1; // 6: map number
    // The animation player, 8..47.
    int16_t picture = -1;      // 8: base picture, -1 none
    int16_t oneshot = -2;      // 10: one-shot picture, -2 finished
    int16_t basetime = 0;      // 12
    int16_t oneshottime = 0;   // 14
    int16_t loopcount = 0;     // 16
    int16_t baseframe = 0;     // 18
    int16_t oneshotframe = 0;  // 20
    int16_t actionmode = 0;    // 22
    int16_t actioncounter = 0; // 24
    int16_t actionlength = 0;  // 26
    int16_t action = -1;       // 28
    int16_t blinkphase = 0;    // 30
    int16_t phasespeed = 0;    // 32
    double zoom = 1.0;         // 40
    int16_t id = -1;           // 48: key in the field-character list
    int8_t width = 0;          // 50: in cells
    int8_t height = 0;         // 51
    int16_t partypos = -1;     // 52: party position shown, -1 none
    int16_t member = -1;       // 54: member shown
    uint16_t flags = 0;        // 56: CHARAFLAG_*
    int16_t mvpat = 0;         // 58: movement pattern
    int16_t leader = -1;       // 60: character followed
    int16_t carrier = -1;      // 62: character ridden
    uint8_t visible = 0;       // 64
    uint32_t pc = 0;           // 68: position in the movement pattern
    int16_t wait = 0;          // 72
    int16_t subx = 0;          // 74: -128..128 inside the cell
    int16_t suby = 0;          // 76
    int16_t z = 0;             // 78: height above the map
    int16_t stepspeed = 0;     // 80: 0 standing
    int16_t vspeed = 0;        // 82
    int16_t tmpmvpat = 0;      // 84: temporary movement pattern
    uint32_t tmppc = 0;        // 88
    uint8_t lastmove = 0;      // 92
    uint8_t hurried = 0;       // 93
    int16_t speed = 0;         // 94: sub-cell units per step
    int16_t gravity = 0;       // 96
    uint8_t noencounter = 0;   // 98
    uint8_t nostepeffects = 0; // 99
    SMUSICSET music;           // 100

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SFCHLOAD_C &) const = default;
};

// A field character as stored.
class SFCHLOAD : public SPOSINFO0 {
public:
    SFCHLOAD_C chara;
    SINDEXCOMBI moveregions;
    SPICSET pictures;

    SFCHLOAD() = default;
    SFCHLOAD(const SFCHLOAD &) = default;
    SFCHLOAD &operator=(const SFCHLOAD &) = default;

    // Position part, raw 112, the movement regions, the picture set.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SFCHLOAD &other) const;

    static constexpr uint32_t minsize = SPOSINFO0::minsize + SFCHLOAD_C::size + 2 + 4 + 3 * 2;
};

class CFIELD;

// A field character in use: the stored form and what the field keeps beside it, which is
// never written.
class CFCHARA : public SFCHLOAD {
public:
    CFIELD *field = nullptr;
    int16_t index = -1; // place in the field's character list
    int16_t forcex = 0; // forced move, in cells
    int16_t forcey = 0;
    int16_t forcespeed = 0;
    int16_t spare = 0;
};

// A list of field characters.
class SFCHARALIST {
public:
    std::vector<CFCHARA> charas;

    int16_t count() const { return (int16_t)charas.size(); }
    CFCHARA *get(int i) { return i >= 0 && i < (int)charas.size() ? &charas[i] : nullptr; }
    const CFCHARA *get(int i) const { return i >= 0 && i < (int)charas.size() ? &charas[i] : nullptr; }
    void resize(int n);
    void clear() { charas.clear(); }

    // Count, then each character's stored form.
    void write(SBUFFER &target) const;
    // Drops the old characters, makes the stored number of new ones and reads each.
    void read(const SBUFFER &source, uint32_t &cursor);
};
