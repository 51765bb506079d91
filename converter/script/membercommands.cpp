// Member commands: member (a member selector and one member sub-command), enedf (a tally per
// battler), consume and retpos.
#include <cstring>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/script/operands.h"
#include "converter/script/emitter.h"
#include "core/code/evcode.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/gamedb.h"

namespace {

// Member sub-command codes; MSUB_BATTLER is followed by a battler sub-command.
enum MEMBERSUB : uint8_t {
    // Each value equals the position of its word in the words table of compilemembercmd, because
    // the index found there is written out as the code: "lvs" stands at index 5, which is
    // MSUB_LVS. MSUB_BATTLER takes 12, the first number past the last word, so a new word needs
    // both lists changed together.
    MSUB_EXP = 0, MSUB_JOB = 1, MSUB_EQUIP = 2, MSUB_LEVEL = 3, MSUB_LVM = 4, MSUB_LVS = 5, MSUB_JBBASE = 6,
    MSUB_EQBASE = 7, MSUB_SUBFLG = 8, MSUB_RESETPIC = 9, MSUB_IS = 10, MSUB_RESET = 11, MSUB_BATTLER = 12,
};

// Value forms of "exp": an expression block, a level (i16), levels to add (i16), a member's
// experience (member key i16).
enum MEMBEREXPVALUE : uint8_t { EXPV_EXPR = 0, EXPV_MEMBER = 1, EXPV_LEVEL = 2, EXPV_LEVELADD = 3 };

// A member selector, then one member sub-command with its operands.
void compilemembercmd(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);


// "exp": operator, value form and value, and for an assignment the experience distribution.
void experience(SSUBCTX &m)
{
    uint8_t op = m.addop();
    const char *text = m.whole();
    // The value form is chosen by prefix. "L+" has to be tested before the bare "L": "L+5" starts
    // with "L" too and would otherwise be written as a level instead of as levels to add. Text
    // with none of the prefixes is compiled as an expression.
    if (*text == '*') {
        add8(m.code, EXPV_MEMBER);
        add16(m.code, findkey(typekeys(DATATYPE_MEMBER), ",", text + 1, m.ctx()));
    } else if (!std::strncmp(text, "L+", 2)) {
        add8(m.code, EXPV_LEVELADD);
        add16(m.code, parseint(text + 2, 0, m.ctx()));
    } else if (*text == 'L') {
        add8(m.code, EXPV_LEVEL);
        add16(m.code, parseint(text + 1, 0, m.ctx()));
    } else {
        add8(m.code, EXPV_EXPR);
        compileexprblock(m.code, text, m.env, m.context);
    }
    // Only operator codes from OP_SET up to 0x7F are followed by the distribution, so whoever
    // reads the code must decide from the operator byte whether it is there.
    if (op >= OP_SET && op < 0x80)
        battlerexpmode(m.code, m.ops, m.context);
}

// "job" and "equip": slot, mode and the mode's values.
void slotchange(SSUBCTX &m, bool job)
{
    const char *slottext = m.plain();
    // The two wildcard words take negative slot numbers outside the key range, -2 for "*all" and
    // -3 for "*each". The value loop below tells them apart from a single slot by sign.
    int16_t slot;
    if (!std::strcmp(slottext, "*all"))
        slot = -2;
    else if (!std::strcmp(slottext, "*each"))
        slot = -3;
    else
        slot = int16_t(findkey(typekeys(job ? DATATYPE_JOBTYPE : DATATYPE_EQTYPE), ",", slottext, m.ctx()));
    add16(m.code, slot);

    // The position in this list is the mode byte, and the case labels below are these positions:
    // "=" is 0, "swap" is 5, "exis" is 9. Reordering the words changes both the emitted code and
    // the operands that are read.
    static const char *const modes[] = {"=",    "change", "release", "==",     "lost",
                                        "swap", "reset",  "print",   "manual", "exis", nullptr};
    const char *modetext = m.plain();
    int32_t found = wordindex(modes, modetext);
    // An unknown mode is reported and written as 0xFF, which reaches the default case, so no
    // operands are read after it.
    uint8_t mode = found < 0 ? 0xFF : uint8_t(found);
    if (found < 0)
        reportundefined("モード", modetext, m.ctx());
    add8(m.code, mode);

    const char *values = typekeys(job ? DATATYPE_JOB : DATATYPE_ITEM);
    SUSAGETRACKER *tracker = job ? nullptr : &useditems;
    auto value = [&](SUSAGETRACKER *t) { add16(m.code, findkeyspecial(values, ",", m.plain(), t, m.ctx())); };
    switch (mode) {
    case 0:
    case 1:
    case 5: {
        // One value is read for a single slot, and one per job type or equipment type for the
        // wildcards. Any other negative slot leaves rounds at 0, so nothing follows the mode byte.
        // "swap" reads two values a round: "*all" with 4 equipment types takes 8 fields.
        int32_t rounds = 0;
        if (slot >= 0)
            rounds = 1;
        else if (slot == -2 || slot == -3)
            rounds = job ? gamedb.jobtypes.count() : gamedb.eqtypes.count();
        for (int32_t i = 0; i < rounds; i++) {
            value(tracker);
            if (mode == 5)
                value(tracker);
        }
        break;
    }
    case 2:
    case 3:
    case 4: {
        const char *text = m.plain();
        // An empty field means the same as "*some" and gives -1. No tracker is passed here, unlike
        // in the modes above, which pass useditems for equipment.
        add16(m.code, !*text || !std::strcmp(text, "*some") ? -1 : findkeyspecial(values, ",", text, nullptr, m.ctx()));
        break;
    }
    case 9: {
        add8(m.code, int32_t(parseflags("slc,chab,", m.plain(), "|", m.ctx())));
        compileidlist(m.code, m.whole(), values, job ? keyjobflag.c_str() : nullptr, m.context);
        break;
    }
    default:
        break;
    }
}

// "jbbase" and "eqbase": scope, type key, operator, expression.
void basechange(SSUBCTX &m, bool job)
{
    const char *scope = m.plain();
    uint8_t value;
    // An empty scope counts as "org". An unknown one is reported and written as 0xFF, and the
    // remaining operands are still compiled, so the layout stays the same.
    if (!*scope || !std::strcmp(scope, "org"))
        value = 0;
    else if (!std::strcmp(scope, "all"))
        value = 1;
    else {
        reportundefined("モード", scope, m.ctx());
        value = 0xFF;
    }
    add8(m.code, value);
    add16(m.code, findkey(typekeys(job ? DATATYPE_JOBTYPE : DATATYPE_EQTYPE), ",", m.plain(), m.ctx()));
    m.addop();
    m.expr();
}

void rulemember(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_MEMBER);
    compilemembercmd(ctx.code, ctx.ops, ctx.env, ctx.context);
}

