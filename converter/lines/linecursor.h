#pragma once
// The line cursor: the fields of a modifiable definition line, cut out in place. Blanks in front
// of a field are skipped; the separator that ends a field is overwritten with NUL and the cursor
// moves behind it (a two-byte separator is passed whole). The cursor is null once the text is
// used up, so a cursor that has run out stays out.
#include <string>

// The next field, bracket-aware: a bracketed list stays one field. Null when the text is used
// up. found (when given) receives the first byte of the separator that ended the field (0 when
// the text ended).
char *nextfield(char *&cursor, const char *seps = ",", char *found = nullptr);
// The same; the empty text when the text is used up (nothing is ever cut inside it).
char *nextorempty(char *&cursor, const char *seps = ",");

// The next field cut at the first separator wherever it stands (brackets do not matter). Null
// when the text is used up.
char *splitfield(char *&cursor, const char *seps);
// The same; the empty text when the text is used up.
char *splitorempty(char *&cursor, const char *seps);

// A copy of the next field that leaves the text unchanged; the cursor stops on the character
// that ended the field (the separator stays in front of it). mode as for splitfields.
std::string copyfield(char *&cursor, const char *seps, int mode = 0);

// True while the cursor still holds something other than blanks.
bool textleft(const char *cursor);
// True for a null or empty text.
inline bool isempty(const char *text) { return !text || !*text; }

// A modifiable copy of a text (a sub-list, a bracketed specification) with a cursor over it;
// the cursor is null for a null text.
class LINECOPY {
public:
    explicit LINECOPY(const char *text) : buf(text ? text : "") { cursor = text ? buf.data() : nullptr; }
    LINECOPY(const LINECOPY &) = delete;
    LINECOPY &operator=(const LINECOPY &) = delete;

    // Skips one leading "(" (after blanks).
    LINECOPY &skipopen();

    char *cursor = nullptr;

private:
    std::string buf;
};
