// The battle commands: battle starts a battle as the field's child and afterwards runs the
// map's event for its outcome; the others act on the running battle through the event world.
#include <memory>

#include "core/base/numeric.h"
#include "core/code/evcode.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/mapcells.h"
#include "core/data/mapinfo.h"
#include "core/data/namedrecords.h"
#include "core/data/tables.h"
#include "runtime/events/battlerref.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/host/task.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/operators.h"
#include "runtime/text/msgexpand.h"

namespace {

// One music entry takes 8 bytes of the block: the 16-bit music at its start and the 32-bit mode 4
// bytes later.
void setmusic(SBTLPARAM_C &block, size_t at, const SMUSICSET &music)
{
    block.set16(at, music.music);
    block.set32(at + 4, music.mode);
}

// The battle's outcome event unless the block's flag word 1 suppresses it.
void outcomeevent(SEVRUNNER &context, const SBTLPARAM &param, int outcome)
{
    // Outcomes 1 to 3 have events. Bit outcome - 1 of flag word 1 suppresses one, so outcome 2 is
    // held back by the value 2.
    if (outcome < 1 || outcome > 3 || !evworld.outcomeevent)
        return;
    if (param.battleflags.count() >= 2 && (param.battleflags.get(1) & (1 << (outcome - 1))))
        return;
    // The event starts in the nested runner with the caller's character and actor, but without the
    // rest of the caller's references.
    SEVREF ref = evworld.outcomeevent(context.field, outcome);
    SEVCALLER caller(context.caller.character, context.caller.actor, -1, -1, -1);
    starteventex(&context.nested, context.scene(), ref, &caller, false, -1, context.cost);
}

// The strike: with the base chance n, one battle in n starts with a first strike for either side.
int8_t randomstrike()
{
    int16_t n = gamedb.base.strikechance;
    // A chance of 0 turns first strikes off and also keeps the remainder below from dividing by
    // zero.
    if (n == 0)
        return 0;
    if (randvalue() % n != 0)
        return 0;
    // The low random bit picks the side, giving 1 or 2; 0 is kept for no first strike.
    return int8_t((randvalue() & 1) + 1);
}

// Runs in two passes. The first starts the battle, puts pc back to start and returns 1; the second
// finds the field's result pending, runs the outcome event and lets the script go on. Both passes
// read all the operands, which is what leaves pc behind the command after the second.
int battle(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    SBTLPARAM param;
    if (!coderecord(param, code, pc))
        return 0;
    uint8_t mapconditions = codeu8(code, pc);
    int16_t group = param.block.get16(SBTLPARAM_C::GROUP);
    SSRCSHORTARRAY table;
    // The table of groups stands in the code for group -9 alone, so it must be read under the same
    // condition or the operands after it shift.
    if (group == -9 && !coderecord(table, code, pc))
        return 0;
    // The blocks hold expressions for the group, the back layer and the front layer. They are kept
    // as code here and evaluated further down when a value of -8 asks for them.
    SBUFFER blocks[3];
    for (SBUFFER &b : blocks)
        codeblock(code, pc, b);
    // The three music entries lie 8 bytes apart from MUSIC1 on, as setmusic() lays them out.
    for (int i = 0; i < 3; i++)
        setmusic(param.block, SBTLPARAM_C::MUSIC1 + 8 * size_t(i), readmusicref(context, 6 + i, judge));
    int64_t strike = readevalexpr(code, pc, &context, context.field, context.battle, &judge);

    CFLBTBASE *field = fieldscene(context.field);
    if (!field || context.battle)
        return 0;
    // The second pass: the battle has ended. The pending mark is cleared so that the next battle
    // command starts a battle instead of taking this result again.
    if (field->resultpending) {
        int16_t outcome = field->childresult;
        context.selected = outcome;
        field->resultpending = 0;
        outcomeevent(context, param, outcome);
        return 0;
    }

    // Without a cell under the player the index is -1 and cell stays null, and the cell's groups,
    // layers and conditions below are left out.
    int16_t cellindex = evworld.cellunderplayer ? evworld.cellunderplayer(context.field) : int16_t(-1);
    const SMAPCELL *cell = cellindex >= 0 && evworld.mapcell ? evworld.mapcell(context.field, cellindex) : nullptr;
    // Special group values are turned into a real group: -8 evaluates the first block, -9 draws
    // from the table in the code and -5 draws from the groups of the player's cell. A group that
    // is still negative afterwards starts no battle.
    if (group == -8)
        group = int16_t(evalexpr(blocks[0], &context, context.field, context.battle, &judge));
    else if (group == -9)
        group = table.randomkey();
    else if (group == -5)
        group = cell && evworld.cellgroups ? evworld.cellgroups(context.field, cellindex).randomkey() : int16_t(-1);
    param.block.set16(SBTLPARAM_C::GROUP, group);
    // The first entry decides for the whole list: -5 takes over the cell's list, -8 becomes the
    // single value of block 1 (back) or 2 (front). An empty list is left alone.
    for (int front = 0; front < 2; front++) {
        SINDEXCOMBI &list = front ? param.frontlayers : param.backlayers;
        if (list.count() == 0)
            continue;
        if (list[0] == -5 && cell)
            list = front ? cell->battlefieldref : cell->battlefields;
        else if (list[0] == -8)
            list = SINDEXCOMBI{int16_t(evalexpr(blocks[1 + front], &context, context.field, context.battle, &judge))};
    }
    // The conditions of the map and of the cell are added to those the command brings, not put in
    // their place.
    if (mapconditions) {
        if (const SINDEXCOMBI *conds = evworld.mapconditions ? evworld.mapconditions(context.field) : nullptr)
            for (int16_t c : conds->ids())
                param.condlist.add(c);
        if (cell)
            for (int16_t c : cell->conds.ids())
                param.condlist.add(c);
    }
    // A negative strike operand asks for the random draw; other values are used as given, cut to 8
    // bits.
    param.block.set8(SBTLPARAM_C::STRIKE, strike < 0 ? randomstrike() : int8_t(strike));
    // A negative flag word 0 stands for the map's own setting, its flag word 1, or 0 when the map
    // has fewer than two words.
    if (param.battleflags.get(0) < 0) {
        const SLONGVECTOR *mapflags = fieldmapflags(context.field);
        param.battleflags.set(0, mapflags && mapflags->count() >= 2 ? mapflags->get(1) : 0);
    }
    if (const CFLDMAPINFO_C *map = evworld.mapsettings ? evworld.mapsettings(context.field) : nullptr)
        param.resolvemainfade(*map);
    // With another child open, no group or no seam the command ends here, and the script goes on
    // without a battle.
    if (field->child || group < 0 || !evworld.startbattle)
        return 0;
    if (!evworld.startbattle(context.field, param))
        return 0;
    // Back to the start, so that the next run reaches the pending result above.
    pc = start;
    return 1;
}

// Makes the battler it reads the caller's current one and judges whether the reference gave one. A
// negative reference is stored as well, so a failed selection leaves no old battler behind.
int bcslc(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    int16_t battler = readbattlerref(context);
    context.caller.battler = battler;
    judge.apply(battler >= 0);
    return 0;
}

// Lets the player pick a target in two passes like battle(): the first opens the selection over
// the battle scene and waits, the second judges its result.
int bcmslc(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    uint8_t kind = codeu8(context.code, context.pc);
    uint8_t second = codeu8(context.code, context.pc);
    CFLBTBASE *battle = battlescene(context.battle);
    if (!battle)
        return 0;
    if (battle->resultpending) {
        judge.apply(battle->childresult >= 0);
        const SINDEXCOMBI *chosen = evworld.chosentargets ? evworld.chosentargets(context.battle) : nullptr;
        // The first chosen target becomes the caller's battler; with no targets the old one stays.
        if (chosen && chosen->count() > 0)
            context.caller.battler = (*chosen)[0];
        battle->resultpending = 0;
        return 0;
    }
    if (battle->child || !evworld.targetselect)
        return 0;
    // The last argument is 4 | 3 = 7 when the second byte is set and 4 | 1 = 5 when it is 0.
    if (!evworld.targetselect(context.battle, context.caller.battler, kind, 4 | (second ? 3 : 1)))
        return 0;
    context.pc = start;
    return 1;
}

int beffect(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    uint8_t fromflag = codeu8(code, pc);
    int16_t effect = codes16(code, pc);
    int16_t n = codes16(code, pc);
    SINDEXARRAY elements, area;
    // The end of the code also ends the loop, so a count larger than the code holds does not keep
    // it reading.
    for (int16_t i = 0; i < n && pc < code.len(); i++)
        elements.add(readbattlerref(context));
    int16_t last = readbattlerref(context);
    // The code holds a single area reference for the whole effect; it is repeated to give n
    // entries, matching the n elements.
    for (int16_t i = 0; i < n; i++)
        area.add(last);
    uint8_t mode = codeu8(code, pc), mask = codeu8(code, pc), busy = codeu8(code, pc);
    // With fromflag set, the operand is the number of a flag that holds the effect id. A negative
    // operand is not looked up.
    if (fromflag && effect >= 0)
        effect = int16_t(gamestate.flags.get(effect));
    if (context.battle && evworld.battleeffect)
        evworld.battleeffect(context.battle, effect, uint8_t(n), elements, area, mode, mask, busy);
    return 0;
}

// Replaces the back or front layers of the running scene with the list read from the code.
int layers(SEVRUNNER &context, bool front)
{
    SINDEXARRAY read;
    readbtflist(read, context, front ? EV_FRONTEFC : EV_BTFIELD, front, -1);
    SINDEXCOMBI list;
    list.copyfrom(read);
    // The map's stored list changes outside a battle only, so layers set during a battle do not
    // carry over to the map.
    if (context.field && !context.battle && evworld.maplayers)
        if (SINDEXCOMBI *stored = evworld.maplayers(context.field, front))
            *stored = list;
    if (CFLBTBASE *s = eventscene(context.field, context.battle))
        (front ? s->frontlayers : s->backlayers).load(list);
    return 0;
}

int btfield(SEVRUNNER &context, uint32_t, SJUDGE &) { return layers(context, false); }
int frontefc(SEVRUNNER &context, uint32_t, SJUDGE &) { return layers(context, true); }

int btchdmg(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    SINDEXCOMBI list;
    if (!coderecord(list, context.code, context.pc))
        return 0;
    // Ops below 20 are judgements and become undefined (-1) without a battle; other ops then do
    // nothing.
    SINDEXCOMBI *changes = context.battle && evworld.condchanges ? evworld.condchanges(context.battle) : nullptr;
    if (changes)
        setop(*changes, list, op, &judge);
    else if (op < 20)
        judge.apply(-1);
    return 0;
}

int btover(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    int16_t outcome = codes16(context.code, context.pc);
    if (context.battle && evworld.endbattle)
        evworld.endbattle(context.battle, outcome);
    return 0;
}

int bttopdsp(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    SNMIC record;
    // The record is read first in the condition, so pc moves past it even outside a battle.
    if (coderecord(record, context.code, context.pc) && context.battle && evworld.topdisplay)
        evworld.topdisplay(context.battle, record);
    return 0;
}

int btwaitdown(SEVRUNNER &context, uint32_t start, SJUDGE &)
{
    // Waits by running the command again for as long as the event world reports a pending down.
    if (context.battle && evworld.downpending && evworld.downpending(context.battle)) {
        context.pc = start;
        return 1;
    }
    return 0;
}

int btres(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const char *text = codetext(context.code, context.pc);
    uint8_t mode = codeu8(context.code, context.pc);
    // The text is expanded into the first string before the battle is checked, so that string
    // changes outside a battle too.
    SSTR *first = gamestate.firststr();
    expandmessage(*first, text, contextenv(context, 0));
    if (!context.battle || !context.owner || !evworld.battlerewards)
        return 0;
    // Bit 7 of the mode asks for the battle's own result in its place; when there is none, mode 0
    // is used.
    if (mode & 0x80) {
        uint8_t *result = evworld.battleresult ? evworld.battleresult(context.battle) : nullptr;
        mode = result ? *result : 0;
    }
    evworld.battlerewards(context.battle, first, mode);
    return 0;
}

int btfstevs(SEVRUNNER &context, uint32_t start, SJUDGE &)
{
    // The first events run in the nested runner. The command repeats until the event world reports
    // that it has none left to start.
    if (context.battle && evworld.firstevents && evworld.firstevents(context.battle, &context.nested)) {
        context.pc = start;
        return 1;
    }
    return 0;
}

} // namespace

// The index in the table is the command's number in the code. Slot 102 is not filled here.
void installbattlecommands()
{
    evcommands[25] = battle;
    evcommands[100] = bcslc;
    evcommands[101] = bcmslc;
    evcommands[103] = beffect;
    evcommands[104] = btfield;
    evcommands[105] = frontefc;
    evcommands[106] = btchdmg;
    evcommands[107] = btover;
    evcommands[108] = bttopdsp;
    evcommands[109] = btwaitdown;
    evcommands[110] = btres;
    evcommands[111] = btfstevs;
}
