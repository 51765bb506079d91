// Member selection and acquisition dialogs: choosing the member later commands act on, a list
// box of members with a chosen detail, and the dialog that hands a member experience and items.
#include "converter/script/memdialogs.h"

#include <cstring>

#include "converter/battlerdef.h"
#include "converter/progress.h"
#include "converter/script/cmdfields.h"
#include "core/code/evcode.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/tables.h"

using namespace cmdfield;

namespace {

// These numbers select a key list: TYPE_ITEM goes to typekeys for the item table, the other three
// go through the types array in rulememslcbox. They must agree with the numbering typekeys uses.
enum : int32_t { TYPE_NAMEKIND = 2, TYPE_ITEM = 7, TYPE_EQUIPTYPE = 14, TYPE_JOBTYPE = 15 };

// Converts the text under the map's flags and the event's arguments before storing it. The result
// is held in a local, so the pointer given to addstring stays valid for the call.
void addtext(SSTMTCTX &ctx, const char *text)
{
    SSTR converted = converttext(text, ctx.env.mapflags, ctx.env.evargs, ctx.context.c_str());
    ctx.code.addstring(converted.c_str());
}

// Each call on ctx.ops consumes a field, so the order of the statements is both the source syntax
// and the layout of the code. The member selector sits between the text and the first expression.
void rulegetdlg(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    code.adddata(EV_GETDLG, 2);
    addtext(ctx, ctx.ops.whole());
    compilememberselect(code, ctx.ops, ctx.env, ctx.context);
    compileexprblock(code, ctx.ops.whole(), ctx.env, ctx.context);
    // Experience distribution: two fields, read by the battlers' reader of the same form.
    std::string distribution = std::string(ctx.ops.plain()) + ",";
    distribution += ctx.ops.plain();
    char *cursor = distribution.data();
    uint8_t mode[2] = {0, 0};
    parseexpmode(mode, cursor, ctx.context.c_str());
    put8(code, mode[0]);
    put8(code, mode[1]);
    compileexprblock(code, ctx.ops.whole(), ctx.env, ctx.context);
    SSRCSHORTARRAY items;
    // The table is parsed completely before it is written, because its count decides below whether
    // one more operand is read.
    parsekeytable(items, ctx.ops.whole(), -1, typekeys(TYPE_ITEM), nullptr, &useditems, warnduplicates,
                  ctx.context.c_str());
    items.write(code);
    // The interpreter learns from the table's count whether this block follows.
    if (items.count() > 0) {
        // This field is read only for a table with entries. If it is empty, a 32-bit zero stands
        // in for the block, so the place is filled either way.
        const char *last = ctx.ops.whole();
        if (*last)
            compileexprblock(code, last, ctx.env, ctx.context);
        else
            put32(code, 0);
    }
}

void rulememslc(SSTMTCTX &ctx)
{
    ctx.code.adddata(EV_MEMSLC, 2);
    compilememberselect(ctx.code, ctx.ops, ctx.env, ctx.context);
}

void rulememslcbox(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    code.adddata(EV_MEMSLCBOX, 2);
    // A second reader splits this one operand at ":", while ctx.ops already stands at the text
    // that follows.
    SOPREADER first(ctx.ops.plain());
    const char *c = ctx.context.c_str();

    const char *scopeword = first.plain(":");
    static const char *const scopes[] = {"party", "all", nullptr};
    int32_t scope = wordindex(scopes, scopeword);
    if (scope < 0)
        reportundefined("モード", scopeword, c);
    put8(code, scope < 0 ? 0xFF : scope);

    const char *kindword = first.plain(":");
    static const char *const kinds[] = {"", "equip", "job", "names", "autlvup", "autbtl", "exp", nullptr};
    // An empty kind matches the first entry and gives 0. An unknown one is reported, written as
    // 0xFFFF and followed by no key.
    int32_t kind = wordindex(kinds, kindword);
    if (kind < 0)
        reportundefined("モード", kindword, c);
    put16(code, kind < 0 ? 0xFFFF : kind);
    // Indexed by kind: "equip" is 1, "job" 2 and "names" 3. The later kinds have no entry, which
    // is why the test below stops at 3.
    static const int32_t types[] = {0, TYPE_EQUIPTYPE, TYPE_JOBTYPE, TYPE_NAMEKIND};
    if (kind >= 1 && kind <= 3)
        put16(code, key(types[kind], first.plain(":"), ctx.context));

    addtext(ctx, ctx.ops.whole());
    // The three closing numbers default to -1, -1 and 0 and are written in every case.
    put16(code, integer(ctx.ops, -1, ctx.context));
    put16(code, integer(ctx.ops, -1, ctx.context));
    put8(code, integer(ctx.ops, 0, ctx.context));
}

} // namespace

const SSTMTCMD memdialogcommands[] = {
    {"getdlg", rulegetdlg},
    {"memslc", rulememslc},
    {"memslcbox", rulememslcbox},
    {nullptr, nullptr},
};
