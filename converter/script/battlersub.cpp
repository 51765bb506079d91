/*
 * Compiles one battler or member sub-command into event code. The word is looked up to get its
 * code, the code is written, and a handler then reads the operands and appends its own bytes. The
 * handlers share one context with the output buffer, the operand reader and the text for reports,
 * so the order of their reads is the order of the script's fields and must not change. Most
 * operator-based handlers stop after an operator of 0x80 or more, which has no value behind it.
 * Battler selection and position prefixes can also be compiled on their own.
 */
#include "converter/script/operands.h"

#include <cstring>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "core/code/evcode.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/gamedb.h"
#include "core/data/tables.h"

namespace {

// The leading comma makes the empty name index 0, so "exi" is 1, "alv" is 2 and "mca" is 6. Index
// 0 thus means that no level is given.
const char *const EXISTENCELEVELS = ",exi,alv,al2,mva,cta,mca,";


// Operators from 0x80 up carry no value and do not count as assignments.
bool isassign(uint8_t op)
{
    return op >= OP_SET && op < 0x80;
}

// The mode word of the next field as its value in values; 0xFF after the report of another.
uint8_t modeword(SSUBCTX &s, const char *const *words, const uint8_t *values)
{
    // The two arrays run in parallel: the word at position i yields values[i], and only the word
    // list ends in null. A new word needs its value at the same position.
    const char *text = s.plain();
    int32_t i = wordindex(words, text);
    if (i < 0) {
        reportundefined("モード", text, s.ctx());
        return 0xFF;
    }
    return values[i];
}

// An element table (elements) or a condition table from text.
void table(SSUBCTX &s, const char *text, bool elements)
{
    // Both kinds are written in the same form; only the parser differs.
    SSRCSHORTARRAY t;
    if (elements)
        parseelems(t, text, s.ctx());
    else
        parseconds(t, text, s.ctx());
    t.write(s.code);
}

// Codes 2 to 6: key, scope, operator, value.
void statusvalue(SSUBCTX &s, uint8_t sub)
{
    // For conditions and elements, -1 means that no single key is given and a whole table follows
    // instead of one limit value.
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
    // Position and value differ: "reset" is the third word but has the value 3, because 2 is not
    // used.
    static const char *const scopes[] = {"org", "all", "reset", "capture", "encd", nullptr};
    static const uint8_t scopevalues[] = {0, 1, 3, 4, 5};
    uint8_t scope = modeword(s, scopes, scopevalues);
    add8(s.code, scope);
    // "reset" and "capture" take neither operator nor value, so the code ends here.
    if (scope == 3 || scope == 4)
        return;
    uint8_t op = s.op(true);
    // This report and the next do not stop the compilation; the operator is still written as
    // given.
    if (isassign(op) && scope != 0)
        cvreport(s.context + "代入系演算はorgの場合のみ可能です。", CAPTION_ERROR);
    if (sub != BSUB_STATUS && sub != BSUB_AUTCOND && isassign(op) && op != OP_SET && op != OP_ADD)
        cvreport(s.context + "condおよびelemでは、代入系操作は+と+=しかできません。", CAPTION_ERROR);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    // The value's form follows from the sub-command and the key: an expression for a stat, a
    // condition table for "autcond", a 16-bit limit for a single key, and otherwise a table.
    if (sub == BSUB_STATUS) {
        if (key >= 0)
            s.expr();
    } else if (sub == BSUB_AUTCOND) {
        table(s, s.whole(), false);
    } else if (key >= 0) {
        add16(s.code, parselimit(s.plain(), 0, s.ctx()));
    } else {
        // Only "cutcond" takes a condition table here; the element sub-commands take an element
        // table.
        table(s, s.whole(), sub != BSUB_CUTCOND);
    }
}

// "get" is followed by a full skill-use entry with its level. "lost", "checkadd" and "checkall"
// are followed by one skill id, and so is an unknown mode. The modes from "reset" on write nothing
// more.
void skill(SSUBCTX &s)
{
    static const char *const modes[] = {"get", "lost", "checkadd", "checkall", "reset", "clear", "capture", "select",
                                        nullptr};
    static const uint8_t values[] = {0, 1, 2, 3, 4, 5, 6, 7};
    uint8_t mode = modeword(s, modes, values);
    add8(s.code, mode);
    if (mode == 0)
        battlerskilluse(s.code, s.whole(), s.context);
    else if (mode <= 3 || mode == 0xFF)
        add16(s.code, findkeyspecial(typekeys(DATATYPE_SKILL), ",", s.plain(), nullptr, s.ctx()));
}

void pointcond(SSUBCTX &s)
{
    const char *name = s.plain();
    // Looked up without a context, because "cond" is valid here although it is not a point name;
    // other names are reported below.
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
        // With four point values, for example, ids 0 to 3 are points and 4 is the condition table.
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
        // Here the operator is replaced after the report, whereas statusvalue keeps the one it
        // reported.
        op = OP_UNKNOWN;
    }
    add8(s.code, op);
    if (op >= 0x80)
        return;
    // A point takes an expression, a single condition takes a 16-bit limit, and a condition
    // without a key takes a whole table.
    if (!cond)
        s.expr();
    else if (condkey >= 0)
        add16(s.code, parselimit(s.plain(), 0, s.ctx()));
    else
        table(s, s.whole(), false);
}

