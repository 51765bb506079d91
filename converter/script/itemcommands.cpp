// Item, collection, shop and party commands, and the selection-dialog options and name changes
// that other commands share with them.
#include "converter/script/itemcommands.h"

#include <cstring>

#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/progress.h"
#include "converter/lines/scanner.h"
#include "converter/script/cmdfields.h"
#include "core/code/evcode.h"
#include "converter/script/expr.h"
#include "converter/script/textvarop.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"

using namespace cmdfield;

namespace {

enum : int32_t { TYPE_DATATYPE = 0, TYPE_NAMEKIND = 2, TYPE_MEMBER = 3, TYPE_PARTY = 4, TYPE_ITEM = 7 };

int16_t party(const char *name, const std::string &context)
{
    return findkeyspecial(typekeys(TYPE_PARTY), ",", name, nullptr, context.c_str());
}

int16_t member(SOPREADER &ops, const std::string &context)
{
    return key(TYPE_MEMBER, ops.plain(), context);
}

// An option value of the selection dialog: "def" stands for the given number.
int32_t orfixed(const char *value, int32_t fixed, const std::string &context)
{
    return !std::strcmp(value, "def") ? fixed : parseint(value, 0, context.c_str());
}

// ---- item

enum ITEMMODE : uint8_t {
    IM_GET, IM_LOST, IM_CHECK, IM_PRINT, IM_CHANGE, IM_CLEAR, IM_RESET, IM_CLEARBK, IM_MIXOTHERPT,
    IM_MIXABLEOTHERPT, IM_SELL,
};

const char *const itemmodes[] = {
    "get", "lost", "check", "print", "change", "clear", "reset", "clearbk", "mixotherpt", "mixableotherpt", "sell",
    "use", "slc", "slc2", "slc3", "bankput", "bankputonly", "bankget", "bankgetonly", "bankwatch", nullptr,
};

int16_t itemfield(SOPREADER &ops, bool used, const std::string &context)
{
    return findkeyspecial(typekeys(TYPE_ITEM), ",", ops.plain(), used ? &useditems : nullptr, context.c_str());
}

int16_t countfield(SOPREADER &ops, const std::string &context)
{
    const char *text = ops.plain();
    return int16_t(!std::strcmp(text, "full") ? -1 : parseint(text, 0, context.c_str()));
}

void ruleitem(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    code.adddata(EV_ITEM, 2);
    SOPREADER first(ctx.ops.plain());
    const char *modeword = first.plain(":");
    int32_t mode = wordindex(itemmodes, modeword);
    if (mode < 0) {
        // The event ends here: its code closes with the bare id.
        reportundefined("モード", modeword, ctx.context.c_str());
        ctx.state.ended = true;
        return;
    }
    put8(code, mode);
    switch (mode) {
    case IM_GET:
    case IM_LOST:
    case IM_CHECK:
    case IM_PRINT:
    case IM_CHANGE:
        put8(code, int32_t(parseflags("eq,aleq,bank,alpt,", first.plain(":"), "|", ctx.context.c_str())));
        put16(code, itemfield(ctx.ops, mode == IM_GET, ctx.context));
        if (mode == IM_CHANGE)
            put16(code, itemfield(ctx.ops, true, ctx.context));
        if (mode != IM_PRINT)
            put16(code, countfield(ctx.ops, ctx.context));
        break;
    case IM_MIXOTHERPT:
    case IM_MIXABLEOTHERPT:
        put16(code, party(ctx.ops.plain(), ctx.context));
        break;
    case IM_SELL:
        put16(code, integer(ctx.ops, 100, ctx.context));
        break;
    default:
        break;
    }
}

// ---- zukan

void rulezukan(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    code.adddata(EV_ZUKAN, 2);
    SOPREADER first(ctx.ops.plain());
    const char *typeword = first.plain(":");
    int32_t type = findkey(typekeys(TYPE_DATATYPE), ",", typeword, ctx.context.c_str());
    const char *entryword = first.plain(":");
    static const struct {
        const char *word;
        int16_t value;
    } specials[] = {{"", -4}, {"*select", -4}, {"*clear", -6}, {"*all", -7}, {"*slcbcheneid", -8},
                    {"*slcselected", -9}};
    int16_t entry = -1;
    bool special = false;
    for (const auto &s : specials)
        if (!std::strcmp(s.word, entryword)) {
            entry = s.value;
            special = true;
            break;
        }
    const char *list = type >= 0 ? typekeys(type) : "";
    if (!special && type >= 0)
        entry = int16_t(findkey(list, ",", entryword, ctx.context.c_str()));
    put16(code, type);
    put16(code, entry);
    switch (entry) {
    case -4:
        compileselectdialog(code, ctx.ops, type, ctx.env, ctx.context);
        break;
    case -6:
        break;
    case -7: {
        put8(code, opbyte(ctx.ops, ctx.context));
        SINDEXARRAY ids;
        parseidlist(ids, ctx.ops.whole(), list, nullptr, ctx.context.c_str());
        ids.write(code);
        break;
    }
    default:
        put8(code, opbyte(ctx.ops, ctx.context));
        put8(code, integer(ctx.ops, 0, ctx.context));
        break;
    }
}

// ---- buy, enparty

void rulebuy(SSTMTCTX &ctx)
{
    ctx.code.adddata(EV_BUY, 2);
    put16(ctx.code, findkey(keyshop.c_str(), ",", ctx.ops.plain(), ctx.context.c_str()));
    const char *rate = ctx.ops.plain();
    put16(ctx.code, !std::strcmp(rate, "only") ? -1 : parseint(rate, 100, ctx.context.c_str()));
}

void ruleparty(SSTMTCTX &ctx)
{
    ctx.code.adddata(EV_PARTY, 2);
    compileparty(ctx.code, ctx.ops, ctx.env, ctx.context);
}

void ruleenparty(SSTMTCTX &ctx)
{
    ctx.code.adddata(EV_ENPARTY, 2);
    put8(ctx.code, opbyte(ctx.ops, ctx.context));
    put16(ctx.code, party(ctx.ops.plain(), ctx.context));
}

// ---- party

enum PARTYMODE : uint8_t {
    PM_OFF, PM_ON, PM_CHECK, PM_CHANGE, PM_ALL, PM_COUNT, PM_ALVCOUNT, PM_MXCOUNT, PM_HEADIS, PM_HEADSET,
    PM_HEADINC, PM_RESIZE, PM_RESETPOS, PM_NAME, PM_GOLD, PM_ISZENMETSU, PM_CHANGEDLG, PM_ADDABLE, PM_ADDPARTY,
    PM_STCD,
};

const char *const partymodes[] = {
    "off", "on", "check", "change", "all", "count", "alvcount", "mxcount", "headis", "headset", "headinc",
    "resize", "resetpos", "", "gold", "iszenmetsu", "changedlg", "addable", "addparty", "stcd", nullptr,
};
const char *const namewords[] = {"name", "subnames", "icon", "comment", nullptr};

// "resize": a bracket of cells, each a bracket of four numbers, written with a closing -1.
void cellist(SBUFFER &code, const char *text, const std::string &outer)
{
    std::string context = outer + "：セル指定";
    std::string buf(text ? text : "");
    char *cursor = skipparen(buf.data());
    SBUFFER cells;
    int32_t count = 0;
    while (char *entry = nextfield(cursor, ",)")) {
        if (!*entry)
            break;
        char *ec = skipparen(entry);
        for (int i = 0; i < 4; i++)
            put16(cells, parseint(splitfield(ec, ",)"), 0, context.c_str()));
        checkrest(ec, context.c_str());
        put16(cells, -1);
        if (++count == 0x7FFF)
            break;
    }
    put16(code, count);
    if (cells.len())
        code.addbytes(cells.data(), cells.len());
}

} // namespace

