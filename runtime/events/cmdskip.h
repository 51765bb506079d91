#pragma once
// Passing over a command that the interpreter does not run: its operands are read whole, so the
// command after it runs.
#include <cstdint>

#include "core/base/sbuffer.h"

// pc is just past the command word at start; true with pc at the next command, false when the
// command's operands cannot be read (the event then ends).
bool skipcommand(const SBUFFER &code, uint32_t start, uint32_t &pc);
