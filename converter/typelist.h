#pragma once
// Loading a definition list whose records are written with a 16-bit count: one record per
// logical line of the file of a data type, every line counted (an empty first field too), so
// that record k is always the record of key k.
#include <cstdint>
#include <functional>

class SVOID;
class SVOIDARRAY;

using TYPELINEPARSER = std::function<void(SVOID &record, char *&cursor)>;

// Opens the file of data type `type` (reported when it cannot be opened: false, no records),
// creates one default record per logical line and parses line k into record k.
bool loadtypelist(SVOIDARRAY &array, int32_t type, const TYPELINEPARSER &parser);
