#include "converter/lines/linecursor.h"

#include "converter/lines/scanner.h"

namespace {

// Given out for a field that is not there; set back to empty on every use, since a caller may
// have written into it.
char *emptyfield()
{
    static char none[1] = {0};
    none[0] = 0;
    return none;
}

// Where the next field starts, behind the blanks; null (and the cursor set to null) when the
// text is used up.
char *fieldstart(char *&cursor)
{
    if (!cursor)
        return nullptr;
    char *start = skipchars(cursor, BLANKS);
    if (!*start) {
        cursor = nullptr;
        return nullptr;
    }
    return start;
}

// Cuts the field from start to end out of the text and moves the cursor behind its separator.
char *cut(char *&cursor, char *start, char *end)
{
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

char *cutbracketaware(char *&cursor, const char *seps, char *def, char *found)
{
    if (found)
        *found = 0;
    char *start = fieldstart(cursor);
    if (!start)
        return def;
    return cut(cursor, start, splitfields(start, seps, 0, found));
}

char *cutatfirst(char *&cursor, const char *seps, char *def)
{
    char *start = fieldstart(cursor);
    if (!start)
        return def;
    return cut(cursor, start, const_cast<char *>(findfirst(start, seps)));
}

} // namespace

char *nextfield(char *&cursor, const char *seps, char *found) { return cutbracketaware(cursor, seps, nullptr, found); }

char *nextorempty(char *&cursor, const char *seps) { return cutbracketaware(cursor, seps, emptyfield(), nullptr); }

char *splitfield(char *&cursor, const char *seps) { return cutatfirst(cursor, seps, nullptr); }

char *splitorempty(char *&cursor, const char *seps) { return cutatfirst(cursor, seps, emptyfield()); }

std::string copyfield(char *&cursor, const char *seps, int mode)
{
    char *start = fieldstart(cursor);
    if (!start)
        return std::string();
    char *end = splitfields(start, seps, mode, nullptr);
    cursor = end;
    return std::string(start, end);
}

bool textleft(const char *cursor) { return cursor && *skipchars(cursor, BLANKS); }

LINECOPY &LINECOPY::skipopen()
{
    if (cursor)
        cursor = skipparen(skipchars(cursor, BLANKS));
    return *this;
}
