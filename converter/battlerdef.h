#pragma once
// The battler part shared by enemy and member lines, and the stat block that battlers, jobs,
// items and other records carry. Each parser reads its fields in a fixed order from a line
// cursor (or from one bracketed field), reports through its context and goes on.
//
// Battler part, in line order:
//   (flags, value, value2)            action pattern; empty keeps 75 and 3
//   <stat block: 16 fields>
//   exp+spread, money+spread, (drops)
// Stat block, in line order:
//   walk pictures, walk speed, battle pictures, battle speed, face pictures,
//   down effect, events 1, events 2, events 3, (status part), (level influence),
//   (job-type flags), (equipment-type flags), skills, skill pairs, (skill-use list)
// The context is the record's kind word and name, e.g. "敵キャラ「slime」".
#include <cstdint>

class SBCHLOAD;
class SBCHLOAD_C;
class SJSKSTAT;
class SJSKSTAT_C;
class SPICSET;
class SEXSTATUS;
class SDROPLIST;
class SSRCINDARRAY;
class SINDEXARRAY;
class SPCOND;
struct SUSAGETRACKER;

// The battler part from the cursor: action pattern, stat block, rewards, drops (appended).
void parsebattler(SBCHLOAD &battler, char *&cursor, const char *context);

// Three fields "flags, value, value2" (the bracketed list without its "("): flag words
// conc|rsttrn|atenctr|atenctr2|atenelm, a 16-bit and an 8-bit value.
void parseactionpattern(SBCHLOAD_C &block, char *&cursor, const char *context);

// The 16 fields of a stat block from the cursor. context gains "：技＆ステータス指定".
void parsestatblock(SJSKSTAT &stats, char *&cursor, const char *context);

// Five fields: walk pictures, walk speed, battle pictures, battle speed, face pictures.
void parsepictureset(SPICSET &set, char *&cursor, const char *context);

// "(action=picture, ...)" into an action table; pictures from keys, "*none" -1, "*reset" -2,
// "*nochange" or nothing leaves the action as it is. An empty text changes nothing.
void parseactions(SSRCINDARRAY &table, const char *text, const char *keys, const char *context);

// A picture speed: -3 for nothing or "*nochange", -2 for "*reset", else the number (default -1).
void parsespeed(const char *text, int16_t &out, const char *context);

// "(values, (conditions), (elements), (elements 2), (conditions held))".
// context gains "ステータス情報".
void parsestatuspart(SEXSTATUS &status, const char *text, const char *context);

// "(rate, a, b, c)": a rate of 0 reads nothing more and gives a 1, b 0, c 1.
void parselevelinfluence(SJSKSTAT_C &block, const char *text, const char *context);

// Entries "item:amount(chance)" separated by ",", ";" or ")" from the cursor, appended.
// context gains "ドロップアイテム情報".
void parsedroplist(SDROPLIST &list, char *&cursor, const char *context);

// "(key(value), key:value, ...)": pairs of a key from keys and a value from values, each key
// once (a key given again takes the new value). The values of the list are marked used in
// tracker when one is given. An empty text changes nothing.
void parsepairs(SSRCINDARRAY &list, const char *text, const char *keys, const char *values, SUSAGETRACKER *tracker,
                const char *context);

// An id list over keys (replacing the list); every id found is marked used in tracker.
void parseidsused(SINDEXARRAY &list, const char *keys, const char *text, SUSAGETRACKER *tracker, const char *context);

// Point values "(kind:value, ...)" and then conditions, two fields from the cursor.
void parsepointconds(SPCOND &target, char *&cursor, const char *context);

// Two numbers from the cursor: the first goes to mode[1], the second to mode[0].
void parseexpmode(uint8_t mode[2], char *&cursor, const char *context);
