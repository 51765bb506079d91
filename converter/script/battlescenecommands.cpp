// Battle-scene commands: battler selection, battler sub-commands, battle effects, battlefield
// pictures, the condition-damage list, the outcome, the top display, the result text, the
// first events and sending characters off the field.
#include <cstring>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/script/operands.h"
#include "core/code/evcode.h"
#include "converter/textconv.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

namespace {

// Cuts at a comma or a closing bracket, the same separators the whole-field reads below use, so
// both kinds of read step through one operand list.
const char *plain(SSTMTCTX &ctx)
{
    return ctx.ops.plain(",)");
}

void rulebcslc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BCSLC);
    compilebattlerselect(ctx.code, ctx.ops, ctx.context);
}

void rulebcmslc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BCMSLC);
    add8(ctx.code, readint(ctx, 0));
    add8(ctx.code, readint(ctx, 0));
}

// The selector, the sub-command word and that word's operands all come from one reader, so these
// calls must stay in this order. The word also goes into the report context through subcontext.
void rulebc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BC);
    compilebattlerselect(ctx.code, ctx.ops, ctx.context);
    const char *word = plain(ctx);
    compilebattlersub(ctx.code, word, ctx.ops, ctx.env, subcontext(ctx.context, word));
}

void rulebeffect(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BEFFECT);
    const char *first = plain(ctx);
    bool star = *first == '*';
    // This byte tells which key list the 16-bit index after it belongs to: "*name" writes 1 and an
    // index among the event flags, "name" writes 0 and one among the effects.
    add8(ctx.code, star ? 1 : 0);
    if (star)
        add16(ctx.code, findkey(typekeys(DATATYPE_EVFLAG), ",", first + 1, ctx.context.c_str()));
    else
        add16(ctx.code, findkey(typekeys(DATATYPE_EFFECT), ",", first, ctx.context.c_str()));
    // The count written is the number of selectors read: a count beyond the operands stops at
    // their end (reported as missing), so a mistyped count never fills the code with empty ones.
    int32_t count = readint(ctx, 0);
    uint32_t countat = addcount(ctx.code);
    int32_t written = 0;
    // With a count of 3 and operands for two selectors, the loop stops with written at 2, and 2 is
    // patched in. A zero or negative count skips the loop and leaves the list empty.
    for (; written < count; written++) {
        if (!ctx.ops.more()) {
            ctx.ops.setshort();
            break;
        }
        compilebattlerselect(ctx.code, ctx.ops, ctx.context);
    }
    patchcount(ctx.code, countat, written);
    // This selector stands outside the counted list and is written even when the list ran short,
    // so the fixed fields behind the list keep their order.
    compilebattlerselect(ctx.code, ctx.ops, ctx.context);
    add8(ctx.code, int32_t(parsetargetflags(plain(ctx), ctx.context.c_str())));
    add8(ctx.code, readint(ctx, 1));
    add8(ctx.code, readint(ctx, 0));
}

// The two commands differ only in their id. The operand is taken as a whole field because
// compilebattlefields splits it itself.
void battlefields(SSTMTCTX &ctx, uint16_t id)
{
    addid(ctx.code, id);
    compilebattlefields(ctx.code, ctx.ops.whole(",)"), ctx.context);
}

void rulebtfield(SSTMTCTX &ctx) { battlefields(ctx, EV_BTFIELD); }
void rulefrontefc(SSTMTCTX &ctx) { battlefields(ctx, EV_FRONTEFC); }

void rulebtchdmg(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BTCHDMG);
    add8(ctx.code, parseopmode(plain(ctx), ctx.context.c_str()));
    compileidlist(ctx.code, ctx.ops.whole(",)"), typekeys(DATATYPE_COND), keycondflag.c_str(), ctx.context);
}

// The named outcomes are exact words; other text is parsed as a number, with 0 as the default.
void rulebtover(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BTOVER);
    const char *text = plain(ctx);
    int32_t outcome;
    if (!std::strcmp(text, "won"))
        outcome = 1;
    else if (!std::strcmp(text, "lost"))
        outcome = 2;
    else if (!std::strcmp(text, "escaped"))
        outcome = 3;
    else if (!std::strcmp(text, "def"))
        outcome = -1;
    else
        outcome = parseint(text, 0, ctx.context.c_str());
    // Cut to 16 bits, so "def" (-1) is stored as 0xFFFF.
    add16(ctx.code, outcome);
}

void rulebttopdsp(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BTTOPDSP);
    SNMICEX names;
    // A reference to the reader's own pointer, so any advance made through it also moves the
    // reader.
    char *&cursor = ctx.ops.cursor();
    parserecordnames(names, cursor, ctx.context.c_str());
    // The qualified call runs SNMIC's own write, even if SNMICEX has one too.
    names.SNMIC::write(ctx.code);
}

void rulebtwaitdown(SSTMTCTX &ctx) { addid(ctx.code, EV_BTWAITDOWN); }
void rulebtfstevs(SSTMTCTX &ctx) { addid(ctx.code, EV_BTFSTEVS); }

void rulebtres(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BTRES);
    addtext(ctx, ctx.ops.whole(",)"));
    static const char *const results[] = {"win", "lose", "escape", "end", nullptr};
    const char *word = plain(ctx);
    // 0xFF stands for no result word. An empty field keeps it silently, an unknown word keeps it
    // after a report, and a known word gives its index plus one: "lose" is at index 1 and writes
    // 2.
    uint8_t result = 0xFF;
    if (*word) {
        int32_t i = wordindex(results, word);
        if (i >= 0)
            result = uint8_t(i + 1);
        else
            reportundefined("キー", word, ctx.context.c_str());
    }
    add8(ctx.code, result);
}

void ruleexiwarp(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_EXIWARP);
    // Read as a whole field, since the condition is an expression that compileexprblock takes
    // apart; the target after it is a plain field.
    compileexprblock(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
    add16(ctx.code, parsecharflagtarget(plain(ctx), ctx.context));
}

} // namespace

const SSTMTCMD battlescenecommands[] = {
    {"bcslc", rulebcslc},       {"bcmslc", rulebcmslc},     {"bc", rulebc},           {"beffect", rulebeffect},
    {"btfield", rulebtfield},   {"frontefc", rulefrontefc}, {"btchdmg", rulebtchdmg}, {"btover", rulebtover},
    {"bttopdsp", rulebttopdsp}, {"btwaitdown", rulebtwaitdown}, {"btres", rulebtres}, {"btfstevs", rulebtfstevs},
    {"exiwarp", ruleexiwarp},   {nullptr, nullptr},
};
