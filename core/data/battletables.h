#pragma once
// The battle-rule tables of the game database that sit outside the base settings block:
// the critical and block tables (a head and one row per success level) and the standing
// positions (a head and the position names).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SBUFFER;

// One row of a critical or block table: a label and the damage look of that level.
struct SDMGLABELROW {
    static constexpr size_t size = 34;
    char label[25] = {}; // 0
    int16_t life = 0;    // 26: pop-up life, negative = the default
    int16_t action = 0;  // 28: damaged pose (an action id)
    int16_t loops = 0;   // 30
    int16_t time = 0;    // 32

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SDMGLABELROW &) const = default;
};

// The critical table or the block table. The head's byte at 56 is the row count; here the
// rows themselves are the count, so the two cannot disagree.
class SDMGLABELS {
public:
    static constexpr size_t headsize = 88;
    static constexpr size_t maxrows = 255; // the count is one byte

    char name1[25] = {};   // 0
    char name2[25] = {};   // 25
    int32_t value = 0;     // 52
    uint8_t levelbyte = 0; // 57
    double values[3] = {}; // 64, 72, 80
    std::vector<SDMGLABELROW> rows;

    int rowcount() const { return (int)rows.size(); }
    // The row of a success level counted from 1; null for a level without a row.
    const SDMGLABELROW *row(int level) const;
    void clear();

    // Head (88 bytes) and then the rows, 34 bytes each.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SDMGLABELS &) const = default;
};

// The standing positions of battlers: a 10-byte head and one name per position.
class SSTANDPOS {
public:
    int16_t rate1 = 0; // 1/3600
    int16_t rate2 = 0; // 1/3600
    int16_t spacingx = 0;
    int16_t spacingy = 0;
    // Each name holds at most 24 bytes and its NUL.
    using NAME = std::array<char, 25>;
    std::vector<NAME> names;

    int16_t count() const { return (int16_t)names.size(); }
    const char *name(int i) const;
    void setname(int i, const char *text); // grows the list to i + 1 names
    void resize(int n);
    void clear();

    void write(SBUFFER &target) const;
    // The reader keeps the first 24 bytes of each name.
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SSTANDPOS &) const = default;
};
