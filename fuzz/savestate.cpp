// Feeds arbitrary bytes to the save file's readers: the header of a file and the state block,
// and writes back a state that was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/data/savestate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Damaged states are reported; keep them out of boxes and out of the folder's log.
    static bool quiet = [] {
        setlogpath("/dev/null");
        return setenv("OMRA_NO_BOXES", "1", 1) == 0;
    }();
    (void)quiet;
    if (std::FILE *f = fmemopen(const_cast<uint8_t *>(data), size ? size : 1, "rb")) {
        if (size == 0)
            std::fgetc(f); // an empty buffer: start at its end
        SSAVEHEAD head;
        head.read(f);
        std::fclose(f);
    }
    SBUFFER block;
    block.addbytes(data, uint32_t(size));
    SSAVESTATE state;
    uint32_t cursor = 0;
    if (state.read(block, cursor)) {
        SBUFFER again;
        state.write(again);
    }
    return 0;
}
