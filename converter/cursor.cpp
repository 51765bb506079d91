/*
 * Takes fields one at a time from a text through a cursor that the caller keeps. Two of the
 * functions end each field in place with a zero, so the text must be writable and outlive the
 * fields; the third copies instead. Once only skippable characters remain, the cursor turns null
 * and later calls give the default or an empty string.
 */
#include "converter/cursor.h"

#include "converter/scanner.h"

char *cursornext(char *&cursor, const char *seps, const char *skip, char *def, char *found)
{
    if (found)
        *found = 0;
    if (!cursor)
        return def;
    char *start = skipchars(cursor, skip);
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

char *cursorsplit(char *&cursor, const char *seps, const char *skip, char *def)
{
    if (!cursor)
        return def;
    char *start = skipchars(cursor, skip);
    if (!*start) {
        cursor = nullptr;
        return def;
    }
    char *p = start;
    while (*p && !cvcharin(p, seps))
        p += cvcharlen(p);
    if (*p) {
        // Measured before the zero overwrites the separator's first byte.
        size_t n = cvcharlen(p);
        *p = 0;
        cursor = p + n;
    } else {
        cursor = p;
    }
    return start;
}

std::string cursorcopy(char *&cursor, const char *seps, const char *skip, int mode)
{
    if (!cursor)
        return std::string();
    char *start = skipchars(cursor, skip);
    if (!*start) {
        cursor = nullptr;
        return std::string();
    }
    char *end = splitfields(start, seps, mode, nullptr);
    // The cursor stays on the separator here; the cutting functions step past it.
    cursor = end;
    return std::string(start, end);
}
