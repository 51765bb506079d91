#include "core/data/memberlist.h"

#include <algorithm>

#include "core/data/serial.h"

SMEMBERLIST members;

void SMEMBERLIST::resize(int n)
{
    n = std::clamp(n, 0, int(omra::ser::MAXCOUNT));
    table.resize(size_t(n));
    for (auto& m : table)
        if (!m) m = std::make_unique<CMEMBER>();
}
