#include "converter/script/battlersub.h"

#include <cstring>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/script/battlerparts.h"
#include "core/code/evcode.h"
#include "converter/script/operands.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/gamedb.h"
#include "core/data/tables.h"

namespace {

const char *const EXISTENCELEVELS = ",exi,alv,al2,mva,cta,mca,";


void add8(SBUFFER &code, int32_t value)
{
    code.adddata(uint32_t(value) & 0xFF, 1);
}

void add16(SBUFFER &code, int32_t value)
{
    code.adddata(uint32_t(value) & 0xFFFF, 2);
}

bool isassign(uint8_t op)
{
    return op >= OP_SET && op < 0x80;
}

// The index of word in words (",a,b," style lists); -1 when absent.
int32_t wordindex(const char *const *words, int32_t count, const char *word)
{
    for (int32_t i = 0; i < count; i++)
        if (!std::strcmp(words[i], word))
            return i;
    return -1;
}

struct SSUBCTX {
    SBUFFER &code;
    SOPREADER &ops;
    const SCOMPILEENV &env;
    std::string context; // with the sub-command
    const char *word;

    const char *ctx() const { return context.c_str(); }
    const char *plain() { return ops.plain(",)"); }
    const char *whole() { return ops.whole(",)"); }
    int32_t integer(int32_t def) { return parseint(plain(), def, ctx()); }
    // An operator word; an empty field gives 0xFF without a report when emptyok.
    uint8_t op(bool emptyok)
    {
        const char *text = plain();
        if (emptyok && !*text)
            return OP_UNKNOWN;
        return parseopmode(text, ctx());
    }
    void expr() { compileexprblock(code, whole(), env, context); }
    uint8_t modeword(const char *const *words, const uint8_t *values, int32_t count)
    {
        const char *text = plain();
        int32_t i = wordindex(words, count, text);
        if (i < 0) {
            reportundefined("モード", text, ctx());
            return 0xFF;
        }
        return values[i];
    }
    void table(const char *text, bool elements)
    {
        SSRCSHORTARRAY t;
        if (elements)
            parseelems(t, text, ctx());
        else
            parseconds(t, text, ctx());
        t.write(code);
    }
};

// Codes 2 to 6: key, scope, operator, value.
void statusvalue(SSUBCTX &s, uint8_t sub)
{
    int16_t key = -1;
    if (sub == BSUB_STATUS) {
        key = int16_t(findkey(typekeys(DATATYPE_STAT), ",", s.plain(), s.ctx()));
        add16(s.code, key);
    } else if (sub != BSUB_AUTCOND) {
        const char *text = s.plain();
        if (*text)
            key = int16_t(findkey(typekeys(sub == BSUB_CUTCOND ? DATATYPE_COND : DATATYPE_ELEM), ",", text, s.ctx()));
        add16(s.code, key);
    }
    static const char *const scopes[] = {"org", "all", "reset", "capture", "encd"};
    static const uint8_t scopevalues[] = {0, 1, 3, 4, 5};
    uint8_t scope = s.modeword(scopes, scopevalues, 5);
    add8(s.code, scope);
    if (scope == 3 || scope == 4)
        return;
    uint8_t op = s.op(true);
    if (isassign(op) && scope != 0)
        cvreport(s.context + "代入系演算はorgの場合のみ可能です。", CAPTION_ERROR);
    if (sub != BSUB_STATUS && sub != BSUB_AUTCOND && isassign(op) && op != OP_SET && op != OP_ADD)
        cvreport(s.context + "condおよびelemでは、代入系操作は+と+=しかできません。", CAPTION_ERROR);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    if (sub == BSUB_STATUS) {
        if (key >= 0)
            s.expr();
    } else if (sub == BSUB_AUTCOND) {
        s.table(s.whole(), false);
    } else if (key >= 0) {
        add16(s.code, parselimit(s.plain(), 0, s.ctx()));
    } else {
        s.table(s.whole(), sub != BSUB_CUTCOND);
    }
}

void skill(SSUBCTX &s)
{
    static const char *const modes[] = {"get", "lost", "checkadd", "checkall", "reset", "clear", "capture", "select"};
    static const uint8_t values[] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint8_t mode = s.modeword(modes, values, 8);
    add8(s.code, mode);
    if (mode == 0)
        battlerskilluse(s.code, s.whole(), s.context);
    else if (mode <= 3 || mode == 0xFF)
        add16(s.code, findkeyspecial(typekeys(DATATYPE_SKILL), ",", s.plain(), nullptr, s.ctx()));
}

void pointcond(SSUBCTX &s)
{
    const char *name = s.plain();
    int32_t point = findkey(typekeys(DATATYPE_CDP), ",", name, nullptr);
    bool cond = false;
    if (point < 0) {
        if (std::strcmp(name, "cond")) {
            // No point and no operator, written so that the code stays readable.
            reportundefined("状態ポイント名", name, s.ctx());
            add16(s.code, -1);
            add8(s.code, OP_UNKNOWN);
            return;
        }
        // One past the last point value stands for the condition table.
        cond = true;
        point = gamedb.cdps.count();
    }
    add16(s.code, point);
    int16_t condkey = -1;
    if (cond) {
        condkey = int16_t(findkey(typekeys(DATATYPE_COND), ",", s.plain(), s.ctx()));
        add16(s.code, condkey);
    }
    uint8_t op = s.op(true);
    if (isassign(op) && op != OP_SET && op != OP_ADD) {
        cvreport(s.context + "代入系は、=と+=のみ使用できます。", CAPTION_ERROR);
        op = OP_UNKNOWN;
    }
    add8(s.code, op);
    if (op >= 0x80)
        return;
    if (!cond)
        s.expr();
    else if (condkey >= 0)
        add16(s.code, parselimit(s.plain(), 0, s.ctx()));
    else
        s.table(s.whole(), false);
}

void enemykind(SSUBCTX &s, bool source)
{
    add8(s.code, source ? 1 : 0);
    uint8_t op = s.op(false);
    if (!source && op != OP_EQ && op != OP_SET && op != OP_ADD)
        cvreport(s.context + "：演算子は==,=,+=のみ対応です", CAPTION_ERROR);
    if (source && isassign(op))
        cvreport(s.context + "代入系操作はできません。", CAPTION_ERROR);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    if (source) {
        const char *side = s.plain();
        int16_t value = -1;
        if (!std::strcmp(side, "ene"))
            value = 0;
        else if (!std::strcmp(side, "mem"))
            value = 1;
        else
            reportundefined("キー", side, s.ctx());
        add16(s.code, value);
        return;
    }
    int16_t ref[2];
    parsebattlerref(ref, s.plain(), s.ctx());
    add16(s.code, ref[0]);
    add16(s.code, ref[1]);
    if (isassign(op)) {
        std::string downctx = s.context + keyat(typekeys(DATATYPE_DATATYPE), ",", 30).c_str();
        add16(s.code, findkeyspecial(typekeys(DATATYPE_DOWN), ",", s.plain(), nullptr, downctx.c_str()));
    }
}

// One coordinate of "move": mode by the first character, which is always dropped.
void moveposition(SSUBCTX &s)
{
    const char *text = s.plain();
    uint8_t mode = 1;
    if (*text == '=')
        mode = 0;
    else if (*text == '~')
        mode = 2;
    add8(s.code, mode);
    if (*text)
        text += cvcharlen(text);
    add16(s.code, parseint(text, 0, s.ctx()));
}

void formation(SSUBCTX &s)
{
    uint8_t op = s.op(false);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    const char *text = s.plain();
    int8_t value;
    if (*text == '<')
        value = 0;
    else if (*text == '>')
        value = 1;
    else if (*text == '+')
        value = -1;
    else {
        reportundefined("モード", text, s.ctx());
        value = -2;
    }
    add8(s.code, value);
}

} // namespace