void compileparty(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &outer)
{
    put16(code, party(ops.plain(), outer));
    const char *word = ops.plain();
    int32_t mode = *word ? wordindex(partymodes, word) : -1;
    if (mode < 0 && wordindex(namewords, word) >= 0)
        mode = PM_NAME;
    if (mode < 0) {
        reportundefined("モード", word, outer.c_str());
        put8(code, 0xFF);
    } else {
        put8(code, mode);
    }
    std::string context = outer + "：サブコマンド「" + word + "」";
    switch (mode) {
    case -1:
    case PM_OFF:
    case PM_CHECK:
    case PM_HEADIS:
    case PM_HEADSET:
        put16(code, member(ops, context));
        break;
    case PM_ON:
    case PM_CHANGE:
        put8(code, !std::strcmp(ops.plain(), "hard") ? 1 : 0);
        put16(code, member(ops, context));
        if (mode == PM_CHANGE)
            put16(code, member(ops, context));
        break;
    case PM_ALL: {
        SINDEXARRAY members;
        parseidfixed(members, ops.whole(), typekeys(TYPE_MEMBER), nullptr, context.c_str());
        members.write(code);
        put8(code, integer(ops, 0, context));
        break;
    }
    case PM_COUNT:
    case PM_ALVCOUNT:
    case PM_MXCOUNT: {
        const char *opword = ops.plain();
        uint8_t op = *opword ? parsecompareop(opword, context) : 0xFF;
        put8(code, op);
        if (op < 0x80) {
            const char *value = ops.plain();
            put16(code, !std::strcmp(value, "max") ? -1 : parseint(value, 0, context.c_str()));
        }
        break;
    }
    case PM_RESIZE:
        cellist(code, ops.whole(), context);
        break;
    case PM_NAME:
        compilenameop(code, word, ops, env, context);
        break;
    case PM_GOLD: {
        const char *opword = ops.plain();
        uint8_t op = !std::strcmp(opword, "reset") ? 0xFE : parseopmode(opword, context.c_str());
        put8(code, op);
        if (op < 0x80)
            compileexprblock(code, ops.whole(), env, context);
        break;
    }
    case PM_CHANGEDLG:
    case PM_ADDABLE:
        put8(code, integer(ops, 0, context));
        break;
    case PM_ADDPARTY:
        put16(code, party(ops.plain(), context));
        break;
    default:
        break;
    }
}

