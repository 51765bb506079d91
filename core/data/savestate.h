#pragma once
// The save file's byte form: the version, the 64-byte header the save list reads by itself, and
// the state block. The field fills an SSAVESTATE from the running game and applies one read back;
// this class alone writes and reads the bytes.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/base/sbuffer.h"
#include "core/data/fieldchara.h"
#include "core/data/gamestate.h"
#include "core/data/mapcells.h"
#include "core/data/mapinfo.h"
#include "core/map/cmap.h"

struct SSAVEHEAD {
    static constexpr int32_t VERSION = 38;
    static constexpr uint32_t SIZE = 64;

    char location[25] = {};
    char leader[25] = {};
    int16_t level = 0;
    uint32_t playtime = 0;
    int64_t savedat = 0; // seconds since 1970-01-01 UTC

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    // Cuts a text to 24 bytes of whole characters into one of the 25-byte fields.
    static void settext(char *field, const char *text);

    // Reads the version and the header from an open file: 2 for another version, 0 when the file
    // ends before them, else 1.
    int read(std::FILE *file);
    // 0 when the file cannot be opened, else the result of read.
    int readfile(const char *filename);
};

// The field task's own values at the front of its block.
struct SSAVEFIELD {
    static constexpr uint32_t SIZE = 16;
    int16_t map = -1;
    int16_t playerkey = -1;
    int16_t camerakey = -1;
    int16_t balloon = 0;
    int16_t music = -2;
    int32_t volume = 2;

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
};

// The one report of a damaged save, under "警告"; the game goes on with what was read.
inline constexpr const char *SAVEDAMAGED = "セーブデータが正常にロードされなかったようです。";

class SSAVESTATE {
public:
    static constexpr uint32_t ENDMARK = 123456789;
    static constexpr uint32_t STYLESIZE = 36;

    SEVVARIA state;
    // The member and party records, one block each, as their owners write them.
    std::vector<SBUFFER> members, parties;
    std::vector<SFCHLOAD> charas; // the global field characters
    SSAVEFIELD field;
    // The rest of the field's block: the view, the timers, the screen pictures and the event
    // queue, as the task base writes them.
    SBUFFER scene;
    uint8_t style[STYLESIZE] = {}; // the head of the field's window style
    CFLDMAPINFO map;               // the head of the map information; its lists stay empty
    std::vector<SFCHLOAD> mapcharas;
    std::vector<SMAPCELL> cells;
    CMAP grid;

    // The parts of the state in the order they are stored; the end mark is the last.
    enum PART { GAME, MEMBERS, PARTIES, CHARAS, FIELD, STYLE, MAP, MAPCHARAS, CELLS, GRID, END, WHOLE };
    // The first part that was not read whole (WHOLE when none). A list cut short keeps the
    // entries read before the damage.
    int reached = WHOLE;
    // Whether a part was read whole, and whether a list part holds what could be read of it.
    bool haswhole(int part) const { return reached > part; }
    bool hasentries(int part) const { return reached >= part; }

    void write(SBUFFER &target) const;
    // Reads the state; false, with a warning, when it is cut short, a length or the grid does not
    // fit what the block holds, or the end mark is missing. What was read before stays.
    bool read(const SBUFFER &source, uint32_t &cursor);
};

// Reads a block (u32 length and its bytes) into target; false when the length runs past the end.
bool readblock(const SBUFFER &source, uint32_t &cursor, SBUFFER &target);

// Writes the save file: the version, the header and the state, into a temporary file beside
// `filename` (permission 0600) that then replaces it. False, with the old file untouched, when
// anything fails.
bool writesavefile(const char *filename, const SSAVEHEAD &head, const SSAVESTATE &state);
// Opens a save file and reads its state: 0 when it cannot be opened or is of another version,
// 1 when the state was read whole, 2 when it is damaged (reported; the state holds what was read).
int readsavefile(const char *filename, SSAVESTATE &state);