void compilepositionprefix(SBUFFER &code, const char *&text)
{
    static const struct {
        const char *prefix;
        int8_t a, b, c;
    } prefixes[] = {
        {"<", 0, 0, 0}, {">", 1, 0, 0}, {"++", -1, 0, 0}, {"--", -1, 1, 0}, {"+", -1, 0, 1}, {"-", -1, 1, 1},
    };
    int8_t bytes[3] = {-2, 0, 0};
    for (const auto &p : prefixes) {
        size_t n = std::strlen(p.prefix);
        if (!std::strncmp(text, p.prefix, n)) {
            bytes[0] = p.a;
            bytes[1] = p.b;
            bytes[2] = p.c;
            text += n;
            break;
        }
    }
    for (int8_t b : bytes)
        add8(code, b);
}

void compilebattlerselect(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    static const char *const words[] = {"*auto", "*self", "*select", "*slcmem", "*target"};
    const char *field = ops.plain(",)");
    int8_t kind = BS_POSITION;
    int32_t i = wordindex(words, 5, field);
    if (i >= 0)
        kind = int8_t(BS_AUTO - i);
    add8(code, kind);
    if (kind == BS_POSITION) {
        const char *rest = field;
        compilepositionprefix(code, rest);
        SOPREADER parts(rest);
        const char *part = parts.plain(":");
        int16_t ref[2] = {-1, -1};
        if (*part == '*') {
            parsebattlerref(ref, part + 1, context.c_str());
            part = parts.plain(":");
        }
        add16(code, ref[0]);
        add16(code, ref[1]);
        uint8_t next = 0;
        if (!std::strcmp(part, "next")) {
            next = 1;
            part = parts.plain(":");
        }
        add8(code, next);
        add16(code, parseint(part, 0, context.c_str()));
    }
    if (kind == BS_AUTO)
        return;
    const char *cond = ops.plain(",)");
    int32_t sign = 1;
    if (*cond == '-') {
        sign = -1;
        cond++;
    }
    int32_t level = *cond ? findkey(EXISTENCELEVELS, ",", cond, context.c_str()) : 0;
    add8(code, sign * level);
}

