#pragma once
// Map definition files: "t_info/map/<name>", blocks opened by a tag line ("<map>", "<event>",
// "<defflag>", "<flag>", "<flagsw>", "<mappicture>", "<mapcell>", "<fieldchara>",
// "<mapmode>"), read into one map's information record; the map's event file is compiled last.
#include <cstdint>

#include "core/data/containers.h"

class CFLDMAPINFO;
class SMAPCELL;
class SFCHLOAD;

// The default map flag words every map starts from; the map builder fills them from
// "t_info/defmapflag.txt" and "t_info/evflagsw.txt" before the first map is read.
extern SLONGVECTOR defmapflags;

// Reads "t_info/map/" + file into map. False (map untouched) when the file cannot be opened,
// which is reported; every other problem is reported and the rest of the file still read.
bool loadmapfile(CFLDMAPINFO &map, const char *file);

// The line readers of event cells and field characters, handed the rest of the line. events is
// the map's event names ("" before an "<event>" line). They belong to the map-list converter,
// which puts them in; while one is null its lines leave the records at their defaults.
using MAPCELLPARSER = void (*)(SMAPCELL &cell, char *&cursor, int32_t number, const char *events,
                               const char *context);
using FCHARAPARSER = void (*)(SFCHLOAD &chara, char *&cursor, const char *events, const char *context);
extern MAPCELLPARSER mapcellparser;
extern FCHARAPARSER fcharaparser;