void ruleenedf(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_ENEDF);
    int16_t ref[2];
    parsebattlerref(ref, ctx.ops.plain(",)"), ctx.context.c_str());
    add16(ctx.code, ref[0]);
    add16(ctx.code, ref[1]);
    // If either half of the battler reference is negative, the statement ends here: the operator
    // and the number are neither read nor written.
    if (ref[0] < 0 || ref[1] < 0)
        return;
    add8(ctx.code, parseopmode(ctx.ops.plain(",)"), ctx.context.c_str()));
    add16(ctx.code, parseint(ctx.ops.plain(",)"), 0, ctx.context.c_str()));
}

void ruleconsume(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_CONSUME);
}

void ruleretpos(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_RETPOS);
    // "check" writes 1 and takes no more operands. Any other word writes 0 and is followed by a
    // map key and two numbers.
    bool check = !std::strcmp(ctx.ops.plain(",)"), "check");
    add8(ctx.code, check ? 1 : 0);
    if (check)
        return;
    add16(ctx.code, findkey(typekeys(DATATYPE_MAP), ",", ctx.ops.plain(",)"), ctx.context.c_str()));
    add16(ctx.code, parseint(ctx.ops.plain(",)"), 0, ctx.context.c_str()));
    add16(ctx.code, parseint(ctx.ops.plain(",)"), 0, ctx.context.c_str()));
}

// Writes the member selector, the sub-command byte and then that sub-command's operands, all taken
// from the same operand reader. Each branch must therefore read its fields in source order, as a
// skipped or extra read would shift everything after it.
void compilemembercmd(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    compilememberselect(code, ops, env, context);
    static const char *const words[] = {"exp",    "job",    "equip",    "level", "lvm",   "lvs", "jbbase",
                                        "eqbase", "subflg", "resetpic", "is",    "reset", nullptr};
    const char *word = ops.plain(",)");
    SSUBCTX m{code, ops, env, subcontext(context, word)};
    int32_t found = wordindex(words, word);
    // A word missing from the table is not reported here. It gets MSUB_BATTLER as its byte, and
    // the word itself goes on to compilebattlersub, since the reader has already moved past it.
    uint8_t sub = found < 0 ? uint8_t(MSUB_BATTLER) : uint8_t(found);
    add8(code, sub);
    switch (sub) {
    case MSUB_EXP:
        experience(m);
        break;
    case MSUB_JOB:
    case MSUB_EQUIP:
        slotchange(m, sub == MSUB_JOB);
        break;
    case MSUB_LEVEL:
    case MSUB_LVM:
    case MSUB_LVS:
        m.addop();
        m.expr();
        break;
    case MSUB_JBBASE:
    case MSUB_EQBASE:
        basechange(m, sub == MSUB_JBBASE);
        break;
    case MSUB_SUBFLG:
        m.addop();
        add8(code, parseint(m.plain(), 0, m.ctx()));
        break;
    case MSUB_RESETPIC:
        add8(code, parseint(m.plain(), 0, m.ctx()));
        break;
    case MSUB_IS:
        // "is" compares against a second member, so a second selector follows the one written at
        // the start.
        compilememberselect(code, ops, env, m.context);
        break;
    case MSUB_RESET:
        break;
    default:
        // Any other word is a battler sub-command, which reports it when it is unknown there too.
        compilebattlersub(code, word, ops, env, m.context);
        break;
    }
}

} // namespace

const SSTMTCMD membercommands[] = {
    {"member", rulemember}, {"enedf", ruleenedf}, {"consume", ruleconsume}, {"retpos", ruleretpos},
    {nullptr, nullptr},
};
