#pragma once
// The default map flags, the field characters of "t_info/solidfch.txt" and of the maps'
// "<fieldchara>" blocks, the position part they share with map cells, and the map-cell
// definitions of the maps' "<mapcell>" blocks.
#include <cstdint>

class SFCHARALIST;
class SFCHLOAD;
class SLONGVECTOR;
class SMAPCELL;
class SPOSINFO0;

// The default map flags that every map definition starts from: filled by the map section
// builder from "t_info/defmapflag.txt" and "t_info/evflagsw.txt" before the first map is read.
extern SLONGVECTOR defmapflags;

// Fills list from "t_info/solidfch.txt", one character per logical line; false (list as it was)
// when the file cannot be opened.
bool loadfixedcharas(SFCHARALIST &list);

// One field-character line. mapevents null: a fixed character's line, which carries the map
// field and may name common events only; otherwise a map's character line (the key list of the
// map's events, "" when the map has no event file) without the map field.
void parsefieldchara(SFCHLOAD &chara, char *&cursor, const char *mapevents, const char *context);

// The position part from one bracketed field; an empty text leaves it as it is.
void parseposinfo(SPOSINFO0 &pos, const char *text, const char *mapevents, const char *context);

// One map-cell definition ("key=value" entries) for cell number cellnumber.
void parsemapcell(SMAPCELL &cell, char *&cursor, int16_t cellnumber, const char *mapevents, const char *context);
