/*
 * Lets the player compose a text by picking characters from pages shown in a grid, with command
 * rows beneath it. The constructor loads the pages through loadinputpages and sizes the grid;
 * decide then maps the cursor's row to a character or a command. Confirming writes the text to the
 * game state's first string and closes with 0, quitting closes with -1. installtextinput registers
 * the dialog with evworld, which must happen before that hook is used.
 */
#include "runtime/dialogs/textinput.h"

#include <algorithm>

#include "core/base/sjis.h"
#include "core/data/gamestate.h"
#include "core/data/sections.h"
#include "runtime/host/drawing.h"
#include "runtime/host/glyph.h"
#include "runtime/host/keys.h"
#include "runtime/host/winstyle.h"
#include "runtime/script/evworld.h"

namespace {

constexpr int INPUTGAP = 4;
constexpr int WINDOWOFFSET = 120;

// Command rows are numbered from the bottom, as rows - row, so they stay the same however many
// character rows lie above. With 9 rows, row 8 gives 1 (quit) and row 4 gives 5 (next page).
enum { ROW_NEXTPAGE = 5, ROW_CONFIRM = 4, ROW_DELETE = 3, ROW_RESTORE = 2, ROW_QUIT = 1 };

// Characters (one or two bytes each) of a text.
int32_t charcount(const char *s)
{
    // Steps by whole characters, so a two-byte character counts once; a null text gives 0.
    int32_t n = 0;
    for (; s && *s; s += sjischarlen(s))
        n++;
    return n;
}

} // namespace

void loadinputpages(SINPDLG &screen, const SINDEXARRAY &selection)
{
    screen = SINPDLG();
    SINPDLG loaded;
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, SECTION_INPUT, -1);
    if (!buffer.empty()) {
        uint32_t cursor = 0;
        loaded.read(buffer, cursor);
    }
    // The command labels come from the section whatever pages are selected.
    for (int i = 0; i < SINPDLG::TEXTCOUNT; i++)
        screen.texts[i] = loaded.texts[i];
    if (selection.count() == 0) {
        screen.rows = loaded.rows;
        return;
    }
    // Pages follow the order of the selection. An id outside the loaded pages leaves an empty page
    // in its position, so later pages keep their numbers.
    for (int i = 0; i < selection.count(); i++) {
        SSTR *page = screen.rows.atgrow(i);
        int16_t id = selection[i];
        if (page && id >= 0 && id < loaded.rows.count())
            *page = loaded.rows.getat(id);
    }
}

CINPUTDLG::CINPUTDLG(CESSENCE *parent, const char *prompt, const char *initialtext, const SINDEXARRAY &selection,
                     int32_t startpage, int16_t maxlen, uint8_t cancelable)
    : CSELECTBASE(parent, nullptr, nullptr, DEFAULTBYTE, INPUTGAP, 0), maxlength(std::max<int16_t>(maxlen, 0))
{
    // Only a select dialog can hand on its field and battle; the window style is taken from a
    // parent of any kind.
    if (auto *p = dynamic_cast<CSELECTBASE *>(parent)) {
        field = p->field;
        battle = p->battle;
    }
    if (parent)
        winstyle.copy(parent->winstyle);
    loadinputpages(screen, selection);
    help = prompt;
    cancelallowed = cancelable;
    // The longest page sets the height for all pages, so turning a page does not resize the
    // window. GRIDCOLUMNS characters fill one row, and one more starts a second.
    int32_t longest = 0;
    for (int i = 0; i < pagecount(); i++)
        longest = std::max(longest, charcount(screen.rows.getat(i).c_str()));
    // Without any character the grid keeps one (empty) character row.
    rows = int16_t((std::max(longest, 1) - 1) / GRIDCOLUMNS + 1 + COMMANDROWS);
    columns = GRIDCOLUMNS;
    int32_t step = linegap + 16;
    rect.left = screenrect.left + WINDOWOFFSET;
    rect.top = screenrect.top + WINDOWOFFSET;
    // The last column needs no gap after it. A help text wider than the grid sets the width
    // instead.
    rect.right = rect.left + std::max(step * GRIDCOLUMNS - linegap, 8 * helpwidth()) + 2 * margin;
    rect.bottom = rect.top + helpheight() + step * rows + 3 * margin - 2 * linegap;
    cliprect(rect, -1, -1);
    initial = initialtext;
    // Cut before it is copied, so that restoring it later also respects the limit.
    initial.truncate(maxlength);
    text = initial;
    // No pages, or a start page below 0, still give a page index inside the list (or 0).
    int32_t n = pagecount();
    // The second remainder handles negative pages: with 3 pages, a start of -1 gives -1 + 3 = 2,
    // and a start of 4 gives 1.
    page = uint8_t(n > 0 ? ((startpage % n) + n) % n : 0);
}

// Walks from the start of the page, because characters of one and two bytes mix and an index
// cannot be turned into an offset. An index past the end gives an empty string.
SSTR CINPUTDLG::pagechar(int32_t m) const
{
    SSTR pagetext = screen.rows.getat(page);
    const char *s = pagetext.c_str();
    for (int32_t i = 0; *s; i++, s += sjischarlen(s))
        if (i == m) {
            SSTR c;
            c.addmbchar(s);
            return c;
        }
    return SSTR();
}

