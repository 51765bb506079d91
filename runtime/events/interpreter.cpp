// The dispatch loop of a running event and its control-flow and variable commands.
#include <cstdio>

#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/base/sstr.h"
#include "core/code/evcode.h"
#include "core/data/gamestate.h"
#include "runtime/events/cmdskip.h"
#include "runtime/events/evcommands.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"
#include "runtime/text/textpieces.h"

namespace {

bool undefinedop(int op)
{
    return op > 112 || (op >= 16 && op <= 19) || (op >= 28 && op <= 30) || (op >= 36 && op <= 39) ||
           (op >= 60 && op <= 69) || (op >= 76 && op <= 79) || (op >= 94 && op <= 99);
}

// A 16-bit count and that many ids; a count beyond the code stops at its end.
void readidlist(const SBUFFER &code, uint32_t &pc, SINDEXARRAY &list)
{
    uint16_t n = codeu16(code, pc);
    for (uint16_t i = 0; i < n && pc < code.len(); i++)
        list.add(codes16(code, pc));
}

int32_t low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// Runs active one inside the other, and whether a call past the limit is being cut: then every
// run inside the outermost one ends as it gets control back, and the outermost goes on.
int activeruns = 0;
bool cutting = false;
// Every run holds the step's budget: the commands of the outermost run so far, its sub-events
// and the events its expressions run included, so a loop that calls a long sub-event gives the
// step back as a plain loop does. The outermost context carries the loop report.
SEVRUNNER *outermost = nullptr;

struct SACTIVERUN {
    explicit SACTIVERUN(SEVRUNNER *run)
    {
        if (activeruns++ == 0)
            outermost = run;
    }
    ~SACTIVERUN()
    {
        // Nothing is left to cut once the outermost run has returned, however it returned.
        if (--activeruns == 0) {
            cutting = false;
            outermost = nullptr;
        }
    }
};

void reportnesting(const SEVREF &ref)
{
    char text[200];
    std::snprintf(text, sizeof text, "イベントの呼び出しが%d段を超えました（%s%d）。この呼び出しを打ち切ります。",
                  EVENTNESTLIMIT, ref.kind == 1 ? "マップイベント" : "コモンイベント", int(ref.index));
    report(text, "エラー");
}

} // namespace

bool SEVRUNNER::cutnesting()
{
    if (!cutting)
        return false;
    if (activeruns > 1) {
        pc = code.len();
        return true;
    }
    cutting = false;
    return false;
}

int SEVRUNNER::run(SJUDGE &judge)
{
    SEVSTEPBUDGET budget;
    SACTIVERUN active(this);
    // Event code is part of the data file: a read past its end is damage there, said once.
    DATAFILEREADS datareads;
    for (;;) {
        if (nested) {
            SJUDGE sub;
            if (stepsubevent(&nested, sub))
                return 1;
            judge.apply(sub.value);
        }
        if (cutnesting())
            return 0;
        if (CFLBTBASE *f = fieldscene(field); f && f->isdone())
            return 0;
        if (pc >= code.len())
            return 0;
        if (!takestepcommand()) {
            reportsteplimit(outermost->loopreported);
            return 1;
        }
        int waits = command(judge);
        // The event goes no further than code that ran past its end: the rest would be read out
        // of step.
        if (datareads.damaged())
            pc = code.len();
        if (waits)
            return 1;
    }
}

