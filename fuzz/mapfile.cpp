// Feeds arbitrary bytes to the map file reader and writes back what it read.
#include "core/map/cmap.h"

#include "core/base/report.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Refusals are reported; keep them out of boxes and out of the folder's log.
    static bool quiet = [] {
        setlogpath("/dev/null");
        return setenv("OMRA_NO_BOXES", "1", 1) == 0;
    }();
    (void)quiet;
    // A cut-off file opens at its header's size (up to the reader's limit): a few bytes asking
    // for a large grid would cost seconds of allocation and fill. Such grids are the same code
    // as small ones, so the runs keep to small grids and to those past the limit (refused).
    if (size >= 6) {
        int64_t cells = int64_t(int8_t(data[1])) * int16_t(data[2] | data[3] << 8) * int16_t(data[4] | data[5] << 8);
        if (cells > (1 << 20) && cells <= CMAP::MAXCELLS)
            return 0;
    }
    {
        std::FILE *f = fmemopen(const_cast<uint8_t *>(data), size ? size : 1, "rb");
        if (!f)
            return 0;
        if (size == 0)
            std::fgetc(f); // an empty buffer: start at its end
        CMAP m(2, 2, 1, 7);
        if (m.readfile(f)) {
            for (int l = -1; l <= m.layers; ++l)
                m.getcell(m.left(), m.top(), l);
            std::FILE *out = std::fopen("/dev/null", "wb");
            if (out) {
                m.writefile(out);
                std::fclose(out);
            }
        }
        std::fclose(f);
    }
    return 0;
}
