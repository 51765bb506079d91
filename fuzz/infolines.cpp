// Feeds arbitrary lines to the loaders of conditions, skills, items and jobs and to the effect
// specification: every field form must end inside the line, and the records filled must write
// and read back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "converter/conditions.h"
#include "converter/consttable.h"
#include "converter/effectspec.h"
#include "converter/items.h"
#include "converter/recordline.h"
#include "converter/skills.h"
#include "core/base/report.h"
#include "core/data/infoclasses.h"
#include "core/data/skillrecords.h"

namespace {

// Writes the record to a fresh buffer and reads it into a default-constructed one. Only the length
// is checked, not the field values: if write gives 20 bytes and read takes 18, the cursor stops at
// 18 and the run aborts.
template <class T>
void roundtrip(const T &record)
{
    SBUFFER b;
    record.write(b);
    T back;
    uint32_t cursor = 0;
    back.read(b, cursor);
    if (cursor != b.len())
        std::abort();
}

template <class T>
void loadline(const std::string &text, bool (*loader)(SVOID &, char *&, const char *, int32_t))
{
    // The loader takes a non-const cursor, so it works on a private copy that outlives the call.
    // Its result is ignored: a record left half filled by a refused line must still round-trip.
    std::string line = text;
    char *cursor = line.data();
    T record;
    loader(record, cursor, "f", 1);
    roundtrip(record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        setlogpath("/dev/null");
        setenv("OMRA_NO_BOXES", "1", 1);
        // Forty entries give types 0 to 39 the same list, which includes a bracketed group and an
        // empty name.
        consttable.entries.resize(40);
        for (int t = 0; t < 40; t++)
            consttable.entries[size_t(t)].keys = KEYLIST("hp,mp,fire,(a,b),,x,");
        keycondflag = KEYLIST("g(hp,mp),");
        keyelemflag = KEYLIST("g(fire),");
        keyjobflag = KEYLIST("g(hp),");
        keydmgeq = KEYLIST("phys,");
        keydskflag = KEYLIST("first,");
        keyustime = KEYLIST("field,");
        recordexprcompiler = nullptr;
        return true;
    }();
    (void)once;
    if (size == 0)
        return 0;
    REPORTCAPTURE capture;
    // A first byte of 9 gives 3, the job loader; 5 falls to the default case.
    uint8_t which = data[0] % 6;
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    // Cuts the text at its first NUL, so its length matches what C-string parsing sees.
    text = text.c_str();
    switch (which) {
    case 0:
        loadline<SCONDINFO>(text, loadcondition);
        break;
    case 1:
        loadline<SSKILLINFO>(text, loadskill);
        break;
    case 2:
        loadline<SITEMINFO>(text, loaditem);
        break;
    case 3:
        loadline<SJOBINFO>(text, loadjob);
        break;
    case 4: {
        SKOUKA1 effect;
        parseeffectspec(effect, text.c_str(), "e");
        roundtrip(effect);
        break;
    }
    default: {
        SSKILLINFO0 skill;
        parseskillspec(skill, text.c_str(), 2, "s");
        roundtrip(skill);
        break;
    }
    }
    return 0;
}
