/*
 * Defines the shared hook table through which dialogs reach other code.
 */
#include "runtime/dialogs/dialogseams.h"

SDIALOGSEAMS dialogseams;
