// Control flow of the event scripts: labels and goto, if/unif/elif/else/endif, while/next/wend,
// the judgement words, end, return, evarg, and the member-loop macros formem and nextmem.
#include <cstring>

#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/script/operands.h"
#include "converter/script/statements.h"
#include "converter/lines/linereader.h"

namespace {

// A goto's placeholder, with its fix-up {label, position} when label >= 0.
void addgotofixup(SBUFFER &code, std::vector<SLABELPOS> &fixups, int32_t label)
{
    // The placeholder is written even for a negative label, so the goto keeps its full width. Such
    // a goto gets no fix-up, and compileevent leaves its placeholder as it is.
    uint32_t position = addjump(code);
    if (label >= 0)
        fixups.push_back({int16_t(label), position});
}

// Writes the placeholder at the current end of the code, so the id and any condition must be
// written before this call.
void pushif(SSTMTCTX &ctx, uint8_t more)
{
    ctx.state.ifstack.push_back({addjump(ctx.code), more});
}

// Takes the top entry of the if stack; false when it is empty.
bool popif(SSTMTCTX &ctx, uint32_t &position, uint8_t &more)
{
    if (ctx.state.ifstack.empty())
        return false;
    position = ctx.state.ifstack.back().placeholder;
    more = ctx.state.ifstack.back().more;
    ctx.state.ifstack.pop_back();
    return true;
}

// Points an open jump here.
void patch(SSTMTCTX &ctx, uint32_t position)
{
    // The target is the current end of the code, which is where the next statement's bytes will
    // go.
    patchjump(ctx.code, position, ctx.code.len());
}

void noif(SSTMTCTX &ctx)
{
    cvreport(ctx.context + "：対応するifコマンドが見つかりません", CAPTION_ERROR);
}

void nowhile(SSTMTCTX &ctx)
{
    cvreport(ctx.context + "：対応するwhileコマンドが見つかりません", CAPTION_ERROR);
}

// Writes the id, the condition block and then the jump for a failed condition, left open on the if
// stack. A more of 1 tells endif to close the entry below as well.
void conditional(SSTMTCTX &ctx, uint16_t id, uint8_t more)
{
    addid(ctx.code, id);
    compileexprblock(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
    pushif(ctx, more);
}

void ruleend(SSTMTCTX &ctx) { addid(ctx.code, EV_END); }
void rulereturn(SSTMTCTX &ctx) { addid(ctx.code, EV_RETURN); }
void ruleand(SSTMTCTX &ctx) { addid(ctx.code, EV_AND); }
void ruleor(SSTMTCTX &ctx) { addid(ctx.code, EV_OR); }
void rulenot(SSTMTCTX &ctx) { addid(ctx.code, EV_NOT); }

void ruletrue(SSTMTCTX &ctx)
{
    // true and false share this id; the byte after it tells them apart.
    addid(ctx.code, EV_TRUE);
    add8(ctx.code, 1);
}

void rulefalse(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_TRUE);
    add8(ctx.code, 0);
}

void rulegoto(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_GOTO);
    addgotofixup(ctx.code, ctx.state.fixups, readint(ctx, 0));
}

// Writes no code. It only notes the current position, and compileevent joins gotos and labels
// after the whole event is compiled, so a goto may come before its label.
void rulelabel(SSTMTCTX &ctx)
{
    int32_t label = readint(ctx, 0);
    ctx.state.labels.push_back({int16_t(label), ctx.code.len()});
}

void ruleevarg(SSTMTCTX &ctx)
{
    // Cut at the closing bracket alone, so the commas between names stay: evarg(a,b) followed by
    // evarg(c) gives "a,b,c".
    SSTR names(ctx.ops.whole(")"));
    trim(names, BLANKS);
    if (ctx.state.evargs.notempty())
        ctx.state.evargs += ",";
    ctx.state.evargs += names;
}

void ruleif(SSTMTCTX &ctx) { conditional(ctx, EV_IF, 0); }
void ruleunif(SSTMTCTX &ctx) { conditional(ctx, EV_UNIF, 0); }

void ruleelif(SSTMTCTX &ctx)
{
    uint32_t position;
    uint8_t more;
    if (!popif(ctx, position, more)) {
        noif(ctx);
    } else {
        addid(ctx.code, EV_GOTO);
        // The goto that ends the finished branch takes the popped entry's place and its more
        // value. The failed-condition jump is patched only after this placeholder is written;
        // patched earlier, it would land on the goto and skip the next branch.
        pushif(ctx, more);
        patch(ctx, position);
    }
    // For if A, elif B, elif C the stack ends as A's goto (0), B's goto (1), C's condition (1).
    conditional(ctx, EV_IF, 1);
}

