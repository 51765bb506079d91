// Compiles arbitrary script text as one event, as map events and as an expression: the compiler
// must end, never read past its input, and every event it writes must walk to its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/consttable.h"
#include "converter/script/eventfile.h"
#include "converter/script/expr.h"
#include "core/base/report.h"
#include "core/code/oplayout.h"

namespace {

void setuptable()
{
    consttable.entries.assign(40, SCONSTENTRY());
    consttable.entries[0].keys = "dtp,sysm,nams,mem,pty,ene,eng,it,sk,job,cond,elem,stat,cdp,eqt,jbt,music,";
    consttable.entries[3].keys = "Alice,Bob,";
    consttable.entries[4].keys = "Main,";
    consttable.entries[5].keys = "Slime,";
    consttable.entries[7].keys = "Herb,Potion,";
    consttable.entries[16].keys = "Field,Town,";
    consttable.entries[33].keys = "Open,Shop,";
    consttable.entries[34].keys = "f0,f1,gold,";
    consttable.entries[36].keys = "seen,";
    consttable.entries[37].keys = "hero,door,";
    keybtlflag = "b0,";
    keyevflagsw = "sw(gold,3),loop(*sw:loop,1),map(*inmap:m0,40),";
}

void check(const SBUFFER &code, const char *what)
{
    std::string why;
    if (!walkevent(code, &why)) {
        std::fprintf(stderr, "%s does not walk: %s\n", what, why.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        setuptable();
        return true;
    }();
    (void)once;
    REPORTCAPTURE capture; // keeps the reports off the screen
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str(); // a script line never holds a NUL

    SBUFFER common;
    compileevent(common, text.c_str(), nullptr, nullptr, "f");
    check(common, "common event");

    SBUFFER mapevent;
    compileevent(mapevent, text.c_str(), "door,gate,", "m0,m1,", "f");
    check(mapevent, "map event");

    SBUFFER expression;
    compileexpr(expression, text.c_str(), "m0,", "x,y", "f");
    std::string why;
    if (!walkexpr(expression, &why)) {
        std::fprintf(stderr, "expression does not walk: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
