/*
 * Applies one sub-command to a record's names, text or icon. namescmd decodes the sub byte; for
 * strings, nametext picks the one to work on and stringcmd does the rest, while the icon is
 * handled in place. Operands are consumed even when the record is null, so pc ends up in the same
 * place.
 */
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "runtime/events/evcommands.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"

SSTR *nametext(SNMIC &record, int sub, int index)
{
    if (sub == 0)
        return record.names.atgrow(0);
    if (sub == 1)
        return record.names.atgrow(index < 0 ? 0 : index);
    // Reached for sub 3: only an SNMICEX carries this text, so another kind of record gives null.
    SNMICEX *ex = dynamic_cast<SNMICEX *>(&record);
    return ex ? &ex->text : nullptr;
}

int namescmd(SEVRUNNER &context, SNMIC *record, int16_t member, int16_t party, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t sub = codeu8(code, pc);
    switch (sub) {
    case 0:
    case 1:
    case 3: {
        int16_t index = sub == 1 ? readid(code, pc, context.selected) : int16_t(0);
        if (!record) {
            // The string command only reads its operands; a comparison with a name that is not
            // there, or an entry into it, leaves the judgement undefined.
            uint32_t at = pc;
            // Peeked through a copy of pc, because stringcmd reads the mode byte again itself.
            uint8_t mode = codeu8(code, at);
            stringcmd(context, nullptr, member, party, start, judge);
            if (mode < 20 || mode == 254)
                judge.apply(-1);
            return 0;
        }
        return stringcmd(context, nametext(*record, sub, index), member, party, start, judge);
    }
    case 2: {
        uint8_t op = codeu8(code, pc);
        if (op & 0x80) {
            if (record)
                gamestate.flags.set(1, record->icon);
            return 0;
        }
        // Evaluated before the record is tested, so pc passes the expression either way. Operators
        // below 20 compare, 20 assigns.
        int64_t v = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
        if (op < 20)
            judge.apply(record ? judgeint(record->icon, v, op) : -1);
        else if (op == 20 && record)
            record->icon = int16_t(v);
        return 0;
    }
    default:
        return 0;
    }
}
