/*
 * Defines the shared screen rectangles; base sizes come from gamedb on each call.
 */
#include "runtime/host/screengeometry.h"

#include "core/data/gamedb.h"

SRECT clientrect;
SRECT backbufferrect;
SRECT screenrect;

int32_t basewidth() { return gamedb.base.screenwidth; }
int32_t baseheight() { return gamedb.base.screenheight; }
