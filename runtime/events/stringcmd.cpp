// The string command: text input into a string, copying a string into string variable 0, or a
// string operator between a string and a source text.
#include "core/base/sstr.h"
#include "core/data/gamestate.h"
#include "runtime/events/codereader.h"
#include "runtime/events/evrunner.h"
#include "runtime/events/operators.h"
#include "runtime/host/task.h"

int SEVRUNNER::stringcmd(SSTR *target, int16_t member, int16_t party, uint32_t start, SJUDGE &judge)
{
    (void)member;
    (void)party;
    uint8_t mode = codeu8(code, pc);
    if (mode == 254) {
        codetext(code, pc); // prompt
        codetext(code, pc); // initial text
        uint16_t n = codeu16(code, pc);
        codeskip(code, pc, uint32_t(n) * 2);
        codeu8(code, pc);
        codes16(code, pc);
        codeu8(code, pc);
        if (owner && owner->resultpending) {
            judge.apply(owner->childresult >= 0);
            if (owner->childresult >= 0 && target)
                *target = *gamestate.firststr();
            owner->resultpending = 0;
            return 0;
        }
        // The text-entry dialog is not part of this engine yet: without it nothing waits.
        (void)start;
        return 0;
    }
    if (mode & 0x80) {
        *gamestate.firststr() = target ? *target : SSTR("");
        return 0;
    }
    int16_t source = codes16(code, pc);
    SSTR text;
    if (source >= 0) {
        text = gamestate.strings.getat(source);
    } else if (source == -14) {
        expandmessage(text, codetext(code, pc), 1);
    }
    // -4, the name of the given member or party, is the member commands' to supply.
    SSTR scratch;
    stringop(target ? *target : scratch, text.c_str(), mode, &judge);
    return 0;
}
