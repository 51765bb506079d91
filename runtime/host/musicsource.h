#pragma once
// What music and sound read from the rest of the runtime each time they need it: the player's
// settings and the window state, the sound settings of the base settings and the music and
// sound lists of the game data. The game's own source reads the globals; tests put in a fake.
#include "core/base/sstr.h"

#include <cstdint>
#include <memory>
#include <vector>

enum { SECTION_MUSIC = 10, SECTION_SOUND = 11 };

// The settings fields and window state that the music and sound updates look at.
struct SAUDIOPREFS {
    int8_t soundmute = 0;
    int8_t musicmute = 0;
    int8_t automute = 0;
    int32_t soundvol = 0;
    int32_t musicvol = 0;
    int8_t soundrev = 0;
    int8_t musicrev = 0;
    uint8_t windowactive = 1;
};

class CAUDIOSOURCE {
public:
    virtual ~CAUDIOSOURCE() = default;
    virtual SAUDIOPREFS prefs() = 0;
    // The base settings' sound preload count, which is also the keep count (negative: all / no limit).
    virtual int16_t soundloadcount() = 0;
    // The base settings' preload switch.
    virtual uint8_t soundpreload() = 0;
    // Reads the music or sound list: returns its record count and puts the file names of
    // records 0 to last into files (none for a negative last; fewer when a record cannot be
    // read).
    virtual int32_t readlist(int section, int last, std::vector<SSTR> &files) = 0;
};

// The source in use; never null.
CAUDIOSOURCE &audiosource();
// Replaces the source; null puts back the game's own.
void setaudiosource(std::unique_ptr<CAUDIOSOURCE> source);
