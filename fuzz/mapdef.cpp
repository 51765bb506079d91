// Reads arbitrary text as a map definition file (with a small event file beside it): the reader
// must end, never read past its input, keep its cell count in range, and the record it fills
// must write and read back whole, with every map event walking to its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/consttable.h"
#include "converter/script/mapdef.h"
#include "core/base/report.h"
#include "core/data/mapinfo.h"
#include "core/code/oplayout.h"
#include "fuzz/scratchfolder.h"

namespace {

void writefile(const char *name, const char *bytes, size_t size)
{
    if (std::FILE *f = std::fopen(name, "wb")) {
        std::fwrite(bytes, 1, size, f);
        std::fclose(f);
    }
}

void setup()
{
    setlogpath("/dev/null");
    setenv("OMRA_NO_BOXES", "1", 1);
    fuzzscratch::make("t_info/map");
    fuzzscratch::ENTER inside;
    const char events[] = "<start>\nif(evf(*inmap:lamp)); endif;\n<door>\nend;\n";
    writefile("t_info/map/ev.txt", events, sizeof events - 1);
    consttable.entries.assign(40, SCONSTENTRY());
    consttable.entries[10].keys = "poison,sleep,";
    consttable.entries[16].keys = "Field,Town,";
    consttable.entries[27].keys = "plain,cave,";
    consttable.entries[31].keys = "land,sea,";
    consttable.entries[33].keys = "Open,Shop,";
    consttable.entries[34].keys = "f0,gold,";
    consttable.entries[37].keys = "hero,door,";
    keydefmapflag = "d0,d1,";
    keyevflagsw = "lit(*inmap:lamp,3),far(*inmap:lamp,40),ev(gold,1),";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setup();
        return true;
    }();
    (void)once;
    fuzzscratch::ENTER inside;
    REPORTCAPTURE capture;
    writefile("t_info/map/m.txt", reinterpret_cast<const char *>(data), size);
    CFLDMAPINFO map;
    loadmapfile(map, "m.txt");
    if (map.cells.count() < 0)
        std::abort();
    SBUFFER out;
    map.write(out);
    CFLDMAPINFO back;
    uint32_t cursor = 0;
    back.read(out, cursor);
    if (cursor != out.len())
        std::abort();
    for (int i = 0; i < back.events.count(); i++) {
        std::string why;
        if (!walkevent(*back.events.get(i), &why)) {
            std::fprintf(stderr, "map event %d does not walk: %s\n", i, why.c_str());
            std::abort();
        }
    }
    return 0;
}
