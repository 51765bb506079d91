// A battlefield layer record (section 8): a named record with a 56-byte plain block, the
// picture and map file names, the tile list and the child layers.
#pragma once

#include <cstdint>

#include "core/data/namedrecords.h"

class CBTFLOAD_C : public omra::ser::SRAWBLOCK<56> {
public:
    enum : size_t {
        COLUMNS = 0,     // i8
        ROWS = 1,        // i8
        FRAMES = 2,      // i8
        MODE = 3,        // i8: 0 none, 1 normal, 2 picframe, 3 voltex, 4 fall, 5 map, 6 line
        VALUEA = 4,      // i16
        COLOUR = 8,      // i32
        COLOURKEY = 12,  // i32
        REAL = 16,       // double
        VALUEB = 24,     // i16
        VALUEC = 26,     // i16
        VALUED = 28,     // i32
        VALUEE = 32,     // i32
        VALUEF = 36,     // i32
        TILEWIDTH = 40,  // i16
        TILEHEIGHT = 42, // i16
        LAYERBYTES = 44, // six i8
        TILESPERROW = 50 // i16
    };
    void read(const SBUFFER &src, uint32_t &cursor) { readblock(src, cursor, {{6, 2}, {52, 4}}); }
};

class CBTFLOAD : public SNMICEX {
public:
    CBTFLOAD_C btfc; // 0 in every byte when new
    SSTR picture;
    SSTR mapfile;
    SINDEXVECTOR tiles;
    SINDEXCOMBI children;

    CBTFLOAD() = default;
    CBTFLOAD(const CBTFLOAD &) = default;
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};
