#include "runtime/text/condlist.h"

#include "core/base/sstr.h"
#include "runtime/rules/condpictures.h"
#include "runtime/text/tagtext.h"

SRECT drawcondlist(const SCOND &table, const TEXTWINDOWPARAMS &window, const SWINSTYLE &style, int draw)
{
    SSTR text;
    condtext(table, text);
    // The text puts every line after a line feed, for lists that follow other lines; standing
    // alone, the list starts at its first line.
    const char *body = text.c_str();
    if (*body == '\n')
        ++body;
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
