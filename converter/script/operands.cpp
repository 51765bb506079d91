/*
 * Compiles the operands that script commands share, such as expressions, event calls, flag
 * references, character flags, map references, picture changes and dialog options. The functions
 * append to the caller's SBUFFER, usually a kind or mode first and then the operands that this
 * kind calls for. Text comes in as a string or through a SOPREADER, which hands out one operand
 * after another, so the order of the reads is part of each format. SCOMPILEENV supplies the map's
 * events and flags and the event arguments, and the context string labels the reports. Many bad
 * inputs are reported and still written as a stand-by value, which keeps the layout whole. The
 * only state kept between calls is switchdepth.
 */
#include "converter/script/operands.h"

#include <cstring>

#include "converter/battlerdef.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/script/expr.h"
#include "converter/valueparsers.h"
#include "core/code/evcode.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

namespace {

// Switch entries may name other switches; a chain longer than this is a loop.
constexpr int MAXSWITCHDEPTH = 16;
// Raised and lowered around the nested call in compileflagref, so it is back at 0 once the
// outermost reference is finished.
int switchdepth = 0;

} // namespace

// addblock opens the block and its result tells patchblock which one to complete. Both calls must
// enclose compileexpr on the same buffer, since the block can only be completed once its
// expression has been written.
void compileexprblock(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    const uint32_t block = addblock(code);
    compileexpr(code, text, env.mapflags, env.evargs, context);
    patchblock(code, block);
}

// Writes the event's kind and index, the number of arguments and then one expression block for
// each argument. "talk(1,2)" gives the reference to "talk", the count 2 and two blocks. Null text
// is treated as empty.
void compileeventcall(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    std::string all(text ? text : "");
    size_t open = all.find('(');
    std::string name = all.substr(0, open);
    // Blanks before the name are dropped, while blanks between the name and "(" stay part of it.
    size_t start = name.find_first_not_of(" \t\n");
    name = start == std::string::npos ? std::string() : name.substr(start);
    SEVREF ref;
    parseevname(ref, env.mapevents, name.c_str(), context.c_str());
    add16(code, ref.kind);
    add16(code, ref.index);
    // The arguments are gathered in a buffer of their own because their count has to be written
    // ahead of them.
    SBUFFER args;
    uint32_t count = 0;
    if (open != std::string::npos) {
        SOPREADER ops(all.c_str() + open + 1);
        // The body runs before the separator is tested, so "talk()" counts one argument while
        // "talk" without brackets counts none. The limit keeps the count within the 16 bits
        // written below.
        do {
            compileexprblock(args, ops.whole(",)"), env, context);
            count++;
        } while (ops.lastsep() == ',' && count < 0xFFFF);
    }
    add16(code, int32_t(count));
    args.write(code);
}

// Handles comparisons and assignments in one table, leaving callers to decide which group they
// accept. A null word gives OP_UNKNOWN without a report, and a null context keeps an unknown word
// silent too.
uint8_t parseopmode(const char *word, const char *context)
{
    static const SWORDVALUE table[] = {
        {"==", OP_EQ},     {"!=", OP_NE},        {">", OP_GT},          {"<", OP_LT},         {">=", OP_GE},
        {"<=", OP_LE},     {"%", OP_NOTDIV},     {"&", OP_ANDNZ},       {"|", OP_ORNZ},       {"!&", OP_ANDZ},
        {"!|", OP_ORZ},    {"^", OP_XORNZ},      {"⊇", OP_SUPERSET},    {"⊆", OP_SUBSET},     {"=", OP_SET},
        {"+=", OP_ADD},    {"-=", OP_SUB},       {"max=", OP_MAX},      {"min=", OP_MIN},     {"%=", OP_MOD},
        {"*=", OP_MUL},    {"*f=", OP_MULFLOOR}, {"*c=", OP_MULCEIL},   {"/=", OP_DIV},       {"`=", OP_DIVCEIL},
        {"&=", OP_BITAND}, {"|=", OP_BITOR},     {"&=~", OP_BITANDNOT}, {"|=~", OP_BITORNOT}, {"^=", OP_BITXOR},
        {"pow=", OP_POW},
    };
    if (!word)
        return OP_UNKNOWN;
    if (const SWORDVALUE *e = findword(table, word))
        return uint8_t(e->value);
    if (context)
        reportundefined("演算モード", word, context);
    return OP_UNKNOWN;
}

