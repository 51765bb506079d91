// The choice commands: select works on the cells of the select box the event runs for (the
// build event of a menu), select2 on the event's own list, which its box sub-command shows.
#include <memory>

#include "core/base/readoverruns.h"
#include "core/base/report.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evoptions.h"
#include "runtime/host/screengeometry.h"
#include "runtime/host/task.h"
#include "runtime/members/partyworld.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/operators.h"
#include "runtime/text/msgexpand.h"

namespace {

// The cell a sub-command addresses: bit 15 of the id names the last cell, else the first cell
// with that id; null when none.
SSLCCELL *addressed(SSLCLIST *list, int16_t id)
{
    if (!list)
        return nullptr;
    if (uint16_t(id) & 0x8000)
        return list->count() > 0 ? list->at(list->count() - 1) : nullptr;
    for (int i = 0; i < list->count(); i++)
        if (SSLCCELL *cell = list->at(i); cell && cell->id == id)
            return cell;
    return nullptr;
}

void expandname(SEVRUNNER &context, SSTR *text)
{
    if (!text || !text->notempty())
        return;
    SSTR out;
    expandmessage(out, text->c_str(), contextenv(context, 1));
    *text = out;
}

void addcell(SEVRUNNER &context, SSLCLIST *list, SJUDGE &judge)
{
    SSLCCELL cell;
    SBUFFER condition;
    {
        // A cell cut short by the end of the code is not offered; the event's run says the damage.
        READOVERRUNS reads;
        cell.read(context.code, context.pc);
        codeblock(context.code, context.pc, condition);
        if (reads.damaged())
            return;
    }
    if (cell.flags == 255)
        cell.flags = evalexpr(condition, &context, context.field, context.battle, &judge) > 0 ? 3 : 0;
    if (!list)
        return;
    if (cell.names.count() > 0)
        expandname(context, cell.names.at(0));
    expandname(context, &cell.text);
    if (cell.sub.names.count() > 0)
        expandname(context, cell.sub.names.at(0));
    if (cell.icon == -2) {
        const SPARTY *party = currentpartyrecord();
        cell.icon = party ? party->icon : int16_t(-1);
    }
    list->addcopy(&cell);
}

// The cell's flags from the judgement so far (255) or as given; without a cell the judgement is
// not used, so an undefined one is not reported either.
void setenable(SSLCCELL *cell, uint8_t flags, const SJUDGE &judge)
{
    if (!cell)
        return;
    if (flags != 255) {
        cell->flags = flags;
        return;
    }
    if (judge.value < 0)
        report(BADJUDGEMENT, "エラー");
    cell->flags = judge.value > 0 ? 3 : 0;
}

// The selected skill of the actor battler's party member; -1 without a battle, an actor or a
// member behind it.
int16_t actorskill(SEVRUNNER &context)
{
    if (!battlescene(context.battle) || !evworld.battlerat)
        return -1;
    const CBCHARA *b = evworld.battlerat(context.battle, context.caller.actor);
    return b && b->owner ? b->owner->memc.get16(SMEMVARIA_C::SKILL) : int16_t(-1);
}

// The filter of a list fill: an id set, the id list of the code, or the value of the actor's
// member (not there outside a battle).
void fillbykind(SEVRUNNER &context, SSLCLIST *list)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t kind = codes16(code, pc);
    int16_t set = codes16(code, pc);
    SINDEXCOMBI ids;
    const SINDEXCOMBI *filter = nullptr;
    if (set == -1) {
        uint16_t n = codeu16(code, pc);
        for (uint16_t i = 0; i < n && pc < code.len(); i++)
            ids.add(codes16(code, pc));
        filter = &ids;
    } else if (set == -11) {
        ids.add(actorskill(context));
        filter = &ids;
    } else if (set >= 0) {
        const SINDEXCOMBI *variable = gamestate.idsets.at(set);
        filter = variable ? variable : &ids;
    }
    uint8_t flags = codeu8(code, pc);
    // Move points are offered by their conditions as this event sees them.
    if (list)
        list->fill(filter, kind, flags, false, &context);
}

