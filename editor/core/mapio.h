#pragma once
// Reading and writing the edited map as a map file, by OS path (the file dialogs give those).
#include "core/map/cmap.h"

#include <string>

enum class MAPLOAD { READ, CANNOTOPEN, REFUSED };

// Reads the whole file into the map. A file that is not a sound map file (bytes per cell other
// than 2, negative sizes, a layer count outside 1 to 127, a size that does not match the file)
// is reported under "エラー" and refused; the map then stays as it was, as it does when the
// file cannot be opened (not reported).
MAPLOAD loadmapfile(CMAP &map, const std::string &ospath);
// Writes the map file; false, reported under "エラー", when it cannot be created or written.
bool savemapfile(const CMAP &map, const std::string &ospath);
