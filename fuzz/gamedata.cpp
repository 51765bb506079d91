// Feeds arbitrary bytes to the readers of the game database, the game state and the records
// loaded by id: every read must end inside its buffer, and counts read from the bytes must not
// make containers larger than the bytes could fill. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/pictrecords.h"

namespace {

template <class T> void readandcheck(T &record, const SBUFFER &buffer)
{
    uint32_t cursor = 0;
    record.read(buffer, cursor);
    if (cursor > buffer.len())
        __builtin_trap();
    // What was read writes again.
    SBUFFER again;
    record.write(again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool quiet = [] {
        // Reports are expected here by the thousand; a log that cannot be opened keeps them cheap.
        setlogpath("/nonexistent-omra-fuzz/log.txt");
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    SBUFFER buffer;
    buffer.addbytes(data + 1, (uint32_t)size - 1);

    switch (data[0] % 6) {
    case 0: {
        auto db = std::make_unique<SGAMEDB>();
        readandcheck(*db, buffer);
        break;
    }
    case 1: {
        SEVVARIA state;
        readandcheck(state, buffer);
        break;
    }
    case 2: {
        CFLDMAPINFO map;
        readandcheck(map, buffer);
        break;
    }
    case 3: {
        SANIPICT pict;
        readandcheck(pict, buffer);
        break;
    }
    case 4: {
        SWARPPOS warp;
        readandcheck(warp, buffer);
        break;
    }
    default: {
        uint32_t cursor = 0;
        (void)readas(buffer, 16 + data[0] % 10, cursor);
        if (cursor > buffer.len())
            __builtin_trap();
    }
    }
    return 0;
}
