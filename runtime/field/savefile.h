#pragma once
// The save file: a version, a 64-byte header the save list shows without loading the game, and
// the state block, both blocks scrambled.
#include <cstdint>
#include <cstdio>

class SBUFFER;

struct SSAVEHEAD {
    static constexpr int32_t VERSION = 38;
    static constexpr uint32_t SIZE = 64;
    static constexpr uint32_t ENDMARK = 123456789;

    char location[25] = {};
    char leader[25] = {};
    int16_t level = 0;
    uint32_t playtime = 0;
    int64_t savedat = 0; // seconds since 1970-01-01 UTC

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    // Cuts a text to 24 bytes of whole characters into one of the 25-byte fields.
    static void settext(char *field, const char *text);

    // Reads the version and the header from an open file: 2 for another version, 0 when the file
    // ends early, else 1.
    int read(std::FILE *file);
    // 0 when the file cannot be opened, else the result of read.
    int readfile(const char *filename);
};

// Reads a block (u32 length and its bytes) into target; false when the length runs past the end.
bool readblock(const SBUFFER &source, uint32_t &cursor, SBUFFER &target);
