// Item, collection, shop and party commands, and the selection-dialog options and name changes
// that other commands share with them.
#include <cstring>

#include "converter/lines/linecursor.h"
#include "converter/cvreport.h"
#include "converter/progress.h"
#include "converter/lines/scanner.h"
#include "converter/script/operands.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/script/expr.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"

namespace {

// Party, mode word and the mode's data of the party command.
void compileparty(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

int16_t party(const char *name, const std::string &context)
{
    return findkeyspecial(typekeys(DATATYPE_PARTY), ",", name, nullptr, context.c_str());
}

int16_t member(SOPREADER &ops, const std::string &context)
{
    return typekey(DATATYPE_MEMBER, ops.plain(), context);
}

// ---- item

enum ITEMMODE : uint8_t {
    // Each value is the position of its word in itemmodes and goes into the code as the mode byte.
    // Words behind "sell" have no name here but still count by position: "use" is 11. New words
    // therefore belong at the end of both lists.
    IM_GET, IM_LOST, IM_CHECK, IM_PRINT, IM_CHANGE, IM_CLEAR, IM_RESET, IM_CLEARBK, IM_MIXOTHERPT,
    IM_MIXABLEOTHERPT, IM_SELL,
};

const char *const itemmodes[] = {
    "get", "lost", "check", "print", "change", "clear", "reset", "clearbk", "mixotherpt", "mixableotherpt", "sell",
    "use", "slc", "slc2", "slc3", "bankput", "bankputonly", "bankget", "bankgetonly", "bankwatch", nullptr,
};

// The lookup is given useditems only when used is set, which ruleitem does for the item of get and
// for the second item of change.
int16_t itemfield(SOPREADER &ops, bool used, const std::string &context)
{
    return findkeyspecial(typekeys(DATATYPE_ITEM), ",", ops.plain(), used ? &useditems : nullptr, context.c_str());
}

// "full" is stored as -1, the same value that a typed -1 gives.
int16_t countfield(SOPREADER &ops, const std::string &context)
{
    const char *text = ops.plain();
    return int16_t(!std::strcmp(text, "full") ? -1 : parseint(text, 0, context.c_str()));
}

// The first field holds the mode and, behind a colon, its flags; the other values come from the
// following fields. So "get:bank" writes mode 0 and the flag byte for "bank", then an item and a
// count of 16 bits each. For change a second item stands before the count, and print has no count.
void ruleitem(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    addid(code, EV_ITEM);
    // A second reader splits the first field at its colons, while ctx.ops already stands at the
    // next field.
    SOPREADER first(ctx.ops.plain());
    const char *modeword = first.plain(":");
    int32_t mode = wordindex(itemmodes, modeword);
    if (mode < 0) {
        // The event ends here: its code closes with the bare id.
        reportundefined("モード", modeword, ctx.context.c_str());
        ctx.state.ended = true;
        return;
    }
    add8(code, mode);
    switch (mode) {
    case IM_GET:
    case IM_LOST:
    case IM_CHECK:
    case IM_PRINT:
    case IM_CHANGE:
        add8(code, int32_t(parseflags("eq,aleq,bank,alpt,", first.plain(":"), "|", ctx.context.c_str())));
        add16(code, itemfield(ctx.ops, mode == IM_GET, ctx.context));
        if (mode == IM_CHANGE)
            add16(code, itemfield(ctx.ops, true, ctx.context));
        if (mode != IM_PRINT)
            add16(code, countfield(ctx.ops, ctx.context));
        break;
    case IM_MIXOTHERPT:
    case IM_MIXABLEOTHERPT:
        add16(code, party(ctx.ops.plain(), ctx.context));
        break;
    case IM_SELL:
        add16(code, readint(ctx.ops, 100, ctx.context));
        break;
    default:
        break;
    }
}

// ---- zukan

void rulezukan(SSTMTCTX &ctx)
{
    // The first field is "type:entry". The entry value decides what follows it: a selection
    // dialog, nothing, an operator with a list, or an operator with a one-byte number.
    SBUFFER &code = ctx.code;
    addid(code, EV_ZUKAN);
    SOPREADER first(ctx.ops.plain());
    const char *typeword = first.plain(":");
    int32_t type = findkey(typekeys(DATATYPE_DATATYPE), ",", typeword, ctx.context.c_str());
    const char *entryword = first.plain(":");
    // The special entries are negative, which keeps them apart from the indexes of named entries.
    // An empty entry word means the same as "*select".
    static const SWORDVALUE specials[] = {
        {"", -4}, {"*select", -4}, {"*clear", -6}, {"*all", -7}, {"*slcbcheneid", -8}, {"*slcselected", -9},
    };
    const SWORDVALUE *special = findword(specials, entryword);
    // The entry stays -1 if the type is undefined. The name is then not looked up, since there is
    // no key list to search.
    int16_t entry = special ? int16_t(special->value) : int16_t(-1);
    const char *list = type >= 0 ? typekeys(type) : "";
    if (!special && type >= 0)
        entry = int16_t(findkey(list, ",", entryword, ctx.context.c_str()));
    add16(code, type);
    add16(code, entry);
    // Named entries, the undefined -1 and the specials -8 and -9 share the default layout of
    // operator and number.
    switch (entry) {
    case -4:
        compileselectdialog(code, ctx.ops, type, ctx.env, ctx.context);
        break;
    case -6:
        break;
    case -7: {
        add8(code, opbyte(ctx.ops, ctx.context));
        compileidlist(code, ctx.ops.whole(), list, nullptr, ctx.context);
        break;
    }
    default:
        add8(code, opbyte(ctx.ops, ctx.context));
        add8(code, readint(ctx.ops, 0, ctx.context));
        break;
    }
}

// ---- buy, enparty

void rulebuy(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BUY);
    add16(ctx.code, findkey(keyshop.c_str(), ",", ctx.ops.plain(), ctx.context.c_str()));
    const char *rate = ctx.ops.plain();
    // "only" is stored as -1 in place of a rate; the default rate is 100.
    add16(ctx.code, !std::strcmp(rate, "only") ? -1 : parseint(rate, 100, ctx.context.c_str()));
}

void ruleparty(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_PARTY);
    compileparty(ctx.code, ctx.ops, ctx.env, ctx.context);
}

