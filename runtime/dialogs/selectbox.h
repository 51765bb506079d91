#pragma once
// The select box: a list of cells in columns and pages with a help window for the cell under
// the cursor. Deciding a cell starts its event (the box stays open) or closes with its id.
#include <cstdint>

#include "core/data/namedrecords.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/script/slclist.h"

struct SEVCALLER;

// How a select box looks and behaves; each field's default is the usual choice.
struct SSELECTOPTS {
    SSTR help;
    int32_t anchorx = -1, anchory = -1; // before the area's edge: centred
    int margin = CDIALOG::DEFAULTBYTE;
    int linegap = CDIALOG::DEFAULTBYTE;
    int frames = CDIALOG::DEFAULTFRAMES;
    const SWINSTYLE *style = nullptr; // null: the parent's
    int16_t maxrows = 0, maxcolumns = 0, minrows = 0, mincolumns = 0; // 0 or less: the defaults
    int16_t maxcolwidth = -1, mincolwidth = 2;
    int32_t helpwrap = 64;  // negative: minimum column width x maximum columns
    int32_t helpwidth = 0;  // negative: the same
    int16_t cursorid = 0;
    uint8_t cancelallowed = 1;
    int16_t cancelvalue = -1;
    uint8_t alwaysarrows = 0;
    SEVREF buildevent, cellevent;
    int16_t caller[5] = {-1, -1, -1, -1, -1};
    uint8_t clearonrebuild = 1;
};

struct SMENUDEF;

// What the fixed menus set apart from their shared menu definition.
struct SMENUPLACE {
    int32_t anchorx = -1, anchory = -1;
    int16_t maxrows = 0;
    int16_t mincolwidth = 2;
    int32_t helpwrap = 64, helpwidth = 0;
    uint8_t cancelallowed = 1;
    int16_t cursorid = 0;
};
// The options of a menu made from a database menu definition: its margin, line gap, frames and
// its two events, rebuilt on every layout, placed as given.
SSELECTOPTS menuopts(const SMENUDEF &menu, const SMENUPLACE &place);

class CSELECTBOX : public CSLCDLGBASE {
public:
    // The cells are the lines of a text, at most `count`.
    CSELECTBOX(CESSENCE *creator, CFIELD *field, CBATTLE *battle, const char *lines, int count,
               const SSELECTOPTS &opts);
    // The cells are a copy of a list.
    CSELECTBOX(CESSENCE *creator, CFIELD *field, CBATTLE *battle, const SSLCLIST &list, const SSELECTOPTS &opts);

    void readinput() override;
    void afterchild() override { layout(); }
    void decide() override;
    void cancel() override;
    void afterinput() override;
    void drawcontents(int32_t x, int32_t y) override;

    virtual void selected(int index, int16_t id);
    virtual void cancelled();
    virtual void drawhelp();
    virtual void describe(SSTR &text);
    virtual void buildlist();

    // Rebuilds the list and lays out the grid and the window.
    void layout();
    // The column width in pixels with its gaps, and the origin of the help window.
    int32_t columnstep() const { return 8 * colwidth + 2 * linegap; }
    SRECT helprect(int draw);

    // Who the box's events are about: character, actor, member, field character, battler.
    int16_t caller[5] = {-1, -1, -1, -1, -1};
    SEVCALLER callerrecord() const;
    SSLCLIST cells;
    int16_t colwidth = 0;
    int16_t mincolwidth = 2, maxcolwidth = -1;
    int32_t anchorx = 0, anchory = 0;
    int32_t helpwrap = 64;
    int32_t helpboxwidth = 0;
    uint8_t placement = 0; // bit 0 help right-aligned to the box, bit 1 help always above
    uint8_t highlight = 1;
    uint8_t decidedisabled = 0;
    SSTR description;
    SEVREF buildevent, cellevent;
    uint8_t clearonrebuild = 1;
    int16_t cancelvalue = -1;
    // Whether the build event was reported looping: each layout builds the list again.
    bool buildlooped = false;

protected:
    // For the dialogs that fill their own cells: nothing is laid out until start.
    CSELECTBOX(CESSENCE *creator, CFIELD *field, CBATTLE *battle, const SSELECTOPTS &opts);
    // Takes the options, lays out and puts the cursor on the cell with the options' id.
    void start(const SSELECTOPTS &opts);
};

// The id of the box's cell under the cursor when it can be chosen, else -1.
int16_t cursorcellid(CSELECTBOX *box);
// Gives the event interpreter what it reads of select boxes.
void installdialogs();
