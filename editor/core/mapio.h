#pragma once
// Reading and writing the edited map as a map file, by OS path (the file dialogs give those).
#include "core/map/cmap.h"

#include <string>

enum class MAPLOAD { READ, CANNOTOPEN, REFUSED };

// Reads the file into the map with the map file reader the runtime uses. A file that reader
// refuses is reported under "エラー" and refused, as is one with no layer to draw on; the map then
// stays as it was, as it does when the file cannot be opened (not reported).
MAPLOAD loadmapfile(CMAP &map, const std::string &ospath);
// Writes the map file through a temporary file beside it, renamed over it only when whole, so a
// failed save (a full disk) keeps the old file. False, reported under "エラー", on any failure.
bool savemapfile(const CMAP &map, const std::string &ospath);
