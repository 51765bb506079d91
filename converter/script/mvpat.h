#pragma once
// Movement patterns: every line of "t_info/mvpat.txt" is one pattern, a name and a run of
// commands, compiled into the movement-pattern code that field characters step through.
// The code's commands and their operands are described in core/code/mvpatcode.h.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/base/sfgets.h"
#include "core/code/mvpatcode.h"

class SGAMEDB;

// Compiles the rest of one pattern line (the cursor stands at its start) into code.
void compilemvpat(SSCTOK &tok, SBUFFER &code);

// Compiles "t_info/mvpat.txt" into the database's patterns, one per logical line in line order;
// without the file the database has no patterns.
void loadmvpat(SGAMEDB &db);
