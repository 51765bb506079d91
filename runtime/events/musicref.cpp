// Music references of event commands: a music number and a volume offset, either given or
// taken from the music of the current scene by a code.
#include "core/data/basesettings.h"
#include "runtime/events/codereader.h"
#include "runtime/events/evrunner.h"
#include "runtime/events/evworld.h"
#include "runtime/events/expreval.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/field/field.h"

namespace {

// The codes of a music reference.
enum : int { CODE_LOSE = -13, CODE_WIN = -12, CODE_EXPRESSION = -8, CODE_RECORD = -5 };
// The volume code that takes the second expression.
constexpr int32_t VOLUME_EXPRESSION = 8;

bool fieldmusic(SMUSICSET &out, int code, int rectype, CFIELD *field)
{
    if (!fieldscene(field))
        return false;
    const SMUSICSET *map = field->mapinfo.settings.music;
    const SMUSICSET *loaded = field->loadedsettings.music;
    switch (code) {
    case CODE_LOSE: out = map[3]; return true;
    case CODE_WIN: out = map[2]; return true;
    case CODE_RECORD:
        if (rectype >= 2 && rectype <= 4)
            out = loaded[rectype - 1];
        else if (rectype >= 6 && rectype <= 8)
            out = map[rectype - 5];
        else if (rectype >= 0 && rectype < 128)
            out = loaded[0];
        else
            return false;
        return true;
    default:
        return false;
    }
}

} // namespace

bool scenemusic(SMUSICSET &out, int code, int rectype, CFIELD *field, CBATTLE *battle)
{
    // A battle's own music settings come with the battle task; the map's records serve the
    // field's record types in battle too.
    if (battlescene(battle))
        return code == CODE_RECORD && rectype >= 6 && rectype <= 8 && fieldmusic(out, code, rectype, field);
    return fieldmusic(out, code, rectype, field);
}

void readmusicref(SMUSICSET &out, const SBUFFER &code, uint32_t &cursor, int rectype, SEVRUNNER &context,
                  SJUDGE *judge)
{
    out = SMUSICSET{-2, 2};
    int16_t number = codes16(code, cursor);
    codeskip(code, cursor, 2);
    int32_t volume = codes32(code, cursor);
    SBUFFER first, second;
    codeblock(code, cursor, first);
    codeblock(code, cursor, second);
    if (number == CODE_EXPRESSION)
        number = int16_t(evalexpr(first, &context, context.field, context.battle, judge));
    SMUSICSET found;
    if (number < 0 && number != -1 && number != -2 &&
        scenemusic(found, number, rectype, context.field, context.battle))
        number = found.music;
    if (volume > 0) {
        if (volume == VOLUME_EXPRESSION)
            volume = int32_t(evalexpr(second, &context, context.field, context.battle, judge));
        if (volume != 1 && volume != 2 && scenemusic(found, -volume, rectype, context.field, context.battle))
            volume = found.mode;
    }
    out.music = number;
    out.mode = volume;
}
