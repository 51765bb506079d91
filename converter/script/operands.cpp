#include "converter/script/operands.h"

#include <cstring>

#include "core/data/namedrecords.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/script/emitter.h"
#include "converter/script/expr.h"
#include "converter/valueparsers.h"

namespace {

// Switch entries may name other switches; a chain longer than this is a loop.
constexpr int MAXSWITCHDEPTH = 16;
int switchdepth = 0;

} // namespace

void compileexprblock(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    SBUFFER scratch;
    compileexpr(scratch, text, env.mapflags, env.evargs, context);
    scratch.write(code);
}

void compileeventcall(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    std::string all(text ? text : "");
    size_t open = all.find('(');
    std::string name = all.substr(0, open);
    size_t start = name.find_first_not_of(" \t\n");
    name = start == std::string::npos ? std::string() : name.substr(start);
    SEVREF ref;
    parseevname(ref, env.mapevents, name.c_str(), context.c_str());
    add16(code, ref.kind);
    add16(code, ref.index);
    SBUFFER args;
    uint32_t count = 0;
    if (open != std::string::npos) {
        SOPREADER ops(all.c_str() + open + 1);
        do {
            compileexprblock(args, ops.whole(",)"), env, context);
            count++;
        } while (ops.lastsep() == ',' && count < 0xFFFF);
    }
    add16(code, int32_t(count));
    args.write(code);
}

uint8_t parseopmode(const char *word, const char *context)
{
    static const struct {
        const char *word;
        uint8_t code;
    } table[] = {
        {"==", OP_EQ}, {"!=", OP_NE}, {">", OP_GT}, {"<", OP_LT}, {">=", OP_GE}, {"<=", OP_LE},
        {"%", OP_NOTDIV}, {"&", OP_ANDNZ}, {"|", OP_ORNZ}, {"!&", OP_ANDZ}, {"!|", OP_ORZ},
        {"^", OP_XORNZ}, {"⊇", OP_SUPERSET}, {"⊆", OP_SUBSET},
        {"=", OP_SET}, {"+=", OP_ADD}, {"-=", OP_SUB}, {"max=", OP_MAX}, {"min=", OP_MIN},
        {"%=", OP_MOD}, {"*=", OP_MUL}, {"*f=", OP_MULFLOOR}, {"*c=", OP_MULCEIL}, {"/=", OP_DIV},
        {"`=", OP_DIVCEIL}, {"&=", OP_BITAND}, {"|=", OP_BITOR}, {"&=~", OP_BITANDNOT},
        {"|=~", OP_BITORNOT}, {"^=", OP_BITXOR}, {"pow=", OP_POW},
    };
    if (!word)
        return OP_UNKNOWN;
    for (const auto &e : table)
        if (!std::strcmp(e.word, word))
            return e.code;
    if (context)
        reportundefined("演算モード", word, context);
    return OP_UNKNOWN;
}

uint8_t parsecompareop(const char *text, const std::string &context)
{
    uint8_t code = parseopmode(text, context.c_str());
    if (code >= OP_SET && code != OP_UNKNOWN)
        cvreport(context + "代入系操作はできません。", CAPTION_ERROR);
    return code;
}

int32_t findsetting(const char *name)
{
    static const char *const names[] = {
        "soundmute", "soundvol", "soundrev", "musicmute", "musicvol", "musicrev", "automute", "autopause",
        "redrawparent", "usesleep", "scshomode", "dspdrewtime", "default", "defwnd", "winmode",
    };
    for (int32_t i = 0; i < int32_t(sizeof(names) / sizeof(names[0])); i++)
        if (!std::strcmp(names[i], name))
            return i;
    return -1;
}

uint8_t parsesettingname(const char *name, const std::string &context)
{
    int32_t setting = findsetting(name ? name : "");
    if (setting >= 0)
        return uint8_t(setting);
    reportundefined("キー", name, context.c_str());
    return 0xFF;
}

void compileflagref(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    enum { PREFIX, WORD };
    static const struct {
        const char *text;
        int form;
        uint8_t kind;
    } forms[] = {
        {"*64:", PREFIX, FR_VAR64}, {"*inmap:", PREFIX, FR_INMAP}, {"*inmap64:", PREFIX, FR_INMAP64},
        {"*inbtl:", PREFIX, FR_INBTL}, {"*evarg:", PREFIX, FR_EVARG}, {"*dgtype", WORD, FR_DGTYPE},
        {"*phase", WORD, FR_PHASE}, {"*riding", WORD, FR_RIDING}, {"*sysflag", WORD, FR_SYSFLAG},
        {"*saveable", WORD, FR_SAVEABLE}, {"*sw:", PREFIX, FR_SWITCH}, {"*selected", WORD, FR_SELECTED},
        {"*slcmem", WORD, FR_SLCMEM}, {"*btres", WORD, FR_BTRES}, {"*reset:", PREFIX, FR_RESET},
        {"*config:", PREFIX, FR_CONFIG}, {"*redrawiadlg", WORD, FR_REDRAWIADLG}, {"*src:", PREFIX, FR_SRC},
    };
    const char *operand = text ? text : "";
    uint8_t kind = FR_FLAG;
    for (const auto &f : forms) {
        size_t n = std::strlen(f.text);
        if (f.form == PREFIX ? !std::strncmp(operand, f.text, n) : !std::strcmp(operand, f.text)) {
            kind = f.kind;
            operand += n;
            break;
        }
    }
    add8(code, kind);
    switch (kind) {
    case FR_FLAG:
    case FR_VAR64:
    case FR_INMAP:
    case FR_INMAP64:
    case FR_INBTL:
    case FR_EVARG:
    case FR_RESET: {
        if (!*operand)
            cvreport(context + "：イベントフラグ指定が空です。", CAPTION_ERROR);
        const char *list = typekeys(DATATYPE_EVFLAG);
        if (kind == FR_INMAP || kind == FR_INMAP64) {
            if (env.mapflags)
                list = env.mapflags;
        } else if (kind == FR_EVARG) {
            if (env.evargs)
                list = env.evargs;
        } else if (kind == FR_INBTL) {
            list = keybtlflag.c_str();
        }
        add16(code, findkey(list, ",", operand, context.c_str()));
        break;
    }
    case FR_SWITCH: {
        SSTR entry = keyentrytext(keyevflagsw.c_str(), ",", operand, context.c_str());
        SOPREADER fields(entry.c_str());
        const char *flag = fields.plain(",)");
        if (switchdepth >= MAXSWITCHDEPTH) {
            cvreport(context + "：*sw:の参照が循環しています。", CAPTION_ERROR);
            add8(code, FR_FLAG);
            add16(code, -1);
        } else {
            switchdepth++;
            compileflagref(code, flag, env, context);
            switchdepth--;
        }
        std::string bitcontext = context + "：t_info/evflagsw.txtの指定";
        int32_t bit = parseint(fields.plain(",)"), 0, bitcontext.c_str());
        if (bit < 0 || bit > 31) {
            cvreport(bitcontext + "：ビット番号には0～31を外れる値は指定できません。", CAPTION_ERROR);
            bit = 0;
        }
        add8(code, bit);
        break;
    }
    case FR_CONFIG:
        add8(code, parsesettingname(operand, context));
        break;
    case FR_SRC:
        compileexprblock(code, operand, env, context);
        break;
    default:
        break;
    }
}

