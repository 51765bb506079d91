/*
 * Shows the save slots page by page and loads, saves, deletes or swaps according to one mode
 * letter. The cursor's column is the page and its row the place on it; refresh reads the headers
 * of that page into the slots array, and both decide and the drawing work from those summaries
 * instead of the files. Whatever changes a file or the page must therefore call refresh
 * afterwards. Deleting takes two steps, a question opened by decide and an answer handled in
 * afterchild, and swapping takes two choices, with the first kept in the mark. The last slot used
 * is shared with the rest of the program through settings.svfind.
 */
#include "runtime/dialogs/filedialog.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "core/base/filewrite.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/messagebox.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/host/config.h"
#include "runtime/host/glyph.h"
#include "runtime/script/fieldseam.h"
#include "runtime/script/slclist.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

namespace {

const char *const slotface = "ＭＳ ゴシック";

SSTR modetitle(char mode)
{
    // An unknown letter gives -1 and so an empty pair of brackets.
    int n = mode == 'L' ? 1 : mode == 'S' ? 2 : mode == 'D' ? 3 : mode == 'M' ? 4 : -1;
    const SNMICEX *m = n > 0 ? getsysmsg(n) : nullptr;
    return SSTR("［") + (m ? displayname(*m) : SSTR()) + "］";
}

const char *systext(int n) { return n >= 0 && n < SGAMEDB::systextcount ? gamedb.systexts[n].c_str() : ""; }

} // namespace

std::string savefilename(int slot)
{
    char name[32];
    // Two digits are a minimum, not a limit: slot 7 gives game07.dat and 107 gives game107.dat,
    // which swap relies on for its temporary name.
    std::snprintf(name, sizeof name, "game%02d.dat", slot);
    return name;
}

int lastsaveslot()
{
    return settings.svfind >= 0 && settings.svfind < CFILEDIALOG::SLOTS ? settings.svfind : -1;
}

CFILEDIALOG::CFILEDIALOG(CESSENCE *owner, CFIELD *fieldtask, char modeletter)
    : CSLCDLGBASE(owner, fieldtask, nullptr, 12, DEFAULTBYTE, DEFAULTFRAMES), mode(modeletter)
{
    rows = PERPAGE;
    // 100 slots at 5 a page make 20 columns, of which one is visible at a time.
    columns = SLOTS / PERPAGE;
    visiblerows = 16;
    visiblecolumns = 1;
    if (owner)
        winstyle.copy(owner->winstyle);
    // Must come before refresh, which reads the page the cursor is on. Last slot 37 puts the
    // cursor on row 2 of column 7.
    if (int last = lastsaveslot(); last >= 0) {
        row = int16_t(last % PERPAGE);
        column = int16_t(last / PERPAGE);
    }
    const SRECT &s = screenrect;
    rect.left = (s.left + s.right) / 2 - 256;
    rect.right = rect.left + 512;
    rect.top = s.top + 32;
    rect.bottom = s.top + (margin + ROWHEIGHT) * PERPAGE + 2 * margin + 48;
    help = modetitle(mode);
    refresh();
}

void CFILEDIALOG::refresh()
{
    page = column;
    for (int r = 0; r < PERPAGE; r++) {
        SSAVESLOT &slot = slots[r];
        // Each entry starts blank, so nothing of the page shown before can remain when a file is
        // missing.
        slot = SSAVESLOT();
        int got = slot.head.readfile(savefilename(page * PERPAGE + r).c_str());
        // readfile's 1 means usable and 2 a version that does not fit; any other result counts as
        // an empty slot.
        slot.status = got == 1 ? SSAVESLOT::VALID : got == 2 ? SSAVESLOT::OLDVERSION : SSAVESLOT::NONE;
        // Whatever a failed read left in the header is dropped.
        if (slot.status != SSAVESLOT::VALID)
            slot.head = SSAVEHEAD();
    }
}

void CFILEDIALOG::keydispatch()
{
    CSLCDLGBASE::keydispatch();
    // The files are read again only when the key moved the cursor to another page, not on each
    // key.
    if (page != column)
        refresh();
}

