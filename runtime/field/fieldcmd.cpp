// Event commands on the field and the party without windows: timers, the selected, player and
// camera characters, waiting for characters, map changes and map cells, move points, the return
// position, the current party, the selected member and the key/value bags.
#include "core/code/evcode.h"
#include "core/code/oplayout.h"
#include "core/data/battler.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/memberlist.h"
#include "core/data/pictrecords.h"
#include "core/data/skillrecords.h"
#include "core/data/timers.h"
#include "runtime/dialogs/itemdialog.h"
#include "runtime/events/battleract.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/fieldcmds.h"
#include "runtime/events/listdlgcmd.h"
#include "runtime/field/charawalk.h"
#include "runtime/field/field.h"
#include "runtime/host/task.h"
#include "runtime/members/partyworld.h"
#include "runtime/rules/conditions.h"
#include "runtime/rules/effectuse.h"
#include "runtime/script/codereader.h"
#include "runtime/script/dialogseams.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"
#include "runtime/script/flagref.h"
#include "runtime/script/operators.h"
#include "runtime/text/msgexpand.h"

namespace {

// The field of a context, when the context has one.
CFIELD *fieldof(SEVRUNNER &context) { return fieldscene(context.field) ? context.field : nullptr; }

void setflag1(int64_t v) { gamestate.flags.set(1, int32_t(v)); }

int timercmd(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    CFLBTBASE *scene = eventscene(context.field, context.battle);
    uint8_t sub = codeu8(code, pc);
    switch (sub) {
    case 1: {
        int16_t id = codes16(code, pc);
        uint8_t op = codeu8(code, pc);
        int8_t value = int8_t(codeu8(code, pc));
        STIMER *t = scene ? scene->timers.find(id) : nullptr;
        if (!t) {
            if (op < 20)
                judge.apply(-1);
        } else if (op & 0x80) {
            setflag1(int8_t(t->stopped));
        } else if (op < 20) {
            judge.apply(judgeint(int8_t(t->stopped), value, op));
        } else {
            t->stopped = uint8_t(assignint(int8_t(t->stopped), value, op));
        }
        break;
    }
    case 2: {
        int16_t id = codes16(code, pc);
        uint8_t unit = codeu8(code, pc);
        uint8_t op = codeu8(code, pc);
        uint32_t value = op & 0x80 ? 0 : codeu32(code, pc);
        STIMER *t = scene ? scene->timers.find(id) : nullptr;
        int64_t left = t ? t->time : 0;
        if (op & 0x80)
            setflag1(t ? tickstounit(uint32_t(t->time), unit) : 0);
        else if (op < 20)
            judge.apply(judgeint(left, unittoticks(value, unit), op));
        else if (t)
            t->time = int32_t(uint32_t(uint64_t(assignint(left, unittoticks(value, unit), op))));
        break;
    }
    case 3: {
        int16_t id = codes16(code, pc);
        judge.apply(scene && scene->timers.find(id) ? 1 : 0);
        break;
    }
    case 4: {
        int16_t id = codes16(code, pc);
        if (scene)
            scene->timers.remove(id);
        break;
    }
    default: {
        STIMER t;
        if (coderecord(t, code, pc) && scene)
            scene->timers.setoradd(t);
        break;
    }
    }
    return 0;
}

int fcslc(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    CFIELD *field = fieldof(context);
    int16_t index = readcharref(context.code, context.pc, &context, field, &judge);
    context.caller.fchara = index;
    judge.apply(field && field->chara(index) ? 1 : 0);
    return 0;
}

// The player (fcactor) or the camera (fcscroll): its index and the id that finds it again.
int fcactor(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    CFIELD *field = fieldof(context);
    int16_t index = readcharref(context.code, context.pc, &context, field, &judge);
    if (field) {
        field->playerindex = index;
        CFCHARA *c = field->chara(index);
        field->playerkey = c ? c->chara.id : int16_t(-1);
    }
    return 0;
}

int fcscroll(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    CFIELD *field = fieldof(context);
    int16_t index = readcharref(context.code, context.pc, &context, field, &judge);
    if (field) {
        field->cameraindex = index;
        CFCHARA *c = field->chara(index);
        field->camerakey = c ? c->chara.id : int16_t(-1);
    }
    return 0;
}

int fcwait(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    CFIELD *field = fieldof(context);
    int16_t index = readcharref(context.code, context.pc, &context, field, &judge);
    if (!field)
        return 0;
    bool busy = false;
    if (index == -6) {
        for (CFCHARA *c : field->charas)
            busy = busy || (c && isbusy(*c));
    } else if (CFCHARA *c = field->chara(index)) {
        busy = isbusy(*c);
    }
    if (!busy)
        return 0;
    context.pc = start;
    return 1;
}

int changemap(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    CFIELD *field = fieldof(context);
    int16_t map = readmapref(context.code, context.pc, -1, &context, field, context.battle, &judge);
    if (!field)
        return 0;
    field->timers.dropmapevents();
    if (map >= 0)
        field->changemap(map);
    return 0;
}

int setmapdat(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    CFIELD *field = fieldof(context);
    switch (codeu8(code, pc)) {
    case 0: {
        int16_t x = codes16(code, pc);
        int16_t y = codes16(code, pc);
        uint8_t layer = codeu8(code, pc);
        uint16_t value = codeu16(code, pc);
        if (field && field->grid.inside(x, y))
            field->grid.setcell(x, y, layer, value);
        break;
    }
    case 1: {
        uint8_t layer = codeu8(code, pc);
        uint16_t from = codeu16(code, pc);
        uint16_t to = codeu16(code, pc);
        if (field)
            field->grid.replace(from, to, layer);
        break;
    }
    case 2:
        if (field && loadmapcells(field->grid, field->mapinfo.gridfile.c_str()))
            field->owngrid = true;
        break;
    default:
        break;
    }
    return 0;
}

int exiwarp(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    int64_t list = readevalexpr(context.code, context.pc, &context, context.field, context.battle, &judge);
    int16_t key = codes16(context.code, context.pc);
    SWARPPOS warp;
    judge.apply(list >= 0 && list <= INT16_MAX && CFIELD::loadwarp(int(list), warp) && findentry(warp, key, &context, context.field, context.battle) >= 0);
    return 0;
}

int retpos(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    uint8_t ask = codeu8(context.code, context.pc);
    SPARTY *party = currentpartyrecord();
    if (ask) {
        judge.apply(party && party->partyc.get16(SPARTY_C::MAP) >= 0 ? 1 : 0);
        return 0;
    }
    int16_t map = codes16(context.code, context.pc);
    int16_t x = codes16(context.code, context.pc);
    int16_t y = codes16(context.code, context.pc);
    if (party) {
        party->partyc.set16(SPARTY_C::MAP, map);
        party->partyc.set16(SPARTY_C::CELLX, x);
        party->partyc.set16(SPARTY_C::CELLY, y);
    }
    return 0;
}

int memslc(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    int16_t m = readmemref(context.code, context.pc, &context, context.field, context.battle, &judge);
    context.caller.member = m;
    judge.apply(m >= 0 ? 1 : 0);
    return 0;
}

// The data type whose dictionary records the parties met.
constexpr int PARTYTYPE = 4;

int enparty(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    uint8_t op = codeu8(context.code, context.pc);
    int16_t id = readid(context.code, context.pc, context.selected);
    if (op < 20) {
        judge.apply(judgeint(gamestate.party, id, op));
        return 0;
    }
    if (op != 20)
        return 0;
    // A party that is not in the table is not made current: nothing would stand behind it.
    SPARTY *party = parties.at(id);
    if (!party)
        return 0;
    gamestate.party = id;
    gamestate.addzuk(PARTYTYPE, id);
    if (dialogseams.placemembers)
        dialogseams.placemembers();
    int16_t leader = party->partyc.get16(SPARTY_C::LEADER);
    if (leader < 0 || leader >= party->formation.count() || party->slotmember(leader) < 0)
        party->resetleader();
    if (CFIELD *field = fieldof(context))
        field->refreshcharas();
    return 0;
}

int enedf(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t table = codes16(code, pc);
    int16_t key = codes16(code, pc);
    if (table < 0 || key < 0) {
        if (table == -2)
            gamestate.bags.clear();
        return 0;
    }
    uint8_t op = codeu8(code, pc);
    int16_t value = codes16(code, pc);
    if (op & 0x80) {
        setflag1(table < gamestate.bags.count() ? gamestate.bags.getcopy(table).get(key) : 0);
        return 0;
    }
    int16_t stored = table < gamestate.bags.count() ? gamestate.bags.getcopy(table).get(key) : 0;
    if (op < 20)
        judge.apply(judgeint(stored, value, op));
    else
        gamestate.bags.at(table)->set(key, int16_t(assignint(stored, value, op)));
    return 0;
}

// The enemy record behind the context's selected battler; -1 outside a battle, for a party
// member or for an enemy made from anything but an enemy record.
int16_t selectedenemy(SEVRUNNER &context)
{
    if (!battlescene(context.battle) || !evworld.battlerat)
        return -1;
    const CBCHARA *b = evworld.battlerat(context.battle, context.caller.battler);
    if (!b || b->ismember)
        return -1;
    int16_t kind = -1, id = -1;
    battlersource(context, *b, kind, id);
    return kind == 0 ? id : int16_t(-1);
}

// The dictionary sets of the data types.
int zukan(SEVRUNNER &context, uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    int16_t type = codes16(code, pc);
    int16_t selector = codes16(code, pc);
    switch (selector) {
    case -7: {
        uint8_t op = codeu8(code, pc);
        SINDEXARRAY ids;
        codeidlist(code, pc, ids);
        if (SINDEXARRAY *set = gamestate.zukset(type))
            setop(*set, ids, op, &judge);
        return 0;
    }
    case -6:
        if (SINDEXARRAY *set = gamestate.zukset(type))
            set->clear();
        return 0;
    case -4:
        // The records of the data type as a plain list. The event yields whatever the dialog
        // did: also after taking its result, with another dialog showing or with no owner.
        listdialogcmd(context, start, judge, ITEMDLG_PLAIN, type, -1, false, true);
        return 1;
    default:
        break;
    }
    // Every other entry, one that names nothing too, carries an operator and a value byte.
    uint8_t op = codeu8(code, pc);
    uint8_t value = codeu8(code, pc);
    if (selector < 0 && selector != -8 && selector != -9)
        return 0;
    int16_t id = selector == -9 ? context.selected : selector == -8 ? selectedenemy(context) : selector;
    if (id < 0)
        return 0;
    if (op < 20)
        judge.apply(judgeint(gamestate.inzuk(type, id) ? 1 : 0, value, op));
    else if (op == 20 && value)
        gamestate.addzuk(type, id);
    else if (op == 20)
        gamestate.subzuk(type, id);
    return 0;
}

// The reward command: experience, money and items granted to the current party, the expanded
// message with the reward lines in string variable 0.
int getdlg(SEVRUNNER &context, uint32_t, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    const char *text = codetext(code, pc);
    SSTR message;
    expandmessage(message, text, contextenv(context, 0));
    int16_t member = readmemref(code, pc, &context, context.field, context.battle, &judge);
    SREWARD reward;
    reward.exp = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
    // The experience distribution as the base settings keep it: the rate, then the share.
    uint8_t distribution[2] = {codeu8(code, pc), 0};
    distribution[1] = codeu8(code, pc);
    reward.money = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
    uint16_t n = codeu16(code, pc);
    for (uint16_t i = 0; i < n && pc < code.len(); i++) {
        int16_t item = codes16(code, pc);
        int16_t count = codes16(code, pc);
        reward.items.addvalue(item, count);
    }
    if (n > 0) {
        int64_t factor = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
        reward.items.scale(int16_t(factor), SSRCSHORTARRAY::LIMIT, 0);
    }
    *gamestate.firststr() = message;
    SPARTY *party = currentpartyrecord();
    if (context.owner && party)
        partyreward(*party, gamestate.firststr(), reward, distribution, member);
    return 0;
}

// Pays the cost of the item or skill that started the event: in a battle by the acting battler,
// on the field by the acting member; only a member pays items, from the current party's bag.
int consume(SEVRUNNER &context, uint32_t, SJUDGE &)
{
    if (!context.cost)
        return 0;
    CBCHARA *payer = nullptr;
    if (battlescene(context.battle))
        payer = evworld.battlerat ? evworld.battlerat(context.battle, context.caller.actor) : nullptr;
    else
        payer = members.at(context.caller.actor);
    if (!payer)
        return 0;
    SPARTY *party = payer->ismember ? currentpartyrecord() : nullptr;
    paycost(*context.cost, payer, party ? &party->bag : nullptr);
    return 0;
}

} // namespace

