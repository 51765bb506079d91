#pragma once
// Field scanning of definition lines: separators are found on whole Shift-JIS characters,
// so the second byte of a two-byte character (0x5C, 0x7C, ...) never splits a field.
#include <cstddef>
#include <cstdint>

#include "core/base/sjis.h"

// The blank set used everywhere in the converter.
inline constexpr const char *BLANKS = " \n\t";

// Bytes of the character at p: 2 for a lead byte followed by a non-NUL byte, else 1 (0 at the NUL).
inline size_t cvcharlen(const char *p) { return p ? size_t(sjischarlen(p)) : 0; }

// True when the character at p (one or two bytes) is one of the characters of set.
bool cvcharin(const char *p, const char *set);

// A set of characters read once for a scan over a text: its one-byte characters as a bit table,
// so each character of the text costs one look; a two-byte character of the text is compared
// with the set's two-byte characters only when the set has any.
class SCHARSET {
public:
    explicit SCHARSET(const char *set) : set(set)
    {
        for (const char *s = set ? set : ""; *s; s++) {
            const auto c = (unsigned char)*s;
            if (sjislead(c) && s[1]) {
                twobyte = true;
                s++;
            } else {
                bits[c >> 6] |= uint64_t(1) << (c & 63);
            }
        }
    }
    // The one-byte character c (or a lead byte that ends the text) is in the set.
    bool hasbyte(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
    bool has(const char *p) const
    {
        const auto c = (unsigned char)*p;
        if (sjislead(c) && p[1])
            return twobyte && cvcharin(p, set);
        return hasbyte(c);
    }

private:
    const char *set;
    bool twobyte = false;
    uint64_t bits[4] = {};
};

// First character of text that ends a field, or the terminating NUL. Mode 0: a character of
// seps ends it; other modes: a character not in seps. Separators count only outside "(" ")".
// found (when given) receives the first byte of the ending character. Unbalanced brackets at
// the end of the text are warned about.
char *splitfields(char *text, const char *seps, int mode, char *found);
const char *splitfields(const char *text, const char *seps, int mode, char *found);

// First character of text that is one of set (brackets do not matter), or the terminating NUL.
const char *findfirst(const char *text, const char *set);

// The same scan without the bracket warning, for callers that scan a text several times.
const char *splitfieldsquiet(const char *text, const char *seps, int mode, char *found, int *depth);

// text behind one leading "(", else text; null for null.
char *skipparen(char *text);
const char *skipparen(const char *text);

// Skips the characters of set at the front of text (skipset: any set, through its table).
const char *skipset(const char *text, const char *set);
inline const char *skipchars(const char *text, const char *set)
{
    // The blank set, asked for before nearly every field, is passed inline without a table.
    if (text && set && set[0] == ' ' && set[1] == '\n' && set[2] == '\t' && set[3] == 0) {
        while (*text == ' ' || *text == '\n' || *text == '\t')
            text++;
        return text;
    }
    return skipset(text, set);
}
inline char *skipchars(char *text, const char *set)
{
    return const_cast<char *>(skipchars(static_cast<const char *>(text), set));
}
