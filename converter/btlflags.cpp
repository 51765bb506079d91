/*
 * Defines the one program-wide flag vector that its header declares extern.
 */
#include "converter/btlflags.h"

SLONGVECTOR initbtlflags;
