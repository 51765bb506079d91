#pragma once
// The three ways the record parsers take a field from a line cursor, with blanks skipped in
// front. Fields are cut out of the line in place.
//   fieldnext:        bracket-aware, a bracketed list stays one field; "" when the text is used up.
//   fieldsplit:       cut at the first separator, brackets not considered; "" at the end.
//   fieldsplitornull: the same, but null at the end.
// fieldnextornull is fieldnext with null at the end, for loops over list entries.
#include <string>

#include "converter/cursor.h"
#include "converter/scanner.h"

// The empty field handed out at the end of a text. Nothing ever writes into it: the cursor
// functions only cut at separators, and an empty text has none.
inline char *emptyfield()
{
    static char empty[1];
    empty[0] = 0;
    return empty;
}

inline char *fieldnext(char *&cursor, const char *seps)
{
    return cursornext(cursor, seps, BLANKS, emptyfield(), nullptr);
}

inline char *fieldnextornull(char *&cursor, const char *seps)
{
    return cursornext(cursor, seps, BLANKS, nullptr, nullptr);
}

inline char *fieldsplit(char *&cursor, const char *seps)
{
    return cursorsplit(cursor, seps, BLANKS, emptyfield());
}

inline char *fieldsplitornull(char *&cursor, const char *seps)
{
    return cursorsplit(cursor, seps, BLANKS, nullptr);
}

// A report context extended by a label.
inline std::string withlabel(const char *context, const char *label)
{
    return std::string(context ? context : "") + label;
}
