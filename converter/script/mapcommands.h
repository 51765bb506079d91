#pragma once
// The map commands changemap and mc, and the map reference that fc's "map" shares.
#include <cstdint>
#include <string>

#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"
#include "converter/script/statements.h"
#include "core/base/sbuffer.h"

// A map from the next plain field: "*this" -2, "*ret" -3, "/..." -4 and an expression, "*wp" -5,
// an expression and a character target, "*reset" -6, or a map name.
void compilemapref(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// One map-cell sub-command of the cell: its word from the next whole field, code byte and data.
void compilemcsub(SBUFFER &code, SOPREADER &ops, int16_t cell, const SCOMPILEENV &env, const std::string &context);

extern const SSTMTCMD mapcommands[];
