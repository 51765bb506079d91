// Feeds arbitrary bytes to the data-file reader as a data file, as a section and as a save
// block: every load must end, stay inside its buffers and never trust a stored length.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/base/sstr.h"

namespace {

std::string scratch;

void removescratch()
{
    std::remove(scratch.c_str());
}

std::string scratchpath()
{
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    scratch = std::string(base) + "/omra_fuzz_container_" + std::to_string(getpid()) + ".dat";
    std::atexit(removescratch);
    return scratch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = [] {
        setlogpath("/dev/null");
        return scratchpath();
    }();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // The first byte picks a record, so deep records get reached too.
    int record = size ? data[0] % 8 : 0;
    for (int section : {0, 1, 5, 22}) {
        SBUFFER buffer;
        buffer.loadsection(path.c_str(), section, -1);
        buffer.loadsection(path.c_str(), section, record);
        uint32_t cursor = 0;
        SSTR text;
        text.read(buffer, cursor);
        (void)buffer.readdata(4, cursor);
    }

    SBUFFER section;
    uint32_t cursor = 0;
    section.loadrawsection(path.c_str(), 5, cursor);
    for (int n = 0; cursor < section.len() && n < 10000; ++n) {
        SBUFFER record;
        record.readrecord(section, cursor);
    }

    // The same bytes as a buffer of records and as save blocks.
    SBUFFER whole;
    whole.addbytes(data, (uint32_t)size);
    cursor = 0;
    while (cursor < whole.len()) {
        SBUFFER record;
        record.readrecord(whole, cursor);
        (void)whole.readstring(cursor);
    }
    file = std::fopen(path.c_str(), "rb");
    if (file) {
        SBUFFER save;
        save.loadfrom(file);
        save.loadfrom(file);
        std::fclose(file);
    }
    return 0;
}
