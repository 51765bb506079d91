/*
 * Tells command ids from the gaps in their numbering, 16 to 19 for example.
 */
#include "core/code/evcode.h"

bool isevcmd(int32_t id)
{
    if (id < 0 || id > 112)
        return false;
    return !((id >= 16 && id <= 19) || (id >= 28 && id <= 30) || (id >= 36 && id <= 39) || (id >= 60 && id <= 69) ||
             (id >= 76 && id <= 79) || (id >= 94 && id <= 99));
}
