// Reads arbitrary text as the base settings file and compiles it as an equation: the readers
// must end, never read past a line, and every equation must be whole sequences.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "converter/gamedbsection.h"
#include "converter/consttable.h"
#include "converter/equation.h"
#include "core/base/report.h"
#include "core/base/sbuffer.h"
#include "core/data/gamedb.h"
#include "fuzz/scratchfolder.h"

namespace {

void setuptable()
{
    consttable.entries.assign(40, SCONSTENTRY());
    consttable.entries[1].keys = "m0,m1,";
    consttable.entries[8].keys = "Cure,Fire,";
    consttable.entries[10].keys = "sleep,poison,";
    consttable.entries[12].keys = "str,atk,def,";
    consttable.entries[13].keys = "hp,mp,";
    consttable.entries[16].keys = "town,field,";
    consttable.entries[17].keys = "s0,s1,";
    consttable.entries[18].keys = "i0,i1,";
    consttable.entries[29].keys = "a0,a1,";
    consttable.entries[33].keys = "opening,ending,";
    consttable.entries[34].keys = "door,";
}

// True when code from p on is one sequence that ends with its end byte inside the buffer.
bool walk(const SBUFFER &code, uint32_t &p, int depth)
{
    if (depth > 1000)
        return false;
    for (;;) {
        if (p >= code.len())
            return false;
        uint8_t kind = code.data()[p++];
        if (kind == 0xFF)
            p += 8;
        else if (kind == 0xFE) {
            if (!walk(code, p, depth + 1))
                return false;
        } else
            p += kind == 3 ? 3 : 2;
        if (p >= code.len())
            return false;
        uint8_t op = code.data()[p++];
        if (!op)
            return true;
        if (!std::strchr("+-*/%^", op))
            return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        fuzzscratch::make("t_info");
        setuptable();
        return true;
    }();
    (void)once;
    fuzzscratch::ENTER inside;
    REPORTCAPTURE capture; // keeps the reports off the screen
    std::string text(reinterpret_cast<const char *>(data), size);

    SBUFFER code;
    compileequation(code, text.c_str(), "f");
    uint32_t p = 0;
    if (code.len() && (!walk(code, p, 0) || p != code.len())) {
        std::fprintf(stderr, "equation code is not whole\n");
        std::abort();
    }

    std::ofstream("t_info/base.txt", std::ios::binary) << text;
    SGAMEDB db;
    loadbase(db);
    SBUFFER section;
    db.write(section);
    SGAMEDB again;
    uint32_t cursor = 0;
    if (!again.read(section, cursor) || cursor != section.len())
        std::abort();
    return 0;
}
