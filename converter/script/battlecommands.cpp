// The battle command: the enemies, the battlefield layers behind and in front, music, screen
// transitions, conditions of the party, battle flags and a down effect, from one option list.
#include <cstring>
#include <string>

#include "converter/baseloaders.h"
#include "converter/lines/linecursor.h"
#include "converter/progress.h"
#include "converter/lines/scanner.h"
#include "converter/script/operands.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/script/expr.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/basesettings.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"

namespace {

// These negative values take the place of a key index. They tell whoever reads the block that the
// default applies, or that an expression or a table comes later in the code.
enum : int16_t { GROUP_DEFAULT = -5, GROUP_EXPR = -8, GROUP_TABLE = -9, LAYER_DEFAULT = -5, LAYER_EXPR = -8 };

// What the options gather before the command is written.
struct SBATTLEOPTS {
    // Written ahead of everything else; it holds the fixed block, both layer lists, the conditions
    // and the battle flags.
    SBTLPARAM param;
    uint8_t keepdamage = 1; // 0 when "chdmg" replaces the party's conditions
    // Written only when the block's group value is GROUP_TABLE.
    SSRCSHORTARRAY groups;
    SBUFFER groupexpr;
    SBUFFER backexpr;
    SBUFFER frontexpr;
    // Battle, victory and defeat music in the order in which they are compiled; an option that is
    // not given keeps the default text.
    std::string music[3] = {"*def:def", "*def:def", "*def:def"};
    std::string stm = "-1";
};

// The special names of key lookups ("*none", "*selected", ...), which stay names.
bool isspecialword(const char *text)
{
    // The whole text must match, so "*none" is a name while "*none+1" is an expression.
    for (const char *w : {"*none", "*nochange", "*selected", "*reset", "*def", "*field", "*nowval"})
        if (!std::strcmp(w, text))
            return true;
    return false;
}

// A later expression replaces an earlier one: two expressions in one block could not be read.
void setexpr(SBUFFER &out, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    out.clear();
    compileexpr(out, text, env.mapflags, env.evargs, context);
}

// Unlike the enemy group, a layer does not ask isspecialword: apart from "*def", any text starting
// with "*" is compiled as an expression.
void layer(SINDEXCOMBI &list, SBUFFER &expr, const char *value, const SCOMPILEENV &env, const std::string &context)
{
    if (!*value || !std::strcmp(value, "*def")) {
        list.setsingle(LAYER_DEFAULT);
    } else if (*value == '*') {
        list.setsingle(LAYER_EXPR);
        setexpr(expr, value + 1, env, context);
    } else {
        parseidlist(list, value, typekeys(DATATYPE_BATTLEFIELD), nullptr, context.c_str());
    }
}

// The value of an option read plain: cut at the first separator.
std::string plainvalue(const char *value)
{
    // For example, "3)" gives "3"; text without a separator is kept whole.
    return std::string(value, std::strcspn(value, ",)"));
}

// Cuts the element in place at its first "=", so the text must be writable and a value may itself
// contain "=". An option without "=" has an empty value.
void applyoption(SBATTLEOPTS &o, char *element, const SCOMPILEENV &env, const std::string &context)
{
    char *eq = std::strchr(element, '=');
    const char *value = eq ? eq + 1 : "";
    if (eq)
        *eq = 0;
    const char *name = element;
    const char *c = context.c_str();
    SBTLPARAM_C &block = o.param.block;
    // "*def" is tested first because it is also a special word and would otherwise go to the key
    // lookup. After that, "*none" is looked up as a name, "*x+1" compiles "x+1", and "(" opens a
    // table.
    if (!std::strcmp(name, "enegr")) {
        if (!*value || !std::strcmp(value, "*def")) {
            block.set16(SBTLPARAM_C::GROUP, GROUP_DEFAULT);
        } else if (*value == '*' && !isspecialword(value)) {
            block.set16(SBTLPARAM_C::GROUP, GROUP_EXPR);
            setexpr(o.groupexpr, value + 1, env, context);
        } else if (*value == '(') {
            block.set16(SBTLPARAM_C::GROUP, GROUP_TABLE);
            // A second table replaces the first instead of adding to it.
            o.groups.clear();
            parsekeytable(o.groups, value, -1, typekeys(DATATYPE_ENEMYGROUP), nullptr, &usedgroups, warnduplicates, c);
        } else {
            block.set16(SBTLPARAM_C::GROUP, findkeyspecial(typekeys(DATATYPE_ENEMYGROUP), ",", value, &usedgroups, c));
        }
    } else if (!std::strcmp(name, "back")) {
        layer(o.param.backlayers, o.backexpr, value, env, context);
    } else if (!std::strcmp(name, "front")) {
        layer(o.param.frontlayers, o.frontexpr, value, env, context);
    } else if (!std::strcmp(name, "mfade")) {
        // The split needs a writable text, so it works on a copy.
        std::string text(value);
        char *cursor = text.data();
        const char *colour = splitorempty(cursor, ":");
        block.set32(SBTLPARAM_C::FADECOLOUR, parsecolourvalue(colour));
        const char *second = splitorempty(cursor, ":");
        // A missing second part gives -5, "def" gives -10, and anything else is read as a number.
        int32_t v = !*second ? -5 : !std::strcmp(second, "def") ? -10 : parseint(second, 0, c);
        block.set16(SBTLPARAM_C::FADEVALUE, v);
    } else if (!std::strcmp(name, "chdmg")) {
        if (!*value || !std::strcmp(value, "*def"))
            return;
        // With "+" the listed conditions come on top of the party's own; without it they replace
        // them. The sign is stepped over so that the list starts at its first name.
        if (*value == '+') {
            o.keepdamage = 1;
            value++;
        } else {
            o.keepdamage = 0;
        }
        parseidlist(o.param.condlist, value, typekeys(DATATYPE_COND), keycondflag.c_str(), c);
    } else if (!std::strcmp(name, "bgm")) {
        // Music is kept as text until all options are read, because its place in the code is fixed
        // whatever the order of the options.
        o.music[0] = value;
    } else if (!std::strcmp(name, "winbgm")) {
        o.music[1] = value;
    } else if (!std::strcmp(name, "losebgm")) {
        o.music[2] = value;
    } else if (!std::strcmp(name, "fade")) {
        STRANSITION fade;
        // Starts from the transition already in the block, so parts that the parser does not set
        // keep their values.
        fade.fromraw(block.bytes + SBTLPARAM_C::TRANSITION);
        parsetransition(fade, value, c);
        fade.toraw(block.bytes + SBTLPARAM_C::TRANSITION);
    } else if (!std::strcmp(name, "stm")) {
        o.stm = value;
    } else if (!std::strcmp(name, "dg")) {
        o.param.battleflags.set(0, parseint(plainvalue(value).c_str(), -1, c));
    } else if (!std::strcmp(name, "btm")) {
        o.param.battleflags.set(1, int32_t(parseflags("iw,if,ie,ne,ae,np,ns,", plainvalue(value).c_str(), "|", c)));
    } else if (!std::strcmp(name, "downefc")) {
        // The definition file's name is added to the context so that a report shows where the name
        // was looked up.
        std::string where = context + consttable.entry(DATATYPE_DOWN).file.c_str();
        block.set16(SBTLPARAM_C::DOWNEFC,
                    findkeyspecial(typekeys(DATATYPE_DOWN), ",", plainvalue(value).c_str(), nullptr, where.c_str()));
    } else {
        reportundefined("キー", name, c);
    }
}

// Gathers all options first and writes afterwards, so the byte order does not depend on the order
// in the script: block and lists, the condition byte, an optional group table, three expressions,
// three music settings and the stm expression.
void rulebattle(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BATTLE);
    SBATTLEOPTS o;
    // Starts from the initial battle flags, so "dg" and "btm" each replace only their own entry.
    o.param.battleflags = initbtlflags;

