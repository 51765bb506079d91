#include "runtime/events/cmdskip.h"

#include "core/code/opcursor.h"
#include "core/code/oplayout.h"

bool skipcommand(const SBUFFER &code, uint32_t start, uint32_t &pc)
{
    // The interpreter names a command by the low byte of its word; the skip follows the same id.
    SOPCURSOR word(code, start);
    const SCMDLAYOUT *layout = cmdlayout(word.u16() & 0xFF);
    if (!word.ok() || !layout)
        return false;
    SOPCURSOR c(code, pc);
    if (!walkoperands(c, *layout))
        return false;
    pc = c.pos();
    return true;
}
