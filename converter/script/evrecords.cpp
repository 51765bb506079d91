#include "converter/script/evrecords.h"

#include <cstring>

#include "core/data/namedrecords.h"

void SCMDPARAMS::reset()
{
    std::memset(bytes, 0, sizeof bytes);
    resetcmdparams(bytes);
}
