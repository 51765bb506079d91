#pragma once
// The save list: the 100 save slots five to a page, through which the player loads, saves,
// deletes and swaps saved games.
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/savestate.h"
#include "runtime/dialogs/dialog.h"
#include "runtime/script/dialogseams.h"

// What one row shows: the slot file's header and whether it can be used.
struct SSAVESLOT {
    enum STATUS : uint8_t { NONE = 0, VALID = 1, OLDVERSION = 2 };
    SSAVEHEAD head;
    uint8_t status = NONE;
};

class CFILEDIALOG : public CSLCDLGBASE {
public:
    static constexpr int SLOTS = 100;
    static constexpr int PERPAGE = 5;
    static constexpr int ROWHEIGHT = 48;

    // mode: 'L' load, 'S' save, 'D' delete, 'M' swap; any other letter refuses every choice.
    CFILEDIALOG(CESSENCE *owner, CFIELD *fieldtask, char modeletter);

    void afterchild() override;
    void keydispatch() override;
    void decide() override;
    void cancel() override;
    void drawcontents(int32_t x, int32_t y) override;

    // Reads the summaries of the page shown again.
    void refresh();

    int32_t cursorslot() const { return cursorindex(); }
    int32_t shownpage() const { return column; }
    const SSAVESLOT &summary(int row) const { return slots[row]; }

    char mode;

private:
    void save(int slot);
    void swap(int slot);

    SSAVESLOT slots[PERPAGE];
    int32_t page = -1; // the page the summaries were read for
};

// "game%02d.dat" for a slot.
std::string savefilename(int slot);
// The last slot saved or loaded, or -1 when the setting holds none or something out of range.
int lastsaveslot();
// The three lines of a slot's summary: its number; the leader and level (or that the data does
// not fit); the play time, the date and the place of the save. Empty where nothing shows.
struct SSAVESLOTLINES {
    SSTR lines[3];
};
SSAVESLOTLINES saveslotlines(const SSAVESLOT &slot, int number);
// The colour of a slot's lines: the style's second text colour for the last slot, else its first.
int32_t saveslotcolour(const SWINSTYLE &style, int number);
// Draws one slot's three lines inside r.
void drawsaveslot(const SSAVESLOT &slot, const SRECT &r, const SWINSTYLE &style, int number);

