#pragma once
// Sections of item, skill, equipment, condition and battler descriptions: words of a target
// range, chances, before-and-after values, id lists, resistances and condition changes. Every
// label comes from the game data; only separators, signs and a few literals are the program's.
#include <cstdint>

#include "core/base/sstr.h"

class SVOIDARRAY;
class SINDEXARRAY;
class SSRCSHORTARRAY;
class SJSKILLLIST;
class SJSKSTAT;
class CBCHARA;

// The text that starts at a byte offset of the base settings block: the labels from offset 548,
// the navigation texts from 2486 and the names of the value kinds and escape records; empty
// for an offset where no text starts.
SSTR basetext(int offset);
// Appends a word after " ", or after "\n" once the whole description and the word reach 33 bytes.
void addword(SSTR &description, const char *word);
// A chance in 1/600 and a count as "12.5%×2"; "0%" when either is 0.
SSTR chancetext(int32_t chance, int32_t count);
// "before ⇒ after", or before alone when they are equal.
void arrowtext(SSTR &description, int32_t before, int32_t after, bool always);
// The words of a target range byte.
SSTR targettext(uint8_t range);
// Under a heading, name 0 of every entry of the table listed and met in the dictionary.
void idlisttext(SSTR &description, const SVOIDARRAY &table, const char *heading, const SINDEXARRAY &ids,
                int type);

enum {
    DESC_VALUES = 1,  // show values (or names) instead of differences
    DESC_HEADING = 2, // a heading above the section
};

// Resistances of conditions (type 10) or elements (any other type; which 1 the attack elements).
// current: the battler's own table in difference mode; computed: its computed table in value
// mode; both null without a battler.
void resisttext(SSTR &description, const SSRCSHORTARRAY *newtable, const SSRCSHORTARRAY *oldtable,
                const SSRCSHORTARRAY *current, const SSRCSHORTARRAY *computed, int type, int flags, int which);
// Conditions whose levels differ between the tables; mode -2 lists them as the dictionary allows.
void condchangestext(SSTR &description, const SSRCSHORTARRAY *oldtable, const SSRCSHORTARRAY *newtable, int mode,
                     int flags);
// Skills whose counts (findskill) differ between the lists: names in value mode, "+name" or
// "-name" coloured by the change otherwise; mode -2 leaves out skills kept from view.
void skillchangestext(SSTR &description, const SJSKILLLIST *oldlist, const SJSKILLLIST *newlist, int mode,
                      int flags);
// The stat block section: stats, resistances, condition changes, slot permissions and skill
// changes, from an old block to a new one at a level (negative: the blocks' stored values).
void stattext(SSTR &description, const SJSKSTAT *oldblock, const SJSKSTAT *newblock, int level,
              const CBCHARA *battler, int flags);
// "【title】" in t3 over the body.
SSTR headingtext(const char *title, const char *body);
