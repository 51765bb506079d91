#pragma once
// Battle equations: the compiler of equation texts into the equation byte code that the
// battle rules evaluate, and the damage-equation sets of "t_info/dmgeq.txt".
//
// Byte code: operand, operator byte, operand, ..., operand, end byte 0. Operands: 0xFF and a
// 64-bit real; 0xFE and a nested sequence with its own end byte; a kind byte (0 stat, 1 point
// value, 2 event flag, 3 group value, 4 condition), an i16 index and, for kind 3, a group byte.
#include <cstdint>

class SBUFFER;
class SDMGEQSET;
class SDMGEQSETARRAY;

// Appends the code of text to target; reports go under context followed by "式指定".
void compileequation(SBUFFER &target, const char *text, const char *context);

// "@mem:", "@ene:" or "@all:", then "ns:" or "sf:" (else both bits), then "count", a stat or
// a point value. False (group and index untouched) when text is no group operand.
bool parsetargetoperand(const char *text, uint8_t &group, int16_t &index, const char *context);

// One line of the damage-equation file: -1 when fields are missing, 1 when there are more, else 0.
int32_t parsedmgeqset(SDMGEQSET &set, char *&cursor);
// Loads "t_info/dmgeq.txt"; true when every line was read. A missing file leaves sets as they are.
bool loaddmgeqsets(SDMGEQSETARRAY &sets);
