#pragma once
// Map definition files: "t_info/map/<name>", blocks opened by a tag line ("<map>", "<event>",
// "<defflag>", "<flag>", "<flagsw>", "<mappicture>", "<mapcell>", "<fieldchara>",
// "<mapmode>"), read into one map's information record; the map's event file is compiled last.
class CFLDMAPINFO;

// Reads "t_info/map/" + file into map, starting from the default map flags (defmapflags of
// converter/fielddefs.h). False (map untouched) when the file cannot be opened, which is
// reported; every other problem is reported and the rest of the file still read.
bool loadmapfile(CFLDMAPINFO &map, const char *file);