void ruleelse(SSTMTCTX &ctx)
{
    uint32_t position;
    uint8_t more;
    if (!popif(ctx, position, more)) {
        noif(ctx);
        return;
    }
    addid(ctx.code, EV_GOTO);
    pushif(ctx, more);
    patch(ctx, position);
}

void ruleendif(SSTMTCTX &ctx)
{
    uint32_t position;
    uint8_t more;
    if (!popif(ctx, position, more)) {
        noif(ctx);
        return;
    }
    // Closes the chain from the top: each entry is pointed here, and a more of 1 goes on to the
    // one below. After if, elif, elif that is three patches, ending at the entry with 0, so an
    // enclosing if stays open.
    for (;;) {
        patch(ctx, position);
        if (!more || !popif(ctx, position, more))
            return;
    }
}

void rulewhile(SSTMTCTX &ctx)
{
    // Writes no code; it keeps the position that next jumps back to.
    ctx.state.whilestack.push_back(ctx.code.len());
}

void rulenext(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_GOTO);
    if (ctx.state.whilestack.empty()) {
        nowhile(ctx);
        // The id is already written, so a target must follow it even without a loop; 0 fills the
        // slot.
        addjumpto(ctx.code, 0);
        return;
    }
    // The entry is read but not popped, so one loop may hold several next commands; wend removes
    // it.
    addjumpto(ctx.code, ctx.state.whilestack.back());
}

void rulewend(SSTMTCTX &ctx)
{
    if (ctx.state.whilestack.empty()) {
        nowhile(ctx);
        return;
    }
    ctx.state.whilestack.pop_back();
}

// Macro expansions compile under the event's context, with the same code and state.
void expand(SSTMTCTX &ctx, const std::string &text)
{
    // Sharing the state lets the while and if that formem opens here be closed later by the text
    // of nextmem.
    compilestatements(ctx.code, text.c_str(), ctx.outer, ctx.evcontext, ctx.state);
}

void ruleformem(SSTMTCTX &ctx)
{
    if (ctx.state.macro >= 0)
        cvreport(ctx.context + "：formemは入れ子に対応していません。", CAPTION_WARNING);
    const char *mode = ctx.ops.plain(",)");
    int8_t value = -1;
    if (!std::strcmp(mode, "party"))
        value = 0;
    else if (!std::strcmp(mode, "all"))
        value = 1;
    else
        reportundefined("モード", mode, ctx.context.c_str());
    ctx.state.macro = value;
    // Selects the first member, then opens a loop whose if tests that selection. Both stay open
    // for the body until nextmem. An unknown mode is reported and walks the list of all members.
    expand(ctx, std::string(value == 0 ? "memslc(fstpt);" : "memslc(fstall);") + " while; if(nowres);");
}

void rulenextmem(SSTMTCTX &ctx)
{
    const char *mode = ctx.ops.plain(",)");
    int8_t value = -1;
    if (!*mode)
        value = 0;
    else if (!std::strcmp(mode, "all"))
        value = 1;
    else if (!std::strcmp(mode, "exis"))
        value = 2;
    else
        reportundefined("モード", mode, ctx.context.c_str());
    std::string text;
    if (value == 1)
        text = "if(nowres);";
    else if (value == 2)
        text = "unif(nowres);";
    // The step must follow the list formem chose, and this mode is the only link between the two
    // macros.
    text += ctx.state.macro == 0 ? " memslc(nxtpt);" : " memslc(nxtall);";
    text += " next;";
    if (value == 1 || value == 2)
        text += " endif;";
    // Under "all", a member that fails the inner if reaches this else, whose goto skips the true.
    // Running out of members fails the outer if instead, which lands on the true, so the loop ends
    // true only when no member failed.
    if (value == 1)
        text += "else; true;";
    // Closes the if and then the while of formem. In "exis" mode the loop goes on only while the
    // body's result does not hold, so the first member that passes ends it.
    text += " endif; wend;";
    expand(ctx, text);
    // Reset after the expansion, which reads the mode, so that a following formem is not reported
    // as nested.
    ctx.state.macro = -1;
}

} // namespace

const SSTMTCMD controlcommands[] = {
    {"end", ruleend},     {"return", rulereturn}, {"goto", rulegoto},     {"if", ruleif},
    {"unif", ruleunif},   {"and", ruleand},       {"or", ruleor},         {"not", rulenot},
    {"true", ruletrue},   {"false", rulefalse},   {"label", rulelabel},   {"evarg", ruleevarg},
    {"elif", ruleelif},   {"else", ruleelse},     {"endif", ruleendif},   {"while", rulewhile},
    {"next", rulenext},   {"wend", rulewend},     {"formem", ruleformem}, {"nextmem", rulenextmem},
    {nullptr, nullptr},
};