int16_t parsecharflagtarget(const char *text, const std::string &context)
{
    static const struct {
        const char *word;
        int16_t code;
    } words[] = {
        {"*target", CT_TARGET}, {"*actor", CT_ACTOR}, {"*null", CT_NULL}, {"*select", CT_SELECT},
        {"*next", CT_NEXT}, {"*nextlabel", CT_NEXTLABEL}, {"*all", CT_ALL}, {"*slcmem", CT_SLCMEM},
        {"*evf", CT_EVF},
    };
    if (!text || !*text) {
        cvreport(context + "キャラフラグの指定がされていません。", CAPTION_ERROR);
        return -1;
    }
    for (const auto &w : words)
        if (!std::strcmp(w.word, text))
            return w.code;
    return int16_t(findkey(typekeys(DATATYPE_CHARA), ",", text, context.c_str()));
}

void compilecharflag(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    SOPREADER parts(text);
    int16_t target = parsecharflagtarget(parts.plain(":"), context);
    add16(code, target);
    if (target == CT_EVF)
        compileexprblock(code, parts.whole(":"), env, context);
    const char *field = parts.plain(":");
    uint8_t ride = 0;
    if (!std::strcmp(field, "ride")) {
        ride = 1;
        field = parts.plain(":");
    }
    add8(code, ride);
    add8(code, parseint(field, 0, context.c_str()));
}

void compilememberselect(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    static const char *const words[] = {"bcslc", "rand", "select", "fstpt", "fstall", "nxtpt", "nxtall", "all"};
    std::string ctx = context + "：メンバー指定";
    const char *text = ops.whole(",)");
    if (!std::strcmp(text, "head")) {
        add8(code, MS_HEAD);
        return;
    }
    if (text[0] == '_') {
        add8(code, MS_POSITION);
        add16(code, parseint(text + 1, 0, ctx.c_str()));
        return;
    }
    if (text[0] == '*') {
        add8(code, MS_NAME);
        add16(code, findkey(typekeys(DATATYPE_MEMBER), ",", text + 1, ctx.c_str()));
        return;
    }
    if (text[0] == '%') {
        add8(code, MS_EXPR);
        compileexprblock(code, text + 1, env, ctx);
        return;
    }
    for (uint8_t i = 0; i < 8; i++)
        if (!std::strcmp(words[i], text)) {
            add8(code, MS_BCSLC + i);
            return;
        }
    reportundefined("モード", text, ctx.c_str());
    add8(code, MS_UNKNOWN);
}

int16_t compileshort(SBUFFER &code, SOPREADER &ops, const char *seps, const std::string &context)
{
    const char *field = ops.plain(seps);
    int16_t value = -1;
    if (*field && checknumber(field, nullptr))
        value = int16_t(parseint(field, -1, context.c_str()));
    add16(code, value);
    return value;
}

void compilevaluepair(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    compileexprblock(code, ops.whole(",)"), env, context);
    compileexprblock(code, ops.whole(",)"), env, context);
}

void compilemusicsetting(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    // The parts are cut bracket-aware, so an expression may hold a ":" inside its brackets.
    SOPREADER parts(text);
    const char *music = parts.whole(":");
    SBUFFER blocka, blockb;
    int16_t musicvalue;
    if (!std::strncmp(music, "*sv/", 4)) {
        musicvalue = -8;
        compileexpr(blocka, music + 4, env.mapflags, env.evargs, context);
    } else {
        musicvalue = parsemusicref(music, context.c_str());
    }
    const char *mode = parts.whole(":");
    int32_t modevalue;
    if (!std::strncmp(mode, "*sv/", 4)) {
        modevalue = 8;
        compileexpr(blockb, mode + 4, env.mapflags, env.evargs, context);
    } else {
        modevalue = parsemusicmode(mode, context.c_str());
    }
    add16(code, musicvalue);
    add16(code, 0);
    add32(code, modevalue);
    blocka.write(code);
    blockb.write(code);
}
