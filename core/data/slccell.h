#pragma once
// One cell of a selection list: a label record with its icon and help text, the value the list
// gives back when the cell is chosen, its colours and sound, a second record shown beside the
// label, and the event the cell starts. Choice commands carry cells in event code in this form.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/data/namedrecords.h"

class SSLCCELL : public SNMICEX {
public:
    int16_t id = -1;
    uint8_t flags = 3;      // bit 0 can be chosen, bit 1 normal colour, bit 2 shows a game-data record
    uint8_t spare1 = 0;     // carried unchanged
    int32_t colour = -1;    // -1 .. -5 the style's text colours, else a colour
    int16_t sound = -1;     // -1 the decide sound, -2 none, else a sound
    uint8_t subalign = 0;   // 2 the second record is right-aligned
    uint8_t spare2 = 0;     // carried unchanged
    int32_t subcolour = -6; // -6 the label's colour
    SNMICEX sub;
    SEVREF event;

    static constexpr uint32_t VALUESIZE = 16;

    SSLCCELL() = default;
    SSLCCELL(const SSLCCELL &o) = default;
    SSLCCELL &operator=(const SSLCCELL &o) = default;

    // The label record and second record copied (none: an empty one) and the values set.
    void set(const SNMICEX &main, const SNMICEX *second, uint8_t cellflags, int32_t labelcolour, int16_t cellid,
             int16_t cellsound, int32_t secondcolour, uint8_t secondalign);
    // The same with a label record made from a plain label, icon and help text.
    void settext(const char *label, int16_t labelicon, const char *help, const SNMICEX *second, uint8_t cellflags,
                 int32_t labelcolour, int16_t cellid, int16_t cellsound, int32_t secondcolour, uint8_t secondalign);
    // Every field of another cell (record arrays copy their elements through this).
    void copy(const SVOID &source) override;

    // The label record, the 16 value bytes, the second record, the event reference.
    void write(SBUFFER &dst) const override;
    void read(const SBUFFER &src, uint32_t &cursor) override;
};
