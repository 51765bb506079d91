#include "converter/script/expr.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/script/emitter.h"
#include "converter/script/eventfile.h"
#include "converter/script/operands.h"
#include "converter/valueparsers.h"
#include "core/code/evcode.h"
#include "core/data/namedrecords.h"

namespace {

struct SBINOP {
    const char *text;
    uint16_t kind;
    int cls; // 1 binds tightest
};

const SBINOP binops[] = {
    {"+", EX_ADD, 2},  {"-", EX_SUB, 2},  {"*", EX_MUL, 1}, {"/", EX_DIV, 1},  {"%", EX_MOD, 1}, {"&&", EX_LAND, 4},
    {"||", EX_LOR, 4}, {"&", EX_BAND, 1}, {"|", EX_BOR, 1}, {"^", EX_BXOR, 1}, {"==", EX_EQ, 3}, {"!=", EX_NE, 3},
    {">=", EX_GE, 3},  {"<=", EX_LE, 3},  {">", EX_GT, 3},  {"<", EX_LT, 3},
};

int exprdepth = 0;
// The depth in the written tree of the node being compiled: the nesting, and the operators of a
// chain above its terms.
int codedepth = 0;
// Each limit is reported once per outermost expression: every node past the first one would
// say the same.
bool deepreported = false;
bool longreported = false;

const std::string_view LEVEL = "：計算式";

// Where a top-level binary operator splits its text: the operator, the start of its right side
// (blanks skipped), its binding class and node kind.
struct SSPLIT {
    const char *opstart;
    const char *rightstart;
    int cls;
    int16_t kind;
};

// The contexts of the nodes being compiled, kept per depth: a node's context must live while
// its operands compile one depth further down, and the next node at its depth rebuilds it in the
// same room, so contexts cost an allocation only while their rooms grow.
struct SNODECONTEXT {
    std::string node;     // the node's context
    std::string function; // the context of the function the node calls
    std::string chain;    // the contexts of the terms of an operator chain (prefixes of this)
    std::vector<SSPLIT> splits;
    std::string term;
};
SNODECONTEXT nodecontexts[MAXEXPRDEPTH];

// A character that starts an operator of binops (or a "!" or "=" of one).
bool isopchar(char c)
{
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '&':
    case '|':
    case '^':
    case '!':
    case '=':
    case '<':
    case '>': return true;
    default: return false;
    }
}

void compilenode(SBUFFER &out, const char *source, const char *mapflags, const char *evargs, std::string_view context,
                 bool nested);

std::string trimmed(const char *begin, const char *end)
{
    while (begin < end && std::strchr(BLANKS, *begin) && *begin)
        begin++;
    while (end > begin && std::strchr(BLANKS, end[-1]) && end[-1])
        end--;
    return std::string(begin, end);
}

// One to 18 decimal digits and nothing else: value is the number (it cannot overflow).
bool plaindecimal(const char *text, int64_t &value)
{
    value = 0;
    size_t n = 0;
    for (; text[n] >= '0' && text[n] <= '9'; n++) {
        if (n == 18)
            return false;
        value = value * 10 + (text[n] - '0');
    }
    return n > 0 && !text[n];
}

void addliteral(SBUFFER &out, int64_t value)
{
    addid(out, EX_LITERAL);
    add64(out, value);
}

template <size_t N>
uint8_t modebyte(const SWORDVALUE (&words)[N], const char *word, const char *kindword, const std::string &ctx)
{
    if (const SWORDVALUE *w = findword(words, word))
        return uint8_t(w->value);
    reportundefined(kindword, word, ctx.c_str());
    return 0xFF;
}

const SWORDVALUE mcmodes[] = {{"ani", 1},     {"ans", 2}, {"anw", 3},    {"btf", 5},
                              {"btfrefc", 6}, {"enc", 7}, {"height", 12}};
const SWORDVALUE fcmodes[] = {{"apr", 1},   {"x", 2},    {"y", 3},       {"dir", 4}, {"map", 5},
                              {"float", 6}, {"jump", 7}, {"g", 8},       {"spd", 9}, {"ans", 10},
                              {"ani", 11},  {"anw", 12}, {"height", 26}, {"bgm", 28}};
const SWORDVALUE memmodes[] = {{"exp", 0}, {"job", 1}, {"equip", 2}, {"icon", 12}};
const SWORDVALUE partymodes[] = {{"count", 5}, {"mxcount", 7}, {"icon", 13}, {"gold", 14}};
const SWORDVALUE fademodes[] = {{"col", 0}, {"dep", 1}};
const SWORDVALUE circlemodes[] = {{"col", 0}, {"r", 1}};