// The operator byte comes before the party here, whereas the party command starts with the party.
void ruleenparty(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_ENPARTY);
    add8(ctx.code, opbyte(ctx.ops, ctx.context));
    add16(ctx.code, party(ctx.ops.plain(), ctx.context));
}

// ---- party

enum PARTYMODE : uint8_t {
    // Each value is the position of its word in partymodes and is written as the mode byte, so
    // both lists must change together.
    PM_OFF, PM_ON, PM_CHECK, PM_CHANGE, PM_ALL, PM_COUNT, PM_ALVCOUNT, PM_MXCOUNT, PM_HEADIS, PM_HEADSET,
    PM_HEADINC, PM_RESIZE, PM_RESETPOS, PM_NAME, PM_GOLD, PM_ISZENMETSU, PM_CHANGEDLG, PM_ADDABLE, PM_ADDPARTY,
    PM_STCD,
};

// The empty text holds the place of PM_NAME, which has several words of its own; compileparty
// finds them through isnameword.
const char *const partymodes[] = {
    "off", "on", "check", "change", "all", "count", "alvcount", "mxcount", "headis", "headset", "headinc",
    "resize", "resetpos", "", "gold", "iszenmetsu", "changedlg", "addable", "addparty", "stcd", nullptr,
};
// "resize": a bracket of cells, each a bracket of four numbers, written with a closing -1.
void cellist(SBUFFER &code, const char *text, const std::string &outer)
{
    std::string context = outer + "：セル指定";
    std::string buf(text ? text : "");
    char *cursor = skipparen(buf.data());
    // The cells are gathered in a buffer of their own because their count has to stand in front of
    // them and is known only at the end.
    SBUFFER cells;
    int32_t count = 0;
    // An empty entry ends the list. As an example, "((0,0,1,0),(1,0,2,0))" writes the count 2 and
    // then ten 16-bit values: 0, 0, 1, 0, -1 and 1, 0, 2, 0, -1.
    while (char *entry = nextfield(cursor, ",)")) {
        if (!*entry)
            break;
        char *ec = skipparen(entry);
        for (int i = 0; i < 4; i++)
            add16(cells, parseint(splitfield(ec, ",)"), 0, context.c_str()));
        checkrest(ec, context.c_str());
        add16(cells, -1);
        // The count is written in 16 bits, so reading stops at 0x7FFF, the largest value that
        // stays positive there.
        if (++count == 0x7FFF)
            break;
    }
    add16(code, count);
    if (cells.len())
        code.addbytes(cells.data(), cells.len());
}

