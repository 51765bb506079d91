/*
 * Merges the options of event commands into window styles and music settings. A window style
 * starts from the owner's, the root's or the database's head, and then each option keeps the
 * value, replaces it, or takes it from the database or the field's task.
 */
#include "runtime/events/evoptions.h"

#include "core/data/gamedb.h"
#include "runtime/host/host.h"
#include "runtime/host/task.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"

namespace {

// The field's value counts only when there is a field style; otherwise none is used, which lets
// the caller pass a placeholder value.
template <class T> void mergewide(T &value, T option, T base, const SWINSTYLEHEAD *fieldstyle, T fieldvalue, T none)
{
    if (option == -2)
        return;
    if (option == -5)
        value = base;
    else if (option == -6)
        value = fieldstyle ? fieldvalue : none;
    else
        value = option;
}

// The option is compared unsigned, so 254, 251 and 250 are the signed bytes -2, -5 and -6. Other
// values, negative ones too, are stored as they are.
void mergebyte(int8_t &value, int8_t option, int8_t base, const SWINSTYLEHEAD *fieldstyle, int8_t fieldvalue)
{
    uint8_t o = uint8_t(option);
    if (o == 254)
        return;
    if (o == 251)
        value = base;
    else if (o == 250)
        value = fieldstyle ? fieldvalue : 0;
    else
        value = option;
}

} // namespace

void mergewinopts(SWINSTYLEHEAD &style, const SWINOPTS &opts, CFIELD *field)
{
    const SWINSTYLEHEAD &base = gamedb.base.winstyle;
    CFLBTBASE *f = fieldscene(field);
    const SWINSTYLEHEAD *fs = f ? &f->winstyle.head : nullptr;
    // Gives fv something to refer to without a field; its contents are not taken, since fs is null
    // then.
    SWINSTYLEHEAD none;
    const SWINSTYLEHEAD &fv = fs ? *fs : none;
    for (int i = 0; i < 6; i++)
        mergewide<int32_t>(style.colours[i], opts.colours[i], base.colours[i], fs, fv.colours[i], 0);
    mergebyte(style.greyalpha, opts.greyalpha, base.greyalpha, fs, fv.greyalpha);
    mergebyte(style.tiling, opts.tiling, base.tiling, fs, fv.tiling);
    for (int i = 0; i < 3; i++)
        mergewide<int16_t>(style.cursors[i], opts.cursors[i], base.cursors[i], fs, fv.cursors[i], -1);
    mergewide<int16_t>(style.frame, opts.frame, base.frame, fs, fv.frame, -1);
    mergewide<int16_t>(style.background, opts.background, base.background, fs, fv.background, -1);
}

SWINSTYLEHEAD eventwinstyle(const SEVRUNNER &context, const SWINOPTS &opts)
{
    const CESSENCE *source = context.owner ? context.owner : game;
    // The head is copied, so merging leaves the owner's own style unchanged.
    SWINSTYLEHEAD style = source ? source->winstyle.head : gamedb.base.winstyle;
    mergewinopts(style, opts, context.field);
    return style;
}

// The two parts merge independently: music -2 with mode -10 keeps the music and changes only the
// mode.
void mergemusic(SMUSICSET &request, const SMUSICSET &given)
{
    if (given.music != -2)
        request.music = given.music;
    if (given.mode <= 0)
        request.mode = given.mode;
}

bool firstidis(const SINDEXARRAY &list, int16_t id)
{
    return list.count() > 0 && list[0] == id;
}
