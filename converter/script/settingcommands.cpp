// Commands on the game's settings and bookkeeping: map data, the save and camp screens, a
// setting, the caption roll, the play time, sounds and music.
#include <cstdint>
#include <cstring>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/script/operands.h"
#include "core/code/evcode.h"
#include "converter/script/statements.h"
#include "converter/valueparsers.h"

namespace {

void rulesetmapdat(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SETMAPDAT);
    const char *word = ctx.ops.plain(",)");
    // Any word other than "all" and "reset" counts as mode 0, an empty one included.
    uint8_t mode = !std::strcmp(word, "all") ? 1 : !std::strcmp(word, "reset") ? 2 : 0;
    add8(ctx.code, mode);
    // The mode decides how many numbers follow: four for mode 0, three for mode 1, none for mode
    // 2. Operands left unread are reported by compilestatements, so the reads here must match the
    // mode.
    if (mode == 0) {
        putint(ctx, 2, 0);
        putint(ctx, 2, 0);
        putint(ctx, 1, 0);
        putint(ctx, 2, 0);
    } else if (mode == 1) {
        putint(ctx, 1, 0);
        putint(ctx, 2, 0);
        putint(ctx, 2, 0);
    }
}

void rulesavebox(SSTMTCTX &ctx) { addid(ctx.code, EV_SAVEBOX); }
void rulecampbox(SSTMTCTX &ctx) { addid(ctx.code, EV_CAMPBOX); }

void ruleconfig(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_CONFIG);
    add8(ctx.code, parsesettingname(ctx.ops.plain(",)"), ctx.context));
}

void rulecaproll(SSTMTCTX &ctx)
{
    // The fields are written in the order they are read. An empty colour is not left out:
    // parsecolourvalue turns it into -5.
    addid(ctx.code, EV_CAPROLL);
    addtext(ctx, ctx.ops.whole(",)"));
    add32(ctx.code, parsecolourvalue(ctx.ops.plain(",)")));
    add32(ctx.code, parsecolourvalue(ctx.ops.plain(",)")));
    for (int i = 0; i < 4; i++)
        putint(ctx, 2, 0);
}

void ruleplaytime(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_PLAYTIME);
    const char *word = ctx.ops.plain(",)");
    // "print" shares the byte OP_UNKNOWN with an operator that parseopmode does not know; both end
    // the command without a time.
    uint8_t op = !std::strcmp(word, "print") ? uint8_t(OP_UNKNOWN) : parseopmode(word, ctx.context.c_str());
    add8(ctx.code, op);
    if (op == OP_UNKNOWN)
        return;
    const char *time = ctx.ops.plain(",)");
    int64_t steps;
    // A leading "s" marks seconds: "s90" gives 90 * 1000 / 10 = 9000 steps, while "90" is 90
    // steps. The product is made in 64 bits because a 32-bit count of seconds times 1000 can
    // overflow.
    if (time[0] == 's')
        steps = int64_t(parseint(time + 1, 0, ctx.context.c_str())) * 1000 / 10;
    else
        steps = parseint(time, 0, ctx.context.c_str());
    // Play time counts in 10 ms steps; seconds beyond its range stop at its ends.
    add32(ctx.code, steps > INT32_MAX ? INT32_MAX : steps < INT32_MIN ? INT32_MIN : int32_t(steps));
}

void rulesound(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_SOUND);
    add16(ctx.code, findkeyspecial(consttable.entry(DATATYPE_SOUND).keys.c_str(), ",", ctx.ops.plain(",)"), nullptr,
                                   ctx.context.c_str()));
}

void rulemusic(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_MUSIC);
    // The position of a word is the byte that gets written, so the order here is part of the
    // compiled format.
    static const char *const targets[] = {"main", "over", "battle", "win", "lose", "juke", nullptr};
    const char *word = ctx.ops.plain(",)");
    int32_t target = wordindex(targets, word);
    // After the report the command carries on, so its remaining operands are still read and are
    // not reported as surplus too.
    if (target < 0)
        reportundefined("対象モード", word, ctx.context.c_str());
    add8(ctx.code, target);
    add8(ctx.code, readopmode(ctx));
    compilemusicsetting(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
}

} // namespace

// The null entry ends the walk of commandindex in statements.cpp; new commands go before it.
const SSTMTCMD settingcommands[] = {
    {"setmapdat", rulesetmapdat}, {"savebox", rulesavebox}, {"campbox", rulecampbox},
    {"config", ruleconfig},       {"caproll", rulecaproll}, {"playtime", ruleplaytime},
    {"sound", rulesound},         {"music", rulemusic},     {nullptr, nullptr},
};
