#pragma once
// Map information: everything about one map except its cell grid. Section 9 of the data file
// holds one record per map number; the save file keeps the head of the current map's record.
#include <cstddef>
#include <cstdint>

#include "core/data/basesettings.h"
#include "core/data/codetable.h"
#include "core/data/fieldchara.h"
#include "core/data/mapcells.h"

// The map's mode values, 116 bytes.
struct CFLDMAPINFO_C {
    static constexpr size_t size = 116;
    // Field music, battle music, win music, lose music.
    SMUSICSET music[4];            // 0, 8, 16, 24
    STRANSITION battlefadeout;     // 32
    STRANSITION battlefadein;      // 48
    int16_t mainfadedepth = 0;     // 64
    int32_t mainfadecolour = 0;    // 68
    int16_t btlmainfadedepth = 0;  // 72
    int32_t btlmainfadecolour = 0; // 76
    int16_t holcircleradius = 0;   // 80: -1 none
    int32_t holcirclecolour = 0;   // 84
    int32_t scrollbend[4] = {};    // 88..100
    uint8_t displayout[4] = {};    // 104..107
    int32_t picturecolour = 0;     // 108: colour key of the map picture
    int16_t picturenumber = 0;     // 112

    // The block standing by itself: the music defaults and two default transitions.
    CFLDMAPINFO_C();
    // The block inside a new map record: the battle fades point at the database's defaults
    // and there is no hole circle.
    void setmapdefaults();

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const CFLDMAPINFO_C &) const = default;
};

class CFLDMAPINFO : public SNMICEX {
public:
    CFLDMAPINFO_C settings;
    SEVREF initevent;
    SEVREF wonevent;
    SEVREF lostevent;
    SEVREF escevent;
    SEVREF encevent;
    SEVREF flstevent; // party down
    SEVREF keyevents[7];
    SEVREF loadevent;
    SEVREF frameevent;
    SEVREF edgeevents[4]; // leaving the map over an edge
    SSTR gridfile;        // the cell grid under "map/"
    SSTR picturefile;     // the map picture
    SINDEXCOMBI backlayers;
    SINDEXCOMBI frontlayers;
    SLONGVECTOR flags; // the map's flag words
    SINDEXCOMBI damageconds;
    SINDEXVECTOR edges; // one 16-bit value per entry: -1 border, -2 loop, -3 mirror
    SFCHARALIST charas;
    SMAPCELLLIST cells;
    SCODETABLE events;

    static constexpr int eventcount = 19;

    CFLDMAPINFO();
    CFLDMAPINFO(const CFLDMAPINFO &) = default;
    CFLDMAPINFO &operator=(const CFLDMAPINFO &) = default;

    // The nineteen event references in their stored order: init, won, lost, esc, enc, flst,
    // key events 1-7, load, frame, edge events 1-4.
    SEVREF *eventref(int i);
    const SEVREF *eventref(int i) const;

    // The head: everything but the cells, characters and events. The save file keeps it.
    void writehead(SBUFFER &target) const;
    void readhead(const SBUFFER &source, uint32_t &cursor);
    // The head, then the event cells, the characters and the map events.
    void write(SBUFFER &target) const override;
    void read(const SBUFFER &source, uint32_t &cursor) override;
    void clearlists();

    // Loads the record of a map number from section 9 of the data file; an empty record when
    // it cannot be loaded.
    bool load(int mapnumber);
};
