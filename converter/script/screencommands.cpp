// Screen effects, the view and window styles: flashes, shaking, fades, raster effects, waits,
// scrolling and bending the view, the map name, the main fade and the hole circle, field effects
// on characters, and the frame, colours and cursor of the field's or the current task's windows.
#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/script/operands.h"
#include "core/code/evcode.h"
#include "converter/script/statements.h"
#include "converter/valueparsers.h"
#include "core/data/basesettings.h"
#include "core/data/namedrecords.h"

namespace {


// A screen transition from the next field over the parameter block's defaults; code (when not 0)
// is the default code of the battle fades.
void addtransition(SSTMTCTX &ctx, const char *text, int code)
{
    uint8_t raw[STRANSITION::size] = {};
    resetcmdparams(raw);
    STRANSITION t;
    t.fromraw(raw);
    // The battle default goes in before the text is parsed, so what the text sets wins over it.
    // The record is then appended at its full size, whatever the text held.
    if (code)
        t.setdefault(code);
    parsetransition(t, text, ctx.context.c_str());
    t.toraw(raw);
    ctx.code.addbytes(raw, sizeof raw);
}

void ruleflash(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_FLASH);
    add32(ctx.code, parsecolourvalue(ctx.ops.plain(",)")));
    putint(ctx, 2, 0);
    putint(ctx, 1, 0);
}

void ruleshake(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SHAKE);
    // The cast makes the tests below see the same byte that was written: 256 is written as 0 and
    // so ends the command here too.
    int8_t mode = int8_t(putint(ctx, 1, 0));
    if (mode == 0)
        return;
    // Mode 1 takes five 16-bit values and other non-zero modes take four, so 11 or 9 bytes follow
    // the command id, against a single byte for mode 0.
    for (int i = 0; i < (mode == 1 ? 5 : 4); i++)
        putint(ctx, 2, 0);
}

void rulefade(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_FADE);
    static const SWORDVALUE modes[] = {{"out", 1},   {"in", 2},       {"set", 3},    {"out2", 4}, {"in2", 5},
                                       {"reset", 0}, {"reverse", -2}, {"isout", -3}, {"isin", -4}};
    const char *word = ctx.ops.plain(",)");
    const SWORDVALUE *found = findword(modes, word);
    // An unknown word becomes -1, a value that no entry of the table uses.
    int8_t mode = found ? int8_t(found->value) : int8_t(-1);
    if (!found)
        reportundefined("モード", word, ctx.context.c_str());
    add8(ctx.code, mode);
    // Only the five fading modes carry a transition. After "reset", "reverse", "isout", "isin" or
    // an unknown word the mode byte is the last one, and no further field is read.
    if (mode >= 1 && mode <= 5)
        addtransition(ctx, ctx.ops.whole(",)"), 0);
}

void rulesetbtfade(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SETBTFADE);
    const char *word = ctx.ops.plain(",)");
    int32_t which = !std::strcmp(word, "out") ? 0 : !std::strcmp(word, "in") ? 1 : -1;
    if (which < 0)
        reportundefined("モード", word, ctx.context.c_str());
    // An unknown word is written as 0xFF and the second field is still read, so the command keeps
    // its layout.
    add8(ctx.code, which);
    const char *text = ctx.ops.whole(",)");
    // A byte tells which form follows: 1 stands alone for "*reset", 0 is followed by a whole
    // transition record.
    if (!std::strcmp(text, "*reset")) {
        add8(ctx.code, 1);
        return;
    }
    add8(ctx.code, 0);
    addtransition(ctx, text, which == 0 ? -2 : -3);
}

void rulerasop(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_RASOP);
    // The colour is read and written only for a non-zero mode, judged by the low byte, which is
    // the one in the code.
    if (int8_t(putint(ctx, 1, 0)) != 0)
        add32(ctx.code, parsecolourvalue(ctx.ops.plain(",)")));
}