bool compilenameop(SBUFFER &code, const char *word, SOPREADER &ops, const SCOMPILEENV &env,
                   const std::string &context)
{
    int32_t op = wordindex(namewords, word);
    if (op < 0)
        return false;
    put8(code, op);
    if (op == 2) {
        uint8_t mode = opbyte(ops, context);
        put8(code, mode);
        if (mode < 0x80)
            compileexprblock(code, ops.whole(), env, context);
        return true;
    }
    if (op == 1)
        put16(code, findkeyspecial(typekeys(TYPE_NAMEKIND), ",", ops.plain(), nullptr, context.c_str()));
    compiletextvarop(code, ops, env, context);
    return true;
}

void compileselectdialog(SBUFFER &code, SOPREADER &ops, int32_t type, const SCOMPILEENV &env,
                         const std::string &context)
{
    SSTR title = converttext(ops.whole(), env.mapflags, env.evargs, context.c_str());
    code.addstring(title.c_str());

    // Fixed fields with their defaults, in the order they are written.
    int32_t x = 64, y = 48, rows = 0, cols = 0, minrows = 0, mincols = 0, maxcolw = 32, mincolw = 32;
    int32_t commaxc = 64, comminw = 0, initid = -1, dspdetail = 1;
    SBUFFER udev, dnev, mode;
    const char *list = type >= 0 ? typekeys(type) : "";

    std::string buf(ops.whole());
    char *cursor = skipparen(buf.data());
    while (char *entry = nextfield(cursor, ",)")) {
        if (!*entry)
            continue;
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
            mode.clear();
            if (*value == '*')
                compileexpr(mode, value + 1, env.mapflags, env.evargs, context);
            else
                compileexpr(mode, std::to_string(parseflags("only,slcable,dspall,dspunk,nosound,", value, "|", c)).c_str(),
                            env.mapflags, env.evargs, context);
        } else {
            reportundefined("指定子", entry, c);
        }
    }
    for (int32_t v : {x, y, rows, cols, minrows, mincols, maxcolw, mincolw})
        put16(code, v);
    put32(code, commaxc);
    put32(code, comminw);
    put16(code, initid);
    put8(code, dspdetail);
    udev.write(code);
    dnev.write(code);
    mode.write(code);
}

const SSTMTCMD itemcommands[] = {
    {"item", ruleitem},   {"zukan", rulezukan},     {"buy", rulebuy},
    {"party", ruleparty}, {"enparty", ruleenparty}, {nullptr, nullptr},
};
