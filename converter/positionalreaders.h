#pragma once
// Field readers of positional definition lines: each takes the next field (bracket-aware, up to
// ","), leaves its member unchanged when the line has no more fields, and otherwise stores the
// value, the default for an empty field, or the lookup's negative result for an unknown name.
#include <cstdint>

bool readint16(char *&cursor, int16_t &member, int32_t def, const char *context, const char *seps = ",");
bool readint32(char *&cursor, int32_t &member, int32_t def, const char *context, const char *seps = ",");
bool readbyte(char *&cursor, uint8_t &member, int32_t def, const char *context, const char *seps = ",");
bool readsbyte(char *&cursor, int8_t &member, int32_t def, const char *context, const char *seps = ",");
// A real through the arithmetic evaluator.
bool readreal(char *&cursor, double &member, const char *context, const char *seps = ",");
// A name of the key list of data type type.
bool readname(char *&cursor, int16_t &member, int type, const char *context, const char *seps = ",");
// A text of at most n bytes into an (n + 1)-byte field; longer texts are reported and cut.
bool readtext(char *&cursor, char *member, int n, const char *context, const char *seps = ",");
// A rate from 0 to 1 stored in 1/3600 ("max", "min" and "inf" allowed).
bool readrate(char *&cursor, int16_t &member, const char *context, const char *seps = ",");
