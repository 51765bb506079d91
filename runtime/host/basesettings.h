#pragma once
// The host's view of the game database's base settings and title.
// TODO(core): point these at gamedb when the game database lands.
#include "core/data/basesettings.h"

// The base settings block of the running game.
const SGAMEDB_C &basesettings();
SGAMEDB_C &mutablebasesettings();
const char *gametitle();
void setgametitle(const char *sjistitle);

inline int basewidth() { return basesettings().screenwidth; }
inline int baseheight() { return basesettings().screenheight; }
