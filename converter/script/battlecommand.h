#pragma once
// The battle command: one bracketed option list that becomes the battle parameter block and the
// expression, music and transition tails of the battle start.
#include "converter/script/statements.h"

extern const SSTMTCMD battlecommands[];
