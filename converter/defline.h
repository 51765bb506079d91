#pragma once
// The three ways the record parsers take a field from a definition line, and a modifiable copy
// of a sub-list text for them to cut.
#include <string>

#include "converter/cursor.h"
#include "converter/scanner.h"

namespace defline {

// Returned for a field that is not there; nothing is ever cut inside it.
inline char *emptyfield()
{
    static char none[1] = {0};
    none[0] = 0;
    return none;
}

// A field bracket-aware: a bracketed list stays one field. Empty when the text is used up.
inline char *n(char *&cursor, const char *seps) { return cursornext(cursor, seps, BLANKS, emptyfield(), nullptr); }
// The same, null when the text is used up (for reading items until none is left).
inline char *nnull(char *&cursor, const char *seps) { return cursornext(cursor, seps, BLANKS, nullptr, nullptr); }
// A plain split at the first separator; empty when the text is used up.
inline char *s(char *&cursor, const char *seps) { return cursorsplit(cursor, seps, BLANKS, emptyfield()); }
// A plain split; null when the text is used up.
inline char *sn(char *&cursor, const char *seps) { return cursorsplit(cursor, seps, BLANKS, nullptr); }

inline bool isempty(const char *text) { return !text || !*text; }
// True when the cursor still holds something other than blanks.
inline bool textleft(const char *cursor) { return cursor && *skipchars(cursor, BLANKS); }

// A modifiable copy of a sub-list; the cursor is null for a null text.
struct WORK {
    std::string buf;
    char *cursor = nullptr;
    explicit WORK(const char *text) : buf(text ? text : "") { cursor = text ? buf.data() : nullptr; }
    // Skips one leading "(" (after blanks).
    WORK &skipopen()
    {
        if (cursor)
            cursor = skipparen(skipchars(cursor, BLANKS));
        return *this;
    }
};

} // namespace defline
