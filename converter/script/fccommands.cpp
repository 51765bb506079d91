// Field-character commands: selecting, acting, waiting for and scrolling to a field character,
// and the sub-commands of fc that change its position, pictures, movement and bindings.
#include <cstring>

#include "converter/battlerdef.h"
#include "converter/cvreport.h"
#include "converter/script/operands.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "core/code/evcode.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"
#include "core/data/namedrecords.h"

namespace {

// One sub-command of fc: its word from the next plain field, the code byte and the data.
void compilefcsub(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context);

// The prefix of a position field: "+" 1, "~" 2, "*" 3, "ret:" 4, "i" 5, "wp:" 6, none 0; at
// most one is removed.
uint8_t positionmode(const char *&text)
{
    // The code is the index plus one, so the order of this table is part of the written format.
    // "ret:5" leaves "5" and gives 4.
    static const char *const prefixes[] = {"+", "~", "*", "ret:", "i", "wp:"};
    for (uint8_t i = 0; i < 6; i++) {
        size_t n = std::strlen(prefixes[i]);
        if (!std::strncmp(text, prefixes[i], n)) {
            text += n;
            return uint8_t(i + 1);
        }
    }
    return 0;
}

// Mode 6 positions are relative to a waypoint: its expression and the character it belongs to.
void waypoint(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    // Takes two further fields of the command, after the one that held "wp:", so it must run once
    // the caller has written its own data.
    compileexprblock(code, ops.whole(), env, context);
    add16(code, parsecharflagtarget(ops.plain(), context));
}

// Writes the mode byte, an edge byte and a 16-bit number, then the waypoint data if the mode is 6.
// "+^5" becomes 1, 1, 5. The edge is 0 for no mark, 1 for "^", 2 for "^^" and 3 for "~" or "^~".
void position(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    const char *text = ops.plain();
    uint8_t mode = positionmode(text);
    uint8_t edge = 0;
    if (*text == '^') {
        edge = 1;
        text++;
        if (*text == '^') {
            edge = 2;
            text++;
        }
    }
    // A single leading "~" was already taken as mode 2, so edge 3 needs another prefix or a "^"
    // before it: "~~3" gives mode 2, edge 3. After "^^" a "~" stays in the text and meets the
    // number check.
    if (edge != 2 && *text == '~') {
        edge = 3;
        text++;
    }
    add8(code, mode);
    add8(code, edge);
    // Both branches append the 16-bit number, so the record keeps its length after a reported
    // error.
    if (!checknumber(text, nullptr)) {
        cvreport(context + "非数値の位置「" + text + "」が指定されてます。", CAPTION_ERROR);
        add16(code, parseint(text, 0, nullptr));
    } else {
        add16(code, parseint(text, 0, context.c_str()));
    }
    if (mode == 6)
        waypoint(code, ops, env, context);
}

// "dir": the position prefixes, then a direction instead of a number.
void direction(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    const char *text = ops.plain();
    uint8_t mode = positionmode(text);
    // Unlike a position, a direction has no edge byte: the mode is followed at once by the
    // direction.
    add8(code, mode);
    add8(code, parsedirection(text, context.c_str()));
    if (mode == 6)
        waypoint(code, ops, env, context);
}

// "walkto": a bracket of two coordinates, or a character to walk to.
void goal(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    // The leading byte tells the two forms apart: 0 is followed by two 16-bit coordinates, 1 by a
    // character reference. The field is read whole because the bracket has separators of its own,
    // which the inner reader then splits.
    const char *text = ops.whole();
    if (*text == '(') {
        add8(code, 0);
        SOPREADER inner(text + 1);
        add16(code, parseint(inner.plain(), 0, context.c_str()));
        add16(code, parseint(inner.plain(), 0, context.c_str()));
        return;
    }
    add8(code, 1);
    compilecharflag(code, text, env, context);
}

// "pic": a picture, or a member's picture of an action.
void picturechoice(SBUFFER &code, SOPREADER &ops, const std::string &context)
{
    // The one field is split again at ":". The first byte selects the layout: 0 a walk picture
    // key, 1 a member and an action key, 2 to 4 the "+" words.
    SOPREADER parts(ops.plain());
    const char *first = parts.plain(":");
    if (*first == '*') {
        add8(code, 1);
        add16(code, typekey(DATATYPE_MEMBER, first + 1, context));
        add16(code, typekey(DATATYPE_ACTION, parts.plain(":"), context));
        return;
    }
    static const char *const words[] = {"+head", "+select", "+reset", nullptr};
    int32_t w = wordindex(words, first);
    if (w >= 0) {
        // "+head" gives 2 and "+select" 3, both followed by an action key; "+reset" gives 4 and
        // ends there.
        add8(code, w + 2);
        if (w < 2)
            add16(code, typekey(DATATYPE_ACTION, parts.plain(":"), context));
        return;
    }
    add8(code, 0);
    add16(code, typekey(DATATYPE_WALKPIC, first, context));
}

// Writes the word's index in the null-terminated list. An unknown word is reported and still takes
// its byte, as 0xFF, so the fields after it keep their places.
void writechoice(SBUFFER &code, const char *word, const char *const *words, const std::string &context)
{
    int32_t i = wordindex(words, word);
    if (i < 0)
        reportundefined("モード", word, context.c_str());
    add8(code, i < 0 ? 0xFF : i);
}

// The values are also indexes into fcwords, so both lists must change together. The fc function in
// expr.cpp uses the same numbers for apr to anw and for bgm.
enum FCSUB : uint8_t {
    FC_EXIS, FC_APR, FC_X, FC_Y, FC_DIR, FC_MAP, FC_FLOAT, FC_JUMP, FC_G, FC_SPD, FC_ANS, FC_ANI, FC_ANW,
    FC_MOVEFLAG, FC_MVRGN, FC_PIC, FC_PICSET, FC_MOVED, FC_WALK, FC_WALKTO, FC_MOVE, FC_MVABLE, FC_MVPAT,
    FC_CHAIN, FC_RIDE, FC_LABEL, FC_REGION, FC_WAIT, FC_BGM, FC_RESET, FC_RESETCHAIN, FC_ANIM,
};

// The two null entries hold the places of FC_REGION and FC_ANIM, which are recognised by a test on
// the word instead of a fixed spelling.
const char *const fcwords[] = {
    "exis", "apr", "x", "y", "dir", "map", "float", "jump", "g", "spd", "ans", "ani", "anw", "moveflag", "mvrgn",
    "pic", "picset", "moved", "walk", "walkto", "move", "mvable", "mvpat", "chain", "ride", "label", nullptr,
    "wait", "bgm", "reset", "resetchain", nullptr,
};

// The loops stop short of the null entries, which strcmp must not be given. Fixed words are tried
// first and so win over the region and animation tests; -1 means that nothing matched.
int32_t fcsubcode(const char *word)
{
    for (int32_t i = 0; i < FC_REGION; i++)
        if (!std::strcmp(fcwords[i], word))
            return i;
    for (int32_t i = FC_WAIT; i < FC_ANIM; i++)
        if (!std::strcmp(fcwords[i], word))
            return i;
    if (isregionword(word))
        return FC_REGION;
    if (isanimword(word))
        return FC_ANIM;
    return -1;
}

void rulefcslc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_FCSLC);
    compilecharflag(ctx.code, ctx.ops.whole(), ctx.env, ctx.context);
}

