// Feeds arbitrary bytes to the line cursor, the key-list lookups and the number parsers:
// they must end, never read past the line, and never convert with undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/numbers.h"
#include "converter/lines/linereader.h"
#include "core/base/report.h"

namespace {

const char *const SEPARATORS[] = {",", ",)", "(:", ";", ",;)", "|", ":", "\x83\x5C"};

void tokens(std::string line, const char *seps, int how)
{
    char *cursor = line.data();
    for (int guard = 0; guard < 10000; guard++) {
        char *field = nullptr;
        if (how == 0)
            field = nextfield(cursor, seps);
        else if (how == 1)
            field = splitfield(cursor, seps);
        else {
            std::string copy = copyfield(cursor, seps);
            if (!cursor || !*cursor)
                break;
            cursor += cvcharlen(cursor);
            continue;
        }
        if (!field)
            break;
        // Numbers of every kind, from each field.
        checknumber(field, "f");
        parseint(field, 7, "f");
        parseint64(field, 7, "f");
        parselimit(field, 7, "f");
        parsebounded(field, 100, -100, 0, 600, "f");
        parsebounded(field, 2147483647, -2147483647 - 1, 0, 1, "f");
        parseboundedreal(field, 10, 0, 1, "f");
        parseatleast(field, 0.5, "f");
        parsescaled(field, 3600, "f");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        return true;
    }();
    (void)once;
    if (size < 2)
        return 0;
    REPORTCAPTURE capture; // keeps the reports off the screen
    // The first two bytes choose the separators and the way of cutting; the rest is the line.
    const char *seps = SEPARATORS[data[0] % (sizeof SEPARATORS / sizeof *SEPARATORS)];
    int how = data[1] % 3;
    std::string line(reinterpret_cast<const char *>(data + 2), size - 2);
    line = line.c_str(); // a line never holds a NUL
    tokens(line, seps, how);
    evalarith(line.c_str(), "e");
    int32_t n = countkeys(line.c_str(), ",");
    keyat(line.c_str(), ",", n / 2);
    findkey(line.c_str(), ",", "a", "k");
    findkey(line.c_str(), ",", "*last", "k");
    keyentrytext(line.c_str(), ",", "grp", "k");
    SSTR s(line.c_str());
    trim(s, BLANKS);
    SSTR out;
    between(SSTR(line.c_str()), "[", "]", out);
    return 0;
}