int SEVRUNNER::command(SJUDGE &judge)
{
    uint32_t start = pc;
    int op = codeu16(code, pc) & 0xFF;
    if (undefinedop(op)) {
        report(UNDEFINEDEVENT, "エラー");
        pc = code.len();
        return 0;
    }
    switch (op) {
    case 0:
        pc = code.len();
        return 0;
    case 1:
        return 1;
    case 2:
        pc = codeu32(code, pc);
        return 0;
    case 3:
    case 4: {
        int64_t v = readevalexpr(code, pc, this, field, battle, &judge);
        uint32_t target = codeu32(code, pc);
        if ((op == 3) == (v == 0))
            pc = target;
        return 0;
    }
    case 5:
        judge.setand();
        return 0;
    case 6:
        judge.setor();
        return 0;
    case 7:
        judge.setnot();
        return 0;
    case 8:
        judge.apply(codeu8(code, pc));
        return 0;
    case 9:
        pc = code.len();
        if (CFLBTBASE *f = fieldscene(field))
            f->finish();
        return 0;
    case 10:
    case 11: {
        SEVREF ref;
        readargs(ref, code, pc, this, field, battle, &judge);
        int16_t chara = readcharref(code, pc, this, field, &judge);
        if (op == 10) {
            if (ref.kind == 0 || (ref.kind == 1 && field && fieldmap(field) == startmap)) {
                if (activeruns >= EVENTNESTLIMIT) {
                    reportnesting(ref);
                    cutting = true;
                    return 0;
                }
                SEVCALLER sub(chara, caller.actor, caller.member, caller.fchara, caller.battler);
                starteventex(&nested, scene(), ref, &sub, false, -1, cost);
            }
        } else if (owner) {
            owner->evqueue.push(ref, chara, caller.actor, startmap);
        }
        return 0;
    }
    case 12: {
        int kind = 0;
        int32_t index = 0;
        int64_t v = readflagref(code, pc, this, field, battle, &judge, &kind, &index);
        uint8_t mode = codeu8(code, pc);
        if (mode & 0x80) {
            gamestate.flags.set(1, low32(v));
            return 0;
        }
        int64_t e = readevalexpr(code, pc, this, field, battle, &judge);
        if (mode < 20)
            judge.apply(judgeint(v, e, mode));
        else
            storeflag(kind, index, assignint(v, e, mode), this, field, battle);
        return 0;
    }
    case 13: {
        int16_t index = codes16(code, pc);
        SSTR scratch;
        SSTR *target = index >= 0 ? gamestate.strings.atgrow(index) : &scratch;
        return stringcmd(*this, target, -1, -1, start, judge);
    }
    case 14: {
        int16_t index = codes16(code, pc);
        uint8_t mode = codeu8(code, pc);
        if (mode == 254) {
            gamestate.idsets.atgrow(index < 0 ? 0 : index)->clear();
            return 0;
        }
        SINDEXARRAY list;
        uint16_t marker = codeu16(code, pc);
        if (marker & 0x8000) {
            uint16_t n = codeu16(code, pc);
            SBUFFER block;
            codeblock(code, pc, block);
            uint32_t at = 0;
            for (uint16_t i = 0; i < n; i++)
                list.add(int16_t(readevalexpr(block, at, this, field, battle, &judge)));
        } else {
            readidlist(code, pc, list);
        }
        if (index >= 0)
            setop(*gamestate.idsets.atgrow(index), list, mode, &judge);
        else
            judge.apply(-1);
        return 0;
    }
    case 15: {
        uint8_t mode = codeu8(code, pc);
        SINDEXARRAY list;
        readidlist(code, pc, list);
        setop(gamestate.globalids, list, mode, &judge);
        return 0;
    }
    case 26:
        gamestate.flags.set(1, low32(randomrange(code, pc, this, field, battle, &judge)));
        return 0;
    case 59: {
        uint8_t mode = codeu8(code, pc);
        // Only the print mode comes without a value.
        if (mode == OP_UNKNOWN) {
            *gamestate.firststr() = playtimetext();
            return 0;
        }
        int32_t v = codes32(code, pc);
        if (mode < 20)
            judge.apply(judgeint(gamestate.playtime, v, mode));
        else
            gamestate.playtime = uint32_t(low32(assignint(gamestate.playtime, v, mode)));
        return 0;
    }
    default:
        if (evcommands[op])
            return evcommands[op](*this, start, judge) ? 1 : 0;
        // Commands whose families are not run here are read whole and passed over.
        if (!skipcommand(code, start, pc))
            pc = code.len();
        return 0;
    }
}