// The character comes first, then compilefcsub goes on reading from the same operand reader, so
// these calls cannot change places.
void rulefc(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_FC);
    compilecharflag(ctx.code, ctx.ops.whole(), ctx.env, ctx.context);
    compilefcsub(ctx.code, ctx.ops, ctx.env, ctx.context);
}

// Shared by the three commands whose only operand is a character; they differ just in the command
// id.
void plainchar(SSTMTCTX &ctx, uint16_t id)
{
    addid(ctx.code, id);
    compilecharflag(ctx.code, ctx.ops.plain(), ctx.env, ctx.context);
}

void rulefcactor(SSTMTCTX &ctx) { plainchar(ctx, EV_FCACTOR); }
void rulefcwait(SSTMTCTX &ctx) { plainchar(ctx, EV_FCWAIT); }
void rulefcscroll(SSTMTCTX &ctx) { plainchar(ctx, EV_FCSCROLL); }

// Each case reads its operands in the order in which it writes them, one read per statement, since
// C++ does not fix the order of reads within one call's arguments.
void compilefcsub(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &outer)
{
    const char *word = ops.plain();
    std::string context = subcontext(outer, word);
    int32_t sub = fcsubcode(word);
    // When this fails, the remaining operands stay unread and no data follows.
    if (!addsubcode(code, sub, context))
        return;
    switch (sub) {
    case FC_EXIS:
    case FC_RESET:
    case FC_RESETCHAIN:
        break;
    case FC_APR:
        add8(code, opbyte(ops, context));
        add8(code, readint(ops, 0, context));
        break;
    case FC_X: case FC_Y: case FC_FLOAT: case FC_JUMP: case FC_G: case FC_SPD: case FC_ANS: case FC_ANI:
    case FC_ANW:
        add8(code, opbyte(ops, context));
        // These values go out as an expression block, while apr above takes a plain integer cut to
        // one byte.
        compileexprblock(code, ops.whole(), env, context);
        break;
    case FC_DIR:
        add8(code, opbyte(ops, context));
        direction(code, ops, env, context);
        break;
    case FC_MAP:
        add8(code, opbyte(ops, context));
        compilemapref(code, ops, env, context);
        break;
    case FC_MOVEFLAG:
        add8(code, opbyte(ops, context));
        add16(code, int32_t(parseflags("ah,ns,dg,am,nd,sd,hs,nomvz,", ops.plain(), "|", context.c_str())));
        break;
    case FC_MVRGN:
        add8(code, opbyte(ops, context));
        compileidlist(code, ops.whole(), typekeys(DATATYPE_REGION), nullptr, context);
        break;
    case FC_PIC:
        add8(code, opbyte(ops, context));
        picturechoice(code, ops, context);
        break;
    case FC_PICSET:
        compilepicset(code, ops, context);
        break;
    case FC_MOVED: {
        // The values combine as bits: "x" is 1 + 2 = 3 and "y" is 4 + 8 = 12. An unknown word is
        // written as 0xFF.
        static const SWORDVALUE moves[] = {{"x+", 1}, {"x-", 2}, {"x", 3}, {"y+", 4}, {"y-", 8}, {"y", 12}};
        const char *text = ops.plain();
        const SWORDVALUE *m = findword(moves, text);
        uint8_t value = m ? uint8_t(m->value) : 0xFF;
        if (!m)
            reportundefined("モード", text, context.c_str());
        add8(code, value);
        break;
    }
    case FC_WALK:
        add8(code, readint(ops, 0, context));
        for (int i = 0; i < 3; i++)
            add16(code, readint(ops, 0, context));
        add8(code, parsedirection(ops.plain(), context.c_str()));
        break;
    case FC_WALKTO:
        add8(code, readint(ops, 0, context));
        add16(code, readint(ops, 0, context));
        goal(code, ops, env, context);
        break;
    case FC_MOVE:
    case FC_MVABLE:
        // With "wp:" on the first position, its expression and character come before the second
        // position's field, in the text as in the code.
        position(code, ops, env, context);
        position(code, ops, env, context);
        if (sub == FC_MOVE) {
            // The empty word is a valid style with index 0, so an empty field is not reported.
            // Only move has this byte; mvable ends after the two positions.
            static const char *const styles[] = {"", "slide", "center", nullptr};
            writechoice(code, ops.plain(), styles, context);
        }
        break;
    case FC_MVPAT:
        // The three fields have different widths: 8, 16 and 32 bits.
        add8(code, readint(ops, 0, context));
        add16(code, findkey(keymvpat.c_str(), ",", ops.plain(), context.c_str()));
        add32(code, readint(ops, 0, context));
        break;
    case FC_CHAIN:
        compilecharflag(code, ops.whole(), env, context);
        break;
    case FC_RIDE: {
        static const char *const modes[] = {"set", "check", "offable", nullptr};
        writechoice(code, ops.plain(), modes, context);
        compilecharflag(code, ops.plain(), env, context);
        break;
    }
    case FC_LABEL:
        add8(code, opbyte(ops, context));
        compilecharflag(code, ops.plain(), env, context);
        break;
    case FC_REGION:
        // One code covers every word that isregionword accepts, so the word itself is passed on to
        // tell them apart; the animation case does the same.
        compileregionop(code, ops, word, env, context);
        break;
    case FC_WAIT:
        add8(code, opbyte(ops, context));
        add16(code, readint(ops, 0, context));
        break;
    case FC_BGM:
        add8(code, opbyte(ops, context));
        compilemusicsetting(code, ops.whole(), env, context);
        break;
    case FC_ANIM:
        compileanimop(code, ops, word, env, context);
        break;
    }
}

} // namespace

// Maps each command word to its rule; the null pair ends the table.
const SSTMTCMD fccommands[] = {
    {"fcslc", rulefcslc},     {"fc", rulefc},         {"fcactor", rulefcactor},
    {"fcwait", rulefcwait},   {"fcscroll", rulefcscroll}, {nullptr, nullptr},
};
