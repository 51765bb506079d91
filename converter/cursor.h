#pragma once
// The older spellings of the line cursor, kept only while the command compiler moves over to
// "converter/lines/linecursor.h". The blank set is always BLANKS.
#include "converter/lines/linecursor.h"

inline char *cursornext(char *&cursor, const char *seps, const char *, char *def, char *found)
{
    char *f = nextfield(cursor, seps, found);
    return f ? f : def;
}

inline char *cursorsplit(char *&cursor, const char *seps, const char *, char *def)
{
    char *f = splitfield(cursor, seps);
    return f ? f : def;
}
