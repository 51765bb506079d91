// The screen pictures of a task (image) and the commands that change the flow of events:
// gameover, and subevent and resevent, which run another event for a character.
#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/script/operands.h"
#include "core/code/evcode.h"
#include "core/code/scrpicture.h"
#include "converter/script/statements.h"

namespace {

// These values go into the code as the sub-command byte, so they must not be renumbered; 5 is not
// used here.
enum IMAGESUB : int8_t {
    IM_SET = 0, IM_SCL = 1, IM_POS = 2, IM_FADE = 3, IM_ZOOM = 4, IM_ANIS = 6, IM_ANII = 7, IM_UNKNOWN = -1,
};

// Writes a whole record in every case. With an empty picture field no further fields are read, and
// the record keeps its initial values apart from the time of 8 units.
void setpicture(SSTMTCTX &ctx)
{
    SSCRPICTURE rec;
    rec.timeunits = 8;
    std::string picture(ctx.ops.whole(",)"));
    if (!picture.empty()) {
        // The picture is given as "type:name", split at the first colon. Without a colon the whole
        // text is the type and the name is empty.
        size_t colon = picture.find(':');
        std::string typeword = picture.substr(0, colon);
        std::string name = colon == std::string::npos ? std::string() : picture.substr(colon + 1);
        int32_t type = findkey(consttable.entry(DATATYPE_DATATYPE).keys.c_str(), ",", typeword.c_str(), ctx.context.c_str());
        rec.category = int16_t(picturecategory(type));
        // An undefined type has no table entry to index, so the name is looked up in an empty list
        // instead.
        const char *list = type >= 0 ? consttable.entry(type).keys.c_str() : "";
        rec.setbasepicture(int16_t(findkeyspecial(list, ",", name.c_str(), nullptr, ctx.context.c_str())));
        rec.first = int16_t(readint(ctx, 0));
        rec.second = int16_t(readint(ctx, 0));
        // Positions are kept in 1/16 pixel.
        rec.x = int32_t(uint32_t(readint(ctx, 0)) * 16u);
        // A field of 10 is stored as 160. The product is taken unsigned because a large number
        // would otherwise overflow a signed int, which is undefined.
        rec.y = int32_t(uint32_t(readint(ctx, 0)) * 16u);
        rec.alpha = int16_t(readint(ctx, 255));
        rec.zoomx = int16_t(readint(ctx, 1000));
        rec.zoomy = int16_t(readint(ctx, 1000));
        rec.angle = int16_t(readint(ctx, 0));
        rec.timeunits = int16_t(readint(ctx, 8));
    }
    rec.write(ctx.code);
}

// Writes the id, the layer byte, the sub-command byte and then data whose length depends on the
// sub-command. Fields left out still write their default, so that length stays fixed for each of
// scl, pos, fade, zoom, anis and anii.
void ruleimage(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_IMAGE);
    const char *layerword = ctx.ops.plain(",)");
    int32_t layer = !std::strcmp(layerword, "reset") ? -1 : parseint(layerword, 0, ctx.context.c_str());
    // The layer is kept in one byte and the test below looks at that byte: a layer of 200 is
    // stored as -56 and so counts as negative.
    add8(ctx.code, layer);
    // A negative layer clears every picture of the task.
    if (int8_t(layer) < 0)
        return;
    static const SWORDVALUE words[] = {{"set", IM_SET},   {"scl", IM_SCL},   {"pos", IM_POS},   {"fade", IM_FADE},
                                       {"zoom", IM_ZOOM}, {"anis", IM_ANIS}, {"anii", IM_ANII}};
    const char *word = ctx.ops.whole(",)");
    const SWORDVALUE *w = findword(words, word);
    // An unknown word writes -1, the byte 0xFF, with no data behind it, and is reported in the
    // default case.
    int8_t sub = w ? int8_t(w->value) : int8_t(IM_UNKNOWN);
    add8(ctx.code, sub);
    switch (sub) {
    case IM_SET:
        setpicture(ctx);
        break;
    case IM_SCL:
        // The data of scl takes 9 bytes: 2, 2, 1, 1, 1 and 2.
        putint(ctx, 2, 0);
        putint(ctx, 2, 0);
        putint(ctx, 1, 0);
        putint(ctx, 1, 0);
        putint(ctx, 1, 0);
        putint(ctx, 2, 0);
        break;
    case IM_POS:
        putint(ctx, 4, 0);
        putint(ctx, 4, 0);
        break;
    case IM_FADE:
        putint(ctx, 2, 0);
        break;
    case IM_ZOOM:
        putint(ctx, 2, 1000);
        putint(ctx, 2, 1000);
        break;
    case IM_ANIS:
    case IM_ANII:
        putint(ctx, 2, 8);
        break;
    default:
        reportundefined("サブコマンド", word, ctx.context.c_str());
        break;
    }
}

void rulegameover(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_GAMEOVER);
}

// Serves both subevent and resevent and tells them apart by the first letter alone. A further word
// bound to this rule would have to keep that test valid.
void rulesubevent(SSTMTCTX &ctx)
{
    addid(ctx.code, ctx.word[0] == 's' ? EV_SUBEVENT : EV_RESEVENT);
    compileeventcall(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
    // The character is optional: without it the event runs for the command's target.
    const char *target = ctx.ops.more() ? ctx.ops.whole(",)") : "";
    // A missing field and an empty one both end up as "*target", so the character block is written
    // in either case.
    compilecharflag(ctx.code, *target ? target : "*target", ctx.env, ctx.context);
}

} // namespace

const SSTMTCMD flowcommands[] = {
    {"image", ruleimage},
    {"gameover", rulegameover},
    {"subevent", rulesubevent},
    {"resevent", rulesubevent},
    {nullptr, nullptr},
};
