/*
 * Turns a condition table into lines of text and shows them in a text window. The x, y form fills
 * in default window settings and hands over to the other one, which takes its lines from condtext.
 */
#include "runtime/text/condlist.h"

#include "core/base/sstr.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/condpictures.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"

void condtext(const SCOND &table, SSTR &out)
{
    bool any = false;
    for (const SSRCSHORT &p : table.slots()) {
        // Slots with a negative key or a level of 0 count as not held.
        if (p.key < 0 || p.value == 0)
            continue;
        const SCONDINFO *info = condinfo(p.key);
        if (!info || !(info->condc.getu8(SCONDINFO::FLAGS2) & 0x10))
            continue;
        SSTR level;
        condlisttext(level, p.value);
        out += "\n";
        out += displayname(*info) + level;
        any = true;
    }
    if (!any) {
        out += "\n";
        if (const SNMICEX *msg = getsysmsg(42))
            out += displayname(*msg);
    }
}

SRECT drawcondlist(const SCOND &table, const TEXTWINDOWPARAMS &window, const SWINSTYLE &style, int draw)
{
    SSTR text;
    condtext(table, text);
    // The text puts every line after a line feed, for lists that follow other lines; standing
    // alone, the list starts at its first line.
    const char *body = text.c_str();
    if (*body == '\n')
        ++body;
    // A copy is changed so that the caller's settings keep their own body. The body points into
    // text, which must therefore live until the window call returns.
    TEXTWINDOWPARAMS w = window;
    w.body = body;
    return drawtextwindow(w, style, draw);
}

SRECT drawcondlist(const SCOND &table, int32_t x, int32_t y, const SWINSTYLE &style, int draw)
{
    TEXTWINDOWPARAMS w;
    w.x = x;
    w.y = y;
    return drawcondlist(table, w, style, draw);
}