void CFILEDIALOG::decide()
{
    int s = cursorslot();
    const SSAVESLOT &slot = slots[row];
    switch (mode) {
    case 'S':
        save(s);
        return;
    case 'L':
        if (slot.status != SSAVESLOT::VALID) {
            playdialogsound(DLGSOUND_BUZZER);
            return;
        }
        // The choice leaves the dialog through this setting and the result 0; the game itself is
        // not loaded here.
        settings.svfind = int16_t(s);
        playdialogsound(DLGSOUND_DECIDE);
        close(0);
        return;
    case 'D': {
        // A save of an old version may still be deleted, unlike loading, which asks for a valid
        // one.
        if (slot.status == SSAVESLOT::NONE || child) {
            playdialogsound(DLGSOUND_BUZZER);
            return;
        }
        SSELECTOPTS o;
        o.anchorx = rect.left + 64;
        o.anchory = rect.top + 64 * row + 24;
        o.clearonrebuild = 0;
        // Two lines to choose from; afterchild takes index 0, the first, as consent.
        SSTR lines = SSTR(systext(0)) + "\n" + systext(1);
        attachchild(std::make_unique<CSELECTBOX>(this, field, battle, lines.c_str(), 2, o), CHILD_ASK);
        playdialogsound(DLGSOUND_CURSOR);
        return;
    }
    case 'M':
        // The first choice only marks a slot, the second one swaps. The mark holds the absolute
        // slot number, so the two may lie on different pages.
        if (marked.count() == 0) {
            marked.add(int16_t(s));
            playdialogsound(DLGSOUND_CURSOR);
            return;
        }
        swap(s);
        return;
    default:
        playdialogsound(DLGSOUND_BUZZER);
    }
}

void CFILEDIALOG::save(int s)
{
    // The chosen slot becomes the last slot before anything is written. Without a field, or when
    // nothing was written, the slot keeps its old file, which its summary shows, and the player
    // hears and reads that the game was not saved instead of being told it was.
    settings.svfind = int16_t(s);
    std::string name = savefilename(s);
    // A missing field stops the test before savegame is called.
    if (!field || !fieldseam.savegame(field, name.c_str())) {
        refresh();
        playdialogsound(DLGSOUND_BUZZER);
        reportstr(SSTR(name.c_str()) + "に保存できませんでした。", "エラー");
        return;
    }
    refresh();
    SRECT over{rect.left, rect.top + 64 * row + 32, rect.right, rect.top + 64 * row + 80};
    openmessagebox(this, systext(11), over);
    playdialogsound(DLGSOUND_DECIDE);
}

void CFILEDIALOG::swap(int s)
{
    int m = marked[0];
    // Cleared before any file moves, so the next choice starts a new pair even if this swap fails.
    marked.clear();
    // A slot swapped with itself goes aside and comes back; an empty one cannot go aside.
    if (m >= 0 && m < SLOTS) {
        // Slot 3 is parked as game103.dat; the slots end at 99, so no slot's own file has such a
        // name.
        std::string mname = savefilename(m), sname = savefilename(s), held = savefilename(m + 100);
        // Every move refuses to replace a file; a failed later move puts the earlier ones back.
        if (!movefile(mname.c_str(), held.c_str())) {
            report((held + "が存在しているため、交換ができません").c_str(), "警告");
        } else {
            bool smoved = movefile(sname.c_str(), mname.c_str());
            // A failed move is harmless when the second slot has no file: the swap then just moves
            // the first game over. Only a file that is still there means a real failure.
            bool sleft = !smoved && ::access(sname.c_str(), F_OK) == 0;
            if (sleft || !movefile(held.c_str(), sname.c_str())) {
                // Undone in reverse order: the first name has to be free again before the parked
                // file can return to it.
                if (smoved)
                    movefile(mname.c_str(), sname.c_str());
                movefile(held.c_str(), mname.c_str());
                report((sname + "と" + mname + "の交換ができませんでした").c_str(), "警告");
            } else if (settings.svfind == m) {
                settings.svfind = int16_t(s);
            } else if (settings.svfind == s) {
                settings.svfind = int16_t(m);
            }
        }
    }
    refresh();
    playdialogsound(DLGSOUND_DECIDE);
}

