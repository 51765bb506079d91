#pragma once
// Shift-JIS (code page 932) character tests of our own: never the C library's locale functions.
#include <cstddef>

// A byte that starts a two-byte character when a non-zero byte follows it.
inline bool sjislead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Bytes of the character at p: 0 at the NUL, 2 for a lead byte followed by a non-zero byte, else 1.
inline int sjischarlen(const char *p)
{
    if (!*p)
        return 0;
    return (sjislead((unsigned char)p[0]) && p[1]) ? 2 : 1;
}

// Bytes of the longest run of whole characters among the first n bytes of text, which holds at
// least n bytes before its NUL. A character always ends at a byte that cannot lead one, so only
// the run of lead bytes just before n is looked at: an odd run leaves a lead byte cut from its pair.
size_t sjiswholeprefix(const char *text, size_t n);

// Number of characters of a NUL-terminated text (a two-byte character counts 1); 0 for null.
size_t sjischarcount(const char *text);

// Order of two texts by character codes (a two-byte character is lead byte x 256 + trail byte),
// so one-byte katakana come before every two-byte character: < 0, 0 or > 0. Null is empty.
int sjiscompare(const char *a, const char *b);

// First occurrence of pattern in text that starts on a character boundary; null when none
// (also for an empty or null pattern).
const char *sjisfind(const char *text, const char *pattern);

// True when the last whole character of the first n bytes of text is the one-byte backslash;
// a 5C that is the second byte of a two-byte character (ソ, 表) does not count.
bool sjisendsinbackslash(const char *text, size_t n);

// The full-width two-byte form (high byte first) of one single-byte character, 0 when it has none.
unsigned int sjisfullwidth(unsigned char c);