void installfieldcommands()
{
    // Outside a battle a battle reference tests the member's battler part.
    if (!evworld.memberteststate)
        evworld.memberteststate = [](int member, int level) {
            const CMEMBER *m = members.at(member);
            return m && teststate(*m, level);
        };
    evcommands[EV_TIMER] = timercmd;
    evcommands[EV_FCSLC] = fcslc;
    evcommands[EV_FC] = fccmd;
    evcommands[EV_FCACTOR] = fcactor;
    evcommands[EV_FCWAIT] = fcwait;
    evcommands[EV_FCSCROLL] = fcscroll;
    evcommands[EV_CHANGEMAP] = changemap;
    evcommands[EV_SETMAPDAT] = setmapdat;
    evcommands[EV_MEMSLC] = memslc;
    evcommands[EV_ENPARTY] = enparty;
    evcommands[EV_ENEDF] = enedf;
    evcommands[EV_RETPOS] = retpos;
    evcommands[EV_EXIWARP] = exiwarp;
    // The dialog commands may hold the item command already: they keep its dialog sub-commands.
    if (evcommands[EV_ITEM] && evcommands[EV_ITEM] != itemcmd)
        itemdialogcommand = evcommands[EV_ITEM];
    evcommands[EV_ITEM] = itemcmd;
    evcommands[EV_PARTY] = partycmd;
    evcommands[EV_MC] = mccmd;
    evcommands[EV_ZUKAN] = zukan;
    evcommands[EV_BC] = bccmd;
    evcommands[EV_GETDLG] = getdlg;
    evcommands[EV_CONSUME] = consume;
    evcommands[EV_MEMBER] = membercmd;
}
