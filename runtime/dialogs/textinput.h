#pragma once
// The text entry dialog: the player composes a text (a name) from pages of characters laid out
// in a grid of 23 columns, with five command rows under them (next page, confirm, delete,
// restore, quit). A confirmed text goes to string variable 0.
#include <cstdint>

#include "core/data/containers.h"
#include "core/data/shoprecords.h"
#include "runtime/dialogs/dialog.h"

// Reads the character pages and command labels of the game data; a non-empty selection puts
// page selection[i] at position i (an id outside the pages leaves that position empty).
void loadinputpages(SINPDLG &screen, const SINDEXARRAY &selection);

class CINPUTDLG : public CSELECTBASE {
public:
    static constexpr int GRIDCOLUMNS = 23;
    static constexpr int COMMANDROWS = 5;

    CINPUTDLG(CESSENCE *parent, const char *prompt, const char *initial, const SINDEXARRAY &selection,
              int32_t startpage, int16_t maxlength, uint8_t cancelable);

    void decide() override;
    void cancel() override;
    void extra1() override;
    void drawcontents(int32_t x, int32_t y) override;

    int16_t pagecount() const { return screen.rows.count(); }
    // The character at grid index m of the current page; empty beyond the page's end.
    SSTR pagechar(int32_t m) const;
    // Command label i is drawn faded when it can do nothing: next page with a single page,
    // quit when cancelling is not allowed.
    bool labelfaded(int i) const;

    SINPDLG screen;
    SSTR text;
    SSTR initial;
    uint8_t page = 0;
    int16_t maxlength = 0;
};

// Fills the event layer's text-entry seam.
void installtextinput();