void compilebattlersub(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env,
                       const std::string &context)
{
    static const struct {
        const char *word;
        uint8_t code;
    } words[] = {
        {"exis", BSUB_EXIS},         {"name", BSUB_NAME},         {"subnames", BSUB_NAME},
        {"comment", BSUB_NAME},      {"icon", BSUB_NAME},         {"status", BSUB_STATUS},
        {"cutcond", BSUB_CUTCOND},   {"cutelem", BSUB_CUTELEM},   {"ampelem", BSUB_AMPELEM},
        {"autcond", BSUB_AUTCOND},   {"skill", BSUB_SKILL},       {"picset", BSUB_PICSET},
        {"downefc", BSUB_DOWNEFC},   {"recover", BSUB_RECOVER},   {"attack", BSUB_ATTACK},
        {"pcond", BSUB_PCOND},       {"cdtp2", BSUB_CDTP2},       {"rannrate", BSUB_RANNRATE},
        {"sealelem", BSUB_SEALELEM}, {"exilev", BSUB_EXILEV},     {"enekind", BSUB_ENEKIND},
        {"enekind:src", BSUB_ENEKIND}, {"bchind", BSUB_BCHIND},   {"dropit", BSUB_DROPIT},
        {"apr", BSUB_APR},           {"move", BSUB_MOVE},         {"fmt", BSUB_FMT},
        {"checkfmt", BSUB_CHECKFMT}, {"action", BSUB_ACTION},     {"startan", BSUB_ANIM},
        {"waitstan", BSUB_ANIM},     {"endan", BSUB_ANIM},        {"waitedan", BSUB_ANIM},
        {"setdown", BSUB_ANIM},      {"waitdown", BSUB_ANIM},     {"blink", BSUB_ANIM},
    };
    const char *name = word ? word : "";
    SSUBCTX s{code, ops, env, context + "：サブコマンド「" + name + "」", name};
    int32_t sub = -1;
    for (const auto &w : words)
        if (!std::strcmp(w.word, name)) {
            sub = w.code;
            break;
        }
    if (sub < 0) {
        // The code byte still marks the sub-command, so the instructions behind it stay in step.
        cvreport(s.context + "は定義されていません。", CAPTION_ERROR);
        add8(code, BSUB_UNKNOWN);
        return;
    }
    add8(code, sub);
    switch (sub) {
    case BSUB_EXIS:
        break;
    case BSUB_NAME:
        battlernameop(code, name, ops, env, s.context);
        break;
    case BSUB_STATUS:
    case BSUB_CUTCOND:
    case BSUB_CUTELEM:
    case BSUB_AMPELEM:
    case BSUB_AUTCOND:
        statusvalue(s, uint8_t(sub));
        break;
    case BSUB_SKILL:
        skill(s);
        break;
    case BSUB_PICSET:
        battlerpicset(code, ops, s.context);
        break;
    case BSUB_DOWNEFC: {
        uint8_t op = s.op(true);
        add8(code, op);
        if (op < 0x80)
            add16(code, findkeyspecial(typekeys(DATATYPE_DOWN), ",", s.plain(), nullptr, s.ctx()));
        break;
    }
    case BSUB_RECOVER:
        add8(code, s.integer(0));
        battlerpcond(code, ops, s.context);
        break;
    case BSUB_ATTACK:
        add8(code, s.integer(0));
        battlereffect(code, s.whole(), s.context);
        break;
    case BSUB_PCOND:
        pointcond(s);
        break;
    case BSUB_ENEKIND:
        enemykind(s, !std::strcmp(name, "enekind:src"));
        break;
    case BSUB_BCHIND: {
        uint8_t op = s.op(true);
        add8(code, op);
        if (op < 0x80)
            s.expr();
        break;
    }
    case BSUB_DROPIT: {
        uint8_t op = s.op(false);
        if (op != OP_SET && op != OP_ADD)
            cvreport(s.context + "演算子は=と+=のみ指定できます。", CAPTION_ERROR);
        add8(code, op);
        battlerdrops(code, skipparen(s.whole()), s.context);
        break;
    }
    case BSUB_APR: {
        uint8_t op = s.op(false);
        add8(code, op);
        if (op < 0x80) {
            add8(code, s.integer(0));
            if (isassign(op))
                add8(code, s.integer(-1));
        }
        break;
    }
    case BSUB_MOVE:
        moveposition(s);
        moveposition(s);
        add16(code, s.integer(0));
        break;
    case BSUB_ACTION:
        add16(code, findkeyspecial(typekeys(DATATYPE_SKILL), ",", s.plain(), &usedskills, s.ctx()));
        add8(code, s.integer(0));
        add8(code, s.integer(0));
        compilebattlerselect(code, ops, s.context);
        break;
    case BSUB_ANIM:
        battleranimop(code, ops, name, env, s.context);
        break;
    case BSUB_FMT:
        formation(s);
        break;
    case BSUB_EXILEV: {
        const char *text = s.plain();
        int32_t level = *text ? findkey(EXISTENCELEVELS, ",", text, nullptr) : -1;
        if (level <= 0) {
            cvreport(s.context + "：exilevが指定されていません", CAPTION_ERROR);
            level = -1;
        }
        add8(code, level);
        break;
    }
    case BSUB_CDTP2: {
        uint8_t op = parsecompareop(s.plain(), s.context);
        add8(code, op);
        if (op < 0x80)
            code.adddata(parsecondflags(s.plain(), s.ctx()), 4);
        break;
    }
    case BSUB_RANNRATE: {
        uint8_t op = parsecompareop(s.plain(), s.context);
        add8(code, op);
        if (op < 0x80)
            add16(code, s.integer(0));
        break;
    }
    case BSUB_SEALELEM:
        s.table(s.whole(), true);
        break;
    case BSUB_CHECKFMT: {
        const char *text = s.plain();
        compilepositionprefix(code, text);
        break;
    }
    }
}
