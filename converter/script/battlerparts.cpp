// Record parts that the battler and member sub-commands borrow from the definition files.
#include "converter/script/operands.h"

#include <string>

#include "converter/battlerdef.h"
#include "converter/effectspec.h"
#include "converter/lines/scanner.h"
#include "converter/skilluse.h"
#include "core/data/battler.h"
#include "core/data/skillrecords.h"
#include "core/data/statblock.h"

void battlerskilluse(SBUFFER &code, const char *text, const std::string &context)
{
    // One leading "(" is skipped, so that "(skill(options), level)" can hold its level.
    std::string copy(skipparen(text ? text : ""));
    // The parser needs a writable cursor, hence the copy.
    char *cursor = copy.data();
    SSKILLUSE entry;
    parseskillusewithvalue(entry, cursor, context.c_str());
    // Zeroed first, so that any byte the entry does not set has a fixed value in the code.
    uint8_t raw[SSKILLUSE::SIZE] = {};
    entry.put(raw);
    code.addbytes(raw, sizeof raw);
}

void battlerpcond(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    SPCOND set;
    // The parser works directly on the operand reader's cursor, so it takes its fields from the
    // command's own list.
    parsepointconds(set, ops.cursor(), context.c_str());
    set.write(code);
}

void battlerdrops(SBUFFER &code, const char *text, const std::string &context)
{
    // A null text is treated as empty, and the list is still written.
    std::string copy(text ? text : "");
    char *cursor = copy.data();
    SDROPLIST list;
    parsedroplist(list, cursor, context.c_str());
    list.write(code);
}

void battlereffect(SBUFFER &code, const char *text, const std::string &context)
{
    SKOUKA0 effect;
    parseeffectspec(effect, text, context.c_str());
    effect.write(code);
    // Runs after the bytes are appended; it can only warn and does not change the code.
    warnzerostate(effect, false, context.c_str());
}

void battlerexpmode(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    // Both bytes start at 0 and are appended whatever the parser sets.
    uint8_t mode[2] = {0, 0};
    parseexpmode(mode, ops.cursor(), context.c_str());
    code.addbytes(mode, 2);
}
