// Member selection and acquisition dialogs: choosing the member later commands act on, a list
// box of members with a chosen detail, and the dialog that hands a member experience and items.
#include <cstring>

#include "converter/battlerdef.h"
#include "converter/progress.h"
#include "converter/script/operands.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/tables.h"

namespace {

// Reads the operands in the order they are written: text, member selector, expression, the two
// distribution fields, a second expression and the item table. A last expression is read only when
// the table has entries.
void rulegetdlg(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    addid(code, EV_GETDLG);
    addtext(ctx, ctx.ops.whole());
    compilememberselect(code, ctx.ops, ctx.env, ctx.context);
    compileexprblock(code, ctx.ops.whole(), ctx.env, ctx.context);
    // Experience distribution: two fields, read by the battlers' reader of the same form.
    std::string distribution = std::string(ctx.ops.plain()) + ",";
    distribution += ctx.ops.plain();
    // The two fields are joined again with a comma, "a" and "b" becoming "a,b", because
    // parseexpmode takes them from one cursor. That cursor points into distribution, which must
    // stay alive and unchanged during the call.
    char *cursor = distribution.data();
    uint8_t mode[2] = {0, 0};
    parseexpmode(mode, cursor, ctx.context.c_str());
    add8(code, mode[0]);
    add8(code, mode[1]);
    compileexprblock(code, ctx.ops.whole(), ctx.env, ctx.context);
    SSRCSHORTARRAY items;
    // Passing useditems lets the items named in this table be tracked as used.
    parsekeytable(items, ctx.ops.whole(), -1, typekeys(DATATYPE_ITEM), nullptr, &useditems, warnduplicates,
                  ctx.context.c_str());
    items.write(code);
    // The interpreter learns from the table's count whether this block follows.
    if (items.count() > 0) {
        const char *last = ctx.ops.whole();
        // An empty last field still has to fill the block's place, so a 32-bit zero is written
        // instead.
        if (*last)
            compileexprblock(code, last, ctx.env, ctx.context);
        else
            add32(code, 0);
    }
}

void rulememslc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_MEMSLC);
    compilememberselect(ctx.code, ctx.ops, ctx.env, ctx.context);
}

void rulememslcbox(SSTMTCTX &ctx)
{
    SBUFFER &code = ctx.code;
    addid(code, EV_MEMSLCBOX);
    // The first operand is itself a list split at ":". "party:job:k" gives scope 0, then kind 2,
    // then the key k looked up among the job types.
    SOPREADER first(ctx.ops.plain());
    const char *c = ctx.context.c_str();

    const char *scopeword = first.plain(":");
    static const char *const scopes[] = {"party", "all", nullptr};
    int32_t scope = wordindex(scopes, scopeword);
    if (scope < 0)
        reportundefined("モード", scopeword, c);
    // An unknown scope is reported but still takes its byte as 0xFF, so the fields after it keep
    // their places.
    add8(code, scope < 0 ? 0xFF : scope);

    const char *kindword = first.plain(":");
    static const char *const kinds[] = {"", "equip", "job", "names", "autlvup", "autbtl", "exp", nullptr};
    int32_t kind = wordindex(kinds, kindword);
    if (kind < 0)
        reportundefined("モード", kindword, c);
    add16(code, kind < 0 ? 0xFFFF : kind);
    static const int32_t types[] = {0, DATATYPE_EQTYPE, DATATYPE_JOBTYPE, DATATYPE_NAMEKIND};
    // Only kinds 1 to 3 carry a key, and types has entries just for these and 0, so this test also
    // keeps the index in range. An unknown kind, written as 0xFFFF, has no key after it.
    if (kind >= 1 && kind <= 3)
        add16(code, typekey(types[kind], first.plain(":"), ctx.context));

    addtext(ctx, ctx.ops.whole());
    add16(code, readint(ctx.ops, -1, ctx.context));
    add16(code, readint(ctx.ops, -1, ctx.context));
    add8(code, readint(ctx.ops, 0, ctx.context));
}

} // namespace

const SSTMTCMD memdialogcommands[] = {
    {"getdlg", rulegetdlg},
    {"memslc", rulememslc},
    {"memslcbox", rulememslcbox},
    {nullptr, nullptr},
};