// The "ini:" prefix of a mem or party mode: the initial-flag byte, then the mode word.
const char *initialflag(SBUFFER &out, const char *word)
{
    bool ini = !std::strncmp(word, "ini:", 4);
    add8(out, ini ? 1 : 0);
    return ini ? word + 4 : word;
}

// A function form; false when the name is no function (nothing written).
bool compilefunction(SBUFFER &out, const std::string &name, SOPREADER &args, const SCOMPILEENV &env,
                     const std::string &ctx)
{
    const char *n = name.c_str();
    if (!std::strcmp(n, "id")) {
        addliteral(out, parsetypedref(args.whole(), ctx.c_str(), true));
    } else if (!std::strcmp(n, "spkey")) {
        addliteral(out, findkeyspecial(nullptr, ",", args.whole(), nullptr, ctx.c_str()));
    } else if (!std::strcmp(n, "col")) {
        addliteral(out, int64_t(uint32_t(parsecolourvalue(args.whole()))));
    } else if (!std::strcmp(n, "eqbase")) {
        addliteral(
            out, parseflags("dsp,enab,chab,bcab,undsp,unenab,unchab,unbcab,noblank,", args.whole(), "|", ctx.c_str()));
    } else if (!std::strcmp(n, "itdlgmode2")) {
        addliteral(out, parseflags("only,slcable,dspall,dspunk,nosound", args.whole(), "|", ctx.c_str()));
    } else if (!std::strcmp(n, "rand")) {
        addid(out, EX_RAND);
        compilevaluepair(out, args, env, ctx);
    } else if (!std::strcmp(n, "max") || !std::strcmp(n, "min") || !std::strcmp(n, "pow")) {
        addid(out, n[1] == 'a' ? EX_MAX : n[1] == 'i' ? EX_MIN : EX_POW);
        compilenode(out, args.whole(), env.mapflags, env.evargs, ctx, true);
        compilenode(out, args.whole(), env.mapflags, env.evargs, ctx, true);
    } else if (!std::strcmp(n, "if")) {
        addid(out, EX_IF);
        for (int i = 0; i < 3; i++)
            compilenode(out, args.whole(), env.mapflags, env.evargs, ctx, true);
    } else if (!std::strcmp(n, "evf")) {
        addid(out, EX_EVF);
        compileflagref(out, args.whole(), env, ctx);
    } else if (!std::strcmp(n, "evc")) {
        addid(out, EX_EVC);
        add16(out, findkey(consttable.entry(DATATYPE_IDSET).keys.c_str(), ",", args.plain(), ctx.c_str()));
        compilenode(out, args.whole(), env.mapflags, env.evargs, ctx, true);
    } else if (!std::strcmp(n, "mc")) {
        addid(out, EX_MC);
        compileshort(out, args, ",)", ctx);
        add8(out, modebyte(mcmodes, args.whole(), "mcモード：キー", ctx));
    } else if (!std::strcmp(n, "fc")) {
        addid(out, EX_FC);
        compilecharflag(out, args.whole(), env, ctx);
        add8(out, modebyte(fcmodes, args.whole(), "fcモード：キー", ctx));
    } else if (!std::strcmp(n, "mem")) {
        addid(out, EX_MEM);
        compilememberselect(out, args, env, ctx);
        const char *word = initialflag(out, args.whole());
        uint8_t mode = modebyte(memmodes, word, "memモード：キー", ctx);
        add8(out, mode);
        if (mode == 1 || mode == 2)
            add16(out, findkey(consttable.entry(mode == 1 ? 15 : 14).keys.c_str(), ",", args.whole(), ctx.c_str()));
    } else if (!std::strcmp(n, "party")) {
        addid(out, EX_PARTY);
        add16(out,
              findkeyspecial(consttable.entry(DATATYPE_PARTY).keys.c_str(), ",", args.whole(), nullptr, ctx.c_str()));
        const char *word = initialflag(out, args.whole());
        add8(out, modebyte(partymodes, word, "partyモード：キー", ctx));
    } else if (!std::strcmp(n, "enedf")) {
        addid(out, EX_ENEDF);
        int16_t battler[2];
        parsebattlerref(battler, args.whole(), ctx.c_str());
        add16(out, battler[0]);
        add16(out, battler[1]);
    } else if (!std::strcmp(n, "mfade")) {
        addid(out, EX_MFADE);
        add8(out, parseint(args.plain(), 0, ctx.c_str()));
        add8(out, modebyte(fademodes, args.plain(), "mfadeモード：キー", ctx));
    } else if (!std::strcmp(n, "holcircle")) {
        addid(out, EX_HOLCIRCLE);
        add8(out, modebyte(circlemodes, args.plain(), "holcircleモード：キー", ctx));
    } else if (!std::strcmp(n, "event")) {
        addid(out, EX_EVENT);
        SEVREF ref;
        parseevref(ref, nullptr, args.whole(), ctx.c_str());
        ref.write(out);
    } else if (!std::strcmp(n, "evecom")) {
        addid(out, EX_EVECOM);
        SBUFFER code;
        compileevent(code, args.whole(), nullptr, nullptr, ctx);
        code.write(out);
    } else {
        return false;
    }
    return true;
}

} // namespace