void CINPUTDLG::decide()
{
    int32_t fromend = rows - row;
    if (fromend > COMMANDROWS) {
        // A cell past the page's end adds nothing.
        SSTR c = pagechar(column + GRIDCOLUMNS * row);
        if (c.notempty())
            text.addmbchar(c.c_str());
        // The buzzer sounds as soon as the limit is reached, even if the last character still
        // fitted: with a limit of 8, going from 7 to 8 keeps it and buzzes.
        if (int32_t(text.length()) < maxlength) {
            playdialogsound(DLGSOUND_DECIDE);
        } else {
            text.truncate(maxlength);
            playdialogsound(DLGSOUND_BUZZER);
        }
        return;
    }
    switch (fromend) {
    case ROW_NEXTPAGE:
        extra1();
        return;
    case ROW_CONFIRM:
        // The two rows that close the dialog ask for a first press, unlike the character cells and
        // the other commands.
        if (keystate.firstpress()) {
            // Without a first string the text is dropped, yet the dialog still closes with 0.
            if (SSTR *s = gamestate.firststr())
                *s = text;
            close(0);
            playdialogsound(DLGSOUND_DECIDE);
        }
        return;
    case ROW_DELETE:
        cancel();
        return;
    case ROW_RESTORE:
        text = initial;
        playdialogsound(DLGSOUND_DECIDE);
        return;
    case ROW_QUIT:
        if (!cancelallowed)
            playdialogsound(DLGSOUND_BUZZER);
        else if (keystate.firstpress()) {
            close(-1);
            playdialogsound(DLGSOUND_CURSOR);
        }
        return;
    default:
        playdialogsound(DLGSOUND_BUZZER);
    }
}

// Removes the last character and never closes the dialog; leaving without a result goes through
// the quit row.
void CINPUTDLG::cancel()
{
    if (!text.notempty()) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    text.chop();
    playdialogsound(DLGSOUND_CURSOR);
}

void CINPUTDLG::extra1()
{
    // Wraps from the last page to the first. The cursor stays where it is, possibly on a cell the
    // new page does not fill.
    int32_t n = pagecount();
    page = uint8_t(n > 0 ? (page + 1) % n : 0);
    playdialogsound(DLGSOUND_CURSOR);
}

void CINPUTDLG::drawcontents(int32_t x, int32_t y)
{
    const auto &c = winstyle.head.colours;
    int32_t border = winstyle.skin.border;
    int32_t step = linegap + 16;
    int animate = !child;

    SRECT box;
    // The entered text has its own box above the main window, wide enough for maxlength units of 8
    // pixels.
    box.left = rect.left;
    box.top = rect.top - 2 * (margin + border + 8);
    box.right = rect.left + 2 * margin + 8 * maxlength;
    box.bottom = rect.top - 2 * border;
    winstyle.skin.draw(box, animate, winstyle.head.tiling, uint32_t(c[5]));
    drawtext(box.left + margin, box.top + margin, text.c_str(), c[0], c[5], 8, 16, systemface, 1);
    // A blank in swapped colours marks where the next character goes; a full text has no such
    // mark.
    if (int32_t(text.length()) < maxlength)
        drawtext(box.left + margin + 8 * int32_t(text.length()), box.top + margin, " ", c[5], c[2], 8, 16, systemface,
                 1);

    SSTR pagetext = screen.rows.getat(page);
    const char *s = pagetext.c_str();
    int32_t cursorindex = column + GRIDCOLUMNS * row;
    // m counts characters and gives the cell, while s moves by bytes.
    for (int32_t m = 0; *s; m++) {
        int len = sjischarlen(s);
        char ch[3] = {s[0], len > 1 ? s[1] : char(0), 0};
        int32_t cx = x + step * (m % GRIDCOLUMNS), cy = y + step * (m / GRIDCOLUMNS);
        if (m == cursorindex && row < rows - COMMANDROWS) {
            fillrect(uint32_t(c[2]), 255, SRECT{cx, cy, cx + 8 * len, cy + 16}, 0);
            drawtext(cx, cy, ch, c[5], c[2], 8, 16, systemface, 1);
        } else {
            drawtext(cx, cy, ch, c[0], c[5], 8, 16, systemface, 1);
        }
        s += len;
    }

    for (int i = 0; i < COMMANDROWS; i++) {
        const SSTR &label = screen.texts[i];
        // Label i is drawn on the same row that decide reads as command COMMANDROWS - i.
        int32_t lx = x, ly = y + margin + (rows + i - COMMANDROWS) * step - linegap;
        if (row == rows - COMMANDROWS + i) {
            fillrect(uint32_t(c[2]), 255, SRECT{lx, ly, lx + 8 * int32_t(label.length()), ly + 16}, 0);
            drawtext(lx, ly, label.c_str(), c[5], c[2], 8, 16, systemface, 1);
            continue;
        }
        int32_t colour = labelfaded(i) ? int32_t(winstyle.blendcolour(uint32_t(c[0]))) : c[0];
        drawtext(lx, ly, label.c_str(), colour, c[5], 8, 16, systemface, 1);
    }
}

// Fades the next-page label when there is no other page, and the quit label when decide would only
// answer with the buzzer. The label under the cursor is drawn highlighted regardless.
bool CINPUTDLG::labelfaded(int i) const
{
    return (i == 0 && pagecount() <= 1) || (i == COMMANDROWS - 1 && !cancelallowed);
}

void installtextinput()
{
    evworld.textinputdialog = [](CESSENCE *owner, const char *prompt, const char *initialtext,
                                 const SINDEXARRAY &pages, uint8_t initialpage, int16_t maxlength,
                                 uint8_t cancelable) -> std::unique_ptr<CESSENCE> {
        return std::make_unique<CINPUTDLG>(owner, prompt, initialtext, pages, initialpage, maxlength, cancelable);
    };
}