void showbox(SEVRUNNER &context, bool clearonrebuild, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    const char *title = codetext(code, pc);
    SSELECTOPTS o;
    o.anchorx = int32_t(readevalexpr(code, pc, &context, context.field, context.battle, &judge)) + screenrect.left;
    o.anchory = int32_t(readevalexpr(code, pc, &context, context.field, context.battle, &judge)) + screenrect.top;
    o.margin = codeu8(code, pc);
    o.linegap = codeu8(code, pc);
    o.frames = codes16(code, pc);
    o.maxrows = codes16(code, pc);
    o.maxcolumns = codes16(code, pc);
    o.minrows = codes16(code, pc);
    o.mincolumns = codes16(code, pc);
    o.maxcolwidth = codes16(code, pc);
    o.mincolwidth = codes16(code, pc);
    o.helpwrap = codes32(code, pc);
    o.helpwidth = codes32(code, pc);
    o.cancelallowed = codeu8(code, pc);
    if (o.cancelallowed)
        o.cancelvalue = codes16(code, pc);
    o.alwaysarrows = codeu8(code, pc);
    SBUFFER up, down;
    codeblock(code, pc, up);
    codeblock(code, pc, down);
    SWINOPTS opts;
    uint8_t raw[SWINSTYLEHEAD::size] = {};
    for (uint8_t &b : raw)
        b = codeu8(code, pc);
    opts.fromraw(raw);

    CESSENCE *owner = context.owner;
    if (!owner)
        return;
    if (owner->resultpending) {
        context.selected = owner->childresult;
        owner->resultpending = 0;
        return;
    }
    if (!owner->child) {
        readallargs(o.buildevent, up, &context, context.field, context.battle, &judge);
        readallargs(o.cellevent, down, &context, context.field, context.battle, &judge);
        SWINSTYLE style;
        style.copyhead(eventwinstyle(context, opts));
        o.style = &style;
        if (*title)
            expandmessage(o.help, title, contextenv(context, 0));
        o.cursorid = context.selected;
        const SEVCALLER &c = context.caller;
        const int16_t caller[5] = {c.character, c.actor, c.member, c.fchara, c.battler};
        std::copy(caller, caller + 5, o.caller);
        o.clearonrebuild = clearonrebuild ? 1 : 0;
        owner->attachchild(std::make_unique<CSELECTBOX>(owner, context.field, context.battle, context.list, o),
                           CHILD_ASK);
    }
    context.pc = start;
}

// The enemies of a group as cells of the event's own list, numbered as the battle numbers its
// battlers: after every member of the member table, whether in the party or not.
void addgroupenemies(SEVRUNNER &context, SSLCLIST *list, int64_t group)
{
    if (!list || group < 0 || group > INT16_MAX || !evworld.groupsize || !evworld.groupenemy)
        return;
    int members = evworld.membercount ? evworld.membercount() : 0;
    int n = evworld.groupsize(int16_t(group));
    for (int i = 0; i < n; i++) {
        SNMICEX record;
        if (evworld.groupenemy(int16_t(group), i, &record))
            context.list.addcell(record, nullptr, 3, COLOUR_T1, int16_t(i + members));
    }
}

int selectcmd(SEVRUNNER &context, uint32_t start, SJUDGE &judge, bool own)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    CSELECTBOX *box = context.selectbox;
    SSLCLIST *list = own ? &context.list : box ? &box->cells : nullptr;
    uint8_t sub = codeu8(code, pc);
    switch (sub) {
    case 0: {
        uint8_t flags = codeu8(code, pc);
        if ((flags & 1) && list)
            list->clear();
        if (flags & 2)
            context.selected = -1;
        return 0;
    }
    case 1:
        addcell(context, list, judge);
        return 0;
    case 2:
        if (codeu8(code, pc)) {
            context.selected = int16_t(readevalexpr(code, pc, &context, context.field, context.battle, &judge));
        } else if (list && list->count() > 0) {
            context.selected = list->at(list->count() - 1)->id;
        }
        return 0;
    case 3:
        showbox(context, !own, start, judge);
        return context.pc == start ? 1 : 0;
    case 4: {
        uint8_t op = codeu8(code, pc);
        int16_t value = codes16(code, pc);
        judge.apply(list ? judgeint(list->count(), value, op) : -1);
        return 0;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        SSLCCELL *cell = addressed(list, codes16(code, pc));
        switch (sub) {
        case 5:
            setenable(cell, codeu8(code, pc), judge);
            return 0;
        case 6:
        case 7:
        case 8: {
            SSTR *text = nullptr;
            if (cell)
                text = sub == 6 ? cell->names.atgrow(0) : sub == 7 ? &cell->text : cell->sub.names.atgrow(0);
            return stringcmd(context, text, -1, -1, start, judge);
        }
        case 9: {
            int16_t id = codes16(code, pc);
            if (cell)
                cell->id = id;
            return 0;
        }
        case 10: {
            SEVREF ref;
            codeevref(code, pc, ref);
            if (cell)
                cell->event = ref;
            return 0;
        }
        default: {
            int32_t colour = codes32(code, pc);
            if (cell)
                (sub == 11 ? cell->colour : cell->subcolour) = colour;
            return 0;
        }
        }
    }
    case 13:
        fillbykind(context, list);
        return 0;
    case 14: {
        int64_t group = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
        addgroupenemies(context, list, group);
        return 0;
    }
    case 15:
        if (box)
            box->layout();
        return 0;
    case 16:
        if (box) {
            if (const SSLCCELL *cell = box->cells.at(box->cursorindex()))
                box->close(cell->id);
            playdialogsound(DLGSOUND_DECIDE);
        }
        return 0;
    case 17:
        return stringcmd(context, box ? &box->help : nullptr, -1, -1, start, judge);
    default:
        // Sub-commands without an effect still step over what the compiler wrote for them.
        return 0;
    }
}

int select(SEVRUNNER &context, uint32_t start, SJUDGE &judge) { return selectcmd(context, start, judge, false); }
int select2(SEVRUNNER &context, uint32_t start, SJUDGE &judge) { return selectcmd(context, start, judge, true); }

} // namespace

void installselectcommands()
{
    evcommands[21] = select;
    evcommands[22] = select2;
}