void rulewait(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_WAIT);
    putint(ctx, 2, 0);
}

void rulescroll(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SCROLL);
    for (int i = 0; i < 3; i++)
        putint(ctx, 2, 0);
}

void rulescrbend(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SCRBEND);
    // Each of the four fields starts with a tag byte, and only tag 0 has a 32-bit number behind
    // it. "10,def,,5" gives 0 and 10, 2, 1, 0 and 5: 12 bytes. A missing field reads as empty and
    // so writes tag 1.
    for (int i = 0; i < 4; i++) {
        const char *field = ctx.ops.plain(",)");
        if (!*field || !std::strcmp(field, "nochange")) {
            add8(ctx.code, 1);
        } else if (!std::strcmp(field, "def")) {
            add8(ctx.code, 2);
        } else {
            add8(ctx.code, 0);
            add32(ctx.code, parseint(field, 0, ctx.context.c_str()));
        }
    }
}

void rulescrpos(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SCRPOS);
    putint(ctx, 4, 0);
    putint(ctx, 4, 0);
}

void rulemapname(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_MAPNAME);
    putint(ctx, 2, 0);
}

// The colour and the depth or radius of mfade and holcircle: empty keeps (-2), "def" -5.
void addfadecolour(SSTMTCTX &ctx)
{
    const char *field = ctx.ops.plain(",)");
    // Both special cases are tested before the colour parser sees the field, and each result fills
    // the same 32 bits, so the length never varies.
    add32(ctx.code, !*field ? -2 : !std::strcmp(field, "def") ? -5 : parsecolourvalue(field));
}

void addfadedepth(SSTMTCTX &ctx)
{
    const char *field = ctx.ops.plain(",)");
    add16(ctx.code, !*field ? -2 : !std::strcmp(field, "def") ? -5 : parseint(field, 0, ctx.context.c_str()));
}

void rulemfade(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_MFADE);
    putint(ctx, 1, 0);
    addfadecolour(ctx);
    addfadedepth(ctx);
}

void ruleholcircle(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_HOLCIRCLE);
    addfadecolour(ctx);
    addfadedepth(ctx);
}

void rulefeffect(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_FEFFECT);
    add16(ctx.code, findkeyspecial(typekeys(DATATYPE_EFFECT), ",", ctx.ops.plain(",)"), nullptr, ctx.context.c_str()));
    const char *mode = ctx.ops.plain(",)");
    // Only the first character counts for a sign: "+5" writes 1 and "-1" writes 0. Other texts are
    // read as a number.
    add8(ctx.code, !*mode || mode[0] == '+' ? 1 : mode[0] == '-' ? 0 : parseint(mode, 0, ctx.context.c_str()));
    // inside points into this string, so list must stay unchanged until targets has taken its own
    // copy of the text.
    std::string list(ctx.ops.whole(",)"));
    const char *inside = skipchars(list.c_str(), BLANKS);
    if (*inside == '(')
        inside++;
    inside = skipchars(inside, BLANKS);
    // "()" names no character (the key counter would count one empty name before the ")").
    int32_t count = *inside == ')' ? 0 : countkeys(inside, ",)");
    // The count is stored in 16 bits. Capping it before both the write and the loop keeps the
    // number of references equal to the stored count.
    if (count > 0x7FFF)
        count = 0x7FFF;
    add16(ctx.code, count);
    SOPREADER targets(inside);
    for (int32_t i = 0; i < count; i++)
        compilecharflag(ctx.code, targets.whole(",)"), ctx.env, ctx.context);
    // The list was read through targets, so ctx.ops still stands just behind the whole list field:
    // here come one more character reference and a one-byte number.
    compilecharflag(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
    putint(ctx, 1, 0);
}

void rulewaiteffect(SSTMTCTX &ctx) { addid(ctx.code, EV_WAITEFFECT); }
void rulecleareffect(SSTMTCTX &ctx) { addid(ctx.code, EV_CLEAREFFECT); }