namespace {

// A node that would sit deeper in the written tree than its readers go: said once under the
// outermost expression's context, and written as 0 so the code stays readable.
void toolong(SBUFFER &out)
{
    if (!longreported)
        cvreport(nodecontexts[0].node + "：計算式が長すぎます。", CAPTION_ERROR);
    longreported = true;
    addliteral(out, 0);
}

// The scan that finds the split: every split point in text order, each at least as loose as the
// one before it, so the last is the split and the points of its class end the list. False when
// there is none or an operator is unknown.
bool scanbinary(const char *text, std::vector<SSPLIT> &points, const std::string &context)
{
    points.clear();
    if (!text)
        return false;
    const char *p = skipchars(text, BLANKS);
    int best = 0;
    while (*p) {
        if (*p == '-' || *p == '!')
            p++;
        int depth = 0;
        while (*p) {
            if (depth == 0 && isopchar(*p))
                break;
            if (*p == '(')
                depth++;
            else if (*p == ')')
                depth--;
            p += cvcharlen(p);
        }
        if (!*p)
            break;
        const SBINOP *op = nullptr;
        for (const SBINOP &o : binops)
            if (!std::strncmp(p, o.text, std::strlen(o.text))) {
                op = &o;
                break;
            }
        if (!op) {
            std::string word(p, p[1] ? 2 : 1);
            reportundefined("演算子", word.c_str(), context.c_str());
            return false;
        }
        const char *opstart = p;
        p += std::strlen(op->text);
        if (op->cls >= best) {
            p = skipchars(p, BLANKS);
            points.push_back({opstart, p, op->cls, int16_t(op->kind)});
            best = op->cls;
            if (!*p)
                cvreport(context + "：演算子の２項目が指定されていません。", CAPTION_ERROR);
        }
    }
    return !points.empty();
}

// The operators of the split's class group from the left: t0 op1 t1 ... opn tn is
// opn(...(op1(t0, t1))..., tn), in prefix order the kinds opn down to op1 and then the terms in
// text order. Written that way in one pass, each term one level down, a long sum or product is
// no deep nesting. The reports are those of splitting each left part in turn: a left part's context is
// one level deeper than the part it belongs to, and its split finds an empty term behind its
// last operator.
bool compilechain(SBUFFER &out, const char *text, const char *mapflags, const char *evargs, const std::string &context,
                  SNODECONTEXT &room)
{
    std::vector<SSPLIT> &points = room.splits;
    if (!scanbinary(text, points, context))
        return false;
    const int cls = points.back().cls;
    size_t first = points.size() - 1;
    while (first > 0 && points[first - 1].cls == cls)
        first--;
    const SSPLIT *ops = points.data() + first;
    const size_t n = points.size() - first;
    // The first terms sit n levels below the chain's node.
    const int top = codedepth - 1;
    if (top + n >= size_t(MAXEXPRCODEDEPTH)) {
        toolong(out);
        return true;
    }
    for (size_t k = n; k-- > 0;)
        addid(out, ops[k].kind);

    // The context of the left part of ops[k] holds n - 1 - k more levels than the chain's.
    std::string &chain = room.chain;
    chain.assign(context);
    for (size_t k = 1; k < n; k++)
        chain.append(LEVEL);
    auto levels = [&](size_t extra) {
        return std::string_view(chain).substr(0, context.size() + extra * LEVEL.size());
    };
    for (size_t k = n - 1; k-- > 0;)
        if (ops[k].rightstart == ops[k + 1].opstart)
            cvreport(std::string(levels(n - 1 - k)) + "：演算子の２項目が指定されていません。", CAPTION_ERROR);

    std::string &term = room.term;
    for (size_t i = 0; i <= n; i++) {
        const char *begin = i == 0 ? skipchars(text, BLANKS) : ops[i - 1].rightstart;
        const char *end = i < n ? ops[i].opstart : begin + std::strlen(begin);
        term = trimmed(begin, end);
        codedepth = top + int(i == 0 ? n : n - i + 1);
        compilenode(out, term.c_str(), mapflags, evargs, levels(i == 0 ? n - 1 : n - i), true);
    }
    codedepth = top + 1;
    return true;
}

} // namespace