    std::string list(ctx.ops.whole());
    if (!list.empty()) {
        char *cursor = skipparen(list.data());
        char sep = ',';
        // Goes on only after a comma: in "(back=a,bgm=b)" the second element ends at ")" and the
        // loop stops. Empty elements are passed over.
        while (sep == ',') {
            char *element = nextfield(cursor, ",)", &sep);
            if (!element)
                break;
            if (*element)
                applyoption(o, element, ctx.env, ctx.context);
        }
    }

    SBUFFER &code = ctx.code;
    o.param.write(code);
    add8(code, o.keepdamage);
    // The block's final value decides, so a table overridden by a later "enegr" is not written.
    if (o.param.block.get16(SBTLPARAM_C::GROUP) == GROUP_TABLE)
        o.groups.write(code);
    // These three carry no condition: they are written even when no option supplied an expression.
    o.groupexpr.write(code);
    o.backexpr.write(code);
    o.frontexpr.write(code);
    for (const std::string &m : o.music)
        compilemusicsetting(code, m.c_str(), ctx.env, ctx.context);
    compileexprblock(code, o.stm.c_str(), ctx.env, ctx.context);
}

} // namespace

// The null pair marks the end, since the extern declaration gives no size.
const SSTMTCMD battlecommands[] = {
    {"battle", rulebattle},
    {nullptr, nullptr},
};
