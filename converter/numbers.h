#pragma once
// Numbers of definition fields: one syntax for integers, 64-bit integers, limits, bounded
// values and small arithmetic expressions. Every parser takes a report context (null: no
// report). Values that do not fit their width are reported as out of range, never wrapped.
#include <cstdint>

// True when text follows the number syntax: optional sign, "0x"/"0b" prefix at the very start,
// digits of the base and at most one period.
bool checknumber(const char *text, const char *context);

int32_t parseint(const char *text, int32_t def, const char *context);
int64_t parseint64(const char *text, int64_t def, const char *context);

// Digits behind "0x" / "0b"; read up to the first non-digit (hex) or the end (binary).
uint64_t parsehex64(const char *digits);
uint64_t parsebinary64(const char *digits);

// "inf"/"+inf" 10000, "-inf" -10000, "max"/"+max" 9999, "-max" -9999; else parseint.
int32_t parselimit(const char *text, int32_t def, const char *context);

// The arithmetic evaluator: + - * / ^, brackets and log().
double evalarith(const char *text, const char *context);

// scale 1: parseint (default 0); otherwise evalarith x scale, truncated toward zero.
int32_t parsescaled(const char *text, int32_t scale, const char *context);

// Bounded values: max + 1 and min - 1 pass as the infinite ends of the range.
int32_t parsebounded(const char *text, int32_t max, int32_t min, int32_t def, int32_t scale, const char *context);
int32_t parseboundedint(const char *text, int32_t max, int32_t min, int32_t def, const char *context);
double parseboundedreal(const char *text, int32_t max, int32_t min, int32_t def, const char *context);
double parseatleast(const char *text, double min, const char *context);
