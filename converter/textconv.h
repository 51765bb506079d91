#pragma once
// Texts the game displays: escapes turn into the characters the field syntax cannot hold, and
// names inside reference codes ("%sk[*Fire]") turn into their indexes ("%sk[3]").
#include <string>

#include "core/base/sstr.h"

// first: the key list of "%evm" (map flag names), second: that of "%eva" (event arguments);
// either may be null. context null: names not found are not reported.
SSTR converttext(const char *text, const char *first, const char *second, const char *context);

// Replaces every code[*name] and code[evf:*name] of text by the name's index, in place.
void replacecode(const char *code, const char *keys, std::string &text, const char *context);