void enemykind(SSUBCTX &s, bool source)
{
    // The first byte tells the two forms apart, since both share one sub-command code.
    add8(s.code, source ? 1 : 0);
    uint8_t op = s.op(false);
    if (!source && op != OP_EQ && op != OP_SET && op != OP_ADD)
        cvreport(s.context + "：演算子は==,=,+=のみ対応です", CAPTION_ERROR);
    if (source && isassign(op))
        cvreport(s.context + "代入系操作はできません。", CAPTION_ERROR);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    // The source form stores only a side: 0 for "ene", 1 for "mem", and -1 after a report.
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
    // The battler reference fills two 16-bit values. Only an assignment has a down effect after
    // them; a comparison ends with the reference.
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
    // Any first character other than "=" and "~" means mode 1: "=100" gives mode 0 and 100, "~5"
    // gives mode 2 and 5, "+20" gives mode 1 and 20.
    uint8_t mode = 1;
    if (*text == '=')
        mode = 0;
    else if (*text == '~')
        mode = 2;
    add8(s.code, mode);
    // Steps over a whole character, which may be more than one byte, and never past the end of an
    // empty field.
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
    // Only the first character counts. Text that matches none is reported and written as -2, so
    // the byte is present either way.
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

// The code of a sub-command word; -1 for a word that names none.
int32_t subcode(const char *word)
{
    // Several words share one code, such as the name words and the animation words. Their
    // compilers therefore get the word as well as the code and tell the cases apart by it.
    static const SWORDVALUE words[] = {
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
    const SWORDVALUE *w = findword(words, word);
    return w ? w->value : -1;
}

// "downefc": operator, then for an operation the down effect.
void downeffect(SSUBCTX &s)
{
    uint8_t op = s.op(true);
    add8(s.code, op);
    if (op < 0x80)
        add16(s.code, findkeyspecial(typekeys(DATATYPE_DOWN), ",", s.plain(), nullptr, s.ctx()));
}

// "recover": a byte, then the point values and conditions.
void recovery(SSUBCTX &s)
{
    // The byte has to be read before the point values, which continue from the same operand
    // reader.
    add8(s.code, s.integer(0));
    battlerpcond(s.code, s.ops, s.context);
}

// "attack": a byte, then the effect.
void attack(SSUBCTX &s)
{
    add8(s.code, s.integer(0));
    battlereffect(s.code, s.whole(), s.context);
}

// "bchind": operator, then for an operation the expression.
void standin(SSUBCTX &s)
{
    uint8_t op = s.op(true);
    add8(s.code, op);
    if (op < 0x80)
        s.expr();
}

// "dropit": "=" or "+=", then the drop list.
void drops(SSUBCTX &s)
{
    uint8_t op = s.op(false);
    // Another operator is reported but still written, and the drop list follows it in any case.
    if (op != OP_SET && op != OP_ADD)
        cvreport(s.context + "演算子は=と+=のみ指定できます。", CAPTION_ERROR);
    add8(s.code, op);
    battlerdrops(s.code, skipparen(s.whole()), s.context);
}

// "apr": operator, the value and, for an assignment, a second value.
void appearance(SSUBCTX &s)
{
    uint8_t op = s.op(false);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    add8(s.code, s.integer(0));
    // A comparison has just one value; the second, -1 when left out, belongs to assignments.
    if (isassign(op))
        add8(s.code, s.integer(-1));
}

// "move": two coordinates and a time.
void movement(SSUBCTX &s)
{
    moveposition(s);
    moveposition(s);
    add16(s.code, s.integer(0));
}

// "action": a skill, two bytes and the battler it is aimed at.
void action(SSUBCTX &s)
{
    add16(s.code, findkeyspecial(typekeys(DATATYPE_SKILL), ",", s.plain(), &usedskills, s.ctx()));
    add8(s.code, s.integer(0));
    add8(s.code, s.integer(0));
    // The target comes last because its length varies with the kind of selection.
    compilebattlerselect(s.code, s.ops, s.context);
}

// "exilev": an existence level other than none, -1 after the report.
void existencelevel(SSUBCTX &s)
{
    const char *text = s.plain();
    // The lookup has no context, so a bad name causes just the report below. "alv" gives 2, while
    // an empty or unknown name ends as -1.
    int32_t level = *text ? findkey(EXISTENCELEVELS, ",", text, nullptr) : -1;
    if (level <= 0) {
        cvreport(s.context + "：exilevが指定されていません", CAPTION_ERROR);
        level = -1;
    }
    add8(s.code, level);
}

// "cdtp2" and "rannrate": a comparison, then condition flags (4 bytes) or a number (2 bytes).
void comparison(SSUBCTX &s, bool flags)
{
    uint8_t op = parsecompareop(s.plain(), s.context);
    add8(s.code, op);
    if (op >= 0x80)
        return;
    // The operand's width depends on the sub-command, so a reader of the code has to know which of
    // the two it is handling.
    if (flags)
        add32(s.code, int32_t(parsecondflags(s.plain(), s.ctx())));
    else
        add16(s.code, s.integer(0));
}

// "checkfmt": a position prefix alone.
void checkformation(SSUBCTX &s)
{
    // The compiler advances this local pointer, and whatever follows the prefix is ignored.
    const char *text = s.plain();
    compilepositionprefix(s.code, text);
}

} // namespace

// Always writes three bytes and moves the text past the prefix it found. "--3" writes -1, 1, 0 and
// leaves "3"; text without a prefix writes -2, 0, 0 and stays as it is.
void compilepositionprefix(SBUFFER &code, const char *&text)
{
    static const struct {
        const char *prefix;
        int8_t a, b, c;
    } prefixes[] = {
        {"<", 0, 0, 0}, {">", 1, 0, 0}, {"++", -1, 0, 0}, {"--", -1, 1, 0}, {"+", -1, 0, 1}, {"-", -1, 1, 1},
    };
    int8_t bytes[3] = {-2, 0, 0};
    // The first match wins, so "++" and "--" must stand before "+" and "-" in the table, or the
    // shorter ones would take them.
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

// Writes the kind of selection, the position data if the field is not one of the special words,
// and then an existence level, except for "*auto".
void compilebattlerselect(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    static const char *const words[] = {"*auto", "*self", "*select", "*slcmem", "*target", nullptr};
    const char *field = ops.plain(",)");
    int8_t kind = BS_POSITION;
    int32_t i = wordindex(words, field);
    if (i >= 0)
        kind = int8_t(BS_AUTO - i);
    add8(code, kind);
    if (kind == BS_POSITION) {
        // A position is a prefix, an optional "*" reference, an optional "next" and a number,
        // split at colons. For "<next:2" the code holds 0, 0, 0 for the prefix, -1 and -1 for no
        // reference, 1 for "next", and then 2.
        const char *rest = field;
        compilepositionprefix(code, rest);
        SOPREADER parts(rest);
        const char *part = parts.plain(":");
        int16_t ref[2] = {-1, -1};
        if (*part == '*') {
            parsebattlerref(ref, part + 1, context.c_str());
            // Each optional part fetches its successor only when it is present; otherwise the same
            // part is tested for the next meaning.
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
    // A leading "-" negates the level: "alv" is written as 2 and "-alv" as -2. An empty field
    // gives 0.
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
    // A null word is treated as an empty one, which names no sub-command.
    const char *name = word ? word : "";
    SSUBCTX s{code, ops, env, subcontext(context, name)};
    int32_t sub = subcode(name);
    // The code must be accepted before any operand is read; if it is not, no handler runs.
    if (!addsubcode(code, sub, s.context))
        return;
    switch (sub) {
    // Has no operands; the code alone is the whole sub-command.
    case BSUB_EXIS:
        break;
    case BSUB_NAME:
        compilenameop(code, name, ops, env, s.context);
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
        compilepicset(code, ops, s.context);
        break;
    case BSUB_DOWNEFC:
        downeffect(s);
        break;
    case BSUB_RECOVER:
        recovery(s);
        break;
    case BSUB_ATTACK:
        attack(s);
        break;
    case BSUB_PCOND:
        pointcond(s);
        break;
    case BSUB_ENEKIND:
        // Both spellings have the same code, so the word itself decides which form is compiled.
        enemykind(s, !std::strcmp(name, "enekind:src"));
        break;
    case BSUB_BCHIND:
        standin(s);
        break;
    case BSUB_DROPIT:
        drops(s);
        break;
    case BSUB_APR:
        appearance(s);
        break;
    case BSUB_MOVE:
        movement(s);
        break;
    case BSUB_ACTION:
        action(s);
        break;
    case BSUB_ANIM:
        compileanimop(code, ops, name, env, s.context);
        break;
    case BSUB_FMT:
        formation(s);
        break;
    case BSUB_EXILEV:
        existencelevel(s);
        break;
    case BSUB_CDTP2:
    case BSUB_RANNRATE:
        comparison(s, sub == BSUB_CDTP2);
        break;
    case BSUB_SEALELEM:
        // Has no operator or key: the element table directly follows the code.
        table(s, s.whole(), true);
        break;
    case BSUB_CHECKFMT:
        checkformation(s);
        break;
    }
}
