/*
 * Defines the one table of dialog hooks shared by the menus.
 */
#include "runtime/script/dialogseams.h"

SDIALOGSEAMS dialogseams;