// Writes the party, the mode byte and the mode's data. The mode word decides how many more fields
// are taken from ops, so a reader of the code has to follow the same layout for each mode.
void compileparty(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &outer)
{
    add16(code, party(ops.plain(), outer));
    const char *word = ops.plain();
    // The empty word is kept out of the search: it would match the empty place in partymodes and
    // pass for PM_NAME.
    int32_t mode = *word ? wordindex(partymodes, word) : -1;
    if (mode < 0 && isnameword(word))
        mode = PM_NAME;
    if (mode < 0) {
        reportundefined("モード", word, outer.c_str());
        add8(code, 0xFF);
    } else {
        add8(code, mode);
    }
    std::string context = subcontext(outer, word);
    switch (mode) {
    // An unknown mode has written 0xFF and still takes a member field, in the same layout as off.
    case -1:
    case PM_OFF:
    case PM_CHECK:
    case PM_HEADIS:
    case PM_HEADSET:
        add16(code, member(ops, context));
        break;
    case PM_ON:
    case PM_CHANGE:
        // on and change have a byte in front of the member: 1 for the word "hard", 0 for anything
        // else. change then adds a second member.
        add8(code, !std::strcmp(ops.plain(), "hard") ? 1 : 0);
        add16(code, member(ops, context));
        if (mode == PM_CHANGE)
            add16(code, member(ops, context));
        break;
    case PM_ALL: {
        SINDEXARRAY members;
        parseidfixed(members, ops.whole(), typekeys(DATATYPE_MEMBER), nullptr, context.c_str());
        members.write(code);
        add8(code, readint(ops, 0, context));
        break;
    }
    case PM_COUNT:
    case PM_ALVCOUNT:
    case PM_MXCOUNT: {
        const char *opword = ops.plain();
        // An empty operator is written as 0xFF. Only operators below 0x80 are followed by a value,
        // so the byte alone tells whether one is there.
        uint8_t op = *opword ? parsecompareop(opword, context) : 0xFF;
        add8(code, op);
        if (op < 0x80) {
            const char *value = ops.plain();
            // "max" is stored as -1 in place of a number.
            add16(code, !std::strcmp(value, "max") ? -1 : parseint(value, 0, context.c_str()));
        }
        break;
    }
    case PM_RESIZE:
        cellist(code, ops.whole(), context);
        break;
    case PM_NAME:
        // The word is handed on because PM_NAME only says that a name change follows;
        // compilenameop adds the code byte that tells which one.
        compilenameop(code, word, ops, env, context);
        break;
    case PM_GOLD: {
        const char *opword = ops.plain();
        // "reset" becomes 0xFE, which lies above 0x7F, so no expression is read or written for it.
        uint8_t op = !std::strcmp(opword, "reset") ? 0xFE : parseopmode(opword, context.c_str());
        add8(code, op);
        if (op < 0x80)
            compileexprblock(code, ops.whole(), env, context);
        break;
    }
    case PM_CHANGEDLG:
    case PM_ADDABLE:
        add8(code, readint(ops, 0, context));
        break;
    case PM_ADDPARTY:
        add16(code, party(ops.plain(), context));
        break;
    default:
        break;
    }
}

} // namespace

const SSTMTCMD itemcommands[] = {
    {"item", ruleitem},   {"zukan", rulezukan},     {"buy", rulebuy},
    {"party", ruleparty}, {"enparty", ruleenparty}, {nullptr, nullptr},
};
