// Compiles arbitrary text as one movement-pattern line: the compiler must end, never read past
// its input, and the pattern it writes must walk to its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/consttable.h"
#include "converter/script/mvpat.h"
#include "converter/lines/linereader.h"
#include "core/base/report.h"
#include "core/code/oplayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        consttable.entries.assign(40, SCONSTENTRY());
        consttable.entries[17].keys = "beep,boom,";
        consttable.entries[29].keys = "stand,walk,";
        consttable.entries[31].keys = "land,sea,";
        consttable.entries[33].keys = "Open,Shop,";
        return true;
    }();
    (void)once;
    REPORTCAPTURE capture;
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str();
    SSCTOK tok;
    tok.cursor = text.data();
    SBUFFER code;
    compilemvpat(tok, code);
    std::string why;
    if (code.len() < 2 || !walkmvpat(code, &why)) {
        std::fprintf(stderr, "pattern does not walk: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