bool splitbinary(const char *text, std::string &left, std::string &right, int16_t &kind, const std::string &context)
{
    left.clear();
    right.clear();
    kind = -1;
    std::vector<SSPLIT> points;
    if (!scanbinary(text, points, context))
        return false;
    const SSPLIT &split = points.back();
    left = trimmed(skipchars(text, BLANKS), split.opstart);
    right = trimmed(split.rightstart, split.rightstart + std::strlen(split.rightstart));
    kind = split.kind;
    return true;
}

bool compilebinary(SBUFFER &out, const char *text, const char *mapflags, const char *evargs, const std::string &context)
{
    // Called by itself, the split takes the room of a node of its own.
    if (exprdepth >= MAXEXPRDEPTH)
        return false;
    if (exprdepth == 0)
        deepreported = longreported = false;
    SNODECONTEXT &room = nodecontexts[exprdepth];
    room.node.assign(context);
    exprdepth++;
    codedepth++;
    bool split = compilechain(out, text, mapflags, evargs, room.node, room);
    codedepth--;
    exprdepth--;
    return split;
}

void compileexpr(SBUFFER &out, const char *source, const char *mapflags, const char *evargs, std::string_view context)
{
    compilenode(out, source, mapflags, evargs, context, false);
}

namespace {

// nested: the text is an operand of another node. An operand that cannot be compiled is then
// written as the literal 0, so the nodes after it stay readable; a whole expression that
// cannot be compiled stays empty, which reads as 0 too.
void compilenode(SBUFFER &out, const char *source, const char *mapflags, const char *evargs, std::string_view context,
                 bool nested)
{
    const char *text = skipchars(source ? source : "", BLANKS);
    // A plain decimal number (most operands, every record value given by key) is its literal at
    // once: it has no operator, no function and nothing to report.
    int64_t plain;
    if (exprdepth < MAXEXPRDEPTH && codedepth < MAXEXPRCODEDEPTH && plaindecimal(text, plain)) {
        addliteral(out, plain);
        return;
    }
    if (exprdepth >= MAXEXPRDEPTH) {
        if (!*text) {
            cvreport(std::string(context).append(LEVEL) + "：空欄が指定されています。", CAPTION_WARNING);
            if (nested)
                addliteral(out, 0);
            return;
        }
        // Said under the outermost expression's context: the context of this node would repeat
        // a level for each of the nodes above it. A node is written whatever the text holds, so
        // the code stays readable.
        if (!deepreported)
            cvreport(nodecontexts[0].node + "：計算式の入れ子が深すぎます。", CAPTION_ERROR);
        deepreported = true;
        addliteral(out, 0);
        return;
    }
    if (exprdepth == 0)
        deepreported = longreported = false;
    if (codedepth >= MAXEXPRCODEDEPTH && *text) {
        toolong(out);
        return;
    }
    SNODECONTEXT &room = nodecontexts[exprdepth];
    std::string &ctx = room.node;
    ctx.assign(context).append("：計算式");
    if (!*text) {
        cvreport(ctx + "：空欄が指定されています。", CAPTION_WARNING);
        if (nested)
            addliteral(out, 0);
        return;
    }
    exprdepth++;
    codedepth++;
    SCOMPILEENV env;
    env.mapflags = mapflags;
    env.evargs = evargs;
    if (compilechain(out, text, mapflags, evargs, ctx, room)) {
    } else if (*text == '(') {
        addid(out, EX_PAREN);
        SOPREADER inner(text + 1);
        compilenode(out, inner.whole(",)"), mapflags, evargs, ctx, true);
    } else if (*text == '-') {
        addid(out, EX_NEG);
        compilenode(out, text + 1, mapflags, evargs, ctx, true);
    } else if (*text == '!') {
        addid(out, EX_NOT);
        compilenode(out, text + 1, mapflags, evargs, ctx, true);
    } else if (checknumber(text, nullptr)) {
        addliteral(out, parseint64(text, 0, ctx.c_str()));
    } else if (!std::strcmp(text, "nowres")) {
        addid(out, EX_NOWRES);
    } else if (!std::strcmp(text, "map")) {
        addid(out, EX_MAP);
    } else {
        const char *open = std::strchr(text, '(');
        std::string name = open ? std::string(text, open) : std::string(text);
        std::string &fctx = room.function;
        fctx.assign(ctx).append("「").append(name).append("」");
        SOPREADER args(open ? open + 1 : "");
        if (!compilefunction(out, name, args, env, fctx)) {
            reportundefined("モード", name.c_str(), fctx.c_str());
            if (nested)
                addliteral(out, 0);
        }
        if (args.isshort())
            cvreport(fctx + "のデータが不足しています。", CAPTION_ERROR);
        else if (args.more())
            cvreport(fctx + "のデータが過剰です。不備が有る可能性が有ります。", CAPTION_WARNING);
    }
    codedepth--;
    exprdepth--;
}

} // namespace
