#include "converter/script/battlerparts.h"

#include <string>

#include "converter/battlerdef.h"
#include "converter/cvreport.h"
#include "converter/scanner.h"
#include "converter/skilluse.h"
#include "core/data/battler.h"
#include "core/data/skillrecords.h"
#include "core/data/statblock.h"

namespace {

// Until the parser behind a form is part of the converter, the form is reported and written
// with its record's defaults, so the code around it keeps its layout.
void notyet(const std::string &context)
{
    cvreport(context + "：この指定はまだ変換できません。", CAPTION_INTERNAL);
}

} // namespace

bool battlernameop(SBUFFER &, const char *, SOPREADER &, const SCOMPILEENV &, const std::string &context)
{
    notyet(context);
    return false;
}

void battlerpicset(SBUFFER &, SOPREADER &, const std::string &context)
{
    notyet(context);
}

bool battleranimop(SBUFFER &, SOPREADER &, const char *, const SCOMPILEENV &, const std::string &context)
{
    notyet(context);
    return false;
}

void battlerskilluse(SBUFFER &code, const char *text, const std::string &context)
{
    // One leading "(" is skipped, so that "(skill(options), level)" can hold its level.
    std::string copy(skipparen(text ? text : ""));
    char *cursor = copy.data();
    SSKILLUSE entry;
    parseskillusewithvalue(entry, cursor, context.c_str());
    uint8_t raw[SSKILLUSE::SIZE] = {};
    entry.put(raw);
    code.addbytes(raw, sizeof raw);
}

void battlerpcond(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    SPCOND set;
    parsepointconds(set, ops.cursor(), context.c_str());
    set.write(code);
}

void battlerdrops(SBUFFER &code, const char *text, const std::string &context)
{
    std::string copy(text ? text : "");
    char *cursor = copy.data();
    SDROPLIST list;
    parsedroplist(list, cursor, context.c_str());
    list.write(code);
}

void battlereffect(SBUFFER &code, const char *, const std::string &context)
{
    notyet(context);
    SKOUKA0().write(code);
}

void battlerexpmode(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    uint8_t mode[2] = {0, 0};
    parseexpmode(mode, ops.cursor(), context.c_str());
    code.addbytes(mode, 2);
}
