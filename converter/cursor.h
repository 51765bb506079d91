#pragma once
// Token cursor operations over a modifiable line. Each token is cut out in place: the
// separator that ends it is overwritten with NUL and the cursor moves behind it.
// The cursor is null once the text is used up.
#include <string>

// Next field, bracket-aware. Skips the characters of skip first; returns def when nothing
// is left. found (when given) receives the first byte of the separator that ended the field
// (0 when the text ended).
char *cursornext(char *&cursor, const char *seps, const char *skip, char *def, char *found);

// Next field, cut at the first separator wherever it stands (brackets do not matter).
char *cursorsplit(char *&cursor, const char *seps, const char *skip, char *def);

// A copy of the next field that leaves the text unchanged; the cursor stops on the character
// that ended the field (the separator stays in front of it). mode as for splitfields.
std::string cursorcopy(char *&cursor, const char *seps, const char *skip, int mode);
