// Feeds arbitrary bytes to the text conversion: escapes and reference codes must end and never
// read past the text, whatever the names and brackets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/consttable.h"
#include "converter/textconv.h"
#include "core/base/report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        // A small constant table, so that names resolve and fail both.
        consttable.entries.resize(40);
        for (int t = 0; t < 40; t++)
            consttable.entries[size_t(t)].keys = KEYLIST("Fire,Ice,(a,b),,Gold,");
        return true;
    }();
    (void)once;
    REPORTCAPTURE capture;
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    SSTR out = converttext(text.c_str(), "door,key,", nullptr, "ctx");
    SSTR quiet = converttext(text.c_str(), nullptr, "who,", nullptr);
    (void)out;
    (void)quiet;
    return 0;
}
