#pragma once
// A modifiable copy of a definition text with a token cursor over it, for the parsers of
// bracketed sub-texts (effect specifications, passive effects, recoil entries...). Fields are
// cut bracket-aware; an absent field reads as the empty text and leaves the cursor null, so
// that the count check afterwards reports the missing data.
#include <string>

#include "converter/cursor.h"
#include "converter/scanner.h"

class FIELDTEXT {
public:
    // skipopen: one leading "(" (after blanks) is skipped.
    explicit FIELDTEXT(const char *text, bool skipopen = true) : buf(text ? text : "")
    {
        cursor = text ? buf.data() : nullptr;
        if (cursor && skipopen)
            cursor = skipparen(skipchars(cursor, BLANKS));
    }
    FIELDTEXT(const FIELDTEXT &) = delete;
    FIELDTEXT &operator=(const FIELDTEXT &) = delete;

    // The next field, bracket-aware; "" when the text is used up.
    char *next(const char *seps = ",)") { return cursornext(cursor, seps, BLANKS, empty, nullptr); }
    // The next field cut at the first separator, brackets not considered.
    char *split(const char *seps) { return cursorsplit(cursor, seps, BLANKS, empty); }
    // True while text is left to read.
    bool more() const { return cursor && *skipchars(cursor, BLANKS); }

    char *cursor = nullptr;

private:
    std::string buf;
    char empty[1] = {0};
};
