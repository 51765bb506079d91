// Reads every record class from arbitrary bytes: the first byte picks the class. A record read
// from anything must stay inside the buffer, and what it writes must read back to itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/report.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/battler.h"
#include "core/data/dbrecords.h"
#include "core/data/infoclasses.h"
#include "core/data/partyrecords.h"
#include "core/data/skillrecords.h"

namespace {

template <class T>
void check(const SBUFFER& in)
{
    T record;
    uint32_t cursor = 0;
    record.read(in, cursor);
    if (cursor > in.len()) std::abort();
    SBUFFER once;
    record.write(once);
    T again;
    cursor = 0;
    again.read(once, cursor);
    if (cursor != once.len()) std::abort();
    SBUFFER twice;
    again.write(twice);
    if (twice.len() != once.len() || (once.len() && std::memcmp(once.data(), twice.data(), once.len()) != 0))
        std::abort();
}

using CHECK = void (*)(const SBUFFER&);
const CHECK checks[] = {
    check<SSTRARRAY>,     check<SINDEXCOMBI>,  check<SINDEXCOMBIARRAY>, check<SLONGVECTOR>,
    check<SINT64VECTOR>,  check<SSRCVALARRAY>, check<SSRCSHORTARRAY>,   check<SSRCSHORTARRAYARRAY>,
    check<SNMICEX>,       check<SMSCINFO>,     check<SEVREF>,           check<SEQLIST>,
    check<SBTLPARAM>,     check<SJSKSTAT>,     check<SBCHLOAD>,         check<CMEMBER>,
    check<SKOUKA0>,       check<SKOUKA1>,      check<SSKILLINFO0>,      check<SSKILLINFO>,
    check<SPARTY>,        check<SENEMYGROUP>,  check<SEFCLOAD>,         check<SACTINFO>,
    check<SCDPINFO>,      check<SDOWNEFC>,     check<SDTPINFO>,         check<SELEMINFO>,
    check<SSTATINFO>,     check<SJTYPE>,       check<SJOBINFO>,         check<SITEMINFO>,
    check<SCONDINFO>,     check<SJOBMIX>,      check<CJOBMIXER>,        check<SDMGEQSETARRAY>,
    check<SUSTIMEARRAY>,  check<CBTFLOAD>,     check<SITEMINFOARRAY>,   check<SCONDINFOARRAY>,
    check<SSKILLINFOARRAY>, check<SPCOND>,     check<SMEMVARIA>,        check<SPASSIVELIST>,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Short reads report; boxes and log lines are of no use here.
    setenv("OMRA_NO_BOXES", "1", 1);
    setlogpath("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    SBUFFER in;
    if (size > 1) in.addbytes(data + 1, uint32_t(size - 1));
    checks[data[0] % (sizeof checks / sizeof checks[0])](in);
    return 0;
}
