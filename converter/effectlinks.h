#pragma once
// The parsers of neighbouring definition forms that effects, conditions, items and jobs embed:
// the stat block, a point-value range, pairs of two key lists and the cost equations' compiler.
#include <cstdint>

class SJSKSTAT;
class SSRCINDARRAY;
class SBUFFER;
struct SUSAGETRACKER;

// The stat block's fields from the cursor on.
void linkstatblock(SJSKSTAT &stats, char *&cursor, const char *context);
// "cdp:a-b" into 12 bytes: i16 kind at 0, the second bound at 4, the first at 8.
void linkcdprange(uint8_t *block, char *&cursor, const char *context);
// "(k1(v1), k2:v2, ...)": appends pairs of a key of keys and a value of values.
void linkpairs(SSRCINDARRAY &list, const char *text, const char *keys, const char *values, SUSAGETRACKER *tracker,
               const char *context);
// Appends the equation code of text.
void linkequation(SBUFFER &target, const char *text, const char *context);
