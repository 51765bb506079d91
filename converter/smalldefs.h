#pragma once
// The smaller sections: the initial game state (4), music and sounds (10, 11), shops (20), the
// text-entry screen (21) and move points (22).
#include <cstdint>

class SEVVARIA;
class SINPDLG;
class SMSCINFO;
class SSHOPENTRY;
class SSHOPLIST;
class SSRCSHORTARRAY;
class SWARPPOS;
struct SWARPENTRY;

// The most move points one line keeps: the list is stored with a signed 16-bit count.
inline constexpr int32_t MAXMOVEPOINTS = 32767;

// The initial state from "t_info/init.txt", the event-flag file (type 34), "t_info/evflagsw.txt"
// and the string-variable file (type 35); a file that cannot be opened is reported and skipped.
bool loadinitstate(SEVVARIA &state);

// The character table and five texts of "t_info/input.txt"; false when it cannot be opened.
bool loadinputscreen(SINPDLG &screen);

// One music or sound line; listfile names the list being read. The tail's result, or true for a
// line without identifier.
bool parsemusicinfo(SMSCINFO &record, char *&cursor, const char *listfile);

// One line of "t_info/shop.txt": name, text, then one entry per field.
bool parseshop(SSHOPLIST &shop, char *&cursor);
void parseshopentry(SSHOPENTRY &entry, const char *text, const char *context);

// An item table over the item names: self stands for "*self".
void parseitems(SSRCSHORTARRAY &table, const char *text, int16_t self, const char *context);

// One move-point line; the tail's result, or true for a line without identifier.
bool parsewarppos(SWARPPOS &record, char *&cursor);
void parsemovepoints(SWARPPOS &record, const char *text, const char *context);
void parsemovepoint(SWARPENTRY &entry, const char *text, const char *context);
