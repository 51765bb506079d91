// The string command: text input into a string, copying a string into string variable 0, or a
// string operator between a string and a source text.
#include <memory>

#include "core/base/sstr.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "runtime/events/evcommands.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/operators.h"
#include "runtime/text/msgexpand.h"

int stringcmd(SEVRUNNER &context, SSTR *target, int16_t member, int16_t party, uint32_t start, SJUDGE &judge)
{
    SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    CESSENCE *owner = context.owner;
    uint8_t mode = codeu8(code, pc);
    if (mode == 254) {
        const char *prompt = codetext(code, pc);
        const char *initial = codetext(code, pc);
        SINDEXARRAY pages;
        uint16_t n = codeu16(code, pc);
        for (uint16_t i = 0; i < n && pc < code.len(); i++)
            pages.add(codes16(code, pc));
        uint8_t page = codeu8(code, pc);
        int16_t maxlength = codes16(code, pc);
        uint8_t cancelable = codeu8(code, pc);
        if (maxlength < 0)
            maxlength = 24;
        // No text to enter into: nothing opens.
        if (!target)
            return 0;
        if (owner && owner->resultpending) {
            judge.apply(owner->childresult >= 0);
            if (owner->childresult >= 0)
                *target = *gamestate.firststr();
            owner->resultpending = 0;
            return 0;
        }
        // Without an owner (an event run by an expression) or a dialog to open, nothing waits.
        if (!owner || !evworld.textinputdialog)
            return 0;
        if (!owner->child) {
            SSTR shownprompt, shownstart;
            if (*prompt)
                expandmessage(shownprompt, prompt, contextenv(context, 0));
            expandmessage(shownstart, initial, contextenv(context, 1));
            std::unique_ptr<CESSENCE> dialog = evworld.textinputdialog(owner, shownprompt.c_str(), shownstart.c_str(),
                                                                       pages, page, maxlength, cancelable);
            if (!dialog)
                return 0;
            owner->attachchild(std::move(dialog), CHILD_DIALOG);
        }
        pc = start;
        return 1;
    }
    if (mode & 0x80) {
        if (target)
            *gamestate.firststr() = *target;
        return 0;
    }
    int16_t source = codes16(code, pc);
    SSTR text;
    if (source >= 0) {
        text = gamestate.strings.getat(source);
    } else if (source == -14) {
        const char *literal = codetext(code, pc);
        if (target)
            expandmessage(text, literal, contextenv(context, 1));
    } else if (source == -4) {
        const SNMIC *record = nullptr;
        if (member >= 0 && expandsources.member)
            record = expandsources.member(member);
        else if (party >= 0 && expandsources.party)
            record = expandsources.party(party, false);
        if (record)
            text = record->getname();
    }
    if (!target)
        return 0;
    stringop(*target, text.c_str(), mode, &judge);
    // Copying and joining long texts is far more work than a command: each 4 KiB handled counts
    // as one more, so that a loop growing a text gives its step back in a moment.
    spendstepcommands(int((text.length() + target->length()) / 4096));
    return 0;
}
