#pragma once
// The map list (section 9): one line per map, whose definition file is read into its record.
class CFLDMAPINFO;

// One line of the map list: the record head, the map's definition file (read into the record),
// the tail. Shows the map's name as progress while its file is read. Always true.
bool parsemapinfo(CFLDMAPINFO &map, char *&cursor);
