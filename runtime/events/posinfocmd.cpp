/*
 * Defines the event command table and applies sub-commands to a position's regions, event, flags
 * and height. posinfocmd reads the operands first and tests the position afterwards, so a null
 * position still moves pc past them. Comparisons on a null position give the judgement -1.
 */
#include "core/data/mapcells.h"
#include "runtime/events/evcommands.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/operators.h"

// Starts with null entries; install functions such as installscreencommands fill in their own
// slots.
EVCOMMAND evcommands[256] = {};

void posinfocmd(SEVRUNNER &context, SPOSINFO0 *position, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    switch (codeu8(code, pc)) {
    case 0: {
        uint8_t op = codeu8(code, pc);
        SINDEXARRAY ids;
        uint16_t n = codeu16(code, pc);
        // The count comes from the code itself, so the end of the code also stops the loop.
        for (uint16_t i = 0; i < n && pc < code.len(); i++)
            ids.add(codes16(code, pc));
        if (position)
            setop(position->regions, ids, op, &judge);
        else if (op < 20)
            judge.apply(-1);
        break;
    }
    case 1: {
        SEVREF ref;
        codeevref(code, pc, ref);
        if (position)
            position->event = ref;
        break;
    }
    case 2: {
        uint8_t flags = codeu8(code, pc);
        if (position)
            position->pos.flags = flags;
        break;
    }
    case 3: {
        uint8_t op = codeu8(code, pc);
        int16_t value = codes16(code, pc);
        if (!position) {
            if (op < 20)
                judge.apply(-1);
        } else if (op >= 20) {
            position->pos.height = int16_t(assignint(position->pos.height, value, op));
        } else {
            judge.apply(judgeint(position->pos.height, value, op));
        }
        break;
    }
    default:
        break;
    }
}
