#include "runtime/events/cmdskip.h"

bool skipcommand(const SBUFFER &code, uint32_t start, uint32_t &pc)
{
    // Until the shared operand description of the instruction set is in the core, a command
    // the interpreter does not run ends the event.
    (void)code;
    (void)start;
    (void)pc;
    return false;
}
