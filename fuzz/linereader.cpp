// Feeds arbitrary bytes to the line reader: it must end and never read past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/report.h"
#include "core/base/sfgets.h"
#include "core/base/sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        return true;
    }();
    (void)once;
    if (size == 0)
        return 0;
    std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!file)
        return 0;
    size_t total = 0;
    for (SSTR line = SFGETS::readline(file); line.get(); line = SFGETS::readline(file)) {
        total += line.length();
        // Walk the line the way the tokeniser does, character by character.
        for (const char *p = line.get(); *p; p += sjischarlen(p))
            ;
    }
    std::rewind(file);
    while (SFGETS::readrawline(file).get())
        ;
    std::fclose(file);
    // Lines only ever lose bytes of the input.
    if (total > size)
        __builtin_trap();
    return 0;
}