uint8_t parsecompareop(const char *text, const std::string &context)
{
    uint8_t code = parseopmode(text, context.c_str());
    // Relies on the comparison codes being numbered below OP_SET and the assigning ones from
    // OP_SET upwards. An assignment is reported, yet its code is still returned.
    if (code >= OP_SET && code != OP_UNKNOWN)
        cvreport(context + "代入系操作はできません。", CAPTION_ERROR);
    return code;
}

// The position in the table is the result: "soundmute" is 0 and "winmode" is 14. Inserting or
// moving a name therefore changes the numbers written to compiled code.
int32_t findsetting(const char *name)
{
    static const char *const names[] = {
        "soundmute",    "soundvol", "soundrev",  "musicmute",   "musicvol", "musicrev", "automute", "autopause",
        "redrawparent", "usesleep", "scshomode", "dspdrewtime", "default",  "defwnd",   "winmode",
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
    // Lies outside the table's positions, so it cannot be mistaken for a setting.
    return 0xFF;
}

// Writes a kind byte followed by what that kind needs: a 16-bit flag index, a nested reference
// with a bit number, a setting number, an expression block or nothing. Text that matches no form
// is taken as a plain flag name.
void compileflagref(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    enum { PREFIX, WORD };
    static const struct {
        const char *text;
        int form;
        uint8_t kind;
    } forms[] = {
        {"*64:", PREFIX, FR_VAR64},
        {"*inmap:", PREFIX, FR_INMAP},
        {"*inmap64:", PREFIX, FR_INMAP64},
        {"*inbtl:", PREFIX, FR_INBTL},
        {"*evarg:", PREFIX, FR_EVARG},
        {"*dgtype", WORD, FR_DGTYPE},
        {"*phase", WORD, FR_PHASE},
        {"*riding", WORD, FR_RIDING},
        {"*sysflag", WORD, FR_SYSFLAG},
        {"*saveable", WORD, FR_SAVEABLE},
        {"*sw:", PREFIX, FR_SWITCH},
        {"*selected", WORD, FR_SELECTED},
        {"*slcmem", WORD, FR_SLCMEM},
        {"*btres", WORD, FR_BTRES},
        {"*reset:", PREFIX, FR_RESET},
        {"*config:", PREFIX, FR_CONFIG},
        {"*redrawiadlg", WORD, FR_REDRAWIADLG},
        {"*src:", PREFIX, FR_SRC},
    };
    const char *operand = text ? text : "";
    uint8_t kind = FR_FLAG;
    // Every form begins with "*": a plain flag name (most references) is compared with none.
    for (const auto &f : forms) {
        if (*operand != '*')
            break;
        size_t n = std::strlen(f.text);
        // A PREFIX form leaves the text behind it as the operand, while a WORD form must match to
        // the end. The colon belongs to the prefix, so "*inmap:" does not catch "*inmap64:".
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
        // Only reports: the lookup below still runs, so the 16-bit index is written in this case
        // as well.
        if (!*operand)
            cvreport(context + "：イベントフラグ指定が空です。", CAPTION_ERROR);
        // The kind decides which names are valid. Map flags and event arguments use the lists in
        // env, and where env has none the general event flag list stays in force.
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
        // The entry holds a flag reference and a bit number: "door,3" compiles "door" as a nested
        // reference and then writes the byte 3. The reference may itself be a "*sw:" form, hence
        // the recursion.
        SSTR entry = keyentrytext(keyevflagsw.c_str(), ",", operand, context.c_str());
        SOPREADER fields(entry.c_str());
        const char *flag = fields.plain(",)");
        if (switchdepth >= MAXSWITCHDEPTH) {
            cvreport(context + "：*sw:の参照が循環しています。", CAPTION_ERROR);
            // Ends the chain with a plain flag of index -1, so every enclosing level still gets a
            // complete nested reference before its bit number.
            add8(code, FR_FLAG);
            add16(code, -1);
        } else {
            switchdepth++;
            compileflagref(code, flag, env, context);
            switchdepth--;
        }
        std::string bitcontext = context + "：t_info/evflagsw.txtの指定";
        int32_t bit = parseint(fields.plain(",)"), 0, bitcontext.c_str());
        // Keeps the bit inside a 32-bit value: 31 is accepted, while 32 is reported and becomes 0.
        if (bit < 0 || bit > 31) {
            cvreport(bitcontext + "：ビット番号には0～31を外れる値は指定できません。", CAPTION_ERROR);
            bit = 0;
        }
        add8(code, bit);
        break;
    }
    case FR_CONFIG: add8(code, parsesettingname(operand, context)); break;
    case FR_SRC: compileexprblock(code, operand, env, context); break;
    // The remaining kinds, such as FR_PHASE, are complete with the kind byte alone.
    default: break;
    }
}

