#pragma once
// Item, collection, shop and party commands (item, zukan, buy, party, enparty) and the
// operations other families share with them: selection-dialog options and name changes.
#include <cstdint>
#include <string>

#include "converter/script/compilestate.h"
#include "converter/script/opreader.h"
#include "converter/script/statements.h"
#include "core/base/sbuffer.h"

// Title, options, the fixed option fields and the event-call and mode blocks of a selection
// dialog over the entries of one data type (-1: a type without entries).
void compileselectdialog(SBUFFER &code, SOPREADER &ops, int32_t type, const SCOMPILEENV &env,
                         const std::string &context);

// Party, mode word and the mode's data of the party command.
void compileparty(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// "name", "subnames", "icon" or "comment": the code byte and the change. False (nothing
// written) for any other word.
bool compilenameop(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env,
                   const std::string &context);

extern const SSTMTCMD itemcommands[];
