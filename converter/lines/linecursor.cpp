#include "converter/lines/linecursor.h"

#include "converter/scanner.h"

namespace {

// Given out for a field that is not there; set back to empty on every use, since a caller may
// have written into it.
char *emptyfield()
{
    static char none[1] = {0};
    none[0] = 0;
    return none;
}

char *cutbracketaware(char *&cursor, const char *seps, char *def, char *found)
{
    if (found)
        *found = 0;
    if (!cursor)
        return def;
    char *start = skipchars(cursor, BLANKS);
    if (!*start) {
        cursor = nullptr;
        return def;
    }
    char *end = splitfields(start, seps, 0, found);
    if (*end) {
        // A two-byte separator is cut at its first byte; its second byte is skipped too.
        size_t n = cvcharlen(end);
        *end = 0;
        cursor = end + n;
    } else {
        cursor = end;
    }
    return start;
}

char *cutatfirst(char *&cursor, const char *seps, char *def)
{
    if (!cursor)
        return def;
    char *start = skipchars(cursor, BLANKS);
    if (!*start) {
        cursor = nullptr;
        return def;
    }
    char *p = start;
    while (*p && !cvcharin(p, seps))
        p += cvcharlen(p);
    if (*p) {
        size_t n = cvcharlen(p);
        *p = 0;
        cursor = p + n;
    } else {
        cursor = p;
    }
    return start;
}

} // namespace

char *nextfield(char *&cursor, const char *seps, char *found)
{
    return cutbracketaware(cursor, seps, nullptr, found);
}

char *nextorempty(char *&cursor, const char *seps)
{
    return cutbracketaware(cursor, seps, emptyfield(), nullptr);
}

char *splitfield(char *&cursor, const char *seps)
{
    return cutatfirst(cursor, seps, nullptr);
}

char *splitorempty(char *&cursor, const char *seps)
{
    return cutatfirst(cursor, seps, emptyfield());
}

std::string copyfield(char *&cursor, const char *seps, int mode)
{
    if (!cursor)
        return std::string();
    char *start = skipchars(cursor, BLANKS);
    if (!*start) {
        cursor = nullptr;
        return std::string();
    }
    char *end = splitfields(start, seps, mode, nullptr);
    cursor = end;
    return std::string(start, end);
}

bool textleft(const char *cursor)
{
    return cursor && *skipchars(cursor, BLANKS);
}

LINECOPY &LINECOPY::skipopen()
{
    if (cursor)
        cursor = skipparen(skipchars(cursor, BLANKS));
    return *this;
}
