#pragma once
// Parsers of the value forms that many definition fields share: id lists, number lists,
// value vectors, key-value tables, flag words, colours, directions, music settings, battler
// and event references and screen transitions, plus the count checks of record parsers.
// Every parser reports through its context and carries on with its fallback value.
#include <cstdint>

class SINDEXARRAY;
class SINDEXCOMBI;
class SINDEXCOMBIARRAY;
class SLONGVECTOR;
class SSRCSHORTARRAY;
class SEVREF;
struct SMUSICSET;
struct STRANSITION;
struct SUSAGETRACKER;

// Id lists: "(a,b,<d)"; "<x" adds the range behind the last id up to x. A name that is no key
// but a group of groups (name(content) entries) adds the group's ids.
void parseidlist(SINDEXARRAY &out, const char *text, const char *keys, const char *groups, const char *context);
// Id lists separated by ";".
void parseidlists(SINDEXCOMBIARRAY &out, const char *text, const char *keys, const char *groups, const char *context);
// One id per item, kept by position (-1 for unknown or empty); found ids are marked in tracker.
void parseidfixed(SINDEXARRAY &out, const char *text, const char *keys, SUSAGETRACKER *tracker, const char *context);
// Numbers; "*self" stands for self.
void parsenumberlist(SINDEXCOMBI &out, const char *text, int16_t self, int32_t def, const char *context);

// Values by position; count (when given) receives the number of items read.
void parsevaluevector(SLONGVECTOR &out, const char *text, int32_t max, int32_t min, int32_t def, int32_t scale,
                      const char *context, int32_t *count);
// Values by key: "(key:value,...)".
void parsekeyedvector(SLONGVECTOR &out, const char *text, const char *keys, int32_t max, int32_t min, int32_t def,
                      int32_t scale, const char *context, bool scaled);

// Key-value table: entries key, key:value or key(value); values add up (saturating at 9999).
// The table is not cleared first. warn non-zero: a key named twice is warned about.
void parsekeytable(SSRCSHORTARRAY &out, const char *text, int16_t self, const char *keys, const char *groups,
                   SUSAGETRACKER *tracker, int warn, const char *context);
// Condition and element tables (sorted by key and compacted).
void parseconds(SSRCSHORTARRAY &out, const char *text, const char *context);
void parseelems(SSRCSHORTARRAY &out, const char *text, const char *context);

// Flag words joined by any of separators; bit n for the word at index n of words.
uint32_t parseflags(const char *words, const char *text, const char *separators, const char *context);
uint32_t parsecondflags(const char *text, const char *context);
uint32_t parsetargetflags(const char *text, const char *context);

// RRGGBB to 0x00BBGGRR; a value with its top bit set gives -1.
int32_t parsecolour(const char *text);
// "" -5, "def" -10, "nochange" -2, else parsecolour.
int32_t parsecolourvalue(const char *text);
// "" and "t1" -1, "t2" -2, "t3" -3, "tu" -4, "td" -5, "same" -6, else parsecolourvalue.
int32_t parsetextcolour(const char *text);
// Direction words in 48ths of a turn clockwise from right; else a number (default -1).
int32_t parsedirection(const char *text, const char *context);

int16_t parsemusicref(const char *text, const char *context);
int32_t parsemusicmode(const char *text, const char *context);
// "music:mode" from the cursor.
void parsemusicset(SMUSICSET &out, char *&cursor, const char *context);

// out[0] kind (-1 none, -2 reset, 0 enemy, 1 member), out[1] index.
void parsebattlerref(int16_t out[2], const char *text, const char *context);

// events: the current map's event key list; null when no map is being converted, "" when the
// map has no event file.
void parseevname(SEVREF &out, const char *events, const char *name, const char *context);
// "name(arg,...)"; an empty text leaves the reference unchanged.
void parseevref(SEVREF &out, const char *events, const char *text, const char *context);

// "(type=...,color=...,dep=...,rot=...,wait=...)"; fields not named keep their values.
void parsetransition(STRANSITION &out, const char *text, const char *context);

// After a record's last field: -1 when fields ran out (cursor null), 1 when text is left, else 0.
int32_t checkrest(const char *cursor, const char *context);
// Warns when found is below expected (or above it with warnlevel bit 0).
void countcheck(int32_t found, int32_t expected, const char *kind, const char *context);
