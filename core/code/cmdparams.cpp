/*
 * Restores a parameter block to its defaults and loads it from a buffer.
 */
#include "core/code/cmdparams.h"

#include <cstring>

#include "core/data/namedrecords.h"

void SCMDPARAMS::reset()
{
    std::memset(bytes, 0, sizeof bytes);
    resetcmdparams(bytes);
}

bool SCMDPARAMS::read(const SBUFFER &source, uint32_t &cursor)
{
    // Testing the cursor first keeps the unsigned subtraction from wrapping.
    if (cursor > source.len() || source.len() - cursor < SIZE)
        return false;
    std::memcpy(bytes, source.data() + cursor, SIZE);
    cursor += SIZE;
    return true;
}
