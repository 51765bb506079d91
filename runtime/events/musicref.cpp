// The music reference of event code: a music setting whose number and volume may come from
// expressions or from the music of the scene the event runs in.
#include "core/data/mapinfo.h"
#include "runtime/events/evcommands.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"

namespace {

// The music of the scene a code names (-13 lose, -12 win, -5 by the record type); null when none.
const SMUSICSET *scenemusic(SEVRUNNER &context, int code, int type)
{
    const CFLDMAPINFO_C *map = context.field && evworld.mapsettings ? evworld.mapsettings(context.field) : nullptr;
    const CFLDMAPINFO_C *loaded = context.field && evworld.maploaded ? evworld.maploaded(context.field) : nullptr;
    CBATTLE *battle = context.battle;
    if (code == -13 || code == -12) {
        int which = code == -13 ? 2 : 1;
        if (battle)
            return evworld.battlemusic ? evworld.battlemusic(battle, which) : nullptr;
        return map ? &map->music[which + 1] : nullptr;
    }
    if (code != -5 || type < 0 || type >= 128)
        return nullptr;
    if (type >= 6 && type <= 8)
        return map ? &map->music[type - 5] : nullptr;
    // Types 2 to 4 name the second to fourth settings of a map; a battle's parameter block holds
    // only those three, from its first.
    bool named = type >= 2 && type <= 4;
    if (battle)
        return evworld.battleparammusic ? evworld.battleparammusic(battle, named ? type - 2 : 0) : nullptr;
    return loaded ? &loaded->music[named ? type - 1 : 0] : nullptr;
}

} // namespace

SMUSICSET readmusicref(SEVRUNNER &context, int type, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    SMUSICSET request{-2, 2};
    request.music = codes16(code, pc);
    codeskip(code, pc, 2);
    request.mode = codes32(code, pc);
    int64_t number = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
    int64_t volume = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
    if (request.music == -8)
        request.music = int16_t(number);
    if (request.music < 0 && request.music != -1 && request.music != -2)
        if (const SMUSICSET *found = scenemusic(context, request.music, type))
            request.music = found->music;
    if (request.mode > 0) {
        if (request.mode == 8)
            request.mode = int32_t(volume);
        if (request.mode != 1 && request.mode != 2)
            if (const SMUSICSET *found = scenemusic(context, -request.mode, type))
                request.mode = found->mode;
    }
    return request;
}
