#pragma once
// Selection lists: the cells a select box shows, how they are added and how one is drawn.
#include <cstdint>

#include "core/data/containers.h"
#include "core/data/namedrecords.h"
#include "core/data/slccell.h"
#include "runtime/host/host.h"

struct SWINSTYLE;
class SEVRUNNER;

// Label colours -1 .. -5 name the window style's text colours; -6 (second record) the label's.
enum CELLCOLOUR { COLOUR_T1 = -1, COLOUR_T2 = -2, COLOUR_T3 = -3, COLOUR_TU = -4, COLOUR_TD = -5, COLOUR_LABEL = -6 };
enum CELLSOUND { CELLSOUND_DECIDE = -1, CELLSOUND_NONE = -2 };

class SSLCLIST : public SNMICEXARRAY {
public:
    SSLCLIST() = default;
    SSLCLIST(const SSLCLIST &o) : SNMICEXARRAY() { copy(o); }
    SSLCLIST &operator=(const SSLCLIST &o)
    {
        if (this != &o)
            copy(o);
        return *this;
    }
    SVOID *newitem() const override { return new SSLCCELL; }
    SSLCCELL *at(int i) const { return static_cast<SSLCCELL *>(get(i)); }

    SSLCCELL *addcell(const SNMICEX &main, const SNMICEX *sub, uint8_t flags, int32_t colour, int16_t id,
                      int16_t sound = CELLSOUND_DECIDE, int32_t subcolour = COLOUR_LABEL, uint8_t subalign = 0);
    SSLCCELL *addtext(const char *label, int16_t icon, const char *help, const SNMICEX *sub, uint8_t flags,
                      int32_t colour, int16_t id, int16_t sound = CELLSOUND_DECIDE, int32_t subcolour = COLOUR_LABEL,
                      uint8_t subalign = 0);
    // Label and icon of the record's name.
    SSLCCELL *addnamed(const SNMIC &record, const char *help, const SNMICEX *sub, uint8_t flags, int32_t colour,
                       int16_t id, int16_t sound = CELLSOUND_DECIDE, int32_t subcolour = COLOUR_LABEL,
                       uint8_t subalign = 0);
    // A command cell labelled with system message n; its id is -n-2.
    SSLCCELL *addcommand(int n);
    // One cell per line of the text (missing lines are empty), ids from 0; at least one cell.
    void setlines(const char *text, int count);
    // A cell for a game-data record by how it may be listed (fill flags of fill below).
    void addrecord(const SNMICEX &record, int index, int kind, int fillflags);
    // The records of a data type, in index order, limited to the filter's ids when there is one.
    // Fill flags: 1 colour t2, 2 colour t3, 4 enabled, 8 listed once met at all, 0x10 the
    // placeholder for any unknown record, 0x20 silent, 0x40 ids -index-2. With command, the
    // kind's command cell follows. Move points whose first condition fails in the context's
    // scenes (none: no scenes) are listed disabled.
    void fill(const SINDEXCOMBI *filter, int kind, int fillflags, bool command, SEVRUNNER *context = nullptr);
    // A member's cell for the events' lists: its name, and beside it attribute 1 the item in
    // equipment slot index, 2 the job in job slot index, 3 its name of name kind index, 4 and
    // 5 "ON" or "OFF" for member flag 4 or 8, 6 its grouped experience (others: nothing). A
    // member that does not exist adds no cell.
    void addmemberinfo(int16_t member, int16_t attribute, int16_t index);
};

// Puts the member cells and the all-members test into the events' scene table.
void installmemberinfo();

// Half-width cells a cell needs: label, second record with one cell between, and 2 more.
int32_t cellwidth(const SSLCCELL &cell);
// A style colour for -1 .. -5, the label colour again for -6, else the value itself.
int32_t resolvecellcolour(const SSLCCELL &cell, int32_t colour, const SWINSTYLE &style);
// The label (cut to the width in cells, uncut for a negative width) and the second record, with
// a highlight bar when asked; greyed unless the cell's normal-colour bit is set.
void drawcell(const SSLCCELL &cell, int32_t x, int32_t y, int32_t width, bool highlighted, const SWINSTYLE &style);

// The row mark of member and file lists: bars 2 px thick inside the edges in colour t3, or with
// cross two diagonals in colour t1.
void markrect(const SRECT &r, bool cross, const SWINSTYLE &style);
