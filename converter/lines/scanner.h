#pragma once
// Field scanning of definition lines: separators are found on whole Shift-JIS characters,
// so the second byte of a two-byte character (0x5C, 0x7C, ...) never splits a field.
#include <cstddef>

// The blank set used everywhere in the converter.
inline constexpr const char *BLANKS = " \n\t";

// Bytes of the character at p: 2 for a lead byte followed by a non-NUL byte, else 1 (0 at the NUL).
size_t cvcharlen(const char *p);

// True when the character at p (one or two bytes) is one of the characters of set.
bool cvcharin(const char *p, const char *set);

// First character of text that ends a field, or the terminating NUL. Mode 0: a character of
// seps ends it; other modes: a character not in seps. Separators count only outside "(" ")".
// found (when given) receives the first byte of the ending character. Unbalanced brackets at
// the end of the text are warned about.
char *splitfields(char *text, const char *seps, int mode, char *found);
const char *splitfields(const char *text, const char *seps, int mode, char *found);

// The same scan without the bracket warning, for callers that scan a text several times.
const char *splitfieldsquiet(const char *text, const char *seps, int mode, char *found, int *depth);

// text behind one leading "(", else text; null for null.
char *skipparen(char *text);
const char *skipparen(const char *text);

// Skips the characters of set at the front of text.
char *skipchars(char *text, const char *set);
const char *skipchars(const char *text, const char *set);
