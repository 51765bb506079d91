#pragma once
// The battle-scene commands (ids 100 to 112).
#include "converter/script/statements.h"

extern const SSTMTCMD battlescenecommands[];