// The special words are tried before the character list, so a character whose key equals one of
// them cannot be reached by that key. Empty or null text is reported and gives -1.
int16_t parsecharflagtarget(const char *text, const std::string &context)
{
    static const SWORDVALUE words[] = {
        {"*target", CT_TARGET}, {"*actor", CT_ACTOR},   {"*null", CT_NULL},
        {"*select", CT_SELECT}, {"*next", CT_NEXT},     {"*nextlabel", CT_NEXTLABEL},
        {"*all", CT_ALL},       {"*slcmem", CT_SLCMEM}, {"*evf", CT_EVF},
    };
    if (!text || !*text) {
        cvreport(context + "キャラフラグの指定がされていません。", CAPTION_ERROR);
        return -1;
    }
    if (const SWORDVALUE *w = findword(words, text))
        return int16_t(w->value);
    return int16_t(findkey(typekeys(DATATYPE_CHARA), ",", text, context.c_str()));
}

// The parts are separated by ":". "*target:ride:5" writes CT_TARGET, the ride byte 1 and the byte
// 5; without "ride" the second part is already the number and the ride byte is 0.
void compilecharflag(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    SOPREADER parts(text);
    int16_t target = parsecharflagtarget(parts.plain(":"), context);
    add16(code, target);
    // Only "*evf" has an extra part, an expression, which must be read here before the ride word
    // and the number.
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

// Takes one operand and writes a mode byte, followed by a value only for the forms that carry one.
// The first character picks the form: "_3" writes MS_POSITION and 3, "*" leads a member name and
// "%" an expression.
void compilememberselect(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    static const char *const words[] = {"bcslc", "rand",   "select", "fstpt", "fstall",
                                        "nxtpt", "nxtall", "all",    nullptr};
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
    int32_t i = wordindex(words, text);
    if (i >= 0) {
        // The order of words must agree with the constants from MS_BCSLC on: "rand", at position
        // 1, is written as MS_BCSLC + 1.
        add8(code, MS_BCSLC + i);
        return;
    }
    reportundefined("モード", text, ctx.c_str());
    add8(code, MS_UNKNOWN);
}

// An empty or non-numeric field becomes -1 without going through parseint. The value is narrowed
// to 16 bits before it is written, so the caller gets back exactly what the code holds.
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

// Accepts "music:mode", where either part may be "*sv/" and an expression. The fixed fields are
// written first, with -8 for such a music part and 8 for such a mode, and both expression buffers
// follow in the same order, whether filled or not.
void compilemusicsetting(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    // The parts are cut bracket-aware, so an expression may hold a ":" inside its brackets.
    SOPREADER parts(text);
    const char *music = parts.whole(":");
    SBUFFER blocka, blockb;
    int16_t musicvalue;
    if (!std::strncmp(music, "*sv/", 4)) {
        musicvalue = -8;
        // Skips the four characters of "*sv/", so only the expression is compiled.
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

// ---- forms of the character, map and party commands

namespace {

// The position of a word is the operation byte and also the case number in compileanimop, so the
// two must be changed together. regionwords and namewords are tied to their functions in the same
// way.
const char *const animwords[] = {"startan", "waitstan", "endan", "waitedan", "setdown", "waitdown", "blink", nullptr};

const char *const regionwords[] = {"blrgn", "event", "evtime", "height", nullptr};

const char *const namewords[] = {"name", "subnames", "icon", "comment", nullptr};

// "org" 0, "all" 1, anything else 0xFF after the report.
uint8_t scopebyte(const char *word, const std::string &context)
{
    if (!std::strcmp(word, "org"))
        return 0;
    if (!std::strcmp(word, "all"))
        return 1;
    reportundefined("モード", word, context.c_str());
    return 0xFF;
}

// Empty 0, "alt" 1, anything else 0xFF after the report.
uint8_t variantbyte(const char *word, const std::string &context)
{
    if (!*word)
        return 0;
    if (!std::strcmp(word, "alt"))
        return 1;
    reportundefined("モード", word, context.c_str());
    return 0xFF;
}

// An action name, or "*cd" -3.
int16_t sourceaction(const char *word, const std::string &context)
{
    if (!std::strcmp(word, "*cd"))
        return -3;
    return typekey(DATATYPE_ACTION, word, context);
}

// "startan" and "setdown": a name becomes the decimal text of its index, so the block always
// holds an expression.
void animexpr(SBUFFER &code, SOPREADER &ops, int32_t type, const SCOMPILEENV &env, const std::string &context)
{
    // The leading "*" only marks an expression and is cut off. For a name with index 12, the text
    // "12" is compiled instead.
    const char *text = ops.whole();
    if (*text == '*') {
        compileexprblock(code, text + 1, env, context);
        return;
    }
    compileexprblock(code, std::to_string(typekey(type, text, context)).c_str(), env, context);
}

// An option value of the selection dialog: "def" stands for the given number.
int32_t orfixed(const char *value, int32_t fixed, const std::string &context)
{
    return !std::strcmp(value, "def") ? fixed : parseint(value, 0, context.c_str());
}

} // namespace

// A map index is written as it is, and the special words take negative codes that tell whether
// more follows: -2, -3 and -6 stand alone, -4 has an expression block, and -5 has an expression
// block and a character target.
void compilemapref(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    const char *text = ops.plain();
    if (!std::strcmp(text, "*this")) {
        add16(code, -2);
    } else if (!std::strcmp(text, "*ret")) {
        add16(code, -3);
    } else if (*text == '/') {
        add16(code, -4);
        // The "/" is only a marker; the expression comes from the operand after it.
        compileexprblock(code, ops.whole(), env, context);
    } else if (!std::strcmp(text, "*wp")) {
        add16(code, -5);
        compileexprblock(code, ops.whole(), env, context);
        add16(code, parsecharflagtarget(ops.plain(), context));
    } else if (!std::strcmp(text, "*reset")) {
        add16(code, -6);
    } else {
        add16(code, typekey(DATATYPE_MAP, text, context));
    }
}

void compileidlist(SBUFFER &code, const char *text, const char *list, const char *groups, const std::string &context)
{
    SINDEXARRAY ids;
    parseidlist(ids, text, list, groups, context.c_str());
    ids.write(code);
}

void compilebattlefields(SBUFFER &code, const char *text, const std::string &context)
{
    // The special words become a list with a single negative entry, so they share the layout of a
    // list of named battlefields.
    SINDEXARRAY list;
    if (!std::strcmp(text, "*selected"))
        list.setsingle(-3);
    else if (!std::strcmp(text, "*def"))
        list.setsingle(-5);
    else
        parseidlist(list, text, typekeys(DATATYPE_BATTLEFIELD), nullptr, context.c_str());
    list.write(code);
}

// Writes the picture type, the target, the operator and then the value. What the value looks like
// depends on the action chosen in the target, so the parts have to be read in this order.
void compilepicset(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    // Picture type: the key list of the picture names below.
    const char *typeword = ops.plain();
    int32_t type = -1;
    if (!std::strcmp(typeword, "fch"))
        type = DATATYPE_WALKPIC;
    else if (!std::strcmp(typeword, "bch"))
        type = DATATYPE_BATTLEPIC;
    else if (!std::strcmp(typeword, "face"))
        type = DATATYPE_FACE;
    else
        reportundefined("タイプ", typeword, context.c_str());
    add16(code, type);
    const char *pictures = type < 0 ? "" : typekeys(type);

    // Target: scope, action and, for a named action, its variant.
    SOPREADER target(ops.plain());
    // The target has the form "scope:action:variant". "org:*cd" writes 0 and -3 and ends there,
    // since only an action index of 0 or more is followed by a variant byte.
    uint8_t scope = scopebyte(target.plain(":)"), context);
    add8(code, scope);
    const char *actionword = target.plain(":)");
    int16_t action;
    if (!std::strcmp(actionword, "*ans"))
        action = -2;
    else if (!std::strcmp(actionword, "*cd"))
        action = -3;
    else
        action = typekey(DATATYPE_ACTION, actionword, context);
    add16(code, action);
    if (action >= 0)
        add8(code, variantbyte(target.plain(":)"), context));

    // Operator: a byte of 0x80 or more ends the operation.
    const char *opword = ops.plain();
    uint8_t op;
    if (!*opword)
        op = 0xFF;
    else if (!std::strcmp(opword, "inzuk"))
        op = 0xFE;
    else if (!std::strcmp(opword, "addzuk"))
        op = 0xFD;
    else if (!std::strcmp(opword, "subzuk"))
        op = 0xFC;
    else
        op = parseopmode(opword, context.c_str());
    // Assigning operators need the scope "org", which is 0. The upper bound leaves out the ending
    // codes 0xFC to 0xFF, which also lie above OP_SET. The operator is written even after the
    // report.
    if (op >= OP_SET && op < 0x80 && scope != 0)
        cvreport(context + "代入系演算はorgの場合のみ可能です。", CAPTION_ERROR);
    add8(code, op);
    if (op >= 0x80)
        return;

    // With the action -1 the value is not a single picture but either a table of actions,
    // announced by 0xFF, or one of the "*" modes.
    if (action == -1) {
        const char *text = ops.whole();
        if (*text != '*') {
            add8(code, 0xFF);
            SSRCINDARRAY table;
            parseactions(table, text, pictures, context.c_str());
            table.write(code);
            return;
        }
        SOPREADER parts(text);
        const char *modeword = parts.plain(":)");
        static const char *const modes[] = {"*reset", "*mem", "*headmem", "*slcmem", nullptr};
        int32_t m = wordindex(modes, modeword);
        if (m < 0) {
            // 0xFF announces a table, so an unknown mode is followed by an empty one.
            reportundefined("モード", modeword, context.c_str());
            add8(code, 0xFF);
            SSRCINDARRAY().write(code);
            return;
        }
        // Counts down from 0xFB: "*reset" is 0xFB, "*mem" 0xFA, "*headmem" 0xF9 and "*slcmem"
        // 0xF8. "*mem" is followed by a member index, and all but "*reset" by a scope byte.
        add8(code, 0xFB - m);
        if (m == 1)
            add16(code, typekey(DATATYPE_MEMBER, parts.plain(":)"), context));
        if (m >= 1)
            add8(code, scopebyte(parts.plain(":)"), context));
        return;
    }

    SOPREADER parts(ops.plain());
    const char *pictureword = parts.plain(":)");
    static const SWORDVALUE specials[] = {{"*selected", -4}, {"*reset", -5},  {"*mem", -6},
                                          {"*headmem", -7},  {"*slcmem", -8}, {"*none", -1}};
    // The special words are looked up first. Otherwise the text is read as a number when the
    // action is "*ans" (-2), and as a key of the picture type in the other cases.
    const SWORDVALUE *special = findword(specials, pictureword);
    int16_t picture = special ? int16_t(special->value) : int16_t(0);
    if (!special)
        picture = action == -2 ? int16_t(parseint(pictureword, -1, context.c_str()))
                               : int16_t(findkey(pictures, ",", pictureword, context.c_str()));
    add16(code, picture);
    // The tests below build up the operands and rely on -5 to -8 being consecutive.
    // "*mem:bob:org:*cd" writes -6, the index of "bob", 0 and -3. "*reset" goes straight to the
    // source action, and "*selected" and "*none" take nothing more.
    if (picture == -6)
        add16(code, typekey(DATATYPE_MEMBER, parts.plain(":)"), context));
    if (picture <= -6 && picture >= -8)
        add8(code, scopebyte(parts.plain(":)"), context));
    if (picture <= -5 && picture >= -8 && action != -2) {
        int16_t source = sourceaction(parts.plain(":)"), context);
        add16(code, source);
        // As in the target, only a named action has a variant; "*cd" is -3 and skips it.
        if (source >= 0)
            add8(code, variantbyte(parts.plain(":)"), context));
    }
}

// Lets a caller test a word without writing any code or reading an operand.
bool isanimword(const char *word) { return wordindex(animwords, word) >= 0; }

// Returns false before anything is written or read, so a caller can offer the same word to another
// group. Of the seven words, "startan", "setdown" and "blink" have operands; the others are just
// their operation byte.
bool compileanimop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env, const std::string &context)
{
    int32_t op = wordindex(animwords, word);
    if (op < 0)
        return false;
    add8(code, op);
    switch (op) {
    case 0:
        animexpr(code, ops, DATATYPE_ACTION, env, context);
        // The number is 16 bits wide and defaults to -1 here, while "setdown" writes 8 bits and
        // defaults to 1.
        add16(code, readint(ops, -1, context));
        break;
    case 4:
        animexpr(code, ops, DATATYPE_DOWN, env, context);
        add8(code, readint(ops, 1, context));
        break;
    case 6: add16(code, readint(ops, 1, context)); break;
    default: break;
    }
    return true;
}

bool isregionword(const char *word) { return wordindex(regionwords, word) >= 0; }

// Follows the same contract as compileanimop: false means the buffer and the operands are
// untouched. "blrgn" and "height" write an operator byte before their value, "event" and "evtime"
// only the value.
bool compileregionop(SBUFFER &code, SOPREADER &ops, const char *word, const SCOMPILEENV &env,
                     const std::string &context)
{
    int32_t op = wordindex(regionwords, word);
    if (op < 0)
        return false;
    add8(code, op);
    switch (op) {
    case 0:
        add8(code, opbyte(ops, context));
        compileidlist(code, ops.whole(), typekeys(DATATYPE_REGION), nullptr, context);
        break;
    case 1: {
        SEVREF ref;
        parseevref(ref, env.mapevents, ops.whole(), context.c_str());
        ref.write(code);
        break;
    }
    case 2: add8(code, int32_t(parseflags("tk,ht,sr,ov,hl,av,vc,", ops.plain(), "|", context.c_str()))); break;
    case 3:
        add8(code, opbyte(ops, context));
        add16(code, readint(ops, 0, context));
        break;
    }
    return true;
}

bool isnameword(const char *word) { return wordindex(namewords, word) >= 0; }

// "icon" has a layout of its own, while the other three words share the text operation at the end.
// Returns false with nothing written when the word belongs to another group.
bool compilenameop(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    int32_t op = wordindex(namewords, word);
    if (op < 0)
        return false;
    add8(code, op);
    if (op == 2) {
        uint8_t mode = opbyte(ops, context);
        add8(code, mode);
        // A mode of 0x80 or more stands alone, so no expression is read for it.
        if (mode < 0x80)
            compileexprblock(code, ops.whole(), env, context);
        return true;
    }
    // "subnames" first needs to say which kind of name is meant; this index sits between the
    // operation byte and the text operation.
    if (op == 1)
        add16(code, findkeyspecial(typekeys(DATATYPE_NAMEKIND), ",", ops.plain(), nullptr, context.c_str()));
    compiletextvarop(code, ops, env, context);
    return true;
}

// Writes the dialog's text and then a fixed record of options. The script may give options such as
// "(x=10,rows=5)" in any order and leave some out, so they are collected in variables first and
// written in one set order at the end.
void compileselectdialog(SBUFFER &code, SOPREADER &ops, int32_t type, const SCOMPILEENV &env,
                         const std::string &context)
{
    addtext(code, ops.whole(), env, context);

    // Fixed fields with their defaults, in the order they are written.
    int32_t x = 64, y = 48, rows = 0, cols = 0, minrows = 0, mincols = 0, maxcolw = 32, mincolw = 32;
    // A missing comminw is 0, but the word "def" given for it means 64, so the two are not the
    // same.
    int32_t commaxc = 64, comminw = 0, initid = -1, dspdetail = 1;
    SBUFFER udev, dnev, mode;
    const char *list = type >= 0 ? typekeys(type) : "";

    // A private copy, because the entries are cut apart at "=" by writing into the text.
    std::string buf(ops.whole());
    char *cursor = skipparen(buf.data());
    while (char *entry = nextfield(cursor, ",)")) {
        // Empty entries are passed over, so a doubled comma does no harm.
        if (!*entry)
            continue;
        // Only the first "=" divides the entry, so a value may contain further ones, as an event
        // call with an expression can. An entry without "=" gets an empty value.
        char *eq = std::strchr(entry, '=');
        const char *value = eq ? eq + 1 : "";
        if (eq)
            *eq = 0;
        const char *c = context.c_str();
        if (!std::strcmp(entry, "x"))
            x = parseint(value, -1, c);
        else if (!std::strcmp(entry, "y"))
            y = parseint(value, -1, c);
        else if (!std::strcmp(entry, "rows"))
            rows = parseint(value, 0, c);
        else if (!std::strcmp(entry, "cols"))
            cols = parseint(value, 0, c);
        else if (!std::strcmp(entry, "minrows"))
            minrows = parseint(value, 0, c);
        else if (!std::strcmp(entry, "mincols"))
            mincols = parseint(value, 0, c);
        else if (!std::strcmp(entry, "maxcolw"))
            maxcolw = orfixed(value, 32, context);
        else if (!std::strcmp(entry, "mincolw"))
            mincolw = orfixed(value, 32, context);
        else if (!std::strcmp(entry, "commaxc"))
            commaxc = orfixed(value, 64, context);
        else if (!std::strcmp(entry, "comminw"))
            comminw = orfixed(value, 64, context);
        else if (!std::strcmp(entry, "initid"))
            initid = findkeyspecial(list, ",", value, nullptr, c);
        else if (!std::strcmp(entry, "dspdetail"))
            dspdetail = parseint(value, 0, c);
        else if (!std::strcmp(entry, "udev"))
            (udev.clear(), compileeventcall(udev, value, env, context));
        else if (!std::strcmp(entry, "dnev"))
            (dnev.clear(), compileeventcall(dnev, value, env, context));
        else if (!std::strcmp(entry, "mode")) {
            // Cleared so that a repeated option replaces the earlier one instead of being added
            // behind it; udev and dnev do the same.
            mode.clear();
            // Flag words are turned into the decimal text of their combined value and compiled, so
            // a given mode is an expression in both cases.
            if (*value == '*')
                compileexpr(mode, value + 1, env.mapflags, env.evargs, context);
            else
                compileexpr(mode,
                            std::to_string(parseflags("only,slcable,dspall,dspunk,nosound,", value, "|", c)).c_str(),
                            env.mapflags, env.evargs, context);
        } else {
            // The loop carries on after an unknown option, so the options behind it still take
            // effect.
            reportundefined("指定子", entry, c);
        }
    }
    // This order and the widths below form the record's layout: eight 16-bit values, two of 32
    // bits, one of 16 and one of 8, then the three buffers. A new option needs the reader of the
    // code to change with it.
    for (int32_t v : {x, y, rows, cols, minrows, mincols, maxcolw, mincolw})
        add16(code, v);
    add32(code, commaxc);
    add32(code, comminw);
    add16(code, initid);
    add8(code, dspdetail);
    udev.write(code);
    dnev.write(code);
    mode.write(code);
}
