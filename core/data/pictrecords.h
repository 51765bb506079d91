#pragma once
// Pictures with their frames (the picture sections 12 to 19), move points (section 22) and
// the reading of a record's names out of a music, sound or picture record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/data/datatypes.h"
#include "core/data/namedrecords.h"

// The 36-byte plain part of a picture.
struct SANIPICT_C {
    static constexpr size_t size = 36;
    uint8_t directions = 0;   // 0
    uint8_t firstdir = 0;     // 1
    int16_t framesperdir = 0; // 2
    uint8_t anim[3] = {};     // 4, 5, 6: animation control
    int32_t rectx = 0;        // 8: effect rectangle, relative to the centre
    int32_t recty = 0;        // 12
    int32_t rectw = 0;        // 16
    int32_t recth = 0;        // 20
    int32_t colourkey = 0;    // 24
    int16_t partwidth = 0;    // 28: window frames
    int16_t partlength = 0;   // 30
    int16_t partthird = 0;    // 32

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SANIPICT_C &) const = default;
};

// One frame: a rectangle of the picture file, its centre, angle and display time.
struct SANIFRAME {
    static constexpr size_t size = 16;
    int16_t srcx = 0;
    int16_t srcy = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t centrex = 0;
    int16_t centrey = 0;
    int16_t angle = 0;
    int16_t wait = 0;

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SANIFRAME &) const = default;
};

class SANIPICT : public SNMICEX {
public:
    SANIPICT_C pict;
    SSTR file;
    std::vector<SANIFRAME> frames; // direction by direction
    int16_t cacheslot = -1;        // the runtime's texture cache entry; never stored

    SANIPICT() = default;
    SANIPICT(const SANIPICT &) = default;
    SANIPICT &operator=(const SANIPICT &) = default;

    int16_t framecount() const { return (int16_t)frames.size(); }
    const SANIFRAME *frame(int i) const { return i >= 0 && i < (int)frames.size() ? &frames[i] : nullptr; }
    // Empties names, text, block, file name and frames; the cache slot stays.
    void clear();

    // Named part, frame count and frames, raw 36, file name.
    void write(SBUFFER &target) const override;
    void read(const SBUFFER &source, uint32_t &cursor) override;
};

// One move point: where it leads, the condition under which it is offered and the
// character it is meant for.
struct SWARPENTRY {
    static constexpr size_t possize = 8;
    int16_t x = 0;   // 0
    int16_t y = 0;   // 2
    uint8_t dir = 0; // 4
    int16_t map = 0; // 6
    SEQUATION condition;
    int16_t target = -1;

    bool operator==(const SWARPENTRY &) const = default;
};

class SWARPPOS : public SNMICEX {
public:
    std::vector<SWARPENTRY> entries;

    SWARPPOS() = default;
    SWARPPOS(const SWARPPOS &) = default;
    SWARPPOS &operator=(const SWARPPOS &) = default;

    int16_t count() const { return (int16_t)entries.size(); }
    // Named part, count, then per entry raw 8, the condition as a block, the target.
    void write(SBUFFER &target) const override;
    void read(const SBUFFER &source, uint32_t &cursor) override;
};

// The named part (names, icon, text, value code) of a record of data type `kind` read from a
// buffer: music and sounds are read as music records, the picture types as pictures, and the
// rest of the record is dropped. Any other kind reads nothing and gives an empty record.
SNMICEX readas(const SBUFFER &buffer, int kind, uint32_t &cursor);
