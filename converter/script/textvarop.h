#pragma once
// The text-variable operation: what evtext writes after its variable, and what the name
// changes of parties and battle characters write for a name or a comment.
#include <string>

#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"
#include "core/base/sbuffer.h"

// Operation byte ("print" 0xFF, "input" 0xFE, else an operator word), then for "input" the
// input dialog's options and for an operator the value: a literal text, "reset" or a variable.
void compiletextvarop(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);
