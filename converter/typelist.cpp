#include "converter/lines/loadlines.h"
#include "converter/typelist.h"

#include <algorithm>

#include "converter/consttable.h"
#include "converter/lines/linereader.h"
#include "core/base/sfgets.h"
#include "core/data/containers.h"

bool loadtypelist(SVOIDARRAY &array, int32_t type, const TYPELINEPARSER &parser)
{
    array.clear();
    SFGETSTK reader;
    if (!openreport(reader, consttable.entry(type).file.c_str()))
        return false;
    loadlines(reader, array, MAXRECORDS, nullptr, [&](int32_t k, char *&cursor) { parser(*array.get(k), cursor); });
    return true;
}
