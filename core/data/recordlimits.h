// Sizes of the loaded game data that record readers check saved ids against (conditions,
// job types, jobs, equipment types, items). The game database fills them once it has read
// its info lists; until then every id is kept (-1: not known).
#pragma once

#include <cstdint>

struct SRECORDLIMITS {
    int conds = -1;
    int jobtypes = -1;
    int jobs = -1;
    int eqtypes = -1;
    int items = -1;
};

SRECORDLIMITS &recordlimits();
