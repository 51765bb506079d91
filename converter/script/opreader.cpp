/*
 * Cuts a private, writable copy of the operand text into fields. Both cutters advance one shared
 * cursor and pass their result through take, which turns a null field into an empty string and
 * notes the shortage.
 */
#include "converter/script/opreader.h"

#include <cstring>

#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/lines/scanner.h"

SOPREADER::SOPREADER(const char *source)
{
    const char *from = source ? source : "";
    const size_t n = std::strlen(from);
    char *copy = place;
    // The terminating NUL needs a byte too: 191 characters still fit in place, 192 go to longer.
    if (n >= sizeof(place)) {
        longer.assign(from, n);
        copy = longer.data();
    } else {
        std::memcpy(place, from, n + 1);
    }
    tok.cursor = copy;
}

char *SOPREADER::take(char *field)
{
    if (!field) {
        ran = true;
        sep = 0;
        empty[0] = 0;
        return empty;
    }
    return field;
}

char *SOPREADER::whole(const char *seps) { return take(nextfield(tok.cursor, seps, &sep)); }

char *SOPREADER::plain(const char *seps)
{
    // Note the separator before the cut overwrites it.
    sep = 0;
    if (tok.cursor) {
        sep = *findfirst(skipchars(tok.cursor, BLANKS), seps);
    }
    return take(splitfield(tok.cursor, seps));
}

bool SOPREADER::more() const { return tok.cursor && *skipchars(tok.cursor, BLANKS); }
