// Commands on flags, variables, switches, text variables, id sets and the party's conditions,
// the random draw and the timers.
#include <cstdint>
#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/script/operands.h"
#include "core/code/evcode.h"
#include "core/data/timers.h"
#include "converter/script/statements.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

namespace {


// evcombi: empty the id set.
constexpr uint8_t IDSET_CLEAR = 0xFE;

// Seconds in 10 ms steps, kept inside the 32-bit range.
int32_t tensofms(int64_t seconds)
{
    // 30 seconds give 3000 steps. 21474837 seconds would give 2147483700, which is above INT32_MAX
    // and is cut to 2147483647.
    int64_t v = seconds * 1000 / 10;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

void ruleevflag(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_EVFLAG);
    compileflagref(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
    // The reference alone is a test of the flag: no operator, no value.
    uint8_t op = ctx.ops.more() ? optopbyte(ctx.ops, ctx.context) : uint8_t(OP_UNKNOWN);
    add8(ctx.code, op);
    if (op < 0x80)
        compileexprblock(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
}

// A switch is a named bit of a flag: its entry holds the flag reference and the bit number. The
// command is compiled into an ordinary evflag with a one-bit mask as its value, so operators that
// work on a whole value have to be turned into bit operators first.
void ruleevflagsw(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_EVFLAG);
    const char *name = ctx.ops.plain(",)");
    std::string swcontext = ctx.context + "：t_info/evflagsw.txt：スイッチ「" + name + "」";
    SSTR entry = switchentrytext(name, ctx.context.c_str());
    SOPREADER fields(entry.c_str());
    compileflagref(ctx.code, fields.plain(",)"), ctx.env, swcontext);
    int32_t bit = parseint(fields.plain(",)"), 0, swcontext.c_str());
    // A bit out of range is reported and replaced by 0, which keeps the mask made at the end
    // between 1 and 0x80000000.
    if (bit < 0 || bit > 31) {
        cvreport(swcontext + "：ビット番号には0～31を外れる値は指定できません。", CAPTION_ERROR);
        bit = 0;
    }
    const char *word = ctx.ops.plain(",)");
    uint8_t op = parseopmode(word, nullptr);
    switch (op) {
    case OP_EQ:
    case OP_NE:
    case OP_SET: {
        // The value is used up here to choose the operator and is not written itself. For bit 3,
        // setting 1 becomes OP_BITOR with the mask 8, and setting 0 becomes OP_BITANDNOT with the
        // same mask. Only the low byte counts, so 256 reads as 0.
        bool set = (readint(ctx, 0) & 0xFF) != 0;
        if (op == OP_EQ)
            op = set ? OP_ANDNZ : OP_ANDZ;
        else if (op == OP_NE)
            op = set ? OP_ANDZ : OP_ANDNZ;
        else
            op = set ? OP_BITOR : OP_BITANDNOT;
        break;
    }
    // These already work on a mask, and the switch supplies it, so no value operand is read.
    case OP_ANDNZ:
    case OP_ANDZ:
    case OP_XORNZ:
    case OP_BITOR:
    case OP_BITANDNOT:
    case OP_BITXOR:
        break;
    default:
        // parseopmode was given no context above, so the report is made here. It covers unknown
        // words as well as operators that parseopmode knows but that are not among the cases
        // above.
        reportundefined("演算モード", word, ctx.context.c_str());
        break;
    }
    add8(ctx.code, op);
    // The interpreter runs this as evflag, which reads a value only after a known operator; an
    // unknown one must not leave a mask block behind that would be read as instructions.
    if (op < 0x80)
        compileexprblock(ctx.code, std::to_string(1ull << bit).c_str(), ctx.env, ctx.context);
}

int16_t textvariable(SSTMTCTX &ctx, const char *name)
{
    // An empty name and "*def" give 0 without a lookup, so neither can be reported as an unknown
    // variable.
    if (!*name || !std::strcmp(name, "*def"))
        return 0;
    return int16_t(findkey(typekeys(DATATYPE_STRVAR), ",", name, ctx.context.c_str()));
}

void ruleevtext(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_EVTEXT);
    add16(ctx.code, textvariable(ctx, ctx.ops.plain(",)")));
    compiletextvarop(ctx.code, ctx.ops, ctx.env, ctx.context);
}

void ruleevcombi(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_EVCOMBI);
    add16(ctx.code, findkey(typekeys(DATATYPE_IDSET), ",", ctx.ops.plain(",)"), ctx.context.c_str()));
    // The shortage is asked for before and after the word is read; in either case parseopmode gets
    // null instead of the word.
    bool missing = ctx.ops.isshort();
    const char *word = ctx.ops.plain(",)");
    uint8_t op = !std::strcmp(word, "*clear") ? IDSET_CLEAR
                                              : parseopmode(missing || ctx.ops.isshort() ? nullptr : word,
                                                            ctx.context.c_str());
    add8(ctx.code, op);
    if (op == IDSET_CLEAR)
        return;
    const char *typeword = ctx.ops.plain(",)");
    // The type decides the form of the values. With a known type they are names looked up in that
    // type's key list; with an empty or unknown type word the number is negative and they are
    // compiled as a counted list of expressions.
    int32_t type = *typeword ? findkey(typekeys(DATATYPE_DATATYPE), ",", typeword, ctx.context.c_str()) : -1;
    add16(ctx.code, type);
    const char *values = ctx.ops.whole(",)");
    if (type >= 0) {
        compileidlist(ctx.code, values, typekeys(type), nullptr, ctx.context);
        return;
    }
    // The opening bracket of the list is optional, and blanks before it are skipped.
    const char *inside = skipchars(values, BLANKS);
    if (*inside == '(')
        inside++;
    SOPREADER elements(inside);
    // The blocks are gathered apart because their count has to stand in front of them and is known
    // only after the loop.
    SBUFFER blocks;
    uint32_t count = 0;
    // The limit keeps the count within a positive 16-bit number, as add16 writes it below.
    while (elements.more() && count < 0x7FFF) {
        const char *element = elements.whole(",)");
        // An empty element closed by the bracket ends the list: "()" has the count 0 and "(1,)"
        // the count 1. An empty element before a comma is still compiled and counted.
        if (!*element && elements.lastsep() == ')')
            break;
        compileexprblock(blocks, element, ctx.env, ctx.context);
        count++;
    }
    add16(ctx.code, int32_t(count));
    blocks.write(ctx.code);
}

