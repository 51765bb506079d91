// Evaluates arbitrary bytes as equation code, for a battler in a small battle and without one,
// with and without rendering: the evaluator must end, never read past the code or report, and
// never give a NaN or an IEEE infinity.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/base/report.h"
#include "core/base/sstr.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/rules/battlerset.h"
#include "runtime/rules/equation.h"

namespace {

class BATTLE : public SBATTLERSET {
public:
    CBCHARA *list[3] = {};
    SINDEXCOMBI globals{1};
    int battlercount() const override { return 3; }
    CBCHARA *battlerat(int i) const override { return list[i]; }
    const SINDEXARRAY *globalconds() const override { return &globals; }
};

void check(double v)
{
    if (std::isnan(v) || std::isinf(v))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CBCHARA a, b, c;
    static BATTLE battle;
    static bool once = [] {
        setenv("OMRA_NO_BOXES", "1", 1);
        for (int i = 0; i < 3; ++i) {
            gamedb.stats.atgrow(i)->names.add("s");
            gamedb.cdps.atgrow(i)->names.add("c");
            SCONDINFO *k = gamedb.conds.atgrow(i);
            k->names.add("k");
            k->statmult.set(i, 1800);
            k->condc.set32(SCONDINFO::FLAGS, i);
        }
        gamedb.cdps.at(1)->cdpc.set16(SCDPINFO::MAXSTAT, 1);
        gamestate.flags.set(3, 7);
        a.current.main.set(0, 12);
        a.conds.set(2, 1);
        b.current.main.set(1, 99999999);
        b.side = 1;
        c.present = 0;
        battle.list[0] = &a;
        battle.list[1] = &b;
        battle.list[2] = &c;
        a.battle = b.battle = c.battle = &battle;
        return true;
    }();
    (void)once;
    REPORTCAPTURE capture;
    SEQUATION code;
    code.addbytes(data, (uint32_t)size);
    uint32_t cursor = 0;
    SSTR text;
    check(evalat(code, &a, cursor, &text));
    if (cursor > code.len() || !capture.reports.empty())
        std::abort();
    check(evalequation(code, nullptr));
    return 0;
}
