// Map commands: moving the party to another map, and reading or changing one kind of map cell
// (pictures, animation, damage, battlefields, encounters, regions and events).
#include <cstring>

#include "converter/progress.h"
#include "converter/script/operands.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/tables.h"

namespace {

// One map-cell sub-command of the cell: its word from the next whole field, code byte and data.
void compilemcsub(SBUFFER &code, SOPREADER &ops, int16_t cell, const SCOMPILEENV &env, const std::string &context);

// Each value is the position of its word in mcwords and is written as the sub-command byte.
// Inserting a word in the middle would renumber those behind it.
enum MCSUB : uint8_t {
    MC_PIC, MC_ANI, MC_ANS, MC_ANW, MC_DMG, MC_BTF, MC_BTFREFC, MC_ENCOUNT, MC_ENEGR, MC_ENEGREF, MC_ENEEXIS,
    MC_ENESELECT, MC_REGION, MC_RESET,
};

// The empty text keeps the place of MC_REGION, whose words are recognised by isregionword instead.
const char *const mcwords[] = {
    "pic", "ani", "ans", "anw", "dmg", "btf", "btfrefc", "encount", "enegr", "enegref", "eneexis", "eneselect",
    "", "reset", nullptr,
};

// Reads a number list with the cell itself as the reference for parsenumberlist, which is why the
// sub-commands need to know their cell.
void numberlist(SBUFFER &code, const char *text, int16_t cell, const std::string &context)
{
    SINDEXCOMBI list;
    parsenumberlist(list, text, cell, cell, context.c_str());
    list.write(code);
}

void rulechangemap(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_CHANGEMAP);
    compilemapref(ctx.code, ctx.ops, ctx.env, ctx.context);
}

// The cell number is written first and also kept, because pic and enegref read their number lists
// in relation to it.
void rulemc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_MC);
    int16_t cell = compileshort(ctx.code, ctx.ops, ",)", ctx.context);
    compilemcsub(ctx.code, ctx.ops, cell, ctx.env, ctx.context);
}

// Writes one code byte and then data laid out by the sub-command. The word must be read first,
// since the number and kind of the remaining fields depend on it. Errors in these fields are
// reported with the word added to the context.
void compilemcsub(SBUFFER &code, SOPREADER &ops, int16_t cell, const SCOMPILEENV &env, const std::string &outer)
{
    const char *word = ops.whole();
    std::string context = subcontext(outer, word);
    // An empty word is not searched for, as it would match the place held for MC_REGION in the
    // table.
    int32_t sub = *word ? wordindex(mcwords, word) : -1;
    if (sub < 0 && isregionword(word))
        sub = MC_REGION;
    // For an undefined word addsubcode has reported it and written 0xFF; the remaining fields are
    // left unread.
    if (!addsubcode(code, sub, context))
        return;
    switch (sub) {
    case MC_PIC:
        numberlist(code, ops.whole(), cell, context);
        break;
    case MC_ANI:
    case MC_ANS:
    case MC_ANW:
    case MC_ENCOUNT:
        add8(code, opbyte(ops, context));
        add16(code, readint(ops, 0, context));
        break;
    case MC_DMG: {
        add8(code, opbyte(ops, context));
        compileidlist(code, ops.whole(), typekeys(DATATYPE_COND), keycondflag.c_str(), context);
        break;
    }
    case MC_BTF:
    case MC_BTFREFC:
        compilebattlefields(code, ops.whole(), context);
        break;
    case MC_ENEGR: {
        // enegr and enegref take their operator with whole, where the cases above use plain
        // through opbyte.
        add8(code, parseopmode(ops.whole(), context.c_str()));
        SSRCSHORTARRAY groups;
        parsekeytable(groups, ops.whole(), -1, typekeys(DATATYPE_ENEMYGROUP), nullptr, &usedgroups, warnduplicates,
                      context.c_str());
        groups.write(code);
        break;
    }
    case MC_ENEGREF:
        add8(code, parseopmode(ops.whole(), context.c_str()));
        numberlist(code, ops.whole(), cell, context);
        break;
    case MC_ENESELECT:
        compileselectdialog(code, ops, DATATYPE_ENEMYGROUP, env, context);
        break;
    case MC_REGION:
        // Region changes take two code bytes: MC_REGION, written above, and the one
        // compileregionop writes for the word.
        compileregionop(code, ops, word, env, context);
        break;
    // eneexis and reset end up here: their code byte is all they write.
    default:
        break;
    }
}

} // namespace

const SSTMTCMD mapcommands[] = {
    {"changemap", rulechangemap},
    {"mc", rulemc},
    {nullptr, nullptr},
};