void CFILEDIALOG::afterchild()
{
    // Only the delete question counts, and only its first line; cancelling or the second line
    // changes nothing.
    if (mode != 'D' || childkind != CHILD_ASK || childresult != 0)
        return;
    if (slots[row].status == SSAVESLOT::NONE)
        return;
    std::string name = savefilename(cursorslot());
    if (std::remove(name.c_str()) != 0)
        report((name + "を削除できませんでした。").c_str(), "エラー");
    // Read again even after a failure, so the row shows what is really on disk.
    refresh();
}

void CFILEDIALOG::cancel()
{
    playdialogsound(DLGSOUND_CURSOR);
    // -1 tells the opener that no slot was chosen, where a load closes with 0.
    close(-1);
}

void CFILEDIALOG::drawcontents(int32_t x, int32_t y)
{
    int32_t width = (rect.right - rect.left) - 2 * margin;
    int animate = !child;
    // -1 matches no slot, so nothing is drawn as marked.
    int mark = marked.count() ? marked[0] : -1;
    for (int r = 0; r < PERPAGE; r++) {
        int slot = column * PERPAGE + r;
        SRECT box{x, y + r * (margin + ROWHEIGHT), x + width, y + r * (margin + ROWHEIGHT) + ROWHEIGHT};
        drawsaveslot(slots[r], box, winstyle, slot);
        if (slot == cursorslot()) {
            markrect(box, false, winstyle);
            winstyle.cursors[0].drawcursor(box.left + 8, box.top + 8, 0, animate);
        }
        // When the mark and the cursor share a row, the mark moves 4 pixels to the right so that
        // both can be seen.
        if (slot == mark)
            winstyle.cursors[0].drawcursor(box.left + 8 + (slot == cursorslot() ? 4 : 0), box.top + 8, 0, animate);
    }
    drawpagearrows();
}

SSAVESLOTLINES saveslotlines(const SSAVESLOT &slot, int number)
{
    SSAVESLOTLINES out;
    char line[160];
    // The precision caps each text at 25 bytes, which keeps the whole line within the buffer.
    std::snprintf(line, sizeof line, "%.25s%02d", gamedb.base.labels[0], number);
    out.lines[0] = line;
    if (slot.status == SSAVESLOT::OLDVERSION)
        out.lines[1] = "互換性の無いデータ";
    // Only a valid slot has a header to read from; the other lines stay empty and are not drawn.
    if (slot.status != SSAVESLOT::VALID)
        return out;
    std::snprintf(line, sizeof line, "%.25s %.25s%-3d", slot.head.leader, gamedb.base.labels[1], int(slot.head.level));
    out.lines[1] = line;
    SSTR third;
    if (gamedb.base.playtimemode) {
        char played[64];
        formatplaytime(played, sizeof played, slot.head.playtime);
        third = SSTR(played) + " ";
    }
    std::time_t when = std::time_t(slot.head.savedat);
    std::tm local{};
    // If the time cannot be converted, the date is left out and the place still shows.
    if (localtime_r(&when, &local)) {
        std::snprintf(line, sizeof line, "%04d/%02d/%02d ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        third = third + line;
    }
    std::snprintf(line, sizeof line, "%.25s", slot.head.location);
    out.lines[2] = third + line;
    return out;
}

int32_t saveslotcolour(const SWINSTYLE &style, int number)
{
    return number == lastsaveslot() ? style.head.colours[1] : style.head.colours[0];
}

void drawsaveslot(const SSAVESLOT &slot, const SRECT &r, const SWINSTYLE &style, int number)
{
    const int32_t *c = style.head.colours;
    int32_t colour = saveslotcolour(style, number);
    // The leader's line of a save that does not fit is faded.
    int32_t second = slot.status == SSAVESLOT::VALID ? colour : int32_t(style.blendcolour(uint32_t(colour)));
    const SSAVESLOTLINES text = saveslotlines(slot, number);
    const int32_t colours[3] = {colour, second, colour};
    // Three lines of 16 pixels fill the row height of 48 exactly.
    for (int i = 0; i < 3; i++)
        if (text.lines[i].notempty())
            drawtext(r.left + 16, r.top + 16 * i, text.lines[i].c_str(), colours[i], c[5], 8, 16, slotface, 1);
}

std::unique_ptr<CSELECTBASE> openfiledialog(CSELECTBASE *owner, char mode)
{
    // Without an owner there is no field, and save() then refuses.
    return std::make_unique<CFILEDIALOG>(owner, owner ? owner->field : nullptr, mode);
}