void ruleglcond(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_GLCOND);
    add8(ctx.code, readopmode(ctx));
    compileidlist(ctx.code, ctx.ops.whole(",)"), typekeys(DATATYPE_COND), keycondflag.c_str(), ctx.context);
}

void rulerand(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_RAND);
    compilevaluepair(ctx.code, ctx.ops, ctx.env, ctx.context);
}

enum TIMERMODE : uint8_t { TM_START = 0, TM_STOP = 1, TM_COUNT = 2, TM_EXIS = 3, TM_RESET = 4 };

// The second operand selects the form: one of the starred words, or else the name of the event to
// start. The id is read first but written later: a start stores it inside the timer record, the
// other modes write it right after the mode byte.
void ruletimer(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_TIMER);
    int16_t id = int16_t(findkey(keytimerflag.c_str(), ",", ctx.ops.plain(",)"), ctx.context.c_str()));
    // Read whole, so that the arguments of an event to start stay together.
    const char *modeword = ctx.ops.whole(",)");
    // The order must match TIMERMODE from TM_STOP on. wordindex gives -1 for other text, which the
    // added 1 turns into TM_START, while "*stop" at position 0 becomes 1.
    static const char *const words[] = {"*stop", "*count", "*exis", "*reset", nullptr};
    uint8_t mode = uint8_t(wordindex(words, modeword) + 1); // TM_START when none
    add8(ctx.code, mode);
    switch (mode) {
    case TM_START: {
        std::string event(modeword);
        STIMER timer;
        timer.reset();
        timer.id = id;
        timer.flags = uint8_t(readint(ctx, 0));
        // The script gives the time in seconds; the record keeps it in 10 ms steps.
        timer.time = tensofms(readint(ctx, 0));
        SEVREF ref;
        parseevref(ref, ctx.env.mapevents, event.c_str(), ctx.context.c_str());
        timer.eventkind = ref.kind;
        timer.eventindex = ref.index;
        timer.args = ref.args;
        timer.write(ctx.code);
        break;
    }
    case TM_STOP:
        add16(ctx.code, id);
        add8(ctx.code, readopmode(ctx));
        putint(ctx, 1, 0);
        break;
    case TM_COUNT: {
        add16(ctx.code, id);
        putint(ctx, 1, 0);
        uint8_t op = optopbyte(ctx.ops, ctx.context);
        add8(ctx.code, op);
        // As with evflag, a value follows only an operator byte below 0x80.
        if (op < 0x80)
            putint(ctx, 4, 0);
        break;
    }
    default:
        // "*exis" and "*reset" need nothing but the id.
        add16(ctx.code, id);
        break;
    }
}

} // namespace

const SSTMTCMD variablecommands[] = {
    {"evflag", ruleevflag}, {"evflagsw", ruleevflagsw}, {"evtext", ruleevtext}, {"evcombi", ruleevcombi},
    {"glcond", ruleglcond}, {"rand", rulerand},         {"timer", ruletimer},   {nullptr, nullptr},
};
