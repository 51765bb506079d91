// Feeds arbitrary bytes to the line reader: it must end and never read past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/base/report.h"
#include "core/base/sfgets.h"
#include "core/base/sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The reader takes its bytes from a file, as the converter's readers do: a file of this
    // process written for each input and gone again once the reader has read it whole.
    static const std::string path = [] {
        setlogpath("/dev/null");
        return (std::filesystem::temp_directory_path() / ("omrafuzzlines." + std::to_string(getpid()))).string();
    }();
    if (size == 0)
        return 0;
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    SFGETS reader;
    const bool opened = reader.tryopen(path.c_str());
    std::remove(path.c_str());
    if (!opened)
        return 0;
    size_t total = 0;
    for (const char *line = reader.nextline(); line; line = reader.nextline()) {
        total += std::char_traits<char>::length(line);
        // Walk the line the way the tokeniser does, character by character.
        for (const char *p = line; *p; p += sjischarlen(p))
            ;
    }
    reader.seek(0);
    const char *start = nullptr;
    size_t n = 0;
    while (reader.nextphysical(start, n))
        ;
    // Lines only ever lose bytes of the input.
    if (total > size)
        __builtin_trap();
    return 0;
}
