#pragma once
// What the battler and member sub-commands take over from the record parsers and from the
// other command families: each reads its fields and appends the bytes of its record.
#include <string>

#include "core/base/sbuffer.h"
#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"

// "name", "subnames", "icon", "comment": code byte and change; false (nothing written) otherwise.
bool battlernameop(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env,
                   const std::string &context);
// Picture type, target, operator and value of a picture change.
void battlerpicset(SBUFFER &code, SOPREADER &ops, const std::string &context);
// The animation words: code byte and data; false (nothing written) for another word.
bool battleranimop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env,
                   const std::string &context);

// A skill-use entry with its level, as its 44 raw bytes.
void battlerskilluse(SBUFFER &code, const char *text, const std::string &context);
// Point values and conditions from the next two fields: the values, then the condition table.
void battlerpcond(SBUFFER &code, SOPREADER &ops, const std::string &context);
// A drop list (one leading "(" already skipped): count, then 6 bytes per entry.
void battlerdrops(SBUFFER &code, const char *text, const std::string &context);
// An effect specification as the effect part writes it, checked for a zero state degree.
void battlereffect(SBUFFER &code, const char *text, const std::string &context);
// The experience distribution from the next two fields: 2 bytes.
void battlerexpmode(SBUFFER &code, SOPREADER &ops, const std::string &context);
