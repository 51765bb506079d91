#include "converter/typelist.h"

#include <algorithm>

#include "converter/consttable.h"
#include "converter/tokenizer.h"
#include "core/base/sfgets.h"
#include "core/data/containers.h"

bool loadtypelist(SVOIDARRAY &array, int32_t type, const TYPELINEPARSER &parser)
{
    array.clear();
    SFGETSTK reader;
    if (!openreport(reader, consttable.entry(type).file.c_str()))
        return false;
    int32_t lines = countlines(reader);
    array.resize(int(std::min<int32_t>(lines, int32_t(omra::ser::MAXCOUNT))));
    for (int32_t i = 0; i < array.count() && reader.nextline(); i++) {
        char *cursor = reader.cursor;
        parser(*array.get(i), cursor);
    }
    return true;
}
