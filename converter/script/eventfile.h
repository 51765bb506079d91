#pragma once
// Event files: blocks headed by a line beginning with "<", one event each, compiled into one
// code buffer per event; and the compilation of one event's script.
#include <string>

#include "converter/script/compilestate.h"
#include "core/base/sbuffer.h"
#include "core/data/codetable.h"

// Compiles every event of the file into table. Common events pass no names.
void compileeventfile(const char *file, SCODETABLE &table, const char *mapevents, const char *mapflags);

// Compiles one script into the empty buffer code, resolves its labels and checks that every if
// and while was closed.
void compileevent(SBUFFER &code, const char *script, const char *mapevents, const char *mapflags,
                  const std::string &context);
