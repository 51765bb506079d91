#pragma once
// A key script: which logical keys are held in each step of a scripted run. Each line is a step
// count and the keys held for that many steps, joined by "+", or "-" for none:
//     100 -
//     1 decide
//     30 right+extra1
// Blank lines and lines beginning with "#" are skipped. Key names: right left down up decide
// cancel extra1 extra2 extra3 extra4 extra5 esc f3 f4 f6 f7 f8 f9.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

class SKEYSCRIPT : public omra::SKEYBOARD {
public:
    // False with a message naming the line when the text is not a key script.
    bool parse(std::string_view text, std::string &error);
    bool load(const char *path, std::string &error);

    // The keys of the next step; all up once the script has ended.
    bool poll(uint8_t keys[omra::KEYCOUNT]) override;
    bool finished() const { return position >= total; }
    int64_t length() const { return total; }
    int64_t steps() const { return position; }

private:
    struct ENTRY {
        int64_t count;
        uint32_t buttons; // bit n: logical button n held
    };
    // Larger files are refused: a script is lines of text a person or a test writes.
    static constexpr long MAXSCRIPTBYTES = 16L << 20;
    std::vector<ENTRY> entries;
    int64_t total = 0;    // steps of all entries
    int64_t position = 0; // steps played
    size_t entry = 0;     // the entry of the next step, and the steps of it already played
    int64_t inentry = 0;
};

// The logical button of a key name (-1 when unknown).
int keynamebutton(std::string_view name);