// Whose windows: the field's (0) or the current task's (1).
void addstyletarget(SSTMTCTX &ctx)
{
    const char *word = ctx.ops.plain(",)");
    int32_t target = !std::strcmp(word, "field") ? 0 : !std::strcmp(word, "current") ? 1 : -1;
    if (target < 0)
        reportundefined("キー", word, ctx.context.c_str());
    // An unknown word is reported and still fills its byte, as 0xFF, so the operands behind it
    // stay in place.
    add8(ctx.code, target);
}

void ruleframe(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_FRAME);
    addstyletarget(ctx);
    add16(ctx.code, findkeyspecial(typekeys(DATATYPE_FRAME), ",", ctx.ops.plain(",)"), nullptr, ctx.context.c_str()));
}

// "def" -5, "field" -6, empty -2; else none of them (the caller reads the value).
bool stylecode(const char *field, int32_t &code)
{
    // Zero can mean "none of them" because the three codes are all non-zero. When the result is
    // false, code holds 0 and not the field's value.
    code = !*field ? -2 : !std::strcmp(field, "def") ? -5 : !std::strcmp(field, "field") ? -6 : 0;
    return code != 0;
}

void ruleboxcol(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_BOXCOL);
    addstyletarget(ctx);
    SWINOPTS opts;
    const char *context = ctx.context.c_str();
    opts.background = findkeyspecial(typekeys(DATATYPE_PICTURE), ",", ctx.ops.plain(",)"), nullptr, context);
    int32_t code;
    // The colours are filled in place, in array order, one field each; the grey and tiling fields
    // must follow them.
    for (int32_t &colour : opts.colours) {
        const char *field = ctx.ops.plain(",)");
        colour = stylecode(field, code) ? code : parsecolourvalue(field);
    }
    const char *field = ctx.ops.plain(",)");
    // The value is narrowed to a signed byte: the codes -2, -5 and -6 fit, while a number such as
    // 200 is stored as -56.
    opts.greyalpha = int8_t(stylecode(field, code) ? code : parseint(field, 0, context));
    field = ctx.ops.plain(",)");
    // An empty field is caught by stylecode and stored as -2, so it never reaches parseint with
    // its -1.
    opts.tiling = int8_t(stylecode(field, code) ? code : parseint(field, -1, context));
    addwinopts(ctx.code, opts);
}

void rulecursor(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_CURSOR);
    addstyletarget(ctx);
    const char *word = ctx.ops.plain(",)");
    // An empty field counts as "c". Other unknown words give -1, which is reported and written as
    // 0xFF before the cursor key is read as usual.
    int32_t kind = !*word || !std::strcmp(word, "c") ? 0 : !std::strcmp(word, "ar") ? 1 : !std::strcmp(word, "ps") ? 2
                                                                                                                   : -1;
    if (kind < 0)
        reportundefined("キー", word, ctx.context.c_str());
    add8(ctx.code, kind);
    add16(ctx.code, findkeyspecial(typekeys(DATATYPE_CURSOR), ",", ctx.ops.plain(",)"), nullptr, ctx.context.c_str()));
}

} // namespace

// Ties each command word to its rule. The null pair marks the end, so new entries belong before
// it.
const SSTMTCMD screencommands[] = {
    {"flash", ruleflash},           {"shake", ruleshake},         {"fade", rulefade},
    {"setbtfade", rulesetbtfade},   {"rasop", rulerasop},         {"wait", rulewait},
    {"scroll", rulescroll},         {"scrbend", rulescrbend},     {"scrpos", rulescrpos},
    {"mapname", rulemapname},       {"mfade", rulemfade},         {"holcircle", ruleholcircle},
    {"feffect", rulefeffect},       {"waiteffect", rulewaiteffect}, {"cleareffect", rulecleareffect},
    {"frame", ruleframe},           {"boxcol", ruleboxcol},       {"cursor", rulecursor},
    {nullptr, nullptr},
};
