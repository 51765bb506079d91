#pragma once
// The field-character commands (fcslc, fc, fcactor, fcwait, fcscroll) and the operations that
// other families share with them: picture sets, animations and region settings.
#include <string>

#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"
#include "converter/script/statements.h"
#include "core/base/sbuffer.h"

// One sub-command of fc: its word from the next plain field, the code byte and the data.
void compilefcsub(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// Picture type, target, operator and value of a picture change (also the battle characters').
void compilepicset(SOPREADER &ops, SBUFFER &code, const std::string &context);

// The animation words "startan", "waitstan", "endan", "waitedan", "setdown", "waitdown" and
// "blink": the word's code byte and its data. False (nothing written) for any other word.
bool compileanimop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env,
                   const std::string &context);

// The region words "blrgn", "event", "evtime" and "height": code byte and data. False
// (nothing written) for any other word.
bool compileregionop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env,
                     const std::string &context);

extern const SSTMTCMD fccommands[];
